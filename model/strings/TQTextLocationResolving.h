#pragma once
// What a text location names inside a model string: the table, cell, note or other inline object
// at it, the attributes or the character there, and the string in which its fine offset counts.
// The string given is the location's top string (the one that holds the table or inline at
// rootOffset); inline texts and cell contents come from the content objects.
//
// These functions never raise for a bad location: a location of the wrong type, one that points
// past its string, at no table, at a cell the table does not have or into an inline without text
// logs one line at level 1 and answers nothing (null, a null string, character 0).

#include "model/strings/TQContentModelServices.h"

#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

namespace kavrit {

// The location can be resolved: its root offset, its cell, its inline's enclosing offset and its
// fine offset each lie inside their string (the end-of-text character is the last valid place).
bool validTextLocation(const AttributedString& s, TQTextLocation location);

// For a location in a cell or a table location: the table at rootOffset.
Ref<const TQTable> tableAtTextLocation(const AttributedString& s, TQTextLocation location);
Ref<const TQTableCell> tableCellAtTextLocation(const AttributedString& s, TQTextLocation location);
// The note in the attributes at the location (any type).
Ref<const TQNote> noteAtTextLocation(const AttributedString& s, TQTextLocation location);
// Autotitle locations only; only autotitles of the top string are found.
Ref<const TQAutotitle> autotitleAtTextLocation(const AttributedString& s, TQTextLocation location);
// Citation, hyperlink and text-box locations only, in cells too.
Ref<const TQExternalCitation> citationAtTextLocation(const AttributedString& s, TQTextLocation location);
Ref<const TQHyperlink> hyperlinkAtTextLocation(const AttributedString& s, TQTextLocation location);
Ref<const TQTextBox> textBoxAtTextLocation(const AttributedString& s, TQTextLocation location);
// The inline object of the location's type in the attributes at the location (the annotation of
// the location's identifier for annotations; nothing for plain locations); marker, when given,
// receives the run's marker (or null).
ObjectRef inlineAtTextLocationMarker(const AttributedString& s, TQTextLocation location, const TQMarkerType** marker);
ObjectRef inlineAtTextLocation(const AttributedString& s, TQTextLocation location);

// Outside cells the character at rootOffset, in a cell the one at offsetInsideCell of its contents.
char16_t characterAtTextLocation(const AttributedString& s, TQTextLocation location);
// Deep: the attributes at the fine offset of attributedStringAtTextLocation. Not deep: those at
// rootOffset, or in a cell at offsetInsideCell of its contents.
Ref<const Dictionary> attributesAtTextLocationDeep(const AttributedString& s, TQTextLocation location, bool deep);
Ref<const Dictionary> attributesAtTextLocation(const AttributedString& s, TQTextLocation location);

// The receiver outside cells, else the cell's contents.
Ref<const AttributedString> attributedStringEnclosingTextLocation(const Ref<const AttributedString>& s,
                                                                  TQTextLocation location);
// The string in which the fine offset counts: the enclosing string for plain locations, else the
// text of the annotation, autotitle, citation, hyperlink or text box there.
Ref<const AttributedString> attributedStringAtTextLocation(const Ref<const AttributedString>& s,
                                                           TQTextLocation location);
Ref<AttributedString> attributedSubstringFromTextLocationRange(const AttributedString& s, TQTextLocationRange range);
QString stringAtTextLocation(const AttributedString& s, TQTextLocation location);

}  // namespace kavrit
