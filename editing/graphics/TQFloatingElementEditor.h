#pragma once
// The part editor of a selected floating element: an image or text box on a page of a page range,
// named by the page range start and its identification. It moves the element (also onto another
// page or page range), resizes it, pans a cropped image, changes its stacking order on its page,
// fits a text box to its text, and copies, cuts, pastes and deletes it.
//
// While the mouse drags or resizes the element nothing is written to the document: the changes go
// to the text model's floating-element override, whose page field holds the absolute page index
// during the session, and the end of the session commits it as one modification (one undo step):
// a replacement within the page range, or a delete plus an add across page ranges. A session
// without a change commits nothing; one whose page has no rendered page any more is discarded.
//
// Main thread only.

#include "editing/graphics/TQGraphicPartEditorBase.h"

#include "model/content/TQFloatingElement.h"
#include "model/strings/TQDocumentTextRange.h"

namespace kavrit {

class TQEditableTextModel;

class TQFloatingElementEditor final : public TQGraphicPartEditorBase<TQFloatingElementPartEditor>,
                                      public TQElementLengthChangeNotificationClient {
public:
    // The owner is not retained.
    explicit TQFloatingElementEditor(TQFloatingElementEditorOwner& owner);

    // ---- selection
    void setPageRangeStartFloatingElementID(std::uint64_t pageRangeStart, const QString& elementID) override;
    std::uint64_t pageRangeStart() const override { return pageRangeStart_; }
    QString floatingElementID() const override { return elementID_; }
    void adjustPageRangeStart(std::uint64_t pageRangeStart) { pageRangeStart_ = pageRangeStart; }
    // The stored element (never the override).
    Ref<const TQFloatingElement> storedElement() const;

    // During a session the page the override is on, else the page that shows the stored element.
    Ref<TQRenderedPage> renderedPage() const;
    const TQFloatingElementRendering* elementRendering() const;
    bool inDirectManipulationSession() const { return inSession_; }

    // ---- TQGraphicObjectEditor
    TQRenderingView* getElementFrameAndView(Rect* frame) const override;
    void beginDirectManipulationSession() override;
    void endDirectManipulationSession() override;
    bool wantsToPinMouseWhenTrackingCorner() const override { return false; }
    bool shouldConstrainProportions() const override;
    void dragElementToPageIndexOrigin(std::uint64_t pageIndex, Point origin) override;
    bool isFloatingImageEditor() const override { return true; }
    Size snapToSizeForRectPart(TQRectPart part) const override;
    AffineTransform elementRootContainerTransformAndView(TQRenderingView** view) const override;
    Rect elementFrameInRootContainer() const override;
    void setElementFrameInRootContainer(const Rect& frame) override;
    std::uint64_t elementPageIndex() const override;
    QString floatingObjectID() const override { return elementID_; }
    bool canModifyOffsetFromOrigin() const override;
    Point offsetFromOrigin() const override;
    void setElementOffsetFromOrigin(Point offset) override;

    // ---- stacking on the element's page
    void rearrange(TQFloatingElementRearrangement option);
    // The four stacking actions by option; every other action is enabled.
    bool validateRearrangement(TQFloatingElementRearrangement option) const;

    // ---- pasteboard
    // Replaces the element's graphic object by a pasted one of its kind, or beeps and answers false.
    bool pasteFromPasteboard(TQPasteboard& pasteboard);
    void clear() override { owner_.deleteFloatingElementForEditor(*this); }

    // ---- part editor
    void scrollToShowSelection(std::int32_t behaviour) override;
    void drawForegroundForObject(const Object& object, TQGraphicsContext* context,
                                 std::uint32_t renderOptions) override;
    void addViewFeatureZonesForObject(TQViewFeatureZoneList& zones, const Object& object,
                                      Point viewTranslation) override;

    // ---- length changes before the element's page range move its page range start
    void elementLengthChangedAtTextLocationRangeDelta(const TQDocumentTextRange& changed, std::int64_t delta) override;

protected:
    Ref<const TQGraphicObject> graphicObject() const override;
    void invalidateSelection() override;
    void scrollToSelection() override;
    void adjustOwnerStatus() override { owner_.adjustToEditorStatus(*this); }
    void deleteElement() override { owner_.deleteFloatingElementForEditor(*this); }
    void editElement() override { owner_.editFloatingElementForEditor(*this); }
    void insertImage() override { owner_.insertImageForEditor(*this); }
    void jumpToReference(const QString& targetID) override {
        owner_.navigateToReferenceToTargetForFloatingElementEditor(targetID, *this);
    }
    void fitSizeToAccomodateWidth(double width) override;
    bool imageActionsForEveryElement() const override { return true; }

private:
    TQEditableTextModel* model() const { return owner_.textModel(); }
    void setOverride(Ref<const TQFloatingElement> element);

    TQFloatingElementEditorOwner& owner_;
    std::uint64_t pageRangeStart_ = kNotFound;
    QString elementID_;
    bool inSession_ = false;
    bool changedInSession_ = false;
    std::int32_t scrollBehaviour_ = kTQScrollWhenHidden;
};

}  // namespace kavrit
