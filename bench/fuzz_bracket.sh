#!/usr/bin/env bash
# Builds the tournament bracket's fuzzer with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on
# seed inputs: a tournament of each size with most characters available and a
# won, a lost and a both-out visit; a pool with no characters; and hostile size
# and rounds words.
#   bench/fuzz_bracket.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_bracket

corpus="$build_dir/bracket_corpus"
mkdir -p "$corpus"
# Control bytes: the size word and the rounds-played word (big-endian), the
# seed, the player's character, option bytes A and B, 24 unlock flag bits;
# then one scene argument byte per visit.
python3 - "$corpus" <<'PY'
import struct, sys
seeds = {
    'size8': (0, 1, 0x2545F491, 5, 1, 2, 0xFFFFFF, b'\xff\xff\x01'),
    'size16': (1, 1, 0x12345678, 24, 0, 0, 0xFFFFFF, b'\xff\xff\xff\x00'),
    'size20': (2, 1, 0xCAFEF00D, 2, 0xFE, 3, 0xFFFFFF, b'\xff\xff\xff\xff\x05'),
    'empty_pool': (0, 1, 7, 1, 0, 0, 0, b'\xff'),
    'hostile': (0x7FFFFFFF, -5, 0, 0xFF, 0xFF, 0xFF, 0xFFFFFF, b'\x80\x7f\x00'),
}
for name, (size, rounds, seed, player, a, b, flags, visits) in seeds.items():
    data = struct.pack('>iiIBBB', size, rounds, seed, player, a, b) + flags.to_bytes(3, 'big') + visits
    open(f"{sys.argv[1]}/seed_{name}", 'wb').write(data)
PY
exec "$build_dir/bench/qvr1_fuzz_bracket" -max_total_time="$seconds" -max_len=64 -artifact_prefix="$build_dir/" "$corpus" "$@"
