#!/usr/bin/env bash
# Makes the game's sound clips (assets/audio/*.wav) from tones, noise and
# envelopes only: no recorded samples. Effects are 22.05 kHz mono 16-bit WAV
# at about -3 dBFS peak; music loops the same format at about -10 dBFS, built
# from notes that start and end at silence so they loop without a click.
#
# Needs sox (Debian package sox), a developer tool listed in
# tools/art-packages.txt; the build never runs this script.
#
# Usage: tools/make-sounds.sh [out-dir]   (default: assets/audio)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
OUT=${1:-$here/../assets/audio}
mkdir -p "$OUT"
R=22050
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT

command -v sox >/dev/null || {
    echo "make-sounds: sox is missing (apt-get install sox)" >&2
    exit 1
}

# -R: repeatable runs (seeded noise and dither), so the files only change
# when this script does.
SOX=(sox -R -V1)
RAW=(-r $R -c 1 -e floating-point -b 32)

# [SECTION] building blocks (scratch layers are 32-bit float, never clip)

# t NAME LENGTH SYNTH-ARGS-AND-EFFECTS...: one synthesized layer.
t() {
    local n=$1 l=$2
    shift 2
    "${SOX[@]}" -r $R -c 1 -n "${RAW[@]}" "$T/$n.wav" synth "$l" "$@"
}
# mix OUT IN...: layers summed at their own levels.
mix() {
    local o=$1 a=()
    shift
    for i; do a+=(-v 1 "$T/$i.wav"); done
    "${SOX[@]}" -m "${a[@]}" "$T/$o.wav"
}
# join OUT IN...: one after another.
join() {
    local o=$1 a=()
    shift
    for i; do a+=("$T/$i.wav"); done
    "${SOX[@]}" "${a[@]}" "$T/$o.wav"
}
# late OUT IN SECONDS: a layer that starts later.
late() { "${SOX[@]}" "$T/$2.wav" "$T/$1.wav" pad "$3"; }
# fxl OUT IN EFFECTS...: a scratch layer through effects.
fxl() {
    local o=$1 i=$2
    shift 2
    "${SOX[@]}" "$T/$i.wav" "$T/$o.wav" "$@"
}
# fx KEY IN [EFFECTS...]: a finished effect clip, -3 dBFS peak, edges faded.
fx() {
    local k=$1 i=$2
    shift 2
    "${SOX[@]}" "$T/$i.wav" -r $R -c 1 -e signed-integer -b 16 "$OUT/$k.wav" "$@" fade q 0.002 -0 0.012 norm -3
}
# fxv KEY IN SPEED...: one clip per speed (KEY_1, KEY_2, ...), a tape-like
# pitch shift each, so random picks of the variants sound different.
fxv() {
    local k=$1 i=$2 n=1
    shift 2
    for s; do
        fx "${k}_$n" "$i" speed "$s" rate $R
        n=$((n + 1))
    done
}
# loopfx KEY IN SECONDS [PEAK]: a seamless loop of SECONDS from a longer
# steady layer: its tail is cross-faded into its head, so the end runs on
# into the start.
loopfx() {
    local k=$1 i=$2 len=$3 peak=${4:--3} xf=0.5
    "${SOX[@]}" "$T/$i.wav" "$T/$k.head.wav" trim 0 $xf fade t $xf
    "${SOX[@]}" "$T/$i.wav" "$T/$k.tail.wav" trim "$len" $xf fade t 0 $xf $xf
    "${SOX[@]}" -m -v 1 "$T/$k.head.wav" -v 1 "$T/$k.tail.wav" "$T/$k.xf.wav"
    "${SOX[@]}" "$T/$i.wav" "$T/$k.body.wav" trim $xf "=$len"
    "${SOX[@]}" "$T/$k.xf.wav" "$T/$k.body.wav" -r $R -c 1 -e signed-integer -b 16 "$OUT/$k.wav" norm "$peak"
}

# [SECTION] notes for the music

