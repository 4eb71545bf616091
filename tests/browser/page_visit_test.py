#!/usr/bin/python3
"""The page at a first visit: the line while it loads, how to steer once the scene shows, a
failure named, the program's icon, everything fetched at once, pictures swapped beside the page
shown at the next visit, and the line out of the scene's way where the margin below it is small.

    page_visit_test.py PAGE_FOLDER PAGE_FRAMES --list | CASE   as page_test.py
"""

import os
import shutil
import sys
import time

import page_test
from page_test import SOURCE, first_unmet, keys, scene_difference
from page_touch_test import touch_placement_fault

# Every text the line shows, in turn, with whether the canvas had been drawn on when it showed.
LINE_WATCH = """
window.linesSeen = [];
document.addEventListener('DOMContentLoaded', () => {
  const line = document.getElementById('message');
  const probe = document.createElement('canvas');
  probe.width = probe.height = 1;
  const context = probe.getContext('2d', {willReadFrequently: true});
  function drawn() {
    const scene = document.getElementById('scene');
    context.drawImage(scene, scene.width >> 1, scene.height >> 1, 1, 1, 0, 0, 1, 1);
    const [r, g, b] = context.getImageData(0, 0, 1, 1).data;
    return r + g + b > 0;
  }
  const note = () => linesSeen.push([line.hidden ? '' : line.textContent, drawn()]);
  note();
  new MutationObserver(note).observe(line, {childList: true, subtree: true, characterData: true, attributes: true});
});
"""


def lines_seen(run):
    seen = []
    for text, drawn in run.driver.execute_script('return linesSeen'):
        if not seen or seen[-1] != [text, drawn]:
            seen.append([text, drawn])
    return seen


def says_it_loads_then_how_to_steer(run):
    Keys = keys()
    run.open()
    run.wait_for_scene()
    said = run.message()
    if not said or 'arrow keys' not in said['text'] or 'Escape' not in said['text']:
        run.fail('once the scene shows, the page does not say how to steer and end it: %s' % said)
    seen = lines_seen(run)
    loading = [text for text, drawn in seen if text.startswith('Loading')]
    before_frame = [text for text, drawn in seen if not drawn and text]
    if not loading or before_frame != loading[:1]:
        run.fail('the line does not say the page is loading until the first frame: %s' % seen)
    # The first key takes the line away.
    run.tap(Keys.ARROW_UP)
    run.wait_for('line gone at the first key', lambda f: first_unmet(
        '' if run.message() is None else 'the page still says %s' % run.message(), scene_difference(f)), timeout=2)
    # Left alone, it goes within a few seconds.
    run.open()
    run.wait_for('scene again', lambda f: first_unmet(scene_difference(f), '' if run.message() else 'no line'))
    run.wait_for('line gone by itself', lambda f: '' if run.message() is None else 'the page says %s' % run.message(),
                 timeout=10)


def names_what_failed(site_change, named):
    def case(run):
        if site_change:
            site_change(run.site)
        run.open()
        deadline = time.monotonic() + 20
        while not (run.message() and 'could not be loaded' in run.message()['text']):
            if time.monotonic() > deadline:
                run.fail('the page does not say the scene could not be loaded: %s' % run.message())
            time.sleep(0.1)
        said = run.message()['text']
        if named not in said or 'this browser' in said:
            run.fail('the page does not say "%s" failed, or blames the browser: %s' % (named, said))
    return case


def damaged(name):
    def change(site):
        with open(os.path.join(site, name), 'wb') as out:
            out.write(b'\0asm not a program')
    return change


def shows_the_programs_icon(run):
    run.open()
    run.wait_for_scene()
    icons = run.driver.execute_script("""
        return Promise.all([...document.querySelectorAll('link[rel=icon]')].map(link =>
            fetch(link.href).then(r => r.arrayBuffer()).then(b => [link.getAttribute('sizes'), [...new Uint8Array(b)]])));""")
    for sizes, content in icons:
        side = sizes.split('x')[0]
        with open(os.path.join(SOURCE, 'assets', 'seaside-%s.png' % side), 'rb') as png:
            if bytes(content) != png.read():
                run.fail('the icon of %s is not the program\'s seaside-%s.png' % (sizes, side))
    if sorted(sizes for sizes, _ in icons) != ['32x32', '64x64']:
        run.fail('the page names the icons %s' % [sizes for sizes, _ in icons])


RESOURCES = """
return performance.getEntriesByType('resource').map(e => [new URL(e.name).pathname.slice(1), e.startTime]);
"""


def fetches_everything_at_once(run):
    run.open()
    run.wait_for_scene()
    started = dict(run.driver.execute_script(RESOURCES))
    late = [name for name in ('seaside.wasm', 'background.bmp', 'goodship.bmp', 'lollipop.bmp')
            if name not in started or started[name] > started['seaside.js']]
    if late:
        run.fail('%s not asked for before the program itself: %s' % (late, started))


def shows_pictures_swapped_beside_it(run):
    # Pictures a day old, which a cache may keep for hours where nothing says otherwise.
    a_day_ago = time.time() - 86400
    for name in ('background.bmp', 'goodship.bmp', 'lollipop.bmp'):
        os.utime(os.path.join(run.site, name), (a_day_ago, a_day_ago))
    run.open()
    run.wait_for_scene()
    for name in ('background.bmp', 'goodship.bmp', 'lollipop.bmp'):
        shutil.copy(os.path.join(SOURCE, 'assets', name), run.site)
    run.buffers = 'real'
    run.open()
    run.wait_for('scene of the swapped pictures', scene_difference)


def keeps_the_line_off_the_scene(run):
    Keys = keys()
    run.open()
    run.wait_for_scene()
    run.tap(Keys.ESCAPE)
    run.wait_for('line saying the scene has ended, off the scene',
                 lambda f: first_unmet(run.ended(), scene_difference(f)))


CASES = {
    'visit_loading_then_how_to_steer': (says_it_loads_then_how_to_steer, {'before_page': LINE_WATCH}),
    'visit_names_a_missing_wasm': (names_what_failed(None, 'seaside.wasm'),
                                   {'pictures': 'missing:seaside.wasm'}),
    'visit_names_a_damaged_wasm': (names_what_failed(damaged('seaside.wasm'), 'seaside.wasm'), {}),
    'visit_names_a_missing_program': (names_what_failed(None, 'seaside.js'),
                                      {'pictures': 'missing:seaside.js'}),
    # A host that sends seaside.wasm as bytes of no known type: compiled once it has come.
    'visit_runs_a_wasm_of_no_known_type': (page_test.fits_the_page,
                                           {'serving': {'retyped': {'seaside.wasm': 'application/octet-stream'}}}),
    'visit_shows_the_programs_icon': (shows_the_programs_icon, {}),
    'visit_fetches_everything_at_once': (fetches_everything_at_once, {}),
    'visit_shows_pictures_swapped_beside_it': (shows_pictures_swapped_beside_it, {}),
    # A margin of 12 CSS pixels below the scene at twice its size, where the line is taller.
    'visit_line_off_the_scene_in_a_small_margin': (keeps_the_line_off_the_scene,
                                                   {'window': (1400, 800), 'placement': touch_placement_fault}),
}


if __name__ == '__main__':
    sys.exit(page_test.main(sys.argv, CASES))
