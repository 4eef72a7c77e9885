"""Tags: the Tags & Markers pane of the preferences lists the built-in tag definitions under
"Default Tags" and the user's under "Custom Tags"; its add button makes a definition whose value
field takes the typing, and the value typed with Return is stored in lower case in the support
folder's "Tags/TI-<uuid>.tag/tag.txt" (checked after the window closed). Words typed in the
bookmark popover's tag field, turned into tags by a comma and Return, are the bookmark's tags in
the saved document (kavrit-convert --dump)."""

import atexit
import glob
import os
import shutil
import tempfile
import time

from e2e import Failure, case, check, wait_until

CORPUS = "tools/corpus/kavrit-corpus"
PROGRAM = "app/kavrit/kavrit"
# The "Tags & Markers" pane title of the preferences toolbar, the last, from the window's top-left
# corner.
PREFERENCES_TAGS_AND_MARKERS = (610, 54)
# The add button below the tag list.
TAGS_ADD_BUTTON = (166, 297)
# The tag list: left, top, width, height.
TAGS_LIST = (156, 96, 360, 182)


def pane_shown(window, name, title_x):
    """The preferences' screenshot once the pane of the title is chosen (its title shaded) and the
    window, resized to it, stops changing."""
    window.screenshot(name, until=lambda shot: max(shot.pixel(title_x, 20)) < 235)
    return window.settled(name)


def white_in(shot, box):
    left, top, width, height = box
    return sum(1 for y in range(top, top + height) for x in range(left, left + width) if min(shot.pixel(x, y)) >= 252)


def own_settings():
    home = tempfile.mkdtemp(prefix="kt-")
    atexit.register(shutil.rmtree, home, True)
    return home, {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


@case("tags: a tag added in the Tags & Markers preferences and typed is stored in the support folder")
def tag_added_in_the_preferences(run):
    book = run.path("tags.kavrit")
    run.start(CORPUS, "0", book).expect_exit(0, timeout=120)
    home, env = own_settings()
    program = run.start(PROGRAM, book, env=env)
    window = program.window("tags.kavrit")
    # File > Preferences..., above Quit at the menu's end.
    shown = program.shown_ids()
    window.click(20, 10)
    program.menu(shown)
    window.xdotool("key", "Up", "Up", "Return")
    preferences = program.window("Preferences")
    preferences.screenshot("preferences", until=lambda s: s.ink(0, 0, s.width, 60, threshold=110) > 200)
    preferences.click(*PREFERENCES_TAGS_AND_MARKERS)
    before = pane_shown(preferences, "tags-and-markers", PREFERENCES_TAGS_AND_MARKERS[0])
    preferences.click(*TAGS_ADD_BUTTON)
    # The new definition's value field, white in the grey list, takes the typing once it is open.
    preferences.screenshot("tag-field", until=lambda s: white_in(s, TAGS_LIST) > 2000)
    check(white_in(preferences.settled("tag-field"), TAGS_LIST) > 2000, "the added tag has no value field")
    preferences.type("Plot")
    preferences.key("Return")
    preferences.redrawn("tag-added", before)
    preferences.key("Escape")
    program.closed("Preferences")
    window.key("ctrl+q")
    program.wait()
    stored = glob.glob(os.path.join(home, "d", "*", "Tags", "TI-*.tag", "tag.txt"))
    check(len(stored) == 1, f"{PROGRAM}: the support folder holds {stored}")
    with open(stored[0], encoding="utf-8") as f:
        value = f.read()
    check(value == "plot", f"{stored[0]}: holds {value!r}")


CONVERT = "tools/convert/kavrit-convert"


def dump(run, book):
    convert = run.start(CONVERT, "--dump", book)
    convert.expect_exit(0, timeout=60)
    return convert.stdout


def bookmark_document(run, name):
    """A Kavrit document whose one paragraph starts with the bookmark "intro", made from RTF."""
    rtf = run.path(name + ".rtf")
    with open(rtf, "w") as f:
        f.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 "
                "{\\*\\bkmkstart intro}{\\*\\bkmkend intro}Intro text.\\par}")
    book = run.path(name + ".kavrit")
    run.start(CONVERT, rtf, book).expect_exit(0, timeout=60)
    check('bookmark="intro"' in dump(run, book), f"{CONVERT} --dump {book}: no bookmark")
    return book


def bookmark_mark(shot):
    """The centre of the bookmark's blue mark in the page, or None."""
    xs, ys = [], []
    for y in range(110, shot.height - 40):
        for x in range(30, shot.width - 40):
            r, g, b = shot.pixel(x, y)[:3]
            if b > 180 and r < 120 and g < 190:
                xs.append(x)
                ys.append(y)
    return ((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2) if len(xs) > 4 else None


@case("tags: words typed in the bookmark popover's tag field are the saved bookmark's tags")
def tags_typed_for_a_bookmark(run):
    book = bookmark_document(run, "bookmark")
    _, env = own_settings()
    program = run.start(PROGRAM, book, env=env)
    window = program.window("bookmark.kavrit")
    shot = window.screenshot("opened", until=lambda s: bookmark_mark(s) is not None)
    mark = bookmark_mark(shot)
    check(mark is not None, f"{shot.path}: the bookmark is not drawn")
    shown = program.shown_ids()
    window.click(*mark, repeat=2)
    popover = wait_until(lambda: [w for w, kinds in program.visible_windows() if w.id not in shown and "UTILITY" in kinds],
                         "the bookmark's popover")[0]
    x, y, width, height = popover.geometry()
    left, top, window_width, window_height = window.geometry()
    box = (x - left, y - top, min(width, window_width - x + left), min(height, window_height - y + top))
    # The popover's fields drawn where it is, over the window.
    window.screenshot("popover", until=lambda s: s.ink(*box, threshold=110) > 2000)
    shot = window.settled("popover")
    # The popover takes the keys in its identifier field; Tab goes to the comment, then the tags.
    window.xdotool("key", "Tab", "Tab")
    window.xdotool("type", "--delay", 50, "--", "Plot,")
    window.xdotool("type", "--delay", 50, "--", "twist")

    window.xdotool("key", "Return")
    window.redrawn("tags-typed", shot)
    window.xdotool("key", "Escape")
    program.gone(popover, "the bookmark's popover")
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while 'bookmark="intro" tags="plot twist"' not in dump(run, book):
        if time.monotonic() > deadline:
            raise Failure(f"{CONVERT} --dump {book}: the saved bookmark has not the tags plot and twist")
        time.sleep(0.5)
    window.key("ctrl+q")
    program.expect_exit(0)
