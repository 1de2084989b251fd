#!/usr/bin/env python3
"""Fails when a file or a module reaches up a floor: check_floors.py [repository root]

Each top-level folder of src/ is a floor; a file includes, and a module links, only its own
folder or lower floors. board and player share a floor and stay apart. A tests/ folder named
after a floor keeps to that floor's rules; the others (e2e, fuzz, web, ...) drive the whole
game and may use anything, as bench/ does (its folders are named by what they time).
Prints one "file: include" (or "file: target") line per reach and exits 1 if there is any.
"""
import os
import re
import sys
from pathlib import Path, PurePosixPath

FLOORS = [["platform"], ["framework"], ["sdk"], ["board", "player"], ["economy"], ["ui"],
          ["game"], ["debug"], ["app"]]
LEVEL = {name: i for i, names in enumerate(FLOORS) for name in names}
SOURCES = {".h", ".hpp", ".cpp", ".cc", ".mm", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
CALL = re.compile(
    r"\b(bb_module|bb_test|bb_bench|bb_fuzz_target|target_link_libraries)\s*\(([^)]*)\)")


def folder_of(parts):
    """The floor a repository path keeps to, or None when it keeps to none."""
    if len(parts) >= 3 and parts[0] in ("src", "tests") and parts[1] in LEVEL:
        return parts[1]
    return None


def included_folder(rel, name):
    """The floor folder an include names: from src/, or relative to the including file."""
    if name.startswith("."):
        resolved = PurePosixPath(os.path.normpath(str(PurePosixPath(*rel.parts[:-1]) / name)))
        return folder_of(resolved.parts)
    top = name.split("/")[0]
    return top if top in LEVEL and "/" in name else None


def reaches_up(here, there):
    return here != there and LEVEL[there] >= LEVEL[here]


def check(root):
    root = Path(root)
    files = sorted(p.relative_to(root) for d in ("src", "tests") if (root / d).is_dir()
                   for p in (root / d).rglob("*") if p.is_file())
    lists = [rel for rel in files if rel.name == "CMakeLists.txt"]
    # Which floor each module sits on: the src/ folder that defines it.
    target_floor = {}
    for rel in lists:
        if rel.parts[0] == "src" and folder_of(rel.parts):
            text = (root / rel).read_text(errors="replace")
            for m in re.finditer(r"\bbb_module\s*\(\s*(\w+)", text):
                target_floor[m.group(1)] = folder_of(rel.parts)
    bad = []
    for rel in files:
        here = folder_of(rel.parts)
        if not here:
            continue
        text = (root / rel).read_text(errors="replace")
        if rel.suffix in SOURCES:
            for line in text.splitlines():
                m = INCLUDE.match(line)
                there = m and included_folder(rel, m.group(1))
                if there and reaches_up(here, there):
                    bad.append(f"{rel.as_posix()}: {m.group(1)}")
        elif rel.name == "CMakeLists.txt":
            for call in CALL.finditer(re.sub(r"#[^\n]*", "", text)):
                words = call.group(2).split()
                for dep in words[1:]:
                    there = target_floor.get(dep)
                    if dep != words[0] and there and reaches_up(here, there):
                        bad.append(f"{rel.as_posix()}: {dep}")
    return bad


def main(argv):
    root = argv[1] if len(argv) > 1 else Path(__file__).resolve().parent.parent
    bad = check(root)
    for line in bad:
        print(line)
    if bad:
        print(f"check_floors: {len(bad)} reach up a floor; floors, bottom up: "
              + " < ".join(", ".join(f) for f in FLOORS), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
