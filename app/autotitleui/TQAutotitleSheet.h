#pragma once
// The setup sheet "Auto-Title Setup": a window-modal dialog editing a private copy of a document's
// autotitle setup. The flow list on the left; on the right the selected flow's numbering (notation,
// ask for title, include in the TOC, list separately, reset with the parent level, start index
// -10000 to 10000, increment 1 to 1000, what is inserted before, continuation indent and margin
// of structure flows) and its five formats, one tab each (the regular format; the mention, TOC,
// outline and cross-reference formats each switched on as a copy of the regular one, validated
// for its place), each with its insert-element popup and preview. Below: the direction, the
// auto-indent switch and the stored setups (choose one to edit it, save the edited one by name,
// delete the stored one of its name). OK ends with the code 1 and the document takes the setup
// with detacheScheme; Cancel ends with 0 and changes nothing. The regular, mention and TOC formats
// each have a margin ruler over their field's paragraph. Main thread only.

#include "app/autotitleui/TQAutotitleSetupList.h"

#include "app/views/TQHooterViewOwner.h"

#include "model/styles/TQStyleEnvironment.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace kavrit {

class TQMarginRulerView;
class TQMeasureUnitFormatter;

class TQAutotitleFormatEditor;
class TQAutotitleFormatElementPopup;
class TQAutotitleFormatPreview;
class TQAutotitleSetupEditor;

// The deleted-flows sheet: 0 cancel, 1 delete the autotitles, 2 restore the flows.
int TQRunAutotitleDeletedFlowsSheet(QWidget* parent);

class TQAutotitleSheet final : public QDialog, public TQHooterViewOwner {
    Q_OBJECT
public:
    enum Slot { Main, Mention, TOC, Outline, XRef, SlotCount };

    explicit TQAutotitleSheet(const TQAutotitleSetupList& store, QWidget* parent = nullptr);
    ~TQAutotitleSheet() override;

    // The copy to edit, the document's style environment and the direction the sheet opens with;
    // row 0 and the regular format's tab are selected.
    void startSession(Ref<TQAutotitleSetup> setup, Ref<TQStyleEnvironment> environment, bool directionIsRTL);
    Ref<TQAutotitleSetup> detacheScheme();
    const Ref<TQAutotitleSetup>& scheme() const;
    bool directionIsRTL() const { return rtl_; }

    // The setups popup's name of the edited setup: the plain name when the stored setup of that
    // name equals it, "Name (Modified)" when it differs, "Name (From document)" when none is stored;
    // modified tells which.
    QString selectedSchemeName(bool* modified) const;

    // ---- The prompts; tests answer them
    // The save-name prompt: the name typed, none when cancelled. approve is asked before a name is
    // accepted.
    using NamePrompt = std::function<std::optional<QString>(const QString& initial,
                                                            const std::function<bool(const QString&)>& approve)>;
    void setNamePrompt(NamePrompt prompt) { namePrompt_ = std::move(prompt); }
    // "Replace"?
    void setReplaceQuestion(std::function<bool(const QString& name)> question) {
        replaceQuestion_ = std::move(question);
    }
    void setAlert(std::function<void(const QString& title, const QString& text)> alert) { alert_ = std::move(alert); }

    // ---- The controls, for the tests
    TQAutotitleSetupEditor& flowList() const { return *list_; }
    TQAutotitleFormatEditor& formatField(Slot slot) const { return *slots_[slot].field; }
    TQAutotitleFormatElementPopup& elementPopup(Slot slot) const { return *slots_[slot].popup; }
    TQAutotitleFormatPreview& preview(Slot slot) const { return *slots_[slot].preview; }
    // Null for the outline and cross-reference slots.
    TQMarginRulerView* ruler(Slot slot) const { return slots_[slot].ruler; }
    QCheckBox* ownFormatBox(Slot slot) const { return slots_[slot].enabled; }
    QLineEdit& startIndexField() const { return *startIndex_; }
    QLineEdit& incrementField() const { return *increment_; }
    QCheckBox& resetNumberingBox() const { return *resetNumbering_; }
    QCheckBox& includeInTOCBox() const { return *includeInTOC_; }
    QCheckBox& listSeparatelyBox() const { return *listSeparately_; }
    QLineEdit& continuationIndentField() const { return *continuationIndent_; }
    QComboBox& setupsPopup() const { return *setups_; }
    QComboBox& directionPopup() const { return *direction_; }
    QPushButton& deleteSetupButton() const { return *deleteSetup_; }
    QTabWidget& formatTabs() const { return *tabs_; }
    void chooseStoredSetup(int index);
    void saveSetup();
    void deleteStoredSetup();
    void setDirection(bool rtl);
    void toggleOwnFormat(Slot slot);

