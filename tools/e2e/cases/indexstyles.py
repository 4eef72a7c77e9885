"""kavrit's insert-index dialog in the real window: a 30-page document with two indexes, the caret at
its end (Ctrl+End), Insert ▸ Index... (its mnemonic x), Down to the second index in the dialog,
Return and Ctrl+S: the text export ends with exactly the lines kavrit-index prints for the second
index."""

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
    home = tempfile.mkdtemp(prefix="ks-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def text_export(run, book, name):
    text = run.path(name)
    run.start(CONVERT, book, text).expect_exit(0, timeout=120)
    with open(text, encoding="utf-8") as f:
        return f.read().splitlines()


@case("index styles: the insert-index dialog's second index is the one put at the end of the document")
def insert_second_index(run):
    book = run.path("two-indexes.kavrit")
    run.start(CORPUS, "30", book, "--index").expect_exit(0, timeout=120)
    first = run.start(INDEX, book, "1")
    first.expect_exit(0, timeout=120)
    second = run.start(INDEX, book, "2")
    second.expect_exit(0, timeout=120)
    expected = second.stdout.splitlines()
    check(len(expected) > 3 and expected != first.stdout.splitlines(),
          f"{INDEX} {book} 2: {expected[:5]!r}, not a second index of its own")
    before = text_export(run, book, "before.txt")

    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("two-indexes.kavrit")
    window.screenshot("opened")
    window.key("ctrl+End")
    program.open_menu(window, "alt+i")
    window.key("x")
    dialog = program.window("Insert Index")
    dialog.screenshot("dialog")
    dialog.key("Down")
    dialog.settled("second-chosen")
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
    window.key("ctrl+q")
    program.expect_exit(0)
