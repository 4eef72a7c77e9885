"""kavrit under the keys a person presses on Linux: the application's keys (Ctrl+N, Ctrl+O, Ctrl+Q)
from the welcome window and the palettes, the welcome window shown again when the open panel or
the open-template window is cancelled and when the last document closes, closing it quitting;
two untitled documents named apart and placed apart; New from Template > Browse; the clipboard
keys (xclip reads what Ctrl+C copied, Ctrl+X and Ctrl+V move a word); Escape answering Cancel in
the close and quit questions; Escape and Ctrl+W closing the preferences; Go to Page taking the
digits typed at once; the zoom keys, the View menu's Zoom submenu and the bottom bar's zoom
leaving the keys to the text; Home and End in a right-to-left paragraph, Ctrl+End from a
selection; Home and End at a line's start and end in reading order in a right-to-left paragraph
opening with a Latin word and before a line break, Shift+End and Delete keeping the paragraph,
and in a table cell, with Down into the next row; the keys shown in the File menu and the windows titled by what they are; under the
Hebrew and the Arabic layout alone (setxkbmap), the shortcuts' keys pressed where the US layout
has their letters and signs. Results are read in the saved document (kavrit-convert --dump), the
clipboard and screenshots."""

import atexit
import os
import re
import shutil
import tempfile
import time

from e2e import case, check, tool, wait_until

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"
WELCOME = "Welcome to Kavrit"
HEBREW = "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd"


