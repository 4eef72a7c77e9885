/*
 * Edits one autotitle through a grid of fields shared by two hosts, a popover and an open outline
 * row. The host sets the autotitle, marker, flow and map, buildFields makes the widgets,
 * readAutotitle fills them and writeAutotitle turns them into a replacement autotitle. Return, the
 * end of editing, a chosen marker and a lost focus all lead back to the virtual writeAutotitle, so
 * the outline row can add change detection around it. The held autotitle and the title as first
 * read are what each write is compared with.
 */
#include "app/autotitleui/TQAutotitleEditController.h"

#include "app/autotitleui/AutotitleUITr.h"

#include "app/controls/TQNewTableViewCellView.h"
#include "app/controls/TQPopover.h"
#include "app/lists/TQMarkerSelectorView.h"
#include "app/lists/TQTagSetEditor.h"
#include "app/story/TQOutlineBrowserController.h"
#include "app/story/TQOutlineItemView.h"

#include "base/TQValueTypes.h"
#include "controller/TQKavritDocumentModel.h"
#include "document/TQEditableTextModel.h"
#include "maps/TQAutotitleFormatRendering.h"
#include "maps/TQXRefMapConcrete.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQMetadataComment.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace kavrit {

TQAutotitleEditController::TQAutotitleEditController() = default;

TQHooterView* TQAutotitleEditController::titleField() const { return titleField_.data(); }

TQAutotitleEditController::~TQAutotitleEditController() {
    // The view may outlive the controller. The owner is cleared before the field is disabled,
    // because disabling a focused widget takes its focus away, and a focus loss reported here
    // would write through a controller that is being destroyed. Fields already gone with their
    // view read as null and are skipped.
    for (TQHooterView* field : {titleField_.data(), static_cast<TQHooterView*>(tagsField_.data())})
        if (field) {
            field->setOwner(nullptr);
            field->setEnabled(false);
        }
}

void TQAutotitleEditController::buildFields(QWidget* view) {
    // The cast is unchecked, so the caller must have put a QGridLayout on the view. Rows are
    // appended below those present; each label advances the row and its field then shares it.
    auto* grid = static_cast<QGridLayout*>(view->layout());
    int row = grid->rowCount();
    grid->addWidget(new QLabel(AutotitleUITr::tr("Title:"), view), row, 0);
    titleField_ = new TQHooterView(view);
    titleField_->setFlags({.allowEditingCharacterAttributes = true,
                           .partialCharacterAttributes = false,
                           .allowEditingParagraphAttributes = false,
                           .allowNormalInlines = false,
                           .allowAutotitles = false,
                           .allowCustomInlines = false,
                           .allowMultipleParagraphs = false,
                           .tabMovesToNextField = true,
                           .singleLine = true});
    titleField_->adjustToFlags();
    titleField_->setOwner(this);
    titleField_->setMinimumWidth(180);
    titleField_->setFixedHeight(24);
    titleField_->setAccessibleName(AutotitleUITr::tr("Title"));
    titleField_->setEnabled(true);
    grid->addWidget(titleField_, row, 1);
    grid->addWidget(new QLabel(AutotitleUITr::tr("Target ID:"), view), ++row, 0);
    xRefTargetID_ = new QLineEdit(view);
    connect(xRefTargetID_, &QLineEdit::textChanged, this, [this] { usedWarning_->hide(); });
    // Return emits returnPressed and then editingFinished, so it writes twice. The second write
    // meets the same field contents, and as it leaves the text alone, the warning shown by the
    // first handler stays visible.
    connect(xRefTargetID_, &QLineEdit::returnPressed, this, [this] { identifierReturn(); });
    connect(xRefTargetID_, &QLineEdit::editingFinished, this, [this] { writeAutotitle(); });
    grid->addWidget(xRefTargetID_, row, 1);
    virtualPopup_ = new TQAssignVirtualTargetPopup(view);
    connect(virtualPopup_, &TQAssignVirtualTargetPopup::targetChosen, this,
            [this](const QString& id) { assignVirtualTarget(id); });
    grid->addWidget(virtualPopup_, ++row, 1, Qt::AlignLeft);
    usedWarning_ = new QLabel(AutotitleUITr::tr("Target ID already used"), view);
    usedWarning_->hide();
    grid->addWidget(usedWarning_, ++row, 1);
    grid->addWidget(new QLabel(AutotitleUITr::tr("Comment:"), view), ++row, 0);
    commentField_ = new QLineEdit(view);
    connect(commentField_, &QLineEdit::textChanged, this, [this] { usedWarning_->hide(); });
    connect(commentField_, &QLineEdit::editingFinished, this, [this] { writeAutotitle(); });
    grid->addWidget(commentField_, row, 1);
    grid->addWidget(new QLabel(AutotitleUITr::tr("Tags:"), view), ++row, 0);
    tagsField_ = new TQTagSetEditor(view);
    tagsField_->setOwner(this);
    tagsField_->setUsesFixedFrame(true);
    tagsField_->setClearsBackground(true);
    tagsField_->setMinimumWidth(180);
    tagsField_->setFixedHeight(24);
    tagsField_->setAccessibleName(AutotitleUITr::tr("Tags"));
    tagsField_->setEnabled(true);
    grid->addWidget(tagsField_, row, 1);
    grid->addWidget(new QLabel(AutotitleUITr::tr("Marker:"), view), ++row, 0);
    markerSelector_ = new TQMarkerSelectorView(view);
    markerSelector_->setMinimumSize(markerSelector_->sizeHint());
    // The marker may have been set before the fields existed; setMarker then only stored it.
    markerSelector_->setMarker(marker_);
    connect(markerSelector_, &TQMarkerSelectorView::markerChosen, this, [this] { writeAutotitle(); });
    grid->addWidget(markerSelector_, row, 1, Qt::AlignLeft);
}

