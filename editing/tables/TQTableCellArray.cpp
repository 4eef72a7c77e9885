/*
 * Turns rows of cell texts into a small XML document and reads such a document back. Writing puts
 * one cell element per text in its row, holding the text's serialized form in base64. Reading
 * walks the tokens with a depth counter that says which element may come next, and gives either
 * all the rows or nothing.
 */
#include "editing/tables/TQTableCellArray.h"

#include "model/fileformat/TQKavritXMLAttributedStringWrapper.h"

#include "model/styles/TQStyleEnvironment.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kavrit {

QByteArray TQTableCellArrayData(const TQTableCellArrayRows& rows) {
    QByteArray data;
    QXmlStreamWriter writer(&data);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("cell-array"));
    for (const auto& row : rows) {
        writer.writeStartElement(QStringLiteral("row"));
        for (const Ref<const AttributedString>& cell : row)
            writer.writeTextElement(
                QStringLiteral("cell"),
                QString::fromLatin1(
                    TQKavritXMLAttributedStringWrapper::dataWithStringDoPagesAndSectionsDoParagraphsAndLists(
                        *cell, false, true)
                        .toBase64()));
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return data;
}

std::optional<TQTableCellArrayRows> TQTableCellArrayFromData(const QByteArray& data, TQStyleEnvironment* environment,
                                                             const TQTableCellArrayLimits& limits) {
    if (data.isEmpty() || static_cast<std::size_t>(data.size()) > limits.maxBytes) return std::nullopt;
    // Indexed by depth: the one element name allowed at each level.
    static const QString names[] = {QStringLiteral("cell-array"), QStringLiteral("row"), QStringLiteral("cell")};
    QXmlStreamReader reader(data);
    TQTableCellArrayRows rows;
    int depth = 0;
    bool sawRoot = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // The depth test comes first because names has three entries. sawRoot refuses a second
            // root.
            if (depth > 2 || reader.name() != names[depth] || (depth == 0 && sawRoot)) return std::nullopt;
            sawRoot = true;
            if (depth == 1) {
                // Tested before adding, so exactly maxRows rows are still accepted.
                if (rows.size() == limits.maxRows) return std::nullopt;
                rows.emplace_back();
            } else if (depth == 2) {
                if (rows.back().size() == limits.maxCellsInRow) return std::nullopt;
                const QByteArray cell = QByteArray::fromBase64(reader.readElementText().toLatin1());
                Ref<const AttributedString> text =
                    TQKavritXMLAttributedStringWrapper::stringWithDataStyleEnvironmentWantsUniqueObjects(
                        cell, environment, true);
                // An element nested in a cell makes readElementText raise a reader error, which is
                // caught here.
                if (!text || reader.hasError()) return std::nullopt;
                rows.back().push_back(std::move(text));
                break;  // readElementText consumed the end element
            }
            ++depth;
            break;
        }
        // Closes a row or the root; the end of a cell does not get here.
        case QXmlStreamReader::EndElement: --depth; break;
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace()) return std::nullopt;
            break;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference: return std::nullopt;
        default: break;
        }
    }
    // A document cut off early ends the loop with a reader error, so the rows read up to then are
    // not returned.
    if (reader.hasError() || !sawRoot) return std::nullopt;
    return rows;
}

}  // namespace kavrit
