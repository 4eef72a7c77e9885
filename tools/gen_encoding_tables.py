#!/usr/bin/env python3
"""Generates the text-encoding tables of base/encoding/ from published mapping data:

  base/encoding/TQEncodingTables.cpp   the thirty 8-bit tables (256 UTF-16 values each)
  base/encoding/TQMacCJKTables.cpp     the Mac Japanese, Chinese and Korean tables

The mappings come from Perl's Encode module, which carries the vendors' mapping files (Apple's
Mac OS code pages, the ISO 8859 parts, the Windows code pages, KOI8-U). Usage:
    tools/gen_encoding_tables.py [OUTPUT_DIR]

Rules for the 8-bit tables:
- one UTF-16 value per byte; a byte without a mapping holds U+FFFD;
- in the Mac tables the bytes 0x00-0x7F are ASCII (Apple's files give the Arabic and Farsi
  ones a left-to-right direction hint, which the tables drop);
- the right-to-left copies of digits and punctuation in Mac Hebrew, Arabic and Farsi map to
  the ordinary characters;
- a byte that Apple maps to a sequence gets one character: a leading private-use character
  stands for the sequence (Mac Hebrew 0xC0 is U+F86A); a trailing variant tag (U+F870-U+F87F)
  is dropped; otherwise the character whose canonical decomposition is the sequence
  (Mac Hebrew 0x81 is U+FB1F).
For the Mac CJK tables, a code that Apple maps to a sequence keeps the sequence without its
grouping prefix (U+F860-U+F86F) and variant tag (U+F870-U+F87F); encoding uses the vendor's
own choice of code for each character.
"""

import os
import subprocess
import sys
import unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "base", "encoding")

TABLES = [
    ("gRomanMacTable", "MacRoman"), ("gRomanISOTable", "iso-8859-1"),
    ("gRomanWindowsTable", "cp1252"), ("gHebrewMacTable", "MacHebrew"),
    ("gHebrewISOTable", "iso-8859-8"), ("gHebrewWindowsTable", "cp1255"),
    ("gGreekMacTable", "MacGreek"), ("gGreekISOTable", "iso-8859-7"),
    ("gGreekWindowsTable", "cp1253"), ("gCyrillicMacTable", "MacCyrillic"),
    ("gCyrillicISOTable", "iso-8859-5"), ("gCyrillicWindowsTable", "cp1251"),
    ("gCentralEuropeanMacTable", "MacCentralEurRoman"),
    ("gCentralEuropeanISOTable", "iso-8859-2"), ("gCentralEuropeanWindowsTable", "cp1250"),
    ("gArabicMacTable", "MacArabic"), ("gArabicISOTable", "iso-8859-6"),
    ("gArabicWindowsTable", "cp1256"), ("gFarsiMacTable", "MacFarsi"),
    ("gSymbolTable", "MacSymbol"), ("gTurkishMacTable", "MacTurkish"),
    ("gTurkishISOTable", "iso-8859-9"), ("gTurkishWindowsTable", "cp1254"),
    ("gBalticISOTable", "iso-8859-13"), ("gBalticWindowsTable", "cp1257"),
    ("gCroatianMacTable", "MacCroatian"), ("gIcelandicMacTable", "MacIcelandic"),
    ("gRomanianMacTable", "MacRomanian"), ("gUkrainianISOTable", "koi8-u"),
    ("gDingbatsTable", "MacDingbats"),
]

CJK = [("MacJapanese", "MacJapanese"), ("MacChineseTrad", "MacChineseTrad"),
       ("MacChineseSimp", "MacChineseSimp"), ("MacKorean", "MacKorean")]

# Dumps, per encoding, every byte and two-byte code that decodes, and the code Encode writes
# for every character so decoded: "S byte units", "D code units", "E unit code".
PERL = r'''
use strict; use Encode;
my ($name, $cjk) = @ARGV;
my $enc = find_encoding($name) or die "no encoding $name";
my (%single, %seen);
sub hexes { join(" ", map { sprintf "%04X", ord } split //, $_[0]) }
for my $b (0 .. 255) {
    my $bytes = chr($b);
    my $s = $enc->decode($bytes, Encode::FB_QUIET);
    if (length($s) && $bytes eq "" && $s ne "\x{FFFD}") {
        $single{$b} = 1; print "S $b ", hexes($s), "\n"; $seen{$s} = 1 if length($s) == 1;
    }
}
if ($cjk) {
    for my $l (0x80 .. 0xFF) {
        next if $single{$l};
        for my $t (0x00 .. 0xFF) {
            my $bytes = chr($l) . chr($t);
            my $s = $enc->decode($bytes, Encode::FB_QUIET);
            next unless length($s) && $bytes eq "" && $s ne "\x{FFFD}";
            print "D ", ($l << 8 | $t), " ", hexes($s), "\n";
            $seen{$s} = 1 if length($s) == 1;
        }
    }
    for my $u (sort { $a <=> $b } map { ord } keys %seen) {
        my $s = chr($u);
        my $out = $enc->encode($s, Encode::FB_QUIET);
        next unless length($out) && $s eq "";
        my $code = 0; $code = $code << 8 | ord($_) for split //, $out;
        print "E $u $code\n";
    }
}
'''


def dump(name, cjk=False):
    out = subprocess.run(["perl", "-e", PERL, name, "1" if cjk else "0"], check=True,
                         capture_output=True, text=True).stdout
    singles, doubles, encodes = {}, {}, {}
    for line in out.splitlines():
        kind, num, *rest = line.split(" ")
        if kind == "E":
            encodes[int(num)] = int(rest[0])
            continue
        units = [int(x, 16) for x in rest]
        (singles if kind == "S" else doubles)[int(num)] = units
    return singles, doubles, encodes


