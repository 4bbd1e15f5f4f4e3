/*
 * Builds simple widgets as scene objects in code. Overlay gives the canvas object to build on;
 * Block and Label each place a child through Widget and add one visible component, and AddButton
 * joins a Block, a Button and a Label. The parent is dereferenced at once, so a caller must check
 * the result of Overlay for null before passing it on.
 */
#include "platform/services/ServiceUi.hpp"

#include "platform/scene/Engine.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectWidget.hpp"
#include "platform/ui/Text.hpp"

namespace jw::service_ui {

namespace {

SceneObject* Widget(SceneObject* parent, const std::string& name, const Place& place) {
    SceneObject* object = parent->CreateChild(name);
    auto* rect = object->AddComponent<RectWidget>();
    rect->anchorMin = place.anchorMin;
    rect->anchorMax = place.anchorMax;
    rect->pivot = place.pivot;
    rect->anchoredPosition = place.position;
    rect->sizeDelta = place.size;
    return object;
}

}  // namespace

Place Fill() {
    // The anchors span the parent from corner to corner, and the zero size adds nothing to that
    // span.
    return Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
}

SceneObject* Overlay(const std::string& name, int sortOrder) {
    Scene* scene = Engine::Main().CurrentScene();
    if (scene == nullptr) return nullptr;
    // An object found by name is returned as it is, so the first call decides the sort order. The
    // name must not be shared with an unrelated object of the scene.
    if (SceneObject* existing = scene->Find(name)) return existing;
    SceneObject* root = scene->CreateObject(name);
    root->SurviveLoads();
    root->AddComponent<Canvas>()->sortOrder = sortOrder;
    return root;
}

SceneObject* Block(SceneObject* parent, const std::string& name, const Place& place, Color color,
                   bool blocking) {
    SceneObject* object = Widget(parent, name, place);
    auto* image = object->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = blocking;
    return object;
}

Text* Label(SceneObject* parent, const std::string& name, const std::string& text, const Place& place,
            int fontSize, TextAlignment alignment, Color color) {
    SceneObject* object = Widget(parent, name, place);
    auto* label = object->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->color = color;
    // Text takes no pointers, so a press on a button's caption reaches the button beneath it.
    label->raycastTarget = false;
    return label;
}

Button* AddButton(SceneObject* parent, const std::string& name, const std::string& label, const Place& place,
                  Color color, std::function<void()> onPress) {
    SceneObject* object = Block(parent, name, place, color);
    auto* button = object->AddComponent<Button>();
    Label(object, "Label", label, Fill(), 40);
    if (onPress) button->AddPressListener(std::move(onPress));
    return button;
}

}  // namespace jw::service_ui
