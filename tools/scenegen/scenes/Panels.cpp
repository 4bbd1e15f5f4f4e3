// The level play's shell and panels; see Panels.hpp.
#include "Panels.hpp"

#include <fmt/format.h>

namespace jw::scenegen {
namespace {

// Builds the parts shared by the gameplay scenes: the game and level-play roots, the sounds, and
// the panels that open over a level. LevelCard gives most panels their shade, card and title, and
// each builder adds its buttons, whose presses name a method on the canvas's GameplayUi or the
// play node's GameplayManager. LevelPlayRoot points at the canvas by path because it is made
// before it, and LevelPanels later creates the nodes behind several of those paths. The panels
// start hidden, and their node names must agree with the paths written in both functions.
const Color kTitleWhite = tone::kWhite;
const Color kViolet{0.55f, 0.3f, 0.85f, 1};
const Color kButtonBlue{0.18f, 0.5f, 0.9f, 1};
const Color kSlate{0.35f, 0.38f, 0.45f, 1};
const Color kAmber{0.95f, 0.7f, 0.15f, 1};

// A point `down` below the card's top middle; the widget hangs from it.
Place FromTop(float down, Vec2 size, float x = 0) {
    // `down` is turned into a negative y because y grows upwards here. FromTop(200, {600, 130})
    // therefore covers 200 to 330 below the card's top edge, which makes it easy to stack widgets
    // by adding heights.
    return Place{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {x, -down}, size};
}
Place FromBottom(float up, Vec2 size, float x = 0) {
    return Place{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {x, up}, size};
}

// A panel of the level: the shade over the game that takes every tap, a centred card that does
// too, its "Title" across the top.
Modal LevelCard(Node canvas, std::string name, Vec2 size, std::string title, Color titleColor) {
    // Hidden from the start; the scene's components open it later. The name matters beyond this
    // call, since GameplayUi and GameplayManager find panels by paths that contain it.
    Node panel = Widget(canvas, std::move(name), Fill()).Active(false);
    panel.Add("Image").Set("sprite", "sprites/white.png").Set("color", ToValue(Color{0, 0, 0, 0.6f}));
    Node card = Widget(panel, "Card", At({0.5f, 0.5f}, {0, 0}, size));
    card.Add("Image").Set("sprite", "sprites/panel.png").Set("color", ToValue(Color{0.1f, 0.16f, 0.28f, 1}));
    // Stretched across the card with 30 free on each side, so a card 900 wide gives the title 840.
    // It covers 40 to 150 from the top, and the builders start their own content at 160 or lower,
    // except for the unlock particles at 150.
    Caption(card, "Title", Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-60, 110}}, std::move(title), 88,
            titleColor);
    return Modal{panel, card};
}

Node CardCaption(Node card, std::string text, float down = 170, float fontSize = 48) {
    return Caption(card, "Caption", FromTop(down, {900, 70}), std::move(text), fontSize, {0.85f, 0.9f, 1, 1});
}

Node Confetti(Node canvas) {
    // Starts off and is reached by GameplayManager as "../Canvas/Confetti". Switching this one
    // parent shows or hides both corner pictures.
    Node confetti = canvas.Child("Confetti").Active(false);
    Picture(confetti, "Left", Place{{0, 0}, {0, 0}, {0, 0}, {60, 60}, {420, 420}}, "sprites/confetti.png",
            tone::kWhite);
    Picture(confetti, "Right", Place{{1, 0}, {1, 0}, {1, 0}, {-60, 60}, {420, 420}}, "sprites/confetti.png",
            tone::kWhite);
    return confetti;
}

Node Pause(Node canvas, const Press& resume, const Press& resumeTime, const Press& restart,
           const Press& menu) {
    Modal m = LevelCard(canvas, "Pause", {900, 700}, "PAUSED", kTitleWhite);
    // Needs two calls, GameplayUi.Resume and GameplayUi.ResumeTime, where the other two buttons
    // make one each. The three buttons are 130 high at a step of 160, so the last ends at 650 of
    // the card's 700.
    MenuButton(m.card, "Resume", FromTop(200, {600, 130}), "RESUME", 60, tone::kGreen, {resume, resumeTime});
    MenuButton(m.card, "Restart", FromTop(360, {600, 130}), "RESTART LEVEL", 52, kButtonBlue, {restart});
    MenuButton(m.card, "Menu", FromTop(520, {600, 130}), "MAIN MENU", 52, kSlate, {menu});
    return m.panel;
}

