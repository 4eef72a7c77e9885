#pragma once
// Markers: the eight coloured highlights users put on text, index records and story elements,
// plus "none" and the filter value "any". Names and colours of markers 1-8 live in the user
// defaults (absent keys mean the factory settings); every change posts
// TQMarkerTypeDefaultChangedNotification with no object, and observers re-read names and colours.
//
// Equality is identity, as for every enumeration, so markers can be hashed. The filter test of
// "any" is matches(): "any" matches itself and markers 1-8 but not "none".

#include "model/vocabulary/TQEnum.h"

#include "base/TQValueTypes.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kavrit {

// User default: the names of markers 1-8, an array of eight texts.
inline const QString TQDefaultMarkerNames = QStringLiteral("TQDefaultMarkerNames");
// User default: the colours of markers 1-8, an array of eight dictionaries of 0-255 numbers.
inline const QString TQMarkerTypeDefaultColors = QStringLiteral("marker-type-default-colors");
inline const QString red_key = QStringLiteral("red");
inline const QString green_key = QStringLiteral("green");
inline const QString blue_key = QStringLiteral("blue");

class TQMarkerType final : public TQEnumKind<TQMarkerType> {
    TQENUM_CLASS(TQMarkerType)
public:
    static constexpr std::int32_t kAnyValue = 65535;

    static const TQMarkerType* markerTypeWithValue(std::int32_t value) { return lookup(value); }
    static const TQMarkerType* anyMarkerType() { return lookup(kAnyValue); }

    // The stored names, else the eight localized factory names.
    static Ref<const Array> defaultMarkerNames();
    // The name of marker 1-8; the empty string for any other value. A stored list too short, or
    // holding something other than a text there, gives the factory name.
    static QString defaultMarkerNameForMarkerType(std::int32_t value);
    // Marker 1-8 only: stores the name (nothing gives the empty string) and posts the notification.
    static void setDefaultMarkerName(const std::optional<QString>& name, std::int32_t value);

    // The stored colour dictionaries, else the eight factory ones.
    static Ref<const Array> colorDefaultsArray();
    // The colour of marker 1-8 (cached), white for any other value.
    static TQRGBColor rgbColorWithMarkerTypeValue(std::int32_t value);
    // Marker 1-8 only: stores the colour as whole 0-255 numbers (nothing gives black), drops the
    // cache and posts the notification.
    static void setDefaultMarkerColor(const std::optional<TQRGBColor>& color, std::int32_t value);

    // Removes both defaults, drops the colour cache and posts the notification.
    static void resetDefaultsToFactorySettings();
    static QString defaultsChangedNotificationName();

    // "no marker" for 0, the marker's name for 1-8, the empty string for "any".
    QString defaultMarkerName() const;
    QString stringDescription() const override { return defaultMarkerName(); }
    // The marker's colour with alpha 1.
    TQRGBAColor nsColor() const;

    // The filter test: the same instance, or one of the two is "any" and the other is not "none".
    bool matches(const TQMarkerType* other) const;
};

}  // namespace kavrit
