#!/usr/bin/python3
"""The page again without the network: after one visit a reload with the host gone shows the scene,
a new build on the host shows at the next load while it is there, and the page's manifest names the
program, how it opens from a home screen, and icons that are the program's own.

    page_offline_test.py PAGE_FOLDER PAGE_FRAMES --list | CASE   as page_test.py
"""

import json
import os
import shutil
import struct
import sys

import page_test
from page_test import SOURCE, scene_difference

# Resolves once the page's worker is active, its files kept: the worker activates only once it has
# kept them all.
KEPT = """
if (!('serviceWorker' in navigator)) return 'no service worker in this browser';
return navigator.serviceWorker.ready.then(r => r.active ? '' : 'no active worker');
"""


def kept_for_offline(run):
    why = run.driver.execute_script(KEPT)
    if why:
        run.fail('the page\'s files were not kept for a visit without the network: ' + why)


def controlled(run):
    if not run.driver.execute_script('return !!(navigator.serviceWorker && navigator.serviceWorker.controller)'):
        run.fail('the page\'s worker does not answer for the page at a second load')


def title(run):
    return run.driver.execute_script('return document.title')


def host_gone(run):
    """Stops the page's server: every request the browser makes is refused, as with no network."""
    run.server.shutdown()
    run.server.server_close()


def shows_the_scene_offline_after_one_visit(run):
    run.open()
    run.wait_for_scene()
    kept_for_offline(run)
    host_gone(run)
    run.open()
    run.wait_for_scene()
    controlled(run)


def shows_a_new_build_at_the_next_load(run):
    run.open()
    run.wait_for_scene()
    kept_for_offline(run)
    run.open()
    run.wait_for_scene()
    controlled(run)
    # A new build on the host: another page and other pictures.
    index = os.path.join(run.site, 'index.html')
    with open(index, encoding='utf-8') as page:
        html = page.read()
    with open(index, 'w', encoding='utf-8') as page:
        page.write(html.replace('<title>seaside</title>', '<title>seaside, built again</title>', 1))
    for name in ('background.bmp', 'goodship.bmp', 'lollipop.bmp'):
        shutil.copy(os.path.join(SOURCE, 'assets', name), run.site)
    run.buffers = 'real'
    run.open()
    run.wait_for('scene of the new build\'s pictures', scene_difference)
    if title(run) != 'seaside, built again':
        run.fail('the page of the new build did not show at the next load: its title is %r' % title(run))
    # Without the host, the last build seen.
    kept_for_offline(run)
    host_gone(run)
    run.open()
    run.wait_for('scene of the new build\'s pictures without the host', scene_difference)
    if title(run) != 'seaside, built again':
        run.fail('without the host the page is not the last one seen: its title is %r' % title(run))


MANIFEST = """
const link = document.querySelector('link[rel=manifest]');
if (!link) return null;
return fetch(link.href).then(r => r.text()).then(async text => {
  const icons = [];
  let manifest;
  try { manifest = JSON.parse(text); } catch (e) { return {text: text}; }
  for (const icon of manifest.icons || []) {
    const answer = await fetch(new URL(icon.src, link.href));
    icons.push([icon.src, answer.status, [...new Uint8Array(await answer.arrayBuffer())]]);
  }
  return {manifest: manifest, icons: icons};
});
"""


def png_size(content):
    if content[:8] != b'\x89PNG\r\n\x1a\n' or content[12:16] != b'IHDR':
        return None
    return '%dx%d' % struct.unpack('>II', content[16:24])


def names_the_program_and_its_icons(run):
    run.open()
    run.wait_for_scene()
    read = run.driver.execute_script(MANIFEST)
    if not read or 'manifest' not in read:
        run.fail('the page names no manifest that parses: %s' % read)
    manifest = read['manifest']
    wanted = {'name': 'seaside', 'short_name': 'seaside', 'start_url': './', 'display': 'fullscreen',
              'orientation': 'landscape', 'theme_color': '#000000', 'background_color': '#000000'}
    wrong = {key: manifest.get(key) for key, value in wanted.items() if manifest.get(key) != value}
    if wrong:
        run.fail('the manifest says %s, not %s' % (wrong, {key: wanted[key] for key in wrong}))
    for (src, status, content), icon in zip(read['icons'], manifest['icons']):
        content = bytes(content)
        path = os.path.join(SOURCE, 'assets', os.path.basename(src))
        if status != 200 or not os.path.isfile(path) or open(path, 'rb').read() != content:
            run.fail('the manifest\'s icon %s (%d) is not the program\'s own' % (src, status))
        if png_size(content) != icon.get('sizes') or icon.get('type') != 'image/png':
            run.fail('the manifest calls %s %s of %s, and it is a PNG of %s' % (
                src, icon.get('type'), icon.get('sizes'), png_size(content)))
    # A home screen's icon is 144 pixels or more in Chromium.
    if not any(int(icon['sizes'].split('x')[0]) >= 144 for icon in manifest['icons']):
        run.fail('the manifest has no icon for a home screen: %s' % manifest['icons'])
    # What Chromium itself makes of the manifest, through its DevTools protocol.
    if run.engine.name == 'chromium':
        kept_for_offline(run)
        errors = run.driver.execute_cdp_cmd('Page.getAppManifest', {}).get('errors')
        if errors:
            run.fail('Chromium finds faults in the manifest: %s' % errors)
        installable = run.driver.execute_cdp_cmd('Page.getInstallabilityErrors', {})
        if installable.get('installabilityErrors'):
            run.fail('Chromium would not install the page: %s' % installable)


CASES = {
    'offline_reload_after_one_visit_shows_the_scene': (shows_the_scene_offline_after_one_visit, {}),
    'offline_new_build_shows_at_the_next_load': (shows_a_new_build_at_the_next_load, {}),
    'offline_manifest_names_the_program_and_its_icons': (names_the_program_and_its_icons, {}),
}


if __name__ == '__main__':
    sys.exit(page_test.main(sys.argv, CASES))
