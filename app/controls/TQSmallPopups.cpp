/*
 * Builds several popup buttons whose items pair a title with a represented object, and translates
 * between the selected item and the value the caller works with. The quotes popup draws on a
 * shared table of styles and ends in a Custom item; the note symbol popup lists combinations of a
 * format and a suffix; the hyphenation popup lists a catalog's dictionaries and adds an item for a
 * name not among them; the shortcut popup lists characters. Getters cast the represented object to
 * the type the constructor put there, so the items and the getters have to be changed together.
 */
#include "app/controls/TQSmallPopups.h"

#include "app/controls/ControlsTr.h"

#include "base/Log.h"
#include "layout/hyphenation/TQHyphenationDictionary.h"
#include "layout/hyphenation/TQHyphenationManager.h"
#include "model/styles/TQNoteEnums.h"
#include "model/vocabulary/TQEnum.h"

#include <QStandardItemModel>

namespace kavrit {

namespace {

// One row of the table below. Each quote mark is a list because it can take more than one code
// point: the French double opening mark is 0x00AB followed by 0x202F. The table gives the double
// marks before the single ones.
struct QuoteRow {
    const char* id;
    const char* title;
    std::vector<char32_t> doubleOpening, doubleClosing, singleOpening, singleClosing;
};

QString fromCodePoints(const std::vector<char32_t>& codePoints) {
    // The length is passed explicitly, since the vector has no terminating zero.
    return QString::fromUcs4(codePoints.data(), qsizetype(codePoints.size()));
}

// QComboBox has no call for enabling a single item, so this goes through the QStandardItemModel it
// uses by default. With another kind of model, or an index without an item, nothing happens.
void setItemEnabled(QComboBox& popup, int index, bool enabled) {
    if (auto* items = qobject_cast<QStandardItemModel*>(popup.model()))
        if (QStandardItem* item = items->item(index)) item->setEnabled(enabled);
}

}  // namespace

// The table is built on the first call and then kept until the program ends, so references and
// pointers into it stay valid. The titles are translated at that moment; a translator installed
// later does not change them.
const std::vector<TQTypographerQuoteStyle>& TQTypographerQuotesTypePopup::factoryTypographerQuoteOptions() {
    static const std::vector<TQTypographerQuoteStyle> styles = [] {
        // QT_TRANSLATE_NOOP only marks a title for the translation tools and leaves the literal as
        // it is; the lookup happens in the loop after the table. An id is compared as written,
        // capitals included: HebrewModern_id, but hebrewOld_id.
        const QuoteRow rows[] = {
            {"czechStandard_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Czech-Standard"),
             {0x201E},
             {0x201C},
             {0x201A},
             {0x2018}},
            {"czeckPrint_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Czeck-Print"),
             {0x00BB},
             {0x00AB},
             {0x203A},
             {0x2039}},
            {"danishStandard_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Danish-Standard"),
             {0x201D},
             {0x201D},
             {0x2019},
             {0x2019}},
            {"danishPrint_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Danish-Print"),
             {0x00BB},
             {0x00AB},
             {0x203A},
             {0x2039}},
            {"dutchStandard_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Dutch-Standard"),
             {0x201E},
             {0x201D},
             {0x2018},
             {0x2019}},
            {"dutchAlternate_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Dutch-Alternate"),
             {0x201E},
             {0x201D},
             {0x2019},
             {0x2019}},
            {"dutchArchaic_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Dutch-Archaic"),
             {0x201E},
             {0x201D},
             {0x201A},
             {0x2019}},
            {"dutchGuillemets_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Dutch-Guillemets"),
             {0x00AB},
             {0x00BB},
             {0x2039},
             {0x203A}},
            {"englishUS_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "English-US"),
             {0x201C},
             {0x201D},
             {0x2018},
             {0x2019}},
            {"englishUK_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "English-UK"),
             {0x201C},
             {0x201D},
             {0x2018},
             {0x2019}},
            {"finnishStandard_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Finnish-Standard"),
             {0x201D},
             {0x201D},
             {0x2019},
             {0x2019}},
            {"finnishPrint_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Finnish-Print"),
             {0x00BB},
             {0x00BB},
             {0x203A},
             {0x203A}},
            {"french_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "French"),
             {0x00AB, 0x202F},
             {0x202F, 0x00BB},
             {0x0027},
             {0x2019}},
            {"germanStandard_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "German-Standard"),
             {0x201E},
             {0x201C},
             {0x201A},
             {0x2018}},
            {"germanPrint_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "German-Print"),
             {0x00BB},
             {0x00AB},
             {0x203A},
             {0x2039}},
            {"greek_id", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Greek"), {0x00AB}, {0x00BB}, {0x201F}, {0x201D}},
            {"greekAlternative_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Greek-Alternative"),
             {0x00AB},
             {0x00BB},
             {0x201C},
             {0x201D}},
            {"HebrewModern_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Hebrew-Modern"),
             {0x201D},
             {0x201C},
             {0x2019},
             {0x2018}},
            {"hebrewOld_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Hebrew-Old"),
             {0x201E},
             {0x201F},
             {0x201A},
             {0x2018}},
            {"hungarian_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Hungarian"),
             {0x201E},
             {0x201D},
             {0x201A},
             {0x2019}},
            {"italianStandard_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Italian-Standard"),
             {0x201C},
             {0x201D},
             {0x2018},
             {0x2019}},
            {"norwegianStandard_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Norwegian-Standard"),
             {0x201D},
             {0x201D},
             {0x2019},
             {0x2019}},
            {"norwegianPrint_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Norwegian-Print"),
             {0x00AB},
             {0x00BB},
             {0x2018},
             {0x2019}},
            {"persian_id", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Persian"), {0x00AB}, {0x00BB}, {0x2039}, {0x203A}},
            {"polish_id", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Polish"), {0x201E}, {0x201D}, {0x201A}, {0x2019}},
            {"portugueseStandard_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Portuguese-Standard"),
             {0x201C},
             {0x201D},
             {0x2018},
             {0x2019}},
            {"romanianAcademic_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Romanian-Academic"),
             {0x201E},
             {0x201D},
             {0x00AB},
             {0x00BB}},
            {"romanianStandard_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Romanian-Standard"),
             {0x201E},
             {0x201C},
             {0x00AB},
             {0x00BB}},
            {"russian_id", QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Russian"), {0x00AB}, {0x00BB}, {0x2039}, {0x203A}},
            {"slovakStandard_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Slovak-Standard"),
             {0x201E},
             {0x201F},
             {0x201A},
             {0x201B}},
            {"slovakPrint_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Slovak-Print"),
             {0x00BB},
             {0x00AB},
             {0x203A},
             {0x2039}},
            {"slovenian_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Slovenian"),
             {0x00BB},
             {0x00AB},
             {0x203A},
             {0x2039}},
            {"spanishStandard_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Spanish-Standard"),
             {0x201C},
             {0x201D},
             {0x2018},
             {0x2019}},
            {"swedishStandard_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Swedish-Standard"),
             {0x201D},
             {0x201D},
             {0x2019},
             {0x2019}},
            {"swedishPrint_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Swedish-Print"),
             {0x00BB},
             {0x00BB},
             {0x203A},
             {0x203A}},
            {"turkishStandard_id",
             QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Turkish-Standard"),
             {0x201C},
             {0x201D},
             {0x2018},
             {0x2019}},
        };
        std::vector<TQTypographerQuoteStyle> out;
        // The order changes here: the options take the single marks first, while a row has the
        // double ones first. All four are strings, so a mix-up would compile without complaint.
        for (const QuoteRow& row : rows)
            out.push_back({QString::fromLatin1(row.id), ControlsTr::tr(row.title),
                           makeRef<TQTypographerQuotesOptions>(
                               fromCodePoints(row.singleOpening), fromCodePoints(row.singleClosing),
                               fromCodePoints(row.doubleOpening), fromCodePoints(row.doubleClosing))});
        return out;
    }();
    return styles;
}

