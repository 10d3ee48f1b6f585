#!/usr/bin/env python3
"""Speed of kerbo beside toga2, glaurung and phalanx, measured in one run on the same positions.

Every engine searches every position to the same fixed depth from a cleared table;
the engines take turns position by position, all pinned to the same one core, so that
a change in the machine's load falls on all of them alike. The time of a search is the
processor time the engine's process spent on it (read from the system, not the engine's
own report), so that other work on the machine does not count. Each run is repeated;
the medians over the runs are printed with their spread (lowest and highest run), and
the ratios of kerbo to each other engine, computed run by run:
  nodes per CPU-second = the engine's own node count / processor time of its searches
  time to depth        = processor time of its searches

    bench/compare_engines.py [--depth 7] [--runs 5] [--cpu N] [--kerbo build/release/kerbo]

The positions are those of bench/signature.txt (positions without moves left out).
toga2, glaurung and phalanx are Debian packages; they are installed when missing.
"""

import argparse
import os
import re
import select
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
SEARCH_TIMEOUT_S = 600


# The engines run here: phalanx writes a file of the positions it searched into its
# working folder, which must not be the source tree.
WORK = os.path.join(SOURCE, "build", "compare")


def install_missing(packages):
    subprocess.run([os.path.join(SOURCE, "tools", "install-deps.sh")] + packages, check=True)


def program(name):
    found = shutil.which(name)
    if found:
        return found
    if os.path.exists("/usr/games/" + name):
        return "/usr/games/" + name
    sys.exit("cannot find " + name)


def read_positions(path):
    """The FENs of a benchmark results file, or of a plain file of FEN lines."""
    fens = []
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            m = re.match(r"(\d+)\) (\d+) (\d+) \S+ \(fen\)(.*)", line)
            if m:
                if int(m.group(3)) == 0:  # no move to search, or mated at once
                    continue
                fens.append(m.group(4).strip())
            elif line.strip():
                fens.append(line.strip())
    return fens


# The core every engine runs on (None: wherever the system puts it).
PINNED_CPU = None
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def process_cpu_seconds(pid):
    """Processor time of every thread of a process: nanoseconds from schedstat where the
    system keeps it, else user and system ticks."""
    total = 0
    try:
        for task in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
        return total / 1e9
    except (OSError, ValueError, IndexError):
        pass
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def pin():
    if PINNED_CPU is not None:
        os.sched_setaffinity(0, {PINNED_CPU})


class Engine:
    """One engine process, spoken to line by line."""

    def __init__(self, name, argv):
        self.name = name
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1, cwd=WORK,
                                     preexec_fn=pin)
        self.buffer = ""

    def cpu_seconds(self):
        return process_cpu_seconds(self.proc.pid)

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def line(self, timeout_s=SEARCH_TIMEOUT_S):
        deadline = time.monotonic() + timeout_s
        fd = self.proc.stdout.fileno()
        while "\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError(self.name + " gave no answer")
            ready, _, _ = select.select([fd], [], [], left)
            if ready:
                chunk = os.read(fd, 65536).decode(errors="replace")
                if not chunk:
                    raise EOFError(self.name + " ended")
                self.buffer += chunk
        text, self.buffer = self.buffer.split("\n", 1)
        return text.rstrip("\r")

    def wait_for(self, predicate):
        lines = []
        while True:
            text = self.line()
            lines.append(text)
            if predicate(text):
                return lines

    def close(self):
        try:
            self.send("quit")
            self.proc.wait(timeout=5)
        except Exception:
            self.proc.kill()


class UciEngine(Engine):
    def __init__(self, name, argv, hash_mb, options=()):
        super().__init__(name, argv)
        self.send("uci")
        self.wait_for(lambda t: t == "uciok")
        self.send("setoption name Hash value %d" % hash_mb)
        for option in options:
            self.send(option)

    def search(self, fen, depth):
        self.send("ucinewgame")
        self.send("setoption name Clear Hash")
        self.send("position fen " + fen)
        self.send("isready")
        self.wait_for(lambda t: t == "readyok")
        start = self.cpu_seconds()
        self.send("go depth %d" % depth)
        lines = self.wait_for(lambda t: t.startswith("bestmove"))
        seconds = self.cpu_seconds() - start
        nodes = 0
        for text in lines:
            m = re.search(r"\bnodes (\d+)", text)
            if m:
                nodes = int(m.group(1))
        return nodes, seconds


class Phalanx(Engine):
    """phalanx's console mode: a FEN line searches that position and reports it."""

    RESULT = re.compile(r"Depth=\d+, Value=-?\d+, Time=[\d.]+, Last turn=[\d.]+, Nodes=(\d+)")

    def __init__(self, argv, hash_mb):
        super().__init__("phalanx", argv + ["-x-", "-b-", "-l-", "-o-", "-p-", "-t", str(hash_mb * 1024)])
        self.send("post")
        self.wait_for(lambda t: t.startswith("post"))

    def search(self, fen, depth):
        self.send("depth %d" % depth)
        self.wait_for(lambda t: t.startswith("search depth"))
        start = self.cpu_seconds()
        self.send(fen)
        lines = self.wait_for(lambda t: self.RESULT.search(t) is not None)
        seconds = self.cpu_seconds() - start
        return int(self.RESULT.search(lines[-1]).group(1)), seconds


