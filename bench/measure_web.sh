#!/usr/bin/env bash
# Builds the page into out/web/ and measures it beside the plain page of bench/plain_page/ in
# headless Chromium (bench/measure_web.py); arguments go to it (the number of rounds, 3 unless given).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh >/dev/null
exec /usr/bin/python3 bench/measure_web.py out/web "$@"
