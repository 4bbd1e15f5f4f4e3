// ServiceUi: the few widget shapes the services' stand-ins draw (test advertisements, the consent form,
// the permission and rating dialogs), built from code on an overlay canvas that survives scene loads,
// so they show over any scene, headless too, where the driver can read and tap them.
#pragma once

#include <functional>
#include <string>

#include "platform/math/Math.hpp"
#include "platform/ui/WidgetEnums.hpp"

namespace jw {

class SceneObject;
class Button;
class Text;

namespace service_ui {

// Where a widget lies in its parent: anchors, pivot, position and size in reference pixels.
struct Place {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 100};
};
// Stretched over the whole parent.
Place Fill();

// The overlay canvas named `name` in the current scene (made, and marked to survive loads, on first
// use); null while no scene is loaded. Higher `sortOrder` draws over lower ones.
SceneObject* Overlay(const std::string& name, int sortOrder);
// A coloured block; `blocking` makes it take pointers, so nothing under it is hit.
SceneObject* Block(SceneObject* parent, const std::string& name, const Place& place, Color color,
                   bool blocking = true);
Text* Label(SceneObject* parent, const std::string& name, const std::string& text, const Place& place,
            int fontSize, TextAlignment alignment = TextAlignment::Center, Color color = Color::White());
// A thumb-sized button with a centred label; the label is the child "Label".
Button* AddButton(SceneObject* parent, const std::string& name, const std::string& label, const Place& place,
                  Color color, std::function<void()> onPress);

}  // namespace service_ui
}  // namespace jw
