#pragma once
// Editing one index record in place, as the expanded row of an index list: its icon and name, the
// sort string (through the sort string popover; a string equal to the name clears it), whether it
// is left out of the index, its comment, marker and tags, whether it is an alias of another record
// (picked in the record picker popover, never the record itself) and its "see" and "see also"
// references (direct ones picked, generic ones typed in the generic reference popover), each
// listed with edit and delete buttons. Every change goes straight into the record, whose setters
// make it undoable and store only what differs, so a flush without edits records nothing. At most
// one popover of each kind is open. Main thread only.

#include "app/index/TQIndexRecordPicker.h"
#include "app/index/TQIndexRecordPopovers.h"

#include "app/lists/TQNewTableView.h"
#include "app/views/TQHooterViewOwner.h"

#include "model/content/TQSoup.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kavrit {

class TQIndexRecordEditController;
class TQIndexRecordView;
class TQMarkerSelectorView;
class TQTagSetEditor;

class TQIndexRecordEditControllerOwner {
public:
    virtual ~TQIndexRecordEditControllerOwner() = default;
    // Where direct references are looked up.
    virtual Ref<TQSoup> soupForRecordEditController(TQIndexRecordEditController&) = 0;
    virtual TQIndexList documentIndexesForRecordEditController(TQIndexRecordEditController&) = 0;
    virtual Ref<const TQIndex> currentDocumentIndexForRecordEditController(TQIndexRecordEditController&) = 0;
    // The user asked to collapse the row.
    virtual void recordEditCellControllerCollapse(TQIndexRecordEditController&) = 0;
};

// One cross reference in the editor's list: the kind's mark, the name or text, edit and delete.
class TQIndexRecordReferenceTableCell final : public QWidget {
    Q_OBJECT
public:
    explicit TQIndexRecordReferenceTableCell(QWidget* parent = nullptr);
    void setString(const QString& string);
    void setIsGeneric(bool generic);
    std::size_t referenceIndex() const { return referenceIndex_; }
    void setReferenceIndex(std::size_t index) { referenceIndex_ = index; }
    QLabel* nameField() const { return nameField_; }
    QPushButton* editButton() const { return editButton_; }
    QPushButton* deleteButton() const { return deleteButton_; }

private:
    void adjust();
    std::size_t referenceIndex_ = 0;
    bool generic_ = false;
    QLabel* typeIndicator_ = nullptr;
    QLabel* nameField_ = nullptr;
    QPushButton* editButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
};

class TQIndexRecordEditController final : public QObject, public TQHooterViewOwner, private TQNewTableViewDataSource {
    Q_OBJECT
public:
    static constexpr double kEditorContentHeight = 398;
    static constexpr double kReferenceRowHeight = 22;

    TQIndexRecordEditController(TQIndexRecordEditControllerOwner& owner, Ref<const TQIndexRecord> record);
    ~TQIndexRecordEditController() override;

    // The expanded row's height, whatever the record and width.
    static double rowHeightForIndexRecord();
    const Ref<const TQIndexRecord>& indexRecord() const { return record_; }
    // Made with its fields on first use.
    TQNewTableViewCellView* cellView();
    void editName();
    // Writes the fields into the record.
    void flushEditing();
    void adjustToRecord();
    void triggerCollapse() { owner_.recordEditCellControllerCollapse(*this); }

    // The picked record (never the edited one) goes to the block; a dismissal calls nothing.
    void pickRecordWithOriginalRecord(Ref<const TQIndexRecord> start, QWidget* sourceView,
                                      std::function<void(Ref<const TQIndexRecord>)> completion);
    // The text set goes to the block; a dismissal calls nothing.
    void editGenericReference(Ref<const AttributedString> text, QWidget* sourceView,
                              std::function<void(Ref<const AttributedString>)> completion);
    void setAliasTarget(const TQIndexRecord* target);
    void addReference(Ref<const TQIndexRecordCrossReference> reference);
    void replaceReference(Ref<const TQIndexRecordCrossReference> reference, std::size_t at);
    void deleteReference(std::size_t at);

