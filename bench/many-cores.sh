#!/usr/bin/env bash
# The full-size renders on 2 cores and on every core, and the libvips pipeline of the
# "Zezor & Vurud" chain in the same run; prints the bench/README.md table.
#     usage: bench/many-cores.sh [build dir]     (default build/release; needs murovel_vips_bench)
set -euo pipefail
bin="${1:-build/release}/bin"
cores=$(nproc)
repetitions=5
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

run() {
  local name="$1"; shift
  "$@" --benchmark_repetitions=$repetitions --benchmark_report_aggregates_only=true \
    --benchmark_format=json > "$out/$name.json"
  echo "$name: load average $(cut -d' ' -f1 /proc/loadavg)" >&2
}

echo "start: load average $(cut -d' ' -f1 /proc/loadavg), $cores cores" >&2
run ours2 taskset -c 0,1 "$bin/murovel_bench" --benchmark_filter='RenderStyle/./6000/1/1'
run oursN "$bin/murovel_bench" --benchmark_filter='RenderStyle/./6000/1/1'
run vips2 taskset -c 0,1 "$bin/murovel_vips_bench" --benchmark_filter='/6000/2/'
run vipsN "$bin/murovel_vips_bench" --benchmark_filter="/6000/$cores/"

python3 - "$out" "$cores" <<'PY'
import json, sys
folder, cores = sys.argv[1], sys.argv[2]
def medians(name):
    runs = json.load(open(f"{folder}/{name}.json"))["benchmarks"]
    return [b["real_time"] for b in runs if b.get("aggregate_name") == "median"]
styles = ["Zezor & Vurud", "Murovel B&W", "Infrared"]
two, many = medians("ours2"), medians("oursN")
print(f"| style | 2 cores ms | {cores} cores ms | 2 → {cores} |")
print("|---|---:|---:|---:|")
for style, a, b in zip(styles, two, many):
    print(f"| {style} | {a:.0f} | {b:.0f} | {a / b:.2f}× |")
v2, vN = medians("vips2")[0], medians("vipsN")[0]
print()
print(f"| Zezor & Vurud, 6000 × 4000 | 2 cores ms | {cores} cores ms |")
print("|---|---:|---:|")
print(f"| ours | {two[0]:.0f} | {many[0]:.0f} |")
print(f"| libvips pipeline | {v2:.0f} | {vN:.0f} |")
print(f"| ours / libvips | {two[0] / v2:.2f} | {many[0] / vN:.2f} |")
PY
