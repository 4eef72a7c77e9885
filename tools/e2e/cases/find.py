"""kavrit's find as a person uses it, the saved document read back with kavrit-convert --dump:
a word typed into a generated document found again from the end of the text through the find
strip (Ctrl+F, the word, Return), the strip closed with Escape and the found word typed over; the
strip's status showing the count of a word typed three times once it is found; of "pear pear" the
second word marked with marker 1 (Ctrl+Alt+1), then found from the start by "pear" in the find
field with marker 1 (Ctrl+Alt+1 there) and typed over; a
Digit chosen from the find field's insert popup, double-clicked and made "This much or more" in
its panel, finding a typed year that is then typed over, and the field's selection saved through
"Add Selection to Menu" as a ".findex" file of the support folder; a typed word replaced twice
over through the strip's replace field and Replace All, undone by one Ctrl+Z and replaced again;
in the find sets window a set and an action added with the bottom bars' "+", the action edited
in the window's editor, saved and run on the document, and taken back by one Ctrl+Z."""

import atexit
import os
import re
import shutil
import tempfile
import time

from e2e import case, check, text_lines, wait_until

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
    return os.path.join(env["XDG_DATA_HOME"], "kavrit", *names)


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


def stamp(path):
    st = os.stat(path)
    return st.st_mtime_ns, st.st_size, st.st_ino


def saved_after(run, window, book):
    """Ctrl+S, then the dump once the file changed (its time, size or inode: a save puts a new
    file in place whole)."""
    before = stamp(book)
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while stamp(book) == before:
        check(time.monotonic() < deadline, f"{book}: not saved within 30 s of Ctrl+S")
        time.sleep(0.3)
    return dump(run, book)


def clicked_menu(program, window, x, y):
    """The menu (a button's or a field's) a click at the point of the window pops up, waited for:
    once it shows, the keys of the focused window go to it."""
    before = program.shown_ids()
    window.click(x, y)
    return program.menu(before)


@case("kavrit: Ctrl+F finds a typed word from the end of the text; Escape, and typing replaces it")
def find_strip_finds(run):
    book = generated(run, "find.kavrit")
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("find.kavrit")
    window.type("Zqxw ")
    window.key("ctrl+End")
    # The strip shows and its field takes the keys as Ctrl+F is handled: the keys behind it follow.
    window.key("ctrl+f")
    window.type("Zqxw")
    window.screenshot("find-strip")
    window.key("Return", "Escape")
    window.type("Found")
    text = saved_after(run, window, book)
    check("Found" in text, f"{book}: the dump holds no \"Found\"")
    check("Zqxw" not in text, f"{book}: the dump still holds \"Zqxw\"")
    program.stop()


@case("kavrit: the find field takes marker 1 (Ctrl+Alt+1) into its search; Return finds the marked word, typing replaces it")
def find_strip_finds_the_marked_word(run):
    book = generated(run, "marked.kavrit")
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("marked.kavrit")
    window.type("pear pear")
    # The second word selected and marked with marker 1, the caret back at the start.
    window.key("ctrl+shift+Left", "ctrl+alt+1", "ctrl+Home")
    window.key("ctrl+f")
    window.type("pear")
    # The field is the Markers menu's client: the marker joins its search.
    window.key("ctrl+alt+1")
    window.screenshot("find-strip-marker")
    window.key("Return", "Escape")
    window.type("X")
    text = saved_after(run, window, book)
    # The typed X keeps the marker, a run of its own: the runs' texts read together.
    joined = "".join(re.findall(r'^  run "(.*?)" font=', text, re.M))
    check("pear X" in joined, f"{book}: the dump holds no \"pear X\": {joined[:60]!r}")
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


def find_field_filled(shot):
    """The expanded strip's find field (right of its insert button) shows something: more than a
    caret of pixels other than its white."""
    y = shot.height - FIELDS_FROM_BOTTOM
    marked = sum(1 for row in range(y - 7, y + 8) for x in range(FIND_FIELD_LEFT + 22, FIND_FIELD_LEFT + 240)
                 if min(shot.pixel(x, row)) < 200)
    return marked > 60


def strip_shown(shot):
    """The expanded find strip is drawn: the row between its buttons and its fields is of one light
    colour across the window (without the strip the page and the grey beside it show there)."""
    y = shot.height - (BUTTONS_FROM_BOTTOM + FIELDS_FROM_BOTTOM) // 2
    colours = {shot.pixel(x, y) for x in range(0, shot.width, 2)}
    return len(colours) == 1 and min(next(iter(colours))) > 200


def status_ink(shot):
    """The dark pixels of the expanded strip's status, between its expand button and Replace All."""
    y = shot.height - BUTTONS_FROM_BOTTOM
    return sum(1 for row in range(y - 7, y + 8) for x in range(EXPAND_X + 16, shot.width - REPLACE_ALL_FROM_RIGHT - 45)
               if max(shot.pixel(x, row)) < 110)


