/*
 * Breaks a text into lines and fills the frames that a frame provider hands out, with main lines
 * first and the notes they refer to after them. The manager builds one line at the current offset,
 * tries to place it together with the start of its notes, and turns the page when they do not fit.
 * The frame setter keeps the height used so far and the lines of the open frame; flushing turns
 * these into strikes for the provider. Note chunks that find no room wait as leftovers for the
 * next frame, and endnote chunks wait until the text is done. Note numbers are taken on trial
 * while a line is built, given back, and taken for good when it is placed. A line whose numbers
 * change on a new page is therefore refused and built again at the same offset.
 */
#include "layout/TQOldLayout.h"

#include "layout/TQEffectiveParagraphAttributes.h"
#include "layout/TQLayoutLimits.h"
#include "layout/TQLayoutRenderingFactory.h"
#include "layout/TQNoteFrame.h"
#include "layout/TQNoteLayout.h"
#include "layout/TQSingleLineStrike.h"

#include "shaping/TQGlyphGeneration.h"

#include "strikes/TQContainerStrike.h"

#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTable.h"
#include "model/strings/TQOperationProgressNotifier.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"

#include <QCoreApplication>

#include <algorithm>

namespace kavrit {

namespace {

// A note chunk's height in the old style: a chunk of one line is that line's.
double oldChunkHeight(const TQLineChunk& chunk, bool first) {
    if (const auto* line = dynamic_cast<const TQLineStrike*>(&chunk)) return line->calcLineHeight(first, 0, true);
    return chunk.calcChunkHeight(first, 0);
}

// Sets the height that oldChunkHeight only measures. The two must choose between line and chunk in
// the same way, or a note frame would come out with another height than the one it was admitted
// with.
double setOldChunkHeight(TQLineChunk& chunk, bool first, const TQDivider* divider) {
    if (auto* line = dynamic_cast<TQLineStrike*>(&chunk)) return line->calcAndSetLineHeight(first, divider, 0, true);
    return chunk.calcAndSetChunkHeight(first, divider, 0);
}

// Without a container the state has no records; noteGlyph then draws the missing-note text before
// it would step a stream.
TQNoteState noteStateOf(const TQNoteStreamContainer* container) {
    return container ? TQNoteState(*container) : TQNoteState(std::vector<TQNoteStateRecord>{});
}

// Null when the glyph's offset lies past the text or the character there carries no table;
// tableGlyph logs this and leaves the glyph as it is.
const TQTable* tableOfGlyph(const AttributedString& text, const TQGlyphRecord& glyph) {
    if (glyph.fGlyphOffset >= text.length()) return nullptr;
    return objectCast<const TQTable>(text.attributeAtIndex(kInlineTableKey, glyph.fGlyphOffset).get());
}

}  // namespace

// ---- note frame builder

Ref<TQNoteFrame> TQ_Old_NoteFrameBuilder::buildNoteFrame(const TQDivider* divider) const {
    // Offsets inside the frame count from 0, while the cluster's range keeps the start of the
    // first chunk. That start has to be read before the loop, which gives every chunk a new
    // offset. Only the first chunk is laid out with the divider, so its height includes it.
    std::vector<Ref<TQLineStrike>> lines;
    const std::uint64_t start = lines_.empty() ? 0 : lines_.front()->logicalOffset();
    std::uint64_t offset = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        TQLineChunk& chunk = *lines_[i];
        offset += chunk.setLogicalOffset(offset);
        const bool withDivider = i == 0 && divider;
        setOldChunkHeight(chunk, withDivider, withDivider ? divider : nullptr);
        chunk.addChunkLinesToArray(lines);
    }
    std::vector<Ref<TQStrike>> strikes(lines.begin(), lines.end());
    auto cluster = makeRef<TQVerticalStrikeCluster>(std::move(strikes), Range{start, offset});
    cluster->layout();
    auto frame =
        makeRef<TQNoteFrame>(Rect{{0, 0}, {frameWidth_, cluster->advance().height}}, cluster, TQWrappableInlines{}, 0);
    frame->setNote(Ref<const TQNoteLayoutImp>(TQNoteLayoutOf(note_)), isFirstFrameOfNote_);
    return frame;
}

// ---- frame setter

TQ_Old_FrameSetter::TQ_Old_FrameSetter(const TQNoteStreamContainer* noteStreams) : noteStreams_(noteStreams) {
    mainLines_.reserve(32);
}

TQ_Old_FrameSetter::~TQ_Old_FrameSetter() = default;

