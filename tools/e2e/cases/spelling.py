"""kavrit's spelling under a person's hands: a line of English, Arabic and Hebrew words typed into
an empty document; Find Next Misspelling (Ctrl+;) from the text's start passes over the valid
Arabic and Hebrew words (each checked by its own dictionary) and selects the one misspelled English
word, which the next letters typed replace (the saved file read with kavrit-convert --dump)."""

import atexit
import os
import re
import shutil
import tempfile

from e2e import case, check, wait_until

CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"
DICTIONARIES = "/usr/share/hunspell"
ARABIC = "\u0645\u0631\u062d\u0628\u0627 \u0632\u0631\u0646\u0627 \u0628\u0644\u062f\u0629"
HEBREW = "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd"
LINE = f"Hello {ARABIC} {HEBREW} wrold end"


def dumped_text(run, path):
    """The runs' text of the file's kavrit-convert --dump, escapes decoded; None while it does not read."""
    if not os.path.exists(path):
        return None
    convert = run.start(CONVERT, "--dump", path)
    if convert.wait(60) != 0:
        return None
    runs = re.findall(r'^  run "((?:[^"\\]|\\.)*)"', convert.stdout, re.M)
    return re.sub(r"\\u([0-9a-fA-F]{4})", lambda m: chr(int(m.group(1), 16)), "".join(runs))


@case("spelling: Ctrl+; passes over valid Arabic and Hebrew words typed among English ones and selects the misspelled English word")
def next_misspelling_in_three_scripts(run):
    for name in ("en_US", "ar", "he_IL"):
        check(os.path.exists(os.path.join(DICTIONARIES, name + ".dic")), f"no {name} dictionary in {DICTIONARIES}")
    home = tempfile.mkdtemp(prefix="ks-")
    atexit.register(shutil.rmtree, home, True)
    source = run.path("empty.rtf")
    with open(source, "w") as f:
        f.write("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 \\par}")
    program = run.start(PROGRAM, source,
                        env={"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")})
    window = program.window("empty", timeout=120)
    window.settled("opened")
    window.type(LINE)
    typed = window.settled("typed")
    window.key("ctrl+Home")
    window.key("ctrl+semicolon")
    window.redrawn("misspelling-selected", typed)
    window.type("world")

    window.key("ctrl+s")
    saved = run.path("spelled.kavrit")
    panel = program.window("Save")
    panel.key("ctrl+a")
    panel.type(saved)
    panel.key("Return")
    text = wait_until(lambda: dumped_text(run, saved), f"{CONVERT} --dump {saved}", timeout=60)
    expected = LINE.replace("wrold", "world")
    check(expected in text, f"{saved}: Ctrl+; did not select the misspelled word alone: the text is {text!r}, "
                            f"{expected!r} expected")
    window.key("ctrl+q")
    program.expect_exit(0)
