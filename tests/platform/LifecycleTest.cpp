// The lifecycle contract of Component.hpp, pinned as one table: each row sets up a scene, does one
// thing, and lists the hooks that must follow, in order.
#include <gmock/gmock.h>

#include <functional>

#include "Probe.hpp"
#include "support/EngineFixture.hpp"

namespace jw::test {
namespace {

using ::testing::ElementsAreArray;

class Lifecycle : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Probe types have to be registered before a scene text can name them, and the journal the
        // hooks are read from starts empty.
        RegisterProbeTypes();
        Journal().clear();
    }
};

// A root with two probes, a child with one, and a hidden object with one (plus a disabled probe).
const char* kScene = R"({"objects": [
  {"name": "A", "components": [{"type": "Probe", "tag": "a1"}, {"type": "Probe", "tag": "a2"}],
   "children": [{"name": "B", "components": [{"type": "Probe", "tag": "b"}]}]},
  {"name": "C", "active": false, "components": [{"type": "Probe", "tag": "c"}]},
  {"name": "D", "components": [{"type": "Probe", "tag": "d", "enabled": false}]}
]})";

struct Row {
    const char* name;
    // Runs after kScene has loaded. The load's own hooks are in the journal too unless act clears
    // it, so a row that doesn't clear must list them.
    std::function<void(Lifecycle&)> act;
    std::vector<std::string> expected;
};

