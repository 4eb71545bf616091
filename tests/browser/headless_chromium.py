"""A headless Chromium driven through WebDriver, as the browser cases and the page's figures start
it. Needs Debian's python3, which has its selenium."""

import os


def start(profile, window=(800, 600), ratio=1, flags=()):
    """A fresh Chromium with its profile in that folder, a window of that size in CSS pixels, and
    that many device pixels to one."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    options = webdriver.ChromeOptions()
    arguments = ['--headless=new', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
                 '--disable-sync', '--no-first-run', '--mute-audio', '--user-data-dir=' + profile,
                 '--window-size=%d,%d' % window, '--force-device-scale-factor=%s' % ratio,
                 # Nothing but the page's own server is reached: the video's tab finds no host.
                 '--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1']
    if os.geteuid() == 0:
        arguments.append('--no-sandbox')
    for argument in arguments + list(flags):
        options.add_argument(argument)
    # chromedriver turns the popup blocker off unless told not to: then no tab could be blocked.
    options.add_experimental_option('excludeSwitches', ['disable-popup-blocking'])
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    return webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)

