// The main menu, "main_menu" ("MainMenu", build index 1): the home page, the mode list, the gun shop
// over its 3D showcase, and the settings, moved between by PanelNavigation (panels 0 to 3), with the
// coin balance, the no-internet message and the loading panel over them.
//
// The canvas keeps the reference height, so every page is laid out for the narrowest landscape
// width, 1440 (4:3), and only gains room at the sides on wider screens.
#include <fmt/format.h>

#include <cctype>

#include "GeneratedScenes.hpp"
#include "MenuWidgets.hpp"
#include "Panels.hpp"

namespace jw::scenegen {
namespace {

// Builds the menu scene as a tree of nodes with components, field values and button presses. Build
// first makes the root objects that the buttons call and keeps them in Targets; the page builders
// take references from it while they make their buttons, so it has to be filled before the first
// page. The constant tables feed both the visible widgets and the data given to GunSelection. At
// the end Build connects the components to the widgets, by reference where a page builder returned
// one and by path elsewhere, so renaming a node also means changing the paths that spell its name.
struct ModeInfo {
    const char* name;
    const char* jobs;
    Color badge;
    bool progress;  // mode 3 shows no progress bar, only "FREE PLAY"
};
// A row's index is the mode's identity: row 2, HARBOUR, becomes the node "Mode 2", passes 2 to
// MenuUi.SelectMode and shows the number 3 on its badge. Moving a row changes all of these
// together.
const ModeInfo kModes[4] = {
    {"STREET", "10 jobs", tone::kBlue, true},
    {"PARK", "20 jobs", tone::kGreen, true},
    {"HARBOUR", "10 jobs", {0.2f, 0.5f, 0.7f, 1}, true},
    {"BACK YARD", "10 jobs", tone::kOrange, false},
};

// The catalogue: the shop's price table is written from this too, so a locked gun's button shows
// the price the buy button asks for.
struct GunInfo {
    const char* name;
    int price;
    // Matched to kStats by position, and copied by position into GunSelection's named fields in
    // Build. For the Jet Wand, stats[3] is 0.45 and ends up as "Time". A change of order here
    // needs the same change in both places.
    float stats[5];    // pressure, accuracy, angle, time, stability: the stat bars' values
    float modelShift;  // along the showcase's depth, so each model turns about its middle
};
// The index picks more than the row: gun 1 is also "Gun 1" in the shop and in the showcase,
// meshes/gun_1.glb and materials/gun_body_1.json. Reordering the guns without the asset files
// would put a name and price on another gun's model.
const GunInfo kGuns[5] = {
    {"Garden Hose", 0, {0.3f, 0.5f, 0.4f, 0.3f, 0.8f}, 0.05f},
    {"Jet Wand", 10000, {0.5f, 0.6f, 0.5f, 0.45f, 0.7f}, -0.12f},
    {"Turbo Lance", 50000, {0.65f, 0.7f, 0.6f, 0.6f, 0.6f}, 0.01f},
    {"Storm Cannon", 150000, {0.8f, 0.75f, 0.8f, 0.75f, 0.55f}, 0.05f},
    {"Titan Blaster", 300000, {1.0f, 0.9f, 0.95f, 0.9f, 0.5f}, -0.02f},
};

struct StatInfo {
    const char* name;
    const char* title;
    Color fill;
};
// `name` becomes the node name of the stat row and `title` the text on it. The row order is also
// the order of the fill bars handed to GunSelection.
const StatInfo kStats[5] = {
    {"Pressure", "PRESSURE", tone::kBlue},
    {"Accuracy", "ACCURACY", tone::kGreen},
    {"Angle", "ANGLE", tone::kGold},
    {"Time", "TIME", tone::kOrange},
    {"Stability", "STABILITY", {0.6f, 0.45f, 0.95f, 1}},
};

std::string Upper(std::string s) {
    // The cast to unsigned char comes first because std::toupper is undefined for negative values
    // other than EOF, which a plain char can hold for bytes above 127.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The objects the buttons call, made before the canvas so the canvas can refer to them.
struct Targets {
    // They start as None and Build assigns them one after another. A press takes its Ref() at the
    // moment a button is built, so assigning a target later would not reach the buttons already
    // made.
    Node game = Node::None(), navigation = Node::None(), menu = Node::None(), shop = Node::None(),
         audio = Node::None(), click = Node::None();
    Press Click() const { return {click.Ref(), "AudioSource.Play"}; }
    // `panel` indexes the "panels" array Build gives to PanelNavigation: 0 Home, 1 Modes, 2 Guns,
    // 3 Settings. Changing that array's order means changing the Go(2) and Go(3) calls as well.
    Press Go(int panel) const { return {navigation.Ref(), "PanelNavigation.ActivatePanel", Value(panel)}; }
    Press Back() const { return {navigation.Ref(), "PanelNavigation.BackButton"}; }
};

Place Bottom(Vec2 at, Vec2 size) {
    // Anchor and pivot are both the bottom middle, so `at.y` is the gap under the widget: {0, 40}
    // leaves 40 units between the parent's lower edge and the widget's.
    return Place{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, at, size};
}

void Home(Node panels, const Targets& t) {
    // The one page left active, so it is what the menu opens on; the other three builders switch
    // their page off. It gets an empty title and no back presses, being the first panel.
    Node home = MenuPage(panels, "Home", "", tone::kBlue, {}).root;
    Picture(home, "Glow", At({0.5f, 0.5f}, {0, 140}, {1300, 700}), "sprites/button_round.png",
            {1, 1, 1, 0.08f});
    Caption(home, "Title", At({0.5f, 0.5f}, {0, 250}, {1300, 240}), "JETWASH", 200);
    Caption(home, "Tagline", At({0.5f, 0.5f}, {0, 80}, {1300, 80}),
            "Spray it clean, earn coins, get bigger guns", 48, {0.85f, 0.93f, 1, 1});
    MenuButton(home, "Play", At({0.5f, 0.5f}, {0, -110}, {620, 200}), "PLAY", 96, tone::kGreen,
               {{t.navigation.Ref(), "PanelNavigation.NextButton"}, t.Click()});
    const struct {
        const char* name;
        const char* label;
        Color color;
        Press press;
    } row[] = {
        {"Settings", "SETTINGS", tone::kGrey, t.Go(3)},
        {"Rate Us", "RATE US", tone::kOrange, {t.menu.Ref(), "MenuUi.BtnRateUsLink"}},
        {"More Games", "MORE GAMES", tone::kGrey, {t.menu.Ref(), "MenuUi.BtnMoreGames"}},
        {"Quit", "QUIT", tone::kRed, {t.menu.Ref(), "MenuUi.QuitGame"}},
    };
    // Four buttons 300 wide at a step of 330 leave gaps of 30. Their centres are -495, -165, 165
    // and 495, so the row reaches from -645 to 645, 1290 in all, and fits the narrowest width of
    // 1440. A fifth button would need a new start and step.
    float x = -495;
    for (const auto& b : row) {
        MenuButton(home, b.name, Bottom({x, 60}, {300, 130}), b.label, 42, b.color, {b.press, t.Click()});
        x += 330;
    }
}

// A mode's card: its name, jobs and number, the progress group (bar and percentage, first child),
// the lock mark (second child) and the selection mark.
void ModeCard(Node modes, int i, const Targets& t) {
    const ModeInfo& m = kModes[i];
    // Centres at -510, -170, 170 and 510 with cards 310 wide leave gaps of 30 and reach from -665
    // to 665, which is 1330 of the 1440 available.
    const float x = -510.0f + 340.0f * static_cast<float>(i);
    Node card = Widget(modes, fmt::format("Mode {}", i), At({0.5f, 0.5f}, {x, -60}, {310, 560}));
    card.Add("Image").Set("sprite", "sprites/panel.png").Set("color", ToValue(Color{0.9f, 0.95f, 1, 1}));
    // Choosing a mode and moving on are one tap: the mode is selected, then panel 2, the gun shop,
    // is opened. The selection is listed first, ahead of the page change.
    card.Add("Button").Set("onPress",
                           CallsAll({{t.menu.Ref(), "MenuUi.SelectMode", Value(i)}, t.Go(2), t.Click()}));
    // Has to stay the first child made under the card, with Lock the second. MenuUi is given paths
    // to the card and to its selection mark only, so nothing names these two groups; a widget
    // inserted before them would shift their places.
    Node progress = Widget(card, "Progress", Bottom({0, 40}, {270, 120}));
    if (m.progress) {
        Node bar = Widget(progress, "Bar", Place{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {270, 44}});
        bar.Add("Image")
            .Set("sprite", "sprites/bar_fill.png")
            .Set("color", ToValue(tone::kGold))
            .Set("raycastTarget", false)
            .Set("fillAmount", 0.0f)
            .Set("fillMethod", "Horizontal");
        Picture(bar, "Frame", Fill({16, 16}), "sprites/bar_frame.png", tone::kWhite);
        Caption(progress, "Text", Bottom({0, 0}, {270, 64}), "0%", 48, tone::kInk);
    } else {
        Caption(progress, "Text", At({0.5f, 0.5f}, {0, 0}, {270, 64}), "FREE PLAY", 44, tone::kInk);
        progress.Child("Spare");  // a second child, as the progress group of every mode has
    }
    // Sits over the same foot of the card as Progress, 30 to 190 units up against 40 to 160, so
    // the two are meant to be shown in turn. It starts hidden, which leaves the progress visible.
    Node lock = Widget(card, "Lock", Bottom({0, 30}, {270, 160})).Active(false);
    Picture(lock, "Icon", Place{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {90, 100}}, "sprites/lock.png",
            tone::kInk);
    Caption(lock, "Text", Bottom({0, 0}, {270, 56}), "LOCKED", 40, tone::kInk);
    Node selected = Picture(card, "Selected", Fill({20, 20}), "sprites/panel.png", {1, 0.84f, 0.3f, 0.45f});
    // Just one card starts marked, mode 0; the marks of the others exist but are off, ready to be
    // switched through the paths Build passes as "selectedModesImage".
    selected.Active(i == 0);
    Caption(selected, "Tick", Place{{0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -16}, {260, 50}}, "SELECTED", 34,
            tone::kGold);
    Caption(card, "Name", Place{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -40}, {290, 80}}, m.name, 50,
            tone::kInk);
    Caption(card, "Jobs", Place{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -120}, {290, 60}}, m.jobs, 38,
            tone::kInk);
    Node badge =
        Picture(card, "Badge", At({0.5f, 0.5f}, {0, 10}, {150, 150}), "sprites/button_round.png", m.badge);
    Caption(badge, "Number", Fill(), std::to_string(i + 1), 84);
}

void Modes(Node panels, const Targets& t) {
    Node modes =
        MenuPage(panels, "Modes", "CHOOSE A MODE", {0.05f, 0.2f, 0.42f, 1}, {t.Back(), t.Click()}).root;
    modes.Active(false);
    // Starts hidden and is handed to MenuUi by its path, as "sliderimg". Its image ignores taps,
    // so showing it does not make a new touch target over the page.
    Node banner = Widget(modes, "New Mode", Place{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -170}, {620, 80}});
    banner.Active(false);
    banner.Add("Image")
        .Set("sprite", "sprites/button.png")
        .Set("color", ToValue(tone::kOrange))
        .Set("raycastTarget", false);
    Caption(banner, "Text", Fill(), "NEW MODE UNLOCKED!", 44);
    for (int i = 0; i < 4; ++i) ModeCard(modes, i, t);
}

