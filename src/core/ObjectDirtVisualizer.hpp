// ObjectDirtVisualizer: shows a dirty object's live dirt mask in a raw image of the UI, as a view of
// the cleaning progress.
#pragma once

#include "core/ObjectDirt.hpp"
#include "platform/scene/MissingReferences.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/ui/RawImage.hpp"

namespace jw {

class ObjectDirtVisualizer : public Component {
  public:
    static constexpr const char* kTypeName = "ObjectDirtVisualizer";
    static void Describe(TypeBuilder<ObjectDirtVisualizer>& t);

    void OnFrame() override;

    Ref<ObjectDirt> objectDirt;
    Ref<RawImage> dirtMaskUI;

  private:
    MissingReferences missing_{this};
};

}  // namespace jw
