"""Tables from the table palette: in a generated document a 4 x 4 table inserted through the Insert
menu takes words in its first row's cells; the palette's Table tab, Select Row on that row and then
Delete delete it (the editor switched while the palette is the active window takes the palette);
the saved dump holds the table's three other rows, empty, and Ctrl+Z brings the row back. With
two rows typed, Shift+Right from the first row's last cell into the second row, and again, selects
the rectangle of cells from that cell to the one reached, which Delete empties; Ctrl+A over
selected cells selects all of the table's cells. Over two selected cells a typed letter replaces
the first cell's text and typing goes on there, Tab goes to the cell after them, Shift+Tab to the
one before, Return into the first, each with its text selected. Copied cells pasted into one selected cell, or at the
caret in a cell, fill the cells from that cell on. Right over two selected cells puts the caret at
the start of the cell after them, Left at the start of the first."""

import atexit
import os
import shutil
import tempfile

from e2e import case, check, text_lines, wait_until

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"

# In the palettes' window: the Table tab, and on its surface Select Row and Delete.
TABLE_TAB = (330, 330)
SELECT_ROW = (181, 300)
DELETE = (181, 250)


def own_settings(run):
    """The preferences and support folder of one user; saving keeps the undo steps."""
    home = tempfile.mkdtemp(prefix="kt-")
    atexit.register(shutil.rmtree, home, True)
    env = {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}
    run.start(PROGRAM, "--set-default", "TQClearsUndoWhenSaving=false", env=env).expect_exit(0)
    return env


