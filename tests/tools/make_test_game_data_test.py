#!/usr/bin/env python3
"""The test game data tool: its options, what it says it wrote (each archive's entries
with their writers), and archives that an independent reader opens (make_test_game_data_test.py <tool>)."""
import pathlib
import re
import struct
import subprocess
import sys
import tempfile
import unittest

TOOL = sys.argv.pop(1)


def run(*arguments):
    return subprocess.run([TOOL, *arguments], capture_output=True, text=True)


def listed_entries(output):
    """The tool's listing: for each archive, index -> (size, writer)."""
    listings = {}
    for line in output.splitlines():
        if match := re.match(r"  (\S.*), (\d+) entries with data:$", line):
            archive = listings.setdefault(match[1], {})
        elif match := re.match(r" {4} *(\d+) +(\d+) bytes  (.*)$", line):
            archive[int(match[1])] = (int(match[2]), match[3])
    return listings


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

    def test_writes_the_image_and_an_archive_per_region_and_lists_every_entry_with_its_writer(self):
        with tempfile.TemporaryDirectory() as folder:
            game = pathlib.Path(folder) / "game"
            result = run(str(game))
            self.assertEqual(result.returncode, 0, result.stderr)
            written = [game / "default.xex", game / "us" / "data_us.afs", game / "eu" / "data_eu.afs",
                       game / "us" / "adx_en.afs", game / "us" / "data_cmn.afs"]
            files = [line.strip() for line in result.stdout.splitlines() if re.match(r"  \S", line)]
            self.assertEqual([file.split(",")[0] for file in files], [str(path) for path in written])
            self.assertEqual((game / "default.xex").read_bytes()[:4], b"XEX2")
            listings = listed_entries(result.stdout)
            for path in written[1:]:
                with self.subTest(archive=path.name):
                    entries = afs_entries(path)
                    listed = listings[str(path)]
                    self.assertEqual({index: size for index, (size, _) in listed.items()},
                                     {index: len(data) for index, data in enumerate(entries) if data})
                    self.assertTrue(all(writer for _, writer in listed.values()))
            for region in ("us", "eu"):
                entries = afs_entries(game / region / f"data_{region}.afs")
                self.assertEqual(entries[:3], [f"entry {i} of {region}/data_{region}.afs\n".encode() for i in range(3)])
                listed = listings[str(game / region / f"data_{region}.afs")]
                self.assertEqual([listed[i][1] for i in range(3)], ["text for mods to replace"] * 3)
            region_writers = {writer for _, writer in listings[str(written[1])].values()}
            self.assertIn("screen K (top menu)", region_writers)

    def test_a_folder_named_like_an_option_follows_a_double_dash(self):
        with tempfile.TemporaryDirectory() as folder:
            result = subprocess.run([TOOL, "--", "-game"], capture_output=True, text=True, cwd=folder)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertTrue((pathlib.Path(folder) / "-game" / "us" / "data_us.afs").is_file())


if __name__ == "__main__":
    unittest.main()
