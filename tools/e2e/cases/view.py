"""kavrit-view on a copy of the generated document: a click at the end of a paragraph's last
line, Hebrew and Arabic words typed there, and only that line changes on the screen; the
paragraph printed on Ctrl+Q ends with the words."""

from e2e import Failure, case, check, text_lines

CORPUS = "tools/corpus/kavrit-corpus"
PROGRAM = "tools/view/kavrit-view"
WORDS = " שלום مرحبا"


def changed_rows(a, b, threshold=48):
    check((a.width, a.height) == (b.width, b.height), "the window changed its size")
    rows = []
    for y in range(a.height):
        row_a = a.rgb[3 * y * a.width:3 * (y + 1) * a.width]
        row_b = b.rgb[3 * y * b.width:3 * (y + 1) * b.width]
        if row_a != row_b and any(abs(p - q) > threshold for p, q in zip(row_a, row_b)):
            rows.append(y)
    return rows


@case("view: Hebrew and Arabic typed at a click change the caret's line and no other")
def typed_at_a_click(run):
    book = run.path("book.kavrit")
    run.start(CORPUS, "3", book).expect_exit(0, timeout=120)
    program = run.start(PROGRAM, book, "--print-paragraph")
    window = program.window("book.kavrit - kavrit-view")
    shown = window.screenshot("opened", until=lambda shot: len(text_lines(shot)) > 20)
    lines = text_lines(shown)
    check(len(lines) > 20, f"{shown.path}: {len(lines)} lines of text shown")
    # Body lines of a justified column start and end at its edges; a paragraph's last line ends
    # short of the right one.
    left = sorted(line[2] for line in lines)[len(lines) // 2]
    right = max(line[3] for line in lines)
    short = [line for line in lines[1:] if abs(line[2] - left) <= 2 and line[3] < right - 200 and line[1] - line[0] < 30]
    check(short, f"{shown.path}: no line ends short of the column's right edge at {right}")
    top, bottom, _, end = short[0]
    window.click(min(end + 60, right - 10), (top + bottom) // 2)
    before = window.screenshot("clicked")
    window.type(WORDS)
    window.screenshot("typing", until=lambda shot: len(changed_rows(before, shot)) > 4)
    after = window.settled("typed")  # the last keys drawn
    rows = changed_rows(before, after)
    check(rows, f"{after.path}: nothing changed after typing")
    band = (top - 8, bottom + 8)
    outside = [y for y in rows if not band[0] <= y <= band[1]]
    check(not outside, f"{after.path}: rows {outside[:5]}... changed outside the caret's line {band}")
    window.key("ctrl+q")
    program.expect_exit(0)
    printed = program.stdout
    if not printed.endswith(WORDS + "\n"):
        raise Failure(f"{PROGRAM}: printed {printed[-80:]!r}, the paragraph should end with {WORDS!r}")