def body_lines(shot):
    """(top, bottom, left, right) of the body's lines in the middle of the window, past the heading."""
    lines = text_lines(shot, 110, columns=(shot.width // 8, shot.width * 7 // 8))
    return [line for line in lines if line[0] > 120 and line[1] - line[0] < 30][1:]


def palette_window(program):
    """The palettes' window (a utility window of the program), waited for."""
    return program.window_of_kind("UTILITY")


def saved_rows(run, window, book):
    """Ctrl+S, then the cells of each table row of the saved dump."""
    before = os.path.getmtime(book), os.path.getsize(book)
    window.key("ctrl+s")
    wait_until(lambda: (os.path.getmtime(book), os.path.getsize(book)) != before, f"{book}: saved", timeout=30)

    def dumped():
        convert = run.start(CONVERT, "--dump", book)
        return convert.stdout if convert.wait(60) == 0 else None

    text = wait_until(dumped, f"{CONVERT} --dump {book} after the save")
    return [line.split("cells=", 1)[1] for line in text.splitlines() if "cells=" in line]


def table_typed(run, name, words):
    """A generated document with a 4 x 4 table inserted at a body line's end, its cells from the
    first typed with the words, Tab after each; the program, its window and the book."""
    book = run.path(name)
    run.start(CORPUS, "3", book).expect_exit(0, timeout=120)
    program = run.start(PROGRAM, book, env=own_settings(run))
    window = program.window(name)
    shot = window.screenshot("opened", until=lambda s: len(body_lines(s)) > 20)
    top, bottom, _, right = body_lines(shot)[3]
    window.click(right - 2, (top + bottom) // 2)
    window.key("End", "alt+i", "t")
    program.window("Insert Table").key("Return")
    program.closed("Insert Table")
    for word in words:
        window.type(word)
        window.key("Tab")
    return program, window, book


def table_of_two_rows(run, name):
    """The table's first two rows typed "aa" to "hh"."""
    return table_typed(run, name, ("aa", "bb", "cc", "dd", "ee", "ff", "gg", "hh"))


def select_cell_and_next(window, back, shot):
    """From the caret's cell, Shift+Tab `back` cells, Right to that cell's end and Shift+Right:
    that cell and the next selected; the settled screenshot `shot` taken."""
    window.key(*["shift+Tab"] * back, "Right", "shift+Right")
    return window.settled(shot)


@case("tables: the table palette's Select Row, then its Delete, delete the caret's row; Ctrl+Z brings it back")
def palette_deletes_selected_row(run):
    program, window, book = table_typed(run, "rows.kavrit", ("aa", "bb", "cc", "dd"))
    window.key("shift+Tab")
    shot = window.settled("typed")
    palettes = palette_window(program)
    palettes.click(*TABLE_TAB)
    palettes.settled("table-palette")
    palettes.click(*SELECT_ROW)
    window.redrawn("row-selected", shot, least=100, threshold=0)
    palettes.click(*DELETE)
    rows = saved_rows(run, window, book)
    check(rows == ['"|||"'] * 3, f"{book}: after Select Row and Delete the table's rows are {rows}, three empty expected")
    window.key("ctrl+z")
    rows = saved_rows(run, window, book)
    check(rows == ['"aa|bb|cc|dd"'] + ['"|||"'] * 3, f"{book}: after Ctrl+Z the table's rows are {rows}")
    program.stop()




@case("tables: Shift+Right from a row's last cell selects the cells across the rows; Delete empties them, Ctrl+Z brings them back")
def shift_right_across_rows(run):
    program, window, book = table_of_two_rows(run, "across.kavrit")
    # Shift+Tab back to "dd" (its text selected), Right to its end: the caret in the first row's
    # last cell. Shift+Right reaches "ee" below the first cell: the rectangle of both rows; again,
    # "ff": the rectangle from "dd" to "ff", the first column left out.
    window.key(*["shift+Tab"] * 5, "Right")
    window.key("shift+Right")
    shot = window.settled("dd-to-ee")
    window.key("shift+Right")
    window.redrawn("dd-to-ff", shot, least=100, threshold=0)
    window.key("Delete")
    rows = saved_rows(run, window, book)
    check(rows == ['"aa|||"', '"ee|||"'] + ['"|||"'] * 2,
          f"{book}: after Shift+Right twice from dd and Delete the table's rows are {rows}")
    window.key("ctrl+z")
    rows = saved_rows(run, window, book)
    check(rows == ['"aa|bb|cc|dd"', '"ee|ff|gg|hh"'] + ['"|||"'] * 2, f"{book}: after Ctrl+Z the table's rows are {rows}")
    program.stop()


@case("tables: Ctrl+A over selected cells selects all of the table's cells; Delete empties them")
def select_all_over_cells(run):
    program, window, book = table_of_two_rows(run, "all.kavrit")
    # "aa" and "bb" selected.
    shot = select_cell_and_next(window, 8, "aa-to-bb")
    window.key("ctrl+a")
    window.redrawn("all-cells", shot, least=100, threshold=0)
    window.key("Delete")
    rows = saved_rows(run, window, book)
    check(rows == ['"|||"'] * 4, f"{book}: after Ctrl+A over two selected cells and Delete the table's rows are {rows}")
    program.stop()


@case("tables: over selected cells typing replaces the first cell's text and goes on there; Tab, Shift+Tab and Return go into a cell")
def keys_over_selected_cells(run):
    program, window, book = table_of_two_rows(run, "keys.kavrit")
    # "bb" and "cc" selected: "x" takes "bb"'s place, "y" follows it.
    select_cell_and_next(window, 7, "bb-to-cc")
    window.type("x")
    window.type("y")
    # From "xy"'s end the two cells again: Tab goes to "dd", its text selected, which "q" replaces.
    window.key("shift+Right", "Tab")
    window.type("q")
    # "xy" and "cc" again: Shift+Tab goes to "aa", which "p" replaces.
    window.key("shift+Tab", "shift+Tab", "Right", "shift+Right", "shift+Tab")
    window.type("p")
    # "p" and "xy": Return goes into "p", its text selected, which "r" replaces.
    window.key("shift+Right", "Return")
    window.type("r")
    rows = saved_rows(run, window, book)
    check(rows == ['"r|xy|cc|q"', '"ee|ff|gg|hh"'] + ['"|||"'] * 2,
          f"{book}: after typing, Tab, Shift+Tab and Return over selected cells the table's rows are {rows}")
    window.key("ctrl+z")
    rows = saved_rows(run, window, book)
    check(rows[0] == '"p|xy|cc|q"', f"{book}: Ctrl+Z after \"r\" leaves the first row {rows[0]}, \"p|xy|cc|q\" expected")
    program.stop()


@case("tables: copied cells pasted into one selected cell, or into a cell's text, fill the cells from it")
def cells_pasted_into_one_cell(run):
    program, window, book = table_of_two_rows(run, "paste.kavrit")
    # "aa" and "bb" copied.
    select_cell_and_next(window, 8, "aa-to-bb")
    window.key("ctrl+c")
    run.wait_for_clipboard("text/plain")
    # The caret in "gg"'s text: Ctrl+V fills "gg" and "hh".
    window.key(*["Tab"] * 5, "Right")
    window.key("ctrl+v")
    rows = saved_rows(run, window, book)
    check(rows[1] == '"ee|ff|aa|bb"', f"{book}: copied cells pasted in \"gg\"'s text leave the second row {rows[1]}")
    # "ee" alone selected (to "ff" and back): Ctrl+V fills "ee" and "ff".
    window.key("shift+Tab", "shift+Tab", "Right", "shift+Right", "shift+Left")
    window.settled("ee-selected")
    window.key("ctrl+v")
    rows = saved_rows(run, window, book)
    check(rows[:2] == ['"aa|bb|cc|dd"', '"aa|bb|aa|bb"'],
          f"{book}: copied cells pasted into the one selected cell \"ee\" leave the rows {rows[:2]}")
    program.stop()


@case("tables: Right over selected cells puts the caret at the cell after them, Left at the first one's start")
def arrows_collapse_selected_cells(run):
    program, window, book = table_of_two_rows(run, "arrows.kavrit")
    # "bb" and "cc" selected: Right, then "x" typed at the start of "dd".
    select_cell_and_next(window, 7, "bb-to-cc")
    window.key("Right")
    window.type("x")
    # Back to "bb" and "cc" (Shift+Tab twice from "dd"): Left, then "y" typed at the start of "bb".
    select_cell_and_next(window, 2, "bb-to-cc-again")
    window.key("Left")
    window.type("y")
    rows = saved_rows(run, window, book)
    check(rows[:2] == ['"aa|ybb|cc|xdd"', '"ee|ff|gg|hh"'],
          f"{book}: after Right and Left over the selected \"bb\" and \"cc\" and typing the table's rows are {rows[:2]}")
    program.stop()
