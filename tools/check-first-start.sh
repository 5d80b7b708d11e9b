#!/usr/bin/env bash
# A player's start of the headless game: the engine log goes to game.log in
# the data folder (the previous start's to game-prev.log), standard output
# holds only the game's own lines and the terminal stays quiet unless
# something failed.
set -euo pipefail
game="${1:?usage: check-first-start.sh GAME}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "check-first-start: $*" >&2
  exit 1
}

# A stored country code spares the start-up its geo lookup, which is not
# configured here and would be reported as an error.
settled() {
  mkdir -p "$1"
  echo '{"format":1,"entries":[{"key":"country_code","string":"DE"}]}' >"$1/prefs.json"
}

# play DIR NAME OPTIONS...: one scripted run, its output in $work/NAME.out
# and $work/NAME.err. (A whole run, not a few frames: a game that quits
# while its advertising start-up is still under way reports leaks.)
play() {
  local dir="$1" name="$2"
  shift 2
  local code=0
  "$game" --headless --runs 1 --seed 7 --data-dir "$dir" "$@" >"$work/$name.out" 2>"$work/$name.err" || code=$?
  if [[ "$code" -ne 0 ]]; then
    cat "$work/$name.out" "$work/$name.err" >&2
    fail "the game exited $code ($name), printing the lines above"
  fi
}

data="$work/data"
settled "$data"
play "$data" first
log="$data/game.log"
[[ -f "$log" ]] || fail "no game.log in the data folder"
for line in '[Log] QY-----时间判断True' '[Log] 0'; do
  grep -qxF "$line" "$log" || fail "game.log lacks the start-up line '$line'"
done
if grep -vE '^(menu [0-9]+: |run [0-9]+: |course [0-9]+: |view [0-9]+: |ledger: |game: ran )' "$work/first.out" >&2; then
  fail "standard output holds the lines above besides the game's own"
fi
grep -qE '^run 1: ' "$work/first.out" || fail "no run line on standard output"
if [[ -s "$work/first.err" ]]; then
  cat "$work/first.err" >&2
  fail "a start where nothing failed printed the lines above on stderr"
fi

# The next start keeps this log as game-prev.log and begins its own.
echo 'the first start' >>"$log"
cp "$log" "$work/first.log"
play "$data" second
cmp -s "$work/first.log" "$data/game-prev.log" || fail "game-prev.log is not the first start's log"
if grep -qxF 'the first start' "$log"; then fail "game.log was not begun anew"; fi

# An error shows on the terminal (and in the log); warnings only with --verbose.
broken="$work/broken"
mkdir -p "$broken"
echo 'not json' >"$broken/prefs.json"
play "$broken" broken
grep -qE '^\[Error\] PlayerPrefs: .*unreadable' "$work/broken.err" || fail "the stored settings' error is not on stderr"
grep -qE '^\[Error\] PlayerPrefs: .*unreadable' "$broken/game.log" || fail "the stored settings' error is not in game.log"
if grep -E '^\[(Log|Warning)\]' "$work/broken.err" >&2; then fail "stderr holds more than errors"; fi

# (As a development build, so the game's own warnings are logged in a release build too.)
verbose="$work/verbose"
settled "$verbose"
play "$verbose" verbose --verbose --development
grep -qE '^\[Warning\] ' "$work/verbose.err" || fail "--verbose shows no warnings"
if grep -E '^\[Log\]' "$work/verbose.err" >&2; then fail "--verbose shows plain log lines"; fi

everything="$work/everything"
settled "$everything"
play "$everything" everything --log-to-terminal --development
grep -qxF '[Log] Application is allowed to run' "$work/everything.err" || fail "--log-to-terminal shows not the whole log"
grep -qxF '[Log] Application is allowed to run' "$everything/game.log" || fail "--log-to-terminal left no game.log"

echo "check-first-start: game.log and game-prev.log written, the terminal quiet, errors shown"
