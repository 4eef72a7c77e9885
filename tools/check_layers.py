#!/usr/bin/env python3
"""Checks every #include of the C++ sources against the layer table.

The table is the one of the "Layers and folders" section of docs/ARCHITECTURE.md: one row per
folder, bottom to top. Its "may include" column names the folders that the folder's code includes
directly; nothing is inherited through them. Its "outside headers" column names the outside
headers the folder may include, from the headers that only some folders may include.

- A folder's code includes its own headers and those of the folders its row names, in quotes
  or in angle brackets, never a tests/ header. A folder's tests/ may include the same folders
  and their tests/ headers. A row names only rows before it in the table.
- A folder marked "(private)" is a sub-folder of the folder of another row: only that parent
  row names it (and it must), and only the parent (and the folder itself) include it. Every other
  sub-folder that holds sources is a library of its own with a row. The rows of a folder and of
  the folders under it stand together in the table.
- A folder marked "(tests only)" is included only from tests/ (and fuzz/, bench/).
- fuzz/ and bench/ may include any project folder.
- An outside header that matches a pattern of the "outside headers" column (of any row) may
  only be included where the folder's own row lists a matching pattern. A pattern followed by
  "(.cpp)" allows only .cpp and .inc files (tests included); one followed by "(tests)" only the
  folder's tests/. Patterns are shell wildcards over the text between the angle brackets; a
  pattern without brackets matches a macro include (`#include FT_FREETYPE_H`). A pattern of a
  Qt module (`<QtWidgets/*>`) also covers the module's class headers included by their bare name
  (`<QWidget>`), read from Qt's include folder.
- An .inc file is a part of the .cpp files that include it: only .cpp and .inc files include it.
- The table has no cycle, every folder that holds sources has a row, and the layer list of the
  top CMakeLists.txt (KAVRIT_LAYERS) holds the rows' folders in the table's order.

Prints one line per offending include and exits 1, or prints a one-line summary.
Usage: tools/check_layers.py [source root]
"""

import fnmatch
import glob
import os
import re
import sys

SECTION = "## Layers and folders"
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>|([A-Za-z_][A-Za-z0-9_]*))')
SOURCE_SUFFIXES = (".h", ".cpp", ".inc")
CPP_PARTS = (".cpp", ".inc")  # what a "(.cpp)" pattern allows
FREE_FOLDERS = ("fuzz", "bench")  # may include any project folder; added outside the layer list
PRIVATE = "(private)"
TESTS_ONLY = "(tests only)"
LAYER_LIST = re.compile(r"set\(\s*KAVRIT_LAYERS\b([^)]*)\)")
QT_MODULE_PATTERN = re.compile(r"(Qt[A-Za-z]+)/")
# Used for a module the table places when Qt's include folder is not found.
QT_FALLBACK_HEADERS = {
    "QtWidgets": """QAbstractButton QAbstractItemView QAbstractScrollArea QAbstractSlider QAbstractSpinBox
        QApplication QBoxLayout QButtonGroup QCheckBox QColorDialog QComboBox QDialog QDialogButtonBox
        QDockWidget QDoubleSpinBox QFileDialog QFontDialog QFormLayout QFrame QGraphicsView QGridLayout
        QGroupBox QHBoxLayout QHeaderView QInputDialog QLabel QLayout QLineEdit QListView QListWidget
        QMainWindow QMenu QMenuBar QMessageBox QPlainTextEdit QProgressBar QPushButton QRadioButton
        QScrollArea QScrollBar QSizePolicy QSlider QSpinBox QSplitter QStackedWidget QStatusBar QStyle
        QStyleOption QStyledItemDelegate QTabWidget QTableView QTableWidget QTextBrowser QTextEdit
        QToolBar QToolButton QToolTip QTreeView QTreeWidget QVBoxLayout QWidget QtWidgets""".split(),
    "QtTest": "QSignalSpy QTest QTestEventList QtTest qsignalspy.h qtest.h qtestcase.h".split(),
}


