#!/usr/bin/env python3
"""Generates base/unicode/TQUDBTables.cpp, the character database's ranges, records and
mapping pool, from the Unicode Character Database files (Debian's unicode-data package).

Usage: tools/gen_unicode_tables.py [UCD_DIR] [OUTPUT]
    UCD_DIR defaults to /usr/share/unicode, OUTPUT to base/unicode/TQUDBTables.cpp.

The program's classes are coarser than Unicode's. Each property is decided in this order:
first the program's member lists (the placeholder characters among them), then a rule over the
Unicode properties (script, general category, bidirectional class, line-break class, joining
type, decomposition type) for what the lists leave open. A class whose list is complete
("closed" below) takes no members from the rules; the generator fails when one would. The rules
are the functions below; base/unicode/tests/UnicodeDatabaseTests.cpp checks the generated table
against the member lists and against the same files, and base/unicode/README.md says where the
tables depart from the lists.

A code point enters the table when it is assigned (not Cn, Co or Cs), a placeholder character
or a listed member, and its record differs from the default record. Neighbouring code points
with the same record share one range. The look-up table is written too, as constant data: the
records (the default record last), a block number for every 256 code points up to U+10FFFF and,
per distinct block, the record index of each of its 256 code points (block 0 is all default).
The output depends only on the UCD files read.
"""

import os
import sys

import ucd

UCD = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "base", "unicode", "TQUDBTables.cpp")

MAX_CP = 0x10FFFF


def ucd_version():
    return ucd.ucd_version(UCD)


def ucd_lines(name):
    return ucd.ucd_lines(UCD, name)


def cp_range(text):
    if ".." in text:
        a, b = text.split("..")
        return range(int(a, 16), int(b, 16) + 1)
    return range(int(text, 16), int(text, 16) + 1)


def ranges(*items):
    """Set of code points from ints and (first, last) inclusive pairs."""
    s = set()
    for it in items:
        if isinstance(it, tuple):
            s.update(range(it[0], it[1] + 1))
        else:
            s.add(it)
    return s


# ---------------------------------------------------------------- Unicode properties

gc = {}          # general category
decomp = {}      # canonical decomposition (one level)
decomp_tag = {}  # compatibility tag of a compatibility decomposition
simple_upper = {}
for f in ucd_lines("UnicodeData.txt"):
    cp = int(f[0], 16)
    name = f[1]
    if name.endswith(", Last>"):
        first = last_first
        for c in range(first, cp + 1):
            gc[c] = f[2]
        continue
    if name.endswith(", First>"):
        last_first = cp
    gc[cp] = f[2]
    if f[5]:
        if f[5].startswith("<"):
            tag, rest = f[5].split(">", 1)
            decomp_tag[cp] = (tag[1:], [int(x, 16) for x in rest.split()])
        else:
            decomp[cp] = [int(x, 16) for x in f[5].split()]
    if f[12]:
        simple_upper[cp] = int(f[12], 16)

script = {}
for f in ucd_lines("Scripts.txt"):
    for c in cp_range(f[0]):
        script[c] = f[1]

bidi = {}
for f in ucd_lines("extracted/DerivedBidiClass.txt"):
    for c in cp_range(f[0]):
        bidi[c] = f[1]

linebreak = {}
for f in ucd_lines("LineBreak.txt"):
    for c in cp_range(f[0]):
        linebreak[c] = f[1]

joining = {}
for f in ucd_lines("extracted/DerivedJoiningType.txt"):
    for c in cp_range(f[0]):
        joining[c] = f[1]

bracket = {}
for f in ucd_lines("BidiBrackets.txt"):
    bracket[int(f[0], 16)] = f[2]

fold_full, fold_simple = {}, {}
for f in ucd_lines("CaseFolding.txt"):
    cp, status, mapping = int(f[0], 16), f[1], [int(x, 16) for x in f[2].split()]
    if status in ("C", "S"):
        fold_simple[cp] = mapping
    elif status == "F":
        fold_full[cp] = mapping

full_upper = {}
for f in ucd_lines("SpecialCasing.txt"):
    if len(f) > 4 and f[4]:
        continue  # conditional (language or context) mappings are not used
    full_upper[int(f[0], 16)] = [int(x, 16) for x in f[3].split()]


def sc(c):
    return script.get(c, "Unknown")


def cat(c):
    return gc.get(c, "Cn")


