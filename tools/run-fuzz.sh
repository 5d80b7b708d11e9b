#!/usr/bin/env bash
# Runs every fuzz target of fuzz/ for a while (default 30 s each) over its
# seeds in fuzz/corpus/<target>/, in the sanitizer build. A find (crash,
# sanitizer report, hang, memory over the limit, broken round trip) is kept
# in the build folder's fuzz-finds/ and fails the run.
# Usage: tools/run-fuzz.sh [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
build="${BUILD_DIR:-$root/build/test}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_WERROR=ON -DGAME_SANITIZE=ON -DGAME_FUZZ=ON \
  ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_parsers
finds="$build/fuzz-finds"
mkdir -p "$finds"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
targets=(pebblejson_untyped pebblejson_typed parse_json qyjsonnode bson csv base64 extended_version http_answer)
passed=0
failed=0
for target in "${targets[@]}"; do
  if (cd "$root" && "$build/fuzz/fuzz_parsers" "$target" "-seconds=$seconds" -max_len=65536 -rss_limit_mb=2048 \
        -timeout=10 "-finds=$finds"); then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "fuzz: $target found a fault; its input is in $finds/crash-$target"
  fi
done
echo "fuzz: $passed passed, $failed failed"
[[ "$failed" -eq 0 ]]
