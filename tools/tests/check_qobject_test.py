#!/usr/bin/env python3
"""Tests of tools/check_qobject.py over small source trees of its own."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import check_qobject  # noqa: E402

QT = {"QObject", "QWidget", "QListWidget"}
BASE = "class TQView : public QWidget {\n    Q_OBJECT\n};\n"


class TestCheckQObject(unittest.TestCase):
    def offences(self, files):
        with tempfile.TemporaryDirectory() as root:
            for path, text in {"platform/TQView.h": BASE, **files}.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as file:
                    file.write(text)
            return check_qobject.check(root, QT)[0]

    def test_every_qobject_class_of_app_holds_q_object(self):
        cases = [
            ("a Qt base without it", {"app/a/List.cpp": "class List final : public QListWidget {\npublic:\n};\n"}, 1),
            ("a Qt base with it", {"app/a/List.cpp": "class List final : public QListWidget {\n    Q_OBJECT\n};\n"}, 0),
            ("a base of another row", {"app/a/Page.h": "class Page final : public TQView, public Other {\n};\n"}, 1),
            ("a base of app, on two lines", {"app/a/A.h": "class A : public QObject {\n    Q_OBJECT\n};\n",
                                             "app/b/B.h": "struct B final\n    : A {\n};\n"}, 1),
            ("only a nested class holds it",
             {"app/a/Outer.h": "class Outer : public QObject {\n    class In : public QObject {\n        Q_OBJECT\n    };\n};\n"},
             1),
            ("named in a comment", {"app/a/W.h": "class W : public QWidget {\n    // Q_OBJECT\n};\n"}, 1),
            ("no QObject", {"app/a/Plain.h": "class Plain : public Other {\n};\n"}, 0),
            ("a class template", {"app/a/T.h": "template <class T>\nclass Popup : public QWidget {\n};\n"}, 0),
            ("in a test", {"app/a/tests/ListTests.cpp": "class Spy : public QObject {\n};\n"}, 0),
            ("outside app", {"editing/Spy.h": "class Spy : public QObject {\n};\n"}, 0),
            ("a scope, not a base", {"app/a/Q.cpp": "bool c = x ? QObject::tr(\"a\") : b; struct S { int a; };\n"}, 0),
        ]
        for what, files, count in cases:
            with self.subTest(what):
                self.assertEqual(len(self.offences(files)), count, self.offences(files))

    def test_qt_classes_are_read_from_its_headers(self):
        names = check_qobject.qt_qobjects()
        self.assertTrue({"QObject", "QWidget", "QListWidget"} <= names, sorted(names)[:20])
        self.assertNotIn("QString", names)

    def test_the_tree_passes(self):
        root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
        offences, checked = check_qobject.check(root)
        self.assertEqual(offences, [])
        self.assertGreater(checked, 100)


if __name__ == "__main__":
    unittest.main()
