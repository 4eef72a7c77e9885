/*
 * Runs an image well that is either empty with a prompt, showing its picture, or hiding it. Drops,
 * the open dialog and the delete button lead to setImageData, which turns unshowable data into
 * none, rebuilds the overlay buttons and repaints. The mouse handlers share pressed_ and inside_,
 * and a release inside the view opens the dialog or the magnified popover, depending on the state.
 * The popover reports back through popoverWindowWillHide, which clears popoverWindow_ so that
 * another can be opened.
 */
#include "app/controls/TQImageView.h"

#include "app/controls/ControlsTr.h"
#include "app/controls/TQImageAdditions.h"
#include "app/controls/TQInterfaceColors.h"
#include "app/controls/TQPlatformColors.h"
#include "app/controls/TQSimpleImageView.h"
#include "app/services/TQInterfaceImage.h"
#include "app/services/TQScreenAdditions.h"

#include "base/archive/TQColorValue.h"
#include "model/vocabulary/TQEnum.h"
#include "platform/graphics/TQGraphicsStateScope.h"
#include "render/TQStringDrawing.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QImageReader>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace kavrit {
namespace {

constexpr double kPromptTextSize = 10;

QString runImageOpenDialog(QWidget* parent) {
    QStringList patterns;
    // Each format becomes a wildcard, so "png" and "jpg" end up in the filter as "*.png *.jpg".
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(ControlsTr::tr("Images (%1)").arg(patterns.join(QLatin1Char(' '))));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

// Data that cannot be shown counts as none.
Ref<const TQImageData> shownOrNone(Ref<const TQImageData> data) {
    // The null test has to come first, since the picture is made from the dereferenced data.
    if (!data || TQInterfaceImageOfImageData(*data).isEmpty()) return nullptr;
    return data;
}

// Looks just at what is offered, which is enough while dragging; whether the data yields a picture
// is tested at the drop.
bool offersImage(const QMimeData& data) {
    return TQImageData::pasteboardContainsImageFilename(data) || data.hasImage();
}

QToolButton* makeButton(QWidget* parent, const QString& imageName, std::function<void()> action) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setObjectName(imageName);
    const TQInterfaceImage image = TQInterfaceImage::named(imageName);
    if (const QImage* pixels = image.bestRepresentation(parent->devicePixelRatioF()))
        button->setIcon(QIcon(QPixmap::fromImage(*pixels)));
    // At least 1 x 1, so an image without a size still leaves a button with a valid geometry.
    const QSize size(std::max(1, int(image.size().width)), std::max(1, int(image.size().height)));
    button->setIconSize(size);
    button->resize(size);
    // With the parent as context object, the connection ends with the parent, whose members the
    // actions use.
    QObject::connect(button, &QToolButton::clicked, parent, std::move(action));
    // A child created after its parent was shown stays hidden until it is shown explicitly.
    button->show();
    return button;
}

}  // namespace

TQImageView::TQImageView(QWidget* parent) : TQView(parent), openPanel_(runImageOpenDialog) { setAcceptDrops(true); }

TQImageView::~TQImageView() {
    // The pointer is a QPointer, so it reads null when the window has already been destroyed
    // elsewhere and nothing is deleted twice.
    if (popoverWindow_) delete popoverWindow_.data();
}

// The data is stored before setupButtons, which reads it, and the signal goes out last so that
// receivers find the new state in place. hideImage_ is left alone: a picture set while hidden
// stays hidden and gets the show button.
void TQImageView::setImageData(Ref<const TQImageData> data, bool notify) {
    imageData_ = shownOrNone(std::move(data));
    setupButtons();
    update();
    if (notify) emit imageChanged();
}

void TQImageView::setHideImage(bool hide) {
    if (hide == hideImage_) return;
    hideImage_ = hide;
    update();
    setupButtons();
}

void TQImageView::setClickHilight(bool on) {
    if (on == clickHilight_) return;
    clickHilight_ = on;
    update();
}

void TQImageView::setDragIndication(bool on) {
    if (on == dragIndication_) return;
    dragIndication_ = on;
    update();
}

// The signal is sent here and not in setHideImage, so a change made by code stays silent while one
// made with the buttons is announced.
void TQImageView::toggleShowImageAction() {
    setHideImage(!hideImage_);
    emit visibilityChanged();
}

