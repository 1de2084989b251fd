#!/usr/bin/env python3
"""Writes the ballbloom(6) man page of the players' game from its --help text and the README's
Automation section (what the players' game answers, without the developers' paragraphs), so the
page never drifts from either.

    make_manpage.py HELP_TEXT_FILE README.md VERSION OUT.6.gz
"""
import gzip
import re
import sys


def roff_escape(text):
    text = text.replace("\\", "\\e")
    # A line starting with a dot or quote would be read as a request.
    return re.sub(r"(?m)^([.'])", r"\\&\1", text)


def inline(text):
    """Markdown inline code and emphasis to roff fonts."""
    text = roff_escape(text)
    text = text.replace("\\e|", "|")  # table pipes escaped in the markdown
    text = re.sub(r"`([^`]*)`", r"\\fB\1\\fR", text)
    text = re.sub(r"\*\*([^*]*)\*\*", r"\\fB\1\\fR", text)
    return text.replace("-", "\\-")


def options_section(help_text):
    """'  --flag ARG   text' lines, with indented continuation lines, as tagged paragraphs."""
    lines = help_text.splitlines()[1:]
    # The description column: where most descriptions start (two spaces or more before them).
    starts = [m.start(2) for m in (re.match(r"^  (\S.*?)\s{2,}(\S.*)$", l) for l in lines) if m]
    column = max(set(starts), key=starts.count) if starts else 0
    out = []
    for line in lines:
        if not line.strip():
            continue
        if not re.match(r"^  \S", line):  # a continuation of the description above
            out.append(inline(line.strip()))
            continue
        match = re.match(r"^  (\S.*?)\s{2,}(\S.*)$", line)
        if match:
            flag, text = match.group(1), match.group(2)
        elif column and len(line) > column and line[column - 1] == " ":
            flag, text = line[:column].strip(), line[column:].strip()
        else:
            flag, text = line.strip(), ""
        out += [".TP", inline(flag)] + ([inline(text)] if text else [])
    return out


# The commands the players' game refuses (src/app/player/edition_player.cpp): left out of its page.
REFUSED = {"sdk", "stub", "network", "options", "option"}
# Paragraphs about the clone (its build tree, tests and benchmarks) are for developers only.
DEVELOPER_TEXT = re.compile(r"build/|tests/|bench/|scripts/")


def for_players(paragraph):
    words = set(re.findall(r"`(\w+)", paragraph))
    return not DEVELOPER_TEXT.search(paragraph) and not words & REFUSED


def automation_section(readme):
    match = re.search(r"(?ms)^## Automation\n(.*?)(?=^## )", readme)
    if not match:
        sys.exit("make_manpage: the README has no Automation section")
    out, paragraph, in_code = [], [], False

    def flush():
        text = " ".join(paragraph)
        if paragraph and for_players(text):
            out.extend([".PP", inline(text)])
        paragraph.clear()

    for line in match.group(1).splitlines():
        if line.startswith("```"):
            flush()
            out.append(".PP\n.nf" if not in_code else ".fi")
            in_code = not in_code
        elif in_code:
            # Installed, the game is on the PATH.
            out.append(roff_escape(re.sub(r"\S*/ballbloom\b", "ballbloom", line)))
        elif line.startswith("|"):
            flush()
            cells = [c.strip() for c in re.split(r"(?<!\\)\|", line.strip("|"))]
            first = re.match(r"`?(\w*)", cells[0]).group(1)
            if (len(cells) >= 2 and not set(cells[0]) <= set("-: ") and cells[0] != "command"
                    and first not in REFUSED):
                out += [".TP", inline(cells[0]), inline(cells[1])]
        elif not line.strip():
            flush()
        else:
            paragraph.append(line.strip())
    flush()
    return out


def main():
    help_file, readme_file, version, out_file = sys.argv[1:5]
    with open(help_file, encoding="utf-8") as f:
        help_text = f.read()
    with open(readme_file, encoding="utf-8") as f:
        readme = f.read()
    page = [
        f'.TH BALLBLOOM 6 "" "ballbloom {version}" "Games"',
        ".SH NAME",
        "ballbloom \\- tap groups of coloured balls to clear the board",
        ".SH SYNOPSIS",
        ".B ballbloom",
        "[\\fIoptions\\fR]",
        ".SH DESCRIPTION",
        "Ball Bloom is a casual puzzle game on a ten by ten board of coloured balls. A tap on a",
        "ball clears the connected group of its colour when the group has two balls or more; the",
        "balls above fall and empty columns close to the left. A level ends when no two",
        "neighbouring balls share a colour, and the next one starts. Red packets, a flower bar and",
        "a lucky draw grow around the board.",
        ".PP",
        "Without options the game opens its window. Play with the mouse, a touch screen or the",
        "keyboard (arrows move the ring, Enter or Space taps, Escape goes back).",
        ".SH OPTIONS",
        *options_section(help_text),
        ".SH AUTOMATION",
        *automation_section(readme),
        ".SH ENVIRONMENT",
        ".TP",
        ".B BB_ASSET_DIR",
        "The folder of the game's assets, in place of the installed \\fI../share/ballbloom\\fR",
        "beside the executable.",
        ".TP",
        ".B XDG_DATA_HOME",
        "The save file and the settings live in \\fI$XDG_DATA_HOME/ballbloom\\fR",
        "(\\fI~/.local/share/ballbloom\\fR when unset), unless \\fB\\-\\-data\\-dir\\fR names another.",
        ".SH FILES",
        ".TP",
        ".I block_saved_user_data.bin",
        "The player record (JSON text) in the data folder.",
        ".TP",
        ".I prefs.json",
        "The stored settings (sound, music, vibration, barrage) in the data folder.",
        "",
    ]
    with gzip.GzipFile(out_file, "wb", compresslevel=9, mtime=0) as f:
        f.write("\n".join(page).encode("utf-8"))


if __name__ == "__main__":
    main()
