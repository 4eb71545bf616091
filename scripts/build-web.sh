#!/usr/bin/env bash
# Builds the scene for a browser into build-web/ and lays out its page in out/web/: index.html and
# the files beside it that it loads, nothing else. Arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh web
# Debian's emscripten finds its JavaScript modules where Debian puts them, not where a node of
# another origin looks.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$@"
cmake --build build-web -j "$(nproc)" --target seaside
rm -rf out/web
mkdir -p out/web
cp platform/web/index.html build-web/seaside.js build-web/seaside.wasm out/web/
# The pictures, by the one list of their names.
pictures=$(sed -n 's/^set(scene_picture_names \(.*\))$/\1/p' assets/pictures.cmake)
for picture in $pictures; do cp "assets/$picture" out/web/; done
echo "out/web/: $(ls out/web | tr '\n' ' ')"
