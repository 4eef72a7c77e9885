"""kavrit's Insert ▸ Index... in the real window: a 30-page document with two indexes and marks of
every scope, the caret at its end (Ctrl+End), the first index chosen in the insert-index dialog that
Insert ▸ Index... opens and the document saved with Ctrl+S; its text export ends with exactly the lines kavrit-index printed for
the document before."""

import atexit
import os
import shutil
import tempfile
import time

from e2e import case, check

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
INDEX = "tools/index/kavrit-index"
PROGRAM = "app/kavrit/kavrit"


def own_settings():
    home = tempfile.mkdtemp(prefix="ki-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def text_export(run, book, name):
    text = run.path(name)
    run.start(CONVERT, book, text).expect_exit(0, timeout=120)
    with open(text, encoding="utf-8") as f:
        return f.read().splitlines()


@case("index: Insert ▸ Index... at the end of a 30-page document puts in the lines kavrit-index prints")
def insert_index(run):
    book = run.path("indexed.kavrit")
    run.start(CORPUS, "30", book, "--index").expect_exit(0, timeout=120)
    index = run.start(INDEX, book)
    index.expect_exit(0, timeout=120)
    expected = index.stdout.splitlines()
    check(len(expected) > 10 and expected[0] == "Index", f"{INDEX} {book}: {expected[:5]!r}")
    before = text_export(run, book, "before.txt")

    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("indexed.kavrit")
    window.screenshot("opened")
    window.key("ctrl+End")
    # Index... by its mnemonic; the dialog offers the first index.
    program.open_menu(window, "alt+i")
    window.key("x")
    dialog = program.window("Insert Index")
    dialog.screenshot("dialog")
    dialog.key("Return")
    program.closed("Insert Index")
    window.settled("inserted")
    window.key("ctrl+s")
    deadline = time.monotonic() + 60
    while True:
        after = text_export(run, book, "after.txt")
        if len(after) > len(before):
            break
        check(time.monotonic() < deadline, f"{book}: the saved document holds no more text than before")
        time.sleep(1)
    tail = after[-len(expected):]
    check(tail == expected,
          f"{book}: the text export ends with\n" + "\n".join(tail) + "\ninstead of\n" + "\n".join(expected))
