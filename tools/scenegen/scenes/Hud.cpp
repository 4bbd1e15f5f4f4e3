// The shared gameplay HUD; see Hud.hpp for the layout's rules.
#include "Hud.hpp"

namespace jw::scenegen {
namespace {

const Color kCard{0.03f, 0.06f, 0.12f, 0.55f};
const Color kCaption{0.85f, 0.92f, 1, 1};
const Color kObjectTone{1, 0.92f, 0.55f, 1};

// Spans the parent's width less `inset`, `height` tall, its bottom `bottom` above the parent's.
Place Row(float bottom, float height, float inset) {
    return Place{{0, 0}, {1, 0}, {0.5f, 0}, {0, bottom}, {-inset, height}};
}

// A corner or edge point of the parent, the widget's own matching point on it.
Place Pinned(Vec2 anchor, Vec2 position, Vec2 size) {
    return Place{anchor, anchor, anchor, position, size};
}

// A control's centre `centre` away from a corner of the parent: thumb positions read as centres.
Place Centred(Vec2 corner, Vec2 centre, Vec2 size) {
    return Place{corner, corner, {0.5f, 0.5f}, centre, size};
}

// An image that only shows: taps and drags go through it.
Node Shown(Node parent, std::string name, const Place& place, std::string sprite, Color color) {
    Node n = Widget(parent, std::move(name), place);
    auto image = n.Add("Image");
    if (!sprite.empty()) image.Set("sprite", std::move(sprite));
    image.Set("color", ToValue(color)).Set("raycastTarget", false);
    return n;
}

Node Caption(Node parent, std::string name, const Place& place, std::string text, float size,
             const char* alignment, Color color = {1, 1, 1, 1}) {
    return Label(parent, std::move(name), place, std::move(text), {size, alignment, color, false});
}

// The water card: its caption, the tank's percentage and bar.
void WaterCard(Node canvas, float top) {
    Node card = Shown(canvas, "Water", Pinned({0, 1}, {40, top}, {380, 104}), "sprites/panel.png", kCard);
    Caption(card, "Caption", Pinned({0, 1}, {22, -10}, {200, 42}), "WATER", 32, "Left", kCaption);
    Caption(card, "Percent", Pinned({1, 1}, {-22, -6}, {150, 48}), "100%", 38, "Right");
    Shown(card, "Bar", Row(16, 30, 44), "sprites/bar_frame.png", {1, 1, 1, 0.9f});
    Node fill = Widget(card, "Fill", Row(22, 18, 58));
    fill.Add("Image")
        .Set("sprite", "sprites/bar_fill.png")
        .Set("color", ToValue(Color{0.3f, 0.65f, 1, 1}))
        .Set("fillAmount", 1.0f)
        .Set("fillMethod", "Horizontal")
        .Set("raycastTarget", false);
}

// The cleaning card: the level goal's share with its bar, and under it the aimed object's own share.
void ProgressCard(Node canvas, float top) {
    Node card =
        Shown(canvas, "Progress", Pinned({0.5f, 1}, {0, top}, {560, 128}), "sprites/panel.png", kCard);
    Caption(card, "Caption", Pinned({0, 1}, {22, -8}, {320, 42}), "LEVEL GOAL", 32, "Left", kCaption);
    Caption(card, "Percent", Pinned({1, 1}, {-22, -4}, {160, 48}), "0%", 40, "Right");
    Shown(card, "Bar", Row(42, 30, 44), "sprites/bar_frame.png", {1, 1, 1, 0.9f});
    Node fill = Widget(card, "Fill", Row(48, 18, 58));
    fill.Add("Image")
        .Set("sprite", "sprites/bar_fill.png")
        .Set("color", ToValue(Color{0.3f, 0.85f, 0.4f, 1}))
        .Set("fillAmount", 0.0f)
        .Set("fillMethod", "Horizontal")
        .Set("raycastTarget", false);
    Caption(card, "Object Caption", Pinned({0, 0}, {22, 4}, {320, 38}), "THIS OBJECT", 30, "Left", kObjectTone);
    Caption(card, "Object Percent", Pinned({1, 0}, {-22, 4}, {160, 38}), "0%", 32, "Right", kObjectTone);
}

// A round button with an icon over a short caption, the caption inside the round.
Node RoundButton(Node canvas, std::string name, const Place& place, Color color, std::string icon,
                 std::string caption, const char* field, const Press& press) {
    Node n = Widget(canvas, std::move(name), place);
    n.Add("Image").Set("sprite", "sprites/button_round.png").Set("color", ToValue(color));
    n.Add("Button").Set(field, Calls(press));
    const float size = place.size.x;
    Shown(n, "Icon", Pinned({0.5f, 0.5f}, {0, size * 0.1f}, {size * 0.55f, size * 0.55f}), std::move(icon),
          {1, 1, 1, 1});
    Caption(n, "Label", Pinned({0.5f, 0}, {0, size * 0.08f}, {size, size * 0.2f}), std::move(caption),
            size * 0.16f, "Center");
    return n;
}

// The pressure toggle: its "Off" look (the first press turns spraying on) and its "On" look.
Node Pressure(Node canvas, Value target) {
    Node n = Widget(canvas, "Pressure", Centred({1, 0}, {-170, 570}, {240, 240}));
    n.Add("Image").Set("sprite", "sprites/button_round.png").Set("color", ToValue(Color{0.2f, 0.55f, 0.95f, 0.92f}));
    n.Add("Button").Set("onPress", Calls({target, "MobileInput.ToggleUpdate"}));
    const auto look = [&](const char* name, const char* sprite, const char* caption) {
        Node l = Shown(n, name, Pinned({0.5f, 0.5f}, {0, 26}, {130, 130}), sprite, {1, 1, 1, 1});
        Caption(l, "Label", Pinned({0.5f, 0}, {0, -44}, {220, 40}), caption, 32, "Center");
        return l;
    };
    look("On", "sprites/pressure_on.png", "SPRAYING").Active(false);
    look("Off", "sprites/pressure_off.png", "SPRAY");
    return n;
}

void LevelTop(Node canvas) {
    Caption(canvas, "Level", Pinned({0, 1}, {40, -22}, {380, 76}), "Level :1", 56, "Left");
    Node timer =
        Shown(canvas, "Timer Box", Pinned({0.5f, 1}, {0, -18}, {260, 98}), "sprites/panel.png", kCard);
    Caption(timer, "Timer", Fill(), "04:00", 72, "Center");
    Node pause = Widget(canvas, "Pause Button", Pinned({1, 1}, {-30, -22}, {130, 130}));
    pause.Add("Image").Set("sprite", "sprites/button_round.png").Set("color", ToValue(Color{0.15f, 0.2f, 0.3f, 0.88f}));
    pause.Add("Button").Set("onPress", Calls({canvas.Ref(), "GameplayUi.ShowPause"}));
    Shown(pause, "Icon", Pinned({0.5f, 0.5f}, {0, 0}, {78, 78}), "sprites/pause.png", {1, 1, 1, 1});
    Button(canvas, "Glow Hint", Pinned({1, 1}, {-180, -24}, {210, 126}), "SHOW DIRT",
           {Value("../../Play"), "GameplayManager.GlowRemainingDirt"},
           {"sprites/button.png", {0.95f, 0.68f, 0.12f, 0.95f}, {32, "Center", {1, 1, 1, 1}, false}});
}

// A hint card under the top readouts: what to do, on two lines. GameplaySettings shows them.
Node Hint(Node canvas, std::string name, std::string first, std::string second) {
    Node card = Shown(canvas, std::move(name), Pinned({0.5f, 1}, {0, -268}, {760, 112}), "sprites/panel.png",
                      {0.02f, 0.05f, 0.1f, 0.72f});
    card.Active(false);
    Caption(card, "Line 1", Pinned({0.5f, 1}, {0, -8}, {740, 50}), std::move(first), 40, "Center",
            {1, 1, 0.7f, 1});
    Caption(card, "Line 2", Pinned({0.5f, 0}, {0, 8}, {740, 44}), std::move(second), 34, "Center");
    return card;
}

}  // namespace

Hud BuildHud(SceneBuilder& b, const HudOptions& options) {
    Node canvas = Canvas(b, "Canvas", 0, 1.0f);
    Hud hud{canvas, canvas.Add("GameplayUi"), canvas.Add("MobileInput")};
    auto water = canvas.Add("WaterUsage");

    // The centre mark is the gun rig's own sight, which also shows when dirt is in reach.
    if (options.level) LevelTop(canvas);
    WaterCard(canvas, options.level ? -106 : -30);
    ProgressCard(canvas, options.level ? -126 : -24);
    if (options.level) {
        // What to do first, until the player has sprayed for a moment; never again after that.
        Hint(canvas, "Tutorial", "Tap SPRAY, then aim the water at the dirt",
             "Clean it until the LEVEL GOAL bar is full")
            .Add("FirstPlayHint");
        Hint(canvas, "Tutorial 2", "Walk with the left stick, drag to look around",
             "SHOW DIRT lights up the spots you missed");
    }

    // Left thumb: the walking stick, with jump above it.
    // Its centre sits high enough that a banner along the bottom edge leaves most of it free.
    Node stick = Widget(canvas, "Joystick", Centred({0, 0}, {250, 290}, {320, 320}));
    stick.Add("Image").Set("sprite", "sprites/joystick_base.png").Set("color", ToValue(Color{1, 1, 1, 0.75f}));
    Node knob = Shown(stick, "Knob", Pinned({0.5f, 0.5f}, {0, 0}, {140, 140}), "sprites/joystick_knob.png",
                      {1, 1, 1, 1});
    stick.Add("JoystickWidget").Set("handle", knob.Ref());
    stick.Add("Button");  // a finger on the stick walks and does not also turn the view
    Button(canvas, "Jump", Centred({0, 0}, {250, 550}, {140, 140}), "JUMP",
           {Value("../../Player/Body"), "FirstPersonController.Jump"},
           {"sprites/button_round.png", {0.3f, 0.75f, 0.45f, 0.92f}, {30, "Center", {1, 1, 1, 1}, false}});

    // Right thumb: spray, with the nozzle and the gun change beside and above it, all above the gun.
    Node pressure = Pressure(canvas, canvas.Ref());
    RoundButton(canvas, "Rotate Nozzle", Centred({1, 0}, {-400, 600}, {150, 150}), {0.55f, 0.35f, 0.85f, 0.92f},
                "sprites/rotate_nozzle.png", "NOZZLE", "onPointerDown",
                {canvas.Ref(), "MobileInput.RotatePointerDown"});
    Node change = RoundButton(canvas, "Change Gun", Centred({1, 0}, {-170, 800}, {150, 150}),
                              {0.95f, 0.6f, 0.15f, 0.92f}, "sprites/change_gun.png", "GUN", "onPress",
                              {canvas.Ref(), "MobileInput.ChangePointerDown"});
    change.Active(false);  // shown by the touch controls' set-up once a second gun is owned

    hud.ui.Set("objectPercentgeToBeCleanedText", Value("Progress/Percent")).Set("dirtCleaned_Fill", Value("Progress/Fill"));
    if (options.level) hud.ui.Set("mgr", Value("../Game")).Set("currentLevelText", Value("Level"));
    hud.input.Set("joystick", stick.Ref())
        .Set("toggleOn", Value("Pressure/On"))
        .Set("toggleOff", Value("Pressure/Off"))
        .Set("waterAudioSource", Value("../Water Sound"))
        .Set("swayNBobScript", Value("../Player/Body/Eye/Weapon Sway"))
        .Set("gunChangeButton", change.Ref());
    (void)pressure;
    water.Set("waterLevelImage", Value("Water/Fill")).Set("waterPercentage_text", Value("Water/Percent"));
    return hud;
}

void BuildTurnDeviceScreen(SceneBuilder& b) {
    // Laid out on the reference width: an upright phone is narrow, and the cover must fill it.
    Node root = Canvas(b, "Turn Device", 100, 0.0f);
    Node cover = Widget(root, "Screen", Fill());
    cover.Add("Image").Set("sprite", "sprites/white.png").Set("color", ToValue(Color{0.04f, 0.16f, 0.34f, 1}));
    cover.Add("Button");  // takes every finger: nothing under it is pressed or turns the view
    cover.Active(false);
    Shown(cover, "Icon", Pinned({0.5f, 0.5f}, {0, 420}, {460, 460}), "sprites/rotate_nozzle.png", {1, 1, 1, 1});
    Caption(cover, "Title", Pinned({0.5f, 0.5f}, {0, 40}, {1880, 210}), "Turn your device", 170, "Center");
    Caption(cover, "Caption", Pinned({0.5f, 0.5f}, {0, -150}, {1880, 130}), "Hold it sideways to play", 96,
            "Center", kCaption);
    root.Add("TurnDeviceScreen").Set("screen", cover.Ref());
}

}  // namespace jw::scenegen