void TQ_Old_FrameSetter::setFrameSize(Size size) {
    // Dividers depend on the frame width and are kept while it stays the same. The second test
    // builds them for the first frame too, even if its width happens to equal the initial status;
    // when no stream yields a divider it simply tries again for each frame.
    const bool widthChanged = size.width != status_.fWidth || !(dividers_[0] || dividers_[1] || dividers_[2]);
    status_.fHeight = size.height;
    status_.fWidth = size.width;
    status_.fHasFootnotes = status_.fHasBottomNotes = false;
    status_.fAdvance = status_.fNoteAdvance = 0;
    double limit = 100;
    if (noteStreams_ && noteStreams_->heightLimit()) limit = noteStreams_->heightLimit()->number();
    // The limit is a percentage of the frame height and cannot exceed the frame: height 700 with
    // limit 40 allows 280 for notes, and limit 120 allows 700. Without a limit, notes may take the
    // whole height.
    status_.fMaxTotalNoteHeight = std::min(size.height, limit / 100 * size.height);
    hasFirstEndnoteInFrame_ = false;
    // Notes filed for the previous frame are dropped here, so a frame has to be flushed before the
    // next size is set.
    for (auto& data : noteData_) data.clear();
    if (widthChanged) setupNoteDividers();
}

void TQ_Old_FrameSetter::setupNoteDividers() {
    for (Ref<const TQDivider>& divider : dividers_) divider.reset();
    // The index is the note position used throughout: 0 footnotes, 1 bottom notes, 2 endnotes. The
    // first stream of each position supplies the divider.
    if (noteStreams_) {
        const Ref<TQNoteStream> firsts[3] = {noteStreams_->firstFootnoteStream(), noteStreams_->firstBottomnoteStream(),
                                             noteStreams_->firstEndnoteStream()};
        for (int position = 0; position < 3; ++position)
            if (firsts[position]) dividers_[position] = generateDividerForFrameWidth(*firsts[position], status_.fWidth);
    }
    // Only these two heights are published in the status, because notesNeed adds them to its
    // estimate. Endnotes take no part in that estimate, and pushNoteLine reads their divider
    // directly.
    status_.fFirstFootnoteHeightAddition = dividers_[0] ? dividers_[0]->height() : 0;
    status_.fFirstBottomNoteHeightAddition = dividers_[1] ? dividers_[1]->height() : 0;
}

double TQ_Old_FrameSetter::addLine(const Ref<TQLineStrike>& line) {
    // The first line of a frame is measured differently from the others, so the height has to be
    // set before the line joins mainLines_.
    const double height = line->calcAndSetLineHeight(mainLines_.empty(), nullptr, 0, true);
    mainLines_.push_back(line);
    status_.fAdvance += height;
    return height;
}

// Adds one note chunk to the open frame, or returns false and leaves the frame unchanged so that
// the caller can keep the chunk for later. The first chunk of its position in the frame also pays
// for the divider; for endnotes the caller says which chunk that is, since their divider appears
// once in the whole layout and not once per frame.
bool TQ_Old_FrameSetter::pushNoteLine(const TQLineChunkRef& line, const TQNote* note, bool isFirstLineOfNote,
                                      std::int32_t notePosition, bool firstEndnoteLine) {
    double n = 0;
    bool firstEndnote = false;
    if (notePosition == 2) {
        firstEndnote = firstEndnoteLine;
        n = firstEndnoteLine ? oldChunkHeight(*line, true) + (dividers_[2] ? dividers_[2]->height() : 0)
                             : oldChunkHeight(*line, false);
    } else if (notePosition == 1) {
        n = !status_.fHasBottomNotes ? oldChunkHeight(*line, true) + status_.fFirstBottomNoteHeightAddition
                                     : oldChunkHeight(*line, false);
    } else if (notePosition == 0) {
        n = !status_.fHasFootnotes ? oldChunkHeight(*line, true) + status_.fFirstFootnoteHeightAddition
                                   : oldChunkHeight(*line, false);
    }
    // An empty frame takes any line, so no note can open frames without end.
    const bool fits =
        status_.fAdvance <= 0 || (n <= status_.fHeight - status_.fAdvance &&
                                  (notePosition == 2 || status_.fNoteAdvance + n <= status_.fMaxTotalNoteHeight));
    // With height 700, 500 used, 100 of it by notes, and a note limit of 280, a footnote chunk of
    // 50 fits: 50 is within the free 200 and 150 within 280. A chunk of 190 still fits the free
    // height but would bring notes to 290, so it is refused; an endnote chunk of 190 is taken, as
    // the note limit does not bind endnotes.
    if (!fits) return false;
    if (firstEndnote) hasFirstEndnoteInFrame_ = true;
    // Successive chunks of one note share a builder and end up in one note frame. A chunk of
    // another note files the current builder first, which keeps the notes in the order they were
    // pushed.
    if (!currNoteFrameBuilder_ || currNoteFrameBuilder_->note() != note) {
        flushCurrentNote();
        currNoteFrameBuilder_ =
            std::make_unique<TQ_Old_NoteFrameBuilder>(note, status_.fWidth, isFirstLineOfNote, notePosition);
    }
    currNoteFrameBuilder_->addLine(line);
    status_.fAdvance += n;
    status_.fNoteAdvance += n;
    if (notePosition == 0) status_.fHasFootnotes = true;
    if (notePosition == 1) status_.fHasBottomNotes = true;
    return true;
}

