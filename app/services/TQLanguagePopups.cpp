/*
 * Fills four popup menus (text language, spelling dictionary, OpenType language and input method)
 * and reads or sets their selection through the object attached to each item. Titles are for
 * display only; lookups compare the represented objects. Three of the popups go through
 * selectValue, which shows a value missing from the menu as an extra item at the end, while the
 * OpenType popup has a fixed table and no such item. Each build clears the menu first, so a
 * selection that should survive must be read before the rebuild and set again after it.
 */
#include "app/services/TQLanguagePopups.h"

#include "app/services/ServicesTr.h"
#include "app/services/TQKeyboardInputSources.h"
#include "app/services/TQTextLanguageManager.h"

#include "spelling/TQHunspellSpellingService.h"

#include <QCollator>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QPixmap>
#include <QRegularExpression>

#include <algorithm>

namespace kavrit {
namespace {

QString noneTitle() { return ServicesTr::tr("None"); }
QString anyLanguageTitle() { return ServicesTr::tr("<any language>"); }

// A shipped string table, lines of "key" = "value"; read once.
QHash<QString, QString> readStringsTable(const QString& path) {
    QHash<QString, QString> table;
    QFile file(path);
    // A file that cannot be opened gives an empty table, and the callers then fall back to other
    // names.
    if (!file.open(QIODevice::ReadOnly)) return table;
    // A line needs the closing semicolon to count, and neither part may contain a double quote.
    // Lines that do not match are skipped, and for a repeated key the later line wins.
    static const QRegularExpression line(QStringLiteral(R"re(^\s*"([^"]*)"\s*=\s*"([^"]*)"\s*;)re"));
    for (const QString& entry : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QRegularExpressionMatch match = line.match(entry);
        if (match.hasMatch()) table.insert(match.captured(1), match.captured(2));
    }
    return table;
}

const QHash<QString, QString>& spellingDictionariesNames() {
    static const QHash<QString, QString> table =
        readStringsTable(QStringLiteral(":/kavrit/spellingDictionariesNames.strings"));
    return table;
}

const QHash<QString, QString>& openTypeLanguageNames() {
    static const QHash<QString, QString> table =
        readStringsTable(QStringLiteral(":/kavrit/openTypeLanguageNames.strings"));
    return table;
}

// Every word's first letter in upper case, as the locale writes it.
QString capitalized(const QString& text, const QLocale& locale) {
    QString out = text;
    bool wordStart = true;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i].isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            // The locale decides the capital: Turkish turns i into a dotted İ. Only white space
            // starts a new word, so "norsk bokmål" becomes "Norsk Bokmål", while a letter after a
            // hyphen is left as it is.
            out.replace(i, 1, locale.toUpper(QString(out[i])));
            wordStart = false;
        }
    }
    return out;
}

// The language named in itself, capitalized. Qt names a language after the variant of a locale
// ("American English", "Schweizer Hochdeutsch"); the language's own default locale names it
// plainly, except English, whose default is a variant too.
QString ownNameOfLanguage(QLocale::Language language) {
    if (language == QLocale::English) return QLocale::languageToString(language);
    const QLocale plain(language);
    return capitalized(plain.nativeLanguageName(), plain);
}

QString stringValue(const ObjectRef& object) {
    // No selection, or an object that is not a String, reads as an empty string.
    const Ref<const String> string = refCast<const String>(object);
    return string ? string->string() : QString();
}

}  // namespace

// ---- the extra item

void TQExtraItemPopup::selectValue(const ObjectRef& value, const QString& title, const QIcon& icon) {
    const int index = indexOfItemWithRepresentedObject(value);
    // The extra item, when present, is the last one, with its separator just before it.
    const int extra = hasExtraItem_ ? count() - 1 : -1;
    if (index >= 0) {
        // A regular item makes the extra one unnecessary. Removing from the end keeps index valid:
        // with the separator at 5 and the extra item at 6, choosing 2 removes 6, then 5, and 2
        // still names the same item. When the match is the extra item itself, it stays with its
        // title and icon.
        if (hasExtraItem_ && index != extra) {
            removeItem(extra);
            removeItem(extra - 1);
            hasExtraItem_ = false;
        }
        setCurrentIndex(index);
        return;
    }
    if (!hasExtraItem_) {
        addSeparatorItem();
        addItemWithTitle(title, value);
        hasExtraItem_ = true;
    } else {
        // The existing extra item is reused, so there is never more than one, nor a second
        // separator.
        setItemText(extra, title);
        setItemData(extra, QVariant::fromValue(value));
    }
    // Set even when the icon is empty, so that a reused item does not keep the icon of the
    // previous value.
    setItemIcon(count() - 1, icon);
    setCurrentIndex(count() - 1);
}

