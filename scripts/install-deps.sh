#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# Non-interactive; uses sudo when not root; does nothing when all are present.
set -euo pipefail
# libcups2-dev: printing through the spooler; cups: the scheduler that the printer tests start.
packages=(build-essential cmake pkg-config libncurses-dev libgtest-dev libvterm-dev libcups2-dev cups)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
