// The demo yard: a turning car between two blinking lamp posts, and a HUD whose button counts presses.
#include "GeneratedScenes.hpp"
#include "Widgets.hpp"

namespace jw::scenegen {
namespace {

// The node keeps its default transform, so the mesh sits at its parent's origin and moves with it.
Node Renderer(Node parent, std::string name, const char* mesh, const char* material) {
    Node n = parent.Child(std::move(name));
    n.Add("MeshRenderer").Set("mesh", mesh).Set("material", material);
    return n;
}

void Build(SceneBuilder& b) {
    b.Root("Camera")
        .Position({0, 2.2f, -6})
        .Euler({12, 0, 0})
        .Add("Camera")
        .Set("fieldOfView", 60)
        .Set("clearColor", ToValue(Color{0.55f, 0.75f, 0.95f, 1}));
    b.Root("Sun").Euler({50, 30, 0}).Add("Light").Set("intensity", 1.0).Set("ambientIntensity", 0.35);

    Node yard = b.Root("Yard");
    Renderer(yard, "Ground", "meshes/ground.glb", "materials/demo_ground.json");
    yard.Prefab("lamp_post").Name("Lamp Post A").Position({-3, 0, 4});
    yard.Prefab("lamp_post")
        .Name("Lamp Post B")
        .Position({3, 0, 4})
        .Override("Lamp", "Blinker", "interval", 1.0);
    // The car is a child of the spinning node and turns with it; 30 degrees per second is a full
    // turn in 12 seconds.
    Node turntable = yard.Child("Turntable").Position({0, 0, 2});
    turntable.Add("Spinner").Set("degreesPerSecond", 30);
    Renderer(turntable, "Car", "meshes/car.glb", "materials/demo_dirty_car.json");

    // Made before the HUD because the button needs its reference; its Counter is added later, once
    // the label it refers to exists.
    Node score = b.Root("Score");
    Node hud = Canvas(b, "Hud");
    Label(hud, "Title", At({0.5f, 1}, {0, -30}, {900, 90}), "Jetwash demo yard", {64, "Center"});
    Node presses = Label(hud, "Presses", At({0, 1}, {40, -40}, {500, 60}), "Presses: 0",
                         {40, "Left", {1, 0.95f, 0.6f, 1}});
    score.Add("Counter").Set("label", presses.Ref());
    ButtonStyle style;
    // The label's rect becomes 420 by 220 on a 320 by 120 button, 50 over at each side.
    style.labelSize = {100, 100};  // the label's rect overhangs the button, as it always has
    Button(hud, "Wash Button", At({1, 0}, {-60, 60}, {320, 120}), "Wash!", {score.Ref(), "Counter.Increment"},
           style);
}

// Initialising this constant registers the scene under its name, with Build as the function that
// fills it.
const bool registered = AddScene("demo", Build);

}  // namespace
}  // namespace jw::scenegen
