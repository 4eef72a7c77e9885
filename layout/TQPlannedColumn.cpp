#include "layout/TQPlannedColumn.h"

#include "layout/TQTableLineStrike.h"

#include "render/core/TQContainerStrike.h"
#include "render/core/TQStrikeBox.h"

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// The keep-with-next count of a line's paragraph (keep options bits 16-23).
std::uint32_t keepWithNextCount(const TQLineStrike& line) { return (line.layoutLineKeepOptions() >> 16) & 0xFF; }

}  // namespace

void TQColumnStatusAddFeatureFlags(TQColumnStatus& s, std::uint32_t flags, bool lineFlags) {
    if (flags & kTQLineHasXRefItems) s.fHasXRef = true;
    if (flags & kTQLineHasCitations) s.fHasCitations = true;
    if (flags & kTQLineHasHyperlinks) s.fHasHyperlinks = true;
    if (lineFlags && (flags & kTQLineMayHaveAnnotations)) s.fMayHaveAnnotations = true;
    if (flags & kTQLineHasIndexMarks) s.fHasIndexMarks = true;
    if (flags & kTQLineHasStoryPoints) s.fHasStoryPoints = true;
    if (flags & kTQLineHasAutotitles) s.fHasAutotitles = true;
}

TQPlannedColumn::TQPlannedColumn(TQPlannedColumnSpec spec)
    : wrappingZones_(std::move(spec.wrappingZones)), belongsToFirstFlachta_(spec.belongsToFirstFlachta),
      mayPullAllColumnLines_(spec.mayPullAllColumnLines) {
    status_.fHeight = spec.frameSize.height;
    status_.fWidth = spec.frameSize.width;
    status_.fFirstFootnoteHeightAddition = spec.footnoteDeviderHeight;
    status_.fFirstBottomNoteHeightAddition = spec.bottomnoteDeviderHeight;
    status_.fEndnoteDeviderHeight = spec.endNoteDeviderHeight;
    status_.fMaxTotalNoteHeight = std::min(status_.fHeight, spec.maxNoteHeightPercent / 100 * status_.fHeight);
    status_.fHasWrappingZones = wrappingZones_ && wrappingZones_->isNotEmpty();
    snapshotStatus_ = status_;
}

TQPlannedColumn::~TQPlannedColumn() = default;

void TQPlannedColumn::setNominalLogicalOffset(std::uint64_t offset) {
    if (lines_.empty()) mainFrameLogicalOffset_ = offset;
}

void TQPlannedColumn::handleLastTableLine(TQLineStrike& line, std::uint32_t lineFlags) {
    auto* table = dynamic_cast<TQTableLineStrike*>(&line);
    if (!table || line.lineSpacingMethod() != 1) return;
    const double step = line.lineSpacingNumber();
    if (!(step > 0)) return;
    table->setHeightRoundingExtra(0);
    double total = table->calcAndSetLineHeight(false, nullptr, 0, false);
    if (!(lineFlags & kTQLineFirstTableBand))
        for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
            total += (*it)->lineHeight();
            if ((*it)->layoutLineFlags() & kTQLineFirstTableBand) break;
        }
    table->setHeightRoundingExtra(std::ceil(total / step) * step - total);
}

void TQPlannedColumn::acceptLine(const Ref<TQLineStrike>& line, std::uint64_t logicalOffset, std::uint32_t lineFlags,
                                 double height) {
    // An emptied column starts again where its next line does.
    if (lines_.empty()) mainFrameLogicalOffset_ = logicalOffset;
    if (!linesMade_) {
        lines_.reserve(32);
        linesMade_ = true;
    }
    lines_.push_back(line);
    status_.fAdvance += height;
    status_.fMainFlowLineCount += 1;
    status_.fLastMainLineSpaceAfter = (lineFlags & kTQLineSpaceAfterApplies) ? line->spaceAfter() : 0;
    TQColumnStatusAddFeatureFlags(status_, lineFlags, true);
    cachedLogicalLengthValid_ = false;
}

