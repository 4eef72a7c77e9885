"""kavrit's editing and its windows as a person uses them, the saved document read back with
kavrit-convert --dump or the window taken as a screenshot: three typed bursts with a click between
them, a word made bold in the character palette, a sort of the whole text from the Review menu
and a table from the Insert menu, each Ctrl+Z undoing one of these six steps, newest first (and
the first letter typed after opening a step of its own); a text box from the Insert menu taking
the words typed into it; a footnote and an endnote from the Insert menu and a footnote from the
contextual menu's Note submenu, each with the caret in its text; a file given on the command line
that cannot be opened named in an alert, then the welcome window; the grey desk of a long
document, and page 20 drawn the same after Go to Page 1 and back; Go to Page showing its page from
the top; the palettes and the preferences
window whole on screen, compact view's toolbar below the menu bar, a comment's bubble showing its
words as they are typed and the panes widening the window up to the palettes only; the margin
ruler's marker over the text's edge when opened, zoomed, with comments and reopened; the
statistics palette's counts of the document, counted again after typing; the marks of invisible
characters on every line; a tracked margin change described by its values in the comments pane
(kavrit-render's PDF with the pane, read by pdftotext)."""

import atexit
import os
import re
import shutil
import subprocess
import tempfile
import time

from e2e import Failure, case, changed_pixels, check, text_lines, wait_until

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"
BURSTS = ["Alphaquex ", "Betaquex ", "Gammaquex "]


def own_settings(run, *defaults):
    """The preferences and support folder of one user, with the defaults given stored first."""
    home = tempfile.mkdtemp(prefix="ke-")
    atexit.register(shutil.rmtree, home, True)
    env = {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}
    for assignment in defaults:
        run.start(PROGRAM, "--set-default", assignment, env=env).expect_exit(0)
    return env


def generated(run, name, *options):
    book = run.path(name)
    run.start(CORPUS, "3", book, "--note-streams", *options).expect_exit(0, timeout=120)
    return book


def dump(run, book):
    convert = run.start(CONVERT, "--dump", book)
    convert.expect_exit(0, timeout=60)
    return convert.stdout


def dumped(run, book):
    """The book's dump, or None when kavrit-convert cannot read it."""
    convert = run.start(CONVERT, "--dump", book)
    return convert.stdout if convert.wait(60) == 0 else None


def saved_after(run, window, book, before):
    """Ctrl+S, then the dump once the file changed (its time or size) and reads whole (it is
    written atomically, but its time may change first)."""
    window.key("ctrl+s")
    wait_until(lambda: stamp(book) != before, f"{book}: saved after Ctrl+S", timeout=30)
    return wait_until(lambda: dumped(run, book), f"{CONVERT} --dump {book} after the save")


def stamp(book):
    return os.path.getmtime(book), os.path.getsize(book)


