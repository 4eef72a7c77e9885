#!/usr/bin/env python3
"""Checks that every quoted #include of the C++ sources points down the layers.

The allowed dependencies are the table of the "Layers and folders" section of
docs/ARCHITECTURE.md: one row per folder, its "may include" column naming the folders it may
include directly; a folder may also include everything those may include. Code of a folder
includes its own folder and what it may include, never a tests/ header. A folder's tests/ may
also include the tests/ headers of those folders. fuzz/ and bench/ may include anything but app.

Prints one line per offending include and exits 1, or prints a one-line summary.
Usage: tools/check_layers.py [source root]
"""

import os
import re
import sys

SECTION = "## Layers and folders"
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".cpp")
FREE_FOLDERS = ("fuzz", "bench")  # may include anything but app


class TableError(Exception):
    pass


def read_table(doc_path):
    """Folder -> the folders it may include directly, in table order."""
    with open(doc_path, encoding="utf-8") as f:
        text = f.read()
    start = text.find("\n" + SECTION + "\n")
    if start < 0:
        raise TableError(f'{doc_path}: no "{SECTION}" section')
    end = text.find("\n## ", start + 1)
    section = text[start : end if end >= 0 else len(text)]

    table = {}
    columns = None
    for line in section.splitlines():
        if not line.startswith("|"):
            columns = None
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if columns is None:
            names = [c.lower() for c in cells]
            if "folder" in names and "may include" in names:
                columns = (names.index("folder"), names.index("may include"))
            else:
                columns = ()
            continue
        if not columns or set("".join(cells)) <= set("-: "):
            continue
        folder = cells[columns[0]].strip("`")
        if folder in table:
            raise TableError(f"{doc_path}: folder {folder} has two rows")
        table[folder] = re.findall(r"`([^`]+)`", cells[columns[1]])
    if not table:
        raise TableError(f'{doc_path}: no table with "folder" and "may include" columns in "{SECTION}"')

    for folder, deps in table.items():
        for dep in deps:
            if dep not in table:
                raise TableError(f"{doc_path}: {folder} may include {dep}, which has no row")
    return table


def closures(table):
    """Folder -> every folder it may include; raises on a cycle."""
    done = {}
    active = []

    def visit(folder):
        if folder in done:
            return done[folder]
        if folder in active:
            cycle = active[active.index(folder) :] + [folder]
            raise TableError("the layer table has a cycle: " + " -> ".join(cycle))
        active.append(folder)
        reach = set()
        for dep in table[folder]:
            reach.add(dep)
            reach |= visit(dep)
        active.pop()
        done[folder] = reach
        return reach

    for folder in table:
        visit(folder)
    return done


def folder_of(path):
    """(folder, in tests/) of a source-root-relative path."""
    parts = path.split("/")[:-1]
    if parts and parts[0] in FREE_FOLDERS:
        return parts[0], False
    if "tests" in parts:
        return "/".join(parts[: parts.index("tests")]), True
    return "/".join(parts), False


def source_files(root):
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = sorted(d for d in dirnames if not d.startswith(".") and not d.startswith("build"))
        for name in sorted(filenames):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")


def resolve(root, path, include):
    """The root-relative path an include names: beside the file first, then from the root. None
    for a bare name found nowhere (a header generated beside the file)."""
    beside = os.path.normpath(os.path.join(os.path.dirname(path), include)).replace(os.sep, "/")
    if os.path.isfile(os.path.join(root, beside)):
        return beside
    if os.path.isfile(os.path.join(root, include)) or "/" in include:
        return os.path.normpath(include).replace(os.sep, "/")
    return None


def is_app(folder):
    return folder == "app" or folder.startswith("app/")


def check(root):
    doc = os.path.join(root, "docs", "ARCHITECTURE.md")
    table = read_table(doc)
    reach = closures(table)
    problems = []
    files = includes = 0

    for path in source_files(root):
        files += 1
        home, home_tests = folder_of(path)
        free = home in FREE_FOLDERS
        if not free and home not in table:
            problems.append(f"{path}:1: folder {home or '.'} is not in the layer table of docs/ARCHITECTURE.md")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            includes += 1
            include = match.group(1)
            target_path = resolve(root, path, include)
            if target_path is None:
                continue
            target, target_tests = folder_of(target_path)
            where = f'{path}:{number}: include "{include}"'
            if target in FREE_FOLDERS:
                if target != home:
                    problems.append(f"{where} points sideways from {home} to {target}")
                continue
            if target not in table:
                problems.append(f"{where} points to {target or '.'}, a folder not in the layer table")
                continue
            if free:
                if is_app(target):
                    problems.append(f"{where} points up from {home} to {target}")
                continue
            if target != home and target not in reach[home]:
                direction = "up" if home in reach[target] else "sideways"
                problems.append(f"{where} points {direction} from {home} to {target}")
            elif target_tests and not home_tests:
                problems.append(f"{where} points from {home} into the tests of {target}")

    return problems, files, includes, len(table)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    try:
        problems, files, includes, folders = check(root)
    except TableError as error:
        print(f"layers: {error}", file=sys.stderr)
        return 1
    for problem in problems:
        print(problem)
    if problems:
        print(f"layers: {len(problems)} include(s) break the layer table", file=sys.stderr)
        return 1
    print(f"layers: {includes} includes in {files} files point down the table of {folders} folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
