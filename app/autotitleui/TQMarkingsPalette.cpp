/*
 * Shows the front client's markers in a list and in a menu, and sends the user's choice back to
 * that client. Registering, resigning and the end of the client's lifetime replace front_, after
 * which the cached selection is dropped, the list reloaded and the menu marked for rebuilding.
 * List and menu take their check states from the same cache through stateForMarker and
 * stateForNoMarker, so it must be dropped before they are adjusted. Menu work is split by two
 * flags, rebuildMenu_ for the items themselves and adjustMenu_ for their states, both worked off
 * in notifyingMenuClientUpdate.
 */
#include "app/autotitleui/TQMarkingsPalette.h"

#include "app/autotitleui/AutotitleUITr.h"
#include "app/palettes/TQListPaletteSurface.h"
#include "app/services/TQInterfaceImage.h"

#include "base/TQValueTypes.h"
#include "model/vocabulary/TQMarkerType.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace kavrit {

namespace {

constexpr const char* kMarkerProperty = "kavritMarkerValue";

QImage swatch(const TQMarkerType& marker, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const TQRGBAColor color = marker.nsColor();
    image.fill(QColor::fromRgbF(float(color.Red), float(color.Green), float(color.Blue), float(color.Alpha)));
    QPainter painter(&image);
    painter.setPen(QColor(64, 64, 64));
    // drawRect with a one-pixel pen covers one pixel more than its size, so a 15 by 10 swatch
    // needs 14 by 9 to keep the right and bottom edges inside the image.
    painter.drawRect(0, 0, width - 1, height - 1);
    return image;
}

QAction* addMarkerItem(QMenu& menu, TQMarkingsPalette& palette, const QString& title, const TQMarkerType* marker,
                       const QString& key) {
    // The client is looked up when the item is triggered, so an item built under one client acts
    // on whichever is in front by then; a null marker is passed on as it is.
    QAction* item = menu.addAction(title, [&palette, marker] {
        if (TQMarkingsPaletteClient* client = palette.frontClient()) client->applyMarker(marker);
    });
    if (marker) {
        item->setProperty(kMarkerProperty, marker->value());
        item->setIcon(QIcon(QPixmap::fromImage(swatch(*marker, 15, 10))));
    }
    if (!key.isEmpty()) item->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+") + key));
    item->setCheckable(true);
    return item;
}

}  // namespace

const TQMarkerType* TQMarkerOfMenuItem(const QAction& item) {
    const QVariant value = item.property(kMarkerProperty);
    // Validity is tested and not the number, because 0 is a real value here: the "no marker" item
    // yields the marker of value 0, an item without the property null.
    return value.isValid() ? TQMarkerType::markerTypeWithValue(value.toInt()) : nullptr;
}

TQMarkingsPalette::TQMarkingsPalette() {
    TQNotifyingMenu::addClient(this);
    defaultsObserver_.observe(TQMarkerType::defaultsChangedNotificationName(), nullptr,
                              [this](const Notification&) { adjust(); });
}

TQMarkingsPalette::~TQMarkingsPalette() {
    TQNotifyingMenu::removeClient(this);
    // A surface that was placed in a parent is destroyed by that parent; only an unparented one is
    // deleted here.
    if (surface_ && !surface_->parent()) delete surface_.data();
}

TQMarkingsPalette& TQMarkingsPalette::sharedPalette() {
    static auto* shared = new TQMarkingsPalette;
    return *shared;
}

QString TQMarkingsPalette::paletteTitle() const { return AutotitleUITr::tr("Markers"); }
TQInterfaceImage TQMarkingsPalette::smallIcon() const {
    return TQInterfaceImage::named(QStringLiteral("palette_icon_markers_24"));
}
TQInterfaceImage TQMarkingsPalette::normalIcon() const {
    return TQInterfaceImage::named(QStringLiteral("palette_icon_markers_32"));
}

// ---- front client

void TQMarkingsPalette::registerFrontClient(TQMarkingsPaletteClient* client) {
    if (client == front_) return;
    QObject::disconnect(frontWatch_);
    front_ = client;
    if (front_)
        frontWatch_ = QObject::connect(front_->lifetime(), &TQFrontClientLifetime::gone, &frontContext_,
                                       [this](TQFrontClient* gone) {
                                           if (gone == front_) resignFrontClient(front_);
                                       });
    dropCache();
    rebuildMenu_ = true;
    adjust();
    if (menu_) adjustMarkersMenu(*menu_, front_ && front_->editingEnabled());
}

