"""kavrit's styles as a person uses them, each case in the generated document:
- the Styles menu: a word typed at the start of the first body paragraph, selected with
  Ctrl+Shift+Left, takes the character style "DejaVu Serif Bold 16" chosen from Styles > Character
  Style (Alt+S, Right, the fourth style, Return); saved with Ctrl+S it is bold at 16 points
  (kavrit-convert --dump); the menu and its submenu taken as screenshots;
- the style editors: Format > New Character Style from Selection opens the character style editor
  in Create mode, the new style's size saved; the toolbar's style well opens the paragraph style
  editor, the Styles keys the character and section ones;
- the character palette's Styles surface applies a style by a double-click, and the surface shown
  is kept after a restart;
- the preferences' comment attributes button opens its attributes popover;
- the page style editor (Ctrl+Alt+Shift+A) shows "All Pages" until odd and even pages differ, then
  "Odd/Even"; saved, the page palette shows the style's spread;
- the list palette's Styles surface puts the paragraph into a list by a double-click (saved, the
  dump names the list), Alt with a double-click opens the list style editor, whose samples take
  the character style double-clicked in the character palette meanwhile; the section palette
  shows the section's attributes;
- the style-sets editor (Ctrl+Shift+A) duplicates the document's set; Save stores "Corpus copy.sset"
  in the support folder, and the document saved after it still reads."""

import atexit
import os
import shutil
import struct
import tempfile
import time

from e2e import Failure, Window, case, check, text_lines, tool, wait_until

CORPUS = "tools/corpus/kavrit-corpus"
CONVERT = "tools/convert/kavrit-convert"
PROGRAM = "app/kavrit/kavrit"
WORD = "Styled"
# The generated document's character styles, in its set's order.
STYLE = "DejaVu Serif Bold 16"
STYLE_INDEX = 3
# The paragraph line of the toolbar's style well ("Par: Body"), after the paragraph buttons, in
# pixels from the window's top-left corner.
STYLE_WELL_PARAGRAPH_LINE = (365, 59)
# The "Styles" surface title of the character palette's heap, from its top-left corner.
PALETTE_STYLES_TITLE = (220, 8)
# The "Attributes" surface title.
PALETTE_ATTRIBUTES_TITLE = (60, 8)
# The first row of its style list, and the rows' height.
PALETTE_STYLE_ROW_0 = (80, 34)
PALETTE_STYLE_ROW_HEIGHT = 17
# The "Document setup" pane title of the preferences, from the window's top-left corner.
PREFERENCES_DOCUMENT_SETUP = (221, 54)
# Its "Comments:" character attributes button.
PREFERENCES_COMMENTS_BUTTON = (395, 343)
# The kind tabs of the first heap, from its right edge and top: list, section, page.
HEAP_TAB_FROM_RIGHT = 42
HEAP_TAB_CHARACTER_Y = 60
HEAP_TAB_LIST_Y = 176
HEAP_TAB_SECTION_Y = 234
HEAP_TAB_PAGE_Y = 292
# The toolbar's Center button, from the window's top-left corner.
TOOLBAR_CENTER = (135, 52)


def own_settings():
    home = tempfile.mkdtemp(prefix="ks-")
    atexit.register(shutil.rmtree, home, True)
    return {"XDG_CONFIG_HOME": os.path.join(home, "c"), "XDG_DATA_HOME": os.path.join(home, "d")}


def word_runs(run, book):
    convert = run.start(CONVERT, "--dump", book)
    convert.expect_exit(0, timeout=60)
    return [line for line in convert.stdout.splitlines() if line.strip().startswith("run ") and WORD in line]


def popup_of(program, shown):
    """The program's visible popup menu window other than those shown before, waited for: a menu,
    or once the window has been laid out again a plain window without a title of its own."""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        for window, kinds in program.visible_windows():
            if window.id not in shown and "UTILITY" not in kinds and (any(k.endswith("MENU") for k in kinds)
                                                                      or window.name == "kavrit"):
                return Window(program.run, window.id, "menu")
        time.sleep(0.2)
    raise Failure(f"{PROGRAM}: no menu popped up")


