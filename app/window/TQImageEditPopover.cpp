// The image popover: fitting, size and scale under the size rule, proportions, the
// cross-reference target and the title, over the shared controls.

#include "app/window/TQGraphicObjectEditPopover.h"

#include "app/window/TQPopoverFields.h"
#include "app/window/WindowTr.h"

#include "model/content/TQInlineImage.h"

#include "model/vocabulary/TQMeasureUnitFormatter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace kavrit {

namespace {

// Halves go away from zero: 12.34 gives 12.3 and 12.36 gives 12.4. sizeAction() rounds the typed
// side here before it derives the other side, which is not rounded itself.
double roundToTenth(double value) { return std::round(value * 10) / 10; }

// Rounds the shown text only: a scale of 66.666 reads 66.7 in the field while the image keeps its
// exact size or scaling.
QString percent(double value) { return QString::number(value, 'f', 1); }

}  // namespace

TQImageEditPopover::TQImageEditPopover() = default;
TQImageEditPopover::~TQImageEditPopover() = default;

// The cast is unchecked: graphicObject() must be non-null and an inline image before adjust() or
// any of the actions runs.
TQInlineImage& TQImageEditPopover::image() const { return static_cast<TQInlineImage&>(*graphicObject()); }

// Builds the controls on the first call and returns the same widget afterwards. The pointers in
// image_ are filled here, which is why adjust() calls this before touching them.
QWidget* TQImageEditPopover::editorView() {
    if (view_) return view_;
    view_ = new QWidget;
    view_->setObjectName(QStringLiteral("ImageEditPopover"));
    auto* grid = new QGridLayout(view_);
    TQImagePopoverControls& c = image_;
    int row = 0;
    grid->addWidget(new QLabel(WindowTr::tr("Fitting:"), view_), row, 0);
    c.fittingTypePopup = new QComboBox(view_);
    c.fittingTypePopup->addItems({WindowTr::tr("Scale"), WindowTr::tr("Crop")});
    grid->addWidget(c.fittingTypePopup, row, 1);
    c.constrainProportionsButton = new QPushButton(WindowTr::tr("Constrain"), view_);
    c.constrainProportionsButton->setCheckable(true);
    grid->addWidget(c.constrainProportionsButton, row, 2);
    // activated comes from a choice by the user and not from setCurrentIndex(), so adjust() can
    // select the item without running fittingTypeAction().
    QObject::connect(c.fittingTypePopup, &QComboBox::activated, this, [this](int item) { fittingTypeAction(item); });
    QObject::connect(c.constrainProportionsButton, &QPushButton::clicked, this,
                     [this] { constrainProportionsAction(); });

    grid->addWidget(new QLabel(WindowTr::tr("Scale:"), view_), ++row, 0);
    auto* xScale = new TQPopoverField(view_);
    connect(xScale, &TQPopoverField::committed, this, [this] { xScaleAction(); });
    c.xScale = xScale;
    auto* yScale = new TQPopoverField(view_);
    connect(yScale, &TQPopoverField::committed, this, [this] { yScaleAction(); });
    c.yScale = yScale;
    grid->addWidget(c.xScale, row, 1);
    grid->addWidget(c.yScale, row, 2);

    buildSharedControls(view_, ++row, WindowTr::tr("Image causes wrap"));
    // The shared controls take a number of rows this method does not know, so the next free row is
    // read back from the grid.
    row = grid->rowCount();

    grid->addWidget(new QLabel(WindowTr::tr("Target ID:"), view_), row, 0);
    // The identifier is set by the Set button (or a virtual target), not by committing the field.
    auto* target = new TQPopoverField(view_);
    // textEdited is sent for typing and not for setText(), so filling the field from adjust() does
    // not wake the Set button.
    connect(target, &QLineEdit::textEdited, this, [this] { xRefTextChanged(); });
    c.xRefTargetIDField = target;
    c.xRefSetButton = new QPushButton(WindowTr::tr("Set"), view_);
    grid->addWidget(c.xRefTargetIDField, row, 1);
    grid->addWidget(c.xRefSetButton, row, 2);
    QObject::connect(c.xRefSetButton, &QPushButton::clicked, this, [this] { xRefSetAction(); });
    // The virtual target control is optional: with no maker bound, or a maker that returns null,
    // it is left out, and the other methods test assignVirtualTargetID before using it.
    if (const TQVirtualTargetPopupMaker& maker = TQVirtualTargetPopupMakerHook().get()) {
        virtualTargets_ = maker();
        if (virtualTargets_) {
            // virtualTargets_ owns the control; image_ only borrows the pointer.
            c.assignVirtualTargetID = virtualTargets_.get();
            virtualTargets_->setAction([this] { assignVirtualTargetAction(); });
            grid->addWidget(virtualTargets_->widget(), row, 3);
        }
    }
    c.xRefNotUniqueCaption = new QLabel(WindowTr::tr("Target ID already used"), view_);
    c.xRefNotUniqueCaption->hide();
    grid->addWidget(c.xRefNotUniqueCaption, ++row, 1, 1, 3);

    grid->addWidget(new QLabel(WindowTr::tr("Title:"), view_), ++row, 0);
    auto* title = new TQPopoverField(view_);
    connect(title, &TQPopoverField::committed, this, [this] { imageTitleAction(); });
    // Marks a title typed but not yet committed, so that doCompletion() can still store it.
    connect(title, &QLineEdit::textEdited, this, [this] { didChangeImageTitle_ = true; });
    c.imageTitleField = title;
    grid->addWidget(c.imageTitleField, row, 1, 1, 3);
    return view_;
}

