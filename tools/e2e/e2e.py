"""The case API of the end-to-end runner (run-e2e.py).

A case is a function of a Run, registered with @case("name") in a module of cases/. It starts
programs of the build on the run's own X display (Xvfb, the keyboard layouts us, il and ara
loaded, the xcb platform), finds their windows by name, drives them with xdotool as a person
would (text in any script, keys, clicks), takes screenshots (the screen over a window, grab) and
checks what the programs print, how they exit and what they write. A failed check raises Failure.

    @case("test window: typed text is printed on close")
    def typed(run):
        program = run.start("tools/e2e/kavrit-testwindow")
        window = program.window("Kavrit Test Window")
        window.type("Hello")
        window.key("ctrl+q")
        program.expect_exit(0)
        program.expect_stdout("Hello\\n")

What is known of this ground: xdotool types Hebrew and Arabic exactly only once their layouts
are loaded (under a US-only keymap it remaps a spare key for each letter and drops or reorders
letters that come faster than about 25 ms apart); with no window manager a window has the focus
only when given it (Window.focus, which type, key and click call first), and it does not come
back after a dialog closes; xwd shows a popup or a dialog over two of a program's windows black
(see grab).
"""

import os
import re
import select
import shutil
import subprocess
import time

CASES = []  # (name, function), in the order registered
BENCHMARKS = set()  # names of the cases that run only when named (they measure, and take long)
ALONE = set()  # names of the cases that time something: they run after the others, one at a time
TOOLS = ("Xvfb", "setxkbmap", "xdotool", "xprop", "xwininfo", "import", "convert", "xclip")
LAYOUTS = "us,il,ara"
TYPING_DELAY_MS = 40  # between keys, a person's pace (with the layouts loaded any pace types exactly)
WAIT_SECONDS = 30  # for a window, an exit or a tool; sanitizer builds start slowly


class Failure(Exception):
    """A check of a case that did not hold."""


def case(name, benchmark=False, alone=False):
    """Registers the decorated function of a Run as the case of that name; a benchmark runs only
    when a CASE argument selects it, and it and a case alone (one whose figure is a time) run
    after the others, with no other case beside them."""

    def register(function):
        CASES.append((name, function))
        if benchmark:
            BENCHMARKS.add(name)
        if alone:
            ALONE.add(name)
        return function

    return register


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(holds, what, timeout=WAIT_SECONDS, every=0.1):
    """Asks holds() until it answers a true value, which is returned; Failure naming what was
    waited for when the time is out first. For what a program does after the events sent to it
    (a file written, a window closed, a clipboard taken), in place of a fixed wait."""
    deadline = time.monotonic() + timeout
    while True:
        value = holds()
        if value:
            return value
        check(time.monotonic() < deadline, f"{what}: not within {timeout} s")
        time.sleep(every)


def tool(*command, env=None, timeout=WAIT_SECONDS):
    """Runs a tool of the harness, its standard output as text; Failure when it fails."""
    try:
        done = subprocess.run(command, env=env, timeout=timeout, capture_output=True)
    except subprocess.TimeoutExpired:
        raise Failure(f"{command[0]}: no answer within {timeout} s ({' '.join(command)})")
    if done.returncode != 0:
        raise Failure(f"{command[0]} failed ({done.returncode}): {' '.join(command)}\n"
                      f"{done.stderr.decode(errors='replace').strip()}")
    return done.stdout.decode(errors="replace")


def grab(window, path, env):
    """The screen's pixels over the shown window (an id, or "root": the whole screen), with the
    menus and panels over it, written to a PPM file: one GetImage of the root window over the
    window's rectangle (ImageMagick's import -screen); Failure while the window is not shown. Not
    xwd: it reads an area holding windows of more than one colormap (every Qt window has a
    colormap of its own, none the screen's default one) piece by piece, each colormap's pieces
    through the lowest window of that colormap, and the server answers the parts of a window
    that others cover as black, so a menu or a panel over two of a program's windows came out
    black."""
    if window != "root":
        check("Map State: IsViewable" in tool("xwininfo", "-id", str(window), env=env), f"window {window}: not shown")
    tool("import", "-silent", "-window", str(window), "-screen", "-depth", "8", "ppm:" + path, env=env)