@case("kavrit: Styles > Character Style applies a style to the selection, saved with Ctrl+S")
def character_style_from_the_styles_menu(run):
    book = run.path("styles.kavrit")
    run.start(CORPUS, "2", book).expect_exit(0, timeout=120)
    check(not word_runs(run, book), f"{book}: holds {WORD!r} already")
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("styles.kavrit")
    window.screenshot("opened")
    # The heading is one line: the next line starts the body.
    window.key("ctrl+Home", "Down", "Home")
    window.type(WORD + " ")
    window.key("Left", "ctrl+shift+Left")

    shown = program.shown_ids()
    window.key("alt+s")
    styles = popup_of(program, shown)
    shown.add(styles.id)
    shot = styles.screenshot("styles-menu", until=lambda s: s.ink(threshold=110) > 500)
    check(shot.height > 100, f"{shot.path}: a menu of {shot.height} pixels")
    tool("xdotool", "key", "Right", env=run.env)
    characters = popup_of(program, shown)
    shot = characters.screenshot("character-style-menu", until=lambda s: s.ink(threshold=110) > 500)
    check(shot.height > 100, f"{shot.path}: a menu of {shot.height} pixels")
    tool("xdotool", "key", *(["Down"] * STYLE_INDEX), "Return", env=run.env)
    wait_until(lambda: not {styles.id, characters.id} & program.shown_ids(), "the Styles menu closing")
    window.settled("styled")
    window.key("ctrl+s")

    deadline = time.monotonic() + 30
    while not (runs := word_runs(run, book)):
        check(time.monotonic() < deadline, f"{CONVERT} --dump {book}: the saved document lacks {WORD!r}")
        time.sleep(0.5)
    styled = [line for line in runs if " bold=1 " in line and " size=16 " in line]
    check(styled, f"{CONVERT} --dump {book}: {WORD!r} is not bold at 16 points ({STYLE}):\n" + "\n".join(runs))
    window.key("ctrl+q")
    program.expect_exit(0)


def format_menu_lines(program, window, name):
    """The Format menu opened with Alt+O, and its lines of dark text: its enabled items but the
    highlighted first one (a disabled item is drawn grey)."""
    shown = program.shown_ids()
    window.key("alt+o")
    menu = popup_of(program, shown)
    shot = menu.screenshot(name, until=lambda s: s.ink(threshold=110) > 500)
    return menu, len(text_lines(shot))


@case("kavrit: Format > Save Paragraph Style Changes is disabled until the paragraph overrides its style; the "
      "toolbar's Center, then the item, centres every Body paragraph, saved")
def save_paragraph_style_changes(run):
    book = run.path("save-style.kavrit")
    run.start(CORPUS, "2", book).expect_exit(0, timeout=120)
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("save-style.kavrit")
    # The first body paragraph, below the one-line heading.
    window.key("ctrl+Home", "Down")
    window.settled("opened")
    menu, plain = format_menu_lines(program, window, "format-plain")
    tool("xdotool", "key", "Escape", env=run.env)
    program.gone(menu, "the Format menu")
    window.click(*TOOLBAR_CENTER)
    window.settled("centred")
    menu, overriding = format_menu_lines(program, window, "format-overriding")
    check(overriding == plain + 1,
          f"{menu.run.path('format-overriding.png')}: {overriding} enabled items, not the {plain} of the paragraph "
          "without overrides and Save Paragraph Style Changes")
    tool("xdotool", "key", "p", env=run.env)  # Save &Paragraph Style Changes
    program.gone(menu, "the Format menu")
    window.settled("style-saved")
    saved = os.stat(book).st_mtime_ns
    window.key("ctrl+s")
    wait_until(lambda: os.stat(book).st_mtime_ns != saved, f"{book} saved after Ctrl+S")
    convert = run.start(CONVERT, "--dump", book)
    convert.expect_exit(0, timeout=60)
    paragraphs = [line for line in convert.stdout.splitlines() if line.startswith("paragraph ")]
    centred = [line for line in paragraphs if " align=center " in line]
    check(len(centred) > 1 and len(centred) >= len(paragraphs) - 2,
          f"{CONVERT} --dump {book}: {len(centred)} of {len(paragraphs)} paragraphs centred, not every Body one")
    window.key("ctrl+q")
    program.expect_exit(0)


