#!/usr/bin/python3
"""The page's figures beside the plain page's (bench/plain_page/, which draws the three pictures
whole on every animation frame) and a floor's (bench/timer_page/: the background drawn once, then
an 18 ms timer that does nothing), side by side in one run, each page served on 127.0.0.1 with the
committed pictures by scripts/serve-web.sh's server (compressed where the browser accepts it: with
Brotli where the folder holds Brotli copies, as scripts/build-web.sh makes them for the page; the
plain page is measured both without them, as written by hand, and with them) to a fresh headless
Chromium of its own, in turns:

  - the bytes the page loads, the pictures apart from the rest, as sent (compressed) and as files;
  - the bytes the server sends at a first visit and at a second, the browser's cache and the page's
    worker, where it has one, kept between them;
  - the time from navigation to the first frame shown, the median of several loads with the cache
    off and no worker: the first animation frame whose canvas holds anything but black, seen by a
    script that Chromium runs before the page's own; at full speed, and on lines that Chromium's
    DevTools throttle to 1.5 Mbit/s and to 400 kbit/s, with 40 ms of latency;
  - the CPU time of Chromium's renderer and GPU processes over 10 s with no key pressed, and over
    10 s of the ship steered up and down, in a window of 800 x 600 (the scene at 1 x); and over
    10 s with no key pressed in one of 1400 x 900 (the scene at 2 x).

    measure_web.py PAGE_FOLDER [ROUNDS]

bench/measure_web.sh builds the page and runs this with Debian's python3, which has selenium.
"""

import functools
import glob
import http.server
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(SOURCE, 'tests', 'browser'))
sys.path.insert(0, os.path.join(SOURCE, 'scripts'))
import headless_chromium  # noqa: E402
import page_server  # noqa: E402

LOADS = 5
SPAN = 10.0
# Seconds from the last load to the first span: the page's line of how to steer has gone by then.
SETTLE = 7.0

# Notes the time of the first animation frame at which the scene's canvas holds a pixel other than
# black at its centre; it copies that pixel out without touching the canvas's own context.
FIRST_FRAME_WATCH = """
(() => {
  const probe = document.createElement('canvas');
  probe.width = probe.height = 1;
  const context = probe.getContext('2d', {willReadFrequently: true});
  function look() {
    const scene = document.getElementById('scene');
    if (scene && scene.width > 0) {
      context.clearRect(0, 0, 1, 1);
      context.drawImage(scene, scene.width >> 1, scene.height >> 1, 1, 1, 0, 0, 1, 1);
      const [r, g, b, a] = context.getImageData(0, 0, 1, 1).data;
      if (a > 0 && (r || g || b)) {
        window.firstFrameAt = performance.now();
        return;
      }
    }
    requestAnimationFrame(look);
  }
  requestAnimationFrame(look);
})();
"""

# Counts the animation frames in which the page puts pixels on its canvas.
FRAME_COUNT = """
(() => {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  window.framesPut = new Set();
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    framesPut.add(document.timeline.currentTime);
    return put.apply(this, args);
  };
})();
"""

LOADED_BYTES = """
const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
const bytes = {pictures: 0, rest: 0, 'pictures as files': 0, 'rest as files': 0, 'before first frame': 0};
for (const e of entries) {
  const kind = new URL(e.name).pathname.endsWith('.bmp') ? 'pictures' : 'rest';
  bytes[kind] += e.encodedBodySize;
  bytes[kind + ' as files'] += e.decodedBodySize;
  if (e.responseEnd <= window.firstFrameAt) bytes['before first frame'] += e.encodedBodySize;
}
return bytes;
"""

# Chromium's DevTools throttling of a slow line: 1.5 Mbit/s each way, 40 ms of latency.
SLOW_LINE = {'offline': False, 'latency': 40, 'downloadThroughput': 1.5e6 / 8, 'uploadThroughput': 1.5e6 / 8}
SLOWER_LINE = {'offline': False, 'latency': 40, 'downloadThroughput': 400e3 / 8, 'uploadThroughput': 400e3 / 8}
FULL_SPEED = {'offline': False, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1}


def descendants(root):
    children = {}
    for name in os.listdir('/proc'):
        if name.isdigit():
            try:
                with open('/proc/%s/stat' % name) as stat:
                    parent = int(stat.read().rsplit(')', 1)[1].split()[1])
            except OSError:
                continue
            children.setdefault(parent, []).append(int(name))
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo += children.get(pid, [])
    return found


def process_type(pid):
    # Chromium's child processes write their arguments over their first, blank-separated.
    try:
        with open('/proc/%d/cmdline' % pid, 'rb') as cmdline:
            found = re.search(rb'--type=([\w-]+)', cmdline.read())
    except OSError:
        return None
    return found and found.group(1).decode()


