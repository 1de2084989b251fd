// Loads the backends page (backends_page.cpp) in headless Chromium over the DevTools protocol on
// a pipe, served from 127.0.0.1 by this process, and checks what only a browser can show:
//   - audio stays suspended and makes no sound effects before a gesture, then a real mouse
//     click resumes it: sound effects play and the music advances;
//   - fetch() delivers a small body and refuses a chunked 3 MB one over a 1 MB cap;
//   - an http link opens a new tab after the click, a javascript: one does not, a packaged page
//     opens as a blob document with its stylesheet inside;
//   - nothing is written to the console as an error and nothing throws.
//     node browser_check.js BUILD_DIR
"use strict";
const {spawn} = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");

const buildDir = process.argv[2];
const types = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
               ".data": "application/octet-stream"};
const megabyte = Buffer.alloc(1 << 20, 120);
const server = http.createServer((req, res) => {
  if (req.url === "/favicon.ico") { res.writeHead(204); res.end(); return; }
  if (req.url === "/ok") { res.end("hello from the server"); return; }
  if (req.url === "/opened") { res.end("<p>opened</p>"); return; }
  if (req.url === "/big") {
    res.writeHead(200, {"Content-Type": "application/octet-stream"});
    let sent = 0;
    const more = () => { if (res.destroyed || sent++ >= 3) { res.end(); return; } res.write(megabyte, more); };
    more();
    return;
  }
  const file = path.join(buildDir, path.basename(req.url === "/" ? "/backends_page.html" : req.url));
  fs.readFile(file, (err, data) => {
    if (err) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, {"Content-Type": types[path.extname(file)] || "application/octet-stream"});
    res.end(data);
  });
});

const failures = [];
const check = (ok, what) => { console.log(`browser check: ${ok ? "ok  " : "FAIL"} ${what}`); if (!ok) failures.push(what); };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function startChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "bb-chromium-"));
  const args = ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                "--no-default-browser-check", "--remote-debugging-pipe", "--mute-audio",
                "--disable-crash-reporter", "--disable-breakpad",
                "--autoplay-policy=document-user-activation-required",
                `--user-data-dir=${profile}`, "about:blank"];
  const child = spawn(process.env.BB_CHROMIUM || "chromium", args,
                      {stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"], detached: true});
  child.stderr.on("data", () => {});
  let nextId = 1;
  const waiting = new Map();
  const listeners = [];
  let pending = "";
  child.stdio[4].on("data", (chunk) => {
    pending += chunk.toString("utf8");
    let end;
    while ((end = pending.indexOf("\0")) >= 0) {
      const message = JSON.parse(pending.slice(0, end));
      pending = pending.slice(end + 1);
      if (message.id && waiting.has(message.id)) {
        const {resolve, reject} = waiting.get(message.id);
        waiting.delete(message.id);
        if (message.error) reject(new Error(JSON.stringify(message.error))); else resolve(message.result);
      } else {
        listeners.forEach((l) => l(message));
      }
    }
  });
  const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
    const id = nextId++;
    waiting.set(id, {resolve, reject});
    child.stdio[3].write(JSON.stringify({id, method, params, sessionId}) + "\0");
  });
  const exited = new Promise((r) => child.on("exit", r));
  // Browser.close lets Chromium end its helper processes itself; the group kill is for a
  // browser that does not answer.
  const close = async () => {
    await Promise.race([send("Browser.close").catch(() => {}), sleep(2000)]);
    const timer = setTimeout(() => { try { process.kill(-child.pid, "SIGKILL"); } catch (e) {} }, 5000);
    await exited;
    clearTimeout(timer);
    try { process.kill(-child.pid, "SIGKILL"); } catch (e) {}
    fs.rmSync(profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 100});
  };
  return {send, listeners, close};
}

