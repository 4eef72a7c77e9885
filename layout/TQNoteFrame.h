#pragma once
// The drawable frame of one piece of one note in a note area (TQNoteFrame, a strike box), and the
// line cache that serves a damaged note layout's lines back to the line provider
// (TQNoteLineCache).
//
// A note frame's strikes carry offsets of the generated note text (symbol prefix included, in
// every frame of the note); everything the frame answers is in offsets of the note's own text:
// the first frame hides the prefix (offset 0, length less the prefix), later frames move by it.
// A hit inside the prefix lands at note offset 0 with the leading edge; a deep hit inside the
// prefix that is not plain is logged ("TQNoteFrame: deepHitTestContainer returned non plain
// result") and made plain. Only the first frame has a symbol rectangle and its cursor zone.
//
// The note line cache walks the chunks of a damaged layout (in line-offset order) with a cursor,
// so requests in text order cost one step each; a line offset between chunks or past them has no
// cached line, nor has a line that overlaps a changed range of the text. Both are built and asked by one thread at a time.

#include "layout/TQLineChunk.h"
#include "layout/TQLineProvider.h"

#include "strikes/TQStrikeBox.h"

#include <cstdint>

namespace kavrit {

class TQNoteLayoutImp;

class TQNoteFrame final : public TQStrikeBox {
public:
    TQNoteFrame(const Rect& box, Ref<TQStrike> strikes, TQWrappableInlines wrappableInlines, std::uint8_t flags);

    // Keeps the note; the same note again changes nothing (the flag included).
    void setNote(Ref<const TQNoteLayoutImp> note, bool isFirstFrame);
    Ref<const TQNote> note() const override;
    const TQNoteLayoutImp* noteLayout() const { return note_.get(); }
    bool isFirstFrame() const override { return isFirstFrame_; }

    std::uint64_t logicalOffset() const override;
    std::uint64_t logicalLength() const override;
    Range logicalRange() const override { return {logicalOffset(), logicalLength()}; }
    std::uint64_t logicalEnd() const override { return logicalOffset() + logicalLength(); }
    std::int64_t containerOffsetCorrection() const override;

    std::vector<Rect> getSelectionRectsForRange(Range range, TQSelectionRegionOptions options) const override;
    const TQStrike* strikeAtOffset(std::uint64_t offset) const override;
    const TQStrike* lineStrikeAtOffset(std::uint64_t offset, std::int64_t& offsetCorrection,
                                       std::int64_t& lengthCorrection) const override;
    const TQWrappableInlineElementRendering* wrappableInlineForOffset(std::uint64_t offset) const override;
    TQCharacterEdge hitTestContainer(Point point, bool adjustForClick) const override;
    TQCharacterEdge hitTestContainerPoint(Point point) const override;
    TQTextLocationEdge deepHitTestContainer(Point point, TQTableHitTestResult* tableResult,
                                            const TQStrikeContainer** mostDeepContainer) const override;
    bool clickIsInsideSymbol(Point point) const override;
    // The zero rectangle outside the first frame.
    Rect getSymbolRect() const;
    void addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation,
                             TQRenderingDelegate* delegate) const override;

    QString className() const override { return QStringLiteral("TQNoteFrame"); }

private:
    std::uint64_t prefix() const;
    TQCharacterEdge fromGenerated(TQCharacterEdge edge) const;

    Ref<const TQNoteLayoutImp> note_;
    bool isFirstFrame_ = false;
};

class TQNoteLineCache final : public TQLineCache {
public:
    // Lines overlapping one of the excluded ranges are not answered.
    explicit TQNoteLineCache(TQLineChunks chunks, std::vector<Range> excluded = {})
        : chunks_(std::move(chunks)), excluded_(std::move(excluded)) {}
    // The line that starts exactly at the line offset; null when none does.
    Ref<TQLineStrike> getLineAtOffset(TQLineOffset offset) override;

private:
    bool contains(TQLineOffset offset) const;
    void lookAt(std::size_t index);

    TQLineChunks chunks_;
    std::vector<Range> excluded_;
    bool looked_ = false;
    std::size_t currChunkIndex_ = 0;
    TQLineOffset currChunkStart_;
    TQLineOffset currChunkEnd_;
};

}  // namespace kavrit
