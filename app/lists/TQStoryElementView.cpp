// The story element row and card.

#include "app/lists/TQStoryElementView.h"

#include "app/lists/ListsTr.h"

#include "app/controls/TQImageAdditions.h"
#include "app/controls/TQInterfaceColors.h"
#include "app/controls/TQNewTableViewCellView.h"
#include "app/views/TQHooterView.h"

#include "model/vocabulary/TQMarkerType.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace kavrit {

namespace {

// Lays out and paints one element either as a plain row or, for type 1, as a card with thumbnail,
// importance and comment. viewLayout is the single source of geometry for painting, hit testing
// and the child widgets; it measures y upward from the bottom edge, so each user passes its
// rectangles through flipped first. Changes of size or of a child widget lead to positionSubviews,
// which places the edit field, content view and bottom view again.
QImage storyIconWhite(const QImage& image) {
    QImage tinted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&tinted);
    // Only the colour is replaced; the icon's own alpha still shapes the result.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(tinted.rect(), Qt::white);
    return tinted;
}

QFont sized(double pixels, bool bold = false) {
    QFont font;
    // Font pixel sizes are whole numbers, so a fraction is cut off: 13.5 gives 13.
    font.setPixelSize(static_cast<int>(pixels));
    font.setBold(bold);
    return font;
}

// The picture drawn into the rectangle, filling it with what overflows cut away.
void drawCropped(QPainter& painter, const QImage& image, const QRectF& rect, double opacity) {
    if (image.isNull()) return;
    const QSizeF size = image.deviceIndependentSize();
    // The larger ratio fills both directions. An image of 200 by 100 in a square of 128 has ratios
    // 0.64 and 1.28; at 1.28 it is drawn 256 by 128, and 64 are cut from each side.
    const double scale = std::max(rect.width() / size.width(), rect.height() / size.height());
    const QSizeF drawn = size * scale;
    // Clip and opacity must not reach what is painted later, so the painter's state is saved
    // around them.
    painter.save();
    painter.setClipRect(rect);
    painter.setOpacity(opacity);
    painter.drawImage(QRectF(rect.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), image);
    painter.restore();
}

}  // namespace

TQStoryElementView::TQStoryElementView(QWidget* parent) : QWidget(parent) { resize(100, 32); }

TQStoryElementView::~TQStoryElementView() = default;

QFont TQStoryElementView::titleFont() const { return sized(titleFontSize(), sectionHeader_); }

double TQStoryElementView::titleHeight() const {
    // Measured from the title's own glyphs, so the height can vary with the text; an empty title
    // is measured as one letter to keep the line from collapsing.
    return QFontMetricsF(titleFont()).boundingRect(title_.isEmpty() ? QStringLiteral("X") : title_).height();
}

TQStoryElementView::Layout TQStoryElementView::viewLayout() const {
    const double W = width(), H = height(), th = titleHeight();
    const double bh = bottomView_ ? bottomView_->height() : 0;
    Layout l;
    l.content = QRectF(24, 0, W - 40, H);
    if (type_ == 1) {
        // The card is built downward from its top edge, each line placed from the one above. With
        // height 140 and title height 16, the thumbnail spans 6 to 134, the title starts at 118,
        // the importance line at 92 and the comment line at 68; the comment text fills 6 to 67,
        // level with the thumbnail's lower edge.
        l.thumbnail = QRectF(24, H - 134, 128, 128);
        l.title = QRectF(164, H - 14 - th / 2, W - 180, th);
        l.importanceLine = QRectF(164, l.title.y() - 10 - th, W - 180, th);
        l.commentLine = QRectF(164, l.importanceLine.y() - 8 - th, W - 180, th);
        l.commentText = QRectF(164, H - 134, W - 180, (l.commentLine.y() - 1) - (H - 134));
    } else if (type_ == 0) {
        // Title and bottom view are centred as one stack, the title on top. With height 60, title
        // 16 and bottom view 10, the title spans 27 to 43 and the bottom view 17 to 27. Without a
        // bottom view the title alone is centred.
        l.title = QRectF(24, H / 2 + (th + bh) / 2 - th, W - 40, th);
    } else {
        l.title = QRectF(24, 0, W - 40, th);
    }
    l.bottomView = QRectF(24, H / 2 - (th + bh) / 2, W - 40, bh);
    // A nonzero offset puts the icon's centre that far below the top edge; zero centres it on the
    // title. At height 60 an offset of 20 gives 32 to 48, whose centre is 40.
    const double iconY =
        iconVerticalOffset_ != 0 ? H - iconVerticalOffset_ - 8 : l.title.y() + l.title.height() / 2 - 8;
    l.tagIcon = QRectF(0, std::round(iconY), 16, 16);
    return l;
}

