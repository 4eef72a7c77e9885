"""kavrit's find as a person uses it, the saved document read back with kavrit-convert --dump:
a word typed into a generated document found again from the end of the text through the find
strip (Ctrl+F, the word, Return), the strip closed with Escape and the found word typed over; a
Digit chosen from the find field's insert popup, double-clicked and made "This much or more" in
its panel, finding a typed year that is then typed over, and the field's selection saved through
"Add Selection to Menu" as a ".findex" file of the support folder; a typed word replaced twice
over through the strip's replace field and Replace All, undone by one Ctrl+Z and replaced again;
in the find sets window a set and an action added with the bottom bars' "+", the action edited
in the window's editor, saved and run on the document, and taken back by one Ctrl+Z."""

import atexit
import os
import shutil
import tempfile
import time

from e2e import case, check

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"


def own_settings(run=None, *defaults):
    """The preferences and support folder of one user, with the defaults given stored first."""
    home = tempfile.mkdtemp(prefix="kf-")
    atexit.register(shutil.rmtree, home, True)
    env = {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}
    for assignment in defaults:
        run.start(PROGRAM, "--set-default", assignment, env=env).expect_exit(0)
    return env


def support_folder(env, *names):
    return os.path.join(env["XDG_DATA_HOME"], "Kavrit 4", *names)


def wait_for(path, what):
    deadline = time.monotonic() + 10
    while not os.path.exists(path):
        check(time.monotonic() < deadline, f"{path}: {what} not written")
        time.sleep(0.2)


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


# The expanded strip above the bottom bar (22 px): the buttons' row, the fields' row and the options'
# row, each from the window's bottom; the buttons' middles from the window's right edge.
BUTTONS_FROM_BOTTOM = 94
FIELDS_FROM_BOTTOM = 66
OPTIONS_FROM_BOTTOM = 39
DONE_FROM_RIGHT = 32
NEXT_FROM_RIGHT = 87
REPLACE_FROM_RIGHT = 225
REPLACE_AND_FIND_FROM_RIGHT = 314
REPLACE_ALL_FROM_RIGHT = 413
# From the left: the options pull-down, the expand button, the find field's left edge.
OPTIONS_X = 36
EXPAND_X = 81
FIND_FIELD_LEFT = 39


def field_row(window):
    """The window point in the middle of the expanded find strip's field row, and the find
    field's left edge."""
    _, _, width, height = window.geometry()
    return height - FIELDS_FROM_BOTTOM, FIND_FIELD_LEFT


def click_button(window, from_right):
    _, _, width, height = window.geometry()
    window.click(width - from_right, height - BUTTONS_FROM_BOTTOM)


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


@case("kavrit: the find strip's Replace All replaces every match as one change, saved, and one Ctrl+Z "
      "after the save takes it back")
def find_strip_replaces_all(run):
    book = generated(run, "replace.kavrit")
    # Undo is kept past a save only when the preference says so (by default a save clears it).
    program = run.start(PROGRAM, book, env=own_settings(run, "TQClearsUndoWhenSaving=false"))
    window = program.window("replace.kavrit")
    window.type("Zqxw Zqxw ")
    window.key("ctrl+f")
    time.sleep(0.5)
    window.type("Zqxw")
    window.key("Tab")
    window.type("Found")
    time.sleep(0.3)
    window.screenshot("replace-all-filled")
    click_button(window, REPLACE_ALL_FROM_RIGHT)
    time.sleep(0.5)
    window.screenshot("replace-all-done")
    click_button(window, DONE_FROM_RIGHT)
    time.sleep(0.3)
    text = saved_after(run, window, book)
    check("Found Found" in text, f"{book}: the dump holds no \"Found Found\"")
    check("Zqxw" not in text, f"{book}: the dump still holds \"Zqxw\"")
    window.key("ctrl+z")
    time.sleep(0.3)
    text = saved_after(run, window, book)
    check("Zqxw Zqxw" in text, f"{book}: one Ctrl+Z did not bring back \"Zqxw Zqxw\"")
    check("Found" not in text, f"{book}: the dump holds \"Found\" after Ctrl+Z")
    program.stop()


@case("kavrit: Replace & Find and Replace in the expanded strip replace one match at a time; the normal "
      "mode finds with the same search")
