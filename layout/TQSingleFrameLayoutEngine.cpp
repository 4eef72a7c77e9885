/*
 * Stacks lines from a line provider down a frame and keeps the running sums from which the frame
 * height, the strike and the chunks are made. runLayout asks for the line at an offset, offers the
 * line's wrappable elements to their container, which can send the same offset round again, then
 * measures the line and hands it to pushLine. The vertical advance is both the sum of heights and
 * the y at which zones are probed and elements placed. Results are read after the run;
 * buildFrameStrike and detacheLines empty the line list, so buildLineChunks has to come before
 * them.
 */
#include "layout/TQSingleFrameLayoutEngine.h"

#include "layout/TQLayoutLimits.h"
#include "layout/TQListSymbol.h"
#include "layout/TQNoteState.h"

#include "shaping/TQRunResolution.h"

#include "base/Log.h"

#include <algorithm>

namespace kavrit {

namespace {

// A line with characters moves the location and clears the secondary offset; one without keeps the
// location and counts the secondary offset up, so lines starting at the same character stay apart.
// From {5, 0}, a line of 3 characters gives {8, 0}, and an empty line with secondary offset 0
// gives {5, 1}.
TQLineOffset lineOffsetAfter(TQLineOffset at, const TQLineStrike& line) {
    return line.logicalLength() > 0 ? TQLineOffset{at.location + line.logicalLength(), 0}
                                    : TQLineOffset{at.location, line.secondaryOffset() + 1};
}

}  // namespace

// The provider and the page info are borrowed pointers and have to stay valid for as long as the
// engine uses them.
TQSingleFrameLayoutEngine::TQSingleFrameLayoutEngine(double frameWidth, TQLineProvider* lineProvider,
                                                     const TQPageInfoProvider* pageInfoProvider)
    : frameWidth_(frameWidth > 0 ? frameWidth : kTQSingleFrameUnlimitedWidth), lineProvider_(lineProvider),
      pageInfoProvider_(pageInfoProvider), singleLineMode_(frameWidth <= 0) {}

TQSingleFrameLayoutEngine::~TQSingleFrameLayoutEngine() = default;

TQSingleFrameLayoutResult TQSingleFrameLayoutEngine::layoutText(const Ref<const AttributedString>& text,
                                                                double frameWidth,
                                                                const TQSingleFrameLayoutOptions& options) {
    TQLineProviderImp provider({
        .text = text,
        .layoutOwner = options.layoutOwner,
        .variableProvider = options.variableProvider,
        .autotitleResolver = options.autotitleMap,
        .xrefResolver = options.xrefResolver,
        .doAutotitlesInTables = options.doAutotitlesInTables,
        .expandStoryPointsInline = options.expandStoryPointsInline,
        .baseTextLocationForLines = TQTextLocationMakePlain(0),
    });
    TQSingleFrameLayoutEngine engine(frameWidth, &provider, options.pageInfoProvider);
    engine.runLayout(options.noteState);
    TQSingleFrameLayoutResult result;
    result.frameHeight = engine.frameHeight();
    result.wrappableInlines = engine.renderedWrappableInlines();
    result.lines = engine.lines();
    result.lineFeatureFlags = engine.lineFeatureFlagsUnion();
    // Comes last because it empties the engine's line list, which result.lines has copied by now.
    result.strike = engine.buildFrameStrike();
    return result;
}

double TQSingleFrameLayoutEngine::frameHeightForText(const Ref<const AttributedString>& text, double frameWidth) {
    return layoutText(text, frameWidth, {}).frameHeight;
}

// Leaves the lines, the placed elements, the flag union and insideFirstParagraph_ alone; runLayout
// resets the last two itself.
void TQSingleFrameLayoutEngine::startColumn() {
    verticalAdvance_ = 0;
    firstParagraphHeight_ = 0;
    previousSpaceAfter_ = 0;
    frameCharacterCount_ = 0;
}

// Null until an element has been placed: wrappingZones_ starts null and is filled through
// addWrapableInline.
Ref<TQLineWrappingZones> TQSingleFrameLayoutEngine::probeForWrappingZone(double y, double height) const {
    return wrappingZones_ ? wrappingZones_->lineWrappingZonesAtLocation(y, height) : Ref<TQLineWrappingZones>();
}

void TQSingleFrameLayoutEngine::runLayout(TQNoteState* noteState) {
    if (!lineProvider_) return;
    const TQRunResolutionScope runs;
    TQListStatus listStatus;
    listStatus.resetStatus();
    const std::uint64_t length = lineProvider_->textLength();
    lineFeatureFlagsUnion_ = 0;
    insideFirstParagraph_ = true;
    lineProvider_->lineProviderStart();
    lineProvider_->setColumnWidth(frameWidth_);
    startColumn();
    // Holds an offset plus one, so 0 stands for none and an element at text offset 0 still gets
    // its turn.
    lastWrappableInlineOffsetPlusOne_ = 0;

    std::uint64_t offset = 0;
    Ref<TQLineStrike> last;
    std::uint64_t emptyLines = 0;
    while (offset < length) {
        // An empty line leaves the offset where it is, so zones too narrow for the text could
        // repeat it without end. After a full row of empty lines the next one is asked for without
        // zones; a line with characters sets the count back to 0.
        const bool wrap = emptyLines < kTQSingleFrameMostEmptyLinesInARow;
        if (!wrap && emptyLines == kTQSingleFrameMostEmptyLinesInARow)
            TQLog_imp(1, QStringLiteral("TQSingleFrameLayoutEngine: lines set without wrap zones at %1"), offset);
        // The line's height is not known before it is built, so the first probe uses height 0.
        Ref<TQLineWrappingZones> zones = wrap ? probeForWrappingZone(verticalAdvance_, 0) : Ref<TQLineWrappingZones>();
        std::uint32_t flags = 0;
        Ref<TQLineStrike> line =
            lineProvider_->lineForOffset(offset, noteState, last.get(), zones, pageInfoProvider_, false, &flags);
        if (!line) break;
        if (singleLineMode_) line->removeSlop();
        // The line was built without the zones of the element just placed, so it is dropped and
        // the same offset is built again. This comes to an end because handled elements are
        // skipped by their offset.
        if ((flags & kTQLineHasWrappableInlines) && handleWrappableInlinesWithLine(*line, flags, offset)) continue;
        double height =
            line->calcAndSetLineHeight(lines_.empty(), nullptr, previousSpaceAfter_, useOldStyleLineSpacing_);
        if (wrap && wrappingZones_) {
            Ref<TQLineWrappingZones> fitted = probeForWrappingZone(verticalAdvance_, height);
            if (!TQLineWrappingZones::zonesEqual(fitted.get(),
                                                 objectCast<const TQLineWrappingZones>(line->wrappingZones().get()))) {
                line =
                    lineProvider_->lineForOffset(offset, nullptr, last.get(), fitted, pageInfoProvider_, false, &flags);
                if (!line) break;
                if (singleLineMode_) line->removeSlop();
                height =
                    line->calcAndSetLineHeight(lines_.empty(), nullptr, previousSpaceAfter_, useOldStyleLineSpacing_);
            }
        }
        pushLine(line, flags, height);
        offset += line->logicalLength();
        emptyLines = line->logicalLength() == 0 ? emptyLines + 1 : 0;
        // List numbering moves on at the first line of a paragraph. A paragraph without a symbol
        // resets the status, so a list after it counts afresh; continuation lines leave it alone.
        if (flags & kTQLineFirstOfParagraph) {
            if ((flags & kTQLineHasListSymbol) && line->listSymbol())
                // The symbol is the line's own; stepping numbers it.
                listStatus.stepListSymbol(const_cast<TQListSymbol&>(*line->listSymbol()));
            else if (listStatus.isDirty())
                listStatus.resetStatus();
        }
        // The move leaves line null, so this has to stay its last use; lines_ holds its own
        // reference.
        last = std::move(line);
    }
}

void TQSingleFrameLayoutEngine::pushLine(const Ref<TQLineStrike>& line, std::uint32_t lineFlags, double lineHeight) {
    lines_.push_back(line);
    verticalAdvance_ += lineHeight;
    frameCharacterCount_ += line->logicalLength();
    // Kept for the height calculation of the next line, not added to this one.
    previousSpaceAfter_ = (lineFlags & kTQLineSpaceAfterApplies) ? line->spaceAfter() : 0;
    if (insideFirstParagraph_) {
        firstParagraphHeight_ += lineHeight;
        // The paragraph's last line is counted before the flag drops.
        if (lineFlags & kTQLineLastOfParagraph) insideFirstParagraph_ = false;
    }
    lineFeatureFlagsUnion_ |= lineFlags & kTQLineFeatureFlagsMask;
}

// Elements are told apart by text offset. In a line at 40, an element at offset 3 is 43 and is
// recorded as 44; when the line is built again, 43 < 44 skips it. A new element is placed at the
// current vertical advance, the top of the line being built.
bool TQSingleFrameLayoutEngine::handleWrappableInlinesWithLine(const TQLineStrike& line, std::uint32_t,
                                                               std::uint64_t lineOffset) {
    bool added = false;
    for (const Ref<Object>& object : line.layoutLineWrappableInlines()) {
        Ref<TQWrapableInlineElement> element(objectCast<TQWrapableInlineElement>(object.get()));
        if (!element) continue;
        const std::uint64_t textOffset = lineOffset + element->offsetInLine();
        if (textOffset < lastWrappableInlineOffsetPlusOne_) continue;
        if (!wrappingInlines_) wrappingInlines_ = std::make_unique<TQWrappableInlinesContainer>(frameWidth_);
        if (wrappingInlines_->addWrapableInline(element, line.layoutLineRTL(), false, 0, verticalAdvance_,
                                                wrappingZones_))
            added = true;
        // Recorded even when the container did not add the element, so it is not offered again.
        lastWrappableInlineOffsetPlusOne_ = textOffset + 1;
    }
    return added;
}

double TQSingleFrameLayoutEngine::frameHeight() const {
    return std::max(verticalAdvance_, wrappingInlines_ ? wrappingInlines_->maxInlineExtent() : 0.0);
}

// The height passed on covers the whole frame, so this belongs after the run; elements that give
// no rendering are left out.
std::vector<Ref<TQWrappableInlineElementRendering>> TQSingleFrameLayoutEngine::renderedWrappableInlines() const {
    std::vector<Ref<TQWrappableInlineElementRendering>> renderings;
    if (!wrappingInlines_) return renderings;
    const double height = frameHeight();
    for (const auto& element : wrappingInlines_->inlines())
        if (Ref<TQWrappableInlineElementRendering> r = element->newRenderingWithContainerHeight(height))
            renderings.push_back(std::move(r));
    return renderings;
}

Ref<TQVerticalStrikeCluster> TQSingleFrameLayoutEngine::buildFrameStrike() {
    if (lines_.empty()) return {};
    std::vector<Ref<TQStrike>> strikes(lines_.begin(), lines_.end());
    // A second call finds no lines and returns null, while the sums stay readable.
    lines_.clear();
    auto cluster = makeRef<TQVerticalStrikeCluster>(std::move(strikes), Range{0, frameCharacterCount_});
    cluster->layout();
    return cluster;
}

std::vector<Ref<TQLineStrike>> TQSingleFrameLayoutEngine::detacheLines() { return std::exchange(lines_, {}); }

TQLineChunks TQSingleFrameLayoutEngine::buildLineChunks() const {
    TQLineChunks chunks;
    if (!wrappingInlines_ || !wrappingInlines_->hasInlines()) {
        chunks.assign(lines_.begin(), lines_.end());
        return chunks;
    }
    const std::vector<TQWrappingSection> sections = wrappingInlines_->wrappingSectionsWithHeight(frameHeight());
    double y = 0;
    std::size_t next = 0;
    TQLineOffset running{0, 0};
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const TQWrappingSection& section = sections[i];
        const double bottom = section.bottom;
        const bool last = i + 1 == sections.size();
        if (!section.inlines.empty()) {
            auto chunk = makeRef<TQLineChunkImp>(y, section.inlines, bottom, running);
            // Lines beside elements need only start above the bottom and may reach past it. The
            // last section takes whatever is left, so no line is lost to rounding or overhang.
            while (next < lines_.size() && (last || y < bottom)) {
                const Ref<TQLineStrike>& line = lines_[next++];
                chunk->addLine(line);
                y += line->lineHeight();
                running = lineOffsetAfter(running, *line);
            }
            chunks.emplace_back(std::move(chunk));
            continue;
        }
        while (next < lines_.size() && (last || y < bottom)) {
            const Ref<TQLineStrike>& line = lines_[next];
            if (!last && y + line->lineHeight() > bottom) break;
            ++next;
            chunks.emplace_back(line);
            y += line->lineHeight();
            running = lineOffsetAfter(running, *line);
        }
    }
    return chunks;
}

}  // namespace kavrit
