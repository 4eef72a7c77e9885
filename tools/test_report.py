#!/usr/bin/env python3
"""Prints the slowest test cases and every skipped case of test runs, with the skip's reason.

Reads the GoogleTest reports (XML) that the test programs write into each folder named on the
command line (BUILD/test-results, cmake/KavritTargets.cmake). Usage:
test_report.py [--slowest N] FOLDER...
"""

import argparse
import pathlib
import sys
import xml.etree.ElementTree as ElementTree


def cases(folders):
    """(seconds, name, skip reason or None) of every case run in the reports of the folders."""
    for folder in folders:
        for report in sorted(pathlib.Path(folder).glob("*.xml")):
            try:
                root = ElementTree.parse(report).getroot()
            except ElementTree.ParseError as error:
                print(f"{report}: unreadable report ({error})", file=sys.stderr)
                continue
            for case in root.iter("testcase"):
                if case.get("status") == "notrun":
                    continue
                skipped = case.find("skipped")
                reason = None
                if skipped is not None or case.get("result") == "skipped":
                    reason = (skipped.get("message") if skipped is not None else "") or "no reason given"
                name = f"{case.get('classname')}.{case.get('name')}"
                yield float(case.get("time", "0")), name, reason


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--slowest", type=int, default=10)
    parser.add_argument("folders", nargs="+")
    arguments = parser.parse_args()
    found = list(cases(arguments.folders))
    print(f"== the {arguments.slowest} slowest of {len(found)} test cases")
    for seconds, name, _ in sorted(found, reverse=True)[: arguments.slowest]:
        print(f"{seconds:8.2f} s  {name}")
    skipped = [(name, reason) for _, name, reason in found if reason is not None]
    print(f"== skipped test cases: {len(skipped)}")
    for name, reason in sorted(skipped):
        print(f"{name}: {' '.join(reason.split())}")


if __name__ == "__main__":
    main()
