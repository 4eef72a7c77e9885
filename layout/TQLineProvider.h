#pragma once
// The line provider: where layout gets its lines. Asked for the line that starts at a text offset,
// it takes the line of the previous layout from the line cache when that line's autotitle numbers,
// note numbers and wrap zones are unchanged, and otherwise builds it: the paragraph holding the
// offset is shaped once (glyph generation; a whole paragraph takes the shaping of an equal one
// from the provider's shaped-paragraph cache when it has one) and its glyphs are pushed into the
// line setter, segment by segment between wrap zones, with page-number, total-pages, note and
// table placeholders turned into their glyphs and hyphenation tried when a word does not fit. A
// line of a zone that blocks the whole width is a skip line of the zone's height (whole lines of a
// fixed spacing). A line of length 0 is followed by lines at the same offset with secondary
// offsets 1, 2, ...
//
// A line holding a page-number field (in its text or in a table band's cells) is never taken from
// the cache: it shows the number of the page it lands on.
//
// Inside the damaged range the provider still takes an old line (the line cache offers the one at
// the same offset and the one moved by the edit's length) when the line would be set from the same
// inputs. For a line built in an edit's flow, in a paragraph the damage touches, the provider keeps
// what it was set from (within kTQKeptLineInputsBudget, the least recently used let go first; the
// line holds only its number): copies of the glyph records and the model text it read, from its
// start through two words past its end (the word the break weighed, hyphenated or not), its
// paragraph's style and autotitle setup, how it started (paragraph start, or the margin and
// hyphenation count it took) and the column width. The next edit's flow takes an old line whose
// inputs are kept when the style and setup are the same objects, the width and start are equal,
// and so are the new glyph records (offsets from the line's start, runs by their attributes) and
// text over the same reach. Only paragraphs shaped whole without explicit direction controls or
// inlines the hyphenator reads keep them, and only lines without wrap zones or a secondary offset
// whose reach holds no placeholder (notes, tables, fields, inline objects) are taken. Any flow
// (from nothing too: an open) also keeps them for the lines it builds in the paragraph holding the
// spec's keepInputsAt (the caret's, as the owner says), so the first edit there compares them as
// the later ones do; elsewhere a flow from nothing keeps and compares nothing.
//
// When the autotitle numbers of a cached line changed, the rest of its paragraph is built too
// rather than mixed with cached lines. Note numbers taken while a line is built are given back
// (the layout steps through the placed line later), unless notes are numbered per paragraph, which
// a provider with a line cache may not do (internal inconsistency). A table character without its
// table is logged and kept as shaped; a note character without notes shows "<missing note>".
//
// A paragraph longer than the options' piece length is shaped a piece at a time when it can be cut
// (notes not numbered per paragraph; cuts between words and at inline elements' edges, so a
// paragraph of inline elements back to back is cut too): a line starts in a piece that reaches at
// least a quarter of the piece length beyond it, and a line that still runs past its piece is set
// again from a piece twice as long. The hyphenator reads the piece's text, the inline elements'
// display texts in it.
//
// One provider serves one text and one run of layout on one thread; lines are asked in text order
// (a jump passes mayBeRandom or calls resetSequanceCaches).

#include "layout/TQLineSetter.h"
#include "layout/TQLineStrike.h"
#include "layout/TQWrappingZones.h"

#include "shaping/TQGlyphArray.h"
#include "shaping/TQInlineAccessString.h"
#include "shaping/TQParagraphPieces.h"

#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/AttributedString.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace kavrit {

class TQAutotitleResolver;
class TQAutotitleSetup;
class TQEffectiveParagraphAttributes;
class TQHyphenationResult;
class TQHyphenator;
class TQNoteState;
class TQNoteStreamContainer;
class TQPageInfoProvider;
class TQShapedParagraphCache;
class TQTextVariableProvider;
class TQXReferenceResolver;

