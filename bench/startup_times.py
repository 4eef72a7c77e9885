#!/usr/bin/env python3
"""Start-up of the programs, and kavrit-shape over whole files against hb-shape.

Runs each command RUNS times (after two unmeasured runs) and prints the median wall and CPU
(user + system) milliseconds of the child. The programs' "--version" is their start before any
work; "shape a" adds the font catalogue (kept in a cache folder of this run, first written by an
unmeasured run; "cold" lists it again every time); the whole files are 3,000 generated lines of
Arabic, Hebrew and Latin shaped with DejaVu Sans by both tools (kavrit-shape given the font by
its PostScript name and by its file).

Usage: bench/startup_times.py [BUILD (build/release)] [RUNS (20)] [--floor]
       bench/startup_times.py --compare OLD NEW [RUNS (20)]
       bench/startup_times.py --fronts [BUILD (build/release)] [RUNS (20)]
Pin it to a quiet core (taskset -c 11 bench/startup_times.py); the load average is printed beside.

--floor instead times what the libraries alone cost: programs that do nothing, built here with
c++, linking nothing but the C++ library, Qt Core, the libraries kavrit-hyphen names without Qt
Gui and what only it brings, and all of them in the program's order, run in turn with
kavrit-hyphen.real --version and its front's kavrit-hyphen --version (alternating, so that a change
of the machine's load touches all alike).

--compare times every program's "--version" of two builds, old and new in turn run by run (the
order swapped every other run), and prints both medians with the change. --fronts does the same
within one build for each program's front (NAME, which answers --version itself) against the
program it runs (NAME.real, every program's start before the fronts).
"""

import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
PROGRAMS = ["app/kavrit/kavrit", "tools/view/kavrit-view", "tools/index/kavrit-index", "tools/shape/kavrit-shape", "tools/render/kavrit-render", "tools/convert/kavrit-convert",
            "tools/layout/kavrit-layout", "tools/edit/kavrit-edit", "tools/find/kavrit-find",
            "tools/corpus/kavrit-corpus", "tools/hyphen/kavrit-hyphen", "plugins/importer/kavrit-mdimport",
            "plugins/preview/kavrit-thumbnailer"]


def run_once(command, env=None):
    """The child's wall and CPU (user + system) milliseconds."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        sys.exit(f"failed: {' '.join(command)}")
    return (time.perf_counter() - start) * 1000, (usage.ru_utime + usage.ru_stime) * 1000


def measure(command, runs, env=None, before=None):
    wall, cpu = [], []
    for i in range(runs + 2):
        if before:
            before()
        w, c = run_once(command, env)
        if i >= 2:
            wall.append(w)
            cpu.append(c)
    return statistics.median(wall), statistics.median(cpu)


def needed(path):
    """The libraries a program or library names, in its order (file names)."""
    out = subprocess.run(["readelf", "-d", path], capture_output=True, text=True, check=True).stdout
    return [line.split("[", 1)[1].rstrip("]") for line in out.splitlines() if "(NEEDED)" in line]


def loaded(paths):
    """Every library the loader brings in for these, as ldd resolves them (file name to path)."""
    found = {}
    for path in paths:
        out = subprocess.run(["ldd", path], capture_output=True, text=True).stdout
        for line in out.splitlines():
            parts = line.split()
            if len(parts) >= 3 and parts[1] == "=>":
                found[parts[0]] = parts[2]
    return found


def floor(build, runs):
    front = os.path.join(build, "tools/hyphen/kavrit-hyphen")
    program = front + ".real"
    names = [n for n in needed(program) if not n.startswith("ld-linux")]
    paths = loaded([program])
    gui = {"libQt6Gui.so.6", "libGLX.so.0", "libOpenGL.so.0"}
    # The program's own libraries come after the look-up order's (startup/CMakeLists.txt), Qt Gui
    # first; without Qt Gui, the named libraries that neither they nor Qt Core bring drop out.
    own = names[names.index("libQt6Gui.so.6"):] if "libQt6Gui.so.6" in names else names
    roots = [n for n in own if n not in gui] + ["libQt6Core.so.6"]
    kept = set(roots) | set(loaded([paths[n] for n in roots if n in paths]))
    without_gui = [n for n in names if n in kept and n not in gui]
    work = tempfile.mkdtemp()
    try:
        source = os.path.join(work, "nothing.cpp")
        with open(source, "w") as f:
            f.write("int main() { return 0; }\n")
        variants = [("nothing (C++ library)", []), ("Qt Core", ["libQt6Core.so.6"]),
                    (f"{len(without_gui)} named libraries, no Qt Gui", without_gui),
                    (f"all {len(names)} named libraries", names)]
        commands = []
        for i, (title, libs) in enumerate(variants):
            out = os.path.join(work, f"floor{i}")
            subprocess.run(["c++", "-O2", source, "-o", out, "-Wl,--no-as-needed"] + [paths.get(n, n) for n in libs],
                           check=True)
            commands.append((title + f" ({len(loaded([out]))} loaded)", [out]))
        commands.append((f"kavrit-hyphen.real --version ({len(paths)} loaded)", [program, "--version"]))
        commands.append((f"kavrit-hyphen --version, the front ({len(loaded([front]))} loaded)", [front, "--version"]))
        cpu = {title: [] for title, _ in commands}
        for i in range(runs + 2):
            for title, command in commands:
                c = run_once(command)[1]
                if i >= 2:
                    cpu[title].append(c)
        print(f"{'program':58} {'cpu ms':>8}")
        for title, _ in commands:
            print(f"{title:58} {statistics.median(cpu[title]):8.2f}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def load():
    return "load average " + " ".join(f"{x:.2f}" for x in os.getloadavg())


def compare(old, new, runs, fronts=False):
    """Each program's --version in OLD and NEW, or with FRONTS, in NEW through NAME.real and NAME."""
    work = tempfile.mkdtemp()
    env = dict(os.environ, XDG_CACHE_HOME=os.path.join(work, "cache"))
    try:
        print(load())
        print(f"{'--version':24} {'old wall':>9} {'new wall':>9} {'old cpu':>9} {'new cpu':>9} {'cpu change':>11}")
        for program in PROGRAMS:
            paths = [os.path.join(build, program) for build in (old, new)]
            if fronts:
                paths[0] += ".real"
            if not all(os.path.exists(path) for path in paths):
                continue
            wall, cpu = ([], []), ([], [])
            for i in range(runs + 2):
                for which in ((0, 1) if i % 2 == 0 else (1, 0)):
                    w, c = run_once([paths[which], "--version"], env)
                    if i >= 2:
                        wall[which].append(w)
                        cpu[which].append(c)
            w0, w1, c0, c1 = (statistics.median(x) for x in (*wall, *cpu))
            print(f"{os.path.basename(program):24} {w0:9.2f} {w1:9.2f} {c0:9.2f} {c1:9.2f} {c1 - c0:+11.2f}")
        print(load())
    finally:
        shutil.rmtree(work, ignore_errors=True)