def visible_named(program, prefix):
    """The program's visible windows whose names start with the prefix."""
    return [window for window, _ in program.visible_windows() if window.name.startswith(prefix)]


def opened(program, prefix):
    """The program's visible window whose name starts with the prefix, waited for."""
    deadline = time.monotonic() + 30
    while not (found := visible_named(program, prefix)):
        check(time.monotonic() < deadline, f"{PROGRAM}: no window named {prefix!r}...")
        time.sleep(0.2)
    return found[0]


def closed(program, prefix):
    """Waits until no window of the program is named with the prefix."""
    deadline = time.monotonic() + 30
    while visible_named(program, prefix):
        check(time.monotonic() < deadline, f"{PROGRAM}: a window named {prefix!r}... stays open")
        time.sleep(0.2)


@case("kavrit: Format > New Character Style from Selection opens the character style editor in Create mode; "
      "the new style's size is saved; the style well opens the paragraph style editor, the Styles keys the "
      "character and section ones")
def new_character_style_from_the_selection(run):
    book = run.path("new-style.kavrit")
    run.start(CORPUS, "2", book).expect_exit(0, timeout=120)
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("new-style.kavrit")
    window.key("ctrl+Home", "Down", "Home")
    window.type(WORD + " ")
    window.key("Left", "ctrl+shift+Left")
    window.settled("selected")

    # Format > New Character Style from Selection, by its mnemonic (the save items above it are
    # disabled: the selection overrides no style).
    shown = program.shown_ids()
    window.key("alt+o")
    popup_of(program, shown).screenshot("format-menu", until=lambda s: s.ink(threshold=110) > 500)
    tool("xdotool", "key", "w", env=run.env)  # Ne&w Character Style from Selection
    editor = program.window("Character style: DejaVu Serif Book 11 copy")
    editor.screenshot("character-editor-create")
    editor.key("ctrl+a")
    editor.type("Accent")
    # The name changes the title at each keystroke.
    editor = program.window("Character style: Accent")
    editor.key("Tab", "ctrl+a")
    editor.type("20")
    editor.key("Return")
    editor.settled("character-editor-accent")
    editor.key("alt+c")
    closed(program, "Character style:")
    window.screenshot("created")
    window.key("ctrl+s")

    deadline = time.monotonic() + 30
    while not (runs := word_runs(run, book)) or not any(" size=20 " in line for line in runs):
        check(time.monotonic() < deadline,
              f"{CONVERT} --dump {book}: {WORD!r} is not at 20 points:\n" + "\n".join(runs))
        time.sleep(0.5)

    # The toolbar's style well: its lower line is the paragraph style's.
    x, y = STYLE_WELL_PARAGRAPH_LINE
    window.click(x, y)
    editor = program.window("Paragraph style: Body")
    editor.screenshot("paragraph-editor")
    editor.key("Escape")
    closed(program, "Paragraph style:")

    # The Styles menu's keys: the selection's character style, then its section style.
    window.key("ctrl+alt+shift+t")
    program.window("Character style: Accent").key("Escape")
    closed(program, "Character style:")
    window.key("ctrl+alt+shift+u")
    section = opened(program, "Section style: ")
    section.screenshot("section-editor")
    section.key("Escape")
    closed(program, "Section style:")
    window.key("ctrl+q")
    program.expect_exit(0)


