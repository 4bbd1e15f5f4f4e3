#include "core/ObjectDirtVisualizer.hpp"

#include "platform/log/Log.hpp"

namespace jw {

void ObjectDirtVisualizer::Describe(TypeBuilder<ObjectDirtVisualizer>& t) {
    t.Field("objectDirt", &ObjectDirtVisualizer::objectDirt).Required();
    t.Field("dirtMaskUI", &ObjectDirtVisualizer::dirtMaskUI).Required();
}

void ObjectDirtVisualizer::OnFrame() {
    RawImage* image = missing_.Need(dirtMaskUI, "dirtMaskUI");
    ObjectDirt* dirt = missing_.Need(objectDirt, "objectDirt");
    if (image == nullptr || dirt == nullptr) {
        Log::Error("Invalid Parameter.", this);
        return;
    }
    // The working mask changes in place, so the widget shows the cleaning as it happens.
    image->texture = dirt->dirtMaskTexture;
}

}  // namespace jw
