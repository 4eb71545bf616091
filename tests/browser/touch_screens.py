"""A phone's screen and its fingers in each engine, behind the same calls: start(profile, window,
ratio, phone) gives a driver, as the engine's own start does, with a touch screen's coarse pointer
where phone is true; then Screen(driver) turns the page to a screen's size (turn) and puts fingers
down, moves them and lifts them (down, move, up: each with every finger that is down, by number, at
its point in CSS pixels, and the one that changes). PRELUDE is what a script run before the page's
needs for it; GIVES_THE_SCREENS_SIZE, whether the page is then exactly the screen's size.

- Chromium: its DevTools protocol emulates the phone (a mobile page of the screen's size, with
  touch) and its fingers, as the screen would hand them to the browser.
- Firefox: WebDriver BiDi gives the page the screen's size, and its touch actions arrive as real
  touch and pointer events; preferences make the pointer coarse. No mobile page: its layout is a
  desktop's page of the phone's size.
- WebKitGTK: its driver turns touch actions into a mouse, so the fingers are pointer events of
  type touch that a script makes inside the page, sent to the element under each finger as it went
  down, as a touch's are; the script also answers the page's question for a coarse pointer. The
  browser's own handling of a touch (its gestures, the act of a person that lets a tab open) is not
  driven there. MiniBrowser's window has a toolbar and a least width (447 CSS pixels): the page is
  the phone's height less the toolbar, and wider than a phone upright."""

import headless_chromium
import headless_firefox
import webkit_under_xvfb


class DevToolsScreen:
    PRELUDE = ''
    GIVES_THE_SCREENS_SIZE = True

    @staticmethod
    def start(profile, window, ratio, phone):
        return headless_chromium.start(profile, window, ratio)

    def __init__(self, driver, phone):
        self.driver = driver
        if phone:
            driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})

    def turn(self, screen):
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', screen)

    def touches(self, kind, points):
        self.driver.execute_cdp_cmd('Input.dispatchTouchEvent', {
            'type': kind, 'touchPoints': [{'x': x, 'y': y, 'id': finger} for finger, (x, y) in points.items()]})

    def down(self, fingers, finger):
        self.touches('touchStart', fingers)

    def move(self, fingers, finger):
        self.touches('touchMove', fingers)

    def up(self, fingers, finger):
        self.touches('touchEnd', {finger: fingers[finger]})


class BidiScreen:
    PRELUDE = ''
    GIVES_THE_SCREENS_SIZE = True

    @staticmethod
    def start(profile, window, ratio, phone):
        return headless_firefox.start(profile, window, ratio, touch_screen=phone)

    def __init__(self, driver, phone):
        self.driver = driver

    def turn(self, screen):
        self.driver.call('viewport', width=screen['width'], height=screen['height'])

    def steps(self, finger, *steps):
        self.driver.call('touch', finger=finger, steps=list(steps))

    def down(self, fingers, finger):
        x, y = fingers[finger]
        self.steps(finger, {'type': 'pointerMove', 'x': x, 'y': y}, {'type': 'pointerDown', 'button': 0})

    def move(self, fingers, finger):
        x, y = fingers[finger]
        self.steps(finger, {'type': 'pointerMove', 'x': x, 'y': y})

    def up(self, fingers, finger):
        self.steps(finger, {'type': 'pointerUp', 'button': 0})


# The fingers made inside the page: each touch's pointer events go to the element it began on, as a
# browser sends them; and the page's phone asks for a coarse pointer.
PAGE_FINGERS = """
window.seasideFingers = (() => {
  const began_on = new Map();
  return (kind, finger, x, y, first) => {
    if (kind === 'pointerdown') began_on.set(finger, document.elementFromPoint(x, y) || document.documentElement);
    const target = began_on.get(finger);
    if (kind === 'pointerup') began_on.delete(finger);
    target.dispatchEvent(new PointerEvent(kind, {
      pointerId: 100 + finger, pointerType: 'touch', isPrimary: first, clientX: x, clientY: y, width: 20, height: 20,
      pressure: kind === 'pointerup' ? 0 : 0.5, button: kind === 'pointermove' ? -1 : 0,
      buttons: kind === 'pointerup' ? 0 : 1, bubbles: true, cancelable: true, composed: true}));
  };
})();
"""
COARSE_POINTER = """
(() => {
  const ask = matchMedia.bind(window);
  window.matchMedia = query => /^\\(pointer: *coarse\\)$/.test(query)
      ? {matches: true, media: query, addEventListener() {}, removeEventListener() {}} : ask(query);
})();
"""


class PageScreen:
    PRELUDE = PAGE_FINGERS
    GIVES_THE_SCREENS_SIZE = False

    @staticmethod
    def start(profile, window, ratio, phone):
        return webkit_under_xvfb.start(profile, window, ratio)

    def __init__(self, driver, phone):
        self.driver = driver

    def turn(self, screen):
        self.driver.set_window_size(screen['width'], screen['height'])

    def event(self, kind, fingers, finger):
        x, y = fingers[finger]
        self.driver.execute_script('seasideFingers(...arguments)', kind, finger, x, y, finger == min(fingers))

    def down(self, fingers, finger):
        self.event('pointerdown', fingers, finger)

    def move(self, fingers, finger):
        self.event('pointermove', fingers, finger)

    def up(self, fingers, finger):
        self.event('pointerup', fingers, finger)


SCREENS = {'chromium': DevToolsScreen, 'firefox': BidiScreen, 'webkit': PageScreen}
# What the page of a phone needs run before its own script, beyond the fingers' PRELUDE.
PHONE_PRELUDE = {'webkit': COARSE_POINTER}
