#!/usr/bin/env python3
"""The layer check: includes and links that go up the order of tools/areas.txt fail, naming the file."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check_layers.py"
AREAS = """core    game/core    0x90300000
render  game/render  0x90500000
doubles tests/game/render/doubles 0x9E000000
"""


class LayerCheck(unittest.TestCase):
    def check(self, files, links=""):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "tools").mkdir()
            (root / "tools" / "areas.txt").write_text(AREAS)
            for path, text in files.items():
                (root / path).parent.mkdir(parents=True, exist_ok=True)
                (root / path).write_text(text)
            (root / "links.txt").write_text(links)
            return subprocess.run([sys.executable, str(CHECKER), "--root", str(root), "--links",
                                   str(root / "links.txt")], capture_output=True, text=True)

    def test_downward_dependencies_pass(self):
        result = self.check({
            "game/core/math.h": "#pragma once\n",
            "game/render/draw.cc": '#include "game/core/math.h"\n#include "rex/base.h"\n',
            "tests/game/render/draw_test.cc": '#include "game/render/draw.h"\n#include "tests/support/x.h"\n',
            "tests/app/run_test.cc": '#include "game/render/draw.h"\n',
        }, links="render game/render core fmt::fmt\ncore game/core sdk\ndoubles tests/game/render/doubles render\n")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_upward_dependencies_fail_naming_the_file(self):
        cases = [
            ("include", {"game/core/math.cc": 'int a;\n#include "game/render/draw.h"\n'},
             "", "game/core/math.cc:2: includes game/render/draw.h of area render"),
            ("test include", {"tests/game/core/math_test.cc": '#include "game/render/draw.h"\n'},
             "", "tests/game/core/math_test.cc:1: includes game/render/draw.h"),
            ("through a test header", {"tests/game/core/math_test.cc": '#include "tests/game/core/fixture.h"\n',
                                       "tests/game/core/fixture.h": '\n#include "game/render/draw.h"\n'},
             "", "(through tests/game/core/fixture.h:2)"),
            ("link", {}, "core game/core render\n", "game/core/CMakeLists.txt: core links render of area render"),
            ("test link", {}, "core_tests tests/game/core doubles\ndoubles tests/game/render/doubles render\n",
             "tests/game/core/CMakeLists.txt: core_tests links doubles of area render"),
            ("unplaced folder", {"game/stage/smoke.cc": ""}, "", "game/stage/smoke.cc: no area"),
        ]
        for name, files, links, message in cases:
            with self.subTest(name):
                result = self.check(files, links)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stdout)


if __name__ == "__main__":
    unittest.main()