// Returns a pointer into the static table, not to be deleted, or null for an unknown id.
const TQTypographerQuoteStyle* TQTypographerQuotesTypePopup::optionsDictionaryForOptionsID(const QString& id) {
    for (const TQTypographerQuoteStyle& style : factoryTypographerQuoteOptions())
        if (style.id == id) return &style;
    return nullptr;
}

Ref<const TQTypographerQuotesOptions> TQTypographerQuotesTypePopup::optionsForOptionsID(const QString& id) {
    const TQTypographerQuoteStyle* style = optionsDictionaryForOptionsID(id);
    // An unknown id gives a null reference, which setOptions takes as a sign of custom quotes.
    return style ? style->options : Ref<const TQTypographerQuotesOptions>();
}

// The Custom item has to remain the last one: setOptions and customItemEnabled find it at count()
// - 1.
TQTypographerQuotesTypePopup::TQTypographerQuotesTypePopup(QWidget* parent) : TQPopupButton(parent) {
    for (const TQTypographerQuoteStyle& style : factoryTypographerQuoteOptions())
        addItemWithTitle(style.localizedName, String::with(style.id));
    addSeparatorItem();
    addItemWithTitle(ControlsTr::tr("Custom"));
    // Custom starts out disabled, so the user cannot pick it; setOptions enables it once there are
    // custom quotes to show.
    setItemEnabled(*this, count() - 1, false);
}

