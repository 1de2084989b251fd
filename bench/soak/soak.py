#!/usr/bin/env python3
"""Soaks Ball Bloom: plays LEVELS levels headless through `--script -` (always tapping the hint
group), and every few levels sends a burst of random SDK messages, valid and malformed. Prints
one JSON object: wall time, levels, RSS over time, the error lines of the log (counted by kind)
and how the process ended. Exits 1 when the game crashed, stopped answering, leaked (a
sanitizer report) or left the board for good.

    bench/soak/soak.py build/release/src/app/ballbloom --levels 10000
    bench/soak/soak.py build/debug-asan/src/app/ballbloom --levels 1000 --time-scale 20
"""
import argparse
import json
import os
import random
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from popups import close_popups  # noqa: E402

BUSINESS_ACTIONS = ["redpacket_config", "redpacket_got", "wxbind", "toast", "withdraw_redot",
                    "play_sound", "lucky_result", "sync_amount", "synthetic_count"]
AD_ACTIONS = ["ad_result", "ad_over", "ad_reward", "ad_close"]


def valid_message(rng):
    """A message shaped as the native side sends them."""
    action = rng.choice(BUSINESS_ACTIONS + AD_ACTIONS)
    payloads = [
        {"code": "0", "msg": "ok", "amount": round(rng.uniform(0, 50), 2), "realSource": 1},
        {"rewardValue": str(rng.randint(1, 999)), "expireTimeStamp": 1642513444000},
        [{"rewardValue": "203", "expireTimeStamp": 1642513444000}],
        {"show": rng.choice([True, False])},
        "提现成功",
    ]
    return json.dumps({"action": action, "jsonData": rng.choice(payloads)}, ensure_ascii=False)


def malformed_message(rng):
    """Broken in one of the ways a faulty bridge breaks messages."""
    kind = rng.randrange(9)
    good = valid_message(rng)
    if kind == 0:
        return good[: rng.randrange(1, len(good))]  # cut short
    if kind == 1:
        return "".join(chr(rng.randrange(32, 0x3000)) for _ in range(rng.randrange(1, 200)))
    if kind == 2:
        return "[" * rng.randrange(100, 5000)  # deep nesting
    if kind == 3:
        return json.dumps({"action": rng.choice(BUSINESS_ACTIONS), "jsonData": 1e308 * 10})
    if kind == 4:
        return json.dumps({"action": rng.choice([5, None, "", "no_such_action", [1]])})
    if kind == 5:
        return json.dumps({"action": rng.choice(BUSINESS_ACTIONS),
                           "jsonData": {"amount": "many", "code": [], "rewardValue": -1}})
    if kind == 6:
        return json.dumps({"action": rng.choice(BUSINESS_ACTIONS), "jsonData": "x" * 100000})
    if kind == 7:
        return good.replace('"', "'")
    return "\ufffd\x01\x02 not text"


class Game:
    def __init__(self, binary, args, stderr_path):
        self.stderr = open(stderr_path, "wb")
        self.proc = subprocess.Popen([binary, "--headless", "--script", "-"] + args,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self.stderr)

    def ask(self, command):
        data = (command.replace("\n", " ").replace("\r", " ") + "\n").encode("utf-8", "replace")
        self.proc.stdin.write(data)
        self.proc.stdin.flush()
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("the game ended during: " + command[:80])
            answer = json.loads(line)
            if not (len(answer) == 1 and "log" in answer):
                return answer

    def close_popups(self, popups):
        close_popups(self.ask, popups)

    def rss_kib(self):
        try:
            with open(f"/proc/{self.proc.pid}/status") as status:
                for line in status:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return None


