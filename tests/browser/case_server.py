"""A folder served on 127.0.0.1, as the browser cases and the page's figures serve the page: as
scripts/page_server.py serves it, compressed and with a tag for each version of a file, so that a
file swapped within the second a browser last fetched it is not answered "not modified"; each HTML
page with a script of the harness's run before any of its own, which every engine runs alike
(WebKit's driver has no call to run one before a page's); files held back, as on a slow line,
until the case lets them through; and files sent as another type than their name's."""

import functools
import http.server
import os
import re
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                'scripts'))
import page_server  # noqa: E402


class Handler(page_server.QuietPageHandler):
    # Each answer on a connection of its own: a server stopped as the host goes leaves none open that
    # the browser could still ask on.
    protocol_version = 'HTTP/1.0'

    def __init__(self, *args, prelude='', held_back=(), retyped=None, let_through=None, **kwargs):
        self.prelude = prelude
        self.held_back = held_back
        self.retyped = retyped or {}
        self.let_through = let_through
        super().__init__(*args, **kwargs)

    def guess_type(self, path):
        return self.retyped.get(os.path.basename(path)) or super().guess_type(path)

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.basename(path) in self.held_back:
            self.let_through.wait(timeout=120)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if not self.prelude or not path.endswith('.html') or not os.path.isfile(path):
            return super().do_GET()
        with open(path, encoding='utf-8') as page:
            html = page.read()
        script = '<script>%s</script>' % self.prelude
        html, found = re.subn(r'<head\b[^>]*>', lambda head: head.group(0) + script, html, count=1)
        body = (html if found else script + html).encode('utf-8')
        self.send_response(200)
        self.send_header('Content-Type', 'text/html; charset=utf-8')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def serve(folder, prelude='', held_back=(), retyped=None):
    """Serves the folder on a free port of 127.0.0.1 until the server's shutdown(), with the
    prelude run first in each HTML page, the files named in held_back answered only once the
    server's let_through is set, and those that retyped names sent as its type; gives the server
    and the page's address."""
    let_through = threading.Event()
    handler = functools.partial(Handler, directory=folder, prelude=prelude, held_back=held_back,
                                retyped=retyped, let_through=let_through)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    server.let_through = let_through
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, 'http://127.0.0.1:%d/' % server.server_port
