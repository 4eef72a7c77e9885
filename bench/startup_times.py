#!/usr/bin/env python3
"""Start-up of the programs, and kavrit-shape over whole files against hb-shape.

Runs each command RUNS times (after two unmeasured runs) and prints the median wall and CPU
(user + system) milliseconds of the child. The programs' "--version" is their start before any
work; "shape a" adds the font catalogue (kept in a cache folder of this run, first written by an
unmeasured run; "cold" lists it again every time); the whole files are 3,000 generated lines of
Arabic, Hebrew and Latin shaped with DejaVu Sans by both tools.

Usage: bench/startup_times.py [BUILD (build/release)] [RUNS (20)]; pin it to a quiet core
(taskset -c 11 bench/startup_times.py).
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


def measure(command, runs, env=None, before=None):
    wall, cpu = [], []
    for i in range(runs + 2):
        if before:
            before()
        start = time.perf_counter()
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        _, status, usage = os.wait4(child.pid, 0)
        if status != 0:
            sys.exit(f"failed: {' '.join(command)}")
        if i >= 2:
            wall.append((time.perf_counter() - start) * 1000)
            cpu.append((usage.ru_utime + usage.ru_stime) * 1000)
    return statistics.median(wall), statistics.median(cpu)


def lines(letters, count=3000):
    r = random.Random(7)
    return "".join(
        " ".join("".join(r.choice(letters) for _ in range(r.randint(2, 8))) for _ in range(r.randint(10, 16))) + "\n"
        for _ in range(count))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    work = tempfile.mkdtemp()
    env = dict(os.environ, XDG_CACHE_HOME=os.path.join(work, "cache"))
    try:
        programs = ["tools/shape/kavrit-shape", "tools/render/kavrit-render", "tools/convert/kavrit-convert",
                    "tools/layout/kavrit-layout", "tools/edit/kavrit-edit", "tools/find/kavrit-find",
                    "tools/corpus/kavrit-corpus", "tools/hyphen/kavrit-hyphen", "plugins/preview/kavrit-thumbnailer"]
        print(f"{'command':58} {'wall ms':>8} {'cpu ms':>8}")
        for program in programs:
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
            ours = measure([shape, "shape", "--font", "DejaVuSans", "--direction", direction, "--text-file", text],
                           max(runs // 2, 3), env)
            peer = measure(["hb-shape", "--font-funcs=ot", "--text-file=" + text, FONT], max(runs // 2, 3), env)
            print(f"{name + ' 3,000 lines: kavrit-shape / hb-shape':58} {ours[0]:8.2f} {ours[1]:8.2f}"
                  f"  / {peer[0]:.2f} {peer[1]:.2f}  ratio wall {ours[0] / peer[0]:.2f} cpu {ours[1] / peer[1]:.2f}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
