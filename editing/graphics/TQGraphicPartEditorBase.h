#pragma once
// What the inline and floating element editors share: working and focus, the trigger nesting with
// its deferred work (scroll, palette registration, status adjust, run in that order when the
// outermost enable returns to 0), the attribute editors (blockers until the owner gives others),
// the overlay buttons and contextual actions with their routing by action name, and the extra
// enables that are logged and clamped at 0.
//
// Main thread only.

#include "editing/graphics/TQGraphicElementEditorProtocols.h"
#include "editing/graphics/TQGraphicObjectTrackers.h"

#include "editing/TQContextualActionItem.h"
#include "editing/TQPasteboard.h"

#include "model/content/TQGraphicObject.h"

#include <map>
#include <vector>

namespace kavrit {

class TQInlineImage;
class TQTextBox;

// The pasteboard forms of a graphic object: the archive under its own type, plus the best
// clipboard form of a picture's data.
void TQCopyGraphicObjectToPasteboard(const TQGraphicObject& object, TQPasteboard& pasteboard);

template <class Protocol>
class TQGraphicPartEditorBase : public Protocol, public TQGraphicObjectEditor, public TQContextualActionTarget {
public:
    void disableEditorTriggers() override { ++triggerLevel_; }
    void enableEditorTriggers() override;
    void renderingWillBegin() override {
        if (working_) invalidateSelection();
    }
    void renderingFinished() override {
        if (!working_) return;
        invalidateSelection();
        triggerStatusAdjust();
    }
    bool isFocused() const override { return focused_; }
    void setIsFocused(bool focused) override;
    void startWorking() override;
    void stopWorking() override;
    void triggerStatusAdjust() override {
        adjustStatusFlag_ = true;
        runTriggers();
    }
    void pickNullStyleFromCaret() override {}
    Ref<Dictionary> snapshotDictionary() const override { return nullptr; }
    void setSnapshotDictionary(const Dictionary*) override {}
    Range selectedRange() const override { return {0, 0}; }
    void setSelectedRange(Range) override {}
    void drawBackgroundForObject(const Object&, TQGraphicsContext*, std::uint32_t) override {}
    void setAttributeEditor(Ref<TQAttributesEditor> editor, const QString& key) override;
    TQAttributesEditor* attributesEditorForKey(const QString& key) const override;

    void triggerPaletteRegistration() {
        registerPalettesFlag_ = true;
        runTriggers();
    }
    void triggerScrollToSelection() {
        scrollFlag_ = true;
        runTriggers();
    }
    void resignClients();
    std::int64_t triggerLevel() const { return triggerLevel_; }
    bool isWorking() const { return working_; }

    // The overlay buttons: delete and edit, and for a text box fit width and fit height.
    std::vector<Ref<TQContextualActionItem>> overlayContextActions() override;
    // Edit image and Insert image (for an image, or always), then Jump to Reference for a target.
    void addItemsForContextualActions(std::vector<Ref<TQContextualActionItem>>& items);

    bool respondsToContextualAction(TQCommandId action) const override;
    void performContextualAction(TQCommandId action, TQContextualActionItem& item) override;

    // Copy, cut and delete of the element.
    void copyToPasteboard(TQPasteboard& pasteboard) const;
    void cutToPasteboard(TQPasteboard& pasteboard) {
        copyToPasteboard(pasteboard);
        clear();
    }
    bool canCut() const { return true; }
    virtual void clear() = 0;

protected:
    explicit TQGraphicPartEditorBase(const char* logName);

    // The element's graphic object, read afresh; null without one.
    virtual Ref<const TQGraphicObject> graphicObject() const = 0;
    virtual void invalidateSelection() = 0;
    virtual void scrollToSelection() = 0;
    virtual void adjustOwnerStatus() = 0;
    virtual void deleteElement() = 0;
    virtual void editElement() = 0;
    virtual void insertImage() = 0;
    virtual void jumpToReference(const QString& targetID) = 0;
    virtual void fitSizeToAccomodateWidth(double width) = 0;
    // Contextual actions for images only (the inline editor) or for every element.
    virtual bool imageActionsForEveryElement() const = 0;

    void fitWidth() { fitSizeToAccomodateWidth(0); }
    void fitHeight();

private:
    void runTriggers();

    const char* logName_;
    std::map<QString, Ref<TQAttributesEditor>> attributeEditors_;
    bool working_ = false;
    bool focused_ = false;
    std::int64_t triggerLevel_ = 0;
    bool adjustStatusFlag_ = false;
    bool scrollFlag_ = false;
    bool registerPalettesFlag_ = false;
};

extern template class TQGraphicPartEditorBase<TQInlineElementPartEditor>;
extern template class TQGraphicPartEditorBase<TQFloatingElementPartEditor>;

}  // namespace kavrit
