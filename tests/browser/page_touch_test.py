#!/usr/bin/python3
"""The page on a phone of 390 x 844 CSS pixels at three device pixels to one, its fingers put down,
moved and lifted as each engine can (touch_screens.py); and the first touch on a desktop's page.

    page_touch_test.py PAGE_FOLDER PAGE_FRAMES --list | CASE   as page_test.py
"""

import sys
import time

import page_test
import touch_screens
from page_test import SCENE_HEIGHT, SCENE_WIDTH, corners_around, first_unmet, keys, scene_difference, ship_within

# The device's three pixels to one are the browser's own (Chromium's --force-device-scale-factor):
# emulated, they blur the edges of the scene's pixels, which a real factor keeps sharp.
UPRIGHT = {'width': 390, 'height': 844, 'deviceScaleFactor': 0, 'mobile': True,
           'screenOrientation': {'type': 'portraitPrimary', 'angle': 0}}
ON_ITS_SIDE = dict(UPRIGHT, width=844, height=390, screenOrientation={'type': 'landscapePrimary', 'angle': 90})
ARROWS = ('Left', 'Right', 'Up', 'Down')


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def touch_placement_fault(p):
    """The canvas at a whole factor, on whole device pixels, within the page, and neither a control
    nor the line over it: where the controls leave room is the page's to choose. At three device
    pixels to one a CSS length is a multiple of 1/64 pixel, not of 1/3: the box lies within half a
    device pixel of whole ones, and the screenshot's pixels tell whether they were snapped."""
    snapped = [round(edge) for edge in p['box']]
    if max(abs(a - b) for a, b in zip(snapped, p['box'])) >= 0.5:
        return 'it lies between device pixels: %s' % p['box']
    p['box'] = snapped
    left, top, width, height = snapped
    factor = max(1, round(width / SCENE_WIDTH))
    p['factor'] = factor
    wanted = [SCENE_WIDTH * factor, SCENE_HEIGHT * factor]
    p['scene'] = [left, top, left + width, top + height]
    if p['store'] != wanted or [width, height] != wanted:
        return 'the canvas holds %s and covers %s device pixels, not the scene at %d times' % (
            p['store'], [width, height], factor)
    if left < 0 or top < 0 or left + width > p['page'][0] or top + height > p['page'][1]:
        return 'it is not within the page of %s: at (%d, %d)' % (p['page'], left, top)
    for name, control in zip(ARROWS, p['controls']):
        if overlap(control, p['scene']):
            return 'the control %s at %s covers the scene at %s' % (name, control, p['scene'])
        if control[0] < 0 or control[1] < 0 or control[2] > p['page'][0] or control[3] > p['page'][1]:
            return 'the control %s at %s is not within the page of %s' % (name, control, p['page'])
    if p['line'][2] > p['line'][0]:
        if overlap(p['line'], p['scene']):
            return 'the line at %s covers the scene at %s' % (p['line'], p['scene'])
        for name, control in zip(ARROWS, p['controls']):
            if overlap(control, p['line']):
                return 'the line at %s covers the control %s at %s' % (p['line'], name, control)
    return ''


class TouchRun(page_test.PageRun):
    """A page on a phone, or on the desktop's window where screen is None, and its fingers."""

    def __init__(self, engine, page, frames_tool, name, screen=UPRIGHT, needs=None, **setup):
        # Skipped before any browser starts where the engine cannot do what the case needs.
        if needs in engine.lacks:
            raise page_test.CaseSkipped(engine.lacks[needs])
        self.screens = touch_screens.SCREENS[engine.name]
        self.phone = screen is not None
        prelude = self.screens.PRELUDE + (touch_screens.PHONE_PRELUDE.get(engine.name, '') if self.phone else '')
        setup = dict(setup, before_page=prelude + setup.get('before_page', ''))
        if screen:
            setup = dict(setup, window=(screen['width'], screen['height']), ratio=3)
        super().__init__(engine, page, frames_tool, name, placement=touch_placement_fault, **setup)
        self.fingers = {}
        self.screen = self.screens(self.driver, self.phone)
        if screen:
            self.turn(screen)

    def start_browser(self, profile, window, ratio):
        return self.screens.start(profile, window, ratio, self.phone)

    def turn(self, screen):
        self.screen.turn(screen)

    def centre(self, name):
        box = self.driver.execute_script(
            "return document.querySelector('#controls button[aria-label=\"%s\"]').getBoundingClientRect().toJSON()" % name)
        return box['x'] + box['width'] / 2, box['y'] + box['height'] / 2

    def put(self, finger, at):
        """A finger put down at a control's name or at a point of the page, in CSS pixels."""
        self.fingers[finger] = self.centre(at) if isinstance(at, str) else at
        self.screen.down(self.fingers, finger)

    def slide(self, finger, to, steps=4):
        x0, y0 = self.fingers[finger]
        x1, y1 = self.centre(to) if isinstance(to, str) else to
        for step in range(1, steps + 1):
            self.fingers[finger] = (x0 + (x1 - x0) * step / steps, y0 + (y1 - y0) * step / steps)
            self.screen.move(self.fingers, finger)

    def lift(self, finger):
        self.screen.up(self.fingers, finger)
        del self.fingers[finger]

    def held(self):
        return self.driver.execute_script(
            "return [...document.querySelectorAll('#controls button.held')].map(b => b.getAttribute('aria-label'))")


