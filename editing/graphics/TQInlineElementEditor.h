#pragma once
// The part editor of a selected inline graphic element (an image or text box standing in the text
// as its placeholder character), plain or wrappable. It resizes the element, fits a text box to its
// text, pans a cropped image, offers the overlay buttons and contextual actions, copies, cuts,
// pastes and deletes it and draws its handles. Every change rewrites the element object at its
// placeholder in the container string, so it undoes like any edit of the text; the changes of one
// drag or resize join one undo group (leaveOpen while the session lasts).
//
// The element is read afresh at each use; the stored frame size excludes the bleed, every frame
// the editor reports includes it. Main thread only.

#include "editing/graphics/TQGraphicPartEditorBase.h"

#include "model/vocabulary/TQTextLocation.h"

#include <optional>

namespace kavrit {

class TQStrikeContainer;

class TQInlineElementEditor final : public TQGraphicPartEditorBase<TQInlineElementPartEditor> {
public:
    // The owner is not retained.
    TQInlineElementEditor(TQInlineElementEditorOwner& owner, bool wrappable);

    bool isWrappable() const override { return wrappable_; }
    void setTextLocationStringModelContainerProvider(TQTextLocation location, TQInlineElementEditorModel* model,
                                                     const TQStrikeContainerProvider* provider) override;
    void setInlineElementTextLocation(TQTextLocation location) { location_ = location; }
    TQTextLocation inlineElementTextLocation() const { return location_; }
    std::uint64_t placeholderOffset() const;

    const TQStrikeContainer* strikeContainer() const;
    // The element object at the placeholder; null without one.
    Ref<const TQGraphicObject> elementModel() const;

    // ---- TQGraphicObjectEditor
    TQRenderingView* getElementFrameAndView(Rect* frame) const override;
    void beginDirectManipulationSession() override {
        inSession_ = true;
        changedInSession_ = false;
    }
    void endDirectManipulationSession() override { inSession_ = false; }
    bool wantsToPinMouseWhenTrackingCorner() const override { return true; }
    bool shouldConstrainProportions() const override;
    // Inline elements cannot be dragged: raises kInternalInconsistencyException.
    void dragElementToPageIndexOrigin(std::uint64_t pageIndex, Point origin) override;
    bool isFloatingImageEditor() const override { return false; }
    Size snapToSizeForRectPart(TQRectPart part) const override;
    AffineTransform elementRootContainerTransformAndView(TQRenderingView** view) const override;
    Rect elementFrameInRootContainer() const override;
    // Only the size counts: an inline element cannot move.
    void setElementFrameInRootContainer(const Rect& frame) override { setElementFrameSize(frame.size); }
    std::uint64_t elementPageIndex() const override;
    QString floatingObjectID() const override { return {}; }
    bool canModifyOffsetFromOrigin() const override;
    Point offsetFromOrigin() const override;
    void setElementOffsetFromOrigin(Point offset) override;

    // The frame size becomes the size less the bleed, at least 1 point a side.
    void setElementFrameSize(Size size);

    // ---- pasteboard
    // Replaces the element by a pasted one of its kind, or beeps and answers false.
    bool pasteFromPasteboard(TQPasteboard& pasteboard);
    void clear() override { owner_.deleteInlineElementForEditor(*this); }

    // ---- part editor
    void scrollToShowSelection(std::int32_t) override { triggerScrollToSelection(); }
    void drawForegroundForObject(const Object& object, TQGraphicsContext* context,
                                 std::uint32_t renderOptions) override;
    void addViewFeatureZonesForObject(TQViewFeatureZoneList& zones, const Object& object,
                                      Point viewTranslation) override;

protected:
    Ref<const TQGraphicObject> graphicObject() const override { return elementModel(); }
    void invalidateSelection() override;
    void scrollToSelection() override;
    void adjustOwnerStatus() override { owner_.adjustToEditorStatus(*this); }
    void deleteElement() override { owner_.deleteInlineElementForEditor(*this); }
    void editElement() override { owner_.editInlineElementForEditor(*this); }
    void insertImage() override { owner_.insertImageForEditor(*this); }
    void jumpToReference(const QString& targetID) override {
        owner_.navigateToReferenceToTargetForInlineElementEditor(targetID, *this);
    }
    void fitSizeToAccomodateWidth(double width) override;
    bool imageActionsForEveryElement() const override { return false; }

private:
    // The element's frame in its container's coordinates; false without one.
    bool frameInContainer(Rect* frame) const;
    // The copy changed by the block and written back, inside the session's undo group.
    void applyChangeOnModel(const std::function<void(TQGraphicObject&)>& change);
    void writeElement(const Ref<const TQGraphicObject>& element);
    // A wrappable element's lollipop at its placeholder in the text (container coordinates).
    void drawAnchorMark(const TQStrikeContainer& container, TQGraphicsContext& context) const;
    // What drawAnchorMark covers of the container, its line within; none without a mark.
    std::optional<Rect> anchorMarkBounds(const TQStrikeContainer& container) const;

    TQInlineElementEditorOwner& owner_;
    const bool wrappable_;
    TQTextLocation location_ = TQTextLocationMakePlain(kNotFound);
    TQInlineElementEditorModel* model_ = nullptr;
    const TQStrikeContainerProvider* provider_ = nullptr;
    bool inSession_ = false;
    bool changedInSession_ = false;
};

}  // namespace kavrit
