"""kavrit's Bibliography ▸ Convert Text to Citations... in the real window: in an empty document a
sentence with two citations in braces is typed, the command run and its delimiter dialog taken
with Return, the document saved with Ctrl+S; the saved document (kavrit-convert --dump) holds the
two citations and no brace."""

import atexit
import os
import re
import shutil
import tempfile
import time

from e2e import case, check

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"
TYPED = "See {Smith 2000} and {Jones 1999}."


def own_settings():
    home = tempfile.mkdtemp(prefix="kb-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def citations_drawn(shot):
    """The window shows a citation: the page has the pixels of a citation's highlight."""
    return sum(1 for y in range(150, shot.height // 2) for x in range(90, shot.width - 100)
               if all(abs(a - b) <= 12 for a, b in zip(shot.pixel(x, y), (179, 213, 237)))) > 100


def dump(run, book):
    convert = run.start(CONVERT, "--dump", book)
    convert.expect_exit(0, timeout=60)
    return convert.stdout


@case("citations: Convert Text to Citations... makes citations of the text typed in braces")
def convert_text_to_citations(run):
    book = run.path("cited.kavrit")
    run.start(CORPUS, "0", book).expect_exit(0, timeout=120)
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("cited.kavrit")
    window.screenshot("opened")
    window.type(TYPED)
    # Convert Text to Citations..., the second item that can be chosen without a reference manager
    # (after Enter Citation Manually...); Return takes the braces.
    program.open_menu(window, "alt+b")
    window.key("Down", "Return")
    dialog = program.window("Text to Citations")
    dialog.key("Return")
    program.closed("Text to Citations")
    window.screenshot("converted", until=citations_drawn)
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while "citation=" not in (text := dump(run, book)):
        check(time.monotonic() < deadline, f"{CONVERT} --dump {book}: the saved document holds no citation")
        time.sleep(0.5)
    cited = re.findall(r'citation="([^"]*)"', text)
    check(cited == ["Smith 2000", "Jones 1999"], f"{CONVERT} --dump {book}: citations {cited}")
    runs = "".join(re.findall(r'^  run "([^"]*)"', text, re.M))
    check("{" not in runs and "}" not in runs, f"{CONVERT} --dump {book}: braces left in the text {runs!r}")
    check("See " in runs and " and " in runs, f"{CONVERT} --dump {book}: the typed words lost: {runs!r}")
    window.key("ctrl+q")
    program.expect_exit(0)
