#pragma once
// A palette of the palette protocol over one attribute palette's surface, titled "Attributes", until
// the style palettes join it as a second surface: the character, paragraph and page palettes. Each
// attribute palette names its protocol palette by a constant kTPaletteIdentity. Main thread only.
#include "app/palettes/PalettesTr.h"
#include "app/palettes/TQTPalette.h"

#include "app/services/TQInterfaceImage.h"

#include "model/vocabulary/TQEnum.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kavrit {

struct TQOneSurfaceTPaletteIdentity {
    const char* identification;  // "character"
    const char* title;           // PalettesTr's text, marked with QT_TRANSLATE_NOOP
    const char* iconName;        // the pictures NAME_24 and NAME_32
};

template <class AttributesPalette>
class TQOneSurfaceTPalette final : public TQTPalette {
public:
    explicit TQOneSurfaceTPalette(AttributesPalette& palette) : palette_(palette) {}
    // Over the attribute palette's shared one.
    static TQOneSurfaceTPalette& sharedPalette() {
        static auto* shared = new TQOneSurfaceTPalette(AttributesPalette::sharedPalette());
        return *shared;
    }

    QString paletteIdentification() const override { return QString::fromLatin1(kIdentity.identification); }
    QString paletteTitle() const override { return PalettesTr::tr(kIdentity.title); }
    QString paletteShortTitle() const override { return paletteTitle(); }
    TQInterfaceImage smallIcon() const override { return icon(u"_24"); }
    TQInterfaceImage normalIcon() const override { return icon(u"_32"); }
    std::vector<QWidget*> paletteSurfaces() override { return {palette_.paletteSurface()}; }
    QStringList paletteSurfacesTitles() const override { return {PalettesTr::tr("Attributes")}; }
    int selectedSurfaceIndex() const override { return 0; }
    void setSelectedSurfaceIndex(int) override {}
    void setPaletteEnabled(bool enabled) override { palette_.setEnabled(enabled); }
    void willBecomeSelectedPalette() override { palette_.adjust(); }

private:
    static constexpr TQOneSurfaceTPaletteIdentity kIdentity = AttributesPalette::kTPaletteIdentity;
    static TQInterfaceImage icon(QStringView size) {
        return TQInterfaceImage::named(QString::fromLatin1(kIdentity.iconName) + size.toString());
    }

    AttributesPalette& palette_;
};

}  // namespace kavrit
