#!/usr/bin/env python3
"""Tests of tools/test_report.py over reports of its own."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import test_report  # noqa: E402

# What GoogleTest writes for a suite with a passed, a skipped, a filtered-out and a failed case.
REPORT = """<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="4">
  <testsuite name="Flow" tests="4">
    <testcase name="Fast" status="run" result="completed" time="0.25" classname="Flow" />
    <testcase name="NeedsService" status="run" result="skipped" time="0.01" classname="Flow">
      <skipped message="tests/FlowTests.cpp:12&#x0A;the thumbnail service is not installed" />
    </testcase>
    <testcase name="Filtered" status="notrun" result="suppressed" time="9" classname="Flow" />
    <testcase name="Slow" status="run" result="completed" time="3.5" classname="Flow">
      <failure message="expected 1" type="" />
    </testcase>
  </testsuite>
</testsuites>
"""


class TestReport(unittest.TestCase):
    def report(self, *reports, slowest=2):
        with tempfile.TemporaryDirectory() as folder:
            for i, text in enumerate(reports):
                with open(os.path.join(folder, f"program.Suite{i}.xml"), "w") as file:
                    file.write(text)
            sys.argv = ["test_report.py", "--slowest", str(slowest), folder, os.path.join(folder, "missing")]
            out, err = io.StringIO(), io.StringIO()
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
                test_report.main()
            return out.getvalue().splitlines(), err.getvalue()

    def test_slowest_run_cases_first_and_skips_with_their_reason(self):
        lines, err = self.report(REPORT)
        self.assertEqual(err, "")
        self.assertEqual(
            lines,
            [
                "== the 2 slowest of 3 test cases",
                "    3.50 s  Flow.Slow",
                "    0.25 s  Flow.Fast",
                "== skipped test cases: 1",
                "Flow.NeedsService: tests/FlowTests.cpp:12 the thumbnail service is not installed",
            ],
        )

    def test_an_unreadable_report_is_named_and_the_others_still_count(self):
        lines, err = self.report(REPORT, "<testsuites><testsuite>")
        self.assertIn("program.Suite1.xml: unreadable report", err)
        self.assertEqual(lines[0], "== the 2 slowest of 3 test cases")


if __name__ == "__main__":
    unittest.main()
