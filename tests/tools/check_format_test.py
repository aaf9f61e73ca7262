#!/usr/bin/env python3
"""The format check: a tracked C++ file that clang-format would change fails, naming the file."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECKER = ROOT / "tools" / "check_format.py"


class FormatCheck(unittest.TestCase):
    def check(self, files, untracked=None):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            shutil.copy(ROOT / ".clang-format", root / ".clang-format")
            for path, text in files.items():
                (root / path).parent.mkdir(parents=True, exist_ok=True)
                (root / path).write_text(text)
            subprocess.run(["git", "init", "-q", str(root)], check=True)
            subprocess.run(["git", "-C", str(root), "add", "."], check=True)
            for path, text in (untracked or {}).items():
                (root / path).write_text(text)
            return subprocess.run([sys.executable, str(CHECKER), "--root", str(root)], capture_output=True,
                                  text=True)

    def test_formatted_tree_passes_and_untracked_files_are_not_read(self):
        result = self.check({"game/core/a.h": "#pragma once\n\nint Twice(int value);\n",
                             "game/core/a.cc": '#include "game/core/a.h"\n\nint Twice(int value) { return value * 2; }\n'},
                            untracked={"game/core/scratch.cc": "int  Loose( ){return 0 ;}\n"})
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("2 files formatted", result.stdout)

    def test_unformatted_file_fails_naming_it_and_the_fix(self):
        result = self.check({"game/core/a.cc": "int Twice(int value) { return value * 2; }\n",
                             "game/core/b.cc": "int  Loose( ){return 0 ;}\n"})
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("game/core/b.cc: not formatted with the house style", result.stdout)
        self.assertNotIn("game/core/a.cc", result.stdout)
        self.assertIn("run scripts/format.sh", result.stdout)


if __name__ == "__main__":
    unittest.main()
