#!/usr/bin/env python3
"""Generates shaping/TQRegularShapingTables.cpp, the tables of the regular shaper, from the
Unicode Character Database files (Debian's unicode-data package).

Usage: tools/gen_shaping_tables.py [UCD_DIR] [OUTPUT]
    UCD_DIR defaults to /usr/share/unicode, OUTPUT to shaping/TQRegularShapingTables.cpp.

Two tables:

- The Arabic presentation forms: for each code point of U+0600..U+06FF its initial, medial,
  final and isolated forms, from the <initial>, <medial>, <final> and <isolated> decompositions
  of single letters; a form that does not exist is the code point itself.

- The built-in compositions and ligatures, as a coverage of first characters and a trie:
  1. Canonical compositions of a base and a combining mark: the two-character canonical
     decompositions that are not composition exclusions, whose first character lies above U+0040
     in Basic Latin, Latin-1 Supplement, Latin Extended-A and -B, Greek and Coptic, Cyrillic,
     Armenian, Hebrew, Latin Extended Additional or Greek Extended, and whose second character is
     a combining mark (general category M).
  2. Compatibility ligatures and presentation forms: the Latin ligatures ff, fi, fl, ffi and ffl
     (U+FB00..U+FB04); the digraphs DZ, Dz, dz with and without caron and LJ, NJ with their mixed
     and lower cases (U+01C4..U+01CC, U+01F1..U+01F3); IJ and ij; L and l with the middle dot;
     the Armenian ligatures U+FB13..U+FB17; the Hebrew letters with dagesh U+FB30..U+FB4A; shin
     with shin or sin dot U+FB2A..U+FB2D, also reached with the dagesh after the dot or from the
     letter with all three characters.
  3. Pairs of Hebrew marks that stand for a letter: U+05B9 U+05BC gives U+05DC; U+05BC U+05C1,
     U+05BC U+05C2, U+05C1 U+05BC and U+05C2 U+05BC give U+05E9.

Trie records are {key or count: 16 bits; type: 0 branch, 1 jump, 2 leaf; target or alternative}.
Records 0 to (number of first characters - 1) are jumps to each first character's node, in
coverage order. A branch holds its edge count and is followed by that many edge records (jumps
keyed by the next code point, sorted); its target, when nonzero, is the leaf of the sequence that
ends there. A leaf holds the composed code point. The output depends only on the files read.
"""

import os
import sys

import ucd

UCD = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "shaping", "TQRegularShapingTables.cpp")


def ucd_version():
    return ucd.ucd_version(UCD)


def ucd_lines(name):
    return ucd.ucd_lines(UCD, name)


category = {}
canonical = {}  # code point -> canonical decomposition
tagged = {}  # code point -> (tag, decomposition)
for f in ucd_lines("UnicodeData.txt"):
    cp = int(f[0], 16)
    category[cp] = f[2]
    if not f[5]:
        continue
    parts = f[5].split()
    if parts[0].startswith("<"):
        tagged[cp] = (parts[0], [int(x, 16) for x in parts[1:]])
    else:
        canonical[cp] = [int(x, 16) for x in parts]

exclusions = set(int(f[0], 16) for f in ucd_lines("CompositionExclusions.txt"))

blocks = {}
for f in ucd_lines("Blocks.txt"):
    first, last = f[0].split("..")
    blocks[f[1]] = (int(first, 16), int(last, 16))

# ---------------------------------------------------------------- Arabic presentation forms

FORM_COLUMN = {"<initial>": 0, "<medial>": 1, "<final>": 2, "<isolated>": 3}
arabic = [[c, c, c, c] for c in range(0x0600, 0x0700)]
with_forms = set()
for cp in sorted(tagged):
    tag, mapping = tagged[cp]
    if tag in FORM_COLUMN and len(mapping) == 1 and 0x0600 <= mapping[0] <= 0x06FF:
        row = arabic[mapping[0] - 0x0600]
        assert row[FORM_COLUMN[tag]] == mapping[0], "two %s forms of U+%04X" % (tag, mapping[0])
        row[FORM_COLUMN[tag]] = cp
        with_forms.add(mapping[0])

# ---------------------------------------------------------------- compositions and ligatures

FIRST_BLOCKS = ("Basic Latin", "Latin-1 Supplement", "Latin Extended-A", "Latin Extended-B", "Greek and Coptic",
                "Cyrillic", "Armenian", "Hebrew", "Latin Extended Additional", "Greek Extended")


def in_first_blocks(c):
    return any(blocks[b][0] <= c <= blocks[b][1] for b in FIRST_BLOCKS)


sequences = {}


def add(seq, composed, kind):
    seq = tuple(seq)
    assert seq not in sequences or sequences[seq][0] == composed, "two results for %s" % (seq,)
    sequences[seq] = (composed, kind)


for cp in sorted(canonical):
    d = canonical[cp]
    if len(d) == 2 and cp not in exclusions and d[0] > 0x40 and in_first_blocks(d[0]) and \
            category.get(d[1], "").startswith("M"):
        add(d, cp, "canonical")


def compat(cp):
    tag, mapping = tagged[cp]
    assert tag in ("<compat>", "<font>"), "U+%04X is %s" % (cp, tag)
    return mapping


for cp in list(range(0xFB00, 0xFB05)) + list(range(0x01C4, 0x01CD)) + list(range(0x01F1, 0x01F4)) + \
        [0x0132, 0x0133, 0x013F, 0x0140] + list(range(0xFB13, 0xFB18)):
    add(compat(cp), cp, "compatibility")
