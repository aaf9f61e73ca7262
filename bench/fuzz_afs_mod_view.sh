#!/usr/bin/env bash
# Builds the archive mod view fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# archives made by the test packer.
#   bench/fuzz_afs_mod_view.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_afs_mod_view

corpus="$build_dir/afs_mod_view_corpus"
mkdir -p "$corpus"
for entries in 1 4 9 301; do
  args=()
  for ((i = 0; i < entries; ++i)); do args+=("zeros:$((i * 37 % 5000))"); done
  python3 "$root/tests/media/afs_pack.py" "$corpus/seed_$entries" "${args[@]}"
done
python3 "$root/tests/media/afs_pack.py" --first-offset 2049 "$corpus/seed_first_offset" zeros:10 zeros:3000 zeros:0
mods=$(mktemp -d)
trap 'rm -rf "$mods"' EXIT
QVR1_FUZZ_MODS="$mods" "$build_dir/bench/qvr1_fuzz_afs_mod_view" -max_total_time="$seconds" -max_len=1100000 \
  -artifact_prefix="$build_dir/" "$corpus" "$@"
