#!/usr/bin/env bash
# stress.sh [QORV] - qorv on the gen_stress.py workloads (symbols, macros, source) at a quarter,
# half and the full amount: median wall time, instructions executed (callgrind; steady on a
# noisy machine) and peak memory per amount. Flat cost per unit across amounts = linear growth.
# Full amounts: 100,000 names, 10,000 macro calls nested to the input stack's limit, 10 MB.
# Environment: RUNS=5 (hyperfine runs), COUNT=1 (0 skips the instruction counts),
# OUT (default bench/results/stress-DATE). Needs: hyperfine valgrind time python3
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
QORV=$(realpath "${1:-$HERE/../build/bin/qorv}")
RUNS=${RUNS:-5}
COUNT=${COUNT:-1}
OUT=${OUT:-$HERE/results/stress-$(date +%Y%m%d-%H%M%S)}
mkdir -p "$OUT"
echo "| workload | amount | median ms | us per unit | instructions per unit | peak MB |" | tee "$OUT/stress.md"
echo "|---|---|---|---|---|---|" | tee -a "$OUT/stress.md"
run() {  # kind, amount, units (how many units the amount is), the amount as shown
    local kind=$1 amount=$2 units=$3 shown=$4 d=$OUT/$1-$2
    python3 "$HERE/gen_stress.py" "$kind" "$amount" "$d"
    (cd "$d" && "$QORV" -q -omain.bin main.asm >qorv.log) || { echo "qorv failed on $d, see $d/qorv.log" >&2; exit 1; }
    (cd "$d" && hyperfine -N --style none --warmup 1 --runs "$RUNS" --export-json times.json \
        "$QORV -q -omain.bin main.asm") >"$d/hyperfine.log" 2>&1
    local ms ins="-" mb
    ms=$(python3 -c 'import json,sys; print("%.1f" % (json.load(open(sys.argv[1]))["results"][0]["median"] * 1e3))' "$d/times.json")
    if [ "$COUNT" = 1 ]; then
        (cd "$d" && valgrind --tool=callgrind --callgrind-out-file=callgrind.out "$QORV" -q -omain.bin main.asm) \
            >/dev/null 2>"$d/callgrind.log"
        ins=$(awk '/Collected :/ {print $NF}' "$d/callgrind.log")
        ins=$(python3 -c "print('{:,.0f}'.format($ins / $units))")
    fi
    mb=$( (cd "$d" && /usr/bin/time -f %M "$QORV" -q -omain.bin main.asm) 2>&1 >/dev/null | tail -1)
    python3 -c "print('| $kind | $shown | $ms | {:.2f} | $ins | {:.1f} |'.format($ms / $units * 1000, $mb / 1024))" \
        | tee -a "$OUT/stress.md"
}
# Units: a name, a macro call, a KB of source.
for n in 25000 50000 100000; do run symbols $n $n "$n names"; done
for n in 2500 5000 10000; do run macros $n $n "$n calls"; done
for mb in 2.5 5 10; do run source $mb "$(python3 -c "print(int($mb * 1024))")" "$mb MB"; done
echo "results: $OUT"