    // ---- TQHooterViewOwner
    // The field's ruler follows its paragraph.
    void hooterViewAdjustUI(TQHooterView& field) override;
    TQTrackingRuler* trackingRulerForHooterView(TQHooterView& field) override;
    TQStyleEnvironment* styleEnvironmentForHooterView(TQHooterView&) override;
    void hooterViewTextDidChange(TQHooterView& field) override;

private:
    // The continuation fields' lengths, held in points, shown and read in the user's unit.
    static const TQMeasureUnitFormatter& continuationFormatter();
    struct FormatSlot {
        QCheckBox* enabled = nullptr;
        TQAutotitleFormatElementPopup* popup = nullptr;
        TQAutotitleFormatEditor* field = nullptr;
        TQAutotitleFormatPreview* preview = nullptr;
        TQMarginRulerView* ruler = nullptr;
    };
    TQMarginRulerView* rulerOfField(const TQHooterView& field) const;

    void buildInterface();
    QWidget* buildFormatTab(Slot slot);
    void adjustToSelectedItem(bool focus);
    void adjustFormatEditorsToSelectedTab(bool focus);
    void adjustFormatPreviews();
    void adjustSetupPopup();
    void adjustDirection();
    void forgetStoredSetup() { originalSetupLoaded_ = false, originalSetup_ = nullptr; }
    bool approveSetupName(const QString& name);
    void commitStartIndex();
    void commitIncrement();
    void commitContinuation();
    Ref<TQAutotitleFlow> selectedFlow(std::int64_t* level = nullptr, bool* structure = nullptr) const;
    bool hasOwnFormat(const TQAutotitleFlow& flow, Slot slot) const;

    const TQAutotitleSetupList& store_;
    bool rtl_ = false;
    bool adjusting_ = false;
    Ref<TQStyleEnvironment> originalEnvironment_;
    Ref<TQStyleEnvironment> currentEnvironment_;
    mutable Ref<TQAutotitleSetup> originalSetup_;
    mutable bool originalSetupLoaded_ = false;

    TQAutotitleSetupEditor* list_ = nullptr;
    QToolButton* addFlow_ = nullptr;
    QToolButton* deleteFlow_ = nullptr;
    QWidget* notation_ = nullptr;
    QCheckBox* askForTitle_ = nullptr;
    QCheckBox* includeInTOC_ = nullptr;
    QCheckBox* listSeparately_ = nullptr;
    QCheckBox* resetNumbering_ = nullptr;
    QLineEdit* startIndex_ = nullptr;
    QToolButton* startUp_ = nullptr;
    QToolButton* startDown_ = nullptr;
    QLineEdit* increment_ = nullptr;
    QToolButton* incrementUp_ = nullptr;
    QToolButton* incrementDown_ = nullptr;
    QWidget* insertBefore_ = nullptr;
    QLabel* continuationIndentCaption_ = nullptr;
    QLineEdit* continuationIndent_ = nullptr;
    QLabel* continuationMarginCaption_ = nullptr;
    QLineEdit* continuationMargin_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::array<FormatSlot, SlotCount> slots_{};
    QComboBox* direction_ = nullptr;
    QCheckBox* autoIndent_ = nullptr;
    QComboBox* setups_ = nullptr;
    QPushButton* saveSetup_ = nullptr;
    QPushButton* deleteSetup_ = nullptr;

    NamePrompt namePrompt_;
    std::function<bool(const QString&)> replaceQuestion_;
    std::function<void(const QString&, const QString&)> alert_;
};

}  // namespace kavrit
