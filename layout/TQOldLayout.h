#pragma once
// The page layout of the oldest documents, run once to convert a page-model document: the text is
// laid out into one frame per page, handed out by a TQFrameProvider; main lines stack from the
// top, footnotes and bottom notes take height from the same frame (within the container's height
// limit), endnotes are collected and set after the text, and notes that do not fit are carried to
// the next frame. At each page end the provider is told the frame's strike and note frames (what
// the conversion keeps is where each page began). Every height is computed in the old style.
// Lines are set by the line setter without hyphenation, from the glyphs of glyph generation, with
// page-number fields showing the provider's strings and note references numbered by the note
// state; notes are laid out by their own layout (TQNoteLayoutImp).
//
// A main line taller than an empty frame is placed on it, and so is a note line: no line can open
// frames without end. A line whose note numbers change on the next page is refused and made again;
// after kTQOldLayoutMostRefusalsAtOneOffset refusals at one offset it is placed where it stands
// (counted). A line of no length ends the layout (logged). A table character without its table is
// logged and laid out as shaped; a note character without note streams or note shows
// "<missing note>". Nothing is reported to the caller.
//
// One manager lays out one text once, on the loading thread; the text, the note streams and the
// providers must outlive it.

#include "layout/TQLineSetter.h"
#include "layout/TQListSymbol.h"
#include "layout/TQNoteChunkArray.h"
#include "layout/TQNoteFrame.h"
#include "layout/TQNoteState.h"

#include "shaping/TQGlyphArray.h"
#include "shaping/TQGlyphGenerationServices.h"

#include "strikes/TQContainerStrike.h"
#include "strikes/TQRenderedColumn.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kavrit {

class TQAutotitleResolver;
class TQDivider;
class TQEffectiveParagraphAttributes;
class TQLayoutProcessOwner;
class TQNote;
class TQNoteStreamContainer;
class TQOperationProgressNotifier;

// Passes between progress reports.
inline constexpr std::uint64_t kTQOldLayoutProgressInterval = 1001;

// Where the old layout gets its frames and tells what it laid into them.
class TQFrameProvider : public TQPageInfoProvider {
public:
    virtual void frameProviderStart() = 0;
    virtual void frameProviderEnd() = 0;
    // The next page's frame; its size is what counts.
    virtual Rect getNextFrame() = 0;
    // A page is laid out: its main lines (null without any), its note frames by position and the
    // offset the next page starts at.
    virtual void setFrameStrike(const Ref<TQVerticalStrikeCluster>& frameStrike, const TQNoteFrames& footnoteStrikes,
                                const TQNoteFrames& bottomnoteStrikes, const TQNoteFrames& endnoteStrikes,
                                std::uint64_t nextPageLogicalOffset) = 0;
    virtual bool canBreakOverPages() const = 0;
    virtual void loadPageModelForOffset(std::uint64_t offset) = 0;
};

// The state of the frame being filled.
struct TQOldFrameStatus {
    double fHeight = 0;
    double fWidth = 0;
    double fAdvance = 0;      // main and note lines
    double fNoteAdvance = 0;  // note lines
    bool fHasFootnotes = false;
    double fFirstFootnoteHeightAddition = 0;
    bool fHasBottomNotes = false;
    double fFirstBottomNoteHeightAddition = 0;
    double fMaxTotalNoteHeight = 0;
};

// The lines of one note in one frame.
class TQ_Old_NoteFrameBuilder {
public:
    TQ_Old_NoteFrameBuilder(const TQNote* note, double frameWidth, bool isFirstFrameOfNote, std::int32_t notePosition)
        : frameWidth_(frameWidth), isFirstFrameOfNote_(isFirstFrameOfNote), notePosition_(notePosition), note_(note) {}

    const TQNote* note() const { return note_; }
    std::int32_t notePosition() const { return notePosition_; }
    void addLine(const TQLineChunkRef& line) { lines_.push_back(line); }
    // The lines renumbered from 0 with their old-style heights (the divider above the first when
    // given) in a frame of the builder's width.
    Ref<TQNoteFrame> buildNoteFrame(const TQDivider* divider) const;

private:
    double frameWidth_;
    bool isFirstFrameOfNote_;
    TQLineChunks lines_;
    std::int32_t notePosition_;
    const TQNote* note_;  // borrowed
};

// One frame: its main lines, its note lines by stream and what room is left.
class TQ_Old_FrameSetter {
public:
    // The container may be null (no notes).
    explicit TQ_Old_FrameSetter(const TQNoteStreamContainer* noteStreams);
    ~TQ_Old_FrameSetter();
    TQ_Old_FrameSetter(const TQ_Old_FrameSetter&) = delete;
    TQ_Old_FrameSetter& operator=(const TQ_Old_FrameSetter&) = delete;

    double frameWidth() const { return status_.fWidth; }
    TQOldFrameStatus frameStatus() const { return status_; }

    // Starts a new, empty frame.
    void setFrameSize(Size size);
    void setupNoteDividers();
    // Always taken; answers the line's height.
    double addLine(const Ref<TQLineStrike>& line);
    // Taken when it fits (in an empty frame always).
    bool pushNoteLine(const TQLineChunkRef& line, const TQNote* note, bool isFirstLineOfNote, std::int32_t notePosition,
                      bool firstEndnoteLine);
    void flushCurrentNote();
    // The main lines as one laid-out cluster, renumbered from 0 (null without lines); the frame no
    // longer holds them.
    Ref<TQVerticalStrikeCluster> buildFrameStrike();
    TQNoteFrames buildFootnoteFrames() { return buildNoteFrames(0); }
    TQNoteFrames buildBottomnoteFrames() { return buildNoteFrames(1); }
    TQNoteFrames buildEndnoteFrames() { return buildNoteFrames(2); }
    bool hasPendingLines() const;

private:
    TQNoteFrames buildNoteFrames(std::int32_t position);