void TQ_Old_FrameSetter::flushCurrentNote() {
    if (!currNoteFrameBuilder_) return;
    const TQNote* note = currNoteFrameBuilder_->note();
    // The position indexes an array of three, hence the clamp. Within a position the builders are
    // grouped by stream, so that buildNoteFrames can emit them stream by stream.
    const std::int32_t position = std::clamp(currNoteFrameBuilder_->notePosition(), 0, 2);
    const QString key = note && note->stream() ? note->stream()->identification() : QString();
    noteData_[position][key].push_back(std::move(*currNoteFrameBuilder_));
    currNoteFrameBuilder_.reset();
}

Ref<TQVerticalStrikeCluster> TQ_Old_FrameSetter::buildFrameStrike() {
    // A frame may hold notes alone, for instance when only leftovers were placed; the provider
    // then gets a null main strike.
    if (mainLines_.empty()) return {};
    const std::uint64_t start = mainLines_.front()->logicalOffset();
    std::uint64_t offset = 0;
    for (const Ref<TQLineStrike>& line : mainLines_) offset += line->setLogicalOffset(offset);
    std::vector<Ref<TQStrike>> strikes(mainLines_.begin(), mainLines_.end());
    // Emptying the list makes addLine treat the next line as the first of its frame.
    mainLines_.clear();
    auto cluster = makeRef<TQVerticalStrikeCluster>(std::move(strikes), Range{start, offset});
    cluster->layout();
    return cluster;
}

// Builds the frames of one position and empties its store. The note still being collected is filed
// first, whatever its position, or its chunks would be missing from the page.
TQNoteFrames TQ_Old_FrameSetter::buildNoteFrames(std::int32_t position) {
    flushCurrentNote();
    TQNoteFrames frames;
    std::map<QString, std::vector<TQ_Old_NoteFrameBuilder>>& data = noteData_[position];
    if (data.empty() || !noteStreams_) return frames;
    // Endnotes running on into a later frame get no divider; it belongs to the frame that took the
    // first endnote chunk.
    const TQDivider* divider = position == 2 && !hasFirstEndnoteInFrame_ ? nullptr : dividers_[position].get();
    // The frames follow the container's stream order, not the order in which the streams' notes
    // were met. The divider goes to the first frame built, so a stream without notes here does not
    // use it up.
    for (const Ref<TQNoteStream>& stream : noteStreams_->streams()) {
        if (stream->notePosition() != position) continue;
        const auto found = data.find(stream->identification());
        if (found == data.end()) continue;
        for (const TQ_Old_NoteFrameBuilder& builder : found->second) {
            frames.push_back(builder.buildNoteFrame(frames.empty() ? divider : nullptr));
        }
    }
    data.clear();
    return frames;
}

bool TQ_Old_FrameSetter::hasPendingLines() const {
    if (!mainLines_.empty() || currNoteFrameBuilder_) return true;
    return std::any_of(std::begin(noteData_), std::end(noteData_), [](const auto& data) { return !data.empty(); });
}

// ---- layout manager

TQ_Old_LayoutManager::TQ_Old_LayoutManager(TQOldLayoutSpec spec)
    : text_(spec.text), notes_(spec.notes), noteStatus_(noteStateOf(spec.notes)), layoutOwner_(spec.layoutOwner),
      variableProvider_(spec.variableProvider), autotitleMap_(spec.autotitleMap), frameProvider_(spec.frameProvider),
      frameSetter_(spec.notes), doAutotitlesInTables_(spec.doAutotitlesInTables), mainParagraphGlyphs_(GG_Alloc()) {
    if (frameProvider_) canDoPageBreaks_ = frameProvider_->canBreakOverPages();
    if (notes_) {
        markNotesOnScreen_ = notes_->markNotesOnScreen() && notes_->markNotesOnScreen()->boolValue();
        markNotesOnPrint_ = notes_->markNotesOnPrint() && notes_->markNotesOnPrint()->boolValue();
    }
}

