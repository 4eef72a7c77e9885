#pragma once
// The page attribute editor: page attributes and page styles over the page-style range of the
// selection. While the owner edits a header or footer, the page attribute that carries its height
// goes to the owner's height override instead of the text, and the palette is shown that height.
// After a page change the owner checks for a header or footer editor left without its header or
// footer (a different first page switched off while its header is edited).
//
// Main thread only.

#include "editing/TQAttributesEditor.h"

#include "model/strings/TQLayoutServices.h"

#include "model/styles/TQPageStyle.h"

namespace kavrit {

class TQPageEditorImp final : public TQAttributesEditorImp {
public:
    static Ref<TQPageEditorImp> editorWithOwner(TQAttributesEditorOwner* owner) {
        return makeRef<TQPageEditorImp>(owner);
    }
    static Ref<TQPageEditorImp> blockerEditor() { return makeRef<TQPageEditorImp>(nullptr); }
    using TQAttributesEditorImp::TQAttributesEditorImp;
    ~TQPageEditorImp() override { resignWhenDestroyed(); }
    QString className() const override { return QStringLiteral("TQPageEditorImp"); }
    bool editsPageAttributes() const override { return true; }

    // A blocker shows the default page style; null without layout services.
    Ref<const TQEffectivePageAttributes> getCurrentPageAttributes();
    void setCurrentPageAttribute(const QString& key, const ObjectRef& value);
    void setCurrentPageStyle(const TQPageStyle* style);
    // The page kind (0 first, 1 odd, 2 even) of the selection, asked of the owner once per
    // selection.
    std::int32_t selectedPageType();
    // The owner shows the first page of the kind.
    void setSelectedPageType(std::int32_t type);
    // The paper of the owner's pages; none for a blocker or an owner without pages.
    std::optional<Size> paperSize();

    // Empty for a blocker.
    TQSelectedStyles getSelectedPageStyles();
    TQStyleArray getPrivatePageStyles() { return isBlocker() ? TQStyleArray() : privateStyles(nullptr); }

    // ---- Saving and making page styles (refused for a blocker). Header and footer texts go into
    // a style with their tracked changes accepted.
    QString getSavePageStyleChangesStyleName();
    void savePageStyleChanges();
    // The new style, applied at the selection; null when locked or declined.
    Ref<TQStyle> createNewPageStyle();
    // The attributes with each header and footer text's revisions accepted; the dictionary itself
    // when no text changed.
    Ref<const Dictionary> processAttributesForStyleInclusion(const Ref<const Dictionary>& attributes);

    // ---- TQStyleUIClient
    TQStyleArray styleUIPrivateStyles() override { return getPrivatePageStyles(); }
    TQSelectedStyles styleUISelectedStyles() override { return getSelectedPageStyles(); }
    QString styleUISaveChangesStyleName() override { return getSavePageStyleChangesStyleName(); }
    bool styleUICanEditStyles() override { return !isBlocker(); }

    // ---- TQAttributesEditor
    void selectionChanged(const QString&) override { pageTypeValid_ = false; }
    // Page attributes are not copied.
    bool canCopyRelevantAttributes(const QString&) const override { return false; }

private:
    // The attributes at the selection start when they override their page style; else null.
    AttributedString::Attributes attributesToSave();
    Family family() const override {
        return {.managers = &TQAttributesUIManagers::page, .styleKind = TQStyleKind::Page};
    }
    bool pageTypeValid_ = false;
    std::int32_t pageType_ = 0;
};

}  // namespace kavrit