def arrows_named(run, name):
    """The arrow that each button the browser names so holds, by its scan code."""
    if hasattr(run.driver, 'buttons_named'):
        return [button.get('data-arrow') for button in run.driver.buttons_named(name)]
    from selenium.webdriver.common.by import By
    return [button.get_attribute('data-arrow') for button in run.driver.find_elements(By.CSS_SELECTOR, 'button')
            if button.accessible_name == name]


def boxes(f):
    """The scene's box and each control's, in device pixels, by name."""
    return f.placement['scene'], dict(zip(ARROWS, f.placement['controls']))


def standing(run, rows_too=True):
    """Watches the ship keep to its bobbing: 11 columns and 21 rows at most."""
    seen = []

    def still(f):
        if not f.ship:
            return 'the ship is not seen'
        seen.append(f.ship)
        xs, ys = [s[0] for s in seen], [s[1] for s in seen]
        if max(xs) - min(xs) > 10 or (rows_too and max(ys) - min(ys) > 20):
            return 'the ship sails on with no finger on its arrow: seen at %s' % seen
        return scene_difference(f)
    run.watch_frames(6, still)


# The cases.

def shows_named_controls_below_the_scene(run):
    run.open()
    f = run.wait_for('scene with its controls below it', lambda f: first_unmet(
        scene_difference(f), '' if len(f.placement['controls']) == 4 else 'no controls show'))
    arrows = {name: arrows_named(run, name) for name in ARROWS}
    if arrows != dict(zip(ARROWS, ([code] for code in ('75', '77', '72', '80')))):
        run.fail('the buttons named %s hold the arrows %s' % (', '.join(ARROWS), arrows))
    scene, controls = boxes(f)
    if f.placement['factor'] != 2:
        run.fail('the scene is shown at %d times, not twice, with the controls below it' % f.placement['factor'], f)
    if any(c[1] < scene[3] for c in controls.values()):
        run.fail('the controls %s are not all below the scene at %s' % (controls, scene), f)
    if not controls['Right'][2] <= controls['Up'][0]:
        run.fail('left and right are not to the left of up and down: %s' % controls, f)
    # Where thumbs rest: at the screen's foot.
    foot = f.placement['page'][1] - max(c[3] for c in controls.values())
    if not 0 <= foot <= 16 * 3:
        run.fail('the controls end %d device pixels above the screen\'s foot: %s' % (foot, controls), f)
    said = run.message()
    if not said or 'arrows' not in said['text'] or 'Hold' not in said['text']:
        run.fail('the page does not say how to steer by touch: %s' % said)


def two_fingers_steer_a_diagonal_and_one_slides_on(run):
    run.open()
    f = run.wait_for_scene()
    run.put(1, 'Down')
    run.put(2, 'Left')
    if sorted(run.held()) != ['Down', 'Left']:
        run.fail('two fingers hold %s, not Down and Left' % run.held())
    run.wait_for('ship in the bottom left corner', lambda f: first_unmet(
        ship_within(f, corners_around(0, 137)), scene_difference(f)))
    # Down let go, the finger on Left slid onto Up: the ship climbs. The straight way from Left to Up
    # crosses Right, which the page rightly holds while the finger is on it, for as long as the
    # machine takes between two moves; so the finger goes round, through the black between the scene
    # and the controls.
    run.lift(1)
    scene, controls = boxes(f)
    gap = (scene[3] + min(box[1] for box in controls.values())) / 2 / 3
    up = run.centre('Up')
    run.slide(2, (run.fingers[2][0], gap))
    run.slide(2, (up[0], gap))
    run.slide(2, up)
    if run.held() != ['Up']:
        run.fail('after one finger lifted and the other slid onto Up, the page holds %s' % run.held())
    run.wait_for('ship in the top left corner', lambda f: first_unmet(
        ship_within(f, corners_around(0, -100)), scene_difference(f)))
    run.lift(2)
    if run.held():
        run.fail('with every finger lifted the page holds %s' % run.held())
    standing(run)


