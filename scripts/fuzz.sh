#!/usr/bin/env bash
# Builds the fuzz configuration (clang 14; the project and JUCE with AddressSanitizer,
# UndefinedBehaviorSanitizer and libFuzzer's coverage) and runs every harness of fuzz/:
# first over the regression inputs in fuzz/regressions/<harness>/ (inputs that once failed must
# pass), then fuzzing for the given time on its corpus (the seeds our own writers make, plus what
# earlier runs kept in the build folder). Prints runs and time per harness; exits non-zero on a
# finding, which libFuzzer leaves in <build>/artifacts/.
#
#   scripts/fuzz.sh [seconds per harness, default 30] [harness ...]
#
# FUZZ_JOBS harnesses run at once (default 2); FUZZ_BUILD is the build folder (build/fuzz), which
# must be a clang build configured with MUROVEL_FUZZ=ON.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
[ $# -gt 0 ] && shift
build=${FUZZ_BUILD:-build/fuzz}
jobs=${FUZZ_JOBS:-2}

# A build folder configured already (scripts/test.sh hands over its sanitized build, which
# makes the harnesses too) is used as it is.
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMUROVEL_FUZZ=ON -DMUROVEL_UNITY=ON -DMUROVEL_BUILD_TESTS=OFF -DMUROVEL_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" --target fuzzers

if [ $# -gt 0 ]; then
  harnesses=("$@")
else
  harnesses=()
  for f in fuzz/*Fuzzer.cpp; do harnesses+=("$(basename "$f" .cpp)"); done
fi

seeds="$build/corpus-seeds"
rm -rf "$seeds"
XDG_DATA_HOME="$(mktemp -d)" "$build/bin/murovel_fuzz_seeds" "$seeds"
mkdir -p "$build/artifacts" "$build/logs"

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_one() {
  local h=$1 bin="$build/bin/$1" log="$build/logs/$1.log"
  local regressions=(fuzz/regressions/"$h"/*)
  if [ -e "${regressions[0]}" ]; then
    if ! "$bin" "${regressions[@]}" >"$log.regressions" 2>&1; then
      echo "$h: a regression input fails again (see $log.regressions)"
      return 1
    fi
  fi
  mkdir -p "$build/corpus/$h" "$seeds/$h"
  if "$bin" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
       -artifact_prefix="$build/artifacts/$h-" "$build/corpus/$h" "$seeds/$h" >"$log" 2>&1; then
    local runs time
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
    echo "$h: ${runs:-?} runs in ${time:-?} s, no finding"
  else
    echo "$h: FINDING (see $log and $build/artifacts/)"
    return 1
  fi
}

status=0
running=0
for h in "${harnesses[@]}"; do
  run_one "$h" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
