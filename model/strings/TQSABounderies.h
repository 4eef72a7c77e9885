#pragma once
// Boundaries of the units a caret or a selection must not split, in model attributed strings: a
// quantum is one character, a surrogate pair, a table (the run of table characters whose tables
// share one identification) or a variable-length inline (autotitle, citation, hyperlink, cross
// reference, story point, live locator: the run of its placeholder carrying one object). Also the
// extents of annotations, of runs of one tracked change and of any key's runs, autotitle
// sections and tagged sections.
//
// Pure functions over the string except verifySectionTagUniqueness, which changes it; safe on any
// thread for a string no one changes. Offsets are UTF-16 indexes; offsets beyond the string are
// caller errors (kRangeException from the attributed string) unless said otherwise. The
// paragraph and word functions read the character database (TQUDB_Initialize must have run).

#include "model/strings/TQContentModelServices.h"

#include "model/vocabulary/TQTextLocation.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <cstdint>

namespace kavrit {

// The tag of the one bibliography section a document may have.
inline const QString TQBibliographySectionTag = QStringLiteral("bibliography");

// The run of table characters around offset (a table character) whose tables have the same
// identification as the one at offset; the one character when it holds no table, {offset, 0} off
// a table character.
Range getTableRangeAtOffset(const AttributedString& s, std::uint64_t offset);

// The citation (hyperlink) run holding the location, in the string that holds it; the location is
// stepped out of an inline and its fine offset set to the run's start.
TQTextLocationRange getCitationTextLocationRangeForTextLocation(const Ref<const AttributedString>& s,
                                                                TQTextLocation location);
TQTextLocationRange getHyperlinkTextLocationRangeForTextLocation(const Ref<const AttributedString>& s,
                                                                 TQTextLocation location);

// The quantum after (forward) or before the offset. Forward, nothing follows the last character
// before the end-of-text character (an empty range there); backward, nothing precedes offset 0.
Range getQuantizedRangeForOffsetForward(const AttributedString& s, std::uint64_t offset, bool forward);
// The range widened to whole quanta.
Range quantizeRange(const AttributedString& s, Range range);
// The quantum at the location in the string that holds its fine offset, forward unless backwards.
TQTextLocationRange getQuantizedLocationRangeForTextLocationBackwards(const Ref<const AttributedString>& s,
                                                                      TQTextLocation location, bool backwards);
// The quantum the offset lies strictly inside; else {offset, 0}.
Range quantizeCharacterOffsetToRange(const AttributedString& s, std::uint64_t offset);
// The nearest edge a caret may take: after the end the leading edge of the end-of-text character;
// never between the halves of a surrogate pair; with dontTrailParagraphEnd a trailing edge after a
// paragraph break is the leading edge of the break; inside a table or a variable-length inline
// the nearer end (the start as a leading edge when strictly nearer, else the end as a trailing one).
TQCharacterEdge quantizeCharacterEdgeDontTrailParagraphEnd(const AttributedString& s, TQCharacterEdge edge,
                                                           bool dontTrailParagraphEnd);

// The paragraph at offset, its break and the end-of-text character included.
Range rangeOfParagraphAtOffset(const AttributedString& s, std::uint64_t offset);
// The word at offset, a variable-length inline one word.
Range getWordRangeAtOffsetExcludeEOT(const AttributedString& s, std::uint64_t offset, bool excludeEOT);

// The next autotitle character at or after offset (forward), or the start of the autotitle run
// holding the nearest one before offset (backwards); kNotFound when there is none.
std::uint64_t nextAutotitleFromOffsetBackWards(const AttributedString& s, std::uint64_t offset, bool backwards);
// The text under one heading: from the end of the nearest structure autotitle before offset (or
// 0) to the start of the first structure autotitle after it whose level is not greater (or the
// end). Autotitles without an object are passed over.
Range rangeOfAutotitleSectionAtOffset(const AttributedString& s, std::uint64_t offset);

// The range widened so that it cuts no stretch of characters all carrying the key (runs of
// different values alike). An empty range inside such a stretch widens over it.
Range quantizeRangeToBounderiesOfKey(const AttributedString& s, Range range, const QString& key);
// The range widened over the neighbouring runs (backwards, forwards or both) whose records under
// the track-changes key have the author of the record at the range's start (isEqual). Without a
// record there, logs and answers the range unchanged.
Range externCharacterInsertionDeletionKeyExtendBackExtendForward(const AttributedString& s, Range range,
                                                                 const QString& key, bool extendBack,
                                                                 bool extendForward);

// The first section whose first character carries the tag under kSectionTagKey; {kNotFound, 0}
// when none does.
Range rangeOfSectionWithTag(const AttributedString& s, const QString& tag);
// The extent around offset of the runs whose annotation set holds the annotation (by identity),
// or the annotation of that identifier in the set at offset; {kNotFound, 0} when the set at
// offset has none.
Range rangeOfAnnotationAtOffset(const AttributedString& s, const TQAnnotation& annotation, std::uint64_t offset);
Range rangeOfAnnotationWithIDAtOffset(const AttributedString& s, std::uint64_t annotationID, std::uint64_t offset);
// For a location inside an annotation or a variable-length inline: the annotation's extent or the
// inline's run, as the location stepped out of the inline with its fine offset at the start.
TQTextLocationRange rangeOfTextInlineAtLocation(const Ref<const AttributedString>& s, TQTextLocation location);

// Keeps the tag on the first section that has it and removes it from every later such section;
// answers the first section's range, {kNotFound, 0} when no section has the tag.
Range verifySectionTagUniqueness(AttributedString& s, const QString& tag);

}  // namespace kavrit
