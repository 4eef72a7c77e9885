"""kavrit's review tools in the real window, with own settings:
- the sort dialog: lines "pear", "apple" and "fig" typed over the generated plain document's text,
  Ctrl+A, Review > Sort... (the Review menu's last enabled item but one), Descending (Alt+D) and
  Sort (Return); saved with Ctrl+S, the dump lists pear, fig, apple;
- the hyperlink panel: Insert > Hyperlink... over an empty caret, "example.org/a" typed as the
  address (Alt+A), "b c" as the anchor (Alt+N) and "Example" as the display text (Alt+D), OK
  (Return); saved with Ctrl+S, the dump holds the display text and the plain text with URLs
  "http://example.org/a#b%20c";
- the track-changes strip: Ctrl+Shift+E shows it, "one" typed, its pause button (its first control,
  found as the band of the strip's grey gradient below the ruler) clicked, " two" typed; saved
  with Ctrl+S, the dump has "one" inserted and "two" not."""

import atexit
import os
import shutil
import tempfile
import time

from e2e import case, check, wait_until

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"


def own_settings():
    home = tempfile.mkdtemp(prefix="kr-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def drawn(shot):
    return any(min(shot.pixel(x, shot.height // 2)) > 200 for x in range(0, shot.width, 4))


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


def changed_pixels(before, after, threshold=48):
    """How many pixels differ between two screenshots by more than the threshold in a channel (all
    of them when their sizes differ)."""
    if (before.width, before.height) != (after.width, after.height):
        return after.width * after.height
    a, b = before.rgb, after.rgb
    row = 3 * before.width
    changed = 0
    for start in range(0, len(a), row):
        if a[start:start + row] != b[start:start + row]:
            changed += sum(1 for i in range(start, start + row, 3)
                           if max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2])) > threshold)
    return changed


def redrawn(window, name, before, pixels=30):
    """The window's screenshot once the program has drawn what the last keys or click changed: it
    differs from before in more pixels than a caret's blink, then stops changing."""
    window.screenshot(name, until=lambda shot: changed_pixels(before, shot) > pixels)
    shot = window.settled(name)
    check(changed_pixels(before, shot) > pixels, f"{shot.path}: the window shows nothing new")
    return shot


def shown_ids(program):
    return {window.id for window, _ in program.visible_windows()}


def menu_of(program, before):
    """The menu the program popped up since the windows of before: a menu bar's, which the window
    system sees as a menu or, once the window has been laid out again, as a plain window without a
    title of its own."""
    def menu():
        return [window for window, kinds in program.visible_windows() if window.id not in before and "UTILITY" not in kinds
                and (any(k.endswith("MENU") for k in kinds) or window.name == "kavrit")]
    return wait_until(menu, f"{PROGRAM}: a menu popped up")[0]


@case("kavrit: Review > Sort... sorts three typed paragraphs descending; the saved dump lists pear, fig, apple")
def sort_dialog_descending(run):
    book = run.path("sort.kavrit")
    run.start(CORPUS, "3", book).expect_exit(0, timeout=120)
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("sort.kavrit")
    window.screenshot("sort-opened", until=drawn)
    window.key("ctrl+a")
    window.type("pear")
    window.key("Return")
    window.type("apple")
    window.key("Return")
    window.type("fig")
    window.key("ctrl+a")
    shown = shown_ids(program)
    window.key("alt+r")
    menu_of(program, shown)
    window.xdotool("key", "Up", "Return")
    dialog = program.window("Sort")
    shot = dialog.settled("sort-dialog")
    dialog.key("alt+d")
    redrawn(dialog, "sort-dialog-descending", shot)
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
    book = run.path("link.kavrit")
    run.start(CORPUS, "3", book).expect_exit(0, timeout=120)
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("link.kavrit")
    window.screenshot("link-opened", until=drawn)
    window.key("ctrl+a")
    window.type("Go ")
    # Hyperlink... by its mnemonic.
    shown = shown_ids(program)
    window.key("alt+i")
    menu_of(program, shown)
    window.xdotool("key", "h")
    panel = program.window("Hyperlink")
    shot = panel.settled("link-panel")
    panel.key("alt+a")
    panel.type("example.org/a")
    panel.key("alt+n")
    panel.type("b c")
    panel.key("alt+d")
    panel.key("ctrl+a")
    panel.type("Example")
    redrawn(panel, "link-panel-filled", shot)
    panel.key("Return")
    program.closed("Hyperlink")
    window.settled("link-inserted")
    text = saved_dump(run, window, book, ("Example",))
    window.key("ctrl+q")
    program.stop()
    check("Example" in text, f"{book}: the dump lacks the display text")
    plain = run.path("link.txt")
    run.start(CONVERT, book, plain, "--urls").expect_exit(0, timeout=60)
    with open(plain, encoding="utf-8") as f:
        written = f.read()
    check("http://example.org/a#b%20c" in written, f"{plain}: no http://example.org/a#b%20c in {written[:200]!r}")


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
    book = run.path("strip.kavrit")
    run.start(CORPUS, "3", book).expect_exit(0, timeout=120)
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("strip.kavrit")
    before = window.screenshot("strip-opened", until=drawn)
    check(strip_band(before) is None, f"{before.path}: a strip shows before tracking")
    window.key("ctrl+End")
    window.key("ctrl+shift+e")
    window.screenshot("strip-shown", until=lambda s: strip_band(s) is not None)
    # Its pause button is clicked where the strip stays once shown whole.
    shot = window.settled("strip-shown")
    top, bottom = strip_band(shot)
    window.type("one")
    window.click(30, (top + bottom) // 2)
    redrawn(window, "strip-paused", shot)
    window.type(" two")
    text = saved_dump(run, window, book, ("one", "two"))
    window.key("ctrl+q")
    program.stop()
    lines = text.splitlines()
    one = [line for line in lines if "one" in line and "inserted=" in line]
    two = [line for line in lines if "two" in line]
    check(one, f"{book}: no run 'one' with inserted= in the dump")
    check(two and not any("inserted=" in line for line in two), f"{book}: 'two' is saved as tracked: {two}")