TEST_F(Lifecycle, HooksFollowTheContract) {
    const std::vector<Row> rows = {
        {"load: create and enable object by object, depth-first; hidden and disabled skip",
         [](Lifecycle&) {},
         {"a1:Create", "a1:Enable", "a2:Create", "a2:Enable", "b:Create", "b:Enable", "d:Create"}},
        {"first frame: every first run before any frame hook, in scene order",
         [](Lifecycle& t) {
             Journal().clear();
             t.Step();
         },
         {"a1:FirstRun", "a2:FirstRun", "b:FirstRun", "a1:Frame", "a2:Frame", "b:Frame"}},
        {"showing a hidden object creates and enables it at once; it first runs next frame",
         [](Lifecycle& t) {
             t.Step();
             Journal().clear();
             t.Find("C")->SetActive(true);
             // The marker splits the journal: what stands before it happened inside the call, what
             // follows came with the step. The create and enable of c are thus shown to be
             // immediate.
             Journal().push_back("--");
             t.Step();
         },
         {"c:Create", "c:Enable", "--", "c:FirstRun", "a1:Frame", "a2:Frame", "b:Frame", "c:Frame"}},
        {"hiding a parent disables its children too, and they stop running",
         [](Lifecycle& t) {
             t.Step();
             Journal().clear();
             t.Find("A")->SetActive(false);
             t.Step();
         },
         {"a1:Disable", "a2:Disable", "b:Disable"}},
        {"enabling a disabled component enables it without a second create",
         [](Lifecycle& t) {
             Journal().clear();
             // D's probe was created at load but left disabled, so only the enable is due; with no
             // step, no first run follows.
             t.Find("D")->Get<Probe>()->Enabled(true);
         },
         {"d:Enable"}},
        {"destroy waits for the end of the frame, then disables and destroys children too",
         [](Lifecycle& t) {
             t.Step();
             Journal().clear();
             t.Find("A")->Destroy();
             // Standing first in the expected list, the marker shows that Destroy itself fires
             // nothing and that the doomed objects still get this frame's hook.
             Journal().push_back("--");
             t.Step();
         },
         {"--", "a1:Frame", "a2:Frame", "b:Frame", "a1:Disable", "a2:Disable", "b:Disable", "a1:Destroy",
          "a2:Destroy", "b:Destroy"}},
        {"pause and resume reach every running component",
         [](Lifecycle&) {
             Journal().clear();
             Engine::Main().SetPaused(true);
             Engine::Main().SetPaused(false);
         },
         {"a1:Pause", "a2:Pause", "b:Pause", "a1:Resume", "a2:Resume", "b:Resume"}},
        {"a scene load ends the old scene: disable all, then destroy all, including hidden ones",
         [](Lifecycle& t) {
             Journal().clear();
             // d was created but never enabled, so it's destroyed without a disable; c was never
             // created, its object having stayed hidden, and gets neither.
             t.LoadText(R"({"objects": []})");
         },
         {"a1:Disable", "a2:Disable", "b:Disable", "a1:Destroy", "a2:Destroy", "b:Destroy", "d:Destroy"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from a reset engine, and the journal is cleared after the reset so that
        // hooks from the row before can't leak into this one.
        Engine::Main().Reset();
        Journal().clear();
        LoadText(kScene);
        row.act(*this);
        EXPECT_THAT(Journal(), ElementsAreArray(row.expected));
    }
}

TEST_F(Lifecycle, AddedComponentsStartAtOnceAndDestroyedHandlesGoNull) {
    LoadText(kScene);
    Step();
    Journal().clear();
    // Create and enable run inside this call, before tag is set, which is why the journal shows
    // them with an empty tag. The first run waits for the step and carries the new one.
    Probe* p = Find("A/B")->AddComponent<Probe>();
    p->tag = "late";  // set after OnCreate, like any field written by code
    Ref<Probe> ref(p);
    Ref<SceneObject> b(Find("A/B"));
    Step();
    EXPECT_THAT(Journal(), ElementsAreArray({":Create", ":Enable", "late:FirstRun", "a1:Frame", "a2:Frame",
                                             "b:Frame", "late:Frame"}));
    // B and the late probe go with their ancestor, so both handles are emptied though only A was
    // named.
    Find("A")->Destroy();
    EXPECT_TRUE(ref) << "destroyed objects stay valid until the end of the frame";
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(b);
    EXPECT_TRUE(b.WasSet());
    EXPECT_EQ(Find("A"), nullptr);
}

// Runs a hook's action from inside a frame pass, to start other components mid-pass.
class Starter : public Component {
  public:
    std::function<void()> onFirstRun;
    std::function<void()> onFrame;
    void OnFirstRun() override {
        if (onFirstRun) onFirstRun();
    }
    void OnFrame() override {
        if (onFrame) onFrame();
    }
};

TEST_F(Lifecycle, ComponentsStartedDuringAPassGetThatPassIfTheyComeLaterInSceneOrder) {
    struct Case {
        const char* name;
        // Prepares the scene and the starter; hooks it causes are cleared before the recorded
        // frame.
        std::function<void(Lifecycle&, Starter&)> arrange;
        std::vector<std::string> expected;  // the journal of the frame after `arrange`
    };
    const std::vector<Case> cases = {
        {"an object shown by a first run first runs and runs in the same frame, after its turn",
         [](Lifecycle& t, Starter& s) { s.onFirstRun = [&t] { t.Find("C")->SetActive(true); }; },
         {"a1:FirstRun", "a2:FirstRun", "c:Create", "c:Enable", "b:FirstRun", "c:FirstRun", "a1:Frame",
          "a2:Frame", "b:Frame", "c:Frame"}},
        {"a component enabled again by a frame hook gets that frame's hook when it comes later",
         [](Lifecycle& t, Starter& s) {
             t.Step();
             t.Find("A/B")->Get<Probe>()->Enabled(false);
             s.onFrame = [&t] { t.Find("A/B")->Get<Probe>()->Enabled(true); };
         },
         {"a1:Frame", "a2:Frame", "b:Enable", "b:Frame"}},
        {"one enabled again before its turn does not get a second frame hook",
         [](Lifecycle& t, Starter& s) {
             t.Step();
             // Get returns the first probe on A, a1, which stands before the starter. Its turn has
             // passed by the time it's enabled again, so the journal shows a1:Enable but no
             // a1:Frame.
             t.Find("A")->Get<Probe>()->Enabled(false);
             s.onFrame = [&t] { t.Find("A")->Get<Probe>()->Enabled(true); };
         },
         {"a2:Frame", "a1:Enable", "b:Frame"}},
        {"an object added by a first run, the order rebuilt at once, first runs next frame; the passes "
         "go on in the order they began with",
         [](Lifecycle& t, Starter& s) {
             s.onFirstRun = [&t] {
                 // The probe is created and enabled on the spot, untagged, but the running passes
                 // keep the order they began with, so E gets neither a first run nor a frame hook
                 // yet, even though the order is asked for again.
                 t.CurrentScene().CreateObject("E")->AddComponent<Probe>();
                 (void)t.CurrentScene().OrderedComponents();
             };
         },
         {"a1:FirstRun", "a2:FirstRun", ":Create", ":Enable", "b:FirstRun", "a1:Frame", "a2:Frame", "b:Frame"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Main().Reset();
        LoadText(kScene);
        auto* starter = Find("A")->AddComponent<Starter>();  // after a1 and a2, before b
        c.arrange(*this, *starter);
        // Drops the hooks of the load and of arrange, leaving only those of the frame below.
        Journal().clear();
        Step();
        EXPECT_THAT(Journal(), ElementsAreArray(c.expected));
    }
}

TEST_F(Lifecycle, SurvivorsAndStaticsOutliveSceneLoads) {
    LoadText(
        R"({"objects": [{"name": "Keeper", "survive": true, "components": [{"type": "Probe", "tag": "k"}],
                              "children": [{"name": "Kid", "components": [{"type": "Counter", "count": 7}]}]},
                             {"name": "Gone", "components": [{"type": "Probe", "tag": "g"}]}]})");
    // Gives k its first run now, so that a second one after the next load would show up in the
    // journal.
    Step();
    Journal().clear();
    // Only g is torn down; k passes over to the new scene without a hook.
    LoadText(R"({"objects": [{"name": "New", "components": [{"type": "Probe", "tag": "n"}]}]})", "Second");
    EXPECT_THAT(Journal(), ElementsAreArray({"g:Disable", "g:Destroy", "n:Create", "n:Enable"}));
    ASSERT_NE(Find("Keeper/Kid"), nullptr);
    // The new text doesn't mention Kid, so a count of 7 shows that the old component was carried
    // over with its state.
    EXPECT_EQ(Registry::Main().GetField(*Find("Keeper/Kid")->Get<Component>(), "count").value(), Value(7));
    EXPECT_EQ(Find("Gone"), nullptr);
    Journal().clear();
    // The survivor comes after the new scene's own object in the order, hence n before k.
    Step();
    EXPECT_THAT(Journal(), ElementsAreArray({"n:FirstRun", "n:Frame", "k:Frame"}))
        << "the survivor keeps running without a second first run";
}

}  // namespace
}  // namespace jw::test