// The lines of the previous layout (the line cache).
class TQLineCache {
public:
    virtual ~TQLineCache() = default;
    // The reusable line at the line offset of the new text; null when it must be built.
    virtual Ref<TQLineStrike> getLineAtOffset(TQLineOffset offset) = 0;
    // The old lines that may stand at a line offset inside the damaged range: the one at the same
    // offset and the one at the offset moved back by the damage's length change (null where none).
    // The provider takes one only when its inputs key is what the line would be built from now.
    virtual void linesInsideDemage(TQLineOffset /*offset*/, Ref<TQLineStrike> (&candidates)[2]) {
        candidates[0].reset();
        candidates[1].reset();
    }
    // Whether the damage (not a cosmetic one, nor refresh ranges) reaches into [start, end) of the
    // new text and spans at most reach characters: where built lines keep what they were set from.
    virtual bool demageTouches(std::uint64_t /*start*/, std::uint64_t /*end*/, std::uint64_t /*reach*/) const {
        return false;
    }
};

// At most this many bytes of what lines were set from are kept for edits' flows to compare; the
// least recently used are let go first, those of the caret's paragraph last (their lines are built
// again when an edit next reaches them).
inline constexpr std::size_t kTQKeptLineInputsBudget = std::size_t(4) << 20;
// The bytes kept now.
std::size_t TQKeptLineInputsBytes();

// What the process that lays out (the document model controller's flow) gives its lines.
class TQLayoutProcessOwner {
public:
    virtual ~TQLayoutProcessOwner() = default;
    // The autotitle scheme of the document's autotitle map; null for none.
    virtual const TQAutotitleSetup* autotitleSetup() const = 0;
};

class TQLineProvider {
public:
    virtual ~TQLineProvider() = default;
    virtual std::uint64_t textLength() const = 0;
    virtual void lineProviderStart() = 0;
    virtual void lineProviderEnd() = 0;
    virtual void setColumnWidth(double width) = 0;
    // The line that starts at offset after lastLine (null for the first); its flags also through
    // lineFlags when given.
    virtual Ref<TQLineStrike> lineForOffset(std::uint64_t offset, TQNoteState* noteState, const TQLineStrike* lastLine,
                                            const Ref<TQLineWrappingZones>& wrappingZones,
                                            const TQPageInfoProvider* pageInfoProvider, bool mayBeRandom,
                                            std::uint32_t* lineFlags) = 0;
    virtual void resetSequanceCaches() = 0;
};

// initWithText:lineCache:layoutOwner:...; every pointer may be null and must outlive the provider.
struct TQLineProviderSpec {
    Ref<const AttributedString> text;
    TQLineCache* lineCache = nullptr;
    const TQLayoutProcessOwner* layoutOwner = nullptr;
    const TQTextVariableProvider* variableProvider = nullptr;
    const TQNoteStreamContainer* noteStreams = nullptr;
    TQAutotitleResolver* autotitleResolver = nullptr;
    const TQXReferenceResolver* xrefResolver = nullptr;
    bool markNotesOnScreen = false;
    bool markNotesOnPrint = false;
    bool doAutotitlesInTables = false;
    bool useOldStyleLineSpacing = false;
    bool resolveNotesPerParagraph = false;
    bool expandStoryPointsInline = false;
    // Off: tables and their cells keep no rendering in the model (TQTableRenderingRequest).
    bool keepTableRenderings = true;
    TQTextLocation baseTextLocationForLines = TQTextLocationMakePlain(0);
    // Where whole paragraphs take the shaping of equal paragraphs of earlier runs; null for none.
    TQShapedParagraphCache* shapedParagraphs = nullptr;
    // A paragraph longer than this is shaped a piece of about this many characters at a time
    // (shaping/TQParagraphPieces.h); 0 shapes every paragraph whole.
    std::uint64_t pieceLength = kTQDefaultPieceLength;
    // The lines built in the paragraph holding this offset keep their inputs in any flow, damaged
    // or not (the caret's paragraph: the next edit's flow compares them); kNotFound for none.
    std::uint64_t keepInputsAt = kNotFound;
};

