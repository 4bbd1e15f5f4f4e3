// jetwash: the game's entry point.
#include "app/App.hpp"

int main(int argc, char** argv) {
    return jw::RunApp(argc, argv);
}