void TQStoryElementView::positionSubviews() {
    const Layout l = viewLayout();
    if (editField_) editField_->setGeometry(flipped(l.title).toRect());
    if (contentView_) contentView_->setGeometry(flipped(l.content).toRect());
    if (bottomView_) bottomView_->setGeometry(flipped(l.bottomView).toRect());
}

void TQStoryElementView::resizeEvent(QResizeEvent*) { positionSubviews(); }

void TQStoryElementView::setContentView(QWidget* view) {
    if (view == contentView_) return;
    // The former view is detached, not deleted, so it is then up to its user to keep or delete it.
    if (contentView_) contentView_->setParent(nullptr);
    contentView_ = view;
    if (view) {
        view->setParent(this);
        // Changing a widget's parent hides it, so it has to be shown again explicitly.
        view->show();
    }
    positionSubviews();
}

void TQStoryElementView::setBottomView(QWidget* view) {
    if (view == bottomView_) return;
    if (bottomView_) bottomView_->setParent(nullptr);
    bottomView_ = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    // The bottom view's height shifts the title in a plain row, so the edit field has to move
    // along, also when the view was taken away.
    positionSubviews();
}

TQHooterView* TQStoryElementView::editField() {
    // The field is made on first request. A view that is not editable makes none and returns null,
    // but a field made earlier is still handed out.
    if (editField_ || !editable_) return editField_;
    auto* field = new TQHooterView(this);
    field->setFlags({.allowEditingCharacterAttributes = false,
                     .allowEditingParagraphAttributes = false,
                     .allowNormalInlines = false,
                     .allowCustomInlines = false,
                     .allowMultipleParagraphs = false,
                     .tabMovesToNextField = true,
                     .singleLine = true});
    field->setHorizontalMarginVerticalMargin(0, 0);
    field->setClearsBackground(true);
    field->setEnabled(true);
    // Stored before the placing, since positionSubviews reaches the field only through this
    // member.
    editField_ = field;
    positionSubviews();
    field->show();
    return field;
}

bool TQStoryElementView::hitTestTitle(QPointF point, bool textOnly) const {
    QRectF title = flipped(viewLayout().title);
    // Narrows the hit area from the whole title column to the text, so a click in the blank space
    // after a short title misses. An empty title keeps the width of one letter as a target.
    if (textOnly)
        title.setWidth(QFontMetricsF(titleFont()).horizontalAdvance(title_.isEmpty() ? QStringLiteral("X") : title_));
    return title.contains(point);
}

bool TQStoryElementView::drawSelected() const {
    // The highlight depends on the enclosing cell, looked up at each call; without one the element
    // is drawn plain.
    const TQNewTableViewCellView* cell = enclosingTableViewCellView(this);
    return cell && cell->selected() && cell->isFocused() && cell->type() == 0;
}