# ---------------------------------------------------------------- the program's member lists

# Every class below is given a list of members. A class marked closed has exactly its listed
# members: no Unicode rule adds to it. Any other class has its listed members and takes further
# members from a Unicode rule, where the list names only examples or a kind of character.
# Members that two lists both name are decided once, in the list that names them singly (see
# base/unicode/README.md); everything a list leaves open follows the Unicode files.

PLACEHOLDERS = ranges((0xF300, 0xF302), 0xF400, (0xF40E, 0xF410), (0xF41A, 0xF41F),
                      (0xF500, 0xF504), 0xF600, (0xF6FA, 0xF705), (0xF7EC, 0xF800))

# Blocks whose common punctuation and signs count as CJK.
CJK_BLOCKS = ranges((0x2E80, 0x2FFF), (0x3000, 0x303F), (0x3040, 0x30FF), (0x3100, 0x312F),
                    (0x3190, 0x31FF), (0x3200, 0x33FF), (0xFE10, 0xFE1F), (0xFE30, 0xFE4F),
                    (0xFE50, 0xFE6F), (0xFF00, 0xFFEF), (0x1AFF0, 0x1B16F), (0x1F200, 0x1F2FF))

# Scripts: whole blocks, so that punctuation, signs and marks inside a script's block (the
# tatweel, the Arabic comma, the harakat) stay in that script's shaping runs. The Arabic
# presentation forms are U+FB50-U+FDFF and U+FE70-U+FEFE: U+FEFF, the zero-width no-break space
# at the end of that block, is no presentation form.
SCRIPT_MEMBERS = {
    1: ranges((0x0590, 0x05FF), (0xFB18, 0xFB4F)),
    2: ranges(0x26, 0x40),
    3: ranges((0x0370, 0x03E1), (0x1F00, 0x1FFF)),
    4: ranges((0x0400, 0x04FF)),
    5: ranges((0x0600, 0x06FF), (0xFB50, 0xFDFF), (0xFE70, 0xFEFE)),
    6: ranges(0x203C, 0x22EF),
    7: ranges((0x0700, 0x074F)),
    8: ranges((0x0780, 0x07BF)),
    9: ranges((0x1200, 0x137F)),
    10: ranges((0x10A0, 0x10FF)),
    11: ranges((0x0E00, 0x0E7F)),
    12: ranges((0x0E80, 0x0EFF)),
    13: ranges((0x03E2, 0x03EF), (0x2C80, 0x2CFF)),
}

SCRIPTS = {"Hebrew": 1, "Latin": 2, "Greek": 3, "Cyrillic": 4, "Arabic": 5, "Han": 6,
           "Hiragana": 6, "Katakana": 6, "Bopomofo": 6, "Syriac": 7, "Thaana": 8,
           "Ethiopic": 9, "Georgian": 10, "Thai": 11, "Lao": 12, "Coptic": 13}


def invert(members):
    """Code point -> value of a {value: set of code points} list; a code point in two lists
    is an error of the lists."""
    out = {}
    for value, cps in members.items():
        for c in cps:
            assert c not in out, "U+%04X listed under %d and %d" % (c, out[c], value)
            out[c] = value
    return out


SCRIPT_OF = invert(SCRIPT_MEMBERS)


def is_ideograph(c):
    return sc(c) == "Han" and cat(c) in ("Lo", "Nl")


def is_kana(c):
    return sc(c) in ("Hiragana", "Katakana")


def script_of(c):
    if c in SCRIPT_OF:
        return SCRIPT_OF[c]
    if c in PLACEHOLDERS:
        return 0
    s = sc(c)
    if s in SCRIPTS:
        return SCRIPTS[s]
    if s in ("Common", "Inherited") and c in CJK_BLOCKS:
        return 6
    return 0


