#!/usr/bin/env python3
"""Runs the end-to-end cases: real programs of a build, each case on its own X display (Xvfb),
driven with xdotool and checked by what they print, how they exit, what they write and what
their windows show (e2e.py holds the case API; the cases are the modules of cases/).

The cases run side by side, each in a process of its own with its own display, HOME and output
folder (--jobs at once, by default half the cores); those registered alone (they time something)
run after the others, one at a time. Prints each case's result and time in the cases' order; on a
failure the reason, the end of the programs' standard error and the paths of the case's
screenshots, which stay in the output folder (as do those of passing cases, until the next run).
Exits 1 when a case fails, 2 when the harness cannot run.

Usage: tools/e2e/run-e2e.py [--build-dir DIR] [--output DIR] [--jobs N] [--list] [CASE...]
  CASE selects the cases whose names contain it; the benchmark cases run only when selected.
"""

import argparse
import glob
import importlib.util
import multiprocessing
import multiprocessing.connection
import os
import re
import shutil
import signal
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # nothing written into the checkout

import e2e  # noqa: E402


def load_cases():
    for path in sorted(glob.glob(os.path.join(HERE, "cases", "*.py"))):
        name = "e2e_cases_" + os.path.splitext(os.path.basename(path))[0]
        spec = importlib.util.spec_from_file_location(name, path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
    return e2e.CASES


def folder_name(case_name):
    return re.sub(r"[^A-Za-z0-9]+", "-", case_name).strip("-").lower()


def run_case(name, function, build_dir, output_dir, cache_dir):
    """None when the case passes, else what failed."""
    case_dir = os.path.join(output_dir, folder_name(name))
    shutil.rmtree(case_dir, ignore_errors=True)
    os.makedirs(case_dir)
    run = None
    display = None
    with tempfile.TemporaryDirectory(prefix="kavrit-e2e-runtime-") as runtime_dir:
        try:
            display = e2e.Display(os.path.join(case_dir, "Xvfb.log"))
            run = e2e.Run(build_dir, case_dir, display, runtime_dir, cache_dir)
            function(run)
            return None
        except e2e.Failure as failure:
            report = [str(failure)]
        except Exception as error:  # a fault of the case itself
            report = [f"{type(error).__name__}: {error}"]
        finally:
            if run:
                run.close()
            if display:
                display.stop()
    if run:
        for program in run.programs:
            tail = program.stderr_tail()
            if tail:
                report.append(f"standard error of {program.name} ({program.stderr_path}), last lines:\n{tail}")
        report += [f"screenshot: {path}" for path in run.screenshots]
    report.append(f"output folder: {case_dir}")
    return "\n".join(report)


def run_in_child(name, function, build_dir, output_dir, cache_dir, connection):
    """Runs one case in a process of the pool and sends (problem, seconds) back. Stopped from
    outside, the case still stops its programs and display."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    started = time.monotonic()
    try:
        problem = run_case(name, function, build_dir, output_dir, cache_dir)
    except BaseException as error:  # SystemExit from SIGTERM among them
        problem = f"the case was stopped: {type(error).__name__} {error}"
    connection.send((problem, time.monotonic() - started))
    connection.close()


def run_side_by_side(cases, jobs, run_one):
    """Runs the cases of (index, name, function), at most jobs at once; yields (index, problem,
    seconds) as each ends."""
    context = multiprocessing.get_context("fork")
    waiting = list(cases)
    running = {}  # receiving end -> (index, process)
    try:
        while waiting or running:
            while waiting and len(running) < jobs:
                index, name, function = waiting.pop(0)
                receiver, sender = context.Pipe(duplex=False)
                process = context.Process(target=run_in_child, args=(name, function) + run_one + (sender,))
                process.start()
                sender.close()
                running[receiver] = (index, process)
            for receiver in multiprocessing.connection.wait(list(running)):
                index, process = running.pop(receiver)
                try:
                    problem, seconds = receiver.recv()
                except EOFError:
                    problem, seconds = "the case's process ended without a result", 0.0
                process.join()
                receiver.close()
                yield index, problem, seconds
    finally:
        for _, process in running.values():
            process.terminate()
        for _, process in running.values():
            process.join()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build", "debug"),
                        help="the build whose programs run (default build/debug)")
    parser.add_argument("--output", help="where screenshots and program output go (default BUILD-DIR/e2e-output)")
    parser.add_argument("--jobs", type=int, default=max(1, len(os.sched_getaffinity(0)) // 2),
                        help="cases run at once (default half the cores this process may use, at least 1)")
    parser.add_argument("--list", action="store_true", help="print the cases' names and stop")
    parser.add_argument("cases", nargs="*", metavar="CASE", help="run only the cases whose names contain it")
    args = parser.parse_args()
    # Stopped from outside, the cases still stop their programs and displays.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))

    cases = [(n, f) for n, f in load_cases()
             if (any(c in n for c in args.cases) if args.cases else n not in e2e.BENCHMARKS)]
    if args.list:
        for name, _ in cases:
            print(name)
        return 0
    if not cases:
        print("e2e: no case selected", file=sys.stderr)
        return 2
    missing = e2e.missing_tools()
    if missing:
        print(f"e2e: missing {', '.join(missing)} (scripts/setup.sh installs them)", file=sys.stderr)
        return 2
    build_dir = os.path.abspath(args.build_dir)
    if not os.path.isdir(build_dir):
        print(f"e2e: no build folder {build_dir} (scripts/build.sh debug or run makes it)", file=sys.stderr)
        return 2
    output_dir = os.path.abspath(args.output or os.path.join(build_dir, "e2e-output"))
    os.makedirs(output_dir, exist_ok=True)

    # One font cache for the run (the fonts' catalogue, fontconfig's own), made once, shared.
    cache_dir = os.path.join(output_dir, "cache")
    shutil.rmtree(cache_dir, ignore_errors=True)
    os.makedirs(cache_dir)
    run_one = (build_dir, output_dir, cache_dir)
    failed = 0
    started = time.monotonic()
    results = {}
    printed = 0

    def report():
        nonlocal printed, failed
        while printed in results:
            problem, seconds = results.pop(printed)
            print(f"{'PASS' if problem is None else 'FAIL'}  {cases[printed][0]} ({seconds:.1f} s)", flush=True)
            if problem is not None:
                failed += 1
                print("  " + problem.replace("\n", "\n  "), flush=True)
            printed += 1

    numbered = [(i, n, f) for i, (n, f) in enumerate(cases)]
    together = [c for c in numbered if c[1] not in e2e.ALONE and c[1] not in e2e.BENCHMARKS]
    alone = [c for c in numbered if c not in together]
    for batch, jobs in ((together, max(1, args.jobs)), (alone, 1)):
        for index, problem, seconds in run_side_by_side(batch, jobs, run_one):
            results[index] = (problem, seconds)
            report()
    report()
    print(f"e2e: {len(cases)} case(s) in {time.monotonic() - started:.1f} s, output in {output_dir}")
    print(f"e2e: {len(cases) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
