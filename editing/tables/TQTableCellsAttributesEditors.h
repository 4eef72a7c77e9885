#pragma once
// The character and paragraph editors of a selection of whole cells: what the character and
// paragraph palettes reach while the table editor is in front. They hold no text: every change
// goes to the table editor, which makes it over each selected cell's text but its end character
// in one write-back of the table, one undo step. They register with the palettes' managers while
// the table editor is focused and adjust them at its status adjustments.
//
// Main thread only.

#include "editing/TQAttributesEditor.h"
#include "editing/TQAttributesTargets.h"

namespace kavrit {

class TQTableEditorImp;

// Registration with one family's attributes and style managers, undone when the editor goes away;
// the style manager's questions answered for the selected cells.
class TQTableCellsAttributesEditor : public TQAttributesEditor, public TQStyleUIClient {
public:
    ~TQTableCellsAttributesEditor() override;
    void statusAdjust(const QString& key) override;
    void registerWithManagers(const QString& key) override;
    void resignWithManagers(const QString& key) override;
    void stringModelChanged(const QString&) override {}
    void selectionChanged(const QString&) override {}
    bool isBlocker() const override { return false; }

    TQStyleUIClient* styleUIClient() override { return this; }
    TQStyleSet* styleUIStyleSet() override;
    bool styleUIEditingEnabled() override;
    bool styleUICanEditStyles() override { return true; }
    QString styleUINullStyleName() override { return {}; }

protected:
    TQTableCellsAttributesEditor(TQTableEditorImp& table, TQAttributesUIFamilyManagers TQAttributesUIManagers::*family)
        : table_(table), family_(family) {}
    TQAttributesUIManager* manager() const;
    TQStyleUIManager* styleManager() const;
    TQTableEditorImp& table_;

private:
    TQAttributesUIFamilyManagers TQAttributesUIManagers::*family_;
    bool registered_ = false;
};

class TQTableCellsCharacterEditor final : public TQTableCellsAttributesEditor, public TQCharacterAttributesTarget {
public:
    explicit TQTableCellsCharacterEditor(TQTableEditorImp& table)
        : TQTableCellsAttributesEditor(table, &TQAttributesUIManagers::character) {}
    QString className() const override { return QStringLiteral("TQTableCellsCharacterEditor"); }
    TQCharacterAttributesTarget* characterTarget() override { return this; }
    // The text-language manager hears the anchor cell's language too.
    void statusAdjust(const QString& key) override;

    bool supportsNilCharacterAttributes() const override { return false; }
    Ref<const TQAppliedCharacterAttributes> getCurrentCharacterAttributes() override;
    void setCurrentCharacterAttribute(const QString& key, const ObjectRef& value) override;
    void setMainFontFamily(const QString& family) override;
    void setSecondaryFontFamily(const QString& family) override;
    void convertCurrentFontFaceToBold(bool bold) override;
    void convertCurrentFontFaceToItalic(bool italic) override;
    void setOpentypeFeatureBits(std::uint32_t bits, std::uint32_t mask) override;
    double getCurrentViewScale() override;
    std::vector<ObjectRef> getCurrentMarkerTypes() override;
    void setCurrentMarkerType(const ObjectRef& marker) override;
    void setCurrentTextLanguage(const ObjectRef& language) override;
    Ref<const TQTextLanguage> currentTextLanguage() override;
    void setCurrentCharacterStyle(const TQCharacterStyle* style, bool smart) override;
    TQSelectedStyles getSelectedCharacterStyles() override;
    void saveCharacterStyleChanges() override;
    Ref<TQStyle> createNewCharacterStyle() override;

    TQStyleArray styleUIPrivateStyles() override;
    TQSelectedStyles styleUISelectedStyles() override { return getSelectedCharacterStyles(); }
    QString styleUISaveChangesStyleName() override;
};

class TQTableCellsParagraphEditor final : public TQTableCellsAttributesEditor, public TQParagraphAttributesTarget {
public:
    explicit TQTableCellsParagraphEditor(TQTableEditorImp& table)
        : TQTableCellsAttributesEditor(table, &TQAttributesUIManagers::paragraph) {}
    QString className() const override { return QStringLiteral("TQTableCellsParagraphEditor"); }
    TQParagraphAttributesTarget* paragraphTarget() override { return this; }

    AttributedString::Attributes paragraphAttributes() override;
    void setCurrentParagraphAttribute(const QString& key, const ObjectRef& value) override;
    // The cells are written back at every change: nothing to group.
    void startContinuesChanges() override {}
    void finishContinuesChanges() override {}
    std::uint64_t getSelectedTab() const override { return 0; }
    void setSelectedTab(std::uint64_t) override {}
    const TQStrikeContainer* getParagraphContainer() override;
    double getAverageTextHeight() override;
    double getCurrentViewScale() override;
    TQStyleSet* targetStyleSet() override;
    void setCurrentParagraphStyle(const TQParagraphStyle* style, bool smart) override;
    TQSelectedStyles getSelectedParagraphStyles() override;
    void saveParagraphStyleChanges() override;
    Ref<TQStyle> createNewParagraphStyle() override;

    TQStyleArray styleUIPrivateStyles() override;
    TQSelectedStyles styleUISelectedStyles() override { return getSelectedParagraphStyles(); }
    QString styleUISaveChangesStyleName() override;
};

}  // namespace kavrit