void TQAutotitleEditController::setMarker(const TQMarkerType* marker) {
    marker_ = marker;
    if (markerSelector_) markerSelector_->setMarker(marker);
}

void TQAutotitleEditController::readAutotitle() {
    if (!titleField_) return;
    titleField_->setParagraphDirection(TQParagraphDirection::paragraphDirectionWithIsRTL(rightToLeft_));
    if (autotitle_ && autotitle_->attributedTitle()) titleField_->setText(*autotitle_->attributedTitle());
    // Taken back from the field and not from the autotitle, so that writeAutotitle compares two
    // strings that both carry the field's styling.
    titleAsRead_ = titleField_->getText();
    // QLineEdit::setText emits textChanged but not editingFinished, so filling the field hides the
    // warning without starting a write.
    xRefTargetID_->setText(autotitle_ ? autotitle_->xRefTargetID() : QString());
    xRefTargetID_->setEnabled(true);
    virtualPopup_->setupWithXRefMap(xrefMap_.get());
    commentField_->setText(autotitle_ && autotitle_->comment() ? autotitle_->comment()->content() : QString());
    tagsField_->setTagSet(autotitle_ ? autotitle_->tags().get() : nullptr);
    markerSelector_->setMarker(marker_);
    usedWarning_->hide();
}

// Replaces the held autotitle and never changes it in place, so whoever still holds the old one
// can compare the two. Without fields or an autotitle there is nothing to write.
void TQAutotitleEditController::writeAutotitle() {
    if (!titleField_ || !autotitle_) return;
    // The field dresses the title in its own style: an untouched title stays the autotitle's.
    Ref<const AttributedString> title = titleField_->getText();
    if (titleAsRead_ && autotitle_->attributedTitle() && title->isEqual(*titleAsRead_))
        title = autotitle_->attributedTitle();
    QString identifier = xRefTargetID_->text();
    const QString current = autotitle_->xRefTargetID();
    // With "a" as the current ID and "b" typed while another target bears "b", the new autotitle
    // keeps "a" and "b" is stored as the offending ID. The other fields are still written. An
    // empty ID skips the check.
    if (!identifier.isEmpty() && xrefMap_ && !xrefMap_->verifyNewTargetIDUniqueness(identifier, current)) {
        targetIDNotUniqueFlag_ = true;
        offendingTargetID_ = identifier;
        identifier = current;
    }
    const Ref<const TQTagSet> tags = tagsField_->tagSet();
    const Ref<const TQTagSet> oldTags = autotitle_->tags();
    // The flow's regular format is needed to measure the title; without a flow the old length is
    // carried over.
    const std::uint64_t length =
        flow_ ? TQAutotitleCalculateStringModelLengthWithTitle(*title, flow_->regularFormat().get())
              : autotitle_->modelStringLength();
    // Both identifications are passed on, so the replacement still counts as the same autotitle.
    auto changed = makeRef<TQAutotitle>(autotitle_->streamSpec(), title.get(), identifier,
                                        TQMetadataComment::metadataCommentWithContent(commentField_->text()), tags,
                                        autotitle_->identification(), autotitle_->uniqueIdentification(), length);
    // No tag set and an empty one are the same tags.
    const bool noneBefore = !oldTags || oldTags->isEmpty(), noneNow = !tags || tags->isEmpty();
    // From null to an empty set gives false, from null to one tag gives true, and two filled sets
    // are compared by content. The second half dereferences both sets only when neither is null.
    const bool tagsChanged = noneBefore != noneNow || (!noneBefore && !oldTags->isEqual(*tags));
    autotitle_ = changed;
    marker_ = markerSelector_->marker();
    // Emitted last, so a listener that asks for the autotitle or the marker gets the new ones.
    if (tagsChanged) emit tagsModified();
}

