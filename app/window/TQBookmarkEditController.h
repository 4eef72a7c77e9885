#pragma once
// The editors of a bookmark: the controller reads a bookmark into its fields and builds a changed
// one from them, keeping target identifiers unique in the document (an identifier another target
// bears is refused: the bookmark keeps its old one and the refusal is remembered for the alert);
// the popover shows it beside the bookmark in the text and completes exactly once, however it
// closes (Delete leaves no bookmark). The tags are typed in a tag field (Return there, when it turns
// no typed word into a tag, writes like Return in the other fields); the marker is picked in a
// marker selector, starting from the one the bookmark was opened with. Main thread only.

#include "app/views/TQHooterViewOwner.h"
#include "app/window/TQGraphicObjectEditPopover.h"

#include "model/content/TQBookmark.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kavrit {

class TQKavritDocumentHost;
class TQMarkerSelectorView;
class TQMarkerType;
class TQTagSetEditor;

class TQBookmarkEditController : public QObject, public TQHooterViewOwner {
    Q_OBJECT
public:
    TQBookmarkEditController();
    ~TQBookmarkEditController() override;

    // The modal warning after a refused identifier: "Target ID already Used".
    static void showUniquenessWarningAlert(TQKavritDocumentHost& host, const QString& targetID);

    const Ref<const TQBookmark>& bookmark() const { return bookmark_; }
    void setBookmark(Ref<const TQBookmark> bookmark) { bookmark_ = std::move(bookmark); }
    const TQMarkerType* marker() const { return marker_; }
    void setMarker(const TQMarkerType* marker);
    void setXrefVerifier(TQTargetIDVerifier verifier) { verifier_ = std::move(verifier); }
    bool targetIDNotUniqueFlag() const { return targetIDNotUniqueFlag_; }
    const QString& offendingTargetID() const { return offendingTargetID_; }
    // Beeps (the default: the application's beep).

    QLineEdit* xRefTargetID() const { return xRefTargetID_; }
    QLabel* xRefTargetIDUsedWarning() const { return usedWarning_; }
    QLineEdit* commentField() const { return commentField_; }
    TQTagSetEditor* tagsField() const { return tagsField_; }
    TQMarkerSelectorView* markerSelector() const { return markerSelector_; }

    void readBookmark();
    virtual void writeBookmark();
    void assignVirtualTarget(const QString& targetID);

    // ---- The tag field's owner
    void hooterViewAdjustUI(TQHooterView&) override {}
    TQStyleEnvironment* styleEnvironmentForHooterView(TQHooterView&) override { return nullptr; }
    void hooterViewTextDidChange(TQHooterView&) override;
    // Writes when the field's tags differ from the bookmark's.
    void hooterViewDidLoseFocus(TQHooterView&) override;
    bool hooterViewDoCommandBySelector(TQHooterView&, TQCommandId command) override;

signals:
    // Writing the bookmark changed its tags.
    void tagsModified();

protected:
    // The fields in a grid of the view.
    void buildFields(QWidget* view);
    // Return in the identifier field commits it; an identifier in use also beeps, selects and
    // warns.
    void identifierReturn();

private:
    Ref<const TQBookmark> bookmark_;
    const TQMarkerType* marker_ = nullptr;
    TQTargetIDVerifier verifier_;
    bool targetIDNotUniqueFlag_ = false;
    QString offendingTargetID_;
    QLineEdit* xRefTargetID_ = nullptr;
    QLabel* usedWarning_ = nullptr;
    QLineEdit* commentField_ = nullptr;
    TQTagSetEditor* tagsField_ = nullptr;
    TQMarkerSelectorView* markerSelector_ = nullptr;
};

class TQBookmarkEditPopover final : public TQBookmarkEditController {
    Q_OBJECT
public:
    TQBookmarkEditPopover();
    ~TQBookmarkEditPopover() override;

    QWidget* view();
    QPushButton* deleteButton() { return view() ? deleteButton_ : nullptr; }
    // Delete was pressed: the bookmark is to go.
    bool doDelete() const { return doDelete_; }

    // Only the first call shows.
    void showInParent(QWidget* parentView, const QRectF& rectInParent);
    void abort();
    void deleteAction();
    TQPopover* popover() const { return popover_.get(); }

signals:
    // Once when the popover closes.
    void completed(TQBookmarkEditPopover& popover);

private:
    QPointer<QWidget> view_;
    QPushButton* deleteButton_ = nullptr;
    std::unique_ptr<TQPopover> popover_;
    bool doDelete_ = false;
};

}  // namespace kavrit
