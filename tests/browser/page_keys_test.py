#!/usr/bin/python3
"""Which keys the page keeps from the browser: the arrows, the keypad, Escape and Left Alt+Enter,
and no other; keys with Ctrl, Alt or Meta, and Tab, do what the browser does with them, Right
Alt+Enter too, which asks for no full screen. A listener of the test's own, run after the page's,
reads whether each key's default was prevented.

    page_keys_test.py PAGE_FOLDER PAGE_FRAMES --list | CASE   as page_test.py
"""

import sys

import page_test
from page_test import first_unmet, keys, scene_difference, ship_within

KEY_WATCH = """
window.keysSeen = [];
window.rightAltHeld = false;
addEventListener('keydown', e => {
    if (e.code === 'AltRight') rightAltHeld = true;
    keysSeen.push([e.code, e.ctrlKey, e.altKey, e.metaKey, e.defaultPrevented, rightAltHeld]);
});
addEventListener('keyup', e => { if (e.code === 'AltRight') rightAltHeld = false; });
window.fullScreenAsked = 0;
const askForFullScreen = Element.prototype.requestFullscreen;
Element.prototype.requestFullscreen = function() {
    ++fullScreenAsked;
    return askForFullScreen.apply(this, arguments);
};
"""

# WebDriver's right Alt, which selenium's Keys does not name.
RIGHT_ALT = '\ue052'


def press(run, key, *modifiers):
    """The key pressed and let go with the modifiers held, through the engine's trusted keys."""
    for modifier in modifiers:
        run.hold(modifier)
    run.tap(key)
    for modifier in reversed(modifiers):
        run.let_go(modifier)


def keeps_only_the_scenes_keys(run):
    Keys = keys()
    run.open()
    run.wait_for_scene()
    if run.driver.execute_script("return document.activeElement !== document.getElementById('scene')"):
        run.fail('the scene does not have the focus at the start')
    # The right Alt is AltGr on many keyboards: with Enter it is Enter, which the browser has and
    # which switches nothing, and with a letter the letter, the browser's too.
    for key in (Keys.ENTER, 'q'):
        press(run, key, RIGHT_ALT)
    run.wait_for('the right Alt and its keys heard', lambda f: '' if run.driver.execute_script(
        "return keysSeen.filter(k => k[5] && k[0] !== 'AltRight').length === 2") else 'not yet')
    with_right_alt = run.driver.execute_script("return keysSeen.filter(k => k[5] && k[0] !== 'AltRight')")
    kept = [key[0] for key in with_right_alt if key[4]]
    if kept:
        run.fail('keys with the right Alt kept from the browser: %s' % ', '.join(kept))
    if run.driver.execute_script('return fullScreenAsked') != 0:
        run.fail('Right Alt+Enter asked for full screen')
    run.driver.execute_script('keysSeen = []')
    # (what is pressed, with which modifiers, its code and modifiers as the page hears it, kept)
    table = [
        ((Keys.TAB,), ('Tab', False, False, False), False),
        ((Keys.ARROW_LEFT, Keys.ALT), ('ArrowLeft', False, True, False), False),
        (('d', Keys.ALT), ('KeyD', False, True, False), False),
        (('l', Keys.CONTROL), ('KeyL', True, False, False), False),
        ((Keys.ARROW_RIGHT, Keys.META), ('ArrowRight', False, False, True), False),
        ((Keys.ADD, Keys.CONTROL), ('NumpadAdd', True, False, False), False),
        (('a',), ('KeyA', False, False, False), False),
        ((Keys.HOME,), ('Home', False, False, False), False),
        ((Keys.ARROW_UP,), ('ArrowUp', False, False, False), True),
        ((Keys.NUMPAD2,), ('Numpad2', False, False, False), True),
        # WebDriver's Enter is the keypad's in Chromium and Firefox, the main one in WebKit.
        ((Keys.ENTER, Keys.ALT), ('Enter', False, True, False), True),
    ]
    for pressed, _, _ in table:
        press(run, *pressed)
    seen = {tuple(['Enter' if key[0] == 'NumpadEnter' else key[0]] + key[1:4]): key[4]
            for key in run.driver.execute_script('return keysSeen')}
    wrong = ['%s%s%s%s %s' % ('Ctrl+' if heard[1] else '', 'Alt+' if heard[2] else '', 'Meta+' if heard[3] else '',
                              heard[0], 'not heard' if heard not in seen else
                              'kept from the browser' if seen[heard] else 'left to the browser')
             for _, heard, kept in table if seen.get(heard) != kept]
    if wrong:
        run.fail('keys the page handles wrongly: %s' % ', '.join(wrong))
    if run.driver.execute_script('return fullScreenAsked') != 1:
        run.fail('Left Alt+Enter asked for full screen %d times, not once'
                 % run.driver.execute_script('return fullScreenAsked'))
    # Tab took the focus away from the canvas, to the next of the page or out of it to the
    # browser's own (WebKit's), and the arrows still steer.
    if run.driver.execute_script("return document.activeElement === document.getElementById('scene') && "
                                 "document.hasFocus()"):
        run.fail('Tab left the focus on the scene')
    # Anywhere along the bottom limit: the arrows above reached the key table too, with or without
    # their modifiers, and held for as long as the machine took between down and up.
    run.hold(Keys.ARROW_DOWN)
    run.wait_for('ship at its bottom limit', lambda f: first_unmet(
        ship_within(f, (-5, 127, 356, 147)), scene_difference(f)))
    run.let_go(Keys.ARROW_DOWN)
    # Where the browser granted the full screen that Alt+Enter asked for, Alt+Enter again leaves it,
    # and then Escape, kept, still ends the scene.
    if run.driver.execute_script('return !!document.fullscreenElement'):
        press(run, Keys.ENTER, Keys.ALT)
        run.wait_for('full screen left', lambda f: '' if not run.driver.execute_script(
            'return !!document.fullscreenElement') else 'the page is still in full screen')
    run.tap(Keys.ESCAPE)
    run.wait_for('line saying the scene has ended', lambda f: run.ended())
    if not run.driver.execute_script("return keysSeen[keysSeen.length - 1][0] === 'Escape' && "
                                     "keysSeen[keysSeen.length - 1][4]"):
        run.fail('Escape was left to the browser')


CASES = {
    'keys_the_page_keeps_from_the_browser': (keeps_only_the_scenes_keys, {'before_page': KEY_WATCH}),
}

if __name__ == '__main__':
    sys.exit(page_test.main(sys.argv, CASES))
