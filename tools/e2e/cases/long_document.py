"""What writing a long document through the window meets, each case in the generated document:
- a style changed in its editor (the character style's size, Ctrl+Alt+Shift+T) marks the
  document edited: the title ends in "*", Ctrl+W asks Save, Don't Save or Cancel; Cancel keeps
  the window, Save writes the style's new size (kavrit-convert --dump);
- Styles > each kind's "Create new ... style..." opens a new style's editor; the paragraph style
  created keeps Body;
- every menu title of the menu bar opens by its own Alt key, and an Alt key no title has types
  nothing into the text;
- Insert > New Index Record and Mark in a document without an index saves the record with its mark;
- Insert > Cross-Reference... to a heading just made: the heading takes the proposed target ID and
  the reference shows its page in the plain text; the PDFs of File > Export > PDF... and of
  kavrit-convert both hold the outline, a destination of the heading's name and links that all
  name destinations, and both show the generated references' sections and pages alike; two page breaks before the heading move the reference's page on by two;
- the last chapter dragged in the outline pane above the first: the text export starts with it, and
  the first chapter's heading starts a line of its own;
- after the body's character style grows from 11 to 23 points, a click types into the word under
  the pointer;
- the cross-reference dialog's Format field takes typed text, which the reference then shows;
- a story point made in the window is listed by the Story pane after the document is reopened."""

import os
import re
import time

from e2e import case, check, text_lines, tool, wait_until

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"


def generated(run, name):
    book = run.path(name)
    run.start(CORPUS, "2", book).expect_exit(0, timeout=120)
    return book


def dump(run, book):
    convert = run.start(CONVERT, "--dump", book)
    convert.expect_exit(0, timeout=60)
    return convert.stdout


def visible_named(program, prefix):
    return [window for window, _ in program.visible_windows() if window.name.startswith(prefix)]


def opened(program, prefix):
    return wait_until(lambda: (visible_named(program, prefix) or [None])[0], f"a window named {prefix!r}...")


def closed(program, prefix):
    wait_until(lambda: not visible_named(program, prefix), f"no window named {prefix!r}...")


@case("long document: a character style changed in its editor marks the document edited; Ctrl+W asks, Save "
      "writes it")
def style_change_is_an_edit(run):
    book = generated(run, "style-edit.kavrit")
    name = os.path.basename(book)
    before = dump(run, book)
    check(" size=23 " not in before, f"{CONVERT} --dump {book}: a run at 23 points already")
    program = run.start(PROGRAM, book)
    window = program.window(name)
    window.key("ctrl+Home", "Down", "Home")
    window.settled("opened")
    window.key("ctrl+alt+shift+t")
    editor = opened(program, "Character style: ")
    editor.settled("character-editor")
    # The window has the focus: the name field comes first, the size field after it.
    editor.key("Tab", "Tab", "ctrl+a")
    editor.type("23")
    editor.key("Return")
    editor.key("alt+s")
    closed(program, "Character style: ")
    edited = program.window(name + "*")
    edited.settled("edited")

    edited.key("ctrl+w")
    question = program.window("Save Changes")
    question.screenshot("save-changes", until=lambda s: s.ink(threshold=110) > 300)
    question.key("Escape")
    program.closed("Save Changes")
    check(program.process.poll() is None, f"{PROGRAM}: ended although the question was cancelled")
    edited = program.window(name + "*")
    edited.key("ctrl+w")
    program.window("Save Changes").key("Return")
    program.gone(edited, f"the window of {book} after Save")
    saved = dump(run, book)
    check(" size=23 " in saved, f"{CONVERT} --dump {book}: no run at 23 points after Save:\n" + saved[:3000])
    program.stop()


# The Styles menu's style submenus, from its top, with the title prefix of their editors.
STYLE_SUBMENUS = (("character", 0, "Character style: "), ("paragraph", 1, "Paragraph style: "),
                  ("section", 2, "Section style: "), ("page", 3, "Page style: "))


def choose_in_styles_menu(run, program, window, submenu, *keys):
    shown = program.shown_ids()
    window.key("alt+s")
    wait_until(lambda: program.shown_ids() - shown, "the Styles menu showing")
    shown = program.shown_ids()
    tool("xdotool", "key", *(["Down"] * submenu), "Right", env=run.env)
    wait_until(lambda: program.shown_ids() - shown, "the style submenu showing")
    tool("xdotool", "key", *keys, env=run.env)


