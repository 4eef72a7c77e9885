#!/usr/bin/env python3
"""Tests of tools/check_layers.py over small source trees of their own."""

import os
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import check_layers  # noqa: E402

TABLE = """\
    # Architecture

    ## Layers and folders

    | folder | library | holds | may include | outside headers | links |
    |---|---|---|---|---|---|
    | `platform/foundation` | a | x | — | | |
    | `platform/graphics` | a | x | `platform/foundation` | `<cairo*.h>` (.cpp) | |
    | `platform/fonts` | a | x | `platform/graphics`, `platform/foundation` | `<cairo*.h>` (.cpp), `<ft2build.h>`, `<freetype2/*>`, `FT_*` | |
    | `base/zip` | a | x | `platform/foundation` | `<minizip/*>` (.cpp), `<minizip/*>` (tests), `<zlib.h>` (.cpp), `<zlib.h>` (tests) | |
    | `model/content` | a | x | `platform/foundation` | `<poppler*>` (.cpp) | |
    | `model/fileformat` | a | x | `base/zip`, `platform/foundation` | | |
    | `shaping/opentype` (private) | a | x | `platform/fonts` | `<ft2build.h>`, `<freetype2/*>`, `FT_*` | |
    | `shaping` | a | x | `shaping/opentype`, `platform/fonts`, `platform/foundation` | | |
    | `layout` | a | x | `shaping`, `platform/foundation` | | |
    | `app/services` | a | x | `layout`, `platform/foundation` | `<QtWidgets/*>`, `<QtTest/*>` (tests) | |
    | `app/testing` (tests only) | a | x | `app/services`, `layout` | `<QtWidgets/*>`, `<QtTest/*>` | |
    | `app/window` | a | x | `app/testing` (tests), `app/services` | `<QtWidgets/*>`, `<QtTest/*>` (tests) | |
    | `plugins/importer` | a | x | `base/zip` | `<minizip/*>` (tests) | |
    | `bench` | — | x | every folder (see above) | `<hb.h>`, `<hb-*.h>` | |

    ## Next
"""

# Files every tree holds; each case adds one file.
BASE_FILES = {
    "platform/foundation/Object.h": "#pragma once\n",
    "platform/graphics/Context.h": '#pragma once\n#include "platform/foundation/Object.h"\n',
    "platform/graphics/Context.cpp": '#include "platform/graphics/Context.h"\n#include <cairo.h>\n#include <cairo-pdf.h>\n'
                                     '#include "platform/graphics/Formats.inc"\n',
    "platform/graphics/Formats.inc": "#include <cairo.h>\n",
    "platform/fonts/Font.cpp": "#include <ft2build.h>\n#include FT_FREETYPE_H\n#include <freetype2/freetype/ftoutln.h>\n"
                               "#include <cairo-ft.h>\n",
    "base/zip/Zip.h": "#pragma once\n#include <QByteArray>\n",
    "base/zip/Zip.cpp": '#include "base/zip/Zip.h"\n#include <minizip/unzip.h>\n#include <zlib.h>\n',
    "model/content/Picture.cpp": "#include <poppler-qt6.h>\n",
    "model/fileformat/Archive.h": '#pragma once\n#include "base/zip/Zip.h"\n',
    "shaping/opentype/GSUB.h": "#pragma once\n#include <platform/fonts/Font.cpp>\n",
    "shaping/Font.h": '#pragma once\n#include "shaping/opentype/GSUB.h"\n#include <vector>\n',
    "shaping/tests/FontTests.cpp": '#include "shaping/Font.h"\n#include "shaping/opentype/GSUB.h"\n',
    "layout/Line.h": '#pragma once\n#include "shaping/Font.h"\n#include <QAction>\n#include <qaction.h>\n',
    "layout/Line.cpp": '#include "layout/Line.h"\n#include "layout/Breaks.inc"\n',
    "layout/Breaks.inc": '#include "shaping/Font.h"\n',
    "app/services/View.h": '#pragma once\n#include "layout/Line.h"\n#include <QWidget>\n#include <QtWidgets/QLabel>\n'
                           "#include <QtWidgets>\n",
    "app/services/tests/ViewTests.cpp": '#include "app/services/View.h"\n#include <QTest>\n#include <QSignalSpy>\n',
    "app/testing/Harness.h": '#pragma once\n#include "app/services/View.h"\n#include <QTest>\n',
    "app/window/Window.h": '#pragma once\n#include "app/services/View.h"\n',
    "app/window/tests/WindowTests.cpp": '#include "app/window/Window.h"\n#include "app/testing/Harness.h"\n',
    "plugins/importer/tests/Support.h": "#pragma once\n#include <minizip/zip.h>\n",
    "base/zip/tests/ZipSupport.h": "#pragma once\n#include <minizip/zip.h>\n#include <zlib.h>\n",
    "fuzz/target.cpp": '#include "layout/Line.h"\n#include "shaping/opentype/GSUB.h"\n',
    "bench/PeerBench.cpp": '#include "layout/Line.h"\n#include <hb.h>\n#include <hb-ot.h>\n',
    "bench/WindowBench.cpp": '#include "app/window/Window.h"\n#include "app/testing/Harness.h"\n',
}

