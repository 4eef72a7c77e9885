#pragma once
// Copied cells on the pasteboard: rows of cell texts. The data is a small XML document,
// <cell-array><row><cell>…</cell>…</row>…</cell-array>, each cell the base64 of the clipboard
// form of its model text. The reader is fixed: nothing but those three elements, in that nesting,
// within the size limits below; anything else is refused whole.
//
// Main thread only (the texts' styles are matched in the style environment).

#include "platform/foundation/AttributedString.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace kavrit {

class TQStyleEnvironment;

inline const QString kTQKavritTableCellArrayPasteboardType = QStringLiteral("TQKavritTableCellArrayXML");

struct TQTableCellArrayLimits {
    std::size_t maxBytes = std::size_t{64} << 20;
    std::size_t maxRows = 4096;
    std::size_t maxCellsInRow = 1024;
};

using TQTableCellArrayRows = std::vector<std::vector<Ref<const AttributedString>>>;

QByteArray TQTableCellArrayData(const TQTableCellArrayRows& rows);
// Null for data that is not a cell array within the limits, or holds a cell that cannot be read.
std::optional<TQTableCellArrayRows> TQTableCellArrayFromData(const QByteArray& data, TQStyleEnvironment* environment,
                                                             const TQTableCellArrayLimits& limits = {});

}  // namespace kavrit
