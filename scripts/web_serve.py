#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1: web_serve.py [--log] DIR [PORT] (0 or none: any free port).

Files go out gzipped when the browser takes it (compressed once per file version, kept in
memory), with their uncompressed size in X-Raw-Length for the loading bar. "/" is the game's
page (index.html, else ballbloom.html). Files named by their contents (name.<12 hex>.ext) may be
kept by the browser for a year without asking again; everything else carries an ETag and is
revalidated (304 when unchanged). The first line on standard output is the page's address;
with --log every answer is also written to standard error as "METHOD PATH STATUS BYTES".
"""
import gzip
import hashlib
import re
import http.server
import os
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".jpg": "image/jpeg",
    ".ttf": "font/ttf",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".css": "text/css; charset=utf-8",
}
HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")
# Already compressed: sent as they are.
STORED = {".png", ".jpg"}


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    cache = {}
    lock = threading.Lock()
    log_answers = False

    def log_message(self, fmt, *args):
        pass

    def do_HEAD(self):
        self.answer(head=True)

    def do_GET(self):
        self.answer(head=False)

    def answer(self, head):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path == "/":
            index = os.path.join(self.root, "index.html")
            path = "/index.html" if os.path.isfile(index) else "/ballbloom.html"
        parts = [p for p in path.split("/") if p]
        if any(p in ("..", ".") or p.startswith(".") for p in parts):
            self.send_error(404)
            return
        file = os.path.join(self.root, *parts)
        ext = os.path.splitext(file)[1]
        if not os.path.isfile(file) or ext not in TYPES:
            self.send_error(404)
            return
        stat = os.stat(file)
        with open(file, "rb") as f:
            raw = f.read()
        body = raw
        tag = '"' + hashlib.sha256(raw).hexdigest()[:16] + '"'
        immutable = bool(HASHED.search(file))
        if not immutable and tag in self.headers.get("If-None-Match", ""):
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            self.logged(304, 0)
            return
        gzipped = "gzip" in self.headers.get("Accept-Encoding", "") and ext not in STORED
        if gzipped:
            key = (file, stat.st_mtime_ns, stat.st_size)
            with self.lock:
                body = self.cache.get(key)
                if body is None:
                    body = gzip.compress(raw, compresslevel=9, mtime=0)
                    # The class's one cache, shared by every answering thread (an assignment
                    # to self.cache would give this request a copy of its own and keep nothing).
                    for old in [k for k in self.cache if k[0] == file]:
                        del self.cache[old]
                    self.cache[key] = body
        self.send_response(200)
        self.send_header("Content-Type", TYPES[ext])
        self.send_header("Content-Length", str(len(body)))
        self.send_header("X-Raw-Length", str(len(raw)))
        if immutable:
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
            self.send_header("ETag", tag)
        if gzipped:
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        if not head:
            self.wfile.write(body)
        self.logged(200, 0 if head else len(body))

    def logged(self, status, sent):
        if self.log_answers:
            sys.stderr.write(f"{self.command} {self.path} {status} {sent}\n")
            sys.stderr.flush()


def main():
    args = sys.argv[1:]
    if args[:1] == ["--log"]:
        Handler.log_answers = True
        args = args[1:]
    if not args or not os.path.isdir(args[0]):
        sys.stderr.write("usage: web_serve.py [--log] DIR [PORT]\n")
        return 2
    Handler.root = os.path.abspath(args[0])
    port = int(args[1]) if len(args) > 1 else 0
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
