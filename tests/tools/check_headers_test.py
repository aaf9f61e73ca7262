#!/usr/bin/env python3
"""The header check: a tracked header that does not compile on its own fails, naming it, with the
flags its folder's files are built with and without their precompiled header."""
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECKER = ROOT / "tools" / "check_headers.py"
COMPILER = shutil.which("c++")


@unittest.skipIf(COMPILER is None, "no C++ compiler")
class HeaderCheck(unittest.TestCase):
    def check(self, headers):
        """Runs the check over a tree of the given headers, whose folder game/core has two files
        built by two programs: one given QVR1_LIMIT, both given a precompiled header that brings
        <string>."""
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            for path, text in headers.items():
                (root / path).parent.mkdir(parents=True, exist_ok=True)
                (root / path).write_text(text)
            subprocess.run(["git", "init", "-q", str(root)], check=True)
            subprocess.run(["git", "-C", str(root), "add", "."], check=True)
            build = root / "build"
            build.mkdir()
            (build / "cmake_pch.hxx").write_text("#include <string>\n")
            batch = build / "Unity" / "unity_0_cxx.cxx"
            batch.parent.mkdir()
            batch.write_text(f'#include "{root}/game/core/a.cc"\n#include "{root}/game/core/b.cc"\n')
            flags = f"{COMPILER} -I{root} -include {build}/cmake_pch.hxx -std=c++20 -Wall"
            entries = [{"directory": str(build), "file": str(batch),
                        "command": f"{flags} -o unity_0.o -c {batch}"},
                       {"directory": str(build), "file": f"{root}/game/core/c.cc",
                        "command": f"{flags} -DQVR1_LIMIT=4 -o c.o -c {root}/game/core/c.cc"}]
            commands = build / "compile_commands.json"
            commands.write_text(json.dumps(entries))
            return subprocess.run([sys.executable, str(CHECKER), "--root", str(root), "--commands",
                                   str(commands)], capture_output=True, text=True)

    def test_self_contained_headers_pass(self):
        result = self.check({"game/core/name.h": "#pragma once\n#include <string>\nstd::string Name();\n",
                             "game/core/limit.h": "#pragma once\ninline int Limit() { return QVR1_LIMIT; }\n",
                             "game/core/deep/point.h": "#pragma once\nstruct Point { int x; };\n"})
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("3 headers compile on their own", result.stdout)

    def test_header_that_leans_on_others_fails_naming_it(self):
        cases = {"a missing include the precompiled header would bring": "#pragma once\nstd::string Name();\n",
                 "no include guard": "struct Point { int x; };\n"}
        for what, text in cases.items():
            with self.subTest(what):
                result = self.check({"game/core/ok.h": "#pragma once\n", "game/core/bad.h": text})
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("game/core/bad.h: does not compile on its own", result.stdout)
                self.assertNotIn("game/core/ok.h", result.stdout)
                self.assertIn("1 of 2 headers do not compile on their own", result.stdout)


if __name__ == "__main__":
    unittest.main()