    // ---- Actions
    void sortStringAction();
    void excludeAction();
    void markerAction();
    void aliasCheckboxAction();
    void aliasNameAction();
    void addDirectReferenceAction();
    void addGenericReferenceAction();
    void editReferenceAction(std::size_t at, QWidget* button);

    // ---- Fields
    TQIndexRecordView* indexRecordView() { return cellView() ? recordView_ : nullptr; }
    TQHooterView* nameField() { return cellView() ? nameField_ : nullptr; }
    QPushButton* sortStringButton() { return cellView() ? sortStringButton_ : nullptr; }
    QCheckBox* excludeCheckbox() { return cellView() ? excludeCheckbox_ : nullptr; }
    QLineEdit* commentField() { return cellView() ? commentField_ : nullptr; }
    TQMarkerSelectorView* markerSelector() { return cellView() ? markerSelector_ : nullptr; }
    TQTagSetEditor* tagsField() { return cellView() ? tagsField_ : nullptr; }
    QCheckBox* aliasCheckbox() { return cellView() ? aliasCheckbox_ : nullptr; }
    QPushButton* aliasNameButton() { return cellView() ? aliasNameButton_ : nullptr; }
    TQNewTableView* referencesTable() { return cellView() ? referencesTable_ : nullptr; }
    QPushButton* addReferenceButton() { return cellView() ? addButton_ : nullptr; }
    TQIndexRecordSortStringEditController* sortStringPopover() const { return sortStringPopover_.get(); }
    TQIndexRecordPickerPopover* pickerPopover() const { return pickerPopover_.get(); }
    TQGenericIndexRecordReferenceEditPopover* genericPopover() const { return genericPopover_.get(); }

    // ---- The name and tag fields' owner
    void hooterViewAdjustUI(TQHooterView&) override {}
    TQStyleEnvironment* styleEnvironmentForHooterView(TQHooterView&) override { return nullptr; }
    void hooterViewTextDidChange(TQHooterView& field) override;
    void hooterViewDidLoseFocus(TQHooterView& field) override;
    bool hooterViewDoCommandBySelector(TQHooterView& field, TQCommandId command) override;

private:
    void build();
    void adjustIcon();
    void reloadReferences();
    void setReferences(const std::function<void(TQIndexRecordCrossReferenceList&)>& change);
    // Released on the next turn: the popover may be running its own completion.
    template <class P>
    static void release(std::unique_ptr<P>& popover);

    // ---- References table
    std::size_t rowCount(TQNewTableView&) override;
    double rowHeight(std::size_t, TQNewTableView&) override { return kReferenceRowHeight; }
    TQNewTableViewCellView* cellViewForRow(std::size_t row, TQNewTableView&) override;
    QString displayTextForRow(std::size_t row, TQNewTableView&) override;
    // The text a reference row shows: its generic text, or the name of the record it names.
    QString referenceText(const TQIndexRecordCrossReference& reference);
    std::size_t indentLevelForRow(std::size_t, TQNewTableView&) override { return 0; }
    TQIndexSet filterNewSelection(TQIndexSet, TQNewTableView&) override { return {}; }

    TQIndexRecordEditControllerOwner& owner_;
    Ref<const TQIndexRecord> record_;
    QPointer<TQNewTableViewCellView> cellView_;
    TQIndexRecordView* recordView_ = nullptr;
    QWidget* editorView_ = nullptr;
    TQHooterView* nameField_ = nullptr;
    QPushButton* sortStringButton_ = nullptr;
    QCheckBox* excludeCheckbox_ = nullptr;
    QLineEdit* commentField_ = nullptr;
    TQMarkerSelectorView* markerSelector_ = nullptr;
    TQTagSetEditor* tagsField_ = nullptr;
    QCheckBox* aliasCheckbox_ = nullptr;
    QPushButton* aliasNameButton_ = nullptr;
    TQNewTableView* referencesTable_ = nullptr;
    QPushButton* addButton_ = nullptr;
    int blockAdjusting_ = 0;
    std::unique_ptr<TQIndexRecordSortStringEditController> sortStringPopover_;
    std::unique_ptr<TQIndexRecordPickerPopover> pickerPopover_;
    std::unique_ptr<TQGenericIndexRecordReferenceEditPopover> genericPopover_;
};

}  // namespace kavrit
