#!/usr/bin/env bash
# Runs every libFuzzer target of the build directory $1 (or only target $3) for $2 seconds each: first on the kept
# regression inputs (fuzz/regressions/<target>/), then fuzzing from the seeds (fuzz/corpus/<target>/)
# into a working corpus in the build directory. Stops at the first failure and says where the
# input that failed was written; keep it in fuzz/regressions/<target>/ once the fault is fixed.
set -euo pipefail
build=${1:?build directory}
seconds=${2:?seconds per target}
only=${3:-}
root=$(cd "$(dirname "$0")/.." && pwd)
# Under the fuzzer the programs must die of their own faults, and leaks count as faults.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
for bin in "$build"/fuzz_*; do
  [ -x "$bin" ] && [ -f "$bin" ] || continue
  target=${bin##*/fuzz_}
  [ -z "$only" ] || [ "$target" = "$only" ] || continue
  work="$build/corpus/$target"
  artifacts="$build/artifacts/$target/"
  mkdir -p "$work" "$artifacts"
  regressions=("$root/fuzz/regressions/$target"/*)
  if [ -e "${regressions[0]}" ]; then
    echo "== $target: ${#regressions[@]} regression inputs"
    "$bin" -artifact_prefix="$artifacts" "${regressions[@]}" >"$build/fuzz_$target.log" 2>&1 ||
      { tail -n 40 "$build/fuzz_$target.log"; exit 1; }
  fi
  echo "== $target: fuzzing for ${seconds}s"
  if ! "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts" "$work" "$root/fuzz/corpus/$target" \
      >>"$build/fuzz_$target.log" 2>&1; then
    tail -n 40 "$build/fuzz_$target.log"
    echo "fuzz_$target failed; the input is in $artifacts" >&2
    exit 1
  fi
  grep -h 'stat::number_of_executed_units' "$build/fuzz_$target.log" | tail -n 1 |
    sed "s/^/   $target: /"
done
