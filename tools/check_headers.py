#!/usr/bin/env python3
"""Fails when a header that git tracks does not compile on its own.

A build joins its files in batches, so a header that forgets an include still
builds when a file before it in the batch brought what it needs. This check
compiles, for every tracked header, a source that includes only that header
(twice, so a missing include guard shows as well), with -fsyntax-only and the
flags the build gives the files of the header's folder: the nearest folder
above it with a compiled file, else the flags most of the build's files get.
The flags come from the build's compile_commands.json; files joined in a batch
are read from the batch's source. Precompiled headers are left out, since they
would hide a missing include.

Prints each header that fails with the compiler's first lines, and fails when
there is any.

Runs as many compilers at once as QVR1_JOBS says (all the processors the
process may run on when unset), never more than those processors.

Usage: check_headers.py --root <source tree> --commands <build>/compile_commands.json
"""
import argparse
import collections
import concurrent.futures
import json
import os
import pathlib
import re
import shlex
import subprocess
import sys
import time

BATCH_INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)
# Arguments of a compile command that name its input or output, or bring a
# precompiled header, with the count of words each takes.
DROPPED = {"-o": 2, "-c": 1, "-MD": 1, "-MMD": 1, "-MF": 2, "-MT": 2, "-MQ": 2, "-Winvalid-pch": 1}
ERROR_LINES = 12


def tracked_headers(root):
    result = subprocess.run(["git", "-C", str(root), "ls-files", "-z", "--", "*.h"], capture_output=True,
                            check=True)
    return [name for name in result.stdout.decode().split("\0") if name]


def compile_flags(entry):
    """The compiler and flags of one compile_commands.json entry, without its input, output and
    precompiled header."""
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    flags = []
    index = 0
    while index < len(words):
        word = words[index]
        if word in DROPPED:
            index += DROPPED[word]
        elif word == "-include" and index + 1 < len(words) and "cmake_pch" in words[index + 1]:
            index += 2
        elif word == entry["file"]:
            index += 1
        else:
            flags.append(word)
            index += 1
    return flags


def sources_of(entry):
    """The source files an entry compiles: the files a batch joins, or the entry's own file."""
    path = pathlib.Path(entry["directory"], entry["file"])
    if "/Unity/" in path.as_posix():
        return [pathlib.Path(name) for name in BATCH_INCLUDE.findall(path.read_text(encoding="utf-8"))]
    return [path]


def flags_by_folder(root, entries):
    """The flags of each source folder of the tree, and the flags most files get.

    A folder gets the flags most of its files get, with the definitions of all of them: a
    test header may read a definition its program alone is given."""
    counts_by_folder = collections.defaultdict(collections.Counter)
    definitions_by_folder = collections.defaultdict(dict)
    counts = collections.Counter()
    for entry in entries:
        flags = tuple(compile_flags(entry))
        for source in sources_of(entry):
            try:
                folder = source.resolve().parent.relative_to(root)
            except ValueError:
                continue
            counts_by_folder[folder][flags] += 1
            for word in flags:
                if word.startswith("-D"):
                    definitions_by_folder[folder].setdefault(word.split("=", 1)[0], word)
            counts[flags] += 1
    if not counts:
        raise RuntimeError("the compile commands name no file of the tree")
    by_folder = {}
    for folder, folder_counts in counts_by_folder.items():
        flags = list(folder_counts.most_common(1)[0][0])
        named = {word.split("=", 1)[0] for word in flags if word.startswith("-D")}
        by_folder[folder] = flags + [word for name, word in definitions_by_folder[folder].items() if name not in named]
    return by_folder, list(counts.most_common(1)[0][0])


def flags_for(header, by_folder, common):
    for folder in pathlib.PurePosixPath(header).parents:
        if pathlib.Path(folder) in by_folder:
            return by_folder[pathlib.Path(folder)]
    return common


def check(root, header, flags):
    """The compiler's complaint when the header does not compile on its own, else None."""
    path = (root / header).as_posix()
    source = f'#include "{path}"\n#include "{path}"\n'
    result = subprocess.run([*flags, "-fsyntax-only", "-x", "c++", "-"], input=source, capture_output=True,
                            text=True, cwd=root)
    if result.returncode == 0:
        return None
    lines = (result.stderr or result.stdout).strip().splitlines()
    return "\n".join(lines[:ERROR_LINES]) or f"the compiler ended with status {result.returncode}"


def default_jobs():
    """QVR1_JOBS when set, but no more than the processors the CPU affinity leaves this process."""
    processors = len(os.sched_getaffinity(0))
    asked = os.environ.get("QVR1_JOBS", "")
    if not asked:
        return processors
    if not asked.isdigit() or int(asked) < 1:
        sys.exit(f"check_headers.py: QVR1_JOBS must be a whole number above 0, not {asked!r}")
    return min(int(asked), processors)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", required=True, help="the tree to check (a git checkout)")
    parser.add_argument("--commands", required=True, help="the build's compile_commands.json")
    parser.add_argument("headers", nargs="*", help="the headers to check (every tracked header by default)")
    parser.add_argument("--jobs", type=int, default=default_jobs(),
                        help="compilers run at once (QVR1_JOBS, within the processors this process may run on)")
    args = parser.parse_args()
    root = pathlib.Path(args.root).resolve()
    entries = json.loads(pathlib.Path(args.commands).read_text(encoding="utf-8"))
    by_folder, common = flags_by_folder(root, entries)
    headers = args.headers or tracked_headers(root)
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        verdicts = list(pool.map(lambda header: check(root, header, flags_for(header, by_folder, common)),
                                 headers))
    failed = [(header, verdict) for header, verdict in zip(headers, verdicts) if verdict]
    for header, verdict in failed:
        print(f"{header}: does not compile on its own\n{verdict}\n")
    seconds = time.monotonic() - started
    if failed:
        print(f"{len(failed)} of {len(headers)} headers do not compile on their own ({seconds:.0f} s)")
        return 1
    print(f"{len(headers)} headers compile on their own ({seconds:.0f} s, {args.jobs} jobs)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
