"""The runner's own window (kavrit-testwindow, one line edit): text typed in three scripts comes
back exactly, and the window shows it."""

from e2e import case, check

PROGRAM = "tools/e2e/kavrit-testwindow"
TITLE = "Kavrit Test Window"
ENGLISH = "Hello, world!"
ARABIC = "مرحبا بالعالم"
HEBREW = "שלום עולם"
INSET = 4  # the line edit's frame, left out of the screenshot checks


@case("test window: English, Arabic and Hebrew typed, printed on Ctrl+Q")
def typed_in_three_scripts(run):
    program = run.start(PROGRAM)
    window = program.window(TITLE)
    _, _, width, height = window.geometry()
    inside = dict(left=INSET, top=INSET, width=width - 2 * INSET, height=height - 2 * INSET)

    window.click(width // 2, height // 2)
    empty = window.screenshot("empty")
    window.type(ENGLISH + "?")
    window.key("BackSpace")
    window.type(" " + ARABIC + " ")
    window.type(HEBREW)
    before = empty.ink(**inside)
    # About 1,000 pixels of glyphs; the caret alone is under 20.
    drawn = lambda shot: shot.ink(**inside) > max(300, 4 * before)  # noqa: E731
    typed = window.screenshot("typed", until=drawn)
    window.key("ctrl+q")

    program.expect_exit(0)
    program.expect_stdout(f"{ENGLISH} {ARABIC} {HEBREW}\n")
    check(drawn(typed), f"{typed.path}: {typed.ink(**inside)} pixels of text in the line edit ({before} before "
                        "typing): the text is not drawn")
