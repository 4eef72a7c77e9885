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
    """Ctrl+S, and the wait until the document's file is written again (atomically: then whole)."""
    before = (os.path.getmtime(book), os.path.getsize(book))
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while (os.path.getmtime(book), os.path.getsize(book)) == before:
        check(time.monotonic() < deadline, f"{book}: not saved within 30 s of Ctrl+S")
        time.sleep(0.3)


def side_pane_width(shot):
    """How far from the left edge a row low in the window stays light: the side pane's width."""
    y = shot.height * 7 // 8
    return next((x for x in range(4, shot.width) if min(shot.pixel(x, y)) <= 200), shot.width)


def characters_chosen(shot):
    """The story pane's Characters segment (the second) is drawn chosen, darker than the others."""
    return max(shot.pixel(70, 116)) < 200 and min(shot.pixel(30, 116)) > 240


def name_selected(shot):
    """The story pane shows a name field with its text selected (the focused selection's blue)."""
    return sum(1 for y in range(175, 205) for x in range(100, 260)
               if (lambda p: p[2] > 180 and p[0] < 100)(shot.pixel(x, y))) > 500


def add_note_stream(program, window, name):
    """Notes > Edit note attributes... (the last item: Up from the first wraps to it); in the sheet
    the focus is in the list, Tab reaches the add button, Space presses it and the new stream's
    name is edited with its text selected."""
    program.open_menu(window, "alt+t").settled("notes-menu")
    window.xdotool("key", "Up", "Return")
    sheet = program.window("Note Streams")
    sheet.has_focus()
    sheet.screenshot("sheet")
    sheet.xdotool("key", "Tab", "space")
    sheet.xdotool("type", "--delay", 50, "--", name)
    sheet.xdotool("key", "Return")
    sheet.settled("sheet-named")
    sheet.xdotool("key", "Return")
    program.closed("Note Streams")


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
    window.settled("after-sheet")
    # View: Kavrit View, Compact View, Toolbar, Ruler, Bottom Bar, Side Pane, Outline, Index, Story.
    program.open_menu(window, "alt+v")
    window.xdotool("key", *["Down"] * 8, "Return")
    window.screenshot("story-pane", until=lambda s: side_pane_width(s) > 100)
    window.settled("story-pane")
    # The Characters segment beside Points at the pane's top, then the add button at the right end
    # of the pane's bottom bar.
    window.click(75, 122)
    shot = window.screenshot("characters", until=characters_chosen)
    window.click(156, shot.height - 11)
    # The new character's name field has the focus, its text selected, once the row has opened.
    window.screenshot("character-added", until=name_selected)
    window.xdotool("type", "--delay", 50, "--", "Anna")
    window.xdotool("key", "Return")
    window.settled("character-named")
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
