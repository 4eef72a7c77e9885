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

from e2e import Failure, case, check

CORPUS = "tools/corpus/kavrit-corpus"
PROGRAM = "app/kavrit/kavrit"
# The "Tags & Markers" pane title of the preferences toolbar, the last, from the window's top-left
# corner.
PREFERENCES_TAGS_AND_MARKERS = (610, 54)
# The add button below the tag list.
TAGS_ADD_BUTTON = (166, 297)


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
    window.click(20, 10)
    time.sleep(0.6)
    window.xdotool("key", "Up", "Up", "Return")
    preferences = program.window("Preferences")
    preferences.screenshot("preferences", until=lambda s: s.ink(0, 0, s.width, 60, threshold=110) > 200)
    preferences.click(*PREFERENCES_TAGS_AND_MARKERS)
    time.sleep(1)
    preferences.screenshot("tags-and-markers")
    preferences.click(*TAGS_ADD_BUTTON)
    time.sleep(0.8)
    preferences.type("Plot")
    preferences.key("Return")
    time.sleep(0.5)
    preferences.screenshot("tag-added")
    preferences.key("Escape")
    time.sleep(0.5)
    window.key("ctrl+q")
    program.stop()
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
    window.click(*mark, repeat=2)
    time.sleep(1)
    window.screenshot("popover")
    # The popover takes the keys in its identifier field; Tab goes to the comment, then the tags.
    window.xdotool("key", "Tab", "Tab")
    time.sleep(0.3)
    window.xdotool("type", "--delay", 50, "--", "Plot,")
    time.sleep(0.3)
    window.xdotool("type", "--delay", 50, "--", "twist")

    window.xdotool("key", "Return")
    time.sleep(0.3)
    window.screenshot("tags-typed")
    window.xdotool("key", "Escape")
    time.sleep(0.5)
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while 'bookmark="intro" tags="plot twist"' not in dump(run, book):
        if time.monotonic() > deadline:
            raise Failure(f"{CONVERT} --dump {book}: the saved bookmark has not the tags plot and twist")
        time.sleep(0.5)
    window.key("ctrl+q")
    program.expect_exit(0)
