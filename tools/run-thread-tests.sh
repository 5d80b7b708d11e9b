#!/usr/bin/env bash
# Builds the test programs with ThreadSanitizer and runs the tests whose code
# crosses threads: the service container and event aggregator, group start-up,
# the native bridge, the scheduler hand-over, tasks and HTTP, the ad service's
# worker start, the picture decoded ahead, the picture rows drawn on several.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/setup.sh"
build="${TSAN_BUILD_DIR:-$root/build/tsan}"
jobs="$(nproc)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_WERROR=ON -DGAME_TSAN=ON -DGAME_BUILD_BENCH=OFF \
  ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >/dev/null
cmake --build "$build" -j "$jobs" --target host_tests framework_tests platform_tests monetization_tests
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1}"
# Each program runs its thread-crossing suites; a report fails the run.
run() {
  local program="$1" filter="$2"
  echo "thread tests: $program $filter"
  (cd "$root" && "$build/tests/$program" --gtest_filter="$filter" --gtest_brief=1)
}
run host_tests '*'
run framework_tests 'ServicesInitializer*:KXAndroid*:Scheduler*:NativeStateReports*:Reachability*:InitializationQueue*:Services*:SystemDialogs*'
run platform_tests 'PictureDecodeAhead*:BandWorkersTest*:UprightQuadDrawTest.QueuedQuads*:TaskTest*:MainThread*:DebugTest*:KXStandIns*:MonitorTest*:HttpLibrary*:*HttpEndState*:WebRequest*:JavaRegistry*:ThreadId*:Messages*:KXToolset*'
run monetization_tests 'EditorServiceTest.StartedOnAWorker*:KXStoreManagerTest.*Threads*'