TQ_Old_LayoutManager::~TQ_Old_LayoutManager() = default;

// Places the whole text, then the endnotes, then what is left over. Each pass builds a line at
// mainLogicalPosition_, and only a placed line moves that position; a refused one is built again
// at the same offset with the numbers of the new page.
void TQ_Old_LayoutManager::layout(TQOperationProgressNotifier* progress) {
    if (!text_ || !frameProvider_) return;
    mainListStatus_.resetStatus();
    frameProvider_->frameProviderStart();
    frameSetter_.setFrameSize(frameProvider_->getNextFrame().size);
    mainLineSetter_.setFrameWidth(frameSetter_.frameWidth());
    noteStatus_.reset();
    mainLogicalPosition_ = 0;
    lastParagraphStart_ = 0;
    mainParagarphAttributes_.reset();
    lastLine_.reset();
    if (progress)
        progress->phaseDidStart(QCoreApplication::translate("Localizable", "Converting layout from old format..."));

    const std::uint64_t length = text_->length();
    std::uint64_t refusalsHere = 0;
    while (mainLogicalPosition_ < length) {
        // The pool renewals of every 201st pass have nothing to do here.
        if (++counters_.passes % kTQOldLayoutProgressInterval == 0 && progress) {
            progress->updatePhaseProgress(double(mainLogicalPosition_) / double(length) * 100);
            ++counters_.progressReports;
        }
        const Ref<TQLineStrike> line = generateLineAtOffset(mainLogicalPosition_);
        // A line that keeps changing its numbers could be refused without end. Once the refusals
        // at one offset reach the limit, the next build is placed whether it fits or not, and
        // pushLine does not refuse a forced line.
        forcePlacement_ = refusalsHere >= kTQOldLayoutMostRefusalsAtOneOffset;
        if (forcePlacement_) ++counters_.forcedPlacements;
        if (!pushLine(line)) {
            ++refusalsHere;
            ++counters_.linesRefused;
            continue;
        }
        refusalsHere = 0;
        // A line without characters would leave the position where it is and repeat the same pass
        // forever, so the layout of the text stops here. The notes gathered so far are still
        // placed below.
        if (line->logicalLength() == 0) {
            TQLog_imp(1, QStringLiteral("TQ_Old_LayoutManager: no line at offset %1; the rest is not laid out")
                             .arg(mainLogicalPosition_));
            break;
        }
        mainLogicalPosition_ += line->logicalLength();
        const std::uint32_t flags = line->layoutLineFlags();
        // Moves only when a paragraph is complete, so a reload in the middle of a paragraph shapes
        // it again from its beginning.
        if (flags & kTQLineLastOfParagraph) lastParagraphStart_ = mainLogicalPosition_;
        lastLine_ = line;
        // The finished page goes out before the page model changes, and the new model is loaded
        // before startNextFrame asks for the next size.
        if (canDoPageBreaks_ && line->lastOfPage()) {
            flushPage();
            if (line->lastOfPageStyle()) frameProvider_->loadPageModelForOffset(mainLogicalPosition_);
            startNextFrame(true);
        }
        // List symbols are stepped only after the line is placed, so a line refused and built
        // again is not counted twice. A paragraph that starts without a symbol ends the running
        // list.
        if (flags & kTQLineFirstOfParagraph) {
            if ((flags & kTQLineHasListSymbol) && line->listSymbol())
                // The symbol is the line's own; stepping numbers it.
                mainListStatus_.stepListSymbol(const_cast<TQListSymbol&>(*line->listSymbol()));
            else if (mainListStatus_.isDirty())
                mainListStatus_.resetStatus();
        }
    }
    // Endnotes come before the last flush so that they can fill up the page on which the text
    // ends.
    if (endnoteLines_.count() > 0) pushEndnotes();
    if (frameSetter_.hasPendingLines()) flushPage();
    // An empty frame takes a leftover line, so each turn places one at least.
    for (std::uint64_t turn = 0; leftoverLines_.count() > 0; ++turn) {
        if (turn > kTQOldLayoutMostExtraNoteFrames + leftoverLines_.count()) {
            TQLog_imp(1, QStringLiteral("TQ_Old_LayoutManager: leftover note lines could not be placed"));
            leftoverLines_.removeAllChunks();
            break;
        }
        startNextFrame(false);
        flushPage();
    }
    frameProvider_->frameProviderEnd();
    if (progress) progress->phaseDidFinish();
}