void TQAutotitleEditController::identifierReturn() {
    const QString typed = xRefTargetID_->text();
    // Read before the write, because an accepted ID becomes the autotitle's own and the check
    // below needs the previous one.
    const QString current = autotitle_ ? autotitle_->xRefTargetID() : QString();
    writeAutotitle();
    if (!typed.isEmpty() && xrefMap_ && !xrefMap_->verifyNewTargetIDUniqueness(typed, current)) {
        TQSystemBeep();
        xRefTargetID_->selectAll();
        usedWarning_->show();
    }
}

void TQAutotitleEditController::assignVirtualTarget(const QString& targetID) {
    if (targetID.isEmpty() || !xRefTargetID_) return;
    // Setting the text from code emits no editingFinished, so the write has to be called
    // explicitly.
    xRefTargetID_->setText(targetID);
    writeAutotitle();
}

bool TQAutotitleEditController::hooterViewDoCommandBySelector(TQHooterView& field, TQCommandId command) {
    // Only a newline is taken over: it saves and keeps the focus in the field. False leaves other
    // commands to the field.
    if (command != TQCommandId::InsertNewline) return false;
    field.setFocus();
    writeAutotitle();
    return true;
}

// ---- The popover

TQAutotitleEditPopover::TQAutotitleEditPopover() = default;

TQAutotitleEditPopover::~TQAutotitleEditPopover() {
    // The popover is destroyed after this body, and a hidden signal at that point would write and
    // emit completed from a half-destroyed object, so the signal is cut first. A view that was
    // built but never given to a popover has no other owner and is deleted here; a null one is
    // harmless.
    if (popover_)
        QObject::disconnect(popover_.get(), &TQPopover::hidden, nullptr, nullptr);
    else
        delete view_.data();
}

QWidget* TQAutotitleEditPopover::view() {
    if (view_) return view_;
    view_ = new QWidget;
    view_->setObjectName(QStringLiteral("AutotitleEditPopover"));
    new QGridLayout(view_);
    buildFields(view_);
    auto* grid = static_cast<QGridLayout*>(view_->layout());
    deleteButton_ = new QPushButton(AutotitleUITr::tr("Delete"), view_);
    // In a dialog a push button is auto-default, and Return in a line edit could then press
    // Delete.
    deleteButton_->setAutoDefault(false);
    grid->addWidget(deleteButton_, grid->rowCount(), 1, Qt::AlignRight);
    connect(deleteButton_, &QPushButton::clicked, this, [this] { deleteAction(); });
    return view_;
}

void TQAutotitleEditPopover::showInParent(QWidget* parentView, const QRectF& rectInParent) {
    if (popover_) return;
    popover_ = std::make_unique<TQPopover>();
    // view() builds the fields, so it has to run before readAutotitle, which does nothing without
    // them.
    popover_->setContentView(view());
    doDelete_ = false;
    readAutotitle();
    // Whatever closes the popover ends in this handler, which decides between deleting and saving.
    // popover_ is kept afterwards, which is what stops a second showing.
    connect(popover_.get(), &TQPopover::hidden, this, [this] {
        if (doDelete_)
            setAutotitle(nullptr);
        else
            writeAutotitle();
        emit completed(*this);
    });
    popover_->setParentView(parentView);
    popover_->setRectInParent(rectInParent);
    popover_->show();
    // The shortcut belongs to the view and covers its children, so Escape works from whichever
    // field has the focus.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), view_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { abort(); });
    titleField()->setFocus();
    titleField()->selectAll();
}

