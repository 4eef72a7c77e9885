/*
 * Keeps endnotes and waiting note chunks in arrival order and regroups them by note stream through
 * one shared partition. Endnotes are sorted into a second list, while note chunks are reordered in
 * place. The chunk methods work on runs of neighbouring records with the same note, so a note's
 * chunks should be added together.
 */
#include "layout/TQNoteChunkArray.h"

#include "model/content/TQNote.h"

#include "base/Log.h"

#include <algorithm>

namespace kavrit {

namespace {

const TQNoteStream* streamOf(const TQNote* note) { return note ? note->stream() : nullptr; }

// The records of each listed stream in turn, then those of no listed stream, each in order.
template <class Record>
std::vector<Record> partitionByStream(const std::vector<Record>& records, const TQNoteStreamOrder& streams,
                                      std::uint64_t* placed) {
    // Records A1 B1 A2 C1 with streams B, A become B1 A1 A2 C1, and placed is 3. Each stream must
    // be listed once, as every mention adds its records again.
    std::vector<Record> sorted;
    sorted.reserve(records.size());
    for (const TQNoteStream* stream : streams)
        for (const Record& r : records)
            if (r.stream == stream) sorted.push_back(r);
    *placed = sorted.size();
    for (const Record& r : records)
        if (std::find(streams.begin(), streams.end(), r.stream) == streams.end()) sorted.push_back(r);
    return sorted;
}

}  // namespace

void TQEndnoteArray::addEndnote(const TQNote* note, std::uint64_t noteIndex, const TQNoteStream* stream) {
    // The first entry wins: a repeated note keeps its original index and stream.
    for (const TQEndnoteRecord& r : records_)
        if (r.note == note) return;
    if (records_.capacity() == records_.size()) records_.reserve(std::max<std::size_t>(8, records_.size() * 2));
    records_.push_back({note, noteIndex, stream});
}

void TQEndnoteArray::sortNotesByStream(const TQNoteStreamOrder& streams) {
    std::uint64_t placed = 0;
    // records_ keeps the reference order. Endnotes added later do not show in sorted_ until the
    // next sort.
    sorted_ = partitionByStream(records_, streams, &placed);
}

void TQNoteChunkArray::addNoteChunkArray(const TQLineChunks& chunks, const TQNote* note) {
    const std::int32_t position = streamOf(note) ? streamOf(note)->notePosition() : 0;
    records_.reserve(records_.size() + chunks.size());
    std::uint64_t offset = 0;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        // Chunks of lengths 5, 3 and 4 get offsets 0, 5 and 8. The stream stays null until a sort
        // fills it.
        records_.push_back({chunks[i], offset, i == 0, position, note, nullptr});
        offset += chunks[i]->logicalLength();
    }
}

void TQNoteChunkArray::addNoteChunkRecord(const TQNoteChunkRecord& record) {
    // Offset and first-chunk mark are kept, so a leftover still knows its place in the note.
    TQNoteChunkRecord copy = record;
    copy.stream = nullptr;
    records_.push_back(std::move(copy));
}

void TQNoteChunkArray::removeChunksInRange(Range range) {
    // Subtracting after the location check avoids the overflow that location + length could give.
    // An empty range at the very end passes and removes nothing.
    if (range.location > records_.size() || range.length > records_.size() - range.location) {
        TQLog_imp(1, QStringLiteral("removeLinesInRange: Bad range"));
        return;
    }
    records_.erase(records_.begin() + std::ptrdiff_t(range.location),
                   records_.begin() + std::ptrdiff_t(range.location + range.length));
}

void TQNoteChunkArray::removeChunksForNotes(const TQLineNotes& notes) {
    const auto listed = [&](const TQNote* note) {
        return std::any_of(notes.begin(), notes.end(),
                           [&](const Ref<const TQNoteSymbolGlypher>& s) { return s && s->note() == note; });
    };
    std::size_t i = 0;
    while (i < records_.size()) {
        std::size_t end = i + 1;
        while (end < records_.size() && records_[end].note == records_[i].note) ++end;
        if (listed(records_[i].note)) {
            // The index stays put, because the next run has moved down to it: removing A from A A
            // B leaves B at 0.
            removeChunksInRange({i, end - i});
        } else {
            i = end;
        }
    }
}

void TQNoteChunkArray::sortNotesByStream(const TQNoteStreamOrder& streams) {
    // Streams must be filled in before the partition, which compares only the record's stream
    // field.
    for (std::size_t i = 0; i < records_.size();) {
        const TQNoteStream* stream = streamOf(records_[i].note);
        std::size_t end = i;
        while (end < records_.size() && records_[end].note == records_[i].note) records_[end++].stream = stream;
        i = end;
    }
    std::uint64_t placed = 0;
    records_ = partitionByStream(records_, streams, &placed);
    if (placed != records_.size()) TQLog_imp(1, QStringLiteral("sortNotesByStream: line count mismatch"));
}

// Walks back one note run at a time and asks the note for its stream, not the record, so it also
// works before any sort.
const TQLineStrike* TQNoteChunkArray::lastLineOfNoteStream(const TQNoteStream* stream) const {
    std::size_t end = records_.size();
    while (end > 0) {
        const TQNote* note = records_[end - 1].note;
        std::size_t start = end - 1;
        while (start > 0 && records_[start - 1].note == note) --start;
        if (streamOf(note) == stream) return records_[end - 1].chunk->lastLineOfChunk();
        end = start;
    }
    return nullptr;
}

}  // namespace kavrit