// The gun card's measures (card pixels from its bottom-left): buttons in a row over the play/buy
// button, the stat rows over them, the chosen gun's name on top.
constexpr Vec2 kCardSize{760, 860};
// The margin at both ends of the gun row, which these measures fill exactly: 5 buttons of 136 and
// 4 gaps of 12 make 728, and with 16 on each side that is the card's 760. A sixth gun would run
// off the card unless the buttons get narrower.
constexpr float kSide = 16;
constexpr Vec2 kGunButton{136, 160};
constexpr float kGunGap = 12;
// The card is stacked from the bottom without overlap: play or buy from 26 to 166, gun buttons
// from 190 to 350, the hint line from 360 to 404, stat rows from 416 to 740, and the name from 762
// to 846 of 860.
constexpr float kGunRowBottom = 190;
constexpr float kNameBottom = 762;

// A gun button: "Selected" (with the gun's name shown over the card while chosen), "Unselected",
// the gun's "Number", and the "Lock" mark (padlock and price) shown while the gun is locked.
Node GunButton(Node card, int i, const Targets& t) {
    const GunInfo& gun = kGuns[i];
    const float x = kSide + static_cast<float>(i) * (kGunButton.x + kGunGap);
    Node button =
        Widget(card, fmt::format("Gun {}", i), Place{{0, 0}, {0, 0}, {0, 0}, {x, kGunRowBottom}, kGunButton});
    button.Add("Image")
        .Set("sprite", "sprites/button.png")
        .Set("color", ToValue(Color{0.22f, 0.3f, 0.42f, 1}));
    button.Add("Button").Set("onPress", CallsAll({t.Click()}));  // GunSelection adds SelectGun(i) itself
    // Fill({12, 12}) makes the mark 12 larger than the button in each direction, so it shows as a
    // rim of 6 on every side. The 6 in the name's offset below is this rim and has to change with
    // it.
    Node selected =
        Picture(button, "Selected", Fill({12, 12}), "sprites/button.png", tone::kGold).Active(false);
    // The name sits at the card's top, measured from the selection mark's top-left corner.
    const Vec2 fromMark{kSide - (x - 6), kNameBottom - (kGunRowBottom + kGunButton.y + 6)};
    // A child of the mark, so it appears and vanishes with it and needs no switching of its own.
    // The offset cancels the button's position: for gun 2, x is 312 and the mark's corner is at
    // (306, 356), giving (-290, 406), which lands on (16, 762) in the card. Each gun's name
    // therefore shows in the same spot.
    Caption(selected, "Gun Name", Place{{0, 1}, {0, 1}, {0, 0}, fromMark, {kCardSize.x - 2 * kSide, 84}},
            Upper(gun.name), 64, tone::kGold, "Left");
    Picture(button, "Unselected", Fill(), "sprites/button.png", {1, 1, 1, 0.12f});
    Caption(button, "Number", Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {0, 90}}, std::to_string(i + 1), 64);
    // Hidden at first for every gun, including the free one, whose strip holds "0". The price is
    // written as plain digits, 10000 for the Jet Wand, with no separators.
    Node lock = Widget(button, "Lock", Fill()).Active(false);
    Picture(lock, "Icon", Place{{1, 1}, {1, 1}, {1, 1}, {-6, -6}, {44, 50}}, "sprites/lock.png",
            tone::kWhite);
    Node strip = Picture(lock, "Strip", Place{{0, 0}, {1, 0}, {0.5f, 0}, {0, 6}, {-12, 52}},
                         "sprites/button.png", {0, 0, 0, 0.55f});
    Caption(strip, "Price", Fill(), std::to_string(gun.price), 32, tone::kGold);
    return button;
}

