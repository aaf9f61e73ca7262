#!/usr/bin/env python3
"""Packs files into an AFS archive for the media tests.

The archive starts with "AFS", a zero byte, the little-endian entry count and
one little-endian (offset, size) pair per entry; each entry's data starts on a
2048-byte boundary after the table (the first one at --first-offset if given).

Entries are host files, or "zeros:N" for N zero bytes (written sparsely).
--count overrides the stored entry count; --truncate cuts the archive after
that many bytes.
"""
import argparse
import struct

SECTOR = 2048


def align(value):
    return (value + SECTOR - 1) // SECTOR * SECTOR


def entry_size(entry):
    if entry.startswith("zeros:"):
        return int(entry[6:])
    with open(entry, "rb") as source:
        source.seek(0, 2)
        return source.tell()


def write_entry(out, entry):
    if entry.startswith("zeros:"):
        out.seek(int(entry[6:]), 1)
        return
    with open(entry, "rb") as source:
        out.write(source.read())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("output")
    parser.add_argument("entries", nargs="*")
    parser.add_argument("--first-offset", type=int)
    parser.add_argument("--count", type=int)
    parser.add_argument("--truncate", type=int)
    args = parser.parse_args()

    sizes = [entry_size(entry) for entry in args.entries]
    offset = args.first_offset if args.first_offset is not None else align(8 + 8 * len(sizes))
    offsets = []
    for size in sizes:
        offsets.append(offset)
        offset = align(offset + size)
    count = args.count if args.count is not None else len(sizes)
    with open(args.output, "wb") as out:
        out.write(b"AFS\0" + struct.pack("<I", count))
        for entry_offset, size in zip(offsets, sizes):
            out.write(struct.pack("<II", entry_offset, size))
        for entry_offset, entry in zip(offsets, args.entries):
            out.seek(entry_offset)
            write_entry(out, entry)
        out.truncate(offset if args.truncate is None else args.truncate)


if __name__ == "__main__":
    main()
