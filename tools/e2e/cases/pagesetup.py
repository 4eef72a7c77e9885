"""kavrit's page picture in the page style editor as a person uses it, in the generated plain
document (kavrit-corpus 3), with own settings whose unit is points (--set-default
tqdefaultUnits=0):
- Styles > Page Style > Edit (Ctrl+Alt+Shift+A) opens the page style editor, its picture shows
  the page with its margin lines and measures;
- a click on the top margin's value label (the label between the two topmost red ticks of the
  measure beside the page) selects it, "200" typed and Return make the top margin 200 points: the
  picture shows the text area lowered;
- Save (Alt+S) and Ctrl+S store it: kavrit-convert writes the document as PDF and pdftotext puts
  page 1's first word between 200 and 215 points from the top;
- a click on the picture's "Click to create header" opens the header dialog, "Draft" typed, its
  Save (Alt+S), the editor's Save and Ctrl+S head pages 1-3 with "Draft" (pdftotext); then, in the
  document, Go to Page 2, a click after page 2's header text shows the overlay, " two" typed and
  a click on its accept button (the right one of its two blue discs), Ctrl+S: every page begins
  "Draft two"; and the page palette shown there (Palettes > Page) draws its first-page,
  odd-and-even, Header and Footer rows the same over the body and after a click in page 2's
  header or in a text box inserted there (Insert > Text Box);
- in the header dialog "Site" typed and selected (Shift+Home), Insert Element > Hyperlink... (its
  mnemonic H), an address typed into the hyperlink panel and Return, then the Saves and Ctrl+S:
  the saved header text holds a link to it shown as "Site";
- in the header dialog Insert Element > Table..., the Insert Table sheet's Return, "aa", "bb" and
  "cc" typed in its first cells with Tab, then Shift+Right from "bb"'s end selects "bb" and "cc":
  "x" typed takes "bb"'s place, and the saved header's table has "aa", "x", "cc";
- in the header dialog "Draft", Tab, "one" typed, a click on its paragraph ruler 200 points from
  the box's left margin (a stop of the default kind there, its value popup shown), a click after
  the text, " end" typed, the Saves and Ctrl+S: the saved header reads "Draft<tab>one end" and its
  paragraph holds a tab stop near 200 points besides its style's stops every 30;
- Palettes > Auto-Title and Markers shown, the Paragraph palette by its tab, then in the header
  dialog "Draft" typed and selected (Ctrl+A), the Paragraph palette's Center button, a double click
  on the Markers row of marker 2, End and a double click on Auto-Title's first row, the Saves and
  Ctrl+S: the saved header's paragraph is centred, "Draft" has marker 2 and a mention follows it;
- Palettes > Page shows the page palette; its "Margins and Orientation" button opens the margins
  and orientation panel, whose Top field takes "200" and Return; Ctrl+S stores it: page 1's first
  word stands between 200 and 215 points from the top;
- in that panel "800" typed into Top and Return, which with the bottom margin leaves A4 no text
  area: the panel says why below its fields; "200" typed over it is taken and the reason goes;
  Ctrl+S: page 1's first word stands 200 to 215 points down, not 800;
- Palettes > Section, its "Line numbers:" popup's "Edit Attributes..." opens the line-numbering
  panel; its first restart mode chosen and "Show every" 5, Ctrl+S: page 1 is numbered 5, 10, ...
  left of its text."""

import atexit
import os
import re
import shutil
import tempfile
import time
import zipfile

from e2e import Failure, case, changed_pixels, check, text_lines, tool, wait_until

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"
# The measures' T-bars are opaque red; a vertical measure's ticks are 9 points across.
RED = (255, 0, 0)
TICK = 9


def own_settings(run):
    home = tempfile.mkdtemp(prefix="kp-")
    atexit.register(shutil.rmtree, home, True)
    env = {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}
    run.start(PROGRAM, "--set-default", "tqdefaultUnits=0", env=env).expect_exit(0)
    return env


def visible_named(program, prefix):
    return [window for window, _ in program.visible_windows() if window.name.startswith(prefix)]


def opened(program, prefix):
    deadline = time.monotonic() + 30
    while not (found := visible_named(program, prefix)):
        check(time.monotonic() < deadline, f"{PROGRAM}: no window named {prefix!r}...")
        time.sleep(0.2)
    return found[0]


def document_shown(window):
    """The document window once it shows the document's text (it takes keys from then on)."""
    return window.screenshot("document", until=lambda s: len(text_lines(s)) > 25)


def vertical_ticks(shot):
    """(x, y) of each run of exactly TICK red pixels in a row: the ticks of the vertical measures."""
    ticks = []
    for y in range(shot.height):
        x = 0
        while x < shot.width:
            if shot.pixel(x, y) != RED:
                x += 1
                continue
            start = x
            while x < shot.width and shot.pixel(x, y) == RED:
                x += 1
            if x - start == TICK:
                ticks.append((start, y))
    return ticks