void TQMarkingsPalette::resignFrontClient(TQMarkingsPaletteClient* client) {
    // If B has registered before A resigns, A's late call ends here and B stays in front.
    if (!client || client != front_) return;
    QObject::disconnect(frontWatch_);
    front_ = nullptr;
    dropCache();
    rebuildMenu_ = true;
    adjust();
    if (menu_) adjustMarkersMenu(*menu_, false);
}

void TQMarkingsPalette::adjustForClient(TQMarkingsPaletteClient* client) {
    if (client != front_ || !front_) return;
    // Without a cache nothing tells whether the selection changed, so it is treated as changed.
    if (!cache_ || front_->selectedMarkings() != *cache_) {
        dropCache();
        adjustMenu_ = true;
        adjust();
    }
}

const std::vector<const TQMarkerType*>& TQMarkingsPalette::selectedMarkings() {
    if (!cache_) cache_ = front_ ? front_->selectedMarkings() : std::vector<const TQMarkerType*>{};
    return *cache_;
}

// Null entries may stand beside the markers but are not counted: {red, null} gives red 1, {red,
// blue, null} gives red and blue -1, and a marker that is not in the list gives 0.
int TQMarkingsPalette::stateForMarker(const TQMarkerType* marker) {
    const auto& markings = selectedMarkings();
    if (!marker || std::find(markings.begin(), markings.end(), marker) == markings.end()) return 0;
    const auto count = std::count_if(markings.begin(), markings.end(), [](const TQMarkerType* m) { return m; });
    return count > 1 ? -1 : 1;
}

int TQMarkingsPalette::stateForNoMarker() {
    const auto& markings = selectedMarkings();
    // Only the last entry is examined, so this relies on a null entry standing at the end of the
    // client's list.
    return supportsAny() && !markings.empty() && !markings.back() ? 1 : 0;
}

// ---- the list

const TQMarkerType* TQMarkingsPalette::markerForRow(std::int64_t row) const {
    const bool any = supportsAny();
    // Row 1 is the gap below the first row. With the any-marker choice row 2 gives 0 and row 10
    // gives 8; without it row 2 gives 1 and row 9 gives 8, while row 10 would give 9 and so yields
    // null.
    const std::int64_t value = any ? row - 2 : row - 1;
    if (row < 2 || value > 8) return nullptr;
    return TQMarkerType::markerTypeWithValue(std::int32_t(value));
}

std::uint64_t TQMarkingsPalette::numberOfRowsForTQTableView(TQTableView&) { return supportsAny() ? 11 : 10; }

QString TQMarkingsPalette::stringForRow(std::int64_t row, TQTableView&) {
    if (row == 0) return supportsAny() ? AutotitleUITr::tr("<any or no marker>") : AutotitleUITr::tr("None");
    const TQMarkerType* marker = markerForRow(row);
    if (!marker) return QString();
    return marker->value() == 0 ? AutotitleUITr::tr("no marker") : marker->defaultMarkerName();
}

TQInterfaceImage TQMarkingsPalette::imageForRow(std::int64_t row, TQTableView&) {
    const TQMarkerType* marker = markerForRow(row);
    return marker ? TQInterfaceImage::fromQImage(swatch(*marker, 11, 9)) : TQInterfaceImage{};
}

int TQMarkingsPalette::cellStateForRow(std::int64_t row, TQTableView&) {
    // While the surface has no window around it the rows show no state, and the client is not
    // asked for its selection.
    if (!surface_ || !surface_->window() || surface_->window() == surface_) return 0;
    return row == 0 ? stateForNoMarker() : stateForMarker(markerForRow(row));
}

void TQMarkingsPalette::tableViewDoubleClickInRowIndex(TQTableView&, std::int64_t row) {
    if (!front_) return;
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    // Ctrl turns the double-click from applying into searching, and Alt then searches backward.
    // Row 0 has no marker to search for, so it beeps.
    if (!(modifiers & Qt::ControlModifier)) {
        front_->applyMarker(markerForRow(row));
    } else if (row == 0) {
        TQSystemBeep();
    } else {
        front_->findMarkedTextOfType(markerForRow(row), modifiers & Qt::AltModifier);
    }
}

// ---- the surface

