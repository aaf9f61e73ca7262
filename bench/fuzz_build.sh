# Sourced by the fuzz scripts: builds the given targets with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/, and sets
# root, build_dir and seconds (the scripts' first argument, 60 by default;
# the remaining arguments stay for libFuzzer). QVR1_JOBS bounds the parallel
# compile jobs (all processors by default).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${QVR1_FUZZ_BUILD_DIR:-"$root/build-fuzz"}
seconds=${1:-60}

build_fuzz_targets() {
  CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVR1_WARNINGS_AS_ERRORS=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined" >/dev/null
  cmake --build "$build_dir" --parallel "${QVR1_JOBS:-$(nproc)}" --target "$@"
}
