"""kavrit's Bibliography ▸ Scan Document in the real window, against the reference manager the
tests use on a session bus of the case's own: two citations typed in braces are converted, the
manager starts (it greets back with its preferences of the verification protocol), Scan Document
verifies the citations and fetches their resolved forms and the bibliography, the document is
saved with Ctrl+S; its text export shows the manager's citations and ends with its bibliography."""

import atexit
import glob
import os
import shutil
import tempfile
import time

from e2e import case, check, text_lines, tool, wait_until

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"
MANAGER = "bibliography/link/kavrit-fake-reference-manager"
TYPED = "See {Smith 2000} and {Jones 1999}."
RECORD = "<xml><records><record><rec-number>{}</rec-number></record></records></xml>"
BIBLIOGRAPHY = "Jones, A. (1999). On stones.\\par Smith, B. (2000). On rivers.\\par"


def own_settings():
    home = tempfile.mkdtemp(prefix="kbib-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def strings(*texts):
    """Zero-ended UTF-8 strings in hexadecimal."""
    return "".join(text.encode("utf-8").hex() + "00" for text in texts)


# The manager's answers; TTTTTTTT is the request's document ID.
PREFERENCES = "IMHR=PREF:0000" + "0003" + "0000" + "0001" + "0000"
VERIFIED = "PRSQ=PRSR:0000TTTTTTTT00000002" + strings("Smith 2000", RECORD.format(1), "Jones 1999", RECORD.format(2))
SCANNED = ("SCNQ=SCNR:0000TTTTTTTT00000000" + "0000ff00" + strings("APA") + "00000002" +
           strings("(Smith, 2000)", "(Jones, 1999)") + ("{\\rtf1\\ansi " + BIBLIOGRAPHY + "}").encode().hex())


def session_bus(run):
    """A bus of the case's own: its address."""
    daemon = run.start_tool("dbus-daemon", "--session", "--nofork", "--print-address")
    deadline = time.monotonic() + 10
    while not (address := open(daemon.stdout_path).read().strip()):
        check(time.monotonic() < deadline, "dbus-daemon printed no address")
        time.sleep(0.1)
    return address.splitlines()[0]


def page_drawn(shot):
    """The window shows its white page (in its middle)."""
    return shot.pixel(shot.width // 2, shot.height // 2) == (255, 255, 255)


def citations_drawn(shot):
    """The window shows a citation: the page has the pixels of a citation's highlight."""
    return sum(1 for y in range(150, shot.height // 2) for x in range(90, shot.width - 100)
               if all(abs(a - b) <= 12 for a, b in zip(shot.pixel(x, y), (179, 213, 237)))) > 100


def bibliography_drawn(shot):
    """The page shows three lines of text or more: the sentence and the bibliography after it."""
    return len([line for line in text_lines(shot, columns=(93, 540)) if 150 < line[0] < 900]) >= 3


def convert_typed(run, program, window):
    """Bibliography ▸ Convert Text to Citations... (without a manager the second item that can be
    chosen, after Enter Citation Manually...); Return takes the braces of its dialog."""
    program.open_menu(window, "alt+b")
    window.key("Down", "Return")
    dialog = program.window("Text to Citations")
    dialog.key("Return")
    program.closed("Text to Citations")


def dump(run, book):
    convert = run.start(CONVERT, "--dump", book)
    convert.expect_exit(0, timeout=60)
    return convert.stdout


def citations_saved(run, book, *texts, timeout=30):
    """Waits until the saved document's dump holds a citation of each text; the dump."""
    deadline = time.monotonic() + timeout
    while True:
        text = dump(run, book)
        if all(f'citation="{t}"' in text for t in texts):
            return text
        check(time.monotonic() < deadline, f"{CONVERT} --dump {book}: no citations {texts!r} in {text[:2000]!r}")
        time.sleep(0.5)


def changed_ink(before, after):
    """(left, top, right, bottom) of the pixels of the page (white before) dark in after, or None."""
    xs, ys = [], []
    for y in range(0, after.height):
        for x in range(0, after.width):
            if max(after.pixel(x, y)) < 110 and before.pixel(x, y) == (255, 255, 255):
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if len(xs) > 20 else None


@case("bibliography: a double click on a citation edits it in the citation panel; Enter Citation Manually adds one")
def citation_panel(run):
    book = run.path("cited.kavrit")
    run.start(CORPUS, "0", book).expect_exit(0, timeout=120)
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("cited.kavrit")
    blank = window.screenshot("blank", until=page_drawn)
    window.type("{Smith 2000}")
    convert_typed(run, program, window)
    window.screenshot("converted", until=citations_drawn)
    converted = window.settled("converted")
    box = changed_ink(blank, converted)
    check(box is not None, f"{converted.path}: the citation is not drawn")
    left, top, right, bottom = box
    window.click((left + right) // 2, (top + bottom) // 2, repeat=2)
    panel = program.window("Citation")
    panel.has_focus()
    panel.settled("panel")
    # The temporary text is selected: typing replaces it; Return is OK.
    panel.xdotool("type", "--delay", 50, "--", "Brown 2005")
    panel.xdotool("key", "Return")
    program.closed("Citation")
    # A new citation after it, written by hand.
    window.key("End")
    window.type(" ")
    window.key("ctrl+shift+m")
    panel = program.window("Citation")
    panel.has_focus()
    panel.xdotool("type", "--delay", 50, "--", "!Jones 1999")
    panel.xdotool("key", "Return")
    program.closed("Citation")
    window.settled("edited")
    window.key("ctrl+s")
    text = citations_saved(run, book, "Brown 2005", "Jones 1999")
    check('citation="Smith 2000"' not in text, f"{CONVERT} --dump {book}: the edited citation kept its old text")
    map_bold_entries(run, program, window, book)
    window.key("ctrl+q")
    program.expect_exit(0)


def map_bold_entries(run, program, window, book):
    """Bibliography ▸ Bib & Cit. style Mapping... (the menu's last item, Up from its first): the
    popup of the bibliography table's Bold row clicked and its first style chosen, OK, Ctrl+S; the
    saved document maps its bold entries to that style."""
    program.open_menu(window, "alt+b")
    window.key("Up", "Return")
    sheet = program.window("Bibliography and Citation Style Mapping")
    sheet.settled("style-mapping")
    # The Bold row's style popup; its list opens over the table, Down past "Don't map".
    before = program.shown_ids()
    sheet.click(317, 177)
    popup = program.new_window(before, "a click on the Bold row's style popup showed no list")
    sheet.settled("style-popup")
    tool("xdotool", "key", "Down", "Return", env=run.env)
    program.gone(popup, "the style list closing")
    sheet.settled("style-mapped")
    # OK, at the bottom right beside Cancel.
    _, _, width, height = sheet.geometry()
    sheet.click(width - 137, height - 24)
    program.closed("Bibliography and Citation Style Mapping")
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while True:
        text = dump(run, book)
        mapped = [line for line in text.splitlines() if line.startswith("bibliography-mapping=")]
        if mapped:
            break
        check(time.monotonic() < deadline, f"{CONVERT} --dump {book}: no bibliography mapping in {text[-2000:]!r}")
        time.sleep(0.5)
    check(mapped == ['bibliography-mapping=1 style="DejaVu Serif Book 11" variation=0'],
          f"{CONVERT} --dump {book}: the mappings saved are {mapped!r}")


def choose_first_style(run, program, sheet, y):
    """The style popup of the row at y clicked, Down past "Don't map", Return."""
    before = program.shown_ids()
    sheet.click(317, y)
    popup = program.new_window(before, f"a click on the style popup at {y} showed no list")
    tool("xdotool", "key", "Down", "Return", env=run.env)
    program.gone(popup, "the style list closing")


@case("bibliography: F3 chooses the third variation in the focused row of the style mapping, and no other")
def variation_keys(run):
    """The Bold and Italic rows mapped to a style, so both variation popups take keys; the Bold
    row's popup clicked (its list closed with Escape, the focus stays) and F3 pressed: the saved
    document maps Bold to variation 2 and Italic to 0, and Qt reported no ambiguous key."""
    book = run.path("variations.kavrit")
    run.start(CORPUS, "0", book).expect_exit(0, timeout=120)
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("variations.kavrit")
    window.screenshot("variations-blank", until=page_drawn)
    program.open_menu(window, "alt+b")
    window.key("Up", "Return")
    sheet = program.window("Bibliography and Citation Style Mapping")
    sheet.settled("variations-sheet")
    for y in (177, 207):  # Bold, Italic
        choose_first_style(run, program, sheet, y)
    before = program.shown_ids()
    sheet.click(515, 177)
    popup = program.new_window(before, "a click on the Bold row's variation popup showed no list")
    tool("xdotool", "key", "Escape", env=run.env)
    program.gone(popup, "the variation list closing")
    tool("xdotool", "key", "F3", env=run.env)
    sheet.settled("variations-chosen")
    _, _, width, height = sheet.geometry()
    sheet.click(width - 137, height - 24)  # OK
    program.closed("Bibliography and Citation Style Mapping")
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while True:
        mapped = [line for line in dump(run, book).splitlines() if line.startswith("bibliography-mapping=")]
        if len(mapped) == 2:
            break
        check(time.monotonic() < deadline, f"{CONVERT} --dump {book}: the mappings saved are {mapped!r}")
        time.sleep(0.5)
    check(mapped == ['bibliography-mapping=1 style="DejaVu Serif Book 11" variation=2',
                     'bibliography-mapping=2 style="DejaVu Serif Book 11" variation=0'],
          f"{CONVERT} --dump {book}: the mappings saved are {mapped!r}")
    window.key("ctrl+q")
    program.expect_exit(0)
    with open(program.stderr_path, encoding="utf-8", errors="replace") as err:
        ambiguous = [line for line in err if "Ambiguous shortcut overload" in line]
    check(not ambiguous, f"{program.stderr_path}: {ambiguous[:3]!r}")


@case("bibliography: Scan Document resolves the citations through the reference manager")
def scan_document(run):
    book = run.path("scanned.kavrit")
    run.start(CORPUS, "0", book).expect_exit(0, timeout=120)
    bus = {"DBUS_SESSION_BUS_ADDRESS": session_bus(run)}
    settings = own_settings()
    program = run.start(PROGRAM, book, env=dict(settings, **bus))
    window = program.window("scanned.kavrit")
    window.type(TYPED)
    convert_typed(run, program, window)
    window.screenshot("converted", until=citations_drawn)

    manager = run.start(MANAGER, "--on", PREFERENCES, "--on", VERIFIED, "--on", SCANNED, env=bus)
    deadline = time.monotonic() + 10
    while "ready" not in open(manager.stdout_path).read():
        check(time.monotonic() < deadline, f"{MANAGER} never owned its name")
        time.sleep(0.1)
    # The greeting and the preferences.
    deadline = time.monotonic() + 10
    while "post 494d4852" not in open(manager.stdout_path).read():
        check(time.monotonic() < deadline, "kavrit sent no handshake to the manager that appeared")
        time.sleep(0.1)
    # The manager's preferences taken: kavrit's log notes them.
    logs = os.path.join(settings["XDG_DATA_HOME"], "kavrit", "Logs", "*.log")
    wait_until(lambda: any("Got prefs event" in open(log, errors="replace").read() for log in glob.glob(logs)),
               "kavrit taking the manager's preferences")

    # Switch to Reference Database, Find in Reference Database, Enter Citation Manually...,
    # Convert Text to Citations..., Verify Citations, Scan Document.
    program.open_menu(window, "alt+b")
    window.key("Down", "Down", "Down", "Down", "Down")
    window.key("Return")
    deadline = time.monotonic() + 20
    while "post 53434e51" not in open(manager.stdout_path).read():
        check(time.monotonic() < deadline, "Scan Document sent no scan request")
        time.sleep(0.2)
    # The manager's answer applied: the bibliography follows the sentence.
    window.screenshot("scanned", until=bibliography_drawn)
    window.settled("scanned")
    window.key("ctrl+s")

    text_path = run.path("scanned.txt")
    deadline = time.monotonic() + 30
    while True:
        if os.path.exists(text_path):
            os.remove(text_path)
        run.start(CONVERT, book, text_path).expect_exit(0, timeout=60)
        text = open(text_path, encoding="utf-8").read()
        if "(Smith, 2000)" in text:
            break
        check(time.monotonic() < deadline, f"{CONVERT} {book}: no resolved citation in {text!r}")
        time.sleep(0.5)
    check("(Jones, 1999)" in text, f"{text_path}: the second citation not resolved: {text!r}")
    check("{" not in text, f"{text_path}: braces left: {text!r}")
    lines = [line for line in text.splitlines() if line.strip()]
    check(lines[-2:] == ["Jones, A. (1999). On stones.", "Smith, B. (2000). On rivers."],
          f"{text_path}: does not end with the bibliography: {lines[-3:]!r}")
    window.key("ctrl+q")
    program.expect_exit(0)
