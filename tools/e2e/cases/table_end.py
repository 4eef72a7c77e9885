"""What a person inserts at the end of a document whose text ends in a table (an RTF whose last
rows are its last text), after Ctrl+End: Insert > Image... with a PNG chosen in its dialog, typed
words, and pasted words each land in a paragraph of their own after the table, in the saved
document (kavrit-convert --dump: the table's rows, then a paragraph break, then what was
inserted)."""

import os
import re

from e2e import case, check, png, wait_until

CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"

# A paragraph, then a table of two rows of two cells: the table's last row is the text's last.
RTF = (b"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 A paragraph before the table.\\par"
       b"\\trowd\\cellx2000\\cellx4000\\intbl One\\cell Two\\cell\\row"
       b"\\trowd\\cellx2000\\cellx4000\\intbl Three\\cell Four\\cell\\row}")


def dump(run, book):
    convert = run.start(CONVERT, "--dump", book)
    convert.expect_exit(0, timeout=60)
    return convert.stdout


def runs(text):
    """The text of every run of the dump, in order, joined."""
    return "".join(re.findall(r'^\s+run "((?:[^"\\]|\\.)*)"', text, re.M))


def opened_at_the_end(run, name):
    source = run.path(name + ".rtf")
    with open(source, "wb") as f:
        f.write(RTF)
    program = run.start(PROGRAM, source)
    window = program.window(name)
    window.settled("opened")
    window.key("ctrl+End")
    return program, window


def saved_as(run, program, window, name):
    """The document saved through Save As into the case's folder, and its dump."""
    book = run.path(name + ".kavrit")
    window.key("ctrl+shift+s")
    panel = wait_until(lambda: next((w for w, kinds in program.visible_windows()
                                     if "DIALOG" in kinds), None), "the Save panel")
    panel.settled("save-panel")
    panel.key("ctrl+a")
    panel.type(book)
    panel.key("Return")
    wait_until(lambda: os.path.exists(book) and os.path.getsize(book) > 0, f"{book} written")
    return dump(run, book)


def after_the_table(text, inserted):
    """The dump's text holds the table's two rows, then a paragraph break, then what was inserted."""
    joined = runs(text)
    check("\\uf400\\uf400\\u000d" + inserted in joined,
          f"no paragraph after the table holding {inserted!r}; the runs: {joined!r}")


@case("table at the end: Insert > Image... after Ctrl+End puts the picture in a paragraph after the table")
def image_after_a_final_table(run):
    picture = run.path("red.png")
    with open(picture, "wb") as f:
        f.write(png(60, 40))
    program, window = opened_at_the_end(run, "image-end")
    menu = program.open_menu(window, "alt+i")
    before = program.shown_ids()
    window.xdotool("key", "i")  # &Image...
    dialog = program.window("Insert Image")
    dialog.settled("image-dialog")
    dialog.key("ctrl+a")
    dialog.type(picture)
    dialog.key("Return")
    program.closed("Insert Image")
    window.settled("image-inserted")
    after_the_table(saved_as(run, program, window, "image-end"), "\ufffc")  # the picture's character
    program.stop()


@case("table at the end: words typed after Ctrl+End, and words pasted there, stand in a paragraph after the table")
def typing_after_a_final_table(run):
    program, window = opened_at_the_end(run, "typed-end")
    window.type("Typed after")
    window.settled("typed")
    after_the_table(saved_as(run, program, window, "typed-end"), "Typed after")
    program.stop()

    clip = run.path("clip.txt")
    with open(clip, "w", encoding="utf-8") as f:
        f.write("Pasted after")
    program, window = opened_at_the_end(run, "pasted-end")
    run.offer_clipboard(clip, "text/plain")
    window.key("ctrl+v")
    window.settled("pasted")
    after_the_table(saved_as(run, program, window, "pasted-end"), "Pasted after")
    program.stop()
