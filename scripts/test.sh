#!/usr/bin/env bash
# Builds the project and runs every test twice: in the normal build and under
# AddressSanitizer + UndefinedBehaviorSanitizer; then each fuzz harness briefly on its corpus
# (a clang build of their own), and the tests that work on several threads
# (gtest suites named "...Threads") under ThreadSanitizer. Installs what is missing first.
#
# Every configuration builds in batches (unity build) through the compiler cache, and each
# builds only what its phase runs. Prints each phase's time at the end; exits non-zero when
# any phase fails (the later phases still run).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
status=0
summary=()

# phase NAME COMMAND...: runs one phase, notes its time and result.
phase() {
  local name=$1; shift
  local started=$SECONDS result=passed
  echo "== $name =="
  "$@" || { result=FAILED; status=1; }
  summary+=("$(printf '%-44s %5d s  %s' "$name" $((SECONDS - started)) "$result")")
}

configure() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DMUROVEL_UNITY=ON "$@" >/dev/null
}

# Tests with windows take turns on their X server (they share its pointer and focus), so
# without a display of our own the window tests run in three streams, each on a virtual server
# of its own: the application's tests in two halves (every other test; they are most of the
# time and mostly wait on their windows), and all the others.
run_ctest() {
  local dir=$1; shift
  local ctest=(ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" "$@")
  if [ -n "${DISPLAY:-}" ]; then
    "${ctest[@]}"
    return
  fi
  # Each test program lists its tests when ctest first reads it, writing the list into the build
  # folder: done once here, so that the streams do not write it at once.
  ctest --test-dir "$dir" -N >/dev/null
  local logs result=0 first second
  logs=$(mktemp -d)
  with_virtual_display 90 "${ctest[@]}" -L '^app$' -I 1,,2 >"$logs/app-1" 2>&1 &
  first=$!
  with_virtual_display 110 "${ctest[@]}" -L '^app$' -I 2,,2 >"$logs/app-2" 2>&1 &
  second=$!
  with_virtual_display 140 "${ctest[@]}" -LE '^app$' >"$logs/other" 2>&1 || result=1
  wait "$first" || result=1
  wait "$second" || result=1
  echo "-- the application's tests, first half --"; cat "$logs/app-1"
  echo "-- the application's tests, second half --"; cat "$logs/app-2"
  echo "-- the other tests --"; cat "$logs/other"
  rm -rf "$logs"
  return $result
}

# The same in one stream (a program whose tests all have windows to share).
run_ctest_one_stream() {
  local ctest=(ctest --test-dir "$1" --output-on-failure --parallel "$jobs")
  if [ -n "${DISPLAY:-}" ]; then "${ctest[@]}"; else with_virtual_display 90 "${ctest[@]}"; fi
}

# with_virtual_display FIRST COMMAND...: runs the command with DISPLAY set to a new Xvfb server
# of its own (the first free number from FIRST on), which is stopped afterwards.
with_virtual_display() {
  local first=$1 number; shift
  for number in $(seq "$first" $((first + 49))); do
    [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
    Xvfb ":$number" -screen 0 1920x1080x24 -noreset -nolisten tcp >/dev/null 2>&1 &
    local server=$!
    # The server is ready once its socket is there; a lost race for the number shows as its end.
    local tries=0
    while [ ! -e "/tmp/.X11-unix/X$number" ] && kill -0 "$server" 2>/dev/null && [ $tries -lt 100 ]; do
      sleep 0.1; tries=$((tries + 1))
    done
    kill -0 "$server" 2>/dev/null || continue
    local result=0
    DISPLAY=":$number" "$@" || result=$?
    kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true
    return $result
  done
  echo "no free display number for Xvfb" >&2
  return 1
}

# The sanitizer builds take the grain textures the normal build generated (the generator
# repeats exactly; sanitized, it would run many times slower).
archive="$PWD/build/release/bin/MurovelBW.bin"
archive_option() {
  if [ -f "$archive" ]; then echo "-DMUROVEL_RESOURCE_ARCHIVE=$archive"; else echo "-DMUROVEL_RESOURCE_ARCHIVE="; fi
}

build_release() {
  configure build/release -DCMAKE_BUILD_TYPE=Release
  cmake --build build/release --parallel "$jobs"
}

# The project and JUCE carry AddressSanitizer, our code UndefinedBehaviorSanitizer too. (Built
# with clang 14 the same tests end now and then in LeakSanitizer's own tracer crashing at exit,
# after the printing tests; GCC's runtime does not.)
build_sanitized() {
  configure build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMUROVEL_SANITIZE=ON \
    -DMUROVEL_BUILD_BENCH=OFF "$(archive_option)"
  cmake --build build/sanitize --parallel "$jobs"
}

build_tsan() {
  configure build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMUROVEL_SANITIZE_THREAD=ON \
    -DMUROVEL_BUILD_BENCH=OFF "$(archive_option)"
  cmake --build build/tsan --parallel "$jobs" --target threads_tests
}

phase "normal build" build_release
phase "normal tests" run_ctest build/release

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
phase "sanitized build (ASan + UBSan)" build_sanitized
# A test whose process the sanitizers end for no fault of its own (LeakSanitizer's tracer now and
# then crashes while it stops the process's threads at exit, on a loaded machine twice in a row
# once) gets up to three runs; a real fault fails all three.
phase "sanitized tests" run_ctest build/sanitize --repeat until-pass:3

# Every reader of outside bytes: its regression inputs, then a short fuzzing run on its corpus
# (FUZZ_SECONDS each, 30 s by default; see fuzz/README.md). The harnesses need clang's libFuzzer:
# a build of their own, without the tests.
phase "fuzz harnesses" scripts/fuzz.sh "${FUZZ_SECONDS:-30}"

export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
phase "thread-sanitized build" build_tsan
phase "thread-sanitized tests" run_ctest_one_stream build/tsan

echo "== phases =="
printf '%s\n' "${summary[@]}"
printf '%-44s %5d s\n' "total" "$SECONDS"
exit $status