def find_strip_replaces_one_by_one(run):
    book = generated(run, "one.kavrit")
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("one.kavrit")
    window.type("Qqa Qqa Qqa ")
    window.key("ctrl+Home")
    window.key("ctrl+f")
    time.sleep(0.5)
    window.type("Qqa")
    window.key("Tab")
    window.type("Rrb")
    # Return in the replace field finds the first match; Replace & Find replaces it and selects
    # the next; Replace replaces that one; the third stays.
    window.key("Return")
    time.sleep(0.3)
    click_button(window, REPLACE_AND_FIND_FROM_RIGHT)
    time.sleep(0.3)
    click_button(window, REPLACE_FROM_RIGHT)
    time.sleep(0.3)
    window.screenshot("replaced-two")
    # The normal mode: one row, the search kept; Next finds the third match.
    window.click(EXPAND_X, window.geometry()[3] - BUTTONS_FROM_BOTTOM)
    time.sleep(0.5)
    window.screenshot("normal-mode")
    window.key("ctrl+f")
    window.key("Return")
    time.sleep(0.3)
    window.key("Escape")
    time.sleep(0.3)
    window.type("Sss")
    text = saved_after(run, window, book)
    check("Rrb Rrb Sss" in text, f"{book}: the dump holds no \"Rrb Rrb Sss\"")
    check("Qqa" not in text, f"{book}: the dump still holds \"Qqa\"")
    program.stop()


@case("kavrit: the strip's options pull-down saves the search as a find action into the factory set "
      "Cleanup, and its load panel loads it back after the fields were emptied")
def find_strip_saves_and_loads_actions(run):
    book = generated(run, "actions.kavrit")
    env = own_settings()
    program = run.start(PROGRAM, book, env=env)
    window = program.window("actions.kavrit")
    window.type("Vvw ")
    window.key("ctrl+Home")
    window.key("ctrl+f")
    time.sleep(0.5)
    window.type("Vvw")
    window.key("Tab")
    window.type("Xxy")
    _, _, width, height = window.geometry()
    # Options: Load Find Action, Save Find Action (off), Save Find Action As...
    window.click(OPTIONS_X, height - BUTTONS_FROM_BOTTOM)
    time.sleep(0.5)
    window.screenshot("options-menu")
    window.key("Down", "Down", "Return")
    panel = program.window("Save Find Action")
    panel.focus()
    time.sleep(0.5)
    panel.key("ctrl+a")
    panel.type("Vowels")
    # The find set popup: None, then the factory set Cleanup.
    panel.key("Tab", "Down")
    time.sleep(0.3)
    panel.screenshot("save-panel")
    panel.key("Return")
    time.sleep(0.5)
    actions = support_folder(env, "New Find Actions")
    deadline = time.monotonic() + 10
    while not [f for f in os.listdir(actions) if f.startswith("FA-")] if os.path.isdir(actions) else True:
        check(time.monotonic() < deadline, f"{actions}: no find action written")
        time.sleep(0.2)
    saved = [f for f in os.listdir(actions) if f.startswith("FA-") and f.endswith(".findact")]
    sets = support_folder(env, "New Find Sets")
    listed = [open(os.path.join(sets, f), encoding="utf-8").read() for f in os.listdir(sets) if f.endswith(".findset")]
    check(any(name[:-len(".findact")] in text for name in saved for text in listed),
          f"{sets}: no set lists the saved action ({saved})")
    # The fields emptied, then the saved action loaded through the panel, filtered by its name.
    window.key("ctrl+f", "ctrl+a", "BackSpace")
    window.click(OPTIONS_X, height - BUTTONS_FROM_BOTTOM)
    time.sleep(0.5)
    window.key("Down", "Return")
    load = program.window("Load Find Action")
    load.focus()
    time.sleep(0.5)
    # The filter has the focus; the list follows it.
    load.type("vowel")
    time.sleep(0.3)
    load.key("Tab", "Down")
    time.sleep(0.3)
    load.screenshot("load-panel")
    load.key("Return")
    time.sleep(0.5)
    window.screenshot("loaded")
    window.key("Return")
    time.sleep(0.3)
    click_button(window, REPLACE_ALL_FROM_RIGHT)
    time.sleep(0.5)
    click_button(window, DONE_FROM_RIGHT)
    text = saved_after(run, window, book)
    check("Xxy" in text and "Vvw" not in text, f"{book}: the loaded action did not replace \"Vvw\" by \"Xxy\"")
    program.stop()


@case("kavrit: Edit > Find > Find Sets... opens the find sets window; the factory set Cleanup run from its "
      "toolbar on the document mends the typed spacing as one change, saved, and one Ctrl+Z takes it back")
