/*
 * Carries the behaviour that the inline and floating part editors share: their attribute editors,
 * working and focus states, contextual actions and copying. Work such as scrolling, palette
 * registration and status adjustment is noted in flags and carried out by runTriggers once no
 * trigger nesting is left. Focus exists only between startWorking and stopWorking, and stopping
 * also resigns the attribute editors. Contextual items name this editor as target, and their
 * commands come back through performContextualAction, which hands them to the element operations.
 */
#include "editing/graphics/TQGraphicPartEditorBase.h"

#include "editing/EditingTr.h"
#include "editing/TQPasteboardObjects.h"

#include "model/content/TQInlineImage.h"
#include "model/content/TQTextBox.h"

#include "base/Log.h"

namespace kavrit {

namespace {

QString xrefTargetIDOf(const TQGraphicObject* object) {
    // A null object passes through the cast as null, so no element and an element that is not an
    // image both give the empty string, which the caller takes as no target.
    const auto* image = dynamic_cast<const TQInlineImage*>(object);
    return image ? image->xRefTargetID() : QString();
}

}  // namespace

// An image is stored as an archive plus, where possible, its picture bytes under their own type; a
// text box is stored as an archive alone. For an object of another kind the pasteboard is left
// untouched.
void TQCopyGraphicObjectToPasteboard(const TQGraphicObject& object, TQPasteboard& pasteboard) {
    if (const auto* image = dynamic_cast<const TQInlineImage*>(&object)) {
        const QByteArray archive = TQPasteboardArchiveOfObject(object, QStringLiteral("image"));
        QString type;
        const Ref<const Data> best = image->imageData() ? image->imageData()->bestDataForClipboard(&type) : nullptr;
        // Bytes without a type could not be filed on the pasteboard, so a missing type counts like
        // missing data and the archive goes alone.
        if (!best || type.isEmpty()) {
            pasteboard.setDataForType(archive, kTQKavritImagePasteboardType);
            return;
        }
        // Both entries belong to one copy and are added between startAdd and endAdd; two calls of
        // setDataForType are not used for this.
        pasteboard.startAdd();
        pasteboard.addData(archive, kTQKavritImagePasteboardType);
        pasteboard.addData(best->bytes(), type);
        pasteboard.endAdd();
    } else if (dynamic_cast<const TQTextBox*>(&object)) {
        pasteboard.setDataForType(TQPasteboardArchiveOfObject(object, QStringLiteral("text-box")),
                                  kTQKavritTextBoxPasteboardType);
    }
}

template <class Protocol>
TQGraphicPartEditorBase<Protocol>::TQGraphicPartEditorBase(const char* logName) : logName_(logName) {
    // These keys start with a blocker rather than no entry, so a lookup finds an editor for them
    // until setAttributeEditor replaces or removes it.
    for (const QString& key : {kTQCharacterAttributesEditorKey, kTQParagraphAttributesEditorKey,
                               kTQSectionAttributesEditorKey, kTQPageAttributesEditorKey, kTQListAttributesEditorKey})
        attributeEditors_[key] = TQAttributesEditorBlocker::blockerEditor();
}

template <class Protocol>
void TQGraphicPartEditorBase<Protocol>::enableEditorTriggers() {
    // A call without a matching nesting level is logged and the level put back to 0, so that it
    // cannot go negative and keep runTriggers from ever running. Pending work is not run in that
    // case.
    if (triggerLevel_ <= 0) {
        TQLog_imp(1, QStringLiteral("%1: Illigal trigger nesting level"), QString::fromLatin1(logName_));
        triggerLevel_ = 0;
        return;
    }
    // Only the outermost call has an effect: from level 2 the first call leaves 1 and the flags
    // wait, the second reaches 0 and runs them.
    --triggerLevel_;
    runTriggers();
}

template <class Protocol>
void TQGraphicPartEditorBase<Protocol>::runTriggers() {
    if (triggerLevel_ != 0) return;
    // Each flag is cleared before its work starts, so a request raised by that work is kept and
    // not wiped out afterwards. Registration comes before the status pass, so palettes registered
    // here are adjusted in the same run.
    if (std::exchange(scrollFlag_, false)) scrollToSelection();
    if (std::exchange(registerPalettesFlag_, false))
        for (const auto& [key, editor] : attributeEditors_)
            if (editor) editor->registerWithManagers(key);
    if (std::exchange(adjustStatusFlag_, false)) {
        // The loop walks the map itself, so an editor called from it must not remove its own
        // entry. The owner is told last, after the attribute editors have adjusted.
        for (const auto& [key, editor] : attributeEditors_)
            if (editor) editor->statusAdjust(key);
        adjustOwnerStatus();
    }
}

template <class Protocol>
void TQGraphicPartEditorBase<Protocol>::setIsFocused(bool focused) {
    // An editor that is not working cannot take focus, and repeating the present state does
    // nothing, so palettes are not registered twice for one focus.
    if (!working_ || focused == focused_) return;
    focused_ = focused;
    if (focused) {
        triggerPaletteRegistration();
        triggerStatusAdjust();
    }
    // Both gaining and losing focus redraw the selection. Losing it does not resign the attribute
    // editors; that waits for stopWorking.
    invalidateSelection();
}

template <class Protocol>
void TQGraphicPartEditorBase<Protocol>::startWorking() {
    if (working_) return;
    working_ = true;
    invalidateSelection();
}

template <class Protocol>
void TQGraphicPartEditorBase<Protocol>::stopWorking() {
    if (!working_) return;
    // Focus must go while working_ is still true, as setIsFocused ignores calls after that.
    // Otherwise focused_ would stay true, and after the next startWorking a request for focus
    // would look unchanged and register no palettes.
    setIsFocused(false);
    working_ = false;
    resignClients();
    invalidateSelection();
}

template <class Protocol>
void TQGraphicPartEditorBase<Protocol>::resignClients() {
    // Undoes the registration made in runTriggers, under the same keys. stopWorking calls this
    // even if the editor never had focus, so an attribute editor may be resigned without having
    // been registered.
    for (const auto& [key, editor] : attributeEditors_)
        if (editor) editor->resignWithManagers(key);
}

template <class Protocol>
void TQGraphicPartEditorBase<Protocol>::setAttributeEditor(Ref<TQAttributesEditor> editor, const QString& key) {
    // A null editor removes the key, blocker included, and a later lookup gives null. Nothing is
    // registered here: a new editor reaches the managers when palettes are next registered.
    if (editor)
        attributeEditors_[key] = std::move(editor);
    else
        attributeEditors_.erase(key);
}

template <class Protocol>
TQAttributesEditor* TQGraphicPartEditorBase<Protocol>::attributesEditorForKey(const QString& key) const {
    const auto found = attributeEditors_.find(key);
    // The pointer is borrowed from the map's reference, so callers should not keep it past a
    // change of that key.
    return found == attributeEditors_.end() ? nullptr : found->second.get();
}

template <class Protocol>
std::vector<Ref<TQContextualActionItem>> TQGraphicPartEditorBase<Protocol>::overlayContextActions() {
    std::vector<Ref<TQContextualActionItem>> items{
        TQContextualActionItem::contextualActionItem(QStringLiteral("delete"),
                                                     QStringLiteral("graphic_object_overlay_delete"), this,
                                                     TQCommandId::DeleteElement, nullptr),
        TQContextualActionItem::contextualActionItem(QStringLiteral("edit"),
                                                     QStringLiteral("graphic_object_overlay_edit"), this,
                                                     TQCommandId::EditElement, nullptr)};
    // Fitting is offered for text boxes alone. With no element the cast gives null, and the list
    // is just delete and edit.
    if (dynamic_cast<const TQTextBox*>(graphicObject().get())) {
        items.push_back(TQContextualActionItem::contextualActionItem(QStringLiteral("fit width"),
                                                                     QStringLiteral("graphic_object_overlay_fit_width"),
                                                                     this, TQCommandId::FitWidth, nullptr));
        items.push_back(TQContextualActionItem::contextualActionItem(
            QStringLiteral("fit height"), QStringLiteral("graphic_object_overlay_fit_height"), this,
            TQCommandId::FitHeight, nullptr));
    }
    return items;
}

template <class Protocol>
void TQGraphicPartEditorBase<Protocol>::addItemsForContextualActions(std::vector<Ref<TQContextualActionItem>>& items) {
    const Ref<const TQGraphicObject> object = graphicObject();
    // A subclass can ask for the image actions on all its elements through
    // imageActionsForEveryElement; otherwise the element must be an image.
    if (imageActionsForEveryElement() || dynamic_cast<const TQInlineImage*>(object.get())) {
        items.push_back(
            TQContextualActionItem::contextualActionItem(EditingTr::tr("Edit image"), this, TQCommandId::EditImage));
        items.push_back(TQContextualActionItem::contextualActionItem(EditingTr::tr("Insert image..."), this,
                                                                     TQCommandId::InsertElementImage));
        items.push_back(TQContextualActionItem::seperatorItem());
    }
    const QString target = xrefTargetIDOf(object.get());
    if (!target.isEmpty()) {
        // The target identifier travels in the item as its represented object, and
        // performContextualAction reads it from there, so the jump goes to the target the menu was
        // built for.
        items.push_back(TQContextualActionItem::contextualActionItem(
            EditingTr::tr("Jump to Reference"), {}, this, TQCommandId::JumpToXRefReference, makeRef<String>(target)));
        items.push_back(TQContextualActionItem::seperatorItem());
    }
}

template <class Protocol>
bool TQGraphicPartEditorBase<Protocol>::respondsToContextualAction(TQCommandId action) const {
    // The answer depends on the command and not on the current element: FitWidth gives true for an
    // image too. The list must match the branches of performContextualAction, or a command is
    // accepted and then does nothing.
    switch (action) {
    case TQCommandId::DeleteElement:
    case TQCommandId::EditElement:
    case TQCommandId::EditImage:
    case TQCommandId::InsertElementImage:
    case TQCommandId::FitWidth:
    case TQCommandId::FitHeight:
    case TQCommandId::JumpToXRefReference: return true;
    default: return false;
    }
}

template <class Protocol>
void TQGraphicPartEditorBase<Protocol>::performContextualAction(TQCommandId action, TQContextualActionItem& item) {
    if (action == TQCommandId::DeleteElement) {
        deleteElement();
    } else if (action == TQCommandId::EditElement || action == TQCommandId::EditImage) {
        editElement();
    } else if (action == TQCommandId::InsertElementImage) {
        insertImage();
    } else if (action == TQCommandId::FitWidth) {
        fitWidth();
    } else if (action == TQCommandId::FitHeight) {
        fitHeight();
    } else if (action == TQCommandId::JumpToXRefReference) {
        // An item whose represented object is missing or not a String is ignored.
        if (const auto* target = dynamic_cast<const String*>(item.representedObject().get()))
            jumpToReference(target->string());
    }
}

template <class Protocol>
void TQGraphicPartEditorBase<Protocol>::copyToPasteboard(TQPasteboard& pasteboard) const {
    // With no element the pasteboard keeps what it held.
    if (const Ref<const TQGraphicObject> object = graphicObject()) TQCopyGraphicObjectToPasteboard(*object, pasteboard);
}

template <class Protocol>
void TQGraphicPartEditorBase<Protocol>::fitHeight() {
    // The frame's present width is the starting point: a frame 200 wide asks for the size that
    // suits a width of 200. With no element nothing happens.
    if (const Ref<const TQGraphicObject> object = graphicObject()) fitSizeToAccomodateWidth(object->frameSize().width);
}

// The member templates are defined in this source file, so their code exists elsewhere only for
// the protocols instantiated here. An editor built on a third protocol needs its own line, or it
// fails to link.
template class TQGraphicPartEditorBase<TQInlineElementPartEditor>;
template class TQGraphicPartEditorBase<TQFloatingElementPartEditor>;

}  // namespace kavrit
