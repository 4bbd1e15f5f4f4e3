// jetwash_dev: the game with the demonstration components registered as well, for the tests and tools
// that play the demo scene. It is never shipped; the game itself is app/main.cpp.
#include "app/App.hpp"
#include "platform/demo/DemoTypes.hpp"

int main(int argc, char** argv) {
    jw::RegisterDemoTypes();
    return jw::RunApp(argc, argv);
}
