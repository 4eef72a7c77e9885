/*
 * Turns the shipped language data, the stored property lists and the user defaults into shared
 * language objects, and tracks which one typing uses. The built-in and custom lists load on first
 * access; look-ups go through lists derived from them, which clearCaches() drops after a change.
 * Languages are matched by object identity, so a newly built one is first exchanged for the
 * registered object of its identifier. Setting the input language records a pending link to the
 * keyboard source, which the next synchronised query stores. Saving writes current-version files,
 * while reading also accepts the unversioned older ones.
 */
#include "app/services/TQTextLanguageManager.h"

#include "app/services/ServicesTr.h"
#include "app/services/TQKeyboardInputSources.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"
#include "spelling/TQHunspellSpellingService.h"

#include "base/Log.h"
#include "base/TQSpecialStrings.h"
#include "base/xml/TQPropertyList.h"

#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/UserDefaults.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace kavrit {

namespace {

const QString kLanguagesFolder = QStringLiteral("Languages");
const QString kBuiltInSettingsFile = QStringLiteral("built in lanugage settings");
const QString kBuiltInSettingsExtension = QStringLiteral("settings");
const QString kCustomLanguagesFile = QStringLiteral("Custom Languages");
const QString kCustomLanguagesExtension = QStringLiteral("languages");
const QString kAssignedListFile = QStringLiteral("assigned input methods list");
const QString kAssignedListExtension = QStringLiteral("list");
const QString kOldAssignmentsFile = QStringLiteral("input method assignments");

const QString kSpellingLanguageKey = QStringLiteral("spelling-language");
const QString kOpenTypeTagKey = QStringLiteral("open-type-language-tag");
const QString kInputMethodKey = QStringLiteral("input-method-id");

// The largest language file read.
constexpr qint64 kMaximumLanguageFileSize = qint64(4) << 20;

// A four-character code as stored: its bytes as U+0000..U+00FF, most significant first.
QString storedFourCharCode(std::uint32_t code) {
    // The loop fills all four characters, so the uninitialized string is never read. Shifts of 24,
    // 16, 8 and 0 turn 0x41424320 into "ABC" and a space.
    QString text(4, Qt::Uninitialized);
    for (int i = 0; i < 4; ++i) text[i] = QChar(char16_t((code >> (24 - 8 * i)) & 0xFF));
    return text;
}

// The inverse of storedFourCharCode(). The text must have exactly four characters up to U+00FF, so
// a three-letter tag without its trailing space gives nullopt. Loading then falls back to the none
// tag or keeps the tag the language has.
std::optional<std::uint32_t> fourCharCodeFromString(const QString& text) {
    if (text.size() != 4) return std::nullopt;
    std::uint32_t code = 0;
    for (const QChar c : text) {
        if (c.unicode() > 0xFF) return std::nullopt;
        code = (code << 8) | c.unicode();
    }
    return code;
}

QByteArray readResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// An empty path, a file that cannot be read and data that does not parse end alike in no usable
// object. Callers therefore treat a damaged file much like an absent one.
ObjectRef readPropertyList(const QString& path) {
    if (path.isEmpty()) return {};
    const std::optional<QByteArray> data = FileWrapper::contentsOfRegularFile(path, kMaximumLanguageFileSize, nullptr);
    return data ? TQPropertyListWithData(*data, nullptr) : ObjectRef();
}

// Empty XML data counts as a failure before the writer is reached, so a list that cannot be
// serialised does not replace the file already there.
bool writePropertyList(const QString& path, const Object& root) {
    if (path.isEmpty()) return false;
    const QByteArray data = TQPropertyListXMLData(root, nullptr);
    return !data.isEmpty() && AtomicFileWriter::writeWhole(path, data, nullptr);
}

// The shipped name table: lines of "identifier" = "name";
QHash<QString, QString> shippedLanguageNames() {
    // Lines that do not match the pattern, such as comments and blanks, are skipped. For an
    // identifier that occurs twice, the later line wins.
    QHash<QString, QString> names;
    static const QRegularExpression line(QStringLiteral(R"re(^\s*"([^"]*)"\s*=\s*"([^"]*)"\s*;)re"));
    const QString text = QString::fromUtf8(readResource(QStringLiteral(":/kavrit/textLanguageNames.strings")));
    for (const QString& entry : text.split(u'\n')) {
        const QRegularExpressionMatch match = line.match(entry);
        if (match.hasMatch()) names.insert(match.captured(1), match.captured(2));
    }
    return names;
}

// The length check keeps a lone quote from counting as both the opening and the closing one. A
// field of just two quotes becomes the empty string.
QString unquoted(const QString& field) {
    if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"')) return field.mid(1, field.size() - 2);
    return field;
}

// Compares addresses, not identifiers: a second object with the same identifier is not found. This
// is why loading and adding go through matchAndRegisterInContext().
bool containsLanguage(const std::vector<Ref<TQTextLanguage>>& list, const TQTextLanguage* language) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<TQTextLanguage>& l) { return l.get() == language; });
}

