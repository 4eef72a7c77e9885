#pragma once
// Delimited text made citations: every run from an opening string through the next closing one
// that reads as a temporary citation (TQStringToCitation) becomes a citation of that text, in the
// text, and with the flags in its notes and table cells.

#include "platform/foundation/AttributedString.h"

#include <QString>

namespace kavrit {

// Answers whether anything changed. A run that makes no citation is left as it stands and the
// search goes on right after its closing string; an opening string without a closing one after it
// is passed over. The ranging attributes are made uniform again when anything changed.
bool TQConvertTextToCitations(AttributedString& text, const QString& opening, const QString& closing, bool digInNotes,
                              bool digInTables);

}  // namespace kavrit
