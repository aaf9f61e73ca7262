#!/usr/bin/env bash
# Builds the event resource package's fuzzer with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it
# for a while on seed packages: an empty one, and one of seven entries of every
# kind (one unknown) whose data chunks lie inside it.
#   bench/fuzz_event_package.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_event_package

corpus="$build_dir/event_package_corpus"
mkdir -p "$corpus"
head -c 24 /dev/zero > "$corpus/seed_empty"
# Count 7, table at 32, 16-byte chunks after the table, each tagged as prepared.
python3 - "$corpus/seed_seven" <<'PY'
import struct, sys
kinds = [(7, 0, 0), (2, 1, 1), (2, 2, 0), (3, 0, 4), (5, 1, 0), (9, 0, 0), (6, 2, 0)]
table = 32
chunks = table + 16 * len(kinds)
package = bytearray(chunks + 16 * len(kinds))
struct.pack_into('>iI', package, 16, len(kinds), table)
for i, (kind, slot, detail) in enumerate(kinds):
    chunk = chunks + 16 * i
    struct.pack_into('>IIIhh', package, table + 16 * i, chunk, 0, kind, slot, detail)
    package[chunk:chunk + 4] = b'!PKG'
open(sys.argv[1], 'wb').write(package)
PY
exec "$build_dir/bench/qvr1_fuzz_event_package" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$build_dir/" "$corpus" "$@"