def lines(letters, count=3000):
    r = random.Random(7)
    return "".join(
        " ".join("".join(r.choice(letters) for _ in range(r.randint(2, 8))) for _ in range(r.randint(10, 16))) + "\n"
        for _ in range(count))


def main():
    if "--compare" in sys.argv:
        arguments = [a for a in sys.argv[1:] if a != "--compare"]
        if len(arguments) < 2:
            sys.exit(__doc__)
        compare(arguments[0], arguments[1], int(arguments[2]) if len(arguments) > 2 else 20)
        return
    if "--fronts" in sys.argv:
        arguments = [a for a in sys.argv[1:] if a != "--fronts"]
        build = arguments[0] if arguments else "build/release"
        compare(build, build, int(arguments[1]) if len(arguments) > 1 else 20, fronts=True)
        return
    arguments = [a for a in sys.argv[1:] if a != "--floor"]
    build = arguments[0] if arguments else "build/release"
    runs = int(arguments[1]) if len(arguments) > 1 else 20
    if "--floor" in sys.argv:
        floor(build, runs)
        return
    work = tempfile.mkdtemp()
    env = dict(os.environ, XDG_CACHE_HOME=os.path.join(work, "cache"))
    try:
        print(load())
        print(f"{'command':58} {'wall ms':>8} {'cpu ms':>8}")
        for program in PROGRAMS:
            path = os.path.join(build, program)
            if os.path.exists(path):
                wall, cpu = measure([path, "--version"], runs, env)
                print(f"{os.path.basename(program) + ' --version':58} {wall:8.2f} {cpu:8.2f}")
        shape = os.path.join(build, "tools/shape/kavrit-shape")
        one = [shape, "shape", "--font", "DejaVuSans", "a"]
        wall, cpu = measure(one, runs, env)
        print(f"{'kavrit-shape shape a':58} {wall:8.2f} {cpu:8.2f}")
        cold = lambda: shutil.rmtree(env["XDG_CACHE_HOME"], ignore_errors=True)
        wall, cpu = measure(one, runs, env, before=cold)
        print(f"{'kavrit-shape shape a (catalogue listed)':58} {wall:8.2f} {cpu:8.2f}")
        scripts = {
            "arabic": ([chr(c) for c in list(range(0x627, 0x63B)) + list(range(0x641, 0x64B))], "rtl"),
            "hebrew": ([chr(c) for c in range(0x5D0, 0x5EB)], "rtl"),
            "latin": ([chr(c) for c in list(range(0x61, 0x7B)) + list(range(0x41, 0x5B))], "ltr"),
        }
        if not shutil.which("hb-shape"):
            print("hb-shape not found (libharfbuzz-bin): the whole files are not compared")
            scripts = {}
        for name, (letters, direction) in scripts.items():
            text = os.path.join(work, name + ".txt")
            with open(text, "w", encoding="utf-8") as f:
                f.write(lines(letters))
            peer = measure(["hb-shape", "--font-funcs=ot", "--text-file=" + text, FONT], max(runs // 2, 3), env)
            # The font by its PostScript name, and by its file (added as the program's own font).
            for font, how in (("DejaVuSans", ""), (FONT, " (--font FILE)")):
                ours = measure([shape, "shape", "--font", font, "--direction", direction, "--text-file", text],
                               max(runs // 2, 3), env)
                print(f"{name + ' 3,000 lines: kavrit-shape' + how + ' / hb-shape':58} {ours[0]:8.2f} {ours[1]:8.2f}"
                      f"  / {peer[0]:.2f} {peer[1]:.2f}  ratio wall {ours[0] / peer[0]:.2f} cpu {ours[1] / peer[1]:.2f}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
