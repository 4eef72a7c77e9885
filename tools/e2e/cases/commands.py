"""kavrit's commands on their standard keys in the real window: words typed and undone with Ctrl+Z,
others typed and saved with Ctrl+S (the saved document read back with kavrit-convert --dump), and
the View menu opened from the menu bar (Alt+V) and the Edit menu beside it (Left), their popups
taken as screenshots."""

import atexit
import os
import shutil
import tempfile
import time

from e2e import case, check, tool

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"
UNDONE = "Zebulonic"
KEPT = "Quokkaish"


def own_settings():
    home = tempfile.mkdtemp(prefix="kc-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def dump(run, book):
    convert = run.start(CONVERT, "--dump", book)
    convert.expect_exit(0, timeout=60)
    return convert.stdout


@case("kavrit: Ctrl+Z undoes typed words, Ctrl+S saves, Alt+V opens the View menu")
def standard_keys(run):
    book = run.path("keys.kavrit")
    run.start(CORPUS, "2", book).expect_exit(0, timeout=120)
    check(UNDONE not in dump(run, book) and KEPT not in dump(run, book), f"{book}: holds the words already")
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("keys.kavrit")
    window.screenshot("opened")
    window.type(UNDONE + " ")
    # The view takes typed keys in batches, and Ctrl+Z (a menu command) undoes only what it has
    # taken: it is pressed once the word is drawn.
    window.settled("typed")
    window.key("ctrl+z")
    window.type(KEPT + " ")
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while KEPT not in (text := dump(run, book)):
        check(time.monotonic() < deadline, f"{CONVERT} --dump {book}: the saved document lacks {KEPT!r}")
        time.sleep(0.5)
    check(UNDONE not in text, f"{CONVERT} --dump {book}: {UNDONE!r}, undone with Ctrl+Z, was saved")

    shown = program.shown_ids()
    # The View menu, then (Left, in the open menu bar) the Edit menu with the actions' own keys
    # beside their titles.
    window.key("alt+v")
    for name in ("view-menu", "edit-menu"):
        menu = program.menu(shown)
        shown.add(menu.id)
        shot = menu.screenshot(name, until=lambda s: s.ink(threshold=110) > 500)
        check(shot.height > 100, f"{shot.path}: a menu of {shot.height} pixels")
        check(shot.ink(threshold=110) > 500, f"{shot.path}: no item titles drawn")
        tool("xdotool", "key", "Left", env=run.env)
    tool("xdotool", "key", "Escape", "Escape", env=run.env)
    window.key("ctrl+q")
    program.expect_exit(0)
