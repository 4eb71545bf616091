"""The browsers the page's cases run in, each behind the same few calls: start(profile, window,
ratio) gives a driver that answers selenium's calls the cases make, stop(driver), press(driver,
'keyDown' or 'keyUp', WebDriver's key value), console(driver) gives the entries since the last
call as selenium gives Chromium's log. What an engine cannot do, with why, is in its lacks."""

import collections

import headless_chromium
import headless_firefox
import page_console
import webkit_under_xvfb

Engine = collections.namedtuple('Engine', 'start stop press console lacks')


def press_through_selenium(driver, kind, key):
    """A key down or up through WebDriver's actions, trusted as a person's."""
    from selenium.webdriver.common.action_chains import ActionChains
    actions = ActionChains(driver)
    (actions.key_down if kind == 'keyDown' else actions.key_up)(key).perform()


ENGINES = {
    'chromium': Engine(headless_chromium.start, lambda driver: driver.quit(), press_through_selenium,
                       lambda driver: driver.get_log('browser'), lacks={}),
    'firefox': Engine(headless_firefox.start, lambda driver: driver.quit(), headless_firefox.press,
                      page_console.read, lacks={}),
    'webkit': Engine(webkit_under_xvfb.start, webkit_under_xvfb.stop, press_through_selenium, page_console.read, lacks={
        'tab_after_a_held_key':
            'WebKit lets a page open a window only while it handles a person\'s act, and the ship crosses '
            'the video line frames after the arrow went down: the page always shows the video\'s link there '
            '(blocked_tab_shows_the_link_once)',
    }),
}
