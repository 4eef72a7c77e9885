"""kavrit's Insert ▸ Auto-title in the real window: a numbered document (kavrit-corpus --references)
opened with settings of its own, Edit title flows... opens the sheet "Auto-Title Setup" on row 0,
"Part " typed into the regular format before its elements, 5 typed into the start index, the
setup saved as "Book" and OK; an autotitle of the first flow
inserted from the same menu at the end, the document saved with Ctrl+S. The saved document's text
starts its first heading with "Part 5" and holds one heading more, and the support folder holds
the factory setups and "Autotitle Setups/Book.asup" with its version-5 value."""

import atexit
import os
import shutil
import tempfile
import time

from e2e import case, check

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"


def own_settings():
    home = tempfile.mkdtemp(prefix="ka-")
    atexit.register(shutil.rmtree, home, True)
    return home, {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def text_export(run, book, name):
    text = run.path(name)
    run.start(CONVERT, book, text).expect_exit(0, timeout=120)
    with open(text, encoding="utf-8") as f:
        return f.read().splitlines()


def autotitle_runs(run, book):
    """The runs of autotitles (their placeholders U+F6FD) in the document's dump."""
    convert = run.start(CONVERT, "--dump", book)
    convert.expect_exit(0, timeout=120)
    return convert.stdout.count('run "\\uf6fd')


def open_autotitle_menu(window):
    # Insert opens on Special Characters; Auto-title follows.
    window.key("alt+i")
    time.sleep(0.5)
    window.key("Down", "Right")
    time.sleep(0.5)


@case("autotitles: Edit title flows... changes the start index, saves the setup as Book; Insert ▸ Auto-title inserts a heading")
def edit_title_flows(run):
    book = run.path("refs.kavrit")
    run.start(CORPUS, "6", book, "--references").expect_exit(0, timeout=120)
    before = text_export(run, book, "before.txt")
    headings_before = autotitle_runs(run, book)
    check(any(line.startswith("1 ") for line in before), f"{book}: no heading numbered 1 in {before[:3]!r}")
    check(headings_before > 0, f"{CONVERT} --dump {book}: no autotitles")

    home, env = own_settings()
    program = run.start(PROGRAM, book, env=env)
    window = program.window("refs.kavrit")
    window.screenshot("opened")
    open_autotitle_menu(window)
    window.screenshot("menu")
    # "Edit title flows..." is the last item.
    window.key("Up", "Return")
    sheet = program.window("Auto-Title Setup")
    sheet.screenshot("sheet")
    # The regular format's field has the focus: "Part " typed before its elements.
    sheet.key("Home")
    sheet.type("Part ")
    sheet.screenshot("format typed")
    # The start index field, right of its caption at the top.
    _, _, width, height = sheet.geometry()
    sheet.click(width - 230, 54)
    sheet.key("ctrl+a")
    sheet.type("5")
    sheet.key("Tab")
    sheet.screenshot("start index")
    sheet.key("alt+s")
    prompt = program.window("Save Setup")
    prompt.key("ctrl+a")
    prompt.type("Book")
    prompt.key("Return")
    time.sleep(1)
    sheet.screenshot("saved")
    # OK, left of Cancel in the bottom right corner.
    sheet.click(width - 139, height - 24)
    time.sleep(1)
    window.screenshot("applied")

    # An autotitle of the first flow at the end of the text.
    window.key("ctrl+End")
    open_autotitle_menu(window)
    window.key("Return")
    time.sleep(1)
    window.screenshot("inserted")
    window.key("ctrl+s")

    deadline = time.monotonic() + 60
    while True:
        after = text_export(run, book, "after.txt")
        if after != before:
            break
        check(time.monotonic() < deadline, f"{book}: the saved document is the one opened")
        time.sleep(1)
    first = next((line for line in after if line.startswith("Part ")), "")
    check(first.startswith("Part 5 "), f"{book}: the first heading is {first!r}, not \"Part 5 ...\"")
    headings_after = autotitle_runs(run, book)
    check(headings_after > headings_before,
          f"{CONVERT} --dump {book}: {headings_after} autotitles, no more than the {headings_before} before")

    factory = os.path.join(home, "d", "Kavrit 4", "Autotitle Setups", "Chapters and Sections.asup")
    check(os.path.isfile(factory), f"{factory}: the factory setups were not added to the empty folder")
    stored = os.path.join(home, "d", "Kavrit 4", "Autotitle Setups", "Book.asup")
    check(os.path.isfile(stored), f"{stored}: not written")
    with open(stored, encoding="utf-8", errors="replace") as f:
        check("TQAutonumberingSetupData:5" in f.read(), f"{stored}: no version-5 value")
