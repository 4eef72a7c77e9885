"""kavrit's Insert ▸ Auto-title in the real window: a numbered document (kavrit-corpus --references)
opened with settings of its own, Edit title flows... opens the sheet "Auto-Title Setup" on row 0,
"Part " typed into the regular format before its elements, 5 typed into the start index, the
setup saved as "Book" and OK; an autotitle of the first flow
inserted from the same menu at the end, the document saved with Ctrl+S. The saved document's text
starts its first heading with "Part 5" and holds one heading more, and the support folder holds
the factory setups and "Autotitle Setups/Book.asup" with its version-5 value.

Insert ▸ Cross-Reference... on the same corpus: "see page " typed in a new left-to-right paragraph
at the end, the dialog's "Auto-titles" view with its first row kept, OK, Ctrl+S: the PDF's last
line reads "see page 1", the dump holds the reference's run, and a double click on the new
reference (its highlight found in the screenshot) opens the dialog again; a double click on the
first heading's autotitle opens its popover. In the same dialog's "Auto-titles" view the marker
filter (the rightmost button of the filter row, its menu a window of its own) set to marker 1
leaves no row and OK (Return) leaves the dialog open; set to "no marker" it lists every heading
again (none is marked); the first row clicked, Return, Ctrl+S: the dump holds a reference run.

The Markers menu (Alt+M) shown, then "words" of a new left-to-right paragraph selected and marked
with Ctrl+Alt+1, Ctrl+S: the dump shows the run "words" with marker=1.

Palettes ▸ Auto-Title after Ctrl+End and Return: its first row double-clicked, "Last" typed,
Ctrl+S: the text export ends with a numbered "Last" heading; with Return and "Next words" typed
after the title, the words stand in a paragraph after the heading.

Palettes ▸ Reference's Bookmark button at the end of the text adds a bookmark to the dump; "words" of
a new paragraph marked through the contextual menu's Marker submenu shows marker=2 in the dump."""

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
# Palettes ▸ Auto-Title: its place in the menu, the first row of the palette's list and the
# height of its tab.
PALETTES_MENU_AUTOTITLE_DOWNS = 8
AUTOTITLE_FIRST_ROW = (60, 450)
AUTOTITLE_TAB_Y = 430
# Palettes ▸ Reference: its place in the menu, the palette's Bookmark button and its tab.
PALETTES_MENU_REFERENCE_DOWNS = 10
REFERENCE_BOOKMARK_BUTTON = (70, 425)
REFERENCE_TAB_Y = 545
# The contextual menu's Marker item over selected words, counted from the top over the enabled
# items (Look Up in Dictionary, first, is disabled, and Paste over an empty clipboard).
CONTEXT_MENU_MARKER_DOWNS = 12


