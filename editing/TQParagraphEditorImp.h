#pragma once
// The paragraph attribute editor: paragraph attributes and styles over whole paragraphs (the
// paragraph of a caret too), what the palette and ruler show of the selected paragraph (its
// attributes, average text height, selected tab stop), and continuous changes, so that a ruler
// drag is one undo step. With an ignored style (the autotitle format editor's system style) a
// selection in that style takes only a change of direction.
//
// Main thread only.

#include "editing/TQAttributesEditor.h"
#include "editing/TQAttributesTargets.h"

#include "model/styles/TQParagraphStyle.h"

#include <cstdint>

namespace kavrit {

class TQParagraphEditorImp final : public TQAttributesEditorImp, public TQParagraphAttributesTarget {
public:
    static Ref<TQParagraphEditorImp> editorWithOwner(TQAttributesEditorOwner* owner) {
        return makeRef<TQParagraphEditorImp>(owner);
    }
    static Ref<TQParagraphEditorImp> blockerEditor() { return makeRef<TQParagraphEditorImp>(nullptr); }
    using TQAttributesEditorImp::TQAttributesEditorImp;
    ~TQParagraphEditorImp() override { resignWhenDestroyed(); }
    QString className() const override { return QStringLiteral("TQParagraphEditorImp"); }

    void setBlockStyles(bool block) { blockStyles_ = block; }
    void setIgnoredStyle(Ref<const TQParagraphStyle> style, const QString& name) {
        ignoredStyle_ = std::move(style);
        ignoredStyleName_ = name;
    }
    void setCanEditParagraphStyles(bool can) { canEditParagraphStyles_ = can; }

    // ---- Paragraph attributes
    void startContinuesChanges() override {
        if (!isBlocker()) continuous_.start();
    }
    void finishContinuesChanges() override {
        if (!isBlocker()) continuous_.finish();
    }
    // Start, with the finish when the sequence goes out of scope.
    TQContinuousChanges::Sequence continuousChanges() {
        startContinuesChanges();
        return TQContinuousChanges::Sequence(isBlocker() ? nullptr : &continuous_);
    }
    // The rendered container of the selection start (for the ruler); null for a blocker.
    const TQStrikeContainer* getParagraphContainer() override {
        return isBlocker() ? nullptr : containerAtSelectionStart();
    }
    double getCurrentViewScale() override { return viewScaleAtSelectionStart(); }
    // Null for a blocker and while the selection uses the ignored style.
    AttributedString::Attributes paragraphAttributes() override;
    // Refused while the selection uses the ignored style, unless the key is the direction.
    void setCurrentParagraphAttribute(const QString& key, const ObjectRef& value) override;
    // Of the paragraph at the selection start; for an empty one the line height of the typing
    // attributes (0 when they cannot be measured); 12.0 for a blocker.
    double getAverageTextHeight() override;
    std::uint64_t getSelectedTab() const override { return isBlocker() ? 0 : selectedTab_; }
    void setSelectedTab(std::uint64_t tab) override;
    TQStyleSet* targetStyleSet() override { return owner() ? owner()->styleSetForAttributesEditor(*this) : nullptr; }

    // ---- Paragraph styles
    bool canHaveNullParagraphStyle() const { return !isBlocker() && !blockStyles_ && ignoredStyle_; }
    QString nullParagraphStyleName() const { return canHaveNullParagraphStyle() ? ignoredStyleName_ : QString(); }
    bool canEditParagraphStyles() const { return !isBlocker() && !blockStyles_ && canEditParagraphStyles_; }
    // Empty for a blocker and with blockStyles.
    TQSelectedStyles getSelectedParagraphStyles() override;
    TQStyleArray getPrivateParagraphStyles();
    // Null chooses the null style, that is the ignored style.
    void setCurrentParagraphStyle(const TQParagraphStyle* style, bool smartCharacterStyleApplication) override;

    // ---- Saving and making paragraph styles (refused for a blocker, with blockStyles and
    // without style editing)
    QString getSaveParagraphStyleChangesStyleName();
    void saveParagraphStyleChanges() override;
    // The new style, applied at the selection; null when refused, locked or declined.
    Ref<TQStyle> createNewParagraphStyle() override;

    // ---- TQStyleUIClient
    TQStyleArray styleUIPrivateStyles() override { return getPrivateParagraphStyles(); }
    TQSelectedStyles styleUISelectedStyles() override { return getSelectedParagraphStyles(); }
    QString styleUISaveChangesStyleName() override { return getSaveParagraphStyleChangesStyleName(); }
    bool styleUICanEditStyles() override { return canEditParagraphStyles(); }
    QString styleUINullStyleName() override { return nullParagraphStyleName(); }

    // ---- TQAttributesEditor
    void selectionChanged(const QString&) override {
        if (!isBlocker()) selectedTab_ = 0;
    }
    // The paragraph attributes at the selection start.
    void copyRelevantAttributesToPasteboard(TQPasteboard& pasteboard, const QString& key) override;
    // The pasted attributes replace the paragraph attributes of the selected paragraphs.
    bool tryToPasteRelevantAttributesFromPasteboard(const TQPasteboard& pasteboard, const QString& key) override;
    TQParagraphAttributesTarget* paragraphTarget() override { return this; }

private:
    Family family() const override {
        return {.managers = &TQAttributesUIManagers::paragraph,
                .styleKind = TQStyleKind::Paragraph,
                .selectedStylesWhenBlocked = false};
    }
    bool stylesBlocked() const override { return blockStyles_; }
    // The attributes at the selection start when they override their paragraph style; else null.
    AttributedString::Attributes attributesToSave();
    bool isUsingIgnoredStyle();
    void applyAttributeAtSelection(const QString& key, const ObjectRef& value, bool smart);

    bool blockStyles_ = false;
    std::uint64_t selectedTab_ = 0;
    TQContinuousChanges continuous_;
    Ref<const TQParagraphStyle> ignoredStyle_;
    QString ignoredStyleName_;
    bool canEditParagraphStyles_ = true;
};

}  // namespace kavrit
