// The web build played in headless Chromium: node browser_test.mjs PAGE_DIR [SCREENSHOT.png]
//
// Serves PAGE_DIR on 127.0.0.1, opens the page in a fresh profile, taps the guide's play button
// (touch) and presses a ball group (mouse) with real input events where they show, checks the
// score the game reports against 5 n (n + 1) / 2, wins the level (debug option) and presses
// through its popups to the next one (the video claim must raise the balance by twice the offer
// shown), wins another offline (the claim toasts the network failure and pays nothing), saves
// (the pause notice), reloads and finds the saved level and preferences (the guide does not open
// again), and opens a second tab, which must say the game is open elsewhere and write nothing. Any console error, game
// error line, page error or failed request fails the test. Prints the figures (start-up times
// from the navigation, download sizes, merge frame costs) as one JSON line at the end.
import { evaluate, launch, serve, sleep, waitFor } from "./harness.mjs";

const [pageDir, screenshot] = process.argv.slice(2);
if (!pageDir) {
  console.error("usage: node browser_test.mjs PAGE_DIR [SCREENSHOT.png]");
  process.exit(2);
}

const problems = [];
const fail = (what) => {
  problems.push(what);
  console.error(`browser test: ${what}`);
};
const script = (page, line) =>
  evaluate(page, (l) => {
    const text = Module.ballbloomScript(l);
    return JSON.parse(text.split("\n").pop());
  }, line);

const stateOf = (page) => script(page, "state");

// The first text on a node of that name in a `tree` answer.
const textNamed = (node, name) =>
  node.name === name && node.text !== undefined
    ? node.text
    : (node.children || []).map((c) => textNamed(c, name)).find((t) => t !== undefined);
// An amount as the game shows it ("101.88元") in fen.
const fenOf = (text) => Math.round(parseFloat(text) * 100);
const balanceOf = async (page) =>
  fenOf(textNamed((await script(page, "tree window_main_view/user_money_info")).tree, "txt_money"));

// The page's Web Audio state ("suspended", "running"; "none" before the game opens its sound).
const audioState = (page) =>
  evaluate(page, () => (typeof AL !== "undefined" && AL.currentCtx ? AL.currentCtx.audioCtx.state : "none"));

