#!/usr/bin/env bash
# quiet.sh LOG TEXT COMMAND...: runs COMMAND with its whole output in LOG, showing only TEXT
# and how long it took; when it fails, the last lines of LOG are shown and its status returned.
set -uo pipefail
log=${1:?log file}
text=${2:?progress text}
shift 2
mkdir -p "$(dirname "$log")"
printf '%s ... ' "$text"
start=$SECONDS
if "$@" >"$log" 2>&1; then
  echo "done ($((SECONDS - start)) s)"
  exit 0
else
  status=$?
  echo "FAILED (status $status); the end of $log:"
  tail -n 40 "$log" | sed 's/^/  | /'
  exit $status
fi