def find_set_window_runs_cleanup(run):
    book = generated(run, "cleanup.kavrit")
    program = run.start(PROGRAM, book, env=own_settings(run, "TQClearsUndoWhenSaving=false"))
    window = program.window("cleanup.kavrit")
    window.type("Aaq  Bbr , Ccs . ")
    time.sleep(0.3)
    # The View menu, Left to Edit, Up twice from the bottom to Find, its submenu's last item.
    window.key("alt+v")
    time.sleep(0.5)
    window.xdotool("key", "Left")
    time.sleep(0.3)
    window.xdotool("key", "Up", "Up", "Right")
    time.sleep(0.5)
    window.xdotool("key", "Up", "Return")
    sets = program.window("Find Sets")
    sets.focus()
    time.sleep(0.5)
    # The left column starts at "All Actions"; Down skips the heading to the first set, Cleanup.
    sets.key("Down")
    time.sleep(0.5)
    sets.screenshot("find-sets-cleanup")
    sets.click(30, 20)
    time.sleep(2)
    sets.screenshot("find-sets-ran")
    window.focus()
    time.sleep(0.3)
    text = saved_after(run, window, book)
    check("Aaq Bbr, Ccs." in text, f"{book}: the dump holds no \"Aaq Bbr, Ccs.\"")
    window.key("ctrl+z")
    time.sleep(0.3)
    text = saved_after(run, window, book)
    check("Aaq  Bbr , Ccs ." in text, f"{book}: one Ctrl+Z did not bring back the typed spacing")
    program.stop()


@case("kavrit: in the find sets window a set added with its \"+\", an action added and edited in the action "
      "editor (find, Tab, replace), saved and run on the document; saved, and one Ctrl+Z takes it back")
def find_set_window_edits_and_runs_an_action(run):
    book = generated(run, "editor.kavrit")
    program = run.start(PROGRAM, book, env=own_settings(run, "TQClearsUndoWhenSaving=false"))
    window = program.window("editor.kavrit")
    window.type("Zqxw ")
    time.sleep(0.3)
    window.key("alt+v")
    time.sleep(0.5)
    window.xdotool("key", "Left")
    time.sleep(0.3)
    window.xdotool("key", "Up", "Up", "Right")
    time.sleep(0.5)
    window.xdotool("key", "Up", "Return")
    sets = program.window("Find Sets")
    sets.focus()
    time.sleep(0.5)
    _, _, width, height = sets.geometry()
    sets.screenshot("find-sets-opened")
    # The left column's bottom bar: "+" first; the new set's name is edited, Return keeps it.
    sets.click(SET_ADD_X, height - BOTTOM_BAR_FROM_BOTTOM)
    time.sleep(0.5)
    sets.key("Return")
    time.sleep(0.3)
    # The middle column's bottom bar: its "+" adds an action to the set, its name edited.
    sets.click(ACTION_ADD_X, height - BOTTOM_BAR_FROM_BOTTOM)
    time.sleep(0.5)
    sets.key("Return")
    time.sleep(0.5)
    sets.screenshot("find-sets-action-added")
    sets.click(EDITOR_FIELD_X, FIND_FIELD_Y)
    time.sleep(0.3)
    sets.type("Zqxw")
    sets.key("Tab")
    sets.type("Found")
    time.sleep(0.3)
    sets.screenshot("find-sets-action-edited")
    sets.click(EDITOR_SAVE_X, EDITOR_BUTTONS_Y)
    time.sleep(0.5)
    sets.click(30, 20)
    time.sleep(2)
    sets.screenshot("find-sets-action-ran")
    window.focus()
    time.sleep(0.3)
    text = saved_after(run, window, book)
    check("Found" in text and "Zqxw" not in text, f"{book}: the dump holds no \"Found\" in place of \"Zqxw\"")
    window.key("ctrl+z")
    time.sleep(0.3)
    text = saved_after(run, window, book)
    check("Zqxw" in text, f"{book}: one Ctrl+Z did not bring back \"Zqxw\"")
    program.stop()


# Where the find sets window's controls are, from its top left (the window opens at 1000 x 560:
# columns of 200, 300 and 500).
BOTTOM_BAR_FROM_BOTTOM = 13
SET_ADD_X = 10
ACTION_ADD_X = 214
EDITOR_FIELD_X = 760
FIND_FIELD_Y = 103
EDITOR_SAVE_X = 678
EDITOR_BUTTONS_Y = 63