    const TQNoteStreamContainer* noteStreams_;
    std::vector<Ref<TQLineStrike>> mainLines_;
    std::unique_ptr<TQ_Old_NoteFrameBuilder> currNoteFrameBuilder_;
    // Per position (footnote, bottom note, endnote): a stream's identification to its builders.
    std::map<QString, std::vector<TQ_Old_NoteFrameBuilder>> noteData_[3];
    TQOldFrameStatus status_;
    Ref<const TQDivider> dividers_[3];
    bool hasFirstEndnoteInFrame_ = false;
};

// initWithText:notes:variableProvider:frameProvider:layoutOwner:autotitleMap:doAutotitlesInTables:
struct TQOldLayoutSpec {
    const AttributedString* text = nullptr;
    const TQNoteStreamContainer* notes = nullptr;
    const TQTextVariableProvider* variableProvider = nullptr;
    TQFrameProvider* frameProvider = nullptr;
    const TQLayoutProcessOwner* layoutOwner = nullptr;
    TQAutotitleResolver* autotitleMap = nullptr;
    bool doAutotitlesInTables = false;
};

// What a run did; tests and the benchmark read it.
struct TQOldLayoutCounters {
    std::uint64_t passes = 0;            // lines made, refused ones included
    std::uint64_t linesRefused = 0;      // made again at the same offset
    std::uint64_t forcedPlacements = 0;  // placed after too many refusals
    std::uint64_t pagesFlushed = 0;
    std::uint64_t paragraphsShaped = 0;
    std::uint64_t progressReports = 0;
};

class TQ_Old_LayoutManager {
public:
    explicit TQ_Old_LayoutManager(TQOldLayoutSpec spec);
    ~TQ_Old_LayoutManager();
    TQ_Old_LayoutManager(const TQ_Old_LayoutManager&) = delete;
    TQ_Old_LayoutManager& operator=(const TQ_Old_LayoutManager&) = delete;

    // Lays the whole text out; the progress notifier may be null.
    void layout(TQOperationProgressNotifier* progress);

    const TQOldLayoutCounters& counters() const { return counters_; }

    // The steps of the loop.
    Ref<TQLineStrike> generateLineAtOffset(std::uint64_t offset);
    // Whether the line was placed (false: make it again for the new page's note numbers).
    bool pushLine(const Ref<TQLineStrike>& line);
    void loadParagraphGlyphsStartingAt(std::uint64_t offset);
    // The chunks of the notes in the frame's width with the height the main line needs for them,
    // and whether they bring footnotes or bottom notes.
    TQNoteChunkArray generateNotes(const TQLineNotes& notes, double* requieredHeight, bool* hasFootnotes,
                                   bool* hasBottomNotes);
    void pushNoteLines(const TQNoteChunkArray& lines);
    void pushLeftoverNotes();
    void pushEndnotes();

private:
    struct NotesNeed {
        TQNoteChunkArray chunks;
        double needed = 0;
    };
    NotesNeed notesNeed(const TQLineNotes& notes);
    void flushPage();
    // keepLineWidth: the line setter keeps its width (a page break's page end).
    void startNextFrame(bool keepLineWidth);
    bool noteNumbersKept(const TQLineNotes& notes);
    void placeLine(const Ref<TQLineStrike>& line, const NotesNeed* notes);
    TQGlyphRecord noteGlyph(const TQGlyphRecord& glyph);
    TQGlyphRecord tableGlyph(const TQGlyphRecord& glyph, std::uint64_t glyphIndex);
    TQNoteStreamOrder streamOrder() const;

    const AttributedString* text_;
    const TQNoteStreamContainer* notes_;
    TQNoteState noteStatus_;
    std::uint64_t mainLogicalPosition_ = 0;
    const TQLayoutProcessOwner* layoutOwner_;
    const TQTextVariableProvider* variableProvider_;
    TQAutotitleResolver* autotitleMap_;
    TQFrameProvider* frameProvider_;
    TQLineSetter mainLineSetter_;
    TQ_Old_FrameSetter frameSetter_;
    bool canDoPageBreaks_ = true;
    bool markNotesOnScreen_ = false;
    bool markNotesOnPrint_ = false;
    bool doAutotitlesInTables_;
    bool forcePlacement_ = false;
    TQNoteChunkArray leftoverLines_;
    TQNoteChunkArray endnoteLines_;
    Ref<const TQEffectiveParagraphAttributes> mainParagarphAttributes_;
    TQGlyphArrayRef mainParagraphGlyphs_;
    std::uint64_t mainParagraphGlyphCount_ = 0;
    std::uint64_t mainParagraphStart_ = 0;
    std::uint64_t mainParagraphEnd_ = 0;
    std::uint64_t lastParagraphStart_ = 0;
    Ref<TQLineStrike> lastLine_;
    TQListStatus mainListStatus_;
    TQOldLayoutCounters counters_;
};

}  // namespace kavrit
