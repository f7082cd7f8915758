#!/usr/bin/env bash
# Measures a rendered frame of the shipped vacuum scene with ten ghosts
# about: a copy of the assets whose spawner makes a ghost every 0.3 s from
# the start and holds at ten, run for 20 s at 1280 x 720 with --stats
# (the medians of the drawn frames: frame time, draw calls, dispatches).
#   scripts/measure-vacuum-frame.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build=${1:-$root/build/default}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$root/assets" "$scratch/assets"
scene="$scratch/assets/scenes/vacuum.json"
sed -i -e 's/"initialDelay": [0-9.]*,/"initialDelay": 0,/' \
  -e 's/"delayBetweenSpawnsStart": [0-9.]*,/"delayBetweenSpawnsStart": 0.3,/' \
  -e 's/"delayBetweenSpawnsEnd": [0-9.]*,/"delayBetweenSpawnsEnd": 0.3, "maxGhostsAlive": 10,/' "$scene"
grep -q '"maxGhostsAlive": 10' "$scene" || { echo "measure-vacuum-frame: cannot set the spawner in $scene" >&2; exit 1; }
"$build/src/firecrew" sim --scene vacuum --assets "$scratch/assets" --seconds 20 --render --stats \
  --width 1280 --height 720 --json --prefs "$scratch/prefs.json" --events "$scratch/events.jsonl" | tail -n 1