void WeaponUnlock(Node canvas, Value ui, Node play) {
    Modal m = LevelCard(canvas, "Weapon Unlock", {1000, 920}, "NEW WASHER GUN", kTitleWhite);
    Node picture = Widget(m.card, "Picture", FromTop(160, {340, 340}));
    Picture(picture, "Glow", Fill({80, 80}), "sprites/button_round.png", {1, 0.9f, 0.4f, 0.6f}).Active(false);
    // The dark picture and the coloured one on top use the same sprite and the same rectangle. Gun
    // starts with a fill of 0, so only the silhouette shows; raising the fill uncovers the gun
    // over it, in step with the percentage text.
    Picture(picture, "Silhouette", Fill(), "sprites/change_gun.png", {0, 0, 0, 0.8f});
    Node gun = Widget(picture, "Gun", Fill());
    gun.Add("Image")
        .Set("sprite", "sprites/change_gun.png")
        .Set("color", ToValue(tone::kWhite))
        .Set("raycastTarget", false)
        .Set("fillAmount", 0.0f)
        .Set("fillMethod", "Horizontal");
    Caption(m.card, "Percent", FromTop(510, {500, 80}), "0 %", 72, kAmber);
    Node hint =
        Picture(m.card, "Hint", FromTop(600, {940, 70}), "sprites/panel.png", {0.2f, 0.3f, 0.5f, 0.9f});
    Caption(hint, "Text", Fill(), "Full bar: watch a video to unlock this gun!", 40, {1, 1, 0.8f, 1});
    // The argument is a path that starts at "Canvas", without the "../" used in component fields.
    // It repeats the name given to LevelCard above, so the two have to change together.
    const Press close{ui, "GameplayUi.ClosePanel", Value("Canvas/Weapon Unlock")};
    const Press onward{play.Ref(), "GameplayManager.watchAdBoolButton"};
    // The press refers to UnlockCharactersOnVideo on the panel before that component is added
    // further down. This works because a press holds the node's reference and the method's name as
    // text, not the component itself.
    Node watch = MenuButton(m.card, "Watch", FromTop(690, {440, 130}, -200), "UNLOCK (VIDEO)", 52,
                            tone::kGreen, {{m.panel.Ref(), "UnlockCharactersOnVideo.OnWatchAdToUnlock"}});
    Node noThanks = MenuButton(m.card, "No Thanks", FromTop(690, {320, 130}, 250), "NO THANKS", 48, kSlate,
                               {close, onward});
    Node noVideo = Caption(m.card, "No Video", FromTop(830, {940, 50}), "No video right now - try again", 40,
                           {1, 0.6f, 0.5f, 1});
    Node particles =
        Picture(m.card, "Particles", FromTop(150, {700, 400}), "sprites/confetti.png", {1, 1, 1, 0.9f});
    // Lies across the same strip as the two buttons above: it covers -300 to 300, while Watch
    // covers -420 to 20 and No Thanks 90 to 410. It is therefore an alternative to them and must
    // not be visible at the same time. It makes the same two calls as No Thanks.
    Node next = MenuButton(m.card, "Continue", FromTop(690, {600, 130}), "TAP TO CONTINUE", 52, tone::kGreen,
                           {close, onward});
    // These five depend on how the unlock goes, so they start hidden and are handed to the
    // component below, which has a field for each. A new widget of this kind belongs in both
    // places.
    for (Node* hidden : {&watch, &noThanks, &noVideo, &particles, &next}) hidden->Active(false);
    Value::Array sprites;
    // The same picture four times, used for the silhouettes and for the coloured guns alike. Both
    // lists come from this one array, so their lengths stay equal.
    for (int i = 0; i < 4; ++i) sprites.emplace_back("sprites/change_gun.png");
    // Added last because it needs references to the widgets above. Its paths are of two kinds:
    // "Card/..." goes down from the panel, while "../Glow Hint" and the two after it go up to the
    // canvas and name neighbours of the panel.
    m.panel.Add("UnlockCharactersOnVideo")
        .Set("bgImageBlack", Value("Card/Picture/Silhouette"))
        .Set("charImage", gun.Ref())
        .Set("bgSprites", sprites)
        .Set("charSprites", sprites)
        .Set("glowImage", Value("Card/Picture/Glow"))
        .Set("watchAdToUnlockBtn", watch.Ref())
        .Set("rewardFailPanel", noVideo.Ref())
        .Set("weaponUnlockWithRewardPanel", m.panel.Ref())
        .Set("percentageText", Value("Card/Percent"))
        .Set("tutorialImage", hint.Ref())
        .Set("gameplayManager", play.Ref())
        .Set("panelHideRoutineWait", 1.5f)
        .Set("noThanksButtonObj", noThanks.Ref())
        .Set("clickToContinueObj", next.Ref())
        .Set("weaponUnlockParticles_Obj", particles.Ref())
        .Set("objectGlowImage", Value("../Glow Hint"))
        .Set("pauseBtn", Value("../Pause Button"))
        .Set("gunChangeBtn", Value("../Change Gun"));
}

