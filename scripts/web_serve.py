#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1: web_serve.py DIR [PORT] (0 or none: any free port).

Files go out gzipped when the browser takes it (compressed once per file version, kept in
memory), with their uncompressed size in X-Raw-Length for the loading bar. "/" is the game's
page. The first line on standard output is the page's address.
"""
import gzip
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
    ".ttf": "font/ttf",
    ".json": "application/json",
}
# Already compressed: sent as they are.
STORED = {".png"}


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    cache = {}
    lock = threading.Lock()

    def log_message(self, fmt, *args):
        pass

    def do_HEAD(self):
        self.answer(head=True)

    def do_GET(self):
        self.answer(head=False)

    def answer(self, head):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path == "/":
            path = "/ballbloom.html"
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
        gzipped = "gzip" in self.headers.get("Accept-Encoding", "") and ext not in STORED
        if gzipped:
            key = (file, stat.st_mtime_ns, stat.st_size)
            with self.lock:
                body = self.cache.get(key)
                if body is None:
                    body = gzip.compress(raw, compresslevel=9, mtime=0)
                    self.cache = {k: v for k, v in self.cache.items() if k[0] != file}
                    self.cache[key] = body
        self.send_response(200)
        self.send_header("Content-Type", TYPES[ext])
        self.send_header("Content-Length", str(len(body)))
        self.send_header("X-Raw-Length", str(len(raw)))
        self.send_header("Cache-Control", "no-cache")
        if gzipped:
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        if not head:
            self.wfile.write(body)


def main():
    if len(sys.argv) < 2 or not os.path.isdir(sys.argv[1]):
        sys.stderr.write("usage: web_serve.py DIR [PORT]\n")
        return 2
    Handler.root = os.path.abspath(sys.argv[1])
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
