// A small HTTP server inside the node process that runs the http check, on an unused port of
// 127.0.0.1; the check reads the port from Module.bbTestPort once it listens. The page's fetch()
// must not be the one emscripten loads the .wasm file with under node (it cannot read plain
// paths), so it is hidden until the module has started.
var bbHiddenFetch = globalThis.fetch;
globalThis.fetch = undefined;
Module.preRun = (Module.preRun || []).concat([function() { globalThis.fetch = bbHiddenFetch; }]);
Module.bbTestPort = 0;
(function() {
  var http = require("http");
  var megabyte = Buffer.alloc(1 << 20, 120);
  var server = http.createServer(function(req, res) {
    switch (req.url) {
      case "/ok":
        res.writeHead(200, {"Content-Type": "text/plain"});
        res.end("hello, ball");
        return;
      case "/redirect":
        res.writeHead(302, {"Location": "/ok"});
        res.end();
        return;
      case "/empty":
        res.writeHead(204);
        res.end();
        return;
      case "/missing":
        res.writeHead(404);
        res.end("nope");
        return;
      case "/big-chunked":  // no length: only counting the body catches it
        res.writeHead(200, {"Content-Type": "application/octet-stream"});
        var sent = 0;
        var more = function() {
          if (res.destroyed || sent >= 3) { res.end(); return; }
          sent++;
          res.write(megabyte, more);
        };
        more();
        return;
      case "/big-length":  // the length alone is enough to refuse it
        res.writeHead(200, {"Content-Length": String(3 << 20)});
        res.write(megabyte);
        return;
      case "/slow":  // answers never
        return;
      default:
        res.writeHead(500);
        res.end();
    }
  });
  server.listen(0, "127.0.0.1", function() { Module.bbTestPort = server.address().port; });
  server.unref();
})();
