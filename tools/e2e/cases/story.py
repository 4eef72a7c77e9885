"""Story points: in a generated document a word double-clicked, Insert > Story Point opens the
story point's popover with its name selected; "Arrival" typed over it and Return close the popover
and rename the story point; View > Story shows the story pane, which lists it. A second story point
is named "Departure" and gets a new character: "Zoe" typed in its characters field shows on
screen before it is a token (the window's pixels change), Return makes the token and asks "Create Zoe?", Return creates her. A third, "Crossing", gets her by completion:
"zo", Down and Return. Ctrl+S saves them, and kavrit-convert --dump prints the runs' story points
(story-point="Arrival", the other two with characters=1)."""

import atexit
import os
import shutil
import tempfile
import time

from e2e import Failure, case, changed_pixels, check, text_lines, wait_until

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


def popovers(program):
    """The program's visible palettes and popovers (its utility windows), by id."""
    return {window.id: window for window, kinds in program.visible_windows() if "UTILITY" in kinds}


def insert_story_point(program, window, line, name):
    """A word of the line double-clicked, then Insert > Story Point by its mnemonic; the window's
    screenshot (NAME.png) once the story point's popover is drawn over it, and the popover."""
    shown = program.shown_ids()
    top, bottom, left, _ = line
    window.click(left + 12, (top + bottom) // 2, repeat=2)
    window.key("alt+i")
    program.menu(shown)
    window.xdotool("key", "p")
    popover = wait_until(lambda: [w for i, w in popovers(program).items() if i not in shown],
                         "the story point's popover")[0]
    x, y, width, height = popover.geometry()
    wx, wy, window_width, window_height = window.geometry()
    box = (x - wx, y - wy, min(width, window_width - x + wx), min(height, window_height - y + wy))
    # The popover's fields drawn where it is, over the window.
    window.screenshot(name, until=lambda shot: shot.ink(*box, threshold=110) > 2000)
    return window.settled(name), popover


def dump_holding(run, book, wanted, timeout=30):
    """The dump of the saved book once it holds every one of wanted, or when the time is out."""
    deadline = time.monotonic() + timeout
    while True:
        text = dump(run, book)
        if all(w in text for w in wanted) or time.monotonic() > deadline:
            return text
        time.sleep(0.3)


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
    shot, popover = insert_story_point(program, window, lines[2], "popover")
    # The popover's name field has the keys with the name selected.
    window.xdotool("type", "--delay", 50, "--", "Arrival")
    window.redrawn("named", shot)
    window.xdotool("key", "Return")
    program.gone(popover, "the story point's popover")
    window.xdotool("key", "Escape")
    # View: Kavrit View, Compact View, Toolbar, Ruler, Bottom Bar, Side Pane, Outline, Index, Story.
    shown = program.shown_ids()
    window.key("alt+v")
    menu = program.menu(shown)
    window.xdotool("key", *["Down"] * 8)
    window.settled("view-menu")
    window.xdotool("key", "Return")
    program.gone(menu, "the View menu")
    shot = window.screenshot("story-pane", until=lambda s: s.ink(10, 170, 150, 30, threshold=110) > 20)
    check(shot.ink(10, 170, 150, 30, threshold=110) > 20, f"{shot.path}: the story pane lists no story point")

    # A new character, made in the popover; then the same character again by completion. Each
    # story point goes on a word of a line well below the ones made before.
    steps = {"Departure": (12, [("type", "Zoe"), ("key", "Return"), ("key", "Return")]),
             "Crossing": (18, [("type", "zo"), ("key", "Down"), ("key", "Return")])}
    for name, (index, keys) in steps.items():
        lines = body_lines(window.settled(f"before-{name.lower()}"))
        check(len(lines) > index, f"{len(lines)} lines of text before {name}")
        shot, popover = insert_story_point(program, window, lines[index], f"{name.lower()}-popover")
        window.xdotool("type", "--delay", 50, "--", name)
        window.xdotool("key", "Tab")
        field = window.redrawn(f"{name.lower()}-characters", shot)
        for kind, what in keys:
            if kind == "type":
                window.xdotool("type", "--delay", 50, "--", what)
            else:
                window.xdotool("key", what)
            # Each key changes the field: letters, a token, the question, the completions.
            shot = window.redrawn(f"{name.lower()}-{what.lower()}", field if what == "Zoe" else shot)
            if what == "Zoe":
                # The letters themselves, far more than the caret's move.
                changed = changed_pixels(field, shot)
                print(f"{shot.path}: {changed} pixels changed by typing Zoe")
                check(changed > 60, f"{shot.path}: typing Zoe changed {changed} pixels of the window")
        window.xdotool("key", "Escape")
        program.gone(popover, "the story point's popover")
    before = (os.path.getmtime(book), os.path.getsize(book))
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while (os.path.getmtime(book), os.path.getsize(book)) == before:
        check(time.monotonic() < deadline, f"{book}: not saved within 30 s of Ctrl+S")
        time.sleep(0.3)
    wanted = ('story-point="Arrival"', 'story-point="Departure" characters=1', 'story-point="Crossing" characters=1')
    text = dump_holding(run, book, wanted)
    points = [line[line.index("story-point="):] for line in text.splitlines() if "story-point=" in line]
    for point in wanted:
        if point not in points:
            raise Failure(f"{CONVERT} --dump {book}: no {point}; story points: {points}")
    window.key("ctrl+q")
    program.expect_exit(0)
