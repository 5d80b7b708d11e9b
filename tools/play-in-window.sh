#!/usr/bin/env bash
# Plays the game through its window by mouse, as a new player would, under a
# virtual display of its own, and checks each step on the window's pixels:
# a step whose pixels are not what a player would see stops the play with a
# screenshot of what was there. CI runs it (.ci/run).
#
# Usage: [GAME=path/to/game] bash tools/play-in-window.sh [OUT_DIR]   (default: build/play-shots)
#
# Needs the Debian packages xvfb, xdotool and imagemagick (for `import`), and
# python3. Without GAME it builds the release game as players get it, like
# tools/run-game.sh (BUILD_DIR, JOBS). A virtual display has no sound card: the sound goes to
# SDL's disk driver and, with sox at hand, the summary says how loud it was;
# SDL_AUDIODRIVER=dummy skips that.
#
# It plays, on a fresh data folder: the story (seen once the splash has gone,
# closed at its end), then the three tutorial runs (the hit, the ideal hit and
# the dive: a jump and a swing in time, the dive when its hint asks), each
# flown to its results, the coins popup's claim and the coins on the HUD, a
# chest the run took answered after its coins (as after every run); the
# run screen again or the menu (whose play button starts the next run)
# between them, the day's member gift claimed when it comes up, and the menu
# after the third. Then the menu's missions popup, a reached mission claimed
# by its button; more runs until the dive tutorial is done, within PLAY_SECONDS (default 300) of the
# start; then the upgrade the menu's tutorial offers bought, the day's gift
# through the proposal slot, the settings popup, the bats popup scrolled, a
# run paused in its jump and resumed, and another paused and left for the
# menu by the pause popup's red button. Every step must come: a dive
# tutorial that did not come up in time fails the play.
#
# It clicks at the places of the 1280x720 window the screens are laid out at
# (the GUI is laid out on 1920x1080, scaled by 2/3); the game's own log ends
# up in OUT_DIR/game.log, the window's frame rate in OUT_DIR/summary.txt.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/play-shots}"
for tool in Xvfb xdotool import python3; do
    command -v "$tool" >/dev/null || { echo "play-in-window: $tool is missing (apt-get install xvfb xdotool imagemagick)" >&2; exit 2; }
done
game="${GAME:-}"
if [[ -z "$game" ]]; then
    build="${BUILD_DIR:-$root/build/release}"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_DEVELOPMENT_BUILD=OFF \
        -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF >/dev/null
    cmake --build "$build" -j "${JOBS:-$(nproc)}" --target game
    game="$build/game"
fi
[[ -x "$game" ]] || { echo "play-in-window: no game at $game" >&2; exit 2; }
pixels="$root/tools/window-pixels.py"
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
# A sanitizer build's closing report is not this check's business.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

"$game" --screen 1280x720 --data-dir "$data/game" --log-to-terminal >"$out/game.log" 2>&1 &
game_pid=$!
window=$(xdotool search --sync --name 'Penguin Launch' | head -1)
started=$(date +%s.%N)

