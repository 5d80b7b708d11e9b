#!/usr/bin/env bash
# Seeded headless runs on the real assets meet the course's chest: the
# player takes it (free or for gems) or gives it up on its popup, a taken
# chest's roulette grants a prize, the run still ends and the next one
# starts, and the HUD's chest icon shows during the run and is gone after it.
set -euo pipefail
game="${1:?usage: check-chest-runs.sh GAME [RUNS] [SEED]}"
runs="${2:-20}"
seed="${3:-1}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$game" --headless --runs "$runs" --seed "$seed" --data-dir "$work/data" >"$work/out" 2>"$work/err" || {
  echo "check-chest-runs: the game exited $?" >&2
  grep -E '^(stuck|player):' "$work/out" "$work/err" >&2 || true
  exit 1
}
grep -E '^chest [0-9]+: ' "$work/out" || true
count="$(grep -cE '^run [0-9]+: ' "$work/out" || true)"
if [[ "$count" -ne "$runs" ]]; then
  echo "check-chest-runs: $count run lines, expected $runs" >&2
  exit 1
fi
form='^chest [0-9]+: (free|gems [0-9]+|given up)( roulette [A-Za-z]+)? icon shown cleared$'
if grep -E '^chest [0-9]+: ' "$work/out" | grep -vE "$form" >&2; then
  echo "check-chest-runs: the chest lines above are not in the chest form" >&2
  exit 1
fi
taken="$(grep -cE '^chest [0-9]+: (free|gems [0-9]+) roulette [A-Za-z]+ ' "$work/out" || true)"
if [[ "$taken" -lt 1 ]]; then
  echo "check-chest-runs: no chest was taken and spun on the roulette" >&2
  exit 1
fi
# A taken chest's prize is the roulette's winner, never a decoy.
if grep -E '^chest [0-9]+: (free|gems [0-9]+) roulette (Emoji|Penguin|None) ' "$work/out" >&2; then
  echo "check-chest-runs: a roulette's winner is not a prize" >&2
  exit 1
fi
echo "check-chest-runs: $taken of $(grep -cE '^chest [0-9]+: ' "$work/out") chests taken and spun, all $runs runs ended"
