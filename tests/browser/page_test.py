#!/usr/bin/python3
"""The page in a browser, driven through WebDriver as a person drives it: in Chromium, Firefox ESR
or WebKit (engines.py).

Each case serves a copy of the built page from a folder of its own on 127.0.0.1, with the window
cases' pictures, whose every pixel says where it belongs, and watches the page through screenshots,
which are in device pixels: page_frames judges each one as the window cases judge the window.

    page_test.py [--engine E] PAGE_FOLDER PAGE_FRAMES --list   the cases' names, one a line
    page_test.py [--engine E] PAGE_FOLDER PAGE_FRAMES CASE     runs one case in that engine (chromium,
        firefox or webkit; chromium when not named); its status says how it went: 0 passed,
        1 failed, 77 skipped, as the engine cannot do what the case needs

Run it with Debian's python3, which has the selenium that scripts/install-deps.sh installs.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import engines
import page_console
import case_server

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENE_WIDTH, SCENE_HEIGHT = 550, 316


def video_address():
    with open(os.path.join(SOURCE, 'scene', 'scene_constants.h')) as header:
        return re.search(r'video_command\[\] = "start ([^"]+)"', header.read()).group(1)


class CaseFailed(Exception):
    pass


class CaseSkipped(Exception):
    pass


SKIPPED = 77


def corners_around(x, y):
    """Where the bobbing may draw a picture whose base is (x, y): 5 columns and 10 rows either side."""
    return (x - 5, y - 10, x + 5, y + 10)


SHIP_START = corners_around(60, 110)
LOLLIPOP = corners_around(400, 100)


def describe_range(r):
    return 'x %d..%d, y %d..%d' % (r[0], r[2], r[1], r[3])


def within(corner, r):
    return corner is not None and r[0] <= corner[0] <= r[2] and r[1] <= corner[1] <= r[3]


class Frame:
    """One screenshot as page_frames judged it, with where the page put its canvas."""

    def __init__(self, png, placement, judged):
        self.png = png
        self.placement = placement
        self.layout = placement['why'] or judged['layout']
        self.ship = judged['ship']
        self.lollipop = judged['lollipop']
        self.scene = judged['scene']
        # How many pixels of the line and of each control are not black.
        self.lit = judged['lit']


def scene_difference(f):
    if f.layout:
        return 'the canvas is not laid out as it should be: ' + f.layout
    return f.scene and 'the frame is not one of the scene: ' + f.scene


def ship_within(f, r):
    if within(f.ship, r):
        return ''
    return 'the ship is %s, not within %s' % ('drawn at %s' % (f.ship,) if f.ship else 'not seen', describe_range(r))


def lollipop_within(f, r):
    if within(f.lollipop, r):
        return ''
    return 'the lollipop is %s, not within %s' % (
        'drawn at %s' % (f.lollipop,) if f.lollipop else 'not seen', describe_range(r))


def first_unmet(*reasons):
    return next((why for why in reasons if why), '')


# Where the page put its canvas, in device pixels, and what the fitting rule wants there: the
# largest whole factor at which the scene fits the page, centred. The page's line, when it shows,
# lies over the black around the scene.
PLACEMENT = """
const canvas = document.getElementById('scene');
const box = canvas.getBoundingClientRect();
const ratio = devicePixelRatio;
const line = document.getElementById('message').getBoundingClientRect();
const edges = r => [r.left, r.top, r.right, r.bottom].map(edge => Math.round(edge * ratio));
const controls = document.getElementById('controls');
return {page: [innerWidth * ratio, innerHeight * ratio], store: [canvas.width, canvas.height],
        box: [box.left * ratio, box.top * ratio, box.width * ratio, box.height * ratio],
        line: edges(line),
        controls: !controls || controls.hidden ? [] :
            [...controls.querySelectorAll('button')].map(b => edges(b.getBoundingClientRect()))};