def top_margin_label(shot):
    """The centre of the top margin's label: between the two topmost ticks of the measure nearest
    the page (the leftmost column of three ticks or more: the horizontal measures' lines, 9 pixels
    long at times, stand alone in theirs)."""
    columns = {}
    for x, y in vertical_ticks(shot):
        columns.setdefault(x, []).append(y)
    measures = sorted(x for x, ys in columns.items() if len(ys) >= 3)
    check(measures, f"{shot.path}: no measure beside the page")
    ys = sorted(columns[measures[0]])
    return measures[0] + TICK // 2, (ys[0] + ys[1]) // 2


def label_below(y):
    """A test of a page picture: the top margin's label stands more than 10 pixels below y."""

    def holds(shot):
        try:
            return top_margin_label(shot)[1] > y + 10
        except Failure:  # the measures not drawn yet
            return False

    return holds


def first_word_top(run, book):
    pdf = run.path("page-picture.pdf")
    run.start(CONVERT, book, pdf).expect_exit(0, timeout=120)
    html = run.path("page-picture.html")
    tool("pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, html)
    with open(html, encoding="utf-8") as f:
        words = re.findall(r'<word xMin="[^"]+" yMin="([^"]+)"', f.read())
    check(words, f"{pdf}: page 1 holds no word")
    return float(words[0])


@case("kavrit: the page picture's top margin label takes a typed 200; saved, the text starts 200 points down")
def top_margin_typed_in_the_page_picture(run):
    book = run.path("plain.kavrit")
    run.start(CORPUS, "3", book).expect_exit(0, timeout=120)
    before = first_word_top(run, book)
    check(not 200 <= before <= 215, f"{book}: the first word stands {before} points down already")
    program = run.start(PROGRAM, book, env=own_settings(run))
    window = program.window("plain.kavrit")
    document_shown(window)
    window.key("ctrl+Home")
    window.key("ctrl+alt+shift+a")
    editor = opened(program, "Page style: ")
    editor.screenshot("page-picture", until=lambda s: len(vertical_ticks(s)) >= 5)
    shot = editor.settled("page-picture")
    x, y = top_margin_label(shot)
    editor.click(x, y)
    # The label drawn selected, then the value typed over it.
    editor.redrawn("page-picture-label-selected", shot, least=50, threshold=0)
    editor.type("200")
    editor.key("Return")
    editor.screenshot("page-picture-lowered", until=label_below(y))
    lowered = editor.settled("page-picture-lowered")
    _, label_y = top_margin_label(lowered)
    check(label_y > y + 10, f"{lowered.path}: the top margin's label stays at {label_y} (was {y})")
    editor.key("alt+s")
    deadline = time.monotonic() + 30
    while visible_named(program, "Page style:"):
        check(time.monotonic() < deadline, f"{PROGRAM}: the page style editor stays open after Save")
        time.sleep(0.2)
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while True:
        top = first_word_top(run, book)
        if 200 <= top <= 215:
            break
        if time.monotonic() > deadline:
            raise Failure(f"{book}: page 1's first word stands {top} points down, not 200 to 215")
        time.sleep(1)
    window.key("ctrl+q")
    program.stop()


def prompt_like(pixel):
    """The lavender of an off area's prompt (163, 160, 195), smoothed against white."""
    r, g, b = pixel[:3]
    return r >= 130 and b - r >= 15 and b - g >= 15


def prompt_points(shot):
    """The pixels of the prompts' rows: rows with many prompt pixels (the hatched measures beside
    the page are a few pixels across)."""
    points = []
    for y in range(shot.height):
        row = [(x, y) for x in range(shot.width) if prompt_like(shot.pixel(x, y))]
        if len(row) >= 15:
            points.extend(row)
    return points


def page_texts(run, book, name):
    pdf = run.path(name + ".pdf")
    run.start(CONVERT, book, pdf).expect_exit(0, timeout=120)
    out = run.path(name + ".txt")
    tool("pdftotext", "-layout", pdf, out)
    with open(out, encoding="utf-8") as f:
        return f.read().split("\f")


def wait_for_header(run, book, name, text, pages):
    deadline = time.monotonic() + 30
    while True:
        texts = page_texts(run, book, name)
        # pdftotext wraps some lines in direction marks.
        lines = [[re.sub("[\u202a-\u202e]", "", line).strip() for line in page.splitlines()] for page in texts[:pages]]
        firsts = [next((line for line in page if line), "") for page in lines]
        if len(firsts) == pages and all(first.startswith(text) for first in firsts):
            return
        if time.monotonic() > deadline:
            raise Failure(f"{book}: the pages begin {firsts}, not with {text!r}")
        time.sleep(1)


def header_dialog(program, window):
    """The page style editor (Ctrl+Alt+Shift+A) and its header dialog, opened by a click on the
    picture's header prompt."""
    document_shown(window)
    window.key("ctrl+Home")
    window.key("ctrl+alt+shift+a")
    editor = opened(program, "Page style: ")
    editor.screenshot("header-prompt", until=lambda s: prompt_points(s))
    shot = editor.settled("header-prompt")
    points = prompt_points(shot)
    top = min(y for _, y in points)
    header = [(x, y) for x, y in points if y < top + 20]
    x = sum(x for x, _ in header) // len(header)
    y = sum(y for _, y in header) // len(header)
    editor.click(x, y)
    deadline = time.monotonic() + 30
    while not (dialogs := [w for w, _ in program.visible_windows() if w.name.endswith(": Header")]):
        check(time.monotonic() < deadline, f"{PROGRAM}: no header dialog after a click on the prompt")
        time.sleep(0.2)
    return editor, dialogs[0], dialogs[0].settled("header-dialog-opened")


def plain_header_dialog(run):
    """kavrit on the generated plain book with own settings, its page style editor and header
    dialog open: the book, the program, its window, the editor, the dialog and its screenshot."""
    book = run.path("plain.kavrit")
    run.start(CORPUS, "3", book).expect_exit(0, timeout=120)
    program = run.start(PROGRAM, book, env=own_settings(run))
    window = program.window("plain.kavrit")
    editor, dialog, shown = header_dialog(program, window)
    return book, program, window, editor, dialog, shown


def closed_and_saved(program, window, editor, dialog):
    """The dialog's Save, the editor's Save and Ctrl+S."""
    dialog.key("alt+s")
    program.closed(dialog.name)
    editor.settled("header-in-page-picture")
    editor.key("alt+s")
    deadline = time.monotonic() + 30
    while visible_named(program, "Page style:"):
        check(time.monotonic() < deadline, f"{PROGRAM}: the page style editor stays open after Save")
        time.sleep(0.2)
    window.key("ctrl+s")


def stamp(path):
    return os.path.getmtime(path), os.path.getsize(path)


def readable(book):
    """Whether the book reads as a whole archive (it is written atomically, but its time may
    change first)."""
    try:
        with zipfile.ZipFile(book) as archive:
            return archive.testzip() is None and "main.xml" in archive.namelist()
    except (OSError, zipfile.BadZipFile):
        return False


def saved_header(book, program, window, editor, dialog):
    """The Saves and Ctrl+S, then Quit: the saved main.xml and its first header text."""
    before = stamp(book)
    closed_and_saved(program, window, editor, dialog)
    wait_until(lambda: stamp(book) != before and readable(book), f"{book}: saved after Ctrl+S")
    window.key("ctrl+q")
    program.stop()
    with zipfile.ZipFile(book) as archive:
        saved = archive.read("main.xml").decode("utf-8")
    header = re.search(r"<header-text>(.*?)</header-text>", saved, re.S)
    check(header is not None, f"{book}: no header text saved")
    return saved, header


@case("kavrit: the page picture's empty header opens the header dialog, Draft heads every page; in page 2's overlay it becomes Draft two")
def header_written_in_the_header_dialog(run):
    book, program, window, editor, dialog, shown = plain_header_dialog(run)
    dialog.type("Draft")
    dialog.redrawn("header-dialog", shown, least=30, threshold=0)
    closed_and_saved(program, window, editor, dialog)
    wait_for_header(run, book, "header", "Draft", 3)
    # In place on page 2: a click after its header's text, " two" typed, the overlay's accept button.
    page_1 = window.settled("document-headed")
    windows = program.shown_ids()
    window.key("alt+r")
    program.new_window(windows, "the Review menu")
    window.xdotool("key", "Return")
    panel = program.window("Go to Page")
    panel.key("ctrl+a")
    panel.type("2")
    panel.key("Return")
    program.closed("Go to Page")
    shot = window.redrawn("document-page-2", page_1, least=10000, threshold=0)
    x, y = header_text_end(shot)
    window.click(x, y)
    # The overlay shown (its buttons drawn) takes the typing.
    opened = window.screenshot("header-overlay-opened", until=lambda s: accept_button(s) is not None)
    window.type(" two")
    window.screenshot("header-overlay", until=lambda s: accept_button(s) is not None and changed_pixels(s, opened, 0) > 30)
    shot = window.settled("header-overlay")
    window.click(*accept_button(shot))
    window.screenshot("header-accepted", until=lambda s: accept_button(s) is None)
    window.settled("header-accepted")
    window.key("ctrl+s")
    wait_for_header(run, book, "header-two", "Draft two", 3)
    window.key("ctrl+q")
    program.stop()


def headed_page_2(run):
    """The plain book headed "Draft" through the header dialog, its window showing page 2 (Review >
    Go to Page): the book, the program, the window, its screenshot and page 2's header text line
    (top, bottom, left, right)."""
    book, program, window, editor, dialog, shown = plain_header_dialog(run)
    dialog.type("Draft")
    dialog.redrawn("header-dialog", shown, least=30, threshold=0)
    closed_and_saved(program, window, editor, dialog)
    wait_for_header(run, book, "header", "Draft", 3)
    page_1 = window.settled("document-headed")
    windows = program.shown_ids()
    window.key("alt+r")
    program.new_window(windows, "the Review menu")
    window.xdotool("key", "Return")
    panel = program.window("Go to Page")
    panel.key("ctrl+a")
    panel.type("2")
    panel.key("Return")
    program.closed("Go to Page")
    shot = window.redrawn("document-page-2", page_1, least=10000, threshold=0)
    return book, program, window, shot, header_line(shot)


def saved_header_texts(run, book, name):
    """The pages' first lines, direction marks left out."""
    texts = page_texts(run, book, name)
    lines = [[re.sub("[\u202a-\u202e]", "", line).strip() for line in page.splitlines()] for page in texts]
    return [next((line for line in page if line), "") for page in lines if any(line for line in page)]


@case("kavrit: a click inside page 2's header text puts the caret there, and a click before it while it is edited: X and Y typed land there")
def header_caret_where_clicked(run):
    book, program, window, shot, (top, bottom, left, right) = headed_page_2(run)
    # Between "Dr" and "aft": the middle of the word.
    window.click((left + right) // 2, (top + bottom) // 2)
    opened = window.screenshot("header-overlay-opened", until=lambda s: accept_button(s) is not None)
    window.type("X")
    typed = window.screenshot("header-typed", until=lambda s: changed_pixels(s, opened, 0) > 30)
    typed = window.settled("header-typed")
    # While the header is edited, a click before its first letter and Y typed there.
    window.click(left + 1, (top + bottom) // 2)
    window.type("Y")
    window.screenshot("header-typed-again", until=lambda s: changed_pixels(s, typed, 0) > 30)
    shot = window.settled("header-typed-again")
    window.click(*accept_button(shot))
    window.screenshot("header-accepted", until=lambda s: accept_button(s) is None)
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while True:
        firsts = saved_header_texts(run, book, "header-x")
        word = firsts[0].split()[0] if firsts and firsts[0] else ""
        if "X" in word and "Y" in word:
            break
        check(time.monotonic() < deadline, f"{book}: the pages begin {firsts[:3]}, not X and Y typed into the header")
        time.sleep(1)
    check(word.startswith("Y") and word[1:].replace("X", "", 1) == "Draft" and 2 < word.index("X") < 6,
          f"{book}: X typed after a click in the middle of Draft and Y after one before it made {word!r}")
    window.key("ctrl+q")
    program.stop()


@case("kavrit: the header overlay's reject button hides the header on every page of its range")
def header_rejected_in_place(run):
    book, program, window, shot, (top, bottom, left, right) = headed_page_2(run)
    window.click(right + 12, (top + bottom) // 2)
    opened = window.screenshot("header-overlay-opened", until=lambda s: accept_button(s) is not None)
    shot = window.settled("header-overlay-opened")
    window.click(*reject_button(shot))
    window.screenshot("header-rejected", until=lambda s: accept_button(s) is None)
    shot = window.settled("header-rejected")
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while True:
        firsts = saved_header_texts(run, book, "header-rejected")
        if firsts and not any(first.startswith("Draft") for first in firsts):
            break
        check(time.monotonic() < deadline, f"{book}: after the reject button the pages begin {firsts[:4]}")
        time.sleep(1)
    window.key("ctrl+q")
    program.stop()


def palette_rows_differing(over_body, over_part):
    """The rows of the page palette's first-page and odd-and-even settings and of its Header and
    Footer fields that differ between two screenshots of its heap."""
    return [y for y in range(20, 180)
            if any(over_body.pixel(x, y) != over_part.pixel(x, y) for x in range(over_body.width))]


def page_palette_over(run, name, edit_part):
    """The page palette shown over page 2's body text of the headed book and again once
    edit_part(program, window, shot) has put the caret into another part of the page: the two
    must show the same page settings."""
    book, program, window, shot, header = headed_page_2(run)
    heap = show_palette(program, window, "Page")
    over_body = heap.settled("page-palette-over-body")
    edit_part(program, window, shot, header)
    over_part = heap.settled("page-palette-over-" + name.replace(" ", "-"))
    differing = palette_rows_differing(over_body, over_part)
    check(not differing, f"{over_part.path}: the page palette over the {name} differs from {over_body.path} "
                         f"in rows {differing[:1]} to {differing[-1:]}")
    window.key("Escape")
    window.key("ctrl+q")
    program.stop()


@case("kavrit: the page palette shows Header ticked and its height while page 2's header is edited, as over the body text")
def page_palette_over_a_header(run):
    def click_in_header(program, window, shot, header):
        top, bottom, left, right = header
        window.click((left + right) // 2, (top + bottom) // 2)
        window.screenshot("header-overlay-opened", until=lambda s: accept_button(s) is not None)

    page_palette_over(run, "header", click_in_header)


@case("kavrit: the page palette shows Header ticked and its height in a text box inserted on page 2, as over the body text")
def page_palette_over_a_text_box(run):
    def insert_text_box(program, window, shot, header):
        window.key("alt+i")
        window.xdotool("key", "b")
        window.redrawn("text-box-inserted", shot, least=100, threshold=0)

    page_palette_over(run, "text box", insert_text_box)


# A row of the ruler above the document view, from the window's top.
RULER_ROW = 100


def header_line(shot):
    """The header's text line (top, bottom, left, right) on the page whose top edge shows first
    below the ruler (right under it once Go to Page has shown the page): the page is white on the
    grey desk and under the ruler's grey edge."""
    margin = 30
    top = next((y for y in range(RULER_ROW, shot.height) if shot.pixel(margin, y) == (255, 255, 255)
                and shot.pixel(margin, y - 1) != (255, 255, 255)), None)
    check(top is not None, f"{shot.path}: no page edge")
    lines = [line for line in text_lines(shot, columns=(40, shot.width - 40)) if line[0] > top]
    check(lines, f"{shot.path}: no header text on the page")
    return lines[0]


def header_text_end(shot):
    """A point just after the header's text on the page whose top edge shows first below the ruler
    (as header_line finds it)."""
    # A column in the pages' left margins, clear of text.
    margin = 30
    top = next((y for y in range(RULER_ROW, shot.height) if shot.pixel(margin, y) == (255, 255, 255)
                and shot.pixel(margin, y - 1) != (255, 255, 255)), None)
    check(top is not None, f"{shot.path}: no page edge")
    lines = [line for line in text_lines(shot, columns=(40, shot.width - 40)) if line[0] > top]
    check(lines, f"{shot.path}: no header text on the page")
    first = lines[0]
    return first[3] + 12, (first[0] + first[1]) // 2


def reject_button(shot):
    """The centre of the overlay's reject button: the left one of its two blue discs."""
    blue = [(x, y) for y in range(shot.height) for x in range(shot.width)
            if abs(shot.pixel(x, y)[0] - 72) < 20 and abs(shot.pixel(x, y)[1] - 123) < 20
            and abs(shot.pixel(x, y)[2] - 225) < 20]
    if len(blue) < 40:
        return None
    left = min(x for x, _ in blue)
    disc = [(x, y) for x, y in blue if x <= left + 15]
    return sum(x for x, _ in disc) // len(disc), sum(y for _, y in disc) // len(disc)


def accept_button(shot):
    """The centre of the overlay's accept button: the right one of the two blue discs."""
    blue = [(x, y) for y in range(shot.height) for x in range(shot.width)
            if abs(shot.pixel(x, y)[0] - 72) < 20 and abs(shot.pixel(x, y)[1] - 123) < 20
            and abs(shot.pixel(x, y)[2] - 225) < 20]
    if len(blue) < 40:
        return None
    left = min(x for x, _ in blue)
    disc = [(x, y) for x, y in blue if x > left + 15]
    if not disc:
        return None
    return sum(x for x, _ in disc) // len(disc), sum(y for _, y in disc) // len(disc)


@case("kavrit: in the header dialog Insert Element > Hyperlink... links the typed Site to a typed address; the saved header holds the link")
def header_hyperlink_from_the_dialogs_menu(run):
    book, program, window, editor, dialog, _ = plain_header_dialog(run)
    dialog.type("Site")
    dialog.key("shift+Home")
    # Insert Element is the dialog's first control, at its top left.
    windows = program.shown_ids()
    dialog.click(60, 23)
    program.new_window(windows, "the Insert Element menu")
    dialog.xdotool("key", "h")
    panel = program.window("Hyperlink")
    panel.key("alt+a")
    panel.type("example.org/h")
    panel.key("Return")
    program.closed("Hyperlink")
    dialog.settled("header-link-dialog")
    saved, header = saved_header(book, program, window, editor, dialog)
    link = re.search(r"<hyperlink\b.*?<display-text>(.*?)</display-text><url-string>(.*?)</url-string>", header.group(1), re.S)
    check(link is not None, f"{book}: the saved header has no hyperlink: {header.group(1)[:300]!r}")
    display = re.sub(r"<[^>]+>", "", link.group(1))
    check(link.group(2) == "http://example.org/h", f"{book}: the header's link goes to {link.group(2)!r}")
    check(display == "Site", f"{book}: the header's link shows {display!r}, not the selected Site")


def margin_columns(shot):
    """The x of each column the dashed pink (255, 190, 188) left and right margin lines run down,
    with the topmost pink pixel of each (the dashed line across the strip is pink in many columns
    but one pixel high in each)."""
    columns = {}
    for x in range(shot.width):
        pink = [y for y in range(shot.height) if shot.pixel(x, y)[:3] == (255, 190, 188)]
        if len(pink) > 40:
            columns[x] = pink[0]
    return columns


@case("kavrit: a click on the header dialog's ruler sets a tab stop there; the saved header's paragraph holds it")
def header_tab_from_the_dialogs_ruler(run):
    book, program, window, editor, dialog, shown = plain_header_dialog(run)
    dialog.type("Draft\tone")
    shot = dialog.redrawn("header-dialog-ruler", shown, least=30, threshold=0)
    # The box's left margin line is the ruler's 0 (one pixel a point at 100 %); the ruler ends
    # 12 pixels above the page strip, which starts where that line does.
    columns = margin_columns(shot)
    check(len(columns) >= 2, f"{shot.path}: no margin lines in the header dialog")
    left = min(columns)
    strip_top = columns[left]
    windows = program.shown_ids()
    dialog.click(left + 1 + 200, strip_top - 18)
    program.new_window(windows, "the tab stop's value popup")
    tab_set = dialog.settled("header-dialog-tab-set")
    # A click after the text closes the stop's value popup; the typing goes on in the field.
    dialog.click(max(columns) - 20, strip_top + 80)
    program.popups_closed(windows, "the tab stop's value popup")
    dialog.type(" end")
    dialog.redrawn("header-dialog-typed-on", tab_set, least=30, threshold=0)
    saved, header = saved_header(book, program, window, editor, dialog)
    text = re.sub(r"<tab/>", "\t", re.sub(r"<(?!tab/)[^>]+>", "", header.group(1)))
    check(text == "Draft\tone end", f"{book}: the saved header reads {text!r}")
    override = re.search(r"<p [^>]*over='([^']+)'", header.group(1))
    check(override is not None, f"{book}: the header's paragraph has no attributes of its own: {header.group(1)!r}")
    stops = re.search(r"<paragraph-overrides ref='%s'>(.*?)</paragraph-overrides>" % override.group(1), saved, re.S)
    check(stops is not None, f"{book}: no paragraph attributes {override.group(1)} saved")
    positions = [float(p) for p in re.findall(r"<tab-stop [^>]*pos='([^']+)'", stops.group(1))]
    # The paragraph style's stops stand every 30 points; the new one near 200.
    check(any(190 < p < 210 and p % 30 for p in positions), f"{book}: no tab stop near 200 points in {positions}")


# The palettes after Toggle Palettes and Reset Palette Positions, in the Palettes menu's order.
PALETTES = ["Character", "Paragraph", "List", "Section", "Page", "Table", "Auto-Title", "Bibliography", "Reference",
            "Markers", "Statistics"]


def show_palette(program, window, palette):
    """The palette shown through the document window's Palettes menu: the window of the palette
    group whose heap shows it in front (the window is named by its heaps' front palettes)."""
    # The Palettes menu, after Markers (Alt+M), has no mnemonic of its own.
    windows = program.shown_ids()
    window.key("alt+m")
    markers = program.new_window(windows, "the Markers menu")
    window.key("Right")
    program.new_window(windows | {markers.id}, "the Palettes menu").screenshot("palettes-menu")
    window.key(*["Down"] * (PALETTES.index(palette) + 2), "Return")
    deadline = time.monotonic() + 10
    while True:
        heaps = [heap for heap, kinds in program.visible_windows()
                 if "UTILITY" in kinds and palette in heap.name.split(", ")]
        if heaps:
            heaps[0].screenshot(palette.lower() + "-palette")
            return heaps[0]
        check(time.monotonic() < deadline, f"{PROGRAM}: the {palette} palette is not shown in front of its heap")
        time.sleep(0.2)


def palette_shown(run, book, palette):
    """The program on the book, its palette shown through the Palettes menu: (program, document
    window, the heap showing the palette in front)."""
    program = run.start(PROGRAM, book, env=own_settings(run))
    window = program.window("plain.kavrit")
    document_shown(window)
    window.key("ctrl+Home")
    return program, window, show_palette(program, window, palette)


def saved_until(window, read, holds, failure):
    """Ctrl+S in the document window, then read() each second until holds(its value); failure(the
    value) tells why when 30 s pass first."""
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while not holds(value := read()):
        check(time.monotonic() < deadline, failure(value))
        time.sleep(1)


@case("kavrit: Palettes > Page, Margins and Orientation, Top 200 and Return; saved, the text starts 200 points down")
def top_margin_typed_in_the_margins_panel(run):
    book = run.path("plain.kavrit")
    run.start(CORPUS, "3", book).expect_exit(0, timeout=120)
    before = first_word_top(run, book)
    check(not 200 <= before <= 215, f"{book}: the first word stands {before} points down already")
    program, window, heap = palette_shown(run, book, "Page")
    # The button is the page palette's last control, across its width below "Starts on".
    heap.click(183, 402)
    panel = program.window("Margins and Orientation")
    panel.screenshot("margins-panel")
    # The Top field has the focus, its text selected.
    panel.type("200")
    panel.key("Return")
    shown = panel.settled("margins-panel-top-200")
    heap.settled("page-palette-after")
    saved_until(window, lambda: first_word_top(run, book), lambda top: 200 <= top <= 215,
                lambda top: f"{book}: page 1's first word stands {top} points down, not 200 to 215 ({shown.path})")
    window.screenshot("document-after")
    window.key("ctrl+q")
    program.stop()


@case("kavrit: Palettes > Page, Margins and Orientation, Top 800 on A4 is refused with its reason, then 200 taken; saved, the text starts 200 points down")
def margins_leaving_no_text_refused_in_the_margins_panel(run):
    book = run.path("plain.kavrit")
    run.start(CORPUS, "3", book).expect_exit(0, timeout=120)
    before = first_word_top(run, book)
    program, window, heap = palette_shown(run, book, "Page")
    heap.click(183, 402)
    panel = program.window("Margins and Orientation")
    shown = panel.settled("margins-panel")
    lines = len(text_lines(shown))
    panel.type("800")
    panel.key("Return")
    refused = panel.redrawn("margins-panel-top-800", shown)
    # The reason takes at least one line of text below the fields; the fields are as they were.
    check(len(text_lines(refused)) > lines,
          f"{refused.path}: the panel shows {len(text_lines(refused))} lines of text, as before ({lines})")
    # A margin that leaves room is taken after it, and the reason goes.
    panel.key("ctrl+a")
    panel.type("200")
    panel.key("Return")
    taken = panel.redrawn("margins-panel-top-200", refused)
    check(len(text_lines(taken)) == lines, f"{taken.path}: the reason is still shown")
    saved_until(window, lambda: first_word_top(run, book), lambda top: 200 <= top <= 215,
                lambda top: f"{book}: page 1's first word stands {top} points down, not 200 to 215 (was {before})")
    window.key("ctrl+q")
    program.stop()


def margin_numbers(run, book, name):
    """The numbers page 1 shows left of its text: the words of digits ending left of every other word."""
    pdf = run.path(name + ".pdf")
    run.start(CONVERT, book, pdf).expect_exit(0, timeout=120)
    html = run.path(name + ".html")
    tool("pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, html)
    with open(html, encoding="utf-8") as f:
        words = re.findall(r'<word xMin="([^"]+)" yMin="[^"]+" xMax="([^"]+)" yMax="[^"]+">([^<]*)</word>', f.read())
    text_left = min((float(x0) for x0, _, word in words if not word.isdigit()), default=0)
    return [word for _, x1, word in words if word.isdigit() and float(x1) <= text_left]


@case("kavrit: Palettes > Section, Line numbers > Edit Attributes..., a restart mode and every 5th line; saved, page 1 is numbered 5, 10 in its margin")
def line_numbers_set_in_the_line_numbering_panel(run):
    book = run.path("plain.kavrit")
    run.start(CORPUS, "3", book).expect_exit(0, timeout=120)
    check(not margin_numbers(run, book, "before"), f"{book}: page 1 is numbered already")
    program, window, heap = palette_shown(run, book, "Section")
    # The "Line numbers:" popup, the palette's last row; "Edit Attributes..." its last item.
    windows = program.shown_ids()
    heap.click(248, 286)
    program.new_window(windows, "the Line numbers popup")
    heap.key("End", "Return")
    panel = program.window("Line Numbering")
    off = panel.settled("line-numbering-off")
    # The restart popup at the top: its first mode follows "None".
    windows = program.shown_ids()
    panel.click(258, 22)
    program.new_window(windows, "the restart popup")
    panel.key("Down", "Return")
    program.popups_closed(windows, "the restart popup")
    # The mode chosen, the counting fields enabled.
    panel.redrawn("line-numbering-on", off, least=50, threshold=0)
    # "Show every", below the counting popups.
    panel.click(190, 212)
    panel.key("ctrl+a")
    panel.type("5")
    panel.key("Return")
    panel.settled("line-numbering-every-5")
    saved_until(window, lambda: margin_numbers(run, book, "after"), lambda numbers: numbers[:2] == ["5", "10"],
                lambda numbers: f"{book}: page 1's margin shows {numbers[:6]!r}, not 5, 10, ...")
    window.screenshot("document-numbered")
    window.key("ctrl+q")
    program.stop()


def page_one_images(run, book, name):
    pdf = run.path(name + ".pdf")
    run.start(CONVERT, book, pdf).expect_exit(0, timeout=120)
    listed = run.start_tool("pdfimages", "-list", "-f", "1", "-l", "1", pdf)
    listed.expect_exit(0, timeout=60)
    # Two heading lines, then one line an image.
    return [line.split() for line in listed.stdout.splitlines()[2:] if line.strip()]


@case("kavrit: Palettes > Page, the odd tab's Image box, a picture chosen in the file dialog; saved, page 1 has it behind its text")
def background_image_chosen_on_the_spread_part_tab(run):
    book = run.path("plain.kavrit")
    run.start(CORPUS, "3", book).expect_exit(0, timeout=120)
    check(not page_one_images(run, book, "before"), f"{book}: page 1 has an image already")
    picture = run.path("leaves.png")
    tool("convert", "-size", "60x40", "xc:#1e783c", picture)
    program, window, heap = palette_shown(run, book, "Page")
    # The Image box of the odd (all pages) tab, below the page colour.
    heap.click(22, 214)
    dialog = program.window("Choose a Background Image")
    dialog.screenshot("file-dialog")
    dialog.type(picture)
    dialog.key("Return")
    program.closed("Choose a Background Image")
    shown = heap.settled("page-palette-image")
    saved_until(window, lambda: page_one_images(run, book, "after"), bool,
                lambda images: f"{book}: page 1 holds no image ({shown.path})")
    window.screenshot("document-with-image")
    window.key("ctrl+q")
    program.stop()


# Points of the default palette group's window, from its top left: the Paragraph tab while the
# Character palette shows (the group is narrower), and with the Paragraph palette shown its Center
# button, the Auto-Title tab, the Markers list's first row ("None", rows 13 pixels high) and the
# Auto-Title list's first row.
PARAGRAPH_TAB = (333, 100)
CENTER_BUTTON = (232, 60)
AUTOTITLE_TAB = (475, 625)
MARKER_ROWS = (60, 614)
AUTOTITLE_FIRST_ROW = (60, 645)


@case("kavrit: over the header dialog the Paragraph palette centres its text, Markers marks it and Auto-Title adds a mention; saved in the header")
def header_formatted_from_the_palettes(run):
    book = run.path("plain.kavrit")
    run.start(CORPUS, "3", book).expect_exit(0, timeout=120)
    program = run.start(PROGRAM, book, env=own_settings(run))
    window = program.window("plain.kavrit")
    document_shown(window)
    window.key("ctrl+Home")
    show_palette(program, window, "Auto-Title")
    heaps = show_palette(program, window, "Markers")
    # The Paragraph palette by its tab, the second of the group's first heap: shown first through
    # the Palettes menu here, it stayed behind the Character palette.
    heaps.click(*PARAGRAPH_TAB)
    wait_until(lambda: any(w.name == "Paragraph, Markers" for w, _ in program.visible_windows()),
               "the Paragraph palette in front of its heap")
    editor, dialog, shown = header_dialog(program, window)
    dialog.type("Draft")
    typed = dialog.redrawn("header-dialog-typed", shown, least=30, threshold=0)
    dialog.key("ctrl+a")
    dialog.redrawn("header-dialog-selected", typed, least=30, threshold=0)
    shot = heaps.settled("palettes-over-dialog")
    heaps.click(*CENTER_BUTTON)
    shot = heaps.redrawn("paragraph-centred", shot, least=10, threshold=0)
    heaps.click(MARKER_ROWS[0], MARKER_ROWS[1] + 3 * 13, repeat=2)
    heaps.settled("marker-2-applied")
    dialog.key("End")
    heaps.click(*AUTOTITLE_TAB)
    shot = heaps.redrawn("autotitle-over-dialog", shot, least=50, threshold=0)
    heaps.click(*AUTOTITLE_FIRST_ROW, repeat=2)
    dialog.settled("header-dialog-formatted")
    saved, header = saved_header(book, program, window, editor, dialog)
    text = header.group(1)
    override = re.search(r"<p [^>]*over='([^']+)'", text)
    check(override is not None, f"{book}: the header's paragraph has no attributes of its own: {text!r}")
    attributes = re.search(r"<paragraph-overrides ref='%s'>(.*?)</paragraph-overrides>" % override.group(1), saved, re.S)
    check(attributes is not None and "<alignment value='center'/>" in attributes.group(1),
          f"{book}: the header's paragraph is not centred")
    check(re.search(r"<c [^>]*marker='2'[^>]*>Draft", text), f"{book}: \"Draft\" has not marker 2: {text!r}")
    check("Draft<autotitle " in text, f"{book}: no mention follows \"Draft\": {text!r}")


@case("kavrit: in the header dialog a table's two selected cells take a typed letter into the first; the saved header's table holds it")
def header_table_typed_over_selected_cells(run):
    book, program, window, editor, dialog, _ = plain_header_dialog(run)
    # Insert Element > Table... (its third item), the sheet's default table.
    windows = program.shown_ids()
    dialog.click(60, 23)
    menu = program.new_window(windows, "the Insert Element menu")
    menu.settled("insert-element-menu")
    dialog.xdotool("key", "Down", "Down", "Down", "Return")
    program.window("Insert Table").key("Return")
    program.closed("Insert Table")
    for word in ("aa", "bb", "cc"):
        dialog.type(word)
        dialog.key("Tab")
    # Back to "bb", to its end, and over into "cc": both cells selected; "x" takes "bb"'s place.
    dialog.key("shift+Tab", "shift+Tab", "End", "shift+Right")
    dialog.settled("bb-to-cc")
    dialog.type("x")
    dialog.settled("typed-over-cells")
    _, header = saved_header(book, program, window, editor, dialog)
    cells = [re.sub(r"<[^>]+>", "", text) for text in re.findall(r"<contents>(.*?)</contents>", header.group(1), re.S)]
    check(cells[:3] == ["aa", "x", "cc"], f"{book}: the saved header's first cells are {cells[:3]}")