// What Build still needs from the shop page once it is made. The rest of the page is complete when
// Guns returns, but GunSelection is wired later, together with the catalogue and the coin balance.
struct ShopWidgets {
    Value buttons, fills;
    Node play = Node::None(), buy = Node::None(), price = Node::None();
};

ShopWidgets Guns(Node panels, const Targets& t) {
    // The page colour is fully transparent, unlike the Modes and Settings pages, because the 3D
    // guns stand behind the canvas and have to be seen through it.
    Node page = MenuPage(panels, "Guns", "GUN SHOP", {0, 0, 0, 0}, {t.Back(), t.Click()}).root;
    page.Active(false);
    Node card = Widget(page, "Card", Place{{0, 0}, {0, 0}, {0, 0}, {40, 30}, kCardSize});
    card.Add("Image")
        .Set("sprite", "sprites/panel.png")
        .Set("color", ToValue(Color{0.12f, 0.18f, 0.28f, 0.92f}))
        .Set("raycastTarget", false);
    ShopWidgets shop;
    Value::Array fills, buttons;
    for (int i = 0; i < 5; ++i) {
        const StatInfo& s = kStats[i];
        // Rows 60 high at a step of 66, hung by their top edge: the first spans 740 down to 680,
        // the last 476 down to 416. The bars start with gun 0's values, the gun whose model is
        // active at the start.
        const float top = 740.0f - 66.0f * static_cast<float>(i);
        fills.push_back(
            StatRow(card, s.name,
                    Place{{0, 0}, {0, 0}, {0, 1}, {kSide + 14, top}, {kCardSize.x - 2 * kSide - 28, 60}},
                    s.title, s.fill, kGuns[0].stats[i])
                .Ref());
    }
    // Pushed in index order, so entry i of "btnGuns" belongs to entry i of "guns" and of
    // "gunPrice". The three lists carry no key that could match them otherwise.
    for (int i = 0; i < 5; ++i) buttons.push_back(GunButton(card, i, t).Ref());
    Caption(card, "How To Buy", Place{{0, 0}, {0, 0}, {0, 0}, {kSide, 360}, {kCardSize.x - 2 * kSide, 44}},
            "Locked guns: tap one, then BUY it with coins", 30, tone::kPale);
    // Play and buy share this rectangle, as a chosen gun calls for one or the other. GunSelection
    // receives both nodes, as "btnGamePlay" and "btnBuyGun".
    const Place action{{0, 0}, {0, 0}, {0, 0}, {kSide, 26}, {kCardSize.x - 2 * kSide, 140}};
    shop.play = MenuButton(card, "Play", action, "PLAY", 84, tone::kGreen,
                           {{t.shop.Ref(), "GunSelection.BtnPlayGame"}, t.Click()});
    // Put together by hand instead of with MenuButton because its label is the price: the
    // caption's node is kept for "txtGunPrice", starts empty, and is moved left to make room for
    // the coin.
    shop.buy = Widget(card, "Buy", action);
    shop.buy.Add("Image").Set("sprite", "sprites/button.png").Set("color", ToValue(tone::kOrange));
    shop.buy.Add("Button").Set("onPress", CallsAll({{t.shop.Ref(), "GunSelection.BtnBuyGun"}, t.Click()}));
    shop.price = Caption(shop.buy, "Price", Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, 0}, {-140, 0}}, "", 64);
    Picture(shop.buy, "Coin", Place{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {84, 84}}, "sprites/coin.png",
            tone::kWhite);
    Caption(page, "Hint", Place{{1, 0}, {1, 0}, {1, 0}, {-60, 60}, {520, 60}}, "Swipe to turn the gun", 38,
            tone::kPale, "Right");
    shop.buttons = buttons;
    shop.fills = fills;
    return shop;
}

