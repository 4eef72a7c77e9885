#pragma once
// The sort dialog: edits the options of a sort (order, unit, method and language, secondary items
// under a prefix, leading words and a bracketed lead to ignore) and hands them back when Sort ends
// it. A table selection offers the table units only; text offers the text units. Every control
// changes a copy of the options and refreshes what depends on it. Main thread only.

#include "editing/TQSorting.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace kavrit {

class TQSortingDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TQSortingDialog(QWidget* parent = nullptr);

    // Application-modal; the edited options, or none when cancelled.
    static std::optional<TQSortingOptions> runDialog(const TQSortingOptions& options, bool forTable, QWidget* parent);

    // Takes the options, the unit brought into line with the selection (a table's unit other than
    // columns becomes rows; text's table unit becomes paragraphs), and refreshes every control.
    void beginEditing(const TQSortingOptions& options, bool forTable);
    const TQSortingOptions& options() const { return options_; }
    // The options once Sort ended the dialog, else none.
    std::optional<TQSortingOptions> result() const;
    // The preferred languages the language popup offers, in order.
    static QStringList languageList();
    // The pictures the order buttons show: the chosen order's highlighted one.
    const QString& ascendingImageName() const { return ascendingImage_; }
    const QString& descendingImageName() const { return descendingImage_; }

private:
    void adjust();
    void adjustSortDirection();
    void adjustSortDelimiterPopup();
    void adjustSortDelimiterField();
    void adjustLanguagePopup();
    void adjustSecondarySortItems();
    void adjustSortIgnoring();

    void setUnit(int index);
    void commitDelimiterField();
    void setMethod(int row);
    void setSecondaryPrefixItem(int index);
    void commitSecondaryPrefixField();
    void addIgnoreEntry();
    void deleteIgnoreEntry();
    void toggleEnclosure();
    void ignoreEntryEdited(int row, const QString& text);
    void sortClicked();

    TQSortingOptions options_;
    bool forTable_ = false;
    bool finishedOK_ = false;
    bool adjusting_ = false;

    QToolButton* ascending_ = nullptr;
    QToolButton* descending_ = nullptr;
    QString ascendingImage_;
    QString descendingImage_;
    QComboBox* unitPopup_ = nullptr;
    QLineEdit* delimiterField_ = nullptr;
    QButtonGroup* method_ = nullptr;
    QComboBox* languagePopup_ = nullptr;
    QCheckBox* secondaryCheckbox_ = nullptr;
    QComboBox* prefixPopup_ = nullptr;
    QLineEdit* prefixField_ = nullptr;
    QCheckBox* ignoreCheckbox_ = nullptr;
    QListWidget* ignoreList_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QCheckBox* alsoIgnoreCheckbox_ = nullptr;
    QComboBox* alsoIgnorePopup_ = nullptr;
    QCheckBox* removeEnclosingCheckbox_ = nullptr;
    QPushButton* sortButton_ = nullptr;
};

}  // namespace kavrit
