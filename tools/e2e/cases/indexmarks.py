"""kavrit's index mark popover in the real window: a 10-page document with two indexes and marks of
every scope; the first mark's margin indicator (a grey disc, found by its colour in the screenshot)
clicked, the picker's popover shows the line's marks and a click on its first row opens the mark, the mark's scope set to Paragraph with a count of 2 by keys,
Return and Ctrl+S: kavrit-convert --dump shows that mark with its record, regular type, paragraph
scope and a size of 2."""

import atexit
import os
import re
import shutil
import tempfile
import time

from e2e import case, check, grab, tool, wait_until

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"
MARK = re.compile(r"index-mark=([^:\s]+):(\d+):(\d+):(\d+)")
# From the indicator's centre to the middle of the picker's first row: the 5-point half anchor,
# the gap and arrow, the list's 4-point margin and half a row.
ROW_BELOW_INDICATOR = 31


def screen_shot(run, name):
    """The whole screen as NAME.png: a popover may reach past its window."""
    ppm = run.path(name + ".ppm")
    grab("root", ppm, run.env)
    tool("convert", "ppm:" + ppm, "png:" + run.path(name + ".png"))
    os.remove(ppm)


def own_settings():
    home = tempfile.mkdtemp(prefix="kr-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def marks(run, book):
    dump = run.start(CONVERT, "--dump", book)
    dump.expect_exit(0, timeout=120)
    return MARK.findall(dump.stdout)


def indicator(shot):
    """The centre of the topmost grey disc in the page's left margin (black at half opacity over the
    white page), or None: the margin runs from the page's left edge to the text's, found along the
    window's middle row and by the darkest ink of the page's lines."""
    middle = shot.height // 2
    page_left = next((x for x in range(shot.width // 2) if min(shot.pixel(x, middle)) > 245), None)
    if page_left is None:
        return None
    text_left = min((x for y in range(middle - 200, middle + 200, 4) for x in range(page_left, shot.width // 2)
                     if max(shot.pixel(x, y)) < 60), default=None)
    if text_left is None:
        return None
    page_top = next((y for y in range(shot.height) if min(shot.pixel(page_left + 10, y)) > 245), 0)
    grey = [(x, y) for y in range(page_top + 2, shot.height - 40) for x in range(page_left + 2, text_left - 2)
            if max(shot.pixel(x, y)) - min(shot.pixel(x, y)) < 6 and 118 <= shot.pixel(x, y)[0] <= 137]
    if len(grey) < 3:
        return None
    top = min(y for _, y in grey)
    disc = [(x, y) for x, y in grey if y < top + 8]
    return (round(sum(x for x, _ in disc) / len(disc)), round(sum(y for _, y in disc) / len(disc)))


@case("index records: the first index mark's popover sets its scope to two paragraphs")
def edit_index_mark(run):
    book = run.path("marked.kavrit")
    run.start(CORPUS, "10", book, "--index").expect_exit(0, timeout=120)
    before = marks(run, book)
    check(before, f"{CONVERT} --dump {book}: no index mark")

    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("marked.kavrit")
    shot = window.screenshot("opened", until=lambda s: indicator(s) is not None)
    at = indicator(shot)
    check(at is not None, "no index mark indicator in the window")
    # The press shows the indicator's picker at once: a popover below it listing the line's marks,
    # one row of 25 points each; a click on the first row (after the 0.1 s guard) edits its mark.
    shown_before = {w.id for w, _ in program.visible_windows()}
    window.click(*at)
    picker = wait_until(lambda: next((w for w, kinds in program.visible_windows()
                                      if w.id not in shown_before and "TOOLTIP" not in kinds), None),
                        "a click on the index mark indicator showed no picker")
    picker.settled("picker")
    screen_shot(run, "picker")
    # Straight to the server: focusing the document window first would close the popover. The
    # picker takes no press within 0.1 s of showing: that time must have passed.
    window.xdotool("mousemove", "--window", window.id, "--sync", at[0] + 60, at[1] + ROW_BELOW_INDICATOR)
    time.sleep(0.15)
    window.xdotool("click", 1)
    popover = program.window("Index Mark")
    popover.has_focus()
    popover.screenshot("popover")
    # The popover has the keys (its filter field); a focus change would close it, so the keys go
    # straight to the server. Scope: Paragraph (the next of Word), the count typed over (by the labels' mnemonics), Return
    # closes the popover and applies the mark.
    for keys in (["alt+c", "Down"], ["alt+n", "ctrl+a", "2"]):
        window.xdotool("key", "--delay", 50, "--", *keys)
    popover.settled("edited")
    window.xdotool("key", "Return")
    program.closed("Index Mark")
    window.key("ctrl+s")
    deadline = time.monotonic() + 60
    while True:
        after = marks(run, book)
        if after and after[0] != before[0]:
            break
        check(time.monotonic() < deadline, f"{book}: the first index mark is still {before[0]!r}")
        time.sleep(1)
    record, kind = before[0][0], before[0][1]
    check(after[0] == (record, kind, "1", "2"),
          f"{book}: the first index mark is {after[0]!r}, not {(record, kind, '1', '2')!r}")
    check(after[1:] == before[1:], f"{book}: the other index marks changed")
    window.screenshot("saved")
    window.key("ctrl+q")
    program.expect_exit(0)
