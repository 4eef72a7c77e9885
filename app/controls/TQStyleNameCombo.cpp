/*
 * Shows a style's name in a hand-drawn field that can switch to renaming the style in place or
 * open a menu of styles. The mouse handlers choose between these: outside editing, a click on the
 * name opens a line edit and one on the arrow opens the menu; during editing, the cancel and OK
 * buttons take the arrow's place. selectedStyle_ and hasOverrides_ decide what is drawn, and a
 * menu choice replaces them before styleChosen is emitted. A typed name reaches the style only
 * through exitEditingMode(true). Drawing and hit testing use the same rectangle methods, so a
 * change to the geometry moves both.
 */
#include "app/controls/TQStyleNameCombo.h"

#include "app/controls/TQInterfaceColors.h"

#include "app/services/TQInterfaceImage.h"
#include "app/services/TQPainterStateScope.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kavrit {
namespace {

constexpr double kArrowWidth = 17;
constexpr double kEditButtonsWidth = 33;
const QChar kBlackDiamond(0x25C6);

QColor qtColor(const TQContextColor& c) { return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha); }

QColor grey(double level) { return QColor::fromRgbF(level, level, level, 1); }

// Used for measuring in nameLayout as well as for drawing, so the rectangles fit the text drawn in
// them.
QFont nameFont(bool bold) {
    QFont font = QApplication::font();
    font.setPointSizeF(11);
    font.setBold(bold);
    return font;
}

// The right-hand corners rounded, the left-hand ones square.
QPainterPath outlinePath(const QRectF& r, double radius) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - radius, r.top());
    // Qt counts angles counter-clockwise from the right, so starting at 90 and sweeping -90 runs
    // from the top edge round to the right-hand one; the second arc goes on from 0 down to the
    // bottom.
    path.arcTo(QRectF(r.right() - 2 * radius, r.top(), 2 * radius, 2 * radius), 90, -90);
    path.lineTo(r.right(), r.bottom() - radius);
    path.arcTo(QRectF(r.right() - 2 * radius, r.bottom() - 2 * radius, 2 * radius, 2 * radius), 0, -90);
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    return path;
}

// The named image at its own size, its origin the rectangle's centre less half its size, rounded
// and moved back a point.
void drawCentredImage(QPainter& painter, const QString& name, const QRectF& rect, double scale) {
    const TQInterfaceImage image = TQInterfaceImage::named(name);
    const QImage* pixels = image.bestRepresentation(scale);
    // Without a representation nothing is drawn, and the control works on without its picture.
    if (!pixels) return;
    const Size size = image.size();
    // Rounding puts the image on whole coordinates. In a rectangle centred at 91.5, an image 8
    // wide gives 87.5, rounded to 88 and moved back to 87.
    const QPointF origin(std::round(rect.center().x() - size.width / 2) - 1,
                         std::round(rect.center().y() - size.height / 2) - 1);
    painter.drawImage(QRectF(origin, QSizeF(size.width, size.height)), *pixels);
}

void fillLeftEdge(QPainter& painter, const QRectF& rect) {
    painter.fillRect(QRectF(rect.left(), rect.top(), 1, rect.height()), qtColor(fieldBorderColor()));
}

}  // namespace

TQStyleNameCombo::TQStyleNameCombo(QWidget* parent) : QWidget(parent) {}

TQStyleNameCombo::~TQStyleNameCombo() = default;

// ---- geometry

QRectF TQStyleNameCombo::stylePopupRect() const { return QRectF(width() - kArrowWidth, 0, kArrowWidth, height()); }

QRectF TQStyleNameCombo::editButtonsRect() const {
    return QRectF(width() - kEditButtonsWidth, 0, kEditButtonsWidth, height());
}

QRectF TQStyleNameCombo::cancelButtonRect() const {
    const QRectF buttons = editButtonsRect();
    // The odd width is split with the larger half here: floor(16.5 + 0.5) = 17 for cancel, leaving
    // 16 for OK. In a control 120 wide, cancel runs from 87 to 104 and OK from 104 to 120.
    return QRectF(buttons.left(), 0, std::floor(kEditButtonsWidth / 2 + 0.5), height());
}

