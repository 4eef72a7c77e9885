// The story point editor, its expanded-row cell and its popover.

#include "app/story/TQStoryPointEditController.h"

#include "app/controls/TQNewTableViewCellView.h"
#include "app/controls/TQPopover.h"
#include "app/lists/TQMarkerSelectorView.h"
#include "app/lists/TQStoryElementView.h"
#include "app/lists/TQTagManager.h"
#include "app/lists/TQTagSetEditor.h"
#include "app/services/TQInterfaceImage.h"
#include "app/story/StoryTr.h"
#include "app/story/TQNamedElementSetEditor.h"

#include "model/content/TQSoup.h"
#include "model/content/TQStoryElement.h"
#include "model/vocabulary/TQMarkerType.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QTimeZone>

namespace kavrit {

// Gives a null image when the named picture has no representation, so callers need no pointer
// check.
QImage TQStoryPointDefaultIcon() {
    const QImage* picture =
        TQInterfaceImage::named(QStringLiteral("story_default_story_point_icon")).bestRepresentation(1);
    return picture ? *picture : QImage();
}

// The first tag, in the order of the tag set, that has a non-null image wins. A point without
// tags, or with tags that have no image, gets the default icon.
QImage TQStoryPointIcon(const TQStoryPoint& point) {
    if (point.tags())
        for (const Ref<const TQTag>& tag : point.tags()->tags())
            if (QImage image = TQTagManager::sharedManager().tagImageForTagValue(tag->value()); !image.isNull())
                return image;
    return TQStoryPointDefaultIcon();
}

namespace {

// The zero of story point times: midnight UTC at the start of 1 January 2001. Both conversions
// below count from it, so they have to change together.
const QDateTime& referenceDate() {
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return reference;
}

}  // namespace

// Time is in seconds and may be negative for dates before the reference. It is cut to whole
// milliseconds: 86400.5 becomes 86400500 ms, half a second past midnight on 2 January 2001.
QDateTime TQStoryDateForTime(double time) { return referenceDate().addMSecs(qint64(time * 1000)); }

// The inverse of TQStoryDateForTime, exact only to the millisecond. writeStoryPoint therefore
// avoids the round trip for a date that was not touched.
double TQStoryTimeForDate(const QDateTime& date) { return double(referenceDate().msecsTo(date)) / 1000.0; }

// ---- Importance

TQStoryImportanceIndicator::TQStoryImportanceIndicator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("importanceIndicator"));
}

// Values above 10 are held as 10, the number of marks drawn. The value kept here is more than
// display: writeStoryPoint takes the point's importance from this widget.
void TQStoryImportanceIndicator::setImportance(std::uint64_t importance) {
    importance = std::min<std::uint64_t>(importance, 10);
    if (importance == importance_) return;
    importance_ = importance;
    update();
}

void TQStoryImportanceIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Each mark gets a tenth of the width, limited by the height, less 2 for spacing. At 200 by 16
    // the side is min(16, 20) - 2 = 14 and the marks start at x = 1, 17, 33 and so on; an
    // importance of 3 fills the first three.
    const double side = std::min(double(height()), double(width()) / 10.0) - 2;
    for (std::uint64_t i = 0; i < 10; ++i) {
        const QRectF mark(1 + double(i) * (side + 2), (height() - side) / 2.0, side, side);
        painter.setPen(QColor(120, 120, 120));
        painter.setBrush(i < importance_ ? QColor(90, 120, 200) : QColor(Qt::transparent));
        painter.drawEllipse(mark);
    }
}

// ---- The editor

TQStoryPointEditController::TQStoryPointEditController() = default;

TQNamedElementSetEditor* TQStoryPointEditController::charactersField() const { return charactersField_.data(); }

TQNamedElementSetEditor* TQStoryPointEditController::locationsField() const { return locationsField_.data(); }

TQTagSetEditor* TQStoryPointEditController::tagSetEditor() const { return tagSetEditor_.data(); }

