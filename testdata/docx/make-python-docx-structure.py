#!/usr/bin/python3
# Writes python-docx-structure.docx: three sections (the first with first-page, odd and even
# headers and a footer holding page fields, the second keeping the headers and with a footer of its
# own, the third continuous), complex and simple fields (PAGE, NUMPAGES, PAGEREF, a reference
# manager's citation, the bibliography placeholder), a web hyperlink, a table with merged cells
# ("w:gridSpan", "w:vMerge"), borders and shading, an inline cropped and an anchored picture, and a
# DrawingML text box (in alternate content with its VML fallback) and a VML text box. What
# python-docx has no call for is written as WordprocessingML elements. With --picture FILE it
# writes only the picture (a 64 by 48 PNG).
import os
import struct
import sys
import zlib

from docx import Document
from docx.enum.section import WD_ORIENT, WD_SECTION
from docx.opc.constants import RELATIONSHIP_TYPE as RT
from docx.oxml import OxmlElement, parse_xml
from docx.oxml.ns import nsdecls, qn
from docx.shared import Inches, Pt

NS = ('xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
      'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" '
      'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
      'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" '
      'xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" '
      'xmlns:v="urn:schemas-microsoft-com:vml"')


def png(path, width, height):
    rows = b''.join(b'\x00' + b''.join(bytes((255 * x // width, 255 * y // height, 160)) for x in range(width))
                    for y in range(height))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
                  chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))


def element(name, **attributes):
    e = OxmlElement(name)
    for key, value in attributes.items():
        e.set(qn(key.replace('_', ':', 1)), value)
    return e


def complex_field(paragraph, instruction, result):
    for kind, text in (('begin', None), (None, instruction), ('separate', None), (None, result), ('end', None)):
        r = paragraph.add_run()._r
        if kind:
            r.append(element('w:fldChar', w_fldCharType=kind))
        elif text is instruction:
            t = element('w:instrText')
            t.set(qn('xml:space'), 'preserve')
            t.text = text
            r.append(t)
        else:
            t = element('w:t')
            t.text = text
            r.append(t)


def simple_field(paragraph, instruction, result):
    field = element('w:fldSimple', w_instr=instruction)
    r = element('w:r')
    t = element('w:t')
    t.text = result
    r.append(t)
    field.append(r)
    paragraph._p.append(field)


def hyperlink(paragraph, url, text):
    rid = paragraph.part.relate_to(url, RT.HYPERLINK, is_external=True)
    link = element('w:hyperlink', r_id=rid)
    r = element('w:r')
    t = element('w:t')
    t.text = text
    r.append(t)
    link.append(r)
    paragraph._p.append(link)


def shade(cell, fill):
    cell._tc.get_or_add_tcPr().append(element('w:shd', w_val='clear', w_color='auto', w_fill=fill))


if sys.argv[1] == '--picture':
    # The picture alone (pandoc's source takes it too).
    png(sys.argv[2], 64, 48)
    sys.exit(0)
out = sys.argv[1]
picture = out + '.png'
png(picture, 64, 48)
document = Document()
document.settings.odd_and_even_pages_header_footer = True

first = document.sections[0]
first.different_first_page_header_footer = True
first.header.paragraphs[0].text = 'Odd header one'
first.first_page_header.paragraphs[0].text = 'First header one'
p = first.first_page_footer.paragraphs[0]
p.add_run('First page ')
complex_field(p, ' PAGE ', '1')
p.add_run(' of ')
simple_field(p, ' NUMPAGES ', '3')
first.even_page_header.paragraphs[0].text = 'Even header one'
p = first.footer.paragraphs[0]
p.add_run('Page ')
complex_field(p, ' PAGE ', '1')
p.add_run(' of ')
simple_field(p, ' NUMPAGES ', '3')

document.add_paragraph('Section one, with a link to ')
hyperlink(document.paragraphs[-1], 'https://example.com/kavrit', 'the example site')
p = document.add_paragraph('A reference to page ')
complex_field(p, ' PAGEREF _Ref1 \\h ', '2')
p.add_run(', a citation ')
complex_field(p, ' HYPERLINK \\l "_ENREF_1" \\o "Smith, 2001 #3" ', '(Smith 2001)')
p.add_run(' and the page ')
simple_field(p, ' PAGE ', '1')
p.add_run('.')

table = document.add_table(rows=3, cols=3)
tblPr = table._tbl.tblPr
borders = element('w:tblBorders')
for side in ('top', 'left', 'bottom', 'right', 'insideH', 'insideV'):
    borders.append(element('w:' + side, w_val='single', w_sz='8', w_space='0', w_color='1F3864'))
tblPr.append(borders)
for r, row in enumerate(table.rows):
    for c, cell in enumerate(row.cells):
        cell.text = 'r%dc%d' % (r, c)
merged = table.cell(0, 0).merge(table.cell(0, 1))
merged.text = 'spans two columns'
down = table.cell(1, 2).merge(table.cell(2, 2))
down.text = 'spans two rows'
shade(table.cell(1, 0), 'FFE699')
shade(table.cell(2, 1), 'C5E0B3')

p = document.add_paragraph('An inline cropped picture: ')
p.add_run().add_picture(picture, width=Inches(1.0))
blip_fill = p.runs[-1]._r.xpath('.//pic:blipFill')[0]
blip_fill.insert(1, parse_xml('<a:srcRect %s l="10000" t="5000" r="10000" b="5000"/>' % nsdecls('a')))

section = document.add_section(WD_SECTION.NEW_PAGE)
section.orientation = WD_ORIENT.LANDSCAPE
section.page_width, section.page_height = section.page_height, section.page_width
section.footer.is_linked_to_previous = False
section.footer.paragraphs[0].text = 'Footer two'
document.add_paragraph('Section two, landscape: the headers of section one, a footer of its own.')

p = document.add_paragraph('An anchored picture: ')
p.add_run().add_picture(picture, width=Inches(0.75))
inline = p.runs[-1]._r.xpath('.//wp:inline')[0]
anchor = parse_xml(
    '<wp:anchor %s distT="0" distB="0" distL="114300" distR="114300" simplePos="0" relativeHeight="2" '
    'behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1"><wp:simplePos x="0" y="0"/>'
    '<wp:positionH relativeFrom="column"><wp:posOffset>0</wp:posOffset></wp:positionH>'
    '<wp:positionV relativeFrom="paragraph"><wp:posOffset>0</wp:posOffset></wp:positionV></wp:anchor>' % nsdecls('wp'))
for child in list(inline):
    if child.tag == qn('wp:extent'):
        anchor.append(child)
        anchor.append(parse_xml('<wp:effectExtent %s l="0" t="0" r="0" b="0"/>' % nsdecls('wp')))
        anchor.append(parse_xml('<wp:wrapSquare %s wrapText="bothSides"/>' % nsdecls('wp')))
    elif child.tag != qn('wp:effectExtent'):
        anchor.append(child)
inline.getparent().replace(inline, anchor)

section = document.add_section(WD_SECTION.CONTINUOUS)
p = document.add_paragraph('Section three, continuous, with a text box ')
p._p.append(parse_xml(
    '<w:r %s><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing><wp:inline><wp:extent cx="1828800" '
    'cy="457200"/><wp:docPr id="10" name="Text Box 1"/><a:graphic><a:graphicData '
    'uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><wps:wsp><wps:spPr><a:xfrm><a:off x="0" '
    'y="0"/><a:ext cx="1828800" cy="457200"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></wps:spPr>'
    '<wps:txbx><w:txbxContent><w:p><w:r><w:t>DrawingML text box</w:t></w:r></w:p></w:txbxContent></wps:txbx>'
    '<wps:bodyPr/></wps:wsp></a:graphicData></a:graphic></wp:inline></w:drawing></mc:Choice><mc:Fallback><w:pict>'
    '<v:shape style="width:144pt;height:36pt"><v:textbox><w:txbxContent><w:p><w:r><w:t>fallback</w:t></w:r></w:p>'
    '</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r>' % NS))
p.add_run(' and a VML text box ')
p._p.append(parse_xml(
    '<w:r %s><w:pict><v:shape style="width:2in;height:0.5in"><v:textbox><w:txbxContent><w:p><w:r><w:t>VML text '
    'box</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r>' % NS))
p.add_run('.')
p = document.add_paragraph()
complex_field(p, ' ADDIN BB ', 'Bibliography goes here')
document.save(out)
os.remove(picture)
