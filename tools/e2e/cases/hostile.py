"""kavrit among hostile and careless files: in one session with two good documents open, File >
Open is given a truncated package, one whose entries climb out of its folder, a billion laughs,
elements nested a million deep, a main file of the wrong types, a package without its main text
and a pipe named as RTF; each is named in an alert with its reason, the program stays up, the
second document is left as it was and the first takes typed words and saves them (kavrit-convert
--dump of the file shows them)."""

import atexit
import io
import os
import shutil
import tempfile
import time
import zipfile

from e2e import case, check

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"
ARCHIVE = "<archive creator='com.wuntar.kavrit' writer-version='20' compatibility-version='18'>"


def own_settings():
    """The preferences and support folder of one user, in a short path (see cases/kavrit.py)."""
    home = tempfile.mkdtemp(prefix="kv-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def generated(run, name):
    book = run.path(name)
    run.start(CORPUS, "2", book).expect_exit(0, timeout=120)
    return book


def dump(run, book):
    convert = run.start(CONVERT, "--dump", book)
    convert.expect_exit(0, timeout=60)
    return convert.stdout


def zipped(entries):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in entries:
            z.writestr(name, data)
    return out.getvalue()


def hostile_files(run, good):
    """The hostile files by name; the pipe is made in place."""
    with open(good, "rb") as f:
        package = f.read()
    laughs = ('<?xml version="1.0"?><!DOCTYPE archive [<!ENTITY a "aaaaaaaaaa">'
              + "".join('<!ENTITY %s "%s">' % (chr(98 + i), ("&%s;" % chr(97 + i)) * 10) for i in range(9))
              + ']><archive writer-version="20">&j;</archive>')
    files = {
        "truncated.kavrit": package[:len(package) // 2],
        "escaping.kavrit": zipped([("../../escaped.txt", "out"), ("main.xml", ARCHIVE + "</archive>")]),
        "laughs.kavrit": zipped([("main.xml", laughs)]),
        "deep.kavrit": zipped([("main.xml", ARCHIVE + "<p>" * 1000000)]),
        "wrong-types.kavrit": zipped([("main.xml", ARCHIVE + "<root><dict><key>text-model</key><string>words"
                                       "</string></dict></root></archive>")]),
        "no-main.kavrit": zipped([("Images/picture.png", "not a picture")]),
    }
    paths = []
    for name, data in files.items():
        path = run.path(name)
        with open(path, "wb") as f:
            f.write(data)
        paths.append(path)
    pipe = run.path("pipe.rtf")
    os.mkfifo(pipe)
    paths.append(pipe)
    return paths


@case("kavrit: hostile files given to File > Open are each named in an alert; the program stays up and saves")
def hostile_files_in_one_session(run):
    env = own_settings()
    good = generated(run, "good.kavrit")
    other = generated(run, "other.kavrit")
    with open(other, "rb") as f:
        other_before = f.read()
    paths = hostile_files(run, good)
    program = run.start(PROGRAM, good, other, env=env)
    program.window("other.kavrit")
    window = program.window("good.kavrit")
    for path in paths:
        name = os.path.basename(path)
        window.focus()
        window.key("ctrl+o")
        panel = program.window("Open")
        panel.key("ctrl+a")
        panel.type(path)
        panel.key("Return")
        alert = program.window("The document \u201c%s\u201d could not be opened." % name, timeout=60)
        shot = alert.screenshot("alert-" + name, until=lambda s: s.ink(threshold=110) > 300)
        check(shot.ink(threshold=110) > 300, f"{shot.path}: the alert for {name} shows no text")
        alert.key("Return")
        time.sleep(0.5)
        check(program.process.poll() is None, f"{PROGRAM}: ended after opening {name}")
    folder = os.path.dirname(run.path("escaping.kavrit"))
    for up in (os.pardir, os.path.join(os.pardir, os.pardir)):
        check(not os.path.exists(os.path.join(folder, up, "escaped.txt")),
              "escaping.kavrit: an entry was written outside its folder")
    window.focus()
    window.type("Survived ")
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while "Survived " not in dump(run, good):
        check(time.monotonic() < deadline, f"{good}: the typed words were not saved after the hostile files")
        time.sleep(0.5)
    window.screenshot("saved")
    window.key("ctrl+q")
    program.expect_exit(0)
    with open(other, "rb") as f:
        check(f.read() == other_before, f"{other}: changed, though it was only open beside the hostile files")
