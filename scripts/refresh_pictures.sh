#!/usr/bin/env bash
# Refreshes the reference pictures of the whole-program picture test
# (tests/app/reference_pictures/*.png) and the README's picture of a battle on
# the test game data (docs/test_game_data_battle.png): builds the test's two
# programs (one a route), runs them side by side in their refresh mode, which
# writes the references, runs them again comparing with them (the pictures must
# come back the same), and copies the battle's. The runs take private Xvfb
# displays, as the test suite does.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${QVR1_BUILD_DIR:-"$root/build"}
# The routes' programs, each with the filter of its test.
declare -A routes=([mode1]=Mode1 [tournament]=Tournament)
for route in "${!routes[@]}"; do targets+=(--target "app_reference_picture_tests_$route"); done
"$root/scripts/build.sh" "${targets[@]}"
# Runs both routes with the refresh mode given (1 writes the references, 0
# compares), side by side; each one's output goes to its run log, shown when it fails.
run() {
  local route pids=() failed=0
  for route in "${!routes[@]}"; do
    local program="$build_dir/tests/app/in_process/app_reference_picture_tests_$route/app_reference_picture_tests_$route"
    env -u DISPLAY QVR1_REFRESH_REFERENCE_PICTURES="$1" "$program" --gtest_filter="ReferencePicturesTest.${routes[$route]}sRoute*" \
      >"$build_dir/tests/app/refresh_pictures_$route.log" 2>&1 &
    pids+=("$!")
  done
  for route in "${!routes[@]}"; do
    wait "${pids[0]}" || {
      local run_log="$build_dir/tests/app/refresh_pictures_$route.log"
      grep -E 'Failure|does not match|did not come|the picture and' -A2 "$run_log" >&2 || tail -40 "$run_log" >&2
      echo "refresh: the $route route failed; its output is in $run_log" >&2
      failed=1
    }
    pids=("${pids[@]:1}")
  done
  ((failed == 0)) || exit 1
}
echo "refresh: writing the references"
run 1
echo "refresh: comparing a second run with them"
run 0
cp "$root/tests/app/reference_pictures/battle.png" "$root/docs/test_game_data_battle.png"
git -C "$root" status --short -- tests/app/reference_pictures docs/test_game_data_battle.png
