// What the browser tests share: puppeteer-core, the page server, a fresh headless chromium, and
// running code in a page without it counting as a user gesture.
import { spawn } from "node:child_process";
import { createRequire } from "node:module";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

// scripts/web.sh installs puppeteer-core outside the clone and says where (BB_NODE_MODULES).
const puppeteer = process.env.BB_NODE_MODULES
  ? createRequire(join(process.env.BB_NODE_MODULES, "..", "package.json"))("puppeteer-core")
  : (await import("puppeteer-core")).default;

const here = dirname(fileURLToPath(import.meta.url));

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Runs `fn(arg)` in the page. Not puppeteer's page.evaluate: that always runs as a user gesture,
// which would let the page start its sound before any tap.
const sessions = new WeakMap();
export async function evaluate(page, fn, arg) {
  let cdp = sessions.get(page);
  if (!cdp) {
    cdp = await page.createCDPSession();
    sessions.set(page, cdp);
  }
  const call = `(${fn})(${arg === undefined ? "" : JSON.stringify(arg)})`;
  const r = await cdp.send("Runtime.evaluate", { expression: call, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description || r.exceptionDetails.text);
  return r.result.value;
}

// Polls `probe` (in the page) until it answers something truthy.
export async function waitFor(page, what, probe, arg, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await evaluate(page, probe, arg).catch(() => undefined);
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

// Serves `dir` (scripts/web_serve.py) on a free port: { base, server, answers }; with `log`,
// `answers` collects every answer as { path, status, bytes }.
export async function serve(dir, log = false) {
  const args = [join(here, "../../scripts/web_serve.py"), ...(log ? ["--log"] : []), dir, "0"];
  const server = spawn("python3", args, { stdio: ["ignore", "pipe", log ? "pipe" : "inherit"] });
  const answers = [];
  if (log) {
    let rest = "";
    server.stderr.on("data", (d) => {
      const lines = (rest + d).split("\n");
      rest = lines.pop();
      for (const line of lines) {
        const m = /^\S+ (\S+) (\d+) (\d+)$/.exec(line);
        if (m) answers.push({ path: m[1], status: +m[2], bytes: +m[3] });
        else if (line) process.stderr.write(line + "\n");
      }
    });
  }
  const base = await new Promise((resolve, reject) => {
    server.stdout.once("data", (d) => resolve(String(d).trim()));
    server.once("exit", (code) => reject(new Error(`the server stopped (${code})`)));
  });
  return { base, server, answers };
}

// Headless chromium in a fresh profile, a phone-sized touch screen; close() removes the profile.
// With `profile` (a folder an earlier launch kept with `keep`), the browser starts again on it.
export async function launch({ profile: kept, keep = false } = {}) {
  const profile = kept || mkdtempSync(join(tmpdir(), "ballbloom-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: process.env.BB_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    userDataDir: profile,
    args: [
      "--no-sandbox",
      "--use-angle=swiftshader",
      "--enable-unsafe-swiftshader",
      // As for a player: the page's sound may start only on a gesture.
      "--autoplay-policy=document-user-activation-required",
      "--no-first-run",
      "--no-default-browser-check",
    ],
    defaultViewport: { width: 450, height: 800, deviceScaleFactor: 1, hasTouch: true },
  });
  return {
    browser,
    profile,
    close: async () => {
      await browser.close().catch(() => {});
      if (!keep) rmSync(profile, { recursive: true, force: true });
    },
  };
}
