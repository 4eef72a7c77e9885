"""kavrit's index pane in the real window: a 3-page indexed document; a word of the text
double-clicked, the side pane opened and its header's Index item clicked, the pane's new-record
button (the record opens with the proposed name selected), the name typed with Return, the pane's
insert-mark button and Ctrl+S: kavrit-convert --dump shows the record at the index's top level
with one mark."""

import atexit
import os
import re
import shutil
import tempfile
import time

from e2e import case, check, wait_until

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"
LIGHT = 200
NAME = "Quokka"


def own_settings():
    home = tempfile.mkdtemp(prefix="kp-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def light(pixel):
    return min(pixel) > LIGHT


def drawn(shot):
    return any(light(shot.pixel(x, shot.height // 2)) for x in range(0, shot.width, 4))


def side_pane_width(shot, y=None):
    """How far from the left edge the row (by default one low in the window, under the outline pane's
    caption) stays light."""
    y = shot.height * 7 // 8 if y is None else y
    return next((x for x in range(4, shot.width) if not light(shot.pixel(x, y))), shot.width)


def header_item(shot, item):
    """The centre of the side-pane header's item (of three, equally wide): the header's icons are
    the first dark band met going up the pane from its empty middle (the toolbar lies above)."""
    pane = side_pane_width(shot)
    left, right = pane * item // 3, pane * (item + 1) // 3

    def dark(y):
        return any(max(shot.pixel(x, y)) < 90 for x in range(left + 4, right - 4))

    y = shot.height // 4
    while y > 0 and not dark(y):
        y -= 1
    if y == 0:
        return None
    bottom = y
    while y > 0 and any(dark(y - d) for d in range(1, 4)):
        y -= 1
    return ((left + right) // 2, (y + bottom) // 2)


def index_listed(shot):
    """The side pane shows the index's record list: the icons of its first rows."""
    return sum(1 for x in range(8, 24) for y in range(170, 200) if max(shot.pixel(x, y)) < 90) > 20


def mark_enabled(shot):
    """The pane's insert-mark button (right of the new-record button's "+") is enabled: its title
    is drawn dark."""
    return any(max(shot.pixel(x, y)) < 90 for x in range(60, 160) for y in range(shot.height - 24, shot.height - 6))


def dump(run, book):
    out = run.start(CONVERT, "--dump", book)
    out.expect_exit(0, timeout=120)
    return out.stdout


@case("index pane: a record added in the pane and marked at the selection is saved with its mark")
def index_pane_record_and_mark(run):
    book = run.path("pane.kavrit")
    run.start(CORPUS, "3", book, "--index").expect_exit(0, timeout=120)
    check(NAME not in dump(run, book), f"{book}: the generated document has a record {NAME!r} already")

    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("pane.kavrit")
    shot = window.screenshot("opened", until=drawn)
    # Done with opening: a click the view takes while the program is busy can be lost.
    window.settled("opened")
    _, _, width, height = window.geometry()
    window.click(width // 2, height // 3, repeat=2)  # a word of the text selected
    window.click(15, height - 11)  # the bottom bar's side-pane button
    shot = window.screenshot("side-pane", until=lambda s: side_pane_width(s) > 100)
    at = header_item(shot, 2)
    check(at is not None, f"{shot.path}: no side-pane header")
    window.click(*at)
    shot = window.screenshot("index-pane", until=index_listed)
    # The pane's new-record button: the "+" at the left under the list.
    pane = side_pane_width(shot, shot.height - 60)
    plus = [x for x in range(4, 60) for y in range(shot.height - 24, shot.height - 6) if max(shot.pixel(x, y)) < 90]
    check(plus, f"{shot.path}: no new-record button under the pane")
    window.click((min(plus) + max(plus)) // 2, height - 15)
    # The new record selected: the insert-mark button enabled.
    shot = window.screenshot("record-added", until=mark_enabled)
    window.type(NAME)  # over the proposed name, selected
    window.key("Return")
    shot = window.settled("record-named")
    # The pane's insert-mark button: the ink of its title, right of the new-record button's "+".
    pane = side_pane_width(shot, shot.height - 60)  # below the opened record
    ink = [x for x in range(60, pane) for y in range(shot.height - 24, shot.height - 6)
           if max(shot.pixel(x, y)) < 90]
    check(ink, f"{shot.path}: no insert-mark button under the pane")
    saved = os.path.getmtime(book)
    window.click((min(ink) + max(ink)) // 2, height - 15)
    window.key("ctrl+s")
    deadline = time.monotonic() + 60
    while os.path.getmtime(book) == saved:
        check(time.monotonic() < deadline, f"{book}: not saved after Ctrl+S")
        time.sleep(0.2)
    window.screenshot("saved")
    window.key("ctrl+q")
    program.expect_exit(0)
    lines = dump(run, book)
    check(re.search(r'record \S+ level=0 "%s" marks=1' % NAME, lines),
          f"{book}: no record {NAME!r} with one mark:\n{lines}")


def text_markers(lines):
    """The dump's lines of marked text runs."""
    return [line for line in lines.splitlines() if " marker=" in line and not line.lstrip().startswith("record ")]


def open_index_pane(run, window, height):
    """The side pane opened at its Index item; the pane's screenshot."""
    window.click(15, height - 11)  # the bottom bar's side-pane button
    shot = window.screenshot("side-pane", until=lambda s: side_pane_width(s) > 100)
    at = header_item(shot, 2)
    check(at is not None, f"{shot.path}: no side-pane header")
    window.click(*at)
    return window.screenshot("index-pane", until=index_listed), at


@case("index pane: a marker chosen in the Markers menu goes to the record selected in the focused list")
def index_pane_record_marker(run):
    book = run.path("marked.kavrit")
    run.start(CORPUS, "3", book, "--index").expect_exit(0, timeout=120)
    before = dump(run, book)
    check(not re.search(r"record .* marker=", before), f"{book}: a record has a marker already:\n{before}")

    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("marked.kavrit")
    window.screenshot("opened", until=drawn)
    # Done with opening: a click the view takes while the program is busy can be lost.
    window.settled("opened")
    _, _, width, height = window.geometry()
    _, header = open_index_pane(run, window, height)
    # The list's second row ("7 Samurai", under the index popup and the filter bar).
    window.click(header[0], header[1] + 119)
    window.settled("record-selected")
    menu = program.open_menu(window, "alt+m")  # the Markers menu: None, then the eight markers
    for _ in range(3):
        window.key("Down")
    menu.settled("markers-menu")
    saved = os.path.getmtime(book)
    window.key("Return")
    wait_until(lambda: menu.id not in {w.id for w, _ in program.visible_windows()}, "the Markers menu closing")
    window.settled("record-marked")
    window.key("ctrl+s")
    deadline = time.monotonic() + 60
    while os.path.getmtime(book) == saved:
        check(time.monotonic() < deadline, f"{book}: not saved after Ctrl+S")
        time.sleep(0.2)
    window.key("ctrl+q")
    program.expect_exit(0)
    lines = dump(run, book)
    marked = re.findall(r'record \S+ level=\d+ "([^"]*)" marks=\d+ marker=(\d)', lines)
    check(marked == [("7 Samurai", "3")], f"{book}: not the one record with marker 3:\n{lines}")
    check(text_markers(lines) == text_markers(before), f"{book}: the text's markers changed:\n{lines}")
