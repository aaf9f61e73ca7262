#!/usr/bin/env python3
"""The test game data tool: its options, what it says it wrote, and archives that an
independent reader opens (make_test_game_data_test.py <tool>)."""
import pathlib
import struct
import subprocess
import sys
import tempfile
import unittest

TOOL = sys.argv.pop(1)


def run(*arguments):
    return subprocess.run([TOOL, *arguments], capture_output=True, text=True)


def afs_entries(path):
    data = path.read_bytes()
    magic, count = struct.unpack_from("<4sI", data, 0)
    assert magic == b"AFS\0", magic
    rows = [struct.unpack_from("<II", data, 8 + 8 * i) for i in range(count)]
    return [data[offset:offset + size] for offset, size in rows]


class MakeTestGameData(unittest.TestCase):
    def test_help_prints_the_usage(self):
        result = run("--help")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("usage:", result.stdout)

    def test_unknown_options_and_wrong_counts_are_refused_and_write_nothing(self):
        with tempfile.TemporaryDirectory() as folder:
            for arguments in (["--bogus", folder + "/game"], [], [folder + "/a", folder + "/b"]):
                with self.subTest(arguments=arguments):
                    result = run(*arguments)
                    self.assertEqual(result.returncode, 2)
                    self.assertIn("usage:", result.stderr)
                    if arguments and arguments[0] == "--bogus":
                        self.assertIn("unknown option '--bogus'", result.stderr)
            self.assertEqual(list(pathlib.Path(folder).iterdir()), [])

    def test_writes_the_image_and_an_archive_per_region_and_says_so(self):
        with tempfile.TemporaryDirectory() as folder:
            game = pathlib.Path(folder) / "game"
            result = run(str(game))
            self.assertEqual(result.returncode, 0, result.stderr)
            written = [game / "default.xex", game / "us" / "data_us.afs", game / "eu" / "data_eu.afs",
                       game / "us" / "adx_en.afs", game / "us" / "data_cmn.afs"]
            listed = [line.strip() for line in result.stdout.splitlines() if line.startswith("  ")]
            self.assertEqual(listed, [str(path) for path in written])
            self.assertEqual((game / "default.xex").read_bytes()[:4], b"XEX2")
            for region in ("us", "eu"):
                entries = afs_entries(game / region / f"data_{region}.afs")
                self.assertEqual(entries[:3], [f"entry {i} of {region}/data_{region}.afs\n".encode() for i in range(3)])

    def test_a_folder_named_like_an_option_follows_a_double_dash(self):
        with tempfile.TemporaryDirectory() as folder:
            result = subprocess.run([TOOL, "--", "-game"], capture_output=True, text=True, cwd=folder)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertTrue((pathlib.Path(folder) / "-game" / "us" / "data_us.afs").is_file())


if __name__ == "__main__":
    unittest.main()
