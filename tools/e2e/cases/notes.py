"""Notes and story characters: in a generated document Notes > Edit note attributes... opens the note
streams sheet; its add button makes a stream whose name is edited at once, "Sources" typed over it,
Return ends the name and OK applies the sheet. View > Story, Characters, Add New Character makes a
character with its name field focused; "Anna" typed and Return name her. Ctrl+S saves, and
kavrit-convert --dump lists stream "Sources" and character "Anna"."""

import atexit
import os
import shutil
import tempfile
import time

from e2e import Failure, case, check

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"


def own_settings():
    """The preferences and support folder of one user (a short path, as fontconfig wants)."""
    home = tempfile.mkdtemp(prefix="kn-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def dump(run, book):
    convert = run.start(CONVERT, "--dump", book)
    convert.expect_exit(0, timeout=60)
    return convert.stdout


def save(window, book):
    before = (os.path.getmtime(book), os.path.getsize(book))
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while (os.path.getmtime(book), os.path.getsize(book)) == before:
        check(time.monotonic() < deadline, f"{book}: not saved within 30 s of Ctrl+S")
        time.sleep(0.3)
    time.sleep(0.3)


def add_note_stream(program, window, name):
    """Notes > Edit note attributes... (the last item: Up from the first wraps to it); in the sheet
    the focus is in the list, Tab reaches the add button, Space presses it and the new stream's
    name is edited with its text selected."""
    window.key("alt+t")
    time.sleep(0.6)
    window.screenshot("notes-menu")
    window.xdotool("key", "Up", "Return")
    sheet = program.window("Note Streams")
    sheet.screenshot("sheet")
    sheet.xdotool("key", "Tab", "space")
    time.sleep(0.6)
    sheet.xdotool("type", "--delay", 50, "--", name)
    sheet.xdotool("key", "Return")
    time.sleep(0.4)
    sheet.screenshot("sheet-named")
    sheet.xdotool("key", "Return")
    time.sleep(0.8)


@case("notes: Notes > Edit note attributes... adds a stream, Add New Character names one; both saved")
def note_stream_and_character_saved(run):
    book = run.path("notes.kavrit")
    run.start(CORPUS, "1", book).expect_exit(0, timeout=120)
    before = dump(run, book)
    check('stream "Sources"' not in before, f"{CONVERT} --dump {book}: a Sources stream before any was made")
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("notes.kavrit")
    window.screenshot("opened")
    add_note_stream(program, window, "Sources")
    window.screenshot("after-sheet")
    # View: Kavrit View, Compact View, Toolbar, Ruler, Bottom Bar, Side Pane, Outline, Index, Story.
    window.key("alt+v")
    time.sleep(0.6)
    window.xdotool("key", *["Down"] * 8, "Return")
    time.sleep(1.5)
    window.screenshot("story-pane")
    # The Characters segment beside Points at the pane's top, then the add button at the right end
    # of the pane's bottom bar.
    window.click(75, 122)
    time.sleep(1.0)
    shot = window.screenshot("characters")
    window.click(156, shot.height - 11)
    time.sleep(1.5)
    window.screenshot("character-added")
    window.xdotool("type", "--delay", 50, "--", "Anna")
    window.xdotool("key", "Return")
    time.sleep(0.6)
    window.screenshot("character-named")
    save(window, book)
    text = dump(run, book)
    streams = [line for line in text.splitlines() if line.startswith("stream ")]
    if not any(line.startswith('stream "Sources"') for line in streams):
        raise Failure(f"{CONVERT} --dump {book}: no stream \"Sources\"; streams: {streams}")
    characters = [line for line in text.splitlines() if line.startswith("character ")]
    if 'character "Anna"' not in characters:
        raise Failure(f"{CONVERT} --dump {book}: no character \"Anna\"; characters: {characters}")
    window.key("ctrl+q")
    program.expect_exit(0)