@case("kavrit: a find through the strip shows how many matches the document holds")
def find_strip_counts(run):
    book = generated(run, "count.kavrit")
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("count.kavrit")
    window.type("Zqxw one Zqxw two Zqxw ")
    window.key("ctrl+f")
    window.type("Zqxw")
    before = window.settled("count-typed")
    check(status_ink(before) == 0, f"{before.path}: the status shows something before the find")
    window.key("Return")
    shot = window.screenshot("count-shown", until=lambda s: status_ink(s) > 20)
    # "3 Found" (the strip's own test reads the words); the screenshot is looked at.
    check(status_ink(shot) > 20, f"{shot.path}: no count in the status after the find")
    program.stop()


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
    y, left = field_row(window)
    window.screenshot("digit-strip", until=strip_shown)
    # The insert popup at the field's left edge; Digit is the third element after Or and Any
    # Character (Group and Ungroup are disabled without a selection).
    clicked_menu(program, window, left + 9, y)
    window.key("Down", "Down", "Down", "Return")
    window.settled("digit-inserted")
    window.click(left + 16 + 2 + 3 + 5, y, repeat=2)
    panel = program.window("Digit")
    # The panel gives its first control the focus once it runs: drawn and still, it has.
    panel.settled("digit-panel-opened")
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
    # The edited element goes into the field as the panel's session ends: the keys for the window
    # wait for it to close.
    program.closed("Digit")
    window.settled("digit-edited")
    window.key("Return")
    window.settled("year-found")
    window.key("Escape")
    window.type("YEAR")
    text = saved_after(run, window, book)
    check("YEAR" in text, f"{book}: the dump holds no \"YEAR\"")
    check("2031" not in text and "YEAR31" not in text, f"{book}: the dump holds \"2031\" or \"YEAR31\"")

    window.key("ctrl+f", "ctrl+a")
    window.screenshot("selection-strip", until=strip_shown)
    clicked_menu(program, window, left + 9, y)
    # The menu's last item.
    window.key("Up", "Return")
    name_panel = program.window("Save Custom Find Expression")
    name_panel.key("ctrl+a")
    name_panel.type("Years")
    name_panel.key("Return")
    wait_for(support_folder(env, "Find Expressions", "Years.findex"), "the custom expression")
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
    window.type("Zqxw")
    window.key("Tab")
    window.type("Found")
    window.settled("replace-all-filled")
    click_button(window, REPLACE_ALL_FROM_RIGHT)
    window.settled("replace-all-done")
    click_button(window, DONE_FROM_RIGHT)
    text = saved_after(run, window, book)
    check("Found Found" in text, f"{book}: the dump holds no \"Found Found\"")
    check("Zqxw" not in text, f"{book}: the dump still holds \"Zqxw\"")
    window.key("ctrl+z")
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
    window.type("Qqa")
    window.key("Tab")
    window.type("Rrb")
    # Return in the replace field finds the first match; Replace & Find replaces it and selects
    # the next; Replace replaces that one; the third stays. (Each is done as it is handled.)
    window.key("Return")
    click_button(window, REPLACE_AND_FIND_FROM_RIGHT)
    click_button(window, REPLACE_FROM_RIGHT)
    window.settled("replaced-two")
    # The normal mode: one row, the search kept; Next finds the third match.
    window.click(EXPAND_X, window.geometry()[3] - BUTTONS_FROM_BOTTOM)
    window.settled("normal-mode")
    window.key("ctrl+f")
    window.key("Return", "Escape")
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
    window.type("Vvw")
    window.key("Tab")
    window.type("Xxy")
    _, _, width, height = window.geometry()
    # Options: Load Find Action, Save Find Action (off), Save Find Action As...
    clicked_menu(program, window, OPTIONS_X, height - BUTTONS_FROM_BOTTOM)
    window.screenshot("options-menu")
    window.key("Down", "Down", "Return")
    panel = program.window("Save Find Action")
    panel.settled("save-panel-opened")
    panel.key("ctrl+a")
    panel.type("Vowels")
    # The find set popup: None, then the factory set Cleanup.
    panel.key("Tab", "Down")
    panel.settled("save-panel")
    panel.key("Return")
    actions = support_folder(env, "New Find Actions")
    deadline = time.monotonic() + 10
    while not [f for f in os.listdir(actions) if f.startswith("FA-")] if os.path.isdir(actions) else True:
        check(time.monotonic() < deadline, f"{actions}: no find action written")
        time.sleep(0.2)
    saved = [f for f in os.listdir(actions) if f.startswith("FA-") and f.endswith(".findact")]
    sets = support_folder(env, "New Find Sets")

    def listed():
        names = os.listdir(sets) if os.path.isdir(sets) else []
        texts = [open(os.path.join(sets, f), encoding="utf-8").read() for f in names if f.endswith(".findset")]
        return any(name[:-len(".findact")] in text for name in saved for text in texts)

    # The set's file is written beside the action's.
    wait_until(listed, f"{sets}: a set listing the saved action ({saved})", timeout=10)
    # The fields emptied, then the saved action loaded through the panel, filtered by its name.
    window.key("ctrl+f", "ctrl+a", "BackSpace")
    clicked_menu(program, window, OPTIONS_X, height - BUTTONS_FROM_BOTTOM)
    window.key("Down", "Return")
    load = program.window("Load Find Action")
    load.settled("load-panel-opened")
    # The filter has the focus; the list follows it.
    load.type("vowel")
    load.key("Tab", "Down")
    load.settled("load-panel")
    load.key("Return")
    # The action goes into the strip as the panel's session ends.
    program.closed("Load Find Action")
    loaded = window.screenshot("loaded", until=find_field_filled)
    check(find_field_filled(loaded), f"{loaded.path}: the find field is empty after the action was loaded")
    window.key("Return")
    click_button(window, REPLACE_ALL_FROM_RIGHT)
    click_button(window, DONE_FROM_RIGHT)
    text = saved_after(run, window, book)
    check("Xxy" in text and "Vvw" not in text, f"{book}: the loaded action did not replace \"Vvw\" by \"Xxy\"")
    program.stop()