QWidget* TQMarkingsPalette::paletteSurface() {
    if (surface_) return surface_;
    const TQListPaletteSurface made = TQMakeListPaletteSurface(
        *this, {.listObjectName = "markings_list",
                .leading = {{"markings_previous", AutotitleUITr::tr("Previous"), [this] { findMarkedText(true); }},
                            {"markings_next", AutotitleUITr::tr("Next"), [this] { findMarkedText(false); }}},
                .trailing = {{"markings_apply", AutotitleUITr::tr("Apply"), [this] { applySelectedRow(); }}}});
    list_ = made.list;
    previous_ = made.leading[0];
    next_ = made.leading[1];
    apply_ = made.trailing[0];
    // adjust() returns at once while surface_ is null, so surface_ is set before that call, and
    // after the list and buttons, which adjust() uses without a test.
    surface_ = made.surface;
    adjust();
    return surface_;
}

void TQMarkingsPalette::adjust() {
    if (!surface_) return;
    const bool live = paletteEnabled() && front_;
    previous_->setEnabled(live && front_->canScanForMarkedText());
    next_->setEnabled(live && front_->canScanForMarkedText());
    // Row 0 counts as a selection: applying it sends the client a null marker.
    apply_->setEnabled(live && list_->selectedRow() >= 0);
    list_->setEnabled(live);
    list_->reloadData();
}

void TQMarkingsPalette::applySelectedRow() {
    if (front_ && list_ && list_->selectedRow() >= 0) front_->applyMarker(markerForRow(list_->selectedRow()));
}

void TQMarkingsPalette::findMarkedText(bool backward) {
    if (front_) front_->findMarkedTextOfType(nullptr, backward);
}

// ---- the Markers menu

void TQMarkingsPalette::setMarkerMenu(QMenu* menu) {
    menu_ = menu;
    if (!menu_) return;
    buildMarkerMenuInMenu(*menu_);
    // Building has just set adjustMenu_, so both flags are cleared here to save the next update
    // the same work.
    rebuildMenu_ = false;
    adjustMarkersMenu(*menu_, front_ && front_->editingEnabled());
    adjustMenu_ = false;
}

void TQMarkingsPalette::buildMarkerMenuInMenu(QMenu& menu) {
    menu.clear();
    const bool any = supportsAny();
    // The 0 key goes to "None" or to "no marker", whichever this client's menu has, so it is never
    // on two items.
    addMarkerItem(menu, *this, any ? AutotitleUITr::tr("<any or no marker>") : AutotitleUITr::tr("None"), nullptr,
                  any ? QString() : QStringLiteral("0"));
    menu.addSeparator();
    if (any)
        addMarkerItem(menu, *this, AutotitleUITr::tr("no marker"), TQMarkerType::markerTypeWithValue(0),
                      QStringLiteral("0"));
    for (std::int32_t value = 1; value <= 8; ++value) {
        const TQMarkerType* marker = TQMarkerType::markerTypeWithValue(value);
        addMarkerItem(menu, *this, marker->defaultMarkerName(), marker, QString::number(value));
    }
    menu.addSeparator();
    QAction* previous =
        menu.addAction(AutotitleUITr::tr("Find previous marked text"), [this] { findMarkedText(true); });
    previous->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+[")));
    // adjustMarkersMenu tells the find items from the marker items by their having an object name.
    previous->setObjectName(QStringLiteral("markings_previous"));
    QAction* next = menu.addAction(AutotitleUITr::tr("Find next marked text"), [this] { findMarkedText(false); });
    next->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+]")));
    next->setObjectName(QStringLiteral("markings_next"));
    adjustMenu_ = true;
}

void TQMarkingsPalette::adjustMarkersMenu(QMenu& menu, bool enableItems) {
    for (QAction* item : menu.actions()) {
        if (!front_) {
            item->setEnabled(false);
            item->setChecked(false);
            continue;
        }
        if (!item->objectName().isEmpty()) {
            item->setEnabled(front_->canScanForMarkedText());
            continue;
        }
        item->setEnabled(enableItems);
        if (item->isSeparator()) continue;
        const TQMarkerType* marker = TQMarkerOfMenuItem(*item);
        const int state = marker ? stateForMarker(marker) : stateForNoMarker();
        // A menu item has no mixed mark: its text says it.
        item->setChecked(state != 0);
        item->setProperty("kavritMixed", state == -1);
    }
}

void TQMarkingsPalette::notifyingMenuClientUpdate() {
    if (!menu_) return;
    // Rebuilding comes first because it sets adjustMenu_: new items get their states in the same
    // call.
    if (rebuildMenu_) {
        buildMarkerMenuInMenu(*menu_);
        rebuildMenu_ = false;
    }
    if (adjustMenu_) {
        adjustMarkersMenu(*menu_, front_ && front_->editingEnabled());
        adjustMenu_ = false;
    }
}

}  // namespace kavrit