"""


def placement_fault(p):
    width, height = p['page']
    factor = max(1, min(int(width // SCENE_WIDTH), int(height // SCENE_HEIGHT)))
    left, top, box_width, box_height = p['box']
    p['factor'] = factor
    wanted = [SCENE_WIDTH * factor, SCENE_HEIGHT * factor]
    if p['store'] != wanted:
        return 'its backing store is %s, not the scene at %d times: %s' % (p['store'], factor, wanted)
    if [box_width, box_height] != wanted:
        return 'it covers %s device pixels, not its backing store\'s %s' % ([box_width, box_height], wanted)
    if left != int(left) or top != int(top):
        return 'it starts between device pixels, at (%s, %s)' % (left, top)
    if abs(left - (width - wanted[0]) / 2) > 1 or abs(top - (height - wanted[1]) / 2) > 1:
        return 'it is not centred in %s x %s: at (%d, %d)' % (width, height, left, top)
    return ''


class PageRun:
    """A served copy of the page, a browser on it, and the ways to watch and drive it."""

    # The window's default leaves a page of 800 x 457 CSS pixels in Chromium, 800 x 515 in Firefox, an
    # odd height: a page centred without rounding to whole device pixels would blur every edge of the
    # scene's pixels.
    def __init__(self, engine, page, frames_tool, name, pictures='standard', window=(800, 600), ratio=1,
                 before_page='', placement=placement_fault, serving=None):
        self.engine = engine
        self.name = name
        # How the canvas must be placed on the page; pages with more than the line have other rules.
        self.placement_fault = placement
        self.judge = self.server = self.driver = None
        self.folder = tempfile.mkdtemp(prefix='seaside-page-')
        try:
            self.start(page, frames_tool, pictures, window, ratio, before_page, serving or {})
        except BaseException:
            self.close()
            raise

    def start(self, page, frames_tool, pictures, window, ratio, before_page, serving):
        self.site = os.path.join(self.folder, 'site')
        shutil.copytree(page, self.site)
        # "standard": the suite's pictures; "real": the page's own; "missing:" with the names left out.
        self.buffers = pictures
        if pictures != 'real':
            subprocess.run([frames_tool, 'pictures', self.site], check=True)
            for missing in pictures.partition(':')[2].split(','):
                if missing:
                    os.remove(os.path.join(self.site, missing))
        self.judge = subprocess.Popen([frames_tool, 'judge'], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

        # Counts the times the page loses the focus or is hidden, as a tab opened in front of it makes it:
        # a headless Firefox gives no window the focus, and hides the page.
        counting = """
            const lost = () => { window.focusLosses = (window.focusLosses || 0) + 1; };
            addEventListener('blur', lost);
            document.addEventListener('visibilitychange', () => { if (document.hidden) lost(); });"""
        # How the server treats some files (case_server.serve's held_back and retyped): the files held
        # back are answered once the case calls let_through().
        self.server, self.address = case_server.serve(self.site, counting + page_console.KEEPER + before_page,
                                                      **serving)
        self.driver = self.start_browser(os.path.join(self.folder, 'profile'), window, ratio)
        self.console = []
        self.shots = 0

    def start_browser(self, profile, window, ratio):
        return self.engine.start(profile, window, ratio)

    def let_through(self):
        self.server.let_through.set()

    def close(self):
        try:
            if self.driver:
                self.engine.stop(self.driver)
        finally:
            if self.server:
                self.server.let_through.set()
                self.server.shutdown()
            if self.judge:
                self.judge.stdin.close()
                self.judge.wait()
            shutil.rmtree(self.folder, ignore_errors=True)

    def open(self):
        self.driver.get(self.address)
        self.scene_tab = self.driver.current_window_handle

    def back_to_the_scene(self):
        """Once the video's tab has taken the focus, brings the scene's tab to the front again."""
        deadline = time.monotonic() + 10
        while not self.driver.execute_script('return window.focusLosses'):
            if time.monotonic() > deadline:
                self.fail('the video tab never took the focus')
            time.sleep(0.05)
        self.driver.switch_to.window(self.scene_tab)

    # What the page shows.

    def look(self):
        # The page's line and controls are judged where they were when the screenshot was taken: a
        # line that comes, goes or changes in between (the hint's six seconds end at any moment) has
        # the screenshot taken again.
        placement = self.driver.execute_script(PLACEMENT)
        for _ in range(5):
            png = self.driver.get_screenshot_as_png()
            before, placement = placement, self.driver.execute_script(PLACEMENT)
            if placement == before:
                break
        placement['why'] = self.placement_fault(placement)
        self.shots += 1
        shot = os.path.join(self.folder, 'shot-%d.png' % (self.shots % 2))
        with open(shot, 'wb') as out:
            out.write(png)
        left, top = placement['box'][:2]
        # A control's rounded corners may tint one device pixel beyond its box (Firefox's do).
        parts = placement['line'] + [edge + grow for control in placement['controls']
                                     for edge, grow in zip(control, (-1, -1, 1, 1))]
        self.judge.stdin.write('%s %d %d %d %s %s\n' % (
            shot, placement['factor'], left, top, self.buffers, ' '.join('%d' % edge for edge in parts)))
        self.judge.stdin.flush()
        answer = self.judge.stdout.readline()
        if not answer:
            raise CaseFailed('page_frames gave no answer')
        return Frame(png, placement, json.loads(answer))

    def wait_for(self, what, unmet, timeout=20):
        deadline = time.monotonic() + timeout
        while True:
            f = self.look()
            why = unmet(f)
            if not why:
                return f
            if time.monotonic() > deadline:
                self.fail('no %s within %d s: %s' % (what, timeout, why), f)

    def wait_for_scene(self):
        return self.wait_for('scene', lambda f: first_unmet(scene_difference(f), ship_within(f, SHIP_START),
                                                            lollipop_within(f, LOLLIPOP)))

    def watch_frames(self, changes, test, timeout=20):
        """Watches until the scene has visibly changed this many times, every frame passing the test."""
        deadline = time.monotonic() + timeout
        last = None
        while changes > 0:
            f = self.look()
            why = test(f)
            if why:
                self.fail(why, f)
            if last is not None and f.png != last:
                changes -= 1
            last = f.png
            if time.monotonic() > deadline:
                self.fail('the scene changed %d times too few within %d s' % (changes, timeout), f)

    def ended(self):
        """'' once the page's line says that the scene has ended, else what it says: until the page has
        taken Escape, it may still show the line that tells how to steer."""
        said = self.message()
        if said and said['text'].startswith('The scene has ended.'):
            return ''
        return 'the page says %s' % (repr(said['text']) if said else 'nothing')

    def message(self):
        """The page's line and its link's address, or None when it is hidden."""
        return self.driver.execute_script("""
            const p = document.getElementById('message');
            if (!p || p.hidden || getComputedStyle(p).display === 'none' || !p.textContent.trim()) return null;
            const links = [...p.querySelectorAll('a')].map(a => [a.id, a.href]);
            return {text: p.textContent.trim(), links: links};""")

    def tabs(self):
        return len(self.driver.window_handles)

    def console_errors(self):
        self.console += self.engine.console(self.driver)
        missing = ['/' + name for name in self.buffers.partition(':')[2].split(',') if name]
        return [entry['message'] for entry in self.console if entry['level'] in ('SEVERE', 'WARNING') and
                not any(re.match(r'\S+%s - Failed to load resource(: .* 404\b|$)' % re.escape(name), entry['message'])
                        for name in missing)]

    def fail(self, why, last=None):
        if last is not None:
            kept = os.path.abspath('page_test-%s-%s.png' % (self.engine.name, self.name))
            with open(kept, 'wb') as out:
                out.write(last.png)
            why += ' (the last screenshot: %s)' % kept
        raise CaseFailed(why)

    def needs(self, what):
        """Skips the case, saying why, where the engine cannot do what it needs."""
        if what in self.engine.lacks:
            raise CaseSkipped(self.engine.lacks[what])

    # The keyboard: through WebDriver, trusted as a person's keys, or made by a script of the page's,
    # which no browser takes as a person's act.

    def hold(self, key):
        self.engine.press(self.driver, 'keyDown', key)

    def let_go(self, key):
        self.engine.press(self.driver, 'keyUp', key)

    def tap(self, key):
        self.hold(key)
        self.let_go(key)

    def scripted_key(self, kind, code):
        self.driver.execute_script("""
            (document.activeElement || document.body).dispatchEvent(
                new KeyboardEvent(arguments[0], {code: arguments[1], key: arguments[1], bubbles: true}));""",
                                   kind, code)


def keys():
    from selenium.webdriver.common.keys import Keys
    return Keys


# The cases. Each takes a PageRun that has not yet opened the page.

def starts_with_a_frame_of_the_rules_and_bobs_within_its_range(run):
    run.open()
    run.wait_for_scene()
    ships, lollipops = set(), set()

    def bobbing(f):
        why = first_unmet(scene_difference(f), ship_within(f, SHIP_START), lollipop_within(f, LOLLIPOP))
        if not why:
            ships.add(tuple(f.ship))
            lollipops.add(tuple(f.lollipop))
        return why

    run.watch_frames(12, bobbing)
    if len(ships) < 2 or len(lollipops) < 2:
        run.fail('the pictures do not bob: the ship seen at %s, the lollipop at %s' % (ships, lollipops))


def arrow_case(key_name, limit):
    def case(run):
        key = getattr(keys(), key_name) if key_name.isupper() else key_name
        run.open()
        run.wait_for_scene()
        run.hold(key)
        at_limit = lambda f: first_unmet(ship_within(f, limit), scene_difference(f))
        # Past the video line the new tab takes the focus, and the arrow with it: pressed again,
        # it steers on.
        f = run.wait_for('ship at its limit, ' + describe_range(limit),
                         lambda f: '' if run.tabs() > 1 else at_limit(f))
        if at_limit(f):
            run.back_to_the_scene()
            run.let_go(key)
            run.hold(key)
        run.wait_for('ship at its limit, ' + describe_range(limit), at_limit)
        run.watch_frames(8, at_limit)
        run.let_go(key)
    return case


def sail_to_the_video_tab(run):
    """Opens the page and holds the right arrow until the ship's video tab has opened."""
    run.needs('tab_after_a_held_key')
    run.open()
    run.wait_for_scene()
    run.hold(keys().ARROW_RIGHT)
    run.wait_for('video tab', lambda f: '' if run.tabs() == 2 else 'the page has %d tabs' % run.tabs())


