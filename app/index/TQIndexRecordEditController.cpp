/*
 * Builds the expanded editor row for one index record and moves values both ways between its
 * widgets and the record. adjustToRecord() fills the widgets from the record and flushEditing()
 * writes the name, comment, tags, marker and exclude box back. The sort string, the alias and the
 * references bypass the flush: their actions write to the record themselves, mostly from a
 * popover's completion, and then refresh the display. The widgets come into being only when
 * cellView() is first asked for, so code that can run earlier checks for null. The reference list
 * keeps no copy of its rows, since the table asks this controller and the controller reads the
 * record each time.
 */
#include "app/index/TQIndexRecordEditController.h"

#include "app/index/IndexTr.h"
#include "app/index/TQIndexRecordView.h"

#include "app/controls/TQNewTableViewCellView.h"
#include "app/lists/TQMarkerSelectorView.h"
#include "app/lists/TQTagSetEditor.h"
#include "app/services/TQInterfaceImage.h"

#include "model/content/TQIndexEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

namespace kavrit {

namespace {

// Chooses the representation for a scale of 2 and passes its real scale on to the pixmap, so a 32
// pixel image with scale 2 is drawn 16 units wide. Without a representation the result is a null
// pixmap, and the button or label just shows no picture.
QPixmap interfacePixmap(const QString& name) {
    const TQInterfaceImage image = TQInterfaceImage::named(name);
    const QImage* best = image.bestRepresentation(2);
    if (!best) return {};
    QPixmap pixmap = QPixmap::fromImage(*best);
    pixmap.setDevicePixelRatio(image.scaleOf(*best));
    return pixmap;
}

// Makes a button that reads as an underlined link. The font carries size, underline and slant,
// while the style sheet carries only the colours, the left alignment and the missing border.
QPushButton* linkButton(QWidget* parent, bool italic) {
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = button->font();
    font.setPixelSize(12);
    font.setUnderline(true);
    font.setItalic(italic);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QPushButton { color: rgb(52, 119, 182); text-align: left; border: none; }"
                                         "QPushButton:pressed { color: rgb(46, 103, 157); }"));
    return button;
}

// Gives the string for display without its closing end-of-text character. Only one such character
// is removed, and a null text gives an empty string.
QString plainText(const AttributedString* text) {
    QString s = text ? text->string() : QString();
    if (s.endsWith(QChar(TQEndOfTextCharacter))) s.chop(1);
    return s;
}

}  // namespace

// ---- A reference row

TQIndexRecordReferenceTableCell::TQIndexRecordReferenceTableCell(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    typeIndicator_ = new QLabel(this);
    nameField_ = new QLabel(this);
    QFont font = nameField_->font();
    font.setPixelSize(13);
    nameField_->setFont(font);
    editButton_ = new QPushButton(this);
    deleteButton_ = new QPushButton(this);
    editButton_->setIcon(interfacePixmap(QStringLiteral("index_reference_edit")));
    deleteButton_->setIcon(interfacePixmap(QStringLiteral("index_reference_delete")));
    editButton_->setToolTip(IndexTr::tr("Edit Reference"));
    deleteButton_->setToolTip(IndexTr::tr("Delete Reference"));
    for (QPushButton* b : {editButton_, deleteButton_}) {
        b->setFlat(true);
        b->setFixedSize(16, 16);
    }
    layout->addWidget(typeIndicator_);
    // The stretch factor gives the name all the spare width, which keeps the two 16 pixel buttons
    // at the right edge.
    layout->addWidget(nameField_, 1);
    layout->addWidget(editButton_);
    layout->addWidget(deleteButton_);
    resize(200, 22);
    // Shows the mark for a direct reference from the start, because generic_ begins as false and
    // setIsGeneric() may not be called.
    adjust();
}

void TQIndexRecordReferenceTableCell::setString(const QString& string) {
    nameField_->setText(string);
    adjust();
}

void TQIndexRecordReferenceTableCell::setIsGeneric(bool generic) {
    generic_ = generic;
    adjust();
}

