/*
 * Edits a row title in a rich-text field that belongs to the row, standing between that field and
 * the side pane. The title and enclosing format are stored first; setCellContentView() pushes them
 * into the field and makes this controller its owner, so later changes to the stored values do not
 * reach that field by themselves. From then on the field calls back here, and most questions and
 * events go on to owner_. The edited text stays in the field and is read with modifiedTitle(),
 * while title_ keeps what it was given.
 */
#include "app/views/TQNewTableViewCellTitleEditController.h"

#include "app/controls/TQKavritUIColorManager.h"

#include "model/content/TQChangeAuthor.h"
#include "model/content/TQTrackChangesDisplayMode.h"

#include <QScrollArea>
#include <QWidget>

namespace kavrit {

// contentView_ is a plain pointer used here, so the view must still exist or have been cleared
// with setCellContentView(nullptr). The owner is removed before the field is disabled, so nothing
// the field reports meanwhile reaches a controller being destroyed.
TQNewTableViewCellTitleEditController::~TQNewTableViewCellTitleEditController() {
    if (!contentView_) return;
    TQRichTextField& field = contentView_->editField();
    field.setOwner(nullptr);
    field.setFieldEnabled(false);
    // The cell made here holds the row's widget, which is not ours to delete.
    if (cellView_ && cellView_->contentView() == contentView_->contentWidget()) cellView_->setContentView(nullptr);
}

void TQNewTableViewCellTitleEditController::setBlockedChangeAuthor(Ref<const TQChangeAuthor> author) {
    blockedChangeAuthor_ = std::move(author);
}

// Set the view before the first cellView() or rowHeightForWidth(), because the cell takes its
// content once, when it is made. Null detaches the present field.
void TQNewTableViewCellTitleEditController::setCellContentView(TQNewTableViewCellTitleEditControllerContentView* view) {
    if (contentView_) contentView_->editField().setOwner(nullptr);
    contentView_ = view;
    if (!view) return;
    TQRichTextField& field = view->editField();
    field.setOwner(this);
    field.setText(title_ ? title_ : makeRef<AttributedString>(QString()));
    if (enclosingFormat_) field.setEnclosingFormat(enclosingFormat_, enclosingFormatOffset_);
}

TQNewTableViewCellView* TQNewTableViewCellTitleEditController::cellView() {
    if (!cellView_) {
        cellView_ = std::make_unique<TQNewTableViewCellView>();
        cellView_->setGeometry(0, 0, 100, 20);
        if (contentView_) {
            cellView_->setMinContentWidth(contentView_->minWidth());
            cellView_->setContentView(contentView_->contentWidget());
        }
    }
    return cellView_.get();
}

void TQNewTableViewCellTitleEditController::startEditing() {
    if (!contentView_) return;
    TQRichTextField& field = contentView_->editField();
    field.selectAll();
    QWidget* widget = field.widget();
    widget->setFocus(Qt::OtherFocusReason);
    // The innermost scroll area around the field is the one scrolled.
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            area->ensureWidgetVisible(widget, 0, 0);
            break;
        }
}

void TQNewTableViewCellTitleEditController::moveToTitleEnd() {
    if (!contentView_) return;
    TQRichTextField& field = contentView_->editField();
    // A length of 4, three letters and the end character, puts the caret at 3; an empty or null
    // text gives 0, where length - 1 would wrap round.
    const Ref<const AttributedString> text = field.getText();
    const std::uint64_t length = text ? text->length() : 0;
    // Before the end-of-text character.
    field.selectTextRange(Range{length > 0 ? length - 1 : 0, 0}, true);
}

Ref<const AttributedString> TQNewTableViewCellTitleEditController::modifiedTitle() const {
    return contentView_ ? contentView_->editField().getText() : nullptr;
}

double TQNewTableViewCellTitleEditController::rowHeightForWidth(double width) {
    // Called for its side effect: it puts the content widget into its cell before the measuring.
    cellView();
    return contentView_ ? contentView_->rowHeightForWidth(width) : 0;
}

const TQStyleEnvironment* TQNewTableViewCellTitleEditController::styleEnvironmentForField(TQRichTextField&) {
    return owner_ ? owner_->styleEnvironmentForCellTitleEditController(*this) : nullptr;
}

TQContextColor TQNewTableViewCellTitleEditController::hyperlinkColor() {
    return TQKavritUIColorManager::sharedManager().defaultColorForType(kTQKavritHyperlinkColorType).color;
}

bool TQNewTableViewCellTitleEditController::fieldDoCommandBySelector(TQRichTextField&, TQCommandId command) {
    // No owner, no answer and an answer of false all come out as false.
    return owner_ && owner_->cellTitleEditControllerDoCommandBySelector(*this, command).value_or(false);
}

bool TQNewTableViewCellTitleEditController::fieldPerformKeyEquivalent(TQRichTextField&, const QKeyEvent& event) {
    return owner_ && owner_->cellTitleEditControllerPerformKeyEquivalent(*this, event).value_or(false);
}

void TQNewTableViewCellTitleEditController::fieldTextDidChange(TQRichTextField& field) {
    const QWidget* widget = field.widget();
    // Typing that keeps the needed height at the present width costs no new layout; text that
    // wraps from 20 to 40 asks for one.
    if (owner_ && field.textHeightForWidth(widget->width()) != widget->height())
        owner_->adjustHeightForCellTitleEditController(*this);
}

void TQNewTableViewCellTitleEditController::fieldDidLoseFocus(TQRichTextField&) {
    if (owner_) owner_->flushEditingForCellTitleEditController(*this);
}

TQTrackChangesInfoProvider* TQNewTableViewCellTitleEditController::ownerProvider() const {
    // The provider methods are const but the owner takes a mutable controller, hence the cast.
    return owner_ ? owner_->trackChangesInfoProviderForCellTitleEditController(
                        const_cast<TQNewTableViewCellTitleEditController&>(*this))
                  : nullptr;
}

Ref<const TQChangeAuthor> TQNewTableViewCellTitleEditController::changeAuthor() const {
    TQTrackChangesInfoProvider* provider = ownerProvider();
    if (!provider) return nullptr;
    Ref<const TQChangeAuthor> author = provider->changeAuthor();
    // The author objects are compared by identity, not by content.
    if (author && blockedChangeAuthor_ && author.get() == blockedChangeAuthor_.get()) return nullptr;
    return author;
}

const TQTrackChangesDisplayMode* TQNewTableViewCellTitleEditController::trackChangesDisplayMode() const {
    return TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1);
}

std::vector<Ref<const TQChangeAuthor>> TQNewTableViewCellTitleEditController::trackChangesAuthorTable() const {
    TQTrackChangesInfoProvider* provider = ownerProvider();
    // The blocked author is not filtered out of the table, so changes already carrying that author
    // can still be attributed.
    return provider ? provider->trackChangesAuthorTable() : std::vector<Ref<const TQChangeAuthor>>{};
}

bool TQNewTableViewCellTitleEditController::getChangesAuthorColorForID(TQRGBColor* color,
                                                                       std::uint64_t authorID) const {
    TQTrackChangesInfoProvider* provider = ownerProvider();
    return provider && provider->getChangesAuthorColorForID(color, authorID);
}

}  // namespace kavrit
