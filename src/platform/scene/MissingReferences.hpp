// MissingReferences: how a component copes with a scene reference whose target is not there when it is
// needed. The step that needs it is skipped and one error names the component and the field; the
// error is not repeated every frame (a per-frame step would flood the log) until the reference has
// resolved again in between.
#pragma once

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

    // For targets that are not fields (a single instance of another component): `what` names it.
    void Missing(std::string_view what, std::string_view why);
    void Resolved(std::string_view what);

  private:
    const Component* owner_;
    std::vector<std::string> reported_;
};

}  // namespace jw
