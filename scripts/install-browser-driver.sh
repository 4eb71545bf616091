#!/usr/bin/env bash
# Installs what drives Firefox in the browser cases, puppeteer-core as tests/browser/package-lock.json
# pins it, into the folder given (its node_modules/), with npm ci; again only when the lock has
# changed. puppeteer fetches no browser of its own: the cases run Debian's Firefox ESR.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$1
lock=tests/browser/package-lock.json
if cmp -s "$lock" "$folder/installed.package-lock.json" && [ -d "$folder/node_modules/puppeteer-core" ]; then
  exit 0
fi
mkdir -p "$folder"
cp tests/browser/package.json "$lock" "$folder/"
(cd "$folder" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
cp "$lock" "$folder/installed.package-lock.json"
