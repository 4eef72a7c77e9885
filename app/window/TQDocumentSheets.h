#pragma once
// The two sheets that edit the document as a whole:
// - the style replace sheet lists the character and the paragraph attribute combinations of the
//   text; a style (with its variation, or direction) chosen for the selected rows of a side
//   becomes their replacement, "Don't Replace" clears it; rows still without one are bold; OK is
//   enabled while some row of either side has a replacement;
// - the document setup sheet edits the binding direction, the screen background colour, the 20
//   document variables (labelled from the "CustomVariableNames" default; only values are
//   editable), keywords, category and comments. Save sets setupSaved.
// Both are window-modal QDialogs kept by the document's commands. Main thread only.

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "platform/foundation/Object.h"
#include "platform/foundation/UserDefaults.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kavrit {

class TQAttributeReplaceItemArray;
class TQColorValue;
class TQKavritDocumentInfo;
class TQKavritDocumentSetup;
class TQStyleSet;

inline const QString kTQCustomVariableNamesDefault = QStringLiteral("CustomVariableNames");

class TQAttributeReplaceSheet final : public QDialog {
    Q_OBJECT
public:
    enum class Side { character, paragraph };

    explicit TQAttributeReplaceSheet(QWidget* parent = nullptr);
    ~TQAttributeReplaceSheet() override;

    // Null clears them. OK starts disabled.
    void setCombinations(Ref<TQAttributeReplaceItemArray> characterCombinations,
                         Ref<TQAttributeReplaceItemArray> paragraphCombinations, Ref<const TQStyleSet> styleSet);
    const Ref<TQAttributeReplaceItemArray>& characterCombinations() const { return sides_[0].items; }
    const Ref<TQAttributeReplaceItemArray>& paragraphCombinations() const { return sides_[1].items; }
    // The side's controls follow its selected rows.
    void adjust(Side side);
    // The style popup's choice given to the side's selected rows.
    void chooseReplacement(Side side);
    QListWidget& list(Side side) const { return *sides_[int(side)].list; }
    QComboBox& stylePopup(Side side) const { return *sides_[int(side)].stylePopup; }
    QComboBox& secondPopup(Side side) const { return *sides_[int(side)].secondPopup; }
    QString title(Side side) const;
    QPushButton& okButton() const { return *ok_; }

private:
    struct Controls {
        QListWidget* list = nullptr;
        QLabel* title = nullptr;
        QPlainTextEdit* combinationDescription = nullptr;
        QPlainTextEdit* styleDescription = nullptr;
        QComboBox* stylePopup = nullptr;
        QComboBox* secondPopup = nullptr;
        Ref<TQAttributeReplaceItemArray> items;
    };
    void reload(Side side);
    void fillStylePopup(Side side);
    Controls sides_[2];
    Ref<const TQStyleSet> styleSet_;
    QPushButton* ok_ = nullptr;
};

class TQDocumentSetupSheet final : public QDialog {
    Q_OBJECT
public:
    explicit TQDocumentSetupSheet(UserDefaults& defaults, QWidget* parent = nullptr);

    void setDocumentSetup(const TQKavritDocumentSetup& setup, const TQKavritDocumentInfo& info);
    // New objects of what the sheet shows (the paper size as received).
    Ref<TQKavritDocumentSetup> documentSetup() const;
    Ref<TQKavritDocumentInfo> documentInfo() const;
    bool setupSaved() const { return setupSaved_; }
    void setBackgroundColorOn(bool on);
    void setBackgroundColor(Ref<const TQColorValue> color);
    QTableWidget& variableList() const { return *variables_; }
    QCheckBox& backgroundColorCheckbox() const { return *backgroundOn_; }
    QPushButton& backgroundColorWell() const { return *backgroundWell_; }

    void accept() override;
    void reject() override;

private:
    void adjustBackgroundColor();

    UserDefaults& defaults_;
    QComboBox* direction_ = nullptr;
    QCheckBox* backgroundOn_ = nullptr;
    QPushButton* backgroundWell_ = nullptr;
    QTableWidget* variables_ = nullptr;
    QLineEdit* keywords_ = nullptr;
    QLineEdit* category_ = nullptr;
    QLineEdit* comments_ = nullptr;
    bool backgroundColorOn_ = false;
    Ref<const TQColorValue> backgroundColor_;
    double paperWidth_ = 0;
    double paperHeight_ = 0;
    bool setupSaved_ = false;
};

}  // namespace kavrit
