"""The font cutter keeps exactly the characters the game's texts use, and says what the face lacks.

    web_font_subset_test.py SCRIPT FIXTURE_DIR
"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

from fontTools import ttLib

FACE = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
SCRIPT = FIXTURE = None


def cut(out_dir, *roots, strict=False):
    font = pathlib.Path(out_dir) / "font.ttf"
    listing = pathlib.Path(out_dir) / "chars.txt"
    command = [sys.executable, SCRIPT, "--font", FACE, "--output", str(font), "--list", str(listing)]
    if strict:
        command.append("--strict")
    run = subprocess.run(command + [str(r) for r in roots], capture_output=True, text=True)
    return run, font, listing


class FontSubset(unittest.TestCase):
    def test_keeps_the_texts_characters_and_not_the_comments(self):
        with tempfile.TemporaryDirectory() as tmp:
            run, font, listing = cut(tmp, FIXTURE)
            self.assertEqual(run.returncode, 0, run.stderr)
            cmap = set(ttLib.TTFont(str(font)).getBestCmap())
            kept = set(listing.read_text(encoding="utf-8"))
            # JSON string values, C++ string literals (escaped quotes, raw strings, after a
            # digit separator), ASCII and the money format's characters.
            for text in ["红包到账", "提现", "元", "恭喜获得", "签到", "翻倍", "抽奖", "0123456789.", "Aa ", "…"]:
                for c in text:
                    self.assertIn(c, kept, c)
                    self.assertIn(ord(c), cmap, c)
            # JSON keys and comments are never drawn.
            for c in "名字注释里块":
                self.assertNotIn(c, kept, c)
                self.assertNotIn(ord(c), cmap, c)
            self.assertEqual({ord(c) for c in kept}, cmap)
            self.assertLess(font.stat().st_size, 200_000)

    def test_a_character_the_face_lacks_is_named_and_fails_only_when_strict(self):
        with tempfile.TemporaryDirectory() as tmp:
            extra = pathlib.Path(tmp) / "emoji.json"
            extra.write_text('{"text": "\U0001F600红"}', encoding="utf-8")
            run, font, _ = cut(tmp, extra)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertIn("U+1F600", run.stderr)
            self.assertIn(ord("红"), ttLib.TTFont(str(font)).getBestCmap())
            strict, _, _ = cut(tmp, extra, strict=True)
            self.assertNotEqual(strict.returncode, 0)

    def test_broken_json_still_gives_its_text(self):
        with tempfile.TemporaryDirectory() as tmp:
            broken = pathlib.Path(tmp) / "broken.json"
            broken.write_text('{"text": "破损', encoding="utf-8")
            run, _, listing = cut(tmp, broken)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertIn("is not JSON", run.stderr)
            self.assertIn("破", listing.read_text(encoding="utf-8"))


if __name__ == "__main__":
    SCRIPT, FIXTURE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
