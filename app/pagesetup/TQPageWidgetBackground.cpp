/*
 * Draws the page with its colour and its image or image well, and handles the clicks and hovering
 * on them. Edits take one way round: the close button, the file chooser or the inspector hands a
 * new image to the owner, and backgroundImage_ stays as it is until setBackground is called, which
 * stores the image, updates the inspector and places the buttons. The selection outline, the
 * buttons, the hit test and the inspector's place all rest on getBackgroundImageRect, so they
 * agree with one another.
 */
#include "app/pagesetup/TQPageWidgetBackground.h"

#include "app/pagesetup/PageSetupTr.h"
#include "app/pagesetup/TQPageWidgetGeometry.h"

#include "app/controls/TQControlDrawing.h"

#include "app/services/TQView.h"

#include "render/TQStringDrawing.h"
#include "strikes/TQRenderedPage.h"

#include "model/content/TQImageData.h"
#include "model/styles/TQPageBackgroundImage.h"
#include "model/vocabulary/TQSectionEnums.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace kavrit {

namespace {

const QString kWell = QStringLiteral("page_widget_image_well");
constexpr double kWellTextHeight = 29;
constexpr double kWellTextSize = 10;
constexpr std::int32_t kChosenImagePositioning = 4;  // centred

}  // namespace

QString TQPageWidgetBackground::chooseImageFile(QWidget* parent) {
    QStringList patterns;
    for (const QString& extension : kavritSupportedImageExtensions()) {
        // EPS and PICT are kept in documents but never shown: no background from them.
        if (extension == QLatin1String("eps") || extension == QLatin1String("pict")) continue;
        // Each extension is listed in both cases, png giving "*.png *.PNG", because a dialog's
        // name filters can be case sensitive.
        patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    }
    return QFileDialog::getOpenFileName(parent, PageSetupTr::tr("Choose a Background Image"), QString(),
                                        PageSetupTr::tr("Images (%1)").arg(patterns.join(QLatin1Char(' '))));
}

TQPageWidgetBackground::TQPageWidgetBackground(TQPageWidgetElementOwner& owner)
    : owner_(owner), chooser_(&chooseImageFile) {}

TQPageWidgetBackground::~TQPageWidgetBackground() = default;

void TQPageWidgetBackground::setPageRectInView(const Rect& pageRect, Size pageSize) {
    if (pageRect == pageRectInView_ && pageSize == pageSize_) return;
    pageRectInView_ = pageRect;
    pageSize_ = pageSize;
    positionButtons();
}

// Takes over the owner's current state. An inspector that was already made either reloads its
// controls from the new image or is hidden when there is none left to edit; backgroundImage_ must
// be set first, as adjust reads it through backgroundImageForInspector.
void TQPageWidgetBackground::setBackground(const QColor& color, Ref<const TQPageBackgroundImage> image) {
    backgroundColor_ = color;
    backgroundImage_ = std::move(image);
    if (imageInspector_) {
        if (hasImage())
            imageInspector_->adjust();
        else
            imageInspector_->hideWindow();
    }
    positionButtons();
}

bool TQPageWidgetBackground::hasImage() const {
    // The comparison is by pointer: besides a null reference, only the one shared nullImage()
    // object counts as no image.
    return backgroundImage_ && backgroundImage_.get() != TQPageBackgroundImage::nullImage().get();
}

void TQPageWidgetBackground::setDropIndicator(bool on) {
    if (on == dropIndicator_) return;
    dropIndicator_ = on;
    owner_.setNeedsDisplay();
}

void TQPageWidgetBackground::setMouseOver(bool over) {
    if (over == mouseOver_) return;
    mouseOver_ = over;
    owner_.setNeedsDisplay();
}

void TQPageWidgetBackground::setPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    owner_.setNeedsDisplay();
}

void TQPageWidgetBackground::setImageSelected(bool selected) {
    if (selected == imageSelected_) return;
    imageSelected_ = selected;
    owner_.setNeedsDisplay();
}