// The mark follows generic_ alone, so any setter that changes the flag has to call this
// afterwards.
void TQIndexRecordReferenceTableCell::adjust() {
    typeIndicator_->setPixmap(interfacePixmap(generic_ ? QStringLiteral("index_record_reference_generic")
                                                       : QStringLiteral("index_record_reference_direct")));
}

// ---- The editor

TQIndexRecordEditController::TQIndexRecordEditController(TQIndexRecordEditControllerOwner& owner,
                                                         Ref<const TQIndexRecord> record)
    : owner_(owner), record_(std::move(record)) {}

// Cuts the ties from the widgets back to this controller before anything is destroyed, because a
// field that loses focus while it is being deleted would otherwise call flushEditing() on a
// half-destroyed object. The popovers go before the cell, since they are anchored to buttons
// inside it. The null checks cover a controller whose cell was never built.
TQIndexRecordEditController::~TQIndexRecordEditController() {
    if (nameField_) nameField_->setOwner(nullptr);
    if (tagsField_) tagsField_->setOwner(nullptr);
    if (referencesTable_) referencesTable_->setDataSource(nullptr);
    sortStringPopover_.reset();
    pickerPopover_.reset();
    genericPopover_.reset();
    delete cellView_.data();
}

// Depends on constants only, so a list can reserve the height before any controller or cell
// exists.
double TQIndexRecordEditController::rowHeightForIndexRecord() {
    return TQNewTableViewCellView::cellHeightForContentHeight(kEditorContentHeight, 1);
}

// cellView_ is a QPointer and turns null when the cell is destroyed elsewhere, so the next call
// builds a complete new set of widgets and fills it from the record.
TQNewTableViewCellView* TQIndexRecordEditController::cellView() {
    if (!cellView_) build();
    return cellView_;
}

