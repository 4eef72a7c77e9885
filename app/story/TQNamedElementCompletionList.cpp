// The completion list and the creation prompt of the name field, as overlays of its window.

#include "app/story/TQNamedElementCompletionList.h"

#include "app/controls/TQControlDrawing.h"
#include "app/services/TQInterfaceImage.h"

#include "base/TQSpecialStrings.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "platform/graphics/TQGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"
#include "render/TQStringDrawing.h"

#include <QApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// The badge metrics' factors 0.9, 0.3 and 0.25 of the font size.
constexpr double kM0 = 0.9, kM1 = 0.3, kM2 = 0.25;

// The overlay's parent: the view's window, the point there.
QWidget* overlayParent(QWidget* view) { return view ? view->window() : nullptr; }

// Both callers give up before this point when the view has no window, so the window here is never
// null. It is also the overlay's parent, which makes the mapped point the very coordinates that
// move() takes.
void placeOverlay(QWidget* overlay, QWidget* view, QPointF topLeftInView) {
    QWidget* window = overlayParent(view);
    const QPoint at = view->mapTo(window, topLeftInView.toPoint());
    overlay->move(at);
    overlay->raise();
    overlay->show();
}

// A click or the Tab key would otherwise move the focus to the overlay, and the field drops its
// typed text when it loses the focus.
void prepareOverlay(QWidget* overlay) {
    overlay->setFocusPolicy(Qt::NoFocus);
    overlay->setAttribute(Qt::WA_ShowWithoutActivating);
}

}  // namespace

// ---- The list

double TQNamedElementCompletionListDisplayView::lineHeight() { return (kM0 + kM1 + 2 * kM2) * kFontSize; }

// TQBadgeWidth gives widths for a font size of 1, hence the factor. Three names make 3 × 22.1 + 8
// = 74.3 high; an empty list gives 8 × 8.
QSizeF TQNamedElementCompletionListDisplayView::viewSizeForCompletionList(const TQNamedElements& completions) {
    double widest = 0;
    for (const auto& element : completions) widest = std::max(widest, TQBadgeWidth(element->name(), false));
    return {8 + kFontSize * widest, double(completions.size()) * lineHeight() + 8};
}

// The size is computed from the member, since the parameter has already been moved from. Rows are
// laid out with 22.1 cut to 22 while the view is sized with 22.1 and rounded up: three rows take
// 66 of a height of 75.
TQNamedElementCompletionListDisplayView::TQNamedElementCompletionListDisplayView(TQNamedElements completions,
                                                                                 QWidget* parent)
    : TQView(parent), completions_(std::move(completions)), rowHeight_(std::trunc(lineHeight())) {
    const QSizeF size = viewSizeForCompletionList(completions_);
    resize(int(std::ceil(size.width())), int(std::ceil(size.height())));
    setObjectName(QStringLiteral("namedElementCompletionList"));
    prepareOverlay(this);
}

// Emits nothing: the arrow keys go through moveSelection, which notifies by itself. The early
// return saves a repaint for every mouse move inside one row. The row is not checked here, so
// callers pass one within the list.
void TQNamedElementCompletionListDisplayView::setSelection(std::optional<std::size_t> row) {
    if (row == selection_) return;
    selection_ = row;
    update();
}

// With a height of 75, row 0 starts at 75 - 4 - 22 = 49 and ends at 71, and row 1 starts at 27.
// hitTestCell is the inverse and must keep the same margin and row height.
Rect TQNamedElementCompletionListDisplayView::rectForCellAtIndex(std::size_t index) const {
    const double top = double(height());
    return MakeRect(0, top - 4 - double(index + 1) * rowHeight_, double(width()), rowHeight_);
}

// Only the height of the point counts, not its x. In a view 75 high, y = 60 gives (75 - 4 - 60) /
// 22 = 0.5, which is row 0.
std::optional<std::size_t> TQNamedElementCompletionListDisplayView::hitTestCell(Point point) const {
    // Above the first row the offset is negative: no row.
    const double offset = (double(height()) - 4 - point.y) / rowHeight_;
    // Tested before the conversion, which cuts off the fraction: -0.5 would turn into row 0.
    if (offset < 0) return std::nullopt;
    const auto row = std::size_t(offset);
    // Catches the strip under the last row: with three rows and a height of 75, y = 3 gives 3.09,
    // so row 3, which does not exist.
    if (row >= completions_.size()) return std::nullopt;
    return row;
}

