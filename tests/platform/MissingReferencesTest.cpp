// Missing references are reported in the holder's words, once while they stay missing and again after
// they have resolved in between; an optional reference left unset says nothing.
#include <gmock/gmock.h>

#include <functional>

#include "Probe.hpp"
#include "platform/scene/MissingReferences.hpp"
#include "support/EngineFixture.hpp"

namespace jw::test {
namespace {

using ::testing::ElementsAreArray;

class MissingReferencesTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterProbeTypes();
        Scene& scene = LoadText(R"({"objects": [{"name": "Holder", "components": [{"type": "Probe"}]},
                                                {"name": "Target", "components": [{"type": "Probe"}]}]})");
        holder = scene.Find("Holder")->Get<Probe>();
        target = scene.Find("Target")->Get<Probe>();
    }
    Probe* holder = nullptr;
    Probe* target = nullptr;
};

struct Case {
    const char* name;
    // Calls the helper as a component would, call after call, with the reference it holds.
    std::function<void(MissingReferences&, Ref<Probe>&, Probe* target)> use;
    std::vector<std::string> logged;
};

TEST_F(MissingReferencesTest, EachWordingIsLoggedOnceUntilItResolves) {
    const std::vector<Case> cases = {
        {"a needed reference never set",
         [](MissingReferences& m, Ref<Probe>& r, Probe*) {
             for (int i = 0; i < 3; ++i) EXPECT_EQ(m.Need(r, "spray"), nullptr);
         },
         {"Probe.spray: it is not set; that step is skipped"}},
        {"a needed reference whose target went",
         [](MissingReferences& m, Ref<Probe>& r, Probe* t) {
             r = t;
             t->Object()->Destroy();
             Engine::Main().Frame(1.0 / 60.0);
             for (int i = 0; i < 3; ++i) EXPECT_EQ(m.Need(r, "spray"), nullptr);
         },
         {"Probe.spray: its target is gone; that step is skipped"}},
        {"an optional reference left unset",
         [](MissingReferences& m, Ref<Probe>& r, Probe*) { EXPECT_EQ(m.IfSet(r, "spray"), nullptr); },
         {}},
        {"an optional reference whose target went",
         [](MissingReferences& m, Ref<Probe>& r, Probe* t) {
             r = t;
             t->Object()->Destroy();
             Engine::Main().Frame(1.0 / 60.0);
             for (int i = 0; i < 3; ++i) EXPECT_EQ(m.IfSet(r, "spray"), nullptr);
         },
         {"Probe: 'spray' is gone; that step is skipped"}},
        {"missing, resolved, missing again: reported twice",
         [](MissingReferences& m, Ref<Probe>& r, Probe* t) {
             m.Need(r, "spray");
             r = t;
             EXPECT_EQ(m.Need(r, "spray"), t);
             r = nullptr;
             m.Need(r, "spray");
         },
         {"Probe.spray: it is not set; that step is skipped",
          "Probe.spray: it is not set; that step is skipped"}},
        {"a target that is not a field, in the holder's own words",
         [](MissingReferences& m, Ref<Probe>&, Probe*) {
             m.Missing("WaterUsage.Instance", "there is no water tank");
             m.Skipped("there is no MobileInput");
             m.Skipped("there is no MobileInput");
         },
         {"Probe.WaterUsage.Instance: there is no water tank; that step is skipped",
          "Probe: there is no MobileInput; that step is skipped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        MissingReferences missing(holder);
        Ref<Probe> ref;
        Log::ClearRing();
        c.use(missing, ref, target);
        EXPECT_THAT(Log::Texts(LogLevel::Error), ElementsAreArray(c.logged));
    }
}

}  // namespace
}  // namespace jw::test