// A switch row of the settings: its label, and the "On" and "Off" looks, both pressing `press`.
void SwitchRow(Node card, const char* name, const char* title, float y, const Press& press,
               const Targets& t) {
    Node row = Widget(card, name, At({0.5f, 0.5f}, {0, y}, {1000, 150}));
    Caption(row, "Label", Place{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {60, 0}, {500, 100}}, title, 60, tone::kInk,
            "Left");
    // Both looks take the same place and the same press, so a tap calls the same method whichever
    // is showing. AudioManager gets the two nodes as its _On and _Off fields.
    const Place look{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-60, 0}, {300, 130}};
    MenuButton(row, "On", look, "ON", 60, tone::kGreen, {press, t.Click()});
    MenuButton(row, "Off", look, "OFF", 60, tone::kGrey, {press, t.Click()});
}

void Settings(Node panels, const Targets& t) {
    Node page = MenuPage(panels, "Settings", "SETTINGS", {0.05f, 0.2f, 0.42f, 1}, {t.Back(), t.Click()}).root;
    page.Active(false);
    Node card =
        Picture(page, "Card", At({0.5f, 0.5f}, {0, -70}, {1100, 840}), "sprites/panel.png", tone::kWhite);
    SwitchRow(card, "Music", "MUSIC", 270, {t.audio.Ref(), "AudioManager.MusicManager"}, t);
    SwitchRow(card, "Sound", "SOUND", 110, {t.audio.Ref(), "AudioManager.SoundManager"}, t);
    Node look = Widget(card, "Look Speed", At({0.5f, 0.5f}, {0, -50}, {1000, 150}));
    // Added before its widgets because the minus and plus buttons need its reference for their
    // presses. The fields that point the other way, to the value text and the bar, can only be set
    // once those exist, at the end of the row.
    auto setting = look.Add("LookSpeedSetting");
    Caption(look, "Label", Place{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {60, 0}, {420, 100}}, "LOOK SPEED", 60,
            tone::kInk, "Left");
    // Positions are measured from the row's right edge. The minus button covers 510 to 380, the
    // value 370 to 200 and the plus button 190 to 60, so gaps of 10 remain and none of the three
    // can grow alone.
    const auto step = [&](const char* name, const char* label, float x, const char* op) {
        MenuButton(look, name, Place{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {x, 0}, {130, 130}}, label, 80,
                   tone::kBrightBlue, {{setting.Ref(), op}, t.Click()});
    };
    step("Slower", "-", -380, "LookSpeedSetting.Slower");
    Node value = Caption(look, "Value", Place{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-200, 22}, {170, 80}}, "5",
                         64, tone::kInk);
    Node bar = Picture(look, "Bar", Place{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-210, -40}, {150, 22}},
                       "sprites/bar_frame.png", tone::kGrey);
    // Inset by 4 on each side so the frame stays visible around it. The half fill agrees with the
    // "5" written as the starting text; change one with the other.
    Node fill = Widget(bar, "Fill", Fill({-8, -8}));
    fill.Add("Image")
        .Set("sprite", "sprites/bar_fill.png")
        .Set("color", ToValue(tone::kBrightBlue))
        .Set("fillAmount", 0.5f)
        .Set("fillMethod", "Horizontal")
        .Set("raycastTarget", false);
    step("Faster", "+", -60, "LookSpeedSetting.Faster");
    setting.Set("valueText", value.Ref()).Set("speedBar", fill.Ref());
    MenuButton(card, "Privacy", Bottom({-260, 60}, {460, 140}), "PRIVACY POLICY", 44, tone::kGrey,
               {{t.menu.Ref(), "MenuUi.ReadPrivacy"}, t.Click()});
    MenuButton(card, "Rate", Bottom({260, 60}, {460, 140}), "RATE US", 48, tone::kOrange,
               {{t.menu.Ref(), "MenuUi.BtnRateUsLink"}, t.Click()});
}

