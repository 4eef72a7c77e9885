#pragma once
// The stored arrangement of the floating palettes: a palette configuration (tab display mode and
// size, the groups in the manager's order with their visibility, frame and heaps, the groups a
// toggle hid), read from and written to the property-list dictionary kept per screen layout in the
// user defaults, and the pure steps of the palette manager over it: the default configuration,
// the move onto the first screen, validity, and the free part of a screen beside the shown
// groups. Reading is strict: a value of the wrong type or a malformed rectangle makes the whole
// configuration unreadable; a heap naming no identification and a group left without heaps are
// dropped. Frames are in the y-up screen space.
#include "app/palettes/TQTPalette.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kavrit {

inline const QString kTQPaletteConfigurations = QStringLiteral("TQPaletteConfigurations");
inline const QString kTQLastUsedConfigurationKey = QStringLiteral("TQLastUsedConfigurationKey");
inline const QString kTQFullScreenKeyPrefix = QStringLiteral("TQFullScreenKeyPrefix");

struct TQTPaletteHeapConfiguration {
    QString selectedPaletteID;
    QStringList paletteIDs;
    friend bool operator==(const TQTPaletteHeapConfiguration&, const TQTPaletteHeapConfiguration&) = default;
};

struct TQTPaletteGroupConfiguration {
    bool visible = true;
    Rect rect;
    std::vector<TQTPaletteHeapConfiguration> heaps;
    friend bool operator==(const TQTPaletteGroupConfiguration&, const TQTPaletteGroupConfiguration&) = default;
};

struct TQTPaletteConfiguration {
    TQTPaletteTabDisplayMode tabDisplayMode = kTQTPaletteTabIconAndText;
    TQTPaletteTabDisplaySize tabDisplaySize = kTQTPaletteTabNormal;
    std::vector<TQTPaletteGroupConfiguration> groups;
    std::optional<QStringList> toggledGroupIDs;
    friend bool operator==(const TQTPaletteConfiguration&, const TQTPaletteConfiguration&) = default;
};

// The first screen's frames: what the configuration steps place groups on.
struct TQTPaletteScreen {
    Rect frame;
    Rect visibleFrame;
};

// "{{x, y}, {width, height}}"; nothing for any other text.
std::optional<Rect> TQRectFromString(const QString& text);

Ref<Dictionary> TQTPaletteConfigurationDictionary(const TQTPaletteConfiguration& configuration);
// Nothing when a value has the wrong type or a rectangle is malformed; the reason in *error.
std::optional<TQTPaletteConfiguration> TQTPaletteConfigurationFromDictionary(const Object* dictionary,
                                                                             QString* error = nullptr);

// One shown group of the heaps at the top right of the first screen's visible frame, each heap
// selecting the selection's entry of its index, or its first identification.
TQTPaletteConfiguration TQTPaletteDefaultConfiguration(const std::vector<QStringList>& heaps,
                                                       const std::optional<QStringList>& selected,
                                                       TQTPaletteTabDisplayMode mode, TQTPaletteTabDisplaySize size,
                                                       const TQTPaletteScreen& screen);
// Onto a first screen at most 800 points high: one heap of every identification; otherwise every
// group moved (never resized) inside the visible frame.
TQTPaletteConfiguration TQTPaletteConvertConfigurationToMainScreen(const TQTPaletteConfiguration& configuration,
                                                                   const TQTPaletteScreen& screen);
// Every available identification occurs in some heap.
bool TQTPaletteConfigurationValid(const TQTPaletteConfiguration& configuration, const QStringList& availableIDs);

// The part of the visible frame the groups (their union) leave free, best for the rectangle.
Rect TQTPaletteVisibleFrameMinusGroups(const Rect& visibleFrame, const std::vector<Rect>& groupFrames,
                                       const Rect& forRect);

}  // namespace kavrit
