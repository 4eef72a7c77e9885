#!/usr/bin/env python3
"""Writes the hostile inputs of the fuzz corpora: layout tables whose lookups repeat or multiply
glyphs, alone and in font files, a gzip main.xml holding 250 MiB of text, a zip of five 200 MiB
entries, a small PNG that decodes to 250 MB, a zip that tries to leave its folder and a DOCX of
5,000 styles each based on the one before; and among the regression inputs (fuzz/regressions) an
RTF paragraph of 20,000 tab stops, one of 8,000 tab stops each defined before a piece of its text,
a DOCX of 16 pictures of 8,000 x 8,000 pixels (4 GB of pixels, which reading it must not decode), a
DOCX of 50,000 styles each based on the one before, a find literal of 1,000 characters and a find
expression of 89 KB. Run from the repository top; the outputs are committed.

The inputs too big to commit are written on request, into a folder of their own:
  make-hostile-inputs.py --big FOLDER CORPUS.kavrit
writes FOLDER/nested-tables.html (10,000 tables each nested in a cell of the one before, a word in
the innermost) and FOLDER/many-references.kavrit: CORPUS.kavrit, a document of `kavrit-corpus 3 OUT
--references`, with its first paragraph after the first heading made 100,000 cross references to
that heading (a 12 MB main text)."""
import io
import os
import re
import sys
import struct
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def words(values):
    return b"".join(struct.pack(">H", v & 0xFFFF) for v in values)


def tag(text):
    v = int.from_bytes(text.encode("latin-1"), "big")
    return [v >> 16, v & 0xFFFF]


def repeated_lookup_gsub(lookups, subtables):
    w = [1, 0, 10, 12, 14, 0, 0, lookups] + [2 + 2 * lookups] * lookups
    w += [1, 0, subtables] + [6 + 2 * subtables] * subtables + [1, 6, 1, 1, 1, 5]
    return words(w)


def multiplying_gsub(features, glyph, factor):
    n = len(features)
    w = [1, 0, 10, 0, 0]
    w += [1] + tag("latn") + [8, 4, 0, 0, 0xFFFF, n] + list(range(n))
    w[3] = 2 * len(w)
    w.append(n)
    for f in features:
        w += tag(f) + [2 + 6 * n]
    w += [0, 1, 0]
    w[4] = 2 * len(w)
    w += [1, 4, 2, 0, 1, 8, 1, 8, 1, 14, 1, 1, glyph, factor] + [glyph] * factor
    return words(w)


