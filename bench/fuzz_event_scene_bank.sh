#!/usr/bin/env bash
# Builds the fuzzer of an event scene's bank file with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it
# for a while on seed banks: the test game data's demo event and an event scene
# that gives an award and queues scenes (the fuzzer writes them), a bank that
# waits in a loop, one whose offsets point far outside it, and one shorter than
# a bank's header.
#   bench/fuzz_event_scene_bank.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_event_scene_bank

corpus="$build_dir/event_scene_bank_corpus"
mkdir -p "$corpus"
python3 - "$corpus" <<'PY'
import struct, sys
header = bytearray(64)
header[20:24] = struct.pack("<I", 64)  # code area at +64
header[32:36] = struct.pack("<I", 0)   # script 0 at the code's start
wait_loop = bytes([0x0F, 0x2F, 0x30, 0x75, 0x02, 0x1F, 0x00])
far = bytearray(header)
far[20:24] = struct.pack("<I", 0xFFFFFF00)
far[32:36] = struct.pack("<I", 0x7FFFFFFF)
seeds = {"bank": bytes(header) + wait_loop, "far": bytes(far) + wait_loop, "short": bytes(header[:30])}
for name, data in seeds.items():
    open(f"{sys.argv[1]}/seed_{name}", "wb").write(data)
PY
"$build_dir/bench/qvr1_fuzz_event_scene_bank" -runs=0 --write-seeds="$corpus"
exec "$build_dir/bench/qvr1_fuzz_event_scene_bank" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$build_dir/" "$corpus" "$@"