def settings_value(settings_home, key):
    """The number stored under the key in the program's defaults file under the home (a QDataStream
    of a map of QVariants: the key in UTF-16 after its byte count, then the value's type, a null
    flag and the value), or None."""
    marker = struct.pack(">I", 2 * len(key)) + key.encode("utf-16-be")
    for root, _, files in os.walk(settings_home):
        for name in files:
            with open(os.path.join(root, name), "rb") as f:
                data = f.read()
            at = data.find(marker)
            if at < 0:
                continue
            at += len(marker)
            kind, = struct.unpack_from(">I", data, at)
            at += 5
            formats = {1: ">?", 2: ">i", 3: ">I", 4: ">q", 5: ">Q", 6: ">d"}
            if kind in formats:
                return struct.unpack_from(formats[kind], data, at)[0]
    return None


@case("kavrit: the character palette's Styles list applies a style by a double-click; the shown surface is kept")
def character_style_from_the_palette(run):
    book = run.path("palette.kavrit")
    run.start(CORPUS, "2", book).expect_exit(0, timeout=120)
    settings = own_settings()
    program = run.start(PROGRAM, book, env=settings)
    window = program.window("palette.kavrit")
    window.key("ctrl+Home", "Down", "Home")
    window.type(WORD + " ")
    window.key("Left", "ctrl+shift+Left")
    heap = program.window_of_kind("UTILITY")
    # Its surface titles are clicked where they are drawn once it is laid out.
    heap.settled("palette-attributes")
    heap.click(*PALETTE_STYLES_TITLE)
    heap.screenshot("palette-styles", until=lambda s: s.ink(top=20, height=80, threshold=110) > 200)
    x, y = PALETTE_STYLE_ROW_0
    heap.click(x, y + STYLE_INDEX * PALETTE_STYLE_ROW_HEIGHT, repeat=2)
    heap.settled("palette-applied")
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while not (runs := word_runs(run, book)) or not any(" bold=1 " in l and " size=16 " in l for l in runs):
        check(time.monotonic() < deadline,
              f"{CONVERT} --dump {book}: {WORD!r} is not bold at 16 points ({STYLE}):\n" + "\n".join(runs))
        time.sleep(0.5)
    window.key("ctrl+q")
    program.expect_exit(0)

    # A new launch keeps the Styles surface.
    program = run.start(PROGRAM, book, env=settings)
    window = program.window("palette.kavrit")
    heap = program.window_of_kind("UTILITY")
    heap.settled("palette-relaunched")
    value = settings_value(settings["XDG_CONFIG_HOME"], "TQCharacterTPaletteSelectedSurface")
    check(value == 1, f"the settings hold TQCharacterTPaletteSelectedSurface {value!r}, 1 expected")
    window.key("ctrl+q")
    program.expect_exit(0)


@case("kavrit: the comments' character attributes button of the preferences opens its attributes popover")
def attributes_popover_from_the_preferences(run):
    book = run.path("popover.kavrit")
    run.start(CORPUS, "2", book).expect_exit(0, timeout=120)
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("popover.kavrit")
    # File > Preferences..., above Quit at the menu's end.
    shown = program.shown_ids()
    window.click(20, 10)
    popup_of(program, shown)
    window.xdotool("key", "Up", "Up", "Return")
    preferences = program.window("Preferences")
    preferences.screenshot("preferences", until=lambda s: s.ink(0, 0, s.width, 60, threshold=110) > 200)
    preferences.click(*PREFERENCES_DOCUMENT_SETUP)
    # The pane's title shaded once it is chosen; the window resized to the pane.
    preferences.screenshot("document-setup", until=lambda s: max(s.pixel(PREFERENCES_DOCUMENT_SETUP[0], 20)) < 235)
    preferences.settled("document-setup")
    before = {w.id for w, _ in program.visible_windows()}
    preferences.click(*PREFERENCES_COMMENTS_BUTTON)
    deadline = time.monotonic() + 30
    while not (new := [w for w, _ in program.visible_windows() if w.id not in before]):
        check(time.monotonic() < deadline, f"{PROGRAM}: the comments' attributes button opens no popover")
        time.sleep(0.2)
    shot = new[0].screenshot("attributes-popover", until=lambda s: s.ink(threshold=110) > 2000)
    # The character controls of the palette: taller than a row of buttons.
    check(shot.height > 250 and shot.ink(threshold=110) > 2000,
          f"{shot.path}: a popover of {shot.width} x {shot.height} pixels")
    window.key("ctrl+q")
    program.stop()


