#!/usr/bin/env python3
"""Serves a folder to this machine alone, as a web host should serve the page:

  - compressed with gzip where the browser accepts it (Accept-Encoding), for the files that
    shrink: the page, the program, its WebAssembly and the pictures, which gzip makes an eighth;
  - or with Brotli, a fifth smaller again, where the browser accepts that and the folder holds the
    file's Brotli copy beside it (NAME.br, as scripts/build-web.sh makes them) of the same time, for
    any file (the program's icons among them, whose PNGs hold their pixels as they are): a copy
    that a swapped file left behind is never sent;
  - each answer with an ETag and "Cache-Control: no-cache": a browser may keep its copy but asks
    first whether it still holds, and gets a short 304 when it does, so that a picture swapped
    beside the page shows at the next load and none is fetched twice for nothing.

    page_server.py FOLDER PORT

The compressed copy of a file is made once for each version of it (its size and time).
"""

import email.utils
import functools
import gzip
import http.server
import io
import os
import re
import sys
import threading

COMPRESSED = ('.html', '.js', '.wasm', '.bmp', '.txt', '.css', '.svg', '.json', '.webmanifest')

CODING = re.compile(r"[!#$%&'*+.^_`|~0-9a-z-]+")
QUALITY = re.compile(r'0(\.[0-9]{0,3})?|1(\.0{0,3})?')


def chosen_coding(accept_encoding, offered):
    """The coding of offered (the server's, the one it prefers first) that an Accept-Encoding
    header accepts with the highest weight, or None for the plain answer: where it accepts none of
    them, and where the header is malformed. A coding named in the header has its own weight, and
    the rest have that of "*" where it is named, so that "*, gzip;q=0" refuses gzip."""
    weights = {}
    for element in accept_encoding.split(','):
        name, weighted, weight = element.partition(';')
        name = name.strip().lower()
        if not name and not weighted:
            continue  # a list may hold empty elements
        if not CODING.fullmatch(name):
            return None
        quality = 1.0
        if weighted:
            key, _, value = weight.strip().partition('=')
            if key.lower() != 'q' or not QUALITY.fullmatch(value):
                return None
            quality = float(value)
        weights.setdefault(name, quality)
    best, best_quality = None, 0.0
    for coding in offered:
        quality = weights.get(coding, weights.get('*', 0.0))
        if quality > best_quality:
            best, best_quality = coding, quality
    return best


class PageHandler(http.server.SimpleHTTPRequestHandler):
    # Connections kept open between requests: on a line of long round trips each new one costs one.
    protocol_version = 'HTTP/1.1'
    compressed_copies = {}
    copies_lock = threading.Lock()

    def accepted_coding(self, offered):
        # Several lines of the header are one list.
        return chosen_coding(','.join(self.headers.get_all('Accept-Encoding', [])), offered)

    def brotli_copy(self, path, status):
        """The file's Brotli copy, made beside it from this version of it, or None."""
        copy = path + '.br'
        try:
            return copy if os.stat(copy).st_mtime_ns == status.st_mtime_ns else None
        except OSError:
            return None

    def compressed(self, path, version):
        key = (path, version)
        with self.copies_lock:
            if key not in self.compressed_copies:
                with open(path, 'rb') as source:
                    self.compressed_copies[key] = gzip.compress(source.read(), 9, mtime=0)
            return self.compressed_copies[key]

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            index = os.path.join(path, 'index.html')
            if not self.path.split('?', 1)[0].endswith('/') or not os.path.isfile(index):
                return super().send_head()
            path = index
        if not os.path.isfile(path):
            return super().send_head()
        status = os.stat(path)
        version = (status.st_size, status.st_mtime_ns)
        # Brotli first, where a copy was made; gzip where the file shrinks.
        brotli_copy = self.brotli_copy(path, status)
        offered = ('br',) * (brotli_copy is not None) + ('gzip',) * path.endswith(COMPRESSED)
        coding = self.accepted_coding(offered)
        brotli = brotli_copy if coding == 'br' else None
        zipped = coding == 'gzip'
        compressible = bool(offered)
        tag = '"%x-%x%s"' % (status.st_size, status.st_mtime_ns, '-' + coding if coding else '')
        if tag in [t.strip() for t in self.headers.get('If-None-Match', '').split(',')]:
            self.send_response(304)
            self.send_version_headers(tag, status, compressible)
            self.end_headers()
            return None
        if brotli:
            body = open(brotli, 'rb')
            length = os.fstat(body.fileno()).st_size
        elif zipped:
            body = io.BytesIO(self.compressed(path, version))
            length = len(body.getvalue())
        else:
            body = open(path, 'rb')
            length = status.st_size
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Length', str(length))
        if coding:
            self.send_header('Content-Encoding', coding)
        self.send_version_headers(tag, status, compressible)
        self.end_headers()
        return body

    def send_version_headers(self, tag, status, compressible):
        self.send_header('ETag', tag)
        self.send_header('Last-Modified', email.utils.formatdate(status.st_mtime, usegmt=True))
        self.send_header('Cache-Control', 'no-cache')
        if compressible:
            self.send_header('Vary', 'Accept-Encoding')


class QuietPageHandler(PageHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    """Serves the folder on a free port of 127.0.0.1, on a thread of its own, saying nothing, until
    the server's shutdown(); gives the server."""
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(QuietPageHandler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    handler = functools.partial(PageHandler, directory=argv[1])
    with http.server.ThreadingHTTPServer(('127.0.0.1', int(argv[2])), handler) as server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
