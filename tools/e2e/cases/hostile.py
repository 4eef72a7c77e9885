"""kavrit among hostile and careless files: in one session with two good documents open, File >
Open is given a truncated package, one whose entries climb out of its folder, a billion laughs,
elements nested a million deep, a main file of the wrong types, a package without its main text
and a pipe named as RTF; each is named in an alert with its reason, the program stays up, the
second document is left as it was and the first takes typed words and saves them (kavrit-convert
--dump of the file shows them). Beside them a DOCX of 50,000 chained styles opens and saves, and a
find literal of 1,000 characters is found in a page of one letter, and a right-to-left paragraph of
100,000 characters of Arabic words, numbers and brackets opens, shows and takes typed words, and a
table row taller than its page shows the overflow mark where its column cuts it. Under a file-size
limit, with autosave in place, the saves fail without ending the program, and Ctrl+W asks Save
As, Don't Save or Cancel before the changed document may close; the old file stays whole."""

import atexit
import importlib.util
import io
import os
import resource
import shutil
import tempfile
import time
import zipfile

from e2e import case, check

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"
ARCHIVE = "<archive creator='com.wuntar.kavrit' writer-version='20' compatibility-version='18'>"


def own_settings():
    """The preferences and support folder of one user, in a short path (see cases/kavrit.py)."""
    home = tempfile.mkdtemp(prefix="kv-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def generated(run, name):
    book = run.path(name)
    run.start(CORPUS, "2", book).expect_exit(0, timeout=120)
    return book


def dump(run, book):
    convert = run.start(CONVERT, "--dump", book)
    convert.expect_exit(0, timeout=60)
    return convert.stdout


def zipped(entries):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in entries:
            z.writestr(name, data)
    return out.getvalue()


def hostile_files(run, good):
    """The hostile files by name; the pipe is made in place."""
    with open(good, "rb") as f:
        package = f.read()
    laughs = ('<?xml version="1.0"?><!DOCTYPE archive [<!ENTITY a "aaaaaaaaaa">'
              + "".join('<!ENTITY %s "%s">' % (chr(98 + i), ("&%s;" % chr(97 + i)) * 10) for i in range(9))
              + ']><archive writer-version="20">&j;</archive>')
    files = {
        "truncated.kavrit": package[:len(package) // 2],
        "escaping.kavrit": zipped([("../../escaped.txt", "out"), ("main.xml", ARCHIVE + "</archive>")]),
        "laughs.kavrit": zipped([("main.xml", laughs)]),
        "deep.kavrit": zipped([("main.xml", ARCHIVE + "<p>" * 1000000)]),
        "wrong-types.kavrit": zipped([("main.xml", ARCHIVE + "<root><dict><key>text-model</key><string>words"
                                       "</string></dict></root></archive>")]),
        "no-main.kavrit": zipped([("Images/picture.png", "not a picture")]),
    }
    paths = []
    for name, data in files.items():
        path = run.path(name)
        with open(path, "wb") as f:
            f.write(data)
        paths.append(path)
    pipe = run.path("pipe.rtf")
    os.mkfifo(pipe)
    paths.append(pipe)
    return paths


@case("kavrit: hostile files given to File > Open are each named in an alert; the program stays up and saves")
def hostile_files_in_one_session(run):
    env = own_settings()
    good = generated(run, "good.kavrit")
    other = generated(run, "other.kavrit")
    with open(other, "rb") as f:
        other_before = f.read()
    paths = hostile_files(run, good)
    program = run.start(PROGRAM, good, other, env=env)
    program.window("other.kavrit")
    window = program.window("good.kavrit")
    for path in paths:
        name = os.path.basename(path)
        window.focus()
        window.key("ctrl+o")
        panel = program.window("Open")
        panel.key("ctrl+a")
        panel.type(path)
        panel.key("Return")
        alert = program.window("The document \u201c%s\u201d could not be opened." % name, timeout=60)
        shot = alert.screenshot("alert-" + name, until=lambda s: s.ink(threshold=110) > 300)
        check(shot.ink(threshold=110) > 300, f"{shot.path}: the alert for {name} shows no text")
        alert.key("Return")
        # The window takes the next Ctrl+O once the alert's session has ended.
        program.closed(alert.name)
        check(program.process.poll() is None, f"{PROGRAM}: ended after opening {name}")
    folder = os.path.dirname(run.path("escaping.kavrit"))
    for up in (os.pardir, os.path.join(os.pardir, os.pardir)):
        check(not os.path.exists(os.path.join(folder, up, "escaped.txt")),
              "escaping.kavrit: an entry was written outside its folder")
    window.focus()
    window.type("Survived ")
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while "Survived " not in dump(run, good):
        check(time.monotonic() < deadline, f"{good}: the typed words were not saved after the hostile files")
        time.sleep(0.5)
    window.screenshot("saved")
    window.key("ctrl+q")
    program.expect_exit(0)
    with open(other, "rb") as f:
        check(f.read() == other_before, f"{other}: changed, though it was only open beside the hostile files")


def hostile_inputs():
    """The generator of the hostile corpus inputs, as a module."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, os.pardir, "fuzz",
                        "corpus", "make-hostile-inputs.py")
    spec = importlib.util.spec_from_file_location("make_hostile_inputs", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def saved_as(run, program, window, name):
    """Ctrl+S of an imported document into the save panel, then the dump once the file reads."""
    window.key("ctrl+s")
    saved = run.path(name)
    panel = program.window("Save")
    panel.key("ctrl+a")
    panel.type(saved)
    panel.key("Return")
    deadline = time.monotonic() + 60
    while True:
        text = dump(run, saved) if os.path.exists(saved) else ""
        if text:
            return text
        check(time.monotonic() < deadline, f"{saved}: not saved")
        time.sleep(0.5)


@case("kavrit: a DOCX of 50,000 styles each based on the one before opens, takes typed words and saves them")
def chained_styles_open(run):
    docx = run.path("chained-styles.docx")
    with open(docx, "wb") as f:
        f.write(hostile_inputs().docx_chained_styles(50000))
    program = run.start(PROGRAM, docx, env=own_settings())
    window = program.window("chained-styles", timeout=120)
    window.key("ctrl+Home")
    window.type("Styled ")
    shot = window.screenshot("typed", until=lambda s: s.ink(threshold=110) > 300)
    check(shot.ink(threshold=110) > 300, f"{shot.path}: the window shows nothing")
    text = saved_as(run, program, window, "chained-styles.kavrit")
    check('run "Styled x' in text, f"chained-styles.kavrit: the dump lacks the typed words before the text:\n{text}")
    window.key("ctrl+q")
    program.expect_exit(0)


@case("kavrit: Ctrl+F finds a typed literal of 1,000 characters in a page of one letter and typing replaces it")
def long_find_literal(run):
    page = run.path("letters.txt")
    with open(page, "w") as f:
        f.write("a" * 3000 + "b\n")
    program = run.start(PROGRAM, page, env=own_settings())
    window = program.window("letters")
    window.key("ctrl+Home")
    # The strip's field takes the keys as Ctrl+F is handled; Return finds, and Escape closes the
    # strip, as each is handled: the keys behind them follow.
    window.key("ctrl+f")
    window.type("a" * 999 + "b", delay=4)
    window.screenshot("literal-typed")
    window.key("Return")
    window.key("Escape")
    window.type("Found")
    text = saved_as(run, program, window, "letters.kavrit")
    check('run "' + "a" * 2001 + 'Found' in text, f"letters.kavrit: the match was not replaced by the typed word")
    window.key("ctrl+q")
    program.expect_exit(0)


@case("kavrit: an RTF of one right-to-left paragraph of 100,000 characters of Arabic opens, shows and saves typed words")
def long_arabic_paragraph(run):
    words = ["\u0633\u0644\u0627\u0645", "\u0639\u0644\u064e\u064a\u0643\u0645", "(\u0645\u0631\u062d\u0628\u0627)",
             "12,", "\u0661\u0662"]
    text = ""
    for i in range(100000):
        if len(text) >= 100000:
            break
        text += words[i % len(words)] + " "
    escaped = "".join(c if ord(c) < 128 else "\\u%d?" % ord(c) for c in text)
    rtf = run.path("arabic.rtf")
    with open(rtf, "w") as f:
        f.write("{\\rtf1\\ansi\\uc1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24\\rtlpar " + escaped + "\\par}")
    program = run.start(PROGRAM, rtf, env=own_settings())
    window = program.window("arabic", timeout=120)
    window.key("ctrl+Home")
    window.type("Done ")
    shot = window.screenshot("typed", until=lambda s: s.ink(threshold=110) > 300)
    check(shot.ink(threshold=110) > 300, f"{shot.path}: the window shows nothing")
    saved = saved_as(run, program, window, "arabic.kavrit")
    check("direction=rtl" in saved, f"arabic.kavrit: the paragraph is no longer right to left:\n{saved[:400]}")
    check('run "Done ' in saved and text.rstrip(" ")[-20:] in saved,
          f"arabic.kavrit: the dump lacks the text or the typed word:\n{saved[-400:]}")
    window.key("ctrl+q")
    program.expect_exit(0)


def overflow_marks(shot):
    """Pixels of the overflow mark's colour (a greyish red drawn half opaque) on a white page."""
    count = 0
    for y in range(shot.height):
        for x in range(shot.width):
            r, g, b = shot.pixel(x, y)
            if 140 < r < 225 and r - g >= 10 and r - b >= 10 and abs(g - b) < 12:
                count += 1
    return count


@case("kavrit: a table row taller than its page is drawn cut with the overflow mark at its column's foot")
def row_taller_than_its_page(run):
    lines = "".join("line %d\\par " % i for i in range(200))
    tall = run.path("tall.rtf")
    with open(tall, "w") as f:
        f.write("{\\rtf1\\ansi\\trowd\\cellx4000\\cellx8000\\pard\\intbl " + lines
                + "\\cell right\\cell\\row\\pard after\\par}")
    short = run.path("short.rtf")
    with open(short, "w") as f:
        f.write("{\\rtf1\\ansi\\trowd\\cellx4000\\cellx8000\\pard\\intbl left\\cell right\\cell\\row\\pard after\\par}")
    program = run.start(PROGRAM, short, tall, env=own_settings())
    window = program.window("tall", timeout=60)
    # The foot of the first page, just above the second page's top where the text goes on.
    window.key("ctrl+End")
    shot = window.screenshot("tall-row", until=lambda s: overflow_marks(s) > 20)
    check(overflow_marks(shot) > 20, f"{shot.path}: no overflow mark where the row is cut")
    window.key("ctrl+w")
    other = program.window("short", timeout=30)
    plain = other.screenshot("short-row", until=lambda s: s.ink(threshold=110) > 100)
    check(overflow_marks(plain) == 0, f"{plain.path}: an overflow mark where nothing is cut")
    other.key("ctrl+q")
    program.expect_exit(0)


@case("kavrit: with autosave in place over a file-size limit, Ctrl+W asks before the changed document closes")
def failed_save_in_place_asks(run):
    env = own_settings()
    run.start(PROGRAM, "--set-default", "TQAutosaveModeKey=1", env=env).expect_exit(0)
    folder = run.path("limited")
    os.makedirs(folder)
    book = os.path.join(folder, "limited.kavrit")
    run.start(CORPUS, "60", book).expect_exit(0, timeout=120)
    with open(book, "rb") as f:
        before = f.read()
    check(len(before) > 64 * 1024, f"{book}: {len(before)} bytes, too small to be cut by the limit")
    # The limit is inherited by the program alone (the runner ignores SIGXFSZ; the program starts
    # with it at its default, as from a shell).
    soft, hard = resource.getrlimit(resource.RLIMIT_FSIZE)
    resource.setrlimit(resource.RLIMIT_FSIZE, (len(before) // 2, hard))
    try:
        program = run.start(PROGRAM, book, env=env)
    finally:
        resource.setrlimit(resource.RLIMIT_FSIZE, (soft, hard))
    window = program.window("limited.kavrit", timeout=60)
    window.type("Unsaved words ")
    # The autosave 5 s after the last change fails in the background, showing nothing: the time
    # it takes is waited out.
    time.sleep(6)
    check(program.process.poll() is None, f"{PROGRAM}: ended by the failed autosave ({program.process.poll()})")
    for answer in ("Escape", "alt+d"):
        window.focus()
        window.key("ctrl+w")
        alert = program.window("Save Failed", timeout=60)
        shot = alert.screenshot("save-failed-" + answer, until=lambda s: s.ink(threshold=110) > 300)
        check(shot.ink(threshold=110) > 300, f"{shot.path}: the alert shows no text")
        alert.key(answer)
        program.closed(alert.name)
        # Don't Save closes the document's window (titled with a * while changed).
        if answer != "Escape":
            program.gone(window, f"the window of {book} after Don't Save")
        check(program.process.poll() in (None, 0), f"{PROGRAM}: ended with {program.process.poll()}")
        if answer == "Escape":
            window.settled("kept-open")
    with open(book, "rb") as f:
        check(f.read() == before, f"{book}: changed by the failed saves")
    left = sorted(set(os.listdir(folder)) - {"limited.kavrit"})
    check(not left, f"{folder}: the failed saves left {left}")
