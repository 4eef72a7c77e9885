/*
 * Draws a field that sums up a set of attributes and opens a popover to edit them. A left click
 * released over the field asks for the popover, which a subclass makes through an installed hook
 * and which is reused until it completes. Changes applied in the popover return through
 * setAttributes, which repaints the field and tells listeners. The title joins a style name and a
 * description, both supplied by the subclass; the character button derives them from its attribute
 * dictionary.
 */
#include "app/palettes/TQAttributesButton.h"

#include "app/palettes/PalettesTr.h"

#include "app/services/TQStringAdditions.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kavrit {

namespace {

// Space kept at the left for the subclass's icon. buttonFrame starts after it, so clicks on the
// icon are not clicks on the field.
constexpr double kIconStripWidth = 32;

void drawPopupArrow(QPainter& painter, QPointF centre, const QColor& color) {
    QPainterPath arrow;
    arrow.moveTo(centre + QPointF(-3, -1.5));
    arrow.lineTo(centre + QPointF(3, -1.5));
    arrow.lineTo(centre + QPointF(0, 2));
    arrow.closeSubpath();
    painter.fillPath(arrow, color);
}

}  // namespace

// Each hook is a static inside its function, built on first use, so code that installs a maker
// during static initialization does not depend on the order of source files. While no maker is
// installed, no popover opens.
Hook<TQAttributesPopoverMaker>& TQCharacterAttributesPopoverMakerHook() {
    static Hook<TQAttributesPopoverMaker> hook("TQCharacterAttributesPopoverMakerHook");
    return hook;
}

Hook<TQAttributesPopoverMaker>& TQParagraphAttributesPopoverMakerHook() {
    static Hook<TQAttributesPopoverMaker> hook("TQParagraphAttributesPopoverMakerHook");
    return hook;
}

Hook<TQAttributesPopoverMaker>& TQSectionAttributesPopoverMakerHook() {
    static Hook<TQAttributesPopoverMaker> hook("TQSectionAttributesPopoverMakerHook");
    return hook;
}

TQAttributesButton::TQAttributesButton(QWidget* parent) : QWidget(parent) { setMinimumSize(120, 22); }

TQAttributesButton::~TQAttributesButton() = default;

void TQAttributesButton::setStyleSet(TQStyleSet* styleSet) {
    // The set is handed to a popover when it is made; one that already exists is not told of the
    // change here.
    styleSet_ = styleSet;
    update();
}

// With notify false the attributes are only shown; the popover's applied signal passes true. The
// store comes first because the tooltip and any listener read the new attributes.
void TQAttributesButton::setAttributes(const Dictionary& attributes, bool notify) {
    attributes_ = attributes;
    update();
    setToolTip(QStringLiteral("%1: %2").arg(buttonCaption(), buttonTitle()));
    if (notify) emit attributesChosen();
}

void TQAttributesButton::setClickHilight(bool on) {
    // Mouse moves call this repeatedly, so an unchanged state returns before asking for a repaint.
    if (on == clickHilight_) return;
    clickHilight_ = on;
    update();
}

TQAttributesPopover* TQAttributesButton::popover() {
    if (!popover_) {
        // The popover that completed last is destroyed only now, when another is wanted.
        retired_.reset();
        popover_ = makePopover();
        if (!popover_) return nullptr;
        // The options are copied when the popover is made, so later changes to them take effect
        // with the next one.
        popover_->setNoStyle(options_.noStyle);
        popover_->setSupportsNullStyle(options_.supportsNullStyle);
        popover_->setSupportsNullAttributes(options_.supportsNullAttributes);
        popover_->setNullStyleName(options_.nullStyleName);
    }
    return popover_.get();
}

void TQAttributesButton::presentPopover() {
    if (TQAttributesPopover* shown = popover()) shown->showInParent(this, buttonFrame());
}

void TQAttributesButton::dismissPopover() {
    // Its completion may be telling: keep it until the next one is made.
    retired_ = std::move(popover_);
}

QString TQAttributesButton::buttonTitle() const {
    // A part that is empty (no style, nothing to describe) leaves no separator behind.
    const QString name = styleName();
    // For example, the name "Body" and the description "Serif Bold 12pt" give "Body, Serif Bold
    // 12pt"; if one part is empty, the other stands alone.
    const QString description = attributesDescription();
    if (description.isEmpty()) return name;
    return name.isEmpty() ? description : QStringLiteral("%1, %2").arg(name, description);
}

QRectF TQAttributesButton::buttonFrame() const {
    const QRectF bounds = rect();
    // A widget 120 wide has its field from x 32, 88 wide.
    return bounds.adjusted(kIconStripWidth, 0, 0, 0);
}

// Paints nothing by default; a subclass with an icon overrides it and gets the strip's rectangle.
void TQAttributesButton::drawIcon(QPainter&, const QRectF&) const {}

void TQAttributesButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.5);
    drawIcon(painter, QRectF(0, 0, kIconStripWidth, height()));
    // The half-pixel inset centres the one-wide outline on whole pixels instead of spreading it
    // over two.
    const QRectF field = buttonFrame().adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(field, 4, 4);
    painter.fillPath(path, QColor::fromRgbF(clickHilight_ ? 0.6f : 0.96f, clickHilight_ ? 0.6f : 0.96f,
                                            clickHilight_ ? 0.6f : 0.96f));
    const QColor dark(74, 74, 74);
    painter.setPen(QPen(dark, 1));
    painter.drawPath(path);
    QFont font = this->font();
    font.setPointSizeF(11);
    painter.setPen(clickHilight_ ? QColor(Qt::white) : dark);
    // The text begins 12 inside the field and is 32 narrower than it, which leaves 20 at the right
    // for the arrow centred 10 from that edge.
    drawInRectAndTruncateIfNeeded(painter, buttonTitle(),
                                  QRectF(field.x() + 12, field.y(), field.width() - 32, field.height()), font);
    drawPopupArrow(painter, QPointF(field.right() - 10, std::round(field.center().y())),
                   clickHilight_ ? QColor(Qt::white) : dark);
}

void TQAttributesButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) return;
    // Tracking starts even when the press lands on the icon strip, so dragging from there into the
    // field and releasing opens the popover too.
    tracking_ = true;
    inside_ = buttonFrame().contains(event->position());
    setClickHilight(inside_);
}

void TQAttributesButton::mouseMoveEvent(QMouseEvent* event) {
    if (!tracking_) return;
    inside_ = buttonFrame().contains(event->position());
    setClickHilight(inside_);
}

void TQAttributesButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!tracking_ || event->button() != Qt::LeftButton) return;
    // Tracking and highlight are reset before the popover is shown, so the button is back at rest
    // whatever showing it sets off. Whether it opens depends on the last press or move, as the
    // release position is not tested.
    tracking_ = false;
    setClickHilight(false);
    if (inside_) presentPopover();
}

// ---- TQCharacterAttributesButton

QString TQCharacterAttributesButton::styleName() const {
    const ObjectRef style = attributes().objectForKey(kCharacterStyleKey);
    if (isNull(style.get())) return options().nullStyleName;
    // A style object of another class gives an empty name, and the title then leaves that part
    // out.
    const auto* characterStyle = dynamic_cast<const TQCharacterStyle*>(style.get());
    const QString name = characterStyle ? characterStyle->styleName() : QString();
    // A style "Emphasis" with local overrides on top shows as "Emphasis+".
    return hasCharacterStyleOverrides(attributes()) ? name + QLatin1Char('+') : name;
}

QString TQCharacterAttributesButton::attributesDescription() const {
    const ObjectRef size = resolveCharacterAttribute(attributes(), kCharacterMainSizeKey);
    // A missing size and a null one differ: without a size there is no description at all, while a
    // null size stands for any size and is worded below.
    if (!size) return {};
    QString fontText;
    if (const auto* font = dynamic_cast<const TQCharacterFont*>(
            resolveCharacterAttribute(attributes(), kCharacterMainFontKey).get())) {
        // Family and face are each optional in the font, and a missing one is replaced by its
        // placeholder: a face "Bold" alone reads "<any font> Bold".
        const QString anyFont = PalettesTr::tr("<any font>");
        if (font->family() && font->face())
            fontText = QStringLiteral("%1 %2").arg(*font->family(), *font->face());
        else if (!font->family() && !font->face())
            fontText = anyFont;
        else if (!font->family())
            fontText = QStringLiteral("%1 %2").arg(anyFont, *font->face());
        else
            fontText = QStringLiteral("%1 %2 ").arg(*font->family(), PalettesTr::tr("<any face>"));
    }
    QString sizeText;
    if (isNull(size.get())) {
        sizeText = PalettesTr::tr("<any size>");
    } else if (const auto* number = dynamic_cast<const Number*>(size.get())) {
        const double points = number->doubleValue();
        // Whole sizes are shown without decimals and others with one: 12.0 gives "12" and 10.5
        // gives "10.5".
        sizeText =
            points == std::round(points) ? QString::number(std::llround(points)) : QString::number(points, 'f', 1);
    }
    // isNull tells a text that was never set from an empty one. If the font or size was of an
    // unexpected class its text is still null, and no half description is shown.
    if (fontText.isNull() || sizeText.isNull()) return {};
    return PalettesTr::tr("%1 %2pt").arg(fontText, sizeText);
}

QString TQCharacterAttributesButton::buttonCaption() const { return PalettesTr::tr("Character Attributes"); }

std::unique_ptr<TQAttributesPopover> TQCharacterAttributesButton::makePopover() {
    return makePopoverWith(TQCharacterAttributesPopoverMakerHook().get());
}

std::unique_ptr<TQAttributesPopover> TQAttributesButton::makePopoverWith(const TQAttributesPopoverMaker& maker) {
    // Both an empty hook and a maker that answers null lead to no popover, which popover() and
    // presentPopover() accept.
    if (!maker) return nullptr;
    std::unique_ptr<TQAttributesPopover> made = maker();
    if (!made) return nullptr;
    // The style set and attributes go in before the signals are connected, so filling the popover
    // cannot come back as an edit by the user.
    made->setStyleSet(styleSet());
    made->setAttributes(attributes());
    // The lambda needs a plain pointer because ownership leaves with the return value. The
    // connection ends when the popover is destroyed, so the pointer is not used after that.
    TQAttributesPopover* edited = made.get();
    connect(edited, &TQAttributesPopover::completed, this, &TQAttributesButton::dismissPopover);
    connect(edited, &TQAttributesPopover::applied, this,
            [this, edited] { setAttributes(*edited->attributes(), true); });
    return made;
}

}  // namespace kavrit