def own_settings():
    home = tempfile.mkdtemp(prefix="ka-")
    atexit.register(shutil.rmtree, home, True)
    return home, {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def text_export(run, book, name):
    text = run.path(name)
    run.start(CONVERT, book, text).expect_exit(0, timeout=120)
    with open(text, encoding="utf-8") as f:
        return f.read().splitlines()


def autotitle_runs(run, book):
    """The runs of autotitles (their placeholders U+F6FD) in the document's dump."""
    convert = run.start(CONVERT, "--dump", book)
    convert.expect_exit(0, timeout=120)
    return convert.stdout.count('run "\\uf6fd')


def save(window, book):
    """Ctrl+S, and the wait until the document's file is written again (atomically: then whole)."""
    def stamp():
        st = os.stat(book)
        return st.st_mtime_ns, st.st_size, st.st_ino

    before = stamp()
    window.key("ctrl+s")
    wait_until(lambda: stamp() != before, f"{book} saved after Ctrl+S")


def at_top(shot):
    """The view is scrolled to the top: the vertical scroll bar's thumb (lighter than its track)
    starts its track."""
    return shot.pixel(shot.width - 8, 130)[0] > 240


def open_autotitle_menu(program, window):
    """Insert ▸ Auto-title, its submenu answered. Insert opens on Special Characters; Auto-title
    follows."""
    program.open_menu(window, "alt+i")
    return program.open_menu(window, "Down", "Right")


@case("autotitles: Edit title flows... changes the start index, saves the setup as Book; Insert ▸ Auto-title inserts a heading")
def edit_title_flows(run):
    book = run.path("refs.kavrit")
    run.start(CORPUS, "6", book, "--references").expect_exit(0, timeout=120)
    before = text_export(run, book, "before.txt")
    headings_before = autotitle_runs(run, book)
    check(any(line.startswith("1 ") for line in before), f"{book}: no heading numbered 1 in {before[:3]!r}")
    check(headings_before > 0, f"{CONVERT} --dump {book}: no autotitles")

    home, env = own_settings()
    program = run.start(PROGRAM, book, env=env)
    window = program.window("refs.kavrit")
    window.screenshot("opened")
    open_autotitle_menu(program, window).settled("menu")
    # "Edit title flows..." is the last item.
    window.key("Up", "Return")
    sheet = program.window("Auto-Title Setup")
    sheet.screenshot("sheet")
    # The regular format's field has the focus: "Part " typed before its elements.
    sheet.key("Home")
    sheet.type("Part ")
    sheet.screenshot("format typed")
    # The start index field, right of its caption at the top.
    _, _, width, height = sheet.geometry()
    sheet.click(width - 230, 54)
    sheet.key("ctrl+a")
    sheet.type("5")
    sheet.key("Tab")
    sheet.screenshot("start index")
    sheet.key("alt+s")
    prompt = program.window("Save Setup")
    prompt.key("ctrl+a")
    prompt.type("Book")
    prompt.key("Return")
    program.closed("Save Setup")
    sheet.settled("saved")
    # OK, left of Cancel in the bottom right corner.
    sheet.click(width - 139, height - 24)
    program.closed("Auto-Title Setup")
    window.settled("applied")

    # An autotitle of the first flow at the end of the text.
    window.key("ctrl+End")
    submenu = open_autotitle_menu(program, window)
    window.key("Return")
    program.gone(submenu, "the Auto-title menu closing")
    window.settled("inserted")
    window.key("ctrl+s")

    deadline = time.monotonic() + 60
    while True:
        after = text_export(run, book, "after.txt")
        if after != before:
            break
        check(time.monotonic() < deadline, f"{book}: the saved document is the one opened")
        time.sleep(1)
    first = next((line for line in after if line.startswith("Part ")), "")
    check(first.startswith("Part 5 "), f"{book}: the first heading is {first!r}, not \"Part 5 ...\"")
    headings_after = autotitle_runs(run, book)
    check(headings_after > headings_before,
          f"{CONVERT} --dump {book}: {headings_after} autotitles, no more than the {headings_before} before")

    factory = os.path.join(home, "d", "kavrit", "Autotitle Setups", "Chapters and Sections.asup")
    check(os.path.isfile(factory), f"{factory}: the factory setups were not added to the empty folder")
    stored = os.path.join(home, "d", "kavrit", "Autotitle Setups", "Book.asup")
    check(os.path.isfile(stored), f"{stored}: not written")
    with open(stored, encoding="utf-8", errors="replace") as f:
        check("TQAutonumberingSetupData:5" in f.read(), f"{stored}: no version-5 value")


def last_reference_box(shot):
    """(left, top, right, bottom) of the lowest yellow reference highlight below the toolbar; None
    when none shows."""
    marked = [(x, y) for y in range(100, shot.height) for x in range(shot.width)
              if (lambda p: p[0] > 230 and p[1] > 200 and p[2] < 190)(shot.pixel(x, y))]
    if not marked:
        return None
    lowest = max(y for _, y in marked)
    near = [(x, y) for x, y in marked if y > lowest - 30]
    return min(x for x, _ in near), min(y for _, y in near), max(x for x, _ in near), lowest


@case("autotitles: Insert ▸ Cross-Reference... points at the first autotitle; its page shows, a double click edits it")
def insert_cross_reference(run):
    book = run.path("refs.kavrit")
    run.start(CORPUS, "6", book, "--references").expect_exit(0, timeout=120)
    home, env = own_settings()
    program = run.start(PROGRAM, book, env=env)
    window = program.window("refs.kavrit")
    # The corpus ends in a right-to-left paragraph: a new one, made left to right (Format's first
    # item, selected as the menu opens from the keyboard), so that the words read in their order.
    window.key("ctrl+End", "Return")
    program.open_menu(window, "alt+o").settled("format menu")
    window.key("Return")
    window.type("see page ")
    window.settled("typed")
    program.open_menu(window, "alt+i").settled("insert menu")
    window.key("r")
    dialog = program.window("Cross-Reference")
    dialog.screenshot("dialog")
    # The type list's first row (Existing Targets) has the focus; Auto-titles is the next row.
    dialog.click(60, 22)
    dialog.key("Down")
    dialog.screenshot("auto-titles", until=auto_titles_listed)
    dialog.key("Return")
    program.closed("Cross-Reference")
    inserted = window.screenshot("inserted", until=lambda s: last_reference_box(s) is not None)
    save(window, book)
    window.screenshot("saved")

    pdf = run.path("refs.pdf")
    deadline = time.monotonic() + 60
    while True:
        run.start(CONVERT, book, pdf).expect_exit(0, timeout=120)
        text = run.path("refs.txt")
        tool_run = run.start_tool("pdftotext", pdf, text)
        tool_run.expect_exit(0, timeout=60)
        with open(text, encoding="utf-8") as f:
            # pdftotext puts the right-aligned last line of the right-to-left paragraph before
            # it after it: the last line of Latin text is the document's last.
            latin = [line.strip() for line in f.read().splitlines() if re.search("[A-Za-z]", line)]
        last = latin[-1] if latin else ""
        if last == "see page 1":
            break
        check(time.monotonic() < deadline, f"pdftotext {pdf}: the last line of Latin text is {last!r}, not \"see page 1\"")
        time.sleep(1)
    dump = run.start(CONVERT, "--dump", book)
    dump.expect_exit(0, timeout=120)
    check('run "\\uf6fa' in dump.stdout, f"{CONVERT} --dump {book}: no reference run")

    box = last_reference_box(inserted)
    check(box is not None, "the inserted reference shows no highlight")
    left, top, right, bottom = box
    window.click((left + right) // 2, (top + bottom) // 2, repeat=2)
    again = program.window("Cross-Reference")
    again.screenshot("reopened")
    again.key("Escape")
    program.closed("Cross-Reference")
    window.settled("closed")

    # A double click on the first heading's autotitle (the top line of the first page) opens its
    # popover, a tool window; Escape closes it.
    window.key("ctrl+Home")
    window.screenshot("top", until=at_top)
    top = window.settled("top")
    lines = text_lines(top, columns=(100, 540))
    body = [line for line in lines if line[0] > 150]
    check(body, "no text on the first page")
    first_top, first_bottom, first_left, _ = body[0]
    shown_before = program.shown_ids()
    window.click(first_left + 4, (first_top + first_bottom) // 2, repeat=2)
    popover = program.new_window(shown_before, "a double click on the first heading's autotitle opened no popover")
    shot = popover.screenshot("autotitle popover", until=lambda s: s.ink() > 100)
    check(shot.ink() > 100, "the autotitle popover shows nothing")
    popover.key("Escape")
    program.gone(popover, "the autotitle popover closing")
    window.settled("popover closed")


def refs_at_a_new_paragraph(run):
    """kavrit on the references corpus with own settings, the caret in a new left-to-right
    paragraph at the end (Format's first item, selected as the menu opens from the keyboard): the
    corpus ends in a right-to-left one. The book, the program and its window."""
    book = run.path("refs.kavrit")
    run.start(CORPUS, "6", book, "--references").expect_exit(0, timeout=120)
    _, env = own_settings()
    program = run.start(PROGRAM, book, env=env)
    window = program.window("refs.kavrit")
    window.key("ctrl+End", "Return")
    program.open_menu(window, "alt+o")
    window.key("Return")
    return book, program, window


@case("autotitles: the Markers menu's Ctrl+Alt+1 marks the selected words with marker 1")
def mark_with_the_markers_menu(run):
    book, program, window = refs_at_a_new_paragraph(run)
    window.type("Marked words")
    # "words" selected.
    window.key(*["shift+Left"] * 5)
    window.screenshot("selected")
    program.open_menu(window, "alt+m").settled("markers menu")
    window.key("Escape")
    window.key("ctrl+alt+1")
    window.key("End")
    window.settled("marked")
    window.key("ctrl+s")

    _, marked = saved_runs_of_words(run, book)
    check(any(" marker=1" in line for line in marked), f"{CONVERT} --dump {book}: {marked!r} without marker=1")


def palette_window(program):
    """The palettes' window (a utility window of the program), waited for."""
    return program.window_of_kind("UTILITY")


def palette_shown(shot, tab_y):
    """The palettes' window shows the palette whose tab (in the right column) is at that height:
    the chosen tab is drawn light."""
    return min(shot.pixel(330, tab_y)) > 240


def palettes_menu(program, window, downs):
    """Palettes (the menu right of Markers, Alt+M) and its item downs rows down chosen; answers
    once the menu has closed."""
    program.open_menu(window, "alt+m")
    menu = program.open_menu(window, "Right")
    menu.settled("palettes menu")
    window.key(*["Down"] * downs, "Return")
    program.gone(menu, "the Palettes menu closing")


@case("autotitles: Palettes ▸ Auto-Title, a double click on its first row inserts a heading at the end")
def insert_from_the_autotitle_palette(run):
    book = run.path("refs.kavrit")
    run.start(CORPUS, "6", book, "--references").expect_exit(0, timeout=120)
    _, env = own_settings()
    program = run.start(PROGRAM, book, env=env)
    window = program.window("refs.kavrit")
    window.screenshot("opened")
    window.key("ctrl+End", "Return")
    window.settled("at the end")
    palettes_menu(program, window, PALETTES_MENU_AUTOTITLE_DOWNS)
    palettes = palette_window(program)
    # The Auto-Title tab chosen and the list's first row drawn.
    row_x, row_y = AUTOTITLE_FIRST_ROW
    palettes.screenshot("autotitle palette", until=lambda s: palette_shown(s, AUTOTITLE_TAB_Y)
                        and s.ink(row_x - 30, row_y - 8, 60, 16) > 20)
    palettes.click(*AUTOTITLE_FIRST_ROW, repeat=2)
    palettes.settled("row double-clicked")
    window.type("Last")
    window.settled("heading typed")
    window.key("ctrl+s")

    deadline = time.monotonic() + 60
    while True:
        lines = [line for line in text_export(run, book, "after.txt") if line.strip()]
        if lines and lines[-1].rstrip().endswith("Last"):
            break
        check(time.monotonic() < deadline, f"{book}: the text export ends {lines[-2:]!r}, not with \"Last\"")
        time.sleep(1)
    check(re.match(r"^\s*\d+(\.\d+)*\.?\s+Last$", lines[-1]), f"{book}: the last line {lines[-1]!r} is no numbered heading")


@case("autotitles: Return after a heading's title typed from the Auto-Title palette starts the next paragraph")
def return_after_a_typed_title(run):
    book = run.path("refs.kavrit")
    run.start(CORPUS, "6", book, "--references").expect_exit(0, timeout=120)
    _, env = own_settings()
    program = run.start(PROGRAM, book, env=env)
    window = program.window("refs.kavrit")
    window.key("ctrl+End", "Return")
    window.settled("at the end")
    palettes_menu(program, window, PALETTES_MENU_AUTOTITLE_DOWNS)
    palettes = palette_window(program)
    row_x, row_y = AUTOTITLE_FIRST_ROW
    palettes.screenshot("autotitle palette", until=lambda s: palette_shown(s, AUTOTITLE_TAB_Y)
                        and s.ink(row_x - 30, row_y - 8, 60, 16) > 20)
    palettes.click(*AUTOTITLE_FIRST_ROW, repeat=2)
    palettes.settled("row double-clicked")
    window.type("Last")
    window.key("Return")
    window.type("Next words")
    window.settled("typed after Return")
    save(window, book)
    lines = [line.strip() for line in text_export(run, book, "after.txt") if line.strip()]
    check(not any("LastNext" in line for line in lines), f"{book}: the words typed after Return joined the title")
    check(len(lines) >= 2 and lines[-1].endswith("Next words") and re.match(r"^\d+(\.\d+)*\.?\s+Last$", lines[-2]),
          f"{book}: the text export ends {lines[-2:]!r}, not with the heading \"Last\" and a paragraph after it")


def selection_box(shot):
    """(left, top, right, bottom) of the lowest run of selection highlight below the toolbar; None
    when none shows."""
    marked = [(x, y) for y in range(100, shot.height) for x in range(shot.width)
              if (lambda p: p[2] > 230 and 140 < p[0] < 215 and 180 < p[1] < 235)(shot.pixel(x, y))]
    if not marked:
        return None
    lowest = max(y for _, y in marked)
    near = [(x, y) for x, y in marked if y > lowest - 20]
    return min(x for x, _ in near), min(y for _, y in near), max(x for x, _ in near), lowest


def saved_runs_of_words(run, book):
    """The dump of the saved document and its lines of runs "words", once it has them."""
    deadline = time.monotonic() + 60
    while True:
        dump = run.start(CONVERT, "--dump", book)
        dump.expect_exit(0, timeout=120)
        marked = [line for line in dump.stdout.splitlines() if 'run "words' in line]
        if marked:
            return dump.stdout, marked
        check(time.monotonic() < deadline, f"{book}: the saved document has no run \"words\"")
        time.sleep(1)
    check(any(" marker=1" in line for line in marked), f"{CONVERT} --dump {book}: {marked!r} without marker=1")


def listed_rows(shot):
    """The text lines of the target list of the dialog's current view (below its filter row)."""
    return [line for line in text_lines(shot, columns=(170, 630)) if 42 < line[0] and line[1] < 205]


def highlighted(pixel):
    """The colour of a selected row of a list with the focus."""
    return pixel[2] > 180 and pixel[0] < 100


def auto_titles_listed(shot):
    """The dialog's type list has its Auto-titles row (the second) selected and the view lists
    its rows."""
    return highlighted(shot.pixel(150, 37)) and len(listed_rows(shot)) >= 3


def choose_marker_filter(program, dialog, downs, name, until):
    """The view's marker filter (the rightmost button of its filter row) clicked and the item of
    its menu `downs` rows down chosen: 1 "<any or no marker>", 2 "no marker", 3 marker 1. The menu
    has no parent: it shows as a new window of its own kind. The dialog's screenshot once the menu
    has closed, taken until the list shows what until tests."""
    before = program.shown_ids()
    dialog.click(dialog.geometry()[2] - 26, 23)
    menu = program.new_window(before, "a click on the marker filter showed no menu")
    menu.screenshot(name + " menu")
    menu.key(*(["Down"] * downs), "Return")
    program.gone(menu, "the marker filter's menu closing")
    return dialog.screenshot(name, until=until)


@case("autotitles: the cross-reference dialog's marker filter hides the unmarked auto-titles; cleared, the first one is referenced")
def cross_reference_marker_filter(run):
    book, program, window = refs_at_a_new_paragraph(run)
    window.type("see page ")
    program.open_menu(window, "alt+i")
    window.key("r")
    dialog = program.window("Cross-Reference")
    dialog.click(60, 22)
    dialog.key("Down")
    listed = listed_rows(dialog.screenshot("auto-titles", until=auto_titles_listed))
    check(len(listed) >= 3, f"the Auto-titles view lists {len(listed)} rows")
    # No heading of the corpus is marked: marker 1 leaves none, and OK does nothing.
    check(not listed_rows(choose_marker_filter(program, dialog, 3, "marker 1", lambda s: not listed_rows(s))),
          "marker 1 leaves rows listed")
    dialog.key("Return")
    # What is checked is that nothing happens: the dialog is still shown a while after OK.
    time.sleep(0.8)
    check(any(w.id == dialog.id for w, _ in program.visible_windows()), "OK with no row closed the dialog")
    rows = listed_rows(choose_marker_filter(program, dialog, 2, "no marker",
                                            lambda s: len(listed_rows(s)) >= len(listed)))
    # (The selected row, white on the highlight, does not count as text: none is selected now.)
    check(len(rows) >= len(listed), f"\"no marker\" lists {len(rows)} rows, fewer than the {len(listed)} before")
    row_y = (rows[0][0] + rows[0][1]) // 2
    dialog.click(300, row_y)
    dialog.screenshot("first row chosen", until=lambda s: highlighted(s.pixel(300, row_y)))
    dialog.key("Return")
    program.closed("Cross-Reference")
    window.settled("inserted")
    save(window, book)
    window.key("ctrl+q")
    program.stop()
    dump = run.start(CONVERT, "--dump", book)
    dump.expect_exit(0, timeout=120)
    check('run "\\uf6fa' in dump.stdout, f"{CONVERT} --dump {book}: no reference run")


def bookmark_count(run, book):
    convert = run.start(CONVERT, "--dump", book)
    convert.expect_exit(0, timeout=120)
    return convert.stdout.count(' bookmark="')


@case("autotitles: Palettes ▸ Reference's Bookmark adds a bookmark; the contextual Marker submenu marks a word")
def reference_palette_and_contextual_marker(run):
    book = run.path("refs.kavrit")
    run.start(CORPUS, "6", book, "--references").expect_exit(0, timeout=120)
    bookmarks_before = bookmark_count(run, book)
    _, env = own_settings()
    program = run.start(PROGRAM, book, env=env)
    window = program.window("refs.kavrit")
    window.screenshot("opened")
    # A new left-to-right paragraph at the end (Format's first item), as above.
    window.key("ctrl+End", "Return")
    program.open_menu(window, "alt+o")
    window.key("Return")
    window.type("Marked words")
    # "words" selected, the contextual menu opened on it, Marker ▸ its second marker.
    window.key(*["shift+Left"] * 5)
    shot = window.screenshot("selected", until=lambda s: selection_box(s) is not None)
    box = selection_box(shot)
    check(box is not None, f"{shot.path}: no selected text shows")
    left, top, right, bottom = box
    shown_before = program.shown_ids()
    window.click((left + right) // 2, (top + bottom) // 2, button=3)
    menu = program.new_window(shown_before, "a right click on the selected word opened no contextual menu")
    menu.settled("contextual menu")
    # Keys go to the open menu as it is (focusing the document window would close it).
    window.xdotool("key", *["Down"] * CONTEXT_MENU_MARKER_DOWNS, "Right")

    def marker_submenu():
        windows = [w for w, kinds in program.visible_windows() if "TOOLTIP" not in kinds]
        ids = {w.id for w in windows}
        submenu = next((w for w in windows if w.id not in shown_before | {menu.id}), None)
        return submenu if submenu is not None and len(ids) > len(shown_before) + 1 else None

    submenu = wait_until(marker_submenu, "the Marker submenu did not open")
    submenu.settled("marker submenu")
    window.xdotool("key", "Down", "Down", "Return")
    program.gone(submenu, "the Marker submenu closing")
    program.gone(menu, "the contextual menu closing")
    window.settled("marked")
    window.key("End")
    palettes_menu(program, window, PALETTES_MENU_REFERENCE_DOWNS)
    palettes = palette_window(program)
    # The Reference tab chosen and its Bookmark button drawn.
    button_x, button_y = REFERENCE_BOOKMARK_BUTTON
    palettes.screenshot("reference palette", until=lambda s: palette_shown(s, REFERENCE_TAB_Y)
                        and s.ink(button_x - 50, button_y - 8, 100, 16) > 20)
    palettes.click(*REFERENCE_BOOKMARK_BUTTON)
    window.settled("bookmarked")

    window.key("ctrl+s")

    dump, marked = saved_runs_of_words(run, book)
    check(any(" marker=2" in line for line in marked), f"{CONVERT} --dump {book}: {marked!r} without marker=2")
    bookmarks = dump.count(' bookmark="')
    check(bookmarks > bookmarks_before, f"{CONVERT} --dump {book}: {bookmarks} bookmarks, {bookmarks_before} before")
