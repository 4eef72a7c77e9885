// The marker and tag filter buttons.

#include "app/lists/TQFilterButtons.h"

#include "app/lists/ListsTr.h"
#include "app/lists/TQTagManager.h"

#include "app/services/TQMainWindowTracker.h"

#include "model/vocabulary/TQMarkerType.h"

#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kavrit {

// ---- the button

TQFilterButton::TQFilterButton(QWidget* parent) : TQView(parent) { TQMainWindowTracker::redrawOnMainChanges(this); }

// Setting the same value again returns early and so causes no redraw.
void TQFilterButton::setFilterEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    update();
}

// Follows the mouse in a loop of its own until the button is released, and opens the menu only if
// the pointer was last seen inside. A press released without a drag counts as inside. The periodic
// events are stopped after the loop, before the menu opens.
void TQFilterButton::mouseDown(const TQMouseEvent&) {
    if (!enabled_) return;
    TQMouseEventSource& source = mouseEventSource();
    source.startPeriodicEvents(0.1, 0.01);
    bool inside = true;
    for (;;) {
        const TQMouseEvent event = source.nextMouseEvent();
        if (event.type == TQMouseEventType::leftMouseUp) break;
        if (event.type == TQMouseEventType::leftMouseDragged)
            inside = MakeRect(0, 0, width(), height()).containsPoint(convertPointFromWindow(event.locationInWindow));
    }
    source.stopPeriodicEvents();
    if (inside) showPopup();
}

void TQFilterButton::showPopup() {
    // popup returns while the menu is still open, so ownership is released here and the menu
    // deletes itself on closing. A menu still held by the unique pointer would be destroyed as
    // soon as this function returned.
    QMenu* menu = popupMenu().release();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(mapToGlobal(QPoint(0, 0)));
}

void TQFilterButton::drawRect(TQGraphicsContext& context, const Rect& dirtyRect) {
    (void)dirtyRect;
    const QWidget* w = window();
    // Dims a disabled button, and also one in a window that could be the main window but is not.
    // In a window that can never be main, only the enabled state counts.
    const bool dim =
        !enabled_ || (TQMainWindowTracker::canBecomeMain(w) && !TQMainWindowTracker::shared().isMainWindow(this));
    if (dim) {
        // The layer makes the half opacity apply to the finished picture, so the overlap of
        // outline and fill does not show through. It has to be closed under the same condition at
        // the end.
        context.setAlpha(0.5);
        context.beginTransparencyLayer();
    }
    // A funnel centred in the bounds: outlined when off, filled with one entry, filled with a dot
    // beside it with several; a marker filter's first colour fills it first.
    const double cx = std::round(width() / 2.0), cy = std::round(height() / 2.0);
    // Builds the path anew for each fill and stroke. The shape is 14 units wide and 13 high around
    // the centre.
    auto funnel = [&] {
        context.beginPath();
        context.moveTo(MakePoint(cx - 7, cy - 6));
        context.lineTo(MakePoint(cx + 7, cy - 6));
        context.lineTo(MakePoint(cx + 1.5, cy + 1));
        context.lineTo(MakePoint(cx + 1.5, cy + 6));
        context.lineTo(MakePoint(cx - 1.5, cy + 7));
        context.lineTo(MakePoint(cx - 1.5, cy + 1));
        context.closePath();
    };
    // With no entries only the outline is drawn. Two markers give the first one's colour, the
    // outline and the dot; two tags with no tint give an ink fill and the dot.
    const std::size_t entries = entryCount();
    if (const std::optional<TQContextColor> tint = tintColor(); tint && entries > 0) {
        context.setFillColor(*tint);
        funnel();
        context.fillPath();
    }
    const TQContextColor ink{0.3, 0.3, 0.3, 1};
    context.setStrokeColor(ink);
    context.setLineWidth(1);
    funnel();
    context.strokePath();
    if (entries > 0 && !tintColor()) {
        context.setFillColor(ink);
        funnel();
        context.fillPath();
    }
    if (entries > 1) {
        context.setFillColor(ink);
        context.beginPath();
        context.addEllipseInRect(MakeRect(cx + 6, cy + 2, 5, 5));
        context.fillPath();
    }
    if (dim) context.endTransparencyLayer();
}

// ---- markers

TQMarkerFilter::TQMarkerFilter(QWidget* parent) : TQFilterButton(parent) { setToolTip(ListsTr::tr("Marker Filter")); }

// Only stores and redraws; the signal comes from markerMenuAction, so setting the filter from code
// does not report a choice.
void TQMarkerFilter::setMarkerSet(std::optional<MarkerSet> markers) {
    markerSet_ = std::move(markers);
    update();
}

// The order of choosing is kept, and it matters because the first marker gives the tint: toggling
// A in {A, B} leaves {B}, and toggling A again gives {B, A}. Removing the last marker leaves an
// empty set, not an absent one. Markers are compared by address.
TQMarkerFilter::MarkerSet TQMarkerFilter::markerSetByTogglingMarker(const TQMarkerType* marker,
                                                                    const std::optional<MarkerSet>& set) {
    if (!set || set->empty()) return {marker};
    MarkerSet toggled = *set;
    const auto it = std::find(toggled.begin(), toggled.end(), marker);
    if (it != toggled.end())
        toggled.erase(it);
    else
        toggled.push_back(marker);
    return toggled;
}

