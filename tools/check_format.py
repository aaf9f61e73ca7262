#!/usr/bin/env python3
"""Fails when a C++ file that git tracks is not as clang-format writes it with the house style.

Names each file that differs and the command that formats the tree. The clang-format
is the one on PATH (scripts/setup.sh installs the distribution's), or $CLANG_FORMAT.
"""
import argparse
import concurrent.futures
import os
import pathlib
import re
import shutil
import subprocess
import sys

PATTERNS = ("*.h", "*.cc")
BATCH = 64
VIOLATION = re.compile(r"^(?P<path>.+?):\d+:\d+: (?:error|warning): code should be clang-formatted")
FIX = "scripts/format.sh"


def tracked_files(root):
    result = subprocess.run(["git", "-C", str(root), "ls-files", "-z", "--", *PATTERNS],
                            capture_output=True, check=True)
    return [name for name in result.stdout.decode().split("\0") if name]


def unformatted(clang_format, root, files):
    """The files of one batch that clang-format would change, relative to root."""
    result = subprocess.run([clang_format, "--dry-run", "--Werror", "--style=file", *files],
                            cwd=root, capture_output=True, text=True)
    found = {match["path"] for line in result.stderr.splitlines() if (match := VIOLATION.match(line))}
    if result.returncode != 0 and not found:
        raise RuntimeError(f"{clang_format} failed: {result.stderr.strip()}")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", required=True, help="the tree to check (a git checkout)")
    args = parser.parse_args()
    root = pathlib.Path(args.root)
    clang_format = os.environ.get("CLANG_FORMAT") or shutil.which("clang-format")
    if not clang_format:
        print("check_format: clang-format is not installed (scripts/setup.sh installs it)")
        return 1
    files = tracked_files(root)
    batches = [files[i:i + BATCH] for i in range(0, len(files), BATCH)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        found = sorted(set().union(*pool.map(lambda batch: unformatted(clang_format, root, batch), batches)))
    for path in found:
        print(f"{path}: not formatted with the house style")
    if found:
        print(f"{len(found)} of {len(files)} files are not formatted; run {FIX} to format them")
        return 1
    print(f"{len(files)} files formatted")
    return 0


if __name__ == "__main__":
    sys.exit(main())
