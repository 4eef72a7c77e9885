#pragma once
// HTML read as rich text for an import, without a browser engine and without Qt Gui (the
// command-line tools load none): the paragraphs of the body with their character look, what a
// browser's rich-text reader keeps of their structure, and the page's information.
//
// The bytes are UTF-16 by a byte-order mark, else UTF-8 when well-formed, else the Windows code
// page or East Asian encoding the head declares ("charset=windows-1255", "shift_jis"), else
// Windows Latin 1.
// Tags are read leniently (unclosed, misnested, in any case); what a browser does not show is
// dropped with its content: the head (but its title and meta information), scripts, styles,
// templates, frames, objects and form controls, comments, processing instructions and document
// types. White space runs become one space (kept as written inside "pre"; "xmp" is read as "pre",
// its markup and entities as written), in the look of the text it is written in where that draws
// a space otherwise than the run after it. A block (paragraphs, headings, list items, divisions,
// table cells, block quotes, "pre", "br") ends a paragraph. Bold
// ("b", "strong", headings, a bold font weight), italic ("i", "em", "cite", "var", "dfn", an italic
// font style), small capitals (a "font-variant"), underline ("u", "ins", an underline decoration),
// a line through ("s", "strike", "del", a line-through decoration) and a highlight ("mark", an
// inline element's background colour) of a page's runs, superscript and subscript, the font
// family and size ("font" and style declarations: the first family, sizes in points or pixels;
// "pre", "code" and the like in a fixed-pitch family) and the colour (#rgb, #rrggbb, rgb() and
// the sixteen basic names) are kept; so are a link's target (not one of script: "javascript:",
// "vbscript:", "data:"), a paragraph's direction ("dir" or a
// "direction" declaration, inherited), alignment ("align" or "text-align"), left margin (its
// blocks' "margin-left" or "margin" added up, in absolute units, pixels or ems) and first line's
// indent ("text-indent", inherited), the page break before a block's first paragraph
// ("page-break-before", "break-before"), a list item's level and marker (a bullet by level for
// "ul", the item's number for "ol", "start" and "value" read; the list's "list-style-type" or
// "type" gives letters, Roman numerals or another bullet), the quotations and definitions a
// paragraph is in ("blockquote", "dd") and a table cell's place (row and column of the outermost
// table; a table inside a cell is read as its cells' text, separated by tabs). Entities: the
// numeric ones and the named ones of XML and of HTML's set (Latin 1, Greek, punctuation, arrows,
// mathematics and other symbols); an unknown one stays as written. Stateless; any thread.

#include "model/fileformat/TQRichTextConversion.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace kavrit {

// A run of a page: its look and the target of the link it is part of (empty: none).
struct TQHTMLRun {
    TQRichTextRun look;
    QString link = {};
    // Struck through ("s", "strike", "del", a line-through decoration).
    bool struck = false;
    // Highlighted ("mark", an inline element's "background-color" or "background"), or null.
    Ref<const TQColorValue> background = {};
};

enum class TQHTMLAlignment { natural, left, center, right, justified };

struct TQHTMLParagraph {
    std::vector<TQHTMLRun> runs = {};
    bool rightToLeft = false;
    TQHTMLAlignment alignment = TQHTMLAlignment::natural;
    // 0 outside lists, else the depth of the list it is in (1 the outermost); the marker of a
    // list item's first paragraph ("1.", a bullet), empty for any other.
    int listLevel = 0;
    QString listMarker = {};
    // Of a table cell's paragraph: the table (counted from 0 in the page), its row and column;
    // the first paragraph of every cell is there, an empty cell's too. -1 outside tables.
    int table = -1;
    int row = 0;
    int column = 0;
    bool firstOfCell = false;
    // Its block's style starts a page before it ("page-break-before: always", "break-before: page").
    bool pageBreakBefore = false;
    // The quotations and definitions ("blockquote", "dd") it is in, each further in.
    int quoteLevel = 0;
    // Its blocks' left margins added up ("margin-left", "margin") and its first line's indent
    // ("text-indent"), in points.
    double start = 0;
    double firstLine = 0;
};

// The page's information: its title and the meta elements "author", "description" (the
// comment), "subject" and "keywords".
struct TQHTMLInformation {
    QString title = {};
    QString author = {};
    QString subject = {};
    QString keywords = {};
    QString comment = {};
};

struct TQHTMLPage {
    std::vector<TQHTMLParagraph> paragraphs = {};
    TQHTMLInformation information = {};
};

TQHTMLPage htmlPageOfData(const QByteArray& data);

// The page written as RTF for the RTF reader, as an import reads HTML: each run's font (the default
// family for a run that names none), size, bold, italic, small capitals, underline, line through,
// colour, highlight, superscript and subscript; links as hyperlink fields; each paragraph's direction, alignment and
// indents; list items indented by level with their marker as list text; tables row by row; the
// information as the information group. Every character past ASCII is its Unicode value.
QByteArray rtfDataWithHTMLPage(const TQHTMLPage& page, const QString& defaultFamily);

// The runs of the page's text; paragraphs end with "\n", none after the last; the cells of a table
// row stand in one paragraph, separated by tabs.
TQRichText richTextOfHTML(const QByteArray& data);

// The runs written as RTF: their look as above, "\n" ends a paragraph, a tab is a tab.
QByteArray rtfDataWithRichText(const TQRichText& runs, const QString& defaultFamily);

}  // namespace kavrit