def run_time(pid):
    """Nanoseconds the process has run, all its threads together."""
    total = 0
    try:
        for task in os.listdir('/proc/%d/task' % pid):
            with open('/proc/%d/task/%s/schedstat' % (pid, task)) as schedstat:
                total += int(schedstat.read().split()[0])
    except OSError:
        pass
    return total


def cpu_shares(driver, during):
    """The shares of one core that the renderer processes and the GPU process take while during() runs."""
    kinds = {'renderer': [], 'gpu-process': []}
    for pid in descendants(driver.service.process.pid):
        kinds.get(process_type(pid), []).append(pid)
    before = {kind: sum(run_time(pid) for pid in pids) for kind, pids in kinds.items()}
    start = time.monotonic()
    during()
    elapsed = time.monotonic() - start
    return {kind: (sum(run_time(pid) for pid in pids) - before[kind]) / 1e9 / elapsed for kind, pids in kinds.items()}


def idle():
    time.sleep(SPAN)


def steered(driver):
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys

    def run():
        end = time.monotonic() + SPAN
        ways = (Keys.ARROW_UP, Keys.ARROW_DOWN)
        turn = 0
        while time.monotonic() < end:
            ActionChains(driver).key_down(ways[turn % 2]).perform()
            time.sleep(min(1.25, max(0.0, end - time.monotonic())))
            ActionChains(driver).key_up(ways[turn % 2]).perform()
            turn += 1
    return run


class CountingHandler(page_server.QuietPageHandler):
    """The page's server, counting every byte it sends."""
    sent = [0]

    def setup(self):
        super().setup()
        write, sent = self.wfile.write, self.sent

        class Counted:
            def write(self, data):
                sent[0] += len(data)
                return write(data)

            def __getattr__(self, name):
                return getattr(self.inner, name)
        counted = Counted()
        counted.inner = self.wfile
        self.wfile = counted


