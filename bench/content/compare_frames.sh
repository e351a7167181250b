#!/bin/sh
# The live gameplay frame of two builds, alternated within one session (the
# machine's load falls on both alike): medians of the 1x frame, then the
# ratio (before / after) last.
#   bench/content/compare_frames.sh BEFORE_BUILD_DIR AFTER_BUILD_DIR [RUNS]
# Either build must contain bench/content/gameplay_frame_bench (an older tree
# takes a copy of the file and its line in bench/content/CMakeLists.txt).
set -eu
before="$1/bench/content/gameplay_frame_bench"
after="$2/bench/content/gameplay_frame_bench"
runs="${3:-7}"
frame() { "$1" --reps 1 2>/dev/null | awk '/^ *1x idle/ { for (i = 1; i <= NF; i++) if ($i == "us") print $(i - 1) }'; }
b=""; a=""
i=0
while [ "$i" -lt "$runs" ]; do
  if [ $((i % 2)) -eq 0 ]; then b="$b $(frame "$before")"; a="$a $(frame "$after")"
  else a="$a $(frame "$after")"; b="$b $(frame "$before")"; fi
  i=$((i + 1))
done
median() { printf '%s\n' $1 | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
mb=$(median "$b"); ma=$(median "$a")
echo "live gameplay frame, 1x idle objects, $runs runs each: before $mb us, after $ma us (medians)"
awk -v b="$mb" -v a="$ma" 'BEGIN { printf "before / after: ratio %.2fx\n", b / a }'
