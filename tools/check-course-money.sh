#!/usr/bin/env bash
# Seeded headless runs from a fresh data folder: the course lays coins and
# gems on the penguin's forecast and the penguin picks coins up, each coin
# paying at least 20; the flight tutorials (the dive's included) end by play;
# the same seed prints the same lines.
set -euo pipefail
game="${1:?usage: check-course-money.sh GAME [RUNS] [SEED]}"
runs="${2:-20}"
seed="${3:-1}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

play() {
  "$game" --headless --runs "$runs" --seed "$seed" --data-dir "$work/$1" >"$work/$1.out" 2>"$work/$1.err" || {
    echo "check-course-money: the game exited $? on try $1" >&2
    grep -E '^(stuck|player):' "$work/$1.out" "$work/$1.err" >&2 || true
    return 1
  }
  grep -E '^run [0-9]+: ' "$work/$1.out" >"$work/$1.lines" || true
}

play 1
play 2
if ! diff "$work/1.lines" "$work/2.lines" >&2; then
  echo "check-course-money: the same seed played differently" >&2
  exit 1
fi
read -r coins gems taken poor < <(awk '
  { for (i = 1; i < NF; ++i) { if ($i == "coins") c = $(i + 1) + 0; if ($i == "laid") l = $(i + 1); if ($i == "taken") t = $(i + 1) }
    split(l, L, "+"); split(t, T, "+"); lc += L[1]; lg += L[2]; tc += T[1]; if (c < 20 * T[1]) ++p }
  END { print lc + 0, lg + 0, tc + 0, p + 0 }' "$work/1.lines")
cat "$work/1.lines"
if [[ "$coins" -le 0 || "$gems" -le 0 || "$taken" -le 0 ]]; then
  echo "check-course-money: laid $coins coin and $gems gem groups, took $taken coins; each must be above 0" >&2
  exit 1
fi
if [[ "$poor" -ne 0 ]]; then
  echo "check-course-money: $poor runs paid less than 20 coins per coin taken" >&2
  exit 1
fi
if ! grep -rqE '"is_rumblehorn_ability_tutorial_finished",[^}]*:(1|true)}' "$work/1"; then
  echo "check-course-money: the dive's tutorial is not stored as finished" >&2
  exit 1
fi
echo "check-course-money: $runs runs laid $coins coin and $gems gem groups and took $taken coins; the dive's tutorial ended by play"
