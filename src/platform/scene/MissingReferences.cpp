/*
 * Remembers the texts already reported for one component, so a missing target is logged once and
 * can be logged again only after Resolved has dropped its text.
 */
#include "platform/scene/MissingReferences.hpp"

#include <algorithm>

#include "platform/log/Log.hpp"
#include "platform/scene/Component.hpp"

namespace jw {

bool MissingReferences::FirstReport(std::string_view what) {
    if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return false;
    reported_.emplace_back(what);
    return true;
}

void MissingReferences::Missing(std::string_view what, std::string_view why) {
    if (FirstReport(what))
        Log::Error(fmt::format("{}.{}: {}; that step is skipped", owner_->TypeName(), what, why), owner_);
}

void MissingReferences::Skipped(std::string_view what) {
    if (FirstReport(what))
        Log::Error(fmt::format("{}: {}; that step is skipped", owner_->TypeName(), what), owner_);
}

void MissingReferences::Resolved(std::string_view what) {
    // Need comes here on each successful lookup, so the usual case leaves before any string is
    // compared.
    if (reported_.empty()) return;
    std::erase_if(reported_, [what](const std::string& s) { return s == what; });
}

}  // namespace jw
