# The browser build's libraries, as the same targets and variables the desktop build's find_package
# calls give, so src/ builds unchanged for both. SDL2, SDL2_mixer, Bullet, SQLite, zlib and Ogg Vorbis
# come from the cache that tools/web/build-deps.sh fills; the header-only libraries are linked into it
# from the Debian -dev packages (fmt is used header-only).
set(JETWASH_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
  "Install prefix of the browser build's libraries (made by tools/web/build-deps.sh)")

set(_web_lib "${JETWASH_WEB_DEPS}/lib")
set(_web_inc "${JETWASH_WEB_DEPS}/include")
foreach(_needed libSDL2.a libSDL2_mixer.a libsqlite3.a libBulletDynamics.a libz.a libvorbisenc.a)
  if(NOT EXISTS "${_web_lib}/${_needed}")
    message(FATAL_ERROR "${_web_lib}/${_needed} is missing: run tools/web/build-deps.sh first "
      "(./play --web does it), or point JETWASH_WEB_DEPS at its prefix")
  endif()
endforeach()

# _web_target(NAME INCLUDE_DIRS LIBRARIES [DEFINITIONS])
function(_web_target name includes libraries)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${libraries}"
    INTERFACE_COMPILE_DEFINITIONS "${ARGN}")
endfunction()

_web_target(SQLite::SQLite3 "${_web_inc}" "${_web_lib}/libsqlite3.a")
_web_target(ZLIB::ZLIB "${_web_inc}" "${_web_lib}/libz.a")
_web_target(PkgConfig::VORBISFILE "${_web_inc}" "${_web_lib}/libvorbisfile.a;${_web_lib}/libvorbis.a;${_web_lib}/libogg.a")
_web_target(PkgConfig::VORBISENC "${_web_inc}" "${_web_lib}/libvorbisenc.a;PkgConfig::VORBISFILE")
_web_target(nlohmann_json::nlohmann_json "${_web_inc}" "")
_web_target(fmt::fmt "${_web_inc}" "" FMT_HEADER_ONLY)
_web_target(glm::glm "${_web_inc}" "")
_web_target(Threads::Threads "" "")
_web_target(SDL2::SDL2 "${_web_inc}/SDL2" "${_web_lib}/libSDL2.a")
_web_target(PkgConfig::SDL2_MIXER "${_web_inc}/SDL2" "${_web_lib}/libSDL2_mixer.a;SDL2::SDL2")
# WebGL comes with emscripten's own headers; there is no function loader to link.
_web_target(PkgConfig::EPOXY "" "")

set(BULLET_INCLUDE_DIRS "${_web_inc}/bullet")
set(BULLET_LIBRARIES "${_web_lib}/libBulletDynamics.a;${_web_lib}/libBulletCollision.a;${_web_lib}/libLinearMath.a")
set(STB_INCLUDE_DIR "${_web_inc}/stb")
set(TINYGLTF_INCLUDE_DIR "${_web_inc}")

# C++ exceptions are caught in the browser too (emscripten leaves them off by default).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The coroutine library is the experimental one here (see platform/scene/Coroutine.hpp), which clang
# warns about at every co_await; and the desktop's g++-only warning switches are unknown to it.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-unknown-warning-option)

# Every other program of this build is a tool that runs while building (the asset baker, the scene
# generator): CMake runs it under Node, its emulator here, on the real file system, to the end.
# The socket helpers are exported because emscripten's socket calls, pulled in by the engine's
# network check, need them and do not ask for them themselves.
add_link_options("$<$<NOT:$<STREQUAL:$<TARGET_PROPERTY:NAME>,jetwash>>:-sNODERAWFS=1;-sALLOW_MEMORY_GROWTH=1;-sEXIT_RUNTIME=1;-sWASM_ASYNC_COMPILATION=0;-sEXPORTED_FUNCTIONS=_main,_htons,_ntohs>")
