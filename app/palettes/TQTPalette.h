#pragma once
// What every piece of the floating palettes shares: the protocol each floating palette answers, the
// two tab display settings, the fixed measurements of a palette heap and the drop spot of a dragged
// palette tab. Each palette is one shared object living for the whole run; its identification is
// what stored palette configurations name. Main thread only.
#include "app/services/TQInterfaceImage.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace kavrit {

class TQTPaletteHeap;

// 0 icon only, 1 text only, 2 icon and text; one mode and one size hold for every heap at a time.
using TQTPaletteTabDisplayMode = std::int32_t;
// 0 small, 1 normal.
using TQTPaletteTabDisplaySize = std::int32_t;
inline constexpr TQTPaletteTabDisplayMode kTQTPaletteTabIconOnly = 0;
inline constexpr TQTPaletteTabDisplayMode kTQTPaletteTabTextOnly = 1;
inline constexpr TQTPaletteTabDisplayMode kTQTPaletteTabIconAndText = 2;
inline constexpr TQTPaletteTabDisplaySize kTQTPaletteTabSmall = 0;
inline constexpr TQTPaletteTabDisplaySize kTQTPaletteTabNormal = 1;

// In points.
struct TQTPaletteHeapMetrics {
    double surfaceAreaWidth = 235;   // the heap left of its tab strip
    double surfaceAreaHeight = 358;  // below the title bar
    double titleBarHeight = 16;
    double surfaceX = 2;
    double surfaceY = 2;  // also the bottom margin in the heap's height
    double tabStripY = 6;
    double tabStripTopInset = 0;
};
const TQTPaletteHeapMetrics& TQTPaletteHeapMetricsGet();

// Where a dragged palette would go: the heap (none when there is no spot) and the gap before
// which it would be inserted.
struct TQTPaletteHeapDropSpot {
    QPointer<TQTPaletteHeap> heap;
    std::int64_t tabIndex = 0;
};

class TQTPalette {
public:
    virtual ~TQTPalette() = default;

    // Fixed, unique among the palettes; stored in configurations.
    virtual QString paletteIdentification() const = 0;
    // Menu items and a single surface's title.
    virtual QString paletteTitle() const = 0;
    // The text of the palette's tab.
    virtual QString paletteShortTitle() const = 0;
    // Tab icons at the small (24-point) and normal (32-point) sizes.
    virtual TQInterfaceImage smallIcon() const = 0;
    virtual TQInterfaceImage normalIcon() const = 0;
    // One view a surface, made on the first call; the palette owns them while no heap shows them.
    virtual std::vector<QWidget*> paletteSurfaces() = 0;
    virtual QStringList paletteSurfacesTitles() const = 0;
    // One icon a surface, or none.
    virtual std::optional<std::vector<TQInterfaceImage>> paletteSurfacesIcons() const { return std::nullopt; }
    virtual int selectedSurfaceIndex() const = 0;
    virtual void setSelectedSurfaceIndex(int index) = 0;
    virtual void setPaletteEnabled(bool enabled) = 0;
    // Shows a lock mark on the tab.
    virtual bool paletteLocked() const { return false; }
    // Sent by the heap around making the palette its selected one, and around deselecting or
    // removing it.
    virtual void willBecomeSelectedPalette() {}
    virtual void didBecomeSelectedPalette() {}
    virtual void willResignSelectedPalette() {}
    virtual void didResignSelectedPalette() {}
};

}  // namespace kavrit
