#!/usr/bin/env python3
"""Packs the page's assets past the loading screen's into one download:
   web_asset_package.py --data OUT.data --js OUT.js [--skip DIR]... ASSETS_DIR

OUT.data holds the files one after another (sorted by path); OUT.js, a script run inside the
game's JavaScript, names the package and says where each file goes in the page's file system
(/assets/...) and which bytes of the package it is:
  Module["ballbloomAssetPackage"] = {"name": "<OUT.data's name>", "size": N,
                                     "files": [["/assets/game/a.png", start, end], ...]};
PNG files go in with their pixel data deflated at zlib's best level (the same pixels). page.js
downloads the package once the game has started and unpacks it. --skip leaves out a top-level
folder of ASSETS_DIR (the first package has the loading screen's; the page has its own icons).
"""
import argparse
import json
import os
import struct
import sys
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def smaller_png(data):
    """The same PNG with its pixel data deflated at zlib's best level (the same pixels and
    filters: about 5 % fewer bytes than the art's PNG writer leaves); the file as it is when it
    is not a PNG this can read, or when that would not be smaller."""
    if not data.startswith(PNG_SIGNATURE):
        return data
    chunks, idat, at = [], [], len(PNG_SIGNATURE)
    try:
        while at < len(data):
            (size,) = struct.unpack(">I", data[at:at + 4])
            kind = data[at + 4:at + 8]
            body = data[at + 8:at + 8 + size]
            if len(body) != size:
                return data
            if kind == b"IDAT":
                if not idat:
                    chunks.append(None)  # where the pixel data goes
                idat.append(body)
            else:
                chunks.append((kind, body))
            at += 12 + size
        packer = zlib.compressobj(9, zlib.DEFLATED, 15, 9)
        pixels = packer.compress(zlib.decompress(b"".join(idat))) + packer.flush()
    except (struct.error, zlib.error):
        return data
    out = [PNG_SIGNATURE]
    for chunk in chunks:
        kind, body = (b"IDAT", pixels) if chunk is None else chunk
        out.append(struct.pack(">I", len(body)) + kind + body +
                   struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    packed = b"".join(out)
    return packed if len(packed) < len(data) else data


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
            if rel.endswith(".png"):
                data = smaller_png(data)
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