void TQImageView::setupButtons() {
    delete hideButton_;
    delete showButton_;
    delete deleteButton_;
    // placeButtons and the accessors tell by null which buttons exist, so no pointer to a deleted
    // button may remain, least of all on the early return below.
    hideButton_ = showButton_ = deleteButton_ = nullptr;
    if (!imageData_) return;
    if (!hideImage_) {
        hideButton_ = makeButton(this, QStringLiteral("image_view_hide"), [this] { toggleShowImageAction(); });
        deleteButton_ = makeButton(this, QStringLiteral("image_view_delete"), [this] { deleteButtonAction(); });
    } else {
        showButton_ = makeButton(this, QStringLiteral("image_view_show"), [this] { toggleShowImageAction(); });
    }
    placeButtons();
}

void TQImageView::placeButtons() {
    const Rect b = MakeRect(0, 0, width(), height());
    const auto place = [this](QToolButton* button, double x, double y) {
        button->setGeometry(convertRectToWidget(MakeRect(x, y, button->width(), button->height())).toAlignedRect());
    };
    // The two buttons sit either side of the centre with a gap of 6. In a view 100 wide, a 16-wide
    // hide button spans 31 to 47 and the delete button starts at 53.
    if (hideButton_) place(hideButton_, b.midX() - hideButton_->width() - 3, b.maxY() - hideButton_->height() - 7);
    if (deleteButton_) place(deleteButton_, b.midX() + 3, b.maxY() - deleteButton_->height() - 7);
    if (showButton_) place(showButton_, b.midX() - showButton_->width() / 2.0, b.midY() - showButton_->height() / 2.0);
}

void TQImageView::resizeEvent(QResizeEvent* event) {
    TQView::resizeEvent(event);
    placeButtons();
}

// Paints from back to front: white ground, prompt or picture, drag ring, and the border last so
// that nothing covers it.
void TQImageView::drawRect(TQGraphicsContext& context, const Rect&) {
    const Rect b = MakeRect(0, 0, width(), height());
    context.setFillColor({1, 1, 1, 1});
    context.fillRect(b);
    context.setTextMatrix(AffineTransform{});
    if (!imageData_) {
        drawPrompt(context);
    } else if (!hideImage_) {
        const Rect r = MakeRect(3, 3, b.width() - 6, b.height() - 6);
        // The clip must end with this block, because the ring and the border below lie partly or
        // wholly outside the 3-point inset and would be cut off.
        const TQGraphicsStateScope state(context);
        context.clipToRect(r);
        TQDrawImageFitting(context, TQInterfaceImageOfImageData(*imageData_), r, TQImageFitting::crop);
    }
    if (dragIndication_) {
        context.setStrokeColor(TQAlternateSelectedControlColor());
        context.setLineWidth(3);
        context.strokeRect(MakeRect(2, 2, b.width() - 4, b.height() - 4));
    }
    context.setStrokeColor(fieldBorderColor());
    context.setLineWidth(1);
    // The half-point inset makes the 1-point line cover exactly the outermost point of the view
    // instead of straddling its edge.
    context.strokeRect(MakeRect(0.5, 0.5, b.width() - 1, b.height() - 1));
}

void TQImageView::drawPrompt(TQGraphicsContext& context) const {
    const QString text = ControlsTr::tr("Drag Image Here");
    const TQInterfaceImage icon = TQInterfaceImage::named(QStringLiteral("image_view_prompt"));
    const double grey = (clickHilight_ ? 10.0f : 43.0f) / 255;
    const TQInterfaceStringStyle style{
        .size = kPromptTextSize, .bold = clickHilight_, .color = TQColorValue::withWhiteAlpha(grey, 1)};
    const Size textSize = sizeWithSystemFont(text, style);
    const double midX = width() / 2.0, midY = height() / 2.0;
    // Icon and text are centred as one group with 2 points between them. In a view 200 wide, an
    // icon of 20 and a text of 80 make 102: the icon starts at 49 and ends at 69, and the text
    // starts at 71.
    const double groupWidth = icon.size().width + textSize.width + 2;
    icon.drawAtPoint(context, MakePoint(std::round(midX - groupWidth / 2), std::round(midY - icon.size().height / 2)));
    drawStringAtPoint(text, MakePoint(midX + groupWidth / 2 - textSize.width, midY - textSize.height / 2 - 1), &context,
                      style, {});
}

void TQImageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) return;
    pressed_ = true;
    inside_ = true;
    setClickHilight(true);
}

void TQImageView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_) return;
    // While the button is held, the highlight follows the pointer out of the view and back in, and
    // the last value decides whether the release counts as a click.
    inside_ = rect().contains(event->position().toPoint());
    setClickHilight(inside_);
}

