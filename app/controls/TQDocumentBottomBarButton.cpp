/*
 * Paints and runs the segments of a bottom bar and drives two zoom menus from a zoom manager. A
 * left press is offered to the delegate first, then either goes to QAbstractButton, whose clicked
 * signal reaches the delegate, or opens the menu and ends in handlePopupItemSelection. Painting
 * works in y-up rectangles that qtRect flips at the last moment. Both zoom controls are clients of
 * their own manager: it hands them the chosen value, they store it, bring the manager up to date
 * and then look up the item to show.
 */
#include "app/controls/TQDocumentBottomBarButton.h"

#include "app/controls/ControlsTr.h"
#include "app/controls/TQKavritDocumentSplit.h"
#include "app/services/TQInterfaceImage.h"
#include "app/services/TQMainWindowTracker.h"
#include "app/services/TQPainterStateScope.h"

#include "model/vocabulary/TQSmallEnums.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace kavrit {

TQDocumentBottomBarButton* TQMakeBottomBarPushButton(QWidget* bar, const QString& objectName, const QString& toolTip,
                                                     TQDocumentBottomBarButtonDelegate* delegate) {
    auto* button = new TQDocumentBottomBarButton(bar);
    button->setObjectName(objectName);
    // Needed for clicks to work: hitZone is empty for the initial background type, so hitButton
    // would refuse the press.
    button->setType(TQBottomBarButtonType::pushButton);
    button->setDelegate(delegate);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setDrawsLeftEdge(false);
    button->setFixedSize(28, 22);
    return button;
}

TQDocumentBottomBarButton* TQMakeBottomBarFiller(QWidget* bar) {
    auto* filler = new TQDocumentBottomBarButton(bar);
    filler->setType(TQBottomBarButtonType::background);
    filler->setDrawsLeftEdge(false);
    filler->setDrawsRightEdge(false);
    filler->setFixedHeight(22);
    return filler;
}
namespace {

QColor barGrey(int value) { return QColor::fromRgbF(value / 255.0f, value / 255.0f, value / 255.0f); }

// Pixels divided by the device pixel ratio, taken as at least 1: 40 x 20 pixels at ratio 2 measure
// 20 x 10. A null image gives an invalid size of -1 x -1, which has no effect because drawImage
// returns before painting one.
QSizeF imagePointSize(const QImage& image) {
    return image.isNull() ? QSizeF() : QSizeF(image.size()) / std::max(image.devicePixelRatio(), 1.0);
}

QImage barImageNamed(const QString& name) {
    const QImage* picture = TQInterfaceImage::named(name).bestRepresentation(1);
    return picture ? *picture : QImage();
}

// Halves go away from zero. Narrowing to float first absorbs tiny errors just below a half:
// 2.4999999999 becomes 2.5 and rounds to 3.
double barRound(double value) { return std::round(static_cast<float>(value)); }

}  // namespace

TQDocumentBottomBarButton::TQDocumentBottomBarButton(QWidget* parent) : QAbstractButton(parent) {
    TQMainWindowTracker::redrawOnMainChanges(this);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (delegate_) delegate_->bottomBarButtonAction(this);
    });
}

TQDocumentBottomBarButton::~TQDocumentBottomBarButton() = default;

// Leaving the popup type destroys the menu and its actions, so pointers got from menu() or
// selectedItem() must not be kept across this call.
void TQDocumentBottomBarButton::setType(TQBottomBarButtonType type) {
    type_ = type;
    if (type != TQBottomBarButtonType::popup) menu_.reset();
    selected_ = -1;
}

void TQDocumentBottomBarButton::setImage(const QImage& image, const QImage& altImage) {
    image_ = image;
    altImage_ = altImage;
}

void TQDocumentBottomBarButton::setStringValue(const QString& string) {
    if (string == stringValue_) return;
    stringValue_ = string;
    update();
}

void TQDocumentBottomBarButton::setDrawsLeftEdge(bool flag) {
    if (flag == drawsLeftEdge_) return;
    drawsLeftEdge_ = flag;
    update();
}

void TQDocumentBottomBarButton::setDrawsRightEdge(bool flag) {
    if (flag == drawsRightEdge_) return;
    drawsRightEdge_ = flag;
    update();
}

void TQDocumentBottomBarButton::setHilight(bool flag) {
    if (flag == hilight_) return;
    hilight_ = flag;
    update();
}