step=0
alive() { kill -0 "$game_pid" 2>/dev/null || { echo "play-in-window: the game stopped (see $out/game.log)" >&2; exit 1; }; }
# The window's pixels now, as $data/now.ppm (the one before as $data/before.ppm).
grab() {
    alive
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [[ -f "$data/now.ppm" ]] && mv "$data/now.ppm" "$data/before.ppm"
    import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage -depth 8 "ppm:$data/now.ppm"
}
# A click at a place of the window, from its top-left corner.
click() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + $1)) $((Y + $2)) click 1
}
# Keeps the window's picture of the step just checked.
shot() {
    step=$((step + 1))
    local name
    name="$(printf '%s/%02d-%s.png' "$out" "$step" "$1")"
    if [[ -f "$data/now.ppm" ]]; then
        convert "ppm:$data/now.ppm" "$name" 2>/dev/null || cp "$data/now.ppm" "${name%.png}.ppm"
    fi
    echo "play-in-window: $(printf '%02d' "$step") $1"
}
fail() {
    grab
    shot "stuck-$1"
    echo "play-in-window: $2" >&2
    exit 1
}
# Whether the pixel at $1,$2 of the last grab is within 32 of the colour $3 $4 $5.
near() {
    local r g b
    read -r r g b <<<"$(python3 "$pixels" "$data/now.ppm" at "$1" "$2")"
    ((r - $3 < 32 && $3 - r < 32 && g - $4 < 32 && $4 - g < 32 && b - $5 < 32 && $5 - b < 32))
}
# The per-mille of the box $1..$4 of the last grab near the colour $5 $6 $7.
share() { python3 "$pixels" "$data/now.ppm" share "$@"; }
# The per-mille of the box that changed between the last two grabs.
changed() { python3 "$pixels" "$data/now.ppm" differs "$data/before.ppm" "$@"; }
# Waits up to $1 seconds until the command (the rest) holds on a fresh grab;
# $what names the step for the failure.
until_seen() {
    local seconds="$1"
    shift
    local deadline=$(($(date +%s) + seconds))
    while (($(date +%s) < deadline)); do
        grab
        if "$@"; then return 0; fi
        sleep 0.3
    done
    fail "$what" "no $what after $seconds s"
}
# Clicks at $1,$2 until the command (the rest) holds, up to $seconds.
click_until() {
    local x="$1" y="$2"
    shift 2
    local deadline=$(($(date +%s) + ${seconds:-20}))
    while (($(date +%s) < deadline)); do
        click "$x" "$y"
        sleep 1.2
        grab
        if "$@"; then return 0; fi
    done
    fail "$what" "no $what after clicking at $x,$y for ${seconds:-20} s"
}

# Places of the 1280x720 window and the colours that show what is there. The
# GUI is laid out on 1920x1080 around the middle, y up: a screen's item at
# (x, y) of its template stands at (640 + x*2/3, 360 - y*2/3); a popup's
# panel is scaled by another 0.845 (the popups' root), so its items stand at
# (640 + x*0.5635, 360 - y*0.5635).
anywhere=(640 300)
story_panel=(640 200 174 223 244)
story_title=(640 100 33 61 107)
start_sky=(640 100 153 204 242)
results_cross=(1102 191)
results_cross_red=(1102 191 217 68 61)
claim=(640 456)
claim_green=(600 456 51 168 82)
# The coins popup's navy panel; the last league's popup ("The end") is
# magenta there, with its green OK where the claim stands.
coins_panel=(450 300 33 61 107)
league_panel=(450 300 107 41 76)
green=(51 168 82)
# The HUD's coin counter.
coins_box=(820 75 955 115)
# The hints' plates ("Tap to start", the kick and the dive hints; dark, a
# little lighter over the mountains than over the sky), over the bear (low in
# the window at the run's start, as the camera rests) or mid-screen.
plate=(45 63 92)
hint_box=(300 150 980 700)
# MenuScreen: Content/PlayButton (0, -40), its blue ring.
play_button=(640 383)
play_blue=(600 383 87 193 242)
# SubscriptionRewardPopup: Panel/ClaimButton, a light green one.
member_claim=(640 484)
member_green=(600 484 122 203 78)

