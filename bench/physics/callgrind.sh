#!/bin/sh
# Instruction counts of the physics benchmark's measured steps under
# callgrind (steady where wall time is noisy): the engine, raw Bullet doing
# the same work, and raw Bullet stepping alone, then the ratio.
#   bench/physics/callgrind.sh BUILD_DIR CASE      (CASE: pile, asleep, spread2000...)
set -eu
bin="$1/bench/physics/physics_bench"
case="$2"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for side in bare raw engine; do
  valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/$side" \
    "$bin" --callgrind "$side" --case "$case" >/dev/null 2>&1
  eval "$side=$(awk '/^totals:/ {print $2; exit}' "$out/$side")"
done
echo "$case: instructions per step (1,000 steps): bare $((bare / 1000)), raw $((raw / 1000)), engine $((engine / 1000))"
awk -v e="$engine" -v r="$raw" -v b="$bare" 'BEGIN { printf "ratio engine/bare %.3f, engine/raw %.3f\n", e / b, e / r }'
