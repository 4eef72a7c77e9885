#pragma once
// The section attribute editor: section attributes and section styles over the whole section of
// the selection.
//
// Main thread only.

#include "editing/TQAttributesEditor.h"

#include "model/strings/TQLayoutServices.h"

#include "model/styles/TQSectionStyle.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQSectionEnums.h"

namespace kavrit {

class TQSectionEditorImp final : public TQAttributesEditorImp {
public:
    static Ref<TQSectionEditorImp> editorWithOwner(TQAttributesEditorOwner* owner) {
        return makeRef<TQSectionEditorImp>(owner);
    }
    static Ref<TQSectionEditorImp> blockerEditor() { return makeRef<TQSectionEditorImp>(nullptr); }
    using TQAttributesEditorImp::TQAttributesEditorImp;
    ~TQSectionEditorImp() override { resignWhenDestroyed(); }
    QString className() const override { return QStringLiteral("TQSectionEditorImp"); }

    // Null for a blocker.
    Ref<const TQEffectiveSectionAttributes> getCurrentSectionAttributes();
    void setCurrentSectionAttribute(const QString& key, const ObjectRef& value);
    void setCurrentSectionStyle(const TQSectionStyle* style);
    void setSectionTag(const ObjectRef& tag) { setCurrentSectionAttribute(kSectionTagKey, tag); }
    // The section tag of the attributes at the selection start; null for a blocker.
    ObjectRef getSectionTag();
    bool canModifyStartAt() const { return true; }
    bool canEditLineNumberingAttributes() const { return true; }
    // Right to left when the paragraph at the selection start is.
    const TQColumnOrder* defaultColumnOrder();

    // Empty for a blocker.
    TQSelectedStyles getSelectedSectionStyles();
    TQStyleArray getPrivateSectionStyles() { return isBlocker() ? TQStyleArray() : privateStyles(nullptr); }

    // ---- Saving and making section styles (refused for a blocker)
    QString getSaveSectionStyleChangesStyleName();
    void saveSectionStyleChanges();
    // The new style, applied at the selection; null when locked or declined.
    Ref<TQStyle> createNewSectionStyle();

    // ---- TQStyleUIClient
    TQStyleArray styleUIPrivateStyles() override { return getPrivateSectionStyles(); }
    TQSelectedStyles styleUISelectedStyles() override { return getSelectedSectionStyles(); }
    QString styleUISaveChangesStyleName() override { return getSaveSectionStyleChangesStyleName(); }
    bool styleUICanEditStyles() override { return !isBlocker(); }

    // ---- TQAttributesEditor
    // Section attributes are not copied.
    bool canCopyRelevantAttributes(const QString&) const override { return false; }

private:
    // The attributes at the selection start when they override their section style; else null.
    AttributedString::Attributes attributesToSave();
    Family family() const override {
        return {.managers = &TQAttributesUIManagers::section, .styleKind = TQStyleKind::Section};
    }
};

}  // namespace kavrit