// ---- text language

TQTextLanuagePopup::TQTextLanuagePopup(QWidget* parent, TQTextLanguageManager* manager)
    : TQExtraItemPopup(parent), manager_(manager ? manager : &TQTextLanguageManager::sharedManager()) {
    connect(manager_, &TQTextLanguageManager::languageListChanged, this, &TQTextLanuagePopup::languageListChanged);
    connect(manager_, &TQTextLanguageManager::inputMethodListChanged, this, &TQTextLanuagePopup::languageListChanged);
    configureMenu();
}

void TQTextLanuagePopup::languageListChanged() {
    // Must be read before configureMenu, which removes the items that hold it.
    const ObjectRef selected = textLanguage();
    configureMenu();
    if (!selected) return;
    // The "any language" marker is not a TQTextLanguage and is selected directly; passed to
    // setTextLanguage it would end up as the none language.
    if (isNull(selected)) {
        selectItemWithRepresentedObject(selected);
        return;
    }
    // A language that has left the list is shown as the extra item instead of being lost.
    setTextLanguage(refCast<const TQTextLanguage>(selected));
}

void TQTextLanuagePopup::setAllowNilValue(bool allow) {
    if (allow == allowNilValue_) return;
    allowNilValue_ = allow;
    // The rebuild does not restore the selection, unlike languageListChanged.
    configureMenu();
}

void TQTextLanuagePopup::configureMenu() {
    removeAllItems();
    // The extra item went with the others. If it were still counted, selectValue would take the
    // last regular item for it and remove that.
    forgetExtraItem();
    if (allowNilValue_) {
        addItemWithTitle(anyLanguageTitle(), nullMarker());
        addSeparatorItem();
    }
    for (const Ref<TQTextLanguage>& language : manager_->fullLanguageList()) {
        // A null entry in the manager's list stands for a separator.
        if (language)
            addItemWithTitle(language->name(), language);
        else
            addSeparatorItem();
    }
}

void TQTextLanuagePopup::setTextLanguage(const Ref<const TQTextLanguage>& language) {
    // A null language selects the none language, not the "any language" item.
    const Ref<const TQTextLanguage> shown =
        language ? language : Ref<const TQTextLanguage>(TQTextLanguage::noneLanguage());
    selectValue(shown, shown->name());
}

// ---- spelling dictionary

TQSpellingDictionaryPopup::TQSpellingDictionaryPopup(QWidget* parent, TQSpellingLanguagesSource languages)
    : TQExtraItemPopup(parent), languages_(std::move(languages)) {
    // The default has to be in place before buildMenu, which calls languages_.
    if (!languages_) languages_ = [] { return TQHunspellSpellingService::shared().installedDictionaries(); };
    buildMenu();
}

void TQSpellingDictionaryPopup::buildMenu() {
    removeAllItems();
    forgetExtraItem();
    addItemWithTitle(noneTitle(), String::with(QString()));
    addSeparatorItem();
    for (const QString& identifier : languages_())
        addItemWithTitle(localizedNameForSpellingDictionary(identifier), String::with(identifier));
}

QString TQSpellingDictionaryPopup::localizedNameForSpellingDictionary(const QString& identifier) {
    // The shipped table is asked first, with the identifier exactly as given. Otherwise the name
    // is built from the locale: "de-CH" becomes "de_CH" and then "Deutsch (Schweiz)", while a code
    // QLocale does not know is shown unchanged.
    const auto entry = spellingDictionariesNames().constFind(identifier);
    if (entry != spellingDictionariesNames().constEnd()) return entry.value();
    QString canonical = identifier;
    canonical.replace(u'-', u'_');
    const QLocale locale(canonical);
    const QLocale::Language language = locale.language();
    if (language == QLocale::C || language == QLocale::AnyLanguage) return identifier;
    const QString languageName = ownNameOfLanguage(language);
    if (languageName.isEmpty()) return identifier;
    // QLocale fills in a likely territory for a bare language, so "de" alone would read as
    // Germany. The underscore tells whether the identifier named a territory itself.
    if (locale.territory() == QLocale::AnyTerritory || !canonical.contains(u'_')) return languageName;
    return QStringLiteral("%1 (%2)").arg(languageName, capitalized(locale.nativeTerritoryName(), locale));
}

