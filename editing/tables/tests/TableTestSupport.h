#pragma once
// Tables drawn as pictures for the table tests, the fuzz target and the benchmark: one string a
// row, one letter a grid slot; the slots of one letter form one cell, whose text is the letter
// (or the text given for it). Pictures come back from an editable table the same way, each slot
// showing the first character of its cell's text ('.' for an empty text, '?' for an empty slot).

#include "editing/tables/TQEditableTable.h"

#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQSpecialStrings.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kavrit::tables_test {

using Picture = std::vector<std::string>;

inline Ref<AttributedString> cellText(const QString& text, const Ref<Dictionary>& attributes = Dictionary::make()) {
    return AttributedString::make(text + eotString(), attributes);
}

// The whole table of the picture: cells in the order of their first slots, columns of the given
// widths (10 points each when none are given), rows of 20 points each unless given.
inline TQTableRowGroupParts tableParts(const Picture& picture, const std::map<char, QString>& texts = {},
                                       std::vector<double> columns = {}, std::vector<double> rows = {},
                                       bool isRTL = false) {
    const auto height = static_cast<std::int64_t>(picture.size());
    const auto width = height > 0 ? static_cast<std::int64_t>(picture[0].size()) : 0;
    if (columns.empty()) columns.assign(static_cast<std::size_t>(width), 10.0);
    if (rows.empty()) rows.assign(static_cast<std::size_t>(height), 20.0);
    TQTableRowGroupParts table;
    std::string seen;
    for (std::int64_t y = 0; y < height; ++y)
        for (std::int64_t x = 0; x < width; ++x) {
            const char letter = picture[y][x];
            if (seen.find(letter) != std::string::npos) continue;
            seen += letter;
            std::int64_t w = 1, h = 1;
            while (x + w < width && picture[y][x + w] == letter) ++w;
            while (y + h < height && picture[y + h][x] == letter) ++h;
            const auto text = texts.find(letter);
            table.cells.push_back(TQTableCell::cellWithGridRect(
                TQGridRectMake(x, y, w, h), *cellText(text != texts.end() ? text->second : QString(QChar(letter)))));
        }
    table.grid = makeRef<TQTableGrid>(columns, rows, 0, isRTL);
    table.identification = TQTable::getUniqueIdentification();
    // The bleeds a real table has: of the lines at its leading and trailing edges.
    for (const Ref<const TQTableCell>& cell : table.cells) {
        const TQGridRect r = cell->gridRect();
        if (r.origin.x == 0) table.leadingBleed = std::max(table.leadingBleed, cell->calculateLeadBleed());
        if (TQGridRectMaxX(r) == width)
            table.trailingBleed = std::max(table.trailingBleed, cell->calculateTrailBleed());
    }
    return table;
}

// The row groups as table characters, each with the attributes given, and a final end-of-text
// character.
inline Ref<AttributedString> textOfBands(const std::vector<Ref<const TQTable>>& bands,
                                         const Ref<Dictionary>& attributes = Dictionary::make()) {
    auto text = AttributedString::make();
    for (const Ref<const TQTable>& band : bands) {
        auto withTable = makeRef<Dictionary>(*attributes);
        withTable->setObjectForKey(band, kInlineTableKey);
        text->appendAttributedString(AttributedString(QString(QChar(TQTableCharacter)), withTable));
    }
    text->appendAttributedString(AttributedString(eotString(), attributes));
    return text;
}

inline Ref<TQEditableTable> editableTable(const Picture& picture, const std::map<char, QString>& texts = {},
                                          std::vector<double> columns = {}, std::vector<double> rows = {},
                                          bool isRTL = false) {
    const auto text = textOfBands(TQTableRowGroupsByDecomposing(tableParts(picture, texts, columns, rows, isRTL)));
    return makeRef<TQEditableTable>(0, *text);
}

inline Picture pictureOf(const TQEditableTable& table) {
    Picture picture;
    const TQGridSize size = table.gridSize();
    for (std::int64_t y = 0; y < size.height; ++y) {
        std::string row;
        for (std::int64_t x = 0; x < size.width; ++x) {
            const TQTableCell* cell = table.cellAtGridPoint({x, y});
            const QString text = cell ? cell->contents()->string() : QString();
            row += !cell ? '?' : text.size() < 2 ? '.' : static_cast<char>(text[0].toLatin1());
        }
        picture.push_back(row);
    }
    return picture;
}

// The description (TQCellSpec) of the cell at the slot.
inline Ref<const TQCellSpec> specAt(const TQEditableTable& table, std::int64_t x, std::int64_t y) {
    const TQTableCell* cell = table.cellAtGridPoint({x, y});
    return table.cellSpecFromGridRect(cell ? cell->gridRect() : TQGridRectMake(x, y, 1, 1));
}

inline bool sameRect(TQGridRect a, TQGridRect b) { return TQGridRectsEqual(a, b); }

// The cell's text without its end-of-text character.
inline QString textOf(const TQTableCell* cell) {
    return cell && cell->contents()->length() > 0 ? cell->contents()->string().chopped(1) : QString();
}

}  // namespace kavrit::tables_test