// The fields belong to the editor's widget tree, which can outlive this controller: the expanded
// row's cell, for one, is only deleted later. Clearing the owners keeps the fields from calling
// back into a destroyed object. Each pointer is tested because the editor may not have been built.
TQStoryPointEditController::~TQStoryPointEditController() {
    if (charactersField_) {
        charactersField_->setOwner(nullptr);
        charactersField_->setElementOwner(nullptr);
    }
    if (locationsField_) {
        locationsField_->setOwner(nullptr);
        locationsField_->setElementOwner(nullptr);
    }
    if (tagSetEditor_) tagSetEditor_->setOwner(nullptr);
}

namespace {

// The controller is set in two roles: as owner for the field's focus and command callbacks, and as
// element owner for names that need a new record. The destructor has to clear both.
TQNamedElementSetEditor* namedField(QWidget* view, const QString& name, TQStoryPointEditController* owner) {
    auto* field = new TQNamedElementSetEditor(view);
    field->setObjectName(name);
    field->setOwner(owner);
    field->setElementOwner(owner);
    field->setUsesFixedFrame(true);
    field->setClearsBackground(true);
    field->setMinimumWidth(180);
    field->setFixedHeight(24);
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    field->setEnabled(true);
    return field;
}

}  // namespace

// Adds the rows below whatever the view's grid already holds, and makes a grid if there is none.
// Until this has run nameField_ is null, which readStoryPoint and writeStoryPoint take as the sign
// that there are no fields to work on.
void TQStoryPointEditController::buildEditor(QWidget* view) {
    auto* grid = qobject_cast<QGridLayout*>(view->layout());
    if (!grid) grid = new QGridLayout(view);
    int row = grid->rowCount();
    grid->addWidget(new QLabel(StoryTr::tr("Name:"), view), row, 0);
    nameField_ = new QLineEdit(view);
    nameField_->setObjectName(QStringLiteral("storyPointName"));
    nameField_->setAccessibleName(StoryTr::tr("Name"));
    connect(nameField_, &QLineEdit::editingFinished, this, [this] { writeStoryPoint(); });
    grid->addWidget(nameField_, row, 1);

    grid->addWidget(new QLabel(StoryTr::tr("Characters:"), view), ++row, 0);
    charactersField_ = namedField(view, QStringLiteral("storyPointCharacters"), this);
    charactersField_->setAccessibleName(StoryTr::tr("Characters"));
    grid->addWidget(charactersField_, row, 1);
    grid->addWidget(new QLabel(StoryTr::tr("Locations:"), view), ++row, 0);
    locationsField_ = namedField(view, QStringLiteral("storyPointLocations"), this);
    locationsField_->setAccessibleName(StoryTr::tr("Locations"));
    grid->addWidget(locationsField_, row, 1);

    grid->addWidget(new QLabel(StoryTr::tr("Date:"), view), ++row, 0);
    datePicker_ = new QDateTimeEdit(view);
    datePicker_->setObjectName(QStringLiteral("storyPointDate"));
    datePicker_->setCalendarPopup(true);
    // The picker has to work in UTC like the reference date; in local time the shown date and time
    // would be off by the zone's offset.
    datePicker_->setTimeSpec(Qt::UTC);
    connect(datePicker_, &QDateTimeEdit::editingFinished, this, [this] { writeStoryPoint(); });
    grid->addWidget(datePicker_, row, 1);

    grid->addWidget(new QLabel(StoryTr::tr("Importance:"), view), ++row, 0);
    auto* importance = new QWidget(view);
    auto* importanceLayout = new QVBoxLayout(importance);
    importanceLayout->setContentsMargins(0, 0, 0, 0);
    importanceSlider_ = new QSlider(Qt::Horizontal, importance);
    importanceSlider_->setObjectName(QStringLiteral("storyPointImportance"));
    // The same 0 to 10 range that the indicator and readStoryPoint clamp to.
    importanceSlider_->setRange(0, 10);
    importanceSlider_->setSingleStep(1);
    importanceSlider_->setPageStep(1);
    importanceSlider_->setTickInterval(1);
    importanceSlider_->setTickPosition(QSlider::TicksBelow);
    importanceIndicator_ = new TQStoryImportanceIndicator(importance);
    importanceLayout->addWidget(importanceSlider_);
    importanceLayout->addWidget(importanceIndicator_);
    // valueChanged is also emitted when readStoryPoint sets the slider, hence the test of
    // reading_. The indicator is updated before the write because the write reads the importance
    // from it, not from the slider.
    connect(importanceSlider_, &QSlider::valueChanged, this, [this](int value) {
        if (reading_) return;
        importanceIndicator_->setImportance(std::uint64_t(std::max(value, 0)));
        writeStoryPoint();
    });
    grid->addWidget(importance, row, 1);

    grid->addWidget(new QLabel(StoryTr::tr("Comment:"), view), ++row, 0);
    commentField_ = new QLineEdit(view);
    commentField_->setObjectName(QStringLiteral("storyPointComment"));
    connect(commentField_, &QLineEdit::editingFinished, this, [this] { writeStoryPoint(); });
    grid->addWidget(commentField_, row, 1);

    grid->addWidget(new QLabel(StoryTr::tr("Tags:"), view), ++row, 0);
    tagSetEditor_ = new TQTagSetEditor(view);
    tagSetEditor_->setObjectName(QStringLiteral("storyPointTags"));
    // Tag edits are written through hooterViewDidLoseFocus, not through a signal connected here.
    tagSetEditor_->setOwner(this);
    tagSetEditor_->setUsesFixedFrame(true);
    tagSetEditor_->setClearsBackground(true);
    tagSetEditor_->setMinimumWidth(180);
    tagSetEditor_->setFixedHeight(24);
    tagSetEditor_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tagSetEditor_->setEnabled(true);
    grid->addWidget(tagSetEditor_, row, 1);

    grid->addWidget(new QLabel(StoryTr::tr("Marker:"), view), ++row, 0);
    markerSelector_ = new TQMarkerSelectorView(view);
    markerSelector_->setMinimumSize(markerSelector_->sizeHint());
    markerSelector_->setAccessibleName(StoryTr::tr("Marker"));
    connect(markerSelector_, &TQMarkerSelectorView::markerChosen, this, [this] { writeStoryPoint(); });
    grid->addWidget(markerSelector_, row, 1, Qt::AlignLeft);
}

