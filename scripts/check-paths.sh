#!/usr/bin/env bash
# Fails when a build file, script, test or source file names a path outside the repository: a
# clone must build and pass its tests wherever it lies, with nothing beside it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# The patterns are put together from pieces, so that this file does not match them itself.
dots='\.\.'
patterns=(
  "$dots/shared"                      # a folder beside the clone
  "SOURCE_DIR}/$dots(/|\"|$)"         # the folder that holds the clone
  "(^|[^A-Za-z0-9_.~-])/(work|home|root|srv)/"  # absolute paths of one machine
)
if git rev-parse --git-dir >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
    CMakeLists.txt Makefile '*.cmake' '*/CMakeLists.txt' scripts tests fuzz bench .ci src man play)
else
  mapfile -t files < <(find CMakeLists.txt Makefile cmake scripts tests fuzz bench .ci src man play -type f)
fi
found=0
for pattern in "${patterns[@]}"; do
  if grep -InE "$pattern" -- "${files[@]}"; then found=1; fi
done
if [ $found -ne 0 ]; then
  echo "check-paths: the lines above name a path outside the repository" >&2
  exit 1
fi
