#!/usr/bin/env python3
"""Tests of a program's front (startup/front/ProgramFront.cpp) against the program it runs.

  front_test.py answers FRONT PROGRAM
      A lone --help, -h and --version: the front prints what the program prints, with its exit
      status, and loads no library but the C library; an unknown option reaches the program.
  front_test.py hands-over FRONT PROGRAM DOCUMENT
      Every other command line reaches the program unchanged, with its exit status and output: a
      file named --version after --, an option beside --help, the document's dump on stdout; the
      program is found from the front's own file, not from argv[0] or PATH, and a front away from
      its program names the path it misses and exits 127.

The program is run with the front's argv[0], so that a message naming argv[0] reads alike.
"""

import os
import shutil
import subprocess
import sys
import tempfile

ALLOWED_LIBRARIES = ("libc.so", "ld-linux")


def run(front, executable, arguments, env=None, cwd=None):
    """Status, stdout and stderr of EXECUTABLE started as FRONT (argv[0]) with ARGUMENTS."""
    done = subprocess.run([front] + arguments, executable=executable, capture_output=True, env=env, cwd=cwd,
                          timeout=120)
    return done.returncode, done.stdout, done.stderr


def loaded_libraries(front, arguments):
    """The files of the libraries the loader initialises for the front (LD_DEBUG=libs)."""
    env = dict(os.environ, LD_DEBUG="libs")
    err = subprocess.run([front] + arguments, capture_output=True, env=env, timeout=30).stderr.decode()
    return [line.split("calling init:", 1)[1].strip() for line in err.splitlines() if "calling init:" in line]


class Checks:
    def __init__(self):
        self.failures = []

    def equal(self, what, front_result, program_result):
        if front_result != program_result:
            self.failures.append(f"{what}: the front gave {front_result!r},\n  the program {program_result!r}")

    def true(self, what, condition):
        if not condition:
            self.failures.append(what)

    def finish(self):
        for failure in self.failures:
            print("FAIL " + failure)
        sys.exit(1 if self.failures else 0)


def answers(front, program):
    checks = Checks()
    for arguments in (["--help"], ["-h"], ["--version"]):
        ours, theirs = run(front, front, arguments), run(front, program, arguments)
        checks.equal(" ".join(arguments), ours, theirs)
        checks.true(f"{arguments[0]} exits 0 with its text", ours[0] == 0 and ours[1])
        libraries = loaded_libraries(front, arguments)
        checks.true(f"{arguments[0]} loads {libraries}",
                    libraries and all(os.path.basename(path).startswith(ALLOWED_LIBRARIES) for path in libraries))
    ours, theirs = run(front, front, ["--no-such-option"]), run(front, program, ["--no-such-option"])
    checks.equal("--no-such-option", ours, theirs)
    checks.true("--no-such-option fails", ours[0] != 0)
    checks.finish()


def hands_over(front, program, document):
    checks = Checks()
    name = os.path.basename(front)
    work = tempfile.mkdtemp()
    try:
        out = os.path.join(work, "out.txt")
        cases = {
            "a file named --version after --": ["--", "--version", out],
            "--version beside another option": ["--version", "--help"],
            "-h beside a file": ["-h", document],
            "the dump on stdout": ["--dump", document],
        }
        for what, arguments in cases.items():
            ours, theirs = run(front, front, arguments), run(front, program, arguments)
            checks.equal(what, ours, theirs)
        status, stdout, stderr = run(front, front, cases["a file named --version after --"])
        checks.true(f"a file named --version after -- is a file: {status} {stdout!r} {stderr!r}",
                    status != 0 and b"--version" in stderr and not stdout.startswith(name.encode() + b" "))
        checks.true("the dump on stdout is the document's", run(front, front, ["--dump", document])[1])

        # Started through a link of another name, with another argv[0] and no PATH.
        link = os.path.join(work, "renamed")
        os.symlink(front, link)
        env = dict(os.environ, PATH="")
        ours = run("renamed", link, ["--no-such-option"], env=env, cwd=work)
        theirs = run("renamed", program, ["--no-such-option"], env=env, cwd=work)
        checks.equal("through a link named otherwise, without PATH", ours, theirs)
        checks.true("the program ran through the link", b"unknown option --no-such-option" in ours[2])

        # A copy away from its build folder looks where installing puts the program.
        away = os.path.join(work, "bin", name)
        os.makedirs(os.path.dirname(away))
        shutil.copy(front, away)
        status, stdout, stderr = run(away, away, ["--no-such-option"])
        missing = os.path.join(work, "bin", "..", "libexec", name + ".real")
        checks.true(f"a front away from its program: {status} {stderr!r}",
                    status == 127 and missing.encode() in stderr and not stdout)
        checks.equal("a front away from its program still answers --version", run(away, away, ["--version"]),
                     run(front, front, ["--version"]))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    checks.finish()


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "answers":
        answers(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 5 and sys.argv[1] == "hands-over":
        hands_over(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