void Showcase(SceneBuilder& b) {
    // Right of the gun card on every shape: at 4:3 the card ends at 0.58 of the width.
    Node showcase = b.Root("Showcase").Position({1.1f, -0.1f, 3.3f});
    Node stand = showcase.Child("Stand").Position({0, -0.4f, 0}).Scale({1.3f, 0.16f, 1.3f});
    stand.Add("MeshRenderer")
        .Set("mesh", "meshes/uv_sphere.glb")
        .Set("material", "materials/menu_showcase.json");
    // Off at the start, since the menu opens on the home page. GunSelection gets this parent as
    // "gunModels" and each gun under it as "gunModel", so the whole showcase and the single guns
    // can be switched apart.
    Node guns = showcase.Child("Guns").Active(false);
    for (int i = 0; i < 5; ++i) {
        Node gun = guns.Child(fmt::format("Gun {}", i))
                       .Active(i == 0)
                       .Position({0, 0.15f, 0})
                       .Scale({2.4f, 2.4f, 2.4f});
        // The turning sits on the outer node and the mesh on a child, so the child's shift moves
        // the model relative to the axis. With the parent's scale of 2.4, the Jet Wand's -0.12
        // becomes -0.288 in the showcase.
        gun.Add("DynamicRotateObject")
            .Set("baseRotationSpeed", Value::Array{Value(0.0f), Value(40.0f), Value(0.0f)})
            .Set("swipeRotationMultiplier", Value::Array{Value(0.4f), Value(0.4f), Value(0.0f)});
        gun.Child("Model")
            .Position({0, 0, kGuns[i].modelShift})
            .Add("MeshRenderer")
            .Set("mesh", fmt::format("meshes/gun_{}.glb", i))
            .Set("material", fmt::format("materials/gun_body_{}.json", i));
    }
}