# MenuScreen: Content/DailyMissions/Button (620, -40) and Content/BitsButton
# (-620, -40), blue rings like the play button's.
missions_button=(989 383)
missions_blue=(960 383 87 193 242)
bats_button=(291 383)
bats_blue=(262 383 87 193 242)
# The menu's bottom panel (BottomPanel, -900..300 at y -400): the upgrade
# slots' blue icons and the proposal slot's purple one; an open slot's
# details show a green button (buy, or the proposal's).
panel_box=(0 520 1280 720)
upgrade_icon=(41 77 133)
proposal_icon=(128 64 140)
# UniversalScreen: Back (-860, 470), the HUD's round button: the settings in
# the menu, the pause in a run (there once the dive tutorial is done).
hud_back=(155 95)
hud_back_box=(125 65 185 125)
# The popups' navy panel, and their close buttons: DailyMissionsPopup's
# (640, 380) and BitsChoosingPopup's (800, 370); PausePopup's CloseButton
# (200, -185) green and MenuButton (-200, -185) red; SettingsPopup's
# OkButton (200, -270); GameChestPopup's CloseButton (430, 250).
navy=(33 61 107)
missions_close=(1001 146)
missions_rows=(240 170 1040 525)
bats_close=(1091 151)
bats_list=(369 377)
pause_close=(753 464)
pause_menu=(527 464)
pause_menu_red=(440 452 191 77 64)
settings_ok=(753 512)
chest_close=(882 219)
# DailyGiftScreen: Claim (560, -310), green; its shade and the roulette's.
gift_claim=(956 535)
calendar_shade=(18 31 61)

story_shown() { near "${story_panel[@]}" && near "${story_title[@]}"; }
start_shown() { near "${start_sky[@]}"; }
results_shown() { near "${results_cross_red[@]}"; }
claim_shown() { near "${claim_green[@]}" && near "${coins_panel[@]}"; }
league_shown() { near "${league_panel[@]}"; }
claim_or_league() { claim_shown || league_shown; }
member_gift_shown() { near "${member_green[@]}"; }
between_runs() { start_shown || menu_shown || member_gift_shown; }
start_or_menu() { start_shown || menu_shown; }
member_gift_gone() {
    sleep 0.5
    grab
    ! member_gift_shown
}
menu_shown() { near "${play_blue[@]}"; }
menu_gone() {
    sleep 0.5
    grab
    ! menu_shown
}
plate_shown() { (($(share "${hint_box[@]}" "${plate[@]}" 30) > 15)); }
# A green popup button in the middle of the window (a claim, an OK): its place, or nothing.
green_button() { python3 "$pixels" "$data/now.ppm" find 420 360 860 560 "${green[@]}" 20 || true; }
# The course moves under the camera: a good part of the window changed within a second.
moving() {
    sleep 1
    grab
    (($(changed 0 0 1280 720) > 50))
}
# The coins popup gone and the HUD's counter not what it was at the results
# (while the popup is up its shade dims the counter too).
coins_claimed() {
    sleep 1.5
    grab
    ! claim_shown && (($(python3 "$pixels" "$data/now.ppm" differs "$data/coins.ppm" "${coins_box[@]}") > 20))
}
remember_coins() { cp "$data/now.ppm" "$data/coins.ppm"; }
# A run as the tutorials teach it: whenever a hint's plate shows ("Tap to
# start", the kick, the dive and the whack hints), a tap and a second one a
# moment later: the jump and the swing as the penguin falls into the bat's
# reach. When the swing lands depends on the frame rate, so a miss (the run
# starts over under "Tap to start") is tried again with another wait between
# the taps. A hint holds taps for 0.4 s of real time after it comes up, so the
# first tap waits a moment. A popup's green button is taken (the obstacle
# tutorial's "Got it"), until the results' cross.
play_run() {
    local name="$1" deadline=$(($(date +%s) + 300)) tries=0 flown=0
    local waits=(0.4 0.7 0.2 1.0 0.5)
    while (($(date +%s) < deadline)); do
        grab
        if results_shown; then
            ((flown)) || shot "$name-flight"
            shot "$name-results"
            return 0
        fi

        local at
        at="$(green_button)"
        if [[ -n "$at" ]]; then
            # shellcheck disable=SC2086
            click $at
            sleep 1
            continue
        fi
        if plate_shown; then
            sleep 0.6
            click "${anywhere[@]}"
            sleep "${waits[tries % ${#waits[@]}]}"
            click "${anywhere[@]}"
            tries=$((tries + 1))
        fi
        if ((!flown)) && moving; then
            flown=1
            shot "$name-flight"
        fi
        sleep 0.3
    done
    fail "$name-results" "no $name-results after 300 s"
}

