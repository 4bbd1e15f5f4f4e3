/*
 * Keeps the scene list in a function-local static, so registration during static initialisation
 * works whichever source file runs first.
 */
#include "GeneratedScenes.hpp"

namespace jw::scenegen {

namespace {
std::vector<GeneratedScene>& List() {
    static std::vector<GeneratedScene> list;
    return list;
}
}  // namespace

bool AddScene(std::string name, BuildFunction build) {
    List().push_back(GeneratedScene{std::move(name), build});
    return true;
}

const std::vector<GeneratedScene>& Scenes() {
    return List();
}

}  // namespace jw::scenegen
