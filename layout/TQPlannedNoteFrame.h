#pragma once
// The chunks of one note (or of the part of one note) that landed in one column's note area, in
// order, with their total height: a note split across columns has one planned note frame in each,
// only the one holding the note's start being its first frame. The last line of a table on a
// fixed line spacing gets the rounding extra that puts the table's end (as far as it lies in this
// frame) on the spacing's grid. When the column is rendered the frame makes the TQNoteFrame that
// draws it: the chunks renumbered from the frame's offset, their heights computed again (the
// first under the divider when one is given), wrappable elements turned the right way up; after
// layout it runs the cross-reference pass over its lines in offsets of the note's own text.
//
// Kept with its planned page; it never changes the note. One thread at a time.

#include "layout/TQDivider.h"
#include "layout/TQLineChunk.h"
#include "layout/TQPostRenderingMaps.h"

#include <cstdint>

namespace kavrit {

class TQNote;
class TQNoteFrame;

class TQPlannedNoteFrame final : public Object {
public:
    // initWithNote:notePosition:isFirstFrameInNote:isFirstEndnoteFrame:logicalOffset:
    TQPlannedNoteFrame(const TQNote* note, std::int32_t notePosition, bool isFirstFrameInNote, bool isFirstEndnoteFrame,
                       std::uint64_t logicalOffset);

    const TQNote* note() const { return note_; }
    std::int32_t notePosition() const { return notePosition_; }
    bool isFirstFrameInNote() const { return isFirstFrameInNote_; }
    bool isFirstEndnoteFrame() const { return isFirstEndnoteFrame_; }
    const TQLineChunks& chunks() const { return chunks_; }
    double totalHeight() const { return totalHeight_; }
    std::uint32_t chunkFeatureFlagUnion() const { return chunkFeatureFlagUnion_; }
    std::uint64_t logicalOffset() const { return logicalOffset_; }

    // Answers the height used (a table's last line may grow to the grid).
    double addChunk(const TQLineChunkRef& chunk, double chunkHeight, std::uint32_t chunkFlags);
    double handleLastTableLine(const TQLineStrike& line, double lineHeight, std::uint32_t lineFlags);
    // Height and union are not recomputed.
    void removeChunksInRange(Range range);
    Ref<TQNoteFrame> makeNoteFrame(const TQDivider* divider, double previousSpaceAfter, double columnWidth) const;
    void performPostRenderingPass(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                  TQStoryPointMapRecording* storyPointMap) const;
    std::uint64_t countLines() const;

    QString className() const override { return QStringLiteral("TQPlannedNoteFrame"); }

private:
    const TQNote* note_;
    std::int32_t notePosition_;
    bool isFirstFrameInNote_;
    bool isFirstEndnoteFrame_;
    TQLineChunks chunks_;
    std::uint64_t logicalOffset_;
    std::uint32_t chunkFeatureFlagUnion_ = 0;
    double totalHeight_ = 0;
};

}  // namespace kavrit
