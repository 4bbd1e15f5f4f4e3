// The one instance of a component type that the rest of the game reaches by the type's name
// (`WaterUsage::Instance()`): a component derives from SingleInstance<itself> and sets itself as the
// instance when it is created. The instance is the one set last; it reads null once that one is
// destroyed (a handle, so never a dangling pointer), and a scene that sets none leaves it null.
//
//   class WaterUsage : public Component, public SingleInstance<WaterUsage> { ... };
//   void WaterUsage::OnCreate() { Instance(this); }
//   void WaterUsage::OnDestroy() { if (Instance() == this) Instance(nullptr); }
#pragma once

#include "platform/base/Handle.hpp"

namespace jw {

template <typename T>
class SingleInstance {
  public:
    static T* Instance() { return instance_.Get(); }
    static void Instance(T* instance) { instance_ = instance; }

  protected:
    SingleInstance() = default;

  private:
    static inline Ref<T> instance_;
};

}  // namespace jw