# Directions. U+066A, the Arabic percent sign, is named under 10 (European terminator) and falls
# inside 11's range U+0660-U+066C: it is a European terminator, as it is named singly and as
# Unicode has it, and 11 holds the rest of that range.
DIRECTION_MEMBERS = {
    1: ranges(0x202A),
    2: ranges(0x202D),
    3: ranges(0x200F),
    4: ranges((0x0600, 0x065F), (0x066D, 0x06EF), (0x06FA, 0x06FF), (0xFB50, 0xFDFF),
              (0xFE70, 0xFEFE)),
    5: ranges(0x202B),
    6: ranges(0x202E),
    7: ranges(0x202C),
    8: ranges((0x30, 0x39), (0x06F0, 0x06F9)),
    9: ranges(0x2B, 0x3D, 0xD7, 0x2260),
    10: ranges(0x25, 0xAC, 0xB0, 0xB1, 0x066A, 0x2126),
    11: ranges((0x0660, 0x0669), (0x066B, 0x066C)),
    12: ranges(0x2C, 0x2E, 0x2F, 0x3A),
    13: ranges((0x0300, 0x036F)),
    14: ranges(0x200C, 0x200D),
    17: ranges(0x0000, 0x0020, 0x00A0, 0x2002, 0x2003, (0x2009, 0x200B), 0x202F, 0x3000, 0xF504,
               0xFEFF),
    18: ranges((0x0001, 0x001F)),
    19: ranges((0x0590, 0x05FF), (0xFB18, 0xFB4F)),
    20: ranges(0x2D),
    21: ranges(0x28, 0x3C, 0x5B, 0x7B),
    22: ranges(0x29, 0x3E, 0x5D, 0x7D),
}
DIRECTION_OF = invert(DIRECTION_MEMBERS)

BIDI = {"L": 0, "LRE": 1, "LRO": 2, "R": 3, "AL": 4, "RLE": 5, "RLO": 6, "PDF": 7, "EN": 8,
        "ES": 9, "ET": 10, "AN": 11, "CS": 12, "NSM": 13, "BN": 14, "B": 18, "S": 18, "WS": 17,
        "ON": 18, "LRI": 18, "RLI": 18, "FSI": 18, "PDI": 18}


def direction_of(c):
    if c in DIRECTION_OF:
        return DIRECTION_OF[c]
    if c in PLACEHOLDERS:
        return 18
    b = bidi.get(c, "L")
    if b == "R":
        return 3
    if b == "AL" and sc(c) in ("Syriac", "Thaana"):
        return 3
    if b == "ON" and c in bracket:
        return 21 if bracket[c] == "o" else 22
    return BIDI[b]


# Line-break classes; 1, 2, 5 to 9 and 13 are closed.
LB12 = ranges(0x2C, 0x2E, 0x3A, 0x3B, 0xB5, 0xBA, 0x2026, 0x22EF, (0x3001, 0x3003), 0x3005,
              0xF600, 0xFE45, 0xFE46)
LINE_BREAK_MEMBERS = {
    1: ranges(0x09, 0x20, 0x2002, 0x2003, (0x2009, 0x200B), 0x3000, 0xF500),
    2: ranges((0x30, 0x39), (0xBC, 0xBE), (0x0660, 0x066C), (0x06F0, 0x06F9)),
    3: ranges(0x28, 0x3C, 0x5B, 0x7B),
    4: ranges(0x29, 0x3E, 0x5D, 0x7D),
    5: ranges(0x21, 0x3F, (0x2047, 0x2049), 0xFF01, 0xFF1F),
    6: ranges(0x2D, 0xFF0D),
    7: ranges((0x2012, 0x2015), 0xFE31, 0xFE32),
    8: ranges(0x2F, 0xFF0F, 0xFF3C),
    9: ranges((0x3400, 0x9FFF), (0xF900, 0xFAFF)),
    11: ranges(0x203C, 0x301C),
    # The fullwidth and halfwidth forms of the infix and closing marks.
    12: LB12 | set(c for c, (tag, m) in decomp_tag.items()
                   if tag in ("wide", "narrow") and len(m) == 1 and m[0] in LB12),
    13: ranges(0xA0, 0x202F, 0xF504, 0xFEFF),
}
LINE_BREAK_CLOSED = (1, 2, 5, 6, 7, 8, 9, 13)
LINE_BREAK_OF = invert(LINE_BREAK_MEMBERS)


def line_break_of(c):
    if c in LINE_BREAK_OF:
        return LINE_BREAK_OF[c]
    if c in PLACEHOLDERS:
        return 0
    lb = linebreak.get(c, "XX")
    if c in CJK_BLOCKS and lb == "OP":
        return 3
    if c in CJK_BLOCKS and lb in ("CL", "CP"):
        return 4
    if is_kana(c) and lb == "ID":
        return 10
    if c in CJK_BLOCKS and lb in ("NS", "CJ"):
        return 11
    return 0


