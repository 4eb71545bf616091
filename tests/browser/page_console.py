"""The page's console as a script run before the page's keeps it, for the engines whose driver gives
no log: each error and warning the page writes, each error it does not catch, and each file it
could not load, as selenium gives Chromium's log."""

# Run first in every page the cases serve (case_server.py puts it there).
KEEPER = """
(() => {
  const kept = window.seasideConsole = [];
  const keep = (level, parts) => kept.push({level, message: parts.map(String).join(' ')});
  for (const [name, level] of [['error', 'SEVERE'], ['warn', 'WARNING']]) {
    const write = console[name].bind(console);
    console[name] = (...parts) => { keep(level, parts); write(...parts); };
  }
  addEventListener('error', event => keep('SEVERE', event.target === window ? [event.message]
      : [(event.target.src || event.target.href) + ' - Failed to load resource']), true);
  addEventListener('unhandledrejection', event => keep('SEVERE', ['Uncaught (in promise)', event.reason]));
})();
"""


def read(driver):
    """The entries kept since the last read."""
    return driver.execute_script('return window.seasideConsole ? window.seasideConsole.splice(0) : [];')
