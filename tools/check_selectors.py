#!/usr/bin/env python3
"""Checks that every command's selector name is spelled once, in the command ids header.

Commands are typed ids (editing/TQCommandIds.h); their selector names ("undo:",
"kavritInsertTable:") are the names key bindings, documents and user defaults keep, and the
program turns such a name into an id only at its edges, through the header's table. So a string
literal that looks like a selector (a lower-case letter, then letters or underscores, then a colon:
"[a-z][A-Za-z_]*:") appears in the command code (app/, editing/, controller/, tools/) outside tests
only in the ids header, and there once.

- A selector literal of the header outside it is a command compared as a free string: it fails.
- A selector literal of the header spelled twice in it fails.
- A selector-like literal that is no command fails, unless NOT_COMMANDS names it (a prefix of
  another kind of name): a new command goes into the header first.
- Comments are not read; tests/ folders and app/testing (tests only) are not read.

Prints one line per offence and exits 1, or prints a one-line summary with the count of the
header's selectors and of the literals read. Usage: tools/check_selectors.py [source root]
"""

import os
import re
import sys

HEADER = os.path.join("editing", "TQCommandIds.h")
ROOTS = ("app", "editing", "controller", "tools")
SKIPPED = ("tests", "testing")
EXTENSIONS = (".h", ".cpp", ".inc")
SELECTOR = re.compile(r"[a-z][A-Za-z_]*:")
# What may stand before the R of a raw string literal: nothing of a name, or an encoding prefix.
RAW_PREFIX = re.compile(r"(?:^|[^A-Za-z0-9_])(?:u8|u|U|L)?$")
# Literals of the command code that look like selectors and are none.
NOT_COMMANDS = {
    "locale:",  # the prefix of an input source's identifier
}


def string_literals(text):
    """The contents of the string literals of C++ source text, with their line numbers; comments
    and character literals are skipped, escapes kept as written."""
    literals = []
    i, line, n = 0, 1, len(text)
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
        elif text.startswith('R"', i) and RAW_PREFIX.search(text[max(0, i - 3):i]):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            end = text.find(")" + delimiter + '"', open_paren)
            end = n if end < 0 else end
            literals.append((line, text[open_paren + 1:end]))
            line += text.count("\n", i, end)
            i = end + len(delimiter) + 2
        elif c == "'" and i > 0 and text[i - 1].isalnum():
            i += 1  # a digit separator (60'000)
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            if c == '"':
                literals.append((line, text[i + 1:j]))
            i = j + 1
        else:
            i += 1
    return literals


def header_selectors(root):
    """The selector literals of the ids header, each with the lines it is spelled on."""
    with open(os.path.join(root, HEADER), encoding="utf-8") as file:
        text = file.read()
    found = {}
    for line, literal in string_literals(text):
        if SELECTOR.fullmatch(literal):
            found.setdefault(literal, []).append(line)
    return found


def sources(root):
    for top in ROOTS:
        for folder, folders, files in os.walk(os.path.join(root, top)):
            folders[:] = sorted(f for f in folders if f not in SKIPPED)
            for name in sorted(files):
                if name.endswith(EXTENSIONS):
                    yield os.path.join(folder, name)


def check(root):
    """The offences, the count of the header's selectors and the count of the literals read."""
    offences = []
    declared = header_selectors(root)
    for selector, lines in sorted(declared.items()):
        if len(lines) > 1:
            offences.append(f"{HEADER}:{lines[1]}: {selector!r} is declared again (first on line {lines[0]})")
    header = os.path.normpath(os.path.join(root, HEADER))
    read = 0
    for path in sources(root):
        if os.path.normpath(path) == header:
            continue
        with open(path, encoding="utf-8", errors="replace") as file:
            text = file.read()
        relative = os.path.relpath(path, root)
        for line, literal in string_literals(text):
            if not SELECTOR.fullmatch(literal):
                continue
            read += 1
            if literal in declared:
                offences.append(f"{relative}:{line}: {literal!r} is a command's selector: use its TQCommandId "
                                f"(a name read from outside goes through TQCommandIdForSelector)")
            elif literal not in NOT_COMMANDS:
                offences.append(f"{relative}:{line}: {literal!r} looks like a selector and is no command: "
                                f"declare the command in {HEADER}, or name the literal in NOT_COMMANDS")
    return offences, len(declared), read


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    offences, declared, read = check(root)
    for offence in offences:
        print(offence)
    if offences:
        sys.exit(1)
    print(f"check_selectors: {declared} selectors, each once in {HEADER}; {read} other selector-like literals, "
          f"none a command")


if __name__ == "__main__":
    main()