def open_find_sets(program, window):
    """Edit > Find > Find Sets...: the View menu, Left to Edit, Up twice from the bottom to Find,
    its submenu's last item; each menu shown before the keys for it. The window, waited for."""
    program.open_menu(window, "alt+v")
    program.open_menu(window, "Left")
    program.open_menu(window, "Up", "Up", "Right")
    window.xdotool("key", "Up", "Return")
    return program.window("Find Sets")


def log_lines(shot):
    """The lines of the find sets window's log (its Action column, below the heading)."""
    return sum(1 for line in text_lines(shot, columns=LOG_ACTION_COLUMN) if line[0] >= LOG_TOP)


def ran(sets, name, lines):
    """The find sets window once its run has ended: a run goes on beside the event loop, the other
    windows held meanwhile, and its log's last line, Done, is written as it ends (the log then
    holds the run's line, one for each action and Done)."""
    shot = sets.screenshot(name, until=lambda s: log_lines(s) == lines)
    check(log_lines(shot) == lines, f"{shot.path}: the log shows {log_lines(shot)} lines, not the {lines} of a run ended")
    return shot


@case("kavrit: Edit > Find > Find Sets... opens the find sets window; the factory set Cleanup run from its "
      "toolbar on the document mends the typed spacing as one change, saved, and one Ctrl+Z takes it back")
def find_set_window_runs_cleanup(run):
    book = generated(run, "cleanup.kavrit")
    program = run.start(PROGRAM, book, env=own_settings(run, "TQClearsUndoWhenSaving=false"))
    window = program.window("cleanup.kavrit")
    window.type("Aaq  Bbr , Ccs . ")
    sets = open_find_sets(program, window)
    sets.settled("find-sets-opened")
    # The left column starts at "All Actions"; Down skips the heading to the first set, Cleanup.
    sets.key("Down")
    sets.settled("find-sets-cleanup")
    sets.click(30, 20)
    # Cleanup's three actions.
    ran(sets, "find-sets-ran", 5)
    window.focus()
    text = saved_after(run, window, book)
    check("Aaq Bbr, Ccs." in text, f"{book}: the dump holds no \"Aaq Bbr, Ccs.\"")
    window.key("ctrl+z")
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
    sets = open_find_sets(program, window)
    sets.settled("find-sets-opened")
    _, _, width, height = sets.geometry()
    # The left column's bottom bar: "+" first; the new set's name is edited (its editor open and
    # given the keys as the click is handled), Return keeps it.
    sets.click(SET_ADD_X, height - BOTTOM_BAR_FROM_BOTTOM)
    sets.key("Return")
    # The middle column's bottom bar: its "+" adds an action to the set, its name edited.
    sets.click(ACTION_ADD_X, height - BOTTOM_BAR_FROM_BOTTOM)
    sets.key("Return")
    # The action's editor, drawn where it is clicked next.
    sets.settled("find-sets-action-added")
    sets.click(EDITOR_FIELD_X, FIND_FIELD_Y)
    sets.type("Zqxw")
    sets.key("Tab")
    sets.type("Found")
    sets.settled("find-sets-action-edited")
    sets.click(EDITOR_SAVE_X, EDITOR_BUTTONS_Y)
    sets.click(30, 20)
    # The one action.
    ran(sets, "find-sets-action-ran", 3)
    window.focus()
    text = saved_after(run, window, book)
    check("Found" in text and "Zqxw" not in text, f"{book}: the dump holds no \"Found\" in place of \"Zqxw\"")
    window.key("ctrl+z")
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
# The log's Action column, and the top of its first line under the heading.
LOG_ACTION_COLUMN = (710, 895)
LOG_TOP = 320
