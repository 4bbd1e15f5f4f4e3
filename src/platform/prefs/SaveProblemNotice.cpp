/*
 * Each frame this takes down an expired notice, then asks the current store whether everything is
 * saved. While it isn't, the store is told to retry at intervals, and the first retry that fails
 * in a spell puts up the notice. Without a store or a scene the frame is skipped.
 */
#include "platform/prefs/SaveProblemNotice.hpp"

#include "platform/prefs/PreferencesStore.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/time/Clock.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectWidget.hpp"
#include "platform/ui/Text.hpp"

namespace jw {

namespace {
// Above every canvas a scene has.
constexpr int kSortOrder = 32000;
}  // namespace

void SaveProblemNotice::OnFrameStart() {
    PreferencesStore* store = PreferencesStore::CurrentIfSet();
    Scene* scene = Engine::Main().CurrentScene();
    if (store == nullptr || scene == nullptr) return;
    const double now = Clock::Main().UnscaledTimeD();
    // Runs before the status check, so the notice still comes down on time once saving works
    // again.
    HideWhenDue(*scene, now);
    if (store->SaveStatus()) {
        told_ = false;  // saving works: a later failure is news again
        return;
    }
    if (now >= nextRetry_) {
        // Set before the attempt, so a failed one also waits: a retry at 10.0 allows the next at
        // 12.0. A success returns before the notice is considered.
        nextRetry_ = now + kRetrySeconds;
        if (store->RetryUnsaved()) return;
    }
    if (told_) return;
    told_ = true;
    shownUntil_ = now + kShowSeconds;
    Show(*scene);
}

void SaveProblemNotice::OnSceneUnloading(Scene&) {
    // told_ is left alone, so the same spell isn't announced again in the next scene.
    shownUntil_ = -1;  // the notice goes with its scene
}

void SaveProblemNotice::HideWhenDue(Scene& scene, double now) {
    if (shownUntil_ < 0 || now < shownUntil_) return;
    shownUntil_ = -1;
    // Looked up by name rather than through a kept pointer, which could outlive the object.
    if (SceneObject* notice = scene.Find(kObjectName)) notice->Destroy();
}

// A dark strip at the top centre with one line of text, in reference pixels (1920 x 1080).
void SaveProblemNotice::Show(Scene& scene) {
    SceneObject* root = scene.CreateObject(kObjectName);
    root->AddComponent<Canvas>()->sortOrder = kSortOrder;
    SceneObject* panel = root->CreateChild("Panel");
    auto* rect = panel->AddComponent<RectWidget>();
    rect->anchorMin = rect->anchorMax = Vec2{0.5f, 1.0f};
    rect->pivot = Vec2{0.5f, 1.0f};
    rect->anchoredPosition = Vec2{0, -24};
    rect->sizeDelta = Vec2{1400, 96};
    auto* background = panel->AddComponent<Image>();
    background->color = Color{0.05f, 0.05f, 0.08f, 0.85f};
    background->raycastTarget = false;
    SceneObject* label = panel->CreateChild("Label");
    auto* labelRect = label->AddComponent<RectWidget>();
    labelRect->anchorMin = Vec2{0, 0};
    labelRect->anchorMax = Vec2{1, 1};
    // The anchors span the panel and the negative width trims it: 1400 - 48 leaves 1352 for the
    // text.
    labelRect->sizeDelta = Vec2{-48, 0};
    auto* text = label->AddComponent<Text>();
    text->text = kMessage;
    text->fontSize = 34;
    text->alignment = TextAlignment::Center;
    text->color = Color{1.0f, 0.86f, 0.45f, 1.0f};
    text->raycastTarget = false;
}

}  // namespace jw
