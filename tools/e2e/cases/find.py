"""kavrit's find as a person uses it, the saved document read back with kavrit-convert --dump:
a word typed into a generated document found again from the end of the text through the find
strip (Ctrl+F, the word, Return), the strip closed with Escape and the found word typed over; a
Digit chosen from the find field's insert popup, double-clicked and made "This much or more" in
its panel, finding a typed year that is then typed over, and the field's selection saved through
"Add Selection to Menu" as a ".findex" file of the support folder; a typed word replaced twice
over through the strip's replace field and Replace All, undone by one Ctrl+Z and replaced again."""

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


# The strip's buttons from its right edge (6 px margin, buttons 6 px apart): the middles of Done
# and Replace All.
DONE_FROM_RIGHT = 40
REPLACE_ALL_FROM_RIGHT = 120


def field_row(window):
    """The window point in the middle of the find strip's field row, and the field's left edge:
    the strip lies above the bottom bar."""
    _, _, width, height = window.geometry()
    return height - 22 - 15, 6


@case("kavrit: a Digit from the find field's insert popup, edited in its panel, finds a year; "
      "the field's selection saved as a custom expression")
def find_field_inserts_and_saves(run):
    book = generated(run, "year.kavrit")
    env = own_settings()
    program = run.start(PROGRAM, book, env=env)
    window = program.window("year.kavrit")
    window.type("2031 ")
    # The search goes forward from the caret: from the top it meets the typed year first.
    window.key("ctrl+Home")
    window.key("ctrl+f")
    time.sleep(0.5)
    y, left = field_row(window)
    # The insert popup at the field's left edge; Digit is the third element after Or and Any
    # Character (Group and Ungroup are disabled without a selection).
    window.click(left + 9, y)
    time.sleep(0.5)
    window.key("Down", "Down", "Down", "Return")
    time.sleep(0.5)
    window.screenshot("digit-inserted")
    window.click(left + 16 + 2 + 3 + 5, y, repeat=2)
    panel = program.window("Digit")
    panel.focus()
    time.sleep(1.0)
    # The repetition popup has the keys first (the count fields are off for "Once"): the item
    # above the last ("Range") is "This much or more".
    panel.key("End", "Up")
    panel.key("Tab", "ctrl+a")
    panel.type("1")
    # Refused under "This much or more" (the minimum stays 2); the next control is Greedy, so that
    # the whole year is found.
    panel.key("Tab", "space")
    panel.screenshot("digit-panel")
    panel.key("Return")
    time.sleep(0.5)
    window.screenshot("digit-edited")
    window.key("Return")
    time.sleep(0.5)
    window.screenshot("year-found")
    window.key("Escape")
    time.sleep(0.3)
    window.type("YEAR")
    text = saved_after(run, window, book)
    check("YEAR" in text, f"{book}: the dump holds no \"YEAR\"")
    check("2031" not in text and "YEAR31" not in text, f"{book}: the dump holds \"2031\" or \"YEAR31\"")

    window.key("ctrl+f")
    time.sleep(0.5)
    window.key("ctrl+a")
    window.click(left + 9, y)
    time.sleep(0.5)
    # The menu's last item.
    window.key("Up", "Return")
    name_panel = program.window("Save Custom Find Expression")
    name_panel.key("ctrl+a")
    name_panel.type("Years")
    name_panel.key("Return")
    saved = os.path.join(env["XDG_DATA_HOME"], "Kavrit 4", "Find Expressions", "Years.findex")
    deadline = time.monotonic() + 10
    while not os.path.exists(saved):
        check(time.monotonic() < deadline, f"{saved}: not written")
        time.sleep(0.2)
    program.stop()


@case("kavrit: the find strip's Replace All replaces every match as one change, undone by one Ctrl+Z")
def find_strip_replaces_all(run):
    # Undo after a save does not take Replace All back yet (a known fault): the undo is checked
    # before the first save.
    book = generated(run, "replace.kavrit")
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("replace.kavrit")
    window.type("Zqxw Zqxw ")
    window.key("ctrl+f")
    time.sleep(0.5)
    window.type("Zqxw")
    window.key("Tab")
    window.type("Found")
    time.sleep(0.3)
    window.screenshot("replace-all-filled")
    y, _ = field_row(window)
    _, _, width, _ = window.geometry()
    window.click(width - REPLACE_ALL_FROM_RIGHT, y)
    time.sleep(0.5)
    window.screenshot("replace-all-done")
    window.click(width - DONE_FROM_RIGHT, y)
    time.sleep(0.3)
    window.key("ctrl+z")
    time.sleep(0.3)
    text = saved_after(run, window, book)
    check("Zqxw Zqxw" in text, f"{book}: one Ctrl+Z did not bring back \"Zqxw Zqxw\"")
    check("Found" not in text, f"{book}: the dump holds \"Found\" after Ctrl+Z")
    window.key("ctrl+f")
    time.sleep(0.5)
    window.click(width - REPLACE_ALL_FROM_RIGHT, y)
    time.sleep(0.5)
    window.click(width - DONE_FROM_RIGHT, y)
    time.sleep(0.3)
    text = saved_after(run, window, book)
    check("Found Found" in text, f"{book}: the dump holds no \"Found Found\"")
    check("Zqxw" not in text, f"{book}: the dump still holds \"Zqxw\"")
    program.stop()
