// What the players' page costs to load, in headless Chromium at phone size (390 x 844 CSS
// pixels at 3x, a touch screen):
//   node bench/web/page_load.mjs SITE_DIR [--runs N (0: Slow 3G only)] [--no-slow3g]
//                                         [--latency MS]
// (scripts/web.sh bench publishes the page and runs this.)
//
// For each of N runs (medians reported), in a fresh profile:
// The page server has compressed every file before the browser comes (as a real server keeps
// them), so its first compression is not part of any figure.
//   cold     the first visit: bytes the server sent (bodies as sent, gzipped where it gzips;
//            the service worker's own fetches included) until the page has settled, and the
//            bytes the browser had received by the first drawn frame;
//   reload   a second visit once the service worker keeps the files: bytes, first drawn frame;
//   restart  a later visit: the browser closed and started again on that profile (its service
//            worker, memory caches and GPU process start cold): bytes, first drawn frame.
// Then once, in a fresh profile, with Chrome DevTools' "Slow 3G" (puppeteer's preset: 2000 ms
// of latency per request, 50 000 bytes/s down and up): the first drawn frame and the main view,
// with each download's start and end.
//
// "First drawn frame" is the game's own first frame on the canvas (the wasm has run and
// presented it: the log line "app: first frame shown after"), in milliseconds from the start of
// the navigation, not the HTML page's loading screen around the canvas. "Main view" is the
// game's main window with the board ("timing: main window shown after"). The machine's load
// averages before and after come with the figures (loadAverage).
import { launch, serve, sleep, waitFor } from "../../tests/web/harness.mjs";
import { readdirSync, rmSync } from "node:fs";
import { loadavg } from "node:os";
import { createRequire } from "node:module";
import { join } from "node:path";

const args = process.argv.slice(2);
const siteDir = args.find((a) => !a.startsWith("--") && !/^\d+$/.test(a));
const runsAt = args.indexOf("--runs");
const runs = runsAt >= 0 ? Math.max(0, +args[runsAt + 1] || 0) : 3;
const slow3g = !args.includes("--no-slow3g");
// --latency MS: Slow 3G's bandwidth with another latency per request (the preset's RTT as
// DevTools' menu names it is 400 ms; the preset itself asks for 2000 ms, five times that).
const latencyAt = args.indexOf("--latency");
const latency = latencyAt >= 0 ? Math.max(0, +args[latencyAt + 1] || 0) : null;
if (!siteDir) {
  console.error("usage: node page_load.mjs SITE_DIR [--runs N] [--no-slow3g]");
  process.exit(2);
}

const puppeteer = process.env.BB_NODE_MODULES
  ? createRequire(join(process.env.BB_NODE_MODULES, "..", "package.json"))("puppeteer-core")
  : (await import("puppeteer-core")).default;
const SLOW_3G = { ...puppeteer.PredefinedNetworkConditions["Slow 3G"],
                  ...(latency !== null ? { latency } : {}) };
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.floor((s.length - 1) / 2)] : null;
};
const sent = (answers, from = 0, to = answers.length) =>
  answers.slice(from, to).reduce((n, a) => n + a.bytes, 0);

