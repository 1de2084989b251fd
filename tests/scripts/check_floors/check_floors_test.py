"""The floor check names every include and module dependency that reaches up, and only those.

    check_floors_test.py CHECK_SCRIPT REPOSITORY_ROOT
"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = ROOT = None

# The modules a small tree defines, so that DEPS can name them.
MODULES = {
    "src/platform/log/CMakeLists.txt": "bb_module(bb_platform_log)",
    "src/board/CMakeLists.txt": "bb_module(bb_board DEPS bb_platform_log)",
    "src/player/CMakeLists.txt": "bb_module(bb_player DEPS bb_platform_log)",
    "src/ui/main/CMakeLists.txt": "bb_module(bb_ui_main DEPS bb_board bb_player)",
    "src/game/flow/CMakeLists.txt": "bb_module(bb_game_flow DEPS bb_ui_main)",
}


def run(files):
    with tempfile.TemporaryDirectory() as tmp:
        for rel, text in {**MODULES, **files}.items():
            path = pathlib.Path(tmp) / rel
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        done = subprocess.run(["bash", CHECK, tmp], capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines()


class Floors(unittest.TestCase):
    def test_reaches_up_are_listed_and_fail(self):
        cases = [
            # (file, its text, the lines reported)
            ("src/economy/redpacket/man.cpp", '#include "ui/main/popup_registry/registry.h"\n',
             ["src/economy/redpacket/man.cpp: ui/main/popup_registry/registry.h"]),
            ("src/ui/main/view.h", '#pragma once\n#  include "game/flow/controller.h"\n',
             ["src/ui/main/view.h: game/flow/controller.h"]),
            ("src/platform/log/log.cpp", "#include <framework/core/bus.h>\n",
             ["src/platform/log/log.cpp: framework/core/bus.h"]),
            ("src/sdk/core/a.cpp", '#include "../../app/main.h"\n',
             ["src/sdk/core/a.cpp: ../../app/main.h"]),
            # board and player share a floor and keep apart, both ways.
            ("src/board/grid.cpp", '#include "player/user_man.h"\n',
             ["src/board/grid.cpp: player/user_man.h"]),
            ("src/player/user_man.cpp", '#include "board/grid.h"\n',
             ["src/player/user_man.cpp: board/grid.h"]),
            ("tests/ui/main/window_test.cpp", '#include "game/flow/entry.h"\n',
             ["tests/ui/main/window_test.cpp: game/flow/entry.h"]),
            ("src/player/prefs/CMakeLists.txt",
             "bb_module(bb_player_prefs DEPS bb_platform_log\n  bb_ui_main bb_board)\n",
             ["src/player/prefs/CMakeLists.txt: bb_ui_main",
              "src/player/prefs/CMakeLists.txt: bb_board"]),
            ("tests/board/CMakeLists.txt", "bb_test(test_board DEPS bb_board bb_game_flow)\n",
             ["tests/board/CMakeLists.txt: bb_game_flow"]),
        ]
        for rel, text, reported in cases:
            with self.subTest(rel):
                code, lines = run({rel: text})
                self.assertEqual(code, 1)
                self.assertEqual(lines, reported)

    def test_own_folder_and_lower_floors_pass(self):
        code, lines = run({
            "src/ui/main/view.cpp": '#include "ui/main/view.h"\n#include "ui/widgets/w.h"\n'
                                    '#include "board/grid.h"\n#include "player/user_man.h"\n'
                                    '#include "platform/log/log.h"\n#include <fmt/format.h>\n'
                                    '#include "view_fixture.h"\n// #include "game/flow/x.h"\n',
            "src/game/flow/CMakeLists.txt": "# bb_module(x DEPS bb_app)\n"
                                            "bb_module(bb_game_flow DEPS bb_ui_main bb_board)\n",
            "src/player/prefs/prefs.cpp": '#include "../user_man.h"\n',
            # Whole-game tests and benchmarks may use anything.
            "tests/e2e/play_test.cpp": '#include "app/automation/driver.h"\n',
            "bench/sdk/bench.cpp": '#include "economy/vendor/vendor.h"\n',
            "tests/ui/main/CMakeLists.txt": "bb_test(test_ui_main DEPS bb_ui_main bb_board)\n",
        })
        self.assertEqual((code, lines), (0, []))

    def test_this_repository_keeps_its_floors(self):
        done = subprocess.run(["bash", CHECK, ROOT], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)


if __name__ == "__main__":
    CHECK, ROOT = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
