// jetwash: the game's entry point.
#include "app/App.hpp"

#ifdef __EMSCRIPTEN__
#include "platform/web/PackedAssets.hpp"
#endif

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    jw::web::UsePackedAssets();
#endif
    return jw::RunApp(argc, argv);
}
