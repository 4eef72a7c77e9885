"""kavrit's keys after a document is closed and opened again, as a person meets them: with the
Styles menu shown and closed by Escape (its items built then, the menu bar keeping the keyboard),
Ctrl+Shift+A opens the style sets editor before and after Ctrl+W and Ctrl+O have closed and
reopened the document, and Qt never finds a key bound twice (no "Ambiguous shortcut overload" on the error
output); the Find Sets window (Edit > Find > Find Sets...) closes with Escape and with Ctrl+W, and
the document window stays open."""

import atexit
import os
import shutil
import tempfile

from e2e import case, check, wait_until

CORPUS = "tools/corpus/kavrit-corpus"
PROGRAM = "app/kavrit/kavrit"
WELCOME = "Welcome to Kavrit"


def own_settings():
    home = tempfile.mkdtemp(prefix="kr-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def ambiguous(program):
    with open(program.stderr_path, "rb") as f:
        return [line for line in f.read().decode(errors="replace").splitlines() if "Ambiguous shortcut" in line]


def names(program):
    return [window.name for window, _ in program.visible_windows()]


def drawn(window, name):
    window.screenshot(name, until=lambda s: s.ink(threshold=110) > 2000, timeout=120)


def style_sets_by_key(program, window, when):
    """The Styles menu shown and closed, then Ctrl+Shift+A shows the style sets editor; Escape
    closes it."""
    before = program.shown_ids()
    window.click(378, 10)
    menu = program.menu(before)
    menu.screenshot("styles-menu-" + when.replace(" ", "-"))
    menu.key("Escape")
    program.gone(menu, "the Styles menu")
    window.key("ctrl+shift+a")
    editor = program.window("Style Sets")
    check(not ambiguous(program), f"{when}: {ambiguous(program)}")
    editor.key("Escape")
    program.closed("Style Sets")


def find_sets(program, window):
    """Edit > Find > Find Sets..., the Find submenu's last item."""
    menu = program.open_menu(window, "alt+e")
    menu.screenshot("edit-menu")
    before = program.shown_ids()
    menu.xdotool("key", "f")
    submenu = program.new_window(before, "the Find submenu")
    submenu.screenshot("find-menu")
    submenu.xdotool("key", "--delay", "60", "Up", "Return")
    return program.window("Find Sets")


@case("reopen: Ctrl+Shift+A opens the style sets editor before and after a close and reopen, no key is bound twice; "
      "Escape and Ctrl+W close the Find Sets window")
def keys_after_a_reopen(run):
    book = run.path("reopen.kavrit")
    run.start(CORPUS, "2", book).expect_exit(0, timeout=120)
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("reopen.kavrit")
    drawn(window, "opened")
    style_sets_by_key(program, window, "first opened")
    window.key("ctrl+w")
    welcome = program.window(WELCOME)
    welcome.key("ctrl+o")
    dialog = program.window("Open")
    dialog.type(book)
    dialog.key("Return")
    window = program.window("reopen.kavrit", timeout=120)
    drawn(window, "reopened")
    style_sets_by_key(program, window, "reopened")
    for key in ("Escape", "ctrl+w"):
        sets = find_sets(program, window)
        sets.settled("find-sets-" + key)
        sets.key(key)
        wait_until(lambda: "Find Sets" not in names(program), f"{key} closing the Find Sets window", timeout=10)
        check("reopen.kavrit" in names(program), f"{key} in the Find Sets window closed the document: {names(program)}")
    check(not ambiguous(program), f"after the Find Sets window: {ambiguous(program)}")
    window.key("ctrl+q")
    program.expect_exit(0)