def serve_counting(folder):
    handler = type('Handler', (CountingHandler,), {'sent': [0]})
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(handler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def wait_for_first_frame(driver, address):
    deadline = time.monotonic() + 30
    while driver.execute_script('return window.firstFrameAt') is None:
        if time.monotonic() > deadline:
            raise RuntimeError('no first frame on ' + address)
        time.sleep(0.05)
    return driver.execute_script('return window.firstFrameAt')


# Waits for the page's worker, where it has one, to have kept what it keeps.
WORKER_READY = """
return navigator.serviceWorker.getRegistration().then(r => r ? navigator.serviceWorker.ready.then(() => true) : false);
"""


def visits(driver, address, server):
    """The bytes the server sends at a first visit and at a second, each until the first frame and the
    page's worker has settled."""
    sent = []
    for _ in range(2):
        before = server.RequestHandlerClass.func.sent[0]
        driver.get(address)
        wait_for_first_frame(driver, address)
        time.sleep(2)
        driver.execute_script(WORKER_READY)
        time.sleep(0.5)
        sent.append(server.RequestHandlerClass.func.sent[0] - before)
    return sent


def first_frames(driver, address, line):
    """The median time to the first frame over LOADS loads with the cache off, on that line."""
    driver.execute_cdp_cmd('Network.emulateNetworkConditions', line)
    times = []
    for _ in range(LOADS):
        driver.get(address)
        times.append(wait_for_first_frame(driver, address))
    driver.execute_cdp_cmd('Network.emulateNetworkConditions', FULL_SPEED)
    return statistics.median(times)


def measure(address, folder, server):
    driver = headless_chromium.start(folder)
    try:
        driver.execute_cdp_cmd('Network.enable', {})
        driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': FIRST_FRAME_WATCH + FRAME_COUNT})
        first, second = visits(driver, address, server)
        # Every load a first visit from here on.
        driver.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': True})
        driver.execute_cdp_cmd('Network.setBypassServiceWorker', {'bypass': True})
        figures = {'first visit': first, 'second visit': second,
                   'first frame, slow line': first_frames(driver, address, SLOW_LINE),
                   'first frame, slower line': first_frames(driver, address, SLOWER_LINE),
                   'first frame': first_frames(driver, address, FULL_SPEED)}
        figures.update(driver.execute_script(LOADED_BYTES))
        time.sleep(SETTLE)
        for span, during in (('idle', idle), ('steered', steered(driver))):
            frames_before = driver.execute_script('return framesPut.size')
            shares = cpu_shares(driver, during)
            figures[span + ', frames put a second'] = (driver.execute_script('return framesPut.size') - frames_before) / SPAN
            figures[span] = shares['renderer'] + shares['gpu-process']
            figures[span + ', renderer'] = shares['renderer']
            figures[span + ', GPU'] = shares['gpu-process']
    finally:
        driver.quit()
    # The scene at twice its size.
    driver = headless_chromium.start(folder + '-2x', window=(1400, 900))
    try:
        driver.get(address)
        time.sleep(SETTLE)
        shares = cpu_shares(driver, idle)
        figures['idle at 2x'] = shares['renderer'] + shares['gpu-process']
    finally:
        driver.quit()
    return figures


def sites(page, work):
    found = {'page': page}
    for name, folder in (('plain page', 'plain_page'), ('plain page, Brotli', 'plain_page'),
                         ('timer floor', 'timer_page'), ('frame probe', 'frame_probe')):
        site = os.path.join(work, name.replace(' ', '-').replace(',', ''))
        os.mkdir(site)
        shutil.copy(os.path.join(SOURCE, 'bench', folder, 'index.html'), site)
        for picture in ('background.bmp', 'goodship.bmp', 'lollipop.bmp'):
            shutil.copy(os.path.join(SOURCE, 'assets', picture), site)
        # The plain page as the server would send it had it Brotli copies as the page has.
        if name.endswith('Brotli'):
            for file in glob.glob(os.path.join(site, '*')):
                subprocess.run(['brotli', '--best', '--keep', file], check=True)
                shutil.copystat(file, file + '.br')
        found[name] = site
    return found


# The probe presents as many frames a second as the page did in the same round, each a square of
# one pixel (Chromium's own cost of a frame), or of the 200 x 250 a bobbing picture's rectangles take.
PROBES = {'frame probe, 1 pixel': 1, 'frame probe, 200 x 250 pixels': 225}


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    rounds = int(argv[2]) if len(argv) == 3 else 3
    work = tempfile.mkdtemp(prefix='seaside-web-figures-')
    try:
        both = sites(argv[1], work)
        servers = {name: serve_counting(site) for name, site in both.items()}
        figures = {name: [] for name in list(both)[:4] + list(PROBES)}
        try:
            for r in range(rounds):
                for name in figures:
                    server = servers[name if name in servers else 'frame probe']
                    address = 'http://127.0.0.1:%d/' % server.server_port
                    if name in PROBES:
                        address += '?frames=%.1f&side=%d' % (figures['page'][-1]['idle, frames put a second'],
                                                             PROBES[name])
                    profile = os.path.join(work, 'profile-%d-%s' % (r, name.replace(' ', '-').replace(',', '')))
                    figures[name].append(measure(address, profile, server))
        finally:
            for server in servers.values():
                server.shutdown()
    finally:
        shutil.rmtree(work, ignore_errors=True)

    def median(name, key):
        return statistics.median(f[key] for f in figures[name])

    rows = [('bytes loaded beside the pictures, sent', 'rest', '%.0f'),
            ('bytes loaded beside the pictures, as files', 'rest as files', '%.0f'),
            ('bytes of the pictures, sent', 'pictures', '%.0f'),
            ('bytes of the pictures, as files', 'pictures as files', '%.0f'),
            ('bytes loaded before the first frame, sent', 'before first frame', '%.0f'),
            ('bytes sent at a first visit, until the first frame and the worker settled', 'first visit', '%.0f'),
            ('bytes sent at a second visit, likewise', 'second visit', '%.0f'),
            ('navigation to first frame, ms', 'first frame', '%.1f'),
            ('navigation to first frame at 1.5 Mbit/s and 40 ms, ms', 'first frame, slow line', '%.1f'),
            ('navigation to first frame at 400 kbit/s and 40 ms, ms', 'first frame, slower line', '%.1f')]
    for span in ('idle', 'steered'):
        rows += [('CPU %s, renderer + GPU, %% of a core' % span, span, '%.1f'),
                 ('CPU %s, renderer, %% of a core' % span, span + ', renderer', '%.1f'),
                 ('CPU %s, GPU process, %% of a core' % span, span + ', GPU', '%.1f')]
    rows.append(('CPU idle at 2 x, renderer + GPU, % of a core', 'idle at 2x', '%.1f'))
    rows.append(('frames put a second, idle', 'idle, frames put a second', '%.1f'))
    print('%d rounds, each page in a fresh headless Chromium; medians\n' % rounds)
    print('| | page | plain page | page / plain | plain page, Brotli | page / that | timer floor |')
    print('|---|---:|---:|---:|---:|---:|---:|')
    for label, key, form in rows:
        scale = 100 if key.startswith(('idle', 'steered')) and 'frames' not in key else 1
        page, plain, brotli, floor = (median(name, key) * scale
                                      for name in ('page', 'plain page', 'plain page, Brotli', 'timer floor'))
        ratio, brotli_ratio = (page / peer if peer else float('nan') for peer in (plain, brotli))
        print('| %s | %s | %s | %.2f | %s | %.2f | %s |' % (label, form % page, form % plain, ratio, form % brotli,
                                                          brotli_ratio, form % floor))
    print('\nThe probes, idle, each presenting the frames a second that the page did in its round:\n')
    print('| | renderer + GPU, % of a core | / plain page | / page |')
    print('|---|---:|---:|---:|')
    for name in PROBES:
        probe, plain, page = (median(n, 'idle') * 100 for n in (name, 'plain page', 'page'))
        print('| %s | %.1f | %.2f | %.2f |' % (name, probe, probe / plain, probe / page))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