def a_finger_slid_off_lets_go(run):
    run.open()
    f = run.wait_for_scene()
    run.put(1, 'Up')
    run.wait_for('ship steered up', lambda f: '' if f.ship and f.ship[1] < 40 else 'the ship is at %s' % (f.ship,))
    scene, controls = boxes(f)
    # Off the buttons, onto the black between the scene and them.
    run.slide(1, ((controls['Right'][2] / 3 + controls['Up'][0] / 3) / 2, controls['Up'][1] / 3 + 4))
    if run.held():
        run.fail('a finger slid off the controls still holds %s' % run.held())
    standing(run)
    run.lift(1)


# Counts the page's scrolls and long-press menus that were let through, and marks the document so
# that a reload or a step back in its history shows.
GESTURE_WATCH = """
window.gestures = {menus: 0, scrolls: 0};
addEventListener('contextmenu', e => { if (!e.defaultPrevented) gestures.menus++; });
addEventListener('scroll', () => gestures.scrolls++, true);
"""


def takes_no_swipe_zoom_selection_or_menu(run):
    with open(run.site + '/before.html', 'w') as before:
        before.write('<!DOCTYPE html><title>before</title><link rel="icon" href="data:,">')
    run.driver.get(run.address + 'before.html')
    run.open()
    f = run.wait_for_scene()
    run.driver.execute_script('window.still_here = true;')
    history = run.driver.execute_script('return history.length')
    scene, controls = boxes(f)
    left, top, right, bottom = (edge / 3 for edge in scene)
    middle = (top + bottom) / 2
    # Sideways swipes over the scene both ways, and over the controls.
    for start, end in (((left + 5, middle), (right - 5, middle)), ((right - 5, middle), (left + 5, middle)),
                       (run.centre('Up'), run.centre('Down'))):
        run.put(1, start)
        run.slide(1, end, steps=8)
        run.lift(1)
    # A pinch opened over the scene, and a long press on it and on a control.
    run.put(1, ((left + right) / 2 - 10, middle))
    run.put(2, ((left + right) / 2 + 10, middle))
    run.slide(1, (left + 10, middle))
    run.slide(2, (right - 10, middle))
    run.lift(1)
    run.lift(2)
    for at in (((left + right) / 2, middle), run.centre('Right')):
        run.put(1, at)
        time.sleep(1.2)
        run.lift(1)
    state = run.driver.execute_script("""
        return {here: !!window.still_here, address: location.href, history: history.length,
                scale: visualViewport.scale, scrolled: [scrollX, scrollY], selected: String(getSelection()),
                gestures: window.gestures};""")
    wanted = {'here': True, 'address': run.address, 'history': history, 'scale': 1, 'scrolled': [0, 0],
              'selected': '', 'gestures': {'menus': 0, 'scrolls': 0}}
    if state != wanted:
        run.fail('after the swipes, the pinch and the long presses the page is %s, not %s' % (state, wanted))
    run.wait_for('scene', scene_difference)


def refits_beside_the_scene_when_turned(run):
    run.open()
    run.wait_for('scene upright', lambda f: first_unmet(
        scene_difference(f), '' if f.placement['factor'] == 2 else 'at %d times' % f.placement['factor']))
    run.turn(ON_ITS_SIDE)
    f = run.wait_for('scene three times over, the phone on its side', lambda f: first_unmet(
        '' if f.placement['factor'] == 3 else 'the scene is at %d times' % f.placement['factor'],
        scene_difference(f), ship_within(f, page_test.SHIP_START)))
    scene, controls = boxes(f)
    if not (controls['Right'][2] <= scene[0] and controls['Up'][0] >= scene[2]):
        run.fail('the controls %s are not beside the scene at %s' % (controls, scene), f)
    run.turn(UPRIGHT)
    run.wait_for('scene upright again', lambda f: first_unmet(
        scene_difference(f), '' if f.placement['factor'] == 2 else 'at %d times' % f.placement['factor']))


