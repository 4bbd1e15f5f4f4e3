// The UI hit test on the first gameplay scene's HUD (every widget of the game's canvas), at a point of
// open screen where the player drags to look and at a point over the jump button, beside the way it
// was made before each widget's rect was laid out once per test: every widget laid out through all of
// its parents again, each component found by a dynamic_cast over its object's components. The
// reference is written out here from that code; layout groups place their children as they do now.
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

// The open screen where the benchmark of headless play drags, and the middle of the jump button.
Vec2 PointOf(int where) {
    if (where == 0) return {960, 700};
    for (Button* b : Engine::Main().CurrentScene()->Running<Button>())
        if (b->Object()->Name().find("Jump") != std::string::npos)
            return b->Object()->Get<RectWidget>()->ScreenRect().Center();
    return {0, 0};
}

void HitTest(benchmark::State& state, bool reference) {
    jw::bench::HeadlessGame game;
    if (Status s = Engine::Main().LoadNow("gameplay_0"); !s) return state.SkipWithError(s.error().c_str());
    for (int i = 0; i < 90; ++i) Engine::Main().Frame(1.0 / 60);
    const Vec2 point = PointOf(static_cast<int>(state.range(0)));
    const std::vector<Graphic*> expected = ReferenceHitTest(point);
    if (game.events.HitTest(point) != expected) return state.SkipWithError("the two hit tests disagree");
    for (auto _ : state)
        benchmark::DoNotOptimize(reference ? ReferenceHitTest(point) : game.events.HitTest(point));
    state.counters["graphics"] =
        static_cast<double>(Engine::Main().CurrentScene()->Running<Graphic>().size());
    state.counters["hits"] = static_cast<double>(expected.size());
}

void BM_HitTest(benchmark::State& state) {
    HitTest(state, false);
}
void BM_HitTestBefore(benchmark::State& state) {
    HitTest(state, true);
}
BENCHMARK(BM_HitTest)->ArgName("over_button")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTestBefore)->ArgName("over_button")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
