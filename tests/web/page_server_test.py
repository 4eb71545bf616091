#!/usr/bin/env python3
"""scripts/page_server.py, as a browser meets it: compressed where the browser accepts it and only
there, the same bytes either way, Brotli from a copy beside the file only while it is of the file's
version, a 304 for a copy still good, and a swapped file's new version at the next request."""

import gzip
import http.client
import os
import sys
import tempfile
import unittest

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(SOURCE, 'scripts'))
import page_server  # noqa: E402

FILES = {
    'index.html': b'<!DOCTYPE html><title>page</title>' + b' ' * 2000,
    'seaside.wasm': b'\0asm\1\0\0\0' + bytes(range(256)) * 40,
    'background.bmp': b'BM' + b'\x10\x20\x30' * 20000,
    'seaside-32.png': b'\x89PNG\r\n\x1a\n' + os.urandom(400),
}


class PageServer(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        for name, content in FILES.items():
            with open(os.path.join(self.folder.name, name), 'wb') as out:
                out.write(content)
        self.server = page_server.serve(self.folder.name)
        self.connection = http.client.HTTPConnection('127.0.0.1', self.server.server_port, timeout=10)

    def tearDown(self):
        self.connection.close()
        self.server.shutdown()
        self.server.server_close()
        self.folder.cleanup()

    def get(self, path, **headers):
        self.connection.request('GET', path, headers=headers)
        response = self.connection.getresponse()
        return response, response.read()

    def test_compressed_only_where_accepted_and_worth_it(self):
        cases = [  # (path, Accept-Encoding, compressed)
            ('/index.html', 'gzip, deflate, br', True),
            ('/', 'gzip', True),
            ('/seaside.wasm', 'br;q=1.0, gzip;q=0.8', True),
            ('/background.bmp', 'gzip', True),
            ('/background.bmp', '', False),
            ('/background.bmp', 'gzip;q=0', False),
            ('/background.bmp', 'br', False),
            ('/seaside-32.png', 'gzip', False),
        ]
        for path, accepted, compressed in cases:
            with self.subTest(path=path, accepted=accepted):
                response, body = self.get(path, **{'Accept-Encoding': accepted})
                self.assertEqual(response.status, 200)
                self.assertEqual(response.getheader('Content-Encoding'), 'gzip' if compressed else None)
                self.assertEqual(int(response.getheader('Content-Length')), len(body))
                name = path.strip('/') or 'index.html'
                self.assertEqual(gzip.decompress(body) if compressed else body, FILES[name])
                self.assertEqual(response.getheader('Cache-Control'), 'no-cache')
                if name != 'seaside-32.png':
                    self.assertEqual(response.getheader('Vary'), 'Accept-Encoding')
        self.assertLess(len(self.get('/background.bmp', **{'Accept-Encoding': 'gzip'})[1]),
                        len(FILES['background.bmp']) // 8)

    def test_a_copy_still_good_is_not_sent_again_and_a_swapped_file_is(self):
        first, _ = self.get('/background.bmp', **{'Accept-Encoding': 'gzip'})
        tag = first.getheader('ETag')
        again, body = self.get('/background.bmp', **{'Accept-Encoding': 'gzip', 'If-None-Match': tag})
        self.assertEqual((again.status, body, again.getheader('ETag')), (304, b'', tag))
        # The other coding is another copy, with a tag of its own.
        plain, body = self.get('/background.bmp', **{'If-None-Match': tag})
        self.assertEqual((plain.status, body), (200, FILES['background.bmp']))
        swapped = b'BM' + b'\x40\x50\x60' * 20000
        with open(os.path.join(self.folder.name, 'background.bmp'), 'wb') as out:
            out.write(swapped)
        os.utime(os.path.join(self.folder.name, 'background.bmp'), ns=(1, 1))
        after, body = self.get('/background.bmp', **{'Accept-Encoding': 'gzip', 'If-None-Match': tag})
        self.assertEqual((after.status, gzip.decompress(body)), (200, swapped))
        self.assertNotEqual(after.getheader('ETag'), tag)

    def test_brotli_only_from_a_copy_made_of_this_version(self):
        # The server sends the copy as it stands: any bytes show which copy went.
        path = os.path.join(self.folder.name, 'seaside.wasm')
        with open(path + '.br', 'wb') as out:
            out.write(b'brotli copy')
        os.utime(path + '.br', ns=(os.stat(path).st_mtime_ns,) * 2)
        cases = [  # (Accept-Encoding, coding sent)
            ('gzip, deflate, br', 'br'),
            ('br;q=0.5', 'br'),
            ('gzip, br;q=0', 'gzip'),
            ('gzip, br;q=x', None),
            ('*', 'br'),
            ('*, br;q=0', 'gzip'),
            ('gzip', 'gzip'),
            ('', None),
        ]
        for accepted, coding in cases:
            with self.subTest(accepted=accepted):
                response, body = self.get('/seaside.wasm', **{'Accept-Encoding': accepted})
                self.assertEqual(response.getheader('Content-Encoding'), coding)
                self.assertEqual(response.getheader('Vary'), 'Accept-Encoding')
                self.assertEqual(body if coding == 'br' else gzip.decompress(body) if coding else body,
                                 b'brotli copy' if coding == 'br' else FILES['seaside.wasm'])
        first, _ = self.get('/seaside.wasm', **{'Accept-Encoding': 'br'})
        again, body = self.get('/seaside.wasm', **{'Accept-Encoding': 'br', 'If-None-Match': first.getheader('ETag')})
        self.assertEqual((again.status, body), (304, b''))
        # The file swapped, its old copy left behind: the new file goes, gzipped.
        with open(path, 'wb') as out:
            out.write(b'\0asm swapped')
        response, body = self.get('/seaside.wasm', **{'Accept-Encoding': 'gzip, br', 'If-None-Match': first.getheader('ETag')})
        self.assertEqual((response.status, response.getheader('Content-Encoding'), gzip.decompress(body)),
                         (200, 'gzip', b'\0asm swapped'))
        # A file that gzip is not asked to shrink goes as Brotli where it has a copy, as it is elsewhere.
        icon = os.path.join(self.folder.name, 'seaside-32.png')
        with open(icon + '.br', 'wb') as out:
            out.write(b'brotli icon')
        os.utime(icon + '.br', ns=(os.stat(icon).st_mtime_ns,) * 2)
        for accepted, coding, sent in (('gzip, br', 'br', b'brotli icon'), ('gzip', None, FILES['seaside-32.png'])):
            response, body = self.get('/seaside-32.png', **{'Accept-Encoding': accepted})
            self.assertEqual((response.getheader('Content-Encoding'), body, response.getheader('Vary')),
                             (coding, sent, 'Accept-Encoding'))

    def test_a_malformed_accept_encoding_gets_the_plain_answer_on_a_connection_kept_open(self):
        for accepted in ('gzip;q=', 'gzip;q=abc', 'gzip;q=1.5', 'gzip;q=inf'):
            with self.subTest(accepted=accepted):
                response, body = self.get('/background.bmp', **{'Accept-Encoding': accepted})
                self.assertEqual((response.status, response.getheader('Content-Encoding'), body),
                                 (200, None, FILES['background.bmp']))
        response, body = self.get('/background.bmp', **{'Accept-Encoding': 'gzip'})
        self.assertEqual(gzip.decompress(body), FILES['background.bmp'])

    def test_a_missing_file_is_a_404(self):
        response, _ = self.get('/goodship.bmp', **{'Accept-Encoding': 'gzip'})
        self.assertEqual(response.status, 404)


class ChosenCoding(unittest.TestCase):
    def test_the_weights_of_the_header_and_the_order_of_the_server(self):
        cases = [  # (Accept-Encoding, the server's codings, chosen)
            ('', ('gzip',), None),
            ('gzip', ('gzip',), 'gzip'),
            ('GZip', ('gzip',), 'gzip'),
            (' , gzip ,', ('gzip',), 'gzip'),
            ('gzip;q=0', ('gzip',), None),
            ('gzip ; Q=0.000', ('gzip',), None),
            ('gzip;q=0.001', ('gzip',), 'gzip'),
            ('identity', ('gzip',), None),
            ('br', ('gzip',), None),
            ('*', ('gzip',), 'gzip'),
            ('*;q=0', ('gzip',), None),
            ('deflate, *;q=0.1', ('gzip',), 'gzip'),
            # A coding named has its own weight, wherever "*" stands.
            ('*, gzip;q=0', ('gzip',), None),
            ('gzip;q=0, *', ('gzip',), None),
            ('*;q=0.5, br;q=0', ('br', 'gzip'), 'gzip'),
            # The highest weight first, and of equal weights the server's first.
            ('gzip, br', ('br', 'gzip'), 'br'),
            ('br;q=0.5, gzip', ('br', 'gzip'), 'gzip'),
            ('br;q=0.8, gzip;q=0.8', ('br', 'gzip'), 'br'),
            # Malformed: the plain answer, whatever else the header accepts.
            ('gzip;q=', ('gzip',), None),
            ('gzip;q=abc', ('gzip',), None),
            ('gzip;q=1.5', ('gzip',), None),
            ('gzip;q=0.1234', ('gzip',), None),
            ('gzip;q=-0', ('gzip',), None),
            ('gzip;q=nan', ('gzip',), None),
            ('gzip;level=9', ('gzip',), None),
            ('gzip;q=1;q=0', ('gzip',), None),
            ('gz ip', ('gzip',), None),
            ('br;q=x, gzip', ('gzip',), None),
        ]
        for accepted, offered, chosen in cases:
            with self.subTest(accepted=accepted, offered=offered):
                self.assertEqual(page_server.chosen_coding(accepted, offered), chosen)


if __name__ == '__main__':
    unittest.main()
