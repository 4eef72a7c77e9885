"""kavrit's track changes: turned on with Ctrl+Shift+E (Review > Track Changes), text typed at the
caret is drawn in the author's colour, and the saved document holds it as an insertion; a footnote
inserted with Notes > Footnote (Ctrl+Alt+N) and typed in Arabic is, saved and read again, an
insertion too, as it is in the RTF of File > Export > RTF... read again."""

import os
import shutil
import tempfile
import time

from e2e import case, check, wait_until

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"
LIGHT = 200
COLOURED = 60  # the channels of a pixel this far apart: a colour, not black, grey or white


def own_settings():
    home = tempfile.mkdtemp(prefix="kv-")
    return home, {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def drawn(shot):
    return any(min(shot.pixel(x, shot.height // 2)) > LIGHT for x in range(0, shot.width, 4))


def coloured_pixels(before, after):
    """Pixels that changed between the shots and are coloured now."""
    count = 0
    for y in range(0, after.height, 2):
        for x in range(0, after.width, 2):
            now = after.pixel(x, y)
            if now != before.pixel(x, y) and max(now) - min(now) > COLOURED:
                count += 1
    return count


@case("kavrit: text typed while tracking changes shows in the author's colour and is saved as an insertion")
def tracked_typing(run):
    home, env = own_settings()
    try:
        book = run.path("tracked.kavrit")
        run.start(CORPUS, "1", book).expect_exit(0, timeout=120)
        program = run.start(PROGRAM, book, env=env)
        window = program.window(os.path.basename(book))
        before = window.screenshot("tracking-before", until=drawn)
        saved = os.path.getmtime(book)
        # Tracking is on as the key is handled; the words typed behind it follow.
        window.key("ctrl+shift+e")
        window.type("Tracked words ")
        after = window.screenshot("tracking-typed", until=lambda shot: coloured_pixels(before, shot) > 20)
        window.key("ctrl+s")
        deadline = time.monotonic() + 30
        while os.path.getmtime(book) == saved:
            check(time.monotonic() < deadline, f"{book}: not saved after Ctrl+S")
            time.sleep(0.2)
        window.key("ctrl+q")
        program.expect_exit(0)
        check(coloured_pixels(before, after) > 20, f"{after.path}: the typed words are not drawn in a colour")
        convert = run.start(CONVERT, "--dump", book)
        convert.expect_exit(0, timeout=60)
        check("insert" in convert.stdout.lower(), f"{book}: the dump shows no insertion")
    finally:
        shutil.rmtree(home, True)


@case("kavrit: a footnote inserted while tracking changes is an insertion in the saved document and in its RTF "
      "export, each read again")
def tracked_footnote(run):
    home, env = own_settings()
    try:
        book = run.path("tracked-note.kavrit")
        run.start(CORPUS, "1", book).expect_exit(0, timeout=120)
        program = run.start(PROGRAM, book, env=env)
        window = program.window(os.path.basename(book))
        window.screenshot("opened", until=drawn)
        saved = os.path.getmtime(book)
        window.key("ctrl+shift+e", "ctrl+End", "ctrl+alt+n")
        window.type("\u062d\u0627\u0634\u064a\u0629")
        # Escape leaves the note for the text after its mark.
        window.key("Escape")
        window.settled("noted")
        window.key("ctrl+s")
        deadline = time.monotonic() + 30
        while os.path.getmtime(book) == saved:
            check(time.monotonic() < deadline, f"{book}: not saved after Ctrl+S")
            time.sleep(0.2)
        rtf = run.path("tracked-note.rtf")
        program.open_menu(window, "alt+f")
        program.open_menu(window, "x")  # E&xport
        window.xdotool("key", "r")  # &RTF...
        panel = program.window("Save As")
        panel.key("ctrl+a")
        panel.type(rtf)
        panel.key("Return")
        wait_until(lambda: os.path.exists(rtf) and os.path.getsize(rtf) > 0, f"{rtf} exported")
        window.key("ctrl+q")
        program.expect_exit(0)
        for document in (book, rtf):
            convert = run.start(CONVERT, "--dump", document)
            convert.expect_exit(0, timeout=60)
            notes = [line for line in convert.stdout.splitlines()
                     if " note=\"\u062d\u0627\u0634\u064a\u0629" in line]
            check(notes, f"{document}: the dump holds no note of the typed text")
            check(all(" inserted=" in line for line in notes), f"{document}: the note is not an insertion: {notes}")
    finally:
        shutil.rmtree(home, True)