// Each element carries its story record as the represented object. That is what lets
// writeStoryPoint turn a chosen name back into a soup key. Without a story the repertoire is
// empty.
TQNamedElements TQStoryPointEditController::repertoire(bool characters) const {
    TQNamedElements elements;
    if (!story_) return elements;
    if (characters) {
        for (const auto& character : story_->characters())
            elements.push_back(TQNamedElement::namedElementWithName(character->name(), character));
    } else {
        for (const auto& location : story_->locations())
            elements.push_back(TQNamedElement::namedElementWithName(location->name(), location));
    }
    return elements;
}

// Looks each key up in the story's soup and keeps the order of the keys. A key that finds no
// record, or a record that is not a story element, is skipped. No list, no story or no soup gives
// an empty result.
TQNamedElements TQStoryPointEditController::elementsForKeys(const TQStoryPoint::Identifications& keys) const {
    TQNamedElements elements;
    const TQSoup* soup = story_ ? story_->soup() : nullptr;
    if (!keys || !soup) return elements;
    for (const QString& key : *keys) {
        const ObjectRef record = soup->modelObjectForKey(key);
        if (const auto* element = objectCast<const TQStoryElement>(record.get()))
            elements.push_back(TQNamedElement::namedElementWithName(element->name(), record));
    }
    return elements;
}

