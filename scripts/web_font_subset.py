#!/usr/bin/env python3
"""Cuts the glyphs the game's texts use out of the CJK face, for the browser build.

The page cannot ask the system for fonts, and the whole WenQuanYi face is about 5 MB, so the
page carries only the characters the game can show: every character of the string values of the
JSON files under the given folders, of the string and character literals of the C++ sources
(comments do not count), printable ASCII, and the punctuation the number and money formats use.

    web_font_subset.py --font FACE [--font-number N] --output OUT.ttf [--list OUT.txt] ROOT...

ROOTs are folders (searched for *.json, *.cpp, *.h) or single files. Prints the number of
characters and the subset's size; characters the face lacks are named on one warning line
(the desktop cannot show them either), --strict makes them an error.
"""
import argparse
import json
import pathlib
import sys

# Always kept: what formats and fallbacks write at run time, whether or not a text holds it.
ALWAYS = "".join(chr(c) for c in range(0x20, 0x7F)) + "元万亿…，。！？：；、（）《》“”‘’·—～％"


def cpp_literal_text(source):
    """The characters inside the string and character literals of a C++ source."""
    out = []
    i, n = 0, len(source)
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            end = source.find("\n", i)
            i = n if end < 0 else end
        elif source.startswith("/*", i):
            end = source.find("*/", i + 2)
            i = n if end < 0 else end + 2
        elif c == 'R' and source.startswith('R"', i) and (i == 0 or not source[i - 1].isalnum()
                                                           or source[i - 2:i] == "u8"):
            open_paren = source.find("(", i + 2)
            delimiter = source[i + 2:open_paren]
            close = source.find(")" + delimiter + '"', open_paren)
            if open_paren < 0 or close < 0:
                break
            out.append(source[open_paren + 1:close])
            i = close + len(delimiter) + 2
        elif c in "\"'":
            # A ' between digits is a digit separator (1'000), not a character literal.
            if c == "'" and i > 0 and source[i - 1].isalnum() and i + 1 < n and source[i + 1].isalnum():
                i += 1
                continue
            j = i + 1
            while j < n and source[j] != c and source[j] != "\n":
                j += 2 if source[j] == "\\" else 1
            out.append(source[i + 1:j])
            i = j + 1
        else:
            i += 1
    return "".join(out)


def json_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from json_strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from json_strings(v)


def text_of(path):
    data = path.read_text(encoding="utf-8", errors="replace")
    if path.suffix == ".json":
        try:
            return "".join(json_strings(json.loads(data)))
        except ValueError as e:
            print(f"font subset: {path} is not JSON ({e}); taking all of its text", file=sys.stderr)
            return data
    return cpp_literal_text(data)


def input_files(roots):
    for root in map(pathlib.Path, roots):
        if root.is_file():
            yield root
        else:
            for pattern in ("*.json", "*.cpp", "*.h"):
                yield from sorted(root.rglob(pattern))


def collect(roots):
    chars = set(ALWAYS)
    for path in input_files(roots):
        chars.update(text_of(path))
    # Line breaks and other controls are never drawn as glyphs.
    return sorted(c for c in chars if ord(c) >= 0x20 and not 0x7F <= ord(c) < 0xA0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font", required=True)
    parser.add_argument("--font-number", type=int, default=0)
    parser.add_argument("--output", required=True)
    parser.add_argument("--list", help="also writes the characters, UTF-8, to this file")
    parser.add_argument("--strict", action="store_true")
    parser.add_argument("roots", nargs="+")
    args = parser.parse_args()

    from fontTools import subset, ttLib

    chars = collect(args.roots)
    font = ttLib.TTFont(args.font, fontNumber=args.font_number)
    cmap = font.getBestCmap()
    missing = [c for c in chars if ord(c) not in cmap]

    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True  # a missing glyph shows as a box, not as nothing
    options.drop_tables += ["FFTM"]  # a font editor's timestamps, nothing a renderer reads
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    out = pathlib.Path(args.output)
    out.parent.mkdir(parents=True, exist_ok=True)
    tmp = out.with_name(out.name + ".tmp")
    font.save(str(tmp))
    tmp.replace(out)
    if args.list:
        pathlib.Path(args.list).write_text("".join(chars), encoding="utf-8")

    print(f"font subset: {len(chars)} characters, {out.stat().st_size} bytes -> {out}")
    if missing:
        print("font subset: the face has no glyph for " + " ".join(f"U+{ord(c):04X}" for c in missing),
              file=sys.stderr)
        if args.strict:
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
