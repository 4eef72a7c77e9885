#pragma once
// The list attribute editor: list levels of the selected paragraphs, the start number and level
// overrides of the list at the selection, and list styles, which a paragraph next to a list
// gives to that whole list (and so joins it). With styles blocked, level changes use the
// placeholder list style (the annotation list style of annotation texts).
//
// Main thread only.

#include "editing/TQAttributesEditor.h"

#include "model/styles/TQListStyle.h"

#include <cstdint>

namespace kavrit {

class TQListEditorImp final : public TQAttributesEditorImp {
public:
    static Ref<TQListEditorImp> editorWithOwner(TQAttributesEditorOwner* owner) {
        return makeRef<TQListEditorImp>(owner);
    }
    static Ref<TQListEditorImp> blockerEditor() { return makeRef<TQListEditorImp>(nullptr); }
    using TQAttributesEditorImp::TQAttributesEditorImp;
    ~TQListEditorImp() override { resignWhenDestroyed(); }
    QString className() const override { return QStringLiteral("TQListEditorImp"); }

    void setBlockStyles(bool block) { blockStyles_ = block; }
    void setPlaceholderListStyle(Ref<const TQListStyle> style) { placeholderListStyle_ = std::move(style); }

    void startContinuesChanges() {
        if (!isBlocker()) continuous_.start();
    }
    void finishContinuesChanges() {
        if (!isBlocker()) continuous_.finish();
    }
    TQContinuousChanges::Sequence continuousChanges() {
        startContinuesChanges();
        return TQContinuousChanges::Sequence(isBlocker() ? nullptr : &continuous_);
    }

    // Step +1, -1 or 0 (back to level zero) over the selected paragraphs.
    void changeCurrentListLevel(std::int64_t step);
    void incrementListLevel() { changeCurrentListLevel(1); }
    void decrementListLevel() { changeCurrentListLevel(-1); }
    void resetListLevelToLevelZero() { changeCurrentListLevel(0); }
    // The level attributes of the list item at the selection start; null outside a list.
    Ref<const TQListLevelAttributes> getCurrentListLevelAttributes(std::int64_t* startAtIndex, bool* isRTL);
    // -1 outside a list.
    std::int64_t getStartAtIndex();
    bool getIsRTL();
    // Over the whole list at the selection, at the level of its start; nothing outside a list.
    void setCurrentListStartAtIndex(std::int64_t start);
    void setCurrentListLevelOverride(const Ref<const TQListLevelAttributesOverride>& override);
    // Empty for a blocker and with blockStyles.
    TQSelectedStyles getSelectedListStyles();
    TQStyleArray getPrivateListStyles();
    // Over the selected paragraphs and the lists right before and after them.
    void setCurrentListStyle(const Ref<const TQListStyle>& style);

    // ---- Saving and making list styles (refused for a blocker and with blockStyles)
    QString getSaveListStyleChangesStyleName();
    // The list style at the selection start takes the level attributes resolved there; nothing
    // (not even a beep) without list style overrides.
    void saveListStyleChanges();
    // In a list: a copy of its style with the levels resolved there; outside one a copy of the
    // base style given. Null without a base, in a locked style set or when declined.
    Ref<TQStyle> createNewListStyle(const TQListStyle* defaultBase);

    // ---- TQStyleUIClient
    TQStyleArray styleUIPrivateStyles() override { return getPrivateListStyles(); }
    TQSelectedStyles styleUISelectedStyles() override { return getSelectedListStyles(); }
    QString styleUISaveChangesStyleName() override { return getSaveListStyleChangesStyleName(); }
    bool styleUICanEditStyles() override { return !isBlocker(); }

    // ---- TQAttributesEditor
    bool canCopyRelevantAttributes(const QString&) const override;
    // The list attributes (not the level) at the selection start; outside a list a beep.
    void copyRelevantAttributesToPasteboard(TQPasteboard& pasteboard, const QString& key) override;
    // The pasted attributes replace the list attributes of the list at the selection.
    bool tryToPasteRelevantAttributesFromPasteboard(const TQPasteboard& pasteboard, const QString& key) override;

private:
    // The attributes at the selection start when they override their list style; else null.
    AttributedString::Attributes attributesToSave();
    Family family() const override {
        return {.managers = &TQAttributesUIManagers::list,
                .styleKind = TQStyleKind::List,
                .hasPrivateStyles = false,
                .selectedStylesWhenBlocked = false};
    }
    bool stylesBlocked() const override { return blockStyles_; }
    // The list at the selection start and the key of its level in the group; nothing outside a
    // list.
    template <class Apply>
    void changeListAtSelection(Apply apply);
    void didChange();

    bool blockStyles_ = false;
    TQContinuousChanges continuous_;
    Ref<const TQListStyle> placeholderListStyle_;
};

}  // namespace kavrit
