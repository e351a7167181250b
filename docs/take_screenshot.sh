#!/usr/bin/env bash
# Takes docs/screenshot.png: the game's frame after a few seconds of a scene,
# rendered offscreen on a private Xvfb display (Mesa llvmpipe), so it works
# on any machine with the packages of scripts/setup, display or not.
#
#   bash docs/take_screenshot.sh [SCENE] [OUTPUT.png] [FRAMES]
#
# T3D_BIN picks the executable (default: build/default/bin/transport3d,
# built first when missing).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
scene=${1:-CityPreview}
out=${2:-$root/docs/screenshot.png}
frames=${3:-180}
bin=${T3D_BIN:-$root/build/default/bin/transport3d}

if [ ! -x "$bin" ]; then
  cmake -S "$root" -B "$root/build/default" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$root/build/default" --target transport3d
fi


data=$(mktemp -d)
bash "$root/scripts/with-xvfb" "$bin" --headless --seed 1 --data-dir "$data" \
  --scene "$scene" --frames "$frames" --screenshot "$out"
rm -rf "$data"
[ -s "$out" ] || { echo "no screenshot written" >&2; exit 1; }
echo "wrote $out"

# The renderer's own known scene (sky, box, minimap, UI panel with Chinese
# text), from its window test, when that test is built.
test_bin=$(dirname "$(dirname "$bin")")/engine/render/engine_render_window_test
if [ -x "$test_bin" ]; then
  T3D_SCREENSHOT_DIR="$(dirname "$out")" "$test_bin" --gtest_filter='WindowScene.KnownScene*' >/dev/null
  echo "wrote $(dirname "$out")/render_test_scene.png"
fi
