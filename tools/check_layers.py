#!/usr/bin/env python3
"""Checks every #include of the C++ sources against the layer table.

The table is the one of the "Layers and folders" section of docs/ARCHITECTURE.md: one row per
folder. Its "may include" column names the folders that the folder's code includes directly;
nothing is inherited through them. Its "outside headers" column names the outside headers the
folder may include, from the headers that only some folders may include.

- A folder's code includes its own headers and those of the folders its row names, in quotes
  or in angle brackets, never a tests/ header. A folder's tests/ may include the same folders
  and their tests/ headers.
- A folder marked "(private)" is a sub-folder of the folder of another row: only that parent
  row may name it, and only the parent (and the folder itself) include it.
- fuzz/ and bench/ may include any project folder but app.
- An outside header that matches a pattern of the "outside headers" column (of any row) may
  only be included where the folder's own row lists a matching pattern. A pattern followed by
  "(.cpp)" allows only .cpp files (tests included); one followed by "(tests)" only the folder's
  tests/. Patterns are shell wildcards over the text between the angle brackets; a pattern
  without brackets matches a macro include (`#include FT_FREETYPE_H`).
- The table has no cycle, and every folder that holds sources has a row.

Prints one line per offending include and exits 1, or prints a one-line summary.
Usage: tools/check_layers.py [source root]
"""

import fnmatch
import os
import re
import sys

SECTION = "## Layers and folders"
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>|([A-Za-z_][A-Za-z0-9_]*))')
SOURCE_SUFFIXES = (".h", ".cpp")
FREE_FOLDERS = ("fuzz", "bench")  # may include anything but app
PRIVATE = "(private)"


class TableError(Exception):
    pass


class Row:
    def __init__(self, folder, deps, headers, private):
        self.folder = folder
        self.deps = deps  # folders it may include directly
        self.headers = headers  # [(pattern, qualifier)], qualifier "" or ".cpp" or "tests"
        self.private = private


def parse_headers(cell, where):
    """[(pattern, qualifier)] of an "outside headers" cell: `<pattern>` [(.cpp) | (tests)], ..."""
    headers = []
    for match in re.finditer(r"`([^`]+)`\s*(\((?:\.cpp|tests)\))?", cell):
        pattern = match.group(1).strip()
        if pattern.startswith("<") and pattern.endswith(">"):
            pattern = pattern[1:-1]
        elif not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_*]*", pattern):
            raise TableError(f"{where}: outside header {pattern} is neither <header> nor a macro name")
        headers.append((pattern, (match.group(2) or "").strip("()")))
    return headers


def read_table(doc_path):
    """Folder -> Row, in table order."""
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
                columns = (
                    names.index("folder"),
                    names.index("may include"),
                    names.index("outside headers") if "outside headers" in names else None,
                )
            else:
                columns = ()
            continue
        if not columns or set("".join(cells)) <= set("-: "):
            continue
        folder_cell = cells[columns[0]]
        private = PRIVATE in folder_cell
        folders = re.findall(r"`([^`]+)`", folder_cell)
        if len(folders) != 1:
            raise TableError(f"{doc_path}: a row names {len(folders)} folders: {folder_cell}")
        folder = folders[0]
        if folder in table:
            raise TableError(f"{doc_path}: folder {folder} has two rows")
        deps = re.findall(r"`([^`]+)`", cells[columns[1]])
        headers = parse_headers(cells[columns[2]], f"{doc_path}: {folder}") if columns[2] is not None else []
        table[folder] = Row(folder, deps, headers, private)
    if not table:
        raise TableError(f'{doc_path}: no table with "folder" and "may include" columns in "{SECTION}"')

    for row in table.values():
        for dep in row.deps:
            if dep not in table:
                raise TableError(f"{doc_path}: {row.folder} may include {dep}, which has no row")
            if dep == row.folder:
                raise TableError(f"{doc_path}: {row.folder} names itself")
            target = table[dep]
            if target.private and parent_of(dep, table) != row.folder:
                raise TableError(f"{doc_path}: {row.folder} may include {dep}, which is private to "
                                 f"{parent_of(dep, table) or 'no folder'}")
        if row.private and parent_of(row.folder, table) is None:
            raise TableError(f"{doc_path}: {row.folder} is private but no row holds it")
    check_cycles(table)
    return table


