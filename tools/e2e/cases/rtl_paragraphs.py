"""kavrit and long paragraphs. A right-to-left paragraph whose levels change all through it: an
RTF of one paragraph of 100,000 characters of Arabic with a left-to-right embedding inside a
right-to-left one every few words opens, shows its last page after Ctrl+End, takes a typed word at
the text's end and saves it (kavrit-convert --dump of the file shows the paragraph right to left,
its text and the word). Typing in the middle of long paragraphs: an RTF of a left-to-right
paragraph of Latin words and a right-to-left paragraph of Hebrew words, each about 40 lines,
opens; a word typed twenty lines down into each, a letter at a time, shows where it was typed, and
the saved file holds both words inside their paragraphs and the rest of the text as it was."""

import atexit
import os
import shutil
import tempfile

from e2e import case, check, wait_until

CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"

RLE, LRE, PDF = "\u202b", "\u202a", "\u202c"
GROUP = (RLE + "\u0633\u0644\u0627\u0645 " + LRE + "abc (12) " + PDF + "\u0639\u0644 " + PDF)

LATIN = "alpha beta gamma delta epsilon zeta theta iota kappa lambda omicron sigma upsilon omega "
HEBREW = "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd \u05e1\u05e4\u05e8 \u05de\u05d9\u05dc\u05d4 \u05d0\u05d5\u05e8 "


def escaped(text):
    return "".join(c if ord(c) < 128 else "\\u%d?" % ord(c) for c in text)


def rtf_of(body):
    """An RTF in DejaVu Sans of the body, its paragraphs already marked."""
    return "{\\rtf1\\ansi\\uc1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24" + body + "}"


def open_with_own_settings(run, source, title):
    """The program on the file, with settings of its own, and its window."""
    home = tempfile.mkdtemp(prefix="kv-")
    atexit.register(shutil.rmtree, home, True)
    program = run.start(PROGRAM, source,
                        env={"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")})
    return program, program.window(title, timeout=120)


def dumped(run, path):
    """The file's kavrit-convert --dump, or None when it cannot be read (yet)."""
    if not os.path.exists(path):
        return None
    convert = run.start(CONVERT, "--dump", path)
    return convert.stdout if convert.wait(60) == 0 else None


def save_and_dump(run, program, window, shot_name, name):
    """The window shown (a screenshot), saved with Ctrl+S through the save panel as name, and the
    saved file's kavrit-convert --dump once it reads whole."""
    shot = window.screenshot(shot_name, until=lambda s: s.ink(threshold=110) > 300, timeout=120)
    check(shot.ink(threshold=110) > 300, f"{shot.path}: the window shows nothing")
    window.key("ctrl+s")
    saved = run.path(name)
    panel = program.window("Save")
    panel.key("ctrl+a")
    panel.type(saved)
    panel.key("Return")
    wait_until(lambda: os.path.exists(saved), f"{saved}: saved", timeout=60)
    return saved, wait_until(lambda: dumped(run, saved), f"{CONVERT} --dump {saved}", timeout=60)


@case("kavrit: a right-to-left paragraph of 100,000 characters with nested embeddings shows its end and saves a typed word")
def embedded_paragraph(run):
    text = GROUP * (100000 // len(GROUP) + 1)
    source = run.path("embedded.rtf")
    with open(source, "w") as f:
        f.write(rtf_of("\\rtlpar " + escaped(text) + "\\par"))
    program, window = open_with_own_settings(run, source, "embedded")
    window.key("ctrl+End")
    window.type("Done")
    saved, dump = save_and_dump(run, program, window, "end-typed", "embedded.kavrit")
    check("direction=rtl" in dump, f"{saved}: the paragraph is no longer right to left:\n{dump[:400]}")
    check("Done" in dump and "abc (12)" in dump, f"{saved}: the dump lacks the text or the typed word:\n{dump[-400:]}")
    window.key("ctrl+q")
    program.expect_exit(0)


@case("kavrit: words typed in the middle of a long Latin and a long Hebrew paragraph are saved there")
def typed_in_long_paragraphs(run):
    latin = (LATIN * 40).strip()
    hebrew = (HEBREW * 110).strip()
    source = run.path("long.rtf")
    with open(source, "w") as f:
        f.write(rtf_of("\\ltrpar " + latin + "\\par\\rtlpar " + escaped(hebrew) + "\\par"))
    program, window = open_with_own_settings(run, source, "long")
    window.screenshot("long-opened", until=lambda s: s.ink(threshold=110) > 300, timeout=120)
    opened = window.settled("long-opened")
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
    # Both words drawn where they were typed.
    window.redrawn("long-typed", opened, least=100, threshold=0)
    saved, dump = save_and_dump(run, program, window, "long-typed", "long.kavrit")
    check(dump.count("Inserted") == 1 and dump.count("Typed") == 1, f"{saved}: the typed words are missing:\n{dump[:600]}")
    word = "\u05d0\u05d5\u05e8"
    check(dump.index("alpha") < dump.index("Inserted") < dump.rindex("omega") < dump.index(word),
          f"{saved}: the Latin word is not inside the Latin paragraph")
    check(dump.index(word) < dump.index("Typed") < dump.rindex(word), f"{saved}: the word is not inside the Hebrew paragraph")
    check(dump.count("omega") == 40 and dump.count(word) == 110, f"{saved}: the paragraphs lost words:\n{dump[:600]}")
    check("direction=rtl" in dump, f"{saved}: the Hebrew paragraph is no longer right to left:\n{dump[:600]}")
    window.key("ctrl+q")
    program.expect_exit(0)
