// Registers the engine's own component types (widgets, renderers, colliders, audio, demo pieces).
#pragma once

namespace jw {
void RegisterEngineTypes();
}
