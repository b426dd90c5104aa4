#!/usr/bin/env python3
"""The man pages against the tools' --help: every option that --help lists
is described in the man page, every option the man page describes is one
that --help lists, and both give the same exit codes. The man pages are
written by hand; this is what keeps them in step when an option comes or
goes.

usage: man_pages.py MANDIR TOOL...   (the built mrvpack, mrvx)
"""
import os
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])(--?[A-Za-z0-9][A-Za-z0-9-]*(?:=[a-z]+)?)")


def help_facts(tool):
    text = subprocess.run([tool, "--help"], capture_output=True, text=True, check=True).stdout
    options = set()
    for line in text.splitlines():
        if not line.startswith("  -"):
            continue
        # The option column ends at the first gap of two blanks.
        column = re.split(r"\s{2,}", line.strip(), maxsplit=1)[0]
        for option in OPTION.findall(column):
            options.add(option.split("=")[0] if option.startswith("--sfx") else option)
    codes = set(re.findall(r"(?<![\w-])(\d+) [a-z(]", text.split("Exit codes:", 1)[1]))
    return options, codes


def man_facts(page):
    text = open(page, encoding="utf-8").read().replace("\\-", "-")
    options = set()
    headings = text.split("\n.SH ")
    codes = set()
    for section in headings:
        title = section.split("\n", 1)[0]
        lines = section.splitlines()
        for i, line in enumerate(lines):
            if i == 0 or lines[i - 1] != ".TP":
                continue
            if title == "EXIT STATUS":
                codes.update(re.findall(r"^\.B (\d+)$", line))
            elif title == "OPTIONS":
                for option in OPTION.findall(re.sub(r"\\f[BIRP]", "", line)):
                    options.add(option.split("=")[0] if option.startswith("--sfx") else option)
    return options, codes


def main():
    mandir, tools = sys.argv[1], sys.argv[2:]
    problems = []
    for tool in tools:
        name = os.path.basename(tool)
        page = os.path.join(mandir, name + ".1.in")
        help_options, help_codes = help_facts(tool)
        man_options, man_codes = man_facts(page)
        if not help_options or not man_options or not help_codes:
            problems.append(f"{name}: nothing read (help {len(help_options)}, man {len(man_options)})")
        for option in sorted(help_options - man_options):
            problems.append(f"{name}: --help lists {option}, the man page does not describe it")
        for option in sorted(man_options - help_options):
            problems.append(f"{name}: the man page describes {option}, --help does not list it")
        if help_codes != man_codes:
            problems.append(f"{name}: exit codes {sorted(help_codes)} in --help, {sorted(man_codes)} in the man page")
        print(f"{name}: {len(help_options)} options, exit codes {' '.join(sorted(help_codes, key=int))}")
    for problem in problems:
        print("FAIL:", problem)
    if problems:
        return 1
    print("PASS (man pages)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