// Version 0 stands for the older names without a suffix: "Custom Languages" stays as it is for 0
// and becomes "Custom Languages.v1" for 1.
QString versionedName(const QString& name, std::uint64_t version) {
    return version == 0 ? name : QStringLiteral("%1.v%2").arg(name).arg(version);
}

}  // namespace

QString TQDefaultTextLanguageKey(std::uint64_t version) {
    return versionedName(QStringLiteral("TQDefaultTextLanguage"), version);
}

TQTextLanguageManager::TQTextLanguageManager(TQTextLanguageManagerSources sources) : sources_(std::move(sources)) {
    // The unset sources are filled in here, before any loading, because loadBuiltInLanguages()
    // calls both functions without testing them.
    if (!sources_.spellingLanguageAvailable)
        sources_.spellingLanguageAvailable = [](const QString& language) {
            return !TQHunspellSpellingService::shared().dictionaryNameForLanguage(language).isEmpty();
        };
    if (!sources_.localizedName)
        sources_.localizedName = [names = shippedLanguageNames()](const QString& identifier) {
            return names.value(identifier, identifier);
        };
    if (sources_.languageData.isEmpty())
        sources_.languageData = readResource(QStringLiteral(":/kavrit/language_data.txt"));
    synchronisationEnabled_ = sources_.defaults && sources_.defaults->boolForKey(
                                                       kTQTextLanguageManagerLanguageKeyboardSynchronisationEnabled);
    // Passing this as the context ends the connection together with the manager.
    if (sources_.inputSources)
        connect(sources_.inputSources, &TQKeyboardInputSources::enabledSourcesChanged, this,
                [this] { refreshInputMethodList(); });
    observer_.observe(TQTextLanguageDidChangeMisc, nullptr, [this](const Notification& n) {
        // Looks at the member vectors directly, because the accessors would load the lists from
        // within a notification.
        const bool ours = containsLanguage(builtInLanguages_, static_cast<const TQTextLanguage*>(n.object)) ||
                          containsLanguage(customLanguages_, static_cast<const TQTextLanguage*>(n.object));
        // The caches go even for a language in neither list, but the signal is sent only for a
        // listed one. Clearing comes first so that slots asking for a list get a fresh one.
        clearCaches();
        if (ours) emit languageListChanged();
    });
}

TQTextLanguageManager::~TQTextLanguageManager() = default;

TQTextLanguageManager& TQTextLanguageManager::sharedManager() {
    // The static holds a pointer, so no destructor runs at exit and other objects may still use
    // the manager while the program shuts down.
    static TQTextLanguageManager* const shared = [] {
        return new TQTextLanguageManager({.support = &TQApplicationSupportResourceManager::sharedManager(),
                                          .defaults = &UserDefaults::standardUserDefaults(),
                                          .inputSources = new TQInputMethodLocaleInputSources});
    }();
    return *shared;
}

void bindTextLanguageHooks() { TQInputLanguageSwitch::sharedHook().bind(&TQTextLanguageManager::sharedManager()); }

// ---- Files

QString TQTextLanguageManager::languagesFilePath(const QString& file, std::uint64_t version,
                                                 const QString& extension) const {
    // Without a support folder the path is empty. Reading then yields nothing and writing reports
    // failure.
    if (!sources_.support) return {};
    return sources_.support->composeFullResourceFilePathWithFolderFileExtension(
        kLanguagesFolder, versionedName(file, version), extension);
}

QString TQTextLanguageManager::existingVersionedFile(const QString& name, const QString& extension,
                                                     std::uint64_t* version) const {
    // The counter is unsigned, so the test decrements as it compares: v starts at 2, the body sees
    // 1 and then 0, and the loop ends. A plain v >= 0 would never become false.
    for (std::uint64_t v = kTQTextLanguageFilesVersion + 1; v-- > 0;) {
        const QString path = languagesFilePath(name, v, extension);
        if (!path.isEmpty() && QFile::exists(path)) {
            *version = v;
            return path;
        }
    }
    // The version is written only when a file is found, so callers must test the path before they
    // rely on it.
    return {};
}

// ---- Built-in languages

const std::vector<Ref<TQTextLanguage>>& TQTextLanguageManager::builtInLanguages() {
    if (!builtInLoaded_) loadBuiltInLanguages();
    return builtInLanguages_;
}