void TQIndexRecordEditController::build() {
    editorView_ = new QWidget;
    editorView_->setObjectName(QStringLiteral("IndexRecordEdit"));
    // With click focus, a press on the empty part of the editor takes the focus away from the
    // field being edited, and that loss is what writes the field into the record.
    editorView_->setFocusPolicy(Qt::ClickFocus);
    auto* grid = new QGridLayout(editorView_);
    grid->setContentsMargins(0, 6, 8, 6);
    int row = 0;
    nameField_ = new TQHooterView(editorView_);
    // The name is one line of text that may carry character formatting but no paragraph formatting
    // and no inlines. Return therefore never adds a line; hooterViewDoCommandBySelector() takes it
    // as the end of editing.
    nameField_->setFlags({.allowEditingCharacterAttributes = true,
                          .partialCharacterAttributes = true,
                          .allowEditingParagraphAttributes = false,
                          .allowNormalInlines = false,
                          .allowCustomInlines = false,
                          .allowMultipleParagraphs = false,
                          .tabMovesToNextField = true,
                          .singleLine = true});
    nameField_->setMinimumHeight(26);
    nameField_->setAccessibleName(IndexTr::tr("Name"));
    nameField_->setOwner(this);
    nameField_->setEnabled(true);
    grid->addWidget(nameField_, row++, 0, 1, 2);

    // In each label and field pair the label uses row as it stands and the field uses row++, which
    // puts both on the same grid line. A new pair must keep that order.
    grid->addWidget(new QLabel(IndexTr::tr("Sort as:"), editorView_), row, 0);
    sortStringButton_ = linkButton(editorView_, false);
    grid->addWidget(sortStringButton_, row++, 1);
    excludeCheckbox_ = new QCheckBox(IndexTr::tr("Exclude from index"), editorView_);
    grid->addWidget(excludeCheckbox_, row++, 1);
    grid->addWidget(new QLabel(IndexTr::tr("Comment:"), editorView_), row, 0);
    commentField_ = new QLineEdit(editorView_);
    grid->addWidget(commentField_, row++, 1);
    grid->addWidget(new QLabel(IndexTr::tr("Marker:"), editorView_), row, 0);
    markerSelector_ = new TQMarkerSelectorView(editorView_);
    markerSelector_->setMinimumSize(markerSelector_->sizeHint());
    grid->addWidget(markerSelector_, row++, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(IndexTr::tr("Tags:"), editorView_), row, 0);
    tagsField_ = new TQTagSetEditor(editorView_);
    // Makes the tag editor report to the same callbacks as the name field, which is why they
    // compare the field they are given.
    tagsField_->setOwner(this);
    tagsField_->setUsesFixedFrame(true);
    tagsField_->setClearsBackground(true);
    tagsField_->setFixedHeight(24);
    tagsField_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tagsField_->setEnabled(true);
    grid->addWidget(tagsField_, row++, 1);

    aliasCheckbox_ = new QCheckBox(IndexTr::tr("Alias of:"), editorView_);
    grid->addWidget(aliasCheckbox_, row, 0);
    aliasNameButton_ = linkButton(editorView_, true);
    grid->addWidget(aliasNameButton_, row++, 1);
    grid->addWidget(new QLabel(IndexTr::tr("References:"), editorView_), row++, 0, 1, 2);
    auto* area = new QScrollArea(editorView_);
    // The table keeps its own size and the area scrolls over it. setWidget() below hands the
    // ownership of the table to the area.
    area->setWidgetResizable(false);
    referencesTable_ = new TQNewTableView;
    referencesTable_->setLeadingCellMargin(0);
    referencesTable_->setDataSource(this);
    area->setWidget(referencesTable_);
    grid->addWidget(area, row++, 0, 1, 2);
    // row has already moved past the scroll area, so row - 1 is the area's line. It takes the
    // spare height, and the other lines keep their natural size.
    grid->setRowStretch(row - 1, 1);
    addButton_ = new QPushButton(interfacePixmap(QStringLiteral("index_record_add_reference")),
                                 IndexTr::tr("Add a Reference"), editorView_);
    addButton_->setFlat(true);
    grid->addWidget(addButton_, row++, 0, 1, 2);

    connect(sortStringButton_, &QPushButton::clicked, this, [this] { sortStringAction(); });
    // Both check boxes use clicked and not toggled, because clicked is not emitted by
    // setChecked(). adjustToRecord() can then set the boxes without starting their actions.
    connect(excludeCheckbox_, &QCheckBox::clicked, this, [this] { excludeAction(); });
    // Return moves the focus to the editor, and editingFinished comes both from Return and from
    // the loss of focus. One Return can thus flush more than once, which does no harm because an
    // unchanged comment is not written again.
    connect(commentField_, &QLineEdit::returnPressed, this, [this] { editorView_->setFocus(); });
    connect(commentField_, &QLineEdit::editingFinished, this, [this] { flushEditing(); });
    connect(markerSelector_, &TQMarkerSelectorView::markerChosen, this, [this] { markerAction(); });
    connect(aliasCheckbox_, &QCheckBox::clicked, this, [this] { aliasCheckboxAction(); });
    connect(aliasNameButton_, &QPushButton::clicked, this, [this] { aliasNameAction(); });
    connect(addButton_, &QPushButton::clicked, this, [this] {
        QMenu menu;
        menu.addAction(IndexTr::tr("Add direct reference"), this, [this] { addDirectReferenceAction(); });
        menu.addAction(IndexTr::tr("Add generic reference"), this, [this] { addGenericReferenceAction(); });
        // The size is needed before the menu opens, to centre it under the button. With a button
        // 200 wide and a menu 150 wide the left edge is at 100 - 75 = 25, and the top is 4 below
        // the button.
        const QSize size = menu.sizeHint();
        menu.exec(
            addButton_->mapToGlobal(QPoint(addButton_->width() / 2 - size.width() / 2, addButton_->height() + 4)));
    });

    // The widgets are nested: the cell holds the record view with the icon, and the record view
    // holds the editor with the fields.
    recordView_ = new TQIndexRecordView;
    recordView_->setIconVerticalOffset(23);
    recordView_->setContentView(editorView_);
    cellView_ = new TQNewTableViewCellView;
    cellView_->setType(1);
    cellView_->setMinContentWidth(266);
    cellView_->resize(300, int(rowHeightForIndexRecord()));
    cellView_->setContentView(recordView_);
    connect(cellView_, &TQNewTableViewCellView::collapseClicked, this, [this] { triggerCollapse(); });
    // Has to come last, since adjustToRecord() returns at once while cellView_ is null and uses
    // the fields without further checks.
    adjustToRecord();
}

