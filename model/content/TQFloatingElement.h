#pragma once
// Floating elements: a picture or text box placed at a fixed position on one page of a page range
// instead of in the text flow. The floating elements of a page range are held by one
// TQFloatingElementsContainer, the value of the range's kFloatingElementsKey, grouped by page
// (one TQPageFloatingElementsContainer each, in page order, none empty) in stacking order (a later
// element lies in front). Elements and containers are immutable: every change makes a new one.

#include "model/content/TQGraphicObject.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace kavrit {

class TQFloatingElement final : public Object, public TQXMLCoding {
public:
    TQFloatingElement(Ref<const TQGraphicObject> graphicObject, QString identification, std::uint64_t indexInPageRange,
                      Point origin);
    // "FE-" and a new UUID.
    static QString generateUniqueElementID();

    const Ref<const TQGraphicObject>& graphicObject() const { return graphicObject_; }
    const QString& identification() const { return identification_; }
    std::uint64_t indexInPageRange() const { return indexInPageRange_; }
    // The frame's origin on its page.
    Point origin() const { return origin_; }
    // The origin and the graphic object's bounds with bleed.
    Rect frame() const;
    // A picture's offset from origin plus half its bleed; (0, 0) for anything else.
    Point offsetFromOrigin() const;
    bool isCropped() const;
    std::int32_t wrapAroundType() const;
    double wrapAroundExtraSpace() const { return graphicObject_->wrapAroundExtraSpace(); }
    const TQStrokeType* frameStrokeType() const { return graphicObject_->frameStrokeType(); }
    double frameLineWidth() const { return graphicObject_->frameLineWidth(); }
    const Ref<const TQColorValue>& frameLineColor() const { return graphicObject_->frameLineColor(); }
    const TQFillType* fillType() const { return graphicObject_->fillType(); }
    const Ref<const TQColorValue>& fillColor() const { return graphicObject_->fillColor(); }
    double alpha() const { return graphicObject_->alpha(); }

    // A duplicate of the graphic object (new runtime identifier) under a new identification.
    Ref<const TQFloatingElement> duplicate() const;
    // The new object on the same page, the origin moved by (old bleed - new bleed) / 2 so that the
    // frame stays centred where it was.
    Ref<const TQFloatingElement>
    floatingElementByReplacingGraphicObject(Ref<const TQGraphicObject> graphicObject) const;
    Ref<const TQFloatingElement> floatingElementBySettingPageIndex(std::uint64_t index) const;
    Ref<const TQFloatingElement> floatingElementByChangingOriginIndexInPageRange(Point origin,
                                                                                 std::uint64_t index) const;
    // The block changes a copy of the graphic object (same runtime identifier) and the origin.
    using Change = std::function<void(TQGraphicObject& graphicObject, Point& origin)>;
    Ref<const TQFloatingElement> elementByApplyingBlock(const Change& change) const;
    // The frame becomes the rectangle; a cropped picture's content stays where it was on the page.
    Ref<const TQFloatingElement> floatingElementByChangingFrame(Rect frame) const;
    // Pictures only: the offset less half the bleed; for anything else logged, the receiver.
    Ref<const TQFloatingElement> floatingElementBySettingOffsetFromOrigin(Point offset) const;
    Ref<const TQFloatingElement> floatingElementBySettingXrefTargetID(const QString& identifier) const;

    // Equal identifications, pages and origins and deeply equal graphic objects.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;
    QString className() const override { return QStringLiteral("TQFloatingElement"); }

    // Attributes "identification", "index-in-page-range", "origin-x", "origin-y"; the child
    // "image" or "text-box".
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Null without a picture or text box; missing attributes read 0.
    static Ref<const TQFloatingElement> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    Ref<const TQFloatingElement> withGraphicObject(Ref<const TQGraphicObject> graphicObject, Point origin,
                                                   std::uint64_t index) const;

    Ref<const TQGraphicObject> graphicObject_;
    QString identification_;
    std::uint64_t indexInPageRange_;
    Point origin_;
};

using TQFloatingElementArray = std::vector<Ref<const TQFloatingElement>>;

// The stacking commands of the floating-element editor.
enum TQFloatingElementRearrangement : int {
    TQBringForward = 1,
    TQBringToFront = 2,
    TQSendBackward = 3,
    TQSendToBack = 4,
};

