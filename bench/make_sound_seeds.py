#!/usr/bin/env python3
"""Writes seed inputs for the sound library's fuzzers: banks (version 2.1:
head, entry table, entries with their elements and wave format records, a
sample area) or settings data (version 2.3: head, general block, tables A to
G), a few of each shape; plays take the banks, with chains and delays.

  make_sound_seeds.py bank|settings|play <folder>
"""
import os
import struct
import sys


def align(value, step):
    return (value + step - 1) // step * step


def element(group=0, priority=10, probability=100, bus=-1, delay=0, sequencing=0, category=0):
    words = [struct.pack(">i", -1), struct.pack(">f", 0.0), struct.pack(">f", 0.0), struct.pack(">i", 0)]
    words += [struct.pack(">f", v) for v in (0.0, 0.0, 1.0)] + [struct.pack(">i", delay), struct.pack(">f", 0.0)]
    words += [b"\0" * 4] + [struct.pack(">f", 1.0)] * 2
    words += [struct.pack(">i", v) for v in (category, group, bus)] + [struct.pack(">f", 0.0)]
    words += [struct.pack(">i", v) for v in (priority, probability, sequencing, 0, 0)] + [b"\0" * 12]
    words += [struct.pack(">i", 0), struct.pack(">f", 0.0), struct.pack(">i", 0)]
    words += [struct.pack(">f", v) for v in (0.0, 0.0, 0.0, -1.0)] + [b"\0" * 16]
    record = b"".join(words)
    assert len(record) == 140
    return record


def pcm_format(channels, rate):
    return struct.pack(">HHIIHHH", 1, channels, rate, rate * 2 * channels, 2 * channels, 16, 0)


def xma2_format(channels, rate):
    extension = struct.pack(">HIIIIIIIBBH", 1, 3, 0, 2048, 0, 0, 256, 1024, 0, 4, 1)
    return struct.pack(">HHIIHHH", 0x166, channels, rate, rate * 4, 2048, 16, len(extension)) + extension


def bank(sounds, chain=1, elements=None):
    """sounds: (wave kind, format record or None, wave bytes); elements: one per sound, or the plain one."""
    table_at = 28
    entries_at = align(table_at + 4 * len(sounds), 4)
    entries, offsets, at = [], [], entries_at
    for kind, fmt, data in sounds:
        offsets.append(at)
        at = align(at + 188 + (len(fmt) if fmt else 0), 4)
    sample_at = align(at, 2048)
    data_offsets, end = [], 0
    for _, _, data in sounds:
        end = align(end, 2048)
        data_offsets.append(end)
        end += len(data)
    out = bytearray(sample_at + end)
    out[0:28] = struct.pack(">BBB5xIiIII", 0, 2, 1, 0xC0FFEE, len(sounds), sample_at, end, table_at)
    for i, (kind, fmt, data) in enumerate(sounds):
        out[table_at + 4 * i:table_at + 4 * i + 4] = struct.pack(">I", offsets[i])
        head = struct.pack(">12xIIIIiIIIi", kind, 0, len(data), data_offsets[i], 1 if fmt else 0, 0, 0, 0, chain)
        record = head + (elements[i] if elements else element()) + (fmt or b"")
        out[offsets[i]:offsets[i] + len(record)] = record
        out[sample_at + data_offsets[i]:sample_at + data_offsets[i] + len(data)] = data
    return bytes(out)


def settings(categories=2, buses=4, presets=4, groups=64, modes=2, rules=1, curves=1):
    general = struct.pack(">5f f II", 0.0, -96.0, -3.0, -24.0, 0.25, 0.0, 0, 0)
    tables = [
        b"".join(struct.pack(">iffi", -1 if i == 0 else 0, -1.0 * i, 0.0, i) for i in range(categories)),
        b"".join(struct.pack(">ifiI", -1, -3.0, i, 0) for i in range(buses)),
        b"".join(struct.pack(">i12x", i * 7 % 31) for i in range(presets)),
        b"".join(struct.pack(">iI8x", 8, i % 2) for i in range(groups)),
        b"".join(struct.pack(">6i8x", -30 - 5 * i, 30 + 5 * i, 0, 0, -110, 110) for i in range(modes)),
        b"".join(struct.pack(">IIffff8x", 1, 0, -20.0, 100.0, 300.0, -12.0) for _ in range(rules)),
        b"".join(struct.pack(">8f", 1.0, 0.9, 0.7, 0.5, 0.3, 0.2, 0.1, 0.0) for _ in range(curves)),
    ]
    counts = [categories, buses, presets, groups, modes, rules, curves]
    at, pairs = 72 + len(general), []
    for count, table in zip(counts, tables):
        pairs += [count, at]
        at += len(table)
    head = struct.pack(">4xBBB5xI14I", 0, 2, 3, 72, *pairs)
    return head + general + b"".join(tables)


def main():
    kind, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    tone = bytes(range(256)) * 16
    if kind == "play":
        pcm = (1, pcm_format(1, 48000), tone)
        seeds = {
            "one_pcm": bank([pcm]),
            "chain": bank([pcm] * 3, 3, [element(sequencing=3), element(delay=20), element(bus=1, category=1)]),
            "delayed": bank([pcm, (1, pcm_format(2, 44100), tone)], 2, [element(delay=40, sequencing=1)] * 2),
        }
    elif kind == "bank":
        seeds = {
            "empty": bank([]),
            "one_pcm": bank([(1, pcm_format(1, 48000), tone)]),
            "mixed": bank([(1, pcm_format(2, 44100), tone), (8, xma2_format(2, 48000), tone[:2048]),
                           (4, None, tone[:100])]),
        }
    else:
        seeds = {
            "plain": settings(),
            "empty": settings(0, 0, 0, 0, 0, 0, 0),
            "full": settings(64, 4, 32, 64, 10, 16, 8),
        }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as handle:
            handle.write(data)


if __name__ == "__main__":
    main()
