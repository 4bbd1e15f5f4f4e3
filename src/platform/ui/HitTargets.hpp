// What the hit test walks: every running graphic of a scene that has a place (a RectWidget under a
// canvas), with the widgets that lay it out, kept from one hit test to the next.
//
// Working out which widget lays out which (the parent widget, the nearest canvas, a layout group
// above) costs a look-up of components by kind at every object up the tree, for every graphic, and it
// was most of a hit test. That shape only changes when the tree does, so it is kept while
// `TreeChanges::Count()` stands still and built again when it moves (objects shown, hidden, added,
// re-parented or destroyed; components added, enabled or disabled).
//
// The rects are kept too, each with the fields it was laid out from. Fields are public and anything
// may write them (scene code, the driver through the registry), with no hook to tell, so each test
// compares every widget's RectWidget fields, bit for bit, with the ones its rect was laid out from,
// and each canvas's scale and the screen's size with last time's; it lays out again only the widgets
// where something differs, and everything under them. So a rect moved by code between two tests is
// hit at its new place at the next one. Widgets placed by a layout group depend on their siblings'
// fields too, and are laid out by their group at every test.
//
// Most tests find nothing moved. So the fields each rect was laid out from are kept in one run, apart
// from the rest of the nodes, and while the screen and the scales hold a test reads only that run
// until a widget differs (or a group's child comes); from there on it goes node by node as above.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/UiRect.hpp"

namespace jw {

class Canvas;
class Graphic;
class LayoutGroup;
class RectWidget;
class Scene;

class HitTargets {
  public:
    struct Target {
        Graphic* graphic;
        const Canvas* canvas;  // the nearest canvas: it decides the target's sort order
        int node;              // the target's widget among the laid-out ones
        // Its rect's corners, kept with it: the point test reads every target in a row, and most of
        // them turn a point away at the first compare.
        Vec2 min{0, 0};
        Vec2 max{0, 0};
        // Half-open, as UiRect::Contains: the far corner is the same sum it works out.
        bool Contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    };

    // Brings the targets and their rects up to date with `scene` as it is now.
    void Refresh(Scene& scene);
    const std::vector<Target>& Targets() const { return targets_; }
    const UiRect& RectOf(const Target& target) const { return nodes_[target.node].rect; }

    // How many widgets the last Refresh laid out again (for tests and benchmarks).
    int LaidOutLastTime() const { return laidOut_; }

  private:
    enum class Place : uint8_t {
        Screen,    // the object holds a canvas: it covers the screen
        Anchored,  // by its own anchors inside its parent's rect
        InGroup,   // by the layout group on its parent object
    };
    // A widget's own fields, as bits: anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta.
    struct Fields {
        uint64_t bits[5];
        static Fields Of(const RectWidget& widget);
        bool Differs(const Fields& other) const;
    };
    struct Node {
        const LayoutGroup* group = nullptr;  // for Place::InGroup
        int parent = -1;                     // index of the parent widget's node; -1: the screen
        int canvas = -1;                     // index into canvases_ of the nearest canvas; -1: none
        Place place = Place::Anchored;
        UiRect rect;
    };
    // A node's widget and the fields its rect was laid out from (besides the parent's rect and the
    // scale), kept apart from the nodes: a test where nothing moved reads only these, in one run.
    struct Kept {
        const RectWidget* widget = nullptr;
        Fields from{};
    };

    void Build(Scene& scene);
    // The node of `widget` (`own`: the canvas on its object, if any), made after its parents' nodes
    // if it has none yet.
    int NodeOf(const RectWidget* widget, const Canvas* own);
    int CanvasSlot(const Canvas* canvas);
    void LayOut();
    // The first node whose rect may not hold: its widget's fields differ from its rect's, or a group
    // places it. Every node before it holds, and so do their rects, while the screen and the scales do.
    size_t FirstToCheck() const;
    // Lays out again, from node `first` on, each widget where something differs, and what lies under it.
    void LayOutFrom(size_t first, const UiRect& screen, bool screenMoved);
    // Each target's corners from its node's rect.
    void KeepCorners();

    const Scene* scene_ = nullptr;
    uint64_t builtAt_ = 0;  // TreeChanges::Count() when the shape was worked out
    std::vector<Node> nodes_;
    std::vector<Kept> kept_;      // one per node, in the same order
    std::vector<uint8_t> moved_;  // per node: laid out again in this test, so its children follow
    size_t firstGrouped_ = 0;     // the first node a group places (they are laid out at every test)
    bool fresh_ = true;           // the shape was worked out since the last test: lay out every node
    uint64_t serial_ = 0;  // this working-out's, told apart from every other HitTargets' by the widgets
    static inline uint64_t lastSerial_ = 0;
    std::vector<Target> targets_;
    std::vector<const Canvas*> canvases_;
    std::vector<float> scales_;     // each canvas's scale at the last test
    std::vector<uint8_t> scaleMoved_;  // and whether it changed in this one (bytes: read per widget)
    UiRect screen_{0, 0, -1, -1};   // the screen at the last test
    int laidOut_ = 0;
};

}  // namespace jw
