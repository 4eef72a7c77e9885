#pragma once
// The modal editor of one list style, the attributes of its nine levels: the frame of
// TQStyleEditorFrame over the list levels view (the level edited is the view's selection plus 1),
// a margin ruler for the level's margin, indent and symbol positions, fields for the same three
// positions in the user's unit, the symbol's notation, format and character attributes, the
// direction of the samples and "Replicate to all", which gives every other level the selected
// level's positions and symbol attributes while each keeps its own notation and format. Every
// change of the style is refused in a locked set with the locked-style alert (Replicate to all
// changes the samples there, but Save stays disabled); the direction only turns the samples and
// is kept in "TQListStylePreviewDirection" on Save and Create only. The ruler and the list palette
// change the level through setCurrentListLevelOverride. During its session the editor is also the
// front client of the character and paragraph style managers: their menus and palettes show the
// samples' styles, and their commands, which come to the focused editor window before the
// document, choose the styles the samples are shown in (a paragraph style with an associated
// character style brings it along); saving or creating a style from there only beeps. Main
// thread only.

#include "app/styleui/TQListAttributesEditorView.h"
#include "app/styleui/TQListLevelFields.h"
#include "app/styleui/TQListSectionPalettes.h"
#include "app/styleui/TQStyleEditorFrame.h"

#include "app/services/TQCommands.h"
#include "app/services/TQParagraphAttributesUIClient.h"

#include "editing/TQAttributesEditor.h"

#include "model/styles/TQListLevelAttributes.h"
#include "model/styles/TQListStyle.h"

#include "platform/foundation/NotificationCenter.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace kavrit {

class TQCharacterAttributesButton;
class TQEnumChoicePopupBase;
class TQMarginRulerView;
class TQMeasureUnitFormatter;

inline const QString kTQListStylePreviewDirectionKey = QStringLiteral("TQListStylePreviewDirection");

