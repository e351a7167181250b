#!/bin/sh
# Instructions per frame of BM_GameplayFrameWithIdleCities (level 13 at the
# default quality, the city alone against ten copies of it, nine out of
# view) under callgrind: four short alternating blocks of the paused game,
# only their measured frames counted, on the main thread (the engine, the
# scene index, the GL calls and llvmpipe's vertex work; its raster threads
# draw the same pixels on both sides). The load does not move these counts.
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
# One file per dump of the main thread (a client request dumps only the
# thread that makes it); each side had two blocks of six frames (twice the minimap's
# redraw period, so every block holds the same redraws).
awk '
  FNR == 1 { side = "" }
  /^desc: Trigger: Client Request: idle-cities-10x/ { side = "10x" }
  /^desc: Trigger: Client Request: idle-cities-1x/ { side = "1x" }
  /^totals:/ && side != "" { n[side] += $2; blocks[side]++ }
  END {
    if (!n["1x"] || !n["10x"]) { print "no counted blocks" > "/dev/stderr"; exit 1 }
    split("1x 10x", sides, " ")
    for (i = 1; i <= 2; i++) {
      s = sides[i]
      printf "%-3s cities: %.3f M instructions per frame on the main thread (%d blocks)\n", s, n[s] / (6e6 * blocks[s]), blocks[s]
    }
    printf "ratio 10x/1x (instructions) %.4f\n", (n["10x"] / blocks["10x"]) / (n["1x"] / blocks["1x"])
  }' "$out"/cg.*-01
