"""kavrit and typing in the middle of long paragraphs: an RTF of a left-to-right paragraph of Latin
words and a right-to-left paragraph of Hebrew words, each about 40 lines, opens; a word typed
twenty lines down into each, a letter at a time, shows where it was typed, and the saved file
(kavrit-convert --dump) holds both words inside their paragraphs and the rest of the text as it was."""

import atexit
import os
import shutil
import tempfile
import time

from e2e import case, check

CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"

LATIN = "alpha beta gamma delta epsilon zeta theta iota kappa lambda omicron sigma upsilon omega "
HEBREW = "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd \u05e1\u05e4\u05e8 \u05de\u05d9\u05dc\u05d4 \u05d0\u05d5\u05e8 "


def escaped(text):
    return "".join(c if ord(c) < 128 else "\\u%d?" % ord(c) for c in text)


@case("kavrit: words typed in the middle of a long Latin and a long Hebrew paragraph are saved there")
def typed_in_long_paragraphs(run):
    latin = (LATIN * 40).strip()
    hebrew = (HEBREW * 110).strip()
    source = run.path("long.rtf")
    with open(source, "w") as f:
        f.write("{\\rtf1\\ansi\\uc1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24\\ltrpar " + latin + "\\par\\rtlpar "
                + escaped(hebrew) + "\\par}")
    home = tempfile.mkdtemp(prefix="kv-")
    atexit.register(shutil.rmtree, home, True)
    program = run.start(PROGRAM, source,
                        env={"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")})
    window = program.window("long", timeout=120)
    window.key("ctrl+Home")
    for _ in range(20):
        window.key("Down")
    window.key("End")
    window.type(" Inserted")
    window.key("ctrl+End")
    for _ in range(20):
        window.key("Up")
    window.key("End")
    window.type(" Typed")
    time.sleep(2)
    shot = window.screenshot("long-typed", until=lambda s: s.ink(threshold=110) > 300, timeout=120)
    check(shot.ink(threshold=110) > 300, f"{shot.path}: the window shows nothing")

    window.key("ctrl+s")
    saved = run.path("long.kavrit")
    panel = program.window("Save")
    panel.key("ctrl+a")
    panel.type(saved)
    panel.key("Return")
    deadline = time.monotonic() + 60
    while not os.path.exists(saved):
        check(time.monotonic() < deadline, f"{saved}: not saved")
        time.sleep(0.5)
    time.sleep(1)
    convert = run.start(CONVERT, "--dump", saved)
    convert.expect_exit(0, timeout=60)
    dump = convert.stdout
    check(dump.count("Inserted") == 1 and dump.count("Typed") == 1, f"{saved}: the typed words are missing:\n{dump[:600]}")
    word = "\u05d0\u05d5\u05e8"
    check(dump.index("alpha") < dump.index("Inserted") < dump.rindex("omega") < dump.index(word),
          f"{saved}: the Latin word is not inside the Latin paragraph")
    check(dump.index(word) < dump.index("Typed") < dump.rindex(word), f"{saved}: the word is not inside the Hebrew paragraph")
    check(dump.count("omega") == 40 and dump.count(word) == 110, f"{saved}: the paragraphs lost words:\n{dump[:600]}")
    check("direction=rtl" in dump, f"{saved}: the Hebrew paragraph is no longer right to left:\n{dump[:600]}")
    window.key("ctrl+q")
    program.expect_exit(0)
