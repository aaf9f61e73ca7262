#!/usr/bin/env bash
# Builds the AFS table-of-contents fuzzer with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# archives made by the test packer.
#   bench/fuzz_afs_toc.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_afs_toc

corpus="$build_dir/afs_corpus"
mkdir -p "$corpus"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for entries in 1 255 256 300; do
  args=()
  for ((i = 0; i < entries; ++i)); do args+=("zeros:$((i * 37 % 5000))"); done
  python3 "$root/tests/media/afs_pack.py" "$work/seed.afs" "${args[@]}"
  # The first 4 bytes choose the record's room (entries + 8) and the size form.
  { printf "\\x$(printf %02x $(((entries + 8) % 256)))\\x$(printf %02x $(((entries + 8) / 256)))\\x00\\x00"; \
    cat "$work/seed.afs"; } > "$corpus/seed_$entries"
done
# exec ends this shell without its exit trap: the seeds' work folder goes first.
rm -rf "$work"
trap - EXIT
exec "$build_dir/bench/qvr1_fuzz_afs_toc" -max_total_time="$seconds" -max_len=1100000 -artifact_prefix="$build_dir/" "$corpus" "$@"