# Joining classes: 1 (joins on the left only) has no members, so Unicode's left-joining
# characters do not join.
JOINING = {"R": 0, "L": 4, "D": 2, "C": 3, "U": 4, "T": 5}


def joining_of(c):
    if c in PLACEHOLDERS:
        return 4
    return JOINING[joining.get(c, "U")]


# Word-break roles; 2, 3, 5, 6, 9, 10, 11, 14, 16, 18, 19 and 20 are closed.
WORD_BREAK_MEMBERS = {
    0: ranges(0x200E, 0x200F, 0x2028, (0x202A, 0x202E), (0xF40E, 0xF410), 0xF41A, 0xF41B,
              (0xF501, 0xF503), 0xF600, 0xF6FB, 0xF6FC, (0xF6FF, 0xF701), 0xF703,
              (0xF7EC, 0xF800)),
    1: ranges(0x203C, 0x301C, (0x3033, 0x3035), 0x303B, 0x303C, (0x3040, 0x30FF), 0xF400,
              0xFE54, 0xFE55, (0x10300, 0x1032F)),
    2: ranges((0x30, 0x39), 0xB2, 0xB3, 0xB9, 0x2070, (0x2074, 0x2079)),
    3: ranges(0x20, 0xA0, 0x2002, 0x2003, (0x2009, 0x200D), 0x202F, 0x3000, 0xF500, 0xF504,
              0xFEFF),
    4: ranges(0x05BE, (0x2010, 0x2017), (0x201D, 0x2027)),
    5: ranges(0xAD, 0xF41C, 0xF41D),
    6: ranges(0x28, 0x40, 0x5B, 0x7B, 0x7E, 0xFF20),
    7: ranges(0x29, 0x5D, 0x7D),
    9: ranges(0x27, 0x2019, 0xFF07),
    10: ranges(0x22, 0xFF02),
    11: ranges(0xAB, 0xBB, 0x2018, (0x201A, 0x201C), 0x2039, 0x203A),
    14: ranges((0x0660, 0x0669), (0x06F0, 0x06F9)),
    16: ranges(0x26),
    18: ranges((0x0300, 0x036F)),
    19: ranges(0xF6FA, 0xF6FD, 0xF6FE, 0xF702, 0xF704, 0xF705),
    20: ranges(0xFFFC),
}
WORD_BREAK_CLOSED = (2, 3, 5, 6, 9, 10, 11, 14, 16, 18, 19, 20)
WORD_BREAK_OF = invert(WORD_BREAK_MEMBERS)


def word_break_of(c):
    if c in WORD_BREAK_OF:
        return WORD_BREAK_OF[c]
    if c in PLACEHOLDERS:
        return 15
    g, s = cat(c), sc(c)
    if g in ("Cc", "Cf", "Zl", "Zp"):
        return 0
    if s == "Hebrew":
        return 8
    if s == "Greek":
        return 12
    if s == "Cyrillic":
        return 13
    if is_ideograph(c):
        return 17
    if is_kana(c) or (s == "Common" and 0xFF65 <= c <= 0xFF9F):
        return 1
    if c in CJK_BLOCKS and g in ("Ps", "Pe"):
        return 7
    if g[0] in ("P", "S"):
        return 4
    return 15


# Justification types; 1, 3 and 4 are closed.
JUSTIFICATION_MEMBERS = {
    1: ranges(0x02, 0x03, 0x0C, 0x0D, 0x20, 0xA0, 0x2028, (0xF500, 0xF503)),
    3: ranges((0x0600, 0x065F), (0x066D, 0x06EF), (0x06FA, 0x074F), (0x0860, 0x086F),
              (0xFB50, 0xFDFF), (0xFE70, 0xFEFE)),
    4: ranges(0x2014, 0x2026),
}
JUSTIFICATION_CLOSED = (1, 3, 4)
JUSTIFICATION_OF = invert(JUSTIFICATION_MEMBERS)


def justification_of(c):
    if c in JUSTIFICATION_OF:
        return JUSTIFICATION_OF[c]
    if c in PLACEHOLDERS:
        return 0
    if script_of(c) == 6:
        return 2
    return 0