Rect TQPageWidgetBackground::imageWellRect() const {
    // Measured from the plain well picture whatever the state, so hovering or pressing cannot move
    // the well or change what a click hits. With the page's midX at 150.25 and a picture 61 wide,
    // the left edge 119.75 is rounded to 120.
    const Size size = TQInterfaceImage::named(kWell).size();
    return MakeRect(TQRoundInSinglePrecision(pageRectInView_.midX() - size.width / 2),
                    TQRoundInSinglePrecision(pageRectInView_.midY() - size.height / 2), size.width, size.height);
}

Rect TQPageWidgetBackground::getBackgroundImageRect() const {
    // The page size is a divisor below, so an empty or not yet set one gives an empty rectangle.
    if (!hasImage() || pageSize_.width <= 0 || pageSize_.height <= 0) return {};
    // View units per page unit. A page of 600 by 800 shown at 150 by 200 gives 0.25 both ways, so
    // an image at (60, 80) of 300 by 400 lands 15 and 20 from the page's corner, 75 by 100 large.
    const double sx = pageRectInView_.width() / pageSize_.width, sy = pageRectInView_.height() / pageSize_.height;
    const Rect r =
        TQRenderedPage::getBackgroundImageRect(*backgroundImage_, MakeRect(0, 0, pageSize_.width, pageSize_.height));
    const Rect inView = MakeRect(pageRectInView_.origin.x + r.origin.x * sx, pageRectInView_.origin.y + r.origin.y * sy,
                                 r.size.width * sx, r.size.height * sy);
    // An image larger than the page is cut to its visible part, which keeps the buttons at corners
    // that can be seen.
    return RectIntersection(inView, pageRectInView_);
}

// Keeps the buttons in step with the image: they are made when one appears, destroyed when it
// goes, and moved whenever the page rectangle or the image is set.
void TQPageWidgetBackground::positionButtons() {
    if (!hasImage()) {
        closeButton_.reset();
        inspectorButton_.reset();
        return;
    }
    if (!closeButton_) closeButton_ = std::make_unique<TQElementButton>(QStringLiteral("element_close_button"), owner_);
    if (!inspectorButton_)
        inspectorButton_ = std::make_unique<TQElementButton>(QStringLiteral("element_inspector_button"), owner_);
    const Rect i = getBackgroundImageRect();
    // For an image rectangle at (100, 50) of 80 by 60 and buttons of 16 by 16, the close button's
    // origin is (92, 102) and the inspector button's (172, 42).
    const Size close = closeButton_->frame().size, inspector = inspectorButton_->frame().size;
    // Centred on the image's top-left corner and on its bottom-right one.
    closeButton_->setFrame({{i.origin.x - close.width / 2, i.origin.y + i.size.height - close.height / 2}, close});
    inspectorButton_->setFrame(
        {{i.origin.x + i.size.width - inspector.width / 2, i.origin.y - inspector.height / 2}, inspector});
}

TQPageBackgroundImageInspector& TQPageWidgetBackground::imageInspector() {
    // Made on first use. setBackground and resetSelection test the pointer instead of calling
    // this, so they never create an inspector just to update or hide it.
    if (!imageInspector_) imageInspector_ = std::make_unique<TQPageBackgroundImageInspector>(*this);
    return *imageInspector_;
}

QString TQPageWidgetBackground::imageWellImageName() const {
    // The order is a priority: a drop in progress wins over a press, and a press over mere
    // hovering. imageWellText follows the same order, so picture and text match.
    if (dropIndicator_) return kWell + QStringLiteral("_di");
    if (pressed_) return kWell + QStringLiteral("_h");
    if (mouseOver_) return kWell + QStringLiteral("_mo");
    return kWell;
}