// What a provider has done; tests and benchmarks read it.
struct TQLineProviderCounters {
    std::uint64_t paragraphsShaped = 0;
    std::uint64_t paragraphsFromShapingCache = 0;  // of paragraphsShaped, shaped before (whole)
    std::uint64_t piecesShaped = 0;                // pieces of long paragraphs (shaping/TQParagraphPieces.h)
    std::uint64_t linesBuilt = 0;
    std::uint64_t linesFromCache = 0;
    std::uint64_t linesFromInsideDemage = 0;  // of linesFromCache, old lines of a damaged paragraph
};

class TQLineProviderImp final : public TQLineProvider {
public:
    explicit TQLineProviderImp(TQLineProviderSpec spec);
    ~TQLineProviderImp() override;
    TQLineProviderImp(const TQLineProviderImp&) = delete;
    TQLineProviderImp& operator=(const TQLineProviderImp&) = delete;

    std::uint64_t textLength() const override { return text_ ? text_->length() : 0; }
    void lineProviderStart() override;
    void lineProviderEnd() override {}
    void setColumnWidth(double width) override;
    double columnWidth() const { return columnWidth_; }
    Ref<TQLineStrike> lineForOffset(std::uint64_t offset, TQNoteState* noteState, const TQLineStrike* lastLine,
                                    const Ref<TQLineWrappingZones>& wrappingZones,
                                    const TQPageInfoProvider* pageInfoProvider, bool mayBeRandom,
                                    std::uint32_t* lineFlags) override;
    void resetSequanceCaches() override { lastParagraphStartOffsetValid_ = false; }

    // The note symbols collected when notes are numbered per paragraph.
    const TQLineNotes& collectedNotes() const { return collectedNotes_; }
    const TQLineProviderCounters& counters() const { return counters_; }

    void loadParagraphGlyphsForOffset(std::uint64_t offset, TQNoteState* noteState);
    Ref<TQLineStrike> buildLineAtOffset(TQLineOffset offset, TQNoteState* noteState, const TQLineStrike* lastLine,
                                        const Ref<TQLineWrappingZones>& wrappingZones,
                                        const TQPageInfoProvider* pageInfoProvider, bool mayBeRandom);
    TQGlyphRecord generateNoteGlyph(const TQGlyphRecord& glyph, TQNoteState* noteState);
    TQGlyphRecord generateTableGlyph(const TQGlyphRecord& glyph, std::uint64_t glyphIndex, TQNoteState* noteState,
                                     const TQPageInfoProvider* pageInfoProvider);
    bool wouldHaveBeenTableAtOffset(std::uint64_t offset) const;

private:
    std::unique_ptr<TQHyphenationResult> hyphenate(std::uint64_t lineBreakOffset, bool mustTry);
    // The line at offset of the loaded paragraph; null when it runs past the loaded piece.
    Ref<TQLineStrike> setLineAtOffset(TQLineOffset offset, TQNoteState* noteState, const TQLineStrike* lastLine,
                                      const Ref<TQLineWrappingZones>& wrappingZones,
                                      const TQPageInfoProvider* pageInfoProvider, bool startParagraph);
    void shapeParagraphWhole();
    // The margin and hyphenation count a line after lastLine (within the paragraph) starts with.
    double startMarginAfter(const TQLineStrike* lastLine, std::uint8_t* hyphenated) const;
    // The loaded paragraph can keep and take lines inside a damage (see the header comment).
    bool paragraphKeepsLines();
    // The glyphs [first, end) of the loaded paragraph a line at offset of length reads (from its
    // start through two words past its end: the word that did not fit, and the one after it) and
    // the end of the model text over them.
    struct LineReach {
        std::uint64_t first = 0;
        std::uint64_t end = 0;
        std::uint64_t textEnd = 0;
    };
    LineReach lineReach(std::uint64_t offset, std::uint64_t length);
    // The number under which the inputs of a line built at offset of length are kept; 0 where none are.
    std::uint64_t keptInputs(std::uint64_t offset, std::uint64_t length, double margin, std::uint8_t hyphenated);
    // Whether the old line would be set again at offset after lastLine from its kept inputs.
    bool setsAsBefore(const TQLineStrike& old, std::uint64_t offset, const TQLineStrike* lastLine);
    // An old line of the damaged range that the line at offset would equal, or null.
    Ref<TQLineStrike> lineInsideDemage(TQLineOffset offset, TQNoteState* noteState, const TQLineStrike* lastLine,
                                       const Ref<TQLineWrappingZones>& wrappingZones, bool mayBeRandom);
    // Shapes the piece of the paragraph from offset (or a cut shortly before it) of about length
    // characters; false when the paragraph cannot be cut there.
    bool loadPiece(std::uint64_t offset, std::uint64_t length);
    bool pieceRunsOut() const { return pieceEnd_ < currParagraphEnd_; }
    // The model's units from the piece's start to the paragraph's end (at most kPieceTextReach past
    // the piece), read in place where the text allows: what the line setter and the hyphenator read.
    QStringView pieceText();
    bool paragraphHolds(std::uint64_t offset) const {
        return paragraphAttributes_ && offset >= currParagraphStart_ && offset < currParagraphEnd_;
    }