// Hands the open frame to the provider with its notes. The position passed on is the end of the
// lines placed so far; a line that caused the page turn is not yet counted in it and belongs to
// the next frame.
void TQ_Old_LayoutManager::flushPage() {
    const Ref<TQVerticalStrikeCluster> frame = frameSetter_.buildFrameStrike();
    const TQNoteFrames footnotes = frameSetter_.buildFootnoteFrames();
    const TQNoteFrames bottomnotes = frameSetter_.buildBottomnoteFrames();
    const TQNoteFrames endnotes = frameSetter_.buildEndnoteFrames();
    frameProvider_->setFrameStrike(frame, footnotes, bottomnotes, endnotes, mainLogicalPosition_);
    ++counters_.pagesFlushed;
}

// Opens the next frame. Its size must be set first, since that resets the heights against which
// the leftovers are measured; leftovers go in before any new line, so older notes come first.
// Streams numbered per page restart here, which is why a waiting line with notes has to be checked
// again afterwards.
void TQ_Old_LayoutManager::startNextFrame(bool keepLineWidth) {
    frameSetter_.setFrameSize(frameProvider_->getNextFrame().size);
    pushLeftoverNotes();
    if (!keepLineWidth) mainLineSetter_.setFrameWidth(frameSetter_.frameWidth());
    noteStatus_.startNewPageAndStoreState();
}

// ---- lines

void TQ_Old_LayoutManager::loadParagraphGlyphsStartingAt(std::uint64_t offset) {
    const AttributedString& text = *text_;
    const Ref<const Dictionary> attributes =
        offset < text.length() ? text.attributesAtIndex(offset) : Dictionary::make();
    mainParagarphAttributes_ = makeRef<TQEffectiveParagraphAttributes>(*attributes, nullptr);
    TQGlyphArray* glyphs = mainParagraphGlyphs_.get();
    mainParagraphEnd_ = NEW_GetParagraphGlyphsAtOffset(text, offset, mainParagarphAttributes_->direction() == 1 ? 3 : 0,
                                                       glyphs, nullptr, variableProvider_, autotitleMap_, nullptr,
                                                       frameSetter_.frameWidth(), false);
    mainParagraphStart_ = offset;
    mainParagraphGlyphCount_ = glyphs->fCount;
    GG_ResetCharacterToGlyphOffsetCache(glyphs);
    ++counters_.paragraphsShaped;
}

Ref<TQLineStrike> TQ_Old_LayoutManager::generateLineAtOffset(std::uint64_t offset) {
    TQGlyphArray* glyphs = mainParagraphGlyphs_.get();
    // The margin comes from the last line placed, not from the line setter, which may have moved
    // on while building a line that was then refused.
    const double margin = lastLine_ ? lastLine_->nextStartMargin() : mainLineSetter_.nextStartMargin();
    // With a paragraph from 120 up to 300, offset 120 starts the paragraph, 180 continues it with
    // a new line, and 300 lies outside and loads the next one. After a reload the setter is given
    // the paragraph first and then moved on to a following line if the offset lies further in.
    if (!mainParagarphAttributes_ || offset < mainParagraphStart_ || offset >= mainParagraphEnd_) {
        loadParagraphGlyphsStartingAt(lastParagraphStart_);
        mainLineSetter_.startNewParagraph(*mainParagarphAttributes_, glyphs->fRunAttributes, false);
        if (offset > mainParagraphStart_) mainLineSetter_.startNewLine(margin, 0);
    } else if (offset == mainParagraphStart_) {
        mainLineSetter_.startNewParagraph(*mainParagarphAttributes_, glyphs->fRunAttributes, false);
    } else {
        mainLineSetter_.startNewLine(margin, 0);
    }

    const std::uint64_t count = mainParagraphGlyphCount_;
    // The lookup counts from the paragraph's start: offset 180 in a paragraph starting at 120 asks
    // for character 60. An offset before the paragraph yields no glyphs.
    std::uint64_t g =
        offset >= mainParagraphStart_ ? GG_CharacterToGlyphOffset(glyphs, offset - mainParagraphStart_) : count;
    for (; g < count; ++g) {
        TQGlyphRecord glyph = glyphs->fGlyphs[g];
        // A forced break counts only once the line has content. Otherwise the glyph that carries
        // it would end its own line while still empty, and the text would not advance.
        if (glyph.fForceBreakBefore && !mainLineSetter_.isEmpty()) break;
        const std::uint32_t c = glyph.fGlyphUnicode;
        // An autotitle or a table starts a line of its own.
        if ((c == TQAutotitleCharacter || c == TQTableCharacter) && !mainLineSetter_.isEmpty()) break;
        // Placeholders are replaced in a local copy of the glyph, so a line built again after a
        // page turn asks anew for its page and note numbers.
        if (c == TQTableCharacter)
            glyph = tableGlyph(glyph, g);
        else if (c == TQPageNumberCharacter)
            glyph = stringGlyphFromGlyphGG(*text_, glyphs, glyph, frameProvider_->getPageNumberString());
        else if (c == TQTotalPagesCharacter)
            glyph = stringGlyphFromGlyphGG(*text_, glyphs, glyph, frameProvider_->getTotalPageNumberString());
        else if (c == TQNoteCharacter)
            glyph = noteGlyph(glyph);
        if (!mainLineSetter_.pushGlyph(glyph) || mainLineSetter_.lineDone()) break;
    }
    Ref<TQLineStrike> line = mainLineSetter_.buildLine(TQTextLocationMakePlain(0), ObjectRef(), 0);
    // The numbers taken are given back; placing the line takes them again.
    noteStatus_.restoreState();
    return line;
}

