"""Headings that keep with the next lines, as laid out for print: a generated document of 60 pages
whose heading style keeps each heading with the two lines after it (kavrit-corpus --sections, its
headings numbered) drawn to PDF by kavrit-render; no page's text ends with a heading (its running
header and page number aside). The same check finds a page that does end with one in the
document whose headings keep nothing (no --sections), so it sees the fault it looks for."""

import re

from e2e import case, check, tool

CORPUS = "tools/corpus/kavrit-corpus"
RENDER = "tools/render/kavrit-render"

HEADING = re.compile(r"^\s*\d+(\.\d+)* (Chapter|Section) ")
RUNNING = re.compile(r"^\s*(\d+|Kavrit corpus — page \d+ of \d+)\s*$")


def pages_ending_with_a_heading(run, name, *options):
    book = run.path(name + ".kavrit")
    run.start(CORPUS, "60", book, "--references", "--numbered-headings", *options).expect_exit(0, timeout=180)
    pdf = run.path(name + ".pdf")
    run.start(RENDER, book, "--pdf", pdf).expect_exit(0, timeout=300)
    text = tool("pdftotext", "-layout", pdf, "-", env=run.env)
    ending = []
    for number, page in enumerate(text.split("\f"), 1):
        lines = [line for line in page.splitlines()
                 if line.strip() and not RUNNING.match(line.strip("\u202a\u202b\u202c\u200e\u200f"))]
        if lines and HEADING.match(lines[-1].strip("\u202a\u202b\u202c\u200e\u200f ")):
            ending.append((number, lines[-1].strip()))
    return ending


@case("keep headings: no page of a document whose headings keep with the next lines ends with a heading")
def headings_keep_with_the_next_lines(run):
    kept = pages_ending_with_a_heading(run, "kept", "--sections")
    check(not kept, f"pages ending with a heading that keeps with the next lines: {kept}")
    loose = pages_ending_with_a_heading(run, "loose")
    check(loose, "no page of the document without keep rules ends with a heading: the check sees nothing")