class Display:
    """An Xvfb server on a free display number (-displayfd), its keyboard layouts loaded. It does
    not reset when its last client leaves (-noreset): a reset would drop the layouts that
    setxkbmap, the first client, loaded. Its messages go to the log file."""

    def __init__(self, log_path, width=1280, height=1024):
        read_end, write_end = os.pipe()
        try:
            with open(log_path, "wb") as log:
                self.server = subprocess.Popen(
                    ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
                     "-noreset"],
                    pass_fds=(write_end,), stdout=log, stderr=log)
        finally:
            os.close(write_end)
        try:
            number = b""
            deadline = time.monotonic() + WAIT_SECONDS
            while not number.endswith(b"\n"):
                ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
                chunk = os.read(read_end, 16) if ready else b""
                if not chunk:
                    self.stop()
                    with open(log_path, "rb") as log:
                        raise Failure("Xvfb did not start: " + log.read().decode(errors="replace"))
                number += chunk
        finally:
            os.close(read_end)
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)
        self.env.pop("WAYLAND_DISPLAY", None)
        try:
            tool("setxkbmap", "-display", self.name, "-layout", LAYOUTS, env=self.env)
            query = tool("setxkbmap", "-display", self.name, "-query", env=self.env)
            check(re.search(rf"^layout:\s*{LAYOUTS}$", query, re.M), f"the layouts {LAYOUTS} did not load:\n{query}")
        except Failure:
            self.stop()
            raise

    def stop(self):
        if self.server.poll() is None:
            self.server.terminate()
            try:
                self.server.wait(5)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait()


FONTS_CONF = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                          "testdata", "fontconfig", "fonts.conf")


def program_env(display, runtime_dir, cache_dir):
    """The environment of the programs: the display with the xcb platform, a HOME with its own
    preferences and support folder (in the runtime folder) beside the run's shared cache, the
    tests' fonts whatever else the machine has (FONTS_CONF), no session bus, and the sanitizer
    options of the tests (leaks reported, but for what Qt keeps of its own). A case may still give
    a program preferences and a support folder of its own."""
    home = os.path.join(runtime_dir, "home")
    env = dict(display.env, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime_dir, HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_DATA_HOME=os.path.join(home, ".local", "share"),
               XDG_CACHE_HOME=cache_dir, FONTCONFIG_FILE=FONTS_CONF)
    os.makedirs(home, exist_ok=True)
    # Qt's xcb platform asks the session bus for the accessibility bus; without an address,
    # libdbus tries to launch a bus through the X display, and what that attempt allocates
    # (in libdbus and, now and then, in Qt's D-Bus thread) is still held at exit. An address
    # where no bus listens fails at once.
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(runtime_dir, "no-session-bus")
    # As the tests' (KAVRIT_TEST_ASAN_OPTIONS): leaks reported, the dynamic TLS blocks reached
    # through the threads' static TLS rather than the runtime's own bookkeeping of them.
    ours = ("detect_leaks=", "intercept_tls_get_addr=")
    asan = [o for o in env.get("ASAN_OPTIONS", "").split(":") if o and not o.startswith(ours)]
    env["ASAN_OPTIONS"] = ":".join(asan + ["detect_leaks=1", "intercept_tls_get_addr=0"])
    # What Qt holds at exit of its own (lsan-suppressions.txt).
    lsan = [o for o in env.get("LSAN_OPTIONS", "").split(":") if o and not o.startswith("suppressions=")]
    suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan-suppressions.txt")
    env["LSAN_OPTIONS"] = ":".join(lsan + ["suppressions=" + suppressions])
    return env