QRectF TQStyleNameCombo::okButtonRect() const {
    const QRectF cancel = cancelButtonRect();
    return QRectF(cancel.right(), 0, editButtonsRect().right() - cancel.right(), height());
}

QRectF TQStyleNameCombo::styleNameRect() const { return QRectF(4, 0, width() - kArrowWidth - 4, height()); }

QRectF TQStyleNameCombo::editFieldFrame() const { return QRectF(0, 0, width() - kEditButtonsWidth, height()); }

// ---- showing a style

bool TQStyleNameCombo::listContains(const TQStyle* style) const {
    // Compares objects, not names: a style outside the list does not count as listed because one
    // in it has the same name.
    return std::any_of(styleList_.begin(), styleList_.end(), [&](const Ref<TQStyle>& s) { return s.get() == style; });
}

// The black diamond before a name marks a style that is not in styleList_. The null style shows
// nullStyleName_, and no style at all gives an empty text.
QString TQStyleNameCombo::displayName(const TQShownStyle& shown) const {
    if (shown.isNullStyle) return nullStyleName_;
    if (!shown.style) return {};
    if (listContains(shown.style.get())) return shown.style->styleName();
    // Both arguments are filled in at once, so a "%1" within a style name is left as it is.
    return QStringLiteral("%1 %2").arg(kBlackDiamond, shown.style->styleName());
}

void TQStyleNameCombo::setSelectedStyleHasOverrides(TQShownStyle style, bool overrides) {
    // Comes before the new style is stored and drops what was typed, so a name begun for the old
    // style cannot end up on the new one.
    exitEditingMode(false);
    selectedStyle_ = std::move(style);
    hasOverrides_ = overrides && !selectedStyle_.isNullStyle;
    update();
}

// ---- editing

void TQStyleNameCombo::editName() {
    // When the field is already open this changes nothing, and the typed text is just selected
    // again.
    setEditingName(true);
    if (editField_) {
        editField_->selectAll();
        editField_->setFocus(Qt::OtherFocusReason);
    }
}

void TQStyleNameCombo::setEditingName(bool editing) {
    if (editing == editingName()) return;
    if (editing) {
        auto* field = new QLineEdit(this);
        field->setFrame(false);
        field->setGeometry(editFieldFrame().toRect());
        // The plain style name, not displayName: otherwise the diamond of an unlisted style would
        // become part of its name on OK.
        field->setText(selectedStyle_.style ? selectedStyle_.style->styleName() : QString());
        field->show();
        editField_ = field;
    } else {
        delete editField_.data();
        editField_ = nullptr;
        // Forgets a button still held down, so its later release does nothing once editing has
        // ended.
        trackedButtonIsOK_.reset();
        hilight_ = false;
    }
    update();
}

void TQStyleNameCombo::exitEditingMode(bool keepName) {
    if (!editingName()) return;
    // The text has to be read before setEditingName(false), which deletes the field.
    if (keepName && selectedStyle_.style) selectedStyle_.style->setStyleName(editField_->text());
    setEditingName(false);
}

void TQStyleNameCombo::setEditButtonHilightOkButton(bool hilight, bool okButton) {
    // Comparing hilight alone is enough, because a press follows one button until its release, and
    // hilightOK_ is read only while hilight_ is true.
    if (hilight == hilight_) return;
    hilight_ = hilight;
    hilightOK_ = okButton;
    update();
}

// ---- the menu

std::unique_ptr<QMenu> TQStyleNameCombo::styleMenu() {
    auto menu = std::make_unique<QMenu>();
    auto add = [&](const QString& title, TQShownStyle choice) {
        QAction* item = menu->addAction(title);
        item->setCheckable(true);
        item->setChecked(choice == selectedStyle_);
        // The choice is captured by value because it has to outlive this call. With this control
        // as context, the connection ends when the control is destroyed.
        QObject::connect(item, &QAction::triggered, this, [this, choice] { dudeGogo(choice); });
    };
    if (supportsNullAttributes_) {
        add(nullStyleName_, TQShownStyle::nullStyle());
        menu->addSeparator();
    }
    for (const Ref<TQStyle>& style : styleList_) {
        // A style named "-" stands for a separator and cannot be chosen.
        if (style->styleName() == QLatin1String("-"))
            menu->addSeparator();
        else
            add(style->styleName(), style);
    }
    // A shown style that is not in the list gets an item of its own at the end, with its diamond,
    // so the menu still has a checked item for it.
    if (selectedStyle_.style && !listContains(selectedStyle_.style.get())) {
        menu->addSeparator();
        add(displayName(selectedStyle_), selectedStyle_);
    }
    return menu;
}