# A Qt include folder of a few files: QtWidgets/qaction.h only forwards to QtGui's, as in Qt 6.
QT_FILES = ["QtCore/QString", "QtGui/QAction", "QtGui/qaction.h", "QtWidgets/QWidget", "QtWidgets/QLabel",
            "QtWidgets/QtWidgets", "QtWidgets/qwidget.h", "QtWidgets/qaction.h", "QtTest/QTest", "QtTest/QSignalSpy"]

LAYER_LIST = ["platform/foundation", "platform/graphics", "platform/fonts", "base/zip", "model/content",
              "model/fileformat", "shaping/opentype", "shaping", "layout", "app/services", "app/testing", "app/window",
              "plugins/importer"]


def move_row(table, folder, before):
    """The table with the row of folder moved to just before the row of another folder."""
    lines = table.splitlines(keepends=True)
    row = next(line for line in lines if line.lstrip().startswith(f"| `{folder}`"))
    lines.remove(row)
    at = next(n for n, line in enumerate(lines) if line.lstrip().startswith(f"| `{before}`"))
    return "".join(lines[:at] + [row] + lines[at:])


def write_files(root, files):
    for path, text in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as f:
            f.write(text)


class CheckLayersTest(unittest.TestCase):
    def run_tree(self, extra=None, table=TABLE, with_qt=True):
        with tempfile.TemporaryDirectory() as root, tempfile.TemporaryDirectory() as qt_root:
            files = dict(BASE_FILES, **(extra or {}))
            files["docs/ARCHITECTURE.md"] = textwrap.dedent(table)
            write_files(root, files)
            write_files(qt_root, {path: "" for path in QT_FILES})
            problems, _, _, _ = check_layers.check(root, qt_root=qt_root if with_qt else os.path.join(qt_root, "none"))
            return problems

    def test_a_tree_that_follows_the_table_passes(self):
        self.assertEqual(self.run_tree(), [])

    def test_includes_that_break_the_table(self):
        cases = [
            # (name, file, text, what the one problem says)
            ("angle-bracket include upward", "shaping/Glyphs.h", "#include <layout/Line.h>\n",
             "points up from shaping to layout"),
            ("quoted include upward", "shaping/Glyphs.cpp", '#include "layout/Line.h"\n',
             "points up from shaping to layout"),
            ("upward include in an .inc file", "shaping/Tables.inc", '#include "layout/Line.h"\n',
             "points up from shaping to layout"),
            ("an .inc file included by a header", "layout/Breaks.h", '#include "layout/Breaks.inc"\n',
             "an .inc file is part of .cpp files"),
            ("sideways between rows that do not name each other", "shaping/Read.cpp",
             '#include "model/fileformat/Archive.h"\n', "points sideways from shaping to model/fileformat"),
            ("a folder two rows down, not named", "layout/Fonts.cpp", '#include "platform/fonts/Font.cpp"\n',
             "points sideways from layout to platform/fonts"),
            ("another folder's private sub-folder", "layout/Sub.cpp", '#include "shaping/opentype/GSUB.h"\n',
             "points sideways from layout to shaping/opentype"),
            ("the test harness from a window's own code", "app/window/Window.cpp", '#include "app/testing/Harness.h"\n',
             "points from app/window into app/testing, which only tests include"),
            ("Cairo in a header of shaping", "shaping/Draw.h", "#include <cairo.h>\n",
             "cairo.h may only be included in platform/fonts, platform/graphics"),
            ("Cairo in a header of its own folder", "platform/graphics/Surface.h", "#include <cairo.h>\n",
             "may only be included in .cpp files of platform/graphics"),
            ("minizip in a header of base/zip", "base/zip/Entries.h", "#include <minizip/unzip.h>\n",
             "may only be included in .cpp files of base/zip"),
            ("minizip in the importer's own code", "plugins/importer/Extract.cpp", "#include <minizip/unzip.h>\n",
             "may only be included in the tests of plugins/importer"),
            ("zlib in model/content", "model/content/Inflate.cpp", "#include <zlib.h>\n",
             "zlib.h may only be included in base/zip"),
            ("zlib in a header of base/zip", "base/zip/Gzip.h", "#include <zlib.h>\n",
             "may only be included in .cpp files of base/zip"),
            ("poppler's path in a header of model/content", "model/content/Picture.h",
             "#include <poppler/qt6/poppler-qt6.h>\n", "may only be included in .cpp files of model/content"),
            ("a FreeType macro include outside its places", "layout/Glyphs.cpp", "#include FT_FREETYPE_H\n",
             "FT_FREETYPE_H may only be included in platform/fonts, shaping/opentype"),
            ("FreeType's freetype2 path outside its places", "layout/Outline.cpp", "#include <freetype2/ft2build.h>\n",
             "may only be included in platform/fonts, shaping/opentype"),
            ("a Qt Widgets class header in layout", "layout/Widget.h", "#include <QWidget>\n",
             "QWidget (QtWidgets/QWidget) may only be included in app/*"),
            ("a Qt Widgets lower-case header in layout", "layout/Widget.cpp", "#include <qwidget.h>\n",
             "qwidget.h (QtWidgets/qwidget.h) may only be included in app/*"),
            ("a Qt Widgets module path in layout", "layout/Label.cpp", "#include <QtWidgets/QLabel>\n",
             "QtWidgets/QLabel may only be included in app/*"),
            ("the Qt Widgets module header in layout", "layout/All.cpp", "#include <QtWidgets>\n",
             "QtWidgets (QtWidgets/QtWidgets) may only be included in app/*"),
            ("Qt Test in a window row's own code", "app/services/Spy.cpp", "#include <QSignalSpy>\n",
             "may only be included in the tests of app/services"),
            ("the peer shaping library outside the benchmarks", "shaping/Peer.cpp", "#include <hb.h>\n",
             "hb.h may only be included in bench"),
            ("the peer shaping library in a fuzz target", "fuzz/peer.cpp", "#include <hb-ot.h>\n",
             "hb-ot.h may only be included in bench"),
            ("a tests header from code", "layout/Test.cpp", '#include "shaping/tests/FontTests.cpp"\n',
             "into the tests of shaping"),
            ("a folder without a row", "render/Box.h", "#pragma once\n", "not in the layer table"),
            ("a sub-folder with sources but no row", "layout/hyphenation/Hyphen.h", "#pragma once\n",
             "folder layout/hyphenation is not in the layer table"),
        ]
        for name, path, text, expected in cases:
            with self.subTest(name):
                problems = self.run_tree({path: text})
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(path, problems[0])
                self.assertIn(expected, problems[0])

    def test_widgets_headers_are_placed_without_qt_include_folder(self):
        self.assertEqual(self.run_tree(with_qt=False), [])
        problems = self.run_tree({"layout/Dialog.h": "#include <QDialog>\n#include <QAction>\n"}, with_qt=False)
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("layout/Dialog.h:1: include <QDialog>: QDialog (QtWidgets/QDialog) may only be included in app/*",
                      problems[0])

    def test_tables_that_are_wrong(self):
        cases = [
            ("a cycle", TABLE.replace("| `platform/foundation` | a | x | — |", "| `platform/foundation` | a | x | `layout` |"),
             "cycle"),
            ("a row naming another's private sub-folder",
             TABLE.replace("`shaping`, `platform/foundation` |", "`shaping`, `shaping/opentype`, `platform/foundation` |"),
             "private to shaping"),
            ("a private sub-folder its parent does not name",
             TABLE.replace("| `shaping/opentype`, `platform/fonts`, `platform/foundation` |",
                           "| `platform/fonts`, `platform/foundation` |"),
             "shaping/opentype is private to shaping, whose row does not name it"),
            ("a row naming a folder without a row",
             TABLE.replace("`shaping`, `platform/foundation` |", "`shaping`, `render` |"), "which has no row"),
            ("a row naming a row after it",
             TABLE.replace("| `platform/graphics` | a | x | `platform/foundation` |",
                           "| `platform/graphics` | a | x | `base/zip`, `platform/foundation` |"),
             "platform/graphics may include base/zip, whose row comes after it"),
            ("the rows of a folder apart", move_row(TABLE, "model/content", before="layout"),
             "the rows of model do not stand together: shaping/opentype is between them"),
        ]
        for name, table, expected in cases:
            with self.subTest(name):
                with self.assertRaises(check_layers.TableError) as raised:
                    self.run_tree(table=table)
                self.assertIn(expected, str(raised.exception))

    def test_layer_list_of_the_top_cmake_file(self):
        def cmake(folders):
            return "project(x)\nset(KAVRIT_LAYERS\n" + "".join(f"  {f}\n" for f in folders) + ")\n"

        swapped = list(LAYER_LIST)
        swapped[7], swapped[8] = swapped[8], swapped[7]
        cases = [
            ("the table's order", LAYER_LIST, None),
            ("a folder missing", [f for f in LAYER_LIST if f != "layout"],
             "CMakeLists.txt:2: the layer list lacks layout"),
            ("two folders swapped", swapped,
             "CMakeLists.txt:10: the layer list puts layout where the table has shaping"),
            ("a folder without a row", LAYER_LIST + ["render"],
             "CMakeLists.txt:16: the layer list names render, which has no row"),
            ("a folder twice", LAYER_LIST + ["layout"], "the layer list names layout twice"),
            ("the benchmarks, added on their own", LAYER_LIST + ["bench"], "names bench, which has no row of a library"),
        ]
        for name, folders, expected in cases:
            with self.subTest(name):
                problems = self.run_tree({"CMakeLists.txt": cmake(folders)})
                self.assertEqual(len(problems), 0 if expected is None else 1, problems)
                if expected is not None:
                    self.assertIn(expected, problems[0])

if __name__ == "__main__":
    unittest.main()
