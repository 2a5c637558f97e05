#!/usr/bin/env bash
# Installs what is missing, builds (Release) and runs the main job: the editor on the given
# source (examples/hello.asm by default). Without a display it assembles the source instead
# and shows what the assembler printed and produced.
set -euo pipefail
cd "$(dirname "$0")"
file="${1:-examples/hello.asm}"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
bin="$PWD/build/bin"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$bin/marlinde" ]; then
  exec "$bin/marlinde" "$file"
fi
echo "No display: assembling $file with qorv instead."
dir=$(dirname "$file")
base=$(basename "$file")
cd "$dir"
status=0
"$bin/qorv" -l -t "$base" || status=$?
stem=$(echo "${base%.*}" | tr 'A-Z' 'a-z')
if [ -f "$stem.lst" ]; then
  echo "---- $stem.lst ----"
  cat "$stem.lst"
fi
if [ -f "$stem.bin" ]; then
  echo "---- $stem.bin ----"
  od -A x -t x1z "$stem.bin"
fi
exit $status
