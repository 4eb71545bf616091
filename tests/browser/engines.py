"""The browsers the page's cases run in, each behind the same few calls: start(profile, window,
ratio) gives a driver that answers selenium's calls the cases make, stop(driver), press(driver,
'keyDown' or 'keyUp', WebDriver's key value), console(driver) gives the entries since the last
call as selenium gives Chromium's log. What an engine cannot do, with why, is in its lacks."""

import collections

import headless_chromium
import headless_firefox
import page_console
import webkit_under_xvfb

Engine = collections.namedtuple('Engine', 'name start stop press console lacks')


def press_through_selenium(driver, kind, key):
    """A key down or up through WebDriver's actions, trusted as a person's."""
    from selenium.webdriver.common.action_chains import ActionChains
    actions = ActionChains(driver)
    (actions.key_down if kind == 'keyDown' else actions.key_up)(key).perform()


def quit_driver(driver):
    driver.quit()


ENGINES = {
    'chromium': Engine(name='chromium', start=headless_chromium.start, stop=quit_driver, press=press_through_selenium,
                       console=lambda driver: driver.get_log('browser'), lacks={}),
    'firefox': Engine(name='firefox', start=headless_firefox.start, stop=quit_driver, press=headless_firefox.press,
                      console=page_console.read, lacks={}),
    'webkit': Engine(name='webkit', start=webkit_under_xvfb.start, stop=webkit_under_xvfb.stop,
                     press=press_through_selenium, console=page_console.read, lacks={
                         'trusted_touch':
                             "WebKitGTK's driver delivers touch actions as a mouse: the fingers there are pointer "
                             "events a script makes inside the page, which the browser neither takes as a "
                             "person's act nor hands to its own gestures",
                         'tab_after_a_held_key':
                             "WebKit lets a page open a window only within a second or so of a person's act "
                             "(a key down, not its holding), and the ship reaches the video line seconds after "
                             "the arrow went down: there the page shows the video's link instead, as "
                             "blocked_tab_shows_the_link_once checks",
                     }),
}