void RateUs(Node canvas, Value ui, Node play) {
    Modal m = LevelCard(canvas, "Rate Us", {1000, 640}, "ENJOYING JETWASH?", kTitleWhite);
    CardCaption(m.card, "A rating helps us a lot!");
    const Press close{ui, "GameplayUi.ClosePanel", Value("Canvas/Rate Us")};
    const Press resume{play.Ref(), "GameplayManager.ResumeTime"};
    // In both buttons' lists, so the level is recorded whether the player rates or not. Rate
    // differs from Later only by opening the link first; a further way out of this panel would
    // need close, resume and record too.
    const Press record{play.Ref(), "GameplayManager.LevelCompleted"};
    MenuButton(m.card, "Rate", FromTop(280, {600, 130}), "RATE US", 60, kAmber,
               {{play.Ref(), "GameplayManager.BtnRateUsLink"}, close, resume, record});
    MenuButton(m.card, "Later", FromTop(440, {600, 130}), "LATER", 52, kSlate, {close, resume, record});
}

void NewMode(Node canvas, Node play) {
    Modal m = LevelCard(canvas, "New Mode", {1000, 640}, "NEW MODE UNLOCKED!", {1, 0.85f, 0.3f, 1});
    // The amount is only text here: the button's press carries no number, so changing this caption
    // does not change what is paid.
    CardCaption(m.card, "A new mode waits in the menu: +5000 coins", 170, 46);
    MenuButton(m.card, "Play", FromTop(300, {700, 140}), "TO THE NEW MODE", 60, tone::kGreen,
               {{play.Ref(), "GameplayManager.NewModeUnlocked"}});
}

