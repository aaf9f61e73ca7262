#!/usr/bin/env bash
# Builds the command tree fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# command tables: a root with three commands, a chain of follow-ups, a cycle
# and a child count past the file, each with offsets to be moved.
#   bench/fuzz_command_tree.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_command_tree

corpus="$build_dir/command_tree_corpus"
mkdir -p "$corpus"
python3 - "$corpus" <<'PY'
import os, struct, sys
def node(direction, buttons, children, window_end=30000, flags=0, skill=0, count=None):
    n = bytearray(64)
    struct.pack_into('>hhhhIHhh', n, 0, direction, buttons, 0, window_end, flags, 0,
                     len(children) if count is None else count, skill)
    return n + b''.join(struct.pack('>I', c) for c in children)
def table(nodes):
    # Header of 16 bytes (root offset at +8), then the nodes; children are node indexes.
    offsets, at = [], 16
    for n in nodes:
        offsets.append(at)
        at += 64 + 4 * len(n[2])
    body = bytearray(16)
    struct.pack_into('>I', body, 8, offsets[0])
    for d, b, ch, *rest in nodes:
        body += node(d, b, [offsets[c] for c in ch], *rest)
    return body
seeds = {
    'fan': table([(0, 0, [1, 2, 3]), (0, 1, []), (0, 3, []), (1, 2, [])]),
    'chain': table([(0, 0, [1]), (0, 1, [2]), (1, 2, [3], 40), (0, 4, [], 60, 2, 5)]),
    'cycle': table([(0, 0, [1]), (0, 1, [0])]),
    'past': table([(0, 0, [1]), (0, 1, [], 30000, 0, 0, 9000)]),
}
for name, t in seeds.items():
    for head in (bytes([1, 0x4F, 0, 200]), bytes([7, 0x21, 1, 20])):
        open(os.path.join(sys.argv[1], f'{name}_{head[0]}'), 'wb').write(head + bytes(t))
PY
exec "$build_dir/bench/qvr1_fuzz_command_tree" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$build_dir/" "$corpus" "$@"