class TQListStyleEditor final : public TQStyleEditorFrame,
                                public TQListAttributesEditorViewOwner,
                                public TQParagraphUIOwner,
                                public TQParagraphAttributesUIClient,
                                public TQListPaletteClient {
public:
    TQListStyleEditor(Ref<TQListStyle> style, Ref<TQStyleSet> styleSet, TQStyleEditorOwner* owner,
                      UserDefaults* defaults = nullptr);
    ~TQListStyleEditor() override;

    TQListStyle& editedListStyle() const { return static_cast<TQListStyle&>(*editedStyle_); }
    // The level edited, 1 to 9.
    std::int32_t editedLevel() const;
    Ref<const TQListLevelAttributes> editedLevelAttributes() const;

    TQListAttributesEditorView* levelsView() const { return levelsView_; }
    TQMarginRulerView* ruler() const { return ruler_; }
    QLabel* levelLabel() const { return levelLabel_; }
    QLineEdit* marginField() const { return marginPosition_; }
    QLineEdit* indentField() const { return indentPosition_; }
    QLineEdit* symbolField() const { return symbolPosition_; }
    TQEnumChoicePopupBase* symbolTypePopup() const { return symbolType_; }
    TQEnumChoicePopupBase* symbolFormatPopup() const { return symbolFormat_; }
    TQCharacterAttributesButton* symbolAttributesButton() const { return symbolAttributes_; }
    QPushButton* replicateButton() const { return replicateToAll_; }
    QToolButton* directionButton() const { return direction_; }
    bool isRTL() const { return isRTL_; }

    // ---- Actions
    void replicateToAll();
    void directionClicked();
    void measureUnitsChanged();

    // ---- The samples' styles, chosen from the character and paragraph style menus; the style is
    // not changed.
    void setSampleCharacterStyle(const TQCharacterStyle* style);
    void setSampleParagraphStyle(const TQParagraphStyle* style);
    // The style managers' clients and the commands the editor's window answers.
    TQAttributesEditor& sampleCharacterStyleClient() const;
    TQAttributesEditor& sampleParagraphStyleClient() const;
    TQCommandResponder& sampleStyleCommands() const;

    // ---- TQListPaletteClient: the level steps move the selection, not the style
    bool isStyleEditorWindow() override { return true; }
    Ref<const TQListLevelAttributes> getCurrentListLevelAttributes(std::int64_t* startAtIndex, bool* isRTL) override;
    void incrementListLevel() override;
    void decrementListLevel() override;
    void resetListLevelToLevelZero() override {}
    void setCurrentListStartAtIndex(std::int64_t) override {}

    // ---- TQListAttributesEditorViewOwner
    const TQListStyle* listStyle() const override { return &editedListStyle(); }
    const TQParagraphDirection* paragraphDirection() const override;
    const TQStyleSet* listStyleSet() const override { return TQStyleEditorFrame::styleSet().get(); }
    void selectedLeveleChanged() override;

    void setCurrentListLevelOverride(const Ref<const TQListLevelAttributesOverride>& override) override;

    // ---- TQParagraphUIOwner
    TQParagraphAttributesUIClient* getParagraphAttributesEditor() override { return this; }
    TQListAttributesUIClient* getListAttributesEditor() override { return this; }
    QWidget* getRulerOverlayTargetAndRect(QRectF* rect) override;
    double getViewZoomPercent() override { return 100; }

    // ---- TQParagraphAttributesUIClient, for the ruler
    std::optional<Rect> paragraphContainerRectInView(const QWidget& view) override;
    AttributedString::Attributes paragraphAttributes() override;
    std::uint64_t getSelectedTab() override { return 0; }
    void setSelectedTab(std::uint64_t) override {}
    // Paragraph margins and tabs are no list style's.
    void setCurrentParagraphAttribute(const QString&, const ObjectRef&) override {}
    void startContinuesChanges() override {}
    void finishContinuesChanges() override {}
    double getAverageTextHeight() override { return 12; }
    Ref<const TQStyleSet> styleSet() override { return TQStyleEditorFrame::styleSet(); }

protected:
    QString titleFormat() const override;
    TQAnalyticsTraceKind feature() const override { return TQAnalyticsTraceKind::ListStyleConfigure; }
    void buildBody(QVBoxLayout& body) override;
    void wakeUp() override;
    void registerFrontClients() override;
    void resignFrontClients() override;
    void adjustToCurrentStyle() override;
    void storePreviewSettings() override;

private:
    void adjustToCurrentLevel();
    // The level with one of its six values replaced; refused in a locked set.
    void changeLevel(const std::function<Ref<const TQListLevelAttributes>(const TQListLevelAttributes&)>& change);

    class SampleStyleClient;
    class SampleStyleCommands;
    std::unique_ptr<SampleStyleClient> characterStyleClient_;
    std::unique_ptr<SampleStyleClient> paragraphStyleClient_;
    std::unique_ptr<SampleStyleCommands> sampleStyleCommands_;
    Ref<TQParagraphStyle> sampleParagraphStyle_;
    TQListLevelFields fields_;
    TQListAttributesEditorView* levelsView_ = nullptr;
    QScrollArea* levelsScroll_ = nullptr;
    TQMarginRulerView* ruler_ = nullptr;
    QLabel* levelLabel_ = nullptr;
    QToolButton* direction_ = nullptr;
    QLineEdit* marginPosition_ = nullptr;
    QLineEdit* indentPosition_ = nullptr;
    QLineEdit* symbolPosition_ = nullptr;
    TQEnumChoicePopupBase* symbolType_ = nullptr;
    TQEnumChoicePopupBase* symbolFormat_ = nullptr;
    TQCharacterAttributesButton* symbolAttributes_ = nullptr;
    QPushButton* replicateToAll_ = nullptr;
    bool isRTL_ = false;
    ObserverToken observers_;
};

}  // namespace kavrit