// Works the icon out from the stored record and not from the fields, so callers flush first when a
// field has changed.
void TQIndexRecordEditController::adjustIcon() {
    if (recordView_) recordView_->setTagIcon(TQIndexRecordIcon(*record_));
}

// Does nothing while flushEditing() is writing. If a setter's change led back here in the middle
// of a flush, the fields not yet written would be reset to the record's old values: after
// setName() a newly typed comment would be lost.
void TQIndexRecordEditController::adjustToRecord() {
    if (blockAdjusting_ > 0 || !cellView_) return;
    adjustIcon();
    if (const Ref<const AttributedString> name = record_->name()) nameField_->setText(*name);
    const QString sortString = record_->sortString();
    // An empty sort string means that the record sorts by its name, and the button says so in
    // words. The button text is therefore no source for the value; sortStringAction() reads the
    // record instead.
    sortStringButton_->setText(sortString.isEmpty() ? IndexTr::tr("use record name") : sortString);
    commentField_->setText(record_->comment()->content());
    tagsField_->setTagSet(record_->tags().get());
    markerSelector_->setMarker(record_->marker());
    excludeCheckbox_->setChecked(record_->excludeFromIndex());
    const Ref<const TQIndexRecord> target = record_->aliasTarget();
    aliasCheckbox_->setChecked(bool(target));
    // Without a target the name button has no text, and aliasNameAction() ignores a click on it.
    aliasNameButton_->setText(target ? target->plainName() : QString());
    reloadReferences();
}

// Writes all directly edited fields, whichever of them changed. Actions that open a popover or
// read the record call this first, so that they work with what the user has typed. The counter
// around the writes holds adjustToRecord() off.
void TQIndexRecordEditController::flushEditing() {
    if (!cellView_) return;
    ++blockAdjusting_;
    record_->setName(nameField_->getText());
    // A new comment object is made only for a different text, since a fresh object with equal
    // content would still be another object.
    if (commentField_->text() != record_->comment()->content())
        record_->setComment(makeRef<TQMetadataComment>(commentField_->text()));
    const Ref<const TQTagSet> tags = tagsField_->tagSet();
    const Ref<const TQTagSet> stored = record_->tags();
    // A null tag set and an empty one both mean no tags, so going from one to the other is not
    // written as a change. Removing the last tag is written, because the stored set is then not
    // empty.
    const bool bothEmpty = (!tags || tags->isEmpty()) && (!stored || stored->isEmpty());
    if (!bothEmpty) record_->setTags(tags);
    // Markers are compared by value, with null counting as 0. A null marker and a marker of value
    // 0 are therefore equal here and cause no write.
    const auto value = [](const TQMarkerType* m) { return m ? m->value() : 0; };
    if (value(markerSelector_->marker()) != value(record_->marker())) record_->setMarker(markerSelector_->marker());
    record_->setExcludeFromIndex(excludeCheckbox_->isChecked());
    --blockAdjusting_;
}

void TQIndexRecordEditController::editName() {
    // The call is needed for its effect: it builds the fields if this is their first use, and
    // nameField_ is null before that.
    if (!cellView()) return;
    nameField_->setFocus();
    nameField_->selectAll();
}

// ---- Fields

void TQIndexRecordEditController::hooterViewTextDidChange(TQHooterView& field) {
    // Tags are written at each change, so the icon can follow them at once. A change in the name
    // waits for Return or for the loss of focus, which keeps half-typed names out of the record.
    if (&field != tagsField_) return;
    flushEditing();
    adjustIcon();
}

void TQIndexRecordEditController::hooterViewDidLoseFocus(TQHooterView&) {
    flushEditing();
    adjustIcon();
}

