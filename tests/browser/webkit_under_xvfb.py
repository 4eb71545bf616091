"""WebKitGTK's MiniBrowser driven through WebKitWebDriver by Debian's selenium, in an Xvfb of its
own: WebKitGTK has no headless mode."""

import os
import signal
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


# WebKitWebDriver picks a free port for the browser's inspector and hands it to the browser, which
# binds it a moment later: another case's server may take it first. The browser then says
# "Address already in use" and the driver waits for it for ever; a session that has not begun by
# this time is begun again, with a new browser.
SESSION_TRIES = 3
SESSION_START_SECONDS = 30


def new_session(options):
    """A driver whose session has begun, its WebKitWebDriver kept for stop()."""
    from selenium import webdriver
    from selenium.webdriver.remote.remote_connection import RemoteConnection
    from selenium.webdriver.webkitgtk.service import Service
    for attempt in range(SESSION_TRIES):
        service = Service('/usr/bin/WebKitWebDriver')
        service.start()
        RemoteConnection.set_timeout(SESSION_START_SECONDS)
        try:
            driver = webdriver.Remote(command_executor=service.service_url, options=options)
        except Exception:
            stop_service(service)
            if attempt == SESSION_TRIES - 1:
                raise
            continue
        finally:
            RemoteConnection.reset_timeout()
        driver.service = service
        return driver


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
        driver = new_session(options)
        driver.xvfb = server
        driver.set_window_size(*window)
        return driver
    except BaseException:
        if driver:
            stop_session(driver)
        server.kill()
        server.wait()
        raise


def stop_service(service):
    """WebKitWebDriver and the browser it started, which would outlive it."""
    pid = service.process.pid
    try:
        with open(f'/proc/{pid}/task/{pid}/children') as listed:
            children = [int(child) for child in listed.read().split()]
    except OSError:
        children = []
    for child in children:
        try:
            os.kill(child, signal.SIGKILL)
        except ProcessLookupError:
            pass
    service.stop()


def stop_session(driver):
    try:
        driver.quit()
    finally:
        stop_service(driver.service)


def stop(driver):
    try:
        stop_session(driver)
    finally:
        driver.xvfb.kill()
        driver.xvfb.wait()
