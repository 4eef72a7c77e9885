"""kavrit's index pane in the real window: a 3-page indexed document; a word of the text
double-clicked, the side pane opened and its header's Index item clicked, the pane's new-record
button (the record opens with the proposed name selected), the name typed with Return, the pane's
insert-mark button and Ctrl+S: kavrit-convert --dump shows the record at the index's top level
with one mark. Edit Index Attributes: View > Index, the pane's options button (the picture at the
pane's top right; its menu found by its title, Index Options), Edit Index Attributes, the group
heading's insert button by its mnemonic (Alt+I; the menu titled Insert Element), Group Letter,
Save (Return) and Ctrl+S: the index's own group heading format holds one letter more than its
style's."""

import atexit
import os
import re
import shutil
import tempfile
import time
import zipfile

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


def save(window, book, saved):
    """Ctrl+S, then the wait until the file's time moved on from saved."""
    window.key("ctrl+s")
    deadline = time.monotonic() + 60
    while os.path.getmtime(book) == saved:
        check(time.monotonic() < deadline, f"{book}: not saved after Ctrl+S")
        time.sleep(0.2)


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
    save(window, book, saved)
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
    save(window, book, saved)
    window.key("ctrl+q")
    program.expect_exit(0)
    lines = dump(run, book)
    marked = re.findall(r'record \S+ level=\d+ "([^"]*)" marks=\d+ marker=(\d)', lines)
    check(marked == [("7 Samurai", "3")], f"{book}: not the one record with marker 3:\n{lines}")
    check(text_markers(lines) == text_markers(before), f"{book}: the text's markers changed:\n{lines}")


def group_letters(book):
    """The group-letter elements of the saved document's index style and of the index's own
    display attributes (the group heading format it holds over its style's)."""
    with zipfile.ZipFile(book) as archive:
        xml = archive.read("main.xml").decode("utf-8")

    def counted(opening, closing):
        parts = re.findall(re.escape(opening) + r"(.*?)" + re.escape(closing), xml, re.S)
        return sum(part.count("<type>group-letter</type>") for part in parts)

    return counted("<index-style ref=", "</index-style>"), counted("<index-display-attributes>",
                                                                   "</index-display-attributes>")


def gear(shot):
    """The centre of the pane's options button: the first band of ink, below the toolbar, at the
    pane's right end, where only the button draws (the header's icons and the filter bar's end
    further left; the button's row is the index popup's, under the header)."""
    pane = side_pane_width(shot)
    columns = range(pane - 18, pane - 4)
    rows = [y for y in range(70, 260) if any(max(shot.pixel(x, y)) < 110 for x in columns)]
    band = [y for i, y in enumerate(rows) if y - i == rows[0]] if rows else []
    if not 4 <= len(band) <= 24:
        return None
    ink = [x for x in columns for y in band if max(shot.pixel(x, y)) < 110]
    return ((min(ink) + max(ink)) // 2, (band[0] + band[-1]) // 2)


@case("index pane: in Edit Index Attributes the group heading's insert button puts a Group Letter into the saved format")
def index_attributes_group_letter(run):
    book = run.path("grouped.kavrit")
    run.start(CORPUS, "3", book, "--index").expect_exit(0, timeout=120)
    before = group_letters(book)

    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("grouped.kavrit")
    window.screenshot("opened", until=drawn)
    window.settled("opened")
    shown = program.shown_ids()
    window.key("alt+v")
    program.new_window(shown, "the View menu")
    window.xdotool("key", "i")  # Index
    program.popups_closed(shown, "the View menu")
    shot = window.screenshot("index-pane", until=index_listed)
    at = gear(shot)
    check(at is not None, f"{shot.path}: no options button at the pane's top right")
    window.click(*at)
    options = program.window("Index Options")
    options.settled("options-menu")
    # Edit Index Attributes: the fourth item (New, Rename, Delete, then past the separator).
    window.xdotool("key", "Down", "Down", "Down", "Down", "Return")
    program.gone(options, "the options menu")
    attributes = program.window("Index Attributes")
    # Sorting & Grouping, the first tab, with the index's records grouped (the generated index's
    # style groups them): the group heading format's insert button by its mnemonic.
    attributes.settled("attributes")
    insert = program.open_menu(attributes, "alt+i")
    check(insert.name == "Insert Element", f"alt+i opened {insert.name!r}, not the Insert Element menu")
    insert.settled("insert-menu")
    attributes.xdotool("key", "Down", "Return")  # Group Letter, the menu's one item
    program.gone(insert, "the insert menu")
    attributes.settled("letter-inserted")
    attributes.key("Return")  # OK
    program.closed("Index Attributes")
    saved = os.path.getmtime(book)
    save(window, book, saved)
    window.key("ctrl+q")
    program.expect_exit(0)
    style, own = group_letters(book)
    check(before == (style, 0) and own == style + 1,
          f"{book}: the style's and the index's own group letters {(style, own)}, {before} before one was inserted")
