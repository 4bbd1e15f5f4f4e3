// MissingReferences: how a component copes with a scene reference whose target is not there when it is
// needed. The step that needs it is skipped and one error names the component and the field; the
// error is not repeated every frame (a per-frame step would flood the log) until the reference has
// resolved again in between. Every component that reports a missing target goes through here, in one
// of two wordings:
//
//   Need, Missing    WasherGun.level: it is not set; that step is skipped
//   IfSet, Skipped   MobileInput: 'toggleOn' is gone; that step is skipped
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Handle.hpp"

namespace jw {

class Component;

class MissingReferences {
  public:
    explicit MissingReferences(const Component* owner) : owner_(owner) {}

    // The target, or null after reporting (once) that `field` refers to nothing.
    template <typename T>
    T* Need(const Ref<T>& ref, std::string_view field) {
        if (T* target = ref.Get()) {
            Resolved(field);
            return target;
        }
        Missing(field, ref.WasSet() ? "its target is gone" : "it is not set");
        return nullptr;
    }

    // For optional references: null and silent when the scene left it unset; reported (once) through
    // Skipped when it was set and its target has gone since, which is a broken scene.
    template <typename T>
    T* IfSet(const Ref<T>& ref, std::string_view field) {
        if (T* target = ref.Get()) {
            if (!reported_.empty()) Resolved(Gone(field));
            return target;
        }
        if (ref.WasSet()) Skipped(Gone(field));
        return nullptr;
    }

    // For targets that are not fields (a single instance of another component): `what` names it.
    void Missing(std::string_view what, std::string_view why);
    // The holder's own account of what is missing ("there is no MobileInput"), logged after its type
    // name; `what` is also what Resolved takes.
    void Skipped(std::string_view what);
    void Resolved(std::string_view what);

  private:
    static std::string Gone(std::string_view field) { return fmt::format("'{}' is gone", field); }
    // True the first time `what` is reported, and again once it has resolved in between.
    bool FirstReport(std::string_view what);

    const Component* owner_;
    std::vector<std::string> reported_;
};

}  // namespace jw
