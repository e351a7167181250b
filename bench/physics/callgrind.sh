#!/bin/sh
# Instruction counts of the physics benchmark's measured steps under
# callgrind (steady where wall time is noisy): raw Bullet stepping alone,
# raw Bullet with its defaults, raw Bullet with the engine's settings, and
# the engine, then the ratios.
#   bench/physics/callgrind.sh BUILD_DIR CASE      (CASE: pile, stacked2000, asleep, ramp...)
set -eu
bin="$1/bench/physics/physics_bench"
case="$2"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for side in bare default matched engine; do
  valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/$side" \
    "$bin" --callgrind "$side" --case "$case" >/dev/null 2>&1
  eval "$side=$(awk '/^totals:/ {print $2; exit}' "$out/$side")"
done
echo "$case: instructions per step (1,000 steps): bare $((bare / 1000)), default $((default / 1000)), matched $((matched / 1000)), engine $((engine / 1000))"
awk -v e="$engine" -v d="$default" -v m="$matched" -v b="$bare" \
  'BEGIN { printf "ratio engine/bare %.3f, engine/matched %.3f, engine/default %.3f\n", e / b, e / m, e / d }'