def own_settings():
    home = tempfile.mkdtemp(prefix="kk-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def generated(run, name, size="2"):
    book = run.path(name)
    run.start(CORPUS, size, book).expect_exit(0, timeout=120)
    return book


def paragraphs(run, book):
    """The document's paragraphs as kavrit-convert --dump shows them, each its runs' text joined
    (escapes decoded, the paragraph's break left out)."""
    convert = run.start(CONVERT, "--dump", book)
    convert.expect_exit(0, timeout=60)
    texts = []
    for line in convert.stdout.split("\n"):  # not splitlines: a run may hold a line separator
        if line.startswith("paragraph "):
            texts.append("")
        elif line.startswith("  run \"") and texts:
            text = line[len("  run \""):line.rindex("\" font=")]
            texts[-1] += re.sub(r"\\u([0-9a-fA-F]{4})", lambda m: chr(int(m.group(1), 16)), text)
    return [t.rstrip("\r\u0003\u2029") for t in texts]


def saved_until(run, book, holds, what):
    """Waits until the saved document's paragraphs satisfy the test."""
    deadline = time.monotonic() + 30
    while True:
        texts = paragraphs(run, book)
        if holds(texts):
            return texts
        check(time.monotonic() < deadline, f"{CONVERT} --dump {book}: {what}; it holds {texts[:4]}")
        time.sleep(0.5)


def names(program):
    return sorted(window.name for window, _ in program.visible_windows())


@case("keys: Ctrl+N, Ctrl+O and Ctrl+Q from the welcome window and a palette; Cancel keeps the program, closing the welcome window quits")
def application_keys_everywhere(run):
    env = own_settings()
    program = run.start(PROGRAM, env=env)
    welcome = program.window(WELCOME)
    palette = program.window_of_kind("UTILITY")
    check(palette.name not in ("", "kavrit"), f"a palette is named {palette.name!r}")
    welcome.screenshot("welcome")
    # From the palette: the open panel, cancelled; the open-template window, cancelled.
    palette.key("ctrl+o")
    program.window("Open").key("Escape")
    program.expect_running()
    palette.key("ctrl+n")
    program.window("Open Template").key("Escape")
    # Nothing opened: the welcome window is back, and Open Another Document cancelled keeps it.
    welcome = program.window(WELCOME)
    welcome.key("Tab", "space")
    program.window("Open").key("Escape")
    program.window(WELCOME)
    program.expect_running()
    # Ctrl+W, the close button's key, on the welcome window with no document: the program quits.
    welcome.key("ctrl+w")
    program.expect_exit(0)

    again = run.start(PROGRAM, env=env)
    again.window_of_kind("UTILITY").key("ctrl+q")
    again.expect_exit(0)


@case("keys: two untitled documents are Untitled and Untitled 2, apart; closing the last shows the welcome window; Browse shows the template browser")
def untitled_documents_and_the_welcome_window(run):
    program = run.start(PROGRAM, env=own_settings())
    welcome = program.window(WELCOME)
    welcome.key("ctrl+n")
    program.window("Open Template").key("Return")
    first = program.window("Untitled")
    first.key("ctrl+n")
    program.window("Open Template").key("Return")
    second = program.window("Untitled 2")
    x1, y1, _, _ = first.geometry()
    x2, y2, _, _ = second.geometry()
    check((x2 - x1, y2 - y1) == (22, 22), f"Untitled 2 opened at {x2 - x1, y2 - y1} from Untitled, (22, 22) expected")
    second.screenshot("two-untitled")
    # File > New from Template > Browse: its first item's submenu, its first item.
    before = program.shown_ids()
    second.click(19, 10)
    program.menu(before)
    tool("xdotool", "key", "--delay", "60", "Down", "Right", "Return", env=run.env)
    program.window("Open Template").key("Escape")
    for window in (second, first):
        window.key("ctrl+w")
    program.window(WELCOME).screenshot("welcome-again")
    check("Untitled" not in " ".join(names(program)), f"windows left: {names(program)}")
    program.window(WELCOME).key("ctrl+q")
    program.expect_exit(0)


@case("keys: Ctrl+A and Ctrl+C put the text on the clipboard, Ctrl+X and Ctrl+V move a word")
def clipboard_keys(run):
    book = generated(run, "clip.kavrit")
    first = paragraphs(run, book)[0]
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("clip.kavrit")
    window.screenshot("opened")
    window.key("ctrl+a", "ctrl+c")
    run.wait_for_clipboard("text/plain")
    copied = run.read_clipboard("text/plain")
    check(first[:40] in copied, f"the clipboard's {copied[:80]!r} lacks the first paragraph's {first[:40]!r}")
    # A word typed at the start, selected with Shift+Home, cut, and pasted at the text's end.
    window.key("ctrl+Home")
    window.type("Wombat")
    window.key("shift+Home", "ctrl+x")
    deadline = time.monotonic() + 30
    while run.read_clipboard("text/plain") != "Wombat":
        check(time.monotonic() < deadline, f"the clipboard holds {run.read_clipboard('text/plain')[:40]!r}")
        time.sleep(0.2)
    window.key("ctrl+End", "ctrl+v", "ctrl+s")
    texts = saved_until(run, book, lambda t: t[-1].endswith("Wombat"), "the last paragraph does not end with Wombat")
    check(texts[0] == first, f"the first paragraph is {texts[0][:40]!r}, not {first[:40]!r} again")
    window.key("ctrl+q")
    program.expect_exit(0)


@case("keys: Escape answers Cancel in the close and quit questions, titled Save Changes")
def escape_in_the_questions(run):
    book = generated(run, "asked.kavrit")
    with open(book, "rb") as f:
        before = f.read()
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("asked.kavrit")
    window.type("changed ")
    for key in ("ctrl+w", "ctrl+q"):
        window.key(key)
        question = program.window("Save Changes")
        question.screenshot("question-" + key.replace("+", "-"))
        question.key("Escape")
        program.expect_running()
        check("asked.kavrit*" in names(program), f"{key} then Escape: the windows are {names(program)}")
    window.key("ctrl+q")
    program.window("Save Changes").key("alt+d")
    program.expect_exit(0)
    with open(book, "rb") as f:
        check(f.read() == before, f"{book}: changed although Don't Save was chosen")


@case("keys: Escape and Ctrl+W close the preferences; Go to Page takes the digits typed at once")
def preferences_and_go_to_page(run):
    book = generated(run, "pages.kavrit", size="3")
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("pages.kavrit")
    window.screenshot("opened", until=lambda s: line_pitch(s) > 0)
    for key in ("Escape", "ctrl+w"):
        # File > Preferences..., the item before Quit, the last. (Its key, Ctrl+, is not pressed:
        # with the Hebrew layout loaded xdotool types the comma on the apostrophe's key.)
        before = program.shown_ids()
        window.click(19, 10)
        program.menu(before)
        tool("xdotool", "key", "--delay", "60", "Up", "Up", "Return", env=run.env)
        preferences = program.window("Preferences")
        preferences.key(key)
        wait_until(lambda: "Preferences" not in names(program), f"{key} closing the preferences", timeout=10)
    # Review > Go to Page..., its first item; the digits typed at once, Return, then a word typed
    # at the top of that page.
    window.key("alt+r", "Return")
    panel = program.window("Go to Page")
    panel.type("3")
    panel.screenshot("go-to-page")
    panel.key("Return")
    window.type("Marmot")
    window.key("ctrl+s")
    texts = saved_until(run, book, lambda t: any("Marmot" in p for p in t), "Marmot was not saved")
    at = next(n for n, p in enumerate(texts) if "Marmot" in p)
    check(at > 3, f"Marmot landed in paragraph {at}, not on page 3")
    window.key("ctrl+q")
    program.expect_exit(0)


def line_pitch(shot):
    """The distance from one text line's top to the next's in the middle of the page, the median
    over the lines shown: it grows and shrinks with the zoom."""
    tops, inside = [], False
    for y in range(130, shot.height - 40):
        dark = any(max(shot.pixel(x, y)) < 110 for x in range(shot.width // 4, 3 * shot.width // 4, 2))
        if dark and not inside:
            tops.append(y)
        inside = dark
    gaps = sorted(b - a for a, b in zip(tops, tops[1:]))
    return gaps[len(gaps) // 2] if gaps else 0


@case("keys: Ctrl++, Ctrl+=, Ctrl+- and Ctrl+0 zoom and type nothing; the View menu's Zoom lists them; the bottom bar's zoom leaves the keys to the text")
def zoom_keys(run):
    book = generated(run, "zoom.kavrit")
    before = paragraphs(run, book)
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("zoom.kavrit")
    pitches = [line_pitch(window.screenshot("zoom-100", until=lambda s: line_pitch(s) > 0))]
    for key in ("ctrl+plus", "ctrl+equal", "ctrl+minus", "ctrl+0"):
        last = pitches[-1]
        window.key(key)
        pitches.append(line_pitch(window.screenshot("zoom-" + key.replace("+", "-"),
                                                    until=lambda s: line_pitch(s) != last, timeout=5)))
    # 100%, 112%, 128%, 112%, 100%.
    check(pitches[0] < pitches[1] < pitches[2] and pitches[3] < pitches[2] and abs(pitches[4] - pitches[0]) <= 1,
          f"the lines' pitch at 100% and after Ctrl++, Ctrl+=, Ctrl+-, Ctrl+0: {pitches}")
    # View > Zoom (its mnemonic Z) with its keys beside Zoom In, Zoom Out and 100%.
    shown = program.shown_ids()
    window.key("alt+v")
    view = program.menu(shown)
    shown.add(view.id)
    tool("xdotool", "key", "z", env=run.env)
    zoom = program.menu(shown)
    shot = zoom.screenshot("zoom-menu", until=lambda s: s.ink(threshold=110) > 500)
    check(shot.height > 400, f"{shot.path}: a Zoom menu of {shot.height} pixels")
    tool("xdotool", "key", "Escape", "Escape", "Escape", env=run.env)
    # The bottom bar's zoom button, its 25% item, then typing.
    _, _, _, height = window.geometry()
    shown = program.shown_ids()
    window.click(85, height - 12)
    zoom = program.new_window(shown, "the bottom bar's zoom menu")
    check(zoom.name == "Zoom", f"the bottom bar's zoom menu is named {zoom.name!r}")
    tool("xdotool", "key", "--delay", "60", "Down", "Down", "Down", "Return", env=run.env)
    window.type("Quokka")
    window.key("ctrl+s")
    texts = saved_until(run, book, lambda t: any("Quokka" in p for p in t), "the word typed after the zoom")
    check(sum(p.count("+") for p in texts) == sum(p.count("+") for p in before), "a + was typed by the zoom keys")
    window.key("ctrl+q")
    program.expect_exit(0)


def rtf_text(text):
    return "".join(c if ord(c) < 128 else f"\\u{ord(c)}?" for c in text)


@case("keys: Home and End in a right-to-left paragraph go to its start and end; Ctrl+End from a selection goes to the text's end")
def right_to_left_home_and_end(run):
    source = run.path("rtl.rtf")
    with open(source, "w", encoding="ascii") as f:
        f.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs28 {\\rtlpar\\rtlch\\lang1037 " + rtf_text(HEBREW)
                + "}\\par \\ltrpar Second line}")
    book = run.path("rtl.kavrit")
    run.start(CONVERT, source, book).expect_exit(0)
    check(paragraphs(run, book)[:2] == [HEBREW, "Second line"], f"{book}: {paragraphs(run, book)}")
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("rtl.kavrit")
    window.screenshot("opened")
    # The caret at the start: End, a letter, Home, a letter; then Shift+End and Ctrl+End, a letter.
    window.key("ctrl+Home", "End")
    window.type("X")
    window.key("Home")
    window.type("Y")
    window.key("shift+End", "ctrl+End")
    window.type("Z")
    window.screenshot("typed")
    window.key("ctrl+s")
    texts = saved_until(run, book, lambda t: "Z" in "".join(t), "the letters were not saved")
    check(texts[:2] == ["Y" + HEBREW + "X", "Second lineZ"], f"{book}: the paragraphs are {texts[:2]}")
    window.key("ctrl+q")
    program.expect_exit(0)


@case("keys: Home and End go to a line's start and end in reading order, before a line break; Shift+End and Delete keep the paragraph")
def home_and_end_in_reading_order(run):
    # A right-to-left paragraph opening with a Latin word, whose line starts at its visual right
    # after that word, and a left-to-right one.
    source = run.path("mixed.rtf")
    with open(source, "w", encoding="ascii") as f:
        f.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs28 {\\rtlpar\\rtlch\\lang1037 Kavrit "
                + rtf_text(HEBREW) + "}\\par \\ltrpar Second line}")
    book = run.path("mixed.kavrit")
    run.start(CONVERT, source, book).expect_exit(0)
    mixed = "Kavrit " + HEBREW
    check(paragraphs(run, book)[:2] == [mixed, "Second line"], f"{book}: {paragraphs(run, book)}")
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("mixed.kavrit")
    window.screenshot("opened")
    window.key("ctrl+Home", "End", "Home")
    window.type("Y")
    window.key("End")
    window.type("X")
    # A line break (Shift+Return) ends the second paragraph's first line: End stops before it.
    window.key("Down", "End", "shift+Return")
    window.type("more")
    window.key("Up", "End")
    window.type("Q")
    window.screenshot("typed")
    window.key("ctrl+s")
    texts = saved_until(run, book, lambda t: "Q" in "".join(t), "the letters were not saved")
    check(texts[:2] == ["Y" + mixed + "X", "Second lineQ\u2028more"], f"{book}: the paragraphs are {texts[:2]}")
    # The first paragraph's text selected to its line's end and deleted: the paragraph stays, empty.
    window.key("ctrl+Home", "shift+End", "Delete", "ctrl+s")
    texts = saved_until(run, book, lambda t: "X" not in "".join(t), "the deleted text is still saved")
    check(texts[:2] == ["", "Second lineQ\u2028more"], f"{book}: the paragraphs are {texts[:2]}")
    window.key("ctrl+q")
    program.expect_exit(0)


@case("keys: Home and End in a table cell go to the start and end of its line, Down to the next row's cell; typing there lands in the cell")
def home_and_end_in_a_cell(run):
    source = run.path("cells.rtf")
    with open(source, "w", encoding="ascii") as f:
        f.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 Before the table.\\par"
                "\\trowd\\cellx2000\\cellx4000\\intbl One\\cell Two\\cell\\row"
                "\\trowd\\cellx2000\\cellx4000\\intbl Three\\cell Four\\cell\\row}")
    book = run.path("cells.kavrit")
    run.start(CONVERT, source, book).expect_exit(0)
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("cells.kavrit")
    window.screenshot("opened")
    # Down from the text's start: the first cell's start. Then a letter, End, a letter, Home, a letter.
    window.key("ctrl+Home", "Down")
    window.type("X")
    window.key("End")
    window.type("E")
    window.key("Home")
    window.type("H")
    # Down into the next row, a table character of its own: the cell under the caret.
    window.key("Down")
    window.type("D")
    window.screenshot("typed")
    window.key("ctrl+s")

    def cells():
        convert = run.start(CONVERT, "--dump", book)
        convert.expect_exit(0, timeout=60)
        return re.findall(r' cells="([^"]*)"', convert.stdout)

    saved = wait_until(lambda: (lambda c: c if "H" in "".join(c) else None)(cells()), f"{book}: the typed letters saved")
    check(saved == ["HXOneE|Two", "DThree|Four"], f"{book}: the rows are {saved}")
    window.key("ctrl+q")
    program.expect_exit(0)


def text_bands(shot, left, right):
    """The bands of rows with dark pixels between the columns."""
    bands, inside = 0, False
    for y in range(shot.height):
        dark = any(max(shot.pixel(x, y)) < 110 for x in range(left, right))
        if dark and not inside:
            bands += 1
        inside = dark
    return bands


@case("keys: the File menu shows the keys of New, Open, Close, Save, Quit; the windows are titled by what they are")
def keys_shown_and_windows_titled(run):
    book = generated(run, "titled.kavrit")
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("titled.kavrit")
    before = program.shown_ids()
    window.click(19, 10)
    menu = program.menu(before)
    shot = menu.screenshot("file-menu", until=lambda s: s.ink(threshold=110) > 500)
    # The keys stand right of the titles: New, Open, Close, Save, Save As, Print and Quit at least.
    keys = text_bands(shot, shot.width * 2 // 3, shot.width - 14)
    check(keys >= 7, f"{shot.path}: {keys} keys shown right of the File menu's titles")
    tool("xdotool", "key", "Escape", env=run.env)
    # Help > About Kavrit, its first item: Help is the menu bar's last title.
    bar = window.screenshot("menu-bar")
    columns = [x for x in range(bar.width) if any(max(bar.pixel(x, y)) < 110 for y in range(2, 18))]
    words = [[columns[0]]]
    for x in columns[1:]:
        if x - words[-1][-1] > 8:
            words.append([])
        words[-1].append(x)
    before = program.shown_ids()
    window.click((words[-1][0] + words[-1][-1]) // 2, 10)
    program.menu(before)
    tool("xdotool", "key", "--delay", "60", "Down", "Return", env=run.env)
    about = program.window("About Kavrit")
    about.screenshot("about")
    titles = names(program)
    about.key("Escape")  # ends the panel, as a click does
    check(not {"", "kavrit"} & set(titles), f"the windows are named {titles}")
    window.key("ctrl+q")
    program.expect_exit(0)


# The keys a person presses for shortcuts under the Hebrew and the Arabic layout alone: the keysym
# each layout gives the key where the shortcut's letter or sign lies on the US layout.
LAYOUT_KEYS = {
    "il": {"a": "hebrew_shin", "i": "hebrew_finalnun", "s": "hebrew_dalet", "z": "hebrew_zain",
           "comma": "hebrew_taw", "w": "apostrophe", "q": "q"},  # "/" on the Q key: xdotool's own q
    "ara": {"a": "Arabic_sheen", "i": "Arabic_ha", "s": "Arabic_seen", "z": "Arabic_hamzaonyeh",
            "comma": "Arabic_waw", "w": "Arabic_sad", "q": "Arabic_dad"},
}


def italic_of_alpha(run, book):
    """The italic flag of the saved run holding "alpha", None while the file does not read."""
    convert = run.start(CONVERT, "--dump", book)
    if convert.wait(60) != 0:
        return None
    for line in convert.stdout.splitlines():
        if line.startswith('  run "') and "alpha" in line:
            return re.search(r" italic=(\d) ", line).group(1)
    return None


@case("keys: under the Hebrew and the Arabic layout alone, Ctrl+A, Ctrl+I, Ctrl+S, Ctrl+Z, Ctrl+, Ctrl+W and Ctrl+Q work as under the US layout")
def shortcuts_under_other_layouts(run):
    source = run.path("latin.rtf")
    with open(source, "w") as f:
        f.write("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 alpha beta\\par}")
    for layout, keys in LAYOUT_KEYS.items():
        tool("setxkbmap", "-display", run.env["DISPLAY"], "-layout", layout, env=run.env)
        book = run.path(f"keys-{layout}.kavrit")
        run.start(CONVERT, source, book).expect_exit(0)
        program = run.start(PROGRAM, book, env=own_settings())
        window = program.window(os.path.basename(book))
        window.screenshot(f"{layout}-opened", until=lambda s: s.ink(threshold=110) > 100)
        ctrl = {name: "ctrl+" + keysym for name, keysym in keys.items()}
        # Select all, italic, save: the saved run is italic.
        window.key(ctrl["a"], ctrl["i"], ctrl["s"])
        wait_until(lambda: italic_of_alpha(run, book) == "1", f"{layout}: Ctrl+A, Ctrl+I and Ctrl+S saving italic text")
        # A word typed at the end and undone, saved: the file changes, without the word.
        saved = os.stat(book).st_mtime_ns
        window.key("ctrl+End")
        window.type(" gamma")
        window.key(ctrl["z"], ctrl["s"])
        wait_until(lambda: os.stat(book).st_mtime_ns != saved, f"{layout}: Ctrl+Z and Ctrl+S saving the document")
        text = "".join(paragraphs(run, book))
        check("gamma" not in text and "alpha beta" in text, f"{layout}: Ctrl+Z left {text!r}")
        # The preferences, closed by Escape; then the document window closed by Ctrl+W.
        window.key(ctrl["comma"])
        program.window("Preferences").key("Escape")
        program.closed("Preferences")
        window.key(ctrl["w"])
        welcome = program.window(WELCOME)
        program.closed(os.path.basename(book))
        welcome.key(ctrl["q"])
        program.expect_exit(0)
