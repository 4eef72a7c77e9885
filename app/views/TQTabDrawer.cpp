/*
 * Draws the markers of a ruler (tabs, margin, indents, list position) and runs the well of six
 * slots from which tabs are picked or dragged. A marker is asked for by image name, taken from a
 * named resource or else drawn from vector shapes, and cached; ruler and well share this path. In
 * the well, slots 1 to 6 run from left to right, one table gives their tab kinds, and drawing, hit
 * testing, tool tips and drags share the same slot positions. A click sets the ruler's default tab
 * type, a double click asks the ruler to fill itself with a kind, and a press that moves starts a
 * drag.
 */
#include "app/views/TQTabDrawer.h"

#include "app/services/TQDragRun.h"
#include "app/views/TQMarginRulerView.h"

#include "model/vocabulary/TQParagraphEnums.h"

#include <QDrag>
#include <QEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <array>
#include <cmath>
#include <map>

namespace kavrit {
namespace {

double markerRound(double v) { return double(std::round(float(v))); }

// A marker shape in image coordinates (points, y down from the top-left corner).
struct Shape {
    double width = 9, height = 8;
    std::function<void(QPainterPath&)> path;
};

// Takes two corners, not a size: 4, 0, 5.5, 8 is a bar 1.5 wide and 8 high.
void addRect(QPainterPath& p, double x0, double y0, double x1, double y1) {
    p.addRect(QRectF(x0, y0, x1 - x0, y1 - y0));
}
void addPolygon(QPainterPath& p, std::initializer_list<QPointF> points) {
    p.addPolygon(QPolygonF(QList<QPointF>(points)));
    p.closeSubpath();
}

// The marker shapes; the key is the image name without "_n" or "_h".
const std::map<QString, Shape>& shapes() {
    // Built on first use and not changed afterwards, so references to its shapes stay valid.
    static const std::map<QString, Shape> table = {
        {QStringLiteral("ruler_tab_regular_ltr"),
         {9, 8,
          [](QPainterPath& p) {
              addRect(p, 4, 0, 5.5, 8);
              addRect(p, 4, 6.5, 8.5, 8);
          }}},
        {QStringLiteral("ruler_tab_regular_rtl"),
         {9, 8,
          [](QPainterPath& p) {
              // The left-to-right marker mirrored in its width of 9: the bar from 4 to 5.5 comes
              // to lie from 3.5 to 5.
              addRect(p, 3.5, 0, 5, 8);
              addRect(p, 0.5, 6.5, 5, 8);
          }}},
        {QStringLiteral("ruler_tab_strong"),
         {9, 8,
          [](QPainterPath& p) {
              addRect(p, 3.5, 0, 5.5, 8);
              addRect(p, 0.5, 6, 8.5, 8);
          }}},
        {QStringLiteral("ruler_tab_center"),
         {9, 8,
          [](QPainterPath& p) {
              addRect(p, 4, 0, 5, 8);
              addRect(p, 1, 6.5, 8, 8);
          }}},
        {QStringLiteral("ruler_tab_decimal"),
         {9, 8,
          [](QPainterPath& p) {
              addRect(p, 4, 0, 5, 8);
              addRect(p, 1, 6.5, 8, 8);
              // The two bars above are those of the centre marker; this small square tells the
              // decimal marker apart.
              addRect(p, 6.5, 2.5, 8, 4);
          }}},
        {QStringLiteral("ruler_tab_margin"),
         {5, 8,
          [](QPainterPath& p) {
              // The left half of a pair, with its upright edge at the right; the indent marker
              // below is its mirror image in the same width of 5.
              addPolygon(p, {{4.5, 0}, {4.5, 8}, {0.5, 8}});
          }}},
        {QStringLiteral("ruler_tab_indent"),
         {5, 8,
          [](QPainterPath& p) {
              addPolygon(p, {{0.5, 0}, {4.5, 8}, {0.5, 8}});
          }}},
        {QStringLiteral("ruler_margin"),
         {9, 6,
          [](QPainterPath& p) {
              addPolygon(p, {{4.5, 0}, {9, 6}, {0, 6}});
          }}},
        {QStringLiteral("ruler_indent"),
         {9, 6,
          [](QPainterPath& p) {
              addPolygon(p, {{0, 0}, {9, 0}, {4.5, 6}});
          }}},
        {QStringLiteral("ruler_list_position"),
         {7, 7,
          [](QPainterPath& p) {
              addPolygon(p, {{3.5, 0}, {7, 3.5}, {3.5, 7}, {0, 3.5}});
          }}},
    };
    return table;
}

// The ruler shape an icon or cursor of a tab kind shows.
const std::map<QString, QString>& kindPictures() {
    // The combo entry names just the left half of its picture; drawnImage adds the right half
    // itself. The values here must be keys of shapes(), because drawnImage looks them up with
    // at(), which throws on a missing key.
    static const std::map<QString, QString> table = {
        {QStringLiteral("combo"), QStringLiteral("ruler_tab_margin")},
        {QStringLiteral("regular"), QStringLiteral("ruler_tab_regular_ltr")},
        {QStringLiteral("strong"), QStringLiteral("ruler_tab_strong")},
        {QStringLiteral("opposite"), QStringLiteral("ruler_tab_regular_rtl")},
        {QStringLiteral("center"), QStringLiteral("ruler_tab_center")},
        {QStringLiteral("decimal"), QStringLiteral("ruler_tab_decimal")},
    };
    return table;
}

// Pixels of a picture of the size in points at 2 pixels a point, drawn in points.
TQInterfaceImage picture(double width, double height, const std::function<void(QPainter&)>& draw) {
    // Rounded up so that a fractional size keeps its last pixel; a 9 by 8 marker gets 18 by 16
    // pixels.
    QImage image(int(std::ceil(width * 2)), int(std::ceil(height * 2)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(2, 2);
    draw(painter);
    // Painting ends before the image is handed on, since QImage makes a deep copy of an image that
    // still has an active painter.
    painter.end();
    return TQInterfaceImage({width, height}, {image});
}

void fillShape(QPainter& painter, const Shape& shape, QPointF at, QColor colour) {
    QPainterPath path;
    shape.path(path);
    painter.fillPath(path.translated(at), colour);
}

// Tries the ruler names first, then the icons and cursors, then the frame pieces of the well; an
// unknown name gives an empty image.
TQInterfaceImage drawnImage(const QString& name) {
    const QColor normal(64, 64, 64), highlighted(32, 96, 210);
    // The suffix picks the colour and the rest names the shape: ruler_tab_center_h is the
    // ruler_tab_center shape in the highlighted colour.
    if (name.endsWith(QLatin1String("_n")) || name.endsWith(QLatin1String("_h"))) {
        const auto found = shapes().find(name.left(name.size() - 2));
        if (found == shapes().end()) return {};
        const Shape& shape = found->second;
        const QColor colour = name.endsWith(QLatin1String("_h")) ? highlighted : normal;
        return picture(shape.width, shape.height, [&](QPainter& p) { fillShape(p, shape, {0, 0}, colour); });
    }
    // Icons and cursors: the kind's marker centred in 16 x 16, a cursor's marker ending at y 14.
    for (const QString& prefix : {QStringLiteral("tab_icon_"), QStringLiteral("tab_cursor_")}) {
        if (!name.startsWith(prefix)) continue;
        const auto kind = kindPictures().find(name.mid(prefix.size()));
        if (kind == kindPictures().end()) return {};
        const Shape& shape = shapes().at(kind->second);
        const bool cursor = prefix == QLatin1String("tab_cursor_");
        return picture(16, 16, [&](QPainter& p) {
            // For a marker 8 high this gives 4 in an icon and 6 in a cursor, whose marker then
            // ends at 14.
            const double top = cursor ? 14 - shape.height : (16 - shape.height) / 2;
            if (kind->first == QLatin1String("combo")) {
                // The halves meet at x 8: the left one starts at 3 with its upright edge at 7.5,
                // the right one has its edge at 8.5, which leaves one point between them.
                fillShape(p, shape, {8 - shape.width, top}, normal);
                fillShape(p, shapes().at(QStringLiteral("ruler_tab_indent")), {8, top}, normal);
            } else {
                fillShape(p, shape, {8 - shape.width / 2, top}, normal);
            }
        });
    }
    if (name == QLatin1String("tabwell_frame_left") || name == QLatin1String("tabwell_frame_right")) {
        const bool left = name == QLatin1String("tabwell_frame_left");
        return picture(4, 21, [&](QPainter& p) {
            QPainterPath path;
            // The rectangle is wider than the picture, so its inner end is cut off and just the
            // outer corners show round. The half-point offsets make the one-point outline cover
            // whole points, from 0 to 1 at one edge and 20 to 21 at the other.
            path.addRoundedRect(QRectF(left ? 0.5 : -4, 0.5, 7.5, 20), 3, 3);
            p.fillPath(path, QColor(250, 250, 250));
            p.setPen(QPen(QColor(160, 160, 160), 1));
            p.drawPath(path);
        });
    }
    if (name == QLatin1String("tabwell_frame_center")) {
        return picture(1, 21, [](QPainter& p) {
            p.fillRect(QRectF(0, 0.5, 1, 20), QColor(250, 250, 250));
            // These edge rows meet the outlines of the left and right pieces, so the frame runs on
            // unbroken when the three are joined.
            p.fillRect(QRectF(0, 0, 1, 1), QColor(160, 160, 160));
            p.fillRect(QRectF(0, 20, 1, 1), QColor(160, 160, 160));
        });
    }
    return {};
}

void drawNamed(TQGraphicsContext& context, const QString& base, const TQTabDrawer::Marker& marker) {
    const TQInterfaceImage image =
        TQRulerMarkerImage(base + (marker.selected ? QStringLiteral("_h") : QStringLiteral("_n")));
    // The image's own size is used because a named resource may differ in size from the drawn
    // shape.
    const Point origin = TQTabDrawer::tabOriginToImageOrigin({marker.x, marker.rulerLine}, image.size());
    image.drawAtPoint(context, origin, marker.alpha);
}

QString regularImage(bool rtl) {
    return rtl ? QStringLiteral("ruler_tab_regular_rtl") : QStringLiteral("ruler_tab_regular_ltr");
}

void strokeLine(TQGraphicsContext& context, Point from, Point to) {
    context.beginPath();
    context.moveTo(from);
    context.lineTo(to);
    context.drawPath(TQPathDrawingMode::stroke);
}

}  // namespace

// A resource wins over the drawn shape. Empty results are cached too, so an unknown name is
// searched for once. The cache has no lock and drops nothing, so calls must stay on one thread,
// and a resource added after the first request for its name is not picked up.
TQInterfaceImage TQRulerMarkerImage(const QString& name) {
    static std::map<QString, TQInterfaceImage> cache;
    const auto found = cache.find(name);
    if (found != cache.end()) return found->second;
    TQInterfaceImage image = TQInterfaceImage::named(name);
    if (image.isEmpty()) image = drawnImage(name);
    cache.emplace(name, image);
    return image;
}

namespace TQTabDrawer {

// Centres the image on the marker point and puts it on a whole x: a 9 wide image at x 20 starts at
// 15.5, which rounds to 16. The height plays no part; the image sits one point from the ruler
// line.
Point tabOriginToImageOrigin(Point point, Size imageSize) {
    return {markerRound(point.x - imageSize.width / 2), point.y + 1};
}

void drawRegularTab(TQGraphicsContext& c, const Marker& m, bool rtl) { drawNamed(c, regularImage(rtl), m); }
// Swaps the pictures: in left-to-right text it shows what a regular tab shows in right-to-left
// text, and the reverse.
void drawOppositeTab(TQGraphicsContext& c, const Marker& m, bool rtl) { drawNamed(c, regularImage(!rtl), m); }
void drawStrongTab(TQGraphicsContext& c, const Marker& m) { drawNamed(c, QStringLiteral("ruler_tab_strong"), m); }
void drawCenterTab(TQGraphicsContext& c, const Marker& m) { drawNamed(c, QStringLiteral("ruler_tab_center"), m); }
void drawDecimalTab(TQGraphicsContext& c, const Marker& m) { drawNamed(c, QStringLiteral("ruler_tab_decimal"), m); }
void drawStartTab(TQGraphicsContext& c, const Marker& m) { drawNamed(c, QStringLiteral("ruler_tab_margin"), m); }
void drawIndentTab(TQGraphicsContext& c, const Marker& m) { drawNamed(c, QStringLiteral("ruler_tab_indent"), m); }
void drawMargin(TQGraphicsContext& c, const Marker& m) { drawNamed(c, QStringLiteral("ruler_margin"), m); }
void drawListSymbolPosition(TQGraphicsContext& c, const Marker& m) {
    drawNamed(c, QStringLiteral("ruler_list_position"), m);
}
void drawIndent(TQGraphicsContext& c, const Marker& m) { drawNamed(c, QStringLiteral("ruler_indent"), m); }

// Kind 2 and unknown values take the default and draw as a regular tab. The direction matters for
// that case and for kind 4; the other markers ignore it.
void drawTabOfKind(TQGraphicsContext& c, std::int32_t kind, const Marker& m, bool rtl) {
    switch (kind) {
    case 0: drawStartTab(c, m); break;
    case 1: drawIndentTab(c, m); break;
    case 3: drawStrongTab(c, m); break;
    case 4: drawOppositeTab(c, m, rtl); break;
    case 5: drawCenterTab(c, m); break;
    case 6: drawDecimalTab(c, m); break;
    default: drawRegularTab(c, m, rtl); break;
    }
}

}  // namespace TQTabDrawer

// ---- TQTabWell

namespace {
// Indexed by slot minus 1. The order is that of the well, not of the kind numbers: slot 4 is kind
// 5 and slot 5 is kind 4. A change here needs the same change in dragStringForSlot.
constexpr std::array<std::int32_t, 6> kSlotKinds = {0, 3, 2, 5, 4, 6};
const TQContextColor kComboLineColour{0.267, 0.267, 0.267, 1};
}  // namespace

TQTabWell::TQTabWell(QWidget* parent) : TQView(parent) {
    resize(int(kDefaultWidth), int(kDefaultHeight));
    setMouseTracking(true);
}

TQTabWell::~TQTabWell() = default;

void TQTabWell::setDelegate(TQMarginRulerView* ruler) {
    // Without this, a ruler that was replaced would go on repainting the well.
    disconnect(rulerConnection_);
    ruler_ = ruler;
    if (ruler) rulerConnection_ = connect(ruler, &TQMarginRulerView::defaultTabTypeChanged, this, [this] { update(); });
    update();
}

void TQTabWell::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    update();
}

void TQTabWell::setIsRTL(bool rtl) {
    if (isRTL_ == rtl) return;
    isRTL_ = rtl;
    update();
}

// Leaves 7 points free at the left and 8 at the right: a well 105 wide has slots from x 7 to 97,
// in steps of 15.
Rect TQTabWell::activeBounds() const { return MakeRect(7, 4, width() - 15.0, 15); }

// The marker point of a slot, at its middle; slots after the first move 2 to the right, away from
// the wider combo marker. In a well 105 wide, slot 1 is at x 14.5 and slot 2 at 31.5. An invalid
// slot gives the zero point.
Point TQTabWell::getTabPosition(int slot) const {
    if (slot < 1 || slot > 6) return {0, 0};
    const Rect active = activeBounds();
    const double c = active.width() / 6;
    return {active.minX() + (slot - 1) * c + c / 2 + (slot > 1 ? 2 : 0), active.minY() + 1};
}

// A slot outside 1 to 6, such as the 0 of a missed hit test, counts as kind 2, the regular tab.
std::int32_t TQTabWell::tabTypeForTabWellTabType(int slot) {
    return slot >= 1 && slot <= 6 ? kSlotKinds[std::size_t(slot - 1)] : 2;
}

// Follows the slot order of kSlotKinds, so a dragged tab is of the same kind as a clicked one.
QString TQTabWell::dragStringForSlot(int slot) {
    switch (slot) {
    case 1: return kTQComboTabDrag;
    case 2: return kTQStrongTabDrag;
    case 3: return kTQRegularTabDrag;
    case 4: return kTQCenterTabDrag;
    case 5: return kTQOppositeTabDrag;
    case 6: return kTQDecimalTabDrag;
    default: return {};
    }
}

// Gives 0 outside the active area and otherwise the slot with the nearest marker point, so the
// gaps between markers belong to a slot too. In a well 105 wide the border between slots 1 and 2
// lies at x 23, midway between 14.5 and 31.5.
int TQTabWell::hitTestTabWell(Point point) const {
    const Rect active = activeBounds();
    if (!(point.x >= active.minX() && point.x < active.maxX() && point.y >= active.minY() && point.y < active.maxY()))
        return 0;
    int best = 0;
    double bestDistance = 0;
    for (int slot = 1; slot <= 6; ++slot) {
        const double distance = std::abs(getTabPosition(slot).x - point.x);
        // The strict comparison gives a tie to the lower slot.
        if (best == 0 || distance < bestDistance) best = slot, bestDistance = distance;
    }
    return best;
}

TQInterfaceImage TQTabWell::getTabImage(int slot) const {
    if (slot < 1 || slot > 6) return {};
    const bool combo = slot == 1;
    const double w = combo ? 10 : 5, h = combo ? 10 : 8;
    QImage pixels(int(w * 2), int(h * 2), QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    {
        // The context draws straight into the image's memory, so the inner block finishes and
        // destroys it before the pixels go into the result.
        const TQGraphicsPixelTarget target{reinterpret_cast<std::uint32_t*>(pixels.bits()), pixels.width(),
                                           pixels.height(), pixels.bytesPerLine()};
        const std::unique_ptr<TQGraphicsContext> context = TQGraphicsContext::makeImageOnPixels(target, 2);
        if (!context) return {};
        if (combo) {
            TQTabDrawer::drawStartTab(*context, {.x = 2});
            TQTabDrawer::drawIndentTab(*context, {.x = 8});
            context->setStrokeColor(kComboLineColour);
            strokeLine(*context, {2, 8.5}, {8, 8.5});
        } else {
            TQTabDrawer::drawTabOfKind(*context, tabTypeForTabWellTabType(slot), {.x = 2.5}, isRTL_);
        }
        (void)context->finish();
    }
    return TQInterfaceImage({w, h}, {pixels});
}

QString TQTabWell::toolTipForSlot(int slot) const {
    const TQTabType* type = TQTabType::tabTypeWithValue(tabTypeForTabWellTabType(slot));
    return type ? type->stringDescription() : QString();
}

// A window that is not visible counts as main, so a well drawn without being shown is not dimmed.
bool TQTabWell::windowCountsAsMain() const {
    const QWidget* w = window();
    return !w || w->isActiveWindow() || !w->isVisible();
}

void TQTabWell::drawRect(TQGraphicsContext& context, const Rect&) {
    const Rect bounds = MakeRect(0, 0, width(), height());
    TQDrawThreePartImage(context, bounds,
                         {TQRulerMarkerImage(QStringLiteral("tabwell_frame_left")),
                          TQRulerMarkerImage(QStringLiteral("tabwell_frame_center")),
                          TQRulerMarkerImage(QStringLiteral("tabwell_frame_right"))},
                         false);
    const TQTabType* type = ruler_ ? ruler_->defaultTabType() : nullptr;
    // Without a ruler or a default type this is -1, which matches no slot, so nothing is
    // highlighted.
    const std::int32_t d = type ? type->value() : -1;
    for (int slot = 1; slot <= 6; ++slot) {
        const Point p = getTabPosition(slot);
        // Rounded before the combo's halves are set 3 to either side, so that their points stay
        // whole numbers 6 apart.
        const double x = markerRound(p.x);
        const std::int32_t kind = tabTypeForTabWellTabType(slot);
        if (slot == 1) {
            // The combo slot stands for two kinds, so it lights up for either, although its table
            // entry is 0.
            const bool selected = d == 0 || d == 1;
            TQTabDrawer::drawStartTab(context, {.x = x - 3, .rulerLine = p.y, .selected = selected});
            TQTabDrawer::drawIndentTab(context, {.x = x + 3, .rulerLine = p.y, .selected = selected});
            context.setStrokeColor(kComboLineColour);
            strokeLine(context, {x - 3, p.y + 8.5}, {x + 3, p.y + 8.5});
        } else {
            TQTabDrawer::drawTabOfKind(context, kind, {.x = x, .rulerLine = p.y, .selected = d == kind}, isRTL_);
        }
    }
    // Comes last because the half-transparent grey has to lie over the frame and the markers. As
    // it depends on the window being active, event() repaints when that changes.
    if (!enabled_ || !windowCountsAsMain()) {
        context.setFillColor({0.867, 0.867, 0.867, 0.5});
        context.fillRect(bounds);
    }
}

void TQTabWell::mouseDown(const TQMouseEvent& event) {
    if (!enabled_) return;
    const Point point = convertPointFromWindow(event.locationInWindow);
    const int slot = hitTestTabWell(point);
    // Tested before the check for slot 0, so a double click beside the slots asks for kind 2. A
    // count of 3 goes on as an ordinary press.
    if (event.clickCount == 2) {
        if (ruler_) ruler_->populateRulerWithTabOfType(tabTypeForTabWellTabType(slot));
        return;
    }
    if (slot == 0) return;
    bool wentUp = false;
    // Tells a click from a drag: a release sets the default type, a move goes on to the drag
    // below.
    waitMouseMovedMouseWentUp(event, &wentUp);
    if (wentUp) {
        if (ruler_) ruler_->setDefaultTabType(TQTabType::tabTypeWithValue(tabTypeForTabWellTabType(slot)));
        return;
    }
    auto* drag = new QDrag(this);
    // The drag takes ownership of the mime data, so nothing here deletes it.
    auto* data = new QMimeData;
    data->setData(kTQTabPasteboardType, dragStringForSlot(slot).toUtf8());
    drag->setMimeData(data);
    const TQInterfaceImage image = getTabImage(slot);
    // With no picture to show, the drag still runs, just without a pixmap or hot spot.
    if (const QImage* pixels = image.bestRepresentation(devicePixelRatioF())) {
        QPixmap pixmap = QPixmap::fromImage(*pixels);
        // Makes the pixmap appear at its size in points: 10 by 16 pixels at scale 2 show as 5 by
        // 8.
        pixmap.setDevicePixelRatio(image.scaleOf(*pixels));
        drag->setPixmap(pixmap);
        // The image's origin (bottom-left, y up) from the marker point; the hot spot is the
        // pointer's place in the pixmap (top-left, y down).
        const Point origin = TQTabDrawer::tabOriginToImageOrigin(getTabPosition(slot), image.size());
        // With y up, the top edge is the origin plus the height. For slot 1 in a well 105 wide the
        // image starts at 10, 6 and its top is at 16, so a press at 14, 10 gives the hot spot 4,
        // 6.
        const QPointF topLeft = convertPointToWidget({origin.x, origin.y + image.size().height});
        const QPointF pointer = convertPointToWidget(point);
        drag->setHotSpot((pointer - topLeft).toPoint());
    }
    TQRunDrag(*drag, Qt::CopyAction);
}

bool TQTabWell::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const Point p = convertPointFromWidget(help->pos());
        const Rect active = activeBounds();
        for (int slot = 1; slot <= 6; ++slot) {
            // A tip's zone is 7 points wide around the marker, narrower than the area
            // hitTestTabWell gives the slot; between the zones the tip is hidden.
            const double x = getTabPosition(slot).x - 3;
            if (p.x >= x && p.x < x + 7 && p.y >= active.minY() && p.y < active.maxY()) {
                QToolTip::showText(help->globalPos(), toolTipForSlot(slot), this);
                return true;
            }
        }
        QToolTip::hideText();
        return true;
    }
    // Does not return here, so the base class still handles the window event.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) update();
    return TQView::event(event);
}

}  // namespace kavrit