TQGlyphRecord TQ_Old_LayoutManager::noteGlyph(const TQGlyphRecord& glyph) {
    const AttributedString& text = *text_;
    const Ref<const Dictionary> attributes =
        glyph.fGlyphOffset < text.length() ? text.attributesAtIndex(glyph.fGlyphOffset) : Dictionary::make();
    const TQNote* note = attributes->valueForKey<TQNote>(kInlineNoteKey);
    TQGlyphArray* glyphs = mainParagraphGlyphs_.get();
    if (!notes_ || !note) return stringGlyphFromGlyphGG(text, glyphs, glyph, kTQMissingNoteText);
    // The number is taken on trial. If the stored number is 4, two notes of the stream in this
    // line get 4 and 5, and the restore after buildLine puts the stream back to 4; placeLine steps
    // it to 6 and stores that.
    const std::uint64_t number = noteStatus_.stepNote(note->stream());
    const Ref<const TQNoteSymbolGlypher> symbol =
        makeRef<TQNoteSymbolGlypher>(Ref<const TQNote>(note), number, *attributes, (glyph.fGlyphDirLevel & 1) ? 3 : 0,
                                     TQStringGlyphFrames{markNotesOnScreen_, markNotesOnPrint_});
    // The record gets a plain pointer, so the glyph array has to keep the symbol alive once the
    // local reference is gone.
    GG_RetainGlypher(glyphs, symbol.get());
    TQGlyphRecord r = glyph;
    r.fGlyphGlypher = symbol.get();
    r.fGlyphGID = kTQGIDNoteSymbol;
    r.fGlyphX.fFloat = symbol->getGlyphWidth(kTQGIDNoteSymbol);
    return r;
}

TQGlyphRecord TQ_Old_LayoutManager::tableGlyph(const TQGlyphRecord& glyph, std::uint64_t glyphIndex) {
    const AttributedString& text = *text_;
    const TQTable* table = tableOfGlyph(text, glyph);
    if (!table) {
        TQLog_imp(1, QStringLiteral("Encountered table character without table data"));
        return glyph;
    }
    TQGlyphArray* glyphs = mainParagraphGlyphs_.get();
    const auto isTable = [&](std::uint64_t i) {
        return i < glyphs->fCount && glyphs->fGlyphs[i].fGlyphUnicode == TQTableCharacter;
    };
    TQTableRenderingRequest request;
    request.frameWidth = frameSetter_.frameWidth();
    // The rendering works on the manager's own note state; any numbers it steps are given back
    // with those of the line when generateLineAtOffset restores the state.
    request.noteState = &noteStatus_;
    request.variableProvider = variableProvider_;
    request.noteStreams = notes_;
    request.pageInfoProvider = frameProvider_;
    // Neighbouring table characters count as bands of one table: with table characters at glyphs
    // 5, 6 and 7, glyph 5 is first and 7 is last, while a lone one is both.
    request.firstOfTable = glyphIndex == 0 || !isTable(glyphIndex - 1);
    request.lastOfTable = !isTable(glyphIndex + 1);
    request.autotitleResolver = doAutotitlesInTables_ ? autotitleMap_ : nullptr;
    request.offset = glyph.fGlyphOffset;
    request.oldStyleLineSpacing = true;
    request.layoutOwner = layoutOwner_;
    const Ref<const TQGlypher> rendering = TQLayoutRenderingFactory::factory().makeTableRendering(*table, request);
    if (!rendering) return glyph;
    return TQTableBandGlyph(glyphs, glyph, *rendering);
}

