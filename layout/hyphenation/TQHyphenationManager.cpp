/*
 * Finds and loads the hyphenation dictionaries and keeps the user's own entries compiled for them.
 * The first request for the list seeds the folder if needed and then reads its files; later
 * requests get a copy of that list. An edit of the user's entries marks the compiled table stale
 * and posts a notification, which the manager passes to its loaded dictionaries; they get the new
 * table back through the manager. The manager and the user dictionary each have a mutex that is
 * not recursive, so a method must release its own before calling another that takes it.
 */
#include "layout/hyphenation/TQHyphenationManager.h"

#include "layout/hyphenation/TQExceptionTableCompiler.h"
#include "layout/hyphenation/TQLiangPatterns.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/FileWrapper.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace kavrit {

namespace {

const QString kUserDictionaryFile = QStringLiteral("User Dictionary");
const QString kUserDictionaryExtension = QStringLiteral("plist");
// Loading and saving must pass the same version, as it is given along with the key under which the
// entries are stored.
constexpr std::uint64_t kUserDictionaryVersion = 0;

// The entry as lookups see words: every unit case-folded when that gives one unit.
QString caseFolded(const QString& entry) {
    QString folded = entry;
    for (QChar& c : folded) {
        // The unit stays as it is when the lookup gives 0, a value with the mapping bit or one
        // above 0xFFFE. A replacement is always one unit for one, so the string keeps its length
        // and the break marks keep their places: "Ab-C" becomes "ab-c".
        const std::uint32_t f = TQUDBGetCaseFolding(c.unicode());
        if (f != 0 && !(f & kTQUDBPoolMappingBit) && f <= 0xFFFE) c = QChar(static_cast<char16_t>(f));
    }
    return folded;
}

bool writeFile(const QString& path, const QByteArray& data) {
    return AtomicFileWriter::writeWhole(path, data, nullptr);
}

void logSeedFailure(const QString& source, const QString& reason) {
    TQLog_imp(1, QStringLiteral("Unable to copy hyphenation dictionary into application support folder"));
    TQLog_imp(3, QStringLiteral("hyphenation seed %1: %2"), source, reason);
}

}  // namespace

// ---- TQUserHyphenationDictionary --------------------------------------------------------------------

TQUserHyphenationDictionary::TQUserHyphenationDictionary(std::vector<QString> entries) : entries_(std::move(entries)) {}

// Reads entries_ without locking, so the caller must already hold lock_; taking it here would lock
// it twice on one thread. With 3 entries, index 2 passes and 3 raises; with none, every index
// raises.
void TQUserHyphenationDictionary::checkIndex(const char* function, std::size_t index) const {
    if (index >= entries_.size())
        TQRaise(kRangeException, QStringLiteral("TQUserHyphenationDictionary %1: index %2 out of bounds %3")
                                     .arg(QString::fromLatin1(function))
                                     .arg(index)
                                     .arg(entries_.size()));
}

std::size_t TQUserHyphenationDictionary::numberOfEntries() const {
    const std::lock_guard guard(lock_);
    return entries_.size();
}

QString TQUserHyphenationDictionary::entryAtIndex(std::size_t index) const {
    const std::lock_guard guard(lock_);
    checkIndex("entryAtIndex", index);
    return entries_[index];
}

std::vector<QString> TQUserHyphenationDictionary::entries() const {
    const std::lock_guard guard(lock_);
    return entries_;
}

void TQUserHyphenationDictionary::setEntryAtIndex(const QString& entry, std::size_t index) {
    {
        // The inner block releases the lock before madeChanges, which takes the same mutex. The
        // other two edits are built the same way.
        const std::lock_guard guard(lock_);
        checkIndex("setEntry", index);
        entries_[index] = entry.toLower();
    }
    madeChanges();
}

void TQUserHyphenationDictionary::addEntry(const QString& entry) {
    {
        const std::lock_guard guard(lock_);
        entries_.push_back(entry);
    }
    madeChanges();
}

