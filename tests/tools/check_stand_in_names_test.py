#!/usr/bin/env python3
"""The stand-in names check: a stand-in keyed by a name that no step site, recording double or noted
table entry has fails, naming the file and line, in every form a test or bench installs one; so does
a guard whose names are not written out where it is installed."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check_stand_in_names.py"
CODE = {
    "game/core/steps/step_watch.h": "#define QVR1_STEP(Function, ...) Run(#Function)\n",
    "game/battle/start.cc": "void Start() {\n  QVR1_STEP(HudStart);\n  QVR1_STEP(sdk::audio::Xa2Create, 0);\n"
                            "  QVR1_STEP_THROUGH(EventSceneReset, word);\n"
                            "  QVR1_STEP_THROUGH_FOR(int32_t, EventSceneLoad, word, 1);\n}\n",
    "tests/support/doubles/sound_calls_noted.h":
        'void StreamPlay() override { Noted<&::StreamPlay>("StreamPlay", channel); }\n',
    "game/scene/flow/records/scene_modules.h":
        "#define QVR1_SCENE_MODULES(CALLED, HANDED) \\\n  CALLED(DialogOpenForScreen, int32_t()) \\\n"
        "  HANDED(DrawListDraw)\n",
}


class StandInNamesCheck(unittest.TestCase):
    def check(self, files):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            for path, text in {**CODE, **files}.items():
                (root / path).parent.mkdir(parents=True, exist_ok=True)
                (root / path).write_text(text)
            return subprocess.run([sys.executable, str(CHECKER), "--root", str(root)], capture_output=True,
                                  text=True)

    def test_names_of_steps_the_code_has_pass(self):
        result = self.check({"tests/game/battle/start_test.cc": (
            'recorder.stand_ins["HudStart"] = kSkip;\n'
            'recorder.stand_ins.IfAsked("sdk::audio::Xa2Create") = Gives(1u);\n'
            'recorder.stand_ins.IfAsked({"EventSceneReset", "EventSceneLoad"}, kSkip);\n'
            'recorder.LetRun({"StreamPlay"});\n'
            'recorder.stand_ins = {{"DialogOpenForScreen", Gives(1)}};\n'
            '// recorder.stand_ins["InAComment"] = kSkip;\n'
            'for (const char* name : {"HudStart", "StreamPlay"}) recorder.stand_ins[name] = kSkip;\n')})
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_name_no_step_has_fails_in_each_form(self):
        cases = [
            ("keyed", 'recorder.stand_ins["HudStrat"] = kSkip;\n', "x_test.cc:1: a stand-in is keyed by HudStrat"),
            ("guard", '\nrecorder.stand_ins.IfAsked("HudStop") = kSkip;\n', "x_test.cc:2: a stand-in is keyed by HudStop"),
            ("guard list", 'recorder.stand_ins.IfAsked({"HudStart", "Gone"}, kSkip);\n', "keyed by Gone"),
            ("let-run", 'recorder.LetRun({"StreamPlay", "StreamPlays"});\n', "keyed by StreamPlays"),
            ("list assigned", 'recorder.stand_ins = {\n    {"HudStart", kSkip},\n    {"Renamed", kSkip}};\n',
             "keyed by Renamed"),
            ("loop", 'for (const char* name : {"HudStart", "Misspelt"}) {\n  recorder.stand_ins[name] = kSkip;\n}\n',
             "keyed by Misspelt"),
            ("a handed word is no call", 'recorder.stand_ins["DrawListDraw"] = kSkip;\n', "keyed by DrawListDraw"),
            ("a guard out of sight", 'recorder.stand_ins.IfAsked(kNames[0]) = kSkip;\n',
             "IfAsked names its steps out of sight"),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                result = self.check({"bench/x_test.cc": text})
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(expected, result.stdout)


if __name__ == "__main__":
    unittest.main()