def parent_of(folder, table):
    """The row folder that holds a sub-folder, or None."""
    parts = folder.split("/")
    for n in range(len(parts) - 1, 0, -1):
        candidate = "/".join(parts[:n])
        if candidate in table:
            return candidate
    return None


def check_cycles(table):
    done = set()
    active = []

    def visit(folder):
        if folder in done:
            return
        if folder in active:
            cycle = active[active.index(folder) :] + [folder]
            raise TableError("the layer table has a cycle: " + " -> ".join(cycle))
        active.append(folder)
        for dep in table[folder].deps:
            visit(dep)
        active.pop()
        done.add(folder)

    for folder in table:
        visit(folder)


def reaches(table, start, goal):
    """Whether goal is below start through the rows (for naming a bad include up or sideways)."""
    seen = set()
    stack = [start]
    while stack:
        folder = stack.pop()
        if folder == goal:
            return True
        if folder in seen or folder not in table:
            continue
        seen.add(folder)
        stack.extend(table[folder].deps)
    return False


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


def resolve(root, path, include, quoted):
    """The root-relative path of a project header an include names: beside the file first (quoted
    includes only), then from the root. None for an outside header or a bare name found nowhere
    (a header generated beside the file)."""
    if quoted:
        beside = os.path.normpath(os.path.join(os.path.dirname(path), include)).replace(os.sep, "/")
        if os.path.isfile(os.path.join(root, beside)):
            return beside
    if os.path.isfile(os.path.join(root, include)):
        return os.path.normpath(include).replace(os.sep, "/")
    if quoted and "/" in include:
        return os.path.normpath(include).replace(os.sep, "/")
    return None


def is_app(folder):
    return folder == "app" or folder.startswith("app/")


def header_problem(table, controlled, home, home_tests, path, header):
    """Why an outside header may not be included here, or None."""
    if not any(fnmatch.fnmatchcase(header, pattern) for pattern in controlled):
        return None
    row = table.get(home)
    refusal = None
    for pattern, qualifier in row.headers if row else []:
        if not fnmatch.fnmatchcase(header, pattern):
            continue
        if qualifier == ".cpp" and not path.endswith(".cpp"):
            refusal = refusal or f"may only be included in .cpp files of {home}"
        elif qualifier == "tests" and not home_tests:
            refusal = refusal or f"may only be included in the tests of {home}"
        else:
            return None
    if refusal:
        return refusal
    allowed = sorted({r.folder for r in table.values() for p, _ in r.headers
                      if fnmatch.fnmatchcase(header, p)})
    return "may only be included in " + ", ".join(allowed)


def check(root):
    doc = os.path.join(root, "docs", "ARCHITECTURE.md")
    table = read_table(doc)
    controlled = {pattern for row in table.values() for pattern, _ in row.headers}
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
            quoted, angled, macro = match.groups()
            include = quoted or angled or macro
            shown = f'"{quoted}"' if quoted else (f"<{angled}>" if angled else macro)
            where = f"{path}:{number}: include {shown}"
            target_path = resolve(root, path, include, quoted is not None) if not macro else None
            if target_path is None:
                if quoted is None:
                    why = header_problem(table, controlled, home, home_tests, path, include)
                    if why:
                        problems.append(f"{where}: {include} {why}")
                continue
            target, target_tests = folder_of(target_path)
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
            if target != home and target not in table[home].deps:
                direction = "up" if reaches(table, target, home) else "sideways"
                problems.append(f"{where} points {direction} from {home} to {target}, "
                                f"which the row of {home} does not name")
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
    sys.stdout.flush()
    if problems:
        print(f"layers: {len(problems)} include(s) break the layer table", file=sys.stderr)
        return 1
    print(f"layers: {includes} includes in {files} files follow the table of {folders} folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