// The multiplier slider: a bar with four coloured sections, their labels and a moving marker.
Node Slider(Node card) {
    // Placed by its middle, 520 below the card's top, unlike the widgets hung with FromTop. At a
    // height of 70 it covers 485 to 555, and the marker, 110 high, reaches from 465 to 575.
    Node slider = Widget(card, "Slider", Place{{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -520}, {800, 70}});
    slider.Add("Image")
        .Set("sprite", "sprites/bar_frame.png")
        .Set("color", ToValue(tone::kWhite))
        .Set("raycastTarget", false);
    Picture(slider, "Marker", At({0.5f, 0.5f}, {0, 0}, {40, 110}), "sprites/white.png", {1, 1, 1, 0.85f});
    Node sections = Widget(slider, "Sections", Fill());
    const Color swatches[4] = {{0.3f, 0.6f, 0.95f, 0.9f},
                               {0.3f, 0.75f, 0.45f, 0.9f},
                               {0.95f, 0.65f, 0.2f, 0.9f},
                               {0.9f, 0.3f, 0.3f, 0.9f}};
    const auto at = [](int i) {
        // Splits the bar's 800 into four sections of 200. Centres fall at 100, 300, 500 and 700,
        // and a width of 196 leaves thin gaps: section 2 covers 402 to 598. Swatch and label both
        // use it, so they stay aligned.
        return Place{
            {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {100.0f + 200.0f * static_cast<float>(i), 0}, {196, 62}};
    };
    for (int i = 0; i < 4; ++i)
        Picture(sections, fmt::format("Swatch {}", i + 1), at(i), "sprites/white.png", swatches[i]);
    for (int i = 0; i < 4; ++i) {
        // Named from 1, not 0: S1 to S4 are the paths Complete lists in "divisionTexts". The text
        // starts empty because RewardSlider receives these labels to fill.
        Node label = Widget(sections, fmt::format("S{}", i + 1), at(i));
        label.Add("RichText")
            .Set("text", "")
            .Set("fontSize", 35)
            .Set("alignment", "Center")
            .Set("color", ToValue(tone::kWhite))
            .Set("raycastTarget", false);
    }
    return slider;
}

void Complete(Node canvas, Value ui) {
    Modal m = LevelCard(canvas, "Complete", {1200, 960}, "LEVEL COMPLETE!", {0.6f, 1, 0.6f, 1});
    Node coins = Widget(m.card, "Coins", FromTop(170, {700, 130}));
    Picture(coins, "Icon", Place{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 0}, {110, 110}}, "sprites/coin.png",
            tone::kWhite);
    Caption(coins, "Amount", Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {60, 0}, {-120, 0}}, "5000", 110, kAmber);
    Caption(m.card, "Caption", FromTop(300, {700, 50}), "COINS EARNED", 40, {0.85f, 0.9f, 1, 1});
    Caption(m.card, "Slider Hint", FromTop(400, {900, 50}), "STOP THE MARKER FOR UP TO 5X (VIDEO)", 34);
    Node slider = Slider(m.card);
    // Hung by its left edge at x 420, which is 20 past the end of the slider at 400. It ends at
    // 580, inside the card's half width of 600, so there is little room for a longer number.
    Node total =
        Widget(m.card, "Slider Total", Place{{0.5f, 1}, {0.5f, 1}, {0, 0.5f}, {420, -520}, {160, 70}});
    total.Add("RichText")
        .Set("text", "")
        .Set("fontSize", 35)
        .Set("alignment", "Left")
        .Set("color", ToValue(kAmber))
        .Set("raycastTarget", false);
    // The slider's own component wires the stop button's press.
    Node stop = Widget(m.card, "Stop", FromTop(600, {380, 130}, -230));
    stop.Add("Image").Set("sprite", "sprites/button.png").Set("color", ToValue(kAmber));
    // An empty list still gives the button its "onPress" field, to which the slider's component
    // can add.
    stop.Add("Button").Set("onPress", Value::Array{});
    Caption(stop, "Label", Fill(), "STOP!", 56);
    MenuButton(m.card, "Double", FromTop(600, {380, 130}, 230), "2X COINS (VIDEO)", 44, kViolet,
               {{ui, "GameplayUi.ShowRewardDoubleCoins"}});
    Node paid =
        Caption(m.card, "Slider Paid", FromTop(740, {900, 44}), "REWARD ADDED!", 40, {0.5f, 1, 0.6f, 1});
    Node noVideo = Caption(m.card, "Slider No Video", FromTop(740, {900, 44}),
                           "NO VIDEO RIGHT NOW - TRY AGAIN", 36, {1, 0.6f, 0.5f, 1});
    // The two messages share one place under the buttons and report opposite results, so both
    // begin hidden and at most one should be shown.
    paid.Active(false);
    noVideo.Active(false);
    ButtonRow(m.card, 40, {340, 130}, 40,
              {{"Restart", "REPLAY", kButtonBlue, {{ui, "GameplayUi.LevelCompleteRestartButton"}}},
               {"Next", "NEXT LEVEL", tone::kGreen, {{ui, "GameplayUi.NextLevel"}}},
               {"Menu", "MENU", kSlate, {{ui, "GameplayUi.MainMenu"}}}});
    // Added after the rest of the card so the references exist. "../Coins/Amount" is the same
    // caption that GameplayUi gets as "txtRewardScore" in LevelPanels, so two components can write
    // to it.
    slider.Add("RewardSlider")
        .Set("parentImage", slider.Ref())
        .Set("childImage", Value("Marker"))
        .Set("divisionTexts", Value::Array{Value("Sections/S1"), Value("Sections/S2"), Value("Sections/S3"),
                                           Value("Sections/S4")})
        .Set("dynamicDivisionText", total.Ref())
        .Set("stopButton", stop.Ref())
        .Set("multipliedRewardText", Value("../Coins/Amount"))
        .Set("DoubleRewardSucessGuideLine", paid.Ref())
        .Set("DoubleRewardFailGuideLine", noVideo.Ref());
}

