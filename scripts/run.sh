#!/usr/bin/env bash
# Sets up, builds and starts qvr1:
#   scripts/run.sh [game_directory] [--flag=value ...]
#   scripts/run.sh --test-game-data [--flag=value ...]
# The build's progress goes to standard error; the program is the one just built.
# With --test-game-data the program starts on the test game data, which is written
# into the build folder (test-game-data/) when it is not there or the tool that
# writes it is newer. When the program would find no game data (no default.xex),
# the script says on the terminal how to give a game folder or start on the test
# game data, then starts the program, which shows why it cannot start the game.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${QVR1_BUILD_DIR:-"$root/build"}

test_game_data=false
game_directory=
arguments=()
for argument in "$@"; do
  if [[ $argument == --test-game-data ]]; then
    test_game_data=true
  else
    [[ $argument == --* || -n $game_directory ]] || game_directory=$argument
    arguments+=("$argument")
  fi
done
if [[ $test_game_data == true && -n $game_directory ]]; then
  echo "run.sh: --test-game-data starts on the test game data; give no game folder with it ($game_directory)" >&2
  exit 2
fi

"$root/scripts/setup.sh" >&2
"$root/scripts/build.sh" --target qvr1 --target qvr1_make_test_game_data >&2
program=$build_dir/src/qvr1

if [[ $test_game_data == true ]]; then
  game_directory=$build_dir/test-game-data
  tool=$build_dir/tools/qvr1_make_test_game_data
  if [[ ! -f $game_directory/default.xex || $tool -nt $game_directory/default.xex ]]; then
    "$tool" "$game_directory" >/dev/null
    echo "run.sh: wrote the test game data in $game_directory" >&2
  fi
  arguments=("$game_directory" "${arguments[@]}")
elif [[ -z $game_directory ]]; then
  # As the program looks for it: the nearest folder named assets in the program's
  # folder or one of its five parents, else the program's folder.
  folder=$(cd "$(dirname "$program")" && pwd -P)
  game_directory=$folder
  for _ in 1 2 3 4 5 6; do
    if [[ -d $folder/assets ]]; then
      game_directory=$folder/assets
      break
    fi
    folder=$(dirname "$folder")
  done
fi

if [[ ! -e $game_directory/default.xex ]]; then
  cat >&2 <<EOF
run.sh: no game data in $game_directory (it holds no default.xex).
  Give the folder of your game data (the one holding default.xex):
    scripts/run.sh /path/to/game
  or start on the test game data, which this tree writes:
    scripts/run.sh --test-game-data
EOF
fi
exec "$program" "${arguments[@]}"
