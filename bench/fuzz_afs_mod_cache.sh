#!/usr/bin/env bash
# Builds the fuzzer of the archive mods' reading of the mods folder with clang
# (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and
# runs it for a while on seed folder trees: replacements as files and as an
# entry folder's one file, links inside and out of a mod, loops, FIFOs, names
# that are no entry index, disabled mods and a mod folder that is a link.
#   bench/fuzz_afs_mod_cache.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_afs_mod_cache

corpus="$build_dir/afs_mod_cache_corpus"
mkdir -p "$corpus"
printf 'f mods/hero/us/data_us.afs/1 from the mod\n' > "$corpus/seed_file"
printf 'f mods/a/us/data_us.afs/0/entry.bin zero\nf mods/b/US/DATA_US.AFS/0 other\nf mods/b/us/data_us.afs/2/x one\nf mods/b/us/data_us.afs/2/y two\n' \
  > "$corpus/seed_folders"
printf 'l mods/sneaky/us/data_us.afs/0 /outside/secret\nf mods/m/keep kept\nl mods/m/us/data_us.afs/2 /mods/m/keep\nl mods/m/us/data_us.afs/1 /mods/inner\nf mods/inner x\n' \
  > "$corpus/seed_links"
printf 'l mods/m/us/data_us.afs/1 1\np mods/m/us/data_us.afs/0\nf mods/m/us/data_us.afs/99999999999 x\nf mods/m/us/data_us.afs/5000 y\nl mods/loop loop\nl mods/m/eu eu2\nl mods/m/eu2 eu\n' \
  > "$corpus/seed_loops"
printf 'f mods/off.disabled/us/data_us.afs/0 off\nf mods/on/.disabled d\nf mods/on/us/data_us.afs/1 on\nl mods/alias /outside\nf mods/store/kept/us/data_us.afs/2 kept\nl mods/kept /mods/store/kept\n' \
  > "$corpus/seed_mods"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
QVR1_FUZZ_MODS="$scratch" "$build_dir/bench/qvr1_fuzz_afs_mod_cache" -max_total_time="$seconds" -max_len=2048 \
  -artifact_prefix="$build_dir/" "$corpus" "$@"
