#include "editing/desktop/TQPastedHTML.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace kavrit {

namespace {

// Loads nothing: no file, no network, no resource of another document.
class ClosedTextDocument final : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

QString withoutActiveContent(QString html) {
    static const QRegularExpression elements(
        QStringLiteral("<(script|style|iframe|frameset|frame|object|embed|applet|noscript|select|textarea|button)\\b"
                       "[^>]*>.*?</\\1\\s*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tags(
        QStringLiteral("</?(script|style|iframe|frameset|frame|object|embed|applet|noscript|form|input|select|"
                       "textarea|button|link|meta|base)\\b[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    html.remove(elements);
    html.remove(tags);
    return html;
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
