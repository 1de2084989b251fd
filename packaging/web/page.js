// Runs inside the game's JavaScript before it starts: where the assets are, the wasm download
// with progress for the loading bar, the start-up times and the frame costs. (The development
// page's automation entry is script.js.)
Module["preRun"] = (Module["preRun"] || []).concat([function () {
  ENV["BB_ASSET_DIR"] = "/assets";
}]);

// Milliseconds from the navigation: the first frame drawn, the main view, the first frame the
// board can be played.
Module["ballbloomTimes"] = {};
(function () {
  var marks = [
    ["firstFrame", "app: first frame shown after"],
    ["mainView", "timing: main window shown after"],
    ["board", "timing: first playable frame after"],
  ];
  function watch(write) {
    return function (text) {
      for (var i = 0; i < marks.length; i++) {
        if (Module["ballbloomTimes"][marks[i][0]] === undefined &&
            String(text).indexOf(marks[i][1]) >= 0) {
          Module["ballbloomTimes"][marks[i][0]] = performance.now();
          if (marks[i][0] === "firstFrame" && Module["ballbloomStarted"]) Module["ballbloomStarted"]();
        }
      }
      write(text);
    };
  }
  Module["print"] = watch(Module["print"] || console.log.bind(console));
  Module["printErr"] = watch(Module["printErr"] || console.log.bind(console));
})();

// The wasm comes through our own fetch so that the loading bar can show its bytes; the server
// tells the uncompressed size of what it sends gzipped (X-Raw-Length).
Module["instantiateWasm"] = function (imports, receive) {
  var progress = Module["ballbloomProgress"] || function () {};
  var name = Module["locateFile"] ? Module["locateFile"]("ballbloom.wasm", "") : "ballbloom.wasm";
  fetch(name).then(function (response) {
    if (!response.ok) throw new Error(name + ": HTTP " + response.status);
    var total = +(response.headers.get("X-Raw-Length") ||
                  (response.headers.get("Content-Encoding") ? 0 : response.headers.get("Content-Length")) || 0);
    if (!response.body || !total) return response.arrayBuffer();
    var reader = response.body.getReader(), chunks = [], loaded = 0;
    progress("wasm", 0, total);
    function pump() {
      return reader.read().then(function (step) {
        if (step.done) {
          var bytes = new Uint8Array(loaded), at = 0;
          chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
          return bytes.buffer;
        }
        chunks.push(step.value);
        loaded += step.value.length;
        progress("wasm", loaded, total);
        return pump();
      });
    }
    return pump();
  }).then(function (bytes) {
    return WebAssembly.instantiate(bytes, imports);
  }).then(function (result) {
    receive(result.instance, result.module);
  }).catch(function (e) {
    if (Module["ballbloomFailed"]) Module["ballbloomFailed"](String(e));
    else console.error("The game could not be loaded: " + e);
  });
  return {};
};