// ---- placing main lines

bool TQ_Old_LayoutManager::noteNumbersKept(const TQLineNotes& notes) {
    const bool same = noteStatus_.stepThroughNotes(notes, false, 0);
    noteStatus_.restoreState();
    return same;
}

TQ_Old_LayoutManager::NotesNeed TQ_Old_LayoutManager::notesNeed(const TQLineNotes& notes) {
    NotesNeed need;
    bool footnotes = false;
    bool bottomnotes = false;
    need.chunks = generateNotes(notes, &need.needed, &footnotes, &bottomnotes);
    const TQOldFrameStatus f = frameSetter_.frameStatus();
    // A divider costs height only when the frame has no note of that position yet. Notes needing
    // 30 with a divider of 12 ask for 42 in a fresh frame and for 30 once a footnote is there.
    if (footnotes && !f.fHasFootnotes) need.needed += f.fFirstFootnoteHeightAddition;
    if (bottomnotes && !f.fHasBottomNotes) need.needed += f.fFirstBottomNoteHeightAddition;
    return need;
}

// The line is added before its notes, so that pushNoteLine measures them against the height left
// below it. Storing the numbers makes them final; later restores return to this point.
void TQ_Old_LayoutManager::placeLine(const Ref<TQLineStrike>& line, const NotesNeed* notes) {
    frameSetter_.addLine(line);
    if (!notes) return;
    noteStatus_.stepThroughNotes(line->getLineNotes(), false, 0);
    noteStatus_.storeState();
    pushNoteLines(notes->chunks);
}

// Places a line, turning pages until it fits. False is returned only after a page turn that
// changed the line's note numbers; the new frame is then already open and the caller has to build
// the line again.
bool TQ_Old_LayoutManager::pushLine(const Ref<TQLineStrike>& line) {
    const TQLineNotes& notes = line->getLineNotes();
    const bool withNotes = (line->layoutLineFlags() & kTQLineHasNotes) && !notes.empty();
    if (forcePlacement_) {
        const NotesNeed need = withNotes ? notesNeed(notes) : NotesNeed{};
        placeLine(line, withNotes ? &need : nullptr);
        return true;
    }
    TQOldFrameStatus f = frameSetter_.frameStatus();
    if (!withNotes) {
        // Each turn opens a frame and places a leftover note line at least; an empty frame takes
        // the line.
        while (f.fAdvance > 0 && line->calcLineHeight(false, 0, true) > f.fHeight - f.fAdvance) {
            flushPage();
            startNextFrame(false);
            f = frameSetter_.frameStatus();
        }
        placeLine(line, nullptr);
        return true;
    }
    double h = line->calcLineHeight(f.fAdvance <= 0, 0, true);
    // The line is first tested alone, which spares laying out its notes for a frame that cannot
    // even take the line.
    if (f.fAdvance > 0 && h > f.fHeight - f.fAdvance) {
        flushPage();
        startNextFrame(false);
        if (!noteNumbersKept(notes)) return false;
        f = frameSetter_.frameStatus();
        h = line->calcLineHeight(f.fAdvance <= 0, 0, true);
    }
    NotesNeed need = notesNeed(notes);
    // With height 700, 600 used, a line of 20 and notes needing 90, 110 exceeds the free 100 and
    // the page turns, although the line alone would fit. The note limit can force the same.
    // Leftovers may partly fill the new frame, so everything is measured again, including the
    // dividers.
    while (f.fAdvance > 0 &&
           (h + need.needed > f.fHeight - f.fAdvance || f.fNoteAdvance + need.needed > f.fMaxTotalNoteHeight)) {
        flushPage();
        startNextFrame(false);
        if (!noteNumbersKept(notes)) return false;
        f = frameSetter_.frameStatus();
        h = line->calcLineHeight(f.fAdvance <= 0, 0, true);
        need = notesNeed(notes);
    }
    placeLine(line, &need);
    return true;
}

// ---- notes

