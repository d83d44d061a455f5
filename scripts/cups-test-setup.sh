#!/usr/bin/env bash
# Prepares the print spooler for Glypho's printer tests: installs the glyphotest backend into
# CUPS's backend folder, starts cupsd when no scheduler is running, and adds two raw queues on
# that backend, "glypho-test" (enabled, accepting jobs) and "glypho-test-stopped" (stopped).
# Jobs arrive as files in /var/tmp/glypho-cups-test. Idempotent and non-interactive; nothing
# else of the CUPS configuration is touched (no default destination is set).
# Exit status: 0 ready (the output folder is printed), 77 when it cannot be done on this
# machine (not root, CUPS not installed, the scheduler does not start), with the reason.
set -euo pipefail

out=/var/tmp/glypho-cups-test
here="$(cd "$(dirname "$0")" && pwd)"

cannot() {
  echo "cups-test-setup: $*" >&2
  exit 77
}

[ "$(id -u)" -eq 0 ] || cannot "needs root (installs a backend and adds queues)"
for tool in cupsd lpadmin lpstat cupsenable cupsdisable cupsaccept; do
  command -v "$tool" >/dev/null 2>&1 || PATH="$PATH:/usr/sbin"
  command -v "$tool" >/dev/null 2>&1 || cannot "$tool is not installed (Debian package cups)"
done

# One set-up at a time: the plain and the sanitizer runs of the tests may overlap.
exec 9>/var/lock/glypho-cups-test.lock
flock -w 60 9 || cannot "another set-up holds /var/lock/glypho-cups-test.lock"

serverbin="$(cups-config --serverbin 2>/dev/null || echo /usr/lib/cups)"
backend_dir="$serverbin/backend"
[ -d "$backend_dir" ] || cannot "no backend folder $backend_dir"
# Owner-only permissions: the scheduler runs such a backend as root, so it may write anywhere.
install -m 0700 -o root -g root "$here/cups-test-backend" "$backend_dir/glyphotest"
mkdir -p "$out"
chmod 0755 "$out"

running() {
  lpstat -r 2>/dev/null | grep -q "is running"
}
if ! running; then
  mkdir -p /run/cups
  cupsd >/dev/null 2>&1 || cannot "cupsd did not start"
  for _ in $(seq 1 50); do
    running && break
    sleep 0.2
  done
  running || cannot "cupsd started but the scheduler does not answer"
fi

add_queue() {
  local name="$1"
  if ! lpstat -v "$name" 2>/dev/null | grep -q "glyphotest:$out"; then
    # No model: a raw queue, which passes each job's bytes to the backend untouched.
    lpadmin -p "$name" -v "glyphotest:$out" -D "Glypho test queue" >/dev/null 2>&1 ||
      cannot "lpadmin could not add the queue $name"
  fi
}
add_queue glypho-test
add_queue glypho-test-stopped
cupsenable glypho-test && cupsaccept glypho-test
cupsaccept glypho-test-stopped && cupsdisable glypho-test-stopped
echo "$out"