bool TQIndexRecordEditController::hooterViewDoCommandBySelector(TQHooterView& field, TQCommandId command) {
    // Brings back the name as of the last flush, since typing alone does not touch the record.
    if (command == TQCommandId::CancelOperation && &field == nameField_) {
        // Escape drops the typed name: the record's own comes back.
        if (const Ref<const AttributedString> name = record_->name()) nameField_->setText(*name);
        nameField_->selectAll();
        return true;
    }
    // Returning false leaves every other command to the field itself. Return counts as handled,
    // both in the name and in the tags.
    if (command != TQCommandId::InsertNewline) return false;
    flushEditing();
    if (&field == nameField_) nameField_->selectAll();
    adjustIcon();
    // Taking the focus away ends the editing visibly. It also leads to hooterViewDidLoseFocus()
    // and a second flush, which finds the values already stored.
    editorView_->setFocus();
    return true;
}

// The check box and the marker selector already hold the new value when their signals arrive, so a
// plain flush is enough for both actions.
void TQIndexRecordEditController::excludeAction() { flushEditing(); }

void TQIndexRecordEditController::markerAction() { flushEditing(); }

// ---- Popovers

template <class P>
void TQIndexRecordEditController::release(std::unique_ptr<P>& popover) {
    // The pointer is null as soon as this returns, while the popover itself lives until control is
    // back in the event loop. The guards that allow one open popover of a kind can thus let the
    // next one open at once.
    if (P* old = popover.release()) old->deleteLater();
}

// The flush comes first because the name is read just below and later compared with the chosen
// string; a name still being typed would otherwise give the wrong comparison.
void TQIndexRecordEditController::sortStringAction() {
    flushEditing();
    if (sortStringPopover_) return;
    const QString name = record_->plainName();
    const QString sortString = record_->sortString();
    sortStringPopover_ = std::make_unique<TQIndexRecordSortStringEditController>();
    sortStringPopover_->showForView(sortStringButton_, name,
                                    sortString.isEmpty() ? std::nullopt : std::optional<QString>(sortString),
                                    [this, name](std::optional<QString> chosen) {
                                        // No value means that the popover was closed without a
                                        // choice, and the sort string stays. For a record named
                                        // "Ant", choosing "Ant" stores an empty string and
                                        // choosing "Insect, ant" stores that text.
                                        if (chosen) {
                                            // The name itself sorts as the name: no sort string.
                                            const QString stored = *chosen == name ? QString() : *chosen;
                                            if (stored != record_->sortString()) record_->setSortString(stored);
                                        }
                                        release(sortStringPopover_);
                                        adjustToRecord();
                                    });
}

void TQIndexRecordEditController::pickRecordWithOriginalRecord(
    Ref<const TQIndexRecord> start, QWidget* sourceView, std::function<void(Ref<const TQIndexRecord>)> completion) {
    // While a picker is open a further request is dropped, and its completion is never called.
    if (pickerPopover_) return;
    pickerPopover_ = std::make_unique<TQIndexRecordPickerPopover>();
    TQIndexRecordPickerPopover* picker = pickerPopover_.get();
    connect(picker, &TQIndexRecordPickerPopover::completed, this,
            [this, picker, completion = std::move(completion)](bool chosen) {
                // The pick is read before the popover is let go, and pickerPopover_ is cleared
                // before the completion runs, so a completion could open another picker.
                const Ref<const TQIndexRecord> picked = chosen ? picker->pickedIndexRecord() : nullptr;
                release(pickerPopover_);
                // picked is null after a dismissal. The comparison with the edited record is a
                // second guard beside the picker's own, which disables that record's row, and it
                // keeps a record from becoming its own alias or reference.
                if (picked && !picked->isEqual(*record_)) completion(picked);
            });
    picker->showForView(sourceView, owner_.documentIndexesForRecordEditController(*this),
                        owner_.currentDocumentIndexForRecordEditController(*this), std::move(start), record_);
}

