#pragma once
// The rendering of a text box (TQTextBox): the frame of its graphic object rendering around the
// box's own text, laid out once into one frame by the single-frame engine (width the frame width
// less twice the bleed and padding, at least 1 point; no wrappable elements), centred horizontally
// and hanging under the top padding. Made with the providers of the text that holds the box (a
// TQInnerTextRequest: its variables, cross-reference resolver and autotitle map, the autotitles
// asked at their place inside the box), the text is laid out as the rendering is made, on the
// thread of that text's layout, and the providers are not kept; made without, on first use. The text's coordinates are those of the
// content rectangle (the frame origin moved by half the line width when framed), y up.
//
// Editors reach the text through TQStrikeContainer: transforms through the rendering container
// the box was last placed in (the glyph-run strike of its line, or its floating or wrappable
// element), translated by half the line width when framed; hit tests, selection rectangles and
// caret points of the laid-out text; repaint of a range in the container's view. On screen
// (render option 0x40) a box whose text reaches below its bottom padding shows the
// "text_box_overflow" mark in its bottom-right corner, 2 points in (half the line width more when
// framed).
//
// In the pass after layout the box reports its lines' cross-reference items, citations and story
// points between the text box notices of TQPostRenderingMaps.h, at the offset of its character;
// the line that holds the box takes those flags (ownTextLineFlags) so that the pass visits it.
//
// The container and the drawing attachment are not retained. The layout is made once (guarded);
// otherwise a box is drawn and asked by one thread at a time.

#include "strikes/TQGraphicObjectRendering.h"
#include "strikes/TQStrike.h"
#include "strikes/TQStrikeContainer.h"

#include "shaping/TQGlyphGenerationServices.h"

#include "model/content/TQTextBox.h"

#include "platform/foundation/AttributedString.h"

#include <mutex>
#include <vector>

namespace kavrit {

class TQLineStrike;

class TQTextBoxRendering final : public TQGraphicObjectRendering,
                                 public TQStrikeContainer,
                                 public TQRenderingContainer {
public:
    explicit TQTextBoxRendering(const TQTextBox& textBox, const TQInnerTextRequest* request = nullptr);
    TQTextBoxRendering(const TQTextBox& textBox, Size frameSize, const TQInnerTextRequest* request = nullptr);

    const Ref<const AttributedString>& text() const { return text_; }
    double padding() const { return padding_; }
    // The padding plus half the line width when framed.
    double bleedAndPadding() const { return padding_ + halfBleed(); }
    // The laid-out text, made on first use; null for an empty text.
    const TQStrike* strike() const;
    // The width the text is laid out at.
    double layoutWidth() const;

    void drawGraphicObjectContentInContext(TQGraphicsContext* context, const Rect& rect, std::uint32_t renderOptions,
                                           TQRenderingDelegate* delegate) const override;
    void clearSpellingMarksRendering() const override;
    TQRenderingContainer* renderingContainer() const override { return container_; }
    void setRenderingContainer(TQRenderingContainer* container) const override { container_ = container; }
    TQRenderGlypherKind renderGlypherKind() const override { return TQRenderGlypherKind::textBox; }
    void reportToPostRenderingMaps(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                   TQStoryPointMapRecording* storyPointMap, std::uint64_t offset) const override;
    // Lays the text out when it is not yet.
    std::uint32_t ownTextLineFlags() const override;

    // ---- TQStrikeContainer and TQRenderingContainer
    void refreshRenderingOfRange(Range range) const override;
    AffineTransform fetchTransformAndView(TQRenderingView** view) const override;
    Point transPointFromView(Point point, const TQRenderingView* view) const override;
    Point transPointToView(Point point, const TQRenderingView* view) const override;
    Rect transRectFromView(const Rect& rect, const TQRenderingView* view) const override;
    Rect transRectToView(const Rect& rect, const TQRenderingView* view) const override;
    TQCharacterEdge hitTestContainerPoint(Point point) const override;
    std::vector<Rect> getSelectionRectsForRange(Range range, TQSelectionRegionOptions options) const override;
    Point getGlyphOriginAtOffset(std::uint64_t offset) const override;
    TQCharacterEdge hitTestContainer(Point point, bool adjustForClick) const override;
    TQRenderingView* getView() const override;
    std::uint64_t pageIndex() const override { return container_ ? container_->pageIndex() : 0; }
    std::uint64_t logicalOffset() const override;
    std::uint64_t logicalLength() const override;
    Range logicalRange() const override;
    Point getOrigin() const override { return {}; }
    Size getBounds() const override { return frameSize(); }
    const TQStrike* strikeAtOffset(std::uint64_t offset) const override;
    const TQStrike* lineStrikeAtOffset(std::uint64_t offset, std::int64_t& offsetCorrection,
                                       std::int64_t& lengthCorrection) const override;
    const TQWrappableInlineElementRendering* wrappableInlineForOffset(std::uint64_t) const override { return nullptr; }
    // The whole box at (0, 0).
    void renderInRect(const Rect& rect, TQGraphicsContext* context, std::uint32_t renderOptions,
                      TQRenderingDelegate* delegate) const override;
    bool pointForTextLocation(TQCaretPoint* caret, TQTextLocation location) const override;
    void setDrawingAttachment(TQStrikeContainerDrawingAttachment* attachment) override { attachment_ = attachment; }

    QString className() const override { return QStringLiteral("TQTextBoxRendering"); }

private:
    void layOut(const TQInnerTextRequest* request) const;

    Ref<const AttributedString> text_;
    double padding_;
    mutable std::once_flag layoutOnce_;
    mutable Ref<TQStrike> strike_;
    mutable std::vector<Ref<TQLineStrike>> lines_;
    mutable std::uint32_t lineFlags_ = 0;
    mutable TQRenderingContainer* container_ = nullptr;
    TQStrikeContainerDrawingAttachment* attachment_ = nullptr;
};

}  // namespace kavrit
