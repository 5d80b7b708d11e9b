#!/usr/bin/env bash
# The headless game on the real assets: a few seeded scripted runs must all
# end (exit 0), print one line each in the run form, and print the same lines
# again for the same seed.
set -euo pipefail
game="${1:?usage: check-scripted-runs.sh GAME [RUNS] [SEED]}"
runs="${2:-3}"
seed="${3:-7}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

play() {
  "$game" --headless --runs "$runs" --seed "$seed" --data-dir "$work/$1" >"$work/$1.out" 2>"$work/$1.err" || {
    echo "check-scripted-runs: the game exited $? on try $1" >&2
    grep -E '^(stuck|player):' "$work/$1.out" "$work/$1.err" >&2 || true
    return 1
  }
  grep -E '^run [0-9]+: ' "$work/$1.out" >"$work/$1.lines" || true
  grep -E '^game: ran [0-9]+ frames' "$work/$1.out" "$work/$1.err" -h | sed 's/,.*//' >"$work/$1.frames" || true
}

play 1
play 2
count="$(wc -l <"$work/1.lines")"
if [[ "$count" -ne "$runs" ]]; then
  echo "check-scripted-runs: $count run lines, expected $runs" >&2
  exit 1
fi
form='^run [0-9]+: distance [0-9]+ coins [+-][0-9]+ balance -?[0-9]+ end [A-Za-z]+ frames [0-9]+ laid [0-9]+\+[0-9]+ taken [0-9]+\+[0-9]+ pieces [0-9]+ seconds [0-9]+\.[0-9]$'
if grep -vE "$form" "$work/1.lines" >&2; then
  echo "check-scripted-runs: the lines above are not in the run form" >&2
  exit 1
fi
if ! diff "$work/1.lines" "$work/2.lines" >&2; then
  echo "check-scripted-runs: the same seed played differently" >&2
  exit 1
fi
# The start-up waits for its worker threads, so the whole session repeats frame for frame.
if [[ ! -s "$work/1.frames" ]] || ! diff "$work/1.frames" "$work/2.frames" >&2; then
  echo "check-scripted-runs: the same seed ran a different number of frames" >&2
  exit 1
fi
# The ledger: every coin a run brought is in the last balance or was spent.
read -r spent stories < <(sed -nE 's/^ledger: spent ([0-9]+) stories ([0-9]+)$/\1 \2/p' "$work/1.out")
if [[ -z "${spent:-}" ]]; then
  echo "check-scripted-runs: no ledger line" >&2
  exit 1
fi
# The menu visits' gifts and missions pay coins too.
earned="$(awk '/^(run|menu) [0-9]+: / { for (i = 1; i < NF; ++i) if ($i == "coins") sum += $(i + 1) } END { print sum + 0 }' "$work/1.out")"
balance="$(tail -n 1 "$work/1.lines" | sed -nE 's/.* balance (-?[0-9]+) .*/\1/p')"
if [[ "$earned" -ne $((balance + spent)) ]]; then
  echo "check-scripted-runs: the runs brought $earned coins, but the balance is $balance and $spent were spent" >&2
  exit 1
fi
# A second start on the same data folder: the opening story was seen, and
# the first run starts from the stored balance (less what it buys first).
"$game" --headless --runs 1 --seed "$seed" --data-dir "$work/1" >"$work/again.out" 2>"$work/again.err" || {
  echo "check-scripted-runs: the second start exited $?" >&2
  exit 1
}
read -r spent2 stories2 < <(sed -nE 's/^ledger: spent ([0-9]+) stories ([0-9]+)$/\1 \2/p' "$work/again.out")
if [[ "${stories2:-x}" != 0 ]]; then
  echo "check-scripted-runs: the second start showed ${stories2:-?} story popups" >&2
  exit 1
fi
first="$(awk '/^run 1: / { for (i = 1; i < NF; ++i) { if ($i == "coins") c = $(i + 1); if ($i == "balance") b = $(i + 1) } print b - c }' "$work/again.out")"
paid="$(awk '/^menu 1: / { for (i = 1; i < NF; ++i) if ($i == "coins") print $(i + 1) + 0 }' "$work/again.out")"
if [[ "$((first + spent2 - ${paid:-0}))" -ne "$balance" ]]; then
  echo "check-scripted-runs: the second start began with $((first + spent2 - ${paid:-0})) coins, $balance were stored" >&2
  exit 1
fi
cat "$work/1.lines"
echo "check-scripted-runs: $runs runs ended, same lines twice; $spent coins spent, ledger holds; a second start shows no story"
