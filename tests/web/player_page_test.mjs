// The players' page (build/web/site) in headless Chromium:
//   node player_page_test.mjs SITE_DIR DEV_PAGE_DIR [SHOT_DIR]
//
// The players' page has no automation, so the development page (same seed, same screen) first
// says where the guide's play button, the board's cells and the settings' buttons are on the
// canvas. Then, in a fresh profile: the first visit's wasm download breaks off, then the retry's
// first data package, then the next retry's assets' package (the game's loading screen showing
// by then); each time the page says so, and the third retry loads the game (the loading bar
// showing its percentage). Level 1 is played through with real presses (every cell in turn, as
// an impatient player would) until the log starts level 2; once the service worker keeps the
// files, a reload shows what a second visit downloads; then the server is stopped and the network
// cut (DevTools offline), and a reload starts the game from the cache at the saved level, a press
// clears a group again, and the settings' 开源许可 line opens the licences page in a new tab.
// Prints the figures as JSON; with SHOT_DIR, also writes player_failed_data.png and
// player_failed_assets.png (the broken downloads)
// and player_offline.png there.
import { evaluate, launch, serve, sleep, waitFor } from "./harness.mjs";

const [siteDir, devDir, shotDir] = process.argv.slice(2);
if (!siteDir || !devDir) {
  console.error("usage: node player_page_test.mjs SITE_DIR DEV_PAGE_DIR");
  process.exit(2);
}

const problems = [];
const fail = (what) => {
  problems.push(what);
  console.error(`player page test: ${what}`);
};

// Where presses land, as shares of the canvas: from the development page's `point`.
async function geometry(browser) {
  const { base, server } = await serve(devDir);
  const page = await browser.newPage();
  try {
    await page.goto(`${base}?seed=7`, { waitUntil: "load" });
    await waitFor(page, "the development page's main view", () => window.Module && Module.ballbloomTimes.mainView);
    const ask = (line) => evaluate(page, (l) => JSON.parse(Module.ballbloomScript(l).split("\n").pop()), line);
    await waitFor(page, "the guide", () =>
      JSON.parse(Module.ballbloomScript("state")).popups.includes("popup_guide_money"));
    const share = (at) => ({ x: at.x / at.width, y: at.y / at.height });
    const guide = share(await ask("point popup_guide_money/btn_play"));
    const cells = [];
    for (let y = 9; y >= 0; y--) for (let x = 0; x < 10; x++) cells.push(share(await ask(`point ${x} ${y}`)));
    const settings = share(await ask("point window_main_view/btn_settings"));
    await ask("click popup_guide_money/btn_play");
    await ask("until nopopup 5");
    await ask("click window_main_view/btn_settings");
    await ask("until popup:popup_setting 5");
    await ask("seconds 1");
    const licences = share(await ask("point popup_setting/btn_licences"));
    return { guide, cells, settings, licences };
  } finally {
    await page.close();
    server.kill();
  }
}

