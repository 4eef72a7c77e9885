#pragma once
// Searches of a model string for note, citation and set characters in reading order, through
// table cells (never into the texts of inline elements), and the note enumerator built on them.
// Backward searches take and give locations in the backward-search form.

#include "model/strings/TQContentModelServices.h"

#include "model/vocabulary/TQCharacterSet.h"
#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/AttributedString.h"

namespace kavrit {

// The location of the next note character whose note belongs to the stream (any stream for
// null); the not-found location when there is none.
TQTextLocation searchForNextNoteStartingAt(const AttributedString& s, TQTextLocation start, const Object* noteStream,
                                           bool backwards);
TQTextLocation searchForNextCitationStartingAt(const AttributedString& s, TQTextLocation start, bool backwards);
TQTextLocation searchForNextCharacterFromSet(const AttributedString& s, const TQCharacterSet& set, TQTextLocation start,
                                             bool backwards);

// The notes of one string, one at a time, in reading order (notes inside table cells included).
class TQNewNoteEnumerator : public Object {
public:
    // Forwards from the plain location 0.
    static Ref<TQNewNoteEnumerator> noteEmumeratorWithString(Ref<const AttributedString> string);
    // Backwards from the plain location at the string's length.
    static Ref<TQNewNoteEnumerator> backwardsNoteEmumeratorWithString(Ref<const AttributedString> string);
    TQNewNoteEnumerator(Ref<const AttributedString> string, TQTextLocation location, bool backwards);
    // Over a string the caller keeps alive (and unchanged) while enumerating.
    TQNewNoteEnumerator(const AttributedString& string, TQTextLocation location, bool backwards);

    // The next note; null when there are no more.
    Ref<const TQNote> nextNote();
    // The location of the note last given (backward-search form for a backward enumerator); the
    // not-found location after the end.
    TQTextLocation noteLocation() const { return location_; }

private:
    Ref<const AttributedString> held_;
    const AttributedString* string_;
    TQTextLocation location_;
    bool backwards_;
    bool beenThere_ = false;
};

}  // namespace kavrit
