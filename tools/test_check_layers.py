#!/usr/bin/env python3
"""The layering check on small made-up trees: a clean tree passes, and each planted fault is named
with its file and line (an upward include usually closes a cycle as well, which is named too)."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import check_layers  # noqa: E402

CLEAN = {
    "runtime/core/Log.h": "#include <string>\n#include <spdlog/spdlog.h>\n",
    "game/frame/Clock.h": '#include "runtime/core/Log.h"\n#include <glm/glm.hpp>\n#include <fmt/format.h>\n',
    "game/match/GameUI.h": '#include "game/frame/Clock.h"\n#include "game/match/model/MatchState.h"\n',
    "game/match/model/MatchState.h": "#include <map>\n",
    "scenes/GameScene.h": '#include "game/match/GameUI.h"\n',
    "launch/Run.h": '#include "scenes/GameScene.h"\n',
    "main.cpp": '#include "launch/Run.h"\n',
}


def failures_with(extra):
    with tempfile.TemporaryDirectory() as root:
        for files in (CLEAN, extra):  # a planted line goes at the end of its file
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "a", encoding="utf-8") as out:
                    out.write(text)
        return check_layers.check(root)


class CheckLayers(unittest.TestCase):
    def test_a_clean_tree_passes(self):
        self.assertEqual(failures_with({}), [])

    def test_each_planted_fault_is_named_where_it_is(self):
        cases = [
            ({"game/frame/Clock.h": '#include "scenes/GameScene.h"\n'}, "src/game/frame/Clock.h:4: game includes \"scenes/GameScene.h\", a layer above it"),
            ({"runtime/core/Log.h": '#include "game/frame/Clock.h"\n'}, "a layer above it"),
            ({"scenes/GameScene.h": "#include <SDL.h>\n"}, "src/scenes/GameScene.h:2: <SDL.h> belongs to a package only the runtime may use"),
            ({"game/match/GameUI.h": "#include <nlohmann/json.hpp>\n"}, "<nlohmann/json.hpp> belongs to a package"),
            ({"game/match/model/MatchState.h": '#include "game/match/GameUI.h"\n'}, "folders include each other: game/match, game/match/model"),
        ]
        for extra, expected in cases:
            with self.subTest(expected=expected):
                failures = failures_with(extra)
                self.assertTrue(any(expected in failure for failure in failures), failures)


if __name__ == "__main__":
    unittest.main()
