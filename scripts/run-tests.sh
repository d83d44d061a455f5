#!/usr/bin/env bash
# `make test`: the format check (clang-format's dry run over the tracked C++ files), the check
# that nothing names a path outside the repository, then every test of the plain build and of
# the sanitizer build (ctest) and every fuzz target's run, each quietly with its full log in
# $LOGS. A failed step shows what failed; the last line is the sum of all: "N passed, N failed".
# The status is non-zero when anything failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
make=${MAKE:-make}
logs=${LOGS:-logs}
jobs=${JOBS:-$(nproc)}
build=${BUILD:-build}
asan_build=${ASAN_BUILD:-build-asan}
fuzz_build=${FUZZ_BUILD:-build-fuzz}
fuzz_seconds=${FUZZ_TEST_SECONDS:-5}
mkdir -p "$logs"
passed=0
failed=0

count() {  # count STEP PASSED FAILED
  echo "$1: $2 passed, $3 failed"
  passed=$((passed + $2))
  failed=$((failed + $3))
}

# Every test of one build directory; on failures, the failing tests' output from the log.
run_ctest() {  # run_ctest DIR STEP
  local log="$logs/test-${2// /-}.log" line bad total
  ctest --test-dir "$1" --output-on-failure -j"$jobs" >"$log" 2>&1
  line=$(grep -E '[0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$line" ]; then
    echo "$2: ctest reported no result; see $log"
    count "$2" 0 1
    return
  fi
  bad=$(sed -E 's/.* ([0-9]+) tests? failed out of [0-9]+.*/\1/' <<<"$line")
  total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
  if [ "$bad" -gt 0 ]; then
    grep -vE '^ +Start +[0-9]+: |Test +#[0-9]+: .* Passed +[0-9.]+ sec$' "$log" |
      sed '/tests passed, /,$d' | head -n 300
    sed -n '/^The following tests FAILED:/,$p' "$log"
    echo "(the whole output is in $log)"
  fi
  count "$2" $((total - bad)) "$bad"
}

# A build step through make, quietly; a failed build counts as one failure of its step.
run_build() {  # run_build STEP TARGET
  if scripts/quiet.sh "$logs/build-${1// /-}.log" "$1: building" "$make" --no-print-directory "$2"; then
    return 0
  fi
  count "$1" 0 1
  return 1
}

if git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror >"$logs/format.log" 2>&1; then
  count "format" 1 0
else
  grep -E '^[^ ]+:[0-9]+:[0-9]+: ' "$logs/format.log" | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  echo "(clang-format -i FILE formats one; the whole output is in $logs/format.log)"
  count "format" 0 1
fi

if scripts/check-paths.sh >"$logs/check-paths.log" 2>&1; then
  count "paths inside the repository" 1 0
else
  cat "$logs/check-paths.log"
  count "paths inside the repository" 0 1
fi

run_build "plain build" build && run_ctest "$build" "plain build"
run_build "sanitizer build" build-asan && run_ctest "$asan_build" "sanitizer build"

if run_build "fuzz runs" fuzz-build; then
  fuzz_passed=0
  fuzz_failed=0
  for bin in "$fuzz_build"/fuzz_*; do
    [ -x "$bin" ] && [ -f "$bin" ] || continue
    target=${bin##*/fuzz_}
    if scripts/run-fuzz.sh "$fuzz_build" "$fuzz_seconds" "$target" >>"$logs/fuzz.log" 2>&1; then
      fuzz_passed=$((fuzz_passed + 1))
    else
      echo "fuzz target $target failed: see $logs/fuzz.log and $fuzz_build/fuzz_$target.log"
      fuzz_failed=$((fuzz_failed + 1))
    fi
  done
  count "fuzz runs" $fuzz_passed $fuzz_failed
fi

# The web page (`make web`) in headless Chromium (tests/web, node's test runner): each test
# counts; skipped, with a line saying so, where emscripten or chromium is not installed.
chromium=${GLYPHO_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
if ! command -v emcc >/dev/null || [ -z "$chromium" ]; then
  echo "web page: skipped (emscripten or chromium is not installed)"
elif [ ! -d tests/web/node_modules ]; then
  echo "web page: the tests' packages are missing (make deps installs them)"
  count "web page" 0 1
elif run_build "web page" web; then
  web_log="$logs/test-web-page.log"
  (cd tests/web && BUILD="$root/$build" GLYPHO_CHROMIUM="$chromium" \
    GLYPHO_WEB_SCREENSHOT=${GLYPHO_WEB_SCREENSHOT:-} node --test --test-reporter=tap) >"$web_log" 2>&1
  web_passed=$(sed -nE 's/^# pass ([0-9]+)$/\1/p' "$web_log" | tail -n 1)
  web_failed=$(sed -nE 's/^# fail ([0-9]+)$/\1/p' "$web_log" | tail -n 1)
  if [ -z "$web_passed" ]; then
    echo "web page: the tests reported no result; see $web_log"
    web_passed=0 web_failed=1
  elif [ "${web_failed:-0}" -gt 0 ]; then
    grep -E '^not ok|error:' "$web_log" | head -n 40
    echo "(the whole output is in $web_log)"
  fi
  sed -nE 's/^# (figures: .*)/web page \1/p' "$web_log"
  count "web page" "$web_passed" "${web_failed:-0}"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