void Build(SceneBuilder& b) {
    Targets t;
    t.game = b.Root("Game");
    t.game.Add("GameManager");
    b.Root("Camera")
        .Add("Camera")
        .Set("fieldOfView", 50.0f)
        .Set("clearColor", ToValue(Color{0.07f, 0.26f, 0.5f, 1}));
    b.Root("Sun").Euler({40, 30, 0}).Add("Light").Set("intensity", 1.1f).Set("ambientIntensity", 0.5f);
    Showcase(b);
    Node music = b.Root("Music");
    music.Add("AudioSource")
        .Set("clip", "sounds/music_loop.ogg")
        .Set("loop", true)
        .Set("playOnAwake", true)
        .Set("volume", 0.5f);
    // Serves twice: the buttons play it directly through Click(), and AudioManager gets it as
    // "soundAudioSource".
    t.click = b.Root("Click");
    t.click.Add("AudioSource").Set("clip", "sounds/click.wav");
    t.audio = b.Root("Audio");
    auto audio = t.audio.Add("AudioManager");
    t.shop = b.Root("Shop");
    auto shop = t.shop.Add("GunSelection");
    t.menu = b.Root("Menu");
    auto menu = t.menu.Add("MenuUi");
    t.navigation = b.Root("Navigation");
    auto navigation = t.navigation.Add("PanelNavigation");

    Node canvas = Canvas(b, "Canvas", 0, 1.0f);
    // Holds the four pages, and the paths used further down run through it. The coin box, the
    // offline message and the loading panel are added to the canvas after it, so they follow the
    // pages they have to cover.
    Node panels = Widget(canvas, "Panels", Fill());
    Home(panels, t);
    Modes(panels, t);
    const ShopWidgets widgets = Guns(panels, t);
    Settings(panels, t);
    // Lives outside the pages, so changing panels leaves it in place. One caption serves two
    // components: GunSelection as "txtTotalcoins" and MenuUi as "textCoins".
    Node coins = Widget(canvas, "Coins", Place{{1, 1}, {1, 1}, {1, 1}, {-40, -40}, {380, 110}});
    coins.Add("Image")
        .Set("sprite", "sprites/button.png")
        .Set("color", ToValue(Color{0, 0, 0, 0.35f}))
        .Set("raycastTarget", false);
    Picture(coins, "Icon", Place{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {84, 84}}, "sprites/coin.png",
            tone::kWhite);
    Node amount = Caption(coins, "Amount", Fill({-130, 0}), "0", 60, tone::kGold, "Right");
    Modal offline = ModalPanel(canvas, "No Internet", {1000, 560}, "No internet connection");
    offline.panel.Active(false);
    Caption(offline.card, "Body", At({0.5f, 0.5f}, {0, 20}, {900, 140}),
            "The gun shop needs the internet.\nConnect and try again.", 44, tone::kPale);
    MenuButton(offline.card, "OK", Bottom({0, 50}, {400, 140}), "OK", 64, tone::kGreen,
               {{t.navigation.Ref(), "PanelNavigation.HideInternetMessage"}, t.Click()});
    Node loading = LoadingPanel(canvas, {"GET READY TO WASH!", "Loading...", 2.5f, true});

    // Paths start at the component's own node: "../" goes from Audio up to the roots. They are
    // used because SwitchRow returns nothing, and they depend on the names "Settings", "Card",
    // "Music" and "Sound" given there.
    audio.Set("MusicButton_On", Value("../Canvas/Panels/Settings/Card/Music/On"))
        .Set("MusicButton_Off", Value("../Canvas/Panels/Settings/Card/Music/Off"))
        .Set("SoundButton_On", Value("../Canvas/Panels/Settings/Card/Sound/On"))
        .Set("SoundButton_Off", Value("../Canvas/Panels/Settings/Card/Sound/Off"))
        .Set("musicAudioSource", music.Ref())
        .Set("soundAudioSource", t.click.Ref())
        .Set("mgr", t.game.Ref());
    Value::Array guns, prices;
    for (int i = 0; i < 5; ++i) {
        const GunInfo& g = kGuns[i];
        // The keys mix capitals and small letters, "pressure" beside "Accuracy", and are field
        // names rather than labels, so they are kept as they are. The name goes in as written in
        // the table; only the caption on the card is upper case.
        guns.push_back(Value::Map{{"gunPrice", Value(g.price)},
                                  {"gunModel", Value(fmt::format("../Showcase/Guns/Gun {}", i))},
                                  {"weaponName", Value(g.name)},
                                  {"pressure", Value(g.stats[0])},
                                  {"Accuracy", Value(g.stats[1])},
                                  {"Angle", Value(g.stats[2])},
                                  {"Time", Value(g.stats[3])},
                                  {"stability", Value(g.stats[4])}});
        prices.push_back(Value(g.price));
    }
    // Done after every page and the loading panel is built, because the references passed here
    // come from them. "gunPrice" repeats the prices already in "guns", and both are filled from
    // the same table entry, so they cannot differ.
    shop.Set("mgr", t.game.Ref())
        .Set("guns", guns)
        .Set("btnGuns", widgets.buttons)
        .Set("imageFill", widgets.fills)
        .Set("btnGamePlay", widgets.play.Ref())
        .Set("btnBuyGun", widgets.buy.Ref())
        .Set("txtGunPrice", widgets.price.Ref())
        .Set("txtTotalcoins", amount.Ref())
        .Set("gunModels", Value("../Showcase/Guns"))
        .Set("pnlLoading", loading.Ref())
        .Set("gunPrice", prices);
    Value::Array modeButtons, marks;
    for (int i = 0; i < 4; ++i) {
        // Has to spell the name ModeCard gives its node, "Mode 0" to "Mode 3"; the same holds for
        // its "Selected" child in the next line.
        modeButtons.push_back(Value(fmt::format("../Canvas/Panels/Modes/Mode {}", i)));
        marks.push_back(Value(fmt::format("../Canvas/Panels/Modes/Mode {}/Selected", i)));
    }
    menu.Set("textCoins", amount.Ref())
        .Set("buttonModes", modeButtons)
        .Set("selectedModesImage", marks)
        .Set("mgr", t.game.Ref())
        .Set("gunSelection", t.shop.Ref())
        .Set("sliderimg", Value("../Canvas/Panels/Modes/New Mode"));
    // This order defines the panel numbers used by Targets::Go, and PLAY on the home page relies
    // on Modes coming straight after Home when it calls NextButton.
    navigation
        .Set("panels", Value::Array{Value("../Canvas/Panels/Home"), Value("../Canvas/Panels/Modes"),
                                    Value("../Canvas/Panels/Guns"), Value("../Canvas/Panels/Settings")})
        .Set("gunSelection", t.shop.Ref())
        .Set("internetMessagePanel", offline.panel.Ref());
}

// Runs while the program's static objects are initialised, before main. The tables above are
// defined earlier in the same source, so they are ready by then, and Build is passed as a
// function, not called here.
const bool registered = AddScene("main_menu", Build);

}  // namespace
}  // namespace jw::scenegen
