"""kavrit and a long right-to-left paragraph whose levels change all through it: an RTF of one
paragraph of 100,000 characters of Arabic with a left-to-right embedding inside a right-to-left
one every few words opens, shows its last page after Ctrl+End, takes a typed word at the text's end
and saves it (kavrit-convert --dump of the file shows the paragraph right to left, its text and the
word)."""

import atexit
import os
import shutil
import tempfile
import time

from e2e import case, check

CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"

RLE, LRE, PDF = "\u202b", "\u202a", "\u202c"
GROUP = (RLE + "\u0633\u0644\u0627\u0645 " + LRE + "abc (12) " + PDF + "\u0639\u0644 " + PDF)


def rtf_of(text):
    escaped = "".join(c if ord(c) < 128 else "\\u%d?" % ord(c) for c in text)
    return "{\\rtf1\\ansi\\uc1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24\\rtlpar " + escaped + "\\par}"


@case("kavrit: a right-to-left paragraph of 100,000 characters with nested embeddings shows its end and saves a typed word")
def embedded_paragraph(run):
    text = GROUP * (100000 // len(GROUP) + 1)
    source = run.path("embedded.rtf")
    with open(source, "w") as f:
        f.write(rtf_of(text))
    home = tempfile.mkdtemp(prefix="kv-")
    atexit.register(shutil.rmtree, home, True)
    program = run.start(PROGRAM, source,
                        env={"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")})
    window = program.window("embedded", timeout=120)
    window.key("ctrl+End")
    window.type("Done")
    shot = window.screenshot("end-typed", until=lambda s: s.ink(threshold=110) > 300, timeout=120)
    check(shot.ink(threshold=110) > 300, f"{shot.path}: the window shows nothing")

    window.key("ctrl+s")
    saved = run.path("embedded.kavrit")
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
    check("direction=rtl" in dump, f"{saved}: the paragraph is no longer right to left:\n{dump[:400]}")
    check("Done" in dump and "abc (12)" in dump, f"{saved}: the dump lacks the text or the typed word:\n{dump[-400:]}")
    window.key("ctrl+q")
    program.expect_exit(0)
