#!/usr/bin/env python3
"""Writes starting inputs for the fuzz targets from the golden cases.

case_seeds.py CASES_FOLDER OUT_FOLDER makes OUT_FOLDER/{source,records,cmdline}/: each case as
a bundle (its command line, main source and other input files), its record files (inputs and
expected outputs) for the record readers, and its command line for the command-line target.
"""
import hashlib
import pathlib
import re
import sys


def decode(text):
    out = bytearray()
    text = text.replace("\n", "")
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            e = text[i + 1]
            i += 2
            if e == "x":
                out.append(int(text[i:i + 2], 16))
                i += 2
            else:
                out += {"n": b"\n", "r": b"\r", "t": b"\t", "f": b"\f", "\\": b"\\"}.get(e, ("\\" + e).encode())
            continue
        out += c.encode("latin-1")
        i += 1
    return bytes(out)


def sections(text):
    """(args, [(kind, words, body bytes)]) of one case file."""
    args = "main.asm"
    result = []
    current = None
    for line in text.splitlines(keepends=True):
        if line.startswith("=== ") or line.startswith("--- "):
            current = [line[:3], line[4:].split(), ""]
            result.append(current)
        elif current is None:
            if line.startswith("args:"):
                args = line[5:].strip()
        else:
            current[2] += line
    out = []
    for kind, words, body in result:
        mode = words[-1] if len(words) > 1 else ""
        if mode == "esc":
            data = decode(body)
        elif mode == "hex":
            data = bytes.fromhex("".join(re.findall(r"[0-9A-Fa-f]{2}", body)))
        else:
            data = body.encode("latin-1")
        out.append((kind, words, mode, data))
    return args, out


def write(folder, data):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)


def main():
    cases, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    for case in sorted(cases.rglob("*.case")):
        args, parts = sections(case.read_text(encoding="latin-1"))
        bundle = b"args: " + args.encode() + b"\n"
        first = True
        for kind, words, mode, data in parts:
            if kind != "===" or mode == "dir":
                continue
            name = words[0]
            if name == "main.asm" and first:
                bundle += data
            else:
                bundle += (b"" if bundle.endswith(b"\n") else b"\n") + b"=== " + name.encode() + b"\n" + data
            first = False
        write(out / "source", bundle)
        write(out / "cmdline", "\n".join(args.split()).encode())
        for kind, words, mode, data in parts:
            if words and words[0] in ("file", "hex") and len(words) > 1:
                name = words[1]
            elif kind == "===" and words:
                name = words[0]
            else:
                continue
            if name.lower().endswith((".s19", ".hex")):
                write(out / "records", data)


if __name__ == "__main__":
    main()
