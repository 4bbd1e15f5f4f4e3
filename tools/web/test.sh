#!/usr/bin/env bash
# The browser test: the built page (tools/web/build.sh) in headless Chromium, driven by puppeteer-core,
# installed from npm into build/web-node once. Prints node's test report; the exit code is its verdict.
set -euo pipefail
cd "$(dirname "$0")/../.."
puppeteer="puppeteer-core@24.9.0"
node_dir="build/web-node"
if [ ! -f "$node_dir/node_modules/puppeteer-core/package.json" ]; then
  mkdir -p "$node_dir"
  npm install --prefix "$node_dir" --no-audit --no-fund --no-save "$puppeteer" >"$node_dir/install.log" 2>&1 ||
    { echo "installing $puppeteer failed (see $node_dir/install.log)" >&2; exit 1; }
fi
NODE_PATH="$PWD/$node_dir/node_modules" exec node --test --test-reporter=tap web/browser.test.mjs "$@"