void TQNamedElementCompletionListDisplayView::drawRect(TQGraphicsContext& context, const Rect&) {
    const TQGraphicsStateScope state(context);
    context.setFillColor({1, 1, 1, 1});
    TQFillRoundedRect(context, MakeRect(0, 0, double(width()), double(height())), 4);
    // The active group is asked for by name, so the highlight keeps its colour while the window is
    // inactive.
    const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
    for (std::size_t i = 0; i < completions_.size(); ++i) {
        const Rect row = rectForCellAtIndex(i);
        // The highlight is filled before the badge is drawn, otherwise it would cover the name.
        if (selection_ && *selection_ == i) {
            context.setFillColor({highlight.redF(), highlight.greenF(), highlight.blueF(), 1});
            context.fillRect(row);
        }
        // With y up the row's origin is its bottom edge, so the baseline lies (0.3 + 0.25) × 13 =
        // 7.15 above it. The 4 on the left is half of the 8 that the view's width adds.
        TQDrawBadge(
            context, completions_[i]->name(),
            {.fontSize = kFontSize, .baselineOrigin = {row.origin.x + 4, row.origin.y + (kM1 + kM2) * kFontSize}});
    }
}

void TQNamedElementCompletionListDisplayView::mousePressEvent(QMouseEvent* event) {
    // The press and the drags only move the highlight.
    setSelection(hitTestCell(convertPointFromWidget(event->position())));
    event->accept();
}

void TQNamedElementCompletionListDisplayView::mouseMoveEvent(QMouseEvent* event) {
    // A move event names no button of its own; the held ones are in buttons().
    if (event->buttons() & Qt::LeftButton) setSelection(hitTestCell(convertPointFromWidget(event->position())));
    event->accept();
}

// The old list goes first, so it disappears even when the view has no window for a new one. The
// new widget gets its own copy of the names: a later setCompletions shows only after another call.
void TQNamedElementCompletionListDisplay::displayForRect(const QRectF& rect, QWidget* view) {
    clearWindow();
    QWidget* window = overlayParent(view);
    if (!window) return;
    view_ = new TQNamedElementCompletionListDisplayView(completions_, window);
    placeOverlay(view_, view, rect.bottomLeft());
}

// The index is signed so that up from row 0 can be -1. With three rows, down from row 2 gives 3,
// which clears the highlight, and the next down starts again at row 0. In an empty list both
// directions end at no highlight.
void TQNamedElementCompletionListDisplay::moveSelection(bool down) {
    if (!view_) return;
    const std::optional<std::size_t> now = view_->selection();
    const auto count = std::int64_t(completions_.size());
    std::int64_t next = now ? std::int64_t(*now) + (down ? 1 : -1) : (down ? 0 : count - 1);
    view_->setSelection(next >= 0 && next < count ? std::optional<std::size_t>(std::size_t(next)) : std::nullopt);
    // Stays last, because a receiver of the signal may free this object.
    notifySelection();
}

// The row comes from the widget, whose names may differ from completions_ after setCompletions,
// hence the range check. The pointer is only lent; the element belongs to the list.
void TQNamedElementCompletionListDisplay::notifySelection() {
    const std::optional<std::size_t> row = view_ ? view_->selection() : std::nullopt;
    const TQNamedElement* element = row && *row < completions_.size() ? completions_[*row].get() : nullptr;
    emit highlighted(element);
}

// The widget leaves the screen at once but is destroyed from the event loop, so a handler of its
// own that is still running does not lose its object. With view_ cleared, a second call does
// nothing.
void TQNamedElementCompletionListDisplay::clearWindow() {
    if (view_) {
        view_->hide();
        view_->deleteLater();
    }
    view_ = nullptr;
}

// ---- The creation prompt

Ref<AttributedString> TQNamedElementElementCreationDialogView::composePromptAttributedString(const QString& prompt,
                                                                                             const QString& elementName,
                                                                                             double fontSize) {
    auto text = AttributedString::make(prompt + eotString(), AttributedString::emptyAttributes());
    // The position found in the prompt also holds in the text, since the end mark was added behind
    // it. In "Create <token>?" it is 7, and the 7 characters from there shrink to one placeholder.
    // A prompt without the token stays plain text.
    const qsizetype at = prompt.indexOf(QStringLiteral("<token>"));
    if (at >= 0) {
        auto attributes = Dictionary::make();
        attributes->setObjectForKey(TQNamedElement::namedElementWithName(elementName, nullptr), kCustomInlineKey);
        text->replaceCharactersInRangeWithAttributedString(
            {std::uint64_t(at), 7}, AttributedString(QString(QChar(TQCustomInlineCharacter)), attributes));
    }
    // Set after the replacement, so that the size also covers the placeholder and the length is
    // the final one.
    text->addAttributeValueRange(kCharacterMainSizeKey, Number::withDouble(fontSize), {0, text->length()});
    return text;
}

// The 48 holds the text's left margin of 4 and the two buttons. For a text 100 wide the view is
// 148 wide: the text ends at 104, Cancel starts at 108, Create at 128, and 4 remain at the right.
QSizeF TQNamedElementElementCreationDialogView::viewSizeWithElementName(const QString& elementName,
                                                                        const QString& prompt, double fontSize) {
    const Size size = sizeAsKavritString(composePromptAttributedString(prompt, elementName, fontSize));
    return {size.width + 48, size.height + 8};
}

