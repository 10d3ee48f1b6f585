#!/usr/bin/env python3
"""What a fuzzing campaign reached in length: for each target of a working corpus
(build/fuzz/corpus/<target> by default), the inputs the fuzzer kept (its seeds left out),
the longest, those over 4096 bytes, and those that hold a line, word or file past its
reader's limit, read as the harness hands the input on (tests/fuzz/*_entries.h).

    tests/fuzz/long_inputs.py [CORPUS_FOLDER] [TARGET...]
"""
import re
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent


def lines(data):
    return data.split(b"\n")


def words(data):
    return re.split(rb"[ \t\n\v\f\r]+", data)


def raw_stream(data):
    """The bytes the raw_input harness feeds: from byte 3 on, 0xFF n c is c 64 * (n + 1) times."""
    out = bytearray()
    i = 3
    while i < len(data) and len(out) < 200000:
        if data[i] != 0xFF:
            out.append(data[i])
        elif i + 2 < len(data):
            out += bytes([data[i + 2]]) * (64 * (data[i + 1] + 1))
            i += 2
        i += 1
    return bytes(out)


def raw_input_past(data):
    longest = 4095 if data and data[0] & 1 else 16383  # the xboard form, else the UCI one
    return any(len(line) > longest for line in lines(raw_stream(data)))


# Each target: what of an input is past its reader's limit (the harness's own cap first).
PAST = {
    "commands": lambda d: any(len(line) > 16383 for line in lines(d[:60000])),
    "raw_input": raw_input_past,
    "console_words": lambda d: any(len(w) > 1023 for w in words(d[:60000])),
    "game_file": lambda d: any(len(line) > 511 for line in lines(d[:65536])),
    "settings": lambda d: len(d[:69632]) > 64 * 1024,
    "xboard_commands": lambda d: any(len(line) > 4095 for line in lines(d[:8192])),
}


def seeds_of(target):
    """The seeds of the target (tests/fuzz/targets.txt names their folder)."""
    for row in (HERE / "targets.txt").read_text().splitlines():
        words = row.split()
        if words and words[0] == target:
            return {f.read_bytes() for f in (HERE / "corpus" / words[2]).iterdir() if f.is_file()}
    return set()


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else HERE.parents[1] / "build/fuzz/corpus"
    targets = sys.argv[2:] or sorted(PAST)
    print(f"{'target':16} {'inputs':>7} {'longest':>8} {'>4096 B':>8} {'past limit':>10}")
    for target in targets:
        files = [f for f in (folder / target).iterdir() if f.is_file()] if (folder / target).is_dir() else []
        seeds = seeds_of(target)
        inputs = [d for d in (f.read_bytes() for f in files) if d not in seeds]
        if not inputs:
            print(f"{target:16} {'-':>7}")
            continue
        longest = max(len(d) for d in inputs)
        over = sum(len(d) > 4096 for d in inputs)
        past = sum(PAST[target](d) for d in inputs)
        print(f"{target:16} {len(inputs):7} {longest:8} {over:8} {past:10}")


if __name__ == "__main__":
    main()