void TQSpellingDictionaryPopup::setSpellingDictionaryIdentifier(const QString& identifier) {
    selectValue(String::with(identifier), identifier);
}

QString TQSpellingDictionaryPopup::spellingDictionaryIdentifier() const {
    return stringValue(selectedRepresentedObject());
}

// ---- OpenType language

TQOpenTypeLanguagePopup::TQOpenTypeLanguagePopup(QWidget* parent, TitleSource titles)
    : TQPopupButton(parent), titles_(std::move(titles)) {
    // A language missing from the table keeps its English name as the title.
    if (!titles_)
        titles_ = [](const QString& englishName) { return openTypeLanguageNames().value(englishName, englishName); };
    buildMenu();
}

void TQOpenTypeLanguagePopup::buildMenu() {
    struct Item {
        QString title;
        std::uint32_t tag;
    };
    std::vector<Item> items;
    QString noneTitle;
    for (const TQOpenTypeLanguageEntry& entry : TQOpenTypeLanguageTable()) {
        const QString title = titles_(QString::fromLatin1(entry.englishName));
        // The none entry is kept out of the sorted list so that it can stand first, above the
        // separator.
        if (entry.tag == kTQTextLanguageNoneOpenTypeTag)
            noneTitle = title;
        else
            items.push_back({title, entry.tag});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Sorting is by the displayed title, ignoring case; a stable sort leaves equal titles in table
    // order.
    std::stable_sort(items.begin(), items.end(),
                     [&](const Item& a, const Item& b) { return collator.compare(a.title, b.title) < 0; });
    removeAllItems();
    addItemWithTitle(noneTitle, Number::withInt(kTQTextLanguageNoneOpenTypeTag));
    addSeparatorItem();
    for (const Item& item : items) addItemWithTitle(item.title, Number::withInt(item.tag));
}

void TQOpenTypeLanguagePopup::setOpenTypeLanguage(std::uint32_t tag) {
    // A tag that is not in the menu gets no extra item; the negative index goes straight to
    // setCurrentIndex.
    setCurrentIndex(indexOfItemWithRepresentedObject(Number::withInt(tag)));
}

std::uint32_t TQOpenTypeLanguagePopup::openTypeLanguage() const {
    const Ref<const Number> tag = refCast<const Number>(selectedRepresentedObject());
    return tag ? static_cast<std::uint32_t>(tag->intValue()) : 0;
}

// ---- input method

TQInputMethodPopup::TQInputMethodPopup(QWidget* parent, TQTextLanguageManager* manager)
    : TQExtraItemPopup(parent), manager_(manager ? manager : &TQTextLanguageManager::sharedManager()) {
    connect(manager_, &TQTextLanguageManager::inputMethodListChanged, this, [this] {
        // An empty identifier alone does not tell whether anything was selected, so the index is
        // checked before the rebuild.
        const bool hadSelection = currentIndex() >= 0;
        const QString selected = inputMethod();
        buildMenu();
        if (hadSelection) setInputMethod(selected);
    });
    buildMenu();
}

void TQInputMethodPopup::buildMenu() {
    removeAllItems();
    forgetExtraItem();
    addItemWithTitle(noneTitle(), String::with(QString()));
    addSeparatorItem();
    const TQKeyboardInputSources* sources = manager_->inputSources();
    // Without input sources the menu holds just the none item and its separator.
    if (!sources) return;
    for (const TQKeyboardInputSource& source : sources->enabledKeyboardInputSources()) {
        addItemWithTitle(source.localizedName.isEmpty() ? source.identifier : source.localizedName,
                         String::with(source.identifier));
        if (source.iconPath.isEmpty()) continue;
        // An icon file that cannot be loaded leaves the item without an icon; the item itself
        // stays.
        const QPixmap icon(source.iconPath);
        if (!icon.isNull()) setItemIcon(count() - 1, QIcon(icon));
    }
}

void TQInputMethodPopup::setInputMethod(const QString& identifier) {
    // A source that is no longer enabled appears as the extra item, titled with its bare
    // identifier.
    selectValue(String::with(identifier), identifier);
}

QString TQInputMethodPopup::inputMethod() const { return stringValue(selectedRepresentedObject()); }

}  // namespace kavrit