void TQTextLanguageManager::loadBuiltInLanguages() {
    // Set before the work, so that a nested call of builtInLanguages() returns the list as far as
    // it is filled instead of starting a second load.
    builtInLoaded_ = true;
    const Ref<TQTextLanguage> none = TQTextLanguage::noneLanguage();
    const QString data = QString::fromUtf8(sources_.languageData);
    for (const QString& line : data.split(u'\n')) {
        if (line.trimmed().isEmpty()) continue;
        // The split knows nothing of quotes, so a field cannot contain a comma. Trimming must come
        // before unquoted(), which expects the quotes at the very ends.
        QStringList fields = line.split(u',');
        for (QString& field : fields) field = field.trimmed();
        if (fields.size() < 3) {
            TQLog_imp(1, QStringLiteral("language_data: a line of fewer than three fields skipped: %1"), line);
            continue;
        }
        const QString identifier = unquoted(fields[0]);
        // A tag that is not four characters long does not discard the line; the language gets the
        // none tag.
        const std::uint32_t tag = fourCharCodeFromString(unquoted(fields[1])).value_or(kTQTextLanguageNoneOpenTypeTag);
        QString spelling = unquoted(fields[2]);
        // A spelling language the checker does not offer is dropped, except for the none language,
        // whose value stays as the data gives it.
        if (!spelling.isEmpty() && identifier != TQTextLanugageNoneIdentifier &&
            !sources_.spellingLanguageAvailable(spelling))
            spelling.clear();
        Ref<TQTextLanguage> language =
            makeRef<TQTextLanguage>(sources_.localizedName(identifier), identifier, tag, spelling, std::nullopt);
        // A result here is the object already in use for this identifier. Taking it over keeps
        // pointer comparisons true for text that already refers to it.
        if (Ref<TQTextLanguage> registered = TQTextLanguage::matchAndRegisterInContext(language)) {
            // A language read before the manager: it takes the definition of the data file.
            language = registered;
            // The shared none language is left as it is; the others take over the values just
            // read. The input method is cleared so that the saved settings or a default assignment
            // can fill it afterwards.
            if (language != none) {
                language->setNameNotify(sources_.localizedName(identifier), false);
                language->setSpellingLanguageNotify(spelling, false);
                language->setOpenTypeLanguageNotify(tag, false);
                language->setInputMethodIDNotify(std::nullopt, false);
            }
        }
        builtInLanguages_.push_back(language);
        languageIDToLanguage_.insert(identifier, language);
        // RTF codes start at the fourth field. A line ending in 1033, 2057 maps both codes to the
        // language, but only 1033 is given back for it. If the fourth field is not a number, the
        // language has no code of its own, even when later fields are read.
        for (qsizetype i = 3; i < fields.size(); ++i) {
            bool ok = false;
            const int code = fields[i].toInt(&ok);
            if (!ok) continue;
            rtfCodeToLanguage_[code] = language;
            if (i == 3) languageToRTFCode_.insert(identifier, code);
        }
    }
    // Must follow the loop, since the default input methods are assigned through
    // languageIDToLanguage_.
    applySavedBuiltInSettings();
    const auto byName = [](const Ref<TQTextLanguage>& a, const Ref<TQTextLanguage>& b) {
        // The none language sorts before any other, whatever its name. fullLanguageList() relies
        // on finding it at the front.
        if (a->isNone() != b->isNone()) return a->isNone();
        return QString::localeAwareCompare(a->name().toCaseFolded(), b->name().toCaseFolded()) < 0;
    };
    // Languages whose names compare equal keep their order from the data.
    std::stable_sort(builtInLanguages_.begin(), builtInLanguages_.end(), byName);
}

void TQTextLanguageManager::applySavedBuiltInSettings() {
    std::uint64_t version = 0;
    const QString path = existingVersionedFile(kBuiltInSettingsFile, kBuiltInSettingsExtension, &version);
    if (path.isEmpty()) {
        // With no settings file yet, the enabled sources are considered even if the assigned list
        // already names them.
        assignDefaultInputMethods(true);
        return;
    }
    const ObjectRef stored = readPropertyList(path);
    if (const auto* settings = objectCast<const Dictionary>(stored.get())) {
        // Goes through the known languages and looks up their entries, so stored entries for
        // identifiers not in the data are ignored.
        for (const Ref<TQTextLanguage>& language : builtInLanguages_) {
            const auto* entry = settings->valueForKey<Dictionary>(language->identifier());
            if (!entry) continue;
            // Taken even when empty, because saveLanguages() writes an empty string for a language
            // without spelling.
            language->setSpellingLanguageNotify(entry->stringForKey(kSpellingLanguageKey), false);
            if (const auto tag = fourCharCodeFromString(entry->stringForKey(kOpenTypeTagKey)))
                language->setOpenTypeLanguageNotify(*tag, false);
            const QString inputMethod = entry->stringForKey(kInputMethodKey);
            // An empty string means that no input method was stored. The value then stays unset,
            // and a newly enabled source can still claim the language below.
            if (!inputMethod.isEmpty()) language->setInputMethodIDNotify(inputMethod, false);
        }
    }
    // Only an unversioned settings file goes with the separate assignments file. It is applied
    // before the defaults, so that its sources count as assigned and are passed over there.
    if (version == 0) applyOldInputMethodAssignments(builtInLanguages_, true);
    // With false, sources recorded earlier are skipped, so an input method the user took away from
    // a language is not put back at the next start.
    assignDefaultInputMethods(false);
}

