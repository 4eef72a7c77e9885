#!/usr/bin/env python3
"""Tests of tools/check_selectors.py over small source trees of its own."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import check_selectors  # noqa: E402

HEADER = """\
inline constexpr TQCommandInfo kTQCommands[] = {
    {TQCommandId::Undo, "undo:", QT_TRANSLATE_NOOP("kavrit::ServicesTr", "Undo")},
    {TQCommandId::InsertTable, "kavritInsertTable:", QT_TRANSLATE_NOOP("kavrit::ServicesTr", "&Table...")},
    {TQCommandId::RepeatLastSort, "kavritSort_repeatLastSort:", QT_TRANSLATE_NOOP("kavrit::ServicesTr", "Repeat Last Sort")},
};
"""


class TestCheckSelectors(unittest.TestCase):
    def offences(self, files, header=HEADER):
        with tempfile.TemporaryDirectory() as root:
            for path, text in {check_selectors.HEADER: header, **files}.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as file:
                    file.write(text)
            return check_selectors.check(root)[0]

    def test_a_selector_literal_stands_only_in_the_ids_header(self):
        cases = [
            ("compared as a free string", {"app/window/Menus.cpp": 'if (s == u"undo:") {}\n'}, 1),
            ("an underscore selector", {"app/window/Menus.cpp": 'add("kavritSort_repeatLastSort:");\n'}, 1),
            ("a raw string", {"editing/Keys.cpp": 'auto k = R"(kavritInsertTable:)";\n'}, 1),
            ("in the tools too", {"tools/view/ViewTool.cpp": 'run("undo:");\n'}, 1),
            ("an unknown command", {"controller/Model.cpp": 'perform("frobnicate:");\n'}, 1),
            ("named in a comment", {"app/window/Menus.cpp": '// "undo:" and /* "redo:" */\nint x;\n'}, 0),
            ("in a test", {"app/window/tests/MenusTests.cpp": 'perform("undo:");\n'}, 0),
            ("in the tests-only helpers", {"app/testing/Typing.cpp": 'perform("undo:");\n'}, 0),
            ("not a command layer", {"model/strings/TQString.cpp": 'raise("substringWithRange:");\n'}, 0),
            ("a label", {"app/window/Sheet.cpp": 'addRow(tr("Name:"), field);\n'}, 0),
            ("a known prefix", {"app/services/Sources.cpp": 'return QStringLiteral("locale:") + name;\n'}, 0),
            ("a character and a separator", {"app/views/Keys.cpp": "char c = '\"'; int n = 60'000; f(\"undo\");\n"}, 0),
        ]
        for what, files, count in cases:
            with self.subTest(what):
                self.assertEqual(len(self.offences(files)), count, self.offences(files))

    def test_a_selector_declared_twice_in_the_header_fails(self):
        twice = HEADER + '    {TQCommandId::Redo, "undo:", QT_TRANSLATE_NOOP("kavrit::ServicesTr", "Redo")},\n'
        offences = self.offences({}, header=twice)
        self.assertEqual(len(offences), 1)
        self.assertIn("declared again", offences[0])

    def test_the_tree_passes(self):
        root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
        offences, declared, _ = check_selectors.check(root)
        self.assertEqual(offences, [])
        self.assertGreater(declared, 100)


if __name__ == "__main__":
    unittest.main()
