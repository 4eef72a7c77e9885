#pragma once
// Tables as rows of cell texts, and rows of cell texts as model text with tabs between the cells
// of a row and a paragraph break after each row: making a table from selected text, copying and
// pasting cells as text, flattening tables.
//
// breakKavritStringIntoRowArray reads the character database (TQUDB_Initialize must have run).

#include "model/strings/TQContentModelServices.h"

#include "platform/foundation/AttributedString.h"

#include <vector>

namespace kavrit {

using TQTableCellRow = std::vector<Ref<const TQTableCell>>;
// Rows of cell texts, each text ending with its end-of-text character.
using TQCellTextRow = std::vector<Ref<const AttributedString>>;
using TQMutableCellTextRow = std::vector<Ref<AttributedString>>;

// The cells in table order, grouped into rows: a cell whose grid origin has the row index of the
// current row's first cell joins that row, any other opens a new row (so a spanning cell belongs
// to the row it starts on). No cells give no rows.
std::vector<TQTableCellRow> rowArrayFromCellArray(const std::vector<Ref<const TQTableCell>>& cells);
// The same rows, of immutable copies of the cells' texts.
std::vector<TQCellTextRow> rowStringsArrayFromCellArray(const std::vector<Ref<const TQTableCell>>& cells);

// The rows as model text: in each cell text tabs become spaces and carriage returns line
// separators, and its end-of-text character becomes a tab, or a paragraph break after the last
// cell of a row (a text without one keeps all its characters and gets the tab or break
// appended). The result then has, over its whole length, only the paragraph attributes of the
// first cell text at offset 0. Rows without cells add nothing; no cell at all gives empty text.
Ref<AttributedString> kavritAttributedStringWithRowArray(const std::vector<TQCellTextRow>& rows);
Ref<AttributedString> kavritAttributedStringWithRowArray(const std::vector<TQMutableCellTextRow>& rows);

// Rows cut from the text: one row a paragraph, one cell up to and including each tab. A cell's
// closing tab or paragraph break becomes its end-of-text character; the last cell of the text
// keeps all its characters and gets one appended (unless it already ends with one). An empty
// text gives no rows.
std::vector<TQMutableCellTextRow> breakKavritStringIntoRowArray(const AttributedString& s);

}  // namespace kavrit