// Fills the fields from the stored point, or with blanks and zeros when there is none. reading_
// stays set throughout, so a change signal raised by a setter cannot start a write. Such a write
// would build a point from half-filled fields and replace storyPoint_ while the raw pointer below
// is still in use.
void TQStoryPointEditController::readStoryPoint() {
    if (!nameField_) return;
    reading_ = true;
    const TQStoryPoint* point = storyPoint_.get();
    nameField_->setText(point ? point->name() : QString());
    charactersField_->setElementRepertoire(repertoire(true));
    charactersField_->setElementSet(point ? elementsForKeys(point->storyCharacters()) : TQNamedElements());
    locationsField_->setElementRepertoire(repertoire(false));
    locationsField_->setElementSet(point ? elementsForKeys(point->storyLocations()) : TQNamedElements());
    datePicker_->setDateTime(TQStoryDateForTime(point ? point->time() : 0));
    // Taken back from the picker rather than from the point's time, so that writeStoryPoint
    // compares like with like and sees a difference only when the picker's value has changed
    // since.
    readDate_ = datePicker_->dateTime();
    // An importance of 14 is shown as 10. The indicator is set explicitly because the slider's
    // handler returns early while reading.
    const std::uint64_t importance = point ? std::min<std::uint64_t>(point->importance(), 10) : 0;
    importanceSlider_->setValue(int(importance));
    importanceIndicator_->setImportance(importance);
    commentField_->setText(point && point->comment() ? point->comment()->content() : QString());
    tagSetEditor_->setTagSet(point ? point->tags().get() : nullptr);
    // With no marker set, the selector shows the marker type of value 0.
    markerSelector_->setMarker(marker_ ? marker_ : TQMarkerType::markerTypeWithValue(0));
    reading_ = false;
}

// Builds a whole new point from the fields instead of changing the old one. It takes over the old
// point's runtime identification, by which the browser finds the row and the selection again after
// a rebuild; with no old point it passes 0.
void TQStoryPointEditController::writeStoryPoint() {
    if (!nameField_ || reading_) return;
    // A point read without a list keeps none while the field stays empty.
    const auto keys = [](const TQNamedElements& elements, const TQStoryPoint::Identifications& old) {
        // Only elements backed by a soup object yield a key. A typed name that has no record yet
        // adds nothing to the list.
        std::vector<QString> list;
        for (const auto& element : elements)
            if (const auto* record = objectCast<const TQSoupModelObject>(element->representedObject().get()))
                list.push_back(record->soupKey());
        // With no old list, an empty field gives no list again. If the old point had a list, even
        // an empty one, clearing the field gives an empty list.
        return list.empty() && !old ? TQStoryPoint::Identifications() : TQStoryPoint::Identifications(list);
    };
    const TQStoryPoint* old = storyPoint_.get();
    // The picker shows whole seconds: an untouched date keeps the point's own time.
    const double time =
        old && datePicker_->dateTime() == readDate_ ? old->time() : TQStoryTimeForDate(datePicker_->dateTime());
    // The old pointer is valid up to this assignment: the arguments are worked out before
    // storyPoint_ lets go of the old point.
    storyPoint_ = makeRef<TQStoryPoint>(
        nameField_->text(), keys(charactersField_->elementSet(), old ? old->storyCharacters() : std::nullopt),
        keys(locationsField_->elementSet(), old ? old->storyLocations() : std::nullopt), time,
        importanceIndicator_->importance(), TQMetadataComment::metadataCommentWithContent(commentField_->text()),
        tagSetEditor_->tagSet(), storyPoint_ ? storyPoint_->runtimeIdentification() : 0);
    // The marker is not part of the story point, so it is kept beside it and has to be updated in
    // the same write.
    marker_ = markerSelector_->marker();
}

bool TQStoryPointEditController::getChangesAuthorColorForID(TQRGBColor* color, std::uint64_t) {
    if (color) *color = {0, 0, 0};
    return false;
}

// Only the tag editor's loss of focus leads to a write, and only if the tags differ. No tag set
// and an empty one count as the same, so leaving an untouched field does not replace the point.
void TQStoryPointEditController::hooterViewDidLoseFocus(TQHooterView& field) {
    if (&field != tagSetEditor_.data()) return;
    const Ref<const TQTagSet> tags = tagSetEditor_->tagSet();
    const Ref<const TQTagSet> old = storyPoint_ ? storyPoint_->tags() : nullptr;
    const bool same = old ? old->isEqual(*tags) : tags->isEmpty();
    if (!same) writeStoryPoint();
}

// Return moves the focus from the field to the widget around the marker selector. For the tag
// editor, losing the focus is what gets changed tags written. Other commands, and calls before the
// editor is built, return false.
bool TQStoryPointEditController::hooterViewDoCommandBySelector(TQHooterView&, TQCommandId command) {
    if (command != TQCommandId::InsertNewline || !markerSelector_) return false;
    if (QWidget* around = markerSelector_->parentWidget()) around->setFocus(Qt::OtherFocusReason);
    return true;
}

