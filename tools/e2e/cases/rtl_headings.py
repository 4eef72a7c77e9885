"""A numbered section heading made right to left in the window: in a generated document whose
headings show their numbers ("1.2 Section ..."), the second section heading is found through the
find strip and Format > Right to Left is chosen; saved, its PDF (kavrit-convert) reads "1.2", the
number as its format writes it, not "2.1"."""

import os
import re

from e2e import case, check, tool, wait_until

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"


@case("rtl headings: a section heading turned right to left keeps its number 1.2 in the PDF")
def section_number_right_to_left(run):
    book = run.path("rtl-heading.kavrit")
    run.start(CORPUS, "6", book, "--references", "--numbered-headings").expect_exit(0, timeout=120)
    name = os.path.basename(book)
    program = run.start(PROGRAM, book)
    window = program.window(name)
    window.settled("opened")
    window.key("ctrl+Home")
    # The second "Section" of the text: the heading numbered 1.2.
    window.key("ctrl+f")
    window.type("Section ")
    window.key("Return", "Return", "Escape")
    window.settled("found")
    menu = program.open_menu(window, "alt+o")
    window.xdotool("key", "r")  # &Right to Left
    program.gone(menu, "the Format menu")
    window.settled("right-to-left")
    window.key("ctrl+s")
    wait_until(lambda: not any(w.name == name + "*" for w, _ in program.visible_windows()), "the document saved")
    pdf = run.path("rtl-heading.pdf")
    run.start(CONVERT, book, pdf).expect_exit(0, timeout=120)
    words = tool("pdftotext", "-layout", pdf, "-", env=run.env)
    headings = re.findall(r"^.*Section .*$", words, re.M)
    check(any(re.search(r"(?<![\d.])1\.2(?![\d.])", line) for line in headings),
          f"{pdf}: no heading reads 1.2; the section headings: {headings[:4]}")
    program.stop()
