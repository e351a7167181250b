#!/bin/sh
# Instructions per frame of BM_GameplayFrameWithIdleCities (level 13 at the
# default quality, the city alone against ten copies of it, nine out of
# view) under callgrind: four short alternating blocks, only their measured
# frames counted. Prints the whole process (every llvmpipe thread) and the
# main thread (the engine, the scene index and the GL calls) per side, the
# ratios last. The load does not move these counts.
#   bench/render/callgrind_idle_cities.sh BUILD_DIR [RASTER_THREADS]
# CALLGRIND_KEEP=DIR keeps the dumps there (callgrind_annotate reads them).
set -eu
bin="$1/bench/render/render_bench"
threads="${2:-2}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
here=$(cd "$(dirname "$0")/../.." && pwd)
LP_NUM_THREADS="$threads" bash "$here/scripts/with-xvfb" valgrind --tool=callgrind --instr-atstart=no \
  --separate-threads=yes --callgrind-out-file="$out/cg" \
  "$bin" --benchmark_filter=BM_GameplayFrameWithIdleCities >"$out/log" 2>&1 ||
  { tail -20 "$out/log" >&2; exit 1; }
[ -n "${CALLGRIND_KEEP:-}" ] && mkdir -p "$CALLGRIND_KEEP" && cp "$out"/cg* "$CALLGRIND_KEEP"/
# One file per dump and thread; the main thread is thread 1. Each side had
# two blocks of four frames.
awk '
  FNR == 1 { side = ""; main = (FILENAME ~ /-01$/) }
  /^desc: Trigger: Client Request: idle-cities-10x/ { side = "10x" }
  /^desc: Trigger: Client Request: idle-cities-1x/ { side = "1x" }
  /^totals:/ && side != "" { all[side] += $2; if (main) mainth[side] += $2 }
  END {
    if (!all["1x"] || !all["10x"]) { print "no counted blocks" > "/dev/stderr"; exit 1 }
    printf "instructions per frame, 1x: %.2f M in all, %.2f M on the main thread\n", all["1x"] / 8e6, mainth["1x"] / 8e6
    printf "instructions per frame, 10x: %.2f M in all, %.2f M on the main thread\n", all["10x"] / 8e6, mainth["10x"] / 8e6
    printf "ratio 10x/1x: main thread %.4f, in all %.4f\n", mainth["10x"] / mainth["1x"], all["10x"] / all["1x"]
  }' "$out"/cg*
