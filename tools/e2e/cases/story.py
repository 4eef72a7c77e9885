"""Story points: in a generated document a word double-clicked, Insert > Story Point opens the
story point's popover with its name selected; "Arrival" typed over it and Return close the popover
and rename the story point; View > Story shows the story pane, which lists it; Ctrl+S saves it, and
kavrit-convert --dump prints the run's story point as story-point="Arrival"."""

import atexit
import os
import shutil
import tempfile
import time

from e2e import Failure, case, check, text_lines

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"


def own_settings():
    """The preferences and support folder of one user (a short path, as fontconfig wants)."""
    home = tempfile.mkdtemp(prefix="ks-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def dump(run, book):
    convert = run.start(CONVERT, "--dump", book)
    convert.expect_exit(0, timeout=60)
    return convert.stdout


def body_lines(shot):
    """The bands of text rows in the middle of the window, below the toolbar and ruler."""
    lines = text_lines(shot, 110, columns=(shot.width // 8, shot.width * 7 // 8))
    return [line for line in lines if line[0] > 120 and line[1] - line[0] < 30]


@case("story: Insert > Story Point names the point in its popover, View > Story lists it, Ctrl+S saves it")
def story_point_named_in_its_popover(run):
    book = run.path("story.kavrit")
    run.start(CORPUS, "3", book).expect_exit(0, timeout=120)
    check("story-point=" not in dump(run, book), f"{CONVERT} --dump {book}: a story point before any was made")
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("story.kavrit")
    shot = window.screenshot("opened", until=lambda s: len(body_lines(s)) > 10)
    lines = body_lines(shot)
    check(len(lines) > 10, f"{shot.path}: {len(lines)} lines of text")
    top, bottom, left, _ = lines[2]
    # A word of the body selected by a double click.
    window.click(left + 12, (top + bottom) // 2, repeat=2)
    time.sleep(0.6)
    # Insert: Special Characters, Date..., Hyperlink..., Bookmark, Reference... (disabled without
    # targets), Story Point.
    window.key("alt+i")
    time.sleep(0.6)
    window.xdotool("key", *["Down"] * 4)
    time.sleep(0.3)
    window.screenshot("insert-menu")
    window.xdotool("key", "Return")
    time.sleep(1.2)
    window.screenshot("popover")
    # The popover's name field has the keys with the name selected.
    window.xdotool("type", "--delay", 50, "--", "Arrival")
    time.sleep(0.3)
    window.screenshot("named")
    window.xdotool("key", "Return")
    time.sleep(0.6)
    window.xdotool("key", "Escape")
    time.sleep(0.4)
    # View: Kavrit View, Compact View, Toolbar, Ruler, Bottom Bar, Side Pane, Outline, Index, Story.
    window.key("alt+v")
    time.sleep(0.6)
    window.xdotool("key", *["Down"] * 8)
    time.sleep(0.3)
    window.screenshot("view-menu")
    window.xdotool("key", "Return")
    time.sleep(1.5)
    window.screenshot("story-pane")
    before = (os.path.getmtime(book), os.path.getsize(book))
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while (os.path.getmtime(book), os.path.getsize(book)) == before:
        check(time.monotonic() < deadline, f"{book}: not saved within 30 s of Ctrl+S")
        time.sleep(0.3)
    time.sleep(0.3)
    text = dump(run, book)
    if 'story-point="Arrival"' not in text:
        points = [line for line in text.splitlines() if "story-point=" in line]
        raise Failure(f"{CONVERT} --dump {book}: no story point named Arrival; story points: {points[:3]}")
    window.key("ctrl+q")
    program.expect_exit(0)
