"""A picture in the text as a person handles it: Insert > Image... with a PNG chosen in its dialog,
a click on the picture (its handles show), a click back in the text (they go, without a scroll
or another edit drawing the page again), and the document saved with Ctrl+S holds the picture
(kavrit-convert --dump)."""

import os
import time

from e2e import case, check, png, wait_until

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"
HANDLE = (38, 114, 244)  # the fill of a selected picture's handles


def red_box(shot):
    """(left, top, right, bottom) of the picture's red pixels, or None."""
    xs, ys = [], []
    for y in range(0, shot.height, 2):
        for x in range(0, shot.width, 2):
            r, g, b = shot.pixel(x, y)
            if r > 200 and g < 60 and b < 60:
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if len(xs) > 100 else None


def handle_pixels(shot):
    return sum(1 for y in range(shot.height) for x in range(shot.width)
               if all(abs(a - b) <= 8 for a, b in zip(shot.pixel(x, y), HANDLE)))


@case("pictures: a picture's handles show once it is clicked and go once the text is clicked; it is saved")
def picture_handles(run):
    picture = run.path("red.png")
    with open(picture, "wb") as f:
        f.write(png(200, 150))
    book = run.path("pictured.kavrit")
    run.start(CORPUS, "1", book).expect_exit(0, timeout=120)
    home = run.path("home")
    program = run.start(PROGRAM, book, env={"XDG_CONFIG_HOME": os.path.join(home, "c"),
                                            "XDG_DATA_HOME": os.path.join(home, "d")})
    window = program.window("pictured.kavrit")
    window.settled("opened")
    window.click(300, 315)
    program.open_menu(window, "alt+i")
    window.xdotool("key", "i")  # &Image...
    dialog = program.window("Insert Image")
    dialog.key("ctrl+a")
    dialog.type(picture)
    dialog.key("Return")
    program.closed("Insert Image")
    inserted = window.settled("inserted")
    box = red_box(inserted)
    check(box is not None, f"{inserted.path}: the picture is not drawn")
    left, top, right, bottom = box
    window.click((left + right) // 2, (top + bottom) // 2)
    selected = window.settled("selected")
    check(handle_pixels(selected) > 20, f"{selected.path}: the clicked picture shows no handles")
    # Back in the text, below the picture.
    window.click(300, bottom + 100)
    left_for_text = window.settled("back-in-the-text")
    check(handle_pixels(left_for_text) == 0, f"{left_for_text.path}: the handles stay on the picture")
    saved = os.path.getmtime(book)
    window.key("ctrl+s")
    wait_until(lambda: os.path.getmtime(book) != saved, f"{book} saved after Ctrl+S")
    time.sleep(0.5)
    convert = run.start(CONVERT, "--dump", book)
    convert.expect_exit(0, timeout=60)
    check(" object=" in convert.stdout, f"{book}: the saved document holds no picture")
    window.key("ctrl+q")
    program.expect_exit(0)