class Run:
    """One case's run: its display, its output folder, the programs it started."""

    def __init__(self, build_dir, output_dir, display, runtime_dir, cache_dir):
        self.build_dir = build_dir
        self.output_dir = output_dir
        self.display = display
        self.programs = []
        self.screenshots = []
        self.env = program_env(display, runtime_dir, cache_dir)

    def path(self, name):
        """A path in the case's output folder."""
        return os.path.join(self.output_dir, name)

    def start(self, program, *args, env=None, cwd=None):
        """Starts a program of the build (a path in the build folder) with the arguments."""
        path = os.path.join(self.build_dir, program)
        check(os.access(path, os.X_OK), f"{path}: not built")
        started = Program(self, path, list(args), dict(self.env, **(env or {})), cwd, len(self.programs))
        self.programs.append(started)
        return started

    def start_tool(self, name, *args):
        """Starts a tool of the harness (a program on the PATH) on the run's display, stopped with
        the run's programs."""
        path = shutil.which(name)
        check(path is not None, f"{name}: not installed")
        started = Program(self, path, list(args), dict(self.env), None, len(self.programs))
        self.programs.append(started)
        return started

    def clipboard_targets(self):
        """The types the clipboard's owner offers; none while nobody owns it."""
        done = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"], env=self.env,
                              timeout=WAIT_SECONDS, capture_output=True)
        return done.stdout.decode(errors="replace").split() if done.returncode == 0 else []

    def wait_for_clipboard(self, mime_type, timeout=WAIT_SECONDS):
        """Waits until the clipboard's owner offers the type (a program takes the clipboard some
        time after the keys)."""
        deadline = time.monotonic() + timeout
        while mime_type not in self.clipboard_targets():
            check(time.monotonic() < deadline, f"the clipboard offers no {mime_type} within {timeout} s "
                                               f"(it offers {self.clipboard_targets()})")
            time.sleep(0.1)

    def read_clipboard(self, mime_type):
        """The clipboard's data of the type as another program reads it (xclip), UTF-8."""
        return tool("xclip", "-selection", "clipboard", "-o", "-t", mime_type, env=self.env)

    def offer_clipboard(self, path, mime_type):
        """Puts the file's bytes on the clipboard as the type. X keeps no copy: the xclip started
        here serves them until another program takes the clipboard or the run ends."""
        self.start_tool("xclip", "-quiet", "-selection", "clipboard", "-t", mime_type, "-i", path)
        self.wait_for_clipboard(mime_type)

    def expect_file(self, path, contains=None):
        """The file exists (and holds the bytes or text given)."""
        check(os.path.isfile(path), f"{path}: no such file")
        if contains is not None:
            with open(path, "rb") as f:
                data = f.read()
            wanted = contains.encode() if isinstance(contains, str) else contains
            check(wanted in data, f"{path}: does not hold {contains!r}")

    def close(self):
        for program in self.programs:
            program.stop()


