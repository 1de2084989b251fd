#!/usr/bin/env python3
"""Ball Bloom beside the desktop puzzle games a player would pick instead (GNOME's swell-foop,
KDE's klickety) and a bare SDL2 window, on one X display, interleaved run by run, medians.

Run through compare.sh, which installs the peers, builds the helpers and starts Xvfb. Each run
starts one program in a fresh home, waits for its window to map and to be drawn (x_watch), then
samples the process tree: CPU and memory 5 s after the map, and CPU over the next 10 s (the
game sits in a level waiting for a tap, its HUD pointer and barrage card moving). The game runs
three ways: a returning player, a first run (the money guide showing over the board) and a
returning player on SDL's renderer (--renderer gpu)."""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")


def tree_pids(root):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except OSError:
            continue
    out, todo = [], [root]
    while todo:
        pid = todo.pop()
        out.append(pid)
        todo.extend(children.get(pid, []))
    return out


def cpu_ms(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])  # utime, stime
        except OSError:
            pass
    return total * 1000.0 / TICK


def rss_mib(pids):
    anon = total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/status") as f:
                for line in f:
                    if line.startswith("RssAnon:"):
                        anon += int(line.split()[1])
                    elif line.startswith("VmRSS:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return anon / 1024.0, total / 1024.0


def read_line(proc, deadline):
    import select
    while time.monotonic() < deadline:
        ready, _, _ = select.select([proc.stdout], [], [], max(0.0, deadline - time.monotonic()))
        if ready:
            return proc.stdout.readline().strip()
    return None


def one_run(name, argv, watcher, env_extra, work, prefs=None):
    home = tempfile.mkdtemp(dir=work)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/.config",
               XDG_DATA_HOME=f"{home}/.local/share", XDG_CACHE_HOME=f"{home}/.cache",
               XDG_RUNTIME_DIR=home, **env_extra)
    argv = [a.replace("{home}", home) for a in argv]
    if prefs is not None:  # the game's stored preferences before the start
        os.makedirs(f"{home}/bb", exist_ok=True)
        with open(f"{home}/bb/prefs.json", "w") as f:
            f.write(prefs)
    # A session bus of the run's own (KDE programs quit without one); it and whatever it
    # started go when the run ends.
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                           start_new_session=True)
    env["DBUS_SESSION_BUS_ADDRESS"] = read_line(bus, time.monotonic() + 10) or "unix:path=/none"
    watch = subprocess.Popen([watcher], stdout=subprocess.PIPE, text=True)
    if read_line(watch, time.monotonic() + 10) != "ready":
        watch.kill()
        raise SystemExit("compare: x_watch did not start")
    log = open(f"{home}/stderr.txt", "w")
    start = time.monotonic() * 1000.0
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=log,
                            start_new_session=True)
    row = {}
    try:
        line = read_line(watch, time.monotonic() + 30)
        if not line or not line.startswith("map "):
            raise RuntimeError(f"{name}: no window mapped")
        mapped = float(line.split()[1])
        row["map"] = mapped - start
        line = read_line(watch, time.monotonic() + 10)
        if line and line.startswith("damage "):
            row["first"] = float(line.split()[1]) - start
        time.sleep(max(0.0, (mapped + 5000.0) / 1000.0 - time.monotonic()))
        pids = tree_pids(proc.pid)
        row["cpu5"] = cpu_ms(pids)
        row["anon"], row["rss"] = rss_mib(pids)
        time.sleep(10)
        row["idle"] = cpu_ms(tree_pids(proc.pid)) - row["cpu5"]
    finally:
        watch.kill()
        watch.wait()
        try:
            os.killpg(proc.pid, signal.SIGTERM)
            proc.wait(timeout=5)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            try:
                os.killpg(proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            proc.wait()
        log.close()
        os.killpg(bus.pid, signal.SIGTERM)
        bus.wait()
    with open(f"{home}/stderr.txt") as f:
        for l in f:
            if "first frame shown after" in l:
                row["log_first"] = float(l.split("first frame shown after")[1].split()[0])
            if "frames drawn" in l and "window:" in l:  # "window: N of M frames drawn, ..."
                row["drawn"] = float(l.split("window:")[1].split()[0])
    shutil.rmtree(home, ignore_errors=True)
    return row


FIGURES = [
    ("map", "start → window mapped", "ms", "keep ≤ 2 × bare"),
    ("first", "start → first frame drawn", "ms", "≤ 2 × bare's map"),
    ("idle", "CPU in 10 s while the level waits for a tap", "ms", "≤ 50 ms"),
    ("cpu5", "CPU from start to 5 s after the window maps", "ms", "≤ 2 × bare"),
    ("anon", "anonymous RSS 5 s after the map", "MiB", "≤ bare + 20"),
    ("rss", "total RSS 5 s after the map", "MiB", "≤ 110 MiB"),
]


def goal_met(key, game, bare, bare_map):
    return {"map": game <= 2 * bare, "first": game <= 2 * bare_map, "idle": game <= 50,
            "cpu5": game <= 2 * bare, "anon": game <= bare + 20, "rss": game <= 110}[key]


# The game's other two ways of running: the 10 s of CPU after map + 5 s, and the frames drawn
# in the whole run (from its own closing log line).
VARIANTS = [
    ("Ball Bloom · guide", "CPU in 10 s with the first-run guide showing", 200),
    ("Ball Bloom · gpu", "CPU in 10 s waiting, --renderer gpu", None),
]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--bare", required=True)
    ap.add_argument("--watcher", required=True)
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--only", default="", help="comma-separated program names to run")
    args = ap.parse_args()
    programs = [
        ("swell-foop", ["swell-foop"], {}),
        ("klickety", ["klickety"], {}),
        ("bare SDL2", [args.bare], {}),
        ("Ball Bloom", [args.game, "--data-dir", "{home}/bb", "--seed", "1"], {}),
        ("Ball Bloom · guide", [args.game, "--data-dir", "{home}/bb", "--seed", "1"], {}),
        ("Ball Bloom · gpu", [args.game, "--data-dir", "{home}/bb", "--seed", "1",
                              "--renderer", "gpu"], {}),
    ]
    returning = '{"has_show_guide_money":1}'
    prefs = {"Ball Bloom": returning, "Ball Bloom · gpu": returning, "Ball Bloom · guide": "{}"}
    if args.only:
        keep = args.only.split(",")
        programs = [p for p in programs if p[0] in keep]
    programs = [p for p in programs if shutil.which(p[1][0]) or os.path.exists(p[1][0])]
    work = tempfile.mkdtemp(prefix="bb-compare-")
    rows = {name: [] for name, _, _ in programs}
    try:
        for run in range(args.runs):
            for name, argv, env in programs:
                try:
                    rows[name].append(one_run(name, argv, args.watcher, env, work,
                                              prefs.get(name)))
                except RuntimeError as e:
                    print(f"compare: run {run + 1}: {e}", file=sys.stderr)
            print(f"compare: run {run + 1} of {args.runs} done", file=sys.stderr)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    def median(name, key):
        vals = [r[key] for r in rows.get(name, []) if key in r]
        return statistics.median(vals) if vals else None

    names = [n for n, _, _ in programs if n not in prefs or n == "Ball Bloom"]
    print(f"window 540 × 960, {args.runs} runs each, interleaved, medians")
    head = "| figure | " + " | ".join(names) + " | Ball Bloom / bare | goal | met |"
    print(head)
    print("|---" * (len(names) + 4) + "|")
    for key, label, unit, goal in FIGURES:
        cells = []
        for n in names:
            m = median(n, key)
            cells.append("–" if m is None else (f"{m:.0f} {unit}" if unit == "ms" else f"{m:.1f} {unit}"))
        game, bare = median("Ball Bloom", key), median("bare SDL2", key)
        ratio = f"{game / bare:.2f}" if game is not None and bare else "–"
        bare_map = median("bare SDL2", "map")
        met = ("yes" if goal_met(key, game, bare, bare_map) else "no") \
            if game is not None and bare is not None and bare_map is not None else "–"
        print(f"| {label} | " + " | ".join(cells) + f" | {ratio} | {goal} | {met} |")
    for n, label, goal in VARIANTS:
        idle = median(n, "idle")
        if idle is None:
            continue
        met = "" if goal is None else f" (goal ≤ {goal} ms: {'yes' if idle <= goal else 'no'})"
        print(f"{label}: {idle:.0f} ms{met}; start → first frame {median(n, 'first') or 0:.0f} ms")
    for n in list(prefs):
        drawn = median(n, "drawn")
        if drawn is not None:
            print(f"{n}: {drawn:.0f} frames drawn in the whole run (median)")
    for n in names:
        lf = median(n, "log_first")
        if lf is not None:
            print(f"{n}'s own log: first frame shown after {lf:.0f} ms (median, from main())")


if __name__ == "__main__":
    main()
