#pragma once
// Note numbering during layout: one record per note stream (in the container's order) with the
// number the stream's next note gets, the number saved by the last store, and the stream's
// indexing type read once (0 serial, 1 restart every page, 2 every section, 3 every page range).
// The layout steps each note reference, stores and restores the state around trial placements,
// copies it for snapshots, steps back the notes of lines it takes back, and restarts the streams
// at page, section and page-range starts. A stream the state does not know is logged and numbered
// 0. TQNoteSpec names a note by stream index and number; TQNoteSymbolGlypher draws a note's
// reference symbol in a line and tells the layout the note and its number.
//
// A state belongs to one layout run on one thread; copies are independent.

#include "layout/TQSimpleGlyphers.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQNote;
class TQNoteStream;
class TQNoteStreamContainer;

// Adopted by the layout's note class: the global offset of the line that shows its reference.
class TQRenderedLineOffsetStamping {
public:
    virtual ~TQRenderedLineOffsetStamping() = default;
    virtual void setRenderedGlobalLineOffset(std::uint64_t offset) const = 0;
};

class TQNoteSymbolGlypher;
// The note symbols of a line.
using TQLineNotes = std::vector<Ref<const TQNoteSymbolGlypher>>;

struct TQNoteStateRecord {
    const TQNoteStream* stream = nullptr;  // borrowed, compared by identity
    std::uint64_t currentNumber = 0;
    std::uint64_t storedNumber = 0;
    std::int32_t indexingType = 0;
};

class TQNoteState final {
public:
    explicit TQNoteState(const TQNoteStreamContainer& container);
    explicit TQNoteState(std::vector<TQNoteStateRecord> records) : records_(std::move(records)) {}

    const std::vector<TQNoteStateRecord>& records() const { return records_; }

    void reset();
    void storeState();
    void restoreState();
    void startNewPageAndStoreState();
    void startNewSectionAndStoreState();
    void startNewPageRangeAndStoreState();
    // The stream's current number, which then advances.
    std::uint64_t stepNote(const TQNoteStream* stream);
    // Steps every note's stream; true when each got the number it carries (and for none). With
    // stamp, the notes are told the line's offset.
    bool stepThroughNotes(const TQLineNotes& notes, bool stamp, std::uint64_t lineOffset);
    void stepBackThroughNotes(const TQLineNotes& notes);

private:
    TQNoteStateRecord* recordOf(const TQNoteStream* stream);
    // Types at or above first restart (current and stored 0); the others store.
    void restartFromType(std::int32_t first);

    std::vector<TQNoteStateRecord> records_;
};

struct TQNoteSpec {
    std::uint64_t streamIndex = 0;
    std::uint64_t noteIndex = 0;
};

constexpr TQNoteSpec TQNoteSpecMake(std::uint64_t streamIndex, std::uint64_t noteIndex) {
    return {streamIndex, noteIndex};
}
// -1, 0 or 1 by stream index, then note index.
constexpr std::int64_t TQNoteSpecsCompare(TQNoteSpec a, TQNoteSpec b) {
    if (a.streamIndex != b.streamIndex) return a.streamIndex < b.streamIndex ? -1 : 1;
    if (a.noteIndex != b.noteIndex) return a.noteIndex < b.noteIndex ? -1 : 1;
    return 0;
}
constexpr bool TQNoteSpecsEqual(TQNoteSpec a, TQNoteSpec b) {
    return a.streamIndex == b.streamIndex && a.noteIndex == b.noteIndex;
}

class TQNoteSymbolGlypher final : public TQStringGlyphGlypher {
public:
    // The stream's reference symbol for the number over the attributes around the reference.
    TQNoteSymbolGlypher(Ref<const TQNote> note, std::uint64_t index, const Dictionary& characterAttributes,
                        std::int32_t direction, TQStringGlyphFrames frames);

    const TQNote* note() const { return note_.get(); }
    std::uint64_t noteIndex() const { return noteIndex_; }

    QString description() const override;
    QString className() const override { return QStringLiteral("TQNoteSymbolGlypher"); }

private:
    struct Symbol;
    TQNoteSymbolGlypher(Ref<const TQNote> note, std::uint64_t index, const Symbol& symbol, std::int32_t direction,
                        TQStringGlyphFrames frames);

    Ref<const TQNote> note_;
    std::uint64_t noteIndex_;
};

}  // namespace kavrit
