#!/usr/bin/env bash
# Builds the fuzzer of the model pipeline's character catalog with clang
# (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and
# runs it for a while on seed catalogs in the form the pipeline script writes.
#   bench/fuzz_mod_catalog.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_mod_catalog

corpus="$build_dir/mod_catalog_corpus"
mkdir -p "$corpus"
printf '# game|id|name|detail|playable|aux|flag|geom|tex|1|2|vertices|3\nK1|c01|Hero|Blue|1|x|0|3|4|5|6|7000|8\r\n\nK3|k07|Rival||0||1|12|13\n' \
  > "$corpus/seed_catalog"
printf 'K1|a|b|c|1|d|1|99999999999|-99999999999|+7|-0|  12|x\nK3|||||||\nK1|short|line\n' > "$corpus/seed_numbers"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
QVR1_FUZZ_SCRATCH="$scratch" "$build_dir/bench/qvr1_fuzz_mod_catalog" -max_total_time="$seconds" -max_len=4096 \
  -artifact_prefix="$build_dir/" "$corpus" "$@"
