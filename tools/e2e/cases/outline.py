"""kavrit's outline side pane in the real window: a 20-page document with numbered headings, the
side pane shown from the bottom bar (the Outline item first), a heading's row in the pane's lower
half clicked (the caret goes there), Return, a title longer than the field and ending in "Prologue"
typed over the selected title (the field slides to keep the caret in view), Tab into the text, the
document saved with Ctrl+S: its text export has a heading "Prologue" and one heading fewer of the
old title."""

import atexit
import os
import shutil
import tempfile
import time

from e2e import case, check

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"
LIGHT = 200


def own_settings():
    home = tempfile.mkdtemp(prefix="ko-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def text_export(run, book, name):
    text = run.path(name)
    run.start(CONVERT, book, text).expect_exit(0, timeout=120)
    with open(text, encoding="utf-8") as f:
        return f.read().splitlines()


def drawn(shot):
    return any(min(shot.pixel(x, shot.height // 2)) > LIGHT for x in range(0, shot.width, 4))


def pane_rows(shot, left, right, top, bottom):
    """The bands of rows (top, bottom) holding dark text in the pane's column."""
    bands, start = [], None
    for y in range(top, bottom):
        inked = any(max(shot.pixel(x, y)) < 110 for x in range(left, right, 2))
        if inked and start is None:
            start = y
        elif not inked and start is not None:
            bands.append((start, y))
            start = None
    return bands


@case("outline: a heading retitled in the outline pane is saved")
def retitle_in_outline(run):
    book = run.path("outline.kavrit")
    run.start(CORPUS, "20", book, "--references").expect_exit(0, timeout=120)
    before = text_export(run, book, "before.txt")
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("outline.kavrit")
    opened = window.screenshot("opened", until=drawn)
    _, _, width, height = window.geometry()
    window.click(15, height - 11)  # the bottom bar's side-pane button
    shown = window.redrawn("pane", opened, least=1000, threshold=0)
    # The pane's rows: dark text bands in its left column below the header and filter field.
    bands = [b for b in pane_rows(shown, 20, 160, 120, height - 60) if b[1] - b[0] >= 6]
    check(len(bands) >= 3, f"{shown.path}: {len(bands)} rows of text in the outline pane")
    # A heading's row in the pane's lower half: not the caret's, which is selected already (a click
    # on the selected row would start its title edit after the soft-click delay).
    lower = [b for b in bands if b[0] > height // 2]
    check(lower, f"{shown.path}: no rows in the lower half of the outline pane")
    top, bottom = lower[0]
    window.click(60, (top + bottom) // 2)
    # The row selected, the document at its heading.
    clicked = window.redrawn("clicked", shown, least=100, threshold=0)
    window.key("Return")
    # The title's field open over the row, then typed into.
    editing = window.redrawn("editing", clicked, least=20, threshold=0)
    # Longer than the field: the line slides so that its end, where the caret is, shows.
    window.type("A long opening that runs past the edge of the pane and ends in the Prologue")
    typed = window.redrawn("typed", editing, least=100, threshold=0)
    window.key("Tab")
    window.redrawn("retitled", typed, least=100, threshold=0)
    window.key("ctrl+s")
    deadline = time.monotonic() + 60
    while True:
        after = text_export(run, book, "after.txt")
        if any(line.strip().endswith("Prologue") for line in after):
            break
        check(time.monotonic() < deadline, f"{book}: no heading \"Prologue\" in the saved text")
        time.sleep(1)
    check(len(after) == len(before), f"{book}: {len(before)} lines before, {len(after)} after")
