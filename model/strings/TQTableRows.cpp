/*
 * Turns table cells into rows of texts, rows into one tab-separated model text, and such a text
 * back into rows. Both groupings of cells share one template that differs only in what it takes
 * from a cell, and both kinds of text rows are joined by another. Joining works on copies of the
 * cell texts, so the rows passed in stay as they are. Cutting gives each cell its end-of-text
 * character back, which joining had replaced by a separator.
 */
#include "model/strings/TQTableRows.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQModelString.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQAttributedStringAdditions.h"

namespace kavrit {

namespace {

template <class Row, class Take>
std::vector<Row> groupIntoRows(const std::vector<Ref<const TQTableCell>>& cells, Take take) {
    std::vector<Row> rows;
    std::int64_t rowIndex = 0;
    for (const Ref<const TQTableCell>& cell : cells) {
        const std::int64_t y = cell->gridRect().origin.y;
        // rowIndex starts at 0, so without the test for empty rows a first cell in grid row 0
        // would be added to a row that doesn't exist. Cells with rows 0, 0, 1, 3 give three rows
        // of 2, 1 and 1 cells; the gap adds no empty row.
        if (rows.empty() || y != rowIndex) {
            rows.emplace_back();
            rowIndex = y;
        }
        rows.back().push_back(take(cell));
    }
    return rows;
}

// The cell text as it stands in a row: tabs and carriage returns made harmless, the end-of-text
// character replaced by the separator (appended when the text has none).
Ref<AttributedString> rowPartOfCellText(const AttributedString& cellText, char16_t separator) {
    auto part = makeRef<AttributedString>(cellText);
    const QString& chars = part->string();
    // Each replacement puts one character in the place of one, so the index and the size stay
    // right while the text changes under the loop.
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const char16_t c = chars[i].unicode();
        if (c == u'\t')
            part->replaceCharactersInRangeWithString(Range{std::uint64_t(i), 1}, QStringLiteral(" "));
        else if (c == u'\r')
            part->replaceCharactersInRangeWithString(Range{std::uint64_t(i), 1}, QString(QChar(0x2028)));
    }
    // This must follow the loop, which would otherwise turn the tab or carriage return added here
    // into a space or line separator.
    replaceEOTWithString(*part, QString(QChar{separator}));
    return part;
}

template <class Rows>
Ref<AttributedString> stringWithRows(const Rows& rows) {
    auto result = AttributedString::make();
    Ref<const Dictionary> paragraphAttributes;
    bool firstCell = true;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            const AttributedString& cellText = *row[i];
            if (firstCell) {
                firstCell = false;
                if (cellText.length() > 0)
                    paragraphAttributes = dictionaryByExtractingParagraphAttributes(*cellText.attributesAtIndex(0));
            }
            const char16_t separator = i + 1 < row.size() ? u'\t' : u'\r';
            result->appendAttributedString(*rowPartOfCellText(cellText, separator));
        }
    }
    if (result->length() == 0) return result;
    // Clearing comes first, so that paragraph attributes the first cell doesn't have can't remain
    // from later cells.
    removeParagraphAttributes(*result);
    if (paragraphAttributes) result->addAttributesRange(*paragraphAttributes, Range{0, result->length()});
    return result;
}

}  // namespace

std::vector<TQTableCellRow> rowArrayFromCellArray(const std::vector<Ref<const TQTableCell>>& cells) {
    return groupIntoRows<TQTableCellRow>(cells, [](const Ref<const TQTableCell>& cell) { return cell; });
}

std::vector<TQCellTextRow> rowStringsArrayFromCellArray(const std::vector<Ref<const TQTableCell>>& cells) {
    return groupIntoRows<TQCellTextRow>(cells, [](const Ref<const TQTableCell>& cell) {
        const Ref<AttributedString> contents = cell->contents();
        // A cell without contents still gives a text, so it keeps its column in the row.
        return Ref<const AttributedString>(contents ? makeRef<AttributedString>(*contents)
                                                    : AttributedString::make(QString(QChar(TQEndOfTextCharacter))));
    });
}

Ref<AttributedString> kavritAttributedStringWithRowArray(const std::vector<TQCellTextRow>& rows) {
    return stringWithRows(rows);
}

Ref<AttributedString> kavritAttributedStringWithRowArray(const std::vector<TQMutableCellTextRow>& rows) {
    return stringWithRows(rows);
}

std::vector<TQMutableCellTextRow> breakKavritStringIntoRowArray(const AttributedString& s) {
    std::vector<TQMutableCellTextRow> rows;
    const std::uint64_t length = s.length();
    std::uint64_t paragraphStart = 0;
    while (paragraphStart < length) {
        const std::uint64_t paragraphEnd = findParagraphEnd(s, paragraphStart);
        rows.emplace_back();
        std::uint64_t cellStart = paragraphStart;
        while (cellStart < paragraphEnd) {
            const std::uint64_t tab = s.indexOfUnit(u'\t', cellStart);
            const std::uint64_t cellEnd = tab < paragraphEnd ? tab + 1 : paragraphEnd;
            Ref<AttributedString> cell = s.attributedSubstringFromRange(Range{cellStart, cellEnd - cellStart});
            // In "a", tab, "b", return, "c" the cells end at 2, 4 and 5. The first two end before
            // the length 5, so their last character is a separator and is overwritten; "c" has
            // none and gets its end-of-text character appended.
            if (cellEnd < length)
                cell->replaceCharactersInRangeWithString(Range{cell->length() - 1, 1},
                                                         QString(QChar(TQEndOfTextCharacter)));
            else
                appendEOTIfNeeded(*cell);
            rows.back().push_back(cell);
            cellStart = cellEnd;
        }
        paragraphStart = paragraphEnd;
    }
    return rows;
}

}  // namespace kavrit
