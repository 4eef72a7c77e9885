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
    | `platform/fonts` | a | x | `platform/graphics`, `platform/foundation` | `<cairo*.h>` (.cpp), `<ft2build.h>`, `FT_*` | |
    | `base/zip` | a | x | `platform/foundation` | `<minizip/*>` (.cpp), `<minizip/*>` (tests) | |
    | `model/fileformat` | a | x | `base/zip`, `platform/foundation` | | |
    | `shaping/opentype` (private) | a | x | `platform/fonts` | `<ft2build.h>`, `FT_*` | |
    | `shaping` | a | x | `shaping/opentype`, `platform/fonts`, `platform/foundation` | | |
    | `layout` | a | x | `shaping`, `platform/foundation` | | |
    | `plugins/importer` | a | x | `base/zip` | `<minizip/*>` (tests) | |
    | `bench` | — | x | every folder but app | `<hb.h>`, `<hb-*.h>` | |

    ## Next
"""

# Files every tree holds; each case adds one file.
BASE_FILES = {
    "platform/foundation/Object.h": "#pragma once\n",
    "platform/graphics/Context.h": '#pragma once\n#include "platform/foundation/Object.h"\n',
    "platform/graphics/Context.cpp": '#include "platform/graphics/Context.h"\n#include <cairo.h>\n#include <cairo-pdf.h>\n',
    "platform/fonts/Font.cpp": "#include <ft2build.h>\n#include FT_FREETYPE_H\n#include <cairo-ft.h>\n",
    "base/zip/Zip.h": "#pragma once\n#include <QByteArray>\n",
    "base/zip/Zip.cpp": '#include "base/zip/Zip.h"\n#include <minizip/unzip.h>\n',
    "model/fileformat/Archive.h": '#pragma once\n#include "base/zip/Zip.h"\n',
    "shaping/opentype/GSUB.h": "#pragma once\n#include <platform/fonts/Font.cpp>\n",
    "shaping/Font.h": '#pragma once\n#include "shaping/opentype/GSUB.h"\n#include <vector>\n',
    "shaping/tests/FontTests.cpp": '#include "shaping/Font.h"\n#include "shaping/opentype/GSUB.h"\n',
    "layout/Line.h": '#pragma once\n#include "shaping/Font.h"\n',
    "plugins/importer/tests/Support.h": "#pragma once\n#include <minizip/zip.h>\n",
    "base/zip/tests/ZipSupport.h": "#pragma once\n#include <minizip/zip.h>\n",
    "fuzz/target.cpp": '#include "layout/Line.h"\n#include "shaping/opentype/GSUB.h"\n',
    "bench/PeerBench.cpp": '#include "layout/Line.h"\n#include <hb.h>\n#include <hb-ot.h>\n',
}


class CheckLayersTest(unittest.TestCase):
    def run_tree(self, extra=None, table=TABLE):
        with tempfile.TemporaryDirectory() as root:
            files = dict(BASE_FILES, **(extra or {}))
            files["docs/ARCHITECTURE.md"] = textwrap.dedent(table)
            for path, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            problems, _, _, _ = check_layers.check(root)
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
            ("sideways between rows that do not name each other", "shaping/Read.cpp",
             '#include "model/fileformat/Archive.h"\n', "points sideways from shaping to model/fileformat"),
            ("a folder two rows down, not named", "layout/Fonts.cpp", '#include "platform/fonts/Font.cpp"\n',
             "points sideways from layout to platform/fonts"),
            ("another folder's private sub-folder", "layout/Sub.cpp", '#include "shaping/opentype/GSUB.h"\n',
             "points sideways from layout to shaping/opentype"),
            ("Cairo in a header of shaping", "shaping/Draw.h", "#include <cairo.h>\n",
             "cairo.h may only be included in platform/fonts, platform/graphics"),
            ("Cairo in a header of its own folder", "platform/graphics/Surface.h", "#include <cairo.h>\n",
             "may only be included in .cpp files of platform/graphics"),
            ("minizip in a header of base/zip", "base/zip/Entries.h", "#include <minizip/unzip.h>\n",
             "may only be included in .cpp files of base/zip"),
            ("minizip in the importer's own code", "plugins/importer/Extract.cpp", "#include <minizip/unzip.h>\n",
             "may only be included in the tests of plugins/importer"),
            ("a FreeType macro include outside its places", "layout/Glyphs.cpp", "#include FT_FREETYPE_H\n",
             "FT_FREETYPE_H may only be included in platform/fonts, shaping/opentype"),
            ("the peer shaping library outside the benchmarks", "shaping/Peer.cpp", "#include <hb.h>\n",
             "hb.h may only be included in bench"),
            ("the peer shaping library in a fuzz target", "fuzz/peer.cpp", "#include <hb-ot.h>\n",
             "hb-ot.h may only be included in bench"),
            ("a tests header from code", "layout/Test.cpp", '#include "shaping/tests/FontTests.cpp"\n',
             "into the tests of shaping"),
            ("a folder without a row", "render/Box.h", "#pragma once\n", "not in the layer table"),
        ]
        for name, path, text, expected in cases:
            with self.subTest(name):
                problems = self.run_tree({path: text})
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(path, problems[0])
                self.assertIn(expected, problems[0])

    def test_tables_that_are_wrong(self):
        cases = [
            ("a cycle", TABLE.replace("| `platform/foundation` | a | x | — |", "| `platform/foundation` | a | x | `layout` |"),
             "cycle"),
            ("a row naming another's private sub-folder",
             TABLE.replace("`shaping`, `platform/foundation` |", "`shaping`, `shaping/opentype`, `platform/foundation` |"),
             "private to shaping"),
            ("a row naming a folder without a row",
             TABLE.replace("`shaping`, `platform/foundation` |", "`shaping`, `render` |"), "which has no row"),
        ]
        for name, table, expected in cases:
            with self.subTest(name):
                with self.assertRaises(check_layers.TableError) as raised:
                    self.run_tree(table=table)
                self.assertIn(expected, str(raised.exception))


if __name__ == "__main__":
    unittest.main()