# The Hebrew presentation forms decompose canonically but are excluded from composition.
for cp in range(0xFB30, 0xFB4B):
    if cp in canonical:
        add(canonical[cp], cp, "compatibility")
SHIN, DAGESH, SHIN_DOT, SIN_DOT = 0x05E9, 0x05BC, 0x05C1, 0x05C2
for dot, plain, with_dagesh, letter in ((SHIN_DOT, 0xFB2A, 0xFB2C, 0xFB2A), (SIN_DOT, 0xFB2B, 0xFB2D, 0xFB2B)):
    add((SHIN, dot), plain, "compatibility")
    add((0xFB49, dot), with_dagesh, "compatibility")
    add((letter, DAGESH), with_dagesh, "compatibility")
    add((SHIN, DAGESH, dot), with_dagesh, "compatibility")
    add((SHIN, dot, DAGESH), with_dagesh, "compatibility")
for seq, composed in (((0x05B9, 0x05BC), 0x05DC), ((0x05BC, 0x05C1), 0x05E9), ((0x05BC, 0x05C2), 0x05E9),
                      ((0x05C1, 0x05BC), 0x05E9), ((0x05C2, 0x05BC), 0x05E9)):
    add(seq, composed, "hebrew marks")

for seq in sequences:
    assert all(c <= 0xFFFF for c in seq) and sequences[seq][0] <= 0xFFFF
    assert seq[0] > 0x40


class Node:
    def __init__(self):
        self.leaf = None
        self.children = {}


roots = {}
for seq, (composed, _) in sorted(sequences.items()):
    node = roots.setdefault(seq[0], Node())
    for c in seq[1:]:
        node = node.children.setdefault(c, Node())
    node.leaf = composed

firsts = sorted(roots)
records = [None] * len(firsts)  # jumps, filled below


def emit_node(node):
    """Index of the node's record; a node with children is a branch, one without a leaf."""
    if not node.children:
        records.append((0, 2, node.leaf))
        return len(records) - 1
    at = len(records)
    records.append(None)
    keys = sorted(node.children)
    edges_at = len(records)
    records.extend([None] * len(keys))
    fallback = 0
    if node.leaf is not None:
        records.append((0, 2, node.leaf))
        fallback = len(records) - 1
    records[at] = (len(keys), 0, fallback)
    for i, key in enumerate(keys):
        records[edges_at + i] = (key, 1, emit_node(node.children[key]))
    return at


for i, first in enumerate(firsts):
    records[i] = (0, 1, emit_node(roots[first]))

coverage = []
for i, c in enumerate(firsts):
    if coverage and coverage[-1][1] == c - 1:
        coverage[-1][1] = c
    else:
        coverage.append([c, c, i])

counts = {}
for seq, (_, kind) in sequences.items():
    counts[(kind, len(seq))] = counts.get((kind, len(seq)), 0) + 1


def emit(f, name, ctype, values, per_line):
    f.write("const %s %s[] = {\n" % (ctype, name))
    for i in range(0, len(values), per_line):
        f.write("    " + ",".join(str(v) for v in values[i:i + per_line]) + ",\n")
    f.write("};\n\n")


summary = ", ".join("%d %s %s" % (n, kind, "pairs" if length == 2 else "triples")
                    for (kind, length), n in sorted(counts.items()))
with open(OUT, "w", encoding="utf-8") as f:
    f.write("// Generated by tools/gen_shaping_tables.py from the Unicode Character Database %s; do not edit.\n"
            % ucd_version())
    f.write("// %d Arabic rows with forms; %d sequences (%s);\n// %d first characters in %d ranges, %d trie records.\n\n"
            % (len(with_forms), len(sequences), summary, len(firsts), len(coverage), len(records)))
    f.write('#include "shaping/TQRegularShapingTables.h"\n\n')
    f.write("namespace kavrit {\n\n")
    f.write("namespace TQRegularShapingTables {\n\n")
    f.write("const std::uint32_t kArabicRowsWithForms = %d;\n" % len(with_forms))
    f.write("const std::uint32_t kCompositionSequenceCount = %d;\n" % len(sequences))
    f.write("const std::uint32_t kCoverageRangeCount = %d;\n" % len(coverage))
    f.write("const std::uint32_t kTrieRecordCount = %d;\n\n" % len(records))
    f.write("// U+0600..U+06FF: initial, medial, final, isolated.\n")
    emit(f, "kArabicForms", "std::uint16_t", [v for row in arabic for v in row], 16)
    f.write("// Per range: first, last, coverage index of the first.\n")
    emit(f, "kCoverage", "std::uint16_t", [v for rg in coverage for v in rg], 15)
    f.write("// Per record: key or count, type, target.\n")
    f.write("const TQCompositionRecord kTrie[] = {\n")
    for i in range(0, len(records), 6):
        f.write("    " + ",".join("{%d,%d,%d}" % r for r in records[i:i + 6]) + ",\n")
    f.write("};\n\n")
    f.write("}  // namespace TQRegularShapingTables\n\n")
    f.write("}  // namespace kavrit\n")

print("%d Arabic rows with forms; %d sequences (%s); %d first characters in %d ranges, %d records -> %s"
      % (len(with_forms), len(sequences), summary, len(firsts), len(coverage), len(records), OUT))