class Program:
    """A program started by a case; its standard output and error go to files of the case."""

    def __init__(self, run, path, args, env, cwd, index):
        self.run = run
        self.name = os.path.basename(path)
        stem = f"{self.name}-{index}" if index else self.name
        self.stdout_path = run.path(stem + ".stdout")
        self.stderr_path = run.path(stem + ".stderr")
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.process = subprocess.Popen([path] + args, env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                                            stdout=out, stderr=err)

    def window(self, name, timeout=WAIT_SECONDS):
        """The program's visible window of that exact name, waited for (while the program runs)."""
        command = ["xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + re.escape(name) + "$"]
        deadline = time.monotonic() + timeout
        while self.process.poll() is None and time.monotonic() < deadline:
            try:
                found = subprocess.run(command, env=self.run.env, timeout=1, capture_output=True)
            except subprocess.TimeoutExpired:
                continue
            if found.returncode == 0 and found.stdout.split():
                return Window(self.run, int(found.stdout.split()[0]), name)
        exited = self.process.poll()
        raise Failure(f"{self.name}: no window named {name!r} within {timeout} s"
                      + (f" (the program exited with {exited})" if exited is not None else ""))

    def visible_windows(self):
        """The program's visible windows now: (Window, kinds), kinds the names of its
        _NET_WM_WINDOW_TYPE ("NORMAL", "UTILITY", "MENU", "DIALOG", ...)."""
        try:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                                   env=self.run.env, timeout=WAIT_SECONDS, capture_output=True)
        except subprocess.TimeoutExpired:
            return []
        windows = []
        for window_id in found.stdout.decode().split():
            done = subprocess.run(["xdotool", "getwindowname", window_id], env=self.run.env, timeout=WAIT_SECONDS,
                                  capture_output=True)
            if done.returncode != 0:
                continue  # gone meanwhile
            kinds = subprocess.run(["xprop", "-id", window_id, "_NET_WM_WINDOW_TYPE"], env=self.run.env,
                                   timeout=WAIT_SECONDS, capture_output=True).stdout.decode()
            windows.append((Window(self.run, int(window_id), done.stdout.decode().strip()),
                            re.findall(r"_NET_WM_WINDOW_TYPE_([A-Z_]+)", kinds)))
        return windows

    def window_of_kind(self, kind, timeout=WAIT_SECONDS):
        """The program's visible window of that kind ("UTILITY": a palette), waited for."""
        deadline = time.monotonic() + timeout
        while self.process.poll() is None and time.monotonic() < deadline:
            for window, kinds in self.visible_windows():
                if kind in kinds:
                    return window
            time.sleep(0.2)
        raise Failure(f"{self.name}: no visible {kind} window within {timeout} s")

    def shown_ids(self):
        """The ids of the program's windows shown now, tooltips aside."""
        return {window.id for window, kinds in self.visible_windows() if "TOOLTIP" not in kinds}

    def new_window(self, before, what, timeout=WAIT_SECONDS):
        """The program's first window shown that is not among the ids before (its shown_ids), a
        tooltip aside: the menu, popup or popover that a key or a click opened, waited for."""
        return wait_until(lambda: next((window for window, kinds in self.visible_windows()
                                        if window.id not in before and "TOOLTIP" not in kinds), None), what, timeout)

    def menu(self, before, timeout=WAIT_SECONDS):
        """The menu the program popped up since the windows of before: a menu bar's, which the
        window system sees as a menu or, once its window has been made again, as a plain window
        with the program's name (palettes and popovers are utility windows)."""
        def menu():
            return next((window for window, kinds in self.visible_windows()
                         if window.id not in before and "UTILITY" not in kinds and "TOOLTIP" not in kinds
                         and (any(k.endswith("MENU") for k in kinds) or window.name == self.name)), None)
        return wait_until(menu, f"{self.name}: a menu popped up", timeout)

    def open_menu(self, window, *keys):
        """The keys pressed in the window (a menu's mnemonic, or keys that open a submenu or the
        next menu) and the window they show, waited for."""
        before = self.shown_ids()
        window.key(*keys)
        return self.new_window(before, f"{self.name}: a menu shown by {' '.join(keys)}")

    def gone(self, window, what=None, timeout=WAIT_SECONDS):
        """Waits until the window (a menu, a popover) is no longer shown."""
        wait_until(lambda: window.id not in self.shown_ids(), f"{self.name}: {what or repr(window.name)} closing",
                   timeout)

    def popups_closed(self, before, what, timeout=WAIT_SECONDS):
        """Waits until the program shows no window but those of before (its menus and popups closed)."""
        wait_until(lambda: self.shown_ids() <= before, f"{self.name}: {what} closing", timeout)

    def closed(self, name, timeout=WAIT_SECONDS):
        """Waits until the program shows no window of that exact name (a dialog or a panel that
        a key or a click closes)."""
        wait_until(lambda: not any(window.name == name for window, _ in self.visible_windows()),
                   f"{self.name}: the window {name!r} closing", timeout)

    def expect_running(self, after=1.0):
        """The program still runs a while after the last keys."""
        time.sleep(after)
        check(self.process.poll() is None, f"{self.name}: exited with {self.process.poll()} although it should run on")

    def wait(self, timeout=WAIT_SECONDS):
        """The exit status; Failure (and the program stopped) when it runs longer."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.stop()
            raise Failure(f"{self.name}: still running after {timeout} s")

    def expect_exit(self, status=0, timeout=WAIT_SECONDS):
        code = self.wait(timeout)
        check(code == status, f"{self.name}: exited with {code}, {status} expected")

    @property
    def stdout(self):
        """What the program printed (UTF-8), once it has exited."""
        with open(self.stdout_path, "rb") as f:
            return f.read().decode("utf-8", errors="replace")

    def expect_stdout(self, text):
        check(self.stdout == text, f"{self.name}: printed {self.stdout!r}, {text!r} expected")

    def stderr_tail(self, lines=40):
        with open(self.stderr_path, "rb") as f:
            tail = f.read().decode(errors="replace").splitlines()[-lines:]
        return "\n".join(tail)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Window:
    """A window on the run's display, driven through XTest by xdotool."""

    def __init__(self, run, window_id, name):
        self.run = run
        self.id = window_id
        self.name = name

    def xdotool(self, *args):
        return tool("xdotool", *[str(a) for a in args], env=self.run.env)

    def focus(self):
        """Gives the window the input focus (there is no window manager to do it) and waits until
        the server has moved it."""
        self.xdotool("windowfocus", "--sync", self.id)

    def type(self, text, delay=TYPING_DELAY_MS):
        """Types the text, in any script, into the focused window."""
        self.focus()
        self.xdotool("type", "--delay", delay, "--", text)

    def key(self, *keys, delay=TYPING_DELAY_MS):
        """Presses the keys in turn, each a key or a chord in xdotool's names ("Return", "ctrl+q")."""
        self.focus()
        self.xdotool("key", "--delay", delay, "--", *keys)

    def has_focus(self):
        """Waits until the window has the input focus, which a panel, sheet or popover takes itself
        once shown: keys sent straight to the server go to the focused window."""
        def focused():
            done = subprocess.run(["xdotool", "getwindowfocus"], env=self.run.env, timeout=WAIT_SECONDS,
                                  capture_output=True)
            return done.returncode == 0 and done.stdout.split() == [str(self.id).encode()]

        wait_until(focused, f"{self.name} taking the input focus")

    def click(self, x, y, button=1, repeat=1):
        """Clicks at a point of the window (pixels from its top-left corner). The pointer moves
        there first unless it is there already: xdotool's mousemove --sync would then wait some
        15 s for a motion that never comes."""
        self.focus()
        left, top, _, _ = self.geometry()
        pointer = dict(line.split("=", 1) for line in self.xdotool("getmouselocation", "--shell").split())
        if (int(pointer["X"]), int(pointer["Y"])) != (left + x, top + y):
            self.xdotool("mousemove", "--window", self.id, "--sync", x, y)
        self.xdotool("click", "--repeat", repeat, button)

    def geometry(self):
        """(x, y, width, height) of the window on the screen."""
        values = dict(line.split("=", 1) for line in self.xdotool("getwindowgeometry", "--shell", self.id).split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def settled(self, name, still=0.3, timeout=WAIT_SECONDS):
        """The window's screenshot (kept as NAME.png) once its picture stops changing: taken until
        two pictures still seconds apart are the same, so the program has drawn what the events
        sent to it changed (a popup shown, a layout after an edit). In place of a fixed wait."""
        ppm = self.run.path(name + ".ppm")
        deadline = time.monotonic() + timeout
        last = None
        while True:
            try:
                grab(self.id, ppm, self.run.env)
                with open(ppm, "rb") as f:
                    picture = f.read()
            except Failure:
                picture = None  # mapped again for a moment
            if picture is not None and picture == last:
                break
            check(time.monotonic() < deadline, f"{self.name}: the window kept changing for {timeout} s")
            last = picture
            time.sleep(still)
        os.remove(ppm)
        return self.screenshot(name)

    def redrawn(self, name, before, least=30, threshold=48):
        """The window's screenshot once the program has drawn what the last keys or click changed:
        taken until more than least pixels differ from the screenshot before (a caret's blink is
        fewer), then until it stops changing; Failure when what changed is gone again."""
        self.screenshot(name, until=lambda shot: changed_pixels(before, shot, threshold) > least)
        shot = self.settled(name)
        check(changed_pixels(before, shot, threshold) > least, f"{shot.path}: the window shows nothing new")
        return shot

    def screenshot(self, name, until=None, timeout=WAIT_SECONDS):
        """The window as the screen shows it (grab), kept as NAME.png in the case's output folder.
        The program draws after it has read the events sent to it: with until (a test of a
        Screenshot), the window is taken again until the test holds or the time is out, and the
        last one is answered. A window the program maps again (while it sets up a window it just
        showed) cannot be read for a moment: it is read again until the time is out."""
        ppm = self.run.path(name + ".ppm")
        png = self.run.path(name + ".png")
        if png not in self.run.screenshots:
            self.run.screenshots.append(png)
        deadline = time.monotonic() + timeout
        while True:
            try:
                grab(self.id, ppm, self.run.env)
            except Failure:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.1)
                continue
            tool("convert", "ppm:" + ppm, "png:" + png)
            os.remove(ppm)
            shot = Screenshot(png)
            if until is None or until(shot) or time.monotonic() > deadline:
                return shot
            time.sleep(0.1)