void TQDocumentBottomBarButton::setDrawsPopupArrow(bool flag) {
    if (flag == drawsPopupArrow_) return;
    drawsPopupArrow_ = flag;
    update();
}

// The menu has both a QObject parent and a unique_ptr. The member is destroyed before the QObject
// base deletes its children, and the menu then leaves the child list, so it is deleted once.
QMenu* TQDocumentBottomBarButton::menu() {
    if (type_ != TQBottomBarButtonType::popup) return nullptr;
    // The button's own: transient for its window, not a window of the program's name.
    if (!menu_) menu_ = std::make_unique<QMenu>(this);
    return menu_.get();
}

void TQDocumentBottomBarButton::removeAllItems() {
    if (QMenu* m = menu()) m->clear();
}

void TQDocumentBottomBarButton::selectItem(QAction* item) {
    if (type_ != TQBottomBarButtonType::popup) return;
    // Separators count in this index. An action of another menu gives -1, which clears the
    // selection.
    const int index = item && menu_ ? static_cast<int>(menu_->actions().indexOf(item)) : -1;
    if (index == selected_) return;
    selected_ = index;
    update();
}

// An index is kept rather than a pointer, so a shortened menu yields null: index 4 with three
// actions left fails the range check.
QAction* TQDocumentBottomBarButton::selectedItem() const {
    if (type_ != TQBottomBarButtonType::popup || !menu_ || selected_ < 0 || selected_ >= menu_->actions().size())
        return nullptr;
    return menu_->actions().at(selected_);
}

void TQDocumentBottomBarButton::handlePopupItemSelection() {
    if (delegate_) delegate_->bottomBarButtonAction(this);
}

Rect TQDocumentBottomBarButton::hitZone() const {
    return type_ == TQBottomBarButtonType::pushButton ? bounds() : Rect{};
}

// Centres a line of 1.3 times the font size in the inset bounds. At size 12 in a 22 high button,
// 15.6 sits within 18 and starts at round(2 + 1.2) = 3.
Rect TQDocumentBottomBarButton::textAreaBounds() const {
    const Rect inset = RectInset(bounds(), 2, 2);
    const double h = fontSize_ * 1.3;
    return MakeRect(inset.minX(), barRound(inset.minY() + (inset.height() - h) / 2), inset.width(), h);
}

bool TQDocumentBottomBarButton::hitButton(const QPoint& pos) const {
    // Qt's y grows downwards, hitZone's upwards: a press 5 below the top of a 22 high button is
    // tested at 17.
    return hitZone().containsPoint(MakePoint(pos.x(), height() - pos.y()));
}

bool TQDocumentBottomBarButton::isInMainWindow() const { return TQMainWindowTracker::shared().isMainWindow(this); }

void TQDocumentBottomBarButton::mousePressEvent(QMouseEvent* event) {
    if (!isEnabled() || event->button() != Qt::LeftButton) return;
    if (delegate_ && delegate_->wantsToOverrideMouseDownForButton(event, this)) return;
    // A push button acts on release, through the base class, while a popup opens on the press
    // itself.
    if (type_ == TQBottomBarButtonType::pushButton)
        QAbstractButton::mousePressEvent(event);
    else if (type_ == TQBottomBarButtonType::popup)
        runPopup();
}

void TQDocumentBottomBarButton::runPopup() {
    QMenu* popup = menu();
    QAction* current = selectedItem();
    setHilight(true);
    // exec puts the current item at this point, so it opens over the button; with null the menu's
    // own corner goes there. The call blocks until the menu closes, which is why the highlight is
    // set before it.
    QAction* chosen = popup->exec(mapToGlobal(QPoint(5, 0)), current);
    if (chosen) selected_ = static_cast<int>(popup->actions().indexOf(chosen));
    // Reached after a dismissed menu too, with selected_ unchanged. The zoom button's override
    // looks up the item of nominal_ again, so choosing a spread mode does not leave that entry as
    // the caption.
    handlePopupItemSelection();
    // This also brings the repaint that shows the new selected_, written above without update().
    setHilight(false);
}

void TQDocumentBottomBarButton::drawText(QPainter& painter, const QString& text, const Rect& rect,
                                         bool mainWindow) const {
    // Clip, opacity, font and pen change below, and paintEvent goes on using the same painter.
    const TQPainterStateScope state(painter);
    const QRectF area = qtRect(rect);
    painter.setClipRect(area);
    if (!mainWindow) painter.setOpacity(0.5);
    QFont font = QApplication::font();
    font.setPointSizeF(fontSize_);
    painter.setFont(font);
    painter.setPen(isHilighted() ? QColor::fromRgbF(0.85f, 0.85f, 0.85f)
                                 : QApplication::palette().color(QPalette::WindowText));
    painter.setLayoutDirection(QGuiApplication::layoutDirection());
    painter.drawText(area, Qt::AlignCenter, text);
}

void TQDocumentBottomBarButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool main = isInMainWindow();
    const bool hilighted = isHilighted();
    const Rect b = bounds();
    painter.fillRect(rect(), barGrey(hilighted ? 255 : 236));
    const QColor border = barGrey(main ? 136 : 165);
    // The highest y is the top row: at height 22, y 21 flips to Qt's row 0.
    painter.fillRect(qtRect(MakeRect(0, b.maxY() - 1, b.width(), 1)), border);
    if (drawsLeftEdge_) painter.fillRect(qtRect(MakeRect(0, 0, 1, b.height())), border);
    if (drawsRightEdge_) painter.fillRect(qtRect(MakeRect(b.maxX() - 1, 0, 1, b.height())), border);

    const QImage& icon = hilighted && !altImage_.isNull() ? altImage_ : image_;
    const double opacity = isEnabled() && main ? 1.0 : 0.5;
    auto drawImage = [&](const QImage& image, double x) {
        if (image.isNull()) return;
        const QSizeF size = imagePointSize(image);
        const TQPainterStateScope state(painter);
        painter.setOpacity(opacity);
        painter.drawImage(qtRect(MakeRect(x, barRound(b.midY() - size.height() / 2), size.width(), size.height())),
                          image);
    };
    switch (type_) {
    case TQBottomBarButtonType::pushButton:
        drawImage(icon, barRound(b.midX() - imagePointSize(icon).width() / 2));
        if (!stringValue_.isEmpty()) drawText(painter, stringValue_, textAreaBounds(), main);
        break;
    case TQBottomBarButtonType::text:
        if (!stringValue_.isEmpty()) drawText(painter, stringValue_, textAreaBounds(), main);
        break;
    case TQBottomBarButtonType::popup: {
        drawImage(icon, b.minX() + 3);
        if (drawsPopupArrow_) {
            // Loaded once, at the first paint of a popup with arrows, and shared by the later
            // ones.
            static const QImage arrows = barImageNamed(QStringLiteral("bottom_bar_popup_arrows"));
            drawImage(arrows, b.maxX() - (imagePointSize(arrows).width() + 3));
        }
        if (const QAction* item = selectedItem()) {
            Rect area = textAreaBounds();
            // Keeps the caption clear of icon and arrows: in a 120 wide popup the text runs from
            // 22 to 102.
            area.origin.x += 20;
            area.size.width -= 36;
            drawText(painter, item->text(), area, main);
        }
        break;
    }
    case TQBottomBarButtonType::background: break;
    }
}

// ---- the zoom button

TQDocumentZoomButton::TQDocumentZoomButton(QWidget* parent)
    : TQDocumentBottomBarButton(parent), spreadMode_(TQSpreadMode::spreadModeWithValue(0)) {
    // The type comes first because menu() returns null for other types, and the manager needs its
    // menu before the last step asks it for an item.
    setType(TQBottomBarButtonType::popup);
    setImage(barImageNamed(QStringLiteral("doc_bottom_zoom_n")), barImageNamed(QStringLiteral("doc_bottom_zoom_h")));
    menu()->setWindowTitle(ControlsTr::tr("Zoom"));
    manager_.setMenu(menu());
    manager_.registerFrontClient(this);
    adjustSelectionOfItem();
}

TQDocumentZoomButton::~TQDocumentZoomButton() { manager_.resignFrontClient(this); }

double TQDocumentZoomButton::getActualZoomValueForZoomManager(TQZoomManager* manager) {
    // The fit modes are markers, not percentages, so the delegate is asked for the real value;
    // without a delegate or an answer it counts as 100.
    if (nominal_ != kTQZoomFitWidth && nominal_ != kTQZoomFitPage) return nominal_;
    const std::optional<double> answer =
        delegate() ? delegate()->getActualZoomValueForZoomManager(manager) : std::nullopt;
    return answer.value_or(100);
}

void TQDocumentZoomButton::setNominalZoomValueForZoomManager(double value, TQZoomManager*) {
    nominal_ = value;
    manager_.adjustForClient(this);
    adjustSelectionOfItem();
    // Set before the delegate is called, since the one action callback serves zoom and spread mode
    // choices and the flag tells them apart.
    isZoomAction_ = true;
    if (delegate()) delegate()->bottomBarButtonAction(this);
}