void TQTextLanguageManager::applyOldInputMethodAssignments(const std::vector<Ref<TQTextLanguage>>& languages,
                                                           bool recordAssigned) {
    const ObjectRef stored = readPropertyList(languagesFilePath(kOldAssignmentsFile, 0, kBuiltInSettingsExtension));
    const auto* assignments = objectCast<const Dictionary>(stored.get());
    if (!assignments) return;
    // The file maps source to language, while a language holds a single input method. If two
    // sources name the same language, the one visited last stays.
    for (const auto& [source, value] : *assignments) {
        const auto* identifier = objectCast<const String>(value.get());
        if (!identifier || identifier->string().isEmpty()) continue;
        const auto it = std::find_if(languages.begin(), languages.end(), [&](const Ref<TQTextLanguage>& l) {
            return l->identifier() == identifier->string();
        });
        if (it != languages.end()) (*it)->setInputMethodIDNotify(source, false);
        // Recorded even when no language in the list matched, so the source does not get a default
        // language later.
        if (recordAssigned && !assignedInputMethods().contains(source)) assignedInputMethods().append(source);
    }
}

QStringList& TQTextLanguageManager::assignedInputMethods() {
    // The optional tells "not read yet" from "read and empty", so a missing file is looked for
    // once. The returned reference is the live list: callers append to it and must save it
    // themselves.
    if (!assignedInputMethods_) {
        assignedInputMethods_.emplace();
        const ObjectRef stored = readPropertyList(languagesFilePath(kAssignedListFile, 0, kAssignedListExtension));
        if (const auto* list = objectCast<const Array>(stored.get()))
            for (const ObjectRef& item : *list)
                if (const auto* s = objectCast<const String>(item.get())) assignedInputMethods_->append(s->string());
    }
    return *assignedInputMethods_;
}

void TQTextLanguageManager::saveAssignedInputMethods() {
    const QStringList& assigned = assignedInputMethods();
    // An empty list writes nothing, so no file appears until there is something to record.
    if (assigned.isEmpty()) return;
    const Ref<Array> list = Array::make();
    for (const QString& source : assigned) list->addObject(String::with(source));
    if (!writePropertyList(languagesFilePath(kAssignedListFile, 0, kAssignedListExtension), *list))
        TQLog_imp(1, QStringLiteral("Failed to write assigned input methods list"));
}

// Gives enabled sources to built-in languages that have none. A source listing "de" and "en" is
// offered to "de" only. If "de" already has an input method it keeps it, so the first of two such
// sources wins.
void TQTextLanguageManager::assignDefaultInputMethods(bool considerAll) {
    if (!sources_.inputSources) return;
    for (const TQKeyboardInputSource& source : sources_.inputSources->enabledKeyboardInputSources()) {
        if (!considerAll && assignedInputMethods().contains(source.identifier)) continue;
        if (!source.languages.isEmpty())
            if (const Ref<TQTextLanguage> language = languageIDToLanguage_.value(source.languages.first());
                language && !language->inputMethodID())
                language->setInputMethodIDNotify(source.identifier, false);
        // Recorded whether or not a language took the source: the choice is made once and not
        // repeated at later starts.
        if (!assignedInputMethods().contains(source.identifier)) assignedInputMethods().append(source.identifier);
    }
    saveAssignedInputMethods();
}

// ---- Custom languages

const std::vector<Ref<TQTextLanguage>>& TQTextLanguageManager::customLanguages() {
    // The result refers to the live vector. Do not add or delete a custom language while iterating
    // over it.
    if (!customLoaded_) loadCustomLanguages();
    return customLanguages_;
}

void TQTextLanguageManager::loadCustomLanguages() {
    // A missing or unreadable file also counts as loaded, with an empty list.
    customLoaded_ = true;
    std::uint64_t version = 0;
    const QString path = existingVersionedFile(kCustomLanguagesFile, kCustomLanguagesExtension, &version);
    if (path.isEmpty()) return;
    const ObjectRef stored = readPropertyList(path);
    const auto* list = objectCast<const Array>(stored.get());
    if (!list) return;
    for (const ObjectRef& item : *list) {
        const auto* entry = objectCast<const Dictionary>(item.get());
        if (!entry) continue;
        const QString identifier = entry->stringForKey(TQTextLanguage::xml_unique_id);
        // An entry must have an identifier, and it may not claim that of the none language, which
        // belongs to the built-in list.
        if (identifier.isEmpty() || identifier == TQTextLanugageNoneIdentifier) continue;
        const QString inputMethod = entry->stringForKey(TQTextLanguage::xml_input_method_id);
        Ref<TQTextLanguage> language = makeRef<TQTextLanguage>(
            entry->stringForKey(TQTextLanguage::xml_name), identifier,
            fourCharCodeFromString(entry->stringForKey(TQTextLanguage::xml_open_type_language_tag))
                .value_or(kTQTextLanguageNoneOpenTypeTag),
            entry->stringForKey(TQTextLanguage::xml_spelling_language),
            inputMethod.isEmpty() ? std::nullopt : std::optional<QString>(inputMethod));
        // Unlike in the built-in load, the registered object keeps its own values; those from the
        // file are not copied into it.
        if (Ref<TQTextLanguage> registered = TQTextLanguage::matchAndRegisterInContext(language)) language = registered;
        // Entries that resolve to the same object are listed once.
        if (!containsLanguage(customLanguages_, language.get())) customLanguages_.push_back(language);
    }
    // The assigned list is left alone here, since default assignment looks only at built-in
    // languages.
    if (version == 0) applyOldInputMethodAssignments(customLanguages_, false);
}

