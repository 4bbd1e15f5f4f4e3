// Registers the demonstration components (Spinner, Blinker, Counter). They live in the jetwash_devkit
// library, which the tests, benchmarks, tools and the jetwash_dev program link and the shipped game
// does not.
#pragma once

namespace jw {
void RegisterDemoTypes();
}
