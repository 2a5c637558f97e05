#!/usr/bin/env bash
# run.sh TARGET SECONDS - fuzzes one target (source, records or cmdline) at the lowest CPU
# priority, starting from the golden cases and the kept seeds. Findings go to
# build-fuzz/artifacts/, new inputs to build-fuzz/corpus/TARGET/, the log and the CPU time used
# to build-fuzz/logs/. Inputs up to 64 KB; a run over 5 s or 1 GB counts as a finding.
# Build first with fuzz/build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
target=$1
seconds=$2
root=$PWD/build-fuzz
mkdir -p "$root/corpus/$target" "$root/artifacts" "$root/logs" "fuzz/seeds/$target"
python3 fuzz/case_seeds.py tests/asm/cases "$root/cases"
extra=()
[ "$target" = source ] && extra+=(-dict="$PWD/fuzz/qorv.dict")
/usr/bin/time -o "$root/logs/$target.time" -a -f "$target: %e s wall, %U s user, %S s system" \
  nice -n 19 "$root/fuzz/fuzz_$target" -max_len=65536 -len_control=0 -timeout=5 -rss_limit_mb=1024 -malloc_limit_mb=512 \
    -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -max_total_time="$seconds" \
    -artifact_prefix="$root/artifacts/$target-" "${extra[@]}" \
    "$root/corpus/$target" "$root/cases/$target" "$PWD/fuzz/seeds/$target" \
    >>"$root/logs/$target.log" 2>&1 </dev/null
