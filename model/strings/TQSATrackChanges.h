#pragma once
// The small steps every tracked edit is built from. Before an attribute of a run changes while a
// change author is set, the run gets an attribute-change record keeping the attributes of that
// kind from before the first tracked change; deleted text takes no attribute changes. A tracked
// insertion or deletion is switched between its packed (hidden) and open form by one toggle, and
// a tracked replacement splits into its deleted and inserted parts at one offset.
//
// Time stamps are seconds since 1 January 2001 00:00:00 UTC. The toggle reads the character
// database (TQUDB_Initialize must have run).

#include "model/content/TQAttributesChange.h"
#include "model/content/TQChangeAuthor.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <cstdint>

namespace kavrit {

// Records a character attribute change over the run (range; attributes: the run's full
// attributes) and answers whether the caller may apply its change there: always without an
// author (nothing recorded), never on deleted text. A run already holding a record keeps its
// original attributes and takes the new author and time.
bool doCharacterTrackChangesInRange(AttributedString& s, Range range, const Dictionary& attributes,
                                    const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp);
// The same for a ranging kind (the record's key and maker), given one paragraph with the
// attributes at its start; only a paragraph deleted in full is refused.
bool doRangingTrackChangesInRange(AttributedString& s, Range range, const QString& trackChangesKey,
                                  TQAttributesChangeMaker trackChangesClass, const Dictionary& attributes,
                                  const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp);
bool doParagraphTrackChangesInRange(AttributedString& s, Range range, const Dictionary& attributes,
                                    const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp);
bool doListTrackChangesInRange(AttributedString& s, Range range, const Dictionary& attributes,
                               const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp);

// Toggles the insertion or deletion under key at offset: an open one is packed (with the mask),
// a packed one opened again, its record no longer hidden and the ranging attributes of the text
// that followed it given back to the whole following paragraph (section, page range). Answers the
// length of the range replaced and, in delta when given, the change of length. Where no record
// is (or a hidden one without its placeholder), logs, changes nothing and answers 0.
std::uint64_t handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(AttributedString& s, std::uint64_t offset,
                                                                             const QString& key, std::uint32_t mask,
                                                                             std::int64_t* delta);

// Where the inserted part of a tracked replacement over the range begins: the end of the run of
// the deletion record (or of no deletion record) at the range's start, at most the range's end.
std::uint64_t getInsertOffsetForReplaceInRange(const AttributedString& s, Range range);

}  // namespace kavrit
