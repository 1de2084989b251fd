"""The assets' package holds every file of the folder but the skipped top-level ones, each at
the bytes its table entry says and at its path under /assets; a folder with nothing to pack is
refused.

    web_asset_package_test.py SCRIPT
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None


class AssetPackage(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.assets = os.path.join(self.tmp.name, "assets")
        self.files = {
            "game/atlas/balls.png": b"\x89PNG balls",
            "game/window.json": '{"text": "正在加载…"}'.encode("utf-8"),
            "levels/Sheet1.json": b"[1, 2, 3]",
            "sounds/empty.ogg": b"",  # an empty file still gets its entry
            "builtin/UIRoot.json": b"{}",  # the first package's
            "icon/ballbloom_64.png": b"icon",  # the page has its own
            "game/.hidden": b"an editor's file",
        }
        for rel, data in self.files.items():
            path = os.path.join(self.assets, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)

    def tearDown(self):
        self.tmp.cleanup()

    def pack(self, folder):
        data = os.path.join(self.tmp.name, "out", "ballbloom-assets.data")
        script = os.path.join(self.tmp.name, "out", "asset_package.js")
        os.makedirs(os.path.dirname(data), exist_ok=True)
        run = subprocess.run([sys.executable, SCRIPT, "--data", data, "--js", script,
                              "--skip", "builtin", "--skip", "icon", folder],
                             capture_output=True, text=True)
        return run, data, script

    def test_every_file_but_the_skipped_folders_is_at_its_bytes(self):
        run, data, script = self.pack(self.assets)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(script, encoding="utf-8") as f:
            text = f.read()
        package = json.loads(re.search(r'Module\["ballbloomAssetPackage"\] = (\{.*\});', text).group(1))
        with open(data, "rb") as f:
            packed = f.read()
        self.assertEqual(package["name"], "ballbloom-assets.data")
        self.assertEqual(package["size"], len(packed))
        kept = {rel: body for rel, body in self.files.items()
                if not rel.startswith(("builtin/", "icon/")) and "/." not in rel}
        self.assertEqual(sorted(path for path, _, _ in package["files"]),
                         sorted(f"/assets/{rel}" for rel in kept))
        for path, start, end in package["files"]:
            self.assertEqual(packed[start:end], kept[path[len("/assets/"):]], path)
        # The Chinese text reaches the package as it is.
        self.assertIn("正在加载…".encode("utf-8"), packed)

    def test_a_folder_with_nothing_to_pack_is_refused(self):
        empty = os.path.join(self.tmp.name, "empty")
        os.makedirs(os.path.join(empty, "builtin"))
        run, data, script = self.pack(empty)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("nothing to pack", run.stderr)
        self.assertFalse(os.path.exists(data))
        run, _, _ = self.pack(os.path.join(self.tmp.name, "missing"))
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("no folder", run.stderr)


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main()
