/*
 * Edits one character or location inside its list row, and works out the icon and height such a
 * row needs. cellView() builds the widgets on its first call, the editor inside an element view
 * inside a cell view, and fills them through adjustToStoryElement(). In the other direction the
 * fields' signals and the tag editor's callbacks end in flushEditing(), which writes name,
 * importance, comment, tags, marker and image together; only the image's visibility is written on
 * its own. Both directions raise blockAdjusting_ while they run, so that neither sets off the
 * other halfway.
 */
#include "app/story/TQStoryElementEditController.h"

#include "app/controls/TQImageView.h"
#include "app/controls/TQNewTableViewCellView.h"
#include "app/lists/TQMarkerSelectorView.h"
#include "app/lists/TQStoryElementView.h"
#include "app/lists/TQTagManager.h"
#include "app/lists/TQTagSetEditor.h"
#include "app/services/TQInterfaceImage.h"
#include "app/story/StoryTr.h"
#include "app/story/TQStoryPaneViewController.h"
#include "app/story/TQStoryPointEditController.h"

#include "model/content/TQMetadataComment.h"
#include "model/vocabulary/TQMarkerType.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kavrit {

// The first tag in the set's order that has an image supplies the icon: if the second and third
// tags have one, the second's is used. Without any, the default picture for the kind is taken, or
// a null image if that has no representation.
QImage TQStoryElementIcon(const TQStoryElement& element, bool isCharacter) {
    if (const Ref<const TQTagSet> tags = element.tags())
        for (const Ref<const TQTag>& tag : tags->tags())
            if (QImage image = TQTagManager::sharedManager().tagImageForTagValue(tag->value()); !image.isNull())
                return image;
    const QImage* fallback = TQInterfaceImage::named(isCharacter ? QStringLiteral("story_default_character_icon")
                                                                 : QStringLiteral("story_default_location_icon"))
                                 .bestRepresentation(1);
    return fallback ? *fallback : QImage();
}

double TQStoryElementEditController::rowHeightForStoryElement(const TQStoryElement& element, double width,
                                                              bool isCharacter) {
    double height = TQNewTableViewCellView::cellHeightForContentHeight(
        isCharacter ? kCharacterContentHeight : kLocationContentHeight, 1);
    const Ref<const TQImageData> image = element.image();
    if (!image || !element.showImage()) return height;
    const Size size = image->imageSize();
    // Written as a negated "greater than" so that NaN is refused along with zero and negative
    // sizes, before the division below.
    if (!(size.width > 0) || !(size.height > 0)) return height;
    // The standard height already includes kImageAllowance for the image, so that part is replaced
    // by the image's height at the available width: a 400 by 200 image with 300 available takes
    // 150. Narrowing to float before ceil keeps a tiny rounding excess over 150 from adding a
    // whole unit.
    height = height - kImageAllowance + std::ceil(float(size.height / size.width * (width - kImageInset)));
    return height;
}

TQStoryElementEditController::TQStoryElementEditController(TQStoryElementEditControllerOwner* owner,
                                                           Ref<const TQStoryElement> element, bool isCharacter,
                                                           const UserDefaults* defaults)
    : owner_(owner), element_(std::move(element)), isCharacter_(isCharacter), defaults_(defaults) {}

TQTagSetEditor* TQStoryElementEditController::tagsField() const { return tagsField_.data(); }

TQStoryElementEditController::~TQStoryElementEditController() {
    // The widgets outlive this object until the event loop deletes them, so the tag editor must
    // first lose its pointer to this owner.
    if (tagsField_) {
        tagsField_->setOwner(nullptr);
        tagsField_->setEnabled(false);
    }
    if (cellView_) {
        disconnect(cellView_, &TQNewTableViewCellView::collapseClicked, this, nullptr);
        cellView_->hide();
        // Deferred, because the controller may be destroyed during a signal of this very view,
        // such as a click on collapse.
        cellView_->deleteLater();
    }
}

TQNewTableViewCellView* TQStoryElementEditController::cellView() {
    // Built once; later calls return the same view. Until the first call the field pointers are
    // null, which is why the other methods test them.
    if (cellView_) return cellView_;
    auto* editor = new QWidget;
    editorView_ = editor;
    editor->setObjectName(isCharacter_ ? QStringLiteral("StoryCharacterEdit") : QStringLiteral("StoryLocationEdit"));
    editor->setFocusPolicy(Qt::ClickFocus);
    buildEditor(editor);
    const double content = isCharacter_ ? kCharacterContentHeight : kLocationContentHeight;
    elementView_ = new TQStoryElementView;
    elementView_->setType(0);
    elementView_->setIconVerticalOffset(21.0);
    elementView_->setContentView(editor);
    elementView_->resize(240, int(content));
    cellView_ = new TQNewTableViewCellView;
    cellView_->setType(1);
    cellView_->setContentView(elementView_);
    connect(cellView_, &TQNewTableViewCellView::collapseClicked, this, [this] { triggerCollapse(); });
    // Comes last, since it needs the fields from buildEditor() and, for the icon, elementView_.
    adjustToStoryElement();
    return cellView_;
}

