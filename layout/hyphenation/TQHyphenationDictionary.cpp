/*
 * Reads hyphenation dictionaries from property lists and finds the break points of words. Reading
 * a file only checks its keys and keeps the raw table bytes; the first lookup or table access
 * parses them, once for all threads. A lookup folds the word's case, asks the user's exceptions
 * and then the dictionary's own, and runs the patterns only when neither table holds the word. The
 * user table is the one part that changes later, reloaded under a lock after
 * userDictionaryChanged.
 */
#include "layout/hyphenation/TQHyphenationDictionary.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"
#include "base/xml/TQPropertyList.h"

#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/Value.h"

#include <QFile>

#include <algorithm>

namespace kavrit {

namespace {

constexpr char16_t kSoftHyphen = 0x00AD;

// The unit's case folding when that is one unit, else the unit.
char16_t foldedUnit(char16_t unit) {
    const std::uint32_t folding = TQUDBGetCaseFolding(unit);
    // One unit in must give one unit out: break positions found in the folded word are used as
    // positions in the caller's word.
    if (folding == 0 || (folding & kTQUDBPoolMappingBit) || folding > 0xFFFE) return unit;
    return static_cast<char16_t>(folding);
}

bool readString(const Dictionary& plist, const QString& key, QString* out) {
    const auto* s = plist.valueForKey<String>(key);
    if (!s) return false;
    *out = s->string();
    return true;
}

// A missing key or a number that is no integer leaves *out as it was, which is how the optional
// minimums keep their defaults.
bool readInteger(const Dictionary& plist, const QString& key, std::int64_t* out) {
    const auto* n = plist.valueForKey<Number>(key);
    if (!n || !n->isInteger()) return false;
    *out = n->intValue();
    return true;
}

}  // namespace

// ---- The registered kind --------------------------------------------------------------------------

Hook<TQHyphenationDictionary::ConcreteSubclass>& TQHyphenationDictionary::concreteSubclassHook() {
    // A local static is built on the first call, so registration during start-up does not depend
    // on the order in which globals are initialised.
    static Hook<ConcreteSubclass> hook("TQHyphenationDictionary::concreteSubclass");
    return hook;
}

void TQHyphenationDictionary::setConcreteSubclass(ConcreteSubclass concreteSubclass) {
    concreteSubclassHook().bind(std::move(concreteSubclass));
}

Ref<TQHyphenationDictionary> TQHyphenationDictionary::hyphenationDictionaryWithName(const QString& name) {
    const ConcreteSubclass& concrete = concreteSubclassHook().get();
    return concrete.withName ? concrete.withName(name) : nullptr;
}

Ref<TQHyphenationDictionary> TQHyphenationDictionary::dictionaryWithPath(const QString& path) {
    const ConcreteSubclass& concrete = concreteSubclassHook().get();
    // A registered withPath must not call dictionaryWithPath itself, or the two would recurse
    // without end.
    return concrete.withPath ? concrete.withPath(path) : makeWithPath(path);
}

// ---- Files ----------------------------------------------------------------------------------------

Ref<TQHyphenationDictionary> TQHyphenationDictionary::makeWithPath(const QString& path) {
    // This makes the base class, whose loadUserDictionary answers null, so the user's exceptions
    // play no part in such a dictionary.
    auto dictionary = makeRef<TQHyphenationDictionary>();
    if (!dictionary->readFile(path)) return {};
    return dictionary;
}

bool TQHyphenationDictionary::readFile(const QString& path) {
    Error error;
    const std::optional<QByteArray> data = FileWrapper::contentsOfRegularFile(path, kMaximumFileSize, &error);
    if (!data) return false;
    const ObjectRef plist = TQPropertyListWithData(*data, &error);
    // The pointer borrows from plist, which keeps the object alive until readPropertyList has
    // taken what it needs. It is null when the top object is no dictionary.
    const auto* dictionary = objectCast<const Dictionary>(plist.get());
    return dictionary && readPropertyList(path, *dictionary);
}

Ref<TQHyphenationDictionary> TQHyphenationDictionary::makeWithPropertyList(const QString& path,
                                                                           const Dictionary& plist) {
    auto dictionary = makeRef<TQHyphenationDictionary>();
    if (!dictionary->readPropertyList(path, plist)) return {};
    return dictionary;
}

// A failure can leave some fields already filled, so the object must then be dropped, as both make
// functions do.
bool TQHyphenationDictionary::readPropertyList(const QString& path, const Dictionary& plist) {
    path_ = path;
    const auto* patterns = plist.valueForKey<Data>(kPatternsKey);
    if (!readString(plist, kTitleKey, &name_) || !readString(plist, kVersionKey, &version_) ||
        !readString(plist, kDescriptionKey, &description_) || !readString(plist, kCreditKey, &credit_) || !patterns ||
        !readInteger(plist, kWordLengthMinimumKey, &minimumWordLength_) ||
        !readInteger(plist, kPreHyphenMinimumKey, &minimumBeforeHyphen_) ||
        !readInteger(plist, kPostHyphenMinimumKey, &minimumAfterHyphen_))
        return false;
    patternData_ = patterns->bytes();
    if (const auto* exceptions = plist.valueForKey<Data>(kExceptionsKey)) exceptionData_ = exceptions->bytes();
    // The results are ignored because these keys are optional; without them the minimums stay at
    // 100.
    readInteger(plist, kParEndPreHyphenMinimumKey, &minimumBeforeHyphenAtParagraphEnd_);
    readInteger(plist, kParEndPostHyphenMinimumKey, &minimumAfterHyphenAtParagraphEnd_);
    return true;
}

void TQHyphenationDictionary::loadTables() const {
    // Threads that arrive during the first load wait for it. A table that fails still counts as
    // loaded, so it is neither tried nor logged again.
    std::call_once(tablesLoaded_, [this] {
        QString reason;
        if (patternData_.isEmpty()) {
            TQLog_imp(1, QStringLiteral("TQHyphenationDictionary: Can't load patterns table"));
        } else if (!patternTable_.loadDataRepresentation(patternData_, kTQPatternDigitsPerRecord, &reason)) {
            TQLog_imp(1, QStringLiteral("TQHyphenationDictionary: bad pattern table of %1: %2"), path_, reason);
        }
        // Exceptions are optional, so empty data passes without a log line, unlike empty patterns
        // above.
        if (!exceptionData_.isEmpty() &&
            !exceptionsTable_.loadDataRepresentation(exceptionData_, kTQExceptionPositionsPerRecord, &reason))
            TQLog_imp(1, QStringLiteral("TQHyphenationDictionary: bad exceptions table of %1: %2"), path_, reason);
    });
}

std::span<const TQStateNode> TQHyphenationDictionary::patternTable() const {
    loadTables();
    return patternTable_.stateTable();
}

std::span<const TQStateNode> TQHyphenationDictionary::exceptionsTable() const {
    loadTables();
    return exceptionsTable_.stateTable();
}

std::shared_ptr<const TQUnicharStateTable> TQHyphenationDictionary::currentUserTable() const {
    const std::lock_guard guard(userLock_);
    // The flag is cleared before loading, so an edit that arrives meanwhile sets it again and the
    // next lookup reloads. loadUserDictionary runs with userLock_ held: an override that looks up
    // a word in this same dictionary would deadlock.
    if (needToCheckUserDictionary_.exchange(false, std::memory_order_acq_rel)) userTable_ = loadUserDictionary();
    // The caller's shared pointer keeps its table alive even if another thread swaps in a new one
    // during the lookup.
    return userTable_;
}

// ---- Lookups --------------------------------------------------------------------------------------

bool TQHyphenationDictionary::lookupExceptionsWithWord(const char16_t* word, std::size_t wordLength,
                                                       std::span<const TQStateNode> table,
                                                       std::optional<TQHyphenationPoints>* result) {
    if (table.empty()) return false;
    const TQStateLookup found = TQStateTableNodeForString(table, word, wordLength);
    // A leaf reached after fewer units belongs to a shorter entry: one for "hyphen" (6 units) must
    // not decide "hyphenation" (11).
    if (found.leaf == kTQNoStateNode || found.consumed != wordLength) return false;
    const std::vector<std::uint8_t> positions = TQStateTableLeafValues(table, found.leaf, 8);
    if (positions.empty()) {
        // The word is decided, with no breaks. Returning true stops the caller from going on to
        // the patterns.
        if (result) result->reset();
        return true;
    }
    // For "hy-phen-ation" this gives 12 entries with 1 at 2 and 6. Positions beyond the word's end
    // are skipped, since they come from file data.
    TQHyphenationPoints points(wordLength + 1, 0);
    for (const std::uint8_t p : positions)
        if (p < points.size()) points[p] = 1;
    if (result) *result = std::move(points);
    return true;
}

std::optional<TQHyphenationPoints> TQHyphenationDictionary::hyphenationPointsForWord(QStringView word) const {
    loadTables();
    const std::shared_ptr<const TQUnicharStateTable> user = currentUserTable();
    const std::size_t n = static_cast<std::size_t>(word.size());
    if (n == 0) return std::nullopt;

    // ".word." and its end; the word itself from position 1.
    // Work buffers on the stack for words of ordinary length.
    constexpr std::size_t kInlineWord = 64;
    // With a dot at each end the word has n + 2 units and so n + 3 gaps, one digit each. A word of
    // 64 units still fits here; one of 65 goes to the vectors.
    char16_t inlineUnits[kInlineWord + 3];
    std::uint8_t inlineDigits[kInlineWord + 3];
    std::vector<char16_t> longUnits;
    std::vector<std::uint8_t> longDigits;
    if (n > kInlineWord) {
        longUnits.resize(n + 3);
        longDigits.resize(n + 3);
    }
    const std::span<char16_t> buffer =
        n > kInlineWord ? std::span<char16_t>(longUnits) : std::span<char16_t>(inlineUnits, n + 3);
    std::fill(buffer.begin(), buffer.end(), char16_t(0));
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t unit = word[static_cast<qsizetype>(i)].unicode();
        if (unit == kSoftHyphen) return std::nullopt;
        buffer[i + 1] = foldedUnit(unit);
    }
    const char16_t* folded = buffer.data() + 1;