void TQIndexRecordEditController::editGenericReference(Ref<const AttributedString> text, QWidget* sourceView,
                                                       std::function<void(Ref<const AttributedString>)> completion) {
    if (genericPopover_) return;
    genericPopover_ = std::make_unique<TQGenericIndexRecordReferenceEditPopover>();
    TQGenericIndexRecordReferenceEditPopover* popover = genericPopover_.get();
    popover->setGenericText(std::move(text));
    connect(popover, &TQGenericIndexRecordReferenceEditPopover::completed, this,
            [this, popover, completion = std::move(completion)](bool set) {
                // A dismissal gives null, which skips the completion. The text is taken before the
                // popover is released.
                const Ref<const AttributedString> result = set ? popover->genericText() : nullptr;
                release(genericPopover_);
                if (result) completion(result);
            });
    popover->showForView(sourceView);
}

// ---- Alias

void TQIndexRecordEditController::setAliasTarget(const TQIndexRecord* target) {
    // Null leaves the alias as it is; removing one is left to aliasCheckboxAction(). The fields
    // are refreshed in both cases, and that is what ticks the box after a successful pick.
    if (target) record_->setAliasTarget(target);
    adjustToRecord();
}

void TQIndexRecordEditController::aliasCheckboxAction() {
    flushEditing();
    // The box has already changed when clicked arrives, so an unticked box here means that the
    // user has just switched the alias off.
    if (!aliasCheckbox_->isChecked()) {
        record_->setAliasTarget(nullptr);
        adjustToRecord();
        return;
    }
    // On only once a record is picked.
    aliasCheckbox_->setChecked(false);
    // The box stays off while the picker is open. A pick ticks it again through setAliasTarget(),
    // and a dismissal needs no cleaning up.
    pickRecordWithOriginalRecord(record_->aliasTarget(), aliasNameButton_,
                                 [this](Ref<const TQIndexRecord> picked) { setAliasTarget(picked.get()); });
}

// Only changes an existing alias. The picker starts at the present target, and a dismissal keeps
// it.
void TQIndexRecordEditController::aliasNameAction() {
    flushEditing();
    const Ref<const TQIndexRecord> target = record_->aliasTarget();
    if (!target) return;
    pickRecordWithOriginalRecord(target, aliasNameButton_,
                                 [this](Ref<const TQIndexRecord> picked) { setAliasTarget(picked.get()); });
}

// ---- References

void TQIndexRecordEditController::setReferences(const std::function<void(TQIndexRecordCrossReferenceList&)>& change) {
    // Works on a copy and hands the whole list back in one call, so each edit reaches the record
    // as a single change and the table is reloaded after it.
    TQIndexRecordCrossReferenceList references = record_->references();
    change(references);
    record_->setReferences(references);
    reloadReferences();
}

void TQIndexRecordEditController::addReference(Ref<const TQIndexRecordCrossReference> reference) {
    setReferences([&](TQIndexRecordCrossReferenceList& list) { list.push_back(reference); });
}

void TQIndexRecordEditController::replaceReference(Ref<const TQIndexRecordCrossReference> reference, std::size_t at) {
    setReferences([&](TQIndexRecordCrossReferenceList& list) {
        // The index was taken when the popover opened, and the list may have become shorter since.
        // An index past the end changes nothing: 2 is ignored in a list of two.
        if (at < list.size()) list[at] = reference;
    });
}

void TQIndexRecordEditController::deleteReference(std::size_t at) {
    setReferences([&](TQIndexRecordCrossReferenceList& list) {
        // Later references move down by one, so after removing 1 from three the former 2 becomes
        // 1. The reload in setReferences() has to follow, because the row cells hold their index.
        if (at < list.size()) list.erase(list.begin() + std::ptrdiff_t(at));
    });
}

void TQIndexRecordEditController::addDirectReferenceAction() {
    pickRecordWithOriginalRecord(nullptr, addButton_, [this](Ref<const TQIndexRecord> picked) {
        // A direct reference stores the picked record's key and not the record, which is why
        // showing or editing it means a lookup in the soup.
        addReference(TQIndexRecordCrossReference::directReferenceWithRecordID(picked->soupKey()));
    });
}

void TQIndexRecordEditController::addGenericReferenceAction() {
    // Starts with an empty text, which here still consists of the closing end-of-text character
    // that plainText() strips for display.
    editGenericReference(AttributedString::make(QString(QChar(TQEndOfTextCharacter))), addButton_,
                         [this](Ref<const AttributedString> text) {
                             addReference(TQIndexRecordCrossReference::genericReferenceWithText(std::move(text)));
                         });
}

