#!/usr/bin/env python3
"""The registry generator: address assignment, and the build failures it must raise."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

GENERATOR = pathlib.Path(__file__).resolve().parents[2] / "tools" / "gen_registry.py"


class RegistryGenerator(unittest.TestCase):
    def run_generator(self, files):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            lines = []
            for index, (area, text) in enumerate(files):
                source = root / f"source{index}.cc"
                source.write_text(text)
                lines += [area, f"{area} {source}"]
            (root / "areas.txt").write_text("\n".join(lines) + "\n")
            result = subprocess.run([sys.executable, str(GENERATOR), "--manifest", str(root / "areas.txt"),
                                     "--out", str(root / "out")], capture_output=True, text=True)
            outputs = {p.name: p.read_text() for p in (root / "out").glob("*.cc")} if result.returncode == 0 else {}
            return result, outputs

    def test_fixed_and_generated_addresses_and_globals(self):
        result, outputs = self.run_generator([
            ("core", "void B(){}\nREX_FUNC(Beta);\nREX_FUNC_AT(Fixed, 0x82080010);\n"
                     "REX_GLOBAL(rex::be<uint32_t>, gCount);\n// REX_FUNC(Commented);\n"),
            ("sdk", "REX_FUNC(Alpha);\nREX_FUNC_IN(crt, strncpy);\n"),
        ])
        self.assertEqual(result.returncode, 0, result.stderr)
        core, sdk = outputs["registry_core.cc"], outputs["registry_sdk.cc"]
        # Generated addresses run across all areas in name order: Alpha, Beta, crt__strncpy.
        self.assertIn('{0x90000000u, rex_native_Alpha, "Alpha"}', sdk)
        self.assertIn('{0x90000004u, rex_native_Beta, "Beta"}', core)
        self.assertIn('{0x90000008u, rex_native_crt__strncpy, "crt::strncpy"}', sdk)
        self.assertIn('{0x82080010u, rex_native_Fixed, "Fixed"}', core)
        self.assertIn("&rex_global_gCount,", core)
        self.assertNotIn("Commented", core)

    def test_failures_name_both_registrations(self):
        cases = [
            ("duplicate address", [("a", "REX_FUNC_AT(One, 0x82080010);\n"), ("b", "REX_FUNC_AT(Two, 0x82080010);\n")],
             ["duplicate guest address 0x82080010", "One", "Two"]),
            ("name twice", [("a", "REX_FUNC(Same);\n"), ("b", "REX_FUNC(Same);\n")],
             ["Same is registered twice", "source0.cc:1", "source1.cc:1"]),
            ("generated range", [("a", "REX_FUNC_AT(Bad, 0x90000010);\n")], ["inside the range of generated addresses"]),
        ]
        for name, files, messages in cases:
            with self.subTest(name):
                result, _ = self.run_generator(files)
                self.assertNotEqual(result.returncode, 0)
                for message in messages:
                    self.assertIn(message, result.stderr)


if __name__ == "__main__":
    unittest.main()
