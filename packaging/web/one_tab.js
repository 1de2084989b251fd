// One tab plays: two tabs of the page would share one save, and the last to write would roll
// the other's progress back. The first tab holds a Web Lock for as long as it lives; a second
// one shows "游戏已在其他页面打开" and does not start the game (so it never reads or writes the
// save) until the first one closes. Without the Web Locks API the page plays as before.
Module["preRun"] = (Module["preRun"] || []).concat([function () {
  var NAME = "ballbloom-game";
  var TEXT = "游戏已在其他页面打开";
  if (typeof navigator === "undefined" || !navigator.locks || !navigator.locks.request) {
    console.log("one tab: no Web Locks API here, this tab plays");
    return;
  }
  var notice = null;
  function showNotice() {
    notice = document.createElement("div");
    notice.id = "other-tab";
    notice.textContent = TEXT;
    notice.style.cssText = "position:fixed;inset:0;display:flex;align-items:center;" +
      "justify-content:center;background:#1b1036;color:#f4d405;font:bold 22px sans-serif;" +
      "text-align:center;z-index:10";
    document.body.appendChild(notice);
  }
  var held = new Promise(function () {});  // never settles: the lock lives with the tab
  var playing = false;
  function play() {
    if (playing) return held;
    playing = true;
    if (notice) notice.remove();
    Module["ballbloomOtherTab"] = false;
    removeRunDependency("one-tab");
    return held;
  }
  addRunDependency("one-tab");
  navigator.locks.request(NAME, { ifAvailable: true }, function (lock) {
    if (lock) return play();
    Module["ballbloomOtherTab"] = true;
    console.log("one tab: " + TEXT);
    showNotice();
    // This tab plays once the other one has gone.
    navigator.locks.request(NAME, function () { return play(); });
  });
}]);