void TQPlannedColumn::addLine(const Ref<TQLineStrike>& line, std::uint64_t logicalOffset, std::uint32_t lineFlags) {
    if (lineFlags & kTQLineLastTableBand) handleLastTableLine(*line, lineFlags);
    const double h = line->calcAndSetLineHeight(lines_.empty(), nullptr, status_.fLastMainLineSpaceAfter, false);
    acceptLine(line, logicalOffset, lineFlags, h);
}

bool TQPlannedColumn::tryToPushLine(const Ref<TQLineStrike>& line, std::uint64_t logicalOffset,
                                    double maxAdvanceAllowed, std::uint32_t lineFlags) {
    if (lineFlags & kTQLineLastTableBand) handleLastTableLine(*line, lineFlags);
    const double h = line->calcAndSetLineHeight(lines_.empty(), nullptr, status_.fLastMainLineSpaceAfter, false);
    const bool empty = status_.fAdvance == 0 && lines_.empty();
    if (!forceAcceptLines_ && !empty) {
        if (status_.fAdvance + h > maxAdvanceAllowed) return false;
        const double left = status_.fHeight - status_.fAdvance - h;
        if (left < 0 && !(roundToLastLineHeight_ && left > -0.6 * h)) return false;
    }
    acceptLine(line, logicalOffset, lineFlags, h);
    return true;
}

void TQPlannedColumn::recalcColumnStatusAndMore() {
    TQColumnStatus& s = status_;
    s.fAdvance = 0;
    s.fMainFlowLineCount = 0;
    s.fLastMainLineSpaceAfter = 0;
    s.fNoteAdvance = 0;
    s.fHasFootnotes = s.fHasBottomNotes = false;
    s.fHasXRef = s.fHasAutotitles = s.fHasHyperlinks = s.fHasIndexMarks = s.fHasStoryPoints = s.fHasCitations =
        s.fMayHaveAnnotations = false;
    s.fHasWrappingZones = wrappingZones_ && wrappingZones_->isNotEmpty();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const TQLineStrike& line = *lines_[i];
        s.fAdvance += line.calcLineHeight(i == 0, s.fLastMainLineSpaceAfter, false);
        s.fMainFlowLineCount += 1;
        const std::uint32_t flags = line.layoutLineFlags();
        s.fLastMainLineSpaceAfter = (flags & kTQLineSpaceAfterApplies) ? line.spaceAfter() : 0;
        TQColumnStatusAddFeatureFlags(s, flags, true);
    }
}

TQPulledLines TQPlannedColumn::takeLinesFrom(std::size_t index) {
    TQPulledLines pulled;
    if (index >= lines_.size()) return pulled;
    pulled.lines.assign(lines_.begin() + std::ptrdiff_t(index), lines_.end());
    lines_.erase(lines_.begin() + std::ptrdiff_t(index), lines_.end());
    for (const Ref<TQLineStrike>& line : pulled.lines) {
        pulled.removedLength += line->logicalLength();
        const TQLineNotes& notes = line->getLineNotes();
        pulled.notes.insert(pulled.notes.end(), notes.begin(), notes.end());
    }
    recalcColumnStatusAndMore();
    cachedLogicalLengthValid_ = false;
    return pulled;
}

bool TQPlannedColumn::canPullLastParagraph() const {
    const std::size_t n = lines_.size();
    if (n <= 1) return n == 1 && mayPullAllColumnLines_;
    return lines_.back()->layoutLineIndexInParagraph() + 1 < n || mayPullAllColumnLines_;
}

TQPulledLines TQPlannedColumn::pullLastParagraph() {
    std::size_t cut = lines_.size();
    while (cut > 0) {
        const std::size_t i = cut - 1;
        const std::uint64_t index = lines_[i]->layoutLineIndexInParagraph();
        const bool beginsInside = index < i;
        if (!beginsInside && !mayPullAllColumnLines_) break;
        cut = beginsInside ? std::size_t(i - index) : 0;
        if (cut == 0 || keepWithNextCount(*lines_[cut - 1]) == 0) break;
    }
    TQPulledLines pulled = takeLinesFrom(cut);
    pulled.emptiedColumn = !pulled.lines.empty() && lines_.empty();
    return pulled;
}