// Gives a name typed into the characters or locations field a record in the story. An element that
// already has a represented object is left alone, so no second record is made for it. The field
// passed in decides the kind: the characters field makes a character, any other a location.
void TQStoryPointEditController::namedElementSetEditorCreateItemForElement(TQNamedElementSetEditor& field,
                                                                           const TQNamedElement& element) {
    if (!story_ || !story_->soup() || element.representedObject()) return;
    TQSoup& soup = *story_->soup();
    const bool characters = &field == charactersField_.data();
    Ref<const TQStoryElement> record;
    if (characters) {
        const auto character = TQStoryCharacter::storyCharacterWithSoup(soup);
        character->setName(element.name());
        story_->addCharacter(*character);
        record = character;
    } else {
        const auto location = TQStoryLocation::storyLocationWithSoup(soup);
        location->setName(element.name());
        story_->addLocation(*location);
        record = location;
    }
    TQNamedElements elements = field.elementSet();
    // Swaps the bare name for an element backed by the new record. Without this the write below
    // would find no soup key for it, and the point would not refer to the new record.
    for (auto& present : elements)
        if (present->isEqual(element)) present = TQNamedElement::namedElementWithName(record->name(), record);
    // The record has been added to the story by now, so the repertoire built here already offers
    // it.
    field.setElementRepertoire(repertoire(characters));
    field.setElementSet(std::move(elements));
    writeStoryPoint();
}

// ---- The expanded row

double TQStoryPointEditCellController::rowHeight() {
    // The 1 is the cell type that cellView() sets; the two have to agree for the row to be as high
    // as the cell needs.
    return TQNewTableViewCellView::cellHeightForContentHeight(kContentHeight, 1);
}

// Builds no widgets. They are made at the first call of cellView(), which then fills them from the
// values set here.
TQStoryPointEditCellController::TQStoryPointEditCellController(TQStoryPointEditCellControllerOwner* owner,
                                                               Ref<const TQStoryPoint> point,
                                                               const TQMarkerType* marker, Ref<const TQStory> story)
    : owner_(owner) {
    setStoryPoint(std::move(point));
    setMarker(marker);
    setStory(std::move(story));
}

// The cell may be in the middle of emitting collapseClicked when the owner, told to collapse,
// destroys this controller. So the cell is disconnected and hidden at once but deleted only when
// control is back in the event loop.
TQStoryPointEditCellController::~TQStoryPointEditCellController() {
    if (cellView_) {
        disconnect(cellView_, &TQNewTableViewCellView::collapseClicked, this, nullptr);
        cellView_->hide();
        cellView_->deleteLater();
    }
}

// Builds the cell at the first call and hands out the same one afterwards. The editor sits in the
// element view, which draws beside it the icon set by readStoryPoint, and the element view sits in
// the cell.
TQNewTableViewCellView* TQStoryPointEditCellController::cellView() {
    if (cellView_) return cellView_;
    auto* editor = new QWidget;
    editor->setObjectName(QStringLiteral("StoryPointEditCell"));
    buildEditor(editor);
    elementView_ = new TQStoryElementView;
    elementView_->setType(0);
    elementView_->setIconVerticalOffset(21.0);
    elementView_->setContentView(editor);
    elementView_->resize(240, int(kContentHeight));
    cellView_ = new TQNewTableViewCellView;
    cellView_->setType(1);
    cellView_->setContentView(elementView_);
    connect(cellView_, &TQNewTableViewCellView::collapseClicked, this, [this] { triggerCollapse(); });
    // Comes last because it needs both the fields and elementView_; any earlier and the fields or
    // the icon would stay unset.
    readStoryPoint();
    return cellView_;
}

// The icon depends on the point's tags, so it is worked out anew with every read. The base class
// fills the fields first; before the cell is built there is no element view and the icon step is
// skipped.
void TQStoryPointEditCellController::readStoryPoint() {
    TQStoryPointEditController::readStoryPoint();
    if (elementView_) {
        elementView_->setTagIcon(storyPoint() ? TQStoryPointIcon(*storyPoint()) : TQStoryPointDefaultIcon());
        elementView_->update();
    }
}