def opens_the_video_in_a_new_tab_once(run):
    Keys = keys()
    sail_to_the_video_tab(run)
    # The arrow is still held, but the page let it go when the new tab took the focus: back in
    # front, the ship stands, keeping to the 11 columns of its bobbing, well short of its limit.
    run.back_to_the_scene()
    columns = []

    def standing(f):
        if not f.ship:
            return 'the ship is not seen'
        columns.append(f.ship[0])
        if max(columns) - min(columns) > 10 or f.ship[0] >= 330:
            return 'the ship sails on by itself: seen at the columns %s' % columns
        return scene_difference(f)

    run.watch_frames(8, standing)
    run.let_go(Keys.ARROW_RIGHT)
    scene_tab = run.driver.current_window_handle
    video_tab = next(h for h in run.driver.window_handles if h != scene_tab)
    run.driver.switch_to.window(video_tab)
    opened = run.driver.current_url
    run.driver.switch_to.window(scene_tab)
    if opened != video_address():
        run.fail('the new tab went to %s, not %s' % (opened, video_address()))
    # Back across the line and over it again: no second tab, and no link.
    for key, past in ((Keys.ARROW_LEFT, lambda x: x < 260), (Keys.ARROW_RIGHT, lambda x: x > 300)):
        run.hold(key)
        run.wait_for('ship steered on', lambda f: '' if f.ship and past(f.ship[0]) else 'the ship is at %s' % (f.ship,))
        run.let_go(key)
    time.sleep(1)
    if run.tabs() != 2 or run.message() is not None:
        run.fail('after crossing the line again: %d tabs, the page says %s' % (run.tabs(), run.message()))


