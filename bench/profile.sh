#!/usr/bin/env bash
# profile.sh [QORV] - where qorv spends its instructions: callgrind on the shared benchmark's
# `max` and `stress` programs and on the three gen_stress.py workloads at full amount. Writes
# OUT/NAME.self.txt (functions by their own instructions) and OUT/NAME.inclusive.txt, and
# prints each workload's total and top 15 own costs. Build QORV with symbols for readable
# names (a RelWithDebInfo build; a Release build shows them too, only less inlined detail).
# Environment: GEN_BENCH (default /work/shared/bench/gen_bench.py), OUT (default
# bench/results/profile-DATE), TOP=15. Needs: valgrind python3
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
QORV=$(realpath "${1:-$HERE/../build/bin/qorv}")
GEN_BENCH=${GEN_BENCH:-/work/shared/bench/gen_bench.py}
OUT=${OUT:-$HERE/results/profile-$(date +%Y%m%d-%H%M%S)}
TOP=${TOP:-15}
mkdir -p "$OUT"
workloads=()
for size in max stress; do
    if [ -f "$GEN_BENCH" ]; then
        mkdir -p "$OUT/$size"
        python3 "$GEN_BENCH" --size "$size" --dialect qorv --output "$OUT/$size/main.asm" >/dev/null
        workloads+=("$size")
    fi
done
python3 "$HERE/gen_stress.py" symbols 100000 "$OUT/symbols"
python3 "$HERE/gen_stress.py" macros 10000 "$OUT/macros"
python3 "$HERE/gen_stress.py" source 10 "$OUT/source"
workloads+=(symbols macros source)
for w in "${workloads[@]}"; do
    (cd "$OUT/$w" && valgrind --tool=callgrind --callgrind-out-file=callgrind.out "$QORV" -q -omain.bin main.asm) \
        >/dev/null 2>"$OUT/$w/callgrind.log"
    callgrind_annotate --inclusive=no "$OUT/$w/callgrind.out" > "$OUT/$w.self.txt"
    callgrind_annotate --inclusive=yes "$OUT/$w/callgrind.out" > "$OUT/$w.inclusive.txt"
    echo "== $w: $(awk '/Collected :/ {print $NF}' "$OUT/$w/callgrind.log") instructions; own cost, top $TOP:"
    python3 - "$OUT/$w.self.txt" "$TOP" <<'PY'
import re, sys
rows = [l for l in open(sys.argv[1]) if re.match(r" *[0-9,]+ \([ 0-9.]+%\)", l) and "PROGRAM TOTALS" not in l]
for line in rows[: int(sys.argv[2])]:
    cost, pct, where = re.match(r" *([0-9,]+) \( *([0-9.]+)%\) +(.*)", line).groups()
    where = re.sub(r" \[[^]]*\]$", "", where.strip()).split(":", 1)[-1]
    where = re.sub(r"std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string", where)
    print(f"{pct:>6}%  {cost:>15}  {where[:110]}")
PY
done
echo "results: $OUT"
