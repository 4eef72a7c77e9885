#pragma once
// Editing an index mark in the text: its record (an embedded record picker, the mark's record
// selected), mark type, scope with its paragraph count (only for the paragraph scope, at least 1;
// any other scope counts 0), prefix and suffix. Closing the popover (Return, a click outside)
// completes with the mark made from the controls and apply YES, keeping the mark's unique
// identification; Delete completes with no mark and apply YES; abort (the document scrolled)
// and a close while the picker has no record picked (its filter hid every row) complete with no
// mark and apply NO, changing nothing. It completes once. Main thread only.

#include "app/index/TQIndexRecordPicker.h"

#include "model/content/TQIndexMark.h"
#include "model/content/TQSoup.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kavrit {

class TQPopover;

class TQEditIndexMarkPopover final : public QObject, private TQIndexRecordPickerControllerOwner {
    Q_OBJECT
public:
    TQEditIndexMarkPopover();
    ~TQEditIndexMarkPopover() override;

    void setSoup(Ref<TQSoup> soup) { soup_ = std::move(soup); }
    void setDocumentIndexes(TQIndexList indexes) { documentIndexes_ = std::move(indexes); }
    void setIndexMark(Ref<const TQIndexMark> mark) { indexMark_ = std::move(mark); }
    // Only the first call shows.
    void showInParent(QWidget* parentView, const QRectF& rectInParent);

    void adjustToMark(const TQIndexMark& mark);
    // None while no record is picked.
    Ref<const TQIndexMark> markFromUI() const;
    void adjustScopeSizeFieldsToValue(std::int64_t value);
    void adjustScopeSizeFieldsToScopeType();
    // The scope popup's choice: the paragraph scope keeps a count of 1 or more, else makes it 1;
    // every other scope counts 0.
    void markScopeChosen();
    // A typed or stepped count below 1 becomes 1.
    void scopeCountChanged(std::int64_t value);
    void deleteAction();
    // Closes without change.
    void abort();

    QWidget* view();
    TQIndexRecordPickerController* picker() { return view() ? picker_ : nullptr; }
    QComboBox* markTypePopup() { return view() ? typePopup_ : nullptr; }
    QComboBox* markScopePopup() { return view() ? scopePopup_ : nullptr; }
    QSpinBox* scopeParagraphCountField() { return view() ? countField_ : nullptr; }
    QLineEdit* prefixField() { return view() ? prefixField_ : nullptr; }
    QLineEdit* suffixField() { return view() ? suffixField_ : nullptr; }
    QPushButton* deleteButton() { return view() ? deleteButton_ : nullptr; }
    TQPopover* popover() const { return popover_.get(); }

signals:
    // Once, the mark to write (none removes it) and whether to write at all.
    void completed(Ref<const TQIndexMark> mark, bool apply);

private:
    void complete(Ref<const TQIndexMark> mark, bool apply);
    void adjustForIndexRecordPicker(TQIndexRecordPickerController&) override {}
    void pickingComplete(TQIndexRecordPickerController&) override {}

    Ref<TQSoup> soup_;
    TQIndexList documentIndexes_;
    Ref<const TQIndexMark> indexMark_;
    bool completed_ = false;
    QPointer<QWidget> view_;
    TQIndexRecordPickerController* picker_ = nullptr;
    QComboBox* typePopup_ = nullptr;
    QComboBox* scopePopup_ = nullptr;
    QSpinBox* countField_ = nullptr;
    QLineEdit* prefixField_ = nullptr;
    QLineEdit* suffixField_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    std::unique_ptr<TQPopover> popover_;
    bool adjusting_ = false;
};

}  // namespace kavrit
