"""A heading's space before at the top of a page, as kavrit-render prints it: an RTF of two
headings with 24 points before them, each at the top of a page (the second after a page break),
read by kavrit-convert into a package folder; its paragraph keeping the space above at the top
(set in the package's XML) prints both headings 24 points lower than the same document without the
space, and as read from RTF (the space not kept at the top) at the same height (pdftotext -bbox)."""

import re

from e2e import case, check, tool

CONVERT = "tools/convert/kavrit-convert"
RENDER = "tools/render/kavrit-render"
SPACED = "<space-above value='24'/></paragraph-overrides>"
RTF = (r"{\rtf1\ansi{\fonttbl{\f0 DejaVu Serif;}}\f0\fs24"
       r"\pard\sb480\fs40 Heading One\par\pard\fs24 Body text.\page"
       r"\pard\sb480\fs40 Heading Two\par\pard\fs24 More body.\par}")


def heading_tops(run, folder, name):
    """The top of the word "Heading" on each page of the folder's PDF, in points."""
    pdf = run.path(name + ".pdf")
    run.start(RENDER, folder, "--pdf", pdf).expect_exit(0, timeout=120)
    words = tool("pdftotext", "-bbox", pdf, "-", env=run.env)
    return [float(y) for y in re.findall(r'<word xMin="[^"]*" yMin="([^"]*)"[^>]*>Heading</word>', words)]


@case("space before: a heading's space before at the top of the first and a later page, kept where its paragraph "
      "keeps it")
def space_before_at_the_top(run):
    rtf = run.path("headings.rtf")
    with open(rtf, "w", encoding="ascii") as f:
        f.write(RTF)
    folder = run.path("headings.kavrit")
    run.start(CONVERT, rtf, folder, "--folder").expect_exit(0, timeout=60)
    main = folder + "/main.xml"
    with open(main, encoding="utf-8") as f:
        xml = f.read()
    check(xml.count(SPACED) == 1, f"{main}: the headings' space before is not one paragraph override {SPACED!r}")
    variants = {
        "as-read": xml,
        "kept-at-top": xml.replace(SPACED, "<space-above value='24'/><space-above-top value='yes'/>"
                                           "</paragraph-overrides>"),
        "no-space": xml.replace(SPACED, "<space-above value='0'/></paragraph-overrides>"),
    }
    tops = {}
    for name, text in variants.items():
        path = run.path(name + ".kavrit")
        if name != "as-read":
            run.start(CONVERT, folder, path, "--folder").expect_exit(0, timeout=60)
            with open(path + "/main.xml", "w", encoding="utf-8") as f:
                f.write(text)
        else:
            path = folder
        tops[name] = heading_tops(run, path, name)
        check(len(tops[name]) == 2, f"{name}: the two headings not found on their pages: {tops[name]}")
    for page in range(2):
        moved = tops["kept-at-top"][page] - tops["no-space"][page]
        check(abs(moved - 24) < 0.01, f"page {page + 1}: the heading kept at the top moved {moved} points, not 24")
        dropped = tops["as-read"][page] - tops["no-space"][page]
        check(abs(dropped) < 0.01, f"page {page + 1}: the space not kept at the top moved the heading {dropped} points")
