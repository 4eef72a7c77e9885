#!/usr/bin/env python3
"""Fails when a QObject class of the application rows lacks Q_OBJECT.

Without Q_OBJECT a QObject subclass has its base's meta-object: `qobject_cast` to it fails,
`metaObject()->className()` names the base, and it can declare no signal of its own.

What counts:
- A QObject class is a class or struct whose bases, followed through the whole source tree, reach
  a Qt class that holds Q_OBJECT (read from the Qt headers found, else the list QT_QOBJECTS).
- Only classes defined in app/ are checked, but for tests: a file under a folder named `tests`
  or `testing` is not read for offences. A class template is not checked: moc reads none.
- Q_OBJECT counts where it stands in the class's own body, not in a class nested in it.
- Comments and string literals are not read.

Prints one line per offence and exits 1, or prints a one-line summary.
Usage: tools/check_qobject.py [source root]
"""

import functools
import glob
import os
import re
import sys

CHECKED = ("app",)
SOURCE_SUFFIXES = (".h", ".cpp", ".inc")
TEST_FOLDERS = ("tests", "testing")
QT_INCLUDE_GLOBS = ("/usr/include/*/qt6", "/usr/include/qt6")
# The Qt QObject classes the application derives from, for a machine without Qt's headers.
QT_QOBJECTS = {
    "QObject", "QWidget", "QDialog", "QFrame", "QLabel", "QLineEdit", "QAbstractButton",
    "QPushButton", "QToolButton", "QCheckBox", "QRadioButton", "QComboBox", "QSpinBox",
    "QDoubleSpinBox", "QAbstractSpinBox", "QAbstractScrollArea", "QScrollArea", "QTextEdit",
    "QPlainTextEdit", "QMainWindow", "QMenu", "QMenuBar", "QToolBar", "QStatusBar", "QSplitter",
    "QStackedWidget", "QTabWidget", "QTabBar", "QListView", "QTreeView", "QTableView",
    "QListWidget", "QTreeWidget", "QTableWidget", "QHeaderView", "QAbstractItemView",
    "QAbstractItemModel", "QAbstractListModel", "QAbstractTableModel", "QStandardItemModel",
    "QSortFilterProxyModel", "QItemDelegate", "QStyledItemDelegate", "QAbstractItemDelegate",
    "QAction", "QActionGroup", "QWidgetAction", "QShortcut", "QTimer", "QValidator",
    "QProxyStyle", "QCommonStyle", "QStyle", "QSlider", "QAbstractSlider", "QScrollBar",
    "QProgressBar", "QGroupBox", "QButtonGroup", "QDialogButtonBox", "QMessageBox",
    "QFileDialog", "QColorDialog", "QFontDialog", "QInputDialog", "QWizard", "QWizardPage",
    "QSyntaxHighlighter", "QTextDocument", "QCompleter", "QWindow", "QRubberBand",
    "QSizeGrip", "QDockWidget", "QMdiArea", "QGraphicsView", "QGraphicsScene",
    "QSystemTrayIcon", "QThread", "QFileSystemWatcher", "QIODevice", "QNetworkAccessManager",
    "QNetworkReply", "QSocketNotifier", "QCoreApplication", "QGuiApplication", "QApplication",
    "QDrag", "QMimeData", "QClipboard", "QMovie", "QPropertyAnimation", "QAbstractAnimation",
    "QVariantAnimation", "QOpenGLWidget", "QKeySequenceEdit", "QCalendarWidget",
    "QDateTimeEdit", "QFontComboBox", "QLCDNumber", "QToolBox", "QSplashScreen",
    "QAccessibleObject", "QIdentityProxyModel", "QStringListModel",
}
CLASS = re.compile(r"\b(class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(?:[A-Z][A-Z0-9_]*_EXPORT\s+)?"
                   r"([A-Za-z_]\w*)\s*(?:final\s*)?:(?!:)\s*([^;{}()]*)\{")
QT_CLASS = re.compile(r"\bclass\s+Q_\w+_EXPORT\s+(Q\w+)\b[^;{]*\{")
TEMPLATE_HEAD = re.compile(r"\btemplate\s*<[^;{}]*>\s*$")
ACCESS = re.compile(r"\b(public|protected|private|virtual)\b")


