#!/usr/bin/python3
"""The page's figures beside the plain page's (bench/plain_page/, which draws the three pictures
whole on every animation frame) and a floor's (bench/timer_page/: the background drawn once, then
an 18 ms timer that does nothing), side by side in one run, each page served on 127.0.0.1 with the
committed pictures to a fresh headless Chromium of its own, in turns:

  - the bytes the page loads, the pictures apart from the rest;
  - the time from navigation to the first frame shown, the median of several loads with the cache
    off: the first animation frame whose canvas holds anything but black, seen by a script that
    Chromium runs before the page's own;
  - the CPU time of Chromium's renderer and GPU processes over 10 s with no key pressed, and over
    10 s of the ship steered up and down.

    measure_web.py PAGE_FOLDER [ROUNDS]

bench/measure_web.sh builds the page and runs this with Debian's python3, which has selenium.
"""

import os
import re
import shutil
import statistics
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(SOURCE, 'tests', 'browser'))
import headless_chromium  # noqa: E402
import case_server  # noqa: E402

LOADS = 5
SPAN = 10.0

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

LOADED_BYTES = """
const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
let pictures = 0, rest = 0;
for (const e of entries) {
  if (new URL(e.name).pathname.endsWith('.bmp')) pictures += e.encodedBodySize; else rest += e.encodedBodySize;
}
return [pictures, rest];
"""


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


def measure(site, folder):
    server, address = case_server.serve(site)
    driver = headless_chromium.start(folder)
    try:
        driver.execute_cdp_cmd('Network.enable', {})
        driver.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': True})
        driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': FIRST_FRAME_WATCH})
        first_frames = []
        for _ in range(LOADS):
            driver.get(address)
            deadline = time.monotonic() + 20
            while driver.execute_script('return window.firstFrameAt') is None:
                if time.monotonic() > deadline:
                    raise RuntimeError('no first frame on ' + address)
                time.sleep(0.05)
            first_frames.append(driver.execute_script('return window.firstFrameAt'))
        loaded = driver.execute_script(LOADED_BYTES)
        time.sleep(2)
        figures = {'first frame': statistics.median(first_frames), 'pictures': loaded[0], 'rest': loaded[1]}
        for span, during in (('idle', idle), ('steered', steered(driver))):
            shares = cpu_shares(driver, during)
            figures[span] = shares['renderer'] + shares['gpu-process']
            figures[span + ', renderer'] = shares['renderer']
            figures[span + ', GPU'] = shares['gpu-process']
        return figures
    finally:
        driver.quit()
        server.shutdown()


def sites(page, work):
    found = {'page': page}
    for name, folder in (('plain page', 'plain_page'), ('timer floor', 'timer_page')):
        site = os.path.join(work, folder)
        os.mkdir(site)
        shutil.copy(os.path.join(SOURCE, 'bench', folder, 'index.html'), site)
        for picture in ('background.bmp', 'goodship.bmp', 'lollipop.bmp'):
            shutil.copy(os.path.join(SOURCE, 'assets', picture), site)
        found[name] = site
    return found


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    rounds = int(argv[2]) if len(argv) == 3 else 3
    work = tempfile.mkdtemp(prefix='seaside-web-figures-')
    try:
        both = sites(argv[1], work)
        figures = {name: [] for name in both}
        for r in range(rounds):
            for name, site in both.items():
                profile = os.path.join(work, 'profile-%d-%s' % (r, name.replace(' ', '-')))
                figures[name].append(measure(site, profile))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    def median(name, key):
        return statistics.median(f[key] for f in figures[name])

    rows = [('bytes loaded beside the pictures', 'rest', '%.0f'), ('bytes of the pictures', 'pictures', '%.0f'),
            ('navigation to first frame, ms', 'first frame', '%.1f')]
    for span in ('idle', 'steered'):
        rows += [('CPU %s, renderer + GPU, %% of a core' % span, span, '%.1f'),
                 ('CPU %s, renderer, %% of a core' % span, span + ', renderer', '%.1f'),
                 ('CPU %s, GPU process, %% of a core' % span, span + ', GPU', '%.1f')]
    print('%d rounds, each page in a fresh headless Chromium; medians\n' % rounds)
    print('| | page | plain page | page / plain | timer floor |')
    print('|---|---:|---:|---:|---:|')
    for label, key, form in rows:
        scale = 100 if key.startswith(('idle', 'steered')) else 1
        page, plain, floor = (median(name, key) * scale for name in ('page', 'plain page', 'timer floor'))
        ratio = page / plain if plain else float('nan')
        print('| %s | %s | %s | %.2f | %s |' % (label, form % page, form % plain, ratio, form % floor))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
