// Registers the engine's own component types (widgets, renderers, colliders, audio);
// the demonstration pieces are platform/demo/DemoTypes.hpp's.
#pragma once

namespace jw {
void RegisterEngineTypes();
}
