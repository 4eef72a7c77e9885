/*
 * Supplies the value tables and the user-visible texts of the character enumerations. Each
 * getInstances() builds its table on the first call and hands out the same one afterwards, pairing
 * a number with a text. Most texts for the interface are localized from fixed lists, but the style
 * variation names can be changed by the user: they live in one shared, locked table that is filled
 * from the user defaults and written back on each renaming. The factory names must be registered
 * as defaults before that table is first read.
 */
#include "model/vocabulary/TQCharacterEnums.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <array>
#include <mutex>

namespace kavrit {

// ---- TQBool -----------------------------------------------------------------------------------

TQEnumInstances TQBool::getInstances() {
    // A static local is initialized once, even when several threads make the first call together.
    static const Table TQBool_Instances = makeTable({
        TQEnumInstancesMake(0, QStringLiteral("no")),
        TQEnumInstancesMake(1, QStringLiteral("yes")),
    });
    return TQBool_Instances;
}

QString TQBool::description() const { return boolValue() ? QStringLiteral("yes") : QStringLiteral("no"); }

QString TQBool::stringDescription() const { return localizedTextIn({{0, "Off"}, {1, "On"}}); }

// ---- TQCharacterStyleVariation ----------------------------------------------------------------

namespace {

// The position is the variation's value, so the order must match the table in getInstances(). The
// length also fixes how many names are kept and stored.
constexpr std::array<const char*, 8> kFactoryVariationNames = {"Base", "B", "C", "D", "E", "F", "G", "H"};

// Localizes on each call and returns a new array, so callers may keep or hand on the result
// without sharing it.
Ref<Array> factoryVariationNames() {
    Ref<Array> names = Array::make();
    for (const char* name : kFactoryVariationNames) names->addObject(String::with(TQEnumLocalizedString(name)));
    return names;
}

// The names read on the first request, held for the rest of the run. A stored list that is short
// or holds something other than texts is completed with the factory names, so every variation
// always has a name. Summaries read them on any thread while the interface renames: `lock`
// guards the names; `writing` keeps renamings and their stored copies in one order, and is not
// held by readers (storing posts a notification whose observers may read the names).
struct VariationNames {
    std::mutex lock;
    // Recursive because storing posts a notification: an observer that renames a variation on the
    // same thread takes this lock again while it is already held.
    std::recursive_mutex writing;
    // Indexed by variation value; read and written only under `lock` once the table has been
    // filled.
    std::array<QString, kFactoryVariationNames.size()> names;
};

// The names are loaded inside the initializer of the static, so no lock is needed while they are
// filled: other threads wait until the pointer is set. Later changes to the user default made
// elsewhere are not picked up.
VariationNames& variationNames() {
    static VariationNames* table = [] {
        auto* t = new VariationNames;  // never destroyed: read until the process ends
        const Ref<const Array> stored = UserDefaults::standardUserDefaults().arrayForKey(characterStyleVariationNames);
        const Ref<const Array> factory = factoryVariationNames();
        for (std::size_t i = 0; i < t->names.size(); ++i) {
            // Each place is decided by itself. If the stored array holds three texts, names 0 to 2
            // come from it and 3 to 7 from the factory list; a number stored at place 1 would be
            // replaced by "B" (localized) without touching its neighbours.
            const bool storedName = stored && i < stored->count() && stored->objectAtIndex(i)->isKindOf<String>();
            t->names[i] = (storedName ? stored : factory)->objectAtIndex(i)->description();
        }
        return t;
    }();
    return *table;
}

}  // namespace

TQEnumInstances TQCharacterStyleVariation::getInstances() {
    // Besides building the table, this initializer registers the factory names as defaults, so
    // both happen exactly once. Registered defaults only answer for a key the user has not set and
    // never overwrite stored names.
    static const Table TQCharacterStyleVariation_Instances = [] {
        Table table = makeTable({
            TQEnumInstancesMake(0, QStringLiteral("base")),
            TQEnumInstancesMake(1, QStringLiteral("b")),
            TQEnumInstancesMake(2, QStringLiteral("c")),
            TQEnumInstancesMake(3, QStringLiteral("d")),
            TQEnumInstancesMake(4, QStringLiteral("e")),
            TQEnumInstancesMake(5, QStringLiteral("f")),
            TQEnumInstancesMake(6, QStringLiteral("g")),
            TQEnumInstancesMake(7, QStringLiteral("h")),
        });
        Dictionary defaults;
        defaults.setObjectForKey(factoryVariationNames(), characterStyleVariationNames);
        UserDefaults::standardUserDefaults().registerDefaults(defaults);
        return table;
    }();
    return TQCharacterStyleVariation_Instances;
}

QString TQCharacterStyleVariation::variationName() const {
    getInstances();  // registers the factory names before the first read
    VariationNames& table = variationNames();
    // A negative value becomes a very large unsigned number, so the single comparison below
    // rejects values at both ends.
    const auto index = static_cast<std::size_t>(value());
    if (index >= table.names.size()) return QString();
    // The returned string is copied before the guard is released, so a renaming on another thread
    // can't change it halfway.
    const std::lock_guard guard(table.lock);
    return table.names[index];
}

// Works in three steps: change the name and take a copy of all names under `lock`, store the copy
// under `writing` alone, then post the change with no lock of this call held. An index outside the
// table changes nothing and posts nothing.
void TQCharacterStyleVariation::setVariationName(const QString& name) const {
    getInstances();
    VariationNames& table = variationNames();
    const auto index = static_cast<std::size_t>(value());
    if (index >= table.names.size()) return;
    {
        // Held from the change to the end of the store. Otherwise two threads could change names
        // in one order and store their lists in the other, leaving the older list in the user
        // defaults.
        const std::lock_guard writing(table.writing);
        Ref<Array> stored = Array::make();
        {
            // This lock ends before the store, because an observer of the defaults that calls
            // variationName() would otherwise wait for a mutex its own thread holds.
            const std::lock_guard guard(table.lock);
            table.names[index] = name;
            for (const QString& each : table.names) stored->addObject(String::with(each));
        }
        UserDefaults::standardUserDefaults().setObjectForKey(stored, characterStyleVariationNames);
    }
    NotificationCenter::defaultCenter().postNotificationName(characterStyleVarianNameChanged, this);
}

// ---- TQCharacterDirection ---------------------------------------------------------------------

TQEnumInstances TQCharacterDirection::getInstances() {
    static const Table TQCharacterDirection_Instances = makeTable({
        TQEnumInstancesMake(0, QStringLiteral("default")),
        TQEnumInstancesMake(1, QStringLiteral("ltr")),
        TQEnumInstancesMake(2, QStringLiteral("rtl")),
    });
    return TQCharacterDirection_Instances;
}

QString TQCharacterDirection::stringDescription() const {
    return localizedTextIn({{0, "Default"}, {1, "Left to Right"}, {2, "Right to Left"}});
}

// ---- TQLineType -------------------------------------------------------------------------------

TQEnumInstances TQLineType::getInstances() {
    // The doubled lines add 16 to the single ones: 16 + 1 = 17 and 16 + 2 = 18, while 4 + 1 = 5
    // has a line on both sides. Only the listed sums have an entry; 3 or 20, for example, do not.
    static const Table TQLineType_Instances = makeTable({
        TQEnumInstancesMake(0, QStringLiteral("none")),
        TQEnumInstancesMake(1, QStringLiteral("under")),
        TQEnumInstancesMake(2, QStringLiteral("across")),
        TQEnumInstancesMake(4, QStringLiteral("above")),
        TQEnumInstancesMake(17, QStringLiteral("under double")),
        TQEnumInstancesMake(18, QStringLiteral("across double")),
        TQEnumInstancesMake(5, QStringLiteral("above below")),
    });
    return TQLineType_Instances;
}

QString TQLineType::stringDescription() const {
    return localizedTextIn({{0, "None"},
                            {1, "Underline"},
                            {2, "Strikethrough"},
                            {4, "Above"},
                            {17, "Double Underline"},
                            {18, "Double Strikethrough"},
                            {5, "Underline and Overline"}});
}

// ---- TQScript ---------------------------------------------------------------------------------

TQEnumInstances TQScript::getInstances() {
    static const Table TQScript_Instances = makeTable({
        TQEnumInstancesMake(0, QStringLiteral("none")),
        TQEnumInstancesMake(1, QStringLiteral("hebrew")),
        TQEnumInstancesMake(2, QStringLiteral("roman")),
        TQEnumInstancesMake(3, QStringLiteral("greek")),
        TQEnumInstancesMake(4, QStringLiteral("cyrillic")),
        TQEnumInstancesMake(5, QStringLiteral("arabic")),
        TQEnumInstancesMake(6, QStringLiteral("cjk")),
        TQEnumInstancesMake(7, QStringLiteral("syriac")),
        TQEnumInstancesMake(8, QStringLiteral("thaana")),
        TQEnumInstancesMake(9, QStringLiteral("ethiopic")),
        TQEnumInstancesMake(10, QStringLiteral("georgian")),
        TQEnumInstancesMake(11, QStringLiteral("thai")),
        TQEnumInstancesMake(12, QStringLiteral("lao")),
        TQEnumInstancesMake(13, QStringLiteral("coptic")),
    });
    return TQScript_Instances;
}

// Takes a plain number, so it also works for values without an instance. Value 6 gives "CJK"; -1
// and 14 give "Unknown", each localized.
QString TQScript::captionForValue(std::int32_t value) {
    // Indexed directly by value, so the order must follow the table in getInstances(), and a new
    // script needs an entry in both.
    static constexpr std::array<const char*, 14> captions = {
        "None",   "Hebrew", "Roman",    "Greek",    "Cyrillic", "Arabic", "CJK",
        "Syriac", "Thaana", "Ethiopic", "Georgian", "Thai",     "Lao",    "Coptic",
    };
    if (value < 0 || value >= static_cast<std::int32_t>(captions.size())) return TQEnumLocalizedString("Unknown");
    return TQEnumLocalizedString(captions[static_cast<std::size_t>(value)]);
}

// ---- TQSupersubType ---------------------------------------------------------------------------

TQEnumInstances TQSupersubType::getInstances() {
    static const Table TQSupersubType_Instances = makeTable({
        TQEnumInstancesMake(0, QStringLiteral("none")),
        TQEnumInstancesMake(1, QStringLiteral("superscript")),
        TQEnumInstancesMake(2, QStringLiteral("subscript")),
    });
    return TQSupersubType_Instances;
}

QString TQSupersubType::stringDescription() const {
    return localizedTextIn({{0, "Normal"}, {1, "Superscript"}, {2, "Subscript"}});
}

// ---- TQCaseType -------------------------------------------------------------------------------

TQEnumInstances TQCaseType::getInstances() {
    static const Table TQCaseType_Instances = makeTable({
        TQEnumInstancesMake(0, QStringLiteral("none")),
        TQEnumInstancesMake(1, QStringLiteral("all-caps")),
        TQEnumInstancesMake(2, QStringLiteral("small-caps")),
    });
    return TQCaseType_Instances;
}

QString TQCaseType::stringDescription() const {
    return localizedTextIn({{0, "None"}, {1, "All Caps"}, {2, "Small Caps"}});
}

// ---- TQLanguage -------------------------------------------------------------------------------

namespace {

// One language: the text used in the enumeration table and its four-character tag. Shorter tags
// are padded with a space, which is part of the tag.
struct LanguageRow {
    const char* xmlValue;
    const char* tag;
};

// Values 0 to 58 in order.
constexpr std::array<LanguageRow, 59> kLanguages = {{
    {"None", "!!!!"},
    {"Afrikaans", "AFK "},
    {"Amharic", "AMH "},
    {"Arabic", "ARA "},
    {"Belarussian", "BEL "},
    {"Bulgarian", "BGR "},
    {"Breton", "BRE "},
    {"Catalan", "CAT "},
    {"Czech", "CSY "},
    {"Danish", "DAN "},
    {"German-Standard", "DEU "},
    {"Greek", "ELL "},
    {"English", "ENG "},
    {"Spanish", "ESP "},
    {"Estonian", "ETI "},
    {"Basque", "EUQ "},
    {"Farsi", "FAR "},
    {"Finnish", "FIN "},
    {"Flemish", "FLE "},
    {"French-Standard", "FRA "},
    {"Galician", "GAL "},
    {"Croatian", "HRV "},
    {"Hungarian", "HUN "},
    {"Armenian", "HYE "},
    {"Icelandic", "ISL "},
    {"Italian", "ITA "},
    {"Hebrew", "IWR "},
    {"Yiddish", "JII "},
    {"Japanese", "JAN "},
    {"Georgian", "KAT "},
    {"Kazakh", "KAZ "},
    {"Korean", "KOR "},
    {"Kurdish", "KUR "},
    {"Latin", "LAT "},
    {"Lithuanian", "LTH "},
    {"Latvian", "LVI "},
    {"Macedonian", "MKD "},
    {"Moldavian", "MOL "},
    {"Dutch", "NLD "},
    {"Norwegian", "NOR "},
    {"Esperanto", "NTO "},
    {"Nynorsk", "NYN "},
    {"Polytonic-Greek", "PGR "},
    {"Polish", "PLK "},
    {"Portuguese", "PTG "},
    {"Romanian", "ROM "},
    {"Russian", "RUS "},
    {"Slovak", "SKY "},
    {"Slovenian", "SLV "},
    {"Somali", "SML "},
    {"Albanian", "SQI "},
    {"Serbian", "SRB "},
    {"Swedish", "SVE "},
    {"Turkish", "TRK "},
    {"Ukrainian", "UKR "},
    {"Welsh", "WEL "},
    {"Chinese-Phonetic", "ZHP "},
    {"Chinese-Simplified", "ZHS "},
    {"Chinese-Traditional", "ZHT "},
}};

// Packs exactly four characters, so the text must have at least four. "ENG " gives 0x454E4720. The
// cast to an unsigned byte keeps a character above 0x7F from being sign-extended into the higher
// bytes.
constexpr std::uint32_t fourCharCode(const char* tag) {
    return (std::uint32_t(std::uint8_t(tag[0])) << 24) | (std::uint32_t(std::uint8_t(tag[1])) << 16) |
           (std::uint32_t(std::uint8_t(tag[2])) << 8) | std::uint32_t(std::uint8_t(tag[3]));
}

}  // namespace

TQEnumInstances TQLanguage::getInstances() {
    static const Table TQLanguage_Instances = [] {
        std::vector<TQEnumInstanceEntry> entries;
        // The row number becomes the value, so inserting or moving a row would renumber the
        // languages after it; a new one belongs at the end.
        for (std::size_t i = 0; i < kLanguages.size(); ++i)
            entries.push_back(
                TQEnumInstancesMake(static_cast<std::int32_t>(i), QString::fromLatin1(kLanguages[i].xmlValue)));
        return makeTable(entries);
    }();
    return TQLanguage_Instances;
}

std::uint32_t TQLanguage::openTypeLanguageForValue(std::int32_t value) {
    // Values outside the list are treated like value 0, "None". Value 12 gives the code of "ENG ",
    // while -1 and 59 both give that of "!!!!".
    if (value < 0 || value >= static_cast<std::int32_t>(kLanguages.size())) return fourCharCode("!!!!");
    return fourCharCode(kLanguages[static_cast<std::size_t>(value)].tag);
}

}  // namespace kavrit