// The id alone is not trusted to name the style: the options must also equal the listed ones. With
// englishUS_id and its four listed marks that item is selected; with the same id and one mark
// changed, Custom is enabled and selected instead.
void TQTypographerQuotesTypePopup::setOptions(const TQTypographerQuotesOptions& options, const QString& id) {
    const Ref<const TQTypographerQuotesOptions> listed = optionsForOptionsID(id);
    const bool custom = !listed || !listed->isEqual(options);
    // Also disables Custom again when a listed style comes back.
    setItemEnabled(*this, count() - 1, custom);
    if (custom)
        setCurrentIndex(count() - 1);
    else
        selectItemWithRepresentedObject(String::with(id));
}

// Gives an empty string when the selected item has no represented object.
QString TQTypographerQuotesTypePopup::selectedOptionsID() const {
    const ObjectRef id = selectedRepresentedObject();
    return id ? id->description() : QString();
}

bool TQTypographerQuotesTypePopup::customItemEnabled() const {
    const auto* items = qobject_cast<const QStandardItemModel*>(model());
    // Reads the last item without a null check, relying on the constructor having added Custom.
    return items && items->item(count() - 1)->isEnabled();
}

namespace {

// The cast is unchecked: every selectable item of the popup must carry a dictionary made by
// symbolPair. The result is a plain pointer that owns nothing, and null when the selection has no
// object.
const Dictionary* pairAt(const TQPopupButton& popup) {
    return static_cast<const Dictionary*>(popup.selectedRepresentedObject().get());
}

// The keys must match those read by noteSymbolFormat and symbolSuffix. Each call makes a new
// dictionary, so looking up an item by such a pair depends on comparing contents and not identity.
Ref<const Dictionary> symbolPair(const TQNoteSymbolFormat* format, const TQNoteSymbolSuffix* suffix) {
    auto pair = Dictionary::make();
    pair->setObjectForKey(ObjectRef(format), QStringLiteral("symbolFormat"));
    pair->setObjectForKey(ObjectRef(suffix), QStringLiteral("symbolSuffix"));
    return pair;
}

}  // namespace

TQNoteSymbolFormatPopup::TQNoteSymbolFormatPopup(QWidget* parent, TQNoteSymbolFormatPopupSetup setup)
    : TQPopupButton(parent) {
    // The numbers are the values handed to noteSymbolFormatWithValue, so reordering the rows
    // changes the menu but not what an item means. The # stands where the note's symbol goes.
    const std::pair<int, QString> formats[] = {{0, ControlsTr::tr("None")},
                                               {1, QStringLiteral("(#)")},
                                               {2, QStringLiteral("[#]")},
                                               {3, QStringLiteral("#.")},
                                               {4, QStringLiteral("#-")}};
    // The suffix with value 0 adds nothing to the title and is present in every setup.
    std::vector<std::pair<int, QString>> suffixes{{0, QString()}};
    if (setup.hasTabItems) {
        suffixes.emplace_back(1, ControlsTr::tr(" + Tab"));
        suffixes.emplace_back(2, ControlsTr::tr(" + Space"));
    }
    // One group of five formats for each suffix: five items without the tab items, fifteen in
    // three groups with them. In the second group the format (#) is titled "(#) + Tab".
    for (const auto& [suffix, suffixTitle] : suffixes) {
        // A separator goes only between groups, not before the first.
        if (count() > 0) addSeparatorItem();
        for (const auto& [format, formatTitle] : formats)
            addItemWithTitle(formatTitle + suffixTitle,
                             symbolPair(TQNoteSymbolFormat::noteSymbolFormatWithValue(format),
                                        TQNoteSymbolSuffix::noteSymbolSuffixWithValue(suffix)));
    }
}

// Null when nothing with a pair is selected, as in symbolSuffix.
const TQNoteSymbolFormat* TQNoteSymbolFormatPopup::noteSymbolFormat() const {
    const Dictionary* pair = pairAt(*this);
    return pair ? static_cast<const TQNoteSymbolFormat*>(pair->objectForKey(QStringLiteral("symbolFormat")).get())
                : nullptr;
}

const TQNoteSymbolSuffix* TQNoteSymbolFormatPopup::symbolSuffix() const {
    const Dictionary* pair = pairAt(*this);
    return pair ? static_cast<const TQNoteSymbolSuffix*>(pair->objectForKey(QStringLiteral("symbolSuffix")).get())
                : nullptr;
}

// Only listed combinations can be selected. A popup set up without tab items holds suffix 0 alone,
// so a request for suffix 1 or 2 ends in the log message.
void TQNoteSymbolFormatPopup::setNoteSymbolFormat(const TQNoteSymbolFormat* format, const TQNoteSymbolSuffix* suffix) {
    if (!selectItemWithRepresentedObject(symbolPair(format, suffix)))
        TQLog_imp(1, QStringLiteral("%1: can't find item"),
                  QStringLiteral("-[TQNoteSymbolFormatPopup setNoteSymbolFormat:symbolSuffix:]"));
}

