#pragma once
// Two containers the layout loop keeps across columns. TQEndnoteArray gathers the endnotes in the
// order their references are placed, each note once, and gives them back grouped by stream (a
// stable partition in the container's stream order). TQNoteChunkArray holds note chunks waiting
// for a place: the chunks of the notes a line references and the leftovers of notes that did not
// fit in a column; it drops the chunks of given notes, cuts ranges, regroups by stream and finds a
// stream's last line.
//
// Records whose stream is missing from a sort's list are kept after the others, in their order
// (the note chunk array also logs "sortNotesByStream: line count mismatch"). A bad range is logged
// ("removeLinesInRange: Bad range") and ignored. Records borrow notes and streams, which the
// model text keeps alive during a run. One run on one thread.

#include "layout/TQLineChunk.h"
#include "layout/TQNoteState.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQNote;
class TQNoteStream;

using TQNoteStreamOrder = std::vector<const TQNoteStream*>;

struct TQEndnoteRecord {
    const TQNote* note = nullptr;
    std::uint64_t noteIndex = 0;
    const TQNoteStream* stream = nullptr;
};

class TQEndnoteArray final {
public:
    // Nothing when the note is already in the array.
    void addEndnote(const TQNote* note, std::uint64_t noteIndex, const TQNoteStream* stream);
    void sortNotesByStream(const TQNoteStreamOrder& streams);
    // The records of the last sort (logicalSize of them).
    const std::vector<TQEndnoteRecord>& sortedArray() const { return sorted_; }
    const std::vector<TQEndnoteRecord>& records() const { return records_; }
    std::uint64_t logicalSize() const { return records_.size(); }

private:
    std::vector<TQEndnoteRecord> records_;
    std::vector<TQEndnoteRecord> sorted_;
};

struct TQNoteChunkRecord {
    TQLineChunkRef chunk;
    std::uint64_t offset = 0;  // in the note's generated text
    bool isFirstChunk = false;
    std::int32_t notePosition = 0;
    const TQNote* note = nullptr;
    const TQNoteStream* stream = nullptr;  // filled by sortNotesByStream only
};

class TQNoteChunkArray final {
public:
    // One record per chunk: offsets summed from 0, the first marked first, the stream's position.
    void addNoteChunkArray(const TQLineChunks& chunks, const TQNote* note);
    // A copy without the stream.
    void addNoteChunkRecord(const TQNoteChunkRecord& record);
    const std::vector<TQNoteChunkRecord>& array() const { return records_; }
    std::uint64_t count() const { return records_.size(); }
    void removeAllChunks() { records_.clear(); }
    void removeChunksInRange(Range range);
    // Every run of records of a note among the symbols' notes.
    void removeChunksForNotes(const TQLineNotes& notes);
    void sortNotesByStream(const TQNoteStreamOrder& streams);
    const TQLineStrike* lastLineOfNoteStream(const TQNoteStream* stream) const;

private:
    std::vector<TQNoteChunkRecord> records_;
};

}  // namespace kavrit