TQPulledLines TQPlannedColumn::pullLastLines(std::uint64_t count) {
    const std::size_t n = lines_.size();
    if (n > 0) {
        const std::uint64_t index = lines_.back()->layoutLineIndexInParagraph();
        if (index + 1 < n) {
            const std::uint32_t keep = keepWithNextCount(*lines_[n - 2 - index]);
            if (keep > 0 && index + 1 < count + keep) {
                TQPulledLines pulled = pullLastParagraph();
                pulled.pulledExtraLines = true;
                return pulled;
            }
        }
    }
    return takeLinesFrom(n - std::size_t(std::min<std::uint64_t>(count, n)));
}

TQPulledLines TQPlannedColumn::pullAllLines() {
    TQPulledLines pulled = takeLinesFrom(0);
    lines_ = {};
    linesMade_ = false;
    return pulled;
}

TQPulledLines TQPlannedColumn::pullLastTable() {
    std::size_t cut = lines_.size();
    while (cut > 0) {
        --cut;
        if (lines_[cut]->layoutLineFlags() & kTQLineFirstTableBand) break;
    }
    return takeLinesFrom(cut);
}

std::uint64_t TQPlannedColumn::removeAndCollectLines(TQLayoutLines& lineStore, TQLineNotes& notes) {
    TQPulledLines pulled = takeLinesFrom(0);
    lineStore.insert(lineStore.end(), pulled.lines.begin(), pulled.lines.end());
    notes.insert(notes.end(), pulled.notes.begin(), pulled.notes.end());
    if (wrappableInlines_) wrappableInlines_->removeAllInlines(wrappingZones_);
    recalcColumnStatusAndMore();
    return pulled.removedLength;
}

Ref<TQLineWrappingZones> TQPlannedColumn::probeForWrappingZone(double y, double height) {
    return wrappingZones_ ? wrappingZones_->lineWrappingZonesAtLocation(y, height) : nullptr;
}

Ref<TQLineWrappingZones> TQPlannedColumn::probeForExactSkipZoneAtLocation(double y, double height,
                                                                          bool blockWouldHaveBeenTable) const {
    return wrappingZones_ ? wrappingZones_->skipZoneAtLocation(y, height, blockWouldHaveBeenTable) : nullptr;
}

bool TQPlannedColumn::addWrapableInline(const Ref<TQWrapableInlineElement>& element, bool rtl) {
    const bool force = forceAcceptLines_ || (status_.fAdvance == 0 && belongsToFirstFlachta_);
    if (!wrappableInlines_) wrappableInlines_ = std::make_unique<TQWrappableInlinesContainer>(status_.fWidth);
    const bool placed =
        wrappableInlines_->addWrapableInline(element, rtl, force, status_.fHeight - status_.fNoteAdvance,
                                             status_.fAdvance - status_.fNoteAdvance, wrappingZones_);
    status_.fHasWrappingZones = wrappingZones_ && wrappingZones_->isNotEmpty();
    return placed;
}

void TQPlannedColumn::pullWrappableInlinesAfter(std::uint64_t offset) {
    if (wrappableInlines_) wrappableInlines_->pullWrappableInlinesAfter(offset, wrappingZones_);
    status_.fHasWrappingZones = wrappingZones_ && wrappingZones_->isNotEmpty();
}

std::uint64_t TQPlannedColumn::logicalLength() const {
    if (!cachedLogicalLengthValid_) {
        std::uint64_t sum = 0;
        for (const Ref<TQLineStrike>& line : lines_) sum += line->logicalLength();
        cachedLogicalLength_ = sum;
        cachedStartSecondaryOffset_ = lines_.empty() ? 0 : lines_.front()->secondaryOffset();
        cachedEndSecondaryOffset_ =
            !lines_.empty() && lines_.back()->logicalLength() == 0 ? lines_.back()->secondaryOffset() + 1 : 0;
        cachedLogicalLengthValid_ = true;
    }
    return cachedLogicalLength_;
}

