// The bookmark controller and its popover.

#include "app/window/TQBookmarkEditController.h"

#include "app/window/TQKavritDocumentHost.h"
#include "app/window/TQPopoverFields.h"
#include "app/window/WindowTr.h"

#include "app/lists/TQMarkerSelectorView.h"
#include "app/lists/TQTagSetEditor.h"

#include "base/TQValueTypes.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace kavrit {

TQBookmarkEditController::TQBookmarkEditController() = default;
TQBookmarkEditController::~TQBookmarkEditController() = default;

void TQBookmarkEditController::showUniquenessWarningAlert(TQKavritDocumentHost& host, const QString& targetID) {
    host.runAlert(
        {.style = TQAlert::Style::warning,
         .message = WindowTr::tr("Target ID already Used"),
         .informativeText =
             WindowTr::tr("The target ID \"%1\" is already used, reverted to previous target ID.").arg(targetID),
         .buttons = {WindowTr::tr("OK")}});
}

// Adds the field rows to the grid the view must already have. Qt counts one row in an empty grid,
// so there the target ID is in row 1, the warning in 2, the comment in 3, the tags in 4 and the
// marker in 5.
void TQBookmarkEditController::buildFields(QWidget* view) {
    auto* grid = static_cast<QGridLayout*>(view->layout());
    int row = grid->rowCount();
    grid->addWidget(new QLabel(WindowTr::tr("Target ID:"), view), row, 0);
    auto* identifier = new TQPopoverField(view);
    // The identifier goes through identifierReturn, which can show the warning; the comment field
    // writes directly.
    connect(identifier, &TQPopoverField::committed, this, [this] { identifierReturn(); });
    // textEdited comes from the user's typing and not from setText, so filling the field from the
    // bookmark leaves the warning alone.
    connect(identifier, &QLineEdit::textEdited, this, [this] { usedWarning_->hide(); });
    xRefTargetID_ = identifier;
    grid->addWidget(xRefTargetID_, row, 1);
    usedWarning_ = new QLabel(WindowTr::tr("Target ID already used"), view);
    usedWarning_->hide();
    grid->addWidget(usedWarning_, ++row, 1);
    grid->addWidget(new QLabel(WindowTr::tr("Comment:"), view), ++row, 0);
    auto* comment = new TQPopoverField(view);
    connect(comment, &TQPopoverField::committed, this, [this] { writeBookmark(); });
    connect(comment, &QLineEdit::textEdited, this, [this] { usedWarning_->hide(); });
    commentField_ = comment;
    grid->addWidget(commentField_, row, 1);
    grid->addWidget(new QLabel(WindowTr::tr("Tags:"), view), ++row, 0);
    tagsField_ = new TQTagSetEditor(view);
    tagsField_->setOwner(this);
    tagsField_->setUsesFixedFrame(true);
    tagsField_->setClearsBackground(true);
    tagsField_->setMinimumWidth(180);
    tagsField_->setFixedHeight(24);
    tagsField_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tagsField_->setAccessibleName(WindowTr::tr("Tags"));
    tagsField_->setEnabled(true);
    grid->addWidget(tagsField_, row, 1);
    grid->addWidget(new QLabel(WindowTr::tr("Marker:"), view), ++row, 0);
    markerSelector_ = new TQMarkerSelectorView(view);
    markerSelector_->setMinimumSize(markerSelector_->sizeHint());
    markerSelector_->setAccessibleName(WindowTr::tr("Marker"));
    markerSelector_->setMarker(marker_);
    connect(markerSelector_, &TQMarkerSelectorView::markerChosen, this,
            [this](const TQMarkerType* marker) { marker_ = marker; });
    grid->addWidget(markerSelector_, row, 1, Qt::AlignLeft);
}

void TQBookmarkEditController::setMarker(const TQMarkerType* marker) {
    marker_ = marker;
    if (markerSelector_) markerSelector_->setMarker(marker);
}

void TQBookmarkEditController::readBookmark() {
    // The fields are built together, so this one check stands for them all.
    if (!xRefTargetID_) return;
    xRefTargetID_->setText(bookmark_ ? bookmark_->xRefTargetID() : QString());
    xRefTargetID_->setEnabled(true);
    commentField_->setText(bookmark_ && bookmark_->comment() ? bookmark_->comment()->content() : QString());
    tagsField_->setTagSet(bookmark_ ? bookmark_->tags().get() : nullptr);
    markerSelector_->setMarker(marker_);
}

