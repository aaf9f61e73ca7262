# Sourced by the fuzz scripts: builds the given targets with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/, and sets
# root, build_dir and seconds (the scripts' first argument, else
# QVR1_FUZZ_SECONDS, else 60; the remaining arguments stay for libFuzzer).
# QVR1_JOBS bounds the parallel
# compile jobs (all processors by default). Coverage and comparison tracing are
# left out of the code bench/fuzz_coverage_ignorelist.txt names; when that list
# changes, the build folder is rebuilt from clean, as the compiler's flags do
# not change with it. With QVR1_FUZZ_PREBUILT set nothing is built: the
# targets of the build folder are used as they are (bench/fuzz_all.sh builds
# them all first; bench/fuzz_seeds.sh lays out a folder whose plain-main targets
# run each seed once).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${QVR1_FUZZ_BUILD_DIR:-"$root/build-fuzz"}
seconds=${1:-${QVR1_FUZZ_SECONDS:-60}}

build_fuzz_targets() {
  if [[ -n ${QVR1_FUZZ_PREBUILT:-} ]]; then return; fi
  mkdir -p "$build_dir"
  build_dir=$(cd "$build_dir" && pwd)
  local ignorelist="$build_dir/fuzz_coverage_ignorelist.txt"
  sed -e "s|@ROOT@|$root|g" -e "s|@BUILD@|$build_dir|g" "$root/bench/fuzz_coverage_ignorelist.txt" >"$ignorelist.new"
  if ! cmp -s "$ignorelist.new" "$ignorelist"; then
    mv "$ignorelist.new" "$ignorelist"
    if [[ -f "$build_dir/build.ninja" ]]; then cmake --build "$build_dir" --target clean >/dev/null; fi
  else
    rm "$ignorelist.new"
  fi
  CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVR1_WARNINGS_AS_ERRORS=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fsanitize-coverage-ignorelist=$ignorelist" >/dev/null
  cmake --build "$build_dir" --parallel "${QVR1_JOBS:-$(nproc)}" --target "$@"
}
