#!/usr/bin/env bash
# Plays the game through its window by mouse, as a person would, under a
# virtual display, and saves a screenshot of each step. A developer's check
# (not part of CI): it clicks at fixed places of the 1280x720 window, so a
# moved button shows up as a step that did not happen.
#
# Usage: bash tools/play-in-window.sh [OUT_DIR]   (default: build/play-shots)
#
# Needs the Debian packages xvfb, xdotool and imagemagick (for `import`);
# builds the release game like tools/run-game.sh (JOBS sets the build's jobs).
# A virtual display has no sound card: the sound goes to SDL's disk driver
# and, with sox (tools/art-packages.txt) at hand, the summary says how loud
# it was; SDL_AUDIODRIVER=dummy skips that.
#
# It plays, on a fresh data folder: the story popup's OK, the first run (the
# hit tutorial: a jump and a swing in time), its flight and results, the
# coins popup's claim, the menu's upgrade panel (a purchase), a second run
# with a good swing and its results' cross, then a run whose swing misses,
# to the whack-a-mole screen and back to the menu. The game's own log ends
# up in OUT_DIR/game.log, the window's frame rate in OUT_DIR/summary.txt.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/play-shots}"
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "play-in-window: $tool is missing (apt-get install xvfb xdotool imagemagick)" >&2; exit 2; }
done
build="${BUILD_DIR:-$root/build/release}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target game
mkdir -p "$out"
rm -f "$out"/*.png
data="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
    [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$data"
}
trap cleanup EXIT

# A display of its own: Xvfb picks a free number and writes it.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$data/display" 2>"$out/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s "$data/display" ]] && break
    sleep 0.1
done
[[ -s "$data/display" ]] || { echo "play-in-window: Xvfb did not start (see $out/xvfb.log)" >&2; exit 1; }
export DISPLAY=":$(head -1 "$data/display")"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-disk}"
export SDL_DISKAUDIOFILE="$data/sound.f32"

"$build/game" --screen 1280x720 --data-dir "$data" --log-to-terminal >"$out/game.log" 2>&1 &
game_pid=$!
window=$(xdotool search --sync --name 'Penguin Launch' | head -1)
started=$(date +%s.%N)

step=0
# Window pixels from its top-left corner.
click() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + $1)) $((Y + $2)) click 1
}
shot() {
    step=$((step + 1))
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$(printf '%s/%02d-%s.png' "$out" "$step" "$1")"
    echo "play-in-window: $(printf '%02d' "$step") $1"
}
alive() { kill -0 "$game_pid" 2>/dev/null || { echo "play-in-window: the game stopped" >&2; exit 1; }; }
# The colour of a window pixel as "R G B".
pixel() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root -crop "1x1+$((X + $1))+$((Y + $2))" -depth 8 txt:- | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | head -1
}
# Waits (up to $6 seconds) until the pixel at $1,$2 is near the colour $3 $4 $5.
wait_for() {
    local what="$7" deadline=$(($(date +%s) + $6)) r g b
    while (($(date +%s) < deadline)); do
        alive
        read -r r g b <<<"$(pixel "$1" "$2")"
        if [[ -n "$r" ]] && ((${r} - $3 < 24 && $3 - ${r} < 24 && ${g} - $4 < 24 && $4 - ${g} < 24 && ${b} - $5 < 24 && $5 - ${b} < 24)); then
            return 0
        fi
        sleep 0.25
    done
    shot "stuck-$what"
    echo "play-in-window: no $what after $6 s (pixel $1,$2 is $r $g $b)" >&2
    exit 1
}

# Places in the 1280x720 window (the GUI is laid out on 1920x1080, scaled by
# 2/3) and a colour that shows each is there.
anywhere=(640 300)
story_ok=(640 449)
story_ok_green=(560 449 52 168 83)
results_cross=(1102 191)
results_cross_red=(1102 191 217 68 61)
claim=(640 456)
claim_green=(600 456 51 168 82)
play=(640 385)
play_white=(640 385 255 255 255)
back=(155 95)
buy_marked=(695 624)

# The jump, then the swing after $1 seconds: 0.4 s meets the falling penguin
# inside the bat's reach; a swing right at the jump comes too early.
jump_and_swing() {
    click "${anywhere[@]}"
    sleep "$1"
    click "${anywhere[@]}"
}

# After a good swing: the flight, the results, their cross, the coins' claim.
fly_to_coins() {
    sleep 2
    shot "$1-flight"
    wait_for "${results_cross_red[@]}" 120 results
    sleep 1
    shot "$1-results"
    click "${results_cross[@]}"
    wait_for "${claim_green[@]}" 10 coins-popup
    shot "$1-coins"
    click "${claim[@]}"
    sleep 3
}

wait_for "${story_ok_green[@]}" 60 story-popup
shot start
click "${story_ok[@]}"
sleep 1.5
shot run-screen

# The first run is the hit tutorial.
jump_and_swing 0.4
sleep 0.4
shot run1-hit
fly_to_coins run1
shot run1-back-on-run-screen

# The second, the tutorial for an ideal hit; its claim leads to the menu.
jump_and_swing 0.4
fly_to_coins run2
wait_for "${play_white[@]}" 20 menu
shot menu

# An upgrade from the menu's panel: the marked one's buy button.
click "${buy_marked[@]}"
sleep 1.5
shot menu-upgrade-bought

# Hidden and shown again (the device's background and back): the menu still plays.
xdotool windowunmap "$window"
sleep 1.5
xdotool windowmap "$window"
sleep 1.5
alive
shot menu-after-background

# A window of another shape: the play button is found where it is drawn.
xdotool windowsize "$window" 1024 768
sleep 1.5
shot menu-1024x768
click 512 412
sleep 2
shot run-screen-1024x768
xdotool windowsize "$window" 1280 720
sleep 1.5

# The third run: a swing far too early misses, the whack-a-mole screen
# follows, and its back button leads to the menu.
jump_and_swing 0.05
sleep 4
shot run3-missed
click "${back[@]}"
wait_for "${play_white[@]}" 20 menu-after-whack-a-mole
shot menu-after-whack-a-mole

# Closing: SDL turns the stop signal into a quit, as it does the window's close.
kill -TERM "$game_pid"
for _ in $(seq 50); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.2
done
if kill -0 "$game_pid" 2>/dev/null; then
    echo "play-in-window: the game did not quit" >&2
    exit 1
fi
wait "$game_pid" && status=0 || status=$?
game_pid=""
elapsed=$(echo "$(date +%s.%N) - $started" | bc)
frames=$(sed -n 's/^game: ran \([0-9]*\) frames.*/\1/p' "$out/game.log")
{
    echo "exit status $status"
    grep '^game: ran' "$out/game.log" || echo "no closing line"
    [[ -n "$frames" ]] && echo "frame rate: $(echo "scale=1; $frames / $elapsed" | bc) frames a second over $(printf '%.0f' "$elapsed") s"
    grep -E '^\[Error\]|without sound' "$out/game.log" | sort | uniq -c || true
    # The game's output: 48 kHz stereo floats.
    if [[ -s "$SDL_DISKAUDIOFILE" ]] && command -v sox >/dev/null; then
        echo "sound: $(sox -t f32 -r 48000 -c 2 "$SDL_DISKAUDIOFILE" -n stat 2>&1 | grep -E 'Length|RMS +amplitude' | tr -s ' ' | paste -sd ';')"
    fi
} >"$out/summary.txt"
cat "$out/summary.txt"
((status == 0))
