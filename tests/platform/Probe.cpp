#include "Probe.hpp"

#include "support/EngineFixture.hpp"

namespace jw::test {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Probe::Describe(TypeBuilder<Probe>& t) {
    t.Field("tag", &Probe::tag);
    t.Operation("Ping", &Probe::Ping);
}

void Stats::Describe(TypeBuilder<Stats>& t) {
    t.Field("power", &Stats::power);
    t.Field("range", &Stats::range);
}

void Kitchen::Describe(TypeBuilder<Kitchen>& t) {
    t.Field("count", &Kitchen::count);
    t.Field("speed", &Kitchen::speed);
    t.Field("flag", &Kitchen::flag);
    t.Field("label", &Kitchen::label);
    t.Field("offset", &Kitchen::offset);
    t.Field("size", &Kitchen::size);
    t.Field("tint", &Kitchen::tint);
    t.Field("shade", &Kitchen::shade);
    t.Field("steps", &Kitchen::steps);
    t.Field("table", &Kitchen::table);
    t.Field("other", &Kitchen::other);
    t.Field("probe", &Kitchen::probe);
    t.Field("items", &Kitchen::items);
    t.Field("must", &Kitchen::must).Required();
    t.Operation("Scaled", &Kitchen::Scaled);
    t.Operation("SetLabel", &Kitchen::SetLabel);
}

void RegisterProbeTypes() {
    RegisterAllTypesOnce();
    if (Registry::Main().Find("Probe") != nullptr) return;
    Registry::Main().Add<Probe>("Probe");
    Registry::Main().AddRecord<Stats>("Stats");
    Registry::Main().Add<Kitchen>("Kitchen");
    Registry::Main().Add<Roster>("Roster");
}

}  // namespace jw::test
