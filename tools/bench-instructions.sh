#!/usr/bin/env bash
# Instruction counts, which hold however busy the machine is: the release
# game and the benchmarks under valgrind's callgrind, which counts the
# instructions a program carries out (every thread), not the time they take.
# Prints
#   - instructions a frame of `game --headless --runs 3 --seed 1` (the whole
#     process, start and exit included, over its frames),
#   - the same for `--runs 1 --seed 1`, the first run with its loading,
#   - instructions to the first frame (`game --headless --frames 1`, from the
#     process's first instruction, the dynamic linker's included, to the
#     first call of the engine's frame),
#   - the largest resident memory of `game --headless --runs 20 --seed 1`
#     (run natively, not under valgrind: a size, not a count),
#   - each frame benchmark's instructions per call of its frame function
#     (warm-up frames included), from a short run of each benchmark.
# Each figure with a budget prints it beside it.
# Usage: tools/bench-instructions.sh [GAME_BUILD_DIR [BENCH_BUILD_DIR]]
#   GAME_BUILD_DIR   a release build of the game (default build/release, as
#                    tools/run-game.sh builds it)
#   BENCH_BUILD_DIR  a release build with the benchmarks (default build/bench;
#                    skipped when it has none)
set -euo pipefail
cd "$(dirname "$0")/.."
game_build="${1:-build/release}"
bench_build="${2:-build/bench}"
command -v valgrind >/dev/null || { echo "bench-instructions: valgrind is not installed (apt-get install valgrind)" >&2; exit 1; }
[[ -x "$game_build/game" ]] || { echo "bench-instructions: $game_build/game is not built" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Total instructions of the callgrind profiles given (the events' summary line).
instructions() {
  local total=0 n
  for f in "$@"; do
    n="$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$f")"
    [[ -n "$n" ]] || n="$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$f")"
    total=$((total + ${n:-0}))
  done
  echo "$total"
}

# Inclusive instructions and calls of the functions matching a pattern, as
# "instructions calls", from one profile.
inclusive() {
  callgrind_annotate --inclusive=yes --tree=caller "$1" 2>/dev/null | awk -v pat="$2" '
    # Caller lines ("cost (share)  < caller (Nx)") come before the function they called.
    / +< / {
      if (match($0, /\([0-9,]+x\)/)) { c = substr($0, RSTART + 1, RLENGTH - 3); gsub(",", "", c); calls += c }
      next
    }
    / +\* / {
      if (index($0, pat) > 0 && !done) { n = $1; gsub(",", "", n); print n, calls; done = 1 }
      calls = 0
      next
    }
    { calls = 0 }'
}

run_callgrind() {
  local out="$1"
  shift
  valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >"$out.stdout" 2>"$out.stderr"
}

echo "bench-instructions: $game_build/game under callgrind"
data="$work/data"

# A scripted play of that many runs at seed 1, from a fresh data folder,
# under callgrind: its frames, its instructions and their ratio, printed
# after the label given.
scripted() {
  local runs="$1" label="$2" name="scripted$1"
  rm -rf "$data" && mkdir -p "$data"
  run_callgrind "$work/$name.%p" "$game_build/game" --headless --runs "$runs" --seed 1 --data-dir "$data"
  local frames total
  frames="$(sed -n 's/^game: ran \([0-9]*\) frames.*/\1/p' "$work"/$name.*.stdout)"
  total="$(instructions "$work"/$name.[0-9]*[0-9])"
  [[ -n "$frames" && "$frames" -gt 0 ]] || { echo "bench-instructions: --runs $runs printed no frame count" >&2; exit 1; }
  printf '  %s: %d frames, %d instructions, %d a frame\n' "$label" "$frames" "$total" $((total / frames))
}
scripted 3 "scripted --runs 3 --seed 1 (budget 100000)"
# The first run of a session alone, start, loads and exit included: the run
# that carries the loading and so has the fewest frames for its cost.
scripted 1 "scripted --runs 1 --seed 1 (the whole process)"

