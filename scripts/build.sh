#!/usr/bin/env bash
# Configures and builds the tree in build/ (Ninja, parallel), showing the build's
# progress: scripts/build.sh [--target <name>]... [configure arguments...]
# Without a target everything is built; other arguments go to CMake's configure step.
# CMake configures only when the build folder is not configured yet or arguments
# were given: afterwards Ninja runs CMake again itself when a CMake file changed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${QVR1_BUILD_DIR:-"$root/build"}
targets=()
configure=()
while (($# > 0)); do
  if [[ $1 == --target ]]; then
    (($# >= 2)) || { echo "build.sh: --target needs a name" >&2; exit 2; }
    targets+=(--target "$2")
    shift 2
  else
    configure+=("$1")
    shift
  fi
done
if [[ ! -f $build_dir/build.ninja ]] || ((${#configure[@]} > 0)); then
  echo "build: configuring $build_dir"
  cmake -S "$root" -B "$build_dir" -G Ninja "${configure[@]}" >/dev/null
fi
cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