// What the browser had received when the first frame was drawn: the page's own count of its
// downloads (Resource Timing: bytes over the network, headers included, 0 for the cache),
// each download ending before the frame. With `all`, every download so far, by name.
const received = (page, all) => page.evaluate((all) => {
  const first = Module.ballbloomTimes.firstFrame;
  const entries = [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")];
  const before = entries.filter((e) => e.responseEnd <= first);
  const out = { bytes: before.reduce((n, e) => n + (e.transferSize || 0), 0) };
  if (all) {
    out.downloads = entries.map((e) => ({
      name: e.name.replace(/^.*\//, "") || "/", start: Math.round(e.startTime),
      end: Math.round(e.responseEnd), bytes: e.transferSize,
    }));
  }
  return out;
}, all);

// Waits for the game's first frame, and then for the main view; answers their times and what
// had arrived by the first frame.
async function startUp(page, timeoutMs, all = false) {
  const first = await waitFor(page, "the first drawn frame", () =>
    window.Module && Module.ballbloomTimes && Module.ballbloomTimes.firstFrame, undefined, timeoutMs);
  const mainView = await waitFor(page, "the main view", () =>
    window.Module && Module.ballbloomTimes && Module.ballbloomTimes.mainView, undefined, timeoutMs);
  const got = await received(page, all);
  return { firstFrame: Math.round(first), mainView: Math.round(mainView),
           bytesToFirstFrame: got.bytes, ...(all ? { downloads: got.downloads } : {}) };
}

// Until the server has sent nothing for `quietMs`.
async function settle(answers, quietMs = 1500, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let count = -1, since = Date.now();
  while (Date.now() < end) {
    if (answers.length !== count) {
      count = answers.length;
      since = Date.now();
    } else if (Date.now() - since >= quietMs) return;
    await sleep(100);
  }
}

// The page server gzips a file the first time it is asked for; a real server keeps the files
// compressed, so each one is asked for once before the browser comes (not counted).
async function warm(site) {
  for (const name of readdirSync(siteDir)) {
    await fetch(site.base + name, { headers: { "Accept-Encoding": "gzip" } }).then((r) => r.arrayBuffer());
  }
  await sleep(200);
  site.answers.length = 0;
}

// A browser with one phone-sized tab (on `profile`, kept when `keep`).
async function phoneTab(options) {
  const chromium = await launch(options);
  const page = await chromium.browser.newPage();
  await page.setViewport(PHONE);
  return { chromium, page };
}

// The page server, warmed, and a browser with one phone-sized tab; `close` ends both.
async function phonePage(options) {
  const site = await serve(siteDir, true);
  await warm(site);
  const { chromium, page } = await phoneTab(options);
  const close = async () => {
    await chromium.close();
    site.server.kill();
  };
  return { site, page, close, profile: chromium.profile };
}

async function coldAndReload() {
  const { site, page, close, profile } = await phonePage({ keep: true });
  try {
    let errors = [];
    page.on("console", (m) => {
      if (m.type() === "error" || /\] \[(error|critical)\] /.test(m.text())) errors.push(m.text());
    });
    let at = site.answers.length;
    await page.goto(`${site.base}?seed=7`, { waitUntil: "load" });
    const cold = await startUp(page, 60000);
    // The service worker keeps the files once the game runs; wait for it, then for quiet.
    cold.serviceWorker = await waitFor(page, "the service worker", async () => {
      const keys = await caches.keys();
      return keys.some((k) => k.startsWith("ballbloom-")) && navigator.serviceWorker.controller !== null;
    }, undefined, 30000).then(() => true, () => false);
    await settle(site.answers);
    cold.bytes = sent(site.answers, at);
    cold.requests = site.answers.length - at;
    at = site.answers.length;
    await page.reload({ waitUntil: "load" });
    const reload = await startUp(page, 60000);
    await settle(site.answers);
    reload.bytes = sent(site.answers, at);
    reload.requests = site.answers.length - at;
    if (errors.length) throw new Error(`the page logged errors: ${errors.slice(0, 3).join(" | ")}`);
    // A later visit: the browser has been closed, and starts again on the same profile with its
    // service worker, caches and GPU process stopped.
    await page.browser().close();
    const again = await phoneTab({ profile, keep: true });
    try {
      at = site.answers.length;
      await again.page.goto(`${site.base}?seed=7`, { waitUntil: "load" });
      const restart = await startUp(again.page, 60000);
      await settle(site.answers);
      restart.bytes = sent(site.answers, at);
      restart.requests = site.answers.length - at;
      return { cold, reload, restart };
    } finally {
      await again.chromium.close();
    }
  } finally {
    await close();
    rmSync(profile, { recursive: true, force: true });
  }
}

async function slowStart() {
  const { site, page, close } = await phonePage();
  try {
    await page.emulateNetworkConditions(SLOW_3G);
    await page.goto(`${site.base}?seed=7`, { waitUntil: "domcontentloaded", timeout: 180000 });
    return await startUp(page, 180000, true);
  } finally {
    await close();
  }
}

// The machine's load (1, 5 and 15 minute averages) before and after: figures from a busy
// machine are slower, and say so beside them.
const loadBefore = loadavg().map((l) => +l.toFixed(2));
const samples = [];
for (let i = 0; i < runs; i++) samples.push(await coldAndReload());
const pick = (part, key) => median(samples.map((s) => s[part][key]));
const figures = {
  viewport: "390x844@3",
  runs,
  coldBytes: pick("cold", "bytes"),
  coldBytesToFirstFrame: pick("cold", "bytesToFirstFrame"),
  coldFirstFrameMs: pick("cold", "firstFrame"),
  coldMainViewMs: pick("cold", "mainView"),
  reloadBytes: pick("reload", "bytes"),
  reloadFirstFrameMs: pick("reload", "firstFrame"),
  reloadMainViewMs: pick("reload", "mainView"),
  restartBytes: pick("restart", "bytes"),
  restartFirstFrameMs: pick("restart", "firstFrame"),
  restartMainViewMs: pick("restart", "mainView"),
  samples,
};
if (slow3g) {
  const slow = await slowStart();
  figures.slow3g = { latencyMs: SLOW_3G.latency, downloadBytesPerSecond: SLOW_3G.download, ...slow };
}
figures.loadAverage = { before: loadBefore, after: loadavg().map((l) => +l.toFixed(2)) };
console.log(JSON.stringify(figures, null, 1));
