#!/usr/bin/env python3
"""Counts the results of every test run into one line: 'N passed, M failed'.

Each build folder holds ctest's JUnit report (ctest-junit.xml) and, for the
GoogleTest programs, their own XML reports under test-results/. A ctest test
that wrote a GoogleTest report counts as its test cases; any other ctest test
(a GUI scenario, a script) counts as one. A GoogleTest program that crashed
or never ran (a 32-bit program under a Wine without 32-bit support exits
without output) wrote no report, so it counts as one failure through ctest.
"""
import os
import sys
import xml.etree.ElementTree as ET


def gtest_counts(path):
    root = ET.parse(path).getroot()
    passed = failed = 0
    failures = []
    for case in root.iter("testcase"):
        if case.get("status", "run") != "run" or case.get("result") == "skipped":
            continue
        if case.find("failure") is not None:
            failed += 1
            failures.append(f"{case.get('classname')}.{case.get('name')}")
        else:
            passed += 1
    return passed, failed, failures


def main(build_dirs):
    total_passed = total_failed = 0
    for build in build_dirs:
        junit = os.path.join(build, "ctest-junit.xml")
        if not os.path.exists(junit):
            print(f"{build}: no ctest report", file=sys.stderr)
            total_failed += 1
            continue
        passed = failed = 0
        for case in ET.parse(junit).getroot().iter("testcase"):
            name = case.get("name")
            ctest_failed = case.get("status") == "fail" or case.find("failure") is not None
            report = os.path.join(build, "test-results", f"{name}.xml")
            if os.path.exists(report):
                p, f, names = gtest_counts(report)
                if ctest_failed and f == 0:
                    f = 1  # the program failed after writing its report
                    names = [name + " (program failed)"]
                passed += p
                failed += f
                for n in names:
                    print(f"FAILED {os.path.basename(build)}: {n}")
            elif case.get("status") == "notrun" or case.get("status") == "disabled":
                failed += 1
                print(f"FAILED {os.path.basename(build)}: {name} (not run)")
            elif ctest_failed:
                failed += 1
                print(f"FAILED {os.path.basename(build)}: {name}")
            else:
                passed += 1
        print(f"{os.path.basename(build)}: {passed} passed, {failed} failed")
        total_passed += passed
        total_failed += failed
    print(f"{total_passed} passed, {total_failed} failed")
    return 0 if total_failed == 0 and total_passed > 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
