"""kavrit's Open dialog as a person uses it: Ctrl+O from the welcome window shows the dialog; in the
folder typed into it the list (screenshot folder-listed, under the first filter, every readable
file) shows an RTF file, and the RTF's name typed opens it in a window of its own, its text drawn.
The filters themselves are checked by the shell's tests."""

import atexit
import os
import shutil
import tempfile

from e2e import case, check

PROGRAM = "app/kavrit/kavrit"
WELCOME = "Welcome to Kavrit"
RTF = (b"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}"
       b"\\f0\\fs48 Opened through the dialog\\par}")


@case("open dialog: Ctrl+O lists an RTF file and opens it")
def open_an_rtf_through_the_dialog(run):
    home = tempfile.mkdtemp(prefix="ko-")
    atexit.register(shutil.rmtree, home, True)
    folder = run.path("documents")
    os.makedirs(folder, exist_ok=True)
    letter = os.path.join(folder, "letter.rtf")
    with open(letter, "wb") as f:
        f.write(RTF)
    program = run.start(PROGRAM, env={"XDG_CONFIG_HOME": os.path.join(home, "c"),
                                      "XDG_DATA_HOME": os.path.join(home, "d")})
    welcome = program.window(WELCOME)
    welcome.key("ctrl+o")
    dialog = program.window("Open")
    dialog.type(folder + "/")
    dialog.key("Return")
    dialog.settled("folder-listed")
    dialog.type("letter.rtf")
    dialog.key("Return")
    window = program.window("letter", timeout=120)
    shot = window.screenshot("opened", until=lambda s: s.ink(threshold=110) > 300, timeout=120)
    check(shot.ink(threshold=110) > 300, f"{shot.path}: the opened RTF shows no text")
    window.key("ctrl+q")
    program.expect_exit(0)
