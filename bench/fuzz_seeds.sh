#!/usr/bin/env bash
# Runs a fuzz script's seeds once through the fuzz targets of a build outside the
# fuzz build, whose targets have the plain main of bench/fuzz_seed_main.cc: the
# script writes its seeds as it does for fuzzing and starts its targets on them,
# which run each seed once. Nothing is built: the script's build folder is a
# scratch folder whose bench/ and tests/ are the given build's, removed at the
# end with the temporary folder it holds for the run (a fuzz target keeps its
# fixture to the end and removes none of the fixture's folders). The suite runs
# it for every fuzz script (the tests FuzzSeeds.*).
#   bench/fuzz_seeds.sh <build folder> <fuzz script> [script arguments...]
set -euo pipefail
built=$(cd "${1:?"name the build folder"}" && pwd)
script=${2:?"name the fuzz script"}
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
ln -s "$built/bench" "$scratch/bench"
ln -s "$built/tests" "$scratch/tests"
mkdir "$scratch/tmp"
TMPDIR="$scratch/tmp" QVR1_FUZZ_BUILD_DIR="$scratch" QVR1_FUZZ_PREBUILT=1 bash "$script" "$@"