class TableError(Exception):
    pass


class Row:
    def __init__(self, folder, deps, headers, private, tests_only):
        self.folder = folder
        self.deps = deps  # folders it may include directly
        self.headers = headers  # [(pattern, qualifier)], qualifier "" or ".cpp" or "tests"
        self.private = private
        self.tests_only = tests_only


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
        folders = re.findall(r"`([^`]+)`", folder_cell)
        if len(folders) != 1:
            raise TableError(f"{doc_path}: a row names {len(folders)} folders: {folder_cell}")
        folder = folders[0]
        if folder in table:
            raise TableError(f"{doc_path}: folder {folder} has two rows")
        deps = re.findall(r"`([^`]+)`", cells[columns[1]])
        headers = parse_headers(cells[columns[2]], f"{doc_path}: {folder}") if columns[2] is not None else []
        table[folder] = Row(folder, deps, headers, PRIVATE in folder_cell, TESTS_ONLY in folder_cell)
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
        if row.private:
            parent = parent_of(row.folder, table)
            if parent is None:
                raise TableError(f"{doc_path}: {row.folder} is private but no row holds it")
            if row.folder not in table[parent].deps:
                raise TableError(f"{doc_path}: {row.folder} is private to {parent}, whose row does not name it")
    check_cycles(table)
    check_order(table, doc_path)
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


def check_order(table, doc_path):
    """Rows name only rows above them; the rows of a folder and its sub-folders stand together."""
    order = list(table)
    position = {folder: n for n, folder in enumerate(order)}
    for row in table.values():
        for dep in row.deps:
            if position[dep] > position[row.folder]:
                raise TableError(f"{doc_path}: {row.folder} may include {dep}, whose row comes after it")
    blocks = {}
    for n, folder in enumerate(order):
        parts = folder.split("/")
        for k in range(1, len(parts) + 1):
            blocks.setdefault("/".join(parts[:k]), []).append(n)
    for prefix, rows in blocks.items():
        if len(rows) > 1 and rows[-1] - rows[0] + 1 != len(rows):
            inside = set(rows)
            between = next(order[n] for n in range(rows[0], rows[-1]) if n not in inside)
            raise TableError(f"{doc_path}: the rows of {prefix} do not stand together: {between} is between them")


def check_layer_list(root, table):
    """Problems of the layer list of the top CMakeLists.txt against the table (none without one)."""
    path = os.path.join(root, "CMakeLists.txt")
    if not os.path.isfile(path):
        return []
    with open(path, encoding="utf-8") as f:
        text = f.read()
    match = LAYER_LIST.search(text)
    if not match:
        return []
    line_of = {}  # folder -> line of its first mention
    listed = []
    for item in re.finditer(r"#[^\n]*|[^\s#]+", match.group(1)):
        if item.group().startswith("#"):
            continue
        folder = item.group()
        line = text.count("\n", 0, match.start(1) + item.start()) + 1
        where = f"CMakeLists.txt:{line}: the layer list"
        if folder not in table or folder in FREE_FOLDERS:
            return [f"{where} names {folder}, which has no row of a library"]
        if folder in line_of:
            return [f"{where} names {folder} twice"]
        line_of[folder] = line
        listed.append(folder)
    rows = [folder for folder in table if folder not in FREE_FOLDERS]
    start = text.count("\n", 0, match.start()) + 1
    missing = [folder for folder in rows if folder not in line_of]
    if missing:
        return [f"CMakeLists.txt:{start}: the layer list lacks " + ", ".join(missing)]
    for folder, want in zip(listed, rows):
        if folder != want:
            return [f"CMakeLists.txt:{line_of[folder]}: the layer list puts {folder} where the table has {want}"]
    return []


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


def find_qt_include_root():
    for candidate in sorted(glob.glob("/usr/include/*/qt6")) + ["/usr/include/qt6"]:
        if os.path.isdir(os.path.join(candidate, "QtCore")):
            return candidate
    return None


