#!/usr/bin/python3
# Writes python-docx-sample.docx: styles with a basedOn chain and document defaults, run and
# paragraph properties, breaks, tabs and list styles, each set through python-docx or, where it has
# no call for them, as WordprocessingML elements.
import sys

from docx import Document
from docx.enum.style import WD_STYLE_TYPE
from docx.enum.text import WD_ALIGN_PARAGRAPH, WD_BREAK, WD_COLOR_INDEX, WD_TAB_ALIGNMENT, WD_TAB_LEADER, WD_UNDERLINE
from docx.oxml import OxmlElement
from docx.oxml.ns import qn
from docx.shared import Pt, RGBColor


def element(name, **attributes):
    e = OxmlElement(name)
    for key, value in attributes.items():
        e.set(qn(key.replace('_', ':', 1)), value)
    return e


document = Document()
styles = document.styles
base = styles.add_style('Base Body', WD_STYLE_TYPE.PARAGRAPH)
base.base_style = styles['Normal']
base.font.size = Pt(13)
base.font.name = 'DejaVu Serif'
derived = styles.add_style('Derived Body', WD_STYLE_TYPE.PARAGRAPH)
derived.base_style = base
derived.font.italic = True
derived.paragraph_format.alignment = WD_ALIGN_PARAGRAPH.CENTER
emphasis = styles.add_style('Loud', WD_STYLE_TYPE.CHARACTER)
emphasis.font.bold = True
emphasis.font.color.rgb = RGBColor(0x00, 0x80, 0x00)

p = document.add_paragraph('Derived: ', style='Derived Body')
p.add_run('loud').style = 'Loud'
p.add_run(' plain.')

p = document.add_paragraph()
for text, setup in [
    ('bold ', lambda r: setattr(r, 'bold', True)),
    ('not-bold ', lambda r: r._r.get_or_add_rPr().append(element('w:b', w_val='0'))),
    ('double ', lambda r: setattr(r.font, 'underline', WD_UNDERLINE.DOUBLE)),
    ('wave ', lambda r: setattr(r.font, 'underline', WD_UNDERLINE.WAVY)),
    ('half ', lambda r: setattr(r.font, 'size', Pt(10.5))),
    ('blue ', lambda r: setattr(r.font.color, 'rgb', RGBColor(0x00, 0x00, 0xFF))),
    ('marked ', lambda r: setattr(r.font, 'highlight_color', WD_COLOR_INDEX.YELLOW)),
    ('sup', lambda r: setattr(r.font, 'superscript', True)),
]:
    run = p.add_run(text)
    setup(run)

p = document.add_paragraph()
run = p.add_run('שלום')
rpr = run._r.get_or_add_rPr()
rpr.append(element('w:rFonts', w_ascii='DejaVu Sans', w_hAnsi='DejaVu Sans', w_cs='DejaVu Sans Mono'))
rpr.append(element('w:rtl'))
rpr.append(element('w:lang', w_val='en-US', w_bidi='he-IL'))
ppr = p._p.get_or_add_pPr()
ppr.append(element('w:bidi'))
run = p.add_run(' French')
run._r.get_or_add_rPr().append(element('w:lang', w_val='fr-FR'))

p = document.add_paragraph('Indented\tright\tdecimal 1.5')
fmt = p.paragraph_format
fmt.left_indent = Pt(36)
fmt.first_line_indent = Pt(-18)
fmt.right_indent = Pt(12)
fmt.space_before = Pt(6)
fmt.space_after = Pt(3)
fmt.line_spacing = 1.5
fmt.alignment = WD_ALIGN_PARAGRAPH.JUSTIFY
fmt.tab_stops.add_tab_stop(Pt(200), WD_TAB_ALIGNMENT.RIGHT, WD_TAB_LEADER.DOTS)
fmt.tab_stops.add_tab_stop(Pt(300), WD_TAB_ALIGNMENT.DECIMAL)

p = document.add_paragraph('line')
p.add_run().add_break(WD_BREAK.LINE)
p.add_run('after line')
p.add_run().add_break(WD_BREAK.COLUMN)
p.add_run('after column')
p.add_run().add_break(WD_BREAK.PAGE)
p.add_run('after page')

document.add_paragraph('numbered one', style='List Number')
document.add_paragraph('numbered two', style='List Number')
document.add_paragraph('bullet nested', style='List Bullet 2')

document.save(sys.argv[1] if len(sys.argv) > 1 else 'python-docx-sample.docx')
