/*
 * Draws the two style lines and turns clicks on them into delegate calls. Drawing, text fitting
 * and hit testing all take their geometry from rectForPart, so a change there moves all three
 * together. A press records its line in pressed_, moves switch the highlight while that line is
 * held, and the release clears both before the delegate is asked to edit. The setters store a
 * value and schedule a redraw only when it differs from the present one.
 */
#include "app/palettes/TQStyleWell.h"

#include "app/palettes/PalettesTr.h"

#include "app/services/TQInterfaceImage.h"
#include "app/services/TQMainWindowTracker.h"

#include "base/archive/TQColorValue.h"
#include "model/vocabulary/TQEnum.h"
#include "platform/graphics/TQGraphicsStateScope.h"
#include "render/TQStringDrawing.h"

#include <QGuiApplication>
#include <QMouseEvent>

#include <cmath>

namespace kavrit {
namespace {

constexpr double kTextSize = 9;

// The height comes from the centre image of the frame. minSize and maxSize both use it, so the
// well can grow in width alone.
double frameHeight() { return TQInterfaceImage::named(QStringLiteral("style_well_frame_center")).size().height; }

struct LineFormats {
    const char* longFormat;
    const char* shortFormat;
};

// The strings are only marked for translation here; filled() looks them up at run time. The
// context given to the macro must stay that of PalettesTr, or the lookup would miss the
// translations.
LineFormats formatsOf(int part) {
    if (part == TQStyleWell::characterLine)
        return {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Character: %@"),
                QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Char: %@")};
    return {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Paragraph: %@"),
            QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Par: %@")};
}

QString filled(const char* format, const QString& name) {
    // The translation is looked up before the name goes in, because the unfilled format is the
    // key.
    return PalettesTr::tr(format).replace(QStringLiteral("%@"), name);
}

double textWidth(const QString& text, bool rtl) {
    return sizeWithSystemFont(text, {.size = kTextSize, .rightToLeft = rtl}).width;
}

}  // namespace

TQStyleWell::TQStyleWell(QWidget* parent) : TQView(parent) {
    const Size size = minSize();
    resize(static_cast<int>(size.width), static_cast<int>(size.height));
    // drawRect dims the well outside the main window, so a change of main window has to cause a
    // redraw.
    TQMainWindowTracker::redrawOnMainChanges(this);
}

TQStyleWell::~TQStyleWell() = default;

Size TQStyleWell::minSize() { return MakeSize(80, frameHeight()); }

Size TQStyleWell::maxSize() { return MakeSize(2000, frameHeight()); }

void TQStyleWell::setCharacterStyleText(const QString& text) {
    if (text == characterText_) return;
    characterText_ = text;
    update();
}

void TQStyleWell::setParagraphStyleText(const QString& text) {
    if (text == paragraphText_) return;
    paragraphText_ = text;
    update();
}

// At most one part is highlighted at a time. Switching on replaces the part lit before; switching
// off ignores the part argument and clears whichever is lit.
void TQStyleWell::setHilightForPart(bool hilight, int part) {
    if (hilight && part != hilited_) {
        hilited_ = part;
        update();
    } else if (!hilight && hilited_ != none) {
        hilited_ = none;
        update();
    }
}

Rect TQStyleWell::rectForPart(int part) const {
    const Rect b = MakeRect(0, 0, width(), height());
    if (part == none) return b;
    // Leaves 5 points at each side, 2 at the bottom and 4 at the top, as y grows upwards.
    const Rect inner = MakeRect(b.minX() + 5, b.minY() + 2, b.width() - 10, b.height() - 6);
    const double half = std::round(inner.height() / 2);
    if (part == characterLine) return MakeRect(inner.minX(), inner.minY() + inner.height() - half, inner.width(), half);
    return MakeRect(inner.minX(), inner.minY(), inner.width(), half);
}

QString TQStyleWell::displayedTextForPart(int part) const {
    const QString& name = part == characterLine ? characterText_ : paragraphText_;
    const bool rtl = QGuiApplication::isRightToLeft();
    const double room = rectForPart(part).width();
    const LineFormats formats = formatsOf(part);
    QString text = filled(formats.longFormat, name);
    if (textWidth(text, rtl) <= room) return text;
    text = filled(formats.shortFormat, name);
    // The bare name is the last resort and is returned without being measured.
    return textWidth(text, rtl) <= room ? text : name;
}

bool TQStyleWell::isInMainWindow() const { return TQMainWindowTracker::shared().isMainWindow(this); }

void TQStyleWell::drawRect(TQGraphicsContext& context, const Rect&) {
    const bool main = isInMainWindow();
    const TQGraphicsStateScope state(context);
    context.setTextMatrix(AffineTransform{});
    const TQThreePartImages frame{TQInterfaceImage::named(QStringLiteral("style_well_frame_left")),
                                  TQInterfaceImage::named(QStringLiteral("style_well_frame_center")),
                                  TQInterfaceImage::named(QStringLiteral("style_well_frame_right"))};
    // The frame takes its opacity as an argument, and the context's alpha is set only afterwards,
    // so the frame is not dimmed twice. A disabled well in the main window thus has a frame at
    // half opacity, while its texts keep full opacity and turn grey.
    TQDrawThreePartImage(context, rectForPart(none), frame, false, main && isEnabled() ? 1.0 : 0.5);
    if (!main) context.setAlpha(0.5);
    drawStyleName(context, characterLine);
    drawStyleName(context, paragraphLine);
}

void TQStyleWell::drawStyleName(TQGraphicsContext& context, int part) const {
    const bool rtl = QGuiApplication::isRightToLeft();
    const Rect r = rectForPart(part);
    const TQInterfaceStringStyle style{.size = kTextSize,
                                       .bold = hilited_ == part,
                                       .rightToLeft = rtl,
                                       .color = isEnabled() ? nullptr : TQColorValue::withWhiteAlpha(0.5, 1)};
    // In a right-to-left interface the point is the right edge of the line, and extendLeft lets
    // the text run leftwards from it.
    const Point at = MakePoint(rtl ? r.minX() + r.width() : r.minX(), r.minY() + 3);
    drawStringAtPoint(displayedTextForPart(part), at, &context, style, {.extendLeft = rtl});
}

void TQStyleWell::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) return;
    const Point p = viewPoint(event->position());
    pressed_ = rectForPart(characterLine).containsPoint(p)   ? characterLine
               : rectForPart(paragraphLine).containsPoint(p) ? paragraphLine
                                                             : none;
    if (pressed_ != none) setHilightForPart(true, pressed_);
}

void TQStyleWell::mouseMoveEvent(QMouseEvent* event) {
    if (pressed_ == none) return;
    // Only the pressed line is tested. Dragging off it puts the highlight out, coming back lights
    // it again, and the other line never lights during the same press.
    setHilightForPart(rectForPart(pressed_).containsPoint(viewPoint(event->position())), pressed_);
}

void TQStyleWell::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || pressed_ == none) return;
    // The part is kept in a local because pressed_ is cleared before the delegate is called, so
    // the press is already over if that call leads back into the well.
    const int part = pressed_;
    pressed_ = none;
    setHilightForPart(false, part);
    // Paints at once instead of waiting for the event loop, so the line loses its highlight before
    // the delegate starts its work.
    repaint();
    // A release outside the pressed line cancels the click.
    if (!rectForPart(part).containsPoint(viewPoint(event->position())) || !delegate_) return;
    if (part == characterLine)
        delegate_->styleWellEditCharacterStyle(this);
    else
        delegate_->styleWellEditParagraphStyle(this);
}

void TQStyleWell::changeEvent(QEvent* event) {
    // Both the opacity of the frame and the colour of the texts depend on isEnabled().
    if (event->type() == QEvent::EnabledChange) update();
    TQView::changeEvent(event);
}

}  // namespace kavrit
