# Environment for Debian's emscripten: its linker runs Node scripts that need Debian's Node modules,
# and its prebuilt system libraries live in a read-only cache. Sourced, not run.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
