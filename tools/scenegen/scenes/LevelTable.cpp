// The level table. Goals climb from about 70 to 95 through the modes, and the objects grow from a
// bicycle to a boat; mode 0's ten levels stand side by side along one street.
#include "LevelTable.hpp"

namespace jw::scenegen {
namespace {

const std::vector<LevelEntry> kStreet = {
    {"car_hatch", "mud", 70, 20},   {"bicycle", "mud", 72, -30},
    {"motorbike", "mud", 74, 15},   {"car_sedan", "droppings", 75, -15},
    {"car_hatch", "grime", 76, 10}, {"van", "mud", 78, -10},
    {"pickup", "mud", 80, 15},      {"car_sedan", "mud", 80, 5},
    {"motorbike", "rust", 82, -20}, {"van", "grime", 84, 10},
};

const std::vector<LevelEntry> kPark = {
    {"park_bench", "moss", 72, 20},
    {"gnome", "moss", 74, -30},
    {"bronze_statue", "droppings", 75, 30},
    {"fountain", "moss", 76, 0},
    {"park_bench", "droppings", 78, -25},
    {"bicycle", "droppings", 78, 40},
    {"bronze_statue", "moss", 80, -40},
    {"fountain", "droppings", 80, 20},
    {"gnome", "mud", 82, 15},
    {"fence_run", "moss", 82, 0},
    {"park_bench", "grime", 83, 10},
    {"bronze_statue", "grime", 84, 60},
    {"fountain", "grime", 85, 45},
    {"fence_run", "droppings", 85, 10},
    {"bicycle", "rust", 86, -50},
    {"gnome", "grime", 86, 90},
    {"bronze_statue", "rust", 87, 150},
    {"fountain", "mud", 88, 10},
    {"fence_run", "grime", 89, -10},
    {"park_bench", "rust", 90, 200},
};

const std::vector<LevelEntry> kHarbour = {
    {"boat", "grime", 80, 20},       {"boat", "moss", 82, -25},     {"van", "rust", 84, 15},
    {"pickup", "rust", 85, -20},     {"boat", "droppings", 86, 35}, {"car_sedan", "rust", 87, 10},
    {"motorbike", "grime", 88, -30}, {"boat", "mud", 90, -10},      {"pickup", "grime", 91, 25},
    {"van", "droppings", 92, -15},
};

const std::vector<LevelEntry> kYard = {
    {"garage_door", "grime", 85, 0}, {"patio", "moss", 86, 0},       {"fence_run", "mud", 87, 0},
    {"gnome", "rust", 88, 20},       {"garage_door", "rust", 89, 0}, {"patio", "mud", 90, 0},
    {"car_hatch", "moss", 91, 30},   {"garage_door", "mud", 92, 0},  {"patio", "grime", 94, 0},
    {"boat", "rust", 95, 20},
};

// Each place's sun shines from behind the player's start (every level starts south of its object,
// looking north), so the side of the object the player first sees is lit and its dirt reads; the
// places differ in the sun's height and the side it comes from.
const ModeLook kLooks[kModes] = {
    {"street", 240, {0.62f, 0.74f, 0.88f, 1}, {50, 35, 0}, 0.5f},
    {"park", 240, {0.55f, 0.78f, 0.98f, 1}, {55, -25, 0}, 0.55f},
    {"harbour", 220, {0.7f, 0.78f, 0.84f, 1}, {35, 40, 0}, 0.6f},
    {"yard", 200, {0.98f, 0.8f, 0.62f, 1}, {25, -35, 0}, 0.5f},
};

}  // namespace

const std::vector<LevelEntry>& ModeLevels(int mode) {
    static const std::vector<LevelEntry>* const kTables[kModes] = {&kStreet, &kPark, &kHarbour, &kYard};
    return *kTables[mode];
}

const ModeLook& ModeLookOf(int mode) {
    return kLooks[mode];
}

}  // namespace jw::scenegen
