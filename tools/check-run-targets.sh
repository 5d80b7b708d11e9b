#!/usr/bin/env bash
# The game as a person plays it: 50 scripted runs over 4 days at each of
# seeds 1, 2 and 3 (fresh data folders, one process a seed, in parallel).
# Prints each target's figure and fails when one is missed: coins taken,
# missions a day can finish, run lengths and purchases, rewards against run
# coins, every outcome of every obstacle kind, a free chest.
set -euo pipefail
# With --keep DIR the game's output stays in DIR (SEED.out) for a look.
keep=""
if [[ "${1:-}" == "--keep" ]]; then
  keep="${2:?--keep needs a folder}"
  shift 2
fi
game="${1:?usage: check-run-targets.sh [--keep DIR] GAME [RUNS] [SEED...]}"
runs="${2:-50}"
seeds=("${@:3}")
[[ ${#seeds[@]} -eq 0 ]] && seeds=(1 2 3)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

pids=()
for seed in "${seeds[@]}"; do
  "$game" --headless --runs "$runs" --days 4 --seed "$seed" --data-dir "$work/$seed" \
    >"$work/$seed.out" 2>"$work/$seed.err" &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "check-run-targets: the game did not end its runs at seed ${seeds[$i]}" >&2
    grep -E '^(stuck|player):' "$work/${seeds[$i]}.out" "$work/${seeds[$i]}.err" >&2 || true
    failed=1
  fi
done
[[ $failed -eq 0 ]] || exit 1

if [[ -n "$keep" ]]; then
  mkdir -p "$keep"
  for seed in "${seeds[@]}"; do cp "$work/$seed.out" "$keep/$seed.out"; done
fi
for seed in "${seeds[@]}"; do
  grep -E '^(menu|run|course|chest) [0-9]+: ' "$work/$seed.out" | sed "s/^/$seed /"
done >"$work/all"

awk -v runs="$runs" '
  function field(name,   i) { for (i = 3; i < NF; ++i) if ($i == name) return $(i + 1); return "" }
  function figure(ok, text) { printf "%s %s\n", ok ? "met   " : "MISSED", text; if (!ok) missed = 1 }
  function has(kinds, list,   n, k, i) {
    n = split(kinds, k, "|")
    for (i = 1; i <= n; ++i) if ((" " list " ") ~ (" " k[i] " [0-9]+ ")) return 1
    return 0
  }
  function met(kind, outcome) { outcomes[kind "/" outcome] = 1 }
  $2 == "menu" {
    seed = $1; day = field("day") + 0; visits[seed]++
    if (field("bonus") == 1) bonusDay[seed "/" day] = 1
    # Claims made at the next day first visit still count for the day before.
    if (field("bonus") == 1 && day != lastDay[seed]) bonusDay[seed "/" (day - 1)] = 1
    days[seed "/" day] = 1; lastDay[seed] = day
    rewardCoins += substr(field("coins"), 2) + 0
    claimed = field("claimed") + 0; reward = field("rewards") + 0; price = field("next") + 0
    if (claimed > 0 && reward > 0 && price > 0) {
      paid++; ratio = reward / claimed / price
      if (ratio < 0.5 || ratio > 2) { offPrice++; if (offExample == "") offExample = "seed " seed " menu " $3 " " reward / claimed " against " price }
    }
    spent = field("spent") + 0
    n = $3 + 0
    # Counted in flown runs: a missed swing earns nothing toward the next price.
    if (spent > 0) { if (lastBuy[seed] > 0 && flownSince[seed] > maxGap) maxGap = flownSince[seed]; lastBuy[seed] = n; flownSince[seed] = 0 }
    if (n == 31) { left30++; if (field("left") + 0 < 1) noneLeft++ }
  }
  $2 == "run" {
    seed = $1; n = $3 + 0; distance = field("distance") + 0; end = field("end")
    split(field("laid"), L, "+"); split(field("taken"), T, "+")
    pieces += field("pieces") + 0; taken += T[1]
    runCoins += substr(field("coins"), 2) + 0
    if (distance > 0) { flown++; flownSince[seed]++; if (T[1] == 0) coinless++ }
    s = field("seconds") + 0
    if (distance > 0) { timed++; if (s >= 10 && s <= 120) inRange++; if (s > longest) longest = s }
    ends[seed "/" n] = end
  }
  $2 == "course" {
    seed = $1; n = $3 + 0; end = ends[seed "/" n]
    line = $0; sub(/^[0-9]+ course [0-9]+: touched /, "", line)
    touched = line; sub(/ fiery .*/, "", touched); sub(/ swims .*/, "", touched)
    fiery = ""; if (line ~ / fiery /) { fiery = line; sub(/.* fiery /, "", fiery); sub(/ swims .*/, "", fiery) }
    swims = (line ~ / swims [0-9]+/)
    split("Seal SealMoron WalrusFrida WalrusCarl WalrusCrazy Mushrooms MooseBack", bouncers, " ")
    for (b in bouncers) if (has(bouncers[b], touched)) met(bouncers[b], "bounce")
    if (end == "FirTree" && has("FirTree", touched)) met("FirTree", "fall")
    if (end == "StoneStick" && has("Stone", touched)) met("Stone", "stick")
    if (end == "FlagCastellan" && has("FlagCastellan", touched)) met("FlagCastellan", "slide")
    if (end == "IceArcherStick" && has("IceArcher", touched)) met("IceArcher", "pin")
    if (end == "IceHillStoneStick" && has("IceHill", touched)) met("IceHill", "stick")
    if (end == "MooseLegs" && has("MooseLegs|MooseAss|MooseBack", touched)) met("Moose", "legs")
    if (end == "AssStick" && has("MooseLegs|MooseAss|MooseBack", touched)) met("Moose", "rear")
    if (end == "KillerWhale" && has("JumpingKillerWhale", touched)) met("JumpingKillerWhale", "knock-down")
    if (end == "Eaten" && has("JumpingKillerWhale|SwimmingKillerWhale", touched)) met("KillerWhale", "eat")
    if (end == "Eaten" && has("IceHole", touched)) met("IceHole", "eaten")
    if (swims && has("IceHole", touched)) met("IceHole", "swim")
    split("FirTree Stone IceArcher IceHill", smashers, " ")
    for (k in smashers) if (has(smashers[k], fiery)) met(smashers[k], "fiery smash")
    if (has("MooseLegs|MooseAss", fiery)) met("Moose", "fiery pass")
  }
  $2 == "chest" && / free / { freeChests++ }
  END {
    figure(pieces > 0 && taken >= 0.5 * pieces, sprintf("coins taken: %d of %d laid (%.0f%%, at least 50%%)", taken, pieces, pieces ? 100 * taken / pieces : 0))
    figure(coinless == 0, sprintf("flown runs without a coin: %d of %d (none)", coinless, flown))
    for (d in days) { allDays++; if (d in bonusDay) doneDays++ }
    figure(doneDays > allDays / 2, sprintf("days whose mission set was finished with its bonus: %d of %d (most)", doneDays, allDays))
    figure(paid > 0 && offPrice == 0, sprintf("mission payouts within a factor of two of the next upgrade: %d of %d%s", paid - offPrice, paid, offExample == "" ? "" : " (off: " offExample ")"))
    figure(timed > 0 && inRange >= 0.9 * timed, sprintf("flown runs of 10-120 s: %d of %d (nine in ten)", inRange, timed))
    figure(longest <= 150, sprintf("longest run: %.1f s (150 at most)", longest))
    figure(left30 > 0 && noneLeft == 0, sprintf("seeds with an upgrade left after 30 runs: %d of %d", left30 - noneLeft, left30))
    figure(maxGap <= 3, sprintf("most flown runs between two purchases: %d (3 at most)", maxGap))
    share = runCoins > 0 ? rewardCoins / runCoins : 0
    figure(share >= 0.10 && share <= 0.30, sprintf("gifts, missions, roulette and subscriber rewards: %d against %d run coins (%.0f%%, 10-30%%)", rewardCoins, runCoins, 100 * share))
    n = split("Seal/bounce,SealMoron/bounce,WalrusFrida/bounce,WalrusCarl/bounce,WalrusCrazy/bounce," \
              "Mushrooms/bounce,MooseBack/bounce,FirTree/fall,FirTree/fiery smash,Stone/stick,Stone/fiery smash," \
              "FlagCastellan/slide,IceArcher/pin,IceArcher/fiery smash,IceHill/stick,IceHill/fiery smash," \
              "Moose/legs,Moose/rear,Moose/fiery pass,JumpingKillerWhale/knock-down,KillerWhale/eat," \
              "IceHole/swim,IceHole/eaten", wanted, ",")
    unmet = ""; missing = 0
    for (i = 1; i <= n; ++i) if (!(wanted[i] in outcomes)) { unmet = unmet ", " wanted[i]; missing++ }
    figure(missing == 0, sprintf("obstacle outcomes met: %d of %d%s", n - missing, n, missing ? " (never: " substr(unmet, 3) ")" : ""))
    figure(freeChests > 0, sprintf("free chests taken: %d (one at least)", freeChests))
    exit missed
  }' "$work/all" || {
  echo "check-run-targets: a target is missed at seeds ${seeds[*]}" >&2
  exit 1
}
echo "check-run-targets: $runs runs at each of seeds ${seeds[*]} meet every target"