def shows_the_link_once_where_the_tab_is_blocked(run):
    run.open()
    run.wait_for_scene()
    run.scripted_key('keydown', 'ArrowRight')
    run.wait_for('link to the video', lambda f: '' if run.message() else 'the page shows no link')
    said = run.message()
    if said['links'] != [['video-link', video_address()]]:
        run.fail('the page shows the links %s, not the one to %s' % (said['links'], video_address()))
    # The scene goes on, the ship to its limit; crossing the line again shows no second link.
    at_limit = corners_around(351, 110)
    run.wait_for('ship at its limit', lambda f: first_unmet(ship_within(f, at_limit), scene_difference(f)))
    run.scripted_key('keyup', 'ArrowRight')
    for code, past in (('ArrowLeft', lambda x: x < 260), ('ArrowRight', lambda x: x > 300)):
        run.scripted_key('keydown', code)
        run.wait_for('ship steered on', lambda f: '' if f.ship and past(f.ship[0]) else 'the ship is at %s' % (f.ship,))
        run.scripted_key('keyup', code)
    time.sleep(1)
    if run.tabs() != 1 or run.message() != said:
        run.fail('after crossing the line again: %d tabs, the page says %s' % (run.tabs(), run.message()))


def ends_on_escape_and_keeps_the_last_frame(run):
    Keys = keys()
    run.open()
    run.wait_for_scene()
    run.tap(Keys.ESCAPE)
    run.wait_for('line saying the scene has ended', lambda f: run.ended())
    last = run.wait_for_scene()
    # The frame drawn just before Escape was taken may reach the canvas at the animation frame after.
    for _ in range(3):
        settled = run.wait_for_scene()
        if settled.png == last.png:
            break
        last = settled
    # The frames have stopped: neither the bobbing nor an arrow changes the canvas.
    run.hold(Keys.ARROW_LEFT)
    deadline = time.monotonic() + 1.5
    while time.monotonic() < deadline:
        f = run.look()
        if f.png != last.png:
            run.fail('the canvas changed after Escape', f)
    run.let_go(Keys.ARROW_LEFT)
    said = run.message()
    if said['links'] or 'ended' not in said['text'] or 'reload' not in said['text'].lower():
        run.fail('the line does not say that the scene has ended and to reload it: %s' % said)


