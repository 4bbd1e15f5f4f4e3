// The one place in the baker where the header-only libraries are compiled (their options are set for
// the whole target in CMakeLists.txt).
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
