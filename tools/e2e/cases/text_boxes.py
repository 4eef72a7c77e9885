"""Text boxes. Index marks: in a text box from the Insert menu, where no index mark goes (a mark
pasted in is dropped), Insert > New Index Record and Mark is disabled and makes no record; an index
mark that the document's file holds in the box's text is counted with its record (kavrit-convert
--dump of the saved document, its mark moved into the box in the package's XML). Headings and
references moved into a box in the package's XML (the window inserts no reference in a box, and a
pasted one becomes its plain text): a reference to a boxed heading gives the box's page, the boxed
heading keeps its number and a date its year, a reference in a box in the line or beside the lines
shows a main-text heading's number and page, a heading in a floating box on page 3 is numbered
among the sections where that page starts and a reference in that box shows the first section's
number and page (pdftotext of kavrit-convert's PDF), and the outline pane lists the boxed heading
(its lines of text in the pane, as many as before the heading went into the box). Sections keep
their numbers in the PDF when one goes into a box at the start of the next one's paragraph (in a
document without references, which flows once), and when one goes into a box inside a box and the
next into a table cell, in the PDF, in the text export (which leaves out text boxes) and in the
RTF (kavrit-convert)."""

import atexit
import os
import re
import shutil
import tempfile

from e2e import case, check, text_lines, tool, wait_until

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"
MARK = re.compile(r"<index-mark record-id='([^']*)'[^>]*/>")
# A box's white fill, as the program writes a box it inserts.
WHITE = "<fill-type value='solid'/><char-color type='calibrated-white' white='1' alpha='1'/>"


def dump(run, path):
    convert = run.start(CONVERT, "--dump", path)
    convert.expect_exit(0, timeout=60)
    return convert.stdout


def marks_of(text):
    """Each record's key and its mark count, as the dump lists them."""
    return dict(re.findall(r"^  record (\S+) level=\d+ \"[^\"]*\" marks=(\d+)", text, re.M))


def edited_titles(program, book):
    edited = os.path.basename(book) + "*"
    return [w for w, _ in program.visible_windows() if w.name.startswith(edited)]



def generated_folder(run, name):
    """A generated 4-page document with references saved as a folder: the folder, its main.xml and
    that file's text."""
    folder = run.path(name)
    run.start(CORPUS, "4", folder, "--references", "--folder").expect_exit(0, timeout=120)
    main = os.path.join(folder, "main.xml")
    with open(main, encoding="utf-8") as f:
        return folder, main, f.read()

