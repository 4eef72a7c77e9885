#!/usr/bin/env python3
"""Checks the interface strings against the translation file.

Runs lupdate over the sources (one path a line in the --sources file) into a temporary file and
fails when
- a string is filed under a Qt class's context (QDialog, QWidget, QObject, ...), outside every
  context (a free function's tr()), or under a context that no Tr struct of the sources declares
  with Q_DECLARE_TR_FUNCTIONS,
- a string of a folder is filed under the Tr of another folder (each folder uses the Tr declared
  in it or in a folder above it: editing/tables uses editing's),
- the checked-in translation file does not hold exactly the strings lupdate finds now.

The arguments after -- are lupdate's options of the update target (cmake/KavritTranslations.cmake).
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

DECLARED = re.compile(r"Q_DECLARE_TR_FUNCTIONS\(\s*([\w:]+)\s*\)")
QT_CLASS = re.compile(r"^Q[A-Z]\w*$")
WARNING = re.compile(r"^(?P<file>/[^:]+):(?P<line>\d+): (?P<text>.*)$")
REFRESH = "cmake --build <build folder> --target update_translations"
# What lupdate's parser says of code it does not follow (templates of the lower layers' headers),
# which holds no interface string.
PARSER_NOISE = ("Ignoring definition of undeclared qualified class",)
# lupdate's own words on a tr() it could not place (a class without Q_OBJECT, a free function):
# the string is then filed under the class or under no context, which the checks report; the words
# follow the report.


def declared_contexts(root, sources):
    """The contexts the Tr structs declare, each with the folder of its header."""
    contexts = {}
    for path in sources:
        with open(path, encoding="utf-8") as f:
            for name in DECLARED.findall(f.read()):
                contexts[name] = os.path.relpath(os.path.dirname(path), root).replace(os.sep, "/")
    return contexts


def read_messages(ts_path, root=None):
    """{(context, source, comment): [root-relative source files]} of a .ts file."""
    messages = {}
    for context in ET.parse(ts_path).getroot().iter("context"):
        name = context.findtext("name") or ""
        for message in context.iter("message"):
            key = (name, message.findtext("source") or "", message.findtext("comment") or "")
            files = messages.setdefault(key, [])
            if root is None:
                continue
            ts_folder = os.path.dirname(os.path.abspath(ts_path))
            for location in message.iter("location"):
                path = os.path.normpath(os.path.join(ts_folder, location.get("filename", "")))
                files.append(os.path.relpath(path, root).replace(os.sep, "/"))
    return messages


def run_lupdate(lupdate, root, sources_file, options, ts_path):
    """Runs lupdate with the update target's options but with locations, which the checks read."""
    kept = []
    skip = False
    for option in options:
        if skip:
            skip = False
        elif option == "-locations":
            skip = True
        else:
            kept.append(option)
    command = [lupdate, *kept, "-locations", "absolute", "-I", root, "@" + sources_file, "-ts", ts_path]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise SystemExit(f"translations: lupdate failed ({done.returncode}):\n{done.stdout}{done.stderr}")
    return done.stdout + done.stderr


def describe(key):
    context, source, comment = key
    text = f'"{source}"' + (f" ({comment})" if comment else "")
    return f"{context or '<no context>'}: {text}"


def context_problem(context, contexts):
    if not context:
        return "is outside every context"
    if QT_CLASS.match(context):
        return f"is filed under Qt's class context {context}"
    if context not in contexts:
        return f"is filed under {context}, which no Tr struct declares (Q_DECLARE_TR_FUNCTIONS)"
    return None


def in_folder(path, folder):
    return path == folder or path.startswith(folder + "/")


def check(lupdate, root, sources_file, ts_file, options):
    root = os.path.abspath(root)
    with open(sources_file, encoding="utf-8") as f:
        sources = [line.strip() for line in f if line.strip()]
    contexts = declared_contexts(root, sources)
    problems = []
    notes = []
    with tempfile.TemporaryDirectory() as folder:
        fresh_path = os.path.join(folder, "fresh.ts")
        output = run_lupdate(lupdate, root, sources_file, options, fresh_path)
        for line in output.splitlines():
            warning = WARNING.match(line)
            if warning and not warning["text"].startswith(PARSER_NOISE):
                where = os.path.relpath(warning["file"], root)
                notes.append(f"{where}:{warning['line']}: lupdate: {warning['text']}")
        fresh = read_messages(fresh_path, root)
    for key, files in sorted(fresh.items()):
        problem = context_problem(key[0], contexts)
        if problem:
            problems.append(f"{', '.join(sorted(set(files)))}: {describe(key)} {problem}")
            continue
        home = contexts[key[0]]
        for path in sorted(set(files)):
            if not in_folder(path, home):
                problems.append(f"{path}: {describe(key)} is filed under the Tr of {home}")
    if not os.path.exists(ts_file):
        problems.append(f"{ts_file} is missing: {REFRESH}")
    else:
        kept = read_messages(ts_file)
        for key in sorted(fresh.keys() - kept.keys()):
            problems.append(f"not in {os.path.relpath(ts_file, root)}: {describe(key)} ({REFRESH})")
        for key in sorted(kept.keys() - fresh.keys()):
            problems.append(f"in {os.path.relpath(ts_file, root)} but in no source: {describe(key)} ({REFRESH})")
    return problems + notes if problems else []


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--lupdate", required=True)
    parser.add_argument("--root", required=True, help="the source folder")
    parser.add_argument("--sources", required=True, help="a file of the source paths, one a line")
    parser.add_argument("--ts", required=True, help="the checked-in translation file")
    parser.add_argument("options", nargs="*", help="lupdate's options (after --)")
    args = parser.parse_args(argv)
    problems = check(args.lupdate, args.root, args.sources, args.ts, args.options)
    for problem in problems:
        print(f"translations: {problem}", file=sys.stderr)
    if problems:
        return 1
    print(f"translations: {len(read_messages(args.ts))} strings, each in its row's context")
    return 0


if __name__ == "__main__":
    sys.exit(main())
