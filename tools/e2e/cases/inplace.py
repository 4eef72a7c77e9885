"""kavrit's in-place editors: a double click on a picture opens its popover, a typed width and
Escape change the picture, Ctrl+S saves it, and kavrit-convert --dump reads the new size."""

import atexit
import os
import shutil
import tempfile
import time

from e2e import Failure, case, check, png, wait_until

CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"

PICTURE = (40, 90, 230)  # the picture's one colour


def own_settings():
    """The preferences and support folder of one user (a short path, as fontconfig wants)."""
    home = tempfile.mkdtemp(prefix="kv-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def dump(run, book):
    convert = run.start(CONVERT, "--dump", book)
    convert.expect_exit(0, timeout=60)
    return convert.stdout


def picture_document(run, name):
    """A Kavrit document of one paragraph holding a picture of 200 x 100 points, made from RTF."""
    rtf = run.path(name + ".rtf")
    data = png(200, 100, PICTURE, pixel_a_point=True).hex()
    with open(rtf, "w") as f:
        f.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 A picture: "
                "{\\*\\shppict{\\pict\\pngblip\\picw200\\pich100\\picwgoal4000\\pichgoal2000 " + data + "}} after it.\\par}")
    book = run.path(name + ".kavrit")
    run.start(CONVERT, rtf, book).expect_exit(0, timeout=60)
    check("object=200x100" in dump(run, book), f"{CONVERT} --dump {book}: no picture of 200 x 100 points")
    return book


def picture_box(shot):
    """(left, top, right, bottom) of the picture's pixels in the screenshot, or None."""
    xs, ys = [], []
    for y in range(0, shot.height, 2):
        for x in range(0, shot.width, 2):
            if all(abs(a - b) <= 12 for a, b in zip(shot.pixel(x, y), PICTURE)):
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if len(xs) > 50 else None


def popovers(program):
    """The program's popovers shown: palettes without a name of their own."""
    return [w for w, kinds in program.visible_windows() if "UTILITY" in kinds and w.name == "kavrit"]


def popover_of(program):
    """The popover, waited for and drawn (its width field selected for the keys)."""
    popover = wait_until(lambda: next(iter(popovers(program)), None), "a popover after a double click on the picture")
    popover.settled("popover")
    return popover


def stamp(path):
    st = os.stat(path)
    return st.st_mtime_ns, st.st_size, st.st_ino


def open_picture_popover(run, name):
    """Opens a document of one picture and double-clicks the picture (its popover opens): the
    document, the program and its window."""
    book = picture_document(run, name)
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window(f"{name}.kavrit")
    shot = window.screenshot("opened", until=lambda s: picture_box(s) is not None)
    box = picture_box(shot)
    check(box is not None, f"{shot.path}: the picture is not drawn")
    left, top, right, bottom = box
    window.click((left + right) // 2, (top + bottom) // 2, repeat=2)
    return book, program, window


@case("kavrit: a double click on a picture, a typed width and Escape resize it, and Ctrl+S saves it")
def picture_resized_in_its_popover(run):
    book, program, window = open_picture_popover(run, "picture")
    # The popover takes the keys: its width field is selected. No focus change before typing, or
    # the popover would close.
    popover = popover_of(program)
    window.xdotool("type", "--delay", 50, "--", "50 pt")
    window.xdotool("key", "Escape")
    # The new size is the picture's as the popover closes.
    program.gone(popover, "the popover")
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while "object=50x25" not in dump(run, book):
        if time.monotonic() > deadline:
            raise Failure(f"{CONVERT} --dump {book}: the saved picture is not 50 x 25 points")
        time.sleep(0.5)
    window.screenshot("resized")
    window.key("ctrl+q")
    program.expect_exit(0)


@case("kavrit: a picture made floating in its popover and dragged with the mouse moves there, drawn whole, and is saved there")
def floating_picture_dragged(run):
    book, program, window = open_picture_popover(run, "dragged")
    popover = popover_of(program)
    shown = popovers(program)
    check(len(shown) == 1, f"{len(shown)} popovers after a double click on the picture")
    popover.click(290, 309)  # Placement: Floating
    # The picture floats, and its popover is made again for a floating picture.
    floating = wait_until(lambda: next((w for w in popovers(program) if w.id != popover.id), None),
                          "the popover of the floating picture")
    window.key("Escape")
    program.gone(floating, "the floating picture's popover")
    window.screenshot("floating", until=lambda s: picture_box(s) is not None)
    # The press below goes where the floating picture is drawn, once it stays.
    shot = window.settled("floating")
    box = picture_box(shot)
    check(box is not None, f"{shot.path}: the floating picture is not drawn")
    left, top, right, bottom = box
    # Pressed on the picture and dragged 120 pixels right and 80 down in steps, as a hand moves.
    x, y = (left + right) // 2, (top + bottom) // 2
    window.focus()
    window.xdotool("mousemove", "--window", window.id, "--sync", x, y)
    window.xdotool("mousedown", 1)
    for step in range(1, 21):
        time.sleep(0.05)  # the hand's pace
        window.xdotool("mousemove", "--window", window.id, "--sync", x + 6 * step, y + 4 * step)
        if step == 10:
            window.screenshot("dragging")
    window.xdotool("mouseup", 1)
    window.screenshot("dragged", until=lambda s: picture_box(s) not in (None, box))
    # Where the drag ends: the picture drawn after the last moves, still.
    moved = window.settled("dragged")
    after = picture_box(moved)
    check(after is not None, f"{moved.path}: the picture is not drawn after the drag")
    check(abs(after[0] - left - 120) <= 12 and abs(after[1] - top - 80) <= 12,
          f"{moved.path}: the picture at {after}, {box} moved by 120, 80 expected")
    # No guide line (blue, thin) left anywhere but at the selected picture and its handles.
    near = (after[0] - 8, after[1] - 8, after[2] + 8, after[3] + 8)
    guide = [(gx, gy) for gy in range(0, moved.height, 2) for gx in range(0, moved.width, 2)
             if not (near[0] <= gx <= near[2] and near[1] <= gy <= near[3])
             and all(abs(a - b) <= 40 for a, b in zip(moved.pixel(gx, gy), (38, 114, 244)))]
    check(len(guide) < 4, f"{moved.path}: guide lines left on the page after the drag: {guide[:5]}")
    saved = stamp(book)
    window.key("ctrl+s")
    # Ctrl+Q after the save, or it would ask first.
    wait_until(lambda: stamp(book) != saved, f"{book} saved after Ctrl+S")
    window.key("ctrl+q")
    program.expect_exit(0)
    again = run.start(PROGRAM, book, env=own_settings())
    reopened = again.window("dragged.kavrit").screenshot("reopened", until=lambda s: picture_box(s) is not None)
    box = picture_box(reopened)
    check(box is not None and abs(box[0] - after[0]) <= 4 and abs(box[1] - after[1]) <= 4,
          f"{reopened.path}: the saved picture at {box}, {after} expected")
    again.window("dragged.kavrit").key("ctrl+q")
    again.expect_exit(0)