// Copies the image's state into the controls and overwrites whatever was typed there without being
// committed. It also hides the duplicate caption and drops the title mark, so anything that should
// stay visible must be set after this call.
void TQImageEditPopover::adjust() {
    editorView();
    const TQInlineImage& picture = image();
    const TQImagePopoverControls& c = image_;
    adjustSharedControls();
    c.constrainProportionsButton->setChecked(picture.constrainProportions());
    c.constrainProportionsButton->setText(picture.constrainProportions() ? WindowTr::tr("Locked")
                                                                         : WindowTr::tr("Unlocked"));
    // A cropped image carries its own scaling. Otherwise the percentage is derived from the frame:
    // 150 wide over a natural width of 200 shows 75.0. A natural side of 0 shows 100 instead of
    // dividing by zero.
    if (picture.isCropped()) {
        c.fittingTypePopup->setCurrentIndex(1);
        c.xScale->setText(percent(picture.scaling().width * 100));
        c.yScale->setText(percent(picture.scaling().height * 100));
    } else {
        c.fittingTypePopup->setCurrentIndex(0);
        const Size natural = picture.imageSize();
        const Size frame = picture.frameSize();
        c.xScale->setText(percent(natural.width > 0 ? frame.width / natural.width * 100 : 100));
        c.yScale->setText(percent(natural.height > 0 ? frame.height / natural.height * 100 : 100));
    }
    c.xRefTargetIDField->setText(picture.xRefTargetID());
    c.xRefTargetIDField->setEnabled(true);
    if (c.assignVirtualTargetID) c.assignVirtualTargetID->setEnabled(true);
    c.xRefNotUniqueCaption->hide();
    // The field now equals the stored target, so there is nothing to set until xRefTextChanged()
    // finds a difference.
    c.xRefSetButton->setEnabled(false);
    c.imageTitleField->setText(picture.imageTitle());
    didChangeImageTitle_ = false;
}

void TQImageEditPopover::doCompletion() {
    // Has to precede the base class's completion, so that a title still waiting in the field is in
    // the image by then.
    if (didChangeImageTitle_) imageTitleAction();
    TQGraphicObjectEditPopover::doCompletion();
}

void TQImageEditPopover::fittingTypeAction(int item) {
    // Item 0 is scale and the other item crop, the order in which editorView() adds them and the
    // indexes adjust() selects. Choosing the current type again returns without reporting a
    // change.
    const TQImageFittingType* type = item == 0 ? TQImageFittingType::scale() : TQImageFittingType::crop();
    if (image().fittingType() == type) return;
    image().setFittingType(type);
    didChange();
}

void TQImageEditPopover::widthAction() { sizeAction(true); }
void TQImageEditPopover::heightAction() { sizeAction(false); }

