#!/usr/bin/env bash
# Checks the packages that scripts/package.sh made, as a person meets them, and installs none of
# them onto the machine: lintian on the Debian package, desktop-file-validate on its menu entry,
# appstreamcli validate on its metainfo;
# the Debian package and the tarball each unpacked into a temporary folder, the links of the README
# and docs/ pages each installs checked there, and each launcher started under Xvfb from a folder
# with no pictures; the zip unpacked, and seaside.exe started
# under Wine from its own folder; the web zip unpacked, its folder served as a static host serves
# it and its page opened in headless Chromium. Those runs are cases of the real-window suite and of
# the browser cases, built into build/. With --linux-only, as after scripts/package.sh --linux-only,
# the two zips are left out.
set -euo pipefail
cd "$(dirname "$0")/.."
lists=("" packages-tests windows-tests web-tests)
linux_only=
if [ "${1:-}" = --linux-only ]; then
  lists=("" packages-tests)
  linux_only=1
fi
for list in "${lists[@]}"; do bash scripts/install-deps.sh $list; done
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build build -j "$(nproc)" --target window_test page_frames
window_test=build/tests/window_test

# The one package in out/packages/ whose name fits the pattern.
package() {
  local found=(out/packages/$1)
  [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] || { echo "no single package out/packages/$1" >&2; exit 1; }
  echo "${found[0]}"
}
deb=$(package 'seaside_*_amd64.deb')
tarball=$(package 'seaside-*-linux-x86_64.tar.gz')
if [ -z "$linux_only" ]; then
  zip=$(package 'seaside-*-windows-x86_64.zip')
  web_zip=$(package 'seaside-*-web.zip')
fi

work=$(mktemp -d)
wine_state=$work/wine-prefix
cleanup() {
  bash tests/windows/wine.sh down "$wine_state"
  rm -rf "$work"
}
trap cleanup EXIT

echo "== lintian $deb"
lintian --fail-on error,warning "$deb"

echo "== the Debian package's menu entry"
mkdir "$work/deb" "$work/tarball" "$work/zip" "$work/web"
dpkg-deb -x "$deb" "$work/deb"
desktop-file-validate "$work/deb/usr/share/applications/seaside.desktop"

echo "== the Debian package's AppStream metainfo, which software centres list it by"
appstreamcli validate --no-net --pedantic "$work"/deb/usr/share/metainfo/*.metainfo.xml

echo "== the launchers of the unpacked Debian package and tarball"
tar -xzf "$tarball" -C "$work/tarball"
# Its menu entry would start the launcher by name, which is on PATH only where the Debian package
# put it.
if tar -tzf "$tarball" | grep -E '/share/(applications|metainfo)/'; then
  echo "the tarball carries a menu entry or its metainfo" >&2
  exit 1
fi
echo "== the links of the README and docs/ pages they install"
for docs in "$work/deb/usr/share/doc/seaside" "$work"/tarball/*/share/doc/seaside; do
  cmake -DDOCS="$docs" -P tests/structure/doc_links.cmake
done

for launcher in "$work/deb/usr/games/seaside" "$work"/tarball/*/games/seaside; do
  echo "-- $launcher"
  SEASIDE_COMMAND=$launcher "$window_test" --gtest_filter='launcher.*'
done

[ -z "$linux_only" ] || exit 0
echo "== the unzipped seaside.exe under Wine"
unzip -q "$zip" -d "$work/zip"
bash tests/windows/wine.sh up "$wine_state"
exe=$(echo "$work"/zip/*/seaside.exe)
SEASIDE_COMMAND="bash $PWD/tests/windows/wine.sh run $wine_state $exe" \
  "$window_test" --gtest_filter='real_scene.*'

echo "== the unzipped page, served, in headless Chromium"
unzip -q "$web_zip" -d "$work/web"
site=$(echo "$work"/web/*)
# The site and the README and licence beside it, nothing else.
listed=$(cd "$site" && LC_ALL=C ls | tr '\n' ' ')
[ "$listed" = "LICENSE.txt README.txt background.bmp goodship.bmp index.html lollipop.bmp offline.js seaside-128.png seaside-256.png seaside-32.png seaside-64.png seaside.js seaside.wasm seaside.webmanifest " ] ||
  { echo "the web zip holds: $listed" >&2; exit 1; }
for case in real_pictures no_console_errors_through_video_and_escape; do
  /usr/bin/python3 tests/browser/page_test.py "$site" build/tests/page_frames "$case"
done
for case in offline_reload_after_one_visit_shows_the_scene offline_manifest_names_the_program_and_its_icons; do
  /usr/bin/python3 tests/browser/page_offline_test.py "$site" build/tests/page_frames "$case"
done
