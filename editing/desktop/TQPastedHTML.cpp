#include "editing/desktop/TQPastedHTML.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <initializer_list>

namespace kavrit {

namespace {

// Loads nothing: no file, no network, no resource of another document.
class ClosedTextDocument final : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

bool isOneOf(QStringView name, std::initializer_list<const char*> names) {
    for (const char* candidate : names)
        if (name.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The element's content goes with it; an element that is not closed takes the rest of the text,
// as a browser reads it.
bool dropsContent(QStringView name) {
    return isOneOf(name, {"script", "style", "iframe", "frameset", "frame", "object", "embed", "applet", "noscript",
                          "select", "textarea", "button"});
}

// The tag goes, its content stays.
bool dropsTag(QStringView name) {
    return isOneOf(name, {"form", "input", "link", "meta", "base"}) || dropsContent(name);
}

bool isNameCharacter(QChar c) { return c.isLetterOrNumber() || c == u'-' || c == u':' || c == u'_'; }

// Tables nested deeper than this are read as lines of their cells' texts: the document's HTML
// reader takes time growing with the square of the nesting (28 s for 10,000 tables), and so would
// the walk of the cells, while a row becomes a paragraph of its cells whatever its depth.
constexpr int kMostNestedTables = 16;

bool isTablePart(QStringView name) {
    return isOneOf(name, {"table", "tr", "td", "th", "thead", "tbody", "tfoot", "caption", "colgroup", "col"});
}

// What stands for a table tag past kMostNestedTables: a row begins a line, a cell and the table's
// end are set off by a space; the rest are dropped. So tables nested in each other's cells make a
// line of each row, and their ends no empty lines.
QLatin1String flattenedTablePart(QStringView name, bool closing) {
    if (!closing && isOneOf(name, {"tr"})) return QLatin1String("<br>");
    if ((!closing && isOneOf(name, {"td", "th"})) || (closing && isOneOf(name, {"table"}))) return QLatin1String(" ");
    return QLatin1String("");
}

// One pass over the text: each tag is looked at once, each search for a closing tag starts after
// its opening and skips what it passes (at most one failed search, which ends the text), so
// any text is read in time linear in its length. Tables past kMostNestedTables are flattened.
QString withoutActiveContent(const QString& html) {
    QString out;
    out.reserve(html.size());
    const qsizetype n = html.size();
    qsizetype i = 0;
    int tables = 0;
    while (i < n) {
        const qsizetype open = html.indexOf(u'<', i);
        if (open < 0) {
            out += QStringView(html).mid(i);
            break;
        }
        out += QStringView(html).mid(i, open - i);
        qsizetype p = open + 1;
        const bool closing = p < n && html[p] == u'/';
        if (closing) ++p;
        const qsizetype nameStart = p;
        while (p < n && isNameCharacter(html[p])) ++p;
        const QStringView name = QStringView(html).mid(nameStart, p - nameStart);
        if (!name.isEmpty() && isTablePart(name)) {
            const bool table = isOneOf(name, {"table"});
            if (table && !closing) ++tables;
            const bool flattened = tables > kMostNestedTables;
            if (table && closing && tables > 0) --tables;
            if (flattened) {
                const qsizetype tagEnd = html.indexOf(u'>', p);
                if (tagEnd < 0) break;
                out += flattenedTablePart(name, closing);
                i = tagEnd + 1;
                continue;
            }
        }
        if (name.isEmpty() || !dropsTag(name)) {
            out += u'<';
            i = open + 1;
            continue;
        }
        const qsizetype tagEnd = html.indexOf(u'>', p);
        if (tagEnd < 0) break;  // a tag left open at the end: dropped with the rest
        i = tagEnd + 1;
        if (closing || !dropsContent(name)) continue;
        // The content up to the closing tag of the same name.
        const QString closer = QStringLiteral("</") + name.toString();
        for (qsizetype from = i;;) {
            const qsizetype at = html.indexOf(closer, from, Qt::CaseInsensitive);
            if (at < 0) return out;
            const qsizetype after = at + closer.size();
            if (after < n && isNameCharacter(html[after])) {
                from = after;
                continue;
            }
            const qsizetype end = html.indexOf(u'>', after);
            if (end < 0) return out;
            i = end + 1;
            break;
        }
    }
    return out;
}

void appendText(QByteArray& rtf, QStringView text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            rtf += '\\';
            rtf += char(u);
        } else if (u == '\t') {
            rtf += "\\tab ";
        } else if (u == 0x2028 || u == '\n') {
            rtf += "\\line ";
        } else if (u >= 0x20 && u < 0x80) {
            rtf += char(u);
        } else if (u >= 0x20) {
            rtf += "\\u" + QByteArray::number(std::int16_t(u)) + ' ';
        }
    }
}

void appendFragments(QByteArray& rtf, const QTextBlock& block) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid()) continue;
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat()) continue;
        rtf += "{\\plain\\f0";
        if (format.fontWeight() >= QFont::Bold) rtf += "\\b";
        if (format.fontItalic()) rtf += "\\i";
        if (format.fontUnderline()) rtf += "\\ul";
        rtf += ' ';
        QString text = fragment.text();
        text.remove(QChar::ObjectReplacementCharacter);
        appendText(rtf, text);
        rtf += '}';
    }
}

void appendParagraph(QByteArray& rtf, const QTextBlock& block) {
    rtf += block.textDirection() == Qt::RightToLeft ? "\\pard\\rtlpar " : "\\pard\\ltrpar ";
    if (QTextList* list = block.textList()) {
        const QTextListFormat::Style style = list->format().style();
        const bool bullet = style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
                            style == QTextListFormat::ListSquare;
        const QString marker = bullet ? QStringLiteral("\u2022") : list->itemText(block);
        appendText(rtf, marker);
        rtf += "\\tab ";
    }
    appendFragments(rtf, block);
}

}  // namespace

QByteArray TQRTFDataWithPastedHTML(const QString& html) {
    ClosedTextDocument document;
    document.setHtml(withoutActiveContent(html));
    if (document.isEmpty()) return {};
    QByteArray rtf("{\\rtf1\\ansi\\uc0\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}");
    bool first = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextCursor cursor(block);
        if (QTextTable* table = cursor.currentTable()) {
            // A row is one paragraph of its cells' texts, a tab between cells.
            const QTextTableCell cell = table->cellAt(cursor);
            const bool firstOfCell = block.position() == cell.firstCursorPosition().block().position();
            if (!firstOfCell || cell.column() > 0) {
                rtf += firstOfCell ? "\\tab " : "\\line ";
                appendFragments(rtf, block);
                continue;
            }
        }
        // The empty block a document keeps after a closing table or list.
        if (!first && !block.next().isValid() && block.text().isEmpty()) break;
        if (!first) rtf += "\\par\n";
        first = false;
        appendParagraph(rtf, block);
    }
    rtf += '}';
    return rtf;
}

}  // namespace kavrit
