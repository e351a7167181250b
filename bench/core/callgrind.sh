#!/bin/sh
# Instruction counts of the engine tick against the bare loop of virtual
# frame hooks (10,000 components, the same binary), per component, then
# the ratio.
#   bench/core/callgrind.sh BUILD_DIR [FRAMES]
set -eu
bin="$1/bench/core/core_tick_bench"
frames="${2:-100}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for side in tick bare; do
  valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/$side" \
    "$bin" --callgrind "$side" --frames "$frames" >/dev/null 2>&1
  eval "$side=$(awk '/^totals:/ {print $2; exit}' "$out/$side")"
done
awk -v t="$tick" -v b="$bare" -v f="$frames" 'BEGIN {
  n = f * 10000
  printf "instructions per frame: tick %d, bare loop %d; per component: tick %.2f, bare loop %.2f\n", t / f, b / f, t / n, b / n
  printf "ratio tick/bare %.3f\n", t / b
}'
