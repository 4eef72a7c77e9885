#!/usr/bin/env python3
"""Tests of tools/tracer_crashes.py over CTest logs of its own."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import tracer_crashes  # noqa: E402

PASSED_CASES = "[==========] 2 tests from 1 test suite ran. (9 ms total)\n[  PASSED  ] 2 tests.\n"
TRACER = (
    "Tracer caught signal 11: addr=0xed20 pc=0x12bf4da sp=0x7f7c57f60d40\n"
    "==18006==LeakSanitizer has encountered a fatal error.\n"
)
LEAK = "==18006==ERROR: LeakSanitizer: detected memory leaks\n"
FAILED_CASE = "[  FAILED  ] Flow.Slow\n[  PASSED  ] 1 test.\n"


def block(number, name, output, result):
    """One test's entry as CTest writes it into LastTest.log."""
    return (
        f"{number}/9 Testing: {name}\n{number}/9 Test: {name}\n"
        f'Command: "/build/program" "--gtest_filter={name}.*"\n"{name}" start time: Dec 20 16:39 UTC\n'
        f"Output:\n----------------------------------------------------------\n{output}<end of output>\n"
        f"Test time =   1.19 sec\n----------------------------------------------------------\n"
        f'Test {result}.\n"{name}" end time: Dec 20 16:39 UTC\n'
        "----------------------------------------------------------\n\n"
    )


class TestTracerCrashes(unittest.TestCase):
    def verdict(self, *blocks):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "LastTest.log")
            with open(path, "w") as file:
                file.write("Start testing: Dec 20 16:39 UTC\n" + "".join(blocks) + "End testing: Dec 20 16:40 UTC\n")
            sys.argv = ["tracer_crashes.py", path]
            out = io.StringIO()
            with contextlib.redirect_stdout(out), self.assertRaises(SystemExit) as exit:
                tracer_crashes.main()
            return exit.exception.code, out.getvalue().splitlines()

    def test_a_run_is_repeated_only_when_each_failure_is_the_tracers_crash(self):
        passed = block(1, "Fast", PASSED_CASES, "Passed")
        crashed = block(2, "DocumentWide", PASSED_CASES + TRACER, "Failed")
        cases = [
            ("only a tracer crash", [passed, crashed], 0),
            ("nothing failed", [passed], 1),
            ("a case failed too", [crashed, block(3, "Flow", FAILED_CASE + TRACER, "Failed")], 1),
            ("a leak reported", [crashed, block(3, "Leaky", PASSED_CASES + LEAK, "Failed")], 1),
            ("crashed before the cases ended", [block(2, "Early", TRACER, "Failed")], 1),
        ]
        for what, blocks, code in cases:
            with self.subTest(what):
                self.assertEqual(self.verdict(*blocks)[0], code)

    def test_the_failed_tests_are_named(self):
        code, lines = self.verdict(
            block(1, "DocumentWide", PASSED_CASES + TRACER, "Failed"), block(2, "Flow", FAILED_CASE, "Failed")
        )
        self.assertEqual(code, 1)
        self.assertEqual(lines, ["DocumentWide: the leak tracer crashed after every case passed", "Flow: failed"])

    def test_a_missing_log_is_an_error(self):
        sys.argv = ["tracer_crashes.py", "/nonexistent/LastTest.log"]
        with self.assertRaises(SystemExit) as exit:
            tracer_crashes.main()
        self.assertIn("No such file", str(exit.exception.code))


if __name__ == "__main__":
    unittest.main()