    Ref<const AttributedString> text_;
    TQLineCache* lineCache_;
    TQShapedParagraphCache* shapedParagraphs_;
    const TQLayoutProcessOwner* layoutOwner_;
    const TQTextVariableProvider* variableProvider_;
    const TQNoteStreamContainer* noteStreams_;
    TQAutotitleResolver* autotitleResolver_;
    const TQXReferenceResolver* xrefResolver_;
    bool markNotesOnScreen_;
    bool markNotesOnPrint_;
    bool doAutotitlesInTables_;
    bool useOldStyleLineSpacing_;
    bool resolveNotesPerParagraph_;
    bool expandStoryPointsInline_;
    bool keepTableRenderings_;
    // The rendering of the band being set when renderings are not kept.
    Ref<const TQGlypher> bandRendering_;
    double columnWidth_ = 0;
    Ref<const TQEffectiveParagraphAttributes> paragraphAttributes_;
    // The last paragraph attributes resolved and what they were resolved from (paragraphs often
    // share one dictionary); forgotten at each start.
    Ref<const Dictionary> resolvedFrom_;
    const TQAutotitleSetup* resolvedWithSetup_ = nullptr;
    Ref<const TQEffectiveParagraphAttributes> resolved_;
    TQGlyphArrayRef paragraphGlyphs_;
    TQInlineAccessString inlineAccessString_;
    // The paragraph as the hyphenator sees it when it holds inlines (their display text).
    QString paragraphInlineText_;
    bool paragraphInlineTextValid_ = false;
    bool paragraphHasAnnotations_ = false;
    // paragraphKeepsLines of the loaded paragraph, worked out when first asked (-1 not yet).
    int paragraphKeepsLines_ = -1;
    std::uint64_t keepInputsAt_;
    // Whether the loaded paragraph holds keepInputsAt_.
    bool inKeptParagraph() const { return currParagraphStart_ <= keepInputsAt_ && keepInputsAt_ <= currParagraphEnd_; }
    std::uint64_t currParagraphGlyphCount_ = 0;
    std::uint64_t currParagraphStart_ = 0;
    std::uint64_t currParagraphEnd_ = 0;
    // The characters whose glyphs are loaded: the paragraph, or a piece of it.
    std::uint64_t pieceStart_ = 0;
    std::uint64_t pieceEnd_ = 0;
    TQPieceEmbeddings pieceEmbeddings_;  // of the loaded paragraph
    static constexpr std::uint64_t kPieceTextReach = 1024;
    QStringView pieceText_;
    QString pieceScratch_;
    bool pieceTextValid_ = false;
    std::uint64_t pieceLength_;
    const TQHyphenator* currParagraphHyphenator_ = nullptr;
    std::uint64_t forbiddenRangeStart_ = 0;
    std::uint64_t forbiddenRangeEnd_ = 0;
    TQLineSetter lineSetter_;
    bool lastParagraphStartOffsetValid_ = false;
    std::uint64_t lastParagraphStartOffset_ = 0;
    TQLineNotes collectedNotes_;
    TQTextLocation baseTextLocationForLines_;
    TQLineProviderCounters counters_;
};

}  // namespace kavrit
