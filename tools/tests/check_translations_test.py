#!/usr/bin/env python3
"""Tests of tools/check_translations.py over small source trees, with the real lupdate
(--lupdate, or lupdate from Qt's folder)."""

import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import check_translations  # noqa: E402

LUPDATE = "/usr/lib/qt6/bin/lupdate"
OPTIONS = ["-no-obsolete", "-locations", "none"]


def tr_header(name):
    return textwrap.dedent(f"""\
        #pragma once
        #include <QCoreApplication>
        namespace kavrit {{
        struct {name} {{
            Q_DECLARE_TR_FUNCTIONS(kavrit::{name})
        }};
        }}  // namespace kavrit
        """)


# Files every tree holds: two rows with a Tr each, a lower one below them, and a good file.
BASE_FILES = {
    "app/window/WindowTr.h": tr_header("WindowTr"),
    "app/shell/ShellTr.h": tr_header("ShellTr"),
    "editing/EditingTr.h": tr_header("EditingTr"),
    "app/window/Sheet.cpp": textwrap.dedent("""\
        #include "app/window/WindowTr.h"
        #include <QDialog>
        namespace kavrit {
        namespace {
        const char* const kTitles[] = {QT_TRANSLATE_NOOP("kavrit::WindowTr", "Page:")};
        }  // namespace
        class Sheet : public QDialog {
            Q_OBJECT
        public:
            void build() { setWindowTitle(WindowTr::tr("Insert Date")); }
        };
        }  // namespace kavrit
        """),
    "editing/tables/Cells.cpp": textwrap.dedent("""\
        #include "editing/EditingTr.h"
        namespace kavrit {
        QString copyName() { return EditingTr::tr("%1 copy"); }
        }  // namespace kavrit
        """),
}
GOOD_STRINGS = {("kavrit::WindowTr", "Page:"), ("kavrit::WindowTr", "Insert Date"), ("kavrit::EditingTr", "%1 copy")}

# Each case adds one file and names the words its failure holds.
CASES = [
    ("a Qt class's context", "QDialog::tr(\"Cancel\")", "Qt's class context QDialog"),
    ("QObject's context", "QObject::tr(\"Cancel\")", "Qt's class context QObject"),
    ("an old context", "QCoreApplication::translate(\"TQKavritDocument\", \"Cancel\")",
     "filed under TQKavritDocument, which no Tr struct declares"),
    ("another row's Tr", "ShellTr::tr(\"Cancel\")", "is filed under the Tr of app/shell"),
]


class CheckTranslations(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        for path, text in BASE_FILES.items():
            self.write(path, text)

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def sources(self):
        paths = []
        for folder, _, names in os.walk(self.root):
            paths += [os.path.join(folder, name) for name in names if name.endswith((".h", ".cpp"))]
        listing = os.path.join(self.root, "sources.lst")
        with open(listing, "w", encoding="utf-8") as f:
            f.write("\n".join(sorted(paths)) + "\n")
        return listing

    def ts(self):
        return os.path.join(self.root, "kavrit.ts")

    def update(self):
        """Writes the tree's .ts as the update target does."""
        subprocess.run([LUPDATE, *OPTIONS, "-I", self.root, "@" + self.sources(), "-ts", self.ts()],
                       check=True, capture_output=True)

    def check(self):
        return check_translations.check(LUPDATE, self.root, self.sources(), self.ts(), OPTIONS)

    def test_strings_in_their_rows_contexts_and_in_the_file_pass(self):
        self.update()
        self.assertEqual(self.check(), [])
        kept = {(context, source) for context, source, _ in check_translations.read_messages(self.ts())}
        self.assertEqual(kept, GOOD_STRINGS)

    def test_a_string_outside_its_rows_context_fails(self):
        for name, call, expected in CASES:
            with self.subTest(name):
                self.write("app/window/Bad.cpp", textwrap.dedent(f"""\
                    #include "app/window/WindowTr.h"
                    #include "app/shell/ShellTr.h"
                    #include <QDialog>
                    namespace kavrit {{
                    QString bad() {{ return {call}; }}
                    }}  // namespace kavrit
                    """))
                self.update()
                problems = self.check()
                self.assertTrue(any(expected in p and "app/window/Bad.cpp" in p for p in problems), problems)

    def test_a_tr_that_lupdate_cannot_place_fails_with_its_words(self):
        cases = [
            ("a class without Q_OBJECT", "class Panel : public QDialog {\npublic:\n"
             "    void build() { setWindowTitle(tr(\"Panel\")); }\n};", "lacks Q_OBJECT"),
            ("a free function", "QString title() { return tr(\"Panel\"); }", "lacks Q_OBJECT"),
        ]
        for name, code, words in cases:
            with self.subTest(name):
                self.write("app/window/Bad.cpp", f"#include <QDialog>\nnamespace kavrit {{\n{code}\n}}\n")
                self.update()
                problems = self.check()
                self.assertTrue(any("which no Tr struct declares" in p for p in problems), problems)
                self.assertTrue(any(words in p for p in problems), problems)

    def test_a_file_not_what_lupdate_writes_fails(self):
        self.update()
        self.write("app/window/New.cpp", '#include "app/window/WindowTr.h"\nnamespace kavrit {\n'
                   'QString fresh() { return WindowTr::tr("Fresh"); }\n}\n')
        problems = self.check()
        self.assertTrue(any('not in kavrit.ts: kavrit::WindowTr: "Fresh"' in p for p in problems), problems)
        os.remove(os.path.join(self.root, "app/window/New.cpp"))
        self.update()
        os.remove(os.path.join(self.root, "editing/tables/Cells.cpp"))
        problems = self.check()
        self.assertTrue(any('in kavrit.ts but in no source: kavrit::EditingTr: "%1 copy"' in p for p in problems),
                        problems)

    def test_translations_in_the_file_do_not_count(self):
        self.update()
        with open(self.ts(), encoding="utf-8") as f:
            text = f.read()
        with open(self.ts(), "w", encoding="utf-8") as f:
            f.write(text.replace('<translation type="unfinished"></translation>', "<translation>Seite:</translation>", 1))
        self.assertEqual(self.check(), [])


if __name__ == "__main__":
    if "--lupdate" in sys.argv:
        at = sys.argv.index("--lupdate")
        LUPDATE = sys.argv[at + 1]
        del sys.argv[at : at + 2]
    unittest.main()