async function main() {
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = startChromium();
  const consoleErrors = [];
  const targets = [];
  browser.listeners.push((m) => {
    if (m.method === "Runtime.consoleAPICalled" && m.params.type === "error")
      consoleErrors.push(m.params.args.map((a) => a.value || a.description).join(" "));
    if (m.method === "Runtime.exceptionThrown") consoleErrors.push(m.params.exceptionDetails.text);
    if (m.method === "Log.entryAdded" && m.params.entry.level === "error")
      consoleErrors.push(`${m.params.entry.text} ${m.params.entry.url || ""}`);
    if (m.method === "Target.targetCreated" && m.params.targetInfo.type === "page")
      targets.push(m.params.targetInfo);
  });
  try {
    await browser.send("Target.setDiscoverTargets", {discover: true});
    const {targetId} = await browser.send("Target.createTarget", {url: "about:blank"});
    const {sessionId} = await browser.send("Target.attachToTarget", {targetId, flatten: true});
    const send = (method, params) => browser.send(method, params, sessionId);
    await send("Runtime.enable");
    await send("Log.enable");
    await send("Page.enable");
    await send("Page.navigate", {url: origin + "/"});
    const evaluate = async (expression, userGesture = false) =>
      (await send("Runtime.evaluate", {expression, returnByValue: true, awaitPromise: true, userGesture})).result.value;
    const status = () => evaluate("window.Module && Module.bbStatus || null");

    let s = null;
    for (let i = 0; i < 100 && !(s && s.okError && s.bigError && s.voiceTries >= 5); i++) {
      await sleep(100);
      s = await status();
    }
    check(s !== null, "the page runs its frames");
    if (!s) throw new Error("no status");
    check(s.audioState === "suspended", `audio waits for a gesture (${s.audioState})`);
    check(s.voiceTries >= 5 && s.voicesMade === 0, `no sound effects before it (${s.voicesMade} of ${s.voiceTries})`);
    check(s.okBody === "hello from the server", `fetch delivers the body (${s.okError})`);
    check(s.bigError === "body larger than 1048576 bytes", `fetch stops a body over the cap (${s.bigError})`);

    const opensBefore = targets.length;
    for (const type of ["mousePressed", "mouseReleased"])
      await send("Input.dispatchMouseEvent", {type, x: 100, y: 100, button: "left", clickCount: 1});
    for (let i = 0; i < 50; i++) {
      await sleep(100);
      s = await status();
      if (s.audioState === "running" && s.voicesMade > 0 && s.musicPosition > 0.2) break;
    }
    check(s.audioState === "running", `a click starts audio (${s.audioState})`);
    check(s.voicesMade > 0, `sound effects play after it (${s.voicesMade})`);
    check(s.musicPlaying && s.musicPosition > 0.2, `the music advances (${s.musicPosition.toFixed(2)} s)`);

    check(await evaluate("Module._bb_check_open_url(1)", true) === 0, "a javascript: link is refused");
    check(await evaluate("Module._bb_check_open_url(0)", true) === 1, "an http link opens");
    check(await evaluate("Module._bb_check_open_url(2)", true) === 1, "a packaged page opens");
    await sleep(1000);
    const opened = targets.slice(opensBefore).map((t) => t.targetId);
    const urls = (await browser.send("Target.getTargets")).targetInfos
                   .filter((t) => opened.includes(t.targetId)).map((t) => t.url.slice(0, 40));
    check(opened.length === 2, `two tabs opened (${urls.join(", ")})`);
    const blob = (await browser.send("Target.getTargets")).targetInfos.find((t) => t.url.startsWith("blob:"));
    check(!!blob, "the packaged page is a blob document");
    if (blob) {
      const page = await browser.send("Target.attachToTarget", {targetId: blob.targetId, flatten: true});
      const styled = await browser.send("Runtime.evaluate", {
        expression: "document.querySelectorAll('style').length > 0 && document.querySelectorAll('link[rel=stylesheet]').length === 0 && document.body.innerText.length > 20",
        returnByValue: true}, page.sessionId);
      check(styled.result.value === true, "its stylesheet travels inside it");
    }
    check(consoleErrors.length === 0, `no console errors (${consoleErrors.join(" | ")})`);
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`browser check: ${failures.length === 0 ? "passed" : failures.length + " FAILED"}`);
  process.exit(failures.length === 0 ? 0 : 1);
}

main().catch((e) => { console.log("browser check: FAILED " + e.stack); process.exit(1); });
