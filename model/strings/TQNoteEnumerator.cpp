/*
 * Finds characters of a given set in a model string, forwards or backwards, and steps through the
 * notes met that way. The public searches share one walker, searchForCharacter, and differ in the
 * set they pass and in the test a found character must meet. Going forwards, the walker reads main
 * text directly up to a table and continues from there segment by segment; going backwards, it
 * works by segments throughout. TQNewNoteEnumerator keeps its last location between calls and
 * resumes from it, so once a search has failed it stays at its end.
 */
#include "model/strings/TQNoteEnumerator.h"

#include "model/strings/TQSegmentNavigation.h"
#include "model/strings/TQTextLocationResolving.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQModelCharacterSetAdditions.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <functional>

namespace kavrit {

namespace {

constexpr TQTextLocation notFound() { return TQTextLocationMakePlain(kNotFound); }

// Whether the character found at offset of the segment's string is the answer.
using Accept = std::function<bool(const AttributedString& string, std::uint64_t offset)>;

// Walks s from start through its table cells only and answers the first character of the set
// that accept takes. A rejected character is passed over and the search goes on behind it.
TQTextLocation searchForCharacter(const AttributedString& s, const TQCharacterSet& set, TQTextLocation start,
                                  bool backwards, const Accept& accept) {
    TQTextLocation location = start;
    const std::uint64_t rootLength = s.length();
    for (;;) {
        // This branch is taken again after a table, as soon as the walk is back at a plain
        // location.
        if (!backwards && TQTextLocationIsPlainLocation(location)) {
            // The main text up to the next table is read directly: a segment walk would measure the
            // segment to the next table on every call, quadratic over a document's notes.
            const TQCharacterSet& tables = diggingPlacesCharacterSetWithDiggingPlaceType(TQDiggingPlaceTable);
            std::uint64_t i = TQTextLocationRootOffset(location);
            for (; i < rootLength; ++i) {
                const char16_t c = s.unitAtIndex(i);
                if (tables.contains(c)) break;
                if (set.contains(c) && (!accept || accept(s, i))) return TQTextLocationMakePlain(i);
            }
            if (i >= rootLength) return notFound();
            // The location now names the table character itself, and the segment walk below takes
            // over from there.
            location = TQTextLocationMakePlain(i);
        }
        Range range;
        Ref<const AttributedString> holder;
        const AttributedString* segment =
            nextSegmentWithTextLocation(s, location, range, {.backwards = backwards}, nullptr, holder);
        if (!segment) return notFound();
        // The segment of an inline location is not searched, only stepped over by its length,
        // which keeps the search out of inline texts.
        if (!TQTextLocationIsInlineLocation(location)) {
            const QString& text = segment->string();
            std::uint64_t found = kNotFound;
            if (backwards) {
                // The index runs one ahead of the character tested, so the unsigned count can stop
                // at the range's start: for {0, 3} it tests 2, 1 and 0.
                for (std::uint64_t i = range.end(); i > range.location; --i)
                    if (set.contains(text[static_cast<qsizetype>(i - 1)])) {
                        found = i - 1;
                        break;
                    }
            } else {
                for (std::uint64_t i = range.location; i < range.end(); ++i)
                    if (set.contains(text[static_cast<qsizetype>(i)])) {
                        found = i;
                        break;
                    }
            }
            if (found != kNotFound) {
                location = TQTextLocationMakeByChangingFineOffset(found, location);
                if (!accept || accept(*segment, found)) return location;
                // After a rejected character at 7 a forward search goes on from 8. Without the
                // step it would find the same character again and never end.
                if (!backwards) location = TQTextLocationStepOneCharacter(location);
                continue;
            }
        }
        // The length is made signed before it is negated, since a backward walk needs a negative
        // step.
        const auto length = static_cast<std::int64_t>(range.length);
        location = TQTextLocationStepCharacters(backwards ? -length : length, location);
    }
}

}  // namespace

TQTextLocation searchForNextNoteStartingAt(const AttributedString& s, TQTextLocation start, const Object* noteStream,
                                           bool backwards) {
    static const TQCharacterSet noteCharacter{TQNoteCharacter};
    return searchForCharacter(
        s, noteCharacter, start, backwards, [noteStream](const AttributedString& string, std::uint64_t offset) {
            // A note character without a note under the key is rejected, and the search goes on.
            // Streams are compared by identity, not by content.
            const auto* note = string.attributesAtIndex(offset)->valueForKey<TQNote>(kInlineNoteKey);
            return note && (!noteStream || note->noteStream() == noteStream);
        });
}

TQTextLocation searchForNextCitationStartingAt(const AttributedString& s, TQTextLocation start, bool backwards) {
    static const TQCharacterSet citationCharacter{TQCitationCharacter};
    // The null test becomes an empty function, which the walker checks for before calling, so the
    // first citation character found is the answer.
    return searchForCharacter(s, citationCharacter, start, backwards, nullptr);
}

TQTextLocation searchForNextCharacterFromSet(const AttributedString& s, const TQCharacterSet& set, TQTextLocation start,
                                             bool backwards) {
    return searchForCharacter(s, set, start, backwards, nullptr);
}

// ---- TQNewNoteEnumerator

Ref<TQNewNoteEnumerator> TQNewNoteEnumerator::noteEmumeratorWithString(Ref<const AttributedString> string) {
    return makeRef<TQNewNoteEnumerator>(std::move(string), TQTextLocationMakePlain(0), false);
}

Ref<TQNewNoteEnumerator> TQNewNoteEnumerator::backwardsNoteEmumeratorWithString(Ref<const AttributedString> string) {
    // Read before the string is moved into the new enumerator. Starting at the length puts the
    // last character first in line, and a null string gives 0.
    const std::uint64_t length = string ? string->length() : 0;
    return makeRef<TQNewNoteEnumerator>(std::move(string), TQTextLocationMakePlain(length), true);
}

// string_ is set from held_ after the move, which relies on held_ being declared before string_ in
// the class.
TQNewNoteEnumerator::TQNewNoteEnumerator(Ref<const AttributedString> string, TQTextLocation location, bool backwards)
    : held_(std::move(string)), string_(held_.get()), location_(location), backwards_(backwards) {}

TQNewNoteEnumerator::TQNewNoteEnumerator(const AttributedString& string, TQTextLocation location, bool backwards)
    : string_(&string), location_(location), backwards_(backwards) {}

// Each call makes one or more searches from the stored location. The first includes the start
// itself; after a forward find at 5, the next call starts at 6. A location whose note cannot be
// read is passed over, so null means the end or a null string.
Ref<const TQNote> TQNewNoteEnumerator::nextNote() {
    if (!string_) return {};
    for (;;) {
        if (TQTextLocationNotFound(location_)) return {};
        // A backward search looks only before the location, so only a forward one steps past the
        // note given last.
        if (beenThere_ && !backwards_) location_ = TQTextLocationStepOneCharacter(location_);
        beenThere_ = true;
        location_ = searchForNextNoteStartingAt(*string_, location_, nullptr, backwards_);
        if (TQTextLocationNotFound(location_)) return {};
        // Only this copy is converted, for reading the attributes. location_ keeps the
        // backward-search form, which the next search and noteLocation rely on.
        const TQTextLocation at = backwards_ ? TQTextLocationAdaptFromBackwards(location_) : location_;
        const Ref<const Dictionary> attributes = attributesAtTextLocation(*string_, at);
        if (const auto* note = attributes ? attributes->valueForKey<TQNote>(kInlineNoteKey) : nullptr)
            return Ref<const TQNote>(note);
    }
}

}  // namespace kavrit
