#pragma once
// Cross-reference items of a document's model text: references (U+F6FA), bookmarks (U+F6FB),
// pictures (U+FFFC) and autotitles (U+F6FD), in the main text, its table cells and its notes.
// Finding the next or previous item in document order (the items of a note come where the note's
// character stands), collecting their identifiers, making the identifiers of pasted items unique
// in the document, and turning a name into a bookmark name the interchange formats accept.
//
// The identifier of an item is a reference's own unique identifier, or the target identifier of a
// bookmark, an autotitle or a picture; an item without a non-empty one is passed over. Only
// ensureUniquenessInRange changes text.

#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQXRefMap.h"

#include "model/vocabulary/TQCharacterSet.h"
#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <vector>

namespace kavrit {

// The four item characters; built once, safe to read from any thread.
const TQCharacterSet& xrefItemsCharacterSet();

// The identifier of the item whose character is at the location of text; empty when there is no
// item there or it has none.
QString xrefItemIdentifierAtTextLocation(const AttributedString& text, TQTextLocation location);

// The range of the next item (forwards) or previous one (backwards) from start in the text of
// part, found in the main text or in its notes: references only, or every item with
// lookForTargets. The range lies in the text of the part received in foundDocumentPart (the main
// column or the note part of the note holding it); textLocationInMainFlow receives where the
// item, or its note's character, stands in the main text. A note part starts in that note, the
// main column at start, any other part at the start (forwards) or end (backwards) of the main
// text. Nothing found: the not-found range, a null part and the not-found location. Both out
// arguments may be null. Backward locations are given and taken in the ordinary form.
TQTextLocationRange findNextXRefItemStartingAt(const Ref<const AttributedString>& mainText, TQTextLocation start,
                                               const TQDocumentPart& part, Ref<const TQDocumentPart>* foundDocumentPart,
                                               bool lookForTargets, TQTextLocation* textLocationInMainFlow,
                                               bool backwards);
TQTextLocationRange findNextReferenceStartingAt(const Ref<const AttributedString>& mainText, TQTextLocation start,
                                                const TQDocumentPart& part,
                                                Ref<const TQDocumentPart>* foundDocumentPart, bool backwards);

// Appends the identifier of every item whose place in the main text lies in range, notes
// included, in document order, repetitions kept.
void scanForXRefElementsIDsInRange(const Ref<const AttributedString>& mainText, Range range,
                                   std::vector<QString>& collectedIDs);

// Gives the items in range whose identifiers would collide with the document's a new one: a
// reference a new "xr-" identifier the map does not know; a bookmark, autotitle or picture the
// next free "<name> copy <n>". An identifier stays when allowedIDs holds it, or when the map
// reports it unique and no earlier item of this pass holds it. References keep their targets. Items in a
// note change in a copy of its text, put back as one new note over the note's character.
void ensureUniquenessInRange(const Ref<AttributedString>& mainText, Range range, const TQXRefMap& xrefMap,
                             const std::vector<QString>& allowedIDs);

// At most 40 ASCII letters, digits and underscores, not starting with a digit: letters and "_"
// are kept, a space becomes "_", any other UTF-16 unit its upper-case hexadecimal code; "A" goes
// before a leading digit or code. Names that already qualify come back unchanged. Different names
// can give one result; a writer that needs distinct names must make them distinct itself.
QString stringByConveringToLegalWordBookmarkName(const QString& s);

}  // namespace kavrit