# Flags: every list is complete. The letter flag is set for every character but the non-letters
# (the decimal digits of the digit flag among them).
FLAG_PARAGRAPH = ranges(0x03, 0x0C, 0x0D, 0xF501, 0xF502, 0xF503)
FLAG_WHITE = ranges(0x03, 0x09, 0x0C, 0x0D, 0x20, 0xA0, 0x2002, 0x2003, (0x2009, 0x200B),
                    0x2028, 0x202F, 0x3000, 0xF41B, (0xF500, 0xF504), 0xFEFF)
FLAG_SQUEEZE = ranges(0x02, 0x03, 0x0C, 0x0D, 0x20, 0xA0, 0x2002, 0x2003, 0x2009, 0x200A,
                      0x2028, 0x202F, 0xF40E, 0xF40F, 0xF41B, (0xF500, 0xF504))
FLAG_OPEN_QUOTE = ranges(0x09, 0x0C, 0x0D, 0x20, 0x28, 0x2D, 0x3C, 0x5B, 0x7B, 0xA0, 0xAC,
                         0x05BE, 0x2002, 0x2003, (0x2009, 0x200B), (0x2010, 0x2015), 0x2028,
                         0x202F, 0x3000, 0xF400, (0xF500, 0xF504), 0xF6FA, 0xF6FD)
SCRIPT_DIGITS = ranges(*[(z, z + 9) for z in (0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6,
                                              0x0C66, 0x0CE6, 0x0D66, 0x0E50, 0x0ED0, 0x0F20,
                                              0x1040, 0x17E0, 0x1810, 0x1946, 0x19D0)])
FLAG_DIGIT = ranges((0x30, 0x39), (0xBC, 0xBE), (0x0660, 0x0669), (0x06F0, 0x06F9),
                    (0xFF10, 0xFF19), (0x104A0, 0x104A9), (0x1D7CE, 0x1D7FF)) | SCRIPT_DIGITS
NOT_LETTER = ranges((0x00, 0x40), (0x5B, 0x60), (0x7B, 0x7E), (0xA0, 0xBF), 0xD7, 0x05BE,
                    (0x0660, 0x066C), (0x06F0, 0x06F9), 0x2002, 0x2003, (0x2009, 0x203B),
                    (0x203D, 0x204D), 0x20AA, 0x20AC, 0x2122, 0x2126, 0x212B, 0x2213, 0x2260,
                    0x22EF, 0x2985, 0x2986, 0x2997, 0x2998, (0x3000, 0x3003), 0x3005,
                    (0x3008, 0x3011), (0x3014, 0x301B), 0xF400, (0xF40E, 0xF410),
                    (0xF41A, 0xF41D), (0xF500, 0xF504), 0xF600, (0xF6FA, 0xF705),
                    (0xF7EC, 0xF800), 0xFE31, 0xFE32, (0xFE35, 0xFE46), 0xFEFF,
                    (0xFF01, 0xFF19), 0xFF1A, 0xFF1B, 0xFF1D, 0xFF1F, 0xFF20, (0xFF3B, 0xFF3D),
                    0xFF5B, 0xFF5D, (0xFF5F, 0xFF65), 0xFFFC) | FLAG_DIGIT
NO_SPACE_AFTER = ranges(0x09, 0x0C, 0x0D, 0x20, 0x22, (0x26, 0x28), 0x2D, 0x2F, 0x3C, 0x3D,
                        0x5B, 0x7B, 0x7C, 0xA0, 0xAD, 0x05BE, 0x2002, 0x2003, (0x2009, 0x200D),
                        (0x2012, 0x2015), 0x2028, 0x202F, 0x203C, 0x22EF, (0x3000, 0x3003),
                        0x3005, 0x301C, (0x3033, 0x3035), 0x303B, 0x303C, (0x3040, 0x30FF),
                        0xF41C, 0xF41D, (0xF500, 0xF504), 0xFE31, 0xFE32, 0xFE45, 0xFE46,
                        0xFE54, 0xFE55, 0xFEFF, (0xFF01, 0xFF04), 0xFF06, 0xFF07,
                        (0xFF0A, 0xFF0F), 0xFF1A, 0xFF1B, 0xFF1D, 0xFF1F, 0xFF3C, 0xFF61, 0xFF64,
                        0xFF65, (0xFF67, 0xFF70), 0xFF9E, 0xFF9F)