void TQDocumentZoomButton::setSpreadModeForZoomManager(const TQSpreadMode* mode, TQZoomManager*) {
    spreadMode_ = mode;
    manager_.adjustForClient(this);
    adjustSelectionOfItem();
    isZoomAction_ = false;
    if (delegate()) delegate()->bottomBarButtonAction(this);
}

// For changes from the program: unlike the manager's callback, it leaves isZoomAction_ alone and
// does not call the delegate.
void TQDocumentZoomButton::setZoomPercent(double percent) {
    nominal_ = percent;
    manager_.adjustForClient(this);
    adjustSelectionOfItem();
}

void TQDocumentZoomButton::setSpreadMode(const TQSpreadMode* mode) {
    if (mode == spreadMode_) return;
    spreadMode_ = mode;
    manager_.adjustForClient(this);
    adjustSelectionOfItem();
}

void TQDocumentZoomButton::adjustSelectionOfItem() { selectItem(manager_.itemForNominalZoomValue(nominal_)); }

QString TQDocumentZoomButton::caption() const {
    const QAction* item = selectedItem();
    return item ? item->text() : QString();
}

// ---- the zoom popup

TQZoomPopup::TQZoomPopup(QWidget* parent)
    : QPushButton(parent), menu_(std::make_unique<QMenu>(this)), spreadMode_(TQSpreadMode::spreadModeWithValue(0)) {
    menu_->setWindowTitle(ControlsTr::tr("Zoom"));
    // QPushButton does not take ownership of the menu; menu_ keeps it.
    setMenu(menu_.get());
    manager_.setMenu(menu_.get());
    manager_.registerFrontClient(this);
    adjustSelectionOfItem();
}

TQZoomPopup::~TQZoomPopup() {
    manager_.resignFrontClient(this);
    // Detaches the menu before menu_ deletes it, so the base class is not left holding it.
    setMenu(nullptr);
}

// There is no delegate to ask here, so the fit modes count as 100.
double TQZoomPopup::getActualZoomValueForZoomManager(TQZoomManager*) {
    return nominal_ == kTQZoomFitWidth || nominal_ == kTQZoomFitPage ? 100 : nominal_;
}

void TQZoomPopup::setNominalZoomValueForZoomManager(double value, TQZoomManager*) {
    nominal_ = value;
    adjustSelectionOfItem();
    isZoomAction_ = true;
    emit chosen();
}

void TQZoomPopup::setSpreadModeForZoomManager(const TQSpreadMode* mode, TQZoomManager*) {
    spreadMode_ = mode;
    adjustSelectionOfItem();
    isZoomAction_ = false;
    emit chosen();
}

void TQZoomPopup::setZoomPercent(double percent) {
    nominal_ = percent;
    adjustSelectionOfItem();
}

void TQZoomPopup::setSpreadMode(const TQSpreadMode* mode) {
    if (mode == spreadMode_) return;
    spreadMode_ = mode;
    adjustSelectionOfItem();
}

// The manager is adjusted inside this method, so the setters need only store their value first. A
// value without an item leaves the button's text empty.
void TQZoomPopup::adjustSelectionOfItem() {
    manager_.adjustForClient(this);
    const QAction* item = manager_.itemForNominalZoomValue(nominal_);
    setText(item ? item->text() : QString());
}

TQDocumentBottomBarButton* TQMakeBottomBarResizeButton(QWidget* bar, TQDocumentBottomBarButtonDelegate* delegate) {
    auto* button = TQMakeBottomBarPushButton(bar, QStringLiteral("sidePaneResizeButton"),
                                             ControlsTr::tr("Resize Side Pane"), delegate);
    button->setDrawsRightEdge(false);
    button->setImage(barImageNamed(QStringLiteral("doc_bottom_resize_n")),
                     barImageNamed(QStringLiteral("doc_bottom_resize_h")));
    button->setCursor(Qt::SizeHorCursor);
    return button;
}

// The result suits wantsToOverrideMouseDownForButton: true ends the button's own handling of the
// press, false lets it go on as a normal click.
bool TQTrackSidePaneResize(TQDocumentBottomBarButton& button) {
    TQKavritDocumentSplit* split = enclosingKavritDocumentSplit(&button);
    if (!split) return false;
    split->handleExternalDividerDragWithMouseDown();
    return true;
}

}  // namespace kavrit
