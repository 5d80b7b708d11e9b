#!/usr/bin/env bash
# The benchmarks that draw in a window (the game per screen, the sprites
# through the accelerated renderer), under a virtual 1920x1080 display.
# Usage: tools/bench-window.sh [BUILD_DIR] [BENCHMARK_FILTER]
#   BUILD_DIR         default build/bench, a Release build: cmake -S . -B
#                     build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release
#                     -DGAME_BUILD_TESTS=OFF, then cmake --build build/bench
#   BENCHMARK_FILTER  the game benchmarks to run, a regular expression over
#                     names such as BM_GameInWindow1920x1080/iterations:1
#                     (default all of them)
# BUSY=N runs N busy loops beside them (e.g. BUSY=$(( $(nproc) - 2 )): every
# core but two), a fixed load of its own for the figures of a busy machine;
# the load average before and after is printed, as other work adds to it.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/bench}"
filter="${2:-.}"
busy="${BUSY:-0}"
for b in bench_WindowGameBench bench_DrawingBench; do
  if [[ ! -x "$build/bench/$b" ]]; then
    echo "bench-window: $build/bench/$b is not built" >&2
    exit 1
  fi
done
command -v Xvfb >/dev/null || { echo "bench-window: Xvfb is not installed (tools/setup.sh)" >&2; exit 1; }

number_file="$(mktemp)"
busy_pids=()
stop() {
  for p in "${busy_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -f "$number_file"
}
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap stop EXIT
for _ in $(seq 1 100); do
  [[ -s "$number_file" ]] && break
  sleep 0.1
done
[[ -s "$number_file" ]] || { echo "bench-window: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -dc '0-9' <"$number_file")"
echo "bench-window: virtual display $DISPLAY"

for ((i = 0; i < busy; i++)); do
  bash -c 'while :; do :; done' &
  busy_pids+=($!)
done
echo "bench-window: $busy busy loops beside; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bench/bench_WindowGameBench" --benchmark_filter="$filter"
"$build/bench/bench_DrawingBench" --benchmark_filter='Draw2000Sprites'
echo "bench-window: load after: $(cut -d' ' -f1-3 /proc/loadavg)"
