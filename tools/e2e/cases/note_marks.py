"""A note reference drawn as its stream says: in a generated document with notes, the note streams
sheet (Notes > Edit note attributes...) shows the stream of the page's notes, its reference
symbol's Superscript box is ticked and OK applied; the window draws the marks raised and small
(screenshot), and the saved document's PDF (kavrit-convert, pdftohtml -xml) sets every reference
mark in a font of less than two thirds of its text's size, where before the change it set them in
the text's size."""

import os
import re
import time

from e2e import case, check, tool

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"

# In the sheet (its own coordinates): the stream rows, the reference symbol's Superscript box, OK.
REMARKS_ROW = (85, 77)  # the stream of the first page's notes in the corpus of seed 1
REFERENCE_SUPERSCRIPT = (665, 495)
OK_BUTTON = (725, 713)


def reference_marks(run, book, name):
    """(mark, its size, the size of the text before it) for each number set right after a sentence's
    last word on the PDF's first page (the corpus puts its note references there): in the text's own
    element when set in its font, else an element of its own beside it."""
    pdf = run.path(name + ".pdf")
    run.start(CONVERT, book, pdf).expect_exit(0, timeout=120)
    xml = tool("pdftohtml", "-xml", "-i", "-stdout", "-q", "-f", "1", "-l", "1", pdf, env=run.env)
    sizes = {m.group(1): int(m.group(2)) for m in re.finditer(r'<fontspec id="(\d+)" size="(\d+)"', xml)}
    texts = re.findall(r'<text top="(\d+)" left="(\d+)" width="(\d+)" height="\d+" font="(\d+)">([^<]*)</text>', xml)
    marks = []
    for (top, left, width, font, text), following in zip(texts, texts[1:] + [("0", "0", "0", "0", "")]):
        marks += [(mark, sizes[font], sizes[font]) for mark in re.findall(r"[a-z]\.(\d+)(?=\s|$)", text)]
        ntop, nleft, _, nfont, ntext = following
        beside = abs(int(ntop) - int(top)) <= 6 and 0 <= int(nleft) - (int(left) + int(width)) <= 4
        if beside and re.fullmatch(r"\d+", ntext) and text.endswith("."):
            marks.append((ntext, sizes[nfont], sizes[font]))
    return marks


@case("note marks: the reference Superscript ticked in the note streams sheet raises the marks, saved")
def reference_superscript_from_the_sheet(run):
    book = run.path("marks.kavrit")
    run.start(CORPUS, "2", book, "--notes").expect_exit(0, timeout=120)
    before = reference_marks(run, book, "before")
    check(before and all(size * 3 >= text * 2 for _, size, text in before),
          f"{book}: the marks before the change are not set as their text: {before}")
    program = run.start(PROGRAM, book)
    window = program.window("marks.kavrit")
    window.settled("opened")
    program.open_menu(window, "alt+t").settled("notes-menu")
    window.xdotool("key", "Up", "Return")  # Edit note attributes..., the menu's last item
    sheet = program.window("Note Streams")
    sheet.has_focus()
    sheet.settled("sheet")
    sheet.click(*REMARKS_ROW)
    sheet.settled("stream-chosen")
    sheet.click(*REFERENCE_SUPERSCRIPT)
    sheet.settled("superscript-ticked")
    sheet.click(*OK_BUTTON)
    program.closed("Note Streams")
    window.settled("raised")
    stamp = os.stat(book).st_mtime_ns
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while os.stat(book).st_mtime_ns == stamp:
        check(time.monotonic() < deadline, f"{book}: not saved within 30 s of Ctrl+S")
        time.sleep(0.3)
    after = reference_marks(run, book, "after")
    check(len(after) == len(before), f"{book}: {len(before)} marks before, {len(after)} after: {after}")
    check(all(size * 3 < text * 2 for _, size, text in after),
          f"{book}: marks not set smaller than their text after Superscript: {after}")
    program.stop()
