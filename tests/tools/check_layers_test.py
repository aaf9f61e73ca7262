#!/usr/bin/env python3
"""The layer check: includes and links that go up the order of tools/areas.txt, or the tiers of an
area in tools/area_tiers.txt, fail, naming the file; so does an include circle of more than three
units that tools/include_circles.txt does not allow."""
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
TIERS = """game/render  engine
game/render  draw shapes
"""


class LayerCheck(unittest.TestCase):
    def check(self, files, links="", tiers=None, circles=None):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "tools").mkdir()
            (root / "tools" / "areas.txt").write_text(AREAS)
            if tiers is not None:
                (root / "tools" / "area_tiers.txt").write_text(tiers)
            if circles is not None:
                (root / "tools" / "include_circles.txt").write_text(circles)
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


    # An area with tiers: engine below draw and shapes, which may include each other.
    TIERED = {
        "game/render/engine/core.h": "#pragma once\n",
        "game/render/draw/draw.cc": '#include "game/render/engine/core.h"\n#include "game/render/shapes/quad.h"\n',
        "game/render/shapes/quad.h": '#include "game/render/draw/draw.h"\n#include "game/core/math.h"\n',
        "game/render/render_join.cc": '#include "game/render/draw/draw.h"\n',
        "tests/game/render/engine/core_test.cc": '#include "game/render/draw/draw.h"\n',
    }

    # draw orders its own sub-folders too: base below passes.
    NESTED_TIERS = TIERS + "game/render/draw  base\ngame/render/draw  passes\n"
    NESTED = {
        "game/render/draw/base/target.h": '#include "game/render/engine/core.h"\n',
        "game/render/draw/passes/blur.cc": '#include "game/render/draw/base/target.h"\n'
                                           '#include "game/render/shapes/quad.h"\n',
    }

    def test_includes_down_or_across_the_tiers_of_an_area_pass(self):
        for name, files, tiers in [("area", self.TIERED, TIERS),
                                   ("folder inside an area", {**self.TIERED, **self.NESTED}, self.NESTED_TIERS)]:
            with self.subTest(name):
                result = self.check(files, tiers=tiers)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_an_include_up_the_tiers_of_an_area_fails_naming_the_file(self):
        cases = [
            ("engine includes a later tier", {"game/render/engine/core.cc": 'int a;\n#include "game/render/draw/draw.h"\n'},
             TIERS, "game/render/engine/core.cc:2: includes game/render/draw/draw.h of game/render/draw (tier 2), "
                    "which comes after game/render/engine (tier 1)"),
            ("sub-folder without a tier", {"game/render/stage/smoke.cc": ""}, TIERS,
             "game/render/stage/smoke.cc: no tier of game/render"),
            ("tier of no area", {}, TIERS + "game/stage  engine\n", "tools/area_tiers.txt:3: game/stage is no area"),
            ("sub-folder in two tiers", {}, TIERS + "game/render  engine\n",
             "tools/area_tiers.txt:3: game/render/engine already has tier 1"),
            ("tier of a missing folder", {}, TIERS + "game/render  view\n",
             "tools/area_tiers.txt:3: game/render/view is no folder"),
        ]
        nested = [
            ("up the tiers of a folder inside an area",
             {"game/render/draw/base/target.cc": '#include "game/render/draw/passes/blur.h"\n'}, self.NESTED_TIERS,
             "game/render/draw/base/target.cc:1: includes game/render/draw/passes/blur.h of game/render/draw/passes "
             "(tier 2), which comes after game/render/draw/base (tier 1)"),
            ("into a later tier of the area from inside a tiered folder",
             {"game/render/engine/core.cc": '#include "game/render/draw/base/target.h"\n'}, self.NESTED_TIERS,
             "game/render/engine/core.cc:1: includes game/render/draw/base/target.h of game/render/draw (tier 2)"),
            ("sub-folder of a tiered folder without a tier", {"game/render/draw/stage/smoke.cc": ""},
             self.NESTED_TIERS, "game/render/draw/stage/smoke.cc: no tier of game/render/draw"),
            ("tiers of a folder outside every area", {"game/other/x/a.h": ""}, TIERS + "game/other  x\n",
             "tools/area_tiers.txt:3: game/other is no area folder"),
        ]
        for name, files, tiers, message in cases + nested:
            with self.subTest(name):
                result = self.check({**self.TIERED, **self.NESTED, **files}, tiers=tiers)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stdout)

    @staticmethod
    def ring(*names):
        """Units of game/core that include one another round a ring, each from its source file; each
        unit's source includes its own header, which is no step of a circle."""
        files = {}
        for name, after in zip(names, names[1:] + names[:1]):
            files[f"game/core/{name}.h"] = "#pragma once\n"
            files[f"game/core/{name}.cc"] = f'#include "game/core/{name}.h"\n#include "game/core/{after}.h"\n'
        return files

    def test_include_circles_of_up_to_three_units_or_listed_pass(self):
        cases = [("three units", self.ring("a", "b", "c"), None),
                 ("a listed circle", self.ring("a", "b", "c", "d"), "game/core/c  4\n"),
                 ("a listed circle that shrank", self.ring("a", "b", "c", "d"), "game/core/b  5\n")]
        for name, files, circles in cases:
            with self.subTest(name):
                result = self.check(files, circles=circles)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_circle_of_more_than_three_units_fails_naming_its_units_and_a_way_round(self):
        cases = [
            ("a planted circle", self.ring("a", "b", "c", "d"), None,
             "game/core/a: an include circle of 4 units, more than 3: game/core/a, game/core/b, game/core/c, "
             "game/core/d; round through game/core/a.cc:2 includes game/core/b, game/core/b.cc:2 includes "
             "game/core/c, game/core/c.cc:2 includes game/core/d, game/core/d.cc:2 includes game/core/a"),
            ("a listed circle that grew", self.ring("a", "b", "c", "d", "e"), "# circles\ngame/core/c  4\n",
             "tools/include_circles.txt:2: the include circle of game/core/a grew from 4 to 5 units"),
            ("a listed circle that is gone", self.ring("a", "b", "c"), "game/core/c  4\n",
             "tools/include_circles.txt:1: game/core/c is in no include circle of more than 3 units now"),
            ("a line without a size", {}, "game/core/c\n",
             "tools/include_circles.txt:1: a line names a unit and the most units of its circle"),
        ]
        for name, files, circles, message in cases:
            with self.subTest(name):
                result = self.check(files, circles=circles)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stdout)


if __name__ == "__main__":
    unittest.main()
