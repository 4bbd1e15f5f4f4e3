// The UI hit test on the first gameplay scene's HUD (every widget of the game's canvas), at a point of
// open screen where the player drags to look and at a point over the jump button, beside the two ways
// it was made before:
// - BM_HitTestBatched: each widget's rect and canvas worked out once per test (a RectWidget::Batch
//   for the test's length), nothing kept from one test to the next;
// - BM_HitTestBefore: every widget laid out through all of its parents again, each component found by
//   a dynamic_cast over its object's components.
// Both are written out here from that code; layout groups place their children as they do now.
// BM_HitTestAfterChange is the kept layout's cost when code changes the HUD before every test: a
// widget moved (its rect and its children's laid out again) or a widget shown or hidden (which widget
// lays out which worked out again), beside the batched way after the same change.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HeadlessGame.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/RectWidget.hpp"
#include "platform/ui/Screen.hpp"

namespace {

using namespace jw;

template <typename T>
T* CastGet(const SceneObject* o) {
    for (const auto& c : o->Components())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

Canvas* CanvasAbove(const SceneObject* o) {
    for (; o != nullptr; o = o->Parent())
        if (Canvas* c = CastGet<Canvas>(o)) return c;
    return nullptr;
}

UiRect ReferenceRect(const RectWidget& w);

UiRect ReferenceParentRect(const RectWidget& w) {
    for (const SceneObject* o = w.Object()->Parent(); o != nullptr; o = o->Parent()) {
        if (CastGet<Canvas>(o) != nullptr) break;
        if (const RectWidget* parent = CastGet<RectWidget>(o)) return ReferenceRect(*parent);
    }
    return UiRect{0, 0, Screen::Size().x, Screen::Size().y};
}

UiRect ReferenceRect(const RectWidget& w) {
    if (CastGet<Canvas>(w.Object()) != nullptr) return UiRect{0, 0, Screen::Size().x, Screen::Size().y};
    const SceneObject* parentObject = w.Object()->Parent();
    if (const LayoutGroup* group = parentObject ? CastGet<LayoutGroup>(parentObject) : nullptr;
        group != nullptr && group->Enabled() && w.Object()->ActiveSelf())
        return group->ChildRect(w);
    const Canvas* canvas = CanvasAbove(w.Object());
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const UiRect parent = ReferenceParentRect(w);
    const Vec2 anchorLow = parent.Min() + parent.Size() * w.anchorMin;
    const Vec2 size = parent.Size() * (w.anchorMax - w.anchorMin) + w.sizeDelta * scale;
    const Vec2 anchorHigh = parent.Min() + parent.Size() * w.anchorMax;
    const Vec2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * w.pivot + w.anchoredPosition * scale;
    const Vec2 min = pivotPoint - size * w.pivot;
    return UiRect{min.x, min.y, size.x, size.y};
}

std::vector<Graphic*> ReferenceHitTest(Vec2 point) {
    struct Hit {
        Graphic* graphic;
        int sortOrder;
        size_t canvasIndex;
        size_t index;
    };
    std::vector<Hit> hits;
    for (Graphic* graphic : Engine::Main().CurrentScene()->Running<Graphic>()) {
        if (!graphic->IsRaycastTarget()) continue;
        const Canvas* canvas = CanvasAbove(graphic->Object());
        const RectWidget* rect = CastGet<RectWidget>(graphic->Object());
        if (canvas == nullptr || !canvas->IsRunning() || rect == nullptr) continue;
        if (ReferenceRect(*rect).Contains(point))
            hits.push_back({graphic, canvas->sortOrder, canvas->SceneIndex(), graphic->SceneIndex()});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.sortOrder != b.sortOrder) return a.sortOrder > b.sortOrder;
        if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
        return a.index > b.index;
    });
    std::vector<Graphic*> out;
    for (const Hit& h : hits) out.push_back(h.graphic);
    return out;
}