// Builds a new bookmark from the fields in place of the old one, which makes even empty fields
// give a bookmark where there was none. Does nothing before the fields exist.
void TQBookmarkEditController::writeBookmark() {
    if (!xRefTargetID_) return;
    QString identifier = xRefTargetID_->text();
    const QString current = bookmark_ ? bookmark_->xRefTargetID() : QString();
    // If the bookmark has "a" and the typed "b" belongs to another target, b is noted as the
    // offender and a is kept, while the comment and tags are still written. An empty identifier is
    // taken without a check.
    if (!identifier.isEmpty() && verifier_ && !verifier_(identifier, current)) {
        targetIDNotUniqueFlag_ = true;
        offendingTargetID_ = identifier;
        identifier = current;
    }
    const Ref<const TQTagSet> tags = tagsField_->tagSet();
    const Ref<const TQTagSet> oldTags = bookmark_ ? bookmark_->tags() : nullptr;
    // The new value carries on the old one's runtime identification, with 0 for a bookmark that
    // had no forerunner.
    auto changed = makeRef<TQBookmark>(identifier, TQMetadataComment::metadataCommentWithContent(commentField_->text()),
                                       tags, bookmark_ ? bookmark_->runtimeIdentification() : 0);
    const bool tagsChanged = !TQObjectsOrNilsEqual(oldTags.get(), tags.get());
    bookmark_ = changed;
    // Sent after the replacement, so a receiver that asks for the bookmark gets the new tags.
    if (tagsChanged) emit tagsModified();
}

void TQBookmarkEditController::identifierReturn() {
    // Both are read before the write, which replaces bookmark_: afterwards the current identifier
    // could already be the typed one.
    const QString typed = xRefTargetID_->text();
    const QString current = bookmark_ ? bookmark_->xRefTargetID() : QString();
    writeBookmark();
    if (!typed.isEmpty() && verifier_ && !verifier_(typed, current)) {
        TQSystemBeep();
        xRefTargetID_->selectAll();
        usedWarning_->show();
    }
}

// Goes through writeBookmark, so an assigned identifier meets the same uniqueness check as a typed
// one.
void TQBookmarkEditController::assignVirtualTarget(const QString& targetID) {
    if (targetID.isEmpty() || !xRefTargetID_) return;
    xRefTargetID_->setText(targetID);
    writeBookmark();
}

void TQBookmarkEditController::hooterViewTextDidChange(TQHooterView&) { usedWarning_->hide(); }

void TQBookmarkEditController::hooterViewDidLoseFocus(TQHooterView&) {
    const Ref<const TQTagSet> oldTags = bookmark_ ? bookmark_->tags() : nullptr;
    const Ref<const TQTagSet> tags = tagsField_->tagSet();
    // No old tag set counts the same as an empty one, so leaving an untouched field writes
    // nothing.
    const bool same = oldTags ? oldTags->isEqual(*tags) : tags->isEmpty();
    if (!same) writeBookmark();
}

bool TQBookmarkEditController::hooterViewDoCommandBySelector(TQHooterView&, TQCommandId command) {
    // Return writes and is consumed; false leaves other commands to the tag field.
    if (command != TQCommandId::InsertNewline) return false;
    writeBookmark();
    return true;
}

TQBookmarkEditPopover::TQBookmarkEditPopover() = default;

TQBookmarkEditPopover::~TQBookmarkEditPopover() {
    // Destroying the popover must not run the hidden handler, which would write and emit from an
    // object half destroyed.
    if (popover_)
        QObject::disconnect(popover_.get(), &TQPopover::hidden, nullptr, nullptr);
    else
        delete view_.data();  // never shown: no popover window took it
}

QWidget* TQBookmarkEditPopover::view() {
    if (view_) return view_;
    view_ = new QWidget;
    view_->setObjectName(QStringLiteral("BookmarkEditPopover"));
    new QGridLayout(view_);
    buildFields(view_);
    auto* grid = static_cast<QGridLayout*>(view_->layout());
    deleteButton_ = new QPushButton(WindowTr::tr("Delete"), view_);
    deleteButton_->setAutoDefault(false);
    // rowCount is read after buildFields, so the button comes under the last field row.
    grid->addWidget(deleteButton_, grid->rowCount(), 1, Qt::AlignRight);
    connect(deleteButton_, &QPushButton::clicked, this, [this] { deleteAction(); });
    return view_;
}

void TQBookmarkEditPopover::showInParent(QWidget* parentView, const QRectF& rectInParent) {
    if (popover_) return;
    popover_ = std::make_unique<TQPopover>();
    popover_->setContentView(view());
    doDelete_ = false;
    readBookmark();
    // Runs when the popover is hidden. The bookmark is cleared or written before completed is
    // emitted, so its receivers read the final state.
    connect(popover_.get(), &TQPopover::hidden, this, [this] {
        if (doDelete_)
            setBookmark(nullptr);
        else
            writeBookmark();
        emit completed(*this);
    });
    popover_->setParentView(parentView);
    popover_->setRectInParent(rectInParent);
    popover_->show();
    // The shortcut covers the view and its children, so Escape works while the focus is in a
    // field.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), view_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { abort(); });
    // Typing replaces the identifier at once.
    xRefTargetID()->setFocus();
    xRefTargetID()->selectAll();
}

void TQBookmarkEditPopover::abort() {
    if (popover_) popover_->dismiss();
}

void TQBookmarkEditPopover::deleteAction() {
    // Set before the dismissal, because the hidden handler reads it to choose between clearing the
    // bookmark and writing the fields.
    doDelete_ = true;
    abort();
}

}  // namespace kavrit
