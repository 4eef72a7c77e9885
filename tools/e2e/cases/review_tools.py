"""kavrit's review tools in the real window, with own settings:
- the sort dialog: lines "pear", "apple" and "fig" typed over the generated plain document's text,
  Ctrl+A, Review > Sort... (the Review menu's last enabled item but one), Descending (Alt+D) and
  Sort (Return); saved with Ctrl+S, the dump lists pear, fig, apple;
- the hyperlink panel: Insert > Hyperlink... over an empty caret, "example.org/a" typed as the
  address (Alt+A), "b c" as the anchor (Alt+N) and "Example" as the display text (Alt+D), OK
  (Return); saved with Ctrl+S, the dump holds the display text and the plain text with URLs
  "http://example.org/a#b%20c";
- the hyperlink panel under tracked changes: tracking on (Ctrl+Shift+E), Insert > Hyperlink...,
  "example.org" as the address, the display text (Alt+D) replaced by "Site" made bold (Ctrl+A,
  Ctrl+B), OK; saved with Ctrl+S, the dump has "Site" bold and inserted;
- the track-changes strip: Ctrl+Shift+E shows it, "one" typed, its pause button (its first control,
  found as the band of the strip's grey gradient below the ruler) clicked, " two" typed; saved
  with Ctrl+S, the dump has "one" inserted and "two" not."""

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
    home = tempfile.mkdtemp(prefix="kr-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def drawn(shot):
    return any(min(shot.pixel(x, shot.height // 2)) > 200 for x in range(0, shot.width, 4))


def open_book(run, name):
    """A three-page corpus book NAME.kavrit opened in the window with settings of its own, once its
    page shows: the book's path, the program, the window and the first screenshot."""
    book = run.path(f"{name}.kavrit")
    run.start(CORPUS, "3", book).expect_exit(0, timeout=120)
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window(f"{name}.kavrit")
    return book, program, window, window.screenshot(f"{name}-opened", until=drawn)


def saved_dump(run, window, book, wanted):
    """Ctrl+S, then the dump once the file changed (its time or size) and the dump holds every one
    of wanted (or the time is out)."""
    before = (os.path.getmtime(book), os.path.getsize(book))
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while (os.path.getmtime(book), os.path.getsize(book)) == before:
        check(time.monotonic() < deadline, f"{book}: not saved after Ctrl+S")
        time.sleep(0.2)
    while True:
        convert = run.start(CONVERT, "--dump", book)
        convert.expect_exit(0, timeout=60)
        if all(w in convert.stdout for w in wanted) or time.monotonic() > deadline:
            return convert.stdout
        time.sleep(0.3)


@case("kavrit: Review > Sort... sorts three typed paragraphs descending; the saved dump lists pear, fig, apple")
def sort_dialog_descending(run):
    book, program, window, _ = open_book(run, "sort")
    window.key("ctrl+a")
    window.type("pear")
    window.key("Return")
    window.type("apple")
    window.key("Return")
    window.type("fig")
    window.key("ctrl+a")
    shown = program.shown_ids()
    window.key("alt+r")
    program.menu(shown)
    window.xdotool("key", "Up", "Return")
    dialog = program.window("Sort")
    shot = dialog.settled("sort-dialog")
    dialog.key("alt+d")
    dialog.redrawn("sort-dialog-descending", shot)
    dialog.key("Return")
    program.closed("Sort")
    window.settled("sort-sorted")
    text = saved_dump(run, window, book, ("pear", "fig", "apple"))
    window.key("ctrl+q")
    program.stop()
    places = [text.find(word) for word in ("pear", "fig", "apple")]
    check(all(p >= 0 for p in places), f"{book}: the dump lacks a typed word: {places}")
    check(places == sorted(places), f"{book}: the dump lists the words out of order: {places}")


@case("kavrit: Insert > Hyperlink... takes a typed address, anchor and display text; the saved link is http://example.org/a#b%20c")
def hyperlink_panel_inserts(run):
    book, program, window, opened = open_book(run, "link")
    window.key("ctrl+a")
    window.type("Go ")
    inserted = insert_link(program, window, "example.org/a", "Example", anchor="b c")
    # The link is drawn in the link colour (pure blue by default), which nothing else of the window is.
    check(link_blue(opened) == 0 and link_blue(inserted) > 40,
          f"link-inserted: {link_blue(inserted)} link-blue pixels ({link_blue(opened)} before the link)")
    text = saved_dump(run, window, book, ("Example",))
    window.key("ctrl+q")
    program.stop()
    check("Example" in text, f"{book}: the dump lacks the display text")
    plain = run.path("link.txt")
    run.start(CONVERT, book, plain, "--urls").expect_exit(0, timeout=60)
    with open(plain, encoding="utf-8") as f:
        written = f.read()
    check("http://example.org/a#b%20c" in written, f"{plain}: no http://example.org/a#b%20c in {written[:200]!r}")


@case("kavrit: with tracking on, a hyperlink's display text typed and made bold in its panel is saved bold and inserted")
def hyperlink_panel_tracked_bold_text(run):
    book, program, window, _ = open_book(run, "tracked-link")
    window.settled("tracked-link-opened")
    window.key("ctrl+End")
    window.key("ctrl+shift+e")
    window.settled("tracking-on")
    shown = program.shown_ids()
    window.key("alt+i")
    program.menu(shown)
    window.xdotool("key", "h")
    panel = program.window("Hyperlink")
    shot = panel.settled("tracked-link-panel")
    panel.type("example.org")
    panel.key("alt+d")
    panel.key("ctrl+a")
    panel.type("Site")
    panel.key("ctrl+a")
    panel.key("ctrl+b")
    panel.redrawn("tracked-link-panel-filled", shot)
    panel.key("Return")
    program.closed("Hyperlink")
    window.settled("tracked-link-inserted")
    text = saved_dump(run, window, book, ("Site",))
    window.key("ctrl+q")
    program.stop()
    links = [line for line in text.splitlines() if 'shown="Site"' in line]
    check(len(links) == 1, f"{book}: not one link shown as 'Site' in the dump:\n{text[-3000:]}")
    check('shown-runs=["Site" bold=1]' in links[0], f"{book}: the display text is not 'Site' in bold: {links[0]}")
    check("inserted=" in links[0], f"{book}: the link is not saved as inserted: {links[0]}")


def insert_link(program, window, address, text, anchor=None):
    """Insert > Hyperlink... at the caret by its mnemonics: the address, the anchor if given and the
    display text typed into the panel; the window's screenshot once the link is drawn."""
    shown = program.shown_ids()
    window.key("alt+i")
    program.menu(shown)
    window.xdotool("key", "h")
    panel = program.window("Hyperlink")
    shot = panel.settled("link-panel")
    panel.key("alt+a")
    panel.type(address)
    if anchor:
        panel.key("alt+n")
        panel.type(anchor)
    panel.key("alt+d")
    panel.key("ctrl+a")
    panel.type(text)
    panel.redrawn("link-panel-filled", shot)
    panel.key("Return")
    program.closed("Hyperlink")
    return window.settled("link-inserted")


def link_blue(shot):
    """The pixels of a shot near the default link colour."""
    rgb = shot.rgb
    return sum(1 for i in range(0, len(rgb) - 2, 3) if rgb[i] < 70 and rgb[i + 1] < 70 and rgb[i + 2] > 180)


def link_red(shot):
    """The pixels of a shot near the red chosen for links below."""
    rgb = shot.rgb
    return sum(1 for i in range(0, len(rgb) - 2, 3) if rgb[i] > 180 and rgb[i + 1] < 70 and rgb[i + 2] < 70)


@case("kavrit: a hyperlink colour chosen in Preferences (Hyperlinks: Custom, a red) redraws the open document's link in it")
def hyperlink_colour_of_the_preferences(run):
    book, program, window, _ = open_book(run, "red-link")
    window.key("ctrl+a")
    window.type("Go ")
    blue = insert_link(program, window, "example.org", "Example")
    check(link_blue(blue) > 40 and link_red(blue) == 0,
          f"{blue.path}: {link_blue(blue)} blue and {link_red(blue)} red link pixels before the preference")
    # The preferences window from the File menu (Preferences..., above Quit at its end).
    shown = program.shown_ids()
    window.click(20, 10)
    program.new_window(shown, "the File menu")
    window.xdotool("key", "Up", "Up", "Return")
    preferences = program.window("Preferences")
    preferences.settled("preferences")
    # Hyperlinks: by its mnemonic, Custom at the popup's end, then its colour well beside it.
    preferences.key("alt+h")
    preferences.key("End")
    preferences.key("Tab")
    preferences.key("space")
    chooser = program.window("Select Color")
    chooser.settled("colour-chooser")
    chooser.key("alt+h")
    chooser.key("ctrl+a")
    chooser.type("#e00000")
    chooser.key("Return")
    program.closed("Select Color")
    preferences.key("Escape")
    program.closed("Preferences")
    red = window.screenshot("red-link-recoloured", until=lambda shot: link_red(shot) > 40)
    check(link_red(red) > 40 and link_blue(red) == 0,
          f"{red.path}: {link_red(red)} red and {link_blue(red)} blue link pixels after the preference")
    program.stop()


def strip_band(shot):
    """(top, bottom) of the rows drawn in the strip's grey gradient (from 208 down to 185) at the
    window's width at three quarters, where only the strip's background shows."""
    x = shot.width * 3 // 4
    rows = [y for y in range(shot.height) if all(180 <= v <= 212 for v in shot.pixel(x, y)[:3])
            and max(shot.pixel(x, y)[:3]) - min(shot.pixel(x, y)[:3]) < 4]
    runs, start = [], None
    for y in rows:
        if start is None or y != prev + 1:
            if start is not None:
                runs.append((start, prev))
            start = y
        prev = y
    if start is not None:
        runs.append((start, prev))
    runs = [r for r in runs if r[1] - r[0] >= 10]
    return runs[0] if runs else None


@case("kavrit: the track-changes strip's pause stops tracking: 'one' is saved inserted, 'two' typed after it not")
def strip_pause(run):
    book, program, window, before = open_book(run, "strip")
    check(strip_band(before) is None, f"{before.path}: a strip shows before tracking")
    window.key("ctrl+End")
    window.key("ctrl+shift+e")
    window.screenshot("strip-shown", until=lambda s: strip_band(s) is not None)
    # Its pause button is clicked where the strip stays once shown whole.
    shot = window.settled("strip-shown")
    top, bottom = strip_band(shot)
    window.type("one")
    window.click(30, (top + bottom) // 2)
    window.redrawn("strip-paused", shot)
    window.type(" two")
    text = saved_dump(run, window, book, ("one", "two"))
    window.key("ctrl+q")
    program.stop()
    lines = text.splitlines()
    one = [line for line in lines if "one" in line and "inserted=" in line]
    two = [line for line in lines if "two" in line]
    check(one, f"{book}: no run 'one' with inserted= in the dump")
    check(two and not any("inserted=" in line for line in two), f"{book}: 'two' is saved as tracked: {two}")
