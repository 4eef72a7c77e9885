/*
 * Keeps a running note count per stream, with a stored copy to fall back to, and makes the glyph
 * that shows a note's reference symbol. stepThroughNotes advances the counts over a line's notes
 * and checks the numbers in their symbols; stepBackThroughNotes takes such a line back. The start
 * methods restart some streams by indexing type and store the result, so a later restoreState
 * returns to the state just after the restart.
 */
#include "layout/TQNoteState.h"

#include "shaping/TQEffectiveCharacterAttributes.h"

#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQNoteStreamContainer.h"

#include "base/Log.h"

#include <algorithm>

namespace kavrit {

// The indexing type is copied here, so a later change of it in the stream is not seen, and a
// stream added later has no record.
TQNoteState::TQNoteState(const TQNoteStreamContainer& container) {
    records_.reserve(container.streams().size());
    for (const Ref<TQNoteStream>& stream : container.streams())
        records_.push_back({stream.get(), 0, 0, stream->indexingType()});
}

void TQNoteState::reset() {
    for (TQNoteStateRecord& r : records_) r.currentNumber = r.storedNumber = 0;
}

void TQNoteState::storeState() {
    for (TQNoteStateRecord& r : records_) r.storedNumber = r.currentNumber;
}

void TQNoteState::restoreState() {
    for (TQNoteStateRecord& r : records_) r.currentNumber = r.storedNumber;
}

// Streams with a type from first to 3 restart and the others go on. With first 1, counts of 4 for
// type 1 and 7 for type 0 become 0 and 7, both stored.
void TQNoteState::restartFromType(std::int32_t first) {
    for (TQNoteStateRecord& r : records_) {
        if (r.indexingType >= first && r.indexingType <= 3)
            r.currentNumber = r.storedNumber = 0;
        else
            r.storedNumber = r.currentNumber;
    }
}

// Page: type 1. Section: types 1 and 2. Page range: types 1 to 3.
void TQNoteState::startNewPageAndStoreState() {
    for (TQNoteStateRecord& r : records_) {
        // The stored number is cleared too, or restoreState would bring back the count of the
        // previous page.
        if (r.indexingType == 1)
            r.currentNumber = r.storedNumber = 0;
        else
            r.storedNumber = r.currentNumber;
    }
}

void TQNoteState::startNewSectionAndStoreState() {
    for (TQNoteStateRecord& r : records_) {
        if (r.indexingType == 1 || r.indexingType == 2)
            r.currentNumber = r.storedNumber = 0;
        else
            r.storedNumber = r.currentNumber;
    }
}

void TQNoteState::startNewPageRangeAndStoreState() { restartFromType(1); }

TQNoteStateRecord* TQNoteState::recordOf(const TQNoteStream* stream) {
    const auto it =
        std::find_if(records_.begin(), records_.end(), [&](const TQNoteStateRecord& r) { return r.stream == stream; });
    return it == records_.end() ? nullptr : &*it;
}

std::uint64_t TQNoteState::stepNote(const TQNoteStream* stream) {
    TQNoteStateRecord* record = recordOf(stream);
    if (!record) {
        TQLog_imp(1, QStringLiteral("stepNote: No such note stream"));
        return 0;
    }
    // Answers the count before the step, so the first note gets 0. An unknown stream also answers
    // 0, and only the log tells them apart.
    return record->currentNumber++;
}

bool TQNoteState::stepThroughNotes(const TQLineNotes& notes, bool stamp, std::uint64_t lineOffset) {
    bool allRight = true;
    for (const Ref<const TQNoteSymbolGlypher>& symbol : notes) {
        const TQNote* note = symbol->note();
        // Goes on after a mismatch, so the counts advance for the whole line and later notes are
        // still stamped. From a count of 2, symbols numbered 2 and 3 of one stream pass and leave
        // 4; a 5 in place of the 3 gives false.
        if (stepNote(note ? note->stream() : nullptr) != symbol->noteIndex()) allRight = false;
        if (stamp)
            if (const auto* stamping = dynamic_cast<const TQRenderedLineOffsetStamping*>(note))
                stamping->setRenderedGlobalLineOffset(lineOffset);
    }
    return allRight;
}

void TQNoteState::stepBackThroughNotes(const TQLineNotes& notes) {
    for (auto it = notes.rbegin(); it != notes.rend(); ++it) {
        const TQNote* note = (*it)->note();
        if (TQNoteStateRecord* record = recordOf(note ? note->stream() : nullptr))
            if (record->currentNumber > 0) --record->currentNumber;
    }
}

// ---- the note symbol

struct TQNoteSymbolGlypher::Symbol {
    // Carries the attributes and text of one generated symbol together, so the stream is asked
    // once for both.
    Ref<const TQEffectiveCharacterAttributes> attributes;
    QString text;
};

namespace {

// The stream's reference symbol, or the number alone for a note without a stream.
Ref<const AttributedString> referenceSymbol(const TQNote& note, std::uint64_t index, const Dictionary& attributes) {
    // An empty symbol counts as none, because the constructor reads the attributes at index 0.
    if (const TQNoteStream* stream = note.stream())
        if (Ref<AttributedString> symbol = stream->generateReferenceSymbolStringWithIndex(index, &attributes);
            symbol && symbol->length() > 0)
            return symbol;
    return makeRef<AttributedString>(QString::number(index + 1), Ref<const Dictionary>(&attributes));
}

}  // namespace

// The symbol must exist before the base class is built, hence the delegation. note is copied and
// not moved there, since the lambda reads it and arguments have no fixed order of evaluation; it
// must not be null.
TQNoteSymbolGlypher::TQNoteSymbolGlypher(Ref<const TQNote> note, std::uint64_t index,
                                         const Dictionary& characterAttributes, std::int32_t direction,
                                         TQStringGlyphFrames frames)
    : TQNoteSymbolGlypher(
          note, index,
          [&] {
              const Ref<const AttributedString> symbol = referenceSymbol(*note, index, characterAttributes);
              // The first character's attributes stand for the whole symbol.
              return Symbol{makeRef<TQEffectiveCharacterAttributes>(*symbol->attributesAtIndex(0), 1.0),
                            symbol->string()};
          }(),
          direction, frames) {}

TQNoteSymbolGlypher::TQNoteSymbolGlypher(Ref<const TQNote> note, std::uint64_t index, const Symbol& symbol,
                                         std::int32_t direction, TQStringGlyphFrames frames)
    : TQStringGlyphGlypher(*symbol.attributes, symbol.text, direction, frames), note_(std::move(note)),
      noteIndex_(index) {}

QString TQNoteSymbolGlypher::description() const {
    return QStringLiteral("%1 Note Index: %2").arg(TQStringGlyphGlypher::description()).arg(noteIndex_);
}

}  // namespace kavrit