NO_SPACE_BEFORE = ranges(0x03, 0x09, 0x0C, 0x0D, (0x20, 0x22), 0x26, 0x27, 0x29, (0x2C, 0x2F),
                         0x3A, 0x3B, (0x3D, 0x3F), 0x5D, 0x7C, 0x7D, 0xA0, 0xAD, 0xB5, 0xBA,
                         (0x0300, 0x036F), 0x05BE, 0x2002, 0x2003, (0x2009, 0x200D),
                         (0x2012, 0x2015), 0x2028, 0x202F, 0x203C, 0x2047, 0x2048, 0x22EF,
                         0x2985, 0x2986, 0x2997, 0x2998, (0x3000, 0x3003), 0x3005,
                         (0x3008, 0x3011), (0x3014, 0x301C), (0x3033, 0x3035), 0x303B, 0x303C,
                         (0x3040, 0x30FF), (0xF40E, 0xF410), (0xF41A, 0xF41D), (0xF500, 0xF504),
                         0xFE31, 0xFE32, (0xFE35, 0xFE46), 0xFE54, 0xFE55, 0xFEFF,
                         (0xFF01, 0xFF04), (0xFF06, 0xFF0F), 0xFF1A, 0xFF1B, 0xFF1D, 0xFF1F,
                         (0xFF3B, 0xFF3D), 0xFF5B, 0xFF5D, (0xFF5F, 0xFF65), (0xFF67, 0xFF70),
                         0xFF9E, 0xFF9F)


def flags_of(c):
    flags = 0
    if c in FLAG_PARAGRAPH:
        flags |= 1
    if c not in NO_SPACE_AFTER:
        flags |= 2
    if c not in NO_SPACE_BEFORE:
        flags |= 4
    if c in FLAG_SQUEEZE:
        flags |= 8
    if c in FLAG_OPEN_QUOTE:
        flags |= 16
    if c in FLAG_DIGIT:
        flags |= 32
    if c in FLAG_WHITE:
        flags |= 64
    if c not in NOT_LETTER:
        flags |= 128
    return flags


# ---------------------------------------------------------------- mappings

def full_decomposition(c):
    if c not in decomp:
        return [c]
    out = []
    for d in decomp[c]:
        out.extend(full_decomposition(d))
    return out


def case_folding_of(c):
    return fold_full.get(c) or fold_simple.get(c)


def uppercase_of(c):
    if c in full_upper:
        return full_upper[c]
    if c in simple_upper:
        return [simple_upper[c]]
    return None


def decomposition_of(c):
    return full_decomposition(c) if c in decomp else None


pool = []
pool_index = {}


def mapping_value(c, mapping):
    if not mapping or mapping == [c]:
        return 0
    if len(mapping) == 1:
        return mapping[0]
    key = tuple(mapping)
    if key not in pool_index:
        pool_index[key] = len(pool)
        pool.extend(mapping)
        pool.append(0)
    return 0x80000000 | pool_index[key]


# ---------------------------------------------------------------- records and ranges

DEFAULT = (0, 0, 0, 4, 15, 0, 0, 0, 0, 0x86)

records = []
record_index = {}
cp_record = {}
# Every listed member is a candidate, also where Unicode has not assigned it yet (inside a listed
# block or range), so that a list holds all the code points it names.
LISTED = set(PLACEHOLDERS)
for members in (SCRIPT_MEMBERS, DIRECTION_MEMBERS, LINE_BREAK_MEMBERS, WORD_BREAK_MEMBERS,
                JUSTIFICATION_MEMBERS):
    for cps in members.values():
        LISTED |= cps
for cps in (FLAG_PARAGRAPH, FLAG_WHITE, FLAG_SQUEEZE, FLAG_OPEN_QUOTE, FLAG_DIGIT, NOT_LETTER,
            NO_SPACE_AFTER, NO_SPACE_BEFORE):
    LISTED |= cps
candidates = sorted(set(c for c, g in gc.items() if g not in ("Cn", "Co", "Cs")) | LISTED)
by_field = {}
for c in candidates:
    rec = (script_of(c), direction_of(c), line_break_of(c), joining_of(c), word_break_of(c),
           justification_of(c), mapping_value(c, case_folding_of(c)),
           mapping_value(c, decomposition_of(c)), mapping_value(c, uppercase_of(c)), flags_of(c))
    for field, value in ((2, rec[2]), (3, rec[3]), (4, rec[4]), (5, rec[5])):
        by_field.setdefault((field, value), set()).add(c)
    if rec == DEFAULT:
        continue
    if rec not in record_index:
        record_index[rec] = len(records)
        records.append(rec)
    cp_record[c] = record_index[rec]

