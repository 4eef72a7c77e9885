#pragma once
// One column of a rendered band (TQRenderedFlachta): the main frame of the column's text and the
// frames of the notes laid out in it, in three groups. From the top the column reads main text,
// endnotes, bottom notes, and at its foot the footnotes. The column fills the section background,
// shades a bibliography column on screen, draws its frames each between will/did notices of its
// document part, and answers for its frames: the document text range under a point (a note frame
// when the point lies strictly inside its height, else the main text), caret points of main-text
// and note locations, the ranges it shows, revision marks, ghost indicators, spelling marks,
// zones and PDF anchors (only with flag 4). Its line numbers are placed on first use and kept.
// On screen a column whose main text holds a line taller than itself (flag 8) shows the overflow
// mark inside its lower trailing corner, so that the text hidden below the cut is not lost
// silently; print and PDF show the cut alone.
//
// Note frames are strike boxes that answer note(), isFirstFrame() and clickIsInsideSymbol()
// (layout's note frame); a box without a note is passed over by note lookups. The column is the
// super container of its frames (not retained by them); its own is the flachta (not retained).
//
// Made once per rendering of its page; afterwards only its origin, the frames' revision marks and
// spelling caches and the line-number cache change. Drawn and asked by one thread at a time.

#include "strikes/TQLineNumbers.h"
#include "strikes/TQStrikeBox.h"

#include "model/strings/TQDocumentTextRange.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kavrit {

class TQBackgroundColor;
class TQLineNumberingAttributes;

enum TQRenderedColumnFlag : std::uint32_t {
    kTQColumnBibliography = 1,   // the section is the bibliography section
    kTQColumnRightToLeft = 2,    // the section's columns begin on the right
    kTQColumnHasPDFAnchors = 4,  // cross references, autotitles, hyperlinks or index marks
    kTQColumnCutsALine = 8,      // a main line (a table row) is taller than the column: drawn cut
};

using TQNoteFrames = std::vector<Ref<TQStrikeBox>>;
using TQDocumentTextRanges = std::vector<Ref<TQDocumentTextRange>>;

// Answers the revision bars of a text shown on a page (the document model).
class TQRevisionMarksInfoProvider {
public:
    virtual ~TQRevisionMarksInfoProvider() = default;
    virtual TQRevisionMarkRanges revisionMarksRangesForDocumentTextRange(const TQDocumentTextRange& range) const = 0;
};

struct TQRenderedColumnSpec {
    Rect bounds{};  // origin set by the flachta; size the planned column's
    std::uint32_t flags = 0;
    Ref<const TQBackgroundColor> backgroundColor;  // null: none
    Ref<TQStrikeBox> mainFrame;                    // null: no main lines nor wrappable inlines
    TQNoteFrames footnoteFrames;
    TQNoteFrames bottomnoteFrames;
    TQNoteFrames endnoteFrames;
    std::uint64_t nominalLogicalOffset = 0;  // where the column starts in the main text
};

class TQRenderedColumn final : public Object, public TQSuperContainer {
public:
    explicit TQRenderedColumn(TQRenderedColumnSpec spec);
    ~TQRenderedColumn() override;

    const Rect& bounds() const { return bounds_; }
    std::uint32_t flags() const { return flags_; }
    bool isRightToLeft() const { return (flags_ & kTQColumnRightToLeft) != 0; }
    const Ref<const TQBackgroundColor>& backgroundColor() const { return backgroundColor_; }
    void setBoundsOrigin(Point origin) { bounds_.origin = origin; }
    // Not retained.
    void setSuperContainer(TQSuperContainer* container) { superContainer_ = container; }
    TQSuperContainer* superContainer() const { return superContainer_; }

    const Ref<TQStrikeBox>& mainFrame() const { return mainFrame_; }
    const TQNoteFrames& footnoteFrames() const { return footnotes_; }
    const TQNoteFrames& bottomnoteFrames() const { return bottomnotes_; }
    const TQNoteFrames& endnoteFrames() const { return endnotes_; }
    // Each makes the column the super container of its frames.
    void setMainFrame(Ref<TQStrikeBox> frame);
    void setFootnotes(TQNoteFrames frames);
    void setBottomnotes(TQNoteFrames frames);
    void setEndnotes(TQNoteFrames frames);
    // The first frame of that very note: footnotes, bottom notes, endnotes; null for none.
    const TQStrikeBox* getFrameForNote(const TQNote* note) const;

    // ---- TQSuperContainer
    std::uint64_t pageIndex() const override;
    AffineTransform fetchTransformAndView(TQRenderingView** view) const override;
    void positionSubContainers() override;
    // point in the flachta's coordinates.
    Ref<TQDocumentTextRange> documentLocationAtPoint(Point point) const override;
    std::vector<TQStrikeContainer*> mainFlowContainers() const override;
    void clearSpellingMarksRendering() override;
    void addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation,
                             TQRenderingDelegate* delegate) const override;
    std::uint64_t logicalOffset() const override;
    std::uint64_t logicalLength() const override;
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const override;

    // ---- drawing and questions (the main frame first, then footnotes, bottom notes, endnotes)
    // rect in the flachta's coordinates; leaves the context translated to the column's origin.
    void renderInRect(const Rect& rect, TQGraphicsContext* context, std::uint32_t renderOptions,
                      TQRenderingDelegate* delegate) const;
    void collectDocumentTextRanges(TQDocumentTextRanges& ranges) const;
    void renderRevisionMarks(const TQRevisionMarksInfoProvider& provider);
    void clearRevisionMarks();
    void renderGhostInlineIndicators(Point translation, TQGhostInlineIndicators& indicators) const;
    // The caret of a main-text or note location, in the column's coordinates.
    bool pointForDocumentLocation(TQCaretPoint* caret, const TQDocumentTextRange& location) const;

    // ---- line numbers
    // Made on the first call and kept: later calls answer them whatever their arguments.
    const TQLineNumberRenderings& lineNumberRenderings(const TQLineNumberingAttributes& attributes, bool isLastColumn,
                                                       bool isEvenColumn) const;
    // Leaves the context translated to the column's origin.
    void drawLineNumbersInRect(const Rect& rect, TQGraphicsContext* context,
                               const TQLineNumberingAttributes& attributes, bool isLastColumn, bool isEvenColumn) const;

    QString className() const override { return QStringLiteral("TQRenderedColumn"); }

private:
    // The main frame (when there is one) and every note frame with its document part, in order.
    template <class Visit>
    void forEachFrame(Visit&& visit) const;
    void adopt(TQNoteFrames& frames);

    Rect bounds_;
    std::uint32_t flags_;
    Ref<const TQBackgroundColor> backgroundColor_;
    TQSuperContainer* superContainer_ = nullptr;
    Ref<TQStrikeBox> mainFrame_;
    TQNoteFrames footnotes_;
    TQNoteFrames bottomnotes_;
    TQNoteFrames endnotes_;
    std::uint64_t nominalLogicalOffset_;
    mutable std::optional<TQLineNumberRenderings> lineNumberRenderings_;
};

}  // namespace kavrit
