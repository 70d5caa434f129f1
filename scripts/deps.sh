#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Usage: scripts/deps.sh [--test]
set -euo pipefail
packages=(build-essential cmake pkg-config liballegro4-dev libglib2.0-dev googletest libgtest-dev unifont console-setup-linux freepats)
if [ "${1:-}" = "--test" ]; then
  packages+=(xvfb xauth xdotool x11-utils imagemagick clang libclang-rt-dev libbenchmark-dev sox)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
