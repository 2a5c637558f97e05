#!/usr/bin/env bash
# peers.sh [QORV] - qorv against the peer assemblers on the shared benchmark programs, then
# qorv's ratio to the fastest peer per size. QORV defaults to build/bin/qorv (a Release build).
# Environment: BENCH_PEERS (default /work/shared/bench/bench_peers.sh), and everything that
# script takes (SIZES, RUNS, WARMUP, MEM_SIZE, OUT). OUT defaults to bench/results/peers-DATE.
# Needs: apt-get install -y hyperfine 64tass acme cc65 dasm xa65 time python3
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
QORV=${1:-$HERE/../build/bin/qorv}
BENCH_PEERS=${BENCH_PEERS:-/work/shared/bench/bench_peers.sh}
if [ ! -x "$BENCH_PEERS" ]; then
    echo "peer benchmark not found: $BENCH_PEERS (set BENCH_PEERS)" >&2
    exit 2
fi
export OUT=${OUT:-$HERE/results/peers-$(date +%Y%m%d-%H%M%S)}
mkdir -p "$OUT"
"$BENCH_PEERS" "$QORV"
status=$?
python3 "$HERE/ratios.py" "$OUT" | tee "$OUT/ratios.md"
exit $status