TQNamedElementElementCreationDialogView::TQNamedElementElementCreationDialogView(QString elementName, QString prompt,
                                                                                 double fontSize, QWidget* parent)
    : TQView(parent), elementName_(std::move(elementName)), prompt_(std::move(prompt)), fontSize_(fontSize),
      composed_(composePromptAttributedString(prompt_, elementName_, fontSize_)) {
    const QSizeF size = viewSizeWithElementName(elementName_, prompt_, fontSize_);
    resize(int(std::ceil(size.width())), int(std::ceil(size.height())));
    setObjectName(QStringLiteral("namedElementCreationPrompt"));
    prepareOverlay(this);
    // Comes after resize, because the buttons are placed from the view's width and height.
    setupButtons();
}

namespace {

// The picture on a blue disc, 16 × 16.
QIcon discIcon(const QString& name) {
    QImage disc(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the corners around the disc need clearing.
    disc.fill(Qt::transparent);
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.282f, 0.482f, 0.882f, 1.0f));
    painter.drawEllipse(QRectF(0, 0, 16, 16));
    // Without a picture of that name the button shows the plain disc. The picture is inset by 2 on
    // each side.
    if (const QImage* picture = TQInterfaceImage::named(name).bestRepresentation(1))
        painter.drawImage(QRectF(2, 2, 12, 12), *picture);
    // The painter is still alive in this scope, so it is ended before the image is read.
    painter.end();
    return QIcon(QPixmap::fromImage(disc));
}

// The button belongs to its parent. It refuses the focus like the overlay itself, so that a click
// on it leaves the typed text in the field.
QToolButton* discButton(const QString& image, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(discIcon(image));
    button->setIconSize(QSize(16, 16));
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
    button->setFixedSize(16, 16);
    return button;
}

}  // namespace

// A button is made and placed only once; a later call changes nothing. Create has to come first,
// since Cancel is placed 20 to its left: 16 for the button and a gap of 4.
void TQNamedElementElementCreationDialogView::setupButtons() {
    const int y = height() / 2 - 8;
    if (!createButton_) {
        createButton_ = discButton(QStringLiteral("annotation_bubble_accept"), QStringLiteral("createButton"), this);
        createButton_->move(width() - 20, y);
    }
    if (!cancelButton_) {
        cancelButton_ = discButton(QStringLiteral("annotation_bubble_reject"), QStringLiteral("cancelButton"), this);
        cancelButton_->move(createButton_->x() - 20, y);
    }
}

// In the composed text the token is a single character at the place where "<token>" starts in the
// prompt, hence the length of 1. Without a token the first character's rectangle serves instead.
QPointF TQNamedElementElementCreationDialogView::tokenRectOrigin() const {
    const qsizetype at = prompt_.indexOf(QStringLiteral("<token>"));
    const Rect token = rectForKavritStringRange(composed_, {std::uint64_t(std::max<qsizetype>(at, 0)), 1});
    // The text is drawn at (4, 4) from the top-left corner.
    return {token.origin.x + 4, token.origin.y + 4};
}

void TQNamedElementElementCreationDialogView::drawRect(TQGraphicsContext& context, const Rect&) {
    const TQGraphicsStateScope state(context);
    context.setFillColor({1, 1, 1, 1});
    TQFillRoundedRect(context, MakeRect(0, 0, double(width()), double(height())), 4);
    const Size size = sizeAsKavritString(composed_);
    // The rectangle is one wider than the measured text, so the line is not laid out to an exact
    // fit. The margin of 4 matches the 8 that viewSizeWithElementName adds to the height.
    drawAsKavritStringInRect(composed_, MakeRect(4, 4, size.width + 1, size.height), &context);
}

void TQNamedElementElementCreationDialog::displayForRect(const QRectF& tokenRect, QWidget* view) {
    clearWindow();
    QWidget* window = overlayParent(view);
    if (!window) return;
    view_ = new TQNamedElementElementCreationDialogView(elementName_, prompt_, fontSize_, window);
    // With the view as context, the connections end when the widget is destroyed.
    QObject::connect(view_->createButton(), &QAbstractButton::clicked, view_, [this] { createButtonAction(); });
    QObject::connect(view_->cancelButton(), &QAbstractButton::clicked, view_, [this] { cancelButtonAction(); });
    // For a field token at (100, 20) and a prompt token at (50, 4), the prompt's corner goes to
    // (50, 16), which puts one token over the other.
    placeOverlay(view_, view, tokenRect.topLeft() - view_->tokenRectOrigin());
}

// A receiver of finished may call this while the click on one of the view's buttons is still being
// handled, so the widget is hidden now and destroyed later.
void TQNamedElementElementCreationDialog::clearWindow() {
    if (view_) {
        view_->hide();
        view_->deleteLater();
    }
    view_ = nullptr;
}

}  // namespace kavrit