std::vector<Graphic*> BatchedHitTest(Vec2 point) {
    struct Hit {
        Graphic* graphic;
        int sortOrder;
        size_t canvasIndex;
        size_t index;
    };
    std::vector<Hit> hits;
    const RectWidget::Batch batch;
    for (Graphic* graphic : Engine::Main().CurrentScene()->Running<Graphic>()) {
        if (!graphic->IsRaycastTarget()) continue;
        const RectWidget* rect = graphic->Rect();
        if (rect == nullptr) continue;
        const Canvas* canvas = rect->GetCanvas();
        if (canvas == nullptr || !canvas->IsRunning()) continue;
        if (rect->ScreenRect().Contains(point))
            hits.push_back({graphic, canvas->sortOrder, canvas->SceneIndex(), graphic->SceneIndex()});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.sortOrder != b.sortOrder) return a.sortOrder > b.sortOrder;
        if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
        return a.index > b.index;
    });
    std::vector<Graphic*> out;
    out.reserve(hits.size());
    for (const Hit& h : hits) out.push_back(h.graphic);
    return out;
}

// The open screen where the benchmark of headless play drags, and the middle of the jump button.
Vec2 PointOf(int where) {
    if (where == 0) return {960, 700};
    for (Button* b : Engine::Main().CurrentScene()->Running<Button>())
        if (b->Object()->Name().find("Jump") != std::string::npos)
            return b->Object()->Get<RectWidget>()->ScreenRect().Center();
    return {0, 0};
}

enum class Way { Kept, Batched, Before };

std::vector<Graphic*> HitTestBy(Way way, jw::bench::HeadlessGame& game, Vec2 point) {
    switch (way) {
        case Way::Kept:
            return game.events.HitTest(point);
        case Way::Batched:
            return BatchedHitTest(point);
        case Way::Before:
            return ReferenceHitTest(point);
    }
    return {};
}

bool LoadHud(benchmark::State& state) {
    if (Status s = Engine::Main().LoadNow("gameplay_0"); !s) {
        state.SkipWithError(s.error().c_str());
        return false;
    }
    for (int i = 0; i < 90; ++i) Engine::Main().Frame(1.0 / 60);
    return true;
}

void HitTest(benchmark::State& state, Way way) {
    jw::bench::HeadlessGame game;
    if (!LoadHud(state)) return;
    const Vec2 point = PointOf(static_cast<int>(state.range(0)));
    const std::vector<Graphic*> expected = ReferenceHitTest(point);
    if (game.events.HitTest(point) != expected || BatchedHitTest(point) != expected)
        return state.SkipWithError("the hit tests disagree");
    for (auto _ : state) benchmark::DoNotOptimize(HitTestBy(way, game, point));
    state.counters["graphics"] =
        static_cast<double>(Engine::Main().CurrentScene()->Running<Graphic>().size());
    state.counters["hits"] = static_cast<double>(expected.size());
}

void BM_HitTest(benchmark::State& state) {
    HitTest(state, Way::Kept);
}
void BM_HitTestBatched(benchmark::State& state) {
    HitTest(state, Way::Batched);
}
void BM_HitTestBefore(benchmark::State& state) {
    HitTest(state, Way::Before);
}
BENCHMARK(BM_HitTest)->ArgName("over_button")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTestBatched)->ArgName("over_button")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTestBefore)->ArgName("over_button")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// change 0: the water panel (a parent of four widgets) moves by a pixel and back, one way per test;
// change 1: the jump button's label is hidden and shown, one way per test (the figure holds the
// SetActive too). batched 1 makes the same tests the batched way, for comparison.
void BM_HitTestAfterChange(benchmark::State& state) {
    jw::bench::HeadlessGame game;
    if (!LoadHud(state)) return;
    Scene* scene = Engine::Main().CurrentScene();
    SceneObject* water = scene->Find("Canvas/Water");
    SceneObject* label = scene->Find("Canvas/Jump/Label");
    if (water == nullptr || label == nullptr) return state.SkipWithError("the HUD has changed its names");
    RectWidget* panel = water->Get<RectWidget>();
    const Vec2 point = PointOf(0);
    const bool move = state.range(0) == 0;
    const Way way = state.range(1) == 0 ? Way::Kept : Way::Batched;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        if (move)
            panel->anchoredPosition.x += flip ? 1.0f : -1.0f;
        else
            label->SetActive(!flip);
        benchmark::DoNotOptimize(HitTestBy(way, game, point));
    }
    label->SetActive(true);
}
BENCHMARK(BM_HitTestAfterChange)
    ->ArgNames({"change", "batched"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
