"""kavrit's quick index panel in the real window: a 3-page indexed document; a word of the text
double-clicked, Insert > Quick Index... opens the panel; a record row of its list clicked is picked
(drawn selected), a double click on it marks the selection with it, the panel still showing
the selected text and the record picked, and after Ctrl+S
kavrit-convert --dump shows that record with one mark more. Mark All: in a 20-page indexed
document "the" typed in the panel's find field, a record row picked, Alt+A and Ctrl+S: the dump
shows that record with as many marks more as the document's text export holds "the"."""

import atexit
import os
import re
import shutil
import tempfile
import time

from e2e import case, check

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"
ROW = 21
RECORD = re.compile(r'record (\S+) level=\d+ "[^"]*" marks=(\d+)')


def own_settings():
    home = tempfile.mkdtemp(prefix="kq-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def drawn(shot):
    return any(min(shot.pixel(x, shot.height // 2)) > 200 for x in range(0, shot.width, 4))


def list_rows(shot):
    """The centres' heights of the record list's rows: the first run of three ink bands a row's
    height apart in the column of the rows' icons."""
    dark = [y for y in range(shot.height) if any(max(shot.pixel(x, y)) < 90 for x in range(16, 30))]
    bands = []
    for y in dark:
        if bands and y - bands[-1][1] <= 2:
            bands[-1][1] = y
        else:
            bands.append([y, y])
    centres = [(top + bottom) // 2 for top, bottom in bands]
    for i in range(len(centres) - 2):
        if all(abs(centres[i + k + 1] - centres[i + k] - ROW) <= 2 for k in range(2)):
            return [c for c in centres[i:] if (c - centres[i]) % ROW <= 2 or (c - centres[i]) % ROW >= ROW - 2]
    return []


def selected(shot, y):
    """The row at that height has the selection's fill right of its title (white when not selected)."""
    span = range(shot.width // 2, shot.width - 40)
    return sum(1 for x in span if max(shot.pixel(x, y)) < 215) > len(span) * 3 // 4


def label_changes(before, after):
    """How many pixels of the selected text's label (the panel's top line) differ."""
    return sum(1 for y in range(0, 28) for x in range(before.width)
               if max(abs(a - b) for a, b in zip(before.pixel(x, y), after.pixel(x, y))) > 48)


def marks(run, book):
    out = run.start(CONVERT, "--dump", book)
    out.expect_exit(0, timeout=120)
    return {key: int(count) for key, count in RECORD.findall(out.stdout)}, out.stdout


def save_and_quit(program, window, book, timeout):
    """Ctrl+S, waits until the document's file is written, then Ctrl+Q."""
    saved = os.path.getmtime(book)
    window.key("ctrl+s")
    deadline = time.monotonic() + timeout
    while os.path.getmtime(book) == saved:
        check(time.monotonic() < deadline, f"{book}: not saved after Ctrl+S")
        time.sleep(0.2)
    window.key("ctrl+q")
    program.expect_exit(0)


@case("quick index: a record row clicked in the quick index panel is picked and marks the selected word")
def quick_index_pick_and_mark(run):
    book = run.path("quick.kavrit")
    run.start(CORPUS, "3", book, "--index").expect_exit(0, timeout=120)
    before, _ = marks(run, book)
    check(before, f"{book}: the generated document has no index records")

    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("quick.kavrit")
    window.screenshot("opened", until=drawn)
    # Done with opening: a click the view takes while the program is busy can be lost.
    window.settled("opened")
    _, _, width, height = window.geometry()
    window.click(width // 2, height // 3, repeat=2)  # a word of the text selected
    window.key("alt+i", "q")
    panel = program.window("Quick Index")
    shot = panel.screenshot("panel", until=drawn)
    shot = panel.screenshot("panel", until=lambda s: len(list_rows(s)) >= 3)
    rows = list_rows(shot)
    check(len(rows) >= 3, f"{shot.path}: no record list")
    row = rows[2]
    check(not selected(shot, row), f"{shot.path}: the row is drawn selected before the click")
    panel.click(shot.width // 2, row)
    shot = panel.screenshot("picked", until=lambda s: selected(s, row))
    check(selected(shot, row), f"{shot.path}: the clicked record row is not drawn selected")
    picked = shot
    panel.click(shot.width // 2, row, repeat=2)  # a double click marks with the picked record
    shot = panel.settled("marked")
    # The panel keeps what it showed: the marked text (not "<nothing selected>") and its record.
    check(selected(shot, row), f"{shot.path}: the record row is no longer picked after the mark")
    check(label_changes(picked, shot) < 10, f"{shot.path}: the selected text's label changed with the mark")
    save_and_quit(program, window, book, timeout=60)
    after, lines = marks(run, book)
    grown = [key for key, count in after.items() if count == before.get(key, 0) + 1]
    check(len(grown) == 1 and all(after[k] == before.get(k, 0) for k in after if k not in grown),
          f"{book}: not one record with one mark more:\n{lines}")


WORD = "the"


@case("quick index: Mark All marks every match of the find field for the picked record, saved")
def quick_index_mark_all(run):
    book = run.path("markall.kavrit")
    run.start(CORPUS, "20", book, "--index").expect_exit(0, timeout=120)
    export = run.path("markall.txt")
    run.start(CONVERT, book, export).expect_exit(0, timeout=120)
    with open(export, encoding="utf-8") as f:
        expected = f.read().count(WORD)
    check(expected > 20, f"{export}: too few matches of {WORD!r} ({expected})")
    before, _ = marks(run, book)
    check(before, f"{book}: the generated document has no index records")

    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("markall.kavrit")
    window.screenshot("opened", until=drawn)
    window.key("alt+i", "q")
    panel = program.window("Quick Index")
    shot = panel.screenshot("panel", until=lambda s: drawn(s) and len(list_rows(s)) >= 3)
    panel.type(WORD)  # the find field has the focus when the panel opens
    rows = list_rows(shot)
    check(len(rows) >= 3, f"{shot.path}: no record list")
    row = rows[2]
    panel.click(shot.width // 2, row)
    shot = panel.screenshot("picked", until=lambda s: selected(s, row))
    check(selected(shot, row), f"{shot.path}: the clicked record row is not drawn selected")
    panel.key("alt+a")
    window.settled("marked")
    save_and_quit(program, window, book, timeout=120)
    after, lines = marks(run, book)
    grown = {key: after[key] - before.get(key, 0) for key in after if after[key] != before.get(key, 0)}
    check(list(grown.values()) == [expected],
          f"{book}: not one record with {expected} marks more ({grown}):\n{lines}")
