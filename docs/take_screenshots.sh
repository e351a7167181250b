#!/usr/bin/env bash
# Renders the pictures in docs/screenshots/: one per level kind, the
# objective dialog, the minimap in use and the level-complete screen, each
# from a scripted run (docs/shots/*.t3d) on a private Xvfb display.
#
#   bash docs/take_screenshots.sh
#
# T3D_BIN picks the executable (default: build/default/bin/transport3d).
# Each shot stores the high graphics quality first: the pictures show the
# shadows and edge smoothing (the game itself starts at low); the looks'
# shots are taken again at the default quality into docs/screenshots/default/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin=${T3D_BIN:-$root/build/default/bin/transport3d}
if [ ! -x "$bin" ]; then
  cmake --preset default -S "$root" >/dev/null
  cmake --build "$root/build/default" --target transport3d
fi

mkdir -p "$root/docs/screenshots"
cd "$root"
for script in docs/shots/*.t3d; do
  data=$(mktemp -d)
  # A script may ask for a screen shape on a line "# window-size: WxH".
  size=$(sed -n 's/^# window-size: *//p' "$script" | head -n 1)
  bash "$root/scripts/with-xvfb" "$bin" --headless --seed 1 --data-dir "$data" ${size:+--window-size "$size"} \
    --script "$script" 2>/dev/null | true
  rm -rf "$data"
  echo "ran $script"
done
# The looks at the game's default quality too (docs/screenshots/default/):
# the same runs with the stored quality set to low.
mkdir -p "$root/docs/screenshots/default"
for shot in bus_boarding truck_parking road_driving passenger_helicopter cargo_helicopter main_menu \
            dusk_road dusk_helicopter bus_stop_faces \
            vehicles_screen store; do
  data=$(mktemp -d)
  script=$(mktemp --suffix .t3d)
  sed -e 's/^set-pref int GraphicsQuality 1$/set-pref int GraphicsQuality 0/' \
      -e 's#docs/screenshots/\([a-z_]*\.png\)#docs/screenshots/default/\1#' "docs/shots/$shot.t3d" >"$script"
  bash "$root/scripts/with-xvfb" "$bin" --headless --seed 1 --data-dir "$data" --script "$script" \
    2>/dev/null | true
  rm -rf "$data" "$script"
  echo "ran $shot at the default quality"
done
# The mini-game demonstration runs on the desktop stand-in mini platform.
for script in docs/shots/mini/*.t3d; do
  data=$(mktemp -d)
  bash "$root/scripts/with-xvfb" "$bin" --headless --mini-game --seed 1 --data-dir "$data" \
    --script "$script" 2>/dev/null | true
  rm -rf "$data"
  echo "ran $script"
done
ls -1 docs/screenshots
