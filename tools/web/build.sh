#!/usr/bin/env bash
# Builds the browser build from scratch or incrementally: installs the Debian packages it needs (through
# tools/setup.sh), builds the C libraries once (build-deps.sh), then the game for the web preset.
# The page ends up in build/web/page/.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/setup.sh
source tools/web/web-env.sh

# npm is a Debian package of its own, but other builds of Node bring their own: ask only when missing.
extra=()
command -v npm >/dev/null 2>&1 || extra+=(npm)
jetwash_install_packages "${JETWASH_WEB_PACKAGES[@]}" "${extra[@]}"
tools/web/build-deps.sh
[ -f build/web/build.ninja ] || cmake --preset web
cmake --build --preset web