void TQTextLanguageManager::addCustomLanguage(const Ref<TQTextLanguage>& language) {
    if (!language) return;
    // Loads the stored languages first, so that the duplicate check below sees them.
    customLanguages();
    Ref<TQTextLanguage> registered = TQTextLanguage::matchAndRegisterInContext(language);
    // No result means there was no earlier object to use instead, so the given one is added.
    if (!registered) registered = language;
    // A language already listed causes no file write and no signal.
    if (containsLanguage(customLanguages_, registered.get())) return;
    customLanguages_.push_back(registered);
    customLanguagesChanged();
}

void TQTextLanguageManager::deleteCustomLanguage(const TQTextLanguage& language) {
    customLanguages();
    // Removes only this very object from the list. If it was the default language,
    // defaultLanguage() no longer finds its identifier and goes back to the none language.
    std::erase_if(customLanguages_, [&](const Ref<TQTextLanguage>& l) { return l.get() == &language; });
    customLanguagesChanged();
}

// The order matters: slots of languageListChanged may ask for the lists at once, and with the
// caches still filled they would get the old ones.
void TQTextLanguageManager::customLanguagesChanged() {
    saveCustomLanguages();
    clearCaches();
    emit languageListChanged();
}

void TQTextLanguageManager::saveCustomLanguages() {
    const Ref<Array> list = Array::make();
    // The accessor loads the file first if needed. Using the member directly would let a save
    // before the first read replace the stored languages with an empty array.
    for (const Ref<TQTextLanguage>& language : customLanguages()) {
        const Ref<Dictionary> entry = Dictionary::make();
        entry->setObjectForKey(String::with(language->identifier()), TQTextLanguage::xml_unique_id);
        entry->setObjectForKey(String::with(language->name()), TQTextLanguage::xml_name);
        entry->setObjectForKey(String::with(storedFourCharCode(language->openTypeLanguage())),
                               TQTextLanguage::xml_open_type_language_tag);
        entry->setObjectForKey(String::with(language->spellingLanguage()), TQTextLanguage::xml_spelling_language);
        // An unset input method is stored as an empty string, which loading turns back into an
        // unset one.
        entry->setObjectForKey(String::with(language->inputMethodID().value_or(QString())),
                               TQTextLanguage::xml_input_method_id);
        list->addObject(entry);
    }
    // Written under the current version even if the list came from an unversioned file. The next
    // start finds this file first and no longer applies the old assignments.
    if (!writePropertyList(
            languagesFilePath(kCustomLanguagesFile, kTQTextLanguageFilesVersion, kCustomLanguagesExtension), *list))
        TQLog_imp(1, QStringLiteral("Failed to write custom languages file"));
}

void TQTextLanguageManager::saveLanguages() {
    saveCustomLanguages();
    const Ref<Dictionary> settings = Dictionary::make();
    // Loading here brings in the earlier saved settings before they are written again. Names and
    // RTF codes are not stored, as they come from the shipped data.
    for (const Ref<TQTextLanguage>& language : builtInLanguages()) {
        const Ref<Dictionary> entry = Dictionary::make();
        entry->setObjectForKey(String::with(language->spellingLanguage()), kSpellingLanguageKey);
        entry->setObjectForKey(String::with(storedFourCharCode(language->openTypeLanguage())), kOpenTypeTagKey);
        entry->setObjectForKey(String::with(language->inputMethodID().value_or(QString())), kInputMethodKey);
        settings->setObjectForKey(entry, language->identifier());
    }
    if (!writePropertyList(
            languagesFilePath(kBuiltInSettingsFile, kTQTextLanguageFilesVersion, kBuiltInSettingsExtension), *settings))
        TQLog_imp(1, QStringLiteral("Failed to write spelling assignments for built in languages"));
}

// ---- Lists and look-ups

const std::vector<Ref<TQTextLanguage>>& TQTextLanguageManager::allLanguages() {
    // Built-in languages come first, so look-ups that stop at the first match prefer them to
    // custom ones. The returned reference is valid only until clearCaches().
    if (!allLanguagesCache_) {
        std::vector<Ref<TQTextLanguage>> all = builtInLanguages();
        const auto& custom = customLanguages();
        all.insert(all.end(), custom.begin(), custom.end());
        allLanguagesCache_ = std::move(all);
    }
    return *allLanguagesCache_;
}

