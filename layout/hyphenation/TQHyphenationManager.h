#pragma once
// The program's hyphenation dictionaries and the user's own: the ".mhyphen" files of the support
// folder's "Hyphenation Dictionaries" (seeded on first use when it holds none), and the user
// dictionary of hyphenated words that overrides every dictionary, stored in "User Dictionary.plist"
// of the same folder as the array of its entries under "TQUserHyphenationDictionaryName:0".
//
// Seeding: the program carries no dictionary files; its resources are the hyphenation library's
// pattern files of the system (TQHyphenationSeed), compiled into the folder on first use
// (English of the United States and of the United Kingdom, German, French, when installed). A seed
// that is a .mhyphen file is copied. A seed that fails is logged and passed over.
//
// The user dictionary's entries are words with "-" at each allowed break; setEntry stores them in
// lower case, addEntry as given. Its table is compiled from the entries case-folded, as lookups
// fold the words they look up. Every edit posts TQUserHyphenationDictionaryChanged; the manager then
// has each loaded dictionary reload the user table before its next lookup.
//
// Threads: the shared manager, its dictionaries and the user dictionary are used by layouts on any
// thread; the manager's list and the user dictionary are guarded by locks. Edits and saving run on
// the main thread (notifications are delivered on the posting thread).

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"
#include "layout/hyphenation/TQHyphenationDictionary.h"

#include "platform/foundation/NotificationCenter.h"

#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace kavrit {

inline const QString TQUserHyphenationDictionaryChanged = QStringLiteral("TQUserHyphenationDictionaryChanged");
inline const QString kHyphenationDictionariesFolder = QStringLiteral("Hyphenation Dictionaries");
inline const QString kHyphenationDictionaryExtension = QStringLiteral("mhyphen");

class TQUserHyphenationDictionary final : public Object {
public:
    inline static const QString kStoredKey = QStringLiteral("TQUserHyphenationDictionaryName");

    // initWithEntries: (a copy).
    explicit TQUserHyphenationDictionary(std::vector<QString> entries = {});

    std::size_t numberOfEntries() const;
    // An index past the entries raises kRangeException.
    QString entryAtIndex(std::size_t index) const;
    std::vector<QString> entries() const;
    // Each posts TQUserHyphenationDictionaryChanged (madeChanges).
    void setEntryAtIndex(const QString& entry, std::size_t index);
    void addEntry(const QString& entry);
    void deleteEntryAtIndex(std::size_t index);
    void madeChanges();

    // The compiled table of the entries, null when there are none.
    std::shared_ptr<const TQUnicharStateTable> table() const;

    // The stored form: the entries as an array of strings; null entries of another kind are
    // passed over.
    Ref<const Array> encodedEntries() const;
    static Ref<TQUserHyphenationDictionary> withEncodedEntries(const Object* encoded);

private:
    void checkIndex(const char* function, std::size_t index) const;

    mutable std::mutex lock_;
    std::vector<QString> entries_;
    mutable bool compiledTableValid_ = false;
    mutable std::shared_ptr<const TQUnicharStateTable> compiledTable_;
};

// What seeding compiles or copies: a .dic pattern file with the title its dictionary gets, or a
// .mhyphen file.
struct TQHyphenationSeed {
    QString sourcePath;
    QString title;
};

class TQHyphenationManager {
public:
    // The system's pattern files: en_US, en_GB, de_DE and fr of the hyphenation library's folder.
    static std::vector<TQHyphenationSeed> defaultSeeds();

    // A manager over the support folder of the resource manager (not retained).
    TQHyphenationManager(const TQApplicationSupportResourceManager& support, std::vector<TQHyphenationSeed> seeds);
    ~TQHyphenationManager();
    TQHyphenationManager(const TQHyphenationManager&) = delete;
    TQHyphenationManager& operator=(const TQHyphenationManager&) = delete;

    // Over the shared support folder with the default seeds, made on first use.
    static TQHyphenationManager& sharedManager();

    // Seeds the folder when it holds no dictionary file; false when nothing could be put there.
    bool seedDictionaryFolderIfNeeded();
    // Every dictionary of the folder, read once (files that do not load are left out).
    std::vector<Ref<TQHyphenationDictionary>> hyphenatationDictionaries();
    Ref<TQHyphenationDictionary> hyphenationDictionaryWithName(const QString& name);
    // The first dictionary's name, or the localized "default hyphenation dictionary".
    QString defaultHyphenationDictionaryName();

    // The stored user dictionary, or an empty one (its resource file then created); read once.
    Ref<TQUserHyphenationDictionary> userDictionary();
    // Stores the user dictionary (the program calls it when it quits); false with the error.
    bool saveUserDictionary(Error* error);
    // Every loaded dictionary reloads the user table before its next lookup.
    void userHyphenationDictionaryChanged();

private:
    const TQApplicationSupportResourceManager& support_;
    std::vector<TQHyphenationSeed> seeds_;
    std::mutex lock_;
    bool didScanHyphenationFolder_ = false;
    std::vector<Ref<TQHyphenationDictionary>> dictionaries_;
    Ref<TQUserHyphenationDictionary> userDictionary_;
    ObserverToken observer_;
};

// The dictionary kind the program registers: found through its manager, and seeing the manager's
// user dictionary.
class TQHyphenationDictionaryConcrete final : public TQHyphenationDictionary {
public:
    explicit TQHyphenationDictionaryConcrete(TQHyphenationManager* manager) : manager_(manager) {}
    // The dictionary of the file, seeing the manager's user dictionary; null as makeWithPath.
    static Ref<TQHyphenationDictionary> makeWithPathManager(const QString& path, TQHyphenationManager* manager);
    // The shared manager's dictionary of the name.
    static Ref<TQHyphenationDictionary> hyphenationDictionaryWithName(const QString& name);

protected:
    std::shared_ptr<const TQUnicharStateTable> loadUserDictionary() const override;

private:
    TQHyphenationManager* manager_;
};

// Registers TQHyphenationDictionaryConcrete as the dictionary kind; the layout's binder calls it.
void bindHyphenationHooks();

}  // namespace kavrit
