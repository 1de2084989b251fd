"""The page server lets browsers keep files named by their contents, makes them ask again for
the rest (ETag, 304), compresses, logs its answers and serves nothing outside its folder.

    web_serve_test.py SCRIPT
"""
import gzip
import os
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request

SCRIPT = None


class Served(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        root = self.dir.name
        self.index = b"<!doctype html><title>page</title>" * 20
        self.write("index.html", self.index)
        self.write("ballbloom.0123456789ab.wasm", b"\0asm" + bytes(range(256)) * 8)
        self.write("ballbloom.wasm", b"\0asm plain")
        self.server = subprocess.Popen([sys.executable, SCRIPT, "--log", root, "0"],
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.base = self.server.stdout.readline().strip()

    def tearDown(self):
        self.server.kill()
        self.server.wait()
        self.server.stdout.close()
        self.server.stderr.close()
        self.dir.cleanup()

    def write(self, name, data):
        with open(os.path.join(self.dir.name, name), "wb") as f:
            f.write(data)

    def get(self, path, **headers):
        request = urllib.request.Request(self.base + path.lstrip("/"), headers=headers)
        try:
            with urllib.request.urlopen(request) as r:
                return r.status, dict(r.headers), r.read()
        except urllib.error.HTTPError as e:
            return e.code, dict(e.headers), e.read()

    def test_files_named_by_their_contents_are_kept_for_a_year(self):
        status, headers, _ = self.get("/ballbloom.0123456789ab.wasm")
        self.assertEqual(status, 200)
        self.assertEqual(headers["Cache-Control"], "public, max-age=31536000, immutable")
        # A plain name may change its contents: always asked again.
        _, headers, _ = self.get("/ballbloom.wasm")
        self.assertEqual(headers["Cache-Control"], "no-cache")

    def test_the_page_is_revalidated_and_unchanged_answers_304(self):
        status, headers, body = self.get("/")
        self.assertEqual((status, headers["Cache-Control"]), (200, "no-cache"))
        self.assertTrue(body.startswith(b"<!doctype html>"))
        tag = headers["ETag"]
        status, headers, body = self.get("/", **{"If-None-Match": tag})
        self.assertEqual((status, body, headers["ETag"]), (304, b"", tag))
        self.write("index.html", b"<!doctype html><title>a new release</title>")
        status, headers, body = self.get("/", **{"If-None-Match": tag})
        self.assertEqual(status, 200)
        self.assertNotEqual(headers["ETag"], tag)
        self.assertIn(b"a new release", body)

    def test_compressed_for_browsers_that_take_it_with_the_raw_size_beside(self):
        raw = 4 + 256 * 8
        status, headers, body = self.get("/ballbloom.0123456789ab.wasm", **{"Accept-Encoding": "gzip"})
        self.assertEqual((status, headers["Content-Encoding"], headers["X-Raw-Length"]), (200, "gzip", str(raw)))
        self.assertEqual(len(gzip.decompress(body)), raw)
        _, headers, body = self.get("/ballbloom.0123456789ab.wasm")
        self.assertNotIn("Content-Encoding", headers)
        self.assertEqual(len(body), raw)

    def test_each_version_of_a_file_is_compressed_once_for_every_answer(self):
        name = "ballbloom.0123456789ab.wasm"
        path = os.path.join(self.dir.name, name)
        first = self.get("/" + name, **{"Accept-Encoding": "gzip"})[2]
        # Other bytes under the same time stamp and size: the kept body shows the compression
        # was not done again (the next answer's thread reads the kept one).
        stamp = os.stat(path).st_mtime_ns
        self.write(name, b"\0asm" + bytes(reversed(range(256))) * 8)
        os.utime(path, ns=(stamp, stamp))
        self.assertEqual(self.get("/" + name, **{"Accept-Encoding": "gzip"})[2], first)
        # A new version (another size) is compressed afresh.
        self.write(name, b"\0asm a new release")
        body = self.get("/" + name, **{"Accept-Encoding": "gzip"})[2]
        self.assertEqual(gzip.decompress(body), b"\0asm a new release")

    def test_nothing_outside_the_folder_or_of_an_unknown_kind(self):
        for path in ["/../web_serve_test.py", "/.hidden.html", "/%2e%2e/x.html", "/missing.html", "/index.exe"]:
            self.assertEqual(self.get(path)[0], 404, path)

    def test_log_names_every_answer_with_its_bytes(self):
        _, _, body = self.get("/ballbloom.wasm")
        tag = self.get("/")[1]["ETag"]
        self.get("/", **{"If-None-Match": tag})
        # Each line is written once its answer has gone out, by the thread that answered: read
        # as many as were asked, in whichever order those threads finished.
        lines = [self.server.stderr.readline().rstrip("\n") for _ in range(3)]
        self.assertCountEqual(lines, [f"GET /ballbloom.wasm 200 {len(body)}",
                                      f"GET / 200 {len(self.index)}", "GET / 304 0"])


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main()
