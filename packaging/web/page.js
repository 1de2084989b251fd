// Runs inside the game's JavaScript before it starts: where the assets are and their second
// package's download, the wasm download with progress for the loading bar, the start-up times
// and the frame costs. (The development
// page's automation entry is script.js.)
Module["preRun"] = (Module["preRun"] || []).concat([function () {
  ENV["BB_ASSET_DIR"] = "/assets";
  // Once the runtime starts: every download the first frame needs is in by then (preRun
  // comes as soon as the wasm is, perhaps before the first package).
  addOnInit(ballbloomLoadAssets);
}]);

// The assets past the loading screen's come in a package of their own (asset_package.js says
// which bytes are which file), asked for once the wasm and the first package are in, so that
// it never slows what the first frame needs; the game's loading screen follows it
// (Module.ballbloomAssets) and waits until it is unpacked into the file system.
Module["ballbloomAssets"] = { loaded: 0, total: 0, arrived: false };
function ballbloomLoadAssets() {
  var state = Module["ballbloomAssets"], pkg = Module["ballbloomAssetPackage"];
  if (!pkg) {
    state.arrived = true;
    if (Module["ballbloomAssetsArrived"]) Module["ballbloomAssetsArrived"]();
    return;
  }
  state.total = pkg.size;
  var name = Module["locateFile"] ? Module["locateFile"](pkg.name, "") : pkg.name;
  fetch(name).then(function (response) {
    if (!response.ok) throw new Error(name + ": HTTP " + response.status);
    if (!response.body) return response.arrayBuffer().then(function (b) { return new Uint8Array(b); });
    var reader = response.body.getReader(), chunks = [], loaded = 0;
    function pump() {
      return reader.read().then(function (step) {
        if (step.done) {
          var bytes = new Uint8Array(loaded), at = 0;
          chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
          return bytes;
        }
        chunks.push(step.value);
        loaded += step.value.length;
        state.loaded = loaded;
        return pump();
      });
    }
    return pump();
  }).then(function (bytes) {
    if (bytes.length !== pkg.size)
      throw new Error(name + ": " + bytes.length + " bytes, expected " + pkg.size);
    pkg.files.forEach(function (f) {
      var path = f[0], dir = path.substring(0, path.lastIndexOf("/"));
      FS.mkdirTree(dir);
      FS.writeFile(path, bytes.subarray(f[1], f[2]), { canOwn: true });
    });
    state.loaded = state.total;
    // Handed over once the loading screen is on the canvas: the preload reads these files at
    // once in the page (no worker), which must not hold back the first frame.
    ballbloomAfterFirstFrame(function () {
      state.arrived = true;
      if (Module["ballbloomAssetsArrived"]) Module["ballbloomAssetsArrived"]();
    });
  }).catch(function (e) {
    // The loading screen stays; the page says the download failed and offers to retry.
    if (Module["ballbloomFailed"]) Module["ballbloomFailed"](String(e), true);
    else console.error("The game's assets could not be loaded: " + e);
  });
}

// Milliseconds from the navigation: the first frame drawn, the main view, the first frame the
// board can be played.
Module["ballbloomTimes"] = {};
// Runs `fn` once the game's first frame is on the canvas (at once if it is already).
var ballbloomFirstFrameWaiters = [];
function ballbloomAfterFirstFrame(fn) {
  if (Module["ballbloomTimes"].firstFrame !== undefined) fn();
  else ballbloomFirstFrameWaiters.push(fn);
}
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
          if (marks[i][0] === "firstFrame") {
            if (Module["ballbloomStarted"]) Module["ballbloomStarted"]();
            ballbloomFirstFrameWaiters.splice(0).forEach(function (fn) { fn(); });
          }
        }
      }
      write(text);
    };
  }
  Module["print"] = watch(Module["print"] || console.log.bind(console));
  Module["printErr"] = watch(Module["printErr"] || console.log.bind(console));
})();

// The wasm comes through our own fetch so that the loading bar can show its bytes; the server
// tells the uncompressed size of what it sends gzipped (X-Raw-Length). Where the server names it
// application/wasm, it is compiled while it downloads (a copy of the stream counts the bytes),
// and the browser may keep the compiled code for the next visit.
Module["instantiateWasm"] = function (imports, receive) {
  var progress = Module["ballbloomProgress"] || function () {};
  var name = Module["locateFile"] ? Module["locateFile"]("ballbloom.wasm", "") : "ballbloom.wasm";
  // Reads a body to its end, telling the bar; answers its bytes when `keep`.
  function count(body, total, keep) {
    var reader = body.getReader(), chunks = [], loaded = 0;
    progress("wasm", 0, total);
    function pump() {
      return reader.read().then(function (step) {
        if (step.done) {
          if (!keep) return null;
          var bytes = new Uint8Array(loaded), at = 0;
          chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
          return bytes.buffer;
        }
        if (keep) chunks.push(step.value);
        loaded += step.value.length;
        progress("wasm", loaded, total);
        return pump();
      });
    }
    return pump();
  }
  fetch(name).then(function (response) {
    if (!response.ok) throw new Error(name + ": HTTP " + response.status);
    var total = +(response.headers.get("X-Raw-Length") ||
                  (response.headers.get("Content-Encoding") ? 0 : response.headers.get("Content-Length")) || 0);
    var wasmType = /^application\/wasm/.test(response.headers.get("Content-Type") || "");
    if (wasmType && WebAssembly.instantiateStreaming && response.body && total) {
      // A broken download fails the compile, which says so below.
      count(response.clone().body, total, false).catch(function () {});
      return WebAssembly.instantiateStreaming(response, imports);
    }
    if (!response.body || !total) return response.arrayBuffer().then(function (bytes) {
      return WebAssembly.instantiate(bytes, imports);
    });
    return count(response.body, total, true).then(function (bytes) {
      return WebAssembly.instantiate(bytes, imports);
    });
  }).then(function (result) {
    receive(result.instance, result.module);
  }).catch(function (e) {
    if (Module["ballbloomFailed"]) Module["ballbloomFailed"](String(e));
    else console.error("The game could not be loaded: " + e);
  });
  return {};
};
