/*
 * Shows one image and, while editable, replaces it with a dropped picture file. A drag passes from
 * dragEnterEvent, which shades the view, to either dragLeaveEvent or dropEvent, which remove the
 * shade. The two free functions do the loading: one picks and reads the file, the other turns its
 * data into something drawable, and the first uses the second to reject what could not be shown.
 */
#include "app/controls/TQSimpleImageView.h"

#include "app/controls/TQImageAdditions.h"
#include "app/controls/TQInterfaceColors.h"

#include "app/controls/TQPixelImageConversion.h"

#include "model/content/TQImageData.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <cmath>

namespace kavrit {

TQInterfaceImage TQInterfaceImageOfImageData(const TQImageData& data) {
    if (data.isMissing()) return {};
    const Ref<const TQImage> image = data.image();
    if (!image || image->isMissingImage() || image->pixels().isNull()) return {};
    const Size size = image->size();
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (!(size.width > 0) || !(size.height > 0)) return {};
    return TQInterfaceImage(size, {TQQImageOfPixels(image->pixels())});
}

Ref<const TQImageData> TQImageDataOfFirstImageFile(const QMimeData& data) {
    if (!TQImageData::pasteboardContainsImageFilename(data)) return nullptr;
    for (const QUrl& url : data.urls()) {
        // Remote URLs are passed over. The first local file decides the result: if it cannot be
        // shown, later ones are not tried.
        if (!url.isLocalFile()) continue;
        Ref<const TQImageData> imageData = TQImageData::withFilePath(url.toLocalFile());
        if (!imageData || TQInterfaceImageOfImageData(*imageData).isEmpty()) return nullptr;
        return imageData;
    }
    return nullptr;
}

TQSimpleImageView::TQSimpleImageView(QWidget* parent) : TQView(parent) { setAcceptDrops(true); }

TQSimpleImageView::~TQSimpleImageView() = default;

void TQSimpleImageView::setImage(TQInterfaceImage image) {
    image_ = std::move(image);
    update();
}

void TQSimpleImageView::setEditable(bool editable) {
    if (editable == editable_) return;
    editable_ = editable;
    update();
}

void TQSimpleImageView::setDragIndication(bool on) {
    if (on == dragIndication_) return;
    dragIndication_ = on;
    update();
}

void TQSimpleImageView::drawRect(TQGraphicsContext& context, const Rect&) {
    const Rect b = MakeRect(0, 0, width(), height());
    if (!image_.isEmpty()) {
        if (scaleToFit_) {
            TQDrawImageFitting(context, image_, b, TQImageFitting::scale);
        } else {
            const Size s = image_.size();
            // Rounded to whole units so that the image is not blurred between pixels: a width of
            // 20 in a view of 101 starts at 50.5 - 10 = 40.5, rounded to 41.
            image_.drawAtPoint(context,
                               MakePoint(std::round(b.midX() - s.width / 2), std::round(b.midY() - s.height / 2)));
        }
    }
    if (editable_) {
        context.setStrokeColor(TQPlatformGrayColor());
        context.setLineWidth(1);
        // The inset of half a unit puts the line of width 1 exactly on the outermost row of
        // pixels.
        context.strokeRect(MakeRect(0.5, 0.5, b.width() - 1, b.height() - 1));
    }
    // Drawn last, so the shade darkens the image and the border as well.
    if (dragIndication_) {
        context.setFillColor({0, 0, 0, 0.25});
        context.fillRect(b);
    }
}

void TQSimpleImageView::dragEnterEvent(QDragEnterEvent* event) {
    if (!editable_ || !TQImageData::pasteboardContainsImageFilename(*event->mimeData())) {
        event->ignore();
        return;
    }
    setDragIndication(true);
    // Offers a copy whatever the source proposed, as a source may remove its file after a move.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TQSimpleImageView::dragLeaveEvent(QDragLeaveEvent* event) {
    if (editable_) setDragIndication(false);
    event->accept();
}

void TQSimpleImageView::dropEvent(QDropEvent* event) {
    if (!editable_) {
        event->ignore();
        return;
    }
    // Cleared before loading, so a drop that fails does not leave the view shaded.
    setDragIndication(false);
    const Ref<const TQImageData> data = TQImageDataOfFirstImageFile(*event->mimeData());
    // A file that does not load as a picture fails the drop.
    if (!data) {
        event->ignore();
        return;
    }
    // The image is in place and the event is settled before the signal goes out, so a receiver can
    // read image() at once.
    setImage(TQInterfaceImageOfImageData(*data));
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit imageDropped();
}

void TQSimpleImageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) doubleClick_ = false;
}

void TQSimpleImageView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) doubleClick_ = true;
}

// Qt sends press, release, double click, release for a double click. The first release therefore
// emits clicked and the second doubleClicked: a receiver of both gets the single click first.
void TQSimpleImageView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A receiver of the click may take the view away.
    if (!doubleClick_) {
        emit clicked();
        return;
    }
    // Reset before the signal, as no member may be touched after it.
    doubleClick_ = false;
    emit doubleClicked();
}

}  // namespace kavrit