# A closed class holds its list and nothing else.
for field, name, members, closed in ((2, "line-break class", LINE_BREAK_MEMBERS, LINE_BREAK_CLOSED),
                                     (4, "word-break role", WORD_BREAK_MEMBERS, WORD_BREAK_CLOSED),
                                     (5, "justification type", JUSTIFICATION_MEMBERS,
                                      JUSTIFICATION_CLOSED)):
    for value in closed:
        got = by_field.get((field, value), set())
        assert got == members[value], "%s %d: %s" % (
            name, value, ", ".join("U+%04X" % c for c in sorted(got ^ members[value])[:10]))
assert (3, 1) not in by_field, "joining class 1 has members"

range_table = []
for c in sorted(cp_record):
    r = cp_record[c]
    if range_table and range_table[-1][1] == c and range_table[-1][2] == r:
        range_table[-1][1] = c + 1
    else:
        range_table.append([c, c + 1, r])

covered = sum(b - a for a, b, _ in range_table)


def emit(f, name, ctype, values, per_line):
    f.write("const %s %s[] = {\n" % (ctype, name))
    for i in range(0, len(values), per_line):
        f.write("    " + ",".join(str(v) for v in values[i:i + per_line]) + ",\n")
    f.write("};\n\n")


# The look-up table: block 0 reads the default record (index len(records)) everywhere.
blank = (len(records),) * 256
blocks = [blank]
block_number = {blank: 0}
block_of = []
for high in range((MAX_CP + 1) >> 8):
    entries = tuple(cp_record.get((high << 8) | low, len(records)) for low in range(256))
    if entries not in block_number:
        block_number[entries] = len(blocks)
        blocks.append(entries)
    block_of.append(block_number[entries])
assert len(records) < 0xFFFF and len(blocks) <= 0xFFFF

with open(OUT, "w", encoding="utf-8") as f:
    f.write("// Generated by tools/gen_unicode_tables.py from the Unicode Character Database "
            "%s; do not edit.\n" % ucd_version())
    f.write("// %d ranges covering %d code points, %d records, %d pool units.\n\n"
            % (len(range_table), covered, len(records), len(pool)))
    f.write('#include "base/unicode/TQUDBTables.h"\n\n')
    f.write('#include "base/unicode/TQUDB.h"\n\n')
    f.write("namespace kavrit {\n\n")
    f.write("namespace TQUDBTables {\n\n")
    f.write("const uint32_t kRecordCount = %d;\n" % len(records))
    f.write("const uint32_t kRangeCount = %d;\n" % len(range_table))
    f.write("const uint32_t kPoolSize = %d;\n" % len(pool))
    f.write("const uint32_t kBlockCount = %d;\n\n" % len(blocks))
    f.write("}  // namespace TQUDBTables\n\n")
    f.write("namespace TQUDBDetail {\n\n")
    f.write("// Per record: script, direction, line-break class, joining class, word-break role,\n"
            "// justification type, case folding, canonical decomposition, uppercase, flags; the\n"
            "// default record last.\n")
    f.write("const TQUDBRecord kRecordTable[] = {\n")
    for rec in records + [DEFAULT]:
        f.write("    {" + ",".join(str(v) for v in rec) + "},\n")
    f.write("};\n\n")
    f.write("// The block of each 256 code points.\n")
    emit(f, "kBlocks", "uint16_t", block_of, 32)
    f.write("// Per block, the record index of each of its code points.\n")
    emit(f, "kBlockRecords", "uint16_t", [v for b in blocks for v in b], 32)
    f.write("}  // namespace TQUDBDetail\n\n")
    f.write("const TQUDBRecord& kTQUDBDefaultRecord = TQUDBDetail::kRecordTable[%d];\n\n" % len(records))
    f.write("namespace TQUDBTables {\n\n")
    f.write("// Per range: first code point, end (exclusive), record index.\n")
    emit(f, "kRanges", "uint32_t", [v for rg in range_table for v in rg], 12)
    emit(f, "kPool", "uint32_t", pool, 16)
    f.write("}  // namespace TQUDBTables\n\n")
    f.write("}  // namespace kavrit\n")

print("%d ranges, %d code points, %d records, %d pool units, %d blocks -> %s"
      % (len(range_table), covered, len(records), len(pool), len(blocks), OUT))
