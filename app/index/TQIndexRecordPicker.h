#pragma once
// Choosing one record of one of the document's indexes: a popup of the indexes, a text filter, a
// tag and a marker filter over the filtered record tree, all driven by the picker's own record
// browser (which follows no undo). A source record stays visible, drawn grey, and can never be
// selected (a record cannot point to itself); a target record is selected when the picker loads,
// in whichever index holds it, the filters cleared. The picker popover shows one picker with a
// Choose button and completes once: YES by Choose or a double click, NO when dismissed. Main thread
// only.

#include "index/TQIndexRecordBrowserController.h"

#include "app/lists/TQFilterButtons.h"
#include "app/lists/TQNewTableView.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kavrit {

class TQPopover;
class TQIndexRecordPickerController;

class TQIndexRecordPickerControllerOwner {
public:
    virtual ~TQIndexRecordPickerControllerOwner() = default;
    // The rows, the selection or the index list changed; the owner reads the picked record again.
    virtual void adjustForIndexRecordPicker(TQIndexRecordPickerController&) = 0;
    // A record was double-clicked.
    virtual void pickingComplete(TQIndexRecordPickerController&) = 0;
};

class TQIndexRecordPickerController final : public QWidget,
                                            private TQNewTableViewDataSource,
                                            private TQIndexRecordBrowserControllerOwner,
                                            private TQTagFilterOwner {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 21;

    explicit TQIndexRecordPickerController(QWidget* parent = nullptr);
    ~TQIndexRecordPickerController() override;

    void setOwner(TQIndexRecordPickerControllerOwner* owner) { owner_ = owner; }
    void setSourceRecord(Ref<const TQIndexRecord> record) { sourceRecord_ = std::move(record); }
    void setTargetRecord(Ref<const TQIndexRecord> record) { targetRecord_ = std::move(record); }
    // The index preferred, searched first.
    void setDocumentIndex(Ref<const TQIndex> index) { documentIndex_ = std::move(index); }
    // None (as opposed to an empty list) disables the controls.
    void setDocumentIndexes(std::optional<TQIndexList> indexes) { documentIndexes_ = std::move(indexes); }
    // Hands the browser the indexes, shows the preferred one (or the first) and selects the target.
    void reload();
    void selectRecordWithID(const QString& soupKey);

    Ref<const TQIndexRecord> pickedIndexRecord() const;
    const Ref<const TQIndex>& pickedDocumentIndex() const { return browser_.currentDocumentIndex(); }

    TQIndexRecordBrowserController& browser() { return browser_; }
    QComboBox* documentIndexesPopup() const { return indexesPopup_; }
    QLineEdit* textFilterField() const { return textFilterField_; }
    TQTagFilter* tagFilter() const { return tagFilter_; }
    TQMarkerFilter* markerFilter() const { return markerFilter_; }
    TQNewTableView* recordsTable() const { return table_; }

private:
    void setControlsEnabled(bool enabled);
    void setupDocumentIndexesPopup();
    void adjustDocumentIndexesPopup();
    void tellOwner();
    void showBrowserSelection();
    void showCurrentIndex();

    // ---- Table
    std::size_t rowCount(TQNewTableView&) override;
    double rowHeight(std::size_t, TQNewTableView&) override { return kRowHeight; }
    TQNewTableViewCellView* cellViewForRow(std::size_t row, TQNewTableView&) override;
    QString displayTextForRow(std::size_t row, TQNewTableView&) override;
    std::size_t indentLevelForRow(std::size_t row, TQNewTableView&) override;
    TQIndexSet filterNewSelection(TQIndexSet selection, TQNewTableView&) override;
    void selectionChanged(TQNewTableView&, const TQIndexSet& from, const TQIndexSet& to) override;
    void doubleClickRow(std::size_t row, const TQTableMouseEvent& event, TQNewTableView&) override;

    // ---- Browser
    void refreshDocumentIndexDisplay(TQIndexRecordBrowserController&) override {}
    void refreshRecordDisplay(TQIndexRecordBrowserController&) override;
    void reloadDocumentIndexDisplay(TQIndexRecordBrowserController&) override;
    void reloadRecordDisplay(TQIndexRecordBrowserController&) override;
    void reloadFilterDisplay(TQIndexRecordBrowserController&) override;
    void reloadExpandedItem(TQIndexRecordBrowserController&) override {}
    void reloadTagRepertoireDisplay(TQIndexRecordBrowserController&) override;
    UndoManager* undoManager() override { return nullptr; }

    // ---- Tag filter
    Ref<const TQTagSet> tagRepertoireForTagFilter(TQTagFilter&) override { return browser_.tagRepertoire(); }
    void tagFilterChanged(TQTagFilter& filter) override;

    TQIndexRecordPickerControllerOwner* owner_ = nullptr;
    Ref<const TQIndexRecord> sourceRecord_;
    Ref<const TQIndexRecord> targetRecord_;
    Ref<const TQIndex> documentIndex_;
    std::optional<TQIndexList> documentIndexes_;
    QComboBox* indexesPopup_ = nullptr;
    QLineEdit* textFilterField_ = nullptr;
    TQTagFilter* tagFilter_ = nullptr;
    TQMarkerFilter* markerFilter_ = nullptr;
    TQNewTableView* table_ = nullptr;
    int adjusting_ = 0;  // the controls being shown from the browser
    TQIndexRecordBrowserController browser_{*this};
};

class TQIndexRecordPickerPopover final : public QObject, private TQIndexRecordPickerControllerOwner {
    Q_OBJECT
public:
    TQIndexRecordPickerPopover();
    ~TQIndexRecordPickerPopover() override;

    // Nothing while the popover exists.
    void showForView(QWidget* anchor, const TQIndexList& indexes, Ref<const TQIndex> index,
                     Ref<const TQIndexRecord> target, Ref<const TQIndexRecord> source);
    Ref<const TQIndexRecord> pickedIndexRecord() const { return picker_->pickedIndexRecord(); }
    const Ref<const TQIndex>& pickedDocumentIndex() const { return picker_->pickedDocumentIndex(); }

    QWidget* view();
    TQIndexRecordPickerController* picker() { return view() ? picker_ : nullptr; }
    QPushButton* chooseButton() { return view() ? chooseButton_ : nullptr; }
    TQPopover* popover() const { return popover_.get(); }
    void dismiss();

signals:
    // YES when a record was chosen, NO when the popover was dismissed; told once.
    void completed(bool chosen);

private:
    void complete(bool chosen);
    void adjustForIndexRecordPicker(TQIndexRecordPickerController&) override;
    void pickingComplete(TQIndexRecordPickerController&) override { complete(true); }

    QPointer<QWidget> view_;
    TQIndexRecordPickerController* picker_ = nullptr;
    QPushButton* chooseButton_ = nullptr;
    std::unique_ptr<TQPopover> popover_;
    bool completed_ = false;
};

}  // namespace kavrit
