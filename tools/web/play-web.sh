#!/usr/bin/env bash
# ./play --web [--port N] [--host ADDRESS]: builds the browser build (see build.sh) and serves the page,
# on 127.0.0.1:8080 unless told otherwise. Open the address it prints.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/web/build.sh
exec node tools/web/serve.mjs --dir build/web/page "$@"
