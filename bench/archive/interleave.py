#!/usr/bin/env python3
"""Times several commands in interleaved rounds (a shuffled order each round)
and prints each one's median and minimum wall time and its speed relative
to the first command, from the medians and from the faster halves, and the
median of the round-by-round ratios of processor time. On a shared virtual
machine whose speed drifts over minutes, interleaving keeps the drift out of
the ratios that hyperfine's one-command-after-another runs would pick up.

Usage: interleave.py ROUNDS PREPARE NAME=COMMAND [NAME=COMMAND ...]
PREPARE runs (through the shell) before every timed command."""
import os
import random
import statistics
import subprocess
import sys
import time


def faster_half(times):
    """Mean of the faster half of the runs. This machine switches between a
    fast and a slow state for whole runs at a time; the faster half compares
    the commands in the same state, where the median may fall on the step
    between the two."""
    ordered = sorted(times)
    return statistics.mean(ordered[:max(1, len(ordered) // 2)])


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
    base_fast = faster_half(walls[first])
    for name, _ in commands:
        median = statistics.median(walls[name])
        fast = faster_half(walls[name])
        print(f"{name:16s} median {median * 1e3:7.1f} ms  min {min(walls[name]) * 1e3:7.1f} ms  "
              f"cpu {statistics.median(cpu[name]) * 1e3:7.1f} ms  speed vs {first}: {base / median:.2f}x "
              f"(faster half {base_fast / fast:.2f}x)")
        if os.environ.get("INTERLEAVE_ALL"):
            print("    " + " ".join(f"{t * 1e3:.0f}" for t in sorted(walls[name])))
    # The same round's runs follow each other within seconds, where the
    # machine's state has rarely changed: the ratio of their processor times,
    # taken round by round, is much less scattered than the ratio of two
    # medians over the whole run.
    for name, _ in commands[1:]:
        ratios = sorted(a / b for a, b in zip(cpu[first], cpu[name]))
        quarter = len(ratios) // 4
        print(f"{name:16s} cpu speed vs {first}, round by round: median {statistics.median(ratios):.3f}x "
              f"(middle half {ratios[quarter]:.3f}x to {ratios[len(ratios) - 1 - quarter]:.3f}x)")


if __name__ == "__main__":
    main()
