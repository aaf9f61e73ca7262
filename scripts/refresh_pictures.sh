#!/usr/bin/env bash
# Refreshes the reference pictures of the whole-program picture test
# (tests/app/reference_pictures/*.png) and the README's picture of a battle on
# the test game data (docs/test_game_data_battle.png): builds the test, runs it
# in its refresh mode, which writes the references, runs it again comparing
# with them (the pictures must come back the same), and copies the battle's.
# The runs take a private Xvfb display, as the test suite does.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${QVR1_BUILD_DIR:-"$root/build"}
test_program="$build_dir/tests/app/in_process/app_reference_picture_tests/app_reference_picture_tests"
"$root/scripts/build.sh" --target app_reference_picture_tests
run_log="$build_dir/tests/app/refresh_pictures.log"
# Runs the test with the refresh mode given (1 writes the references, 0
# compares); its output goes to the run log, shown when it fails.
run() {
  if ! env -u DISPLAY QVR1_REFRESH_REFERENCE_PICTURES="$1" "$test_program" >"$run_log" 2>&1; then
    grep -E 'Failure|does not match|did not come|the picture and' -A2 "$run_log" >&2 || tail -40 "$run_log" >&2
    echo "refresh: the test failed; its output is in $run_log" >&2
    exit 1
  fi
}
echo "refresh: writing the references"
run 1
echo "refresh: comparing a second run with them"
run 0
cp "$root/tests/app/reference_pictures/battle.png" "$root/docs/test_game_data_battle.png"
git -C "$root" status --short -- tests/app/reference_pictures docs/test_game_data_battle.png
