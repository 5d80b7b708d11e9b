#!/usr/bin/env bash
# Seeded headless runs on the real assets: whenever a run's results offer
# their cross, the course camera's view holds both the penguin and the
# league map, and every run with a distance gets its view line.
set -euo pipefail
game="${1:?usage: check-view.sh GAME [RUNS] [SEED...]}"
runs="${2:-50}"
seeds=("${@:3}")
[[ ${#seeds[@]} -eq 0 ]] && seeds=(1 2)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

view_form='^view [0-9]+: penguin (on|off) screen board (on|off) screen$'
for seed in "${seeds[@]}"; do
  out="$work/$seed.out"
  "$game" --headless --runs "$runs" --seed "$seed" --data-dir "$work/$seed" >"$out" 2>"$work/$seed.err" || {
    echo "check-view: the game exited $? at seed $seed" >&2
    grep -E '^(stuck|player):' "$out" "$work/$seed.err" >&2 || true
    exit 1
  }
  if ! grep -qE '^view [0-9]+: ' "$out"; then
    echo "check-view: seed $seed printed no view line" >&2
    exit 1
  fi
  if grep -E '^view [0-9]+: ' "$out" | grep -vE "$view_form" >&2; then
    echo "check-view: the lines above are not in their form" >&2
    exit 1
  fi
  if grep -E '^view [0-9]+: ' "$out" | grep -E 'off screen' >&2; then
    echo "check-view: seed $seed: the results above left the penguin or the league map out of view" >&2
    exit 1
  fi
  # Runs the results closed with a cross (a distance, no hit tutorial) each print one.
  views="$(grep -oE '^view [0-9]+' "$out" | sort | uniq -d)"
  if [[ -n "$views" ]]; then
    echo "check-view: seed $seed printed a run's view twice: $views" >&2
    exit 1
  fi
done
echo "check-view: the results kept the penguin and the league map in view at seeds ${seeds[*]}"
