#!/usr/bin/env python3
"""Packs the page's assets past the loading screen's into one download:
   web_asset_package.py --data OUT.data --js OUT.js [--skip DIR]... ASSETS_DIR

OUT.data holds the files one after another (sorted by path); OUT.js, a script run inside the
game's JavaScript, names the package and says where each file goes in the page's file system
(/assets/...) and which bytes of the package it is:
  Module["ballbloomAssetPackage"] = {"name": "<OUT.data's name>", "size": N,
                                     "files": [["/assets/game/a.png", start, end], ...]};
page.js downloads it once the game has started and unpacks it. --skip leaves out a top-level
folder of ASSETS_DIR (the first package has the loading screen's; the page has its own icons).
"""
import argparse
import json
import os
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", required=True)
    parser.add_argument("--js", required=True)
    parser.add_argument("--skip", action="append", default=[])
    parser.add_argument("assets")
    args = parser.parse_args()
    if not os.path.isdir(args.assets):
        sys.exit(f"web_asset_package: no folder {args.assets}")
    files = []
    for top, dirs, names in os.walk(args.assets):
        rel_top = os.path.relpath(top, args.assets)
        if rel_top == ".":
            dirs[:] = [d for d in dirs if d not in args.skip]
        dirs.sort()
        for name in sorted(names):
            if name.startswith("."):
                continue
            path = os.path.join(top, name)
            files.append((os.path.relpath(path, args.assets).replace(os.sep, "/"), path))
    files.sort()
    if not files:
        sys.exit(f"web_asset_package: nothing to pack in {args.assets}")
    table = []
    at = 0
    tmp = args.data + ".tmp"
    with open(tmp, "wb") as out:
        for rel, path in files:
            with open(path, "rb") as f:
                data = f.read()
            out.write(data)
            table.append([f"/assets/{rel}", at, at + len(data)])
            at += len(data)
    package = {"name": os.path.basename(args.data), "size": at, "files": table}
    script = ("// Written by scripts/web_asset_package.py: the assets' package and its files.\n"
              f'Module["ballbloomAssetPackage"] = {json.dumps(package, ensure_ascii=False)};\n')
    os.replace(tmp, args.data)
    with open(args.js, "w", encoding="utf-8") as f:
        f.write(script)


if __name__ == "__main__":
    main()
