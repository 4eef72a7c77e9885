"""kavrit-view and the system clipboard as another program (xclip) sees it: a Hebrew and English
paragraph selected with a triple click and copied with Ctrl+C reads as plain text and as RTF, two
paragraphs copied read as plain text with LF between them; RTF with a bold right-to-left Hebrew
word, put on the clipboard by xclip, pastes with Ctrl+V at a paragraph's end; HTML of 10,000
tables each nested in a cell of the one before (fuzz/corpus/make-hostile-inputs.py) pastes with
Ctrl+V, the program answering after it and the saved text holding the innermost cell's word. In
kavrit, Edit > Paste is disabled while the clipboard holds another program's type no editor reads
and enabled by plain text, which it pastes at the caret; the contextual Paste Special > Paste
Plain Text pastes the clipboard's text too."""

import importlib.util
import os
import re

from e2e import Failure, case, check, text_lines, wait_until

APP = "app/kavrit/kavrit"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "tools/view/kavrit-view"
HEBREW = "עברית"
ENGLISH = ("Kavrit copies English", "together")
PASTED = "שלום"


def rtf_text(text):
    """The text as RTF characters: ASCII as is, the rest as Unicode escapes."""
    return "".join(c if ord(c) < 128 else f"\\u{ord(c)}?" for c in text)


def write(path, text):
    with open(path, "w", encoding="ascii") as f:
        f.write(text)


