/*
 * Keeps the names and colours of the eight markers as two lists in the user defaults and reads
 * them back, with a built-in table filling whatever is absent or unusable. A change of one marker
 * locks, completes the stored list to eight elements, replaces one of them and writes the whole
 * list back. Colour reads go through a shared cache, so a change of colours has to be stored
 * first, then drop the cache, then notify. Notifications go out after the lock is released, and
 * observers that re-read at that point find the new values.
 */
#include "model/vocabulary/TQMarkerType.h"

#include "base/TQLockedCache.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <array>
#include <cmath>
#include <mutex>

namespace kavrit {

namespace {

// Marker values count from 1 while the arrays count from 0, so marker 8 is element 7; each access
// goes through value - 1.
constexpr std::size_t kMarkerCount = 8;

// The name is the lookup text for localization, not the shown text. The components use the same
// 0-255 scale as the stored dictionaries.
struct FactoryMarker {
    const char* name;
    int red, green, blue;
};

// The position decides the marker: element 0 belongs to marker 1. Reordering rows would give
// markers without a stored name or colour a different one.
constexpr std::array<FactoryMarker, kMarkerCount> kFactoryMarkers = {{
    {"Banana", 243, 240, 123},
    {"Vermilion", 246, 127, 124},
    {"Golden Brown", 248, 209, 146},
    {"Meadow Green", 194, 239, 134},
    {"Sky", 134, 212, 247},
    {"Light Lavender", 210, 207, 247},
    {"Light Grey", 212, 212, 212},
    {"Day for Night", 177, 195, 215},
}};

// Has to hold before value - 1 is cast to an unsigned index. Both 0 ("none") and 65535 ("any")
// fail it, so neither reaches an array.
bool isMarker(std::int32_t value) { return value >= 1 && value <= static_cast<std::int32_t>(kMarkerCount); }

// Factory colours and user colours are both built here, so they carry the same three keys that the
// colour reader asks for.
Ref<const Dictionary> colorDictionary(const Ref<const Number>& red, const Ref<const Number>& green,
                                      const Ref<const Number>& blue) {
    auto d = Dictionary::make();
    d->setObjectForKey(red, red_key);
    d->setObjectForKey(green, green_key);
    d->setObjectForKey(blue, blue_key);
    return d;
}

// The index is not checked; callers pass 0 to 7.
Ref<const Dictionary> factoryColorDictionary(std::size_t index) {
    const FactoryMarker& m = kFactoryMarkers[index];
    return colorDictionary(Number::withInt(m.red), Number::withInt(m.green), Number::withInt(m.blue));
}

// Element index of the stored array when it is of the wanted kind, else null.
template <class T>
const T* storedElement(const Ref<const Array>& array, std::size_t index) {
    // A missing list and a list that is too short are treated like an element of the wrong kind.
    // The pointer is borrowed from the array, so the caller must hold the array while using it.
    if (!array || index >= array->count()) return nullptr;
    return objectCast<const T>(array->objectAtIndex(index).get());
}

// The stored array padded to eight elements with the factory ones where an element is missing or
// of another kind.
template <class T, class Factory>
Ref<Array> completedCopy(const Ref<const Array>& stored, Factory factory) {
    // Builds a new array, so the stored one is never modified. With three usable stored names the
    // result is those three followed by the factory names of markers 4 to 8; elements past the
    // eighth are dropped.
    Ref<Array> out = Array::make();
    for (std::size_t i = 0; i < kMarkerCount; ++i) {
        const T* element = storedElement<T>(stored, i);
        out->addObject(element ? ObjectRef(element) : factory(i));
    }
    return out;
}

// Localized at the moment of the call. Answers an object reference so that it can serve as the
// factory of completedCopy.
ObjectRef factoryName(std::size_t index) { return String::with(TQEnumLocalizedString(kFactoryMarkers[index].name)); }

using MarkerColors = std::array<TQRGBColor, kMarkerCount>;

// The colours of the stored defaults, read from any thread that draws markers.
TQLockedCache<MarkerColors>& colorCache() {
    // Created on first use, which the language makes safe when several threads arrive at once.
    static TQLockedCache<MarkerColors> cache;
    return cache;
}

// Held by each change of the stored names or colours, so that two changes at once never complete
// the same stored list and lose one of them (recursive: storing posts notifications).
std::recursive_mutex& defaultsWriting() {
    static std::recursive_mutex lock;
    return lock;
}

// Brings a stored 0-255 number to the 0-1 range of TQRGBColor: 243 becomes about 0.953.
float componentOf(const Dictionary& d, const QString& key) {
    const auto integer = static_cast<float>(d.intForKey(key));
    return integer / 255.0f;
}

// Call it after the stores and the cache drop, and outside the writing lock, so that other threads
// can write while observers run.
void postChanged() {
    NotificationCenter::defaultCenter().postNotificationName(TQMarkerType::defaultsChangedNotificationName());
}

}  // namespace

// The texts of markers 1-8 are their digits, not their names: the names can be changed by the user
// and are looked up separately by defaultMarkerName().
TQEnumInstances TQMarkerType::getInstances() {
    static const Table TQMarkerType_Instances = makeTable({
        TQEnumInstancesMake(kAnyValue, QStringLiteral("any")),
        TQEnumInstancesMake(0, QStringLiteral("none")),
        TQEnumInstancesMake(1, QStringLiteral("1")),
        TQEnumInstancesMake(2, QStringLiteral("2")),
        TQEnumInstancesMake(3, QStringLiteral("3")),
        TQEnumInstancesMake(4, QStringLiteral("4")),
        TQEnumInstancesMake(5, QStringLiteral("5")),
        TQEnumInstancesMake(6, QStringLiteral("6")),
        TQEnumInstancesMake(7, QStringLiteral("7")),
        TQEnumInstancesMake(8, QStringLiteral("8")),
    });
    return TQMarkerType_Instances;
}

// A stored list is answered as it is, possibly short or with elements of other kinds. Read it
// through storedElement or completedCopy rather than by a bare index.
Ref<const Array> TQMarkerType::defaultMarkerNames() {
    if (Ref<const Array> stored = UserDefaults::standardUserDefaults().arrayForKey(TQDefaultMarkerNames)) return stored;
    Ref<Array> names = Array::make();
    for (std::size_t i = 0; i < kMarkerCount; ++i) names->addObject(factoryName(i));
    return names;
}

QString TQMarkerType::defaultMarkerNameForMarkerType(std::int32_t value) {
    if (!isMarker(value)) return QStringLiteral("");
    const auto index = static_cast<std::size_t>(value - 1);
    // Keeps the list alive while the borrowed name is copied out of it.
    const Ref<const Array> names = defaultMarkerNames();
    if (const String* name = storedElement<String>(names, index)) return name->string();
    return factoryName(index)->description();
}

// A value outside 1-8 changes nothing and posts nothing.
void TQMarkerType::setDefaultMarkerName(const std::optional<QString>& name, std::int32_t value) {
    if (!isMarker(value)) return;
    {
        const std::lock_guard writing(defaultsWriting());
        // Reading and writing back happen under one lock; otherwise two threads naming markers 2
        // and 5 could both start from the old list, and the later store would undo the earlier
        // one. The completed list also stores the factory names of the other markers, in the
        // language of this moment.
        Ref<Array> names = completedCopy<String>(defaultMarkerNames(), factoryName);
        names->replaceObjectAtIndex(static_cast<std::size_t>(value - 1),
                                    String::with(name.value_or(QStringLiteral(""))));
        UserDefaults::standardUserDefaults().setObjectForKey(names, TQDefaultMarkerNames);
    }
    postChanged();
}

// Like the names, a stored list is answered unchecked; its elements may be missing or no
// dictionaries.
Ref<const Array> TQMarkerType::colorDefaultsArray() {
    if (Ref<const Array> stored = UserDefaults::standardUserDefaults().arrayForKey(TQMarkerTypeDefaultColors))
        return stored;
    Ref<Array> colors = Array::make();
    for (std::size_t i = 0; i < kMarkerCount; ++i) colors->addObject(factoryColorDictionary(i));
    return colors;
}

TQRGBColor TQMarkerType::rgbColorWithMarkerTypeValue(std::int32_t value) {
    // Covers "none" and "any" too, without touching the cache.
    if (!isMarker(value)) return TQRGBColorMake(1, 1, 1);
    // One miss converts all eight colours, so later reads of any marker need no access to the user
    // defaults until the cache is dropped.
    const MarkerColors colors = colorCache().get([] {
        MarkerColors made{};
        const Ref<const Array> stored = colorDefaultsArray();
        for (std::size_t i = 0; i < kMarkerCount; ++i) {
            const Dictionary* d = storedElement<Dictionary>(stored, i);
            // The named reference owns the factory dictionary while source refers to it; a
            // temporary would be gone before the components are read.
            const Ref<const Dictionary> factory = d ? nullptr : factoryColorDictionary(i);
            const Dictionary& source = d ? *d : *factory;
            made[i] = TQRGBColorMake(componentOf(source, red_key), componentOf(source, green_key),
                                     componentOf(source, blue_key));
        }
        return made;
    });
    return colors[static_cast<std::size_t>(value - 1)];
}

void TQMarkerType::setDefaultMarkerColor(const std::optional<TQRGBColor>& color, std::int32_t value) {
    if (!isMarker(value)) return;
    {
        const std::lock_guard writing(defaultsWriting());
        Ref<Array> colors = completedCopy<Dictionary>(colorDefaultsArray(), factoryColorDictionary);
        // The colour arrives in the range 0-1 and is stored as whole numbers: 0.5 gives 127.5,
        // stored as 128 and read back as about 0.502. A colour read again can therefore differ
        // slightly from the one set.
        const TQRGBColor c = color.value_or(TQRGBColor{});
        // std::round rounds halves away from zero.
        colors->replaceObjectAtIndex(static_cast<std::size_t>(value - 1),
                                     colorDictionary(Number::withDouble(std::round(c.Red * 255)),
                                                     Number::withDouble(std::round(c.Green * 255)),
                                                     Number::withDouble(std::round(c.Blue * 255))));
        UserDefaults::standardUserDefaults().setObjectForKey(colors, TQMarkerTypeDefaultColors);
        // Must follow the store: dropped earlier, the cache could be refilled from the old list by
        // a thread drawing in between.
        colorCache().invalidate();
    }
    postChanged();
}

// Removes the keys instead of writing factory values, so later reads fall back to the table and
// names are localized afresh. Both removals share one lock and one notification.
void TQMarkerType::resetDefaultsToFactorySettings() {
    {
        const std::lock_guard writing(defaultsWriting());
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        defaults.removeObjectForKey(TQDefaultMarkerNames);
        defaults.removeObjectForKey(TQMarkerTypeDefaultColors);
        colorCache().invalidate();
    }
    postChanged();
}

QString TQMarkerType::defaultsChangedNotificationName() {
    return QStringLiteral("TQMarkerTypeDefaultChangedNotification");
}

QString TQMarkerType::defaultMarkerName() const {
    // Handled here because the lookup by value answers an empty string for 0, as it does for
    // "any".
    if (value() == 0) return TQEnumLocalizedString("no marker");
    return defaultMarkerNameForMarkerType(value());
}

// "none" and "any" have no colour of their own and come out as opaque white.
TQRGBAColor TQMarkerType::nsColor() const {
    const TQRGBColor c = rgbColorWithMarkerTypeValue(value());
    return {c.Red, c.Green, c.Blue, 1};
}

bool TQMarkerType::matches(const TQMarkerType* other) const {
    if (!other) return false;
    // Identity settles equal pairs, including "none" with "none" and "any" with "any".
    if (other == this) return true;
    // Symmetric: "any" with marker 3 is true in either order, "any" with "none" is false in either
    // order, and markers 2 and 3 do not match.
    return (value() == kAnyValue && other->value() != 0) || (other->value() == kAnyValue && value() != 0);
}

}  // namespace kavrit
