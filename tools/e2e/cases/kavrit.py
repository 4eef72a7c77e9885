"""kavrit on copies of the generated document: typed words saved with Ctrl+S, and what a crash
(kill -9) leaves with autosave in place (mode 1: the words, and the file opens again) and without
(mode 0: the file as it was); a plain launch's welcome window, its New leading through the
open-template window to an untitled document saved through the save panel, a second document
opened through the open panel, the quit answered Don't Save and the documents' rows in the
welcome window of the next launch, the first opened by a click and Return; Ctrl+P and Return in the print dialog without a printer
writing the pages as a PDF; a 2 x 2 table inserted through the Insert menu and its sheet; the
time from launch to three windows and of their quit."""

import atexit
import os
import shutil
import subprocess
import tempfile
import time

from e2e import Failure, case, check

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"
WORDS = ["Kavrit", "שלום", "مرحبا"]
DARK = 110  # a channel below this is ink of text


def own_settings():
    """The preferences and support folder of one user. A short path: fontconfig, which reads
    its configuration under XDG_CONFIG_HOME, keeps some of what it allocates for long paths to
    the end of the program, which the leak check reports."""
    home = tempfile.mkdtemp(prefix="kv-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def generated(run, name):
    book = run.path(name)
    run.start(CORPUS, "3", book).expect_exit(0, timeout=120)
    return book


def dump(run, book):
    convert = run.start(CONVERT, "--dump", book)
    convert.expect_exit(0, timeout=60)
    return convert.stdout


def dark_rows(shot, left, right):
    return sum(1 for y in range(shot.height) if any(max(shot.pixel(x, y)) < DARK for x in range(left, right, 2)))


def opened(run, book, env, title):
    program = run.start(PROGRAM, book, env=env)
    window = program.window(title)
    name = window.xdotool("getwindowname", window.id).strip()
    check(name == title, f"{PROGRAM}: the window is named {name!r}, not {title!r}")
    return program, window


def type_words(window):
    window.type(" ".join(WORDS) + " ")


@case("kavrit: words typed into a document and saved with Ctrl+S")
def typed_and_saved(run):
    book = generated(run, "book.kavrit")
    program, window = opened(run, book, own_settings(), "book.kavrit")
    _, _, width, _ = window.geometry()
    shot = window.screenshot("opened", until=lambda s: dark_rows(s, width // 4, 3 * width // 4) > 100)
    # Page 1's text block: dark pixels in the middle half of the window.
    rows = dark_rows(shot, width // 4, 3 * width // 4)
    check(rows > 100, f"{shot.path}: {rows} rows of the text block hold dark pixels")
    type_words(window)
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while True:
        text = dump(run, book)
        if all(word in text for word in WORDS):
            break
        if time.monotonic() > deadline:
            raise Failure(f"{CONVERT} --dump {book}: the saved document lacks {WORDS}")
        time.sleep(0.5)
    window.key("ctrl+q")
    program.expect_exit(0)


def killed_after_typing(run, mode):
    env = own_settings()
    if mode is not None:
        run.start(PROGRAM, "--set-default", f"TQAutosaveModeKey={mode}", env=env).expect_exit(0)
    book = generated(run, f"crash-{mode}.kavrit")
    with open(book, "rb") as f:
        before = f.read()
    before_time = os.path.getmtime(book)
    program, window = opened(run, book, env, f"crash-{mode}.kavrit")
    window.screenshot("opened")
    type_words(window)
    if mode == 1:
        # Autosave writes 5 s after the last change: the crash comes once the file has changed.
        deadline = time.monotonic() + 30
        while os.path.getmtime(book) == before_time:
            check(time.monotonic() < deadline, f"{book}: not autosaved within 30 s of typing")
            time.sleep(0.2)
    else:
        # Without autosave nothing is written: the crash comes once the time autosave would
        # have taken is past (5 s after the last change).
        time.sleep(6)
    program.process.kill()
    program.process.wait()
    return env, book, before


@case("kavrit: with autosave in place a crash 6 s after typing leaves the words, and the file opens")
def autosaved_before_a_crash(run):
    env, book, before = killed_after_typing(run, 1)
    text = dump(run, book)
    missing = [word for word in WORDS if word not in text]
    check(not missing, f"{book}: {missing} not saved before the crash")
    program, window = opened(run, book, env, "crash-1.kavrit")
    window.key("ctrl+q")
    program.expect_exit(0)


@case("kavrit: without autosave a crash after typing leaves the file as it was")
def not_autosaved(run):
    _, book, before = killed_after_typing(run, None)
    with open(book, "rb") as f:
        check(f.read() == before, f"{book}: changed although nothing was saved")


def through_the_panel(program, panel, file):
    """The file panel's name field takes the whole path; Return saves or opens."""
    dialog = program.window(panel)
    dialog.key("ctrl+a")
    dialog.type(file)
    dialog.key("Return")


def welcome_list_rows(program, name, until=None):
    """The rows of the welcome window's list (its left 400 pixels) holding dark pixels."""
    welcome = program.window("Welcome to Kavrit")
    shot = welcome.screenshot(name, until=until and (lambda s: until(dark_rows(s, 0, min(400, s.width)))))
    return welcome, dark_rows(shot, 0, min(400, shot.width))


@case("kavrit: a plain launch's welcome window, New, Open, typing, Ctrl+S, Ctrl+O, Ctrl+Q with Don't Save")
def untitled_saved_opened_and_quit(run):
    env = own_settings()
    program = run.start(PROGRAM, env=env)
    welcome, rows = welcome_list_rows(program, "welcome-empty")
    check(rows == 0, f"kavrit: the welcome window lists recent documents on a first launch ({rows} dark rows)")
    welcome.key("space")  # New, focused
    program.window("Open Template").key("Return")
    window = program.window("Untitled")
    window.screenshot("untitled")
    type_words(window)
    window.key("ctrl+s")
    saved = run.path("typed.kavrit")
    through_the_panel(program, "Save", saved)
    deadline = time.monotonic() + 30
    while not (os.path.exists(saved) and all(word in dump(run, saved) for word in WORDS)):
        check(time.monotonic() < deadline, f"{saved}: the typed words were not saved")
        time.sleep(0.5)
    second = generated(run, "second.kavrit")
    window.key("ctrl+o")
    through_the_panel(program, "Open", second)
    other = program.window("second.kavrit")
    with open(second, "rb") as f:
        before = f.read()
    other.type("changed ")
    other.key("ctrl+q")
    question = program.window("Save Changes")
    question.key("alt+d")
    program.expect_exit(0)
    with open(second, "rb") as f:
        check(f.read() == before, f"{second}: changed although Don't Save was chosen")
    again = run.start(PROGRAM, env=env)
    recent, rows = welcome_list_rows(again, "welcome-recent", until=lambda rows: rows > 0)
    check(rows > 0, "kavrit: the saved document has no row in the next launch's welcome window")
    # The first row (the last document opened) selected by a click, then opened by Return.
    recent.click(200, 20)
    recent.key("Return")
    again.window("second.kavrit").key("ctrl+q")
    again.expect_exit(0)


@case("kavrit: launch to the first window and quit with three documents (timed)", alone=True)
def launch_and_quit_timed(run):
    env = own_settings()
    books = [generated(run, f"timed-{n}.kavrit") for n in range(3)]
    started = time.monotonic()
    program = run.start(PROGRAM, *books, env=env)
    windows = [program.window(os.path.basename(book)) for book in books]
    shown = time.monotonic()
    windows[-1].key("ctrl+q")
    program.expect_exit(0)
    ended = time.monotonic()
    print(f"    launch to three windows {shown - started:.2f} s, quit {ended - shown:.2f} s (this build)")


@case("kavrit: Ctrl+P, the file printer and Return write the document's pages as a PDF")
def printed_to_a_file(run):
    book = generated(run, "printed.kavrit")
    program, window = opened(run, book, own_settings(), "printed.kavrit")
    window.key("ctrl+p")
    dialog = program.window("Print")
    dialog.key("Return")
    pdf = run.path("printed.pdf")
    deadline = time.monotonic() + 60
    # The file is put in place whole (renamed into place once the job ended).
    while not os.path.exists(pdf):
        check(time.monotonic() < deadline, f"{pdf}: not written after Return in the print dialog")
        time.sleep(0.5)
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, timeout=30).stdout
    pages = [line.split()[-1] for line in info.splitlines() if line.startswith("Pages:")]
    check(pages and int(pages[0]) >= 2, f"pdfinfo {pdf}: {info!r}")
    words = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True, timeout=30).stdout.split()
    check(len(words) > 100, f"pdftotext {pdf}: {len(words)} words")
    window.key("ctrl+q")
    program.expect_exit(0)


@case("kavrit: a 2 x 2 table inserted through the Insert menu is in the saved document")
def table_through_the_insert_menu(run):
    book = generated(run, "table.kavrit")
    tables_before = dump(run, book).count("\\uf400")
    program, window = opened(run, book, own_settings(), "table.kavrit")
    window.screenshot("opened")
    window.key("alt+i")
    window.key("t")
    sheet = program.window("Insert Table")
    # Rows, then columns (the steppers take no Tab); Return is the sheet's default button.
    sheet.key("ctrl+a")
    sheet.type("2")
    sheet.key("Tab", "ctrl+a")
    sheet.type("2")
    sheet.key("Return")
    window.screenshot("inserted")
    window.key("ctrl+s")
    # A table is one character a row in the text; as plain text each row is its cells between tabs.
    deadline = time.monotonic() + 30
    while dump(run, book).count("\\uf400") != tables_before + 2:
        check(time.monotonic() < deadline, f"{CONVERT} --dump {book}: no new table of two rows")
        time.sleep(0.5)
    window.key("ctrl+q")
    program.expect_exit(0)
    outdir = run.path("table-text")
    os.makedirs(outdir, exist_ok=True)
    run.start(CONVERT, "--to", "txt", "--outdir", outdir, book).expect_exit(0, timeout=60)
    with open(os.path.join(outdir, "table.txt"), encoding="utf-8") as f:
        lines = f.read().replace("\r\n", "\n").replace("\r", "\n").split("\n")
    rows = [n for n in range(len(lines) - 1) if lines[n] == "\t" and lines[n + 1] == "\t"]
    check(len(rows) == 1, f"{outdir}/table.txt: no two rows of two empty cells ({len(rows)} found)")
