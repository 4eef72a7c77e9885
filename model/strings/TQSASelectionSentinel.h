#pragma once
// The selection of a saved document travels inside its text as sentinel characters: U+F300
// before the first selected character and U+F301 after the last, or U+F302 at an insertion point,
// each marked with kSelectionSentinelKey (the model-text writer writes only marked ones as
// selection tags, the reader marks only what it makes from the tags). They stand in the main
// text, in a table cell of it, or in a note's text (and a cell of that).
//
// Saving inserts them into a copy of the text (attributedStringByInsertingSelectionSentinels):
// a cell is changed in a private copy of its table, a note is replaced by a copy with the changed
// text, so the live text and the objects it shares are never touched. Reading scans the freshly
// decoded text, gives back the selection and removes every marked sentinel, in cells and notes
// too; characters U+F300-U+F302 without the mark are text and stay.

#include "model/strings/TQDocumentPart.h"

#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/AttributedString.h"

namespace kavrit {

// Inserts the one sentinel at the index with the attributes of the character there before the
// insertion (of the last character at the end) less the inline element keys (a sentinel before a
// table or a hyperlink is not part of it), plus the sentinel mark. An index past the end logs
// and changes nothing.
void insertSentinelAtIndex(AttributedString& s, char16_t sentinel, std::uint64_t index);

// The sentinels of the range: in s, in the cell holding the range's location, or (for a note
// part) in the note's text. The part, when given, must be the main column or a note; the location
// must be outside inline elements; anything else logs and changes nothing. A cell or a note is
// never changed in place: its table or the note is replaced in s by a changed copy.
void insertSelectionSentinelsForTextLocationRange(const Ref<AttributedString>& s, TQTextLocationRange range,
                                                  const TQDocumentPart* part);
// Removes them again; the range is the one the sentinels mark (not counting them). Only sentinel
// characters are removed: anything else at their places logs and stays.
void removeSelectionSentinelsForTextLocationRange(const Ref<AttributedString>& s, TQTextLocationRange range,
                                                  const TQDocumentPart* part);
void removeAddSentinelsBottleneckWithTextLocationRange(const Ref<AttributedString>& s, TQTextLocationRange range,
                                                       const TQDocumentPart* part, bool remove);

// A copy of s with the sentinels of the range inserted (an unchanged copy when refused).
Ref<AttributedString> attributedStringByInsertingSelectionSentinels(const AttributedString& s,
                                                                    TQTextLocationRange range,
                                                                    const TQDocumentPart* part);

// Finds the selection the marked sentinels of s give (its cells included; with digInNotes, when
// s gives none, the first note whose text gives one), then removes every marked sentinel of s, its
// cells and its notes' texts (note texts are changed in place: the text is fresh from a read).
// True when a selection was found: range is the selection in the text without sentinels, part the
// main column or the note's part. Otherwise range is the empty range at 0 and part the main column
// part: also when an end comes before any anchor or anchor and end lie in different strings
// (logged). range and part may be null.
bool scanAndRemoveSentinelsToTextLocationRange(const Ref<AttributedString>& s, TQTextLocationRange* range,
                                               Ref<const TQDocumentPart>* part, bool digInNotes);

}  // namespace kavrit
