/*
 * Supplies the table of text encodings and remembers which one plain text files are opened with.
 * The preference is stored as the encoding's number under a single user defaults key, which one
 * method writes and another turns back into a table entry. Building the table also registers
 * Roman-Mac as the value used until a choice is stored, so the table has to exist before the
 * preference is read.
 */
#include "model/vocabulary/TQEncoding.h"

#include "base/encoding/TQEncodingNumbers.h"

#include "platform/foundation/UserDefaults.h"

#include <limits>

namespace kavrit {

namespace {

using namespace TQEncodingNumber;

// "Auto-Detect" stands between "UTF8" and "ASCII".
constexpr TQEnumRow kEncodings[] = {
    {Unicode, "Unicode", nullptr},
    {RomanMac, "Roman-Mac", nullptr},
    {RomanISO, "Roman-ISO", nullptr},
    {RomanWindows, "Roman-Windows", nullptr},
    {HebrewMac, "Hebrew-Mac", nullptr},
    {HebrewISO, "Hebrew-ISO", nullptr},
    {HebrewWindows, "Hebrew-Windows", nullptr},
    {GreekMac, "Greek-Mac", nullptr},
    {GreekISO, "Greek-ISO", nullptr},
    {GreekWindows, "Greek-Windows", nullptr},
    {CyrillicMac, "Cyrillic-Mac", nullptr},
    {CyrillicISO, "Cyrillic-ISO", nullptr},
    {CyrillicWindows, "Cyrillic-Windows", nullptr},
    {CentralEuropeanMac, "Central-European-Mac", nullptr},
    {CentralEuropeanISO, "Central-European-ISO", nullptr},
    {CentralEuropeanWindows, "Central-European-Windows", nullptr},
    {ArabicMac, "Arabic-Mac", nullptr},
    {ArabicISO, "Arabic-ISO", nullptr},
    {ArabicWindows, "Arabic-Windows", nullptr},
    {FarsiMac, "Farsi-Mac", nullptr},
    {UTF8, "UTF8", nullptr},
    {AutoDetect, "Auto-Detect", nullptr},
    {ASCII, "ASCII", nullptr},
    {Symbol, "Symbol", nullptr},
    {TurkishMac, "Turkish-Mac", nullptr},
    {TurkishISO, "Turkish-ISO", nullptr},
    {TurkishWindows, "Turkish-Windows", nullptr},
    {BalticISO, "Baltic-ISO", nullptr},
    {BalticWindows, "Baltic-Windows", nullptr},
    {CroatianMac, "Croatian-Mac", nullptr},
    {IcelandicMac, "Icelandic-Mac", nullptr},
    {RomanianMac, "Romanian-Mac", nullptr},
    {UkrainianISO, "Ukrainian-ISO", nullptr},
    {Dingbats, "Dingbats", nullptr},
    {JapaneseMac, "Japanese-Mac", nullptr},
    {JapaneseWindows, "Japanese-Windows", nullptr},
    {JapaneseShiftJIS, "Japanese-ShiftJIS", nullptr},
    {JapaneseEUC, "Japanese-EUC", nullptr},
    {TraditionalChineseMac, "Traditional-Chinese-Mac", nullptr},
    {TraditionalChineseWindows, "Traditional-Chinese-Windows", nullptr},
    {SimplifiedChineseMac, "Simplified-Chinese-Mac", nullptr},
    {SimplifiedChineseWindows, "Simplified-Chinese-Windows", nullptr},
    {ChineseGB18030, "Chinese-GB18030", nullptr},
    {KoreanMac, "Korean-Mac", nullptr},
    {KoreanWindows, "Korean-Windows", nullptr},
    {KoreanISO2022KR, "Korean-ISO2022-KR", nullptr},
    {KoreanEUC, "Korean-EUC", nullptr},
    {TraditionalChineseDOS, "Traditional-Chinese-DOS", nullptr},
};

}  // namespace

// The function-local static runs its initializer once, on the first call, so the table is built
// and the default registered together and later calls only return the table.
TQEnumInstances TQEncoding::getInstances() {
    static const Table TQEncoding_Instances = [] {
        const Table table = makeTable(std::span<const TQEnumRow>(kEncodings));
        // Registering supplies a fallback and does not overwrite a choice the user has already
        // stored.
        UserDefaults::standardUserDefaults().registerDefaults(
            Dictionary{{defaultEncodingForPlainTextOpening, Number::withInt(RomanMac)}});
        return table;
    }();
    return TQEncoding_Instances;
}

const TQEncoding* TQEncoding::defaultForPlainTextOpen() {
    getInstances();  // registers the default before the first read
    // Read as 64 bits so that the range can be checked before narrowing. Without the check,
    // 4294967297 would be cut down to 1 and could pick the entry with that number.
    const std::int64_t stored = UserDefaults::standardUserDefaults().integerForKey(defaultEncodingForPlainTextOpening);
    // A stored number beyond 32 bits has no entry (logged like any other); it must not wrap
    // around onto one.
    if (stored < std::numeric_limits<std::int32_t>::min() || stored > std::numeric_limits<std::int32_t>::max())
        return static_cast<const TQEncoding*>(lookupInstance(0, {}));
    // The cast cannot change the number here, because values outside the 32-bit range have already
    // returned.
    return encodingWithValue(static_cast<std::int32_t>(stored));
}

// Stores the number and not the name, under the key defaultForPlainTextOpen reads, so changing an
// encoding's number would change what an existing preference means. The stored value then takes
// precedence over the registered Roman-Mac.
void TQEncoding::makeDefaultForPlainTextOpen() const {
    UserDefaults::standardUserDefaults().setIntegerForKey(value(), defaultEncodingForPlainTextOpening);
}

}  // namespace kavrit
