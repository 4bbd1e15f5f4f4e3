// The scene's running lists stay what a scan of every component would find, in scene order, through
// every way a component starts or stops running: enabling, hiding, destroying, re-parenting, adding
// at run time and moving to the next scene with a surviving object.
#include <gmock/gmock.h>

#include <functional>

#include "Probe.hpp"
#include "support/EngineFixture.hpp"

namespace jw::test {
namespace {

using ::testing::ElementsAreArray;

// A probe of a kind of its own: a list of probes holds it, a list of loud probes holds only it.
class LoudProbe : public Probe {};

class RunningListsTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterProbeTypes();
    }

    // The old way: every component tested, in scene order.
    template <typename T>
    static std::vector<std::string> Scanned(Scene& scene) {
        std::vector<std::string> tags;
        for (Component* c : scene.OrderedComponents())
            if (auto* p = dynamic_cast<T*>(c); p && p->IsRunning()) tags.push_back(p->tag);
        return tags;
    }
    template <typename T>
    static std::vector<std::string> Listed(Scene& scene) {
        std::vector<std::string> tags;
        for (T* p : scene.Running<T>())
            if (p->IsRunning()) tags.push_back(p->tag);
        return tags;
    }
};

// A with child B, hidden C, D with a disabled probe; E (made in code) holds a loud probe.
const char* kScene = R"({"objects": [
  {"name": "A", "components": [{"type": "Probe", "tag": "a"}],
   "children": [{"name": "B", "components": [{"type": "Probe", "tag": "b"}]}]},
  {"name": "C", "active": false, "components": [{"type": "Probe", "tag": "c"}]},
  {"name": "D", "components": [{"type": "Probe", "tag": "d", "enabled": false}]}
]})";

struct Row {
    const char* name;
    std::function<void(RunningListsTest&)> act;
    std::vector<std::string> probes;  // in scene order
    std::vector<std::string> loud;
};

TEST_F(RunningListsTest, ListsMatchAScanOfEveryComponentInSceneOrder) {
    const std::vector<Row> rows = {
        {"as loaded", [](RunningListsTest&) {}, {"a", "b", "e"}, {"e"}},
        {"a component enabled",
         [](RunningListsTest& t) { t.Get<Probe>("D")->Enabled(true); },
         {"a", "b", "d", "e"},
         {"e"}},
        {"a component disabled",
         [](RunningListsTest& t) { t.Get<Probe>("A")->Enabled(false); },
         {"b", "e"},
         {"e"}},
        {"a parent hidden takes its child along",
         [](RunningListsTest& t) { t.Find("A")->SetActive(false); },
         {"e"},
         {"e"}},
        {"a hidden object shown",
         [](RunningListsTest& t) { t.Find("C")->SetActive(true); },
         {"a", "b", "c", "e"},
         {"e"}},
        {"an object destroyed", [](RunningListsTest& t) { t.Find("A/B")->Destroy(); }, {"a", "e"}, {"e"}},
        {"a component destroyed",
         [](RunningListsTest& t) { t.Get<Probe>("A")->Destroy(); },
         {"b", "e"},
         {"e"}},
        {"re-parenting changes the order",
         [](RunningListsTest& t) { t.Find("A")->SetParent(t.Find("E")); },
         {"e", "a", "b"},
         {"e"}},
        {"a component added while running",
         [](RunningListsTest& t) { t.Find("A")->AddComponent<Probe>()->tag = "a2"; },
         {"a", "a2", "b", "e"},
         {"e"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene& scene = LoadText(kScene);
        scene.CreateObject("E")->AddComponent<LoudProbe>()->tag = "e";
        // The lists exist before the change, so it is their upkeep that is tested, not a first scan.
        (void)scene.Running<Probe>();
        (void)scene.Running<LoudProbe>();
        Step();
        row.act(*this);
        Step();
        EXPECT_THAT(Listed<Probe>(scene), ElementsAreArray(row.probes));
        EXPECT_THAT(Listed<LoudProbe>(scene), ElementsAreArray(row.loud));
        EXPECT_EQ(Listed<Probe>(scene), Scanned<Probe>(scene));
    }
}

// An object that survives the load takes its running components to the next scene's lists, after
// that scene's own; the old scene's lists go with it.
TEST_F(RunningListsTest, SurvivorsMoveToTheNextScenesLists) {
    Scene& first = LoadText(kScene);
    SceneObject* e = first.CreateObject("E");
    e->AddComponent<LoudProbe>()->tag = "e";
    e->SurviveLoads();
    (void)first.Running<LoudProbe>();
    Step();
    Scene& next = LoadText(R"({"objects": [{"name": "X", "components": [{"type": "Probe", "tag": "x"}]}]})");
    Step();
    EXPECT_THAT(Listed<Probe>(next), ElementsAreArray({"x", "e"}));
    EXPECT_THAT(Listed<LoudProbe>(next), ElementsAreArray({"e"}));
    next.Find("E")->SetActive(false);
    EXPECT_THAT(Listed<Probe>(next), ElementsAreArray({"x"}));
}

}  // namespace
}  // namespace jw::test
