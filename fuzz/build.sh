#!/usr/bin/env bash
# Builds the fuzz programs with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz/ (assembler and fuzz targets only), beside and independent of the normal build.
# Needs: apt-get install -y clang libclang-rt-dev
set -euo pipefail
cd "$(dirname "$0")/.."
SAN="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_EDITOR=OFF -DQORV_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$SAN -fsanitize=fuzzer-no-link" -DCMAKE_EXE_LINKER_FLAGS="$SAN" >/dev/null
cmake --build build-fuzz --target fuzz_source fuzz_records fuzz_cmdline
