#pragma once
// Wrappable inline elements and floating elements. A wrappable inline element is a picture or
// text box anchored in the text with a wrap-around type: line finishing makes a planned element
// (TQPlannedWrappableInlineImage or ...TextBox) for its glyph, and the column or frame the line is
// placed in puts it beside the lines with a TQWrappableInlinesContainer, which keeps one auxiliary
// wrap zone per element in the column's TQColumnWrappingZones so that later lines wrap around it.
// Elements of one line share a row (right-edge types at the right, left-edge types at the left,
// the centred ones as one block between them); one that does not fit its row goes below it, one of
// a later line below every element placed. Wrapping sections group the elements that stand within
// 1 point of each other vertically, with text-only sections between them.
//
// TQPlannedFloatingElement is a floating element as a page plans it. Renderings come from the
// render library's factory (TQLayoutRenderingFactory.h): null until it is installed. The base
// planned element's rendering raises (internal inconsistency): only its subclasses draw. A
// container and its elements are used by one thread at a time.

#include "layout/TQLineStrike.h"
#include "layout/TQPostRenderingMaps.h"
#include "layout/TQWrappingZones.h"

#include "strikes/TQStrikeContainer.h"

#include "shaping/TQGlyphGenerationServices.h"

#include "model/strings/TQXRefMap.h"

#include "platform/foundation/Geometry.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace kavrit {

class TQFloatingElement;
class TQGraphicObject;
class TQInlineImage;
class TQTextBox;

// Rows of elements are told apart by their tops within this.
inline constexpr double kTQWrappableRowTolerance = 1e-5;
// Elements at most this far below a section's bottom join the section.
inline constexpr double kTQWrappingSectionTolerance = 1.0;

// The interface of a placed wrappable inline element.
class TQWrapableInlineElement : public Object, public TQLineOffsetFollowing {
public:
    virtual std::uint64_t lineOffset() const = 0;
    virtual std::uint64_t offsetInLine() const = 0;
    virtual std::int32_t wrapAroundTypeValue() const = 0;
    virtual void setFlippedOrigin(Point origin) = 0;
    virtual Point flippedOrigin() const = 0;
    virtual Rect flippedFrame() const = 0;
    virtual Size effectiveSize() const = 0;
    virtual Size calculateAndSetEffectiveSizeWithColumnWidth(double columnWidth) = 0;
    // At the unflipped origin in a container of the height.
    virtual Ref<TQWrappableInlineElementRendering> newRenderingWithContainerHeight(double height) const = 0;
    virtual Ref<TQWrappableInlineElementRendering> newRenderingWithOrigin(Point origin) const = 0;
    virtual double wrapAroundExtraSpace() const = 0;
    // The element as a cross-reference target; null when it is none.
    virtual const TQXRefTargetRendering* xrefTarget() const = 0;
};

// Adopted by the render tree's glypher of a wrappable graphic object (U+FFFC).
class TQWrapableInlineGraphicObjectGlypher {
public:
    virtual ~TQWrapableInlineGraphicObjectGlypher() = default;
    virtual const TQGraphicObject* wrappableGraphicObject() const = 0;
    virtual Ref<const TQXRefKimboaInfo> wrappableKimboaInfo() const { return {}; }
    // The providers of the text whose line holds the object, which a text box's text is laid out
    // with when its page is drawn.
    virtual TQTextProviders wrappableTextProviders() const { return {}; }
};

// The planned element of a line glyph whose glypher is a wrappable graphic object's: an image or
// a text box element; null for any other glypher or object.
Ref<TQWrapableInlineElement> TQMakePlannedWrappableInline(const TQGlypher* glypher, std::uint64_t offsetInLine);

class TQPlannedWrappableInlineGraphicObject : public TQWrapableInlineElement {
public:
    TQPlannedWrappableInlineGraphicObject(Ref<const TQGraphicObject> graphicObject, std::uint64_t offsetInLine);

    const TQGraphicObject& graphicObject() const { return *graphicObject_; }
    std::uint64_t lineOffset() const override { return lineOffset_; }
    void setLineOffset(std::uint64_t offset) override { lineOffset_ = offset; }
    std::uint64_t offsetInLine() const override { return offsetInLine_; }
    std::int32_t wrapAroundTypeValue() const override;
    void setFlippedOrigin(Point origin) override { flippedOrigin_ = origin; }
    Point flippedOrigin() const override { return flippedOrigin_; }
    Rect flippedFrame() const override { return Rect{flippedOrigin_, effectiveSize_}; }
    Size effectiveSize() const override { return effectiveSize_; }
    // The bounds with bleed, scaled down in proportion to the column width when wider.
    Size calculateAndSetEffectiveSizeWithColumnWidth(double columnWidth) override;
    Ref<TQWrappableInlineElementRendering> newRenderingWithContainerHeight(double height) const override;
    // Raises: only the image and the text box draw.
    Ref<TQWrappableInlineElementRendering> newRenderingWithOrigin(Point origin) const override;
    double wrapAroundExtraSpace() const override;
    const TQXRefTargetRendering* xrefTarget() const override { return nullptr; }
    ObjectRef copyRenderingWithFrameSize(Size) const { return {}; }