@case("long document: Styles > each kind's Create new style... opens a new style's editor beside the current one; "
      "the paragraph one named and created keeps Body")
def create_new_style_from_the_styles_menu(run):
    book = generated(run, "create-style.kavrit")
    name = os.path.basename(book)
    program = run.start(PROGRAM, book)
    window = program.window(name)
    window.key("ctrl+Home", "Down", "Home")
    window.settled("opened")
    for kind, submenu, prefix in STYLE_SUBMENUS:
        # The submenu opens on its first item; Up goes round to "Edit ...", the last, above it
        # stands "Create new ... style...".
        choose_in_styles_menu(run, program, window, submenu, "Up", "Up", "Return")
        editor = opened(program, prefix)
        editor.screenshot(kind + "-create")
        check(editor.name.endswith(" copy"), f"Create new {kind} style... opened {editor.name!r}, not a new style")
        if kind != "paragraph":
            editor.key("Escape")
            closed(program, prefix)
            continue
        editor.key("ctrl+a")
        editor.type("Chapter")
        program.window("Paragraph style: Chapter").key("alt+c")
        closed(program, prefix)
    window.settled("created")
    # Body is still there: chosen (the submenu's first item) it is the paragraph's, and Edit opens it.
    choose_in_styles_menu(run, program, window, 1, "Home", "Return")
    window.settled("body-again")
    choose_in_styles_menu(run, program, window, 1, "Up", "Return")
    program.window("Paragraph style: Body").key("Escape")
    closed(program, "Paragraph style: ")
    program.stop()


# The menu bar's titles and their Alt keys.
MENU_KEYS = ("f", "e", "v", "i", "t", "b", "o", "s", "r", "m", "p", "h")


@case("long document: every menu title opens by its own Alt key; an Alt key no title has types nothing")
def menu_mnemonics(run):
    book = generated(run, "mnemonics.kavrit")
    name = os.path.basename(book)
    program = run.start(PROGRAM, book)
    window = program.window(name)
    window.key("ctrl+Home", "Down", "Home")
    window.settled("opened")
    lefts = []
    for key in MENU_KEYS:
        shown = program.shown_ids()
        window.key("alt+" + key)
        menu = wait_until(lambda: [w for w, _ in program.visible_windows() if w.id not in shown and w.name == "kavrit"],
                          f"a menu opened by Alt+{key.upper()}")[0]
        lefts.append(menu.geometry()[0])
        tool("xdotool", "key", "Escape", env=run.env)
        wait_until(lambda: menu.id not in program.shown_ids(), f"the menu of Alt+{key.upper()} closing")
    check(lefts == sorted(lefts) and len(set(lefts)) == len(lefts),
          f"the Alt keys {MENU_KEYS} open menus at {lefts}, not each title's own from left to right")
    window.key("alt+q", "alt+j", "alt+1")
    window.settled("after-alt-keys")
    check(program.window(name).name == name and not visible_named(program, name + "*"),
          f"{PROGRAM}: Alt keys without a menu title typed into the text")
    program.stop()


