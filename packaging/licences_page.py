#!/usr/bin/env python3
"""Writes the game's open-source licences page (开源许可) from the package's machine-readable
copyright file, so the settings' line, the web page and /usr/share/doc/ballbloom/copyright
name the same components under the same licences.

    licences_page.py COPYRIGHT OUT.html          write the page
    licences_page.py COPYRIGHT OUT.html --check  exit 1 when OUT.html is not what it would write
"""
import html
import re
import sys


def paragraphs(text):
    """DEP-5 paragraphs as {field: value} (continuation lines joined with newlines)."""
    out = []
    for block in re.split(r"\n\s*\n", text.strip()):
        fields, last = {}, None
        for line in block.splitlines():
            if line[:1] in (" ", "\t") and last:
                fields[last] += "\n" + line[1:]
            else:
                name, _, value = line.partition(":")
                last = name.strip()
                fields[last] = value.strip()
        out.append(fields)
    return out


def unfold(value):
    """A DEP-5 text value as shown: "." lines are blank lines."""
    return "\n".join("" if line.strip() == "." else line for line in value.splitlines())


def components(paras):
    """(name, where, licence, copyright) of every component beside the game itself."""
    out = []
    for p in paras:
        if "Files" not in p or p["Files"] == "*":
            continue
        comment = " ".join(p.get("Comment", "").split())
        name, _, where = comment.partition(": ")
        out.append((name, where, p["License"].splitlines()[0], p.get("Copyright", "")))
    return out


def page(text):
    paras = paragraphs(text)
    licences = [p for p in paras if "License" in p and "Files" not in p and "Format" not in p]
    rows = []
    for name, where, licence, copyright_ in components(paras):
        holders = "<br>".join(html.escape(l.strip()) for l in copyright_.splitlines() if l.strip())
        rows.append(
            f'<li><h2>{html.escape(name)}</h2>\n<p class="licence">{html.escape(licence)}</p>\n'
            f'<p class="note">{holders}</p>\n<p>{html.escape(where)}</p></li>'
        )
    texts = []
    for p in licences:
        name, _, body = p["License"].partition("\n")
        texts.append(f"<h3>{html.escape(name)}</h3>\n<pre>{html.escape(unfold(body))}</pre>")
    return (
        "<!DOCTYPE html>\n"
        '<html lang="zh-CN">\n<head>\n<meta charset="utf-8">\n'
        '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
        "<title>开源许可 - 缤纷球球</title>\n"
        '<link rel="stylesheet" href="page.css">\n</head>\n<body>\n<main>\n'
        "<h1>开源许可</h1>\n"
        "<p>缤纷球球使用了以下开源软件与字体，谢谢它们的作者。每一项下面是它的许可证与版权所有者；"
        "许可证全文在本页末尾。</p>\n"
        '<ul class="components">\n' + "\n".join(rows) + "\n</ul>\n"
        "<h2>许可证全文</h2>\n" + "\n".join(texts) + "\n</main>\n</body>\n</html>\n"
    )


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as f:
        wanted = page(f.read())
    if "--check" in sys.argv[3:]:
        try:
            with open(sys.argv[2], encoding="utf-8") as f:
                have = f.read()
        except OSError:
            have = None
        if have != wanted:
            sys.exit(f"{sys.argv[2]} is not the page of {sys.argv[1]}: run\n"
                     f"  python3 packaging/licences_page.py {sys.argv[1]} {sys.argv[2]}")
        return
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write(wanted)


if __name__ == "__main__":
    main()
