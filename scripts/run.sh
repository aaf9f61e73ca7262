#!/usr/bin/env bash
# Sets up, builds and starts qvr1: scripts/run.sh [game_directory] [--flag=value ...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${QVR1_BUILD_DIR:-"$root/build"}
"$root/scripts/setup.sh"
"$root/scripts/build.sh" >/dev/null
exec "$build_dir/qvr1" "$@"
