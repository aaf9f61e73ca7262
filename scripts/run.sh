#!/usr/bin/env bash
# Sets up, builds and starts qvr1: scripts/run.sh [game_directory] [--flag=value ...]
# The build's progress goes to standard error; the program is the one just built.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${QVR1_BUILD_DIR:-"$root/build"}
"$root/scripts/setup.sh" >&2
"$root/scripts/build.sh" --target qvr1 --target qvr1_make_test_game_data >&2
exec "$build_dir/src/qvr1" "$@"
