#pragma once
// The modal editor of one character style: the frame of TQStyleEditorFrame over the table of the
// eight variations (the base and b to h, bold where the variation defines something), the resets
// of all variations and of the shown one, the text language of the shown variation, the missing-
// font warning, the editable preview and the character controls of the palette built in.
//
// While a session runs the editor is the front client of the character palette (its built-in
// controls and the palette change the shown variation of the copy) and the preview is that of the
// paragraph palette, whose direction and alignment change only the sample. The preview's text,
// alignment and direction are kept in "CharacterStylePreviewSampleText",
// "CharacterStylePreviewAlignment" and "CharacterStylePreviewDirection" on Save and Create only.
// Main thread only.

#include "app/styleui/TQStyleEditorFrame.h"

#include "app/services/TQCharacterAttributesUIClient.h"

#include "model/styles/TQCharacterStyle.h"

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kavrit {

class TQCharacterAttributesUIController;
class TQKavritPreviewView;
class TQTextLanuagePopup;

inline const QString kTQCharacterStylePreviewSampleTextKey = QStringLiteral("CharacterStylePreviewSampleText");
inline const QString kTQCharacterStylePreviewAlignmentKey = QStringLiteral("CharacterStylePreviewAlignment");
inline const QString kTQCharacterStylePreviewDirectionKey = QStringLiteral("CharacterStylePreviewDirection");

class TQCharacterStyleEditor final : public TQStyleEditorFrame {
public:
    // Null defaults: the standard ones. The copy's redundant variations are cleaned.
    TQCharacterStyleEditor(Ref<TQCharacterStyle> style, Ref<TQStyleSet> styleSet, TQStyleEditorOwner* owner,
                           UserDefaults* defaults = nullptr);
    ~TQCharacterStyleEditor() override;

    TQCharacterStyle& editedCharacterStyle() const { return static_cast<TQCharacterStyle&>(*editedStyle_); }
    int currentVariation() const { return currentVariation_; }
    void setVariation(int variation);

    // ---- Actions
    // The table's row chosen: redundant variations dropped, that variation shown (7 at most).
    void variationChosen(int row);
    void resetVariations();
    void resetOneVariation();
    void textLanguageChosen();
    // The size field's entry: a size above 0 for the shown variation; other text beeps.
    void sizeEntered();

    // What the character palette and the built-in controls act on.
    TQCharacterAttributesUIClient& characterClient();

    // ---- Parts of the window (loaded)
    QLineEdit* sizeField() const { return sizeField_; }
    QListWidget* variationTable() const { return variationTable_; }
    QPushButton* resetVariationsButton() const { return resetVariations_; }
    QPushButton* resetOneVariationButton() const { return resetOneVariation_; }
    QLabel* missingFontWarning() const { return missingFontWarning_; }
    TQKavritPreviewView* preview() const { return preview_; }
    TQTextLanuagePopup* textLanguagePopup() const { return textLanguagePopup_; }
    TQCharacterAttributesUIController* attributeWidgets() const { return attributeWidgets_.get(); }

    // The set's attributes of the copy in the shown variation, as the controls read them.
    Ref<const TQAppliedCharacterAttributes> currentCharacterAttributes() const;
    // One attribute of the shown variation (the variation key switches the variation instead).
    void setCurrentCharacterAttribute(const QString& key, const ObjectRef& value);
    void setMainFontFamily(const QString& family);
    void setSecondaryFontFamily(const QString& family);
    void setOpentypeFeatureBits(std::uint32_t bits, std::uint32_t mask);

protected:
    QString titleFormat() const override;
    TQAnalyticsTraceKind feature() const override { return TQAnalyticsTraceKind::CharacterStyleConfigure; }
    void buildBody(QVBoxLayout& body) override;
    void wakeUp() override;
    void registerFrontClients() override;
    void resignFrontClients() override;
    void adjustToCurrentStyle() override;
    void storePreviewSettings() override;
    void styleReplaced() override;

private:
    class CharacterClient;
    void setFontFamily(const QString& family, const QString& key, bool secondary);

    std::unique_ptr<CharacterClient> characterClient_;
    int currentVariation_ = 0;
    QLineEdit* sizeField_ = nullptr;
    QListWidget* variationTable_ = nullptr;
    QPushButton* resetVariations_ = nullptr;
    QPushButton* resetOneVariation_ = nullptr;
    QLabel* missingFontWarning_ = nullptr;
    TQKavritPreviewView* preview_ = nullptr;
    TQTextLanuagePopup* textLanguagePopup_ = nullptr;
    std::unique_ptr<TQCharacterAttributesUIController> attributeWidgets_;
};

}  // namespace kavrit
