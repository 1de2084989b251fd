#!/usr/bin/env python3
"""Lays out the players' web page for publishing: publish.py BUILT_DIR ASSETS_DIR OUT_DIR

BUILT_DIR holds what the link wrote (ballbloom.html, .js, .wasm, .data, ballbloom-assets.data);
OUT_DIR is emptied and gets:
  index.html              the page (served with revalidation: it names everything else)
  ballbloom.<hash>.js ...  the game's files named by their contents, so a server may let the
                          browser keep them for good (long-lived, immutable caching)
  icon-<size>.<hash>.png  the icons, manifest.<hash>.webmanifest (the home-screen app)
  loading-icon.<hash>.jpg  the icon the tab and the loading screen show
  sw.js                   the service worker: it keeps every file above, so a second visit
                          starts from the cache and the game plays offline
  licences.html, page.css the open-source licences the page links to
"""
import hashlib
import json
import os
import re
import shutil
import sys

GAME_FILES = ["ballbloom.js", "ballbloom.wasm", "ballbloom.data", "ballbloom-assets.data"]
ICON_SIZES = [128, 256, 512]


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def hashed(name, data):
    stem, ext = os.path.splitext(name)
    return f"{stem}.{digest(data)}{ext}"


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    built, assets, out = sys.argv[1:4]
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    names = {}  # plain name -> published name

    def put(name, data, plain=None):
        path = os.path.join(out, name)
        with open(path, "wb") as f:
            f.write(data)
        if plain:
            names[plain] = name
        return name

    for name in GAME_FILES:
        with open(os.path.join(built, name), "rb") as f:
            data = f.read()
        put(hashed(name, data), data, name)
    # The loading screen's icon, beside this script (tools/artgen draws it).
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "loading_icon.jpg"), "rb") as f:
        data = f.read()
    put(hashed("loading-icon.jpg", data), data, "loading-icon.jpg")
    icons = []
    for size in ICON_SIZES:
        with open(os.path.join(assets, "icon", f"ballbloom_{size}.png"), "rb") as f:
            data = f.read()
        icons.append({"src": put(hashed(f"icon-{size}.png", data), data, f"icon-{size}.png"),
                      "sizes": f"{size}x{size}", "type": "image/png", "purpose": "any"})
    manifest = {
        "name": "缤纷球球",
        "short_name": "缤纷球球",
        "description": "点击同色相连的小球，消除整片棋盘",
        "lang": "zh-CN",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "orientation": "portrait",
        "background_color": "#8e1115",
        "theme_color": "#7a0f12",
        "icons": icons,
    }
    data = (json.dumps(manifest, ensure_ascii=False, indent=2) + "\n").encode("utf-8")
    put(hashed("manifest.webmanifest", data), data, "manifest.webmanifest")
    for name in ["licences.html", "page.css"]:
        shutil.copyfile(os.path.join(assets, "docs", name), os.path.join(out, name))

    with open(os.path.join(built, "ballbloom.html"), encoding="utf-8") as f:
        page = f.read()
    page = page.replace('src="ballbloom.js"', f'src="{names["ballbloom.js"]}"')
    # One small icon for the tab and the loading screen: one download before the game.
    page = page.replace('href="favicon.png"', f'href="{names["loading-icon.jpg"]}"')
    page = page.replace('type="image/png" href=', 'type="image/jpeg" href=')
    page = page.replace('src="favicon.png"', f'src="{names["loading-icon.jpg"]}"')
    # What the first frame needs is asked for with the page, not once the game's script has
    # arrived and run (a round trip saved: seconds on a slow mobile network). The game's own
    # requests (fetch, XMLHttpRequest) take these answers.
    preloads = "".join(
        f'<link rel="preload" href="{names[n]}" as="fetch" crossorigin>\n'
        for n in ["ballbloom.wasm", "ballbloom.data"])
    head = (
        preloads +
        f"<script>var ballbloomFiles = {json.dumps(names, sort_keys=True)};</script>"
    )
    marker = "<!-- the published page's manifest and file names go here -->"
    if marker not in page or 'src="ballbloom.js"' in page:
        sys.exit("publish: the page does not look like the game's shell")
    page = page.replace(marker, head)
    # Kept by the service worker once the game's files have all arrived: by then the browser
    # holds every one, so keeping them downloads nothing twice.
    # The home-screen app's manifest and icon are named once the game's files have all
    # arrived: a browser fetches the manifest's icon as soon as it sees one, which would be
    # one more download before the first frame.
    home = SW_REGISTRATION.replace("@MANIFEST@", names["manifest.webmanifest"]).replace(
        "@TOUCH_ICON@", names["icon-256.png"])
    page = page.replace("</body>", home + "</body>")
    put("index.html", page.encode("utf-8"))

    # Not the home-screen icons the page never shows: the browser fetches what it installs.
    home_only = {names["icon-128.png"], names["icon-512.png"]}
    kept = ["./", "licences.html", "page.css"] + sorted(set(names.values()) - home_only)
    version = digest("\n".join(kept).encode("utf-8") + page.encode("utf-8"))
    worker = SERVICE_WORKER.replace("@VERSION@", version).replace(
        "@FILES@", json.dumps(kept, indent=2))
    put("sw.js", worker.encode("utf-8"))


SW_REGISTRATION = """<script>
  // Once every file of the game has arrived, the page names its home-screen manifest and
  // icon, and the service worker keeps the files for the next visits (from the browser's
  // cache: earlier, it would download what is still coming twice).
  (function () {
    var arrived = Module.ballbloomAssetsArrived;
    Module.ballbloomAssetsArrived = function () {
      if (arrived) arrived();
      [["manifest", "@MANIFEST@"], ["apple-touch-icon", "@TOUCH_ICON@"]].forEach(function (l) {
        var link = document.createElement("link");
        link.rel = l[0];
        link.href = l[1];
        document.head.appendChild(link);
      });
      if (!("serviceWorker" in navigator)) return;
      navigator.serviceWorker.register("sw.js").catch(function (e) {
        console.log("page: no service worker: " + e);
      });
    };
  })();
</script>
"""

SERVICE_WORKER = """// The page's files for a second visit and for play offline. Files named by their contents
// never change, so the kept copy answers them; the page itself is asked of the network first
// (a newer release names newer files) and answered from here when there is none.
const CACHE = "ballbloom-@VERSION@";
const FILES = @FILES@;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(
        keys.filter((k) => k.startsWith("ballbloom-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(
      fetch(request)
        .then((response) => {
          if (response.ok) {
            const copy = response.clone();
            caches.open(CACHE).then((cache) => cache.put("./", copy));
          }
          return response;
        })
        .catch(() => caches.match("./", { cacheName: CACHE })));
    return;
  }
  event.respondWith(
    caches.match(request, { cacheName: CACHE, ignoreSearch: true })
      .then((kept) => kept || fetch(request)));
});
"""

if __name__ == "__main__":
    main()
