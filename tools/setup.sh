#!/usr/bin/env bash
# Shared set-up for ./play and ./check: installs the Debian packages the build needs (as root, or
# through sudo), then configures and builds the given preset. Sourced, not run.
set -euo pipefail

JETWASH_PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libnotify-dev libglm-dev libbullet-dev libsqlite3-dev
  nlohmann-json3-dev libfmt-dev libstb-dev libtinygltf-dev zlib1g-dev libvorbis-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri xdg-utils
  clang-14 libclang-rt-14-dev llvm-14
)

# The browser build: emscripten, Debian's source packages of its C libraries (dpkg-dev unpacks them),
# Chromium for the browser test and npm for its driver (Node itself comes with emscripten).
JETWASH_WEB_PACKAGES=(emscripten dpkg-dev chromium)

# jetwash_install_packages [EXTRA_PACKAGE...]: the build's packages and any extra ones.
jetwash_install_packages() {
  local missing=()
  for p in "${JETWASH_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local apt=(apt-get install -y --no-install-recommends "${missing[@]}")
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get update -q && DEBIAN_FRONTEND=noninteractive "${apt[@]}"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo DEBIAN_FRONTEND=noninteractive apt-get update -q && sudo DEBIAN_FRONTEND=noninteractive "${apt[@]}"
  else
    echo "Some packages are missing. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
}

# jetwash_build PRESET [TARGET...]: configures once, then builds (everything, or just the targets).
jetwash_build() {
  local preset="$1"
  shift
  if [ ! -f "build/$preset/build.ninja" ]; then
    cmake --preset "$preset"
  fi
  if [ $# -gt 0 ]; then
    cmake --build --preset "$preset" --target "$@"
  else
    cmake --build --preset "$preset"
  fi
}
