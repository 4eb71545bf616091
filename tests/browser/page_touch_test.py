#!/usr/bin/python3
"""The page on a phone: Chromium's emulation of a 390 x 844 screen at three device pixels to one,
with touch, the fingers put down, moved and lifted through the DevTools protocol as the screen
would; and the first touch on a desktop's page.

    page_touch_test.py PAGE_FOLDER PAGE_FRAMES --list | CASE   as page_test.py
"""

import sys
import time

import page_test
from page_test import SCENE_HEIGHT, SCENE_WIDTH, corners_around, first_unmet, scene_difference, ship_within

# The device's three pixels to one are Chromium's own (--force-device-scale-factor): emulated, they
# blur the edges of the scene's pixels, which a real factor keeps sharp.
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
    if p['line'][2] > p['line'][0] and overlap(p['line'], p['scene']):
        return 'the line at %s covers the scene at %s' % (p['line'], p['scene'])
    return ''


class TouchRun(page_test.PageRun):
    """A page on an emulated phone, or on the desktop's window where screen is None, and its fingers."""

    def __init__(self, engine, page, frames_tool, name, screen=UPRIGHT, **setup):
        # Skipped before any browser starts where the engine has no DevTools protocol to touch with.
        if 'devtools_protocol' in engine.lacks:
            raise page_test.CaseSkipped(engine.lacks['devtools_protocol'])
        if screen:
            setup = dict(setup, window=(screen['width'], screen['height']), ratio=3)
        super().__init__(engine, page, frames_tool, name, placement=touch_placement_fault, **setup)
        self.fingers = {}
        if screen:
            self.turn(screen)
            self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})

    def turn(self, screen):
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', screen)

    def centre(self, name):
        box = self.driver.execute_script(
            "return document.querySelector('#controls button[aria-label=\"%s\"]').getBoundingClientRect().toJSON()" % name)
        return box['x'] + box['width'] / 2, box['y'] + box['height'] / 2

    def touches(self, kind, points):
        self.driver.execute_cdp_cmd('Input.dispatchTouchEvent', {
            'type': kind, 'touchPoints': [{'x': x, 'y': y, 'id': finger} for finger, (x, y) in points.items()]})

    def put(self, finger, at):
        """A finger put down at a control's name or at a point of the page, in CSS pixels."""
        self.fingers[finger] = self.centre(at) if isinstance(at, str) else at
        self.touches('touchStart', self.fingers)

    def slide(self, finger, to, steps=4):
        x0, y0 = self.fingers[finger]
        x1, y1 = self.centre(to) if isinstance(to, str) else to
        for step in range(1, steps + 1):
            self.fingers[finger] = (x0 + (x1 - x0) * step / steps, y0 + (y1 - y0) * step / steps)
            self.touches('touchMove', self.fingers)

    def lift(self, finger):
        self.touches('touchEnd', {finger: self.fingers.pop(finger)})

    def held(self):
        return self.driver.execute_script(
            "return [...document.querySelectorAll('#controls button.held')].map(b => b.getAttribute('aria-label'))")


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
    from selenium.webdriver.common.by import By
    names = [b.accessible_name for b in run.driver.find_elements(By.CSS_SELECTOR, '#controls button')]
    if names != list(ARROWS):
        run.fail('the controls are named %s, not %s' % (names, list(ARROWS)))
    scene, controls = boxes(f)
    if f.placement['factor'] != 2:
        run.fail('the scene is shown at %d times, not twice, with the controls below it' % f.placement['factor'], f)
    if any(c[1] < scene[3] for c in controls.values()):
        run.fail('the controls %s are not all below the scene at %s' % (controls, scene), f)
    if not controls['Right'][2] <= controls['Up'][0]:
        run.fail('left and right are not to the left of up and down: %s' % controls, f)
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


CASES = {
    'touch_controls_named_below_the_scene': (shows_named_controls_below_the_scene, {}),
    'touch_two_fingers_steer_a_diagonal': (two_fingers_steer_a_diagonal_and_one_slides_on, {}),
    'touch_slid_off_lets_go': (a_finger_slid_off_lets_go, {}),
    'touch_takes_no_swipe_zoom_selection_or_menu': (takes_no_swipe_zoom_selection_or_menu,
                                                     {'before_page': GESTURE_WATCH}),
    'touch_refits_when_the_phone_turns': (refits_beside_the_scene_when_turned, {}),
    'touch_opens_the_video_once': (opens_the_video_once_from_a_touch, {}),
    'touch_controls_at_the_first_touch': (shows_the_controls_at_the_first_touch, {'screen': None}),
}


if __name__ == '__main__':
    sys.exit(page_test.main(sys.argv, CASES, TouchRun))
