"""The published page names every file by its contents, refers to no plain name, keeps every
file in its service worker and its manifest's icons, and a new build changes only what changed.

    web_publish_test.py SCRIPT SHELL_HTML
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

SCRIPT = SHELL = None


class Published(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.built = os.path.join(self.tmp.name, "built")
        self.assets = os.path.join(self.tmp.name, "assets")
        for d in [self.built, os.path.join(self.assets, "icon"), os.path.join(self.assets, "docs")]:
            os.makedirs(d)
        # What emscripten writes: the shell with the script tag in place of {{{ SCRIPT }}}.
        with open(SHELL, encoding="utf-8") as f:
            page = f.read().replace("{{{ SCRIPT }}}", '<script async type="text/javascript" src="ballbloom.js"></script>')
        self.put(self.built, "ballbloom.html", page.encode("utf-8"))
        for name in ["ballbloom.js", "ballbloom.wasm", "ballbloom.data", "ballbloom-assets.data"]:
            self.put(self.built, name, name.encode() * 10)
        for size in [128, 256, 512]:
            self.put(os.path.join(self.assets, "icon"), f"ballbloom_{size}.png", b"png%d" % size)
        self.put(os.path.join(self.assets, "docs"), "licences.html", b"<h1>licences</h1>")
        self.put(os.path.join(self.assets, "docs"), "page.css", b"body{}")

    def tearDown(self):
        self.tmp.cleanup()

    @staticmethod
    def put(folder, name, data):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)

    def publish(self, out="site"):
        out = os.path.join(self.tmp.name, out)
        run = subprocess.run([sys.executable, SCRIPT, self.built, self.assets, out],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        return out

    @staticmethod
    def read(folder, name):
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            return f.read()

    def test_every_file_is_named_by_its_contents_and_kept_by_the_worker(self):
        site = self.publish()
        files = sorted(os.listdir(site))
        hashed = [f for f in files if re.search(r"\.[0-9a-f]{12}\.[a-z]+$", f)]
        # js, wasm, the two data packages, three icons, the loading screen's, the manifest
        self.assertEqual(len(hashed), 9, files)
        self.assertEqual(sorted(set(files) - set(hashed)),
                         ["index.html", "licences.html", "page.css", "sw.js"])
        index = self.read(site, "index.html")
        for plain in ['"ballbloom.js"', '"favicon.png"', "{{{"]:
            self.assertNotIn(plain, index.replace('"ballbloom.js":', ""))
        files_map = json.loads(re.search(r"var ballbloomFiles = (\{.*?\});", index).group(1))
        self.assertEqual(sorted(files_map.values()), sorted(hashed))
        # The script, the icons and the manifest are named by the page itself.
        markup = index.replace(re.search(r"var ballbloomFiles = \{.*?\};", index).group(0), "")
        for plain in ["ballbloom.js", "loading-icon.jpg", "icon-256.png", "manifest.webmanifest"]:
            self.assertIn(f'"{files_map[plain]}"', markup, plain)
        # What the first frame needs is asked for by the page's head; the assets' package,
        # which the game asks for once it starts, is not.
        head = index[: index.index("</head>")]
        for plain in ["ballbloom.wasm", "ballbloom.data"]:
            self.assertIn(f'<link rel="preload" href="{files_map[plain]}" as="fetch" crossorigin>', head)
        self.assertNotIn(files_map["ballbloom-assets.data"], markup)
        worker = self.read(site, "sw.js")
        kept = json.loads(re.search(r"const FILES = (\[.*?\]);", worker, re.S).group(1))
        # Every file but the home-screen icons the page never shows.
        home_only = [files_map["icon-128.png"], files_map["icon-512.png"]]
        self.assertEqual(sorted(kept),
                         sorted(["./", "licences.html", "page.css"] + [h for h in hashed if h not in home_only]))
        manifest_name = next(f for f in hashed if f.startswith("manifest."))
        manifest = json.loads(self.read(site, manifest_name))
        self.assertEqual(manifest["name"], "缤纷球球")
        for icon in manifest["icons"]:
            self.assertIn(icon["src"], files)
        self.assertIn('navigator.serviceWorker.register("sw.js")', index)

    def test_a_new_build_renames_only_what_changed_and_the_worker_keeps_a_new_set(self):
        first = self.publish("first")
        self.put(self.built, "ballbloom.wasm", b"a newer game")
        second = self.publish("second")
        gone = set(os.listdir(first)) - set(os.listdir(second))
        self.assertEqual(len(gone), 1, gone)
        self.assertTrue(gone.pop().startswith("ballbloom."))
        version = lambda site: re.search(r'const CACHE = "(ballbloom-[0-9a-f]+)"', self.read(site, "sw.js")).group(1)
        self.assertNotEqual(version(first), version(second))

    def test_a_page_that_is_not_the_games_shell_is_refused(self):
        self.put(self.built, "ballbloom.html", b"<html>someone else's page</html>")
        run = subprocess.run([sys.executable, SCRIPT, self.built, self.assets, os.path.join(self.tmp.name, "x")],
                             capture_output=True, text=True)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("does not look like the game's shell", run.stderr)


if __name__ == "__main__":
    SHELL = sys.argv.pop(2)
    SCRIPT = sys.argv.pop(1)
    unittest.main()
