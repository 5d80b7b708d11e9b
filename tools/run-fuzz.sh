#!/usr/bin/env bash
# Builds every fuzz target of fuzz/targets/ with libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer (clang, build folder build/fuzz, only the
# rooms the parsers live in) and runs each from its seeds in
# fuzz/corpus/<target>/ for a bounded time (default 60 s), nproc targets at a
# time. A find (crash, sanitizer report, broken property, hang, memory over
# the limit) fails the run; its input is kept in build/fuzz/fuzz-finds/.
# New inputs that add coverage are merged back into fuzz/corpus/<target>/.
# Usage: tools/run-fuzz.sh [seconds [target...]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
build="${FUZZ_BUILD_DIR:-$root/build/fuzz}"
jobs="${FUZZ_JOBS:-$(nproc)}"

# libFuzzer comes with clang's run-time libraries.
bash "$root/tools/setup.sh" clang-14 libclang-rt-14-dev

# -O1 keeps the runs quick and the reports readable.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DCMAKE_CXX_COMPILER=clang++-14 -DGAME_FUZZ=ON -DGAME_SANITIZE=ON \
  -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF -DGAME_LINK_JOBS="${GAME_LINK_JOBS:-4}" \
  ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >/dev/null
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-$(nproc)}" --target fuzz_targets

targets=("$@")
if (( ${#targets[@]} == 0 )); then
  for src in "$root"/fuzz/targets/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
finds="$build/fuzz-finds"
logs="$build/fuzz-logs"
mkdir -p "$finds" "$logs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# One target: fuzz from its seeds into a scratch folder, then merge what adds
# coverage back into the seeds. Exit status 0 only without a find.
fuzz_one() {
  local name="$1" program="$build/fuzz/fuzz_$1" corpus="$root/fuzz/corpus/$1" fresh="$build/fuzz-new/$1"
  local dict=() log="$logs/$1.log"
  # The readers of JSON get its tokens as a dictionary.
  case "$name" in
    base64 | csv | extended_version | http_answer | store_answer) ;;
    *) dict=("-dict=$root/fuzz/json.dict") ;;
  esac
  mkdir -p "$corpus" "$finds/$name"
  rm -rf "$fresh" && mkdir -p "$fresh"
  if ! "$program" "$fresh" "$corpus" "${dict[@]}" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$finds/$name/" -print_final_stats=1 >"$log" 2>&1; then
    echo "fuzz: $name found a fault; its input is in $finds/$name/ and the report in $log"
    grep -m1 -A30 "ERROR\|runtime error\|property broken\|deadly signal\|Timeout\|out-of-memory" "$log" || tail -30 "$log"
    return 1
  fi
  "$program" -merge=1 "$corpus" "$fresh" >>"$log" 2>&1
  echo "fuzz: $name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs, no find" \
    "($(grep -o 'MERGE-OUTER: [0-9]* new files' "$log" | grep -o '[0-9]*' || echo 0) new seeds)"
}

failed=0
running=0
for name in "${targets[@]}"; do
  if (( running >= jobs )); then
    wait -n || failed=$((failed + 1))
    running=$((running - 1))
  fi
  fuzz_one "$name" &
  running=$((running + 1))
done
while (( running > 0 )); do
  wait -n || failed=$((failed + 1))
  running=$((running - 1))
done
echo "fuzz: ${#targets[@]} targets for ${seconds} s each, $failed with a find"
[[ "$failed" -eq 0 ]]
