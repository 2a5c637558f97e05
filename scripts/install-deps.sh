#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing for those already there.
set -euo pipefail
pkgs=(cmake g++ ninja-build pkg-config python3 libgtest-dev qt6-base-dev libqscintilla2-qt6-dev libgl-dev xvfb xauth 64tass dasm)
missing=()
for p in "${pkgs[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
