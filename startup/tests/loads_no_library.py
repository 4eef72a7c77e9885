#!/usr/bin/env python3
"""Fails when a program loads a library it must not: one whose file name starts with a name given.

What a program loads is what the loader brings in for it, as ldd resolves it: the libraries it
names and theirs. Prints each program that loads one, with the libraries, and exits 1.

Usage: loads_no_library.py LIBRARY[,LIBRARY...] PROGRAM...
"""

import os
import subprocess
import sys


def loaded(program):
    """The file names of the libraries the loader brings in for the program."""
    out = subprocess.run(["ldd", program], capture_output=True, text=True, check=True).stdout
    return [line.split()[0] for line in out.splitlines() if "=>" in line]


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    forbidden = sys.argv[1].split(",")
    failed = False
    for program in sys.argv[2:]:
        found = [name for name in loaded(program) if any(name.startswith(f) for f in forbidden)]
        if found:
            failed = True
            print(f"{os.path.basename(program)} loads {', '.join(found)}")
    if not failed:
        print(f"{len(sys.argv) - 2} programs load none of {', '.join(forbidden)}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