RAW_STRING = re.compile(r'(?<![A-Za-z0-9_])(?:u8|u|U|L)?R"([^(\s]*)\((?:.|\n)*?\)\1"')
DIGIT_SEPARATOR = re.compile(r"(?<=[0-9A-Fa-f])'(?=[0-9A-Fa-f])")
COMMENT_OR_LITERAL = re.compile(r'//[^\n]*|/\*(?:.|\n)*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'')
BRACE = re.compile(r"[{}]")


def strip_comments_and_strings(text):
    """The text with its comments, string and character literals blanked, newlines kept."""
    def blank(match):
        return '""' + "\n" * match.group(0).count("\n")
    text = RAW_STRING.sub(blank, text)
    text = DIGIT_SEPARATOR.sub("", text)
    return COMMENT_OR_LITERAL.sub(blank, text)


def class_body(text, open_brace):
    """The class body's text at its own depth (nested braces' contents left out), and its end."""
    depth, own, start = 0, [], open_brace + 1
    for brace in BRACE.finditer(text, open_brace):
        if depth == 1:
            own.append(text[start:brace.start()])
        if brace.group(0) == "{":
            depth += 1
        else:
            depth -= 1
            if depth == 0:
                return "".join(own), brace.start()
        start = brace.end()
    return "".join(own), len(text)


def base_names(bases):
    """The unqualified class names of a base list ("public QObject, private ns::Base<T>")."""
    names, depth, current = [], 0, []
    for c in bases + ",":
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == "," and depth == 0:
            name = ACCESS.sub("", "".join(current)).strip()
            if name:
                names.append(name.split("::")[-1].strip())
            current = []
        elif depth == 0:
            current.append(c)
    return names


def classes_of(text):
    """(name, bases, holds Q_OBJECT, is a template, line) of each class with bases defined in C++
    source text."""
    text = strip_comments_and_strings(text)
    found = []
    for match in CLASS.finditer(text):
        body, _ = class_body(text, match.end() - 1)
        template = TEMPLATE_HEAD.search(text, max(0, match.start() - 300), match.start()) is not None
        found.append((match.group(2), base_names(match.group(3)), re.search(r"\bQ_OBJECT\b", body) is not None,
                      template, text.count("\n", 0, match.start()) + 1))
    return found


@functools.lru_cache(maxsize=None)
def qt_qobjects():
    """The Qt classes that hold Q_OBJECT, read from the Qt headers, else the built-in list."""
    names = set()
    for include in [path for pattern in QT_INCLUDE_GLOBS for path in glob.glob(pattern)]:
        for header in glob.glob(os.path.join(include, "Qt*", "q*.h")):
            with open(header, encoding="utf-8", errors="replace") as file:
                text = file.read()
            if "Q_OBJECT" not in text:
                continue
            for match in QT_CLASS.finditer(text):
                body, _ = class_body(text, match.end() - 1)
                if re.search(r"\bQ_OBJECT\b", body):
                    names.add(match.group(1))
    return frozenset(names or QT_QOBJECTS)


def source_files(root):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = [s for s in subfolders if not s.startswith(".") and not s.startswith("build")]
        for name in files:
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(folder, name)


def is_checked(relative):
    parts = relative.split(os.sep)
    return parts[0] in CHECKED and not any(part in TEST_FOLDERS for part in parts[:-1])


def check(root, qt_classes=None):
    """The offences ("path:line: Name derives from QObject without Q_OBJECT") and the count of
    QObject classes checked."""
    qobjects = set(qt_classes if qt_classes is not None else qt_qobjects())
    definitions, bases = [], {}
    for path in source_files(root):
        relative = os.path.relpath(path, root)
        with open(path, encoding="utf-8", errors="replace") as file:
            for name, names, holds, template, line in classes_of(file.read()):
                bases.setdefault(name, set()).update(names)
                if not template:
                    definitions.append((relative, name, holds, line))
    changed = True
    while changed:
        changed = False
        for name, names in bases.items():
            if name not in qobjects and names & qobjects:
                qobjects.add(name)
                changed = True
    checked = [d for d in definitions if is_checked(d[0]) and d[1] in qobjects]
    offences = [f"{path}:{line}: {name} derives from QObject without Q_OBJECT"
                for path, name, holds, line in checked if not holds]
    return offences, len(checked)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    offences, checked = check(root)
    for offence in offences:
        print(offence)
    if offences:
        print(f"check_qobject: {len(offences)} QObject classes of app without Q_OBJECT", file=sys.stderr)
        return 1
    print(f"check_qobject: {checked} QObject classes of app, each with Q_OBJECT")
    return 0


if __name__ == "__main__":
    sys.exit(main())
