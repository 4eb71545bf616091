"""WebKitGTK's MiniBrowser driven through WebKitWebDriver by Debian's selenium, in an Xvfb of its
own: WebKitGTK has no headless mode."""

import os
import subprocess

MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser'


def xvfb():
    """An Xvfb on a display number of its own choosing, large enough for the cases' windows at 2 × and
    a phone's at 3 ×."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(['Xvfb', '-displayfd', str(write_end), '-screen', '0', '2800x2800x24', '-nolisten', 'tcp'],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as told:
        number = told.readline().strip()
    if not number:
        server.kill()
        server.wait()
        raise RuntimeError('Xvfb did not start')
    return server, ':' + number


def start(profile, window, ratio):
    """A fresh MiniBrowser, a window of that size in CSS pixels, and that many device pixels to one:
    GTK's own scale, which WebKit takes as the device's."""
    from selenium import webdriver
    server, display = xvfb()
    driver = None
    try:
        # WebKitWebDriver hands its environment on to the browser; a case has a process of its own.
        # Skia paints on the CPU: its GPU painting over the Xvfb's software GL at times ends the web
        # process on a loaded machine ("Unable to load module sksl_gpu"); the page draws the same.
        os.environ.update(DISPLAY=display, GDK_SCALE=str(ratio), XDG_CACHE_HOME=profile, XDG_DATA_HOME=profile,
                          WEBKIT_SKIA_ENABLE_CPU_RENDERING='1')
        options = webdriver.WebKitGTKOptions()
        options.binary_location = MINIBROWSER
        options.add_argument('--automation')
        driver = webdriver.WebKitGTK(executable_path='/usr/bin/WebKitWebDriver', options=options)
        driver.xvfb = server
        driver.set_window_size(*window)
        return driver
    except BaseException:
        if driver:
            driver.quit()
        server.kill()
        server.wait()
        raise


def stop(driver):
    try:
        driver.quit()
    finally:
        driver.xvfb.kill()
        driver.xvfb.wait()