rm -rf "$data" && mkdir -p "$data"
# Only the profile up to the first frame counts here: how the program ends
# is the scripted runs' concern.
run_callgrind "$work/start.%p" --dump-before='engine::Engine::RunFrame()' "$game_build/game" --headless --frames 1 \
  --data-dir "$data" || echo "  (the one-frame run exited with status $?)"
first="$(ls "$work"/start.[0-9]*.1 2>/dev/null | head -n 1)"
[[ -n "$first" ]] || { echo "bench-instructions: no frame was reached" >&2; exit 1; }
printf '  start to the first frame: %d instructions (budget 25000000)\n' "$(instructions "$first")"

# Resident memory after 20 runs: the kernel's high-water mark of the
# process, read by GNU time where it is installed, else from /proc.
rm -rf "$data" && mkdir -p "$data"
if [[ -x /usr/bin/time ]]; then
  peak_kb="$(/usr/bin/time -f '%M' "$game_build/game" --headless --runs 20 --seed 1 --data-dir "$data" 2>&1 >/dev/null | tail -n 1)"
else
  "$game_build/game" --headless --runs 20 --seed 1 --data-dir "$data" >/dev/null &
  pid=$!
  peak_kb=0
  while kill -0 "$pid" 2>/dev/null; do
    now="$(sed -n 's/^VmHWM: *\([0-9]*\) kB/\1/p' "/proc/$pid/status" 2>/dev/null || true)"
    [[ -n "$now" && "$now" -gt "$peak_kb" ]] && peak_kb="$now"
    sleep 0.05
  done
  wait "$pid" || true
fi
tenths=$((peak_kb * 10 / 1024))
printf '  resident after --runs 20 --seed 1: %d kB at most, %d.%d MiB (budget 50 MB)\n' "$peak_kb" $((tenths / 10)) $((tenths % 10))

# The frame benchmarks: program, benchmark filter, the frame function (the
# one each benchmark calls once a frame: the engine's, or the course's or the
# penguin's where the benchmark steps those without the engine).
benches=(
  "bench_EngineFrameBench BM_FrameWith10000EmptyUpdates engine::Engine::RunFrame()"
  "bench_EngineFrameBench BM_EmptyFrame engine::Engine::RunFrame()"
  "bench_CourseFrameBench BM_CourseFrame\$ Course::Frame()"
  "bench_FlightFrameBench BM_FlightFrameAgainstGroundAndFiftyColliders FlyingCharacter::UpdateFlyingCharacter(float)"
  "bench_FlightFrameBench BM_FlightFrameWithMissions engine::Engine::RunFrame()"
  "bench_HudFrameBench BM_HudFlightFrame engine::Engine::RunFrame()"
  "bench_LevelFrameBench BM_LevelFlightFrame engine::Engine::RunFrame()"
  "bench_SpriteTextMeshBench BM_CounterLabelFrame engine::Engine::RunFrame()"
  "bench_DrawingBench BM_Draw2000SpritesOfOneSheet\$ engine::SdlRenderBackend::RenderFrame()"
)
if [[ ! -d "$bench_build/bench" ]]; then
  echo "bench-instructions: no benchmarks in $bench_build (cmake -S . -B $bench_build -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF)"
  exit 0
fi
echo "bench-instructions: benchmarks of $bench_build under callgrind (instructions a frame)"
for entry in "${benches[@]}"; do
  read -r program filter fn <<<"$entry"
  if [[ ! -x "$bench_build/bench/$program" ]]; then
    echo "  $program: not built"
    continue
  fi
  out="$work/bench.$program.$filter"
  out="${out//\$/}"
  run_callgrind "$out" "$bench_build/bench/$program" --benchmark_filter="$filter" --benchmark_min_time=0.01 || {
    echo "  ${filter//\$/}: failed (see valgrind's output)"
    continue
  }
  read -r cost calls <<<"$(inclusive "$out" "$fn")"
  if [[ -z "${calls:-}" || "$calls" -eq 0 ]]; then
    echo "  ${filter//\$/}: $fn was not called"
    continue
  fi
  printf '  %s: %d instructions a frame over %d frames\n' "${filter//\$/}" $((cost / calls)) "$calls"
done
