// Every menu page and gameplay panel laid out on the screen shapes a player holds sideways: 1280x720,
// 4:3 (1440x1080), 1920x1080 and a 19.5:9 phone (2340x1080). On each, every shown button and text lies
// on the screen, no two buttons overlap, no text overlaps a button it does not belong to or another
// text, and every button is thumb-sized (about 120 pixels at 1080 lines).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MenusFixture.hpp"
#include "platform/base/AssetPaths.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectWidget.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Text.hpp"

namespace jw::test {
namespace {

struct Shape {
    const char* name;
    int width, height;
};
// The names end up in the test names, so they may hold only letters and digits and must differ
// from each other.
const Shape kShapes[] = {
    {"Hd720", 1280, 720}, {"Tablet4x3", 1440, 1080}, {"FullHd", 1920, 1080}, {"Phone19x9", 2340, 1080}};

// A page or panel as the player sees it: the scene, the objects shown and hidden to reach it, and
// the part of the canvas that is checked (the whole canvas for a menu page, the panel over a level).
struct View {
    const char* name;
    const char* scene;
    // Paths are switched on in this order after everything in the hide list is switched off, so a
    // path in both lists ends up shown. A child needs its parents active too, which is why a panel
    // is listed along with its inner parts.
    std::vector<const char*> show;
    std::vector<const char*> hide;
    const char* checked;
};

const char* const kMenuPages[] = {"Canvas/Panels/Home", "Canvas/Panels/Modes", "Canvas/Panels/Guns",
                                  "Canvas/Panels/Settings"};
// The menu pages share one canvas, so showing one means hiding the other three. The comparison
// goes through std::string because two char pointers would compare addresses, not text.
std::vector<const char*> OtherPages(const char* shown) {
    std::vector<const char*> others;
    for (const char* page : kMenuPages)
        if (std::string(page) != shown) others.push_back(page);
    return others;
}

// A static local is built on the first call, so the list is ready when the test suite is
// instantiated during static initialisation. The views are held by value, and their char pointers
// refer to string literals, which live as long as the program.
const std::vector<View>& Views() {
    static const std::vector<View> views = {
        {"Splash", "splash", {"Canvas/Loading"}, {"Canvas/Privacy"}, "Canvas"},
        {"Privacy", "splash", {"Canvas/Privacy"}, {}, "Canvas/Privacy"},
        {"Home", "main_menu", {"Canvas/Panels/Home"}, OtherPages("Canvas/Panels/Home"), "Canvas"},
        {"Modes",
         "main_menu",
         {"Canvas/Panels/Modes", "Canvas/Panels/Modes/New Mode"},
         OtherPages("Canvas/Panels/Modes"),
         "Canvas"},
        {"Shop", "main_menu", {"Canvas/Panels/Guns"}, OtherPages("Canvas/Panels/Guns"), "Canvas"},
        // A locked gun chosen: the buy button in the play button's place.
        {"ShopLockedGun",
         "main_menu",
         {"Canvas/Panels/Guns", "Canvas/Panels/Guns/Card/Buy"},
         [] {
             // Takes the usual hidden pages and adds the play button, since play and buy share one
             // place and would overlap if both were shown.
             auto hide = OtherPages("Canvas/Panels/Guns");
             hide.push_back("Canvas/Panels/Guns/Card/Play");
             return hide;
         }(),
         "Canvas"},
        {"Settings", "main_menu", {"Canvas/Panels/Settings"}, OtherPages("Canvas/Panels/Settings"), "Canvas"},
        {"NoInternet", "main_menu", {"Canvas/No Internet"}, {}, "Canvas/No Internet"},
        {"Pause", "gameplay_0", {"Canvas/Pause"}, {}, "Canvas/Pause"},
        {"WeaponUnlockOffer",
         "gameplay_0",
         {"Canvas/Weapon Unlock", "Canvas/Weapon Unlock/Card/Watch", "Canvas/Weapon Unlock/Card/No Thanks",
          "Canvas/Weapon Unlock/Card/No Video"},
         {},
         "Canvas/Weapon Unlock"},
        {"WeaponUnlocked",
         "gameplay_0",
         {"Canvas/Weapon Unlock", "Canvas/Weapon Unlock/Card/Continue"},
         {},
         "Canvas/Weapon Unlock"},
        {"RateUs", "gameplay_0", {"Canvas/Rate Us"}, {}, "Canvas/Rate Us"},
        {"NewMode", "gameplay_0", {"Canvas/New Mode"}, {}, "Canvas/New Mode"},
        {"Complete",
         "gameplay_0",
         {"Canvas/Complete", "Canvas/Complete/Card/Slider Paid"},
         {},
         "Canvas/Complete"},
        {"Fail", "gameplay_0", {"Canvas/Fail"}, {}, "Canvas/Fail"},
        {"OutOfWater", "gameplay_0", {"Canvas/Out Of Water"}, {}, "Canvas/Out Of Water"},
        {"LevelLoading", "gameplay_0", {"Canvas/Loading"}, {}, "Canvas/Loading"},
        {"MenuLoading", "main_menu", {"Canvas/Loading"}, {}, "Canvas/Loading"},
        {"AdTestScreen", "ad_test", {}, {}, "Canvas"},
    };
    return views;
}

struct Shown {
    std::string path;
    UiRect rect;
    // Points into the loaded scene, so an entry is good only until the next load.
    const SceneObject* object;
    bool button;
};

std::string Describe(const UiRect& r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return s.str();
}

// Measures the shared width and height, which are negative when the rectangles lie apart. Both
// must exceed half a pixel, so edges that touch or cross by rounding do not count: spans 0 to 100
// and 99.8 to 200 share 0.2 and pass. Each side is tested on its own, as two negative values would
// multiply to a positive area.
bool Overlap(const UiRect& a, const UiRect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0.5f && h > 0.5f;
}

// Climbs the parent chain from the inner object. An object counts as inside itself.
bool Inside(const SceneObject* inner, const SceneObject* outer) {
    for (const SceneObject* o = inner; o != nullptr; o = o->Parent())
        if (o == outer) return true;
    return false;
}

class PanelLayoutTest : public MenusFixture, public ::testing::WithParamInterface<std::tuple<View, Shape>> {
  protected:
    void TearDown() override {
        MenusFixture::TearDown();
        // The screen size is static, so the default is put back for the tests that follow.
        Screen::Set(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }

    // Brings up one view at one screen size. It returns void because the ASSERT macros need that,
    // and a failed one leaves only this method.
    void Enter(const View& view, const Shape& shape) {
        // Set before the scene loads, so the scene starts at the size being tested.
        Screen::Set(shape.width, shape.height);
        const auto file = AssetPaths::Resolve(std::string("scenes/") + view.scene + ".json");
        ASSERT_TRUE(file) << view.scene << " was not generated";
        std::ifstream in(file.value());
        std::ostringstream text;
        text << in.rdbuf();
        LoadText(text.str(), view.scene);
        // The scene's own start-up runs first; panels it shows or hides while starting would
        // otherwise undo the switches below.
        Step(2);
        for (const char* path : view.hide) {
            ASSERT_NE(Find(path), nullptr) << path;
            Find(path)->SetActive(false);
        }
        for (const char* path : view.show) {
            ASSERT_NE(Find(path), nullptr) << path;
            Find(path)->SetActive(true);
        }
        // One more step with the view's objects active, before their rectangles are read.
        Step(1);
    }

    // The shown buttons and non-empty texts under `root`.
    std::vector<Shown> Collect(const SceneObject* root) {
        std::vector<Shown> shown;
        // The lambda is handed to itself as the last argument, since a lambda cannot call itself
        // by name. An inactive object ends the walk there, so its whole subtree is left out.
        const auto walk = [&](const SceneObject* o, const std::string& path, auto& self) -> void {
            if (!o->ActiveInHierarchy()) return;
            const RectWidget* rect = o->Get<RectWidget>();
            const Text* text = o->Get<Text>();
            const bool button = o->Get<Button>() != nullptr;
            // Plain images are not collected, so a background may lie under anything. An object
            // with both a button and a text gives one entry, counted as a button.
            if (rect != nullptr && (button || (text != nullptr && !text->text.empty())))
                shown.push_back({path, rect->ScreenRect(), o, button});
            for (const auto& child : o->Children()) self(child.get(), path + "/" + child->Name(), self);
        };
        walk(root, root->Path(), walk);
        return shown;
    }
};

TEST_P(PanelLayoutTest, EverythingShownIsOnTheScreenThumbSizedAndApart) {
    const auto& [view, shape] = GetParam();
    Enter(view, shape);
    const SceneObject* root = Find(view.checked);
    ASSERT_NE(root, nullptr) << view.checked;
    const std::vector<Shown> shown = Collect(root);
    // Without this, a wrong root or a view that shows nothing would pass, as both loops below
    // would have nothing to check.
    ASSERT_FALSE(shown.empty());
    const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
    // Scales with the screen height: 118.8 pixels at 1080 lines and 79.2 at 720.
    const float thumb = 0.11f * h;  // 120 of 1080 lines, less a few pixels of rounding
    for (const Shown& s : shown) {
        const UiRect& r = s.rect;
        // Half a pixel of slack on each edge absorbs rounding in the layout.
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= w + 0.5f && r.y + r.height <= h + 0.5f)
            << s.path << " at " << Describe(r) << " leaves the screen";
        if (s.button) {
            // The shorter side decides, so a wide but flat button fails.
            EXPECT_GE(std::min(r.width, r.height), thumb)
                << s.path << " at " << Describe(r) << " is too small";
        }
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        // Starting behind i visits each pair once and never compares an entry with itself.
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Shown& a = shown[i];
            const Shown& b = shown[j];
            // A text on its own button, or a label inside a card's button, belongs there.
            if (Inside(a.object, b.object) || Inside(b.object, a.object)) continue;
            EXPECT_FALSE(Overlap(a.rect, b.rect))
                << a.path << " " << Describe(a.rect) << " overlaps " << b.path << " " << Describe(b.rect);
        }
    }
}

// Joins the two names, as in "Shop_Tablet4x3". GoogleTest needs each result to be unique and made
// of letters, digits and underscores.
std::string Name(const ::testing::TestParamInfo<std::tuple<View, Shape>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// Combine pairs every view with every shape, so a new view adds four tests and a new shape adds
// one for each view.
INSTANTIATE_TEST_SUITE_P(Screens, PanelLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(Views()), ::testing::ValuesIn(kShapes)),
                         Name);

}  // namespace
}  // namespace jw::test