def lines_of_text(shot, dark=110):
    """(top, bottom, left, right) of each band of rows holding dark pixels in the middle of the
    window (where the page's text is, away from the page's edges and shadows)."""
    return text_lines(shot, dark, columns=(shot.width // 8, shot.width * 7 // 8))


def body_lines_of(shot):
    """The document's lines of text in a screenshot of the window, from the first body line on
    (the first band is the chapter heading)."""
    lines = [line for line in lines_of_text(shot) if line[0] > 120 and line[1] - line[0] < 30]
    check(len(lines) > 20, f"{shot.path}: {len(lines)} lines of text")
    return lines[1:]


def body_lines(window, name):
    """The document's body lines in the window's screenshot, once it shows them."""
    return body_lines_of(window.screenshot(name, until=lambda s: len(lines_of_text(s)) > 25))


def palette_window(program):
    """The palettes' window (a utility window of the program), waited for."""
    return program.window_of_kind("UTILITY")


def with_comments_pane(window, name, width):
    """The window's screenshot once the comments pane has widened it from width and it is drawn."""
    wait_until(lambda: window.geometry()[2] > width, f"{window.name}: the comments pane shown")
    return window.settled(name)


def paragraph_texts(text):
    """The texts of the dump's paragraphs, in order."""
    paragraphs, current = [], None
    for line in text.splitlines():
        if line.startswith("paragraph "):
            if current is not None:
                paragraphs.append(current)
            current = ""
        elif line.startswith("  run \"") and current is not None:
            current += re.match(r'  run "((?:[^"\\]|\\.)*)"', line).group(1)
    if current is not None:
        paragraphs.append(current)
    return paragraphs


@case("kavrit: each Ctrl+Z undoes one step: three typed bursts, a bold word, a sort, a table")
def undo_by_steps(run):
    book = generated(run, "undo.kavrit")
    original = dump(run, book)
    env = own_settings(run, "TQClearsUndoWhenSaving=false")
    program = run.start(PROGRAM, book, env=env)
    window = program.window("undo.kavrit")
    shot = window.screenshot("opened", until=lambda s: len(lines_of_text(s)) > 25)
    lines = body_lines_of(shot)
    # Three bursts, each at a click in another line once the one before is drawn.
    for n, (burst, line) in enumerate(zip(BURSTS, (lines[2], lines[8], lines[14])), 1):
        top, bottom, left, right = line
        window.click((left + right) // 2, (top + bottom) // 2)
        window.type(burst)
        shot = window.redrawn(f"burst-{n}", shot, least=100, threshold=0)
    # The first word of the body made bold: its face popup in the character palette (second row).
    top, bottom, left, _ = lines[0]
    window.click(left + 8, (top + bottom) // 2, repeat=2)
    shot = window.redrawn("word-selected", shot, least=100, threshold=0)
    palettes = palette_window(program)
    shown = program.shown_ids()
    palettes.click(123, 62)
    program.new_window(shown, "the face popup")
    palettes.xdotool("key", "Down", "Down", "Return")
    program.popups_closed(shown, "the face popup")
    shot = window.redrawn("bold", shot, least=20, threshold=0)
    # The whole text sorted from the Review menu (Sort Ascending, third enabled item from the end).
    window.key("ctrl+a")
    window.key("alt+r")
    program.new_window(shown, "the Review menu")
    window.xdotool("key", "Up", "Up", "Up", "Return")
    program.popups_closed(shown, "the Review menu")
    shot = window.redrawn("sorted", shot, least=100, threshold=0)
    # A table at a click.
    top, bottom, left, right = lines[20]
    window.click((left + right) // 2, (top + bottom) // 2)
    window.key("alt+i")
    window.key("t")
    program.window("Insert Table").key("Return")
    program.closed("Insert Table")
    window.redrawn("six-steps", shot, least=100, threshold=0)

    bold_runs = original.count("bold=1")
    first_paragraph = paragraph_texts(original)[0]
    # What the document holds after each Ctrl+Z, newest step first.
    expected = [
        ("the table undone", lambda t: t.count("\\uf400") == 0 and paragraph_texts(t)[0] != first_paragraph),
        ("the sort undone", lambda t: paragraph_texts(t)[0] == first_paragraph and t.count("bold=1") > bold_runs),
        ("the bold undone", lambda t: t.count("bold=1") == bold_runs and BURSTS[2] in t),
        ("the third burst undone", lambda t: BURSTS[2] not in t and BURSTS[1] in t),
        ("the second burst undone", lambda t: BURSTS[1] not in t and BURSTS[0] in t),
        # The document's undo manager ignores the first request to leave a group open: the first
        # letter typed after opening is a step of its own.
        ("the first burst but its first letter undone",
         lambda t: BURSTS[0] not in t and paragraph_texts(t) != paragraph_texts(original)),
        ("the first letter undone", lambda t: paragraph_texts(t) == paragraph_texts(original)),
    ]
    text = saved_after(run, window, book, stamp(book))
    check(all(b in text for b in BURSTS) and text.count("\\uf400") > 0 and text.count("bold=1") > bold_runs,
          f"{CONVERT} --dump {book}: the six steps are not all in the saved document")
    for n, (what, holds) in enumerate(expected, 1):
        window.key("ctrl+z")
        text = saved_after(run, window, book, stamp(book))
        check(holds(text), f"Ctrl+Z number {n} should leave {what}; {CONVERT} --dump {book} shows otherwise")
    window.key("ctrl+q")
    program.expect_exit(0)


@case("kavrit: Insert > Text Box, then typing: the words are in the box on screen and saved")
def typed_into_a_text_box(run):
    book = generated(run, "box.kavrit")
    program = run.start(PROGRAM, book, env=own_settings(run))
    window = program.window("box.kavrit")
    lines = body_lines(window, "opened")
    top, bottom, left, right = lines[3]
    window.click((left + right) // 2, (top + bottom) // 2)
    before = window.screenshot("clicked")
    # Text Box by its mnemonic.
    window.key("alt+i")
    window.xdotool("key", "b")
    boxed = window.redrawn("inserted", before, least=100, threshold=0)
    window.type("Boxed words")
    typed = window.screenshot("typed", until=lambda s: s.ink() != boxed.ink())
    check(typed.ink() != boxed.ink() and boxed.ink() != before.ink(), f"{typed.path}: the box or its words not drawn")
    text = saved_after(run, window, book, stamp(book))
    boxes = re.findall(r'^floating page-range=\d+ object=200x120 text="([^"]*)"$', text, re.M)
    check(boxes == ["Boxed words\\u0003"], f"{CONVERT} --dump {book}: floating boxes {boxes}, 'Boxed words' expected")
    window.key("ctrl+q")
    program.expect_exit(0)


@case("kavrit: Notes > Footnote, Notes > Endnote and the contextual Note > Footnote take typed notes")
def notes_from_the_menus(run):
    book = generated(run, "notes.kavrit")
    program = run.start(PROGRAM, book, env=own_settings(run))
    window = program.window("notes.kavrit")
    shot = window.screenshot("opened", until=lambda s: len(lines_of_text(s)) > 25)
    lines = body_lines_of(shot)
    shown = program.shown_ids()
    notes = [("First footnote", (), "footnote"), ("An endnote", ("Down",), "endnote")]
    for (words, keys, name), line in zip(notes, (lines[2], lines[6])):
        top, bottom, left, right = line
        window.click((left + right) // 2, (top + bottom) // 2)
        # The note streams open the Notes menu, its first item active: Footnote, then Endnote.
        window.key("alt+t")
        program.new_window(shown, "the Notes menu")
        window.xdotool("key", *keys, "Return")
        program.popups_closed(shown, "the Notes menu")
        # The note's mark drawn, the caret in its text; then its words typed and drawn.
        shot = window.redrawn(name, shot, least=100, threshold=0)
        window.type(words)
        shot = window.redrawn(name + "-typed", shot, least=100, threshold=0)
    # The contextual menu: Note is its third enabled item (at a caret over an empty clipboard Look
    # Up in Dictionary, Cut, Copy and Paste are disabled; Copy Special and Paste Special are
    # submenus); its submenu's first item is Footnote.
    top, bottom, left, right = lines[10]
    window.click((left + right) // 2, (top + bottom) // 2, button=3)
    menu = program.new_window(shown, "the contextual menu")
    window.xdotool("key", *["Down"] * 3, "Right")
    program.new_window(shown | {menu.id}, "the Note submenu")
    window.xdotool("key", "Return")
    program.popups_closed(shown, "the contextual menu")
    window.redrawn("context-footnote", shot, least=100, threshold=0)
    window.type("Context footnote")
    window.screenshot("noted")
    text = saved_after(run, window, book, stamp(book))
    found = re.findall(r'run "\\uf600".* note="([^"]*)"', text)
    wanted = ["First footnote\\u0003", "An endnote\\u0003", "Context footnote\\u0003"]
    check(sorted(found) == sorted(wanted), f"{CONVERT} --dump {book}: notes {found}, {wanted} expected")
    window.key("ctrl+q")
    program.expect_exit(0)


@case("kavrit: a file of the command line that cannot be opened is named in an alert, then the welcome window")
def unopenable_file_alert(run):
    bad = run.path("broken.kavrit")
    with open(bad, "wb") as f:
        f.write(b"not a document")
    program = run.start(PROGRAM, bad, env=own_settings(run))
    alert = program.window("The document \u201cbroken.kavrit\u201d could not be opened.")
    shot = alert.screenshot("alert", until=lambda s: s.ink(threshold=110) > 300)
    check(shot.ink(threshold=110) > 300, f"{shot.path}: the alert shows no text")
    alert.key("Return")
    welcome = program.window("Welcome to Kavrit")
    welcome.screenshot("welcome")
    check(program.process.poll() is None, f"{PROGRAM}: ended after the alert")
    program.stop()


DESK = (153, 153, 153)  # the document view's background, 0.6 grey


def go_to_page(program, window, page, name, before):
    """Review > Go to Page... (the menu's first item, which the menu opens on), the page typed into
    its panel: the window's screenshot once the view has moved from before and stopped."""
    shown = program.shown_ids()
    window.key("alt+r")
    program.new_window(shown, "the Review menu")
    window.xdotool("key", "Return")
    panel = program.window("Go to Page")
    panel.key("ctrl+a")
    panel.type(str(page))
    panel.key("Return")
    program.closed("Go to Page")
    return window.redrawn(name, before, least=10000, threshold=0)


def differing_pixels(a, b):
    check((a.width, a.height) == (b.width, b.height), "the window changed its size")
    return changed_pixels(a, b, 0)


@case("kavrit: the desk is grey at page 50 and Go to Page 20, 1, 20 draws page 20 the same")
def desk_without_stale_pixels(run):
    book = run.path("long.kavrit")
    run.start(CORPUS, "60", book).expect_exit(0, timeout=120)
    program = run.start(PROGRAM, book, env=own_settings(run))
    window = program.window("long.kavrit")
    window.screenshot("opened", until=lambda s: len(text_lines(s)) > 25)
    opened = window.settled("opened-again")
    first = go_to_page(program, window, 20, "page-20", opened)
    check(differing_pixels(opened, first) > 10000, f"{first.path}: Go to Page 20 did not move from page 1")
    back = go_to_page(program, window, 1, "page-1", first)
    again = go_to_page(program, window, 20, "page-20-again", back)
    # The same place drawn again; only the caret may blink.
    differ = differing_pixels(first, again)
    check(differ < 200, f"{again.path}: {differ} pixels differ from {first.path}")
    far = go_to_page(program, window, 50, "page-50", again)
    # Left of the pages, down the whole document area: the desk's grey.
    rows = range(far.height // 8, far.height * 7 // 8)
    grey = sum(1 for y in rows if far.pixel(4, y) == DESK)
    check(grey > 0.95 * len(rows), f"{far.path}: the desk is grey in {grey} of {len(rows)} rows at x 4")
    window.key("ctrl+q")
    program.expect_exit(0)


@case("kavrit: Go to Page 4 shows page 4 from its top, no gap between two pages in the view's upper part")
def go_to_page_shows_its_top(run):
    book = run.path("pages.kavrit")
    run.start(CORPUS, "6", book).expect_exit(0, timeout=120)
    program = run.start(PROGRAM, book, env=own_settings(run))
    window = program.window("pages.kavrit")
    window.screenshot("opened", until=lambda s: len(text_lines(s)) > 25)
    opened = window.settled("opened-again")
    shot = go_to_page(program, window, 4, "page-4", opened)
    # The page from the ruler down, its bottom below two thirds of the view: no row of the desk
    # across the pages' column there (with the caret centred the gap after page 3 stood mid-view).
    columns = (shot.width // 4, shot.width // 2, 3 * shot.width // 4)
    gap = [y for y in range(150, 2 * shot.height // 3) if all(shot.pixel(x, y) == DESK for x in columns)]
    check(not gap, f"{shot.path}: the desk between two pages shows at rows {gap[0] if gap else 0}..")
    window.key("ctrl+q")
    program.expect_exit(0)


def inside_screen(window, screen=(1280, 1024)):
    x, y, width, height = window.geometry()
    return x >= 0 and y >= 0 and x + width <= screen[0] and y + height <= screen[1]


@case("kavrit: palettes and the preferences window whole on screen; compact view's toolbar; a comment typed into its bubble; panes left of the palettes")
def laid_out_whole(run):
    book = generated(run, "whole.kavrit")
    program = run.start(PROGRAM, book, env=own_settings(run))
    window = program.window("whole.kavrit")
    page_view = window.screenshot("page-view", until=lambda s: len(text_lines(s)) > 25)
    palettes = palette_window(program)
    check(inside_screen(palettes), f"the palettes' window {palettes.geometry()} leaves the screen")
    px, _, _, _ = palettes.geometry()
    palettes.screenshot("palettes")
    # Compact view: the menu bar and the toolbar as in page view.
    shown = program.shown_ids()
    window.key("alt+v")
    program.new_window(shown, "the View menu")
    window.xdotool("key", "Down", "Return")
    program.popups_closed(shown, "the View menu")
    compact = window.redrawn("compact-view", page_view, least=1000, threshold=0)
    # The toolbar's icons whole below the menu bar: their upper half drawn as in page view.
    icons = (380, 30, 240, 20)
    drawn, expected = compact.ink(*icons, threshold=80), page_view.ink(*icons, threshold=80)
    check(expected > 50 and drawn > 0.7 * expected,
          f"{compact.path}: the toolbar's icons show {drawn} pixels of ink against {expected} in page view")
    window.key("alt+v")
    program.new_window(shown, "the View menu")
    window.xdotool("key", "Return")  # Page View, the first item
    program.popups_closed(shown, "the View menu")
    # A comment from the toolbar opens the comments pane, and View > Side Pane (the menu's sixth
    # item) the side pane: the window widens up to the palettes only.
    shot = window.redrawn("page-view-again", compact, least=1000, threshold=0)
    lines = body_lines_of(shot)
    top, bottom, left, _ = lines[0]
    window.click(left + 8, (top + bottom) // 2, repeat=2)
    shot = window.redrawn("word-selected", shot, least=100, threshold=0)
    _, _, width, _ = window.geometry()
    window.click(width - 60, 50)  # Comment, the toolbar's last item
    added = with_comments_pane(window, "comment-added", width)
    window.type("A comment")
    # The bubble, left of the page, shows the words while the comment is still being typed.
    bubble = (0, 150, 120, 120)
    typed = window.screenshot("comment-typed", until=lambda s: s.ink(*bubble, threshold=80) > added.ink(*bubble, threshold=80))
    check(typed.ink(*bubble, threshold=80) > added.ink(*bubble, threshold=80) + 40,
          f"{typed.path}: the comment's bubble does not show the typed words")
    for name in ("comments-pane", "side-pane"):
        if name == "side-pane":
            window.key("alt+v")
            program.new_window(shown, "the View menu")
            window.xdotool("key", *["Down"] * 5, "Return")
            program.popups_closed(shown, "the View menu")
            window.redrawn(name, typed, least=1000, threshold=0)
        else:
            window.screenshot(name)
        x, _, width, _ = window.geometry()
        check(x + width <= px, f"the window ({x} + {width}) reaches over the palettes at {px} with the {name}")
    # The preferences window from the File menu (Preferences..., above Quit at its end; the menu
    # has no key of its own).
    window.click(20, 10)
    program.new_window(shown, "the File menu")
    window.xdotool("key", "Up", "Up", "Return")
    preferences = program.window("Preferences")
    shot = preferences.screenshot("preferences", until=lambda s: s.ink(0, 0, s.width, 60, threshold=110) > 200)
    check(shot.ink(0, 0, shot.width, 60, threshold=110) > 200, f"{shot.path}: no pane bar drawn at the top")
    check(inside_screen(preferences), f"the preferences window {preferences.geometry()} leaves the screen")
    program.stop()


def start_marker_and_text_edge(shot, lines):
    """The x of the margin ruler's marker over the text's leading edge (the apex of its triangle,
    the first row of the ruler, between the toolbar and the desk, with one to three dark pixels
    near that edge) and the left edge of the body's lines."""
    # Justified lines start at the edge: the commonest left end (a comment's bubble, a short
    # right-to-left line start elsewhere).
    lefts = [line[2] for line in lines[:16]]
    common = max(set(lefts), key=lefts.count)
    text_left = min(left for left in lefts if abs(left - common) <= 4)
    for y in range(70, 125):
        xs = [x for x in range(text_left - 25, text_left + 25) if max(shot.pixel(x, y)) < 160]
        if 1 <= len(xs) <= 3 and max(xs) - min(xs) <= 2:
            return sum(xs) / len(xs), text_left
    raise Failure(f"{shot.path}: no ruler marker near the text's edge at {text_left}")


@case("kavrit: the ruler's start marker stands over the text's edge when opened, zoomed, with comments, reopened")
def ruler_over_the_text(run):
    book = generated(run, "ruler.kavrit")
    env = own_settings(run)
    program = run.start(PROGRAM, book, env=env)
    window = program.window("ruler.kavrit")

    def expect_over_text(name, before=None):
        """The window drawn (changed from the screenshot before, if given, and settled): its
        screenshot and body lines, the start marker over the text's edge."""
        window.screenshot(name, until=lambda s: len(lines_of_text(s)) > 25
                          and (before is None or changed_pixels(s, before, 0) > 100))
        shot = window.settled(name)
        lines = body_lines_of(shot)
        marker, edge = start_marker_and_text_edge(shot, lines)
        # The ink of a line's first letter starts its side bearing after the edge (the window
        # tests measure at the caret, within 1 px).
        check(abs(marker - edge) <= 2, f"{shot.path}: the start marker at {marker}, the text's edge at {edge}")
        return shot

    shot = expect_over_text("opened")
    # A larger zoom from the bottom bar's zoom menu (opening upwards from the bar: 150 % or 175 %
    # lies where the click goes), then back near 100 %.
    _, _, _, height = window.geometry()
    shown = program.shown_ids()
    for zoom, row in ((150, 740), (100, 688)):
        window.click(133, height - 12)
        program.new_window(shown, "the zoom menu")
        window.click(70, row)
        program.popups_closed(shown, "the zoom menu")
        if zoom == 150:
            shot = expect_over_text("zoomed", shot)
    # A comment: the comments pane beside the page.
    shot = window.redrawn("unzoomed", shot, least=1000, threshold=0)
    lines = body_lines_of(shot)
    top, bottom, left, _ = lines[0]
    window.click(left + 8, (top + bottom) // 2, repeat=2)
    shot = window.redrawn("word-selected", shot, least=100, threshold=0)
    _, _, width, _ = window.geometry()
    window.click(width - 60, 50)
    shot = with_comments_pane(window, "comment-added", width)
    window.type("Ruler comment")
    window.click(left + 30, (lines[5][0] + lines[5][1]) // 2)
    expect_over_text("with-comments", shot)
    before = stamp(book)
    window.key("ctrl+s")
    wait_until(lambda: stamp(book) != before, f"{book}: saved after Ctrl+S", timeout=30)
    window.key("ctrl+q")
    program.expect_exit(0)
    program = run.start(PROGRAM, book, env=env)
    window = program.window("ruler.kavrit")
    expect_over_text("reopened")
    window.key("ctrl+q")
    program.expect_exit(0)


def value_bands(shot, left, right, top):
    """(top, bottom, left, right) of the bands of dark pixels between the columns, from row top."""
    bands, current = [], None
    for y in range(top, shot.height):
        xs = [x for x in range(left, right) if max(shot.pixel(x, y)) < 120]
        if xs and current is None:
            current = [y, y, min(xs), max(xs)]
        elif xs:
            current[1], current[2], current[3] = y, min(current[2], min(xs)), max(current[3], max(xs))
        elif current is not None:
            bands.append(tuple(current))
            current = None
    return bands


@case("kavrit: the statistics palette counts the document and counts again after typing")
def statistics_of_the_document(run):
    book = generated(run, "counted.kavrit")
    program = run.start(PROGRAM, book, env=own_settings(run))
    window = program.window("counted.kavrit")
    lines = body_lines(window, "opened")
    window.focus()  # the key window, whose document the palette counts
    palettes = palette_window(program)
    _, _, pwidth, pheight = palettes.geometry()
    # The lower heap shows its first palette (Bibliography): its last tab, whose label is the
    # lowest ink of the tab strip, is Statistics.
    heaps = palettes.settled("heaps")
    strip = value_bands(heaps, pwidth - 80, pwidth - 4, pheight // 2)
    check(strip, "no tab in the lower heap's strip")
    top, bottom, left, right = strip[-1]
    palettes.click((left + right) // 2, (top + bottom) // 2)
    # The counts, right-aligned left of the tab strip in the lower heap.
    column = (pwidth - 83 - 80, pwidth - 83 - 4)

    def counts(name, until):
        """The palettes once until holds and they stop changing, and the counts they show."""
        palettes.screenshot(name, until=until)
        shot = palettes.settled(name)
        return shot, value_bands(shot, *column, top=pheight // 2)

    # The Statistics palette in front of the Bibliography palette, its counts shown.
    shot, bands = counts("counted", until=lambda s: changed_pixels(s, heaps, 0) > 100
                         and len(value_bands(s, *column, s.height // 2)) >= 4)
    check(len(bands) >= 4, f"{shot.path}: {len(bands)} counts shown")
    widths = [b[3] - b[2] for b in bands[:4]]
    # Characters, words, lines and paragraphs of the sample: more than one digit each.
    check(all(w > 9 for w in widths), f"{shot.path}: counts {widths} pixels wide, one digit at most")
    top, bottom, left, right = lines[4]
    window.click((left + right) // 2, (top + bottom) // 2)
    window.type("four more words here ")
    after, _ = counts("typed", until=lambda s: s.rgb != shot.rgb)
    check(after.rgb != shot.rgb, f"{after.path}: the counts did not change after typing")
    window.key("ctrl+q")
    window.key("alt+d")  # Don't Save
    program.expect_exit(0)


def marked(pixel):
    """A pixel of a mark, drawn small and antialiased: its blue well above its red."""
    r, g, b = pixel
    return b >= 240 and b - r >= 60 and g > r


@case("kavrit: View > All Invisible Characters marks every line")
def invisibles_on_every_line(run):
    book = generated(run, "hidden.kavrit")
    program = run.start(PROGRAM, book, env=own_settings(run))
    window = program.window("hidden.kavrit")
    opened = window.screenshot("opened", until=lambda s: len(lines_of_text(s)) > 25)
    body_lines_of(opened)
    # All Invisible Characters: the View menu's twentieth item.
    shown = program.shown_ids()
    window.key("alt+v")
    program.new_window(shown, "the View menu")
    window.xdotool("key", *["Down"] * 19, "Return")
    program.popups_closed(shown, "the View menu")
    shot = window.redrawn("shown", opened, least=100, threshold=0)
    lines = [line for line in body_lines_of(shot) if line[1] - line[0] >= 6]
    unmarked = [line for line in lines
                if not any(marked(shot.pixel(x, y)) for y in range(line[0], line[1] + 1)
                           for x in range(line[2], line[3] + 1, 1))]
    check(len(unmarked) <= len(lines) // 20,
          f"{shot.path}: {len(unmarked)} of {len(lines)} lines without marks, the first at {unmarked[:1]}")
    window.key("ctrl+q")
    program.expect_exit(0)


@case("kavrit: a tracked margin change is described in the comments pane by its values, no class name")
def change_description(run):
    book = generated(run, "changed.kavrit")
    program = run.start(PROGRAM, book, env=own_settings(run))
    window = program.window("changed.kavrit")
    lines = body_lines(window, "opened")
    top, bottom, left, right = lines[3]
    window.click((left + right) // 2, (top + bottom) // 2)
    window.key("ctrl+shift+e")  # Activate Track Changes
    # The ruler's start marker (at the text's edge, in the ruler's lower half) dragged about 30
    # points.
    shot = window.settled("tracking")
    marker, _ = start_marker_and_text_edge(shot, lines)
    x, y = int(marker), 96
    window.xdotool("mousemove", "--window", window.id, "--sync", x, y)
    window.xdotool("mousedown", 1)
    for step in range(1, 7):
        time.sleep(0.1)  # a hand's pace: the drag goes through its steps, not one jump
        window.xdotool("mousemove", "--window", window.id, "--sync", x + 6 * step, y)
    window.xdotool("mouseup", 1)
    window.redrawn("dragged", shot, least=100, threshold=0)
    saved = saved_after(run, window, book, stamp(book))
    check(re.search(r"^paragraph start=[1-9]", saved, re.M), f"{CONVERT} --dump {book}: no paragraph's start moved")
    window.key("ctrl+q")
    program.expect_exit(0)
    pdf = run.path("changed.pdf")
    run.start("tools/render/kavrit-render", book, "--pdf", pdf, "--annotations").expect_exit(0, timeout=120)
    text = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True, timeout=60).stdout
    check("Margins" in text and "Start:" in text, f"pdftotext {pdf}: the change is not described by its margins")
    check("<TQ" not in text, f"pdftotext {pdf}: a class name in the pane: {text[text.find('<TQ'):][:60]!r}")
