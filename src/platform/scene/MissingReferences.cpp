#include "core/MissingReferences.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "platform/log/Log.hpp"
#include "platform/scene/Component.hpp"

namespace jw {

void MissingReferences::Missing(std::string_view what, std::string_view why) {
    if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
    reported_.emplace_back(what);
    Log::Error(fmt::format("{}.{}: {}; that step is skipped", owner_->TypeName(), what, why), owner_);
}

void MissingReferences::Resolved(std::string_view what) {
    if (reported_.empty()) return;
    std::erase_if(reported_, [what](const std::string& s) { return s == what; });
}

}  // namespace jw
