#!/usr/bin/env bash
# The headless daily economy on the real assets: 20 runs over 4 days at two
# seeds (each played twice) and two launches on one data folder. Checks the
# menu lines the scripted player prints before each run.
set -euo pipefail
game="${1:?usage: check-economy-runs.sh GAME}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "check-economy-runs: $*" >&2
  exit 1
}

play() {  # name, data folder, arguments...
  local name="$1" dir="$2"
  shift 2
  "$game" --headless --data-dir "$dir" "$@" >"$work/$name.out" 2>"$work/$name.err" ||
    fail "the game exited $? on $name: $(grep -E '^(stuck|player):' "$work/$name.out" "$work/$name.err" | head -3)"
  grep -E '^(menu|run) [0-9]+: ' "$work/$name.out" >"$work/$name.lines" || true
}

menu_form='^menu [0-9]+: day [0-9]+ missions [0-9]+ claimed [0-9]+ bonus [01] gift [01] spins [0-9]+ coins \+[0-9]+ gems \+[0-9]+ spent [0-9]+ balance -?[0-9]+ rewards [0-9]+ next [0-9]+ left [0-9]+$'
for seed in 1 2; do
  play "s$seed-a" "$work/s$seed-a" --runs 20 --days 4 --seed "$seed"
  play "s$seed-b" "$work/s$seed-b" --runs 20 --days 4 --seed "$seed"
  diff "$work/s$seed-a.lines" "$work/s$seed-b.lines" >&2 || fail "seed $seed played differently"
  grep '^menu' "$work/s$seed-a.lines" | grep -vE "$menu_form" >&2 && fail "seed $seed: menu lines not in the menu form"
  awk -v seed="$seed" '
    function bad(what) { print "check-economy-runs: seed " seed ": " what > "/dev/stderr"; failed = 1 }
    /^menu/ {
      n = $2 + 0; day = $4; m = $6; claimed += $8; g = $12; s = $14
      x = substr($16, 2) + 0; z = $20; w = $22
      xs += x
      expectM = (positive >= 3) ? 5 : 0
      if (m != expectM) bad("menu " n " shows " m " missions, expected " expectM)
      first = (day != lastDay)
      days[day] = 1
      gifts[day] += g
      # The gift is claimed through the proposal slot of the menu, which shows once the
      # opening tutorials are over (the first purchase, the upgrade tutorial, ends them): from then
      # on it comes with the first menu of each day; before, with the menu that ends them.
      if (z > 0 && !opened) { opened = 1; openedNow = 1 } else openedNow = 0
      if (day > 1 && opened && g != ((first || openedNow) ? 1 : 0)) bad("menu " n " gift " g " on day " day)
      if (g && !opened) bad("menu " n " gift " g " before the opening tutorials were over")
      giftsSoFar += g
      # The third gift of the sequence is the chest, spun on the roulette; the
      # free chest the proposal slot offers adds one more when the player takes it.
      giftSpin = (g && giftsSoFar == 3) ? 1 : 0
      if (s < giftSpin || s > giftSpin + 1) bad("menu " n " spins " s " on day " day)
      if (n >= 2) {
        d = w - (prevBalance + x - z)
        if (d < -1 || d > 1) bad("menu " n " balance " w " is not " prevBalance " + " x " - " z)
      }
      lastDay = day
    }
    /^run/ { if ($4 + 0 > 0) positive++; prevBalance = $8 + 0; coins += substr($6, 2) + 0 }
    END {
      for (d in days) if (gifts[d] != 1 && !(d == 1 && gifts[d] == 0)) bad("day " d " gave " gifts[d] " gifts, expected 1")
      if (claimed < 2) bad(claimed " missions claimed, expected 2 or more")
      # Their share of a longer game is a target of check-run-targets.sh; in the first days it runs higher.
      if (coins <= 0 || xs <= 0 || xs > coins) bad("rewards " xs " are not above 0 and below the runs coins " coins)
      exit failed
    }' "$work/s$seed-a.lines" || fail "seed $seed: the economy is off"
  grep -c '^run' "$work/s$seed-a.lines" | grep -qx 20 || fail "seed $seed: not 20 run lines"
done

# A second launch on the same data keeps the day's missions and has no gift due.
play first "$work/shared" --runs 10
play second "$work/shared" --runs 10
line="$(grep -m1 '^menu 1:' "$work/second.lines")" || fail "no menu line on the second launch"
[[ "$line" =~ missions\ 5\  && "$line" =~ gift\ 0\  ]] || fail "second launch: $line"
echo "check-economy-runs: the daily economy holds"
