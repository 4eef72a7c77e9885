#pragma once
// A hyphenation dictionary: a property-list file (".mhyphen") with compiled pattern and exception
// tables (TQUnicharStateTable.h) and word minimums, answering the allowed break points of a word
// from the user's exceptions first, then the dictionary's, then its Liang patterns.
//
// File keys: "HLTitle" (the name), "HLVersion", "HLDescription", "HLCredit" (strings),
// "HLPatterns" (data), "HLWordLengthMinimum", "HLPreHyphenMinimum", "HLPostHyphenMinimum"
// (integers), all required; optional "HLExceptions" (data) and "HLParEndPreHyphenMinimum",
// "HLParEndPostHyphenMinimum" (integers, 100 when absent). A file that is no property list or lacks
// a required key gives no dictionary. Tables load on first use and are validated; one that fails
// is logged and left out (no patterns: no automatic hyphens).
//
// The class is abstract in the sense of the model: the program registers the concrete kind at
// start-up (setConcreteSubclass; the hyphenation manager's TQHyphenationDictionaryConcrete), and
// hyphenationDictionaryWithName asks it; without one there are no dictionaries (the preview build).
//
// Threads: a dictionary is shared by every layout, on any thread. Loaded tables are immutable, the
// user table is swapped under a lock, and a lookup keeps its work buffers and stack to itself.

#include "layout/hyphenation/TQUnicharStateTable.h"

#include "platform/foundation/Hook.h"
#include "platform/foundation/Object.h"

#include <QString>
#include <QStringView>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kavrit {

class Dictionary;

// The break points of a word of n units: n + 1 entries, entry k the gap before unit k; an odd entry
// allows a hyphen there.
using TQHyphenationPoints = std::vector<std::uint8_t>;

class TQHyphenationDictionary : public Object {
public:
    inline static const QString kTitleKey = QStringLiteral("HLTitle");
    inline static const QString kVersionKey = QStringLiteral("HLVersion");
    inline static const QString kDescriptionKey = QStringLiteral("HLDescription");
    inline static const QString kCreditKey = QStringLiteral("HLCredit");
    inline static const QString kPatternsKey = QStringLiteral("HLPatterns");
    inline static const QString kExceptionsKey = QStringLiteral("HLExceptions");
    inline static const QString kWordLengthMinimumKey = QStringLiteral("HLWordLengthMinimum");
    inline static const QString kPreHyphenMinimumKey = QStringLiteral("HLPreHyphenMinimum");
    inline static const QString kPostHyphenMinimumKey = QStringLiteral("HLPostHyphenMinimum");
    inline static const QString kParEndPreHyphenMinimumKey = QStringLiteral("HLParEndPreHyphenMinimum");
    inline static const QString kParEndPostHyphenMinimumKey = QStringLiteral("HLParEndPostHyphenMinimum");
    static constexpr std::int64_t kDefaultParagraphEndMinimum = 100;
    // The largest dictionary file read (a compiled German file is about 3 MiB).
    static constexpr std::int64_t kMaximumFileSize = std::int64_t(64) << 20;

    // What the program registers: how a dictionary of a file is made, and how one is found by name.
    struct ConcreteSubclass {
        std::function<Ref<TQHyphenationDictionary>(const QString& path)> withPath;
        std::function<Ref<TQHyphenationDictionary>(const QString& name)> withName;
    };
    static void setConcreteSubclass(ConcreteSubclass concreteSubclass);
    static Hook<ConcreteSubclass>& concreteSubclassHook();
    // The registered kind's dictionary of that name; null without a registered kind or dictionary.
    static Ref<TQHyphenationDictionary> hyphenationDictionaryWithName(const QString& name);
    // The registered kind's dictionary of the file, else this class's.
    static Ref<TQHyphenationDictionary> dictionaryWithPath(const QString& path);

    // initWithPath: the file's dictionary, or null when it is no property list or lacks a key.
    static Ref<TQHyphenationDictionary> makeWithPath(const QString& path);
    // The same from a property list already read.
    static Ref<TQHyphenationDictionary> makeWithPropertyList(const QString& path, const Dictionary& plist);

    const QString& path() const { return path_; }
    const QString& name() const { return name_; }
    const QString& version() const { return version_; }
    const QString& dictionaryDescription() const { return description_; }
    const QString& credit() const { return credit_; }
    std::int64_t minimumWordLength() const { return minimumWordLength_; }
    std::int64_t minimumBeforeHyphen() const { return minimumBeforeHyphen_; }
    std::int64_t minimumAfterHyphen() const { return minimumAfterHyphen_; }
    std::int64_t minimumBeforeHyphenAtParagraphEnd() const { return minimumBeforeHyphenAtParagraphEnd_; }
    std::int64_t minimumAfterHyphenAtParagraphEnd() const { return minimumAfterHyphenAtParagraphEnd_; }

    // Reads and validates the tables, once.
    void loadTables() const;
    // The next lookup reloads the user table (the manager calls it after an edit).
    void userDictionaryChanged() { needToCheckUserDictionary_.store(true, std::memory_order_release); }

    // The break points of the word (the units of string in the range), or none: a word holding a
    // soft hyphen, an exception that forbids it, or no odd digit.
    std::optional<TQHyphenationPoints> hyphenationPointsForWord(QStringView word) const;
    // Whether the table decides the case-folded word (its leaf reached after exactly its units);
    // result then holds its points, or none when the exception forbids hyphenation.
    static bool lookupExceptionsWithWord(const char16_t* word, std::size_t wordLength,
                                         std::span<const TQStateNode> table,
                                         std::optional<TQHyphenationPoints>* result);

    // The tables in use (for tests and tools); empty when absent.
    std::span<const TQStateNode> patternTable() const;
    std::span<const TQStateNode> exceptionsTable() const;

    TQHyphenationDictionary() = default;

protected:
    // Reads the file's property list into this dictionary; false as makeWithPath answers null.
    bool readFile(const QString& path);
    bool readPropertyList(const QString& path, const Dictionary& plist);
    // The user's exceptions, asked for when the flag is set: none here; the concrete kind answers
    // its user dictionary's table.
    virtual std::shared_ptr<const TQUnicharStateTable> loadUserDictionary() const { return {}; }

private:
    std::shared_ptr<const TQUnicharStateTable> currentUserTable() const;

    QString path_, name_, version_, description_, credit_;
    std::int64_t minimumWordLength_ = 0;
    std::int64_t minimumBeforeHyphen_ = 0;
    std::int64_t minimumAfterHyphen_ = 0;
    std::int64_t minimumBeforeHyphenAtParagraphEnd_ = kDefaultParagraphEndMinimum;
    std::int64_t minimumAfterHyphenAtParagraphEnd_ = kDefaultParagraphEndMinimum;
    QByteArray patternData_, exceptionData_;

    mutable std::once_flag tablesLoaded_;
    mutable TQUnicharStateTable patternTable_, exceptionsTable_;

    mutable std::atomic<bool> needToCheckUserDictionary_{true};
    mutable std::mutex userLock_;
    mutable std::shared_ptr<const TQUnicharStateTable> userTable_;
};

}  // namespace kavrit
