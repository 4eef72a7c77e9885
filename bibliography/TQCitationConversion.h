#pragma once
// Delimited text made citations: every run from an opening string through the next closing one
// that reads as a temporary citation (TQStringToCitation) becomes a citation of that text, in the
// text, and with the flags in its notes and table cells; resolved citations shown again by their
// temporary text; the next citation in reading order, notes entered.

#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <QString>

namespace kavrit {

class TQDocumentPart;

// Answers whether anything changed. A run that makes no citation is left as it stands and the
// search goes on right after its closing string; an opening string without a closing one after it
// is passed over. The ranging attributes are made uniform again when anything changed.
bool TQConvertTextToCitations(AttributedString& text, const QString& opening, const QString& closing, bool digInNotes,
                              bool digInTables);

// Every citation that shows its final text shows its temporary one again (its final text
// emptied), in the text and with the flags in its notes and table cells. Answers whether anything
// changed.
bool TQSwitchCitationsToTempDisplay(AttributedString& text, bool digInNotes, bool digInTables);

// The start of the next citation's run from the location of the part (in a note's text for a note
// part, then on after the note; in the main text for the main column; from the top for any other
// part), a note's citations coming before the text after its note character; the found part is
// the main column or the note's. The not-found location and a null part when there is none; the
// search does not wrap.
TQTextLocation TQFindNextCitation(const AttributedString& mainText, TQTextLocation start,
                                  const TQDocumentPart* documentPart, Ref<const TQDocumentPart>* foundDocumentPart);

}  // namespace kavrit