class Screenshot:
    """A PNG's pixels, read through ImageMagick as 8-bit RGB."""

    def __init__(self, path):
        self.path = path
        data = subprocess.run(["convert", path, "-strip", "-depth", "8", "ppm:-"], capture_output=True,
                              check=True).stdout
        header = re.match(rb"P6(?:\s+|#[^\n]*\n)+(\d+)(?:\s+|#[^\n]*\n)+(\d+)(?:\s+|#[^\n]*\n)+(\d+)\s", data)
        check(header is not None and header.group(3) == b"255", f"{path}: not read as an 8-bit picture")
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self.rgb = data[header.end():]

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.rgb[at:at + 3])

    def ink(self, left=0, top=0, width=None, height=None, threshold=64):
        """How many pixels of the rectangle (the whole picture by default) differ from its most
        common colour, its background, by more than the threshold in a channel."""
        width = self.width - left if width is None else width
        height = self.height - top if height is None else height
        pixels = [self.pixel(x, y) for y in range(top, top + height) for x in range(left, left + width)]
        check(pixels, f"{self.path}: an empty rectangle")
        counts = {}
        for p in pixels:
            counts[p] = counts.get(p, 0) + 1
        background = max(counts, key=counts.get)
        return sum(n for p, n in counts.items() if max(abs(a - b) for a, b in zip(p, background)) > threshold)


