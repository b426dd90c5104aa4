#!/usr/bin/env python3
"""Reads every #include "folder/..." of the project's own sources and checks it
against the layers: a folder may include its own files and the folders below
it, never one above. Prints each include that runs upwards and exits 1 when
there is one, so that a new upward include fails the test command.

The layers, from the top down:
  ui/, tools/          the stub's windows and the command-line tools
  extract/             the extraction loop, composing the two below
  archive/, output/    the format reader; the extraction target (paths,
                       files, times), which never sees the reader
  report/              message kinds, string ids, the reporter, the formatter
  decoder/, pathutil/  the model and coder; path utilities
  platform/            the seam to the operating system (and resources/, the
                       string table it loads texts from)
Tests, fuzz targets and benchmarks may include anything.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Which folders each folder may include (its own always). platform/win32 and
# platform/posix are reachable only from platform/ itself, ui/ and tools/
# (and the tests): the core sees platform/platform.h and platform/common/.
PLATFORM_NEUTRAL = {"platform", "platform/common"}
ALLOWED = {
    "platform/common": {"platform"},
    "platform/win32": {"platform", "platform/common", "pathutil", "resources"},
    "platform/posix": {"platform", "platform/common", "pathutil", "resources"},
    "platform": {"platform/common"},
    "pathutil": PLATFORM_NEUTRAL,
    "decoder": PLATFORM_NEUTRAL,
    "report": PLATFORM_NEUTRAL | {"pathutil", "resources"},
    "output": PLATFORM_NEUTRAL | {"pathutil", "report"},
    "archive": PLATFORM_NEUTRAL | {"pathutil", "report", "decoder"},
    "extract": PLATFORM_NEUTRAL | {"pathutil", "report", "decoder", "archive", "output"},
    "resources": set(),
    "ui": None,     # anything but tools/
    "tools": None,  # anything but ui/ (ui/portable/ is the stub's own logic)
}
NEVER = {"ui": {"tools"}, "tools": {"ui"}}
FREE = {"tests", "fuzz", "bench", "build", "cmake", "scripts", "docs", "samples", ".git"}

# Includes across the layers that are let through for now, each named so
# that none comes back unnoticed once gone and no new one joins them. Empty:
# every include follows the table.
KNOWN = set()

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(relative):
    parts = relative.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    if parts[0] == "ui" and len(parts) > 2 and parts[1] == "portable":
        return "ui"
    return parts[0]


def main():
    problems = []
    used_known = set()
    for folder, dirs, files in os.walk(ROOT):
        relative_folder = os.path.relpath(folder, ROOT)
        top = relative_folder.split(os.sep)[0]
        if top in FREE or relative_folder == ".":
            dirs[:] = [d for d in dirs if d not in FREE] if relative_folder == "." else dirs
            continue
        for name in files:
            if not name.endswith((".h", ".cpp", ".rc")):
                continue
            path = os.path.join(relative_folder, name).replace(os.sep, "/")
            source = layer_of(path)
            with open(os.path.join(ROOT, path), encoding="latin-1") as f:
                text = f.read()
            for target in INCLUDE.findall(text):
                if "/" not in target:
                    continue
                wanted = layer_of(target)
                if wanted == source:
                    continue
                allowed = ALLOWED.get(source, set())
                ok = (wanted not in NEVER.get(source, set())) if allowed is None else wanted in allowed
                if ok:
                    continue
                if (path, target) in KNOWN:
                    used_known.add((path, target))
                    continue
                problems.append(f"{path}: includes {target} ({source}/ must not include {wanted}/)")
    for path, target in sorted(KNOWN - used_known):
        problems.append(f"{path} no longer includes {target}: take it off the known list")
    for line in problems:
        print(line)
    print(f"layers: {len(problems)} problem(s), {len(used_known)} known upward include(s) left")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
