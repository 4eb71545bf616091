"""A headless Firefox ESR driven through WebDriver BiDi by firefox_driver.js, with puppeteer-core from
the node_modules that SEASIDE_NODE_MODULES names (scripts/install-browser-driver.sh installs it
there from this folder's package-lock.json). Its driver answers the few calls of selenium's that
the browser cases make."""

import base64
import json
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
FIREFOX = '/usr/bin/firefox-esr'


class Driver:
    """The Node driver's process, and selenium's names for what it does."""

    def __init__(self, profile, window, ratio, touch_screen):
        modules = os.environ.get('SEASIDE_NODE_MODULES', '')
        if not os.path.isdir(os.path.join(modules, 'puppeteer-core')):
            raise RuntimeError('no puppeteer-core in %s: scripts/install-browser-driver.sh installs it' % modules)
        environment = dict(os.environ, NODE_PATH=modules)
        self.process = subprocess.Popen(['node', os.path.join(HERE, 'firefox_driver.js')], env=environment,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.switch_to = self  # driver.switch_to.window(handle), as selenium has it
        try:
            self.call('start', profile=profile, window=list(window), ratio=ratio, executable=FIREFOX,
                      touch_screen=touch_screen)
        except BaseException:
            self.quit()
            raise

    def call(self, op, **arguments):
        self.process.stdin.write(json.dumps(dict(arguments, op=op)) + '\n')
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError('the Firefox driver ended during %s' % op)
        answer = json.loads(line)
        if 'error' in answer:
            raise RuntimeError('Firefox, %s: %s' % (op, answer['error']))
        return answer['value']

    def get(self, url):
        self.call('get', url=url)

    def execute_script(self, body, *args):
        return self.call('script', body=body, args=list(args))

    def get_screenshot_as_png(self):
        return base64.b64decode(self.call('screenshot'))

    @property
    def window_handles(self):
        return self.call('tabs')

    @property
    def current_window_handle(self):
        return self.call('current')

    @property
    def current_url(self):
        return self.call('url')

    def window(self, handle):
        self.call('switch', handle=handle)

    def buttons_named(self, name):
        """The attributes of each button that the browser's accessibility tree names so."""
        return self.call('buttons_named', name=name)

    def set_window_size(self, width, height):
        self.call('resize', width=width, height=height)

    def quit(self):
        if self.process.poll() is None:
            try:
                self.process.stdin.close()
                self.process.wait(timeout=20)
            except (OSError, subprocess.TimeoutExpired):
                self.process.kill()
                self.process.wait()


def start(profile, window, ratio, touch_screen=False):
    """A fresh Firefox with its profile in that folder, a window of that size in CSS pixels, and that
    many device pixels to one; with a touch screen's coarse pointer where asked."""
    return Driver(profile, window, ratio, touch_screen)


def press(driver, kind, key):
    driver.call('key', kind=kind, key=key)