TQNoteChunkArray TQ_Old_LayoutManager::generateNotes(const TQLineNotes& notes, double* requieredHeight,
                                                     bool* hasFootnotes, bool* hasBottomNotes) {
    // Lays out the notes of a line and works out the least height that must share the page with
    // it. Chunks of all positions are returned, but endnotes add no height, as they are placed
    // after the text.
    TQNoteChunkArray chunks;
    double required = 0;
    double running = 0;
    bool footnotes = false;
    bool bottomnotes = false;
    for (const Ref<const TQNoteSymbolGlypher>& symbol : notes) {
        const TQNoteLayoutImp* note = TQNoteLayoutOf(symbol->note());
        const TQNoteStream* stream = note ? note->stream() : nullptr;
        if (!note || !stream) continue;
        const TQNoteChunks laid = note->generateChunks({.noteIndex = symbol->noteIndex(),
                                                        .frameWidth = frameSetter_.frameWidth(),
                                                        .variableProvider = variableProvider_,
                                                        .xrefResolver = nullptr,
                                                        .layoutOwner = layoutOwner_,
                                                        .oldStyleLineSpacing = true,
                                                        .expandStoryPointsInline = false});
        chunks.addNoteChunkArray(laid.chunks, note);
        const std::int32_t position = stream->notePosition();
        if (position == 2) continue;
        if (!stream->maySeparate()) {
            // A note whose stream may not separate needs its first chunk on this page, and
            // everything of the notes before it as well. Two such notes with first chunks of 10
            // and totals of 30 and 20 need 10, then 20 more for the rest of the first plus 10, so
            // 40; the last 10 may move on. Notes that may separate count only when such a note
            // follows them.
            required += running + laid.firstChunkHeight;
            running = laid.totalHeight - laid.firstChunkHeight;
        } else {
            running += laid.totalHeight;
        }
        if (position == 0) footnotes = true;
        if (position == 1) bottomnotes = true;
    }
    if (requieredHeight) *requieredHeight = required;
    if (hasFootnotes) *hasFootnotes = footnotes;
    if (hasBottomNotes) *hasBottomNotes = bottomnotes;
    return chunks;
}

void TQ_Old_LayoutManager::pushNoteLines(const TQNoteChunkArray& lines) {
    bool refused = false;
    for (const TQNoteChunkRecord& record : lines.array()) {
        if (record.notePosition == 2) {
            endnoteLines_.addNoteChunkRecord(record);
            continue;
        }
        // After one refusal the remaining chunks of this call are set aside as well, even if a
        // smaller one would fit, so that the lines of a note stay in order.
        if (!refused)
            refused =
                !frameSetter_.pushNoteLine(record.chunk, record.note, record.isFirstChunk, record.notePosition, false);
        if (refused) leftoverLines_.addNoteChunkRecord(record);
    }
}

void TQ_Old_LayoutManager::pushLeftoverNotes() {
    std::uint64_t placed = 0;
    for (const TQNoteChunkRecord& record : leftoverLines_.array()) {
        if (!frameSetter_.pushNoteLine(record.chunk, record.note, record.isFirstChunk, record.notePosition, false))
            break;
        ++placed;
    }
    // Placing stops at the first refusal, so the placed chunks form the front of the list. They
    // are removed after the loop, which still reads the array.
    if (placed > 0) leftoverLines_.removeChunksInRange({0, placed});
}

TQNoteStreamOrder TQ_Old_LayoutManager::streamOrder() const {
    TQNoteStreamOrder order;
    if (notes_)
        for (const Ref<TQNoteStream>& stream : notes_->streams()) order.push_back(stream.get());
    return order;
}

// Places the collected endnotes after the text, grouped in the container's stream order. Only the
// first chunk of all is passed as the first endnote line and brings the divider.
void TQ_Old_LayoutManager::pushEndnotes() {
    endnoteLines_.sortNotesByStream(streamOrder());
    bool first = true;
    for (const TQNoteChunkRecord& record : endnoteLines_.array()) {
        // A refused line opens a frame, which takes it once the leftovers are placed.
        for (std::uint64_t turn = 0;; ++turn) {
            if (frameSetter_.pushNoteLine(record.chunk, record.note, record.isFirstChunk, 2, first)) break;
            // Leftovers are placed ahead of the endnote on each new frame, so several turns may
            // pass before it finds room; the cap grows with their number and ends the loop if it
            // does not.
            if (turn > kTQOldLayoutMostExtraNoteFrames + leftoverLines_.count()) {
                TQLog_imp(1, QStringLiteral("TQ_Old_LayoutManager: an endnote line could not be placed"));
                break;
            }
            flushPage();
            startNextFrame(false);
        }
        first = false;
    }
    endnoteLines_.removeAllChunks();
}

}  // namespace kavrit
