// The cleaning test yard (a prefab holding the whole slice), idle and with the pressure already on.
#include "GeneratedScenes.hpp"

namespace jw::scenegen {
namespace {

void Idle(SceneBuilder& b) {
    b.RootPrefab("cleaning_test_yard");
}

void Spraying(SceneBuilder& b) {
    b.RootPrefab("cleaning_test_yard").Override("Input", "MobileInput", "isPressureOn", true);
}

const bool idle = AddScene("cleaning_test", Idle);
const bool spraying = AddScene("cleaning_test_spraying", Spraying);

}  // namespace
}  // namespace jw::scenegen
