#!/usr/bin/env bash
# Times the GL frame bench of two builds against each other in one run: the
# demo battle's fight at the launcher's defaults and with MSAA off, on one
# llvmpipe thread (the whole process pinned to one core, as a one-core machine
# runs it) and on four (pinned to four cores). In each configuration the two
# builds run side by side on two disjoint sets of cores, so that they meet the
# same load on a shared machine; the sets change places from one configuration
# to the next. Prints each run's figures and a table of the median frames with
# the speed-up.
#   bench/compare_gl_frame.sh OLD_BUILD NEW_BUILD [--frames N] [--cores FIRST]
# --frames N times N fight frames (and profiles N / 5, records N; both
# builds' benches must take it); the cores used are FIRST to FIRST+7 (default 0).
set -euo pipefail
(($# >= 2)) || { sed -n '2,13p' "$0" >&2; exit 2; }
old=$1/bench/qvr1_bench_gl_frame
new=$2/bench/qvr1_bench_gl_frame
shift 2
frames=()
first=0
while (($# > 0)); do
  case $1 in
    --frames) frames=(--frames "$2"); shift 2 ;;
    --cores) first=$2; shift 2 ;;
    *) echo "compare_gl_frame.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
for bench in "$old" "$new"; do
  [[ -x $bench ]] || { echo "compare_gl_frame.sh: no bench at $bench" >&2; exit 2; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The cores of set 0 or 1 for a run of `threads` llvmpipe threads.
cores() {
  local set=$1 threads=$2 start=$((first + 4 * $1))
  if ((threads == 1)); then echo "$start"; else echo "$start-$((start + threads - 1))"; fi
}

# The median of a run's whole-frame line, in ms.
median() { sed -n 's/^whole frame.* median \([0-9.]*\) ms.*/\1/p' "$1"; }

rows=()
turn=0
for threads in 1 4; do
  for msaa in on off; do
    args=("${frames[@]}")
    [[ $msaa == off ]] && args+=(--no-msaa)
    old_set=$((turn % 2))
    new_set=$((1 - old_set))
    turn=$((turn + 1))
    name="threads $threads, MSAA $msaa"
    echo "== $name: old on cores $(cores $old_set "$threads"), new on cores $(cores $new_set "$threads")"
    LP_NUM_THREADS=$threads taskset -c "$(cores $old_set "$threads")" "$old" "${args[@]}" >"$out/old" 2>&1 &
    old_pid=$!
    LP_NUM_THREADS=$threads taskset -c "$(cores $new_set "$threads")" "$new" "${args[@]}" >"$out/new" 2>&1 &
    new_pid=$!
    status=0
    wait "$old_pid" || status=$?
    wait "$new_pid" || status=$?
    for side in old new; do
      echo "-- $side"
      # The figures, from the load line on, without the program's log lines.
      grep -v '^\[' "$out/$side" | sed -n '/^load average/,$p' | grep . || tail -5 "$out/$side"
    done
    ((status == 0)) || { echo "compare_gl_frame.sh: a bench failed ($name)" >&2; exit 1; }
    old_ms=$(median "$out/old")
    new_ms=$(median "$out/new")
    rows+=("$(printf '%-22s %10s %10s %8.2fx' "$name" "$old_ms" "$new_ms" "$(echo "$old_ms / $new_ms" | bc -l)")")
  done
done
printf '\n%-22s %10s %10s %9s\n' "median fight frame" "old ms" "new ms" "speed-up"
printf '%s\n' "${rows[@]}"