void Fail(Node canvas, Value ui) {
    Modal m = LevelCard(canvas, "Fail", {1000, 760}, "TIME'S UP!", {1, 0.5f, 0.4f, 1});
    CardCaption(m.card, "The dirt won this time.");
    MenuButton(m.card, "Retry", FromTop(280, {640, 130}), "TRY AGAIN", 60, tone::kGreen,
               {{ui, "GameplayUi.Restart"}});
    // The only button here that does not go straight to a restart or to the menu: it asks
    // GameplayUi for a video first. The three buttons end at 730 of the card's 760, so a fourth
    // needs a taller card.
    MenuButton(m.card, "Skip", FromTop(440, {640, 130}), "SKIP LEVEL (VIDEO)", 52, kViolet,
               {{ui, "GameplayUi.ShowRewardSkipLevel"}});
    MenuButton(m.card, "Menu", FromTop(600, {640, 130}), "MAIN MENU", 52, kSlate,
               {{ui, "GameplayUi.MainMenu"}});
}

void OutOfWater(Node canvas, Value ui) {
    Modal m = LevelCard(canvas, "Out Of Water", {1000, 600}, "OUT OF WATER!", kTitleWhite);
    CardCaption(m.card, "Watch a video to refill your tank");
    Node bar = Picture(m.card, "Timer Bar", FromTop(290, {700, 50}), "sprites/bar_frame.png", tone::kWhite);
    Node fill = Widget(bar, "Fill", Fill({-14, -14}));
    // Starts full, whereas the loading and unlock bars start at 0, because this one stands for
    // time running out. AdTimer, added to the panel below, gets it as "imgFill".
    fill.Add("Image")
        .Set("sprite", "sprites/bar_fill.png")
        .Set("color", ToValue(Color{1, 0.6f, 0.2f, 1}))
        .Set("raycastTarget", false)
        .Set("fillAmount", 1.0f)
        .Set("fillMethod", "Horizontal");
    MenuButton(m.card, "Refill", FromTop(400, {700, 140}), "REFILL TANK (VIDEO)", 60, tone::kGreen,
               {{ui, "GameplayUi.OnRewardAdSucess"}});
    m.panel.Add("AdTimer").Set("imgFill", fill.Ref());
}

}  // namespace

Node LoadingPanel(Node canvas, const LoadingLook& look) {
    Node panel = Widget(canvas, "Loading", Fill()).Active(false);
    // Without a backdrop the panel has no image of its own, and whatever is behind it stays
    // visible around the bar.
    if (look.backdrop)
        panel.Add("Image")
            .Set("sprite", "sprites/white.png")
            .Set("color", ToValue(Color{0.05f, 0.2f, 0.42f, 1}));
    auto loading = panel.Add("Loading");
    // An empty text creates no node at all, so nothing may rely on "Title" or "Caption" being
    // there. The level's panel passes an empty caption and gets only the title.
    if (!look.title.empty()) Caption(panel, "Title", At({0.5f, 0.5f}, {0, 120}, {1300, 120}), look.title, 84);
    if (!look.caption.empty()) Caption(panel, "Caption", FromBottom(260, {900, 70}), look.caption, 48);
    Node bar = Picture(panel, "Bar", FromBottom(170, {1100, 64}), "sprites/bar_frame.png", tone::kWhite);
    Node fill = Widget(bar, "Fill", Fill({-16, -16}));
    fill.Add("Image")
        .Set("sprite", "sprites/bar_fill.png")
        .Set("color", ToValue(Color{0.35f, 0.85f, 1, 1}))
        .Set("raycastTarget", false)
        .Set("fillAmount", 0.0f)
        .Set("fillMethod", "Horizontal");
    Node percent = Caption(panel, "Percent", FromBottom(100, {400, 60}), "0%", 44);
    loading.Set("imageLoading", fill.Ref()).Set("loadingPercentageText", percent.Ref());
    // Zero or less leaves the field unset, so the component keeps its own value. The main menu
    // asks for 2.5; LevelPanels passes 0.
    if (look.loadingTime > 0) loading.Set("loadingTime", look.loadingTime);
    return panel;
}