@case("text boxes: New Index Record and Mark is disabled in a box; a mark the file holds in a box counts")
def index_marks_and_text_boxes(run):
    book = run.path("boxed.kavrit")
    run.start(CORPUS, "3", book, "--index").expect_exit(0, timeout=120)
    before = marks_of(dump(run, book))
    check(before, f"{CONVERT} --dump {book}: no index records")
    name = os.path.basename(book)
    program = run.start(PROGRAM, book)
    window = program.window(name)
    shot = window.screenshot("opened", until=lambda s: len(text_lines(s, 110)) > 20)
    top, bottom, left, right = text_lines(shot, 110)[-3]
    window.click((left + right) // 2, (top + bottom) // 2)
    clicked = window.settled("clicked")
    # Insert > Text Box (its mnemonic), the caret in the new box; a word typed and selected.
    menu = program.open_menu(window, "alt+i")
    window.xdotool("key", "b")
    program.gone(menu, "the Insert menu")
    window.redrawn("inserted", clicked, least=100, threshold=0)
    window.type("Quernstone")
    window.key("shift+Home")
    window.settled("selected")
    # New Index Record and Mar&k is disabled here: its key leaves the menu open, Escape closes it.
    menu = program.open_menu(window, "alt+i")
    window.xdotool("key", "k")
    window.settled("menu-after-k")
    check(menu.id in program.shown_ids(), "Insert > New Index Record and Mark ran in a text box")
    window.xdotool("key", "Escape")
    program.gone(menu, "the Insert menu")
    window.key("ctrl+s")
    wait_until(lambda: not edited_titles(program, book), f"{book}: saved after Ctrl+S", timeout=30)
    program.stop()
    text = dump(run, book)
    check(marks_of(text) == before, f"{CONVERT} --dump {book}: the records changed: {marks_of(text)}, {before}")

    # The package as a folder, the first mark of the text moved into the box's text.
    folder = run.path("boxed-folder.kavrit")
    run.start(CONVERT, book, folder, "--folder").expect_exit(0, timeout=60)
    main = os.path.join(folder, "main.xml")
    with open(main, encoding="utf-8") as f:
        xml = f.read()
    mark = MARK.search(xml)
    check(mark, f"{main}: no index mark")
    boxed = "<c style='cs-0'>Quernstone</c>"
    check(xml.count(boxed) == 1, f"{main}: the box's word is not one run {boxed!r}")
    xml = xml[:mark.start()] + xml[mark.end():]
    xml = xml.replace(boxed, "<c style='cs-0'>" + mark.group(0) + "Quernstone</c>")
    with open(main, "w", encoding="utf-8") as f:
        f.write(xml)
    text = dump(run, folder)
    boxes = re.findall(r'^floating page-range=\d+ object=\S+ text="([^"]*)"$', text, re.M)
    check(any(box.startswith("\\uf703Quernstone") for box in boxes),
          f"{CONVERT} --dump {folder}: no box holding the mark and the word: {boxes}")
    check(marks_of(text) == before,
          f"{CONVERT} --dump {folder}: the mark in the box is not counted with record {mark.group(1)}: "
          f"{marks_of(text)}, {before}")


def pdf_pages(run, book, name):
    """The text of each page of the book's PDF."""
    pdf = run.path(name)
    run.start(CONVERT, book, pdf).expect_exit(0, timeout=120)
    return tool("pdftotext", pdf, "-").split("\f")[:-1]


@case("text boxes: a cross reference to a heading moved into a text box gives the box's page in the PDF")
def reference_to_a_heading_in_a_text_box(run):
    folder = run.path("referenced.kavrit")
    run.start(CORPUS, "2", folder, "--references", "--folder").expect_exit(0, timeout=120)
    main = os.path.join(folder, "main.xml")
    with open(main, encoding="utf-8") as f:
        xml = f.read()
    reference = re.search(r"<target-id>([^<]*)</target-id></reference>", xml)
    check(reference, f"{main}: no reference")
    target = reference.group(1)
    heading = re.search(r"<autotitle [^>]*target-id='" + re.escape(target) + r"'>.*?</autotitle>", xml)
    check(heading, f"{main}: no heading {target}")
    # The last heading of the text is on a later page than the referenced one.
    last = list(re.finditer(r"<c style='(cs-\d+)'><autotitle ", xml))[-1]
    check(last.start() > heading.end(), f"{main}: the referenced heading is the last one")
    before = pdf_pages(run, folder, "referenced.pdf")
    shown = [i + 1 for i, page in enumerate(before) if re.search(r"see section \S+ on page 1\b", page)]
    check(shown, f"{CONVERT} {folder}: no reference to page 1: {before[0][:400]!r}")
    later = len(before)
    check(later > 1 and re.search(r"\d\.\d Section", before[-1]), f"{CONVERT} {folder}: no heading on the last page")

    # The referenced heading taken out of its paragraph and put in an inline text box at the start
    # of the last heading's paragraph.
    box = ("<text-box><frame-width value='300'/><frame-height value='60'/><wrap-around-type value='0'/>"
           f"<text><p style='ps-0' dir='ltr'><c style='{last.group(1)}'>{heading.group(0)}</c></p></text>"
           "</text-box>")
    at = last.start() + len(f"<c style='{last.group(1)}'>")
    xml = xml[:heading.start()] + xml[heading.end():at] + box + xml[at:]
    with open(main, "w", encoding="utf-8") as f:
        f.write(xml)
    dumped = dump(run, folder)
    check(re.search(r'object=300x60 text="\\uf6fd', dumped), f"{CONVERT} --dump {folder}: no box holding the heading")

    after = "".join(pdf_pages(run, folder, "boxed.pdf"))
    moved = re.search(r"see section \S+ on page (\d+)", after)
    check(moved, f"{CONVERT} {folder}: no reference text: {after[:400]!r}")
    check(moved.group(1) == str(later),
          f"the reference to the heading in the box shows {moved.group(0)!r}, page {later} expected")


@case("text boxes: a heading in a text box keeps its number in the PDF and a date its year (a box in the line "
      "and one beside the lines); a reference in the box shows the number and page of a heading in the main text")
def heading_and_reference_in_a_text_box(run):
    for wrap, where in (("0", "inline"), ("3", "wrapping")):
        heading_and_reference_in_a_box(run, wrap, where)


def heading_and_reference_in_a_box(run, wrap, where):
    folder, main, xml = generated_folder(run, f"boxed-heading-{where}.kavrit")
    headings = list(re.finditer(r"<autotitle [^>]*target-id='([^']*)'><c style='[^']*'>([^<]*)</c></autotitle>", xml))
    check(len(headings) >= 3, f"{main}: {len(headings)} headings")
    referenced, boxed = headings[-2], headings[-1]
    before = "\n".join(pdf_pages(run, folder, f"before-{where}.pdf"))

    def numbered(text, title):
        """The number the heading of the title shows, from its first two words."""
        words = r"\s+".join(map(re.escape, title.split()[:2]))
        found = re.search(r"(\d+(?:\.\d+)*)\s+" + words, text)
        return found.group(1) if found else None

    boxed_number = numbered(before, boxed.group(2))
    referenced_number = numbered(before, referenced.group(2))
    check(boxed_number and referenced_number, f"{CONVERT} {folder}: no numbered headings: {before[:600]!r}")
    mention = re.compile(r"section\s+" + re.escape(referenced_number) + r"\s+on\s+page\s+(\d+)")
    shown = mention.findall(before)
    check(shown, f"{CONVERT} {folder}: no reference to section {referenced_number}")

    # The last heading put in a text box where it stood, with a reference to the heading before it
    # and the year the document was opened after it in the box.
    reference = ("<reference format='rf-0' unique-id='xr-boxed-1' model-string-length='22'>"
                 f"<target-id>{referenced.group(1)}</target-id></reference>")
    box = (f"<text-box><frame-width value='440'/><frame-height value='120'/>{WHITE}<wrap-around-type value='{wrap}'/>"
           f"<text><p style='ps-0' dir='ltr'><c style='cs-0'>{boxed.group(0)}</c></p>"
           f"<p style='ps-0' dir='ltr'><c style='cs-0'>Boxed see {reference}.</c></p>"
           "<p style='ps-0' dir='ltr'><c style='cs-0'>Opened in <date type='document-opening-date' "
           "format-string='yyyy'/> here</c></p></text></text-box>")
    xml = xml[:boxed.start()] + box + xml[boxed.end():]
    with open(main, "w", encoding="utf-8") as f:
        f.write(xml)
    dumped = dump(run, folder)
    check(re.search(r'object=440x120 text="\\uf6fd', dumped), f"{CONVERT} --dump {folder}: no box holding the heading")

    after = "\n".join(pdf_pages(run, folder, f"after-{where}.pdf"))
    check("<#???#>" not in after, f"{CONVERT} {folder}: a heading shows no number: {after[:600]!r}")
    check(numbered(after, boxed.group(2)) == boxed_number,
          f"the heading in the {where} text box shows {numbered(after, boxed.group(2))!r}, {boxed_number!r} "
          "expected")
    inside = re.search(r"Boxed see (.*?)\.(?:\n|$)", after, re.S)
    check(inside, f"{CONVERT} {folder}: no reference text in the box: {after[-800:]!r}")
    mentions = mention.findall(after)
    check(mention.fullmatch(" ".join(inside.group(1).split())) and mentions == [shown[0]] * (len(shown) + 1),
          f"the reference in the {where} box reads {inside.group(1)!r}, 'section {referenced_number} on page "
          f"{shown[0]}' expected")
    dated = re.search(r"Opened in (.*?) here", after)
    check(dated and re.fullmatch(r"\d{4}", dated.group(1)),
          f"the date in the {where} box reads {dated.group(1) if dated else None!r}, a year expected")


def box_last_heading(folder):
    """The last heading of the package's text put in an inline text box where it stood."""
    main = os.path.join(folder, "main.xml")
    with open(main, encoding="utf-8") as f:
        xml = f.read()
    last = list(re.finditer(r"<autotitle [^>]*>.*?</autotitle>", xml))[-1]
    box = (f"<text-box><frame-width value='440'/><frame-height value='60'/>{WHITE}<wrap-around-type value='0'/>"
           f"<text><p style='ps-0' dir='ltr'><c style='cs-0'>{last.group(0)}</c></p></text></text-box>")
    with open(main, "w", encoding="utf-8") as f:
        f.write(xml[:last.start()] + box + xml[last.end():])


def outline_lines(run, book, name):
    """The bands of text lines the outline side pane shows for the book, opened with settings of
    its own (the pane shown from the bottom bar's side-pane button)."""
    home = tempfile.mkdtemp(prefix="kb-")
    atexit.register(shutil.rmtree, home, True)
    env = {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}
    program = run.start(PROGRAM, book, env=env)
    window = program.window(os.path.basename(book))
    opened = window.screenshot(name + "-opened", until=lambda shot: len(text_lines(shot, 110)) > 20)
    _, _, _, height = window.geometry()
    window.click(15, height - 11)
    shown = window.redrawn(name + "-pane", opened, least=1000, threshold=0)
    program.stop()
    rows, start = [], None
    for y in range(120, height - 60):
        inked = any(max(shown.pixel(x, y)) < 110 for x in range(20, 160, 2))
        if inked and start is None:
            start = y
        elif not inked and start is not None:
            if y - start >= 6:
                rows.append((start, y))
            start = None
    return rows, shown


@case("text boxes: the outline pane lists a heading in a text box as a row of its own")
def outline_lists_a_heading_in_a_text_box(run):
    plain = run.path("outlined.kavrit")
    run.start(CORPUS, "4", plain, "--references", "--folder").expect_exit(0, timeout=120)
    boxed = run.path("outlined-boxed.kavrit")
    shutil.copytree(plain, boxed)
    box_last_heading(boxed)
    check(re.search(r'object=440x60 text="\\uf6fd', dump(run, boxed)), f"{CONVERT} --dump {boxed}: no box")
    before, _ = outline_lines(run, plain, "plain")
    check(len(before) >= 4, f"{len(before)} lines of text in the outline pane of {plain}")
    after, shot = outline_lines(run, boxed, "boxed")
    check(len(after) == len(before),
          f"{shot.path}: {len(after)} lines of text in the outline pane, {len(before)} before the heading went "
          "into a box")


@case("text boxes: a heading moved into a floating text box on page 3 is numbered where that page starts, "
      "among the sections of the main text")
def heading_in_a_floating_text_box(run):
    folder, main, xml = generated_folder(run, "floating-heading.kavrit")
    headings = list(re.finditer(r"<autotitle level='1'[^>]*><c style='[^']*'>([^<]*)</c></autotitle>", xml))
    check(len(headings) >= 3, f"{main}: {len(headings)} sections")
    pages = pdf_pages(run, folder, "floating-before.pdf")
    check(len(pages) >= 3, f"{CONVERT} {folder}: {len(pages)} pages")

    def page_of(text_pages, title):
        """The page (from 1) whose text holds the title's first two words, and the number shown
        before them."""
        words = r"\s+".join(map(re.escape, title.split()[:2]))
        for i, text in enumerate(text_pages):
            found = re.search(r"(\d+)\.(\d+)\s+" + words, text)
            if found:
                return i + 1, int(found.group(2))
        return None, None

    placed = {h.group(1): page_of(pages, h.group(1)) for h in headings}
    check(all(p for p, _ in placed.values()), f"{CONVERT} {folder}: a section is not found: {placed}")
    moved = headings[-1]
    # The sections the floating box on page 3 follows: those on pages 1 and 2 but the moved one.
    before_page = sum(1 for h in headings[:-1] if placed[h.group(1)][0] < 3)
    first = re.search(r"target-id='([^']*)'", headings[0].group(0))
    check(first, f"{main}: the first section has no target")
    reference = ("<reference format='rf-0' unique-id='xr-floating-1' model-string-length='22'>"
                 f"<target-id>{first.group(1)}</target-id></reference>")
    floating = ("<floating-elements><element identification='FE-boxed-heading' index-in-page-range='2' "
                "origin-x='100' origin-y='300'><text-box><frame-width value='300'/><frame-height value='90'/>"
                f"{WHITE}<text><p style='ps-0' dir='ltr'><c style='cs-0'>{moved.group(0)}</c></p>"
                f"<p style='ps-0' dir='ltr'><c style='cs-0'>Boxed see {reference}.</c></p></text>"
                "</text-box></element></floating-elements>")
    xml = xml[:moved.start()] + xml[moved.end():]
    at = xml.index("<page-range ")
    at = xml.index(">", at) + 1
    xml = xml[:at] + floating + xml[at:]
    with open(main, "w", encoding="utf-8") as f:
        f.write(xml)
    dumped = dump(run, folder)
    check(re.search(r'^floating page-range=\d+ object=300x90 text="\\uf6fd', dumped, re.M),
          f"{CONVERT} --dump {folder}: no floating box holding the heading")

    after = pdf_pages(run, folder, "floating-after.pdf")
    check(not any("<#???#>" in page for page in after), f"{CONVERT} {folder}: a heading shows no number")
    page, number = page_of(after, moved.group(1))
    check(page == 3 and number is not None and number > before_page,
          f"the heading in the floating box is section {number} on page {page}, a section after "
          f"{before_page} on page 3 expected")
    first_page, first_number = placed[headings[0].group(1)]
    inside = re.search(r"Boxed see (.*?)\.(?:\s|$)", "\n".join(after), re.S)
    check(inside, f"{CONVERT} {folder}: no reference text in the floating box: {after[2][:800]!r}")
    shown = re.fullmatch(r"section \d+\.(\d+) on page (\d+)", " ".join(inside.group(1).split()))
    check(shown and (int(shown.group(1)), int(shown.group(2))) == (first_number, first_page),
          f"the reference in the floating box reads {inside.group(1)!r}, section .{first_number} on page "
          f"{first_page} expected")
    # Every section numbered once, the box's among them; those of pages 1 and 2 as before.
    numbers = sorted(page_of(after, h.group(1))[1] or 0 for h in headings)
    check(numbers == list(range(1, len(headings) + 1)), f"the sections with the floating box are {numbers}")
    for h in headings[:-1]:
        was_page, was = placed[h.group(1)]
        if was_page < 3:
            now = page_of(after, h.group(1))[1]
            check(now == was, f"section {h.group(1)!r} is {now} with the floating box, {was} before")



@case("text boxes: a section moved into a text box at the start of the next section's paragraph keeps its number, "
      "and so does the next section, in a document that flows once")
def heading_after_a_text_box_in_its_paragraph(run):
    folder, main, xml = generated_folder(run, "box-before-heading.kavrit")
    # Without references the document flows once: the numbers are those of the first flow.
    xml = re.sub(r"<reference [^>]*>.*?</reference>", "", xml)
    with open(main, "w", encoding="utf-8") as f:
        f.write(xml)
    text = "\n".join(pdf_pages(run, folder, "unboxed.pdf"))
    sections = list(re.finditer(r"<c style='(cs-\d+)'>(<autotitle level='1'[^>]*><c style='[^']*'>([^<]*)</c>"
                                r"</autotitle>)", xml))

    def number(shown, title):
        words = r"\s+".join(map(re.escape, title.split()[:2]))
        found = re.search(r"(\d+)\.(\d+)\s+" + words, shown)
        return (int(found.group(1)), int(found.group(2))) if found else None

    pairs = [(a, b) for a, b in zip(sections, sections[1:])
             if number(text, a.group(3)) and number(text, b.group(3)) and
             number(text, b.group(3)) == (number(text, a.group(3))[0], number(text, a.group(3))[1] + 1)]
    check(pairs, f"{CONVERT} {folder}: no two sections of one chapter in a row: {text[:600]!r}")
    moved, next_section = pairs[-1]
    before = number(text, moved.group(3)), number(text, next_section.group(3))

    # The first section put in an inline text box at the start of the next one's paragraph.
    box = ("<text-box><frame-width value='440'/><frame-height value='40'/><wrap-around-type value='0'/>"
           f"{WHITE}<text><p style='ps-0' dir='ltr'><c style='cs-0'>{moved.group(2)}</c></p></text></text-box>")
    at = next_section.start() + len(f"<c style='{next_section.group(1)}'>")
    xml = xml[:moved.start(2)] + xml[moved.end(2):at] + box + xml[at:]
    with open(main, "w", encoding="utf-8") as f:
        f.write(xml)
    check(re.search(r'object=440x40 text="\\uf6fd', dump(run, folder)), f"{CONVERT} --dump {folder}: no box")
    after = "\n".join(pdf_pages(run, folder, "boxed.pdf"))
    now = number(after, moved.group(3)), number(after, next_section.group(3))
    check(now == before, f"the boxed section and the next one are numbered {now}, {before} expected")


@case("text boxes: a section moved into a text box inside a text box and the next one into a table cell keep "
      "their numbers in the PDF, the text export and the RTF, and so does the section after them")
def headings_in_a_nested_box_and_in_a_cell(run):
    folder, main, xml = generated_folder(run, "nested-heading.kavrit")
    text = "\n".join(pdf_pages(run, folder, "unnested.pdf"))
    sections = list(re.finditer(r"<autotitle level='1'[^>]*><c style='[^']*'>([^<]*)</c></autotitle>", xml))

    def number(shown, title):
        words = r"\s+".join(map(re.escape, title.split()[:2]))
        found = re.search(r"(\d+)\.(\d+)\s+" + words, shown)
        return (int(found.group(1)), int(found.group(2))) if found else None

    numbers = [number(text, s.group(1)) for s in sections]
    runs = [i for i in range(len(sections) - 2)
            if numbers[i] and numbers[i + 1] and numbers[i + 2] and
            numbers[i + 1] == (numbers[i][0], numbers[i][1] + 1) and numbers[i + 2] == (numbers[i][0], numbers[i][1] + 2)]
    check(runs, f"{CONVERT} {folder}: no three sections of one chapter in a row: {numbers}")
    first, second, third = sections[runs[-1]], sections[runs[-1] + 1], sections[runs[-1] + 2]
    before = numbers[runs[-1]:runs[-1] + 3]

    # The first in a box in a box, the second in the cell of a one-cell table, each where it stood.
    def inline_box(content, width):
        return (f"<text-box><frame-width value='{width}'/><frame-height value='80'/><wrap-around-type value='0'/>"
                f"{WHITE}<text><p style='ps-0' dir='ltr'><c style='cs-0'>{content}</c></p></text></text-box>")

    nested = inline_box(inline_box(first.group(0), 300), 400)
    table = ("<table><identification value='77'/><direction value='ltr'/><leading-space value='0'/>"
             "<leading-bleed value='0'/><trailing-bleed value='0'/><column-widths><column-width value='400'/>"
             "</column-widths><rows><row-group><row-heights><row-height value='20'/></row-heights><cells><cell>"
             "<grid-rect x='0' y='0' w='1' h='1'/><contents><p style='ps-0' dir='ltr'><c style='cs-0'>"
             f"{second.group(0)}</c></p></contents></cell></cells></row-group></rows></table>")
    xml = xml[:first.start()] + nested + xml[first.end():second.start()] + table + xml[second.end():]
    with open(main, "w", encoding="utf-8") as f:
        f.write(xml)
    dumped = dump(run, folder)
    check(re.search(r'object=400x80 text="\ufffc', dumped), f"{CONVERT} --dump {folder}: no box holding a box")
    after = "\n".join(pdf_pages(run, folder, "nested.pdf"))
    check("<#???#>" not in after, f"{CONVERT} {folder}: a heading shows no number")
    now = [number(after, s.group(1)) for s in (first, second, third)]
    check(now == before, f"the sections in the nested box, the cell and after them are numbered {now}, {before} expected")

    # The exports number them alike: the text export (which leaves out text boxes) shows the
    # cell's section and the one after it, the RTF all three.
    exported = run.path("nested.txt")
    run.start(CONVERT, folder, exported).expect_exit(0, timeout=120)
    with open(exported, encoding="utf-8") as f:
        plain = f.read()
    shown = [number(plain, s.group(1)) for s in (second, third)]
    check(shown == before[1:], f"{exported}: the sections in the cell and after it are numbered {shown}, "
                               f"{before[1:]} expected")
    rtf = run.path("nested.rtf")
    run.start(CONVERT, folder, rtf).expect_exit(0, timeout=120)
    with open(rtf, encoding="latin-1") as f:
        written = re.sub(r"\\[a-z]+-?\d* ?", "", f.read())
    shown = [number(written, s.group(1)) for s in (first, second, third)]
    check(shown == before, f"{rtf}: the three sections are numbered {shown}, {before} expected")
