"""The style-sets editor's style tables, as a person uses them in the running program.

- In a generated document Ctrl+Shift+A opens the style-sets editor on the document's own set;
  Alt+P shows its paragraph styles, typing "Body" selects that style and Edit Style (Alt+Y) opens
  "Paragraph style: Body", where the centre alignment button is clicked and Save pressed; Save in
  the window; the document saved after it has its Body paragraphs centred.
- Again Ctrl+Shift+A, Make Global, Save: the support folder holds "Style Sets/Corpus.sset"."""

import atexit
import os
import shutil
import tempfile
import time

from e2e import case, check, tool

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"
# The centre alignment button of the paragraph style editor's controls, from the editor window's
# top-left corner.
CENTRE_ALIGNMENT = (263, 226)
# Where the first page's heading starts at the left margin of the window's first page, centred
# text leaves it blank.
HEADING_START = (93, 202, 16, 14)
# The Change Style Set sheet's second method (a style of the same name is taken) and its OK
# button, from its top-left corner.
SHEET_SAME_NAME = (18, 73)
SHEET_OK = (390, 133)


def own_settings():
    home = tempfile.mkdtemp(prefix="kss-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def visible_named(program, prefix):
    return [window for window, _ in program.visible_windows() if window.name.startswith(prefix)]


def opened(program, prefix):
    """The program's visible window whose name starts with the prefix, waited for."""
    deadline = time.monotonic() + 30
    while not (found := visible_named(program, prefix)):
        check(time.monotonic() < deadline, f"{PROGRAM}: no window named {prefix!r}...")
        time.sleep(0.2)
    return found[0]


def closed(program, prefix):
    deadline = time.monotonic() + 30
    while visible_named(program, prefix):
        check(time.monotonic() < deadline, f"{PROGRAM}: a window named {prefix!r}... stays open")
        time.sleep(0.2)


def drawn(window, name):
    """The window's screenshot once its controls are drawn and it stops changing (a window just
    opened is laid out and drawn after it is mapped)."""
    window.screenshot(name, until=lambda s: s.ink(threshold=110) > 2000)
    return window.settled(name)


def support_files(settings, name):
    return [os.path.join(folder, name) for folder, _, files in os.walk(settings["XDG_DATA_HOME"]) if name in files]


def paragraph_alignments(run, book):
    convert = run.start(CONVERT, "--dump", book)
    convert.expect_exit(0, timeout=60)
    return [word.split("=", 1)[1] for line in convert.stdout.splitlines() if line.startswith("paragraph ")
            for word in line.split() if word.startswith("align=")]


def heading_start(shot):
    """The ink where the first page's heading starts when it is not centred."""
    left, top, width, height = HEADING_START
    return shot.ink(left=left, top=top, width=width, height=height, threshold=110)


def centre_body(program, sets, shown):
    """In the open style-sets editor (shown: its screenshot), Body's editor centres it and is
    saved."""
    sets.key("alt+p")
    sets.type("Body")
    sets.redrawn("paragraph-styles", shown)
    sets.key("alt+y")
    editor = opened(program, "Paragraph style: Body")
    # Its alignment buttons are clicked where they are drawn once the editor is laid out.
    shot = drawn(editor, "body-editor")
    editor.click(*CENTRE_ALIGNMENT)
    editor.redrawn("body-centred", shot)
    editor.key("alt+s")
    closed(program, "Paragraph style:")


@case("kavrit: in the style-sets editor Body's editor centres it, Save centres the document's Body paragraphs; "
      "Make Global stores \"Corpus.sset\"")
def style_sets_body_centred_and_made_global(run):
    book = run.path("style-sets-body.kavrit")
    run.start(CORPUS, "2", book).expect_exit(0, timeout=120)
    before = paragraph_alignments(run, book)
    check(before.count("justify") > len(before) // 2, f"{book}: its paragraphs are not justified: {before}")
    settings = own_settings()
    program = run.start(PROGRAM, book, env=settings)
    window = program.window("style-sets-body.kavrit")
    window.key("ctrl+Home")
    window.key("ctrl+shift+a")
    sets = opened(program, "Style Sets")
    centre_body(program, sets, drawn(sets, "style-sets-editor"))
    sets.key("alt+s")
    closed(program, "Style Sets")
    window.click(300, 400)
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while (after := paragraph_alignments(run, book)).count("center") <= len(after) // 2:
        check(time.monotonic() < deadline, f"{CONVERT} --dump {book}: the Body paragraphs are not centred: {after}")
        time.sleep(0.5)

    window.key("ctrl+shift+a")
    sets = opened(program, "Style Sets")
    shot = drawn(sets, "style-sets-again")
    sets.key("alt+g")
    sets.redrawn("made-global", shot)
    sets.key("alt+s")
    closed(program, "Style Sets")
    deadline = time.monotonic() + 30
    while not [path for path in support_files(settings, "Corpus.sset") if os.path.basename(os.path.dirname(path)) ==
               "Style Sets"]:
        check(time.monotonic() < deadline, f"{settings['XDG_DATA_HOME']}: no \"Style Sets/Corpus.sset\" after Save")
        time.sleep(0.5)
    window.key("ctrl+q")
    program.stop()


@case("kavrit: Styles > a global style set switches a 60-page document through the Change Style Set sheet; the "
      "window shows it at once, the saved document has its centred Body")
def style_set_switched_from_the_styles_menu(run):
    donor = run.path("style-set-donor.kavrit")
    book = run.path("style-set-switched.kavrit")
    run.start(CORPUS, "1", donor, "--notes").expect_exit(0, timeout=120)
    run.start(CORPUS, "60", book, "--notes").expect_exit(0, timeout=300)
    settings = own_settings()
    # The donor's set, its Body centred, made global as "Corpus": another set of the book's style
    # names and identifiers (the same seed), with notes so that it has styles of every kind the
    # Styles menu lists a set with.
    program = run.start(PROGRAM, donor, env=settings)
    window = program.window("style-set-donor.kavrit")
    window.key("ctrl+Home")
    window.key("ctrl+shift+a")
    sets = opened(program, "Style Sets")
    centre_body(program, sets, drawn(sets, "donor-style-sets"))
    sets.key("alt+g", "alt+s")
    closed(program, "Style Sets")
    deadline = time.monotonic() + 30
    while not support_files(settings, "Corpus.sset"):
        check(time.monotonic() < deadline, f"{settings['XDG_DATA_HOME']}: no \"Corpus.sset\" after Make Global")
        time.sleep(0.5)
    program.stop()

    program = run.start(PROGRAM, book, env=settings)
    window = program.window("style-set-switched.kavrit")
    window.key("ctrl+Home")
    window.screenshot("opened", until=lambda s: s.ink(threshold=110) > 20000)
    # The 60 pages laid out and drawn.
    shot = window.settled("opened")
    check(heading_start(shot) > 0, f"{shot.path}: the first page's heading does not start at the left margin")
    shown = {w.id for w, _ in program.visible_windows()}
    window.key("alt+s")
    styles = program.menu(shown)
    # The menu's last items: the global "Corpus", the document's own set, Edit Style Sets...
    tool("xdotool", "key", "Up", "Up", "Up", env=run.env)
    styles.screenshot("styles-menu-global-set", until=lambda s: s.ink(threshold=110) > 500)
    styles.settled("styles-menu-global-set")
    tool("xdotool", "key", "Return", env=run.env)
    sheet = opened(program, "Change Style Set")
    # Its choices are clicked where they are drawn once it is laid out.
    shot = drawn(sheet, "change-style-set-shown")
    sheet.click(*SHEET_SAME_NAME)
    sheet.redrawn("change-style-set", shot)
    sheet.click(*SHEET_OK)
    closed(program, "Change Style Set")
    shot = window.screenshot("switched", until=lambda s: heading_start(s) == 0)
    check(heading_start(shot) == 0, f"{shot.path}: the first page's heading is not centred")
    window.settled("settled")
    window.click(300, 400)
    window.key("ctrl+s")
    deadline = time.monotonic() + 60
    while (after := paragraph_alignments(run, book)).count("center") <= len(after) // 2:
        check(time.monotonic() < deadline, f"{CONVERT} --dump {book}: the Body paragraphs are not centred: {after[:40]}")
        time.sleep(0.5)
    window.key("ctrl+q")
    program.stop()