// Turns one typed side into a new frame size. With a natural size of 400 by 200 and proportions
// locked, a width of 100 gives a height of 100 / 400 * 200 = 50; unlocked, the frame keeps its
// height. The limit function sees the result before the image does.
void TQImageEditPopover::sizeAction(bool width) {
    TQInlineImage& picture = image();
    const std::optional<double> typed = measureValue(width ? controls_.width : controls_.height, false);
    // Without a usable number the image stays as it is, yet didChange() still runs as it does
    // after a real change.
    if (!typed) return didChange();
    const Size natural = picture.imageSize();
    const Size frame = picture.frameSize();
    const bool constrain = picture.constrainProportions();
    const double side = roundToTenth(*typed);
    Size size = frame;
    if (width) {
        size.width = side;
        // The test for a natural width above 0 keeps the division valid; an image without one
        // keeps its frame height even when locked.
        size.height = constrain && natural.width > 0 ? side / natural.width * natural.height : frame.height;
    } else {
        size.height = side;
        size.width = constrain && natural.height > 0 ? side / natural.height * natural.width : frame.width;
    }
    picture.setFrameSize(TQLimitNewImageSize(size, natural, constrain));
    didChange();
}

void TQImageEditPopover::xScaleAction() { scaleAction(true); }
void TQImageEditPopover::yScaleAction() { scaleAction(false); }

// Percent becomes a factor, so 50 is 0.5. For a cropped image this changes the scaling and leaves
// the frame alone; otherwise the frame itself is resized.
void TQImageEditPopover::scaleAction(bool horizontal) {
    TQInlineImage& picture = image();
    const std::optional<double> typed = TQPopoverFieldNumber(horizontal ? image_.xScale : image_.yScale);
    if (!typed) return didChange();
    const double s = *typed / 100;
    const bool constrain = picture.constrainProportions();
    if (picture.isCropped()) {
        const Size scaling = picture.scaling();
        picture.setScaling(constrain    ? MakeSize(s, s)
                           : horizontal ? MakeSize(s, scaling.height)
                                        : MakeSize(scaling.width, s));
    } else {
        const Size natural = picture.imageSize();
        const Size frame = picture.frameSize();
        // Measured from the natural size, not from the present frame: 400 by 200 at 50 percent
        // locked is 200 by 100, whatever the frame was before. Unlocked, the other side of the
        // frame is kept.
        Size size = constrain    ? MakeSize(natural.width * s, natural.height * s)
                    : horizontal ? MakeSize(natural.width * s, frame.height)
                                 : MakeSize(frame.width, natural.height * s);
        picture.setFrameSize(TQLimitNewImageSize(size, natural, constrain));
    }
    didChange();
}

void TQImageEditPopover::constrainProportionsAction() {
    TQInlineImage& picture = image();
    // Toggles the image's own flag and does not read the button, whose checked state adjust() sets
    // from the image. Only turning the lock on resets the positioning.
    picture.setConstrainProportions(!picture.constrainProportions());
    if (picture.constrainProportions()) picture.resetPositioning();
    didChange();
}

void TQImageEditPopover::xRefSetAction() {
    TQInlineImage& picture = image();
    const QString typed = image_.xRefTargetIDField->text();
    // The verifier gets the new and the stored identifier and answers false to refuse. With no
    // verifier set, every text is accepted.
    if (verifier_ && !verifier_(typed, picture.xRefTargetID())) {
        // Must come before the next two lines: adjust() hides the caption and puts the stored
        // identifier back, so the selection covers the old identifier and not the refused one.
        adjust();
        image_.xRefNotUniqueCaption->show();
        image_.xRefTargetIDField->selectAll();
        return;
    }
    picture.setXRefTargetID(typed);
    adjust();
    image_.xRefTargetIDField->clearFocus();
    applyNow();
}

void TQImageEditPopover::assignVirtualTargetAction() {
    if (!image_.assignVirtualTargetID) return;
    const QString target = image_.assignVirtualTargetID->targetID();
    // An empty answer leaves the field and the image alone. Any other goes through
    // xRefSetAction(), so the verifier judges a virtual target just like a typed one.
    if (target.isEmpty()) return;
    image_.xRefTargetIDField->setText(target);
    xRefSetAction();
}

void TQImageEditPopover::xRefTextChanged() {
    image_.xRefNotUniqueCaption->hide();
    const QString typed = image_.xRefTargetIDField->text();
    const QString& current = image().xRefTargetID();
    // Typing back to the stored identifier disables Set again, while emptying the field of an
    // image that has a target counts as a change.
    image_.xRefSetButton->setEnabled(typed != current && !(typed.isEmpty() && current.isEmpty()));
}

void TQImageEditPopover::imageTitleAction() {
    const QString title = image_.imageTitleField->text();
    // An emptied field is stored as a null string, not as an empty title.
    image().setImageTitle(title.isEmpty() ? QString() : title);
    didChange();
}

}  // namespace kavrit