void TQUserHyphenationDictionary::deleteEntryAtIndex(std::size_t index) {
    {
        const std::lock_guard guard(lock_);
        checkIndex("deleteEntry", index);
        // Later entries move down by one, so an index kept from before the call may now mean
        // another entry or lie past the end.
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    madeChanges();
}

// The table is marked stale before the notification goes out, so an observer that asks for it gets
// one built from the new entries. Posting happens outside the lock because observers may call back
// into this object. The manager's observer takes the manager's own lock, so no edit may be made
// while that lock is held.
void TQUserHyphenationDictionary::madeChanges() {
    {
        const std::lock_guard guard(lock_);
        compiledTableValid_ = false;
    }
    NotificationCenter::defaultCenter().postNotificationName(TQUserHyphenationDictionaryChanged, this);
}

std::shared_ptr<const TQUnicharStateTable> TQUserHyphenationDictionary::table() const {
    const std::lock_guard guard(lock_);
    // Compiles on the first request after an edit, so several edits in a row cost one compilation.
    // The flag is separate from the pointer because null is a valid result: with no entries, null
    // is kept and not worked out again. A caller still holding the previous table keeps it alive
    // through its shared pointer.
    if (!compiledTableValid_) {
        compiledTable_.reset();
        if (!entries_.empty()) {
            std::vector<QString> folded;
            folded.reserve(entries_.size());
            for (const QString& e : entries_) folded.push_back(caseFolded(e));
            TQExceptionTableCompiler compiler;
            compiler.setStrings(folded);
            compiledTable_ = compiler.compile();
        }
        compiledTableValid_ = true;
    }
    return compiledTable_;
}

Ref<const Array> TQUserHyphenationDictionary::encodedEntries() const {
    auto array = Array::make();
    // Works on the copy that entries() returns, so lock_ is not held while the array is built.
    for (const QString& e : entries()) array->addObject(String::with(e));
    return array;
}

// Anything but an array gives an empty dictionary. Items that are not strings are dropped, so
// ["a-b", 7, "c-d"] yields two entries, with "c-d" at index 1. Strings are taken unchanged, and
// nothing is posted.
Ref<TQUserHyphenationDictionary> TQUserHyphenationDictionary::withEncodedEntries(const Object* encoded) {
    std::vector<QString> entries;
    if (const auto* array = objectCast<const Array>(encoded))
        for (const ObjectRef& item : *array)
            if (const auto* s = objectCast<const String>(item.get())) entries.push_back(s->string());
    return makeRef<TQUserHyphenationDictionary>(std::move(entries));
}

// ---- TQHyphenationManager ---------------------------------------------------------------------------

std::vector<TQHyphenationSeed> TQHyphenationManager::defaultSeeds() {
    const QString folder = QStringLiteral("/usr/share/hyphen/");
    return {
        {folder + QStringLiteral("hyph_en_US.dic"), QStringLiteral("English (United States)")},
        {folder + QStringLiteral("hyph_en_GB.dic"), QStringLiteral("English (United Kingdom)")},
        {folder + QStringLiteral("hyph_de_DE.dic"), QStringLiteral("German")},
        {folder + QStringLiteral("hyph_fr.dic"), QStringLiteral("French")},
    };
}

TQHyphenationManager::TQHyphenationManager(const TQApplicationSupportResourceManager& support,
                                           std::vector<TQHyphenationSeed> seeds)
    : support_(support), seeds_(std::move(seeds)) {
    // The callback uses this object's lock and dictionary list. The token is declared as the last
    // member and is therefore destroyed first, before either of them.
    observer_.observe(TQUserHyphenationDictionaryChanged, nullptr,
                      [this](const Notification&) { userHyphenationDictionaryChanged(); });
}

TQHyphenationManager::~TQHyphenationManager() = default;

TQHyphenationManager& TQHyphenationManager::sharedManager() {
    static TQHyphenationManager shared(TQApplicationSupportResourceManager::sharedManager(), defaultSeeds());
    return shared;
}

// Takes no lock: hyphenatationDictionaries calls it while holding lock_, so locking here would
// block that thread on itself. It uses just support_ and seeds_, which do not change after
// construction.
bool TQHyphenationManager::seedDictionaryFolderIfNeeded() {
    if (support_.resourceFolderExistsWithFolder(kHyphenationDictionariesFolder) &&
        support_.enumerateFilesInFolderExtension(kHyphenationDictionariesFolder, kHyphenationDictionaryExtension))
        return true;
    const QString folder = support_.composeReasourceFolderPathWhileCreatingFolders(kHyphenationDictionariesFolder);
    if (folder.isEmpty()) {
        logSeedFailure(kHyphenationDictionariesFolder, QStringLiteral("the folder cannot be made"));
        return false;
    }
    // One seed that succeeds is enough for true; a failed one does not stop those after it.
    bool any = false;
    for (const TQHyphenationSeed& seed : seeds_) {
        const QString target = support_.composeFullResourceFilePathWithFolderFileExtension(
            kHyphenationDictionariesFolder, seed.title, kHyphenationDictionaryExtension);
        if (target.isEmpty()) {
            logSeedFailure(seed.sourcePath, QStringLiteral("no usable title"));
            continue;
        }
        // suffix() is the part after the last dot, and the comparison is case-sensitive. The
        // copied file is named by the seed's title, not by its source name. QFile::copy does not
        // overwrite, so an existing target counts as a failure.
        if (QFileInfo(seed.sourcePath).suffix() == kHyphenationDictionaryExtension) {
            if (!QFile::copy(seed.sourcePath, target))
                logSeedFailure(seed.sourcePath, QStringLiteral("copy failed"));
            else
                any = true;
            continue;
        }
        QByteArray data;
        QString reason;
        // The title goes into the compiled data as well as into the target's name. Nothing is
        // written unless compilation succeeds.
        if (!TQCompileLiangPatternFileToDictionaryData(seed.sourcePath, seed.title, &data, &reason)) {
            logSeedFailure(seed.sourcePath, reason);
            continue;
        }
        if (!writeFile(target, data))
            logSeedFailure(seed.sourcePath, QStringLiteral("cannot write %1").arg(target));
        else
            any = true;
    }
    return any;
}

std::vector<Ref<TQHyphenationDictionary>> TQHyphenationManager::hyphenatationDictionaries() {
    const std::lock_guard guard(lock_);
    if (!didScanHyphenationFolder_) {
        // Set before the work, so the folder is scanned once even if seeding fails or no file
        // loads. Files added to the folder later are not picked up by this manager.
        didScanHyphenationFolder_ = true;
        seedDictionaryFolderIfNeeded();
        const auto names =
            support_.enumerateFilesInFolderExtension(kHyphenationDictionariesFolder, kHyphenationDictionaryExtension);
        for (const QString& name : names.value_or(std::vector<QString>{})) {
            const QString path = support_.composeFullResourceFilePathWithFolderFileExtension(
                kHyphenationDictionariesFolder, name, kHyphenationDictionaryExtension);
            // Runs with lock_ held, so reading a file must not ask for the user table:
            // loadUserDictionary goes through userDictionary(), which takes the same lock.
            if (Ref<TQHyphenationDictionary> d = TQHyphenationDictionaryConcrete::makeWithPathManager(path, this))
                dictionaries_.push_back(std::move(d));
        }
    }
    // The caller gets a copy of the list made under the lock, and can walk it without holding the
    // lock. The dictionaries themselves are shared.
    return dictionaries_;
}

// Names must match exactly, including case. If two dictionaries share a name, the first in scan
// order is returned; an unknown name gives null.
Ref<TQHyphenationDictionary> TQHyphenationManager::hyphenationDictionaryWithName(const QString& name) {
    for (const Ref<TQHyphenationDictionary>& d : hyphenatationDictionaries())
        if (d->name() == name) return d;
    return {};
}

QString TQHyphenationManager::defaultHyphenationDictionaryName() {
    const auto dictionaries = hyphenatationDictionaries();
    if (!dictionaries.empty()) return dictionaries.front()->name();
    // This is a translated text and not the name of a loaded dictionary, since the list is empty
    // here.
    return QCoreApplication::translate("TQHyphenationManager", "default hyphenation dictionary");
}

Ref<TQUserHyphenationDictionary> TQHyphenationManager::userDictionary() {
    const std::lock_guard guard(lock_);
    if (!userDictionary_) {
        Error error;
        const ObjectRef stored = support_.loadResourceWithKeyVersionFolderFileExtensionCreateFile(
            TQUserHyphenationDictionary::kStoredKey, kUserDictionaryVersion, kHyphenationDictionariesFolder,
            kUserDictionaryFile, kUserDictionaryExtension, true, &error);
        if (error.isSet()) TQLog_imp(1, QStringLiteral("TQHyphenationManager: %1"), error.text());
        // Kept even when loading reported an error, so the load is tried once and later calls
        // share this same object.
        userDictionary_ = TQUserHyphenationDictionary::withEncodedEntries(stored.get());
    }
    return userDictionary_;
}

bool TQHyphenationManager::saveUserDictionary(Error* error) {
    // Loads the entries first if nobody has asked for them yet. The manager's lock is free again
    // when this returns, so it is not held during the save.
    const Ref<TQUserHyphenationDictionary> user = userDictionary();
    return support_.saveResourceWithKeyVersionFolderFileExtension(
        user->encodedEntries(), TQUserHyphenationDictionary::kStoredKey, kUserDictionaryVersion,
        kHyphenationDictionariesFolder, kUserDictionaryFile, kUserDictionaryExtension, error);
}

// Before the first scan the list is empty and nothing is told. The lock is held throughout, so
// userDictionaryChanged must only mark the table for reloading; fetching it there would need this
// lock again.
void TQHyphenationManager::userHyphenationDictionaryChanged() {
    const std::lock_guard guard(lock_);
    for (const Ref<TQHyphenationDictionary>& d : dictionaries_) d->userDictionaryChanged();
}

// ---- TQHyphenationDictionaryConcrete ----------------------------------------------------------------

Ref<TQHyphenationDictionary> TQHyphenationDictionaryConcrete::makeWithPathManager(const QString& path,
                                                                                  TQHyphenationManager* manager) {
    // The dictionary keeps the manager as a plain pointer, so the manager must outlive it.
    auto dictionary = makeRef<TQHyphenationDictionaryConcrete>(manager);
    if (!dictionary->readFile(path)) return {};
    return dictionary;
}

Ref<TQHyphenationDictionary> TQHyphenationDictionaryConcrete::hyphenationDictionaryWithName(const QString& name) {
    return TQHyphenationManager::sharedManager().hyphenationDictionaryWithName(name);
}

std::shared_ptr<const TQUnicharStateTable> TQHyphenationDictionaryConcrete::loadUserDictionary() const {
    // The two locks are taken one after the other, never nested: userDictionary() has released the
    // manager's before table() takes the dictionary's. Without a manager there is no user table.
    return manager_ ? manager_->userDictionary()->table() : nullptr;
}

void bindHyphenationHooks() {
    // The shared manager is reached inside the lambdas, so registering does not create it or touch
    // the folder; the first lookup does.
    TQHyphenationDictionary::setConcreteSubclass(
        {.withPath =
             [](const QString& path) {
                 return TQHyphenationDictionaryConcrete::makeWithPathManager(path,
                                                                             &TQHyphenationManager::sharedManager());
             },
         .withName =
             [](const QString& name) { return TQHyphenationDictionaryConcrete::hyphenationDictionaryWithName(name); }});
}

}  // namespace kavrit