QString TQPageWidgetBackground::imageWellText() const {
    if (dropIndicator_) return PageSetupTr::tr("Release to add a background image");
    if (pressed_ || mouseOver_) return PageSetupTr::tr("Click to add a background image");
    return {};
}

void TQPageWidgetBackground::drawInContext(TQGraphicsContext& context) {
    const TQGraphicsStateScope scope(context);
    context.setTextMatrix({});
    // Alpha is fixed at 1, so the page is filled opaquely even when the background colour is
    // translucent.
    context.setFillColor({backgroundColor_.redF(), backgroundColor_.greenF(), backgroundColor_.blueF(), 1});
    context.fillRect(pageRectInView_);
    context.setStrokeColor({0, 0, 0, 1});
    context.setLineWidth(1);
    // Half a unit outwards puts the whole line outside the fill: with the page's left edge at 10
    // the stroke is centred on 9.5 and covers 9 to 10.
    context.strokeRect(RectInset(pageRectInView_, -0.5, -0.5));
    if (hasImage()) {
        if (pageSize_.width > 0 && pageSize_.height > 0) {
            // The page scale is confined to this scope; the selection outline and buttons below
            // are in view coordinates and would otherwise be scaled too.
            const TQGraphicsStateScope image(context);
            context.translateCTM(pageRectInView_.origin.x, pageRectInView_.origin.y);
            context.scaleCTM(pageRectInView_.width() / pageSize_.width, pageRectInView_.height() / pageSize_.height);
            TQRenderedPage::drawBackgroundImage(*backgroundImage_, MakeRect(0, 0, pageSize_.width, pageSize_.height),
                                                &context);
        }
        if (imageSelected_) {
            context.setLineWidth(2);
            context.setStrokeColor({0, 0.4, 1, 1});
            TQStrokeRoundedRect(context, getBackgroundImageRect(), 2);
            if (closeButton_) closeButton_->drawInContext(context);
            if (inspectorButton_) inspectorButton_->drawInContext(context);
        }
    } else {
        const Rect well = imageWellRect();
        TQInterfaceImage::named(imageWellImageName()).drawInRect(context, well);
        const QString text = imageWellText();
        if (!text.isEmpty()) {
            TQInterfaceStringStyle style;
            style.size = kWellTextSize;
            style.color = TQColorValue::withWhiteAlpha(1, 1);
            style.alignment = 1;
            // With y up, the text's band is the lowest 29 units of the well.
            drawStringInRect(text, MakeRect(well.origin.x, well.origin.y, well.size.width, kWellTextHeight), &context,
                             style);
        }
    }
    // Painted last, so the tint lies over the image as well as over the well.
    if (dropIndicator_) {
        context.setFillColor({0, 0, 0.5, 0.1});
        context.fillRect(pageRectInView_);
    }
}

// Returns the area of the part under the point, or 0 for a miss. The buttons are tested first
// because they overlap the image's corners: a point on a 16 by 16 button yields 256, not the
// image's area.
double TQPageWidgetBackground::hitTest(Point point) const {
    if (hasImage()) {
        for (const TQElementButton* button : {closeButton_.get(), inspectorButton_.get()})
            if (button && button->frame().containsPoint(point)) return NSRectArea(button->frame());
        const Rect image = getBackgroundImageRect();
        return image.containsPoint(point) ? NSRectArea(image) : 0;
    }
    const Rect well = imageWellRect();
    return well.containsPoint(point) ? NSRectArea(well) : 0;
}