// The owner is told after the base class has stored the new point, so storyPoint() already gives
// the edited one inside the callback. Before the fields exist there is no edit to report.
void TQStoryPointEditCellController::writeStoryPoint() {
    TQStoryPointEditController::writeStoryPoint();
    if (owner_ && nameField()) owner_->storyPointModifiedForStoryPointEditCellController(*this);
}

void TQStoryPointEditCellController::triggerCollapse() {
    if (owner_) owner_->storyPointEditControllerCollapse(*this);
}

// Works only once cellView() has built the fields; before that the call does nothing.
void TQStoryPointEditCellController::editName() {
    if (!nameField()) return;
    nameField()->setFocus(Qt::OtherFocusReason);
    nameField()->selectAll();
}

// ---- The popover

TQStoryPointEditPopover::TQStoryPointEditPopover() = default;

// Once shown, the view has been handed to the popover window. The hidden signal is disconnected
// first, since closing the window during destruction would otherwise run the completion handler on
// an object that is being torn down.
TQStoryPointEditPopover::~TQStoryPointEditPopover() {
    if (popover_)
        QObject::disconnect(popover_.get(), &TQPopover::hidden, nullptr, nullptr);
    else
        delete view_.data();  // never shown: no popover window took it
}

QWidget* TQStoryPointEditPopover::view() {
    if (view_) return view_;
    view_ = new QWidget;
    view_->setObjectName(QStringLiteral("StoryPointEditPopover"));
    // Created before buildEditor, which finds this grid through the view and adds its rows to it.
    // The separator and the Delete button then go into the rows below.
    auto* grid = new QGridLayout(view_);
    buildEditor(view_);
    auto* separator = new QFrame(view_);
    separator->setFrameShape(QFrame::HLine);
    grid->addWidget(separator, grid->rowCount(), 0, 1, 2);
    deleteButton_ = new QPushButton(StoryTr::tr("Delete"), view_);
    deleteButton_->setObjectName(QStringLiteral("deleteStoryPoint"));
    // In a dialog, an auto-default button can be pressed by Return; turning this off keeps Return
    // in a text field from deleting the point.
    deleteButton_->setAutoDefault(false);
    grid->addWidget(deleteButton_, grid->rowCount(), 1, Qt::AlignRight);
    connect(deleteButton_, &QPushButton::clicked, this, [this] { deleteAction(); });
    return view_;
}

// Does nothing if a popover has already been made. view() has to come before readStoryPoint, which
// returns at once while there are no fields.
void TQStoryPointEditPopover::showInParent(QWidget* parentView, const QRectF& rectInParent) {
    if (popover_) return;
    popover_ = std::make_unique<TQPopover>();
    popover_->setContentView(view());
    doDelete_ = false;
    readStoryPoint();
    // The one place where the outcome is settled, however the popover was closed: Delete leaves a
    // null story point, any other way of closing writes the fields. completed is emitted
    // afterwards, so its receivers find the final point.
    connect(popover_.get(), &TQPopover::hidden, this, [this] {
        if (doDelete_)
            setStoryPoint(nullptr);
        else
            writeStoryPoint();
        emit completed(*this);
    });
    popover_->setParentView(parentView);
    popover_->setRectInParent(rectInParent);
    popover_->show();
    // The shortcut covers the view and its children, so Escape closes the popover whichever of its
    // fields has the focus.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), view_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { abort(); });
    nameField()->setFocus(Qt::OtherFocusReason);
    nameField()->selectAll();
}

// Despite the name this does not discard the edits: dismissing hides the popover, and the hidden
// handler writes the fields unless doDelete_ is set. Before the popover has been shown it does
// nothing.
void TQStoryPointEditPopover::abort() {
    if (popover_) popover_->dismiss();
}

void TQStoryPointEditPopover::deleteAction() {
    // Has to be set before the popover is dismissed, because the hidden handler reads it to choose
    // between deleting and writing.
    doDelete_ = true;
    abort();
}

}  // namespace kavrit