def png(width, height, rgb=(255, 0, 0), pixel_a_point=False):
    """The bytes of a PNG of one colour; with pixel_a_point at 72 pixels an inch (2835 a metre)."""
    import struct
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    rows = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    header = chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    if pixel_a_point:
        header += chunk(b"pHYs", struct.pack(">IIB", 2835, 2835, 1))
    return b"\x89PNG\r\n\x1a\n" + header + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def changed_pixels(before, after, threshold=48):
    """How many pixels differ between two screenshots by more than the threshold in a channel (0:
    any difference; all of them when their sizes differ)."""
    if (before.width, before.height) != (after.width, after.height):
        return max(before.width * before.height, after.width * after.height)
    a, b = before.rgb, after.rgb
    row = 3 * before.width
    changed = 0
    for start in range(0, len(a), row):
        if a[start:start + row] != b[start:start + row]:
            changed += sum(1 for i in range(start, start + row, 3)
                           if max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2])) > threshold)
    return changed


def text_lines(shot, dark=110, columns=None):
    """(top, bottom, left, right) of each band of rows of the screenshot holding dark pixels (every
    channel below dark: ink of text), top to bottom; columns=(low, high) looks only between them."""
    lines, current = [], None
    low, high = columns or (0, shot.width)
    for y in range(shot.height):
        xs = [x for x in range(low, high) if max(shot.pixel(x, y)) < dark]
        if xs and current is None:
            current = [y, y, min(xs), max(xs)]
        elif xs:
            current[1], current[2], current[3] = y, min(current[2], min(xs)), max(current[3], max(xs))
        elif current is not None:
            lines.append(tuple(current))
            current = None
    return lines


def missing_tools():
    return [t for t in TOOLS if shutil.which(t) is None]
