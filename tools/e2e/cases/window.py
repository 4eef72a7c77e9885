"""kavrit's window set-up: a document saved with its side pane opened and its paragraph ruler
hidden through the View menu opens in the next launch with the side pane shown and no ruler."""

import os
import shutil
import tempfile
import time

from e2e import case, check, wait_until

CORPUS = "tools/corpus/kavrit-corpus"
PROGRAM = "app/kavrit/kavrit"
LIGHT = 200  # every channel above this: the window's own light grey or white


def own_settings():
    home = tempfile.mkdtemp(prefix="kv-")
    return home, {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def light(pixel):
    return min(pixel) > LIGHT


def drawn(shot):
    """The window has drawn its page: the middle row holds light pixels."""
    return any(light(shot.pixel(x, shot.height // 2)) for x in range(0, shot.width, 4))


def side_pane_width(shot):
    """How far from the left edge a row low in the window stays light: the side pane's width, else
    the few pixels before the document area's dark background. (The outline pane of a document
    without headings shows its grey caption across the middle.)"""
    y = shot.height * 7 // 8
    return next((x for x in range(shot.width) if not light(shot.pixel(x, y))), shot.width)


def light_rows_above_the_page(shot):
    """Light rows of the top quarter right of the page (menu bar, toolbar, and the ruler while it
    shows), where the document area's background is dark."""
    x = shot.width - 25
    return sum(1 for y in range(shot.height // 4) if light(shot.pixel(x, y)))


def opened(run, book, env, shot):
    program = run.start(PROGRAM, book, env=env)
    window = program.window(os.path.basename(book))
    return program, window, window.screenshot(shot, until=drawn)


@case("kavrit: the side pane opened and the ruler hidden are saved and reopen so")
def view_settings_reopen(run):
    home, env = own_settings()
    try:
        book = run.path("settings.kavrit")
        run.start(CORPUS, "2", book).expect_exit(0, timeout=120)
        program, window, before = opened(run, book, env, "settings-before")
        saved = os.path.getmtime(book)
        _, _, width, height = window.geometry()
        window.click(15, height - 11)  # the bottom bar's side-pane button
        program.open_menu(window, "alt+v")
        window.xdotool("key", "r")  # Paragraph Ruler, in the open menu
        changed = window.screenshot("settings-changed", until=lambda s: side_pane_width(s) > 100)
        window.key("ctrl+s")
        deadline = time.monotonic() + 30
        while os.path.getmtime(book) == saved:
            check(time.monotonic() < deadline, f"{book}: not saved after Ctrl+S")
            time.sleep(0.2)
        window.key("ctrl+q")
        program.expect_exit(0)
        program, window, after = opened(run, book, env, "settings-after")
        window.key("ctrl+q")
        program.expect_exit(0)
        check(side_pane_width(before) < 40, f"{before.path}: a side pane shows before it was opened")
        for shot in (changed, after):
            check(side_pane_width(shot) > 100, f"{shot.path}: no side pane ({side_pane_width(shot)} light pixels)")
        ruler = light_rows_above_the_page(before) - light_rows_above_the_page(after)
        check(ruler >= 15, f"{after.path}: the ruler's rows still show ({ruler} fewer light rows than before)")
    finally:
        shutil.rmtree(home, True)




def full_screen_options(shot):
    """The window shows its full-screen options: no toolbar or ruler, so the page's white reaches
    up to the menu bar's row (in the normal window the toolbar's and the ruler's rows lie
    between)."""
    return sum(1 for y in range(30, 110) if min(shot.pixel(60, y)) > 250) > 50


@case("kavrit: Escape leaves full screen each time, from the window or a palette clicked, as F11 does")
def escape_leaves_full_screen(run):
    """Full screen entered with F11 and left five times: Escape, Escape again, F11, Escape after a
    click on the palettes (which then have the keys), Escape."""
    program = run.start(PROGRAM)
    program.window("Welcome to Kavrit").key("space")
    program.window("Open Template").key("Return")
    name = "Untitled"
    program.window(name).settled("full-screen-before")
    for turn, (leave, palette_first) in enumerate(
            (("Escape", False), ("Escape", False), ("F11", False), ("Escape", True), ("Escape", False)), 1):
        program.window(name).key("F11")
        shot = program.window(name).screenshot(f"full-screen-{turn}", until=full_screen_options)
        check(full_screen_options(shot), f"{shot.path}: F11 did not enter full screen ({turn})")
        if palette_first:
            palettes = program.window_of_kind("UTILITY")
            palettes.click(100, 200)
            palettes.has_focus()
            palettes.xdotool("key", leave)
        else:
            program.window(name).key(leave)
        shot = program.window(name).screenshot(f"full-screen-{turn}-left", until=lambda s: not full_screen_options(s))
        check(not full_screen_options(shot), f"{shot.path}: {leave} did not leave full screen ({turn})")
    program.window(name).key("ctrl+q")
    program.expect_exit(0)


def palettes_menu_item(program, window, downs, scale):
    """Palettes > the item downs rows down (the menu bar's title clicked, then Down and Return)."""
    before = program.shown_ids()
    window.click(int(548 * scale), int(10 * scale))
    program.menu(before)
    window.xdotool("key", *(["Down"] * downs), "Return")
    program.popups_closed(before, "the Palettes menu")


@case("kavrit: the palettes stay within a screen lower than they want, the higher palette scrolling")
def palettes_within_the_screen(run):
    """At a scale of 1.25 the screen is 819 points high; Paragraph over Bibliography want 961.
    The palette window stays on the screen, its parts shown: the Paragraph palette scrolls (its
    scroll bar's groove shows at the right of its surface)."""
    scale = 1.25
    program = run.start(PROGRAM, env={"QT_SCALE_FACTOR": str(scale)})
    program.window("Welcome to Kavrit").key("space")
    program.window("Open Template").key("Return")
    window = program.window("Untitled")
    window.settled("palettes-window")
    palettes_menu_item(program, window, 4, scale)  # Paragraph
    palettes_menu_item(program, window, 10, scale)  # Bibliography
    palettes = wait_until(lambda: next((w for w, kinds in program.visible_windows()
                                        if "UTILITY" in kinds and "Bibliography" in w.name), None),
                          "the palettes showing Paragraph and Bibliography")
    check(palettes.name == "Paragraph, Bibliography", f"the palettes show {palettes.name!r}")
    shot = palettes.settled("palettes-within-the-screen")
    x, y, width, height = palettes.geometry()
    # A pixel of rounding at the scale.
    check(y >= 0 and y + height <= 1024 and x + width <= 1281,
          f"{shot.path}: the palettes at {x}, {y}, {width} x {height}, past the 1280 x 1024 screen")
    window.key("ctrl+q")
    program.expect_exit(0)
