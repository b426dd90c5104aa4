#!/usr/bin/env python3
"""Times several commands in interleaved rounds (a shuffled order each round)
and prints each one's median and minimum wall time and its median speed
relative to the first command. On a shared virtual machine whose speed drifts
over minutes, interleaving keeps the drift out of the ratios that hyperfine's
one-command-after-another runs would pick up.

Usage: interleave.py ROUNDS PREPARE NAME=COMMAND [NAME=COMMAND ...]
PREPARE runs (through the shell) before every timed command."""
import os
import random
import statistics
import subprocess
import sys
import time


def main():
    rounds, prepare = int(sys.argv[1]), sys.argv[2]
    commands = [arg.split("=", 1) for arg in sys.argv[3:]]
    walls = {name: [] for name, _ in commands}
    cpu = {name: [] for name, _ in commands}
    for _ in range(rounds):
        order = commands[:]
        random.shuffle(order)
        for name, command in order:
            subprocess.run(prepare, shell=True, check=True)
            start = time.perf_counter()
            process = subprocess.Popen(command, shell=True, stdout=subprocess.DEVNULL)
            _, status, usage = os.wait4(process.pid, 0)
            walls[name].append(time.perf_counter() - start)
            cpu[name].append(usage.ru_utime + usage.ru_stime)
            if status != 0:
                sys.exit(f"{name} failed with status {status}")
    first = commands[0][0]
    base = statistics.median(walls[first])
    for name, _ in commands:
        median = statistics.median(walls[name])
        print(f"{name:16s} median {median * 1e3:7.1f} ms  min {min(walls[name]) * 1e3:7.1f} ms  "
              f"cpu {statistics.median(cpu[name]) * 1e3:7.1f} ms  speed vs {first}: {base / median:.2f}x")
        if os.environ.get("INTERLEAVE_ALL"):
            print("    " + " ".join(f"{t * 1e3:.0f}" for t in sorted(walls[name])))


if __name__ == "__main__":
    main()