def opens_the_video_once_from_a_touch(run):
    run.open()
    run.wait_for_scene()
    run.put(1, 'Right')
    run.wait_for('ship past the video line', lambda f: '' if f.ship and f.ship[0] > 290 else 'ship at %s' % (f.ship,))
    run.lift(1)
    run.wait_for('video tab', lambda f: '' if run.tabs() == 2 else 'the page has %d tabs' % run.tabs())
    run.back_to_the_scene()
    scene_tab = run.driver.current_window_handle
    video_tab = next(h for h in run.driver.window_handles if h != scene_tab)
    run.driver.switch_to.window(video_tab)
    opened = run.driver.current_url
    run.driver.switch_to.window(scene_tab)
    if opened != page_test.video_address():
        run.fail('the new tab went to %s, not %s' % (opened, page_test.video_address()))
    # Back across the line and over it again: no second tab, and the line says nothing.
    for name, past in (('Left', lambda x: x < 260), ('Right', lambda x: x > 300)):
        run.put(1, name)
        run.wait_for('ship steered on', lambda f: '' if f.ship and past(f.ship[0]) else 'the ship is at %s' % (f.ship,))
        run.lift(1)
    time.sleep(1)
    if run.tabs() != 2 or run.message() is not None:
        run.fail('after crossing the line again: %d tabs, the page says %s' % (run.tabs(), run.message()))


def shows_the_controls_at_the_first_touch(run):
    run.open()
    f = run.wait_for_scene()
    if f.placement['controls']:
        run.fail('a page on a desktop with a mouse shows touch controls before any touch')
    scene = f.placement['scene']
    run.put(1, ((scene[0] + scene[2]) / 2, (scene[1] + scene[3]) / 2))
    run.lift(1)
    run.wait_for('controls after the first touch', lambda f: first_unmet(
        '' if len(f.placement['controls']) == 4 else 'no controls show', scene_difference(f)))
    # The keys steer as before.
    from selenium.webdriver.common.keys import Keys
    run.hold(Keys.ARROW_DOWN)
    run.wait_for('ship at its bottom limit', lambda f: first_unmet(
        ship_within(f, corners_around(60, 137)), scene_difference(f)))
    run.let_go(Keys.ARROW_DOWN)


# Each text the line shows, as it is laid out when it shows: its words, each with the top of its row
# and whether it lies on the screen.
WORDS_WATCH = """
window.linesLaidOut = [];
document.addEventListener('DOMContentLoaded', () => {
  const line = document.getElementById('message');
  const lay_out = () => {
    if (line.hidden) return;
    const words = [];
    const texts = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
    for (let text; (text = texts.nextNode());) {
      for (const word of text.data.matchAll(/\\S+/g)) {
        const range = document.createRange();
        range.setStart(text, word.index);
        range.setEnd(text, word.index + word[0].length);
        const box = range.getBoundingClientRect();
        words.push([word[0], box.top, box.left >= 0 && box.top >= 0 && box.right <= innerWidth + 0.5 &&
                                      box.bottom <= innerHeight + 0.5]);
      }
    }
    linesLaidOut.push({text: line.textContent, words});
  };
  lay_out();
  new MutationObserver(lay_out).observe(line, {childList: true, subtree: true, characterData: true, attributes: true});
});
"""


def laid_out_whole(shown):
    """'' when every word of the line lies on the screen and each row of it but the last ends a
    phrase (a stop, a colon or a semicolon): no word is left alone on a row, none is cut off."""
    rows = []
    for word, top, on_screen in shown['words']:
        if not on_screen:
            return '"%s" lies off the screen in %s' % (word, repr(shown['text']))
        if rows and abs(rows[-1][0] - top) < 2:
            rows[-1][1].append(word)
        else:
            rows.append((top, [word]))
    if any(words[-1][-1] not in '.;:' for _, words in rows[:-1]):
        return 'the line breaks inside a phrase: %s' % [' '.join(words) for _, words in rows]
    return ''


def lines_laid_out_whole(run, *beginnings):
    """'' when the line has shown a text of each beginning, and every text it showed was laid out
    whole."""
    shown = run.driver.execute_script('return linesLaidOut')
    for beginning in beginnings:
        if not any(each['text'].startswith(beginning) for each in shown):
            return 'the line has not said "%s..." yet: it said %s' % (beginning, [each['text'] for each in shown])
    return first_unmet(*(laid_out_whole(each) for each in shown))