// Three cases: on a selected image only the buttons react, on an unselected one the click selects,
// and without an image the well is tracked like a push button.
void TQPageWidgetBackground::trackMouse(const TQMouseEvent& event) {
    TQView& view = owner_.pictureView();
    const Point p = view.convertPointFromWindow(event.locationInWindow);
    if (hasImage() && imageSelected_) {
        if (closeButton_ && closeButton_->frame().containsPoint(p)) {
            // The owner is told only after the button's tracking has returned, since a
            // setBackground with the null image destroys the button.
            if (closeButton_->trackMouse(event)) owner_.setBackgroundImage(TQPageBackgroundImage::nullImage());
        } else if (inspectorButton_ && inspectorButton_->frame().containsPoint(p)) {
            if (inspectorButton_->trackMouse(event)) showImageInspector();
        }
        return;
    }
    if (hasImage()) {
        // A click on a hidden button's place outside the image only deselects.
        setImageSelected(getBackgroundImageRect().containsPoint(p));
        owner_.deselectAllButMe(*this);
        return;
    }
    // Pressed from the start, so a press released without any reported movement still counts as a
    // click. Dragging off the well clears it and dragging back sets it again.
    setPressed(true);
    owner_.deselectAllButMe(*this);
    TQTrackPageWidgetMouse(view, [&](Point q) { setPressed(imageWellRect().containsPoint(q)); });
    // The last tracked state decides the click; it is read before the reset, and the reset comes
    // before the dialog opens so that the well does not stay pressed behind it.
    const bool clicked = pressed_;
    setPressed(false);
    if (!clicked) return;
    // Null means cancelled or refused, and the owner's image is then left alone.
    if (Ref<const TQPageBackgroundImage> image = selectBackgroundImage()) owner_.setBackgroundImage(std::move(image));
}

Ref<const TQPageBackgroundImage> TQPageWidgetBackground::selectBackgroundImage() {
    // An empty chooser function counts as choosing nothing; calling it would throw.
    const QString path = chooser_ ? chooser_(&owner_.pictureView()) : QString();
    if (path.isEmpty()) return nullptr;
    Error error;
    const Ref<const TQImageData> data = TQImageData::withFilePath(path, &error);
    // A file that loads but cannot be shown as a picture is refused with the same message as one
    // that does not load.
    if (!data || !data->isShowablePicture()) {
        QMessageBox::warning(owner_.pictureView().window(), PageSetupTr::tr("Background Image"),
                             PageSetupTr::tr("“%1” holds no picture that can be shown.").arg(path));
        return nullptr;
    }
    return makeRef<TQPageBackgroundImage>(
        data->originalFileName(), ObjectRef(data),
        TQBackgroundImagePositioning::backgroundImagePositioningWithValue(kChosenImagePositioning), 1.0);
}

void TQPageWidgetBackground::showImageInspector() {
    TQView& view = owner_.pictureView();
    imageInspector().showWindowForImageRect(view.convertViewRectToScreen(getBackgroundImageRect()), &view);
}

void TQPageWidgetBackground::setupTrackingAreas() {
    std::vector<TQHoverArea> areas;
    if (hasImage()) {
        if (closeButton_) areas.push_back({closeButton_->frame(), closeButton_.get()});
        if (inspectorButton_) areas.push_back({inspectorButton_->frame(), inspectorButton_.get()});
    } else {
        areas.push_back({imageWellRect(), this});
    }
    owner_.setHoverAreas(*this, std::move(areas));
}

void TQPageWidgetBackground::hover(const TQHoverArea& area, bool over) {
    // An area refers to its target by pointer, and positionButtons may have destroyed that button
    // since the areas were set. The pointer is used only when it equals that of a current target.
    if (area.object == this || area.object == closeButton_.get() || area.object == inspectorButton_.get())
        area.object->setMouseOver(over);
}

void TQPageWidgetBackground::mouseEntered(const TQHoverArea& area) { hover(area, true); }

void TQPageWidgetBackground::mouseExited(const TQHoverArea& area) { hover(area, false); }

void TQPageWidgetBackground::resetSelection() {
    if (imageInspector_) imageInspector_->hideWindow();
    setImageSelected(false);
}

void TQPageWidgetBackground::setBackgroundImageFromInspector(Ref<const TQPageBackgroundImage> image) {
    owner_.setBackgroundImage(std::move(image));
}

}  // namespace kavrit
