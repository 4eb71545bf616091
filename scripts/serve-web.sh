#!/usr/bin/env bash
# Serves out/web/ (made by scripts/build-web.sh) to this machine alone, and prints its address:
# compressed where the browser accepts it, and checked with the server before a copy is used again
# (scripts/page_server.py). The first argument is the port, 8000 unless given.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f out/web/index.html ]; then
  echo "out/web/ holds no page yet: run scripts/build-web.sh first" >&2
  exit 1
fi
port=${1:-8000}
echo "The scene is at http://127.0.0.1:$port/ (Ctrl+C stops serving it)"
exec python3 scripts/page_server.py out/web "$port"
