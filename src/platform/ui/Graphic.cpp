/*
 * Finds a graphic's place in the UI, searching afresh on each call.
 */
#include "platform/ui/Graphic.hpp"

#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectWidget.hpp"

namespace jw {

void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

RectWidget* Graphic::Rect() const {
    return Get<RectWidget>();
}

// Starts at the graphic's own object, so the nearest canvas wins.
Canvas* Graphic::GetCanvas() const {
    for (SceneObject* o = Object(); o != nullptr; o = o->Parent())
        if (Canvas* c = o->Get<Canvas>()) return c;
    return nullptr;
}

}  // namespace jw