void TQMarkerFilter::markerMenuAction(const TQMarkerType* marker) {
    if (!marker)
        setMarkerSet(std::nullopt);
    else
        setMarkerSet(markerSetByTogglingMarker(marker, markerSet_));
    emit markerSetChosen();
}

QImage TQMarkerFilter::markerImageForMarkerType(const TQMarkerType& marker) {
    // 80 by 40 pixels at a ratio of 2 make a picture of 40 by 20 units, so the colour rectangle of
    // 36 by 16 leaves a white border of 2 on every side. The temporary painter ends with its
    // statement, before the image is returned.
    QImage image(80, 40, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    const TQRGBAColor c = marker.nsColor();
    QPainter(&image).fillRect(QRectF(2, 2, 36, 16), QColor::fromRgbF(float(c.Red), float(c.Green), float(c.Blue)));
    return image;
}

std::unique_ptr<QMenu> TQMarkerFilter::popupMenu() {
    auto menu = std::make_unique<QMenu>();
    QAction* any = menu->addAction(ListsTr::tr("<any or no marker>"));
    any->setCheckable(true);
    any->setChecked(entryCount() == 0);
    connect(any, &QAction::triggered, this, [this] { markerMenuAction(nullptr); });
    menu->addSeparator();
    // Values from 0 to 8 that have no marker type are skipped, so the menu may have fewer rows
    // than values.
    for (std::int32_t value = 0; value <= 8; ++value) {
        const TQMarkerType* marker = TQMarkerType::markerTypeWithValue(value);
        if (!marker) continue;
        QAction* item =
            menu->addAction(QIcon(QPixmap::fromImage(markerImageForMarkerType(*marker))), marker->defaultMarkerName());
        item->setCheckable(true);
        item->setChecked(markerSet_ && std::find(markerSet_->begin(), markerSet_->end(), marker) != markerSet_->end());
        connect(item, &QAction::triggered, this, [this, marker] { markerMenuAction(marker); });
    }
    return menu;
}

std::optional<TQContextColor> TQMarkerFilter::tintColor() const {
    // An absent set, an empty set and a null first marker all give no tint.
    if (!markerSet_ || markerSet_->empty() || !markerSet_->front()) return std::nullopt;
    const TQRGBAColor c = markerSet_->front()->nsColor();
    return TQContextColor{c.Red, c.Green, c.Blue, 1};
}

// ---- tags

TQTagFilter::TQTagFilter(QWidget* parent) : TQFilterButton(parent) { setToolTip(ListsTr::tr("Tag Filter")); }

void TQTagFilter::setTagSet(Ref<const TQTagSet> tags) {
    tagSet_ = std::move(tags);
    update();
}

// The owner is asked on first use and its answer is kept. A null answer is not remembered as such,
// so the owner is asked again the next time; without an owner the result stays null.
const Ref<const TQTagSet>& TQTagFilter::tagRepertoire() {
    if (!repertoire_ && owner_) repertoire_ = owner_->tagRepertoireForTagFilter(*this);
    return repertoire_;
}

// A null tag clears the filter, and a first tag starts a set of one. The owner is told after the
// set has changed, so it can read the new one from this filter.
void TQTagFilter::tagMenuAction(const Ref<const TQTag>& tag) {
    if (!tag)
        setTagSet(nullptr);
    else
        setTagSet(tagSet_ ? tagSet_->tagSetByTogglingTag(tag) : TQTagSet::tagSetWithTags({tag}));
    if (owner_) owner_->tagFilterChanged(*this);
}

std::unique_ptr<QMenu> TQTagFilter::popupMenu() {
    auto menu = std::make_unique<QMenu>();
    QAction* any = menu->addAction(ListsTr::tr("<any or no tag>"));
    any->setCheckable(true);
    any->setChecked(entryCount() == 0);
    connect(any, &QAction::triggered, this, [this] { tagMenuAction(nullptr); });
    menu->addSeparator();
    // With no repertoire the menu has just the entry that clears the filter and the separator.
    if (const Ref<const TQTagSet>& repertoire = tagRepertoire()) {
        for (const Ref<const TQTag>& tag : repertoire->tags()) {
            const QImage image = TQTagManager::sharedManager().tagImageForTagValue(tag->value());
            QAction* item = image.isNull() ? menu->addAction(tag->value())
                                           : menu->addAction(QIcon(QPixmap::fromImage(image)), tag->value());
            item->setCheckable(true);
            item->setChecked(tagSet_ && tagSet_->containsTag(*tag));
            // The tag reference is captured by value, so the action keeps its tag alive for as
            // long as the menu exists.
            connect(item, &QAction::triggered, this, [this, tag] { tagMenuAction(tag); });
        }
    }
    return menu;
}

}  // namespace kavrit
