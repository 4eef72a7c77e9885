#pragma once
// The editors of one autotitle without the setup sheet: its title, cross-reference target ID
// (refused when another target bears it: the old ID stays and the refusal is remembered for the
// document's alert; Return there beeps and warns in place), a virtual target to take, its comment,
// tags and marker. Every write makes a new autotitle (the flow's regular format decides its model
// length). The popover shows it beside the autotitle in the text, with Delete, and completes once
// however it closes; the cell controller is the outline pane's open row of an autotitle, bound by
// bindAutotitleUIHooks. Main thread only.

#include "app/autotitleui/TQXRefTargetPreview.h"
#include "app/lists/TQTagSetEditor.h"
#include "app/story/TQOutlineItemView.h"
#include "app/story/TQOutlineOpenItemEditor.h"
#include "app/views/TQHooterViewOwner.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleFlow.h"

#include "maps/TQXRefMapConcrete.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kavrit {

class TQMarkerSelectorView;
class TQMarkerType;
class TQPopover;
class TQTagSetEditor;
class TQXRefMapConcrete;

class TQAutotitleEditController : public QObject, public TQHooterViewOwner {
    Q_OBJECT
public:
    TQAutotitleEditController();
    ~TQAutotitleEditController() override;

    const Ref<const TQAutotitle>& autotitle() const { return autotitle_; }
    void setAutotitle(Ref<const TQAutotitle> autotitle) { autotitle_ = std::move(autotitle); }
    const TQMarkerType* marker() const { return marker_; }
    void setMarker(const TQMarkerType* marker);
    // The flow whose regular format gives the model length; the map that checks target IDs and
    // fills the virtual-target popup.
    void setAutotitleFlow(Ref<const TQAutotitleFlow> flow) { flow_ = std::move(flow); }
    void setXRefMap(Ref<const TQXRefMapConcrete> map) { xrefMap_ = std::move(map); }
    void setRightToLeft(bool rtl) { rightToLeft_ = rtl; }
    bool targetIDNotUniqueFlag() const { return targetIDNotUniqueFlag_; }
    const QString& offendingTargetID() const { return offendingTargetID_; }

    TQHooterView* titleField() const;
    QLineEdit* xRefTargetID() const { return xRefTargetID_; }
    QLabel* xRefTargetIDUsedWarning() const { return usedWarning_; }
    TQAssignVirtualTargetPopup* assignVirtualTargetPopup() const { return virtualPopup_; }
    QLineEdit* commentField() const { return commentField_; }
    TQTagSetEditor* tagsField() const { return tagsField_.data(); }
    TQMarkerSelectorView* markerSelector() const { return markerSelector_; }

    void readAutotitle();
    virtual void writeAutotitle();
    // Return in the target field: written; an ID another target bears also beeps, selects and warns.
    void identifierReturn();
    void assignVirtualTarget(const QString& targetID);

    // ---- The title and tag fields' owner
    void hooterViewAdjustUI(TQHooterView&) override {}
    TQStyleEnvironment* styleEnvironmentForHooterView(TQHooterView&) override { return nullptr; }
    void hooterViewDidLoseFocus(TQHooterView&) override { writeAutotitle(); }
    bool hooterViewDoCommandBySelector(TQHooterView&, TQCommandId command) override;

signals:
    // Writing the autotitle changed its tags.
    void tagsModified();

protected:
    void buildFields(QWidget* view);

private:
    Ref<const TQAutotitle> autotitle_;
    Ref<const AttributedString> titleAsRead_;
    const TQMarkerType* marker_ = nullptr;
    Ref<const TQAutotitleFlow> flow_;
    Ref<const TQXRefMapConcrete> xrefMap_;
    bool rightToLeft_ = false;
    bool targetIDNotUniqueFlag_ = false;
    QString offendingTargetID_;
    // Guarded: the view holding the fields may go first.
    QPointer<TQHooterView> titleField_;
    QLineEdit* xRefTargetID_ = nullptr;
    QLabel* usedWarning_ = nullptr;
    TQAssignVirtualTargetPopup* virtualPopup_ = nullptr;
    QLineEdit* commentField_ = nullptr;
    QPointer<TQTagSetEditor> tagsField_;
    TQMarkerSelectorView* markerSelector_ = nullptr;
};

class TQAutotitleEditPopover final : public TQAutotitleEditController {
    Q_OBJECT
public:
    TQAutotitleEditPopover();
    ~TQAutotitleEditPopover() override;

    QWidget* view();
    QPushButton* deleteButton() { return view() ? deleteButton_ : nullptr; }
    bool doDelete() const { return doDelete_; }

    // Only the first call shows.
    void showInParent(QWidget* parentView, const QRectF& rectInParent);
    void abort();
    void deleteAction();

signals:
    // Once when the popover closes; a deleted autotitle leaves autotitle() null.
    void completed(TQAutotitleEditPopover& popover);

private:
    QPointer<QWidget> view_;
    QPushButton* deleteButton_ = nullptr;
    std::unique_ptr<TQPopover> popover_;
    bool doDelete_ = false;
};

class TQAutotitleEditCellController final : public TQAutotitleEditController, public TQOutlineOpenItemEditor {
    Q_OBJECT
public:
    explicit TQAutotitleEditCellController(const TQOutlineOpenItemContext& context);
    ~TQAutotitleEditCellController() override;

    // A content of 321 points with the collapse strip.
    static double cellRowHeight();

    TQNewTableViewCellView* cellView() override;
    TQOutlineItemView* outlineItemView() override { return itemView_; }
    double rowHeight() const override { return cellRowHeight(); }
    // The title field runs in the pane's direction.
    void setIsRTL(bool rtl) override;
    void write() override { writeAutotitle(); }
    Ref<const TQBookmark> bookmark() const override { return nullptr; }
    Ref<const TQAutotitle> autotitle() const override { return TQAutotitleEditController::autotitle(); }
    const TQMarkerType* marker() const override { return TQAutotitleEditController::marker(); }
    std::uint64_t uniqueID() const override { return uniqueID_; }

    // A write while one runs is ignored; a changed autotitle or marker is told to the owner.
    void writeAutotitle() override;

private:
    TQOutlineOpenItemEditorOwner& owner_;
    std::uint64_t uniqueID_;
    QPointer<TQNewTableViewCellView> cell_;
    QPointer<TQOutlineItemView> itemView_;
    int writeNesting_ = 0;
};

// Binds TQOutlineAutotitleEditorMakerHook. Before startUp(), on the main thread.
void bindAutotitleEditCellHooks();

}  // namespace kavrit
