#!/usr/bin/env python3
"""Tests of tools/check_scoped_hooks.py over small source trees of their own."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import check_scoped_hooks  # noqa: E402

DELEGATE = "const ScopedHook<TQEditGlobalDelegate*> installed{TQEditGlobalDelegateManager::delegateHook(), &d};\n"


def check_tree(files):
    with tempfile.TemporaryDirectory() as root:
        tree = {"platform/foundation/Hook.h": "template <class T>\nclass ScopedHook {};\n"}
        tree.update(files)
        for path, text in tree.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        problems, _ = check_scoped_hooks.check(root)
        return problems


class CheckScopedHooksTest(unittest.TestCase):
    def test_what_may_shadow_a_hook(self):
        cases = [
            # (name, path, text)
            ("a test", "model/content/tests/NoteTests.cpp", DELEGATE),
            ("a test support header deep in tests", "editing/tables/tests/support/Tables.h", DELEGATE),
            ("the window tests' helpers", "app/testing/TestWindows.cpp", DELEGATE),
            ("another testing folder", "tools/layout/testing/Doubles.h", DELEGATE),
            ("a comment", "editing/TQNoteEditingImp.h", "// Tests install it with a ScopedHook.\n/* ScopedHook */\n"),
            ("a string", "tools/Usage.cpp", 'const char* s = "ScopedHook";\nconst char* r = R"x(ScopedHook)x";\n'),
            ("digit separators before a comment", "layout/Sizes.cpp",
             "int n = 1'000'000; // a ScopedHook\nchar c = 'x';\n"),
            ("a benchmark scripting a harness hook", "bench/PaletteBench.cpp",
             "ScopedHook<std::function<void()>> step(TQTPaletteDragStepHook(), [&] { post(); });\n"),
            ("a benchmark counting the old layout", "bench/OldLayoutBench.cpp",
             "const ScopedHook<TQOldLayoutRunner> counted(TQOldLayoutRunnerHook(), [&](auto&) { run(); });\n"),
        ]
        for name, path, text in cases:
            with self.subTest(name):
                self.assertEqual(check_tree({path: text}), [])

    def test_what_code_outside_tests_may_not_construct(self):
        cases = [
            # (name, path, text, line of the problem)
            ("a variable in a program", "app/kavrit/Main.cpp", "int main() {\n    " + DELEGATE + "}\n", 2),
            ("a member of a tool's class", "tools/edit/EditTool.cpp",
             "struct Document {\n    const ScopedHook<TQNote::ConcreteSubclass> noteClass_{hook(), &make};\n};\n", 2),
            ("a member of a header's struct", "app/window/Window.h",
             "struct Hooks {\n    const ScopedHook<TQDocumentViewClickHandlers> clickHandlers{hook(), handlers()};\n};\n",
             2),
            ("an optional one", "shaping/Apply.cpp", "std::optional<ScopedHook<TQOTLookupDigests>> plain;\n", 1),
            ("in an .inc part", "layout/Parts.inc", "\n\n" + DELEGATE, 3),
            ("a folder whose name only holds 'tests'", "contests/Run.cpp", DELEGATE, 1),
            ("a benchmark shadowing a binding", "bench/TypingBench.cpp", DELEGATE, 1),
            ("a fuzz target shadowing a binding", "fuzz/rtf_reader.cpp", DELEGATE, 1),
            ("a benchmark naming a harness hook in another statement", "bench/ShapingPeerBench.cpp",
             "std::optional<ScopedHook<TQOTLookupDigests>> plain;\nplain.emplace(TQOTLookupDigestsHook(), Ignore);\n", 1),
            ("a harness hook outside the harnesses", "layout/Convert.cpp",
             "const ScopedHook<TQOldLayoutRunner> counted(TQOldLayoutRunnerHook(), run);\n", 1),
        ]
        for name, path, text, line in cases:
            with self.subTest(name):
                problems = check_tree({path: text})
                self.assertEqual(len(problems), 1, problems)
                self.assertTrue(problems[0].startswith(f"{path}:{line}: constructs a ScopedHook outside tests"),
                                problems[0])

    def test_each_mention_is_one_problem(self):
        problems = check_tree({"app/window/Window.cpp": DELEGATE + "// ScopedHook\n" + DELEGATE})
        self.assertEqual([p.split(": ")[0] for p in problems], ["app/window/Window.cpp:1", "app/window/Window.cpp:3"])


if __name__ == "__main__":
    unittest.main()