class TQPageFloatingElementsContainer final : public Object {
public:
    // The elements must not be empty (kInvalidArgumentException); the page is the first one's.
    explicit TQPageFloatingElementsContainer(TQFloatingElementArray elements);
    static Ref<const TQPageFloatingElementsContainer>
    pageFloatingElementsContainerWithElement(Ref<const TQFloatingElement> element);

    std::uint64_t indexInPageRange() const { return indexInPageRange_; }
    const TQFloatingElementArray& elements() const { return elements_; }
    Ref<const TQFloatingElement> elementWithIdentification(const QString& identification) const;

    // In front of all others.
    Ref<const TQPageFloatingElementsContainer>
    pageFloatingElementsContainerByAddingElement(Ref<const TQFloatingElement> element) const;
    // Null when nothing is left; the receiver when no element has the identification.
    Ref<const TQPageFloatingElementsContainer>
    pageFloatingElementsContainerByRemovingElement(const TQFloatingElement& element) const;
    // In the place of the element of the same identification; logged and the receiver when none.
    Ref<const TQPageFloatingElementsContainer>
    pageFloatingElementsContainerByReplacingElement(Ref<const TQFloatingElement> element) const;
    // The stored element of that identification moved by the option; the receiver when nothing
    // moves.
    Ref<const TQPageFloatingElementsContainer>
    pageFloatingElementsContainerByRearrangingElementOption(const TQFloatingElement& element, int option) const;

    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    QString className() const override { return QStringLiteral("TQPageFloatingElementsContainer"); }

private:
    std::uint64_t indexInPageRange_;
    TQFloatingElementArray elements_;
};

using TQPageFloatingElementsContainerArray = std::vector<Ref<const TQPageFloatingElementsContainer>>;

class TQFloatingElementsContainer : public Object, public TQXMLCoding {
public:
    TQFloatingElementsContainer() = default;
    explicit TQFloatingElementsContainer(TQPageFloatingElementsContainerArray pageContainers);
    // Runs of neighbouring elements of one page, one page container each, in order.
    static Ref<const TQFloatingElementsContainer> withAllElements(const TQFloatingElementArray& elements);
    static Ref<const TQFloatingElementsContainer>
    floatingElementsContainerWithElement(Ref<const TQFloatingElement> element);

    const TQPageFloatingElementsContainerArray& pageContainers() const { return pageContainers_; }

    // Every element duplicated (new identifications and runtime identifiers), in order. Virtual
    // for the tests' counting.
    virtual Ref<const TQFloatingElementsContainer> duplicate() const;
    // In front on its page; a new page container in page order when the page has none.
    Ref<const TQFloatingElementsContainer>
    floatingElementsContainerByAppendingElement(Ref<const TQFloatingElement> element) const;
    // The receiver when no element has the identification.
    Ref<const TQFloatingElementsContainer>
    floatingElementsContainerByRemovingElementWithIdentification(const QString& identification) const;
    // In the old element's place when it stays on its page, else in front on its new page.
    Ref<const TQFloatingElementsContainer>
    floatingElementsContainerByReplacingElement(Ref<const TQFloatingElement> element) const;
    Ref<const TQFloatingElementsContainer>
    floatingElementsContainerByRearrangingElementOption(const TQFloatingElement& element, int option) const;

    // Empty when the page has none.
    TQFloatingElementArray floatingElementsForPageIndexInPageRange(std::uint64_t index) const;
    Ref<const TQFloatingElement> floatingElementWithIdentification(const QString& identification) const;
    std::uint64_t count() const;
    bool isEmpty() const { return pageContainers_.empty(); }
    // 0 when empty.
    std::uint64_t maxIndexInPageRange() const;
    // Page by page.
    TQFloatingElementArray allElements() const;
    // The elements holding text boxes, in order.
    virtual TQFloatingElementArray allTextBoxes() const;

    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    QString className() const override { return QStringLiteral("TQFloatingElementsContainer"); }

    // Every element, page by page, as a child "element"; no page grouping in the file.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Reads the "element" children (one that cannot be read is logged and left out) and groups
    // them as withAllElements does; no element reads as nothing.
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    TQPageFloatingElementsContainerArray pageContainers_;
};

}  // namespace kavrit
