#pragma once
// Searching model text with a find expression and a test of searched attributes: the attribute
// tests, the flat search in one string, the segment search from a text location through the nested
// texts a match location chooses, the next inline graphic object, the next run of marked text, and
// URL detection in plain text.
// Every function only reads the strings it is given.
//
// Searched attributes: attribute key to wanted value. Null (or a null character font) means any
// value; an empty dictionary matches everything. A run without the key compares its default: the
// base variation for the variation key, the marker of value 0 for the marker key, else the run's
// character style's value under the run's variation.

#include "find/TQRegex.h"

#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/AttributedString.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kavrit {

class TQAutotitleSetup;
class TQDocumentPart;
class TQMarkerType;

// Match location bits: which document parts a search covers.
inline constexpr std::uint16_t kTQMatchLocationMainText = 1;
inline constexpr std::uint16_t kTQMatchLocationNotes = 2;
inline constexpr std::uint16_t kTQMatchLocationHeadersAndFooters = 8;
inline constexpr std::uint16_t kTQMatchLocationAnnotations = 64;
inline constexpr std::uint16_t kTQMatchLocationTextBoxes = 128;
// The main text with what is searched inside it (1, 4, 16, 32, 64, 128).
inline constexpr std::uint16_t kTQMatchLocationMainTextPhase = 245;
// Note texts with what is searched inside them (2, 16, 32, 64, 128).
inline constexpr std::uint16_t kTQMatchLocationNotesPhase = 242;
// A search in the selection: everything but headers and footers (1, 2, 4, 16, 32, 64, 128).
inline constexpr std::uint16_t kTQMatchLocationSelectionParts = 247;
// Marker search: main text, autotitles, citations, hyperlinks and text boxes.
inline constexpr std::uint16_t kTQMatchLocationMarkerSearch = 181;

// The attribute test of one run's attributes.
bool matchSearchedAttributes(const Dictionary& runAttributes, const Dictionary& searched);
// Every run of the range passes (colours also match equal in RGB, character styles by name); an
// empty range passes.
bool matchSearchedAttributesAtRange(const AttributedString& s, const Dictionary& searched, Range range);

// What is searched for: the expression (a root), the searched attributes (null: any), the match
// options and the direction; control reaches the matcher (abort flag, budget).
struct TQAttributedSearch {
    const TQRegex* regex = nullptr;
    const Dictionary* attributes = nullptr;
    std::uint16_t options = 0;
    bool backwards = false;
    TQRegexSearchControl control = {};
};

// The flat search inside range of one string: a match whose range passes the attribute test, or
// nothing. An expression of "anything" alone searches by attributes only: the longest stretch of
// passing runs (a final end-of-text character left out).
std::optional<TQRegexRanges> searchForRegexInRange(const AttributedString& s, const TQAttributedSearch& search,
                                                   Range range);

// Carries the end of a root-text segment from one forward search to the next over the same text,
// so that a series of searches (replace all) does not scan the rest of the text for the next
// inline element each time. rootLimit: where the last segment ended, moved by the edits since
// (kNotFound: unknown); it must be exactly where the segment from the next search's location ends,
// which holds while the edits stay inside the segment and add no inline element. segmentEnd
// receives the end of the root segment a search ended in (kNotFound when it ended elsewhere).
struct TQSegmentSearchHint {
    std::uint64_t rootLimit = kNotFound;
    std::uint64_t segmentEnd = kNotFound;
};

// The hint after a replacement of length units at the root location at, changing the text's length
// by delta: the segment ends that much later, unless the replacement brought a placeholder
// character (an inline element may start there) or lay elsewhere than in the root text.
void TQSegmentSearchHintReplaced(TQSegmentSearchHint& hint, const AttributedString& edited, TQTextLocation at,
                                 std::uint64_t length, std::int64_t delta);

// The segment search from location through the texts of the match location (table cells always,
// notes never). On success location is the match start in the segment's string and the ranges count
// in that string; on failure location has moved past the searched segments. Backward searches take
// and give locations in the backward-search form.
std::optional<TQRegexRanges> searchForRegexFromLocation(const Ref<const AttributedString>& s,
                                                        const TQAttributedSearch& search, TQTextLocation& location,
                                                        std::uint16_t matchLocation,
                                                        const TQAutotitleSetup* autotitleSetup,
                                                        TQSegmentSearchHint* hint = nullptr);

// The first occurrence of a literal string in the main text and its cells; the not-found location
// when there is none.
TQTextLocation searchForStringFromLocation(const Ref<const AttributedString>& s, const QString& string,
                                           TQTextLocation location, bool backwards);

// The next U+FFFC outside inline texts; the not-found location when there is none.
TQTextLocation searchForNextInlineGraphicObjectStartingAt(const Ref<const AttributedString>& s, TQTextLocation location,
                                                          bool backwards);

// The run of one marker at the range's first character (its last, backwards), within the range, in
// the string that holds it; marker, when given, receives that marker (null for none).
TQTextLocationRange extractSingleMarkerLocationRange(const Ref<const AttributedString>& s, TQTextLocationRange range,
                                                     bool backwards, const TQMarkerType** marker);

// The next run of marked text after the range (before it, backwards) in the main text, the notes
// (visited at their references) and the texts of the marker search; a marked run holding a note's
// reference, given as the start, leads into that note. foundPart receives the part of the run (null
// when none); the result's location is the not-found location when there is none. The range counts
// in the part given: the main column or a note; from any other part the search starts at the top
// (the end, backwards).
TQTextLocationRange findNextMarkedText(const Ref<const AttributedString>& mainText, TQTextLocationRange start,
                                       const TQDocumentPart& part, Ref<const TQDocumentPart>* foundPart, bool backwards,
                                       const TQAutotitleSetup* autotitleSetup);

// At most one URL of the text's first token: http, https, ftp and mailto only; a dotted name
// becomes http when its first piece is "www" or its last a known top-level domain, user@host
// becomes mailto.
QStringList detectURLs(const QString& text);

}  // namespace kavrit