def qt_header_index(modules, qt_root):
    """Bare header name -> "QtModule/name" for the headers of the given Qt modules: the files of
    the module's include folder that no other module's folder also holds (QtWidgets/qaction.h
    only forwards to QtGui's); the fallback lists without Qt's include folder."""
    index = {}
    if qt_root and os.path.isdir(qt_root):
        files = {}
        for module in sorted(os.listdir(qt_root)):
            folder = os.path.join(qt_root, module)
            if os.path.isdir(folder):
                files[module] = {n for n in os.listdir(folder) if os.path.isfile(os.path.join(folder, n))}
        for module in modules:
            shared = set().union(*(names for other, names in files.items() if other != module))
            for name in files.get(module, set()) - shared:
                index[name] = f"{module}/{name}"
        return index
    for module in modules:
        for name in QT_FALLBACK_HEADERS.get(module, []):
            index[name] = f"{module}/{name}"
    return index


def shown_folders(folders, table):
    """The folders, with every row under a top folder written as top/* when all of them are there."""
    folders = set(folders)
    shown = set(folders)
    for top in {f.split("/")[0] for f in folders if "/" in f}:
        under = {f for f in table if f.startswith(top + "/")}
        if len(under) > 1 and under <= folders and top not in table:
            shown = (shown - under) | {top + "/*"}
    return ", ".join(sorted(shown))


def header_problem(table, controlled, home, home_tests, path, header):
    """Why an outside header may not be included here, or None."""
    if not any(fnmatch.fnmatchcase(header, pattern) for pattern in controlled):
        return None
    row = table.get(home)
    refusal = None
    for pattern, qualifier in row.headers if row else []:
        if not fnmatch.fnmatchcase(header, pattern):
            continue
        if qualifier == ".cpp" and not path.endswith(CPP_PARTS):
            refusal = refusal or f"may only be included in .cpp files of {home}"
        elif qualifier == "tests" and not home_tests:
            refusal = refusal or f"may only be included in the tests of {home}"
        else:
            return None
    if refusal:
        return refusal
    allowed = {r.folder for r in table.values() for p, _ in r.headers if fnmatch.fnmatchcase(header, p)}
    return "may only be included in " + shown_folders(allowed, table)


def check(root, qt_root=None):
    """(problems, files, includes, rows); Qt's include folder is looked for when qt_root is None."""
    doc = os.path.join(root, "docs", "ARCHITECTURE.md")
    table = read_table(doc)
    controlled = {pattern for row in table.values() for pattern, _ in row.headers}
    modules = sorted({m.group(1) for p in controlled for m in [QT_MODULE_PATTERN.match(p)] if m})
    qt_headers = qt_header_index(modules, qt_root if qt_root is not None else find_qt_include_root())
    problems = check_layer_list(root, table)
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
                    header = qt_headers.get(include, include)
                    why = header_problem(table, controlled, home, home_tests, path, header)
                    if why:
                        named = include if header == include else f"{include} ({header})"
                        problems.append(f"{where}: {named} {why}")
                continue
            if target_path.endswith(".inc") and not path.endswith(CPP_PARTS):
                problems.append(f"{where}: an .inc file is part of .cpp files and only they include it")
            target, target_tests = folder_of(target_path)
            if target in FREE_FOLDERS:
                if target != home:
                    problems.append(f"{where} points sideways from {home} to {target}")
                continue
            if target not in table:
                problems.append(f"{where} points to {target or '.'}, a folder not in the layer table")
                continue
            if free:
                continue
            if target != home and target not in table[home].deps:
                direction = "up" if reaches(table, target, home) else "sideways"
                problems.append(f"{where} points {direction} from {home} to {target}, "
                                f"which the row of {home} does not name")
            elif target != home and table[target].tests_only and not home_tests:
                problems.append(f"{where} points from {home} into {target}, which only tests include")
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