// Replaces a reference with one of the same kind: a generic one opens the text popover, a direct
// one the record picker. To change the kind, the user deletes the reference and adds another.
void TQIndexRecordEditController::editReferenceAction(std::size_t at, QWidget* button) {
    const TQIndexRecordCrossReferenceList references = record_->references();
    if (at >= references.size()) return;
    const Ref<const TQIndexRecordCrossReference>& reference = references[at];
    // A reference without a type counts as 0, the direct kind. A value other than 0 and 1 opens
    // nothing.
    const std::int32_t type = reference->type() ? reference->type()->value() : 0;
    if (type == 1) {
        editGenericReference(reference->genericText(), button, [this, at](Ref<const AttributedString> text) {
            replaceReference(TQIndexRecordCrossReference::genericReferenceWithText(std::move(text)), at);
        });
    } else if (type == 0) {
        const Ref<TQSoup> soup = owner_.soupForRecordEditController(*this);
        const QString id = reference->directReferenceID().value_or(QString());
        // A missing soup, an empty key or a record that is no longer found all give null. The
        // picker then opens with no record selected, so a broken reference can still be pointed at
        // a new one.
        const Ref<const TQIndexRecord> target =
            soup && !id.isEmpty() ? refCast<const TQIndexRecord>(soup->modelObjectForKey(id)) : nullptr;
        pickRecordWithOriginalRecord(target, button, [this, at](Ref<const TQIndexRecord> picked) {
            replaceReference(TQIndexRecordCrossReference::directReferenceWithRecordID(picked->soupKey()), at);
        });
    }
}

void TQIndexRecordEditController::reloadReferences() {
    if (referencesTable_) referencesTable_->reloadData();
}

std::size_t TQIndexRecordEditController::rowCount(TQNewTableView&) { return record_->references().size(); }

// A direct reference shows the name its target has now, so a renamed target appears correctly
// after the next reload. If the target can't be found the text is empty, and the row stays in the
// list with its buttons.
QString TQIndexRecordEditController::referenceText(const TQIndexRecordCrossReference& reference) {
    if (reference.type() && reference.type()->value() == 1) return plainText(reference.genericText().get());
    const Ref<TQSoup> soup = owner_.soupForRecordEditController(*this);
    const QString id = reference.directReferenceID().value_or(QString());
    const auto target = soup && !id.isEmpty() ? refCast<const TQIndexRecord>(soup->modelObjectForKey(id)) : nullptr;
    return target ? target->plainName() : QString();
}

QString TQIndexRecordEditController::displayTextForRow(std::size_t row, TQNewTableView&) {
    const TQIndexRecordCrossReferenceList references = record_->references();
    return row < references.size() ? referenceText(*references[row]) : QString();
}

// Makes a new cell at each call. A row past the end of the list still gets a cell, only without
// text and with the direct mark.
TQNewTableViewCellView* TQIndexRecordEditController::cellViewForRow(std::size_t row, TQNewTableView&) {
    auto* cell = new TQNewTableViewCellView;
    cell->resize(200, int(kReferenceRowHeight));
    auto* content = new TQIndexRecordReferenceTableCell;
    content->setReferenceIndex(row);
    const TQIndexRecordCrossReferenceList references = record_->references();
    if (row < references.size()) {
        const Ref<const TQIndexRecordCrossReference>& reference = references[row];
        content->setIsGeneric(reference->type() && reference->type()->value() == 1);
        content->setString(referenceText(*reference));
    }
    QPushButton* edit = content->editButton();
    // The index is read from the content at the time of the click. The captured pointer can't
    // outlive its object, because the button that sends the signal is a child of that content and
    // the connection ends with it.
    connect(edit, &QPushButton::clicked, this,
            [this, content] { editReferenceAction(content->referenceIndex(), content->editButton()); });
    connect(content->deleteButton(), &QPushButton::clicked, this,
            [this, content] { deleteReference(content->referenceIndex()); });
    cell->setContentView(content);
    return cell;
}

}  // namespace kavrit
