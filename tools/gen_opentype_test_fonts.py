#!/usr/bin/python3
"""Writes the crafted OpenType fonts of the shaping tests into testdata/opentype/.

Needs python3-fonttools (Debian). The output is committed; the tests read it and never run this.
Every glyph has an advance of 500 units (marks 0) in a 1000-unit em. Lookup indexes the tests
rely on are checked here.

  OTLayoutTest.ttf  GSUB: ccmp e -> e b c; locl d -> D; liga (ignoring marks) f f i -> f_f_i;
                    a chaining rule a' c' whose lookup records are stored out of order; a
                    self-calling contextual lookup over g that doubles g; a ligature f i -> f_i
                    with the mark filtering set [acute].
                    GPOS: kern A B and B D -50 (first value record only); mark on A B D alef and
                    on the three components of f_f_i; mkmk ignoring base glyphs; curs for 'latn'
                    and, with the RightToLeft flag, for 'arab'.
"""

import os
import sys

from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
from fontTools.fontBuilder import FontBuilder
from fontTools.ttLib.tables import otTables

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "testdata", "opentype")

GLYPHS = [".notdef", "space", "a", "b", "c", "d", "e", "f", "g", "i", "x", "y", "A", "B", "C", "D", "Y",
          "f_f_i", "f_i", "acute", "grave", "comp", "cursive", "alef"]
CMAP = {0x20: "space", 0x61: "a", 0x62: "b", 0x63: "c", 0x64: "d", 0x65: "e", 0x66: "f", 0x67: "g",
        0x69: "i", 0x78: "x", 0x79: "y", 0x41: "A", 0x42: "B", 0x43: "C", 0x44: "D", 0x59: "Y",
        0x0301: "acute", 0x0300: "grave", 0xE000: "comp", 0x0628: "cursive", 0x05D0: "alef"}
MARKS = {"acute", "grave"}

FEATURES = """
languagesystem DFLT dflt;
languagesystem latn dflt;
languagesystem arab dflt;
languagesystem hebr dflt;

table GDEF {
  GlyphClassDef [a b c d e f g i x y A B C D Y cursive alef space], [f_f_i f_i], [acute grave], [comp];
} GDEF;

lookup L0_ccmp { sub e by e b c; } L0_ccmp;
lookup L1_spare { sub x by y; } L1_spare;
lookup L2_spare { sub y by x; } L2_spare;
lookup L3_multiple { sub a by x y; } L3_multiple;
lookup L4_spare { sub b by c; } L4_spare;
lookup L5_single { sub [c y] by [C Y]; } L5_single;
lookup L6_chain { sub a' lookup L3_multiple c' lookup L5_single; } L6_chain;
lookup L7_liga { lookupflag IgnoreMarks; sub f f i by f_f_i; } L7_liga;
lookup L8_locl { sub d by D; } L8_locl;
lookup L9_double { sub g by g g; } L9_double;
lookup L10_self { sub g' lookup L9_double; } L10_self;
lookup L11_filtered { lookupflag UseMarkFilteringSet [acute]; sub f i by f_i; } L11_filtered;

feature ccmp { lookup L0_ccmp; } ccmp;
feature locl { lookup L8_locl; } locl;
feature liga { lookup L7_liga; } liga;

markClass [acute grave] <anchor 0 0> @TOP;

lookup KERN { pos A B -50; pos B D -50; } KERN;
lookup MARK { pos base [A B D alef] <anchor 250 600> mark @TOP; } MARK;
lookup LIGMARK {
  pos ligature f_f_i <anchor 100 700> mark @TOP ligComponent <anchor 300 700> mark @TOP
      ligComponent <anchor 500 700> mark @TOP;
} LIGMARK;
lookup MKMK { lookupflag IgnoreBaseGlyphs; pos mark [acute grave] <anchor 0 200> mark @TOP; } MKMK;
lookup CURS { pos cursive cursive <anchor 0 0> <anchor 500 100>; } CURS;
lookup CURSRTL { lookupflag RightToLeft; pos cursive cursive <anchor 500 0> <anchor 0 100>; } CURSRTL;

feature kern { lookup KERN; } kern;
feature mark { lookup MARK; lookup LIGMARK; } mark;
feature mkmk { lookup MKMK; } mkmk;
feature curs { script latn; lookup CURS; script arab; lookup CURSRTL; } curs;
"""


def lookup_index(gsub_or_gpos, name_order, name):
    return name_order.index(name)


def build_layout_font(path):
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(GLYPHS)
    fb.setupCharacterMap(CMAP)
    fb.setupHorizontalMetrics({g: (0 if g in MARKS else 500, 0) for g in GLYPHS})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    pen_glyphs = {}
    from fontTools.pens.ttGlyphPen import TTGlyphPen
    for g in GLYPHS:
        pen = TTGlyphPen(None)
        if g not in (".notdef", "space"):
            pen.moveTo((50, 0))
            pen.lineTo((50, 500))
            pen.lineTo((450, 500))
            pen.closePath()
        pen_glyphs[g] = pen.glyph()
    fb.setupGlyf(pen_glyphs)
    fb.setupNameTable({"familyName": "Kavrit Layout Test", "styleName": "Regular",
                       "version": "Version 1.000"})
    fb.setupOS2()
    fb.setupPost()
    font = fb.font
    addOpenTypeFeaturesFromString(font, FEATURES)

    gsub = font["GSUB"].table
    lookups = gsub.LookupList.Lookup
    # Lookup order as written above.
    assert lookups[3].LookupType == 2 and lookups[5].LookupType == 1, "unexpected GSUB lookup order"
    chain = lookups[6].SubTable[0]
    records = chain.SubstLookupRecord if hasattr(chain, "SubstLookupRecord") else chain.SeqLookupRecord
    assert [(r.SequenceIndex, r.LookupListIndex) for r in records] == [(0, 3), (1, 5)], records
    records.reverse()  # stored as (1, 5), (0, 3)
    # Lookup 10 calls lookup 9 and then itself at the same glyph.
    self_rule = lookups[10].SubTable[0]
    self_records = self_rule.SubstLookupRecord if hasattr(self_rule, "SubstLookupRecord") else self_rule.SeqLookupRecord
    extra = otTables.SubstLookupRecord()
    extra.SequenceIndex = 0
    extra.LookupListIndex = 10
    self_records.append(extra)
    if hasattr(self_rule, "SubstCount"):
        self_rule.SubstCount = len(self_records)
    if hasattr(self_rule, "SeqLookupCount"):
        self_rule.SeqLookupCount = len(self_records)
    assert lookups[11].LookupFlag & 0x10

    os.makedirs(os.path.dirname(path), exist_ok=True)
    font.save(path)


def main():
    build_layout_font(os.path.join(OUT, "OTLayoutTest.ttf"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
