"""kavrit opens an RTF file, a UTF-8 text file, an HTML page and an OPML outline as kavrit-convert
reads them: each is opened in a window of its own, saved through the save panel, and kavrit-convert
--dump of the saved document shows the same text in the same fonts as its dump of the original;
the page keeps its link, list, table and right-to-left paragraph, the outline its headings' text."""

import atexit
import os
import re
import shutil
import tempfile
import time

from e2e import case, check

CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"

RTF = (b"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}{\\f1\\froman DejaVu Serif;}}"
       b"\\f0\\fs24 Plain words {\\b bold words}\\par \\f1\\fs28 A serif line\\par}")
TEXT = "Café, naïve and שלום\nA second line\n".encode("utf-8")

RUN = re.compile(r'^\s*run "(.*)" font="([^"]*)" face="([^"]*)" size=(\S+)')


def own_settings():
    """The preferences and support folder of one user, in a short path (see cases/kavrit.py)."""
    home = tempfile.mkdtemp(prefix="kv-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def dumped(run, path, env):
    convert = run.start(CONVERT, "--dump", path, env=env)
    convert.expect_exit(0, timeout=60)
    return convert.stdout


def runs(text):
    """The text, font, face and size of each run of a dump, the end-of-text character left out."""
    shown = []
    for line in text.splitlines():
        match = RUN.match(line)
        if match and match.group(1) != "\\u0003":
            shown.append(match.groups())
    return shown


def opened_saved_and_dumped(run, name, contents, title):
    """The dump of the document saved from the window, after its runs are checked against the
    dump of the original."""
    env = own_settings()
    original = run.path(name)
    with open(original, "wb") as f:
        f.write(contents)
    expected = runs(dumped(run, original, env))
    check(expected, f"{CONVERT} --dump {original}: no runs")

    program = run.start(PROGRAM, original, env=env)
    window = program.window(title)
    window.screenshot("opened")
    window.key("ctrl+s")
    saved = run.path(title + "-saved.kavrit")
    # The save panel's name field takes the whole path; Return saves.
    panel = program.window("Save")
    panel.key("ctrl+a")
    panel.type(saved)
    panel.key("Return")
    deadline = time.monotonic() + 30
    while True:
        shown = runs(dumped(run, saved, env)) if os.path.exists(saved) else []
        if shown:
            break
        check(time.monotonic() < deadline, f"{saved}: not saved")
        time.sleep(0.5)
    window.key("ctrl+q")
    program.expect_exit(0)
    check(shown == expected,
          f"{saved}: kavrit saved runs {shown!r}, but {CONVERT} --dump {original} shows {expected!r}")
    return dumped(run, saved, env)


@case("kavrit: an RTF file opens with the fonts and text kavrit-convert reads, and saves them")
def rtf_as_the_tool_reads_it(run):
    opened_saved_and_dumped(run, "letter.rtf", RTF, "letter")


@case("kavrit: a UTF-8 text file opens as UTF-8, as kavrit-convert reads it, and saves it")
def utf8_text_as_the_tool_reads_it(run):
    opened_saved_and_dumped(run, "notes.txt", TEXT, "notes")


def source_file(name):
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "..", "..", "testdata", name), "rb") as f:
        return f.read()


@case("kavrit: an HTML page opens with its heading, bold and italic, link, list, table and right-to-left paragraph")
def html_page_as_the_tool_reads_it(run):
    saved = opened_saved_and_dumped(run, "page.html", source_file("html/page.html"), "page")
    for wanted in ['link="https://example.org/x" shown="a link"', 'cells="A1|B1"', 'cells="A2|B2"',
                   'run "\u2022\\u0009First item', 'run "\u25e6\\u0009Inner item']:
        check(wanted in saved, f"saved page: {wanted!r} not in its dump:\n{saved}")
    rtl = [line for line in saved.splitlines() if line.startswith("  run \"\u05e9\u05dc\u05d5\u05dd")]
    check(rtl and "direction=rtl" in rtl[0], f"saved page: the Hebrew paragraph is not right to left:\n{saved}")
    heading = [line for line in saved.splitlines() if line.startswith('  run "Main heading"')]
    check(heading and "bold=1" in heading[0] and "size=24" in heading[0], f"saved page: the heading {heading}")


OPML = (b'<?xml version="1.0" encoding="UTF-8"?><opml version="2.0"><head><title>Plan</title></head><body>'
        b'<outline text="Chapter one" _note="The first words."><outline text="Section A"/></outline>'
        b'<outline text="Chapter two"/></body></opml>')


@case("kavrit: an OPML outline opens with each heading showing its own text")
def opml_headings_show_their_text(run):
    env = own_settings()
    original = run.path("plan.opml")
    with open(original, "wb") as f:
        f.write(OPML)
    program = run.start(PROGRAM, original, env=env)
    window = program.window("plan")
    window.screenshot("opened")
    window.key("ctrl+s")
    saved = run.path("plan-saved.kavrit")
    panel = program.window("Save")
    panel.key("ctrl+a")
    panel.type(saved)
    panel.key("Return")
    deadline = time.monotonic() + 30
    while not os.path.exists(saved):
        check(time.monotonic() < deadline, f"{saved}: not saved")
        time.sleep(0.5)
    # Saved and no longer changed, the window takes the saved document's name (no *): Ctrl+Q then
    # asks nothing.
    program.window(os.path.basename(saved))
    window.key("ctrl+q")
    program.expect_exit(0)
    text = run.path("plan.txt")
    convert = run.start(CONVERT, saved, text, env=env)
    convert.expect_exit(0, timeout=60)
    with open(text, encoding="utf-8") as f:
        lines = f.read().splitlines()
    check(lines == ["1 Chapter one", "The first words.", "1.1 Section A", "2 Chapter two"],
          f"{saved}: the headings read {lines!r}")
