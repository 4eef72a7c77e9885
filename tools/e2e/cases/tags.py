"""Tags: the Tags & Markers pane of the preferences lists the built-in tag definitions under
"Default Tags" and the user's under "Custom Tags"; its add button makes a definition whose value
field takes the typing, and the value typed with Return is stored in lower case in the support
folder's "Tags/TI-<uuid>.tag/tag.txt" (checked after the window closed)."""

import atexit
import glob
import os
import shutil
import tempfile
import time

from e2e import case, check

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