void TQStoryElementEditController::buildEditor(QWidget* view) {
    auto* grid = new QGridLayout(view);
    // Each section advances row as it is added, so a section inserted between two others moves the
    // later ones down by itself.
    int row = 0;
    grid->addWidget(new QLabel(StoryTr::tr("Name:"), view), row, 0);
    nameField_ = new QLineEdit(view);
    nameField_->setObjectName(QStringLiteral("storyElementName"));
    nameField_->setAccessibleName(StoryTr::tr("Name"));
    // Return ends the field's editing, which writes it.
    connect(nameField_, &QLineEdit::editingFinished, this, [this] { flushEditing(); });
    grid->addWidget(nameField_, row, 1);

    imageView_ = new TQImageView(view);
    imageView_->setObjectName(QStringLiteral("storyElementImage"));
    imageView_->setMinimumHeight(int(kImageAllowance));
    imageView_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(imageView_, &TQImageView::imageChanged, this, [this] { imageChanged(); });
    connect(imageView_, &TQImageView::visibilityChanged, this, [this] {
        // The view keeps "hide" and the element "show", hence the negation. flushEditing() does
        // not carry this value, so it is written here.
        if (imageView_) element_->setShowImage(!imageView_->hideImage());
    });
    grid->addWidget(imageView_, ++row, 0, 1, 2);
    // Only the image's row stretches, so the extra height that rowHeightForStoryElement() grants
    // goes to the image.
    grid->setRowStretch(row, 1);

    grid->addWidget(new QLabel(StoryTr::tr("Importance:"), view), ++row, 0);
    auto* importance = new QWidget(view);
    auto* importanceLayout = new QVBoxLayout(importance);
    importanceLayout->setContentsMargins(0, 0, 0, 0);
    importanceSlider_ = new QSlider(Qt::Horizontal, importance);
    importanceSlider_->setObjectName(QStringLiteral("storyElementImportance"));
    importanceSlider_->setRange(0, 10);
    importanceSlider_->setSingleStep(1);
    importanceSlider_->setPageStep(1);
    importanceSlider_->setTickInterval(1);
    importanceSlider_->setTickPosition(QSlider::TicksBelow);
    importanceIndicator_ = new TQStoryImportanceIndicator(importance);
    importanceLayout->addWidget(importanceSlider_);
    importanceLayout->addWidget(importanceIndicator_);
    connect(importanceSlider_, &QSlider::valueChanged, this, [this](int value) {
        // setValue() in adjustToStoryElement() also raises this signal; without the test, fields
        // not yet filled would be written to the element.
        if (blockAdjusting_ > 0) return;
        // Must precede flushEditing(), which reads the importance from the indicator and not from
        // the slider. The lower bound keeps a negative value from becoming a huge unsigned one.
        importanceIndicator_->setImportance(std::uint64_t(std::max(value, 0)));
        flushEditing();
    });
    grid->addWidget(importance, row, 1);

    grid->addWidget(new QLabel(StoryTr::tr("Comment:"), view), ++row, 0);
    commentField_ = new QLineEdit(view);
    commentField_->setObjectName(QStringLiteral("storyElementComment"));
    connect(commentField_, &QLineEdit::editingFinished, this, [this] { flushEditing(); });
    grid->addWidget(commentField_, row, 1);

    grid->addWidget(new QLabel(StoryTr::tr("Tags:"), view), ++row, 0);
    tagsField_ = new TQTagSetEditor(view);
    tagsField_->setObjectName(QStringLiteral("storyElementTags"));
    // The tag editor reports through owner callbacks instead of a signal; they arrive in the
    // hooterView methods below.
    tagsField_->setOwner(this);
    tagsField_->setUsesFixedFrame(true);
    tagsField_->setClearsBackground(true);
    tagsField_->setMinimumWidth(140);
    tagsField_->setFixedHeight(24);
    tagsField_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tagsField_->setEnabled(true);
    grid->addWidget(tagsField_, row, 1);

    grid->addWidget(new QLabel(StoryTr::tr("Marker:"), view), ++row, 0);
    markerSelector_ = new TQMarkerSelectorView(view);
    markerSelector_->setMinimumSize(markerSelector_->sizeHint());
    markerSelector_->setAccessibleName(StoryTr::tr("Marker"));
    connect(markerSelector_, &TQMarkerSelectorView::markerChosen, this, [this] { flushEditing(); });
    grid->addWidget(markerSelector_, row, 1, Qt::AlignLeft);
}

