"""The typing benchmark of kavrit, as a person sees it: kavrit-key-latency presses keys with XTest
and times each press to the first changed pixels of the window (XDamage on the root window, each
change confirmed by reading the pixels back). 100 letters of Latin, Arabic and Hebrew, paced at
150 ms and at 40 ms, in the middle of the generated document: page 250 of 500 and page 1,000 of
2,000 (the caret put there with kavrit-edit and saved). Prints p50 and p95 and keeps each key's
time and first changed rectangle in keys-PAGE-SCRIPT-PACE.txt of its folder; asserts nothing. Run
on a build without sanitizers (--build-dir build/run); it runs only when named."""

import atexit
import os
import shutil
import tempfile
import time

from e2e import case, check

CORPUS = "tools/corpus/kavrit-corpus"
EDIT = "tools/edit/kavrit-edit"
LATENCY = "tools/e2e/kavrit-key-latency"
PROGRAM = "app/kavrit/kavrit"
LETTERS = {
    "Latin": "etaoinshrdlucmfwypvbgk" * 5,
    "Arabic": "\u0627\u0644\u0645\u0646\u0648\u064a\u0647\u0631\u062a\u0628\u0633\u0639\u0642\u0641\u062f\u0643" * 7,
    "Hebrew": "\u05d4\u05d5\u05d9\u05dc\u05de\u05e8\u05d1\u05e9\u05ea\u05d0\u05e0\u05e2\u05d3\u05e7\u05db\u05e4" * 7,
}
COUNT = 100
PANE_WIDTH = 168  # the comments pane's pixels at 100 %
# PAGES:PAGE pairs; KAVRIT_TYPING_TIMINGS="20:10" tries the case on a short document.
TIMINGS = [tuple(int(n) for n in pair.split(":"))
           for pair in os.environ.get("KAVRIT_TYPING_TIMINGS", "500:250,2000:1000").split(",")]
# KAVRIT_TYPING_FILE="FILE:PAGE" types at that page of FILE (a DOCX another program saved, say) instead.
TYPING_FILE = os.environ.get("KAVRIT_TYPING_FILE")


def own_settings():
    home = tempfile.mkdtemp(prefix="kv-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def document_at(run, pages, page, source=None):
    """The generated document of that many pages (or source saved as a document), its caret saved
    in the middle of the page."""
    book = run.path(f"book-{pages}.kavrit")
    if not source:
        run.start(CORPUS, str(pages), book).expect_exit(0, timeout=900)
    script = run.path(f"caret-{pages}.txt")
    with open(script, "w") as f:
        f.write(f"click-page {page} 200 420\nsave\n")
    run.start(EDIT, *((source, script, "-o", book) if source else (book, script))).expect_exit(0, timeout=1800)
    return book


@case("kavrit benchmark: typing latency in Latin, Arabic and Hebrew at page 250 of 500 and 1,000 of 2,000",
      benchmark=True)
def typing_latency(run):
    source, _, at = (TYPING_FILE or "").rpartition(":")
    for pages, page in [(os.path.basename(source), int(at))] if TYPING_FILE else TIMINGS:
        book = document_at(run, pages, page, os.path.abspath(source) if TYPING_FILE else None)
        program = run.start(PROGRAM, book, env=own_settings())
        window = program.window(os.path.basename(book), timeout=900)
        # The first letter brings the caret's page into view.
        window.type("a ")
        window.screenshot(f"page-{page}")
        for script, letters in LETTERS.items():
            for pace in (150, 40):
                window.focus()
                latency = run.start(LATENCY, str(window.id), letters[:COUNT] + " ", "--pace", str(pace), "--warmup", "1",
                                    "--each", run.path(f"keys-{page}-{script}-{pace}.txt"))
                latency.expect_exit(0, timeout=120)
                figures = latency.stdout.strip()
                check(figures.startswith("p50 "), f"{LATENCY}: printed {figures!r}")
                print(f"    page {page} of {pages}, {script}, {pace} ms apart: {figures} (ms)")
        window.screenshot(f"typed-{page}")
        program.stop()


def tracked_words_end(shot, left):
    """The point right of the words the reviewer typed (drawn in their colour, a blue) in the
    page's text right of left; None when none show."""
    found = [(x, y) for y in range(0, shot.height, 2) for x in range(left, shot.width, 2)
             if (lambda r, g, b: b > 180 and b - r > 80)(*shot.pixel(x, y))]
    if not found:
        return None
    bottom = max(y for _, y in found)
    row = [x for x, y in found if y > bottom - 12]
    return max(row) + 2, bottom - 5


def coloured(shot, left):
    return sum(1 for y in range(0, shot.height, 2) for x in range(left, shot.width, 2)
               if (lambda p: max(p) - min(p) > 60)(shot.pixel(x, y)))


@case("kavrit benchmark: typing latency at page 250 of 500 with changes tracked and the comments pane open",
      benchmark=True)
def typing_latency_review(run):
    pages, page = TIMINGS[0]
    book = document_at(run, pages, page)
    # Words typed at the caret with changes tracked, saved with the document.
    script = run.path("tracked.txt")
    with open(script, "w") as f:
        f.write("author Reviewer\ntype Tracked words\nsave\n")
    run.start(EDIT, book, script).expect_exit(0, timeout=1800)
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window(os.path.basename(book), timeout=900)
    window.type(" ")
    # A comment from the toolbar (its last item) opens the comments pane; a click right of the
    # tracked words takes the caret back to the text, where the words were typed.
    _, _, width, height = window.geometry()
    window.click(width - 60, 50)
    time.sleep(1)
    window.type("A remark")
    time.sleep(0.5)
    pane = PANE_WIDTH
    shown = window.screenshot(f"review-{page}")
    end = tracked_words_end(shown, pane + 20)
    check(end is not None, f"{shown.path}: the tracked words do not show")
    check(shown.ink(0, 150, pane, height - 200, threshold=80) > 500, f"{shown.path}: no bubbles in the comments pane")
    window.click(*end)
    time.sleep(0.5)
    for pace in (150, 40):
        window.focus()
        latency = run.start(LATENCY, str(window.id), LETTERS["Latin"][:COUNT] + " ", "--pace", str(pace),
                            "--warmup", "1")
        latency.expect_exit(0, timeout=120)
        figures = latency.stdout.strip()
        check(figures.startswith("p50 "), f"{LATENCY}: printed {figures!r}")
        print(f"    page {page} of {pages}, tracked with the comments pane, {pace} ms apart: {figures} (ms)")
    typed = window.screenshot(f"review-typed-{page}")
    check(coloured(typed, pane + 20) > coloured(shown, pane + 20) + 500,
          f"{typed.path}: the typed letters are not drawn as tracked")
    program.stop()