void TQStyleNameCombo::dudeGogo(const TQShownStyle& chosen) {
    // State is set before the signal, so a listener that reads the selection gets the new style.
    // The overrides mark goes too, until setSelectedStyleHasOverrides sets it again.
    selectedStyle_ = chosen;
    hasOverrides_ = false;
    update();
    emit styleChosen();
}

void TQStyleNameCombo::popUpMenu() {
    QMenu* menu = styleMenu().release();
    // popup() returns while the menu is still open, so the unique_ptr gives it up: this control
    // becomes the parent, and closing deletes it. The window flags are passed on because setParent
    // without them would turn the menu into an ordinary child widget.
    menu->setParent(this, menu->windowFlags());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setMinimumWidth(width());
    QAction* shown = nullptr;
    for (QAction* item : menu->actions())
        if (item->isChecked()) shown = item;
    // With no item of the shown style the menu opens below the control.
    const QPoint at = shown ? mapToGlobal(QPoint(0, 0)) : mapToGlobal(QPoint(0, height()));
    // Given an action, popup() places that item at the point, so the checked style opens over the
    // control itself.
    menu->popup(at, shown);
}

// ---- the mouse

void TQStyleNameCombo::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    const QPointF at = event->position();
    if (!editingName()) {
        // The name and arrow areas meet at one edge, which counts as the name because it is tested
        // first. The 4 points left of the name belong to neither, and a click there does nothing.
        if (styleNameRect().contains(at)) {
            // The null style and an empty selection have no name to edit.
            if (selectedStyle_.isNullStyle || !selectedStyle_.style) return;
            setEditingName(true);
            editField_->setFocus(Qt::MouseFocusReason);
            // The click places the insertion point in the new field.
            const QPointF inField = editField_->mapFrom(this, at.toPoint());
            QMouseEvent press(QEvent::MouseButtonPress, inField, event->globalPosition(), Qt::LeftButton,
                              Qt::LeftButton, event->modifiers());
            QApplication::sendEvent(editField_, &press);
            // The real release goes to this control, which took the press, and is ignored there as
            // no button is tracked. Without this one the field would go on as if the mouse were
            // still down.
            QMouseEvent release(QEvent::MouseButtonRelease, inField, event->globalPosition(), Qt::LeftButton,
                                Qt::NoButton, event->modifiers());
            QApplication::sendEvent(editField_, &release);
        } else if (stylePopupRect().contains(at)) {
            popUpMenu();
        }
        return;
    }
    const bool inCancel = cancelButtonRect().contains(at);
    const bool inOK = okButtonRect().contains(at);
    if (!inCancel && !inOK) return;
    // QRectF::contains includes the edges, so a point on the line between the buttons lies in both
    // and counts as OK.
    trackedButtonIsOK_ = inOK;
    setEditButtonHilightOkButton(true, inOK);
}

void TQStyleNameCombo::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!trackedButtonIsOK_) return;
    const QRectF button = *trackedButtonIsOK_ ? okButtonRect() : cancelButtonRect();
    // Dragging off the pressed button turns its highlight off and coming back turns it on; the
    // other button never lights up during the same press.
    setEditButtonHilightOkButton(button.contains(event->position()), *trackedButtonIsOK_);
}

void TQStyleNameCombo::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!trackedButtonIsOK_ || event->button() != Qt::LeftButton) return;
    const bool ok = *trackedButtonIsOK_;
    trackedButtonIsOK_.reset();
    // Read before the next call clears it. The highlight tells whether the pointer was last over
    // the pressed button, so dragging off before letting go leaves editing open.
    const bool released = hilight_;
    setEditButtonHilightOkButton(false, ok);
    // Comes last because it deletes the field and resets the button state; OK keeps the typed
    // name, cancel drops it.
    if (released) exitEditingMode(ok);
}