    std::optional<TQHyphenationPoints> decided;
    if (user && lookupExceptionsWithWord(folded, n, user->stateTable(), &decided)) return decided;
    if (lookupExceptionsWithWord(folded, n, exceptionsTable_.stateTable(), &decided)) return decided;

    const std::span<const TQStateNode> patterns = patternTable_.stateTable();
    if (patterns.empty()) return std::nullopt;
    // The dots mark the word's ends for the patterns only; the exception lookups above were given
    // just the n units between them.
    buffer[0] = u'.';
    buffer[n + 1] = u'.';
    const std::span<std::uint8_t> digits =
        n > kInlineWord ? std::span<std::uint8_t>(longDigits) : std::span<std::uint8_t>(inlineDigits, n + 3);
    std::fill(digits.begin(), digits.end(), std::uint8_t(0));
    // Starts run from the leading dot to the last letter, each with the rest of the buffer: for n
    // = 5, 7 units at i = 0 and 2 at i = 5. A pattern may match only part of that rest, so
    // consumed is not checked.
    for (std::size_t i = 0; i <= n; ++i) {
        const TQStateLookup found = TQStateTableNodeForString(patterns, buffer.data() + i, n + 2 - i);
        if (found.leaf == kTQNoStateNode) continue;
        // The leaf's digits, 8 to a record from the top bits (validated: its records lie in the table).
        const std::size_t count = std::min<std::size_t>(patterns[found.leaf].keyOrCount, digits.size() - i);
        for (std::size_t j = 0; j < count; ++j) {
            const std::uint32_t packed = patterns[found.leaf + j / kTQPatternDigitsPerRecord].nextOrData;
            // Digit 0 of a record sits in bits 28 to 31 and digit 7 in bits 0 to 3; j = 9 reads
            // the second record with a shift of 24.
            const auto digit = static_cast<std::uint8_t>((packed >> (28 - 4 * (j % kTQPatternDigitsPerRecord))) & 0xF);
            // Where patterns overlap, the highest digit wins: a 2 overrides a 1 and forbids the
            // break, and a 3 allows it again.
            digits[i + j] = std::max(digits[i + j], digit);
        }
    }
    if (std::none_of(digits.begin(), digits.end(), [](std::uint8_t d) { return d % 2 == 1; })) return std::nullopt;
    // Drops the gaps outside the dots: for n = 5, digits 1 to 6 of 8 become entries 0 to 5. The
    // entries are raw digits, so callers must test for odd, not for 1. The word and hyphen
    // minimums are not applied here.
    return TQHyphenationPoints(digits.begin() + 1, digits.begin() + 2 + static_cast<std::ptrdiff_t>(n));
}

}  // namespace kavrit