void TQImageView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return;
    // Cleared before the dialog opens, since the dialog is modal and runs its own event loop
    // inside this handler.
    pressed_ = false;
    setClickHilight(false);
    if (!inside_) return;
    if (!imageData_)
        browseForImage();
    else if (!hideImage_)
        showMagnificationWindow();
}

void TQImageView::browseForImage() {
    const QString path = openPanel_ ? openPanel_(this) : QString();
    if (path.isEmpty()) return;
    // A cancelled dialog or a file that yields no picture leaves the current one untouched,
    // whereas passing null to setImageData would remove it.
    if (Ref<const TQImageData> data = shownOrNone(TQImageData::withFilePath(path))) setImageData(std::move(data), true);
}

void TQImageView::dragEnterEvent(QDragEnterEvent* event) {
    if (!isEnabled() || !offersImage(*event->mimeData())) {
        event->ignore();
        return;
    }
    setDragIndication(true);
    // Copy is forced even if the source proposes a move, so the source is not told to remove its
    // original.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TQImageView::dragLeaveEvent(QDragLeaveEvent* event) {
    if (isEnabled()) setDragIndication(false);
    event->accept();
}

void TQImageView::dropEvent(QDropEvent* event) {
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    setDragIndication(false);
    // Data that was offered can still fail to give a picture; then the drop is refused and the
    // present image kept.
    Ref<const TQImageData> data = shownOrNone(TQImageData::withMimeData(*event->mimeData()));
    if (!data) {
        event->ignore();
        return;
    }
    setImageData(std::move(data), true);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

Rect TQImageView::screenFrame() const {
    const QScreen* screen = this->screen();
    if (!screen) return {};
    const Rect visible = TQScreenRectFromQt(QRectF(screen->availableGeometry()));
    return MakeRect(visible.minX() + 10, visible.minY() + 10, visible.width() - 20, visible.height() - 20);
}

// An image of 100 x 50 in a view of 200 x 200 must cover 400 x 400, so it grows by 8 to 800 x 400;
// a frame of 600 x 600 then shrinks it by 0.75 to 600 x 300. Both steps keep the proportions, and
// the frame has the last word. The image size must not be zero, as it is a divisor.
Size TQImageView::sizeForMagnifiedImage(Size i, Size viewSize, Size frame) {
    Size size = i;
    const Size m = MakeSize(2 * viewSize.width, 2 * viewSize.height);
    if (m.width > i.width || m.height > i.height) {
        const double factor = std::max(m.width / i.width, m.height / i.height);
        size = MakeSize(i.width * factor, i.height * factor);
    }
    if (size.width > frame.width || size.height > frame.height) {
        const double factor = std::min(frame.width / size.width, frame.height / size.height);
        size = MakeSize(size.width * factor, size.height * factor);
    }
    return size;
}

void TQImageView::showMagnificationWindow() {
    if (!imageData_ || popoverWindow_) return;
    const TQInterfaceImage image = TQInterfaceImageOfImageData(*imageData_);
    const Rect frame = screenFrame();
    const Size s = sizeForMagnifiedImage(image.size(), MakeSize(width(), height()), frame.size);
    // Rounded up so that a fractional last row or column still has pixels; the white fill shows
    // through transparent parts of the picture.
    QImage magnified(int(std::ceil(s.width)), int(std::ceil(s.height)), QImage::Format_ARGB32_Premultiplied);
    magnified.fill(Qt::white);
    {
        QPainter painter(&magnified);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, s.width, s.height), *image.bestRepresentation(1));
    }
    auto* view = new TQSimpleImageView;
    view->resize(magnified.size());
    view->setImage(TQInterfaceImage::fromQImage(magnified));
    connect(view, &TQSimpleImageView::clicked, this, [this] { dismissPopover(); });
    popoverWindow_ = new TQPopoverWindow(view, window());
    // The delegate is set before the window is displayed, so a later hide reaches
    // popoverWindowWillHide.
    popoverWindow_->setDelegate(this, this);
    popoverWindow_->setDisplayed(true, MakePoint(frame.midX() - s.width / 2, frame.midY() - s.height / 2));
}

// Merely starts hiding; the window is released in popoverWindowWillHide.
void TQImageView::dismissPopover() {
    if (popoverWindow_) popoverWindow_->setDisplayed(false, {});
}

void TQImageView::popoverWindowWillHide(TQPopoverWindow* window) {
    if (window != popoverWindow_) return;
    // The window is still running the call that led here, so its deletion waits for the event
    // loop. Clearing the pointer at once lets the next click open a new popover.
    popoverWindow_->deleteLater();
    popoverWindow_ = nullptr;
}

}  // namespace kavrit