std::vector<Ref<TQTextLanguage>> TQTextLanguageManager::favoriteLanguages() {
    std::vector<Ref<TQTextLanguage>> favourites;
    // The default language leads, unless it is the none language. It need not have an enabled
    // input method, as the others below must.
    if (Ref<TQTextLanguage> preferred = defaultLanguage(); preferred && !preferred->isNone())
        favourites.push_back(preferred);
    const QStringList active = activeInputMethodIDList();
    for (const Ref<TQTextLanguage>& language : allLanguages())
        if (language->inputMethodID() && active.contains(*language->inputMethodID()) &&
            !containsLanguage(favourites, language.get()))
            favourites.push_back(language);
    return favourites;
}

// With built-in None, de, en, fr, the favourite de and a custom language x, the result is None,
// null, de, null, en, fr, null, x. Without favourites their group and its separator are left out.
const std::vector<Ref<TQTextLanguage>>& TQTextLanguageManager::fullLanguageList() {
    if (!fullLanguageListCache_) {
        const auto& builtIn = builtInLanguages();
        const std::vector<Ref<TQTextLanguage>> favourites = favoriteLanguages();
        std::vector<Ref<TQTextLanguage>> list;
        if (!builtIn.empty()) list.push_back(builtIn.front());
        if (!favourites.empty()) {
            list.push_back(nullptr);
            list.insert(list.end(), favourites.begin(), favourites.end());
        }
        list.push_back(nullptr);
        for (const Ref<TQTextLanguage>& language : builtIn)
            if (!language->isNone() && !containsLanguage(favourites, language.get())) list.push_back(language);
        // The last separator is added with the first custom language that is not a favourite, so
        // the list does not end in a separator for an empty custom group.
        bool separated = false;
        for (const Ref<TQTextLanguage>& language : customLanguages()) {
            if (containsLanguage(favourites, language.get())) continue;
            if (!separated) list.push_back(nullptr);
            separated = true;
            list.push_back(language);
        }
        fullLanguageListCache_ = std::move(list);
    }
    return *fullLanguageListCache_;
}

Ref<TQTextLanguage> TQTextLanguageManager::languageWithID(const QString& identifier) {
    for (const Ref<TQTextLanguage>& language : allLanguages())
        if (language->identifier() == identifier) return language;
    return nullptr;
}

bool TQTextLanguageManager::isBuiltInLanguage(const TQTextLanguage& language) {
    return containsLanguage(builtInLanguages(), &language);
}

Ref<TQTextLanguage> TQTextLanguageManager::languageForOpenTypeLanguage(std::uint32_t openTypeLanguage) {
    // Languages without a usable tag share this value, so searching for it would return an
    // arbitrary one of them.
    if (openTypeLanguage == kTQTextLanguageNoneOpenTypeTag) return nullptr;
    for (const Ref<TQTextLanguage>& language : allLanguages())
        if (language->openTypeLanguage() == openTypeLanguage) return language;
    // A custom tag asked for before keeps its language.
    if (Ref<TQTextLanguage> registered = TQTextLanguage::registeredLanguageWithOpenTypeLanguage(openTypeLanguage))
        return registered;
    const QString name = ServicesTr::tr("Custom OT '%1'").arg(stringWithFourCharCode(openTypeLanguage));
    Ref<TQTextLanguage> language = makeRef<TQTextLanguage>(name, TQTextLanguage::generateUniqueIdentifier(),
                                                           openTypeLanguage, QString(), std::nullopt);
    // Registering is what lets the next request for the same tag find this language above, instead
    // of making another with a new identifier.
    if (Ref<TQTextLanguage> registered = TQTextLanguage::matchAndRegisterInContext(language)) return registered;
    return language;
}

Ref<TQTextLanguage> TQTextLanguageManager::languageForRTFLanguageCode(std::int32_t code) {
    // Called for its loading only: the code tables are filled together with the built-in list.
    builtInLanguages();
    const auto it = rtfCodeToLanguage_.find(code);
    return it != rtfCodeToLanguage_.end() ? it->second : TQTextLanguage::noneLanguage();
}

std::int32_t TQTextLanguageManager::rtfLanguageCodeForLanguage(const TQTextLanguage* language) {
    builtInLanguages();
    // Looked up by identifier, so a custom language normally has no code and gives 0, as null
    // does.
    return language ? languageToRTFCode_.value(language->identifier(), 0) : 0;
}

// ---- Default language and settings