def error_kinds(stderr_path):
    """Error lines of the log by kind (numbers and paths folded), and sanitizer reports."""
    kinds, sanitizer = {}, []
    with open(stderr_path, "rb") as log:
        for raw in log:
            line = raw.decode("utf-8", "replace").rstrip("\n")
            if "Sanitizer" in line or "runtime error:" in line:
                sanitizer.append(line[:200])
            if "[error]" not in line:
                continue
            kind = re.sub(r"^\[[^\]]*\] \[error\] ", "", line)
            kind = re.sub(r"\d+(\.\d+)?", "N", kind)[:120]
            kinds[kind] = kinds.get(kind, 0) + 1
    return kinds, sanitizer


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--levels", type=int, default=1000)
    parser.add_argument("--time-scale", default="10")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--sdk-every", type=int, default=3, help="levels between SDK bursts")
    parser.add_argument("--rss-samples", type=int, default=20)
    parser.add_argument("--log", help="keep the game's log here")
    opts = parser.parse_args()
    rng = random.Random(opts.seed)

    with tempfile.TemporaryDirectory() as data_dir:
        stderr_path = opts.log or os.path.join(data_dir, "stderr.log")
        started = time.monotonic()
        game = Game(opts.binary, ["--data-dir", os.path.join(data_dir, "data"),
                                  "--seed", str(opts.seed), "--time-scale", opts.time_scale],
                    stderr_path)
        game.ask("network on")  # the offers' claims must not depend on the machine's network
        rss, sent, refused, stalls, taps = [], {"valid": 0, "malformed": 0}, 0, 0, 0
        first_level = level = None
        next_burst = opts.sdk_every
        sample_every = max(1, opts.levels // opts.rss_samples)
        next_sample = 0
        crashed = None
        try:
            while True:
                if "error" in game.ask("until tappable 120"):
                    state = game.ask("state")
                    if state["popups"]:
                        game.close_popups(state["popups"])
                        continue
                    stalls += 1
                    if stalls > 20:
                        crashed = "no tappable board: " + json.dumps(state)[:300]
                        break
                    continue
                stalls = 0
                if first_level is None:
                    first_level = level = game.ask("state")["level"]
                if "ok" in game.ask("tap hint"):
                    taps += 1
                state = game.ask("state")
                game.close_popups(state["popups"])
                level = state["level"]
                done = level - first_level
                if done >= next_sample:
                    rss.append([done, round(time.monotonic() - started, 1), game.rss_kib()])
                    next_sample += sample_every
                if done >= next_burst:
                    next_burst += opts.sdk_every
                    for _ in range(rng.randrange(1, 4)):
                        valid = rng.random() < 0.4
                        message = valid_message(rng) if valid else malformed_message(rng)
                        sent["valid" if valid else "malformed"] += 1
                        if "error" in game.ask("sdk " + message):
                            refused += 1
                if done >= opts.levels:
                    break
            perf = game.ask("perf")
            rss.append([level - first_level, round(time.monotonic() - started, 1), game.rss_kib()])
            game.ask("quit")
        except (RuntimeError, ValueError, BrokenPipeError) as e:
            crashed = str(e)
            perf = {}
        try:
            game.proc.stdin.close()
        except BrokenPipeError:
            pass
        code = game.proc.wait()
        game.stderr.close()
        wall = time.monotonic() - started
        kinds, sanitizer = error_kinds(stderr_path)

    warm = [s[2] for s in rss if s[2] and s[0] >= opts.levels // 10]
    report = {
        "levels": (level or 0) - (first_level or 0), "taps": taps, "wall_seconds": round(wall, 1),
        "frames": perf.get("frame"), "cpu_seconds": round(perf.get("cpu_ms", 0) / 1000, 1),
        "peak_rss_kib": perf.get("peak_rss_kb"), "sdk_messages": sent,
        "sdk_refused_by_driver": refused,
        "rss_after_warmup_kib": [min(warm), max(warm)] if warm else None,
        "rss_samples": rss, "error_lines": sum(kinds.values()),
        "error_kinds": dict(sorted(kinds.items(), key=lambda kv: -kv[1])[:15]),
        "sanitizer_reports": sanitizer[:10], "exit_code": code, "crash": crashed,
    }
    print(json.dumps(report, ensure_ascii=False))
    failed = crashed or code != 0 or sanitizer
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