// The canvas point (CSS pixels in the page) of a cell "X Y" or a node path.
async function screenPoint(page, target) {
  const at = await script(page, `point ${target}`);
  if (at.error) throw new Error(`point ${target}: ${at.error}`);
  const rect = await evaluate(page, () => {
    const r = Module.canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return {
    x: rect.left + (at.x * rect.width) / at.width,
    y: rect.top + (at.y * rect.height) / at.height,
  };
}

// A press with the mouse, or a tap on the touch screen.
async function press(page, target, how = "mouse") {
  const p = await screenPoint(page, target);
  if (how === "touch") {
    await page.touchscreen.touchStart(p.x, p.y);
    await sleep(60);
    await page.touchscreen.touchEnd();
    return;
  }
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  await sleep(60);
  await page.mouse.up();
}

// Waits for the game to run in the page; returns the navigation-relative start-up times.
async function started(page) {
  await waitFor(page, "the main view", () => window.Module && Module.ballbloomTimes.mainView);
  return evaluate(page, () => ({ ...Module.ballbloomTimes }));
}

async function untilState(page, what, test, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const s = await stateOf(page);
    if (test(s)) return s;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}: ${JSON.stringify(s).slice(0, 300)}`);
    await sleep(100);
  }
}

// The board takes presses (its entry animation is over); `until` steps at most a frame here.
async function untilTappable(page) {
  const end = Date.now() + 20000;
  while (!(await script(page, "until tappable 0.02")).ok || (await stateOf(page)).popups.length) {
    if (Date.now() > end) throw new Error("timed out waiting for a board that takes presses");
    await sleep(100);
  }
}

// How the level end's popups are got past: offers claimed with their reward button, the rest
// closed; popups that close by themselves are waited for.
const CLOSERS = {
  popup_guide_money: "btn_play",
  popup_first_flower: "btn_close",
  popup_first_withdraw_claim: "btn_go",
  popup_combine_money: "btn_reward",
  popup_huanchong_money: "btn_reward",
  popup_huanchong_money_fail: "btn_continue",
};
const TIMED = new Set(["popup_money", "popup_toast"]);

async function nextLevel(page, level, pressed) {
  const end = Date.now() + 60000;
  for (;;) {
    const s = await stateOf(page);
    if (s.level === level && s.playing && s.popups.length === 0) return;
    if (Date.now() > end) throw new Error(`timed out reaching level ${level}: ${JSON.stringify(s.popups)}`);
    const name = s.popups.at(-1);
    if (name && !TIMED.has(name)) {
      await sleep(600); // its opening animation
      const path = `${name}/${CLOSERS[name] || "btn_close"}`;
      if ((await script(page, `point ${path}`)).x !== undefined) {
        await press(page, path);
        pressed.push(path);
      }
    }
    await sleep(300);
  }
}

const { base, server } = await serve(pageDir);
const { browser, close } = await launch();

const figures = { downloads: {} };
try {
  const page = await browser.newPage();
  page.on("console", (m) => {
    if (m.type() === "error") fail(`console error: ${m.text()}`);
    // The game's own log reaches the console as plain lines; its errors count too.
    else if (/\] \[(error|critical)\] /.test(m.text())) fail(`game error: ${m.text()}`);
    else if (process.env.BB_WEB_TEST_VERBOSE) console.error(`page: ${m.text()}`);
  });
  page.on("pageerror", (e) => fail(`page error: ${e.message}`));
  page.on("requestfailed", (r) => fail(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  page.on("response", (r) => {
    const name = new URL(r.url()).pathname.split("/").pop() || "ballbloom.html";
    if (r.status() >= 400) fail(`HTTP ${r.status()} for ${r.url()}`);
    const h = r.headers();
    if (!figures.downloads[name] && h["x-raw-length"])
      figures.downloads[name] = { sent: +h["content-length"], raw: +h["x-raw-length"] };
  });

  await page.goto(`${base}?seed=7`, { waitUntil: "load" });
  figures.firstRun = await started(page);
  // SDL's renderer draws on WebGL (asking for the context type the canvas has returns it).
  figures.context = await page.evaluate(() =>
    Module.canvas.getContext("webgl2") ? "webgl2" : Module.canvas.getContext("webgl") ? "webgl" : null);
  if (!figures.context) fail("the canvas does not draw with WebGL");

  // A fresh game opens with the guide; its play button is pressed where it shows.
  await untilState(page, "the guide", (s) => s.popups.includes("popup_guide_money"));
  await sleep(500); // its opening animation
  const silent = await audioState(page);
  if (silent !== "suspended") fail(`before any gesture the page's audio is ${silent}, not suspended`);
  await press(page, "popup_guide_money/btn_play", "touch");
  // The first tap starts the sound.
  await waitFor(page, "the audio to start on the first tap",
    () => typeof AL !== "undefined" && AL.currentCtx && AL.currentCtx.audioCtx.state === "running",
    undefined, 5000).catch((e) => fail(String(e.message)));
  await untilState(page, "the guide to close", (s) => !s.popups.includes("popup_guide_money"));
  await untilTappable(page);

  const before = await stateOf(page);
  const group = (await script(page, "hint")).hint;
  if (!group || group.length < 2) throw new Error(`no group to press: ${JSON.stringify(group)}`);
  const n = group.length;
  const expected = before.score + (5 * n * (n + 1)) / 2;
  const framesBefore = await evaluate(page, () => (Module.ballbloomFrameMs || []).length);
  await press(page, `${group[0][0]} ${group[0][1]}`);
  // The balls pop one after another, each adding its points: the score climbs, then rests.
  let after = await untilState(page, "the score to move", (s) => s.score !== before.score, 10000);
  for (let last = -1, still = 0; still < 10 && after.score !== expected; ) {
    await sleep(100);
    after = await stateOf(page);
    still = after.score === last ? still + 1 : 0;
    last = after.score;
  }
  if (after.score !== expected)
    fail(`a group of ${n} scored ${after.score - before.score}, not ${expected - before.score}`);
  await sleep(1500); // the merge and the falls
  const costs = await evaluate(page, (from) => (Module.ballbloomFrameMs || []).slice(from), framesBefore);
  if (costs.length) {
    const sorted = [...costs].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    figures.mergeFrames = { frames: costs.length, median_ms: at(0.5), p90_ms: at(0.9), max_ms: sorted.at(-1) };
  }
  if (screenshot) await page.screenshot({ path: screenshot });

  // The level is won (the debug option) and its popups are got past with presses where their
  // buttons show, as a player would; the next level's entry saves.
  await untilTappable(page);
  const won = await script(page, "option DebugGameWin");
  if (!won.ok) throw new Error(`the level could not be won: ${JSON.stringify(won)}`);
  figures.levelEnd = [];
  // The level end's offer pays what the page shows: its video claim raises the balance by
  // twice the offer, to the fen.
  await untilState(page, "the offer", (s) => s.popups.includes("popup_combine_money"), 30000);
  await sleep(1200); // its opening, and the balance's count-up
  const offer = fenOf((await script(page, "tree popup_combine_money/txt_money")).tree.text);
  const balanceBefore = await balanceOf(page);
  await nextLevel(page, before.level + 1, figures.levelEnd);
  await sleep(1500); // the count-up
  const balanceAfter = await balanceOf(page);
  figures.claim = { offer, before: balanceBefore, after: balanceAfter };
  if (!(offer > 0) || balanceAfter !== balanceBefore + 2 * offer)
    fail(`a video claim of ${offer} fen took the balance from ${balanceBefore} to ${balanceAfter}`);

  // Offline, the claim says so and pays nothing.
  await page.setOfflineMode(true);
  await untilTappable(page);
  if (!(await script(page, "option DebugGameWin")).ok) throw new Error("the second level could not be won");
  await untilState(page, "the offline offer", (s) => s.popups.includes("popup_combine_money"), 30000);
  await sleep(800);
  await press(page, "popup_combine_money/btn_receive");
  await untilState(page, "the offline toast", (s) => s.popups.includes("popup_toast"), 5000);
  const toast = textNamed((await script(page, "tree popup_toast")).tree, "label");
  if (toast !== "当前网络异常，领取奖励失败") fail(`offline, the claim toasts "${toast}"`);
  await page.setOfflineMode(false);
  await untilState(page, "the next level in play", (s) => s.playing && s.popups.length === 0, 10000);
  if ((await balanceOf(page)) !== balanceAfter) fail("an offline claim changed the balance");
  const wonLevel = before.level + 2;

  // Saves are throttled to one in 3 s after the level's own; then the pause notice saves and
  // the page copies the file to IndexedDB.
  await sleep(3200);
  const synced = await evaluate(page, () => Module.ballbloomStorage.synced);
  if (!(await script(page, "pause")).ok) fail("the pause notice was refused");
  await waitFor(page, "the save to reach IndexedDB",
    (n) => Module.ballbloomStorage.synced > n && !Module.ballbloomStorage.syncing, synced, 10000);
  await script(page, "resume");
  const saved = await stateOf(page);
  if (saved.level !== wonLevel) fail(`the level after two wins is ${saved.level}`);
  figures.firstRun = await evaluate(page, () => ({ ...Module.ballbloomTimes }));

  await page.reload({ waitUntil: "load" });
  figures.reload = await started(page);
  const back = await untilState(page, "the saved game", (s) => s.playing || s.popups.length > 0);
  if (back.level !== saved.level) fail(`after the reload the level is ${back.level}, saved ${saved.level}`);
  // A level starts again from nothing; what it keeps is the level and the preferences.
  if (JSON.stringify(back.prefs) !== JSON.stringify(saved.prefs))
    fail(`after the reload the preferences are ${JSON.stringify(back.prefs)}, saved ${JSON.stringify(saved.prefs)}`);
  if (back.popups.includes("popup_guide_money")) fail("the guide opened again after the reload");
  await untilTappable(page);
  figures.reload = await evaluate(page, () => ({ ...Module.ballbloomTimes }));
  figures.level = back.level;

  // One tab plays: a second tab of the page says the game is open elsewhere and never starts,
  // so it writes nothing.
  const second = await browser.newPage();
  second.on("pageerror", (e) => fail(`second tab: page error: ${e.message}`));
  second.on("console", (m) => {
    if (m.type() === "error") fail(`second tab: console error: ${m.text()}`);
  });
  await second.goto(`${base}?seed=7`, { waitUntil: "load" });
  const notice = await waitFor(second, "the other-tab notice",
    () => document.getElementById("other-tab")?.textContent, undefined, 15000).catch(() => "");
  if (notice !== "游戏已在其他页面打开") fail(`the second tab shows "${notice}"`);
  await sleep(2000);
  const secondRan = await evaluate(second, () => ({
    started: !!(window.Module && Module.ballbloomTimes && Module.ballbloomTimes.mainView),
    synced: (window.Module && Module.ballbloomStorage && Module.ballbloomStorage.synced) || 0,
  }));
  if (secondRan.started) fail("the second tab started the game");
  if (secondRan.synced) fail(`the second tab wrote the save ${secondRan.synced} time(s)`);
  await second.close();
  if ((await stateOf(page)).level !== back.level) fail("the first tab's game moved while the second was open");
  figures.score = after.score;
  figures.group = n;
} catch (e) {
  fail(String(e && e.stack ? e.stack : e));
} finally {
  await close();
  server.kill();
}

console.log(JSON.stringify(figures));
if (problems.length) {
  console.error(`browser test: FAILED (${problems.length} problem(s))`);
  process.exit(1);
}
console.error("browser test: passed");