Ref<TQTextLanguage> TQTextLanguageManager::defaultLanguage() {
    if (!sources_.defaults) return TQTextLanguage::noneLanguage();
    QString identifier = sources_.defaults->stringForKey(TQDefaultTextLanguageKey(kTQTextLanguageFilesVersion));
    bool store = false;
    if (identifier.isEmpty()) {
        // The unversioned key is read when the current one is empty. An old value "de" is thus
        // copied once to the versioned key, which answers from then on.
        identifier = sources_.defaults->stringForKey(TQDefaultTextLanguageKey(0));
        store = !identifier.isEmpty();
    }
    // An identifier that no listed language has is replaced by the none language, and the
    // replacement is stored, so the former choice is not remembered.
    if (identifier.isEmpty() || !languageWithID(identifier)) {
        identifier = TQTextLanugageNoneIdentifier;
        store = true;
    }
    if (store) sources_.defaults->setStringForKey(identifier, TQDefaultTextLanguageKey(kTQTextLanguageFilesVersion));
    // Null if the language data has no line for the none language, so callers test the result.
    return languageWithID(identifier);
}

void TQTextLanguageManager::setDefaultLanguge(const TQTextLanguage* language) {
    if (sources_.defaults)
        sources_.defaults->setStringForKey(language ? language->identifier() : TQTextLanugageNoneIdentifier,
                                           TQDefaultTextLanguageKey(kTQTextLanguageFilesVersion));
    // The default language heads the favourites and so shapes the cached full list.
    clearCaches();
    emit languageListChanged();
}

void TQTextLanguageManager::setLanguageKeyboardSynchronisationEnabled(bool enabled) {
    if (enabled == synchronisationEnabled_) return;
    synchronisationEnabled_ = enabled;
    if (sources_.defaults)
        sources_.defaults->setBoolForKey(enabled, kTQTextLanguageManagerLanguageKeyboardSynchronisationEnabled);
}

// lastLanguageForInputMethod_ is kept, because it records what the user typed with and could not
// be rebuilt from the lists.
void TQTextLanguageManager::clearCaches() {
    allLanguagesCache_.reset();
    fullLanguageListCache_.reset();
    languagesForInputMethodCache_.clear();
}

// ---- Input language

void TQTextLanguageManager::startToggleStore() {
    if (toggleStoreStarted_) return;
    toggleStoreStarted_ = true;
    // Filled on first use rather than in the constructor, since defaultLanguage() loads the
    // language lists. A null first slot means there is no previous language yet.
    toggleStore_ = {nullptr, defaultLanguage()};
    if (!currentInputLanguage_) currentInputLanguage_ = toggleStore_[1];
}

void TQTextLanguageManager::setCurrentInputLanguageValue(const Ref<TQTextLanguage>& language) {
    startToggleStore();
    if (language == currentInputLanguage_) return;
    currentInputLanguage_ = language;
    // Only marks the link as due. setCurrentInputLanguage() updates lastKnownInputMethod_ after
    // this call, so storing now could pair the language with the old source.
    needToStoreInputMethodAssociation_ = true;
    // From {null, en}, choosing de gives {en, de}, and going back gives {de, en}. The argument may
    // itself be toggleStore_[0]; the new pair is built in a temporary array, so both values are
    // read before the slot is overwritten.
    if (toggleStore_[1] != language) toggleStore_ = {toggleStore_[1], language};
    emit currentInputLanguageChanged();
}

Ref<TQTextLanguage> TQTextLanguageManager::currentInputLanguageValueForKeyboard(bool forKeyboard) {
    startToggleStore();
    // Stores the pending link under the source known now. Without a known source nothing is
    // stored, yet the mark is cleared.
    if (forKeyboard && needToStoreInputMethodAssociation_) {
        setLastLanguageForInputMethod(currentInputLanguage_, lastKnownInputMethod_);
        needToStoreInputMethodAssociation_ = false;
    }
    return currentInputLanguage_;
}

TQTextLanguage* TQTextLanguageManager::currentInputLanguage(bool followKeyboard) {
    // The raw pointer stays valid because currentInputLanguage_ also holds the object; do not keep
    // it across a change of input language.
    if (!followKeyboard || !synchronisationEnabled_) return currentInputLanguageValueForKeyboard(false).get();
    const QString source = currentInputMethodID();
    // Only a change of source picks a new language. While the source stays the same, a language
    // chosen by hand is kept.
    if (source != lastKnownInputMethod_) {
        lastKnownInputMethod_ = source;
        if (!source.isEmpty()) {
            if (Ref<TQTextLanguage> last = lastLanguageForInputMethod(source)) {
                setCurrentInputLanguageValue(last);
            } else {
                // For a source seen for the first time, the default language wins if it uses that
                // source, otherwise the first that does. With en and fr on it, a default of fr
                // gives fr and a default of de gives en. If no language uses it, the current one
                // stays.
                const std::vector<Ref<TQTextLanguage>> typed = languagesForInputMethod(source);
                const Ref<TQTextLanguage> preferred = defaultLanguage();
                if (containsLanguage(typed, preferred.get()))
                    setCurrentInputLanguageValue(preferred);
                else if (!typed.empty())
                    setCurrentInputLanguageValue(typed.front());
            }
        }
    }
    return currentInputLanguageValueForKeyboard(true).get();
}