// Dismisses without discarding: the hidden handler still writes the fields unless doDelete_ is
// set, so Escape saves too.
void TQAutotitleEditPopover::abort() {
    if (popover_) popover_->dismiss();
}

void TQAutotitleEditPopover::deleteAction() {
    // Set before the dismissal, because the hidden handler reads it and may run inside that call.
    doDelete_ = true;
    abort();
}

// ---- The outline pane's open row

TQAutotitleEditCellController::TQAutotitleEditCellController(const TQOutlineOpenItemContext& context)
    : owner_(context.owner), uniqueID_(context.item.uniqueID) {
    // No widgets exist yet, so these calls only store values; cellView shows them later. The flow
    // is looked up by the autotitle's stream spec and stays null without a setup or an autotitle.
    const TQAutotitle* autotitle = context.item.autotitle();
    setAutotitle(Ref<const TQAutotitle>(autotitle));
    setMarker(context.item.markerType());
    setXRefMap(Ref<const TQXRefMapConcrete>(context.model.xrefMap()));
    if (const Ref<TQAutotitleSetup> setup = context.model.textModel().autotitleSetup(); setup && autotitle)
        setAutotitleFlow(Ref<const TQAutotitleFlow>(setup->autotitleFlowForSpec(autotitle->streamSpec())));
}

TQAutotitleEditCellController::~TQAutotitleEditCellController() {
    // Deferred because the controller may be destroyed from a signal of this very cell, such as
    // the collapse click. The base destructor then still finds the fields and detaches them.
    if (cell_) cell_->deleteLater();
}

double TQAutotitleEditCellController::cellRowHeight() {
    return TQNewTableViewCellView::cellHeightForContentHeight(321, 1);
}

TQNewTableViewCellView* TQAutotitleEditCellController::cellView() {
    if (cell_) return cell_;
    cell_ = new TQNewTableViewCellView;
    cell_->setObjectName(QStringLiteral("AutotitleEditCell"));
    cell_->setType(1);
    cell_->setMinContentWidth(245);
    connect(cell_, &TQNewTableViewCellView::collapseClicked, this, [this] { owner_.openItemEditorCollapse(*this); });
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 6, 0);
    itemView_ = new TQOutlineItemView(content);
    column->addWidget(itemView_);
    auto* editor = new QWidget(content);
    editor->setObjectName(QStringLiteral("AutotitleEditCellFields"));
    new QGridLayout(editor);
    buildFields(editor);
    column->addWidget(editor);
    column->addStretch(1);
    cell_->setContentView(content);
    // Comes after buildFields, and before the cell is handed out, so the pane never receives empty
    // fields.
    readAutotitle();
    return cell_;
}

void TQAutotitleEditCellController::setIsRTL(bool rtl) {
    // Stored as well as applied, because a direction set before the cell is built reaches the
    // title only through readAutotitle.
    setRightToLeft(rtl);
    if (titleField()) titleField()->setParagraphDirection(TQParagraphDirection::paragraphDirectionWithIsRTL(rtl));
}

void TQAutotitleEditCellController::writeAutotitle() {
    // Telling the owner can move the focus, and a lost focus calls this method again; the counter
    // drops that inner write. Without a cell there are no fields to read.
    if (writeNesting_ > 0 || !cell_) return;
    ++writeNesting_;
    const Ref<const TQAutotitle> before = autotitle();
    const TQMarkerType* markerBefore = marker();
    TQAutotitleEditController::writeAutotitle();
    // The base write makes a new object even when nothing was edited, so comparing pointers would
    // report a change on every focus loss. The autotitles are compared by content and the markers
    // by pointer.
    const bool changed = !TQObjectsOrNilsDeeplyEqual(before, autotitle(), false) || markerBefore != marker();
    // Called while the counter is still raised, so a write the owner sets off in response is
    // ignored.
    if (changed) owner_.openItemModified(*this);
    --writeNesting_;
}

void bindAutotitleEditCellHooks() {
    TQOutlineAutotitleEditorMakerHook().bind([](const TQOutlineOpenItemContext& context) {
        return std::unique_ptr<TQOutlineOpenItemEditor>(std::make_unique<TQAutotitleEditCellController>(context));
    });
}

}  // namespace kavrit