    QString className() const override { return QStringLiteral("TQPlannedWrappableInlineGraphicObject"); }

protected:
    // The factory's rendering of the object: frame (origin, effective size), content size the
    // effective size less the bleed; a text box's text laid out with the request when given.
    Ref<TQWrappableInlineElementRendering> makeRendering(Point origin,
                                                         const TQInnerTextRequest* request = nullptr) const;

private:
    Ref<const TQGraphicObject> graphicObject_;
    std::uint64_t lineOffset_ = 0;
    std::uint64_t offsetInLine_;
    Point flippedOrigin_;
    Size effectiveSize_;
};

// The box's text is laid out with the providers of the line that holds it, at the box's offset.
class TQPlannedWrappableInlineTextBox final : public TQPlannedWrappableInlineGraphicObject {
public:
    TQPlannedWrappableInlineTextBox(Ref<const TQGraphicObject> textBox, std::uint64_t offsetInLine,
                                    const TQTextProviders& providers);
    Ref<TQWrappableInlineElementRendering> newRenderingWithOrigin(Point origin) const override;
    QString className() const override { return QStringLiteral("TQPlannedWrappableInlineTextBox"); }

private:
    TQTextProviders providers_;
};

class TQPlannedWrappableInlineImage final : public TQPlannedWrappableInlineGraphicObject, public TQXRefTargetRendering {
public:
    TQPlannedWrappableInlineImage(Ref<const TQGraphicObject> image, std::uint64_t offsetInLine,
                                  Ref<const TQXRefKimboaInfo> kimboaInfo);

    std::int32_t xRefItemType() const override { return kTQXRefItemWrappableInlineImage; }
    QString xRefTargetID() const override;
    QString imageTitle() const override;
    const TQXRefTargetRendering* xrefTarget() const override { return this; }
    Ref<TQWrappableInlineElementRendering> newRenderingWithOrigin(Point origin) const override;
    QString className() const override { return QStringLiteral("TQPlannedWrappableInlineImage"); }

private:
    const TQInlineImage* image() const;
};

// A group of lines and the elements beside them; a text-only section has no elements.
struct TQWrappingSection {
    float bottom = 0;  // flipped frame coordinates
    std::vector<Ref<TQWrapableInlineElement>> inlines;
};

class TQWrappableInlinesContainer final {
public:
    explicit TQWrappableInlinesContainer(double columnWidth) : columnWidth_(columnWidth) {}

    const std::vector<Ref<TQWrapableInlineElement>>& inlines() const { return inlines_; }
    bool hasInlines() const { return !inlines_.empty(); }
    double maxInlineExtent() const { return maxInlineExtent_; }
    double columnWidth() const { return columnWidth_; }

    // Places the element beside the line at textAdvance; fittingHeight is the lowest bottom
    // allowed (0: no limit). Answers whether it was placed (force always places). zones is made
    // when missing.
    bool addWrapableInline(const Ref<TQWrapableInlineElement>& element, bool rtl, bool force, double fittingHeight,
                           double textAdvance, Ref<TQColumnWrappingZones>& zones);
    void addSingleWrappableInline(const Ref<TQWrapableInlineElement>& element, double top, Size effectiveSize,
                                  Ref<TQColumnWrappingZones>& zones);
    // Removes every element and its zone; zones is released when it becomes empty.
    void removeAllInlines(Ref<TQColumnWrappingZones>& zones);
    // Removes, from the end, the elements whose line offset is not below the offset.
    void pullWrappableInlinesAfter(std::uint64_t offset, Ref<TQColumnWrappingZones>& zones);
    void recalcMaxWrappableInlineExtent();
    std::vector<TQWrappingSection> wrappingSectionsWithHeight(double frameHeight) const;
    // Every element that is a cross-reference target, at its text offset.
    void kambeaWithXRefMap(TQXRefKimboaRecording& xrefMap) const;

private:
    void removeLast(std::uint64_t count, Ref<TQColumnWrappingZones>& zones);

    std::vector<Ref<TQWrapableInlineElement>> inlines_;
    double columnWidth_;
    double maxInlineExtent_ = 0;
};

class TQPlannedFloatingElement final : public Object, public TQXRefTargetRendering {
public:
    TQPlannedFloatingElement(Ref<const TQFloatingElement> element, Ref<const TQXRefKimboaInfo> kimboaInfo);

    const TQFloatingElement& elementModel() const { return *elementModel_; }
    // The factory's rendering; null for anything but a picture or a text box, or without factory.
    // A text box's text is laid out with the providers, at the offset where its page's text starts
    // and in the element's story.
    ObjectRef copyRendering(const TQTextProviders& providers, std::uint64_t pageStart) const;
    // The rendering of a text box whose text the pass after layout walks, made once (with the
    // providers of the first call); null for anything else.
    const TQGlypher* passRendering(const TQTextProviders& providers, std::uint64_t pageStart) const;
    const TQInlineImage* inlineImageModel() const;
    std::int32_t xRefItemType() const override { return kTQXRefItemFloatingElement; }
    QString xRefTargetID() const override;
    QString imageTitle() const override;
    bool isInlineImage() const { return isInlineImage_; }

    QString className() const override { return QStringLiteral("TQPlannedFloatingElement"); }

private:
    Ref<const TQFloatingElement> elementModel_;
    bool isInlineImage_;
    mutable std::once_flag passRenderingOnce_;
    mutable Ref<const TQGlypher> passRendering_;
};

}  // namespace kavrit