@case("long document: Insert > New Index Record and Mark makes the record and marks the selection")
def new_index_record_and_mark(run):
    # A document without an index: the command makes one first.
    book = generated(run, "record-mark.kavrit")
    program = run.start(PROGRAM, book)
    window = program.window(os.path.basename(book))
    window.settled("opened")
    _, _, width, height = window.geometry()
    window.click(width // 2, height // 3, repeat=2)  # a word of the text selected
    window.settled("selected")
    menu = program.open_menu(window, "alt+i")
    tool("xdotool", "key", "k", env=run.env)  # New Index Record and Mar&k
    program.gone(menu, "the Insert menu")
    window.settled("record-made")
    window.type("Quernstone")  # over the proposed name, selected
    window.key("Return")
    window.settled("record-named")
    window.key("ctrl+s")
    wait_until(lambda: not visible_named(program, os.path.basename(book) + "*"), "the document saved")
    lines = dump(run, book)
    check(re.search(r'record \S+ level=0 "Quernstone" marks=1', lines),
          f"{CONVERT} --dump {book}: no record 'Quernstone' with one mark:\n" + lines[:3000])
    program.stop()


def pdf_structure(run, pdf):
    """The words of the PDF, its named destinations and the names its links go to."""
    words = tool("pdftotext", pdf, "-", env=run.env)
    listed = tool("pdfinfo", "-dests", pdf, env=run.env)
    names = set(re.findall(r'"([^"]*)"\s*$', listed, re.M))
    with open(pdf, "rb") as f:
        links = set(name.decode() for name in re.findall(rb"/Dest \(([^)]*)\)", f.read()))
    return words, names, links


@case("long document: Insert > Cross-Reference... to a new heading gives it the proposed target ID and resolves in "
      "the text, the window's PDF and the converted one")
def cross_reference_to_a_heading(run):
    book = run.path("xref.kavrit")
    run.start(CORPUS, "6", book, "--references").expect_exit(0, timeout=120)
    name = os.path.basename(book)
    program = run.start(PROGRAM, book)
    window = program.window(name)
    window.key("ctrl+End")
    window.settled("opened")
    # A new heading: Insert > Auto-title > Flow 1, titled "Finale".
    window.key("Return")
    menu = program.open_menu(window, "alt+i")
    tool("xdotool", "key", "a", env=run.env)
    wait_until(lambda: len(program.shown_ids() - {window.id}) >= 2, "the Auto-title submenu showing")
    tool("xdotool", "key", "Return", env=run.env)
    program.gone(menu, "the Insert menu")
    window.type("Finale")
    window.key("Return")
    window.type("See ")
    window.settled("heading")
    # Insert > Cross-Reference...: the Auto-titles view, filtered to the heading, which is chosen.
    menu = program.open_menu(window, "alt+i")
    tool("xdotool", "key", "r", env=run.env)
    dialog = program.window("Cross-Reference")
    dialog.key("Down", "Tab")
    dialog.type("Finale")
    dialog.key("Tab", "space")
    dialog.screenshot("chosen")
    dialog.key("Return")
    program.gone(dialog, "the Cross-Reference dialog")
    window.screenshot("inserted")
    window.key("ctrl+s")
    wait_until(lambda: not visible_named(program, name + "*"), "the document saved")

    text = run.path("xref.txt")
    run.start(CONVERT, book, text).expect_exit(0, timeout=120)
    with open(text, encoding="utf-8") as f:
        words = f.read()
    found = re.search(r"See (\S+)", words)
    check(found and found.group(1).isdigit(),
          f"{text}: the reference shows {found.group(1) if found else None!r}, not the heading's page")

    # The window's File > Export > PDF..., into the output folder.
    exported = run.path("window.pdf")
    shown = program.shown_ids()
    window.key("alt+f")
    wait_until(lambda: program.shown_ids() - shown, "the File menu showing")
    tool("xdotool", "key", "x", env=run.env)
    time.sleep(0.5)
    tool("xdotool", "key", "d", env=run.env)  # P&DF... (Plain Text... has the P)
    panel = wait_until(lambda: next((w for w, kinds in program.visible_windows()
                                     if w.id not in shown and "DIALOG" in kinds), None), "the export panel")
    panel.settled("export-panel")
    panel.key("ctrl+a")
    panel.type(exported)
    panel.key("Return")
    wait_until(lambda: os.path.exists(exported) and os.path.getsize(exported) > 0, f"{exported} written")
    converted = run.path("converted.pdf")
    run.start(CONVERT, book, converted).expect_exit(0, timeout=120)
    # The generated references ("see section 1.2 on page 3") read as the converted PDF's: none is
    # left showing "?" or "#" from the window's first flow.
    shown_references = {}
    for pdf in (exported, converted):
        joined = " ".join(tool("pdftotext", pdf, "-", env=run.env).split())
        shown_references[pdf] = re.findall(r"section \S+ on page [^\s)]+", joined)
    check(shown_references[converted] and shown_references[exported] == shown_references[converted],
          f"the window's PDF shows the references {shown_references[exported][:6]}, "
          f"kavrit-convert's {shown_references[converted][:6]}")
    for pdf in (exported, converted):
        pdf_words, names, links = pdf_structure(run, pdf)
        check("Finale" in pdf_words and "See" in pdf_words, f"{pdf}: no heading or reference text")
        check("Finale" in names, f"{pdf}: no destination named Finale among {sorted(names)}")
        check("Finale" in links and links <= names,
              f"{pdf}: links to {sorted(links - names)} name no destination, or none goes to Finale")
        outline = tool("pdftohtml", "-xml", "-i", "-stdout", "-q", pdf, env=run.env)
        check("<outline>" in outline, f"{pdf}: no outline")

    # Two page breaks at the start (Shift+Enter of the keypad) move the heading two pages on: the
    # reference follows it.
    window.key("ctrl+Home", "shift+KP_Enter", "shift+KP_Enter")
    window.settled("moved")
    window.key("ctrl+s")
    wait_until(lambda: not visible_named(program, name + "*"), "the document saved again")
    moved = run.path("moved.txt")
    run.start(CONVERT, book, moved).expect_exit(0, timeout=120)
    with open(moved, encoding="utf-8") as f:
        now = re.search(r"See (\S+)", f.read())
    check(now and now.group(1).isdigit() and int(now.group(1)) == int(found.group(1)) + 2,
          f"{moved}: the reference shows {now.group(1) if now else None!r} after two page breaks before its "
          f"heading, which was on page {found.group(1)}")
    program.stop()


def pane_rows(shot, left, right, top, bottom):
    """The bands of rows (top, bottom) holding dark text in the pane's column."""
    bands, start = [], None
    for y in range(top, bottom):
        inked = any(max(shot.pixel(x, y)) < 110 for x in range(left, right, 2))
        if inked and start is None:
            start = y
        elif not inked and start is not None:
            if y - start >= 4:
                bands.append((start, y))
            start = None
    return bands


@case("long document: the last chapter dragged in the outline pane above the first moves whole, its last paragraph "
      "apart from the heading it lands before")
def last_chapter_dragged_to_the_front(run):
    book = run.path("drag.kavrit")
    run.start(CORPUS, "6", book, "--references").expect_exit(0, timeout=120)
    program = run.start(PROGRAM, book)
    window = program.window(os.path.basename(book))
    opened = window.settled("opened")
    _, _, width, height = window.geometry()
    window.click(15, height - 11)  # the bottom bar's side-pane button, the outline first
    shown = window.redrawn("pane", opened, least=1000, threshold=0)
    # The disclosure triangles at the rows' left: "Structure", then the two chapters (their titles
    # wrap over several lines of the pane).
    triangles = [band for band in pane_rows(shown, 10, 22, 120, height - 60) if band[1] - band[0] < 14]
    check(len(triangles) == 3, f"{shown.path}: {len(triangles)} disclosure triangles in the outline pane")
    first, last = triangles[1], triangles[2]
    x = 60
    window.xdotool("mousemove", "--window", window.id, "--sync", x, (last[0] + last[1]) // 2)
    window.xdotool("mousedown", 1)
    target = first[0] + 1
    for step in range(1, 11):
        time.sleep(0.1)  # a hand's pace: the drag goes through its steps
        y = (last[0] + last[1]) // 2 + (target - (last[0] + last[1]) // 2) * step // 10
        window.xdotool("mousemove", "--window", window.id, "--sync", x, y)
    time.sleep(0.3)
    window.xdotool("mouseup", 1)
    window.redrawn("dropped", shown, least=100, threshold=0)
    window.key("ctrl+s")
    wait_until(lambda: not visible_named(program, os.path.basename(book) + "*"), "the document saved")
    text = run.path("drag.txt")
    run.start(CONVERT, book, text).expect_exit(0, timeout=120)
    with open(text, encoding="utf-8") as f:
        lines = [line for line in f.read().splitlines() if line.strip()]
    heads = [i for i, line in enumerate(lines) if "Chapter Hammerless" in line]
    olds = [i for i, line in enumerate(lines) if "Chapter Ranting" in line]
    check(heads and olds and heads[0] < olds[0], f"{text}: the last chapter is not first:\n" + "\n".join(lines[:5]))
    check(re.match(r"\s*\S*\s*Chapter Ranting", lines[olds[0]]),
          f"{text}: the first chapter's heading joined to the paragraph before it: {lines[olds[0]][:160]!r}")
    program.stop()


@case("long document: after the body's character style grows, a click lands in the word under the pointer")
def click_after_a_style_change(run):
    book = generated(run, "click.kavrit")
    name = os.path.basename(book)
    program = run.start(PROGRAM, book)
    window = program.window(name)
    window.key("ctrl+Home", "Down", "Home")
    window.settled("opened")
    window.key("ctrl+alt+shift+t")
    editor = opened(program, "Character style: ")
    editor.key("Tab", "Tab", "ctrl+a")
    editor.type("23")
    editor.key("Return", "alt+s")
    closed(program, "Character style: ")
    edited = program.window(name + "*")
    edited.settled("bigger")
    # At 23 points the word "nonverbal" of the first paragraph lies under this point of the window.
    edited.click(300, 600)
    edited.type("QQ")
    edited.settled("typed")
    edited.key("ctrl+s")
    wait_until(lambda: not visible_named(program, name + "*"), "the document saved")
    marked = re.findall(r"\w*QQ\w*", dump(run, book))
    check(marked and marked[0].replace("QQ", "") == "nonverbal",
          f"{CONVERT} --dump {book}: the click typed into {marked}, not into the word under the pointer")
    program.stop()


@case("long document: the cross-reference dialog's Format field takes the keyboard")
def typed_reference_format(run):
    book = run.path("format.kavrit")
    run.start(CORPUS, "6", book, "--references").expect_exit(0, timeout=120)
    name = os.path.basename(book)
    program = run.start(PROGRAM, book)
    window = program.window(name)
    window.key("ctrl+End")
    window.settled("opened")
    window.type(" See ")
    program.open_menu(window, "alt+i")
    tool("xdotool", "key", "r", env=run.env)
    dialog = program.window("Cross-Reference")
    # The Auto-titles view, its first heading chosen; then the Format field clicked at its end.
    dialog.key("Down")
    shot = dialog.settled("dialog")
    dialog.click(400, shot.height - 54)
    dialog.key("End")
    dialog.type(" onward")
    dialog.settled("typed")
    dialog.key("Return")
    program.gone(dialog, "the Cross-Reference dialog")
    window.key("ctrl+s")
    wait_until(lambda: not visible_named(program, name + "*"), "the document saved")
    text = run.path("format.txt")
    run.start(CONVERT, book, text).expect_exit(0, timeout=120)
    with open(text, encoding="utf-8") as f:
        words = f.read()
    check(re.search(r"See \S+ onward", words), f"{text}: the reference does not end in the typed text:\n{words[-300:]}")
    program.stop()


def story_pane_lists(shot):
    """The story pane's list has a row: ink in its first row's place."""
    return shot.ink(10, 170, 150, 30, threshold=110) > 20


def show_story_pane(program, window):
    """View > Story: View's ninth item (Kavrit View, Compact View, Toolbar, Ruler, Bottom Bar, Side
    Pane, Outline, Index, Story)."""
    shown = program.shown_ids()
    window.key("alt+v")
    menu = program.menu(shown)
    window.xdotool("key", *["Down"] * 8)
    window.settled("view-menu")
    window.xdotool("key", "Return")
    program.gone(menu, "the View menu")


@case("long document: the Story pane lists the document's story points after a reopen")
def story_points_after_a_reopen(run):
    book = generated(run, "story-reopen.kavrit")
    name = os.path.basename(book)
    program = run.start(PROGRAM, book)
    window = program.window(name)
    shot = window.settled("opened")
    lines = text_lines(shot, 110, columns=(shot.width // 8, shot.width * 7 // 8))
    lines = [line for line in lines if line[0] > 120 and line[1] - line[0] < 30]
    check(len(lines) > 3, f"{shot.path}: {len(lines)} lines of text")
    top, bottom, left, _ = lines[2]
    window.click(left + 12, (top + bottom) // 2, repeat=2)
    shown = program.shown_ids()
    window.key("alt+i")
    program.menu(shown)
    window.xdotool("key", "p")  # Story &Point
    popover = wait_until(lambda: [w for w, kinds in program.visible_windows()
                                  if "UTILITY" in kinds and w.id not in shown], "the story point's popover")[0]
    popover.settled("popover")
    window.xdotool("type", "--delay", 50, "--", "Arrival")
    window.xdotool("key", "Return")
    program.gone(popover, "the story point's popover")
    show_story_pane(program, window)
    shot = window.screenshot("story-pane", until=story_pane_lists)
    check(story_pane_lists(shot), f"{shot.path}: the story pane lists no story point")
    window.key("ctrl+s")
    wait_until(lambda: 'story-point="Arrival"' in dump(run, book), "the story point saved")
    window.key("ctrl+q")
    program.expect_exit(0)

    again = run.start(PROGRAM, book)
    window = again.window(name)
    shot = window.settled("reopened")
    if not story_pane_lists(shot):
        show_story_pane(again, window)
    shot = window.screenshot("reopened-pane", until=story_pane_lists)
    check(story_pane_lists(shot), f"{shot.path}: after the reopen the story pane lists no story point")
    again.stop()
