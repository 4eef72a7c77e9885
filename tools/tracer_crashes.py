#!/usr/bin/env python3
"""Tells whether every failed test of a CTest run failed only by LeakSanitizer's tracer crashing.

The sanitizer runtime's stop-the-world tracer now and then dies of a signal at exit, after every
case of the program has passed: the leak check then never ran, and the test is worth one more
run. Reads CTest's log (BUILD/Testing/Temporary/LastTest.log), prints the failed tests, and exits 0
when there are some and each of them is such a crash, 1 otherwise. Usage:
tracer_crashes.py LOG
"""

import re
import sys

TEST = re.compile(r"^\d+/\d+ Test: (.+)$", re.MULTILINE)
TRACER_CRASH = ("Tracer caught signal", "LeakSanitizer has encountered a fatal error")


def results(log):
    """(name, output, passed) of every test in the log."""
    starts = list(TEST.finditer(log))
    for start, end in zip(starts, starts[1:] + [None]):
        block = log[start.end() : end.start() if end else len(log)]
        output, _, rest = block.partition("<end of output>")
        yield start.group(1), output, re.search(r"^Test Passed\.$", rest, re.MULTILINE) is not None


def tracer_crash(output):
    """The program's cases all passed and the only fault is the tracer's."""
    passed = re.search(r"^\[  PASSED  \] ", output, re.MULTILINE) is not None
    return passed and "[  FAILED  ]" not in output and all(sign in output for sign in TRACER_CRASH)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.rstrip().splitlines()[-1])
    try:
        with open(sys.argv[1], encoding="utf-8", errors="replace") as file:
            log = file.read()
    except OSError as error:
        sys.exit(f"{sys.argv[1]}: {error.strerror}")
    failed = [(name, output) for name, output, passed in results(log) if not passed]
    crashed = [name for name, output in failed if tracer_crash(output)]
    for name, output in failed:
        print(f"{name}: {'the leak tracer crashed after every case passed' if name in crashed else 'failed'}")
    sys.exit(0 if failed and len(crashed) == len(failed) else 1)


if __name__ == "__main__":
    main()
