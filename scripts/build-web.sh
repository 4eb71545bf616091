#!/usr/bin/env bash
# Installs what is missing of CMake, emscripten and brotli, builds the scene for a browser into
# build-web/ and lays out its page in out/web/: index.html and the files beside it that it loads,
# and a Brotli copy of each (NAME.br, of the same time as its file), which scripts/serve-web.sh
# sends to a browser that accepts Brotli. Arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh web
# Debian's emscripten finds its JavaScript modules where Debian puts them, not where a node of
# another origin looks.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$@"
cmake --build build-web -j "$(nproc)" --target seaside
rm -rf out/web
# The page as the web package holds it, without the package's README and licence.
cmake --install build-web --prefix out/web --component page >/dev/null
for file in out/web/*.{html,js,wasm,bmp,webmanifest,png}; do
  # brotli keeps the time to the second alone.
  brotli --best --keep "$file" && touch --reference="$file" "$file.br"
done
echo "out/web/: $(ls out/web | tr '\n' ' ')"