Node GameRoot(SceneBuilder& b) {
    Node game = b.Root("Game");
    game.Add("GameManager");
    return game;
}

void LevelSounds(SceneBuilder& b) {
    b.Root("Water Sound")
        .Add("AudioSource")
        .Set("clip", "sounds/water_spray_loop.wav")
        .Set("loop", true)
        .Set("playOnAwake", false)
        .Set("volume", 0.7f);
    // The name is fixed by LevelPlayRoot, which looks for "../Complete Sound". Both sources have
    // playOnAwake off, so the scene starts silent; only the water is set to loop.
    b.Root("Complete Sound")
        .Add("AudioSource")
        .Set("clip", "sounds/water_spray_loop.wav")
        .Set("playOnAwake", false)
        .Set("volume", 0.8f);
}

LevelPlay LevelPlayRoot(SceneBuilder& b, Node game) {
    Node play = b.Root("Play");
    // The HUD, the panels and the player come after the level play: their paths from the roots.
    auto settings = play.Add("GameplaySettings")
                        .Set("player", Value("../Player"))
                        .Set("mgr", game.Ref())
                        .Set("txtTimer", Value("../Canvas/Timer Box/Timer"))
                        .Set("tutorial_Obj", Value("../Canvas/Tutorial"))
                        .Set("tutorial2_Obj", Value("../Canvas/Tutorial 2"));
    auto manager = play.Add("GameplayManager")
                       .Set("levelCompleteConfetties", Value::Array{Value("../Canvas/Confetti")})
                       .Set("watchAdPanelObj", Value("../Canvas/Weapon Unlock"))
                       .Set("mgr", game.Ref())
                       .Set("mobileInput", Value("../Canvas"))
                       .Set("completeSound", Value("../Complete Sound"));
    // The two parts go back with the node so the caller can set further fields on them, such as
    // those that differ from level to level.
    return LevelPlay{play, settings, manager};
}

void LevelPanels(const Hud& hud, Node play) {
    Node canvas = hud.canvas;
    // The canvas node carries GameplayUi, so this one reference is the target of every press that
    // names it.
    const Value ui = canvas.Ref();
    Confetti(canvas);
    Pause(canvas, {ui, "GameplayUi.Resume"}, {ui, "GameplayUi.ResumeTime"}, {ui, "GameplayUi.Restart"},
          {ui, "GameplayUi.MainMenu"});
    WeaponUnlock(canvas, ui, play);
    RateUs(canvas, ui, play);
    NewMode(canvas, play);
    Complete(canvas, ui);
    Fail(canvas, ui);
    OutOfWater(canvas, ui);
    LoadingPanel(canvas, {"GET READY TO WASH!", "", 0, true});
    // `hud` comes in as const, so its part is copied before the fields are set. The paths have no
    // "../" because the component sits on the canvas and the panels are its children.
    SceneBuilder::Part gameplayUi = hud.ui;
    gameplayUi.Set("btnReward2x", Value("Complete/Card/Double"))
        .Set("pnlPause", Value("Pause"))
        .Set("pnlComplete", Value("Complete"))
        .Set("pnlFail", Value("Fail"))
        .Set("pnlShowAd", Value("Out Of Water"))
        .Set("pnlLoading", Value("Loading"))
        .Set("rateUsPanel", Value("Rate Us"))
        .Set("newModeUnlockPanel", Value("New Mode"))
        .Set("txtRewardScore", Value("Complete/Card/Coins/Amount"));
}

}  // namespace jw::scenegen
