"""Every popup of every document window draws its items: the File menu, File > New from
Template's submenu and Review > Go to Page's panel, each opened from the first document window,
from a second one (Ctrl+N, over the first) and from the second after full screen was entered and
left (F11, F11). The popup's picture has the ink of its items, and its keys still close it
(Escape the menus, Return the panel)."""

import time

from e2e import case, check, wait_until

PROGRAM = "app/kavrit/kavrit"
# The items of the smallest popup (the panel's caption, field and buttons) are about 1300
# pixels of ink; a popup drawn black or blank has none.
INK = 600


def new_document(program, opened_from):
    """Welcome > New (or Ctrl+N in a document window), the Open Template window's default
    template opened with Return."""
    if opened_from is None:
        program.window("Welcome to Kavrit").key("space")
    else:
        opened_from.key("ctrl+n")
    program.window("Open Template").key("Return")


def first_window(program):
    new_document(program, None)
    return program.window("Untitled")


def second_window(program):
    first = first_window(program)
    first.settled("first")
    new_document(program, first)
    return program.window("Untitled 2")


def second_window_after_full_screen(program):
    window = second_window(program)
    window.settled("second")
    for _ in range(2):
        window.key("F11")
        time.sleep(1.5)
    return program.window("Untitled 2")


def menus(program):
    """The program's open menus (its visible windows of its own name), left to right."""
    shown = [window for window, _ in program.visible_windows() if window.name == "kavrit"]
    return sorted(shown, key=lambda window: window.geometry()[0])


def file_menu(program, window):
    window.click(20, 10)
    return wait_until(lambda: (menus(program) or [None])[-1], "the File menu showing"), ("Escape",)


def template_submenu(program, window):
    """File > New from Template, the menu's first item, opened with Down and Right."""
    window.click(20, 10)
    wait_until(lambda: menus(program), "the File menu showing")
    window.xdotool("key", "Down", "Right")
    return wait_until(lambda: len(menus(program)) == 2 and menus(program)[-1],
                      "the New from Template submenu showing"), ("Escape", "Escape")


def go_to_page_panel(program, window):
    """Review > Go to Page..., the menu's first item."""
    window.key("alt+r")
    wait_until(lambda: menus(program), "the Review menu showing")
    window.xdotool("key", "Return")
    return program.window("Go to Page"), ("Return",)


STATES = (("the first window", first_window), ("a second window", second_window),
          ("a second window after full screen", second_window_after_full_screen))
POPUPS = (("the File menu", file_menu), ("New from Template's submenu", template_submenu),
          ("the Go to Page panel", go_to_page_panel))


def register(state_name, open_window, popup_name, open_popup):
    @case(f"menus: {popup_name} of {state_name} draws its items")
    def popup_drawn(run):
        program = run.start(PROGRAM)  # the run gives the case preferences of its own
        window = open_window(program)
        window.settled("window")
        popup, closing = open_popup(program, window)
        shot = popup.screenshot("popup", until=lambda s: s.ink() > INK, timeout=10)
        check(shot.ink() > INK, f"{shot.path}: {shot.ink()} pixels of ink, the popup's items are not drawn")
        window.xdotool("key", *closing)
        wait_until(lambda: not menus(program) and all(w.name != "Go to Page" for w, _ in program.visible_windows()),
                   "the popup closing")
        window.key("ctrl+q")
        program.expect_exit(0)


for state in STATES:
    for popup in POPUPS:
        register(*state, *popup)