void TQTextLanguageManager::setCurrentInputLanguage(const Ref<TQTextLanguage>& language) {
    if (!synchronisationEnabled_) {
        setCurrentInputLanguageValue(language);
        return;
    }
    // Must precede the comparison, because the first call sets currentInputLanguage_ to the
    // default language.
    startToggleStore();
    if (language == currentInputLanguage_) return;
    if (language && language->inputMethodID() && sources_.inputSources)
        sources_.inputSources->selectKeyboardInputSource(*language->inputMethodID());
    setCurrentInputLanguageValue(language);
    // Read again after the switch. Otherwise the next currentInputLanguage(true) would take the
    // manager's own change for one by the user and might replace the language just set.
    lastKnownInputMethod_ = currentInputMethodID();
}

void TQTextLanguageManager::setCurrentInputLanguage(const TQTextLanguage& language) {
    // Languages are shared objects; the editors hold them as const.
    setCurrentInputLanguage(Ref<TQTextLanguage>(const_cast<TQTextLanguage*>(&language)));
}

Ref<TQTextLanguage> TQTextLanguageManager::nextFavoriteLanguageForLanguage(const TQTextLanguage* language) {
    const std::vector<Ref<TQTextLanguage>> favourites = favoriteLanguages();
    if (favourites.empty()) return nullptr;
    const auto it = std::find_if(favourites.begin(), favourites.end(),
                                 [&](const Ref<TQTextLanguage>& l) { return l.get() == language; });
    // For favourites a, b, c: b leads to c, while c and a language outside the list lead to a.
    if (it == favourites.end() || it + 1 == favourites.end()) return favourites.front();
    return *(it + 1);
}

void TQTextLanguageManager::cycleInputLanguage() {
    if (Ref<TQTextLanguage> next = nextFavoriteLanguageForLanguage(currentInputLanguage(false)))
        setCurrentInputLanguage(next);
}

void TQTextLanguageManager::toggleInputLanguage() {
    startToggleStore();
    if (toggleStore_[0]) {
        // Setting the previous language swaps the two slots, so repeated calls alternate between
        // the same two languages.
        setCurrentInputLanguage(toggleStore_[0]);
        return;
    }
    const Ref<TQTextLanguage> next = nextFavoriteLanguageForLanguage(currentInputLanguage(false));
    if (!next) return;
    setCurrentInputLanguage(nextFavoriteLanguageForLanguage(next.get()));
}

// ---- Input sources

QStringList TQTextLanguageManager::activeInputMethodIDList() const {
    QStringList identifiers;
    if (sources_.inputSources)
        for (const TQKeyboardInputSource& source : sources_.inputSources->enabledKeyboardInputSources())
            identifiers.append(source.identifier);
    return identifiers;
}

QString TQTextLanguageManager::currentInputMethodID() const {
    if (!sources_.inputSources) return {};
    const QString identifier = sources_.inputSources->currentKeyboardInputSource();
    // Only logged; the empty identifier is returned, and currentInputLanguage() then leaves the
    // language as it is.
    if (identifier.isEmpty()) TQLog_imp(1, QStringLiteral("currentInputMethodID: no current keyboard input source"));
    return identifier;
}

std::vector<Ref<TQTextLanguage>> TQTextLanguageManager::languagesForInputMethod(const QString& identifier) {
    if (const auto it = languagesForInputMethodCache_.constFind(identifier); it != languagesForInputMethodCache_.cend())
        return *it;
    std::vector<Ref<TQTextLanguage>> typed;
    // An unset input method equals no string, not even an empty one, so languages without one are
    // never listed.
    for (const Ref<TQTextLanguage>& language : allLanguages())
        if (language->inputMethodID() == identifier) typed.push_back(language);
    // An empty result is cached too. Callers get a copy, which stays usable after clearCaches().
    languagesForInputMethodCache_.insert(identifier, typed);
    return typed;
}

Ref<TQTextLanguage> TQTextLanguageManager::lastLanguageForInputMethod(const QString& identifier) const {
    return lastLanguageForInputMethod_.value(identifier);
}

void TQTextLanguageManager::setLastLanguageForInputMethod(const Ref<TQTextLanguage>& language,
                                                          const QString& identifier) {
    // A null language or an empty source is ignored, so an earlier link is neither erased nor
    // stored under an empty key.
    if (!language || identifier.isEmpty()) return;
    lastLanguageForInputMethod_.insert(identifier, language);
}

void TQTextLanguageManager::refreshInputMethodList() {
    clearCaches();
    // If the built-in list is not loaded yet, nothing is assigned here, as loading it will look at
    // the enabled sources itself.
    if (builtInLoaded_) assignDefaultInputMethods(false);
    emit inputMethodListChanged();
}

}  // namespace kavrit
