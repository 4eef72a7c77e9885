#pragma once
// A palette of the palette protocol with one surface titled as the palette, which it makes itself:
// the short title is the title, and switching it off or on adjusts the surface once. Main thread only.
#include "app/palettes/TQTPalette.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace kavrit {

class TQSingleSurfacePalette : public TQTPalette {
public:
    // Made on first use and kept.
    virtual QWidget* paletteSurface() = 0;
    // The surface follows the front client and the enabling.
    virtual void adjust() = 0;

    QString paletteShortTitle() const override { return paletteTitle(); }
    std::vector<QWidget*> paletteSurfaces() override { return {paletteSurface()}; }
    QStringList paletteSurfacesTitles() const override { return {paletteTitle()}; }
    int selectedSurfaceIndex() const override { return 0; }
    void setSelectedSurfaceIndex(int) override {}
    void setPaletteEnabled(bool enabled) override {
        if (std::exchange(enabled_, enabled) != enabled) adjust();
    }
    bool paletteEnabled() const { return enabled_; }

private:
    bool enabled_ = true;
};

}  // namespace kavrit