def heap_tab(heap, y, kind):
    """Clicks the heap's kind tab at the height, from its right edge; waits until the heap, named
    after the palette it shows, shows that kind's and has taken its size (the heap is resized to
    each palette, at the screen's right edge)."""
    x, _, width, _ = heap.geometry()
    heap.click(width - HEAP_TAB_FROM_RIGHT, y)
    wait_until(lambda: heap.xdotool("getwindowname", heap.id).startswith(kind + ","), f"the {kind} palette shown")
    sizes = [None]

    def steady():
        sizes.append(heap.geometry())
        return sizes[-1] == sizes[-2]

    wait_until(steady, f"the heap resized to the {kind} palette", every=0.3)


@case("kavrit: the page style editor shows the spread once odd and even pages differ; saved, the page palette "
      "shows it")
def page_style_editor(run):
    book = run.path("page-style.kavrit")
    run.start(CORPUS, "2", book).expect_exit(0, timeout=120)
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("page-style.kavrit")
    window.key("ctrl+Home", "Down", "Home")
    window.key("ctrl+alt+shift+a")
    editor = opened(program, "Page style: ")
    editor.screenshot("page-editor", until=lambda s: s.ink(threshold=110) > 2000)
    single = editor.settled("page-editor")
    # Alt+O: Different odd and even pages.
    editor.key("alt+o")
    spread = editor.redrawn("page-editor-odd-even", single)
    check(single.ink(threshold=110) != spread.ink(threshold=110),
          f"{spread.path}: the odd and even pages show nothing new")
    editor.key("alt+s")
    closed(program, "Page style:")
    # Back in the text (no window manager gives the focus back).
    window.click(300, 400)
    heap = program.window_of_kind("UTILITY")
    heap_tab(heap, HEAP_TAB_PAGE_Y, "Page")
    heap.settled("page-palette")
    window.key("ctrl+q")
    program.stop()


@case("kavrit: the list palette's Styles list makes the paragraph a list item, Alt with a double-click "
      "opens the list style editor; the section palette shows the section")
