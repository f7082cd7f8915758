#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for the given number of seconds, all
# at once, each on one core. Each target's corpus starts from the shipped
# files it reads and grows under BUILD/fuzz-corpus; a crashing input lands in
# BUILD/fuzz-artifacts. Prints the last figures of each run and fails if any
# target found a crash.
#   scripts/fuzz.sh BUILD_DIR SECONDS
set -uo pipefail
build=${1:?build directory}
seconds=${2:?seconds per target}
root="$(cd "$(dirname "$0")/.." && pwd)"

declare -A seeds=(
  [levels_fuzz]="$root/assets/levels.json"
  [upgrades_fuzz]="$root/assets/upgrades.json"
  [animators_fuzz]="$root/assets/animators.json"
  [scene_data_fuzz]="$root/assets/scenes/firefighting.json"
  [vacuum_scene_fuzz]="$root/assets/scenes/vacuum.json $root/fuzz/corpus/vacuum_scene/*.json"
  [settings_fuzz]="$root/docs/examples/prefs.json"
  [input_script_fuzz]="$root/docs/examples/*.txt"
  [effects_fuzz]="$root/assets/effects/*.json"
  [shader_program_fuzz]="$root/assets/shaders/*.glsl"
  [compute_program_fuzz]="$root/docs/examples/*.compute.glsl"
  [sounds_fuzz]="$root/assets/sounds.json"
)

pids=()
for target in "${!seeds[@]}"; do
  corpus="$build/fuzz-corpus/$target"
  artifacts="$build/fuzz-artifacts/$target/"
  mkdir -p "$corpus" "$artifacts"
  # shellcheck disable=SC2086
  cp ${seeds[$target]} "$corpus/"
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" > "$build/fuzz-$target.log" 2>&1 &
  pids+=("$!:$target")
done

status=0
for entry in "${pids[@]}"; do
  pid=${entry%%:*}
  target=${entry#*:}
  if ! wait "$pid"; then
    status=1
    echo "$target: FOUND A FAILURE (see $build/fuzz-$target.log and $build/fuzz-artifacts/$target/)"
  fi
  last=$(grep -E '^#[0-9]+' "$build/fuzz-$target.log" | tail -n 1)
  runs=$(grep -E 'stat::number_of_executed_units' "$build/fuzz-$target.log" | awk '{print $2}')
  echo "$target: ${runs:-?} runs; last: $last"
done
exit $status
