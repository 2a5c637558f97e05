#!/usr/bin/env python3
"""ratios.py OUT - qorv's median over the fastest peer's, per size, from a bench_peers.sh run
(ratios stay comparable across runs on a noisy machine; absolute times do not)."""
import json
import os
import sys

out = sys.argv[1]
sizes = [s for s in ("small", "medium", "max", "big", "stress") if os.path.exists(os.path.join(out, s, "times.json"))]
print("| size | lines | fastest peer | qorv / fastest peer | qorv / cat |")
print("|---|---|---|---|---|")
for s in sizes:
    meta = json.load(open(os.path.join(out, s, "meta.json")))
    med = {r["command"]: r["median"] for r in json.load(open(os.path.join(out, s, "times.json")))["results"]}
    peers = {t: v for t, v in med.items() if t not in ("qorv", "cat", "wc -l")}
    if "qorv" not in med or not peers:
        continue
    fastest = min(peers, key=peers.get)
    print(f"| {s} | {meta['lines']['qorv']:,} | {fastest} | {med['qorv'] / peers[fastest]:.2f}x | "
          f"{med['qorv'] / med['cat']:.1f}x |")
memory = os.path.join(out, "memory.tsv")
if os.path.exists(memory):
    rss = dict(line.split("\t") for line in open(memory).read().split("\n") if "\t" in line)
    rss = {k: int(v) for k, v in rss.items() if v.strip()}
    peers = {k: v for k, v in rss.items() if k not in ("qorv", "cat", "ld65")}
    if "qorv" in rss and peers:
        least = min(peers, key=peers.get)
        print(f"\npeak memory: qorv {rss['qorv'] / rss[least]:.1f}x {least}'s (the least of the peers)")
