#pragma once
// The small popovers of an index record, each shown once in a TQPopover and completing once:
// - the sort string popover: the record's name or a custom sort string (starting from the name);
//   Set answers the chosen string, a dismissal none. An empty custom string cannot be set.
// - the generic reference popover: the free text of a "see" or "see also" reference, one line of
//   model text; Set (enabled while the text holds more than the end-of-text character) answers
//   YES, a dismissal NO.
// - the manual locators popover: the typed locators of a record, each a mark type and a text;
//   added locators are regular and empty with their text edited at once; a row is dragged to a
//   new place within this popover only (its drag carries the popover's token and the row). Any
//   close commits.
// Main thread only.

#include "app/views/TQHooterViewOwner.h"

#include "model/content/TQIndexRecord.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kavrit {

class TQPopover;

class TQIndexRecordSortStringEditController final : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(std::optional<QString> sortString)>;

    TQIndexRecordSortStringEditController();
    ~TQIndexRecordSortStringEditController() override;

    // The name as plain text; the sort string, none when the name is used.
    void showForView(QWidget* anchor, const QString& originalString, std::optional<QString> overrideString,
                     Completion completion);
    const std::optional<QString>& overrideString() const { return overrideString_; }
    void useRecordName();
    void useCustom();
    void customTextChanged(const QString& text);
    void set();

    QWidget* view();
    QRadioButton* useRecordNameRadio() { return view() ? nameRadio_ : nullptr; }
    QRadioButton* useCustomRadio() { return view() ? customRadio_ : nullptr; }
    QLineEdit* customNameField() { return view() ? customField_ : nullptr; }
    QPushButton* setButton() { return view() ? setButton_ : nullptr; }
    TQPopover* popover() const { return popover_.get(); }

private:
    void adjust();
    void adjustSetButton();
    void complete(std::optional<QString> result);

    QString originalString_;
    std::optional<QString> overrideString_;
    Completion completion_;
    QPointer<QWidget> view_;
    QRadioButton* nameRadio_ = nullptr;
    QRadioButton* customRadio_ = nullptr;
    QLineEdit* customField_ = nullptr;
    QPushButton* setButton_ = nullptr;
    std::unique_ptr<TQPopover> popover_;
};

class TQGenericIndexRecordReferenceEditPopover final : public QObject, public TQHooterViewOwner {
    Q_OBJECT
public:
    TQGenericIndexRecordReferenceEditPopover();
    ~TQGenericIndexRecordReferenceEditPopover() override;

    // Model text ending in the end-of-text character.
    const Ref<const AttributedString>& genericText() const { return genericText_; }
    void setGenericText(Ref<const AttributedString> text);
    void showForView(QWidget* anchor);
    void set();

    QWidget* view();
    TQHooterView* textField();
    QPushButton* setButton() { return view() ? setButton_ : nullptr; }
    TQPopover* popover() const { return popover_.get(); }

    // ---- The text field's owner
    void hooterViewAdjustUI(TQHooterView&) override {}
    TQStyleEnvironment* styleEnvironmentForHooterView(TQHooterView&) override { return nullptr; }
    void hooterViewTextDidChange(TQHooterView& field) override;

signals:
    // Once: YES for Set, NO when dismissed.
    void completed(bool set);

private:
    void adjustButton();
    void complete(bool set);

    Ref<const AttributedString> genericText_;
    bool completed_ = false;
    QPointer<QWidget> view_;
    // Inside the view, which the popover window may delete first.
    QPointer<TQHooterView> textField_;
    QPushButton* setButton_ = nullptr;
    std::unique_ptr<TQPopover> popover_;
};

inline const QString TQManualLocatorDragType = QStringLiteral("application/x-kavrit-manual-locator");

class TQManualLocatorsPopover final : public QObject {
    Q_OBJECT
public:
    TQManualLocatorsPopover();
    ~TQManualLocatorsPopover() override;

    const TQIndexManualLocatorList& locators() const { return locators_; }
    void setLocators(TQIndexManualLocatorList locators);
    void showForView(QWidget* anchor);

    // A regular locator with empty text, its text edited at once.
    void addLocator();
    void deleteSelectedLocator();
    // The row taken out of from and put before the row to (to counts the rows before the move);
    // nothing when to is from or from + 1, or either is out of range.
    bool moveLocator(std::size_t from, std::size_t to);
    // The drag data of one row, and the row of drag data this popover made; none for other data.
    std::unique_ptr<QMimeData> dragDataForRow(std::size_t row) const;
    std::optional<std::size_t> draggedRow(const QMimeData& data) const;

    QWidget* view();
    QTableWidget* locatorsTable() { return view() ? table_ : nullptr; }
    QPushButton* deleteLocatorButton() { return view() ? deleteButton_ : nullptr; }
    TQPopover* popover() const { return popover_.get(); }

signals:
    // Once, when it closes: closing commits.
    void completed();

private:
    void reload();
    void adjustButtons();
    void cellEdited(int row, int column);

    TQIndexManualLocatorList locators_;
    bool completed_ = false;
    QString token_;
    QPointer<QWidget> view_;
    QTableWidget* table_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    std::unique_ptr<TQPopover> popover_;
    int reloading_ = 0;
};

}  // namespace kavrit