# After a run: the results' cross, then the coins popup's claim.
claim_coins() {
    remember_coins
    what="$1-coins-popup" seconds=20 click_until "${results_cross[@]}" claim_or_league
    # A run that reached the last league says so first; its OK leads on.
    if league_shown; then
        shot "$1-league-popup"
        click "${claim[@]}"
        what="$1-coins-popup" until_seen 20 claim_shown
    fi
    shot "$1-coins-popup"
    what="$1-coins-claimed" seconds=30 click_until "${claim[@]}" coins_claimed
    shot "$1-coins-claimed"
}

# The story plays once the splash has gone, and closes itself at its end.
what=story until_seen 60 story_shown
shot story
what=story-closed until_seen 30 start_shown
shot story-closed

# The day's member gift, claimed by its button when the last grab shows it.
claim_member_gift() {
    if member_gift_shown; then
        shot member-gift
        what=member-gift-claimed seconds=30 click_until "${member_claim[@]}" member_gift_gone
        shot member-gift-claimed
    fi
}
# Between runs: the day's member gift when it comes up (after the hit
# tutorials, over the run screen or the menu), claimed by its button; then
# either the run screen again or the menu, whose play button shows it.
next_run() {
    what="$1-screen" until_seen 40 between_runs
    sleep 3
    grab
    claim_member_gift
    what="$1-screen" until_seen 30 start_or_menu
    if menu_shown; then
        shot "$1-menu"
        what="$1-menu-played" seconds=20 click_until "${play_button[@]}" menu_gone
    else
        shot "$1-screen"
    fi
}

# A popup's navy panel over the middle of the window.
popup_shown() { (($(share 300 120 980 560 "${navy[@]}" 16) > 150)); }
popup_gone() {
    sleep 1
    grab
    ! popup_shown
}
popup_gone_now() { ! popup_shown; }
hud_back_shown() { (($(share "${hud_back_box[@]}" 87 193 242 40) > 150)); }
panel_shown() { python3 "$pixels" "$data/now.ppm" find "${panel_box[@]}" "$@" 12 >/dev/null; }
# The coins popup claimed, a chest the run took is offered: a free one is
# taken (its claim leads to the roulette, which spins and pays), a paid one
# given up by its cross.
answer_chest() {
    sleep 2
    grab
    popup_shown && ! member_gift_shown || return 0
    shot "$1-chest-popup"
    local at
    at="$(green_button)"
    if [[ -n "$at" ]]; then
        # shellcheck disable=SC2086
        what="$1-chest-taken" seconds=20 click_until $at popup_gone
        what="$1-chest-roulette" until_seen 60 start_or_menu
    else
        what="$1-chest-given-up" seconds=20 click_until "${chest_close[@]}" popup_gone
    fi
    shot "$1-chest-answered"
}
# The menu's missions popup opened by its button, a reached mission's green
# claim tapped (the popup's coins go to the counter), closed by its cross.
missions_claimed=0
visit_missions() {
    grab
    near "${missions_blue[@]}" || return 0
    what="$1-missions" seconds=20 click_until "${missions_button[@]}" popup_shown
    sleep 1.5
    grab
    shot "$1-missions"
    local at
    at="$(python3 "$pixels" "$data/now.ppm" top "${missions_rows[@]}" "${green[@]}" 20 || true)"
    if [[ -n "$at" ]]; then
        remember_coins
        # shellcheck disable=SC2086
        click $at
        sleep 2
        grab
        (($(python3 "$pixels" "$data/now.ppm" differs "$data/coins.ppm" "${coins_box[@]}") > 20)) ||
            fail "$1-mission-claimed" "the mission's claim did not pay"
        shot "$1-mission-claimed"
        missions_claimed=1
    fi
    what="$1-missions-closed" seconds=20 click_until "${missions_close[@]}" popup_gone
    shot "$1-missions-closed"
}
# A run from the menu (or the run screen) to its coins, its chest and the way back.
another_run() {
    grab
    if menu_shown; then
        what="$1-menu-played" seconds=20 click_until "${play_button[@]}" menu_gone
    fi
    play_run "$1"
    claim_coins "$1"
    answer_chest "$1"
    what="$1-back" until_seen 40 between_runs
    sleep 3
    grab
    claim_member_gift
    what="$1-menu" until_seen 30 menu_shown
}