// Uses suffix 0, the one that the popup lists with or without tab items.
void TQReferenceNoteSymbolFormatPopup::setNoteSymbolFormat(const TQNoteSymbolFormat* format) {
    setNoteSymbolFormat(format, TQNoteSymbolSuffix::noteSymbolSuffixWithValue(0));
}

// Both entries are functions, so the shared manager is asked when the popup needs an answer and
// not when the catalog is made. Another catalog can be passed to the popup in its place.
TQHyphenationDictionaryCatalog TQSharedHyphenationDictionaryCatalog() {
    return {.dictionaries = [] { return TQHyphenationManager::sharedManager().hyphenatationDictionaries(); },
            .defaultName = [] { return TQHyphenationManager::sharedManager().defaultHyphenationDictionaryName(); }};
}

TQHyphenationDictionaryPopup::TQHyphenationDictionaryPopup(QWidget* parent, TQHyphenationDictionaryCatalog catalog)
    : TQPopupButton(parent), catalog_(std::move(catalog)) {
    // Reads the member, because the parameter has been moved from. The list is taken once:
    // dictionaries that the catalog gains later do not appear in this popup.
    for (const Ref<TQHyphenationDictionary>& dictionary : catalog_.dictionaries())
        addItemWithTitle(dictionary->name(), ObjectRef(dictionary));
}

// The type of the object tells the items apart: listed dictionaries carry a
// TQHyphenationDictionary, the added item a String. Only the last place is checked, since that is
// where setHyphenationDictionaryName adds it.
bool TQHyphenationDictionaryPopup::hasCustomItem() const {
    const ObjectRef last = representedObjectAt(count() - 1);
    return last && dynamic_cast<const String*>(last.get());
}

void TQHyphenationDictionaryPopup::removeCustomItem() {
    if (hasCustomItem()) removeItem(count() - 1);
}

// Selects the dictionary of that name or, if it is not listed, adds an item for it at the end. An
// unlisted name such as xx is shown as (xx), and hyphenationDictionaryName still returns xx
// without the brackets.
void TQHyphenationDictionaryPopup::setHyphenationDictionaryName(const QString& given) {
    // An empty name stands for the catalog's default, as long as the popup has items.
    const QString name = given.isEmpty() && count() > 0 ? catalog_.defaultName() : given;
    // Must come before the search, which casts every item's object to a dictionary and would
    // misread the String of an earlier custom item. It also keeps custom items from piling up.
    removeCustomItem();
    // The dictionaries listed are the installed ones: a name is found among the items.
    for (int i = 0; i < count(); ++i)
        if (static_cast<const TQHyphenationDictionary&>(*representedObjectAt(i)).name() == name) {
            setCurrentIndex(i);
            return;
        }
    addItemWithTitle(TQEnumFillFormat(QStringLiteral("(%@)"), {name}), String::with(name));
    setCurrentIndex(count() - 1);
}

QString TQHyphenationDictionaryPopup::hyphenationDictionaryName() const {
    const ObjectRef selected = selectedRepresentedObject();
    if (!selected) return {};
    // The String test has to come first, as the cast after it takes for granted that the object is
    // a dictionary.
    if (const auto* custom = dynamic_cast<const String*>(selected.get())) return custom->string();
    return static_cast<const TQHyphenationDictionary&>(*selected).name();
}

// The modifiers appear only in the titles. With "Ctrl+" and the character 1 the item reads
// "Ctrl+1", but its object, and so objectValue, is just 1.
TQShortcutPopup::TQShortcutPopup(const QString& modifiers, const QStringList& characters, QWidget* parent)
    : TQPopupButton(parent) {
    // This item carries a String object like the others, though one without a character.
    addItemWithTitle(QStringLiteral("-"), String::with(QString()));
    for (const QString& character : characters) addItemWithTitle(modifiers + character, String::with(character));
    QFont small = font();
    // Scales the font the popup already has, so 13 points become 11.05.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    setFont(small);
}

// Empty when the selected item has no represented object; otherwise the bare character, without
// the modifiers.
QString TQShortcutPopup::objectValue() const {
    const ObjectRef selected = selectedRepresentedObject();
    return selected ? selected->description() : QString();
}

// Takes the bare character, as objectValue returns it. The result of the lookup is not examined,
// so a character that is not listed goes by without a log message, unlike in setNoteSymbolFormat.
void TQShortcutPopup::setObjectValue(const QString& character) {
    selectItemWithRepresentedObject(String::with(character));
}

}  // namespace kavrit
