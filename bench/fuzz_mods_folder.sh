#!/usr/bin/env bash
# Builds the fuzzer of the launcher's reading of the mods folder with clang
# (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and
# runs it for a while on seeds of a manifest, a key, a value and a folder tree
# (comments and blanks, spaced keys, a manifest or a disabled marker that is a
# FIFO, disabled twins, looping links, the file paths the mod types are told by).
#   bench/fuzz_mods_folder.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_mods_folder

corpus="$build_dir/mods_folder_corpus"
mkdir -p "$corpus"
printf '# comment\nname=Hero \t\r\n  description =  spaced\nauthor= a=b\nnoequals\n\0author\0new\none\0f mods/mod/us/data_us.afs/2450/a.bin x\nf mods/mod/us/data_us.afs/2451/b.bin y\n' \
  > "$corpus/seed_manifest"
printf '\0type\0data\0p mods/mod/manifest.txt\n' > "$corpus/seed_fifo"
printf '\0type\0data\0p mods/mod/.disabled\n' > "$corpus/seed_fifo_marker"
printf 'type=moveset\n\0type\0\0f mods/mod.disabled/f x\nf mods/twin/f x\nf mods/twin.disabled/f x\nf mods/voices/us/adx_jp.afs/3/v.adx v\nl mods/mod/self /mods/mod\nl mods/loop loop\nf mods/mod/.disabled d\n' \
  > "$corpus/seed_tree"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
QVR1_FUZZ_MODS="$scratch" "$build_dir/bench/qvr1_fuzz_mods_folder" -max_total_time="$seconds" -max_len=4096 \
  -artifact_prefix="$build_dir/" "$corpus" "$@"
