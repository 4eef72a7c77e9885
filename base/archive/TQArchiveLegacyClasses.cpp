/*
 * Turns objects of the platform's typed streams into this layer's values. One registry, built on
 * first use, starts from the platform's classes and adds decoders under class names. The decoders
 * take items from the coder in stream order, so the number and type of items they read must match
 * the stored layout. The print settings decoder passes its dictionary to the routine that the XML
 * reader of TQPrintInfo also uses.
 */
#include "base/archive/TQArchiveLegacyClasses.h"

#include "base/Log.h"
#include "base/TQFoundationAdditions.h"
#include "base/archive/TQColorValue.h"
#include "base/archive/TQPrintInfo.h"

#include "platform/foundation/Value.h"

namespace kavrit {

namespace {

ObjectRef decodeGeometryValue(TQTypedStreamUnarchiver& coder) {
    const QString type = coder.decodeCString();
    const std::vector<double> n = coder.decodeNumbersOfType(type.toLatin1());
    // Count and type name must both fit: a pair whose type lacks "Size" falls through to the array
    // of two numbers below.
    if (n.size() == 2 && type.contains(QStringLiteral("Size"))) return TQGeometryValue::withSize(Size{n[0], n[1]});
    if (n.size() == 4 && type.contains(QStringLiteral("Rect")))
        return TQGeometryValue::withRect(Rect{Point{n[0], n[1]}, Size{n[2], n[3]}});
    if (n.size() == 1) return Number::withDouble(n[0]);
    // Also the result for no numbers at all: an empty array, not null.
    auto array = Array::make();
    for (double v : n) array->addObject(Number::withDouble(v));
    return array;
}

}  // namespace

ObjectRef TQColorValueInitWithCoder(TQTypedStreamUnarchiver& coder) {
    const std::int8_t space = coder.decodeChar();
    auto components = [&coder](int count) {
        std::vector<double> c;
        for (int k = 0; k < count; ++k) c.push_back(coder.decodeFloat());
        return c;
    };
    switch (space) {
    case 1:
    case 2: {
        const auto c = components(4);
        return TQColorValue::withRGBA(c[0], c[1], c[2], c[3]);
    }
    case 3:
    case 4: {
        const auto c = components(2);
        return TQColorValue::withWhiteAlpha(c[0], c[1]);
    }
    case 5: {
        const auto c = components(5);
        // c[3] is black, so k is the light it leaves: cyan 0, magenta 1, yellow 1, black 0.5 gives
        // red 0.5, green 0, blue 0.
        const double k = 1 - c[3];
        return TQColorValue::withRGBA((1 - c[0]) * k, (1 - c[1]) * k, (1 - c[2]) * k, c[4]);
    }
    default:
        TQLog_imp(1, "Typed stream: colour of space %1 read as black", static_cast<int>(space));
        return TQColorValue::blackColor();
    }
}

// The layout of the platform's print settings is not known here: the items are read while they
// are objects, and the first dictionary among them holds the settings.
ObjectRef TQPrintInfo::initWithCoder(TQTypedStreamUnarchiver& coder) {
    Settings settings;
    // An object that is no dictionary gives null and the loop goes on; the first item that is no
    // object ends it and the defaults stay.
    while (!coder.atEndOfObject() && coder.peekType().startsWith('@')) {
        if (const auto dictionary = coder.decodeObjectOfKind<Dictionary>()) {
            applyPrintInfoDictionary(*dictionary, settings);
            break;
        }
    }
    return withSettings(settings);
}

const TQTypedStreamClassRegistry& TQArchiveLegacyClasses() {
    // Built once, on the first call, then shared; it is const, so classes are added only inside
    // this initialiser.
    static const TQTypedStreamClassRegistry registry = [] {
        TQTypedStreamClassRegistry r = TQTypedStreamClassRegistry::platformClasses();
        r.setLog([](const QString& message) { TQLog_imp(1, "%1", message); });
        r.registerClass(QStringLiteral("NSValue"), decodeGeometryValue);
        r.registerClass(QStringLiteral("NSFileWrapper"), [](TQTypedStreamUnarchiver&) -> ObjectRef {
            TQLog_imp(1, "Typed stream: file wrappers are not read");
            return {};
        });
        for (const char* name : {"NSColor", "NSCalibratedRGBColor", "NSDeviceRGBColor", "NSCalibratedWhiteColor"})
            r.registerClass(QString::fromLatin1(name), TQColorValueInitWithCoder);
        r.registerClass(QStringLiteral("NSPrintInfo"), TQPrintInfo::initWithCoder);
        return r;
    }();
    return registry;
}

}  // namespace kavrit