void TQStoryElementEditController::adjustToStoryElement() {
    // Does nothing before the widgets exist or while a transfer in either direction is running.
    if (blockAdjusting_ > 0 || !nameField_) return;
    ++blockAdjusting_;
    const TQStoryElement& e = *element_;
    nameField_->setText(e.name());
    // Capped to the slider's range, so an importance of 14 is shown as 10.
    const std::uint64_t importance = std::min<std::uint64_t>(e.importance(), 10);
    importanceSlider_->setValue(int(importance));
    // Set explicitly, because the slider's own handler returns early while adjusting is blocked.
    importanceIndicator_->setImportance(importance);
    imageView_->setImageData(e.image());
    imageView_->setHideImage(!e.showImage());
    const Ref<const TQMetadataComment> comment = e.comment();
    commentField_->setText(comment ? comment->content() : QString());
    tagsField_->setTagSet(e.tags().get());
    // An element without a marker is shown with the marker of value 0.
    markerSelector_->setMarker(e.marker() ? e.marker() : TQMarkerType::markerTypeWithValue(0));
    --blockAdjusting_;
    adjustIcon();
}

void TQStoryElementEditController::flushEditing() {
    if (!nameField_ || blockAdjusting_ > 0) return;
    // Each setter can announce a change of the element. If that refilled the fields after the name
    // was written, a comment typed but not yet written would be lost.
    ++blockAdjusting_;
    const TQStoryElement& e = *element_;
    e.setName(nameField_->text());
    e.setImportance(importanceIndicator_->importance());
    e.setComment(TQMetadataComment::metadataCommentWithContent(commentField_->text()));
    // Tested separately from nameField_, as the tag editor is held by a pointer of its own that
    // may be empty.
    if (tagsField_) e.setTags(tagsField_->tagSet());
    e.setMarker(markerSelector_->marker());
    e.setImage(imageView_->imageData());
    --blockAdjusting_;
}

void TQStoryElementEditController::imageChanged() {
    if (!imageView_ || blockAdjusting_ > 0) return;
    if (const Ref<const TQImageData>& data = imageView_->imageData();
        data && TQStoryPaneViewController::limitStoryElementsImageSizes(defaults_)) {
        // Putting the reduced image into the view can raise imageChanged again; the counter makes
        // that nested call return at once.
        ++blockAdjusting_;
        imageView_->setImageData(data->imageDataByLimitingSizeTo({kImageSizeLimit, kImageSizeLimit}));
        --blockAdjusting_;
    }
    // Written first and then read back, so that the fields show what the element now holds.
    flushEditing();
    adjustToStoryElement();
}

// Has no effect before cellView() has built the field. Selecting the whole text lets typing
// replace the name.
void TQStoryElementEditController::editName() {
    if (!nameField_) return;
    nameField_->setFocus(Qt::OtherFocusReason);
    nameField_->selectAll();
}

void TQStoryElementEditController::triggerCollapse() {
    if (owner_) owner_->storyElementEditControllerCollapse(*this);
}

void TQStoryElementEditController::adjustIcon() {
    if (!elementView_) return;
    elementView_->setTagIcon(TQStoryElementIcon(*element_, isCharacter_));
    elementView_->update();
}

// Reports that there is no author colour; the output is set to black all the same, and color may
// be null.
bool TQStoryElementEditController::getChangesAuthorColorForID(TQRGBColor* color, std::uint64_t) {
    if (color) *color = {0, 0, 0};
    return false;
}

void TQStoryElementEditController::hooterViewTextDidChange(TQHooterView& field) {
    // The callback names the field it comes from, and anything but this editor's own tags field is
    // ignored.
    if (&field != tagsField_.data()) return;
    // The tags must reach the element first, because adjustIcon() chooses the icon from the
    // element's tags and not from the field.
    flushEditing();
    adjustIcon();
}

void TQStoryElementEditController::hooterViewDidLoseFocus(TQHooterView& field) {
    if (&field != tagsField_.data()) return;
    flushEditing();
    adjustIcon();
}

bool TQStoryElementEditController::hooterViewDoCommandBySelector(TQHooterView& field, TQCommandId command) {
    // Only Return in the tags field is handled here; false leaves every other command to the
    // caller.
    if (&field != tagsField_.data() || command != TQCommandId::InsertNewline) return false;
    flushEditing();
    adjustIcon();
    // Moving the focus to the editor's background ends the tag editing. A focus-loss callback that
    // follows just writes the same values again.
    if (editorView_) editorView_->setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace kavrit