@case("clipboard: a Hebrew and English paragraph copies as plain text and RTF, RTF pastes from another program")
def copy_and_paste(run):
    source = run.path("source.rtf")
    write(source, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs28 "
                  + rtf_text(f"{ENGLISH[0]} with ") + "{\\rtlch\\lang1037 " + rtf_text(HEBREW) + "}"
                  + rtf_text(f" {ENGLISH[1]}.") + "\\par "
                  + "A word pasted here:}")
    book = run.path("book.kavrit")
    run.start(CONVERT, source, book).expect_exit(0)
    saved = run.path("saved.kavrit")
    program = run.start(PROGRAM, book, "--print-paragraph", "--save", saved)
    window = program.window("book.kavrit - kavrit-view")
    shown = window.screenshot("opened", until=lambda shot: len(text_lines(shot)) >= 2)
    lines = text_lines(shown)
    check(len(lines) == 2, f"{shown.path}: {len(lines)} lines of text shown, 2 expected")
    (top, bottom, left, right), last = lines

    window.click((left + right) // 2, (top + bottom) // 2, repeat=3)
    window.key("ctrl+c")
    run.wait_for_clipboard("text/rtf")
    plain = run.read_clipboard("text/plain")
    for word in ENGLISH + (HEBREW,):
        check(word in plain, f"the clipboard's text/plain {plain!r} lacks {word!r}")
    check("A word" not in plain, f"the clipboard's text/plain {plain!r} holds more than the paragraph")
    check("\r" not in plain, f"the clipboard's text/plain {plain!r} ends a paragraph with CR")
    rtf = run.read_clipboard("text/rtf")
    check(rtf.startswith("{\\rtf"), f"the clipboard's text/rtf is no RTF: {rtf[:80]!r}")
    for word in ENGLISH:
        check(word in rtf, f"the clipboard's text/rtf lacks {word!r}:\n{rtf}")
    check(rtf_text(HEBREW) in rtf,
          f"the clipboard's text/rtf lacks {HEBREW!r} ({rtf_text(HEBREW)}):\n{rtf}")

    # Both paragraphs: other programs read their end as LF, under every plain text type.
    window.key("ctrl+a", "ctrl+c")

    def holding_both():
        text = run.read_clipboard("UTF8_STRING")
        return text if "A word" in text else None

    both = wait_until(holding_both, "the clipboard holding both paragraphs")
    for kind in ("UTF8_STRING", "text/plain"):
        text = both if kind == "UTF8_STRING" else run.read_clipboard(kind)
        check(f"{ENGLISH[1]}.\nA word pasted here:" in text and "\r" not in text,
              f"the clipboard's {kind} {text!r} does not end the first paragraph with LF alone")

    offered = run.path("offered.rtf")
    write(offered, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs28 {\\rtlch\\b\\lang1037 " + rtf_text(PASTED) + "}}")
    run.offer_clipboard(offered, "text/rtf")
    top, bottom, _, end = last
    window.click(end + 40, (top + bottom) // 2)
    before = window.screenshot("clicked")
    window.key("ctrl+v")
    window.screenshot("pasted", until=lambda shot: shot.rgb != before.rgb)
    window.key("ctrl+q")
    program.expect_exit(0)
    printed = program.stdout
    if printed != f"A word pasted here:{PASTED}\n":
        raise Failure(f"{PROGRAM}: printed {printed!r}, the paragraph should end with {PASTED!r}")
    dumped = run.start(CONVERT, "--dump", saved)
    dumped.expect_exit(0)
    runs = [line for line in dumped.stdout.splitlines() if line.startswith(f'  run "{PASTED}')]
    check(runs and " bold=1 " in runs[0], f"the saved document has no bold run of {PASTED!r}:\n{dumped.stdout}")


def hostile_inputs():
    """The generator of the hostile inputs, as a module."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, os.pardir, "fuzz",
                        "corpus", "make-hostile-inputs.py")
    spec = importlib.util.spec_from_file_location("make_hostile_inputs", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


@case("clipboard: HTML of 10,000 nested tables from another program pastes with Ctrl+V; saved, the innermost cell's word is there")
def nested_tables_paste(run):
    source = run.path("source.rtf")
    write(source, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs28 Tables pasted here:}")
    book = run.path("book.kavrit")
    run.start(CONVERT, source, book).expect_exit(0)
    saved = run.path("saved.kavrit")
    program = run.start(PROGRAM, book, "--save", saved)
    window = program.window("book.kavrit - kavrit-view")
    shown = window.screenshot("opened", until=lambda shot: len(text_lines(shot)) >= 1)
    top, bottom, _, end = text_lines(shown)[0]
    html = run.path("nested.html")
    with open(html, "wb") as f:
        f.write(hostile_inputs().nested_tables(10000))
    run.offer_clipboard(html, "text/html")
    window.click(end + 40, (top + bottom) // 2)
    before = window.screenshot("clicked")
    window.key("ctrl+v")
    window.screenshot("pasted", until=lambda shot: shot.rgb != before.rgb)
    window.key("ctrl+q")
    program.expect_exit(0, timeout=120)
    dumped = run.start(CONVERT, "--dump", saved)
    dumped.expect_exit(0, timeout=120)
    check("inner" in dumped.stdout, f"{saved}: the innermost cell's word is not in the saved text")
    check("Tables pasted here:" in dumped.stdout, f"{saved}: the text before the paste is gone")


def opened_book(run):
    """A document of one line, "Text pasted before this.", opened: the program, its window, the book."""
    source = run.path("source.rtf")
    write(source, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs28 Text pasted before this.}")
    book = run.path("book.kavrit")
    run.start(CONVERT, source, book).expect_exit(0)
    program = run.start(APP, book)
    return program, program.window("book.kavrit"), book


def saved_text(run, window, book):
    """Saves the window's document with Ctrl+S: the text of its runs in the saved file, and the dump."""
    before = os.path.getmtime(book), os.path.getsize(book)
    window.key("ctrl+s")
    wait_until(lambda: (os.path.getmtime(book), os.path.getsize(book)) != before, f"{book}: saved", timeout=30)
    dumped = run.start(CONVERT, "--dump", book)
    dumped.expect_exit(0, timeout=60)
    return "".join(re.findall(r'^  run "(.*?)" ', dumped.stdout, re.M)), dumped


def edit_menu_active_item(program, window, name):
    """The Edit menu opened with Alt+E, which makes its first enabled item the active one: the top
    row of that item's highlight (the row whose middle pixel is blue), and the windows shown before
    the menu, which stays open."""
    shown = program.shown_ids()
    window.key("alt+e")
    menu = program.new_window(shown, "the Edit menu")
    shot = menu.settled(name)

    def highlighted(y):
        r, _, b = shot.pixel(shot.width // 2, y)
        return b > r + 60

    rows = [y for y in range(shot.height) if highlighted(y)]
    check(rows, f"{shot.path}: no item of the Edit menu is active")
    return rows[0], shown


@case("clipboard: Edit > Paste is enabled only by a type the editor reads; chosen with text on the clipboard, it pastes it")
def paste_enabled_by_what_the_clipboard_holds(run):
    program, window, book = opened_book(run)
    window.settled("opened")

    # Another program's data of a type no editor reads: Paste is disabled, Select All below it is
    # the first enabled item.
    other = run.path("other.bin")
    write(other, "data of another program")
    run.offer_clipboard(other, "application/x-another-program")
    unreadable, shown = edit_menu_active_item(program, window, "edit-menu-unreadable")
    window.xdotool("key", "Escape")
    program.popups_closed(shown, "the Edit menu")

    # Plain text: Paste is enabled, the first enabled item at a caret with nothing to undo
    # (Undo, Redo, Cut and Copy are not), and chosen it pastes the text.
    words = run.path("words.txt")
    write(words, "Words from the clipboard. ")
    run.offer_clipboard(words, "UTF8_STRING")
    readable, shown = edit_menu_active_item(program, window, "edit-menu-text")
    check(readable < unreadable,
          f"the Edit menu's first enabled item starts at row {readable} with text on the clipboard, at {unreadable} "
          "with another program's type: Paste, above Select All, should be enabled only with the text")
    window.xdotool("key", "Return")
    program.popups_closed(shown, "the Edit menu")
    text, dumped = saved_text(run, window, book)
    check("Words from the clipboard. Text pasted before this." in text,
          f"{book}: Edit > Paste did not paste the clipboard's text at the caret:\n{dumped.stdout}")
    program.stop()


@case("clipboard: the contextual Paste Special > Paste Plain Text pastes the clipboard's text at the caret")
def contextual_paste_plain_text(run):
    program, window, book = opened_book(run)

    def page_lines(shot):
        """The lines of text on the page, below the toolbar and the ruler."""
        lines = text_lines(shot, columns=(shot.width // 8, shot.width * 7 // 8))
        return [line for line in lines if line[0] > 120]

    shot = window.screenshot("opened", until=lambda s: len(page_lines(s)) >= 1)
    top, bottom, _, right = page_lines(shot)[0]
    words = run.path("words.txt")
    write(words, " Plain words.")
    run.offer_clipboard(words, "UTF8_STRING")
    # The contextual menu past the line's end, the caret there. At a caret Cut and Copy are
    # disabled (and Look Up in Dictionary): Copy Special, Paste and Paste Special are its first
    # enabled items, and Paste Plain Text the first of Paste Special's, active as it opens.
    window.click(right + 40, (top + bottom) // 2)
    shown = program.shown_ids()
    window.click(right + 40, (top + bottom) // 2, button=3)
    menu = program.new_window(shown, "the contextual menu")
    menu.settled("contextual-menu")
    window.xdotool("key", "Down", "Down", "Down", "Right")
    program.new_window(shown | {menu.id}, "the Paste Special submenu")
    window.xdotool("key", "Return")
    program.popups_closed(shown, "the contextual menu")
    text, dumped = saved_text(run, window, book)
    check("Text pasted before this. Plain words." in text,
          f"{book}: Paste Special > Paste Plain Text did not paste the clipboard's text at the caret:\n{dumped.stdout}")
    program.stop()