def sfnt_font(layout_tables):
    """A TrueType font of six glyphs, "a" glyph 5 (a box) and the space glyph 1, with the layout
    tables given by tag: the tables FreeType needs to open it and a name table."""
    units = 1000
    glyphs = 6
    head = struct.pack(">IIIIHH16xhhhhHHhhh", 0x10000, 0x10000, 0, 0x5F0F3CF5, 0, units,
                       0, -200, 600, 800, 0, 8, 2, 0, 0)
    hhea = struct.pack(">IhhhH11hH", 0x10000, 800, -200, 0, 600, 0, 0, 600, 1, 0, 0, 0, 0, 0, 0, 0, glyphs)
    maxp = struct.pack(">IH13H", 0x10000, glyphs, *([0] * 13))
    hmtx = b"".join(struct.pack(">Hh", 500, 0) for _ in range(glyphs))
    box = struct.pack(">hhhhhHH4B4h4h", 1, 0, 0, 500, 700, 3, 0, 1, 1, 1, 1, 0, 500, 0, -500, 0, 0, 700, 0)
    glyf = box
    loca = struct.pack(">%dH" % (glyphs + 1), *([0] * 5 + [0, len(box) // 2]))
    segments = [(0x20, 1), (0x61, 5)]
    seg = len(segments) + 1
    cmap4 = struct.pack(">7H", 4, 16 + 8 * seg, 0, 2 * seg, 0, 0, 0)
    cmap4 += words([c for c, _ in segments] + [0xFFFF, 0] + [c for c, _ in segments] + [0xFFFF])
    cmap4 += words([g - c for c, g in segments] + [1]) + words([0] * seg)
    cmap = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + cmap4
    name_text = "KavritHostile".encode("utf-16-be")
    name = struct.pack(">HHH", 0, 1, 18) + struct.pack(">6H", 3, 1, 0x409, 6, len(name_text), 0) + name_text
    post = struct.pack(">I7I", 0x30000, *([0] * 7))
    tables = {b"head": head, b"hhea": hhea, b"maxp": maxp, b"hmtx": hmtx, b"loca": loca, b"glyf": glyf,
              b"cmap": cmap, b"name": name, b"post": post}
    tables.update(layout_tables)
    order = sorted(tables)
    out = struct.pack(">IHHHH", 0x10000, len(order), 0, 0, 0)
    offset = 12 + 16 * len(order)
    body = b""
    for t in order:
        data = tables[t]
        out += t + struct.pack(">III", 0, offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    return out + body


def write(folder, name, data):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    with open(os.path.join(HERE, folder, name), "wb") as f:
        f.write(data)


def gzip_of_pieces(pieces):
    c = zlib.compressobj(9, zlib.DEFLATED, 16 + 15, 9)
    out = io.BytesIO()
    for piece, repeat in pieces:
        for _ in range(repeat):
            out.write(c.compress(piece))
    out.write(c.flush())
    return out.getvalue()


def solid_png(width, height):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    row = b"\0" + b"\x80" * (4 * width)
    c = zlib.compressobj(9)
    idat = b"".join(c.compress(row) for _ in range(height)) + c.flush()
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", idat) + chunk(b"IEND", b"")


def docx_chained_styles(count):
    """A DOCX package whose paragraph styles S1 to S<count> are each based on the one before."""
    w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
    r = "http://schemas.openxmlformats.org/package/2006/relationships"
    styles = "".join('<w:style w:type="paragraph" w:styleId="S%d"><w:basedOn w:val="S%d"/></w:style>' % (i, i - 1)
                     for i in range(1, count + 1))
    parts = {
        "[Content_Types].xml": '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                               '<Default Extension="xml" ContentType="application/xml"/>'
                               '<Default Extension="rels" '
                               'ContentType="application/vnd.openxmlformats-package.relationships+xml"/></Types>',
        "_rels/.rels": '<Relationships xmlns="%s"><Relationship Id="r1" Type="http://schemas.openxmlformats.org/'
                       'officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>'
                       '</Relationships>' % r,
        "word/_rels/document.xml.rels": '<Relationships xmlns="%s"><Relationship Id="r1" Type="http://schemas.'
                                        'openxmlformats.org/officeDocument/2006/relationships/styles" '
                                        'Target="styles.xml"/></Relationships>' % r,
        "word/styles.xml": '<w:styles xmlns:w="%s"><w:style w:type="paragraph" w:styleId="S0"/>%s</w:styles>'
                           % (w, styles),
        "word/document.xml": '<w:document xmlns:w="%s"><w:body><w:p><w:pPr><w:pStyle w:val="S%d"/></w:pPr>'
                             '<w:r><w:t>x</w:t></w:r></w:p></w:body></w:document>' % (w, count),
    }
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name, text in parts.items():
            z.writestr(name, text.encode())
    return out.getvalue()


def docx_pictures(count, width, height):
    """A DOCX package of one paragraph holding that many inline pictures, each a solid PNG."""
    w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
    r = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    p = "http://schemas.openxmlformats.org/package/2006/relationships"
    picture = solid_png(width, height)
    rels = "".join('<Relationship Id="p%d" Type="%s/image" Target="media/p%d.png"/>' % (i, r, i) for i in range(count))
    drawing = ('<w:r><w:drawing><wp:inline xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/'
               'wordprocessingDrawing"><wp:extent cx="914400" cy="914400"/><wp:docPr id="%d" name="p"/>'
               '<a:graphic xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><a:graphicData '
               'uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic xmlns:pic="http://'
               'schemas.openxmlformats.org/drawingml/2006/picture"><pic:blipFill><a:blip r:embed="p%d"/>'
               '</pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>')
    parts = {
        "[Content_Types].xml": '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                               '<Default Extension="xml" ContentType="application/xml"/>'
                               '<Default Extension="png" ContentType="image/png"/>'
                               '<Default Extension="rels" '
                               'ContentType="application/vnd.openxmlformats-package.relationships+xml"/></Types>',
        "_rels/.rels": '<Relationships xmlns="%s"><Relationship Id="r1" Type="%s/officeDocument" '
                       'Target="word/document.xml"/></Relationships>' % (p, r),
        "word/_rels/document.xml.rels": '<Relationships xmlns="%s">%s</Relationships>' % (p, rels),
        "word/document.xml": '<w:document xmlns:w="%s" xmlns:r="%s"><w:body><w:p>%s</w:p></w:body></w:document>'
                             % (w, r, "".join(drawing % (i + 1, i) for i in range(count))),
    }
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name, text in parts.items():
            z.writestr(name, text.encode())
        for i in range(count):
            z.writestr("word/media/p%d.png" % i, picture)
    return out.getvalue()


def nested_tables(depth):
    return ("<table><tr><td>a</td><td>" * depth + "inner" + "</td></tr></table>" * depth).encode()


def many_references(corpus, count):
    """The corpus document with the paragraph after its first heading made count references to the
    heading, in the reference format of the document's first reference."""
    with zipfile.ZipFile(corpus) as z:
        entries = [(info, z.read(info)) for info in z.infolist()]
    main = dict((info.filename, data) for info, data in entries)["main.xml"].decode()
    target = re.search(r"<autotitle [^>]*target-id='([^']+)'", main)
    reference = re.search(r"<reference format='([^']+)'", main)
    if not target or not reference:
        sys.exit(corpus + ": no heading with a target or no reference (made with --references?)")
    heading_end = main.index("</p>", target.end()) + len("</p>")
    paragraph_end = main.index("</p>", heading_end) + len("</p>")
    refs = "".join("<reference format='%s' unique-id='xr-many-%d' model-string-length='22'>"
                   "<target-id>%s</target-id></reference>" % (reference.group(1), i, target.group(1))
                   for i in range(count))
    paragraph = "<p style='ps-0' dir='ltr'><c style='cs-1'>" + refs + "</c></p>"
    main = main[:heading_end] + paragraph + main[paragraph_end:]
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for info, data in entries:
            z.writestr(info, main.encode() if info.filename == "main.xml" else data)
    return out.getvalue()


def write_big(folder, corpus):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "nested-tables.html"), "wb") as f:
        f.write(nested_tables(10000))
    with open(os.path.join(folder, "many-references.kavrit"), "wb") as f:
        f.write(many_references(corpus, 100000))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--big":
        write_big(sys.argv[2], sys.argv[3])
        return
    optional = ["ccmp", "locl", "smcp", "c2sc", "titl", "lnum", "tnum", "pnum", "onum", "swsh", "sups", "sinf",
                "subs", "ordn", "frac", "numr", "dnom", "calt", "liga", "clig", "dlig", "salt", "jalt", "hist",
                "hlig", "init", "kern", "mark"]
    write("opentype_tables", "repeated-lookup.gsub", b"\0" + repeated_lookup_gsub(8000, 8000))
    write("opentype_tables", "repeated-lookup.gpos", b"\1" + repeated_lookup_gsub(8000, 8000))
    write("opentype_tables", "multiplying.gsub", b"\0" + multiplying_gsub(optional, 5, 64))
    write("opentype_tables", "multiplying.ttf", sfnt_font({b"GSUB": multiplying_gsub(optional, 5, 64)}))
    write("opentype_tables", "repeated-lookup.ttf",
          sfnt_font({b"GSUB": repeated_lookup_gsub(8000, 8000), b"GPOS": repeated_lookup_gsub(8000, 8000)}))

    write("document_package", "huge-title.xml.gz",
          gzip_of_pieces([(b"<archive writer-version='20'><root><title>", 1), (b"a" * 65536, 4000),
                          (b"</title></root></archive>", 1)]))
    zipped = io.BytesIO()
    with zipfile.ZipFile(zipped, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        zeros = b"\0" * (1 << 20)
        for i in range(5):
            with z.open("e%d" % i, "w", force_zip64=False) as entry:
                for _ in range(200):
                    entry.write(zeros)
    write("document_package", "five-big-entries.zip", zipped.getvalue())
    write("picture_decoding", "huge-solid.png", b"\0" + solid_png(7905, 7905))

    escaping = io.BytesIO()
    with zipfile.ZipFile(escaping, "w") as z:
        z.writestr("ok/file.txt", b"inside")
        z.writestr("../outside.txt", b"outside")
    write("unzip_to_folder", "escaping.zip", escaping.getvalue())
    write("rich_text_conversion", "runs.bin",
          bytes([1, 48, 2, 1, 0, 1, 5]) + b"Hello" + bytes([3, 40, 1, 6, 4, 0xFF, 7]) + "\u2029x\r\ny".encode())

    tabs = "".join("\\tx%d" % (20 * (i + 1)) for i in range(20000))
    write("../regressions/rtf_reader", "twenty-thousand-tab-stops.rtf",
          ("{\\rtf1\\ansi\\pard" + tabs + " a\\tab b\\tab c\\par}").encode())
    tabs_in_text = "".join("\\tx%d a" % (20 * (i + 1)) for i in range(8000))
    write("../regressions/rtf_reader", "eight-thousand-tab-stops-in-text.rtf",
          ("{\\rtf1\\ansi\\pard" + tabs_in_text + "\\par}").encode())
    write("docx_import", "deep-style-bases.docx", docx_chained_styles(5000))
    write("../regressions/docx_import", "sixteen-large-pictures.docx", docx_pictures(16, 8000, 8000))
    write("../regressions/docx_import", "fifty-thousand-chained-styles.docx", docx_chained_styles(50000))
    write("../regressions/find_expression_xml", "thousand-character-literal.xml",
          ("<regex>" + "a" * 999 + "b</regex>").encode())
    alternatives = ("<group min-repeats='1' max-repeats='3'>ab<or/><character-set members='xy'/>"
                    "<character-range range-start='97' range-end='122'/></group><word-boundary/>")
    nest = 100
    write("../regressions/find_expression_xml", "eighty-nine-kilobyte-expression.xml",
          ("<regex>" + alternatives * 585 + "<group>c" * nest + "d" + "</group>" * nest + "</regex>").encode())


if __name__ == "__main__":
    main()