def spread(values, fmt):
    """median (lowest .. highest)"""
    return (fmt + " (" + fmt + " .. " + fmt + ")") % (statistics.median(values), min(values), max(values))


def main():
    global PINNED_CPU
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--depth", type=int, default=7)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--hash", type=int, default=64, help="table size of every engine, MB")
    parser.add_argument("--kerbo", default=os.path.join(SOURCE, "build", "release", "kerbo"))
    parser.add_argument("--positions", default=os.path.join(HERE, "signature.txt"))
    parser.add_argument("--engines", default="kerbo,toga2,glaurung,phalanx",
                        help="engines by name; a path names another kerbo program beside the first")
    parser.add_argument("--cpu", type=int, default=max(os.sched_getaffinity(0)),
                        help="the core every engine is pinned to (-1: not pinned)")
    parser.add_argument("--table", action="store_true", help="print the medians of every position")
    args = parser.parse_args()

    PINNED_CPU = args.cpu if args.cpu >= 0 else None
    args.kerbo = os.path.abspath(args.kerbo)  # the engines run in WORK
    names = args.engines.split(",")
    install_missing([n for n in names if n != "kerbo" and "/" not in n])
    if "kerbo" in names and not os.access(args.kerbo, os.X_OK):
        sys.exit("no kerbo at %s (cmake --preset release && cmake --build --preset release)" % args.kerbo)
    os.makedirs(WORK, exist_ok=True)
    fens = read_positions(args.positions)
    if not fens:
        sys.exit("no positions in " + args.positions)

    def start(name):
        if name == "kerbo":
            return UciEngine("kerbo", [args.kerbo], args.hash, ["setoption name OwnBook value false"])
        if name in ("toga2", "glaurung"):
            return UciEngine(name, [program(name)], args.hash,
                             ["setoption name OwnBook value false", "setoption name Threads value 1"])
        if name == "phalanx":
            return Phalanx([program("phalanx")], args.hash)
        if "/" in name:  # another kerbo program, to compare two builds on the same run
            return UciEngine(name, [os.path.abspath(name)], args.hash, ["setoption name OwnBook value false"])
        sys.exit("unknown engine " + name)

    print("%d positions, depth %d, %d runs, %d MB tables, %s" % (
        len(fens), args.depth, args.runs, args.hash,
        "pinned to core %d" % PINNED_CPU if PINNED_CPU is not None else "not pinned"), flush=True)
    # results[name][run][position] = (nodes, CPU seconds)
    results = {name: [] for name in names}
    for run in range(args.runs):
        engines = [start(name) for name in names]
        try:
            for engine in engines:  # first-search costs (table set-up, page faults) fall here
                engine.search(fens[0], 1)
            for name in names:
                results[name].append([])
            for fen in fens:
                for engine in engines:
                    results[engine.name][run].append(engine.search(fen, args.depth))
        finally:
            for engine in engines:
                engine.close()
        summary = "  ".join("%s %.0f n/s" % (n, sum(k for k, _ in results[n][run]) /
                                              max(sum(s for _, s in results[n][run]), 1e-9)) for n in names)
        print("run %d: %s" % (run + 1, summary), flush=True)

    if args.table:
        print("\n%-4s" % "pos" + "".join("%26s" % n for n in names))
        for i in range(len(fens)):
            row = "%-4d" % (i + 1)
            for n in names:
                nodes = statistics.median(results[n][r][i][0] for r in range(args.runs))
                ms = statistics.median(results[n][r][i][1] for r in range(args.runs)) * 1000
                row += "%12d n %9.1f ms" % (nodes, ms)
            print(row)

    times = {n: [sum(s for _, s in results[n][r]) for r in range(args.runs)] for n in names}
    rates = {n: [sum(k for k, _ in results[n][r]) / max(times[n][r], 1e-9) for r in range(args.runs)]
             for n in names}
    print("\nmedian (lowest .. highest) of %d runs:" % args.runs)
    print("%-10s %38s %32s %12s" % ("engine", "nodes per CPU-second", "CPU time to depth, s", "nodes"))
    for n in names:
        print("%-10s %38s %32s %12d" % (n, spread(rates[n], "%.0f"), spread(times[n], "%.3f"),
                                         sum(k for k, _ in results[n][0])))
    for ours in [n for n in names if n == "kerbo" or "/" in n]:
        for n in names:
            if n == ours:
                continue
            rate_ratio = [rates[ours][r] / rates[n][r] for r in range(args.runs)]
            time_ratio = [times[ours][r] / times[n][r] for r in range(args.runs)]
            print("%s / %-8s nodes/s ratio %s, time-to-depth ratio %s" % (
                ours, n, spread(rate_ratio, "%.3f"), spread(time_ratio, "%.3f")))


if __name__ == "__main__":
    main()
