#!/usr/bin/env python3
"""The registry generator: address assignment, and the build failures it must raise."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

GENERATOR = pathlib.Path(__file__).resolve().parents[2] / "tools" / "gen_registry.py"
AREA_TABLE = """# area folder base
core   game/core   0x90300000
sdk    sdk         0x90100000
"""


class RegistryGenerator(unittest.TestCase):
    def run_generator(self, files, table=AREA_TABLE, headers=None):
        """files: (area, kind, source text), headers: text by path from the source root; returns the
        result and the generated texts by file name (the depfile's as "depfile")."""
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            for name, text in (headers or {}).items():
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text(text)
            lines = []
            for index, (area, kind, text) in enumerate(files):
                source = root / f"source{index}.cc"
                source.write_text(text)
                lines += [f"area {area} {kind}", f"{area} {source}"]
            (root / "manifest.txt").write_text("\n".join(lines) + "\n")
            (root / "areas.txt").write_text(table)
            result = subprocess.run([sys.executable, str(GENERATOR), "--manifest", str(root / "manifest.txt"),
                                     "--areas", str(root / "areas.txt"), "--out", str(root / "out"),
                                     "--source-root", str(root), "--depfile", str(root / "out" / "registry.d")],
                                    capture_output=True, text=True)
            outputs = {p.name: p.read_text() for p in (root / "out").glob("*.cc")} if result.returncode == 0 else {}
            if result.returncode == 0:
                outputs["depfile"] = (root / "out" / "registry.d").read_text().replace(str(root), "<root>")
            return result, outputs

    def test_each_area_counts_from_its_own_base_and_executables_share_one_range(self):
        result, outputs = self.run_generator([
            ("core", "library", "void B(){}\nREX_FUNC(Beta);\nREX_FUNC(Alpha);\nREX_FUNC_AT(Fixed, 0x82080010);\n"
                                "REX_GLOBAL(rex::be<uint32_t>, gCount);\n// REX_FUNC(Commented);\n"),
            ("sdk", "library", "REX_FUNC_IN(crt, strncpy);\nREX_FUNC(Aardvark);\n"),
            ("suite_a", "executable", "REX_FUNC(TestOne);\nREX_FUNC_AT(EntryA, 0x82080020);\n"),
            ("suite_b", "executable", "REX_FUNC(TestTwo);\nREX_FUNC_AT(EntryB, 0x82080020);\n"),
        ])
        self.assertEqual(result.returncode, 0, result.stderr)
        core, sdk = outputs["registry_core.cc"], outputs["registry_sdk.cc"]
        self.assertIn("rex_address_Alpha = 0x90300000u", core)
        self.assertIn("rex_address_Beta = 0x90300004u", core)
        self.assertIn("rex_address_Fixed = 0x82080010u", core)
        self.assertIn("rex_address_Aardvark = 0x90100000u", sdk)
        self.assertIn("rex_address_crt__strncpy = 0x90100004u;  // crt::strncpy", sdk)
        self.assertIn("rex_address_TestOne = 0x9F000000u", outputs["registry_suite_a.cc"])
        self.assertIn("rex_address_TestTwo = 0x9F000000u", outputs["registry_suite_b.cc"])
        self.assertNotIn("Commented", core)
        self.assertNotIn("gCount", core)

    def test_adding_a_function_moves_no_other_areas_address(self):
        before = self.run_generator([("core", "library", "REX_FUNC(Middle);\n"),
                                     ("sdk", "library", "REX_FUNC(Other);\n")])[1]
        after = self.run_generator([("core", "library", "REX_FUNC(Middle);\nREX_FUNC(Early);\n"),
                                    ("sdk", "library", "REX_FUNC(Other);\n")])[1]
        self.assertEqual(before["registry_sdk.cc"], after["registry_sdk.cc"])

    def test_an_entry_list_registers_each_entry_its_first_macro_gets(self):
        header = ("#pragma once\n#define OTHER(FIRST) FIRST(Elsewhere)\n"
                  "#define ENTRIES(FIRST, SECOND)          \\\n"
                  "  /* FIRST(Commented, void()) */     \\\n"
                  "  FIRST(Beta, void())                \\\n"
                  "  SECOND(Handed)                     \\\n"
                  "  FIRST( Alpha, int(int a, int b))\n"
                  "FIRST(AfterTheList)\n")
        source = ('#include "lists/other.h"\n#include "lists/entries.h"\n'
                  "REX_FUNC_EACH(Noted, ENTRIES, NOTED, HANDED)\nREX_FUNC(Plain);\n")
        result, outputs = self.run_generator([("suite", "executable", source)],
                                             headers={"lists/entries.h": header, "lists/other.h": "// none\n"})
        self.assertEqual(result.returncode, 0, result.stderr)
        registry = outputs["registry_suite.cc"]
        self.assertIn("rex_address_NotedAlpha = 0x9F000000u;  // NotedAlpha", registry)
        self.assertIn("rex_address_NotedBeta = 0x9F000004u", registry)
        self.assertIn("rex_address_Plain = 0x9F000008u", registry)
        for absent in ["Commented", "Handed", "Elsewhere", "AfterTheList"]:
            self.assertNotIn(absent, registry)
        self.assertEqual(outputs["depfile"], "<root>/out/guest_registry.stamp: <root>/lists/entries.h\n")

    def test_failures_name_the_places(self):
        cases = [
            ("duplicate address", [("core", "library", "REX_FUNC_AT(One, 0x82080010);\n"),
                                   ("sdk", "library", "REX_FUNC_AT(Two, 0x82080010);\n")],
             ["duplicate guest address 0x82080010", "One", "Two"]),
            ("name twice", [("core", "library", "REX_FUNC(Same);\n"), ("sdk", "library", "REX_FUNC(Same);\n")],
             ["Same is registered twice", "source0.cc:1", "source1.cc:1"]),
            ("test clashes with a library", [("core", "library", "REX_FUNC(Same);\n"),
                                             ("suite", "executable", "REX_FUNC(Same);\n")],
             ["Same is registered twice"]),
            ("generated range", [("core", "library", "REX_FUNC_AT(Bad, 0x90000010);\n")],
             ["inside the range of generated addresses"]),
            ("unreadable", [("core", "library", "int x;\nREX_FUNC(Split,\n  0x82080010);\n")],
             ["source0.cc:2", "cannot read"]),
            ("unreadable address", [("core", "library", "REX_FUNC_AT(Named, kAddress);\n")], ["cannot read"]),
            ("area without a base", [("stage", "library", "REX_FUNC(Thing);\n")], ["area stage has no line"]),
            ("list not included", [("core", "library", '#include "missing.h"\nREX_FUNC_EACH(P, LIST, M)\n')],
             ["source0.cc:2", "the list LIST, which no header the file includes"]),
            ("list without entries", [("core", "library", '#include "empty.h"\nREX_FUNC_EACH(P, EMPTY, M)\n')],
             ["the list EMPTY", "passes no entry"]),
        ]
        for name, files, messages in cases:
            with self.subTest(name):
                result, _ = self.run_generator(files, headers={"empty.h": "#define EMPTY(M) /* M(None) */\n"})
                self.assertNotEqual(result.returncode, 0)
                for message in messages:
                    self.assertIn(message, result.stderr)

    def test_a_damaged_area_table_fails(self):
        for table, message in [("core game/core 0x90300001\n", "multiple of"),
                               ("core game/core 0x90300000\nsdk sdk 0x90300000\n", "share the base"),
                               ("core game/core\n", "expected")]:
            with self.subTest(table):
                result, _ = self.run_generator([("core", "library", "REX_FUNC(A);\n")], table)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)


if __name__ == "__main__":
    unittest.main()
