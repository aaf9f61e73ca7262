#!/usr/bin/env python3
"""scripts/run.sh as a newcomer meets it (run_script_test.py <scripts/run.sh>): without game data it
says how to give a game folder or start on the test game data, and --test-game-data writes that data
once into the build folder and starts the program on it. The script runs in a tree of its own whose
set-up, build, program and test data tool are stand-ins that note how they were called."""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

RUN_SCRIPT = pathlib.Path(sys.argv.pop(1))

STAND_IN = """#!/usr/bin/env bash
printf '%s' "{name}" >>"{calls}"
for argument in "$@"; do printf ' %s' "$argument" >>"{calls}"; done
printf '\\n' >>"{calls}"
{action}
"""


class RunScript(unittest.TestCase):
    def setUp(self):
        self.temporary = tempfile.TemporaryDirectory()
        # Deep enough that the program's search for an assets folder stays inside the tree.
        self.root = pathlib.Path(self.temporary.name) / "a" / "b" / "c" / "qvr1"
        self.build = self.root / "build"
        self.calls = pathlib.Path(self.temporary.name) / "calls"
        scripts = self.root / "scripts"
        scripts.mkdir(parents=True)
        shutil.copy(RUN_SCRIPT, scripts / "run.sh")
        self.stand_in(scripts / "setup.sh", "setup")
        self.stand_in(scripts / "build.sh", "build")
        self.stand_in(self.build / "src" / "qvr1", "qvr1")
        self.tool = self.build / "tools" / "qvr1_make_test_game_data"
        self.stand_in(self.tool, "tool", 'mkdir -p "$1" && echo image >"$1/default.xex"')

    def tearDown(self):
        self.temporary.cleanup()

    def stand_in(self, path, name, action=""):
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(STAND_IN.format(name=name, calls=self.calls, action=action))
        path.chmod(0o755)

    def run_script(self, *arguments):
        self.calls.write_text("")
        environment = dict(os.environ, QVR1_BUILD_DIR=str(self.build))
        result = subprocess.run([str(self.root / "scripts" / "run.sh"), *arguments], capture_output=True, text=True,
                                env=environment)
        calls = self.calls.read_text().splitlines()
        return result, calls

    def test_without_game_data_the_terminal_says_how_to_give_a_folder_or_use_the_test_game_data(self):
        given = self.root / "empty"
        given.mkdir()
        for arguments, searched, program in (
                ([], self.build / "src", "qvr1"),
                ([str(given), "--qvr1_region=eu"], given, f"qvr1 {given} --qvr1_region=eu")):
            with self.subTest(arguments=arguments):
                result, calls = self.run_script(*arguments)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn(f"run.sh: no game data in {searched} (it holds no default.xex).", result.stderr)
                self.assertIn("scripts/run.sh /path/to/game", result.stderr)
                self.assertIn("scripts/run.sh --test-game-data", result.stderr)
                self.assertEqual(calls[-1], program, "the program still starts and says why it cannot")
                self.assertFalse(any(call.startswith("tool") for call in calls))

    def test_game_data_found_or_given_starts_without_a_word(self):
        for folder, arguments in ((self.root / "assets", []), (self.root / "game", [str(self.root / "game")])):
            with self.subTest(folder=folder):
                folder.mkdir()
                (folder / "default.xex").write_text("image")
                result, calls = self.run_script(*arguments)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertNotIn("no game data", result.stderr)
                self.assertEqual(calls, ["setup", "build --target qvr1 --target qvr1_make_test_game_data",
                                         " ".join(["qvr1", *arguments])])
                shutil.rmtree(folder)

    def test_the_test_game_data_flag_writes_the_data_once_and_starts_on_it(self):
        data = self.build / "test-game-data"
        result, calls = self.run_script("--test-game-data", "--qvr1_skip_launcher=true")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(calls[-2:], [f"tool {data}", f"qvr1 {data} --qvr1_skip_launcher=true"])
        self.assertIn(f"run.sh: wrote the test game data in {data}", result.stderr)
        self.assertNotIn("no game data", result.stderr)
        result, calls = self.run_script("--test-game-data")
        self.assertEqual(calls[-1], f"qvr1 {data}")
        self.assertFalse(any(call.startswith("tool") for call in calls), "written once")
        # A rebuilt tool writes the data again, so that it follows the tree.
        written = (data / "default.xex").stat().st_mtime_ns
        os.utime(self.tool, ns=(written + 10**9, written + 10**9))
        result, calls = self.run_script("--test-game-data")
        self.assertEqual(calls[-2:], [f"tool {data}", f"qvr1 {data}"])

    def test_the_test_game_data_flag_with_a_game_folder_is_refused(self):
        result, calls = self.run_script("--test-game-data", str(self.root / "game"))
        self.assertEqual(result.returncode, 2)
        self.assertIn("give no game folder with it", result.stderr)
        self.assertEqual(calls, [], "nothing is set up, built or started")


if __name__ == "__main__":
    unittest.main()