declare -A HZ
# hz NOTE: frequency of a note name such as C5, F#4 or Bb3 (A4 = 440 Hz).
hz() {
    local name=$1
    if [[ -z ${HZ[$name]:-} ]]; then
        HZ[$name]=$(awk -v n="$name" 'BEGIN {
            s = index("C D EF G A B", substr(n, 1, 1)) - 1; r = substr(n, 2)
            if (substr(r, 1, 1) == "#") { s++; r = substr(r, 2) }
            else if (substr(r, 1, 1) == "b") { s--; r = substr(r, 2) }
            printf "%.3f", 440 * 2 ^ ((s + 12 * (r + 1) - 69) / 12) }')
    fi
    echo "${HZ[$name]}"
}

# track OUT WAVE STEP-SAMPLES STEPS RELEASE PATTERN: a melody or bass line.
# Tokens: a note (C5), a held note (C5*3 = three steps), a rest (- or -*4).
# Every note fades in and out, so the line starts and ends at silence.
# RELEASE is the part of a note that fades out (0..1).
track() {
    local o=$1 wave=$2 step=$3 want=$4 rel=$5 pat=$6 files=() steps=0
    local tok name cnt len f
    for tok in $pat; do
        name=${tok%%\**}
        cnt=1
        [[ $tok == *\** ]] && cnt=${tok#*\*}
        len=$((step * cnt))
        steps=$((steps + cnt))
        f="$T/note.$wave.$name.$len.$rel.wav"
        if [[ ! -f $f ]]; then
            if [[ $name == - ]]; then
                "${SOX[@]}" -r $R -c 1 -n "${RAW[@]}" "$f" synth "${len}s" sine 0
            else
                "${SOX[@]}" -r $R -c 1 -n "${RAW[@]}" "$f" synth "${len}s" "$wave" "$(hz "$name")" \
                    fade q 0.004 -0 "$(awk -v n=$len -v f="$rel" -v r=$R 'BEGIN { printf "%.4f", n * f / r }')"
            fi
        fi
        files+=("$f")
    done
    [[ $steps == "$want" ]] || {
        echo "make-sounds: $o has $steps steps, not $want" >&2
        exit 1
    }
    "${SOX[@]}" "${files[@]}" "$T/$o.wav"
}

# drums OUT STEP-SAMPLES STEPS PATTERN: k kick, s snare, h hat, - rest; one
# character a step, spaces ignored.
drums() {
    local o=$1 step=$2 want=$3 pat=${4// /} files=() i c f
    [[ ${#pat} == "$want" ]] || {
        echo "make-sounds: $o has ${#pat} steps, not $want" >&2
        exit 1
    }
    for ((i = 0; i < ${#pat}; i++)); do
        c=${pat:i:1}
        f="$T/drum.$c.$step.wav"
        if [[ ! -f $f ]]; then
            case $c in
            k) "${SOX[@]}" -r $R -c 1 -n "${RAW[@]}" "$f" synth "${step}s" sine 160:42 fade l 0 -0 "$((step - 2))s" gain -2 ;;
            s) "${SOX[@]}" -r $R -c 1 -n "${RAW[@]}" "$f" synth "${step}s" whitenoise lowpass 5000 highpass 300 \
                fade l 0 -0 "$((step - 2))s" gain -9 ;;
            h) "${SOX[@]}" -r $R -c 1 -n "${RAW[@]}" "$f" synth "$((step / 4))s" whitenoise highpass 6000 \
                fade l 0 -0 "$((step / 4 - 2))s" pad 0 "$((step - step / 4))s" gain -11 ;;
            -) "${SOX[@]}" -r $R -c 1 -n "${RAW[@]}" "$f" synth "${step}s" sine 0 ;;
            *)
                echo "make-sounds: unknown drum '$c'" >&2
                exit 1
                ;;
            esac
        fi
        files+=("$f")
    done
    "${SOX[@]}" "${files[@]}" "$T/$o.wav"
}

# music KEY LEAD-LAYER BASS-LAYER DRUM-LAYER: the three lines mixed into a
# quiet loop (-10 dBFS peak).
music() {
    # A softened lead: raw square waves buzz at this rate.
    fxl "$2.soft" "$2" lowpass 4500
    "${SOX[@]}" -m -v 1 "$T/$2.soft.wav" -v 0.8 "$T/$3.wav" -v 0.7 "$T/$4.wav" \
        -r $R -c 1 -e signed-integer -b 16 "$OUT/$1.wav" norm -10
}

# [SECTION] music: one loop a location, and the menu's

# Snow arctic: bright C major, brisk.
S=2800
track a.lead square $S 64 0.5 "C5 - E5 - G5 - E5 - C6*2 G5 - E5 - G5 -
    F5 - A5 - C6 - A5 - G5*4 -*4  E5 - G5 - C6 - G5 - A5*2 G5 - F5 - E5 -  D5 - F5 - B5 - D6 - C6*4 -*4"
track a.bass triangle $S 64 0.3 "C3*2 C3*2 G3*2 C3*2 C3*2 C3*2 G3*2 C3*2  F3*2 F3*2 C4*2 F3*2 F3*2 F3*2 C4*2 F3*2
    A2*2 A2*2 E3*2 A2*2 A2*2 A2*2 E3*2 A2*2  G2*2 G2*2 D3*2 G2*2 G2*2 B2*2 D3*2 G2*2"
drums a.drums $S 64 "k-h-s-h-k-h-s-h- k-h-s-h-k-h-s-h- k-h-s-h-k-h-s-h- k-h-s-h-k-kss-s-"
music music_arctic a.lead a.bass a.drums

# Ice field: A minor, glassy.
S=3000
track i.lead triangle $S 64 0.6 "A5 - C6 - E6 - C6 - B5 - G5 - E5*2 -*2  F5 - A5 - C6 - A5 - G5 - E5 - D5*2 -*2
    A5 - C6 - E6 - A6 - G6 - E6 - C6*2 -*2  B5 - G5 - E5 - G5 - A5*4 -*4"
track i.bass square $S 64 0.4 "A2*4 A2*4 E3*4 A2*4  F2*4 F2*4 C3*4 F2*4  A2*4 A2*4 E3*4 A2*4  E2*4 E2*4 B2*4 E2*4"
drums i.drums $S 64 "k---h---s---h--h k---h---s---h--h k---h---s---h--h k---h---s---s-ss"
music music_ice i.lead i.bass i.drums

# Tundra forest: G major, a folk skip.
S=3100
track t.lead square $S 64 0.4 "G5 - A5 - B5*2 D6 - B5 - A5*2 G5 - E5*2  D5 - E5 - G5*2 A5 - G5 - E5*2 D5 - -*2
    G5 - A5 - B5*2 D6 - E6 - D6*2 B5 - A5*2  B5 - A5 - G5*2 E5 - D5 - G5*4 -*2"
track t.bass triangle $S 64 0.3 "G2*2 D3*2 G2*2 D3*2 G2*2 D3*2 G2*2 D3*2  C3*2 G2*2 C3*2 G2*2 C3*2 G2*2 C3*2 G2*2
    G2*2 D3*2 G2*2 D3*2 G2*2 D3*2 G2*2 D3*2  D3*2 A2*2 D3*2 A2*2 G2*2 D3*2 G2*4"
drums t.drums $S 64 "k--hk-s-k--hk-s- k--hk-s-k--hk-s- k--hk-s-k--hk-s- k--hk-s-k-s-s-s-"
music music_tundra t.lead t.bass t.drums

# Castellan: D minor march.
S=3300
track c.lead square $S 64 0.3 "D5*2 D5 - F5*2 A5*2 D6*4 A5*2 F5*2  G5*2 G5 - Bb5*2 A5*2 G5*4 F5*2 E5*2
    D5*2 D5 - F5*2 A5*2 D6*2 C6*2 Bb5*2 A5*2  G5*2 E5*2 C#5*2 E5*2 D5*6 -*2"
track c.bass triangle $S 64 0.3 "D3*4 A2*4 D3*4 A2*4  G2*4 D3*4 G2*4 C3*4  D3*4 A2*4 Bb2*4 F2*4  A2*4 A2*4 D3*4 D2*4"
drums c.drums $S 64 "k---s---k-k-s--- k---s---k-k-s--- k---s---k-k-s--- k---s---k-k-s-ss"
music music_castellan c.lead c.bass c.drums

# Colony village: F major oom-pah.
S=2900
track v.lead square $S 64 0.5 "F5 - A5 F5 C6 - A5 - Bb5 - G5 - A5 - F5 -  G5 - Bb5 G5 D6 - Bb5 - C6 - A5 - G5*4
    F5 - A5 F5 C6 - A5 - D6 - C6 - Bb5 - A5 -  G5 - E5 - C5 - E5 - F5*4 -*4"
track v.bass triangle $S 64 0.5 "F2 - C3 - F2 - C3 - F2 - C3 - F2 - C3 -  C3 - G2 - C3 - G2 - C3 - G2 - C3 - G2 -
    F2 - C3 - F2 - C3 - Bb2 - F3 - Bb2 - F3 -  C3 - G2 - C3 - G2 - F2*4 -*4"
drums v.drums $S 64 "k-h-s-h-k-hhs-h- k-h-s-h-k-hhs-h- k-h-s-h-k-hhs-h- k-h-s-h-k-h-s-s-"
music music_colony v.lead v.bass v.drums

# Cosmos: E minor arpeggios over slow bass.
S=3600
track o.lead triangle $S 64 0.7 "E5 G5 B5 E6 B5 G5 E5 G5 B5 E6 G6 E6 B5 G5 E5 B4
    C5 E5 G5 C6 G5 E5 C5 E5 G5 C6 E6 C6 G5 E5 C5 G4  D5 F#5 A5 D6 A5 F#5 D5 F#5 A5 D6 F#6 D6 A5 F#5 D5 A4
    B4 D#5 F#5 B5 F#5 D#5 B4 D#5 F#5 B5 D#6 B5 F#5 D#5 B4 -"
track o.bass sine $S 64 0.4 "E2*16 C2*16 D2*16 B1*16"
drums o.drums $S 64 "k-------s------- k-------s------- k-------s------- k-------s---h-h-"
music music_cosmos o.lead o.bass o.drums

# Menu: C major, relaxed.
S=3600
track m.lead triangle $S 64 0.4 "E5*2 G5*2 A5*4 G5*2 E5*2 D5*4  C5*2 D5*2 E5*4 G5*4 -*4
    E5*2 G5*2 A5*4 C6*2 A5*2 G5*4  E5*2 D5*2 C5*8 -*4"
track m.bass triangle $S 64 0.3 "C3*8 A2*8  F2*8 G2*8  C3*8 A2*8  F2*4 G2*4 C3*8"
drums m.drums $S 64 "k-------s---h--- k-------s---h--- k-------s---h--- k-------s---h-h-"
music music_menu m.lead m.bass m.drums

# [SECTION] shared sounds

# A swing: band-passed noise sweeping up and away.
t whoosh 0.32 pinknoise fade q 0.12 -0 0.2 sinc 400-2500 tremolo 6 20
# A hit: a low thump under a short crack.
t thump 0.25 sine 130:45 fade l 0 -0 0.24
t crack 0.07 whitenoise highpass 1800 fade l 0 -0 0.0679 gain -5
mix hit thump crack
# A bright coin ding: two partials, a long ring.
t ding 0.45 sine 1568 synth 0.45 sine mix 2349 fade l 0 -0 0.44
# A soft snow bounce: muffled noise.
t snowpuff 0.2 brownnoise lowpass 900 fade l 0.005 -0 0.19
# A click.
t click 0.04 sine 1900 fade l 0 -0 0.0388
t clicknoise 0.01 whitenoise highpass 3000 fade l 0 -0 0.0097
mix clk click clicknoise
# A boing: a falling spring with vibrato.
t boing 0.35 sine 520:180 fade l 0.003 -0 0.34 tremolo 22 40
# A splash: falling noise plus bubbles.
t splashnoise 0.6 whitenoise lowpass 3000 fade l 0.01 -0 0.58
t bubble1 0.06 sine 500:1200 fade q 0.005 -0 0.04
t bubble2 0.06 sine 700:1500 fade q 0.005 -0 0.04
late bubble2l bubble2 0.12
late bubble1l bubble1 0.25
mix splash splashnoise bubble1 bubble2l bubble1l
# Ice cracking: a row of sharp bright bursts.
t ic1 0.05 whitenoise highpass 2500 fade l 0 -0 0.0485
t ic2 0.08 whitenoise bandpass 3500 1500h fade l 0 -0 0.0776
late ic2l ic2 0.05
late ic3l ic1 0.13
t tinkle 0.3 sine 3520 fade l 0 -0 0.291
late tinklel tinkle 0.06
mix icecrack ic1 ic2l ic3l tinklel
# A chomp: two quick bites.
t bite 0.09 brownnoise lowpass 1200 fade l 0 -0 0.0873 synth 0.09 sine amod 30
t bitelow 0.1 sine 110:60 fade l 0 -0 0.097
mix bite1 bite bitelow
late bite2 bite1 0.13
mix chomp bite1 bite2
# A sparkly chime: a quick high arpeggio.
t sp1 0.3 sine 2637 fade l 0 -0 0.291
t sp2 0.3 sine 3136 fade l 0 -0 0.291
t sp3 0.35 sine 3951 fade l 0 -0 0.3395
late sp2l sp2 0.06
late sp3l sp3 0.12
mix sparkle sp1 sp2l sp3l
# A swish for popups.
t swishup 0.22 pinknoise sinc 1500-6000 fade q 0.1 -0 0.12
t swishdown 0.22 pinknoise sinc 800-3500 fade q 0.04 -0 0.18
# Brass-like stab notes for fanfares (saw through a soft low-pass).
brass() { t "$1" "$3" sawtooth "$(hz "$2")" lowpass 2500 fade q 0.02 -0 "$4"; }

# [SECTION] user interface

fx button_press clk
fx button_press_2 clk speed 0.85 rate $R
fx button_press_3 clk speed 1.15 rate $R
t dull 0.14 square 170 lowpass 900 fade l 0 -0 0.13
fx button_disable_click dull
n=1
for base in C5 E5 G5 C6; do
    t up.a 0.07 square "$(hz "$base")" fade q 0.003 -0 0.03 lowpass 4000
    t up.b 0.14 square "$(awk -v f="$(hz "$base")" 'BEGIN { print f * 1.5 }')" fade q 0.003 -0 0.1 lowpass 4000
    join up up.a up.b
    fx "button_upgrade_$n" up
    n=$((n + 1))
done
n=1
for f in 700 800 900 1000 1150; do
    t tick 0.05 triangle $f fade l 0 -0 0.05
    fx "rolling_$n" tick
    n=$((n + 1))
done
late ding2 ding 0.07
mix coinsadd ding ding2
fx coins_add coinsadd speed 1.1 rate $R
fx popup_show swishup
t ra1 0.12 triangle "$(hz C6)" fade q 0.004 -0 0.08
t ra2 0.12 triangle "$(hz E6)" fade q 0.004 -0 0.08
t ra3 0.3 triangle "$(hz G6)" fade q 0.004 -0 0.28
join result ra1 ra2 ra3
fx result_appeared result
# The chest: a creaking lid, then the glitter inside.
t creak 0.35 sawtooth 90:140 lowpass 1200 tremolo 35 60 fade q 0.02 -0 0.1
late sparklel sparkle 0.3
mix chest creak sparklel
fx chest_open chest
t rstart 0.6 sawtooth 200:900 lowpass 3000 fade q 0.02 -0 0.15
fx roulette_start rstart
t rspin 0.04 triangle 950 fade l 0 -0 0.0388
fx roulette_spin rspin
late ding3 ding 0.14
late ding4 ding 0.21
mix coins2 ding ding2
mix coins4 ding ding2 ding3 ding4
fx roulette_coins_small ding
fx roulette_coins_medium coins2 speed 1.06 rate $R
mix coins4s coins4 sparklel
fx roulette_coins_large coins4s speed 1.12 rate $R
# Announcer stingers: three short brass figures.
brass f1 G4 0.12 0.05
brass f2 C5 0.12 0.05
brass f3 E5 0.4 0.3
join combo f1 f2 f3
fx announcer_combo combo
brass f4 C6 0.5 0.45
t fall 0.5 sine 2000:600 fade q 0.01 -0 0.2
mix sky f4 fall
fx announcer_skydiver sky
brass f5 C5 0.1 0.04
brass f6 G5 0.5 0.4
join ak f5 f5 f6
mix akk ak sparklel
fx announcer_amazing_kick akk

# [SECTION] in the run

t board 0.12 sine 95:60 fade l 0 -0 0.1164
late boardl board 0.22
mix bigboard whoosh boardl
fx big_board_appear bigboard
fx small_board_appear bigboard speed 1.3 rate $R
t chestthud 0.2 sine 160:90 fade l 0 -0 0.194
mix chesthit chestthud ding2
fx chest_collision chesthit
fxv coin_collision ding 1.0 1.12 1.26
fxv seal_collision boing 1.25 1.4 1.12
t rock 0.18 sine 85:50 fade l 0 -0 0.1746
t rockcrack 0.1 whitenoise bandpass 2200 1200h fade l 0 -0 0.097
mix stone rock rockcrack
fxv stone_collision stone 1.0 0.9 1.1
t walrus 0.45 sine 240:80 fade l 0.005 -0 0.44 tremolo 14 50
fxv walrus_collision walrus 1.0 0.9 1.1
fxv snow_collision_hit snowpuff 1.0 1.15 0.88
t crunch 0.3 brownnoise lowpass 1800 tremolo 60 80 fade l 0.01 -0 0.28
fxv snow_collision_stick crunch 1.0 1.12 0.9
t knock 0.15 triangle 210:160 fade l 0 -0 0.1455
t rustle 0.35 pinknoise bandpass 3000 2000h tremolo 25 70 fade q 0.02 -0 0.3
mix tree knock rustle
fxv tree_collision tree 1.0 0.9 1.12
fx ice_hole_ice_break icecrack
fx ice_hole_enter splash
t rumble 5 brownnoise lowpass 260 tremolo 5 30
loopfx snowball_rolling rumble 4
t crumble 0.5 brownnoise lowpass 700 tremolo 40 70 fade l 0.005 -0 0.48
mix rollfinish thump crumble
fx snowball_rolling_finish rollfinish
t slide 5 pinknoise bandpass 2500 2500h tremolo 3 15
loopfx penguin_slide slide 4
t slidesit 5 pinknoise bandpass 1200 1200h tremolo 2 20
loopfx penguin_slide_sit slidesit 4
t scrape 5 whitenoise bandpass 1800 900h tremolo 17 60
loopfx penguin_braking_belly scrape 4
late boing2 boing 0.35
late boing3 boing 0.7
mix twerk boing boing2 boing3
fx penguin_idle_twerk twerk speed 1.3 rate $R
t hop 0.22 sine 300:900 fade q 0.01 -0 0.15
fx penguin_idle_jump hop
t jump 0.28 square 250:800 lowpass 3500 fade q 0.01 -0 0.18
fx penguin_jump jump
t pop 0.12 sine 600:1600 fade q 0.003 -0 0.08
fx penguin_collision_positive pop
t power 0.6 square 300:1500 lowpass 4000 tremolo 18 50 fade q 0.01 -0 0.25
fx penguin_ability power
t zap 0.6 square 90 tremolo 40 80 synth 0.6 whitenoise mix highpass 800 fade q 0.01 -0 0.3
fx penguin_ability_voltcape zap
t fart 0.6 square 95:70 lowpass 700 tremolo 28 60 fade q 0.02 -0 0.2
fx penguin_fart fart
t plop 0.15 sine 700:150 fade l 0.002 -0 0.14
fx penguin_poop plop
t bigcrack 0.12 whitenoise highpass 1200 fade l 0 -0 0.1164
mix amazing thump bigcrack sparklel
fx penguin_amazing_kick amazing
t esk 0.45 sawtooth 220:480 bandpass 1200 800h fade q 0.02 -0 0.15
fx penguin_esketit esk
# The bat's hit, a few ways for the random pick.
fxv bear_hit hit 1.0 1.08 0.93
mix perfect thump bigcrack ding2
fx bear_hit_perfect perfect
fxv bear_miss whoosh 1.0 1.1 0.9
t slap 0.06 whitenoise lowpass 3000 fade l 0 -0 0.0582
late slap2 slap 0.35
late slap3 slap 0.7
mix pats slap slap2 slap3
fx bear_idle_ass pats
late whoosh2 whoosh 0.55
mix swings whoosh whoosh2
fx bear_idle_bat swings
t servo 0.5 square 300:600 lowpass 1500 fade q 0.02 -0 0.1
t servo2 0.5 square 600:300 lowpass 1500 fade q 0.02 -0 0.1
join servos servo servo2
fx bear_idle_ironmane servos
t lick 0.25 sine 400:900 lowpass 2000 fade q 0.03 -0 0.15
late lick2 lick 0.4
mix licks lick lick2
fx bear_idle_icecream licks
t beep 0.15 square 880 lowpass 3000 fade q 0.004 -0 0.04
t boop 0.2 square 440 lowpass 3000 fade q 0.004 -0 0.06
join beeps beep boop beep
fx bear_idle_robot beeps
fx shark_bite chomp speed 0.85 rate $R
fx piranha_bite chomp speed 1.25 rate $R
late bub3 bubble1 0.4
late bub4 bubble2 0.55
t water 0.8 pinknoise lowpass 1500 tremolo 9 60 fade q 0.1 -0 0.3
mix piranhas water bubble1 bubble2l bub3 bub4
fx piranha piranhas
t wah1 0.3 sawtooth 330:300 lowpass 1200 fade q 0.02 -0 0.1
t wah2 0.3 sawtooth 294:260 lowpass 1200 fade q 0.02 -0 0.1
t wah3 0.6 sawtooth 262:200 lowpass 1200 tremolo 6 40 fade q 0.02 -0 0.3
join wah wah1 wah2 wah3
mix death hit wah
fx death_character_collision death
late hitl hit 0.6
mix kungfu whoosh whoosh2 hitl
fx penguin_result_kungfu kungfu
mix twerk2 twerk slap2
fx penguin_result_twerk twerk2
t quit 0.3 square 700:250 lowpass 2500 fade q 0.01 -0 0.15
fx quit quit
# The moose: a deep springy back, a thud, a knock on a leg.
fx elk_back_collision boing speed 0.6 rate $R
fx elk_ass_collision thump speed 0.8 rate $R
fx elk_leg_collision knock speed 0.8 rate $R
fx ice_floe_crack icecrack speed 0.85 rate $R
# The ice archer: a bow's twang.
t twang 0.4 sawtooth 140:120 lowpass 1800 tremolo 40 30 fade l 0 -0 0.388
t arrow 0.25 sine 1800:900 fade q 0.01 -0 0.2
mix archer twang arrow
fx ice_archer archer
# The flag pole.
fx flag_castellan_whoosh whoosh speed 0.8 rate $R
t descent 0.7 sine 1400:500 fade q 0.01 -0 0.25
fx flag_castellan_descent descent
fx flag_castellan_snow_collision snowpuff speed 0.8 rate $R
# The killer whale.
t boom 0.5 sine 70:35 fade l 0 -0 0.485
mix whaleboom boom splash
fx killer_whale_boom whaleboom
late chomp2 chomp 0.3
mix eating chomp chomp2
fx killer_whale_eating eating speed 0.75 rate $R
fx swimming_killer_whale_boom whaleboom speed 1.15 rate $R
# Mushrooms: springy caps.
t spring 0.4 sine 180:700 fade l 0.003 -0 0.38 tremolo 18 30
fx mushroom_big_collision spring
fx mushroom_small_collision spring speed 1.5 rate $R
t flap 0.3 pinknoise lowpass 2000 tremolo 20 90 fade q 0.02 -0 0.1
mix finish flap ding2
fx finish_flag_appear finish
# The road filling up: a quick rising run, over and over.
t run1 2760s triangle "$(hz C6)" fade q 0.004 -0 0.06
t run2 2760s triangle "$(hz E6)" fade q 0.004 -0 0.06
t run3 2760s triangle "$(hz G6)" fade q 0.004 -0 0.06
t run4 2760s triangle "$(hz C7)" fade q 0.004 -0 0.06
join run run1 run2 run3 run4
join runs run run run run run run run run
fx progress_road_filling runs
# League reached: a fanfare.
brass l1 C5 0.15 0.06
brass l2 E5 0.15 0.06
brass l3 G5 0.15 0.06
brass l4 C6 0.7 0.6
join lg l1 l2 l3 l4
late sparklel2 sparkle 0.45
mix league lg sparklel2
fx league_reward league
# The bats: each one its own knock.
t clang 0.5 square 440 synth 0.5 sine mix 1180 synth 0.5 sine mix 1673 fade l 0 -0 0.485
mix metal thump clang
fx gravlok_hit metal speed 0.8 rate $R
fx shovel_hit metal speed 1.1 rate $R
t chord 0.6 sawtooth 110 synth 0.6 sawtooth mix 165 overdrive 20 lowpass 3000 fade l 0 -0 0.582
mix guitar thump chord
fx electro_guitar_hit guitar
t squish 0.2 brownnoise lowpass 900 tremolo 45 80 fade l 0 -0 0.194
mix meat thump squish
fx meat_hit meat
mix unicorn hit sparkle
fx unicorn_hit unicorn
t pixel 0.2 square 1200:300 fade l 0 -0 0.194
mix pixelhit thump pixel
fx pixel_sword_hit pixelhit
t crisp 0.15 whitenoise bandpass 2500 1500h tremolo 70 90 fade l 0 -0 0.1455
mix cucumber thump crisp
fx cucumber_hit cucumber
mix icecream squish ding2
fx ice_cream_hit icecream
mix candy crisp sparkle thump
fx candy_hit candy
t wetslap 0.12 whitenoise lowpass 2200 fade l 0 -0 0.1164
mix fish thump wetslap
fx fish_hit fish

# [SECTION] the story

t wind 9 pinknoise bandpass 700 500h tremolo 0.25 60
loopfx ambient wind 8 -6
t growl 1.2 sawtooth 75:65 lowpass 600 tremolo 11 60 fade q 0.1 -0 0.4
fx bear_1 growl
fx bear_2 growl speed 0.85 rate $R
t chirp 0.18 sine 1200:1900 fade q 0.01 -0 0.1
late chirp2 chirp 0.22
mix chirps chirp chirp2
fx penguin_girl chirps
fx penguin_girl_eye sparkle
t help 0.2 square 900:1300 lowpass 2500 fade q 0.01 -0 0.08
late help2 help 0.3
late help3 help 0.6
mix helps help help2 help3
fx penguin_help_me helps
t aww 0.9 sine 900:600 tremolo 6 30 fade q 0.05 -0 0.5
fx penguin_love aww
t extend 0.35 sawtooth 200:500 lowpass 1500 tremolo 50 70 fade q 0.01 -0 0.05
t snap 0.03 whitenoise highpass 2000 fade l 0 -0 0.0291
join spy extend snap
fx spyglass spy
t bushnoise 0.8 pinknoise bandpass 3000 2500h tremolo 18 80 fade q 0.1 -0 0.4
fx bush bushnoise
join happy ra1 ra2 ra3 ra2 ra3
fx happy happy
t smack 0.08 sine 1500:400 synth 0.08 whitenoise mix lowpass 3000 fade l 0 -0 0.0776
fx kiss smack
t ha 0.14 sawtooth 260:220 bandpass 900 700h fade q 0.01 -0 0.08
t gap 0.06 sine 0
join laugh ha gap ha gap ha gap ha
fx laugh laugh

echo "make-sounds: wrote $(find "$OUT" -name '*.wav' | wc -l) clips, $(du -sh "$OUT" | cut -f1) in $OUT"