// ---- drawing

std::optional<TQStyleNameCombo::NameLayout> TQStyleNameCombo::nameLayout() const {
    if (selectedStyle_.isEmpty()) return std::nullopt;
    NameLayout layout;
    layout.text = displayName(selectedStyle_);
    // Overrides show twice: the name turns bold and a "+" follows it.
    layout.font = nameFont(hasOverrides_);
    const QRectF name = styleNameRect();
    const double middle = name.center().y();
    double markWidth = 0;
    QRectF markBounds;
    if (hasOverrides_) {
        layout.mark = QStringLiteral("+");
        markBounds = QFontMetricsF(nameFont(true)).boundingRect(layout.mark);
        markWidth = markBounds.width();
    }
    const QRectF textBounds = QFontMetricsF(layout.font).boundingRect(layout.text);
    // The "+" keeps its room and a long name is cut. In a control 120 wide the name area is 99;
    // with a mark 8 wide, a text of 60.3 gets 61, while one of 95 gets 99 - 8 = 91.
    const double textWidth =
        name.width() > markWidth + textBounds.width() ? std::ceil(textBounds.width()) : name.width() - markWidth;
    layout.textRect = QRectF(name.left(), middle - textBounds.height() / 2, textWidth, textBounds.height());
    if (hasOverrides_)
        layout.markRect =
            QRectF(name.left() + textWidth, middle - markBounds.height() / 2, markWidth + 1, markBounds.height());
    return layout;
}

void TQStyleNameCombo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a point so that the 1-wide pen, centred on the path, covers whole units
    // instead of straddling two.
    const QPainterPath outline = outlinePath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4);
    painter.fillPath(outline, Qt::white);
    painter.setPen(QPen(qtColor(fieldBorderColor()), 1));
    painter.drawPath(outline);
    // The clip starts after the outline is drawn, as it would cut away the outer half of that
    // line. It keeps the button fills and edge lines below inside the rounded corners.
    TQPainterStateScope clipped(painter);
    painter.setClipPath(outline);
    if (editingName()) {
        drawEditButtons(painter);
    } else {
        drawStyleName(painter);
        drawPopupArrow(painter);
    }
}

void TQStyleNameCombo::drawStyleName(QPainter& painter) const {
    const std::optional<NameLayout> layout = nameLayout();
    if (!layout) return;
    // Each text is drawn from its bounding box's top, cut at its rectangle.
    {
        TQPainterStateScope text(painter);
        // IntersectClip adds to the outline clip set by paintEvent; the default operation would
        // replace it. The scope ends before the mark is drawn, so the mark is not cut at the
        // name's rectangle.
        painter.setClipRect(layout->textRect, Qt::IntersectClip);
        painter.setFont(layout->font);
        painter.setPen(grey(0.1411));
        painter.drawText(layout->textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, layout->text);
    }
    if (layout->mark.isEmpty()) return;
    TQPainterStateScope mark(painter);
    painter.setFont(nameFont(true));
    painter.setPen(grey(0.5));
    painter.drawText(layout->markRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, layout->mark);
}

void TQStyleNameCombo::drawPopupArrow(QPainter& painter) const {
    fillLeftEdge(painter, stylePopupRect());
    drawCentredImage(painter, QStringLiteral("style_name_combo_popup_arrow"), stylePopupRect(), devicePixelRatioF());
}

void TQStyleNameCombo::drawEditButtons(QPainter& painter) const {
    const QRectF cancel = cancelButtonRect();
    const QRectF ok = okButtonRect();
    const QColor lightGrey = grey(2.0 / 3.0);
    fillLeftEdge(painter, editButtonsRect());
    // One flag lights and the other picks the button, so at most one is grey. Each fill comes
    // before its image, which would otherwise be painted over.
    if (hilight_ && !hilightOK_) painter.fillRect(cancel, lightGrey);
    drawCentredImage(painter, QStringLiteral("style_name_combo_button_cancel"), cancel, devicePixelRatioF());
    if (hilight_ && hilightOK_) painter.fillRect(ok, lightGrey);
    drawCentredImage(painter, QStringLiteral("style_name_combo_button_ok"), ok, devicePixelRatioF());
}

}  // namespace kavrit