# What the page is and shows before the program has come: its size, how wide and tall its content
# is, and the line.
BEFORE_THE_PROGRAM = """
const root = document.documentElement;
const widest = Math.max(...[...document.body.querySelectorAll('*')].map(e => e.getBoundingClientRect().right));
const line = document.getElementById('message');
return {page: [innerWidth, innerHeight], content: [root.scrollWidth, root.scrollHeight, widest],
        zoom: visualViewport.scale, text: line.hidden ? '' : line.textContent};
"""


def fits_the_phone_from_its_first_paint(run):
    """Upright and on its side, while the program is held back: the page is the screen's size and
    nothing in it wider, and the line says it is loading, drawn on the screen; then the scene."""
    run.open()
    for screen in (UPRIGHT, ON_ITS_SIDE):
        run.turn(screen)

        def loading_on_the_screen(f):
            page = run.driver.execute_script(BEFORE_THE_PROGRAM)
            size = [screen['width'], screen['height']] if run.screen.GIVES_THE_SCREENS_SIZE else page['page']
            if not page['text'].startswith('Loading'):
                return 'the page says %s, not that it is loading' % repr(page['text'])
            if page['page'] != size or page['zoom'] != 1 or max(page['content'][0], page['content'][2]) > size[0] or \
                    page['content'][1] > size[1]:
                return 'on a screen of %s the page is %s at a zoom of %s, its content %s wide and %s tall' % (
                    size, page['page'], page['zoom'], page['content'][::2], page['content'][1])
            shot = f.png[16:24]
            if [int.from_bytes(shot[:4], 'big'), int.from_bytes(shot[4:], 'big')] != [3 * side for side in size]:
                return 'the screenshot is not of the screen'
            line = f.placement['line']
            if not (0 <= line[0] and line[2] <= 3 * size[0] and 0 <= line[1] and line[3] <= 3 * size[1] and f.lit[0]):
                return 'the line at %s is not drawn on the screen (%d of its pixels lit)' % (line, f.lit[0])
            return ''
        run.wait_for('page loading, on a screen of %(width)d x %(height)d' % screen, loading_on_the_screen)
    why = lines_laid_out_whole(run, 'Loading')
    if why:
        run.fail(why)
    run.let_through()
    run.turn(UPRIGHT)
    run.wait_for_scene()


def ends_with_the_controls_gone_and_the_words_whole(run):
    """The hint and the end laid out whole upright; after Escape no control shows, nor comes back at
    a touch, and the scene takes their room."""
    run.open()
    run.wait_for('scene with its controls', lambda f: first_unmet(
        scene_difference(f), '' if len(f.placement['controls']) == 4 else 'no controls show'))
    right = run.centre('Right')
    run.tap(keys().ESCAPE)
    run.wait_for('end, with no controls', lambda f: first_unmet(
        run.ended(), 'the controls still show: %s' % f.placement['controls'] if f.placement['controls'] else '',
        scene_difference(f)))
    run.put(1, right)
    run.lift(1)
    f = run.wait_for('scene with no controls after a touch', scene_difference)
    if f.placement['controls'] or f.placement['factor'] != 2:
        run.fail('after the end and a touch the controls are at %s, the scene at %d times' % (
            f.placement['controls'], f.placement['factor']), f)
    why = lines_laid_out_whole(run, 'Hold the arrows', 'The scene has ended')
    if why:
        run.fail(why)


CASES = {
    'touch_controls_named_below_the_scene': (shows_named_controls_below_the_scene, {}),
    'touch_two_fingers_steer_a_diagonal': (two_fingers_steer_a_diagonal_and_one_slides_on, {}),
    'touch_slid_off_lets_go': (a_finger_slid_off_lets_go, {}),
    'touch_takes_no_swipe_zoom_selection_or_menu': (takes_no_swipe_zoom_selection_or_menu,
                                                     {'before_page': GESTURE_WATCH, 'needs': 'trusted_touch'}),
    'touch_refits_when_the_phone_turns': (refits_beside_the_scene_when_turned, {}),
    'touch_opens_the_video_once': (opens_the_video_once_from_a_touch, {'needs': 'trusted_touch'}),
    'touch_controls_at_the_first_touch': (shows_the_controls_at_the_first_touch, {'screen': None}),
    'touch_first_paint_fits_the_phone': (fits_the_phone_from_its_first_paint,
                                         {'serving': {'held_back': ('seaside.wasm',)},
                                          'before_page': WORDS_WATCH}),
    'touch_end_takes_the_controls_away': (ends_with_the_controls_gone_and_the_words_whole,
                                          {'before_page': WORDS_WATCH}),
}


if __name__ == '__main__':
    sys.exit(page_test.main(sys.argv, CASES, TouchRun))