# The first three runs are the tutorials: the hit, the ideal hit and the dive.
play_run run1
claim_coins run1
answer_chest run1
next_run run2
play_run run2
claim_coins run2
answer_chest run2
next_run run3
play_run run3
claim_coins run3
answer_chest run3
# After the tutorials the results lead back to the menu.
what=menu-again until_seen 40 between_runs
sleep 3
grab
if member_gift_shown; then
    shot member-gift
    what=member-gift-claimed seconds=30 click_until "${member_claim[@]}" member_gift_gone
fi
what=menu-again until_seen 30 menu_shown
shot menu-again
visit_missions menu3

# The dive tutorial ends once the penguin dived onto a walrus it flew over;
# until then the menu keeps its upgrades, its bats and the HUD's settings
# back. More runs, as a player plays on, within the time the play may take.
runs=3
while ! hud_back_shown && (($(date +%s) - ${started%.*} < ${PLAY_SECONDS:-300})); do
    runs=$((runs + 1))
    another_run "run$runs"
    shot "run$runs-menu"
    ((missions_claimed)) || visit_missions "menu$runs"
    grab
done
# A player who flies on gets the dive tutorial: the steps after it must come.
hud_back_shown || fail dive-tutorial "the dive tutorial did not come up in $runs runs within ${PLAY_SECONDS:-300} s: no upgrade, gift's slot, bats, settings or pause"
shot settings-button
# The upgrade tutorial: the menu's panel shows an upgrade slot; its icon
# opens it and its green button buys the level.
what=upgrade-panel until_seen 20 panel_shown "${upgrade_icon[@]}"
shot upgrade-panel
# shellcheck disable=SC2046
what=upgrade-open seconds=20 click_until $(python3 "$pixels" "$data/now.ppm" find "${panel_box[@]}" "${upgrade_icon[@]}" 12) \
    panel_shown "${green[@]}"
shot upgrade-open
remember_coins
# shellcheck disable=SC2046
what=upgrade-bought seconds=20 click_until $(python3 "$pixels" "$data/now.ppm" find "${panel_box[@]}" "${green[@]}" 12) \
    coins_claimed
shot upgrade-bought
((missions_claimed)) || visit_missions menu-upgraded
# The day's gift through the proposal slot (a fresh player's first day
# has it due): its icon, its green button, the calendar's claim.
grab
if panel_shown "${proposal_icon[@]}"; then
    # shellcheck disable=SC2046
    what=proposal-open seconds=20 click_until $(python3 "$pixels" "$data/now.ppm" find "${panel_box[@]}" "${proposal_icon[@]}" 12) \
        panel_shown "${green[@]}"
    shot proposal-open
    calendar_shown() { (($(share 0 0 1280 720 "${calendar_shade[@]}" 12) > 300)); }
    # shellcheck disable=SC2046
    what=gift-calendar seconds=20 click_until $(python3 "$pixels" "$data/now.ppm" find "${panel_box[@]}" "${green[@]}" 12) \
        calendar_shown
    shot gift-calendar
    remember_coins
    what=gift-claimed seconds=30 click_until "${gift_claim[@]}" menu_shown
    shot gift-claimed
else
    fail proposal "the menu's proposal slot offered no day's gift"