async function pressAt(page, at, how = "mouse") {
  const r = await evaluate(page, () => {
    const b = Module.canvas.getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  const x = r.left + at.x * r.width, y = r.top + at.y * r.height;
  if (how === "touch") {
    await page.touchscreen.touchStart(x, y);
    await sleep(60);
    await page.touchscreen.touchEnd();
    return;
  }
  await page.mouse.move(x, y);
  await page.mouse.down();
  await sleep(20);
  await page.mouse.up();
}

// The main view shows (a fresh game's guide opens over it).
const started = (page) =>
  waitFor(page, "the main view", () => window.Module && Module.ballbloomTimes && Module.ballbloomTimes.mainView && { ...Module.ballbloomTimes }, undefined, 60000);

const { browser, close } = await launch();
const figures = {};
let server;
try {
  const where = await geometry(browser);
  const site = await serve(siteDir, true);
  server = site.server;
  const page = await browser.newPage();
  const log = []; // the page's console lines (the game's log among them)
  let expectBroken = true; // the first visit's broken download
  page.on("console", (m) => {
    log.push(m.text());
    if (m.type() === "error" && !expectBroken) fail(`console error: ${m.text()}`);
    else if (/\] \[(error|critical)\] /.test(m.text())) fail(`game error: ${m.text()}`);
    else if (process.env.BB_WEB_TEST_VERBOSE) console.error(`page: ${m.text()}`);
  });
  page.on("pageerror", (e) => { if (!expectBroken) fail(`page error: ${e.message}`); });
  page.on("requestfailed", (r) => { if (!expectBroken) fail(`request failed: ${r.url()} ${r.failure()?.errorText}`); });
  page.on("response", (r) => { if (r.status() >= 400) fail(`HTTP ${r.status()} for ${r.url()}`); });
  // Every text the loading bar's line shows, in order.
  await page.evaluateOnNewDocument(() => {
    window.statusSeen = [];
    document.addEventListener("DOMContentLoaded", () => {
      const status = document.getElementById("status");
      if (!status) return;
      new MutationObserver(() => window.statusSeen.push(status.textContent))
        .observe(status, { childList: true, characterData: true, subtree: true });
    });
  });

  // The first visit: the wasm's download breaks off, then on the retry the first data
  // package's, then the assets' package's (which comes while the game's loading screen shows);
  // each time the page says so and offers to retry, and the third retry loads the game.
  await page.setRequestInterception(true);
  let breaking = null, broken = [];
  const breakOff = (r) => {
    const m = /ballbloom(-assets)?\.[0-9a-f]{12}\.(wasm|data)$/.exec(r.url());
    if (m && (m[1] ? "assets" : m[2]) === breaking) {
      broken.push(breaking);
      breaking = null;
      r.abort("connectionreset");
    } else r.continue();
  };
  page.on("request", breakOff);
  for (const part of ["wasm", "data", "assets"]) {
    breaking = part;
    if (part === "wasm") await page.goto(`${site.base}?seed=7`, { waitUntil: "load" });
    else await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("#retry")]);
    const failed = await waitFor(page, `the failure message of the broken ${part}`, () => {
      const loading = document.getElementById("loading");
      const retry = document.getElementById("retry");
      return loading.className === "failed" && getComputedStyle(retry).display !== "none" &&
        { status: document.getElementById("status").textContent, retry: retry.textContent };
    }, undefined, 20000);
    if (failed.status !== "加载失败，请检查网络后重试" || failed.retry !== "重试")
      fail(`the broken ${part}: the page says ${JSON.stringify(failed)}`);
    if (shotDir && part !== "wasm") await page.screenshot({ path: `${shotDir}/player_failed_${part}.png` });
  }
  if (broken.join() !== "wasm,data,assets") fail(`the downloads broken off: ${broken}`);
  // No automation on the players' page.
  if (await evaluate(page, () => typeof Module.ballbloomScript !== "undefined"))
    fail("the players' page has Module.ballbloomScript");

  page.off("request", breakOff);
  await page.setRequestInterception(false);
  await page.click("#retry");
  figures.firstRun = await started(page);
  expectBroken = false;
  const seen = await evaluate(page, () => window.statusSeen);
  if (!seen.some((t) => /^正在加载… \d{1,3}%$/.test(t))) fail(`the loading bar never showed a percentage: ${JSON.stringify(seen)}`);
  figures.loadingTexts = seen.length;
  // The text face is a subset of WenQuanYi Micro Hei; its licence travels beside it.
  const licence = await evaluate(page, () => {
    try { return FS.readFile("/fonts/ballbloom-text.LICENSE.txt", { encoding: "utf8" }); } catch (e) { return String(e); }
  });
  if (!licence.includes("WenQuanYi Micro Hei") || !licence.includes("Apache License"))
    fail(`the font's licence beside it reads: ${licence.slice(0, 200)}`);
  if (await evaluate(page, () => typeof Module.ballbloomScript !== "undefined" || typeof Module._bb_script !== "undefined"))
    fail("the players' page answers automation commands");

  // Level 1 by presses: the guide's button, then every cell in turn until a group clears.
  const count = (pattern, from = 0) => log.slice(from).filter((l) => pattern.test(l)).length;
  // A level's entry logs its 100 balls; each group cleared, the balls left.
  const merged = /--- Remain Count: (\d|[1-9]\d)<\//;
  async function playUntil(done, what, timeoutMs) {
    const end = Date.now() + timeoutMs;
    let presses = 0;
    while (!done()) {
      if (Date.now() > end) throw new Error(`timed out: ${what} after ${presses} presses`);
      await pressAt(page, where.guide, "touch");
      for (const cell of where.cells) {
        const before = count(merged);
        await pressAt(page, cell);
        presses++;
        await sleep(30);
        if (count(merged) > before || done()) {
          await sleep(900); // the falls and the glide to the left
          break;
        }
      }
    }
    return presses;
  }
  await sleep(1500); // the guide's opening animation
  const levelTwo = /开始关卡: 2 /;
  figures.presses = await playUntil(() => count(levelTwo) > 0, "level 2 to start", 180000);
  figures.merges = count(merged);

  // The next level's entry has saved; the page copies saves to IndexedDB.
  await sleep(3500);
  await waitFor(page, "the save in IndexedDB", () => Module.ballbloomStorage && !Module.ballbloomStorage.syncing, undefined, 10000);
  const kept = await waitFor(page, "the service worker to keep the page's files", async () => {
    if (!navigator.serviceWorker.controller) return false;
    const keys = (await caches.keys()).filter((k) => k.startsWith("ballbloom-"));
    if (keys.length !== 1) return false;
    const files = await (await caches.open(keys[0])).keys();
    return files.length >= 10 && files.length;
  }, undefined, 30000);
  figures.keptFiles = kept;

  // A second visit with the network: only the page itself is asked again.
  let from = site.answers.length, logFrom = log.length;
  await page.reload({ waitUntil: "load" });
  figures.secondVisit = await started(page);
  await waitFor(page, "the second visit's answers", () => true);
  const again = site.answers.slice(from);
  figures.secondVisitBytes = again.reduce((n, a) => n + a.bytes, 0);
  figures.secondVisitRequests = again.map((a) => `${a.path} ${a.status}`);
  if (figures.secondVisitBytes > 100 * 1024) fail(`a second visit downloads ${figures.secondVisitBytes} bytes`);
  if (count(levelTwo, logFrom) === 0) fail("the second visit did not resume level 2");

  // Offline: the server gone and the network cut; the game starts from the cache.
  server.kill();
  server = null;
  await page.setOfflineMode(true);
  logFrom = log.length;
  await page.reload({ waitUntil: "load" });
  figures.offline = await started(page);
  if (count(levelTwo, logFrom) === 0) fail("offline, the game did not resume level 2");
  await sleep(1000);
  const mergesBefore = count(merged);
  figures.offlinePresses = await playUntil(() => count(merged) > mergesBefore, "a group to clear offline", 60000);
  if (shotDir) await page.screenshot({ path: `${shotDir}/player_offline.png` });

  // The settings' licences line: the same list as the copyright file, in a tab of its own.
  await sleep(1500);
  await pressAt(page, where.settings);
  await sleep(1200); // the page's opening animation
  const tab = new Promise((resolve) => browser.once("targetcreated", (t) => resolve(t.page())));
  await pressAt(page, where.licences);
  const opened = await Promise.race([tab, sleep(10000).then(() => null)]);
  if (!opened) fail("the licences line opened no tab");
  else {
    await waitFor(opened, "the licences page", () => document.readyState === "complete");
    const text = await evaluate(opened, () => document.body.innerText);
    figures.licencesTabChars = text.length;
    if (!text.includes("开源许可") || !text.includes("Simple DirectMedia Layer (SDL2)") || !text.includes("FTL"))
      fail(`the licences tab reads: ${text.slice(0, 200)}`);
  }
} catch (e) {
  fail(String(e && e.stack ? e.stack : e));
} finally {
  await close();
  if (server) server.kill();
}

console.log(JSON.stringify(figures));
if (problems.length) {
  console.error(`player page test: FAILED (${problems.length} problem(s))`);
  process.exit(1);
}
console.error("player page test: passed");
