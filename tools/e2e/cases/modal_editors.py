"""kavrit's palettes around a modal editor, in the generated document: a word selected, the
palettes' window shows the selection's attributes and the document's auto-title flows; the
character style editor opened with Ctrl+Alt+Shift+T blocks the palettes (the Auto-Title palette
empties); once the editor is closed with Escape the window shows the same again at once, with no
click in the document (with no window manager the document window does not become active again
after a dialog)."""

import atexit
import os
import shutil
import tempfile

from e2e import case, changed_pixels, check

CORPUS = "tools/corpus/kavrit-corpus"
PROGRAM = "app/kavrit/kavrit"
WORD = "Styled"


def own_settings():
    home = tempfile.mkdtemp(prefix="km-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


@case("modal editors: after the character style editor closes, the palettes show the document at once")
def palette_after_a_style_editor(run):
    book = run.path("modal.kavrit")
    run.start(CORPUS, "2", book).expect_exit(0, timeout=120)
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("modal.kavrit")
    window.key("ctrl+Home", "Down", "Home")
    window.type(WORD + " ")
    window.key("Left", "ctrl+shift+Left")
    window.settled("selected")
    heap = program.window_of_kind("UTILITY")
    before = heap.settled("palette with the selection")
    check(before.ink(threshold=110) > 200, f"{before.path}: the palette shows nothing")

    window.key("ctrl+alt+shift+t")
    editor = program.window("Character style: DejaVu Serif Book 11")
    editor.settled("editor")
    blocked = heap.screenshot("palette blocked", until=lambda s: changed_pixels(before, s) > 100)
    check(changed_pixels(before, blocked) > 100, f"{blocked.path}: the palettes show the document while the editor runs")
    editor.key("Escape")
    program.closed("Character style: DejaVu Serif Book 11")

    after = heap.screenshot("palette after the editor", until=lambda s: changed_pixels(before, s) < 30)
    check(changed_pixels(before, after) < 30,
          f"{after.path}: the palettes do not show the document as before the editor "
          f"({changed_pixels(before, after)} pixels differ from {before.path})")
    program.stop()
