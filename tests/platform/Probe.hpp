// Test components shared by the engine tests: Probe records every hook it gets into one journal.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Registry.hpp"

namespace jw::test {

std::vector<std::string>& Journal();
void RegisterProbeTypes();

class Probe : public Component {
  public:
    static void Describe(TypeBuilder<Probe>& t);
    std::string tag;
    int physicsSteps = 0;
    int frames = 0;

    void OnCreate() override { Note("Create"); }
    void OnEnable() override { Note("Enable"); }
    void OnDisable() override { Note("Disable"); }
    void OnFirstRun() override { Note("FirstRun"); }
    void OnFrame() override {
        ++frames;
        Note("Frame");
    }
    void OnPhysicsStep() override { ++physicsSteps; }
    void OnPauseChanged(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnDestroy() override { Note("Destroy"); }
    void Ping() { Note("Ping"); }

  private:
    void Note(const char* hook) { Journal().push_back(tag + ":" + hook); }
};

enum class Shade { Light = 0, Dark = 1 };
}  // namespace jw::test

template <>
struct jw::EnumNames<jw::test::Shade> {
    static constexpr std::array<const char*, 2> kNames = {"Light", "Dark"};
};

namespace jw::test {

struct Stats {
    static void Describe(TypeBuilder<Stats>& t);
    int power = 0;
    float range = 0;
};

// Every kind of field the scenes use, for round trips.
class Kitchen : public Component {
  public:
    static void Describe(TypeBuilder<Kitchen>& t);
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vec3 offset{0, 0, 0};
    Vec2 size{0, 0};
    Color tint;
    Shade shade = Shade::Light;
    std::vector<float> steps;
    std::vector<Stats> table;
    Ref<SceneObject> other;
    Ref<Probe> probe;
    std::vector<Ref<SceneObject>> items;
    Ref<SceneObject> must;  // required
    float Scaled(float f) { return f * speed; }
    void SetLabel(std::string s) { label = std::move(s); }
};

// A component whose list of objects the scene must fill.
class Roster : public Component {
  public:
    static void Describe(TypeBuilder<Roster>& t) { t.Field("members", &Roster::members).Required(); }
    std::vector<Ref<SceneObject>> members;
};

}  // namespace jw::test
