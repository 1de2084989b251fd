#!/usr/bin/env python3
"""Plays Ball Bloom headless through `--script -`, always tapping the group the hint would show and
claiming every red packet offer with the video button, until LEVELS levels are finished; prints
the figures of the run as one JSON object.

    bench/e2e/autoplay.py build/release/src/app/ballbloom --levels 1000 --time-scale 10
"""
import argparse
import json
import subprocess
import sys
import tempfile
import time

from popups import close_popups


class Game:
    def __init__(self, binary, args):
        self.proc = subprocess.Popen([binary, "--headless", "--script", "-"] + args,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.claims = 0

    def ask(self, command):
        return self.ask_all([command])[0]

    def ask_all(self, commands):
        """Sends the commands in one write (one round trip) and returns their answers."""
        self.proc.stdin.write("".join(c + "\n" for c in commands))
        self.proc.stdin.flush()
        answers = []
        for line in self.proc.stdout:
            answer = json.loads(line)
            if not (len(answer) == 1 and "log" in answer):
                answers.append(answer)
                if len(answers) == len(commands):
                    return answers
        raise RuntimeError("the game ended during: " + "; ".join(commands))

    def close_popups(self, popups):
        self.claims += close_popups(self.ask, popups)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--levels", type=int, default=1000)
    parser.add_argument("--time-scale", default="10")
    parser.add_argument("--seed", default="1")
    opts = parser.parse_args()

    with tempfile.TemporaryDirectory() as data_dir:
        started = time.monotonic()
        game = Game(opts.binary, ["--data-dir", data_dir, "--seed", opts.seed,
                                  "--time-scale", opts.time_scale])
        # The claims must not depend on the machine's network.
        game.ask("network on")
        first_level = None
        taps = stalls = 0
        # No frame runs between a state and the command after it, so a tap sent with the state
        # that showed no popup cannot land in one; tap, wait and look go out together.
        ready, state = game.ask_all(["until tappable 120", "state"])
        while True:
            if state["popups"]:
                game.close_popups(state["popups"])
                ready, state = game.ask_all(["until tappable 120", "state"])
                continue
            if "error" in ready:
                stalls += 1
                if stalls > 20:
                    sys.exit("no tappable board: " + json.dumps(state)[:400])
                ready, state = game.ask_all(["until tappable 120", "state"])
                continue
            level = state["level"]
            if first_level is None:
                first_level = level
            if level - first_level >= opts.levels:
                break
            tap, ready, state = game.ask_all(["tap hint", "until tappable 120", "state"])
            if "ok" in tap:
                taps += 1
        perf = game.ask("perf")
        game.ask("quit")
        game.proc.wait()
        wall = time.monotonic() - started
    print(json.dumps({"levels": level - first_level, "taps": taps, "offers_claimed": game.claims,
                      "frames": perf["frame"],
                      "game_seconds": round(perf["frame"] / 60 * float(opts.time_scale), 1),
                      "wall_seconds": round(wall, 2), "cpu_seconds": round(perf["cpu_ms"] / 1000, 2),
                      "peak_rss_kib": perf["peak_rss_kb"]}))


if __name__ == "__main__":
    main()