def shows_the_buffers_of_the_pictures_there(run):
    run.open()
    has_ship = 'goodship.bmp' not in run.buffers
    run.wait_for('scene with magenta for the missing', lambda f: first_unmet(
        scene_difference(f), ship_within(f, SHIP_START) if has_ship else '',
        lollipop_within(f, LOLLIPOP) if 'lollipop.bmp' not in run.buffers else ''))


def steers_through_the_video_and_ends_unseen(run):
    Keys = keys()
    run.needs('tab_after_a_held_key')
    shows_the_buffers_of_the_pictures_there(run)
    run.hold(Keys.ARROW_RIGHT)
    run.wait_for('video tab', lambda f: '' if run.tabs() == 2 else 'the page has %d tabs' % run.tabs())
    run.back_to_the_scene()
    run.let_go(Keys.ARROW_RIGHT)
    run.tap(Keys.ESCAPE)
    run.wait_for('line saying the scene has ended', lambda f: run.ended())


def says_how_to_serve_it_when_opened_from_a_file(run):
    run.driver.get('file://' + os.path.join(run.site, 'index.html'))
    run.wait_for('message', lambda f: '' if run.message() else 'the page says nothing')
    if '127.0.0.1' not in run.message()['text'] and 'serve' not in run.message()['text']:
        run.fail('the page does not tell how to serve it: %s' % run.message())


def says_so_without_webassembly(run):
    run.open()
    run.wait_for('message', lambda f: '' if run.message() else 'the page says nothing')
    if 'WebAssembly' not in run.message()['text']:
        run.fail('the page does not name WebAssembly: %s' % run.message())


def fits_the_page(run):
    run.open()
    run.wait_for_scene()


def refits_when_the_window_grows(run):
    run.open()
    run.wait_for_scene()
    run.driver.set_window_size(1300, 900)
    run.wait_for('scene at twice its size', lambda f: first_unmet(
        '' if f.placement['factor'] == 2 else 'the page is not yet large enough for twice the scene',
        scene_difference(f), ship_within(f, SHIP_START), lollipop_within(f, LOLLIPOP)))


def shows_the_real_pictures(run):
    run.open()
    run.wait_for('scene of the real pictures', scene_difference)


def steered_through_the_video_and_ended(run):
    Keys = keys()
    sail_to_the_video_tab(run)
    run.let_go(Keys.ARROW_RIGHT)
    run.tap(Keys.ESCAPE)
    run.wait_for('line saying the scene has ended', lambda f: run.ended())