void TQStoryElementView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const Layout l = viewLayout();
    const bool selected = drawSelected();
    // Disabled wins over selected for the text, while the icon's tint below follows the selection
    // alone.
    const QColor text = !enabled_ ? QColor(Qt::lightGray) : selected ? QColor(Qt::white) : QColor(Qt::black);
    if (!tagIcon_.isNull()) painter.drawImage(flipped(l.tagIcon), selected ? storyIconWhite(tagIcon_) : tagIcon_);
    if (!title_.isEmpty()) {
        const QRectF r = flipped(l.title);
        const QFontMetricsF metrics(titleFont());
        if (marker_ && marker_->value() != 0) {
            const TQRGBAColor c = marker_->nsColor();
            painter.fillRect(QRectF(r.x(), r.bottom() - 2, metrics.horizontalAdvance(title_), 2),
                             QColor::fromRgbF(float(c.Red), float(c.Green), float(c.Blue)));
        }
        painter.setFont(titleFont());
        painter.setPen(text);
        painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(title_, Qt::ElideRight, r.width()));
    }
    if (type_ != 1) return;
    const QRectF thumb = flipped(l.thumbnail);
    if (!thumbnail_.isNull()) {
        drawCropped(painter, thumbnail_, thumb, 1);
    } else if (!fallbackName_.isEmpty()) {
        // The named picture stands in only while there is no thumbnail, and is drawn faint to tell
        // it from a real one.
        const TQInterfaceImage fallback = TQInterfaceImage::named(fallbackName_);
        if (const QImage* best = fallback.bestRepresentation(devicePixelRatioF()))
            drawCropped(painter, *best, thumb, 0.4);
    }
    painter.save();
    painter.setOpacity(thumbnailFrameOpacity());
    painter.setPen(QPen(QColor(74, 74, 74), 1));
    // The inset of half a point centres the pen of width 1 on pixels at normal scale and keeps the
    // frame inside the thumbnail.
    painter.drawRect(thumb.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();

    // Set again because the pen set for the title is skipped when the title is empty.
    painter.setPen(text);
    painter.setFont(sized(12));
    const QFontMetricsF caption(sized(12));
    const QRectF importance = flipped(l.importanceLine);
    const QString importanceCaption = ListsTr::tr("Importance:");
    const double captionWidth = caption.horizontalAdvance(importanceCaption) + 1;
    painter.drawText(QRectF(importance.x(), importance.y(), captionWidth, importance.height()), Qt::AlignVCenter,
                     importanceCaption);
    // Limited to 10 before the narrowing to unsigned, so a huge 64-bit value cannot wrap to a
    // small one: 37 and 2^32 both give 10.
    const TQInterfaceImage badge = TQImportanceImage(static_cast<unsigned>(std::min<std::uint64_t>(importance_, 10)),
                                                     devicePixelRatioF(), storyPointDetailsColor());
    if (const QImage* best = badge.bestRepresentation(devicePixelRatioF()))
        painter.drawImage(QRectF(importance.x() + captionWidth + 10, importance.center().y() - 8, 16, 16), *best);
    if (comment_.isEmpty()) return;
    const QRectF line = flipped(l.commentLine);
    double x = line.x();
    const TQInterfaceImage icon = TQInterfaceImage::named(QStringLiteral("label_icon_comment"));
    if (const QImage* best = icon.bestRepresentation(devicePixelRatioF())) {
        const QSizeF size = best->deviceIndependentSize();
        painter.drawImage(QRectF(QPointF(x, line.center().y() - size.height() / 2), size), *best);
        // The caption moves right by the icon's width only when the icon was found, so no hole is
        // left without it.
        x += size.width();
    }
    const QString commentCaption = ListsTr::tr("Comment:");
    painter.drawText(QRectF(x + 5, line.y() - 2, caption.horizontalAdvance(commentCaption) + 1, line.height()),
                     Qt::AlignVCenter, commentCaption);
    painter.setFont(sized(11));
    painter.drawText(flipped(l.commentText), Qt::AlignJustify | Qt::TextWordWrap, comment_);
}

}  // namespace kavrit