def is_variant_tag(u):
    return 0xF870 <= u <= 0xF87F


def is_group_prefix(u):
    return 0xF860 <= u <= 0xF86F


def collapse_8bit(name, byte, units):
    if len(units) == 1:
        return units[0]
    if 0xE000 <= units[0] <= 0xF8FF:
        return units[0]
    if is_variant_tag(units[-1]) and len(units) == 2:
        return units[0]
    text = "".join(chr(u) for u in units)
    for c in range(0x80, 0x10000):
        if unicodedata.decomposition(chr(c)) and unicodedata.normalize("NFD", chr(c)) == text:
            return c
    raise SystemExit("%s byte %02X: no single character for %s" % (name, byte, units))


def table_8bit(name):
    singles, _, _ = dump(name)
    mac = name.startswith("Mac")
    table = []
    for b in range(256):
        if b in singles:
            u = collapse_8bit(name, b, singles[b])
        elif mac and b < 0x80:
            u = b
        else:
            u = 0xFFFD
        if mac and b < 0x80 and name not in ("MacSymbol", "MacDingbats") and u != b:
            raise SystemExit("%s byte %02X is not ASCII" % (name, b))
        table.append(u)
    return table


def write_8bit():
    path = os.path.join(OUT_DIR, "TQEncodingTables.cpp")
    with open(path, "w", encoding="utf-8") as f:
        f.write("// Generated by tools/gen_encoding_tables.py from the vendors' mapping files "
                "(Perl Encode); do not edit.\n")
        f.write("// Each table maps a byte to a UTF-16 unit; U+FFFD marks a byte without a "
                "mapping.\n\n")
        f.write('#include "base/encoding/TQEncodingTables.h"\n\n')
        f.write("namespace kavrit {\n\n")
        for cname, ename in TABLES:
            table = table_8bit(ename)
            f.write("// %s\n" % ename)
            f.write("const char16_t %s[256] = {\n" % cname)
            for i in range(0, 256, 16):
                f.write("    " + ",".join("0x%04X" % u for u in table[i:i + 16]) + ",\n")
            f.write("};\n\n")
        f.write("}  // namespace kavrit\n")
    print("wrote", path)


def write_cjk():
    path = os.path.join(OUT_DIR, "TQMacCJKTables.cpp")
    with open(path, "w", encoding="utf-8") as f:
        f.write("// Generated by tools/gen_encoding_tables.py from Apple's mapping files "
                "(Perl Encode); do not edit.\n\n")
        f.write('#include "base/encoding/TQMacCJKTables.h"\n\n')
        f.write("namespace kavrit {\n\n")
        f.write("namespace {\n\n")
        for prefix, ename in CJK:
            singles, doubles, encodes = dump(ename, cjk=True)
            single = []
            leads = set(code >> 8 for code in doubles)
            for b in range(256):
                if b in singles:
                    units = [u for u in singles[b] if not is_variant_tag(u) and not is_group_prefix(u)]
                    if len(units) != 1:
                        raise SystemExit("%s byte %02X maps to %s" % (ename, b, singles[b]))
                    single.append(units[0])
                elif b in leads:
                    single.append(0xFFFF)
                else:
                    single.append(0xFFFD)
            codes, values, pool = [], [], []
            for code in sorted(doubles):
                units = [u for u in doubles[code] if not is_variant_tag(u) and not is_group_prefix(u)]
                if any(u > 0xFFFF for u in units) or not units:
                    raise SystemExit("%s code %04X maps to %s" % (ename, code, doubles[code]))
                codes.append(code)
                if len(units) == 1:
                    values.append(units[0])
                else:
                    values.append(0x80000000 | len(pool))
                    pool.extend(units + [0])
            enc_units = sorted(u for u in encodes if u <= 0xFFFF)
            for name, ctype, data in (
                    ("Single", "char16_t", ["0x%04X" % u for u in single]),
                    ("Codes", "uint16_t", ["0x%04X" % c for c in codes]),
                    ("Values", "uint32_t", [str(v) for v in values]),
                    ("Pool", "char16_t", [str(u) for u in pool] or ["0"]),
                    ("EncodeUnits", "char16_t", ["0x%04X" % u for u in enc_units]),
                    ("EncodeCodes", "uint16_t", ["0x%04X" % encodes[u] for u in enc_units])):
                f.write("const %s k%s%s[] = {\n" % (ctype, prefix, name))
                for i in range(0, len(data), 16):
                    f.write("    " + ",".join(data[i:i + 16]) + ",\n")
                f.write("};\n\n")
            f.write("}  // namespace\n\nconst TQMacCJKTable k%sTable = {k%sSingle, k%sCodes, "
                    "k%sValues, %d, k%sPool, k%sEncodeUnits, k%sEncodeCodes, %d};\n\n"
                    % (prefix, prefix, prefix, prefix, len(codes), prefix, prefix, prefix,
                       len(enc_units)))
            f.write("namespace {\n\n")
            print("%s: %d singles, %d codes, %d pool units, %d encodable"
                  % (ename, len(singles), len(codes), len(pool), len(enc_units)))
        f.write("}  // namespace\n\n")
        f.write("}  // namespace kavrit\n")
    print("wrote", path)


if __name__ == "__main__":
    write_8bit()
    write_cjk()
