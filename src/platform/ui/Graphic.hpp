// The base of every widget that draws: a colour, and whether it takes pointer hits. Only a running
// graphic (enabled, on an object active in the hierarchy) with raycastTarget on is hit; a graphic on
// an object without a RectWidget has no place and is never hit.
#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Registry.hpp"

namespace jw {

class RectWidget;
class Canvas;

class Graphic : public Component {
  public:
    static constexpr const char* kTypeName = "Graphic";
    Color color = Color::White();
    bool raycastTarget = true;

    static void Describe(TypeBuilder<Graphic>& t);

    bool IsRaycastTarget() const { return raycastTarget && IsRunning(); }
    RectWidget* Rect() const;
    Canvas* GetCanvas() const;

  protected:
    Graphic() = default;  // a Graphic is always some kind of graphic
};

}  // namespace jw
