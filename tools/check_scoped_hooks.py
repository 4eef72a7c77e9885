#!/usr/bin/env python3
"""Fails when code outside tests constructs a ScopedHook.

A hook (platform/foundation/Hook.h) is bound once, at start-up, by the binder of the row that owns
what it holds; a ScopedHook shadows the binding for its lifetime and is a test's double. Code
that ships binds and never shadows.

What counts:
- Every .h, .cpp and .inc of the source root, but for tests: a file under a folder named `tests`
  or `testing` (the test helpers of app/testing, and any other `testing/` folder) at any depth.
  Folders whose names start with "." or "build" are skipped.
- Any mention of the name ScopedHook in code (comments and string literals do not count) is a
  construction: a variable, a member, an optional or a container of them. Hook.h, which declares
  the class, is the one file exempt.
- The benchmarks and fuzz targets (bench/, fuzz/) bind through their mains like the programs;
  they may shadow only the hooks of HARNESS_HOOKS below, which exist to script or measure what
  the program does, when the statement that holds the ScopedHook names the hook.

Prints one line per offending mention and exits 1, or prints a one-line summary.
Usage: tools/check_scoped_hooks.py [source root]
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".cpp", ".inc")
TEST_FOLDERS = ("tests", "testing")
DECLARATION = "platform/foundation/Hook.h"
HARNESS_FOLDERS = ("bench", "fuzz")
# The hooks a harness may shadow, with what for.
HARNESS_HOOKS = {
    "TQOldLayoutRunnerHook": "the bound old layout wrapped to count its passes",
    "TQOTLookupDigestsHook": "the lookups' digests switched off, no program binds it",
    "TQTPaletteDragStepHook": "the mouse of a palette drag scripted, no program binds it",
}
NAME = re.compile(r"\bScopedHook\b")
# Comments, raw strings, strings and character literals, in the order they can start; a quote
# after a digit is a digit separator (1'000, 0xFF'FF).
LITERALS = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|(?<![0-9A-Fa-f])\'(?:\\.|[^\'\\\n])*\'',
    re.DOTALL)


def code_only(text):
    """The text with comments and literals blanked, newlines kept, so that offsets keep their lines."""
    return LITERALS.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def is_test(path):
    return any(part in TEST_FOLDERS for part in path.split("/")[:-1])


def source_files(root):
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = sorted(d for d in dirnames if not d.startswith(".") and not d.startswith("build"))
        for name in sorted(filenames):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")


def harness_hook(code, at):
    """The harness hook named in the statement that holds the mention at the offset, or None."""
    end = code.find(";", at)
    statement = code[at:end if end >= 0 else len(code)]
    for hook in HARNESS_HOOKS:
        if re.search(r"\b" + hook + r"\s*\(", statement):
            return hook
    return None


def check(root):
    """(problems, files read): one problem per ScopedHook mentioned outside tests."""
    problems = []
    files = 0
    for path in source_files(root):
        if is_test(path) or path == DECLARATION:
            continue
        files += 1
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            code = code_only(f.read())
        harness = path.split("/")[0] in HARNESS_FOLDERS
        for match in NAME.finditer(code):
            if harness and harness_hook(code, match.start()):
                continue
            line = code.count("\n", 0, match.start()) + 1
            problems.append(f"{path}:{line}: constructs a ScopedHook outside tests: bind the hook in the "
                            "binder of the row that owns what it holds")
    return problems, files


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    problems, files = check(root)
    for problem in problems:
        print(problem)
    sys.stdout.flush()
    if problems:
        print(f"scoped hooks: {len(problems)} ScopedHook(s) outside tests", file=sys.stderr)
        return 1
    print(f"scoped hooks: none in the {files} files outside tests")
    return 0


if __name__ == "__main__":
    sys.exit(main())