def arrow_cases():
    limits = {'up': corners_around(60, -100), 'down': corners_around(60, 137),
              'left': corners_around(0, 110), 'right': corners_around(351, 110)}
    # The keypad's keys as NumLock on and off makes them: digits, and arrows that are still the keypad's.
    keypad_digits = {'up': 'NUMPAD8', 'down': 'NUMPAD2', 'left': 'NUMPAD4', 'right': 'NUMPAD6'}
    keypad_arrows = {'up': '\ue059', 'down': '\ue05b', 'left': '\ue058', 'right': '\ue05a'}
    cases = {}
    for way, limit in limits.items():
        cases['arrow_' + way] = (arrow_case('ARROW_' + way.upper(), limit), {})
        cases['keypad_%s_num_lock_on' % way] = (arrow_case(keypad_digits[way], limit), {})
        cases['keypad_%s_num_lock_off' % way] = (arrow_case(keypad_arrows[way], limit), {})
    return cases


# Each case: what it does, and how its page is served and its browser started. At the end the
# console must hold no error or warning but the browser's own line for each missing picture's 404.
CASES = {
    'scene_at_start_and_bobbing': (starts_with_a_frame_of_the_rules_and_bobs_within_its_range, {}),
    **arrow_cases(),
    'video_tab_opens_once': (opens_the_video_in_a_new_tab_once, {}),
    'blocked_tab_shows_the_link_once': (shows_the_link_once_where_the_tab_is_blocked, {}),
    'escape_ends_the_scene': (ends_on_escape_and_keeps_the_last_frame, {}),
    'no_background_gives_magenta': (shows_the_buffers_of_the_pictures_there, {'pictures': 'missing:background.bmp'}),
    'no_ship_leaves_it_unseen': (shows_the_buffers_of_the_pictures_there, {'pictures': 'missing:goodship.bmp'}),
    'no_lollipop_leaves_it_unseen': (shows_the_buffers_of_the_pictures_there, {'pictures': 'missing:lollipop.bmp'}),
    # Solid magenta, and the ship still sails, unseen, past the video line; Escape still ends it.
    'no_pictures_give_magenta_and_steer_unseen': (steers_through_the_video_and_ends_unseen,
                                                  {'pictures': 'missing:background.bmp,goodship.bmp,lollipop.bmp'}),
    'file_url_says_how_to_serve_it': (says_how_to_serve_it_when_opened_from_a_file, {}),
    # A browser without WebAssembly, as a script run before the page's makes it.
    'no_webassembly_says_so': (says_so_without_webassembly, {'before_page': 'delete globalThis.WebAssembly;'}),
    'fits_once_at_ratio_1': (fits_the_page, {}),
    'fits_twice_at_ratio_1': (fits_the_page, {'window': (1300, 900)}),
    'ratio_2_makes_2x2_blocks': (fits_the_page, {'ratio': 2}),
    'refits_when_the_window_grows': (refits_when_the_window_grows, {}),
    'real_pictures': (shows_the_real_pictures, {'pictures': 'real'}),
    'no_console_errors_through_video_and_escape': (steered_through_the_video_and_ended, {}),
}


def run_case(engine, page, frames_tool, name, cases=CASES, runs=PageRun):
    case, setup = cases[name]
    run = runs(engines.ENGINES[engine], page, frames_tool, name, **setup)
    try:
        case(run)
        errors = run.console_errors()
        if errors:
            raise CaseFailed('the console holds: ' + '; '.join(errors))
    finally:
        run.close()


def main(argv, cases=CASES, runs=PageRun):
    """Runs one of the cases in an engine, or lists them: this file's, or those of another file of cases."""
    engine = 'chromium'
    if argv[1:2] == ['--engine'] and len(argv) > 2:
        engine = argv[2]
        argv = argv[:1] + argv[3:]
    if len(argv) != 4 or engine not in engines.ENGINES:
        print(__doc__, file=sys.stderr)
        return 2
    page, frames_tool, name = argv[1:]
    if name == '--list':
        print('\n'.join(cases))
        return 0
    if name not in cases:
        print('no case %s' % name, file=sys.stderr)
        return 2
    try:
        run_case(engine, page, frames_tool, name, cases, runs)
    except CaseFailed as failure:
        print('%s failed: %s' % (name, failure), file=sys.stderr)
        return 1
    except CaseSkipped as reason:
        print('%s skipped in %s: %s' % (name, engine, reason))
        return SKIPPED
    print('%s passed' % name)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
