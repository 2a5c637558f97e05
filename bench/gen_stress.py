#!/usr/bin/env python3
"""Generates qorv-only workloads that stress one part of the assembler each.

  gen_stress.py symbols N  DIR   N names (half equates, half labels) in shuffled order, and
                                 references to them; the symbol table
  gen_stress.py macros  N  DIR   N macro calls, each nesting to the input stack's limit (main
                                 file + include file + 18 macro frames = 20), spread over
                                 include files of 100 calls each; macro expansion and includes
  gen_stress.py source  MB DIR   a source of MB megabytes of typical lines (comments, equates,
                                 counters, conditional blocks, a little code); reading and parsing
  gen_stress.py program N  DIR   N routines of ordinary code: equates, macros with arguments,
                                 every addressing mode, branches and calls both ways, data
                                 tables, conditional blocks; the mix the build's profile trains on

Each writes DIR/main.asm (and DIR/inc/*.asm) that assembles without errors with
`qorv -q -oDIR/main.bin DIR/main.asm`; the output is the same on every run (fixed seed).
"""
import os
import random
import sys

ORG = 0x1000
STACK_LIMIT = 20  # frames on the input stack: files and macro expansions together


def symbols(n, out):
    rng = random.Random(13)
    equates = [f"e{i:06d}" for i in range(n // 2)]
    labels = [f"l{i:06d}" for i in range(n - n // 2)]
    rng.shuffle(equates)
    rng.shuffle(labels)
    lines = [f"; {n} names", f" org ${ORG:04X}", " jmp start"]
    for i, name in enumerate(equates):
        lines.append(f"{name} equ ${ORG + (i * 7) % 0xE000:04X}")
    # Labels share addresses: a byte every 16 labels keeps the image small.
    for i, name in enumerate(labels):
        lines.append(name)
        if i % 16 == 15:
            lines.append(" nop")
    lines.append("start")
    # Absolute references, to names defined before and after (forward references in pass 1).
    for _ in range(min(n // 10, 10000)):
        pool = equates if rng.random() < 0.5 else labels
        lines.append(f" lda {rng.choice(pool)}")
    lines.append(" rts")
    write(out, "main.asm", lines)


def macros(n, out):
    depth = STACK_LIMIT - 2  # the main file and one include file are below the expansions
    definitions = []
    for level in range(1, depth + 1):
        definitions.append(f"m{level:02d} macro v")
        definitions.append(f" db v" if level == depth else f" m{level + 1:02d} v")
        definitions.append(" endm")
    write(out, "inc/macros.asm", definitions)
    lines = [f"; {n} macro calls", f" org ${ORG:04X}", ' include "inc/macros.asm"']
    per_file = 100
    for f in range((n + per_file - 1) // per_file):
        calls = [f" m01 {(f * per_file + i) % 256}" for i in range(min(per_file, n - f * per_file))]
        write(out, f"inc/calls{f:04d}.asm", calls)
        lines.append(f' include "inc/calls{f:04d}.asm"')
    write(out, "main.asm", lines)


def source(mb, out):
    rng = random.Random(13)
    target = int(mb * 1024 * 1024)
    lines = [f"; about {mb} MB of source", f" org ${ORG:04X}", "count set 0"]
    size = 0
    chunk = 0
    mnemonics = ["lda", "ldx", "ldy", "sta", "stx", "sty", "adc", "sbc", "cmp", "and", "ora", "eor"]
    while size < target:
        block = [
            f"; chunk {chunk}: {'-' * rng.randint(10, 60)}",
            f"k{chunk:06d} equ ${rng.randint(0x1000, 0xFFFF):04X}  ; a constant",
            "count set count+1",
            "",
            " if 0",
            f" {rng.choice(mnemonics)} k{chunk:06d},x",
            f" db {rng.randint(0, 255)},{rng.randint(0, 255)},'text'",
            " endif",
            " if count&1",
            f"c{chunk:06d} inx",  # one byte of code on every second chunk
            " else",
            " ;",
            " endif",
        ]
        chunk += 1
        lines.extend(block)
        size += sum(len(line) + 1 for line in block)
    lines.append(" rts")
    write(out, "main.asm", lines)


def program(n, out):
    rng = random.Random(13)
    lines = [f"; {n} routines", "zpbase equ $10", "screen equ $0C00", "flag equ 1",
             "pokew macro p1,p2", " lda #lo p2", " sta p1", " lda #hi p2", " sta p1+1", " endm",
             "addb macro p1,p2", " clc", " lda p1", " adc #p2", " sta p1", " endm",
             "", f" org ${ORG:04X}", " jmp r00000"]
    loads = ["lda", "adc", "sbc", "cmp", "and", "ora", "eor"]
    for r in range(n):
        zp, ab, name = f"z{r:05d}", f"a{r:05d}", f"r{r:05d}"
        callee = f"r{rng.randrange(n):05d}"
        lines += [
            f"; routine {r}: {rng.choice(['draw', 'move', 'scan', 'play', 'copy'])} the {rng.choice(['table', 'sprite', 'voice', 'row'])}",
            f"{zp} equ zpbase+{r % 200}",
            f"{ab} equ ${rng.randint(0x2000, 0xBFFF):04X}",
            "",
            f"{name} ldx #{rng.randint(0, 255)}",
            f"l{r:05d} lda {ab},x",
            f" {rng.choice(loads)} ({zp}),y",
            f" sta screen+{rng.randint(0, 999)},x",
            f" {rng.choice(loads)} {zp}",
            f" {rng.choice(loads)} #{rng.randint(0, 255)}  ; a constant",
            " dex",
            f" bne l{r:05d}",
            f" pokew {zp},{ab}+{rng.randint(0, 99)}",
            f" addb {zp},{rng.randint(1, 9)}",
            " if flag",
            f" jsr {callee}",
            " else",
            f" jmp ({ab})",
            " endif",
            f" lda t{r:05d},y",
            f" beq d{r:05d}",
            f" inc {ab}",
            f" asl {zp}",
            f"d{r:05d} rts",
            f"t{r:05d} db {rng.randint(0, 255)},{zp},\"x{r}\",0",
            f" dw {name},{ab}+1",
        ]
    write(out, "main.asm", lines)


def write(folder, name, lines):
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("symbols", "macros", "source", "program"):
        sys.exit(__doc__)
    kind, amount, out = sys.argv[1], sys.argv[2], sys.argv[3]
    {"symbols": lambda: symbols(int(amount), out), "macros": lambda: macros(int(amount), out),
     "source": lambda: source(float(amount), out), "program": lambda: program(int(amount), out)}[kind]()


if __name__ == "__main__":
    main()