TQLineOffset TQPlannedColumn::startLineOffset() const {
    logicalLength();
    return {mainFrameLogicalOffset_, cachedStartSecondaryOffset_};
}

TQLineOffset TQPlannedColumn::endLineOffset() const {
    const std::uint64_t length = logicalLength();
    return {mainFrameLogicalOffset_ + length, cachedEndSecondaryOffset_};
}

void TQPlannedColumn::performPostRenderingPass(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                               TQStoryPointMapRecording* storyPointMap) const {
    if (!status_.fHasXRef && !status_.fHasCitations && !status_.fHasStoryPoints) return;
    std::uint64_t offset = mainFrameLogicalOffset_;
    for (const Ref<TQLineStrike>& line : lines_) {
        line->performPostRenderingPass(xrefMap, citationMap, storyPointMap, offset, 0);
        offset += line->logicalLength();
    }
    if (status_.fHasXRef && xrefMap && wrappableInlines_) wrappableInlines_->kambeaWithXRefMap(*xrefMap);
}

bool TQPlannedColumn::resolveLineNumbers(TQLineNumberingState& state) const {
    if (lines_.empty()) return false;
    std::vector<TQNumberedLine*> numbered;
    numbered.reserve(lines_.size());
    for (const Ref<TQLineStrike>& line : lines_) numbered.push_back(line.get());
    return state.processColumn(numbered);
}

Ref<TQRenderedColumn> TQPlannedColumn::makeRenderedColumn(const TQEffectiveSectionAttributesConcrete& section,
                                                          const TQNoteStreamContainer*,
                                                          const TQLayoutProcessOwner*) const {
    Ref<TQVerticalStrikeCluster> cluster;
    double frameHeight = 0;
    if (!lines_.empty()) {
        std::vector<Ref<TQStrike>> strikes(lines_.begin(), lines_.end());
        std::uint64_t offset = 0;
        for (const Ref<TQLineStrike>& line : lines_) offset += line->setLogicalOffset(offset);
        cluster = makeRef<TQVerticalStrikeCluster>(std::move(strikes), Range{mainFrameLogicalOffset_, offset});
        cluster->layout();
        frameHeight = cluster->advance().height;
    }
    TQWrappableInlines renderings;
    double boxHeight = frameHeight;
    if (wrappableInlines_ && wrappableInlines_->hasInlines()) {
        boxHeight = std::max(wrappableInlines_->maxInlineExtent(), frameHeight);
        for (const Ref<TQWrapableInlineElement>& element : wrappableInlines_->inlines())
            if (Ref<TQWrappableInlineElementRendering> r = element->newRenderingWithContainerHeight(boxHeight))
                renderings.push_back(std::move(r));
    }
    Ref<TQStrikeBox> mainFrame;
    if (cluster || !renderings.empty())
        mainFrame = makeRef<TQMainColumnStrikeBox>(Rect{{0, 0}, {status_.fWidth, boxHeight}}, cluster,
                                                   std::move(renderings), status_.fMayHaveAnnotations ? 1 : 0);
    std::uint32_t flags = 0;
    if (section.isBibliographySection()) flags |= kTQColumnBibliography;
    if (section.columnOrder() == 1) flags |= kTQColumnRightToLeft;
    if (status_.fHasXRef || status_.fHasHyperlinks || status_.fHasIndexMarks || status_.fHasAutotitles)
        flags |= kTQColumnHasPDFAnchors;
    return makeRef<TQRenderedColumn>(TQRenderedColumnSpec{
        .bounds = Rect{{0, 0}, {status_.fWidth, status_.fHeight}},
        .flags = flags,
        .backgroundColor = section.backgroundColor(),
        .mainFrame = std::move(mainFrame),
        .nominalLogicalOffset = mainFrameLogicalOffset_,
    });
}

}  // namespace kavrit
