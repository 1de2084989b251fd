"""The assets' package holds every file of the folder but the skipped top-level ones, each at
the bytes its table entry says and at its path under /assets, PNG files with the same pixels in
fewer bytes; a folder with nothing to pack is refused.

    web_asset_package_test.py SCRIPT
"""
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

SCRIPT = None


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def png(level):
    """A 64 x 64 RGBA picture with its pixel data split over two IDAT chunks."""
    rows = b"".join(b"\x00" + bytes((x * y) % 251 for x in range(64) for _ in range(4)) for y in range(64))
    pixels = zlib.compress(rows, level)
    head = struct.pack(">IIBBBBB", 64, 64, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"tEXt", b"Comment\x00art") +
            chunk(b"IDAT", pixels[:100]) + chunk(b"IDAT", pixels[100:]) + chunk(b"IEND", b""))


def pixels_of(data):
    """The chunk kinds in order and the inflated pixel data; fails on a bad CRC."""
    at, kinds, idat = 8, [], b""
    while at < len(data):
        (size,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + size]
        (crc,) = struct.unpack(">I", data[at + 8 + size:at + 12 + size])
        assert crc == zlib.crc32(kind + body), kind
        kinds.append(kind)
        if kind == b"IDAT":
            idat += body
        at += 12 + size
    return kinds, zlib.decompress(idat)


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

    def test_pngs_keep_their_pixels_in_fewer_bytes_and_other_files_stay_as_they_are(self):
        loose = png(1)
        broken = loose[:60]  # cut off inside its pixel data
        for rel, data in [("ui/atlas/a.png", loose), ("ui/atlas/broken.png", broken),
                          ("ui/atlas/fake.png", b"not a png at all")]:
            with open(self._make(rel), "wb") as f:
                f.write(data)
        run, data, script = self.pack(self.assets)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(script, encoding="utf-8") as f:
            package = json.loads(re.search(r'= (\{.*\});', f.read()).group(1))
        with open(data, "rb") as f:
            packed = f.read()
        table = {path: packed[start:end] for path, start, end in package["files"]}
        smaller = table["/assets/ui/atlas/a.png"]
        self.assertLess(len(smaller), len(loose))
        self.assertEqual(pixels_of(smaller), (
            [b"IHDR", b"tEXt", b"IDAT", b"IEND"], pixels_of(loose)[1]))
        self.assertEqual(table["/assets/ui/atlas/broken.png"], broken)
        self.assertEqual(table["/assets/ui/atlas/fake.png"], b"not a png at all")
        self.assertEqual(table["/assets/game/atlas/balls.png"], self.files["game/atlas/balls.png"])

    def _make(self, rel):
        path = os.path.join(self.assets, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        return path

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
