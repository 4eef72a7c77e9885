// Every attribute palette shown in a heap of its own at the default font: nothing cut off by its
// parent, no label or button narrower than its text, the top row below the title bar, a surface
// higher than the screen scrolling in a heap no higher than the screen (the offscreen screen is
// 800 by 600, lower than the paragraph palette).
#include "app/palettes/TQCharacterPalette.h"
#include "app/palettes/TQOneSurfaceTPalette.h"
#include "app/palettes/TQPagePalette.h"
#include "app/palettes/TQParagraphPalette.h"
#include "app/palettes/TQStatisticsPalette.h"
#include "app/palettes/TQTPaletteHeap.h"
#include "app/palettes/TQTablePalette.h"

#include "app/testing/TestLayout.h"
#include "app/testing/TestWindows.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace kavrit::palettetest {
namespace {

TEST(PaletteLayout, EveryPaletteIsShownWholeInItsHeap) {
    const std::pair<const char*, TQTPalette*> palettes[] = {
        {"character", &TQOneSurfaceTPalette<TQCharacterPalette>::sharedPalette()},
        {"paragraph", &TQOneSurfaceTPalette<TQParagraphPalette>::sharedPalette()},
        {"page", &TQOneSurfaceTPalette<TQPagePalette>::sharedPalette()},
        {"table", &TQTablePalette::sharedPalette()},
        {"statistics", &TQStatisticsPalette::sharedPalette()},
    };
    for (const auto& [name, palette] : palettes) {
        SCOPED_TRACE(name);
        TQTPaletteHeap heap(kTQTPaletteTabIconAndText, kTQTPaletteTabNormal);
        heap.addPalette(palette, false);
        heap.setSelectedPalette(palette);
        ASSERT_TRUE(windowtest::showAndFocus(&heap));
        QApplication::processEvents();
        const QStringList offenders = windowtest::widgetsNotShownWhole(heap);
        EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QStringLiteral("\n")).toStdString();
        // The surface's top row below the title bar; a surface higher than the screen allows
        // scrolls in a heap no higher than the screen.
        QWidget* surface = palette->paletteSurfaces().front();
        EXPECT_GE(surface->mapTo(&heap, QPoint(0, 0)).y(), int(TQTPaletteHeapMetricsGet().titleBarHeight));
        EXPECT_LE(heap.height(), heap.screen()->availableGeometry().height());
        const QScrollArea* area = heap.surfaceArea();
        EXPECT_EQ(area->verticalScrollBar()->isVisible(), surface->height() > area->viewport()->height());
        heap.removePalette(palette, false);
    }
}

}  // namespace
}  // namespace kavrit::palettetest
