#!/usr/bin/env bash
# Seeded headless runs on the real assets: every kind of the generation
# tables (but the placeholders) is touched in some run, each run-ending kind
# ends some run the way it should, the same seed prints the same lines, and
# the run and course lines keep their form.
set -euo pipefail
game="${1:?usage: check-course-kinds.sh GAME TABLES [RUNS] [SEED...]}"
tables="${2:?usage: check-course-kinds.sh GAME TABLES [RUNS] [SEED...]}"
runs="${3:-50}"
seeds=("${@:4}")
[[ ${#seeds[@]} -eq 0 ]] && seeds=(1 2)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# How each ending kind ends a run (the death type the run line prints).
declare -A ender=([FirTree]=FirTree [Stone]=StoneStick [FlagCastellan]=FlagCastellan [MooseAss]=AssStick
                  [MooseLegs]=MooseLegs [IceHole]=Eaten [IceHill]=IceHillStoneStick [IceArcher]=IceArcherStick
                  [JumpingKillerWhale]=KillerWhale)
# The moose is one obstacle of three parts: its legs stand in front of its rear
# end, so a run it ends may end at either; each part counts the moose's ends.
declare -A ender_of_kind=([MooseAss]='AssStick|MooseLegs' [MooseLegs]='MooseLegs|AssStick')
declare -A touched_as=([MooseAss]='MooseAss|MooseLegs|MooseBack' [MooseLegs]='MooseAss|MooseLegs|MooseBack')
# The kinds that can end a run with each obstacle's death type: a run that
# ends so must have touched one of them.
declare -A causes=([FirTree]='FirTree' [StoneStick]='Stone' [FlagCastellan]='FlagCastellan'
                   [AssStick]='MooseAss|MooseLegs|MooseBack' [MooseLegs]='MooseAss|MooseLegs|MooseBack'
                   [IceHillStoneStick]='IceHill' [IceArcherStick]='IceArcher' [KillerWhale]='JumpingKillerWhale'
                   [Eaten]='IceHole|JumpingKillerWhale|SwimmingKillerWhale')

kinds="$(grep -oE '"type": "[A-Za-z]+"' "$tables" | sed -E 's/"type": "([A-Za-z]+)"/\1/' |
  grep -vE '^(ObstacleManager|FakeEmpty[0-9]|FakePositive)$' | sort -u)"

play() {
  "$game" --headless --runs "$3" --seed "$1" --data-dir "$work/$2" >"$work/$2.out" 2>"$work/$2.err" || {
    echo "check-course-kinds: the game exited $? at seed $1" >&2
    grep -E '^(stuck|player):' "$work/$2.out" "$work/$2.err" >&2 || true
    return 1
  }
  grep -E '^(run|course) [0-9]+: ' "$work/$2.out" >"$work/$2.lines" || true
}

run_form='^run [0-9]+: distance [0-9]+ coins [+-][0-9]+ balance -?[0-9]+ end [A-Za-z]+ frames [0-9]+ laid [0-9]+\+[0-9]+ taken [0-9]+\+[0-9]+ pieces [0-9]+ seconds [0-9]+\.[0-9]$'
course_form='^course [0-9]+: touched( none|( [A-Za-z]+ [0-9]+)+)( fiery( [A-Za-z]+ [0-9]+)+)?( swims [0-9]+)?$'
# The repeat plays fewer runs: the same seed must print the same first lines.
again=$((runs < 12 ? runs : 12))
for seed in "${seeds[@]}"; do
  play "$seed" "$seed.a" "$runs"
  play "$seed" "$seed.b" "$again"
  if ! diff <(head -n $((2 * again)) "$work/$seed.a.lines") "$work/$seed.b.lines" >&2; then
    echo "check-course-kinds: seed $seed played differently" >&2
    exit 1
  fi
  lines="$work/$seed.a.lines"
  if [[ "$(grep -c '^run ' "$lines")" -ne "$runs" || "$(grep -c '^course ' "$lines")" -ne "$runs" ]]; then
    echo "check-course-kinds: seed $seed did not print a run and a course line for each of $runs runs" >&2
    exit 1
  fi
  if grep -E '^run ' "$lines" | grep -vE "$run_form" >&2 || grep -E '^course ' "$lines" | grep -vE "$course_form" >&2; then
    echo "check-course-kinds: the lines above are not in their form" >&2
    exit 1
  fi
  cat "$lines"
  # Each obstacle's end against that run's own touches (the fiery ones included).
  awk -v seed="$seed" -v table="$(for e in "${!causes[@]}"; do printf '%s=%s;' "$e" "${causes[$e]}"; done)" '
    BEGIN { n = split(table, pairs, ";"); for (i = 1; i <= n; ++i) if (split(pairs[i], kv, "=") == 2) cause[kv[1]] = kv[2] }
    /^run / { for (i = 3; i < NF; ++i) if ($i == "end") end[$2] = $(i + 1) }
    /^course / {
      e = end[$2]
      if (!(e in cause)) next
      touched = $0; sub(/^course [0-9]+: touched /, "", touched); sub(/ swims [0-9]+$/, "", touched)
      if ((" " touched " ") !~ (" (" cause[e] ") [0-9]+ ")) {
        print "check-course-kinds: seed " seed " run " $2 " ended " e " without touching " cause[e] > "/dev/stderr"
        bad = 1
      }
    }
    END { exit bad }' "$lines" || exit 1
done
cat "$work"/*.a.lines >"$work/all"
missing=""
for kind in $kinds; do
  grep -qE "^course [0-9]+: touched.* $kind [0-9]+" "$work/all" || missing+=" $kind"
done
if [[ -n "$missing" ]]; then
  echo "check-course-kinds: never touched:$missing" >&2
  exit 1
fi
unended=""
for kind in $kinds; do
  end="${ender[$kind]:-}"
  [[ -z "$end" ]] && continue
  ends="${ender_of_kind[$kind]:-$end}"
  touched="${touched_as[$kind]:-$kind}"
  # The kind ended a run that touched it.
  awk -v ends="$ends" -v touched="$touched" '
    /^run / { for (i = 3; i < NF; ++i) if ($i == "end") e = $(i + 1) }
    /^course / && e ~ ("^(" ends ")$") && (" " $0 " ") ~ (" (" touched ") [0-9]+ ") { found = 1 }
    END { exit !found }' "$work/all" || unended+=" $kind($ends)"
done
if [[ -n "$unended" ]]; then
  echo "check-course-kinds: never ended a run:$unended" >&2
  exit 1
fi
echo "check-course-kinds: $runs runs at seeds ${seeds[*]} touched every kind of the tables; each ender ended a run"
