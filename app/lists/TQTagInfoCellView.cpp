// The tag definition row.

#include "app/lists/TQTagInfoCellView.h"

#include "app/lists/ListsTr.h"

#include "app/controls/TQRolloverButtons.h"
#include "app/controls/TQSimpleImageView.h"
#include "app/services/TQInterfaceImage.h"
#include "platform/graphics/TQGraphicsContext.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace kavrit {

// Shows one tag definition, or a heading when info_ is null. setup makes the child widgets,
// resizeEvent places them from viewLayout, and adjust copies the definition into them. Changes run
// the other way: a finished edit or a dropped picture is put into the definition and saved, then
// adjust shows what was kept. The heading case creates none of the editing widgets, so code that
// uses them has to rule it out first.
TQTagInfoCellView::TQTagInfoCellView(TQTagInfoRef info, QWidget* parent) : TQView(parent), info_(std::move(info)) {
    resize(200, static_cast<int>(kCellHeight));
    setup();
}

TQTagInfoCellView::TQTagInfoCellView(const QString& heading, QWidget* parent) : TQView(parent), heading_(heading) {
    resize(200, static_cast<int>(kCellHeight));
    setup();
}

// At 200 by 26 the centre line is 13: the picture lies at (15, 4) with side 18, the field at (48,
// 5) sized 118 by 16, and the button at (175, 5) with side 17. The field ends at 166, which leaves
// 9 before the button.
TQTagInfoCellView::Layout TQTagInfoCellView::viewLayout() const {
    const double x = 0, y = 0, w = width(), h = height(), cy = y + h / 2;
    return {QRectF(x + 8, y, w - 8, h), QRectF(std::round(x + 24 - 9), std::round(cy - 9), 18, 18),
            QRectF(std::round(x + 48), std::round(cy - 8), w - 82, 16),
            QRectF(std::round(x + w - 17 - 8.5), std::round(cy - 8.5), 17, 17)};
}

void TQTagInfoCellView::setup() {
    if (isHeading()) {
        headingLabel_ = new QLabel(heading_, this);
        QFont font = headingLabel_->font();
        font.setPointSizeF(11);
        headingLabel_->setFont(font);
        // Places the new children at once instead of waiting for a real event; the null argument
        // skips the base class handler.
        resizeEvent(nullptr);
        return;
    }
    const bool editable = !info_->isBuiltIn();
    valueField_ = new QLineEdit(this);
    valueField_->setFrame(false);
    valueField_->setReadOnly(!editable);
    if (!editable) {
        valueField_->setFocusPolicy(Qt::NoFocus);
        QPalette palette = valueField_->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        valueField_->setPalette(palette);
    }
    valueField_->setAccessibleName(ListsTr::tr("Tag"));
    connect(valueField_, &QLineEdit::editingFinished, this, [this] { valueEditingEnded(); });
    imageView_ = new TQSimpleImageView(this);
    imageView_->setEditable(editable);
    imageView_->setScaleToFit(false);
    connect(imageView_, &TQSimpleImageView::imageDropped, this, [this] { imageDropped(); });
    if (editable) {
        deleteButton_ = new TQRolloverImageButton(this);
        const TQInterfaceImage image = TQInterfaceImage::named(QStringLiteral("image_view_delete"));
        if (const QImage* best = image.bestRepresentation(2)) deleteButton_->setImages({.normal = *best});
        deleteButton_->setToolTip(ListsTr::tr("Delete Tag"));
        connect(deleteButton_, &QAbstractButton::clicked, this, [this] {
            // Dropping the focus ends an open edit while the definition is still valid; after
            // deleteTag its value could no longer be stored.
            if (QWidget* focus = window()->focusWidget()) focus->clearFocus();
            if (info_) info_->deleteTag();
        });
    }
    resizeEvent(nullptr);
    adjust();
}

void TQTagInfoCellView::resizeEvent(QResizeEvent* event) {
    if (event) TQView::resizeEvent(event);
    const Layout l = viewLayout();
    if (headingLabel_) headingLabel_->setGeometry(l.heading.toRect());
    if (valueField_) valueField_->setGeometry(l.valueField.toRect());
    if (imageView_) imageView_->setGeometry(l.image.toRect());
    if (deleteButton_) deleteButton_->setGeometry(l.deleteButton.toRect());
}

void TQTagInfoCellView::adjust() {
    if (isHeading()) return;
    valueField_->setText(info_->tagValue());
    const QImage image = info_->tagImage();
    imageView_->setImage(image.isNull() ? TQInterfaceImage()
                                        : TQInterfaceImage::fromQImage(image, image.devicePixelRatio()));
}

void TQTagInfoCellView::startEditing() {
    if (isHeading() || info_->isBuiltIn()) return;
    valueField_->setFocus(Qt::OtherFocusReason);
    valueField_->selectAll();
}

void TQTagInfoCellView::valueEditingEnded() {
    if (!info_ || info_->isBuiltIn()) return;
    // Typing "Work" stores "work", and adjust then replaces the typed text. If the lower-case text
    // equals the value, setTagValue marks nothing.
    const QString text = valueField_->text().toLower();
    if (!text.isEmpty()) {
        info_->setTagValue(text);
        info_->saveTag();
    }
    adjust();
}

void TQTagInfoCellView::imageDropped() {
    if (!info_ || info_->isBuiltIn()) return;
    // The largest picture of the dropped image.
    const std::vector<QImage>& pictures = imageView_->image().representations();
    // Compares pixel counts, so 32 by 32 (1024) beats 16 by 16 (256); among equals the first wins.
    // With no pictures the result is end, which is tested before it is dereferenced.
    const auto largest = std::max_element(pictures.begin(), pictures.end(), [](const QImage& a, const QImage& b) {
        return a.width() * a.height() < b.width() * b.height();
    });
    if (largest == pictures.end() || largest->isNull()) return;
    info_->setTagImage(*largest);
    // Takes along text whose edit hasn't ended yet, so one save and one signal cover both picture
    // and value.
    info_->setTagValue(valueField_->text().toLower());
    info_->saveTag();
    adjust();
}

void TQTagInfoCellView::drawRect(TQGraphicsContext& context, const Rect& dirtyRect) {
    (void)dirtyRect;
    if (isHeading() || info_->isBuiltIn()) return;
    // The frame runs just outside the well, which as a child widget paints over its own area. For
    // a well at (15, 4) the rectangle starts at (14, 3) with side 20; the half-unit inset keeps
    // the line of width 1 inside it.
    const QRectF r = viewLayout().image.adjusted(-1, -1, 1, 1);
    context.setStrokeColor({0.6941176652908325, 0.6941176652908325, 0.6941176652908325, 1});
    context.setLineWidth(1);
    context.strokeRect(MakeRect(r.x() + 0.5, r.y() + 0.5, r.width() - 1, r.height() - 1));
}

}  // namespace kavrit
