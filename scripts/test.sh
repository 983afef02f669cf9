#!/usr/bin/env bash
# Builds the project and runs every test twice: in the normal build and under
# AddressSanitizer + UndefinedBehaviorSanitizer; then runs the tests that work on several
# threads (gtest suites named "...Threads") under ThreadSanitizer. Installs what is missing
# first.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
status=0
ctest_filter=()

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" --parallel "$jobs"
  local ctest=(ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" ${ctest_filter[@]+"${ctest_filter[@]}"})
  if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "${ctest[@]}"
  else
    "${ctest[@]}"
  fi
}

echo "== normal build =="
run_suite build/release -DCMAKE_BUILD_TYPE=Release || status=1

echo "== sanitized build (ASan + UBSan) =="
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_suite build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMUROVEL_SANITIZE=ON -DMUROVEL_BUILD_BENCH=OFF || status=1

echo "== thread-sanitized build (TSan), threaded tests =="
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
ctest_filter=(-R 'Threads\.')
run_suite build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMUROVEL_SANITIZE_THREAD=ON -DMUROVEL_BUILD_BENCH=OFF || status=1

# Every reader of outside bytes: its regression inputs, then a short fuzzing run on its corpus
# (FUZZ_SECONDS each, two at a time, 30 s by default; see fuzz/README.md).
echo "== fuzz harnesses =="
FUZZ_JOBS=2 scripts/fuzz.sh "${FUZZ_SECONDS:-30}" || status=1

exit $status
