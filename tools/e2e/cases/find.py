"""kavrit's find as a person uses it, the saved document read back with kavrit-convert --dump:
a word typed into a generated document found again from the end of the text through the find
strip (Ctrl+F, the word, Return), the strip closed with Escape and the found word typed over."""

import atexit
import os
import shutil
import tempfile
import time

from e2e import case, check

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"


def own_settings():
    home = tempfile.mkdtemp(prefix="kf-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def generated(run, name):
    book = run.path(name)
    run.start(CORPUS, "3", book).expect_exit(0, timeout=120)
    return book


def dump(run, book):
    convert = run.start(CONVERT, "--dump", book)
    convert.expect_exit(0, timeout=60)
    return convert.stdout


def saved_after(run, window, book):
    """Ctrl+S, then the dump once the file changed (its time or size)."""
    before = (os.path.getmtime(book), os.path.getsize(book))
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while (os.path.getmtime(book), os.path.getsize(book)) == before:
        check(time.monotonic() < deadline, f"{book}: not saved within 30 s of Ctrl+S")
        time.sleep(0.3)
    time.sleep(0.3)
    return dump(run, book)


@case("kavrit: Ctrl+F finds a typed word from the end of the text; Escape, and typing replaces it")
def find_strip_finds(run):
    book = generated(run, "find.kavrit")
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("find.kavrit")
    window.type("Zqxw ")
    window.key("ctrl+End")
    window.key("ctrl+f")
    time.sleep(0.5)
    window.type("Zqxw")
    window.screenshot("find-strip")
    window.key("Return")
    time.sleep(0.5)
    window.key("Escape")
    time.sleep(0.3)
    window.type("Found")
    text = saved_after(run, window, book)
    check("Found" in text, f"{book}: the dump holds no \"Found\"")
    check("Zqxw" not in text, f"{book}: the dump still holds \"Zqxw\"")
    program.stop()