def list_and_section_palettes(run):
    book = run.path("list.kavrit")
    run.start(CORPUS, "2", book).expect_exit(0, timeout=120)
    program = run.start(PROGRAM, book, env=own_settings())
    window = program.window("list.kavrit")
    window.key("ctrl+Home", "Down", "Home")
    window.type(WORD + " ")
    window.key("Left")
    heap = program.window_of_kind("UTILITY")
    heap_tab(heap, HEAP_TAB_LIST_Y, "List")
    heap.screenshot("list-attributes", until=lambda s: s.ink(top=20, height=200, threshold=110) > 500)
    heap.click(*PALETTE_STYLES_TITLE)
    heap.screenshot("list-styles", until=lambda s: s.ink(top=20, height=80, threshold=110) > 100)
    x, y = PALETTE_STYLE_ROW_0
    heap.click(x, y, repeat=2)
    heap.settled("list-applied")
    window.settled("list-item")
    window.key("ctrl+s")
    deadline = time.monotonic() + 30
    while True:
        convert = run.start(CONVERT, "--dump", book)
        convert.expect_exit(0, timeout=60)
        lines = convert.stdout.splitlines()
        listed = [lines[i - 1] for i in range(1, len(lines)) if WORD in lines[i] and " list=" in lines[i - 1]]
        if listed:
            break
        check(time.monotonic() < deadline, f"{CONVERT} --dump {book}: the paragraph of {WORD!r} is in no list")
        time.sleep(0.5)
    heap_tab(heap, HEAP_TAB_SECTION_Y, "Section")
    heap.click(*PALETTE_ATTRIBUTES_TITLE)
    heap.screenshot("section-attributes", until=lambda s: s.ink(top=20, height=200, threshold=110) > 500)
    heap_tab(heap, HEAP_TAB_LIST_Y, "List")
    heap.screenshot("list-styles-again", until=lambda s: s.ink(top=20, height=80, threshold=110) > 100)
    # Alt with a double-click edits the style.
    heap.focus()
    heap.xdotool("mousemove", "--window", heap.id, "--sync", x, y)
    heap.xdotool("keydown", "alt")
    heap.xdotool("click", "--repeat", 2, 1)
    heap.xdotool("keyup", "alt")
    editor = opened(program, "List style: ")
    editor.screenshot("list-editor", until=lambda s: s.ink(threshold=110) > 2000)
    plain = editor.settled("list-editor")
    # The character palette's styles choose the samples' character style while the editor runs.
    heap_tab(heap, HEAP_TAB_CHARACTER_Y, "Character")
    heap.click(*PALETTE_STYLES_TITLE)
    heap.screenshot("list-editor-character-styles", until=lambda s: s.ink(top=20, height=80, threshold=110) > 100)
    x, y = PALETTE_STYLE_ROW_0
    heap.click(x, y + STYLE_INDEX * PALETTE_STYLE_ROW_HEIGHT, repeat=2)
    bold = editor.screenshot("list-editor-bold-samples",
                             until=lambda s: s.ink(threshold=110) > plain.ink(threshold=110) * 1.2)
    check(bold.ink(threshold=110) > plain.ink(threshold=110) * 1.2,
          f"{bold.path}: the samples are not shown in {STYLE}")
    editor.key("Escape")
    closed(program, "List style:")
    window.key("ctrl+q")
    program.stop()


def support_files(settings, name):
    """The files of the settings' data folders with the name."""
    return [os.path.join(folder, name) for folder, _, files in os.walk(settings["XDG_DATA_HOME"]) if name in files]


@case("kavrit: Styles > Edit style sets... (Ctrl+Shift+A) duplicates the document's set; Save stores the copy in "
      "the support folder")
def style_sets_editor(run):
    book = run.path("style-sets.kavrit")
    run.start(CORPUS, "2", book).expect_exit(0, timeout=120)
    settings = own_settings()
    program = run.start(PROGRAM, book, env=settings)
    window = program.window("style-sets.kavrit")
    window.key("ctrl+Home", "Down", "Home")
    window.key("ctrl+shift+a")
    editor = opened(program, "Style Sets")
    editor.screenshot("style-sets-editor", until=lambda s: s.ink(threshold=110) > 2000)
    shot = editor.settled("style-sets-editor")
    # The document's set is selected: Duplicate, then Save.
    editor.key("alt+d")
    editor.redrawn("style-sets-duplicated", shot)
    editor.key("alt+s")
    closed(program, "Style Sets")
    deadline = time.monotonic() + 30
    while not (stored := support_files(settings, "Corpus copy.sset")):
        check(time.monotonic() < deadline, f"{settings['XDG_DATA_HOME']}: no \"Corpus copy.sset\" after Save")
        time.sleep(0.5)
    window.click(300, 400)
    before = (os.path.getmtime(book), os.path.getsize(book))
    window.key("ctrl+s")
    wait_until(lambda: (os.path.getmtime(book), os.path.getsize(book)) != before, f"{book} saved after Ctrl+S")
    convert = run.start(CONVERT, "--dump", book)
    convert.expect_exit(0, timeout=60)
    window.key("ctrl+q")
    program.stop()
