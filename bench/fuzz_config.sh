#!/usr/bin/env bash
# Builds the configuration file fuzzer with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# files in the form the flag registry writes.
#   bench/fuzz_config.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_config

corpus="$build_dir/config_corpus"
mkdir -p "$corpus"
printf 'fuzz_bool = true\n["Fuzz"]\nfuzz_int = -3\nfuzz_uint = 7\nfuzz_double = 0.25\n' > "$corpus/seed_types"
printf '["Fuzz/Text"]\nfuzz_string = "two"\n[Fuzz.inner]\nx = [1, [2.5], { a.b = "c" }]\n' > "$corpus/seed_tables"
printf "s = '''\nlines\n'''\nt = \"\"\"esc \\\\\" \"\"\"\"  # comment [[\n" > "$corpus/seed_strings"
exec "$build_dir/bench/qvr1_fuzz_config" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$build_dir/" "$corpus" "$@"