fi
# The settings popup by the HUD's button, closed by its OK.
what=settings seconds=20 click_until "${hud_back[@]}" popup_shown
shot settings
what=settings-closed seconds=20 click_until "${settings_ok[@]}" popup_gone
shot settings-closed
# The bats popup by the menu's bats button (there once no tutorial is on),
# its list dragged to show later bats, closed by its cross.
grab
if near "${bats_blue[@]}"; then
    what=bats seconds=20 click_until "${bats_button[@]}" popup_shown
    sleep 1
    grab
    shot bats
    # A drag to the left, a few frames long, taken where the list shows
    # between its first two cards (a card takes a press for itself).
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + bats_list[0])) $((Y + bats_list[1])) mousedown 1
    for x in 340 300 260 220 180 140 100; do
        sleep 0.1
        xdotool mousemove $((X + x)) $((Y + bats_list[1]))
    done
    sleep 0.1
    xdotool mouseup 1
    sleep 1.5
    grab
    popup_shown && (($(changed 300 250 980 520) > 50)) || fail bats-scrolled "the bats' list did not scroll"
    shot bats-scrolled
    what=bats-closed seconds=20 click_until "${bats_close[@]}" popup_gone
    shot bats-closed
else
    fail bats "no bats button in the menu"
fi
# A run paused by the HUD's button and resumed by the pause popup's green
# button; then another paused and left for the menu by its red one. The
# menu's play tap is also the run's jump and no swing follows, so the pause
# is taken in the jump (a pause holds the run); the run's miss then goes to
# the whack-a-mole (which has no pause), left by its back button.
pause_shown() { popup_shown && near "${pause_menu_red[@]}"; }
# Polls up to $1 seconds for the command (the rest) on fresh grabs.
soon() {
    local deadline=$(($(date +%s) + $1))
    shift
    while (($(date +%s) <= deadline)); do
        grab
        if "$@"; then return 0; fi
        sleep 0.2
    done
    return 1
}
menu_hidden() { ! menu_shown; }
# From the menu: the play tap, the run's screen ($1), the pause in its jump.
pause_in_jump() {
    what=pause-menu until_seen 60 menu_shown
    click "${play_button[@]}"
    soon 5 menu_hidden || return 1
    shot "$1"
    click "${hud_back[@]}"
    soon 3 pause_shown
}
# Back to the menu from a run: the whack-a-mole's back button (once, then
# time for the menu to come), or the pause's red one; a popup a stray tap
# opened over the menu is closed by its OK.
menu_or_popup() { menu_shown || popup_shown; }
leave_run() {
    local deadline=$(($(date +%s) + 60))
    while (($(date +%s) < deadline)); do
        grab
        if menu_shown; then return 0; fi
        if pause_shown; then
            click "${pause_menu[@]}"
        elif popup_shown; then
            click "${settings_ok[@]}"
        else
            click "${hud_back[@]}"
        fi
        soon 8 menu_or_popup || true
    done
    fail run-left "no menu after 60 s of the run's back button"
}
resumed=0
for attempt in 1 2 3; do
    if pause_in_jump pause-run; then
        shot pause
        click "${pause_close[@]}"
        soon 3 popup_gone_now || fail pause-closed "the pause popup did not close"
        shot pause-closed
        resumed=1
    else
        echo "play-in-window: run $attempt's jump was over before its pause"
    fi
    leave_run
    ((resumed)) && break
done
((resumed)) || fail pause "three runs in a row had no pause in their jump"
left=0
for attempt in 1 2 3; do
    if pause_in_jump menu-pause-run; then
        shot menu-pause
        what=back-to-menu seconds=30 click_until "${pause_menu[@]}" menu_shown
        left=1
        break
    fi
    echo "play-in-window: run $attempt's jump was over before its pause"
    leave_run
done
((left)) || fail back-to-menu "three runs in a row had no pause in their jump"
shot back-to-menu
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
