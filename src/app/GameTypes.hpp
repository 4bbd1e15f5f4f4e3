// Registration of every component type, static value and record the scenes can name.
#pragma once

namespace jw {
void RegisterAllTypes();
}
