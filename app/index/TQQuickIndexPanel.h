#pragma once
// The quick index panel: one floating tool window for the front document that shows the selected
// text (its first 64 characters or so, cut before a word), proposes the record that text was last
// marked with (or one named like it), and marks the selection, finds the next match of a find
// expression, marks and moves on, or marks every match at once, with the mark type and scope
// chosen in the panel. A small popover makes a new record from the selected text. The frame is
// kept per screen layout in the user default "quick-index-configuration" when the application
// quits. All model work is the client's (the document). Main thread only.

#include "app/index/TQIndexRecordPicker.h"

#include "app/findui/TQRegexEditor.h"

#include "model/content/TQIndexMark.h"

#include "platform/foundation/Value.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace kavrit {

class TQEnumPopup;
class TQKavritRegexField;
class TQPopover;
class TQRegex;
class TQStyleSet;
class UserDefaults;

inline const QString kTQQuickIndexConfigurationKey = QStringLiteral("quick-index-configuration");

// What the panel asks of the front document.
class TQQuickIndexPanelClient {
public:
    virtual ~TQQuickIndexPanelClient() = default;
    virtual QString selectionStringForQuickIndexPanel() = 0;
    // The record remembered for the text (any case), else one named like it; null for none.
    virtual Ref<const TQIndexRecord> matchingIndexRecordForString(const QString& string) = 0;
    virtual TQIndexList documentIndexesForQuickIndexPanel() = 0;
    virtual Ref<TQStyleSet> styleSetForQuickIndexPanel() = 0;
    // At the selection; a beep where the record marks the place already.
    virtual void insertIndexMarkForQuickIndexPanel(const TQIndexMark& mark) = 0;
    virtual void findRegexForQuickIndexPanel(const TQRegex& regex, std::uint16_t options) = 0;
    // Every match not yet marked for the mark's record.
    virtual void insertIndexMarkForAllOccurrencesForQuickIndexPanel(const TQIndexMark& mark, const TQRegex& regex,
                                                                    std::uint16_t options) = 0;
    virtual void associateStringWithIndexRecordForQuickIndexPanel(const QString& string, const QString& recordID) = 0;
    // Asks first when a record of the name exists; null when none was made.
    virtual Ref<const TQIndexRecord> createNewIndexRecordWithNameForQuickIndexPanel(const QString& name) = 0;
};

// The text the panel shows and remembers: a text of 65 characters or more cut before the word that
// holds character 64 (after it when that word starts the text), trimmed.
QString TQQuickIndexSelectionString(const QString& selection);

// The new-record popover: the name (the selected text proposed), Add, Add and Mark, Cancel.
class TQQuickIndexAddRecordPopover final : public QObject {
    Q_OBJECT
public:
    // completion gets the name (none when cancelled) and whether to mark at once.
    TQQuickIndexAddRecordPopover(const QString& recordName,
                                 std::function<void(std::optional<QString> name, bool mark)> completion);
    ~TQQuickIndexAddRecordPopover() override;
    void showForView(QWidget* anchor);
    void addRecord(bool mark);
    void cancel();
    QLineEdit* nameField() const { return name_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* addAndMarkButton() const { return addAndMark_; }

private:
    void adjustButtons();

    std::function<void(std::optional<QString>, bool)> completion_;
    // The popover's window takes the view.
    QPointer<QWidget> view_;
    std::unique_ptr<TQPopover> popover_;
    QLineEdit* name_;
    QPushButton* add_;
    QPushButton* addAndMark_;
    QPushButton* cancel_;
    bool finished_ = false;
};

class TQQuickIndexPanel final : public QWidget,
                                private TQIndexRecordPickerControllerOwner,
                                private TQRegexEditorDelegate {
    Q_OBJECT
public:
    static TQQuickIndexPanel& sharedPanel();
    // The shared panel once made; null before.
    static TQQuickIndexPanel* existingPanel();
    // Each test makes its own; the defaults are those the frame is kept in.
    explicit TQQuickIndexPanel(UserDefaults& defaults);
    ~TQQuickIndexPanel() override;

    // Shown in front, its frame that of the screen layout's entry or centred, then adjusted.
    void showPanel();
    // The frame under the screen layout's key; nothing when the panel was never shown.
    void saveConfiguration();

    void registerFrontClient(TQQuickIndexPanelClient* client);
    void resignFrontClient(TQQuickIndexPanelClient* client);
    void adjustForClient(TQQuickIndexPanelClient* client);
    TQQuickIndexPanelClient* frontClient() const { return client_; }
    // From the client, while shown.
    void adjust();

    std::uint16_t regexMatchOptions() const { return matchOptions_; }
    void setRegexMatchOptions(std::uint16_t options) { matchOptions_ = options; }
    void toggleMatchOption(std::uint16_t bit);
    // None without a picked record.
    Ref<const TQIndexMark> composeIndexMark() const;

    // ---- Commands
    void markButton();
    void nextButton();
    void markAndNextButton();
    void markAllButton();
    void addRecordButton();
    void markScopeChosen();
    void removeFindAttributes();

    // ---- Controls
    QLabel* selectedTextField() const { return selectedText_; }
    TQKavritRegexField* findField() const { return findField_; }
    QToolButton* findFieldOptions() const { return options_; }
    QPushButton* markAllButtonWidget() const { return markAll_; }
    QPushButton* nextButtonWidget() const { return next_; }
    QPushButton* markAndNextButtonWidget() const { return markAndNext_; }
    QPushButton* markButtonWidget() const { return mark_; }
    QPushButton* addRecordButtonWidget() const { return addRecord_; }
    TQIndexRecordPickerController* recordPicker() const { return picker_; }
    TQEnumPopup* markTypePopup() const { return type_; }
    TQEnumPopup* markScopePopup() const { return scope_; }
    QSpinBox* paragraphCount() const { return count_; }
    TQQuickIndexAddRecordPopover* addRecordPopover() const { return addRecordPopover_.get(); }

private:
    void adjustActionButtons();
    void adjustMarkPopups();
    // Empties the picker of what the last adjust showed.
    void forgetShownClient();
    void addRecordFinished(std::optional<QString> name, bool mark);
    bool hasExpression() const;

    // ---- Picker
    void adjustForIndexRecordPicker(TQIndexRecordPickerController&) override;
    void pickingComplete(TQIndexRecordPickerController&) override { markButton(); }
    // ---- Find field
    void regexEditorRegexChanged(TQRegexEditor&, const Ref<const TQRegexGroup>&) override { adjustActionButtons(); }
    void regexEditorAttributesChanged(TQRegexEditor&, bool) override { adjustActionButtons(); }

    UserDefaults& defaults_;
    TQQuickIndexPanelClient* client_ = nullptr;
    std::uint16_t matchOptions_ = 0;
    bool placed_ = false;
    QLabel* selectedText_;
    TQKavritRegexField* findField_;
    QToolButton* options_;
    QPushButton* markAll_;
    QPushButton* next_;
    QPushButton* markAndNext_;
    QPushButton* mark_;
    QPushButton* addRecord_;
    TQIndexRecordPickerController* picker_;
    TQEnumPopup* type_;
    TQEnumPopup* scope_;
    QSpinBox* count_;
    std::unique_ptr<TQQuickIndexAddRecordPopover> addRecordPopover_;
    // What the picker was last given; the client only compared, never called.
    TQQuickIndexPanelClient* shownClient_ = nullptr;
    QString shownSelection_;
    QString shownMatching_;
    std::optional<TQIndexList> shownIndexes_;
};

}  // namespace kavrit
