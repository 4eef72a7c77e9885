#pragma once
// Sorting of items cut from a selection: the options a sort runs with (kept between runs in the
// user defaults under "TQSortingOptionsLastSortingOptions"), the items, and the engine that orders
// them. The engine compares a plain-text key of each item, stripped of an ignored leading word, a
// bracketed lead and (in Hebrew) abbreviation marks; alphabetically with an ICU collator of the
// options' language, ignoring case, or numerically by a leading number read with "." as decimal
// point whatever the locale. Items that begin with the secondary prefix stay under the item before
// them when secondary sorting is on. Equal items keep their order. The delimiters stay where they
// were: the item landing at a position takes the trailing text of the item that stood there.
//
// Stateless; any thread.

#include "model/vocabulary/TQSmallEnums.h"

#include "platform/foundation/AttributedString.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace kavrit {

struct TQSortingOptions {
    bool sortAscending = true;
    // 0 a word, 1 a paragraph, 2 a section, 3 text up to a tab, 4 up to a comma, 5 and 6 table
    // units, 7 up to the custom delimiter.
    std::int32_t sortItemDelimterType = 1;
    QString customSortItemDelimiter;
    // 0 alphabetic, any other value numeric.
    std::int32_t sortingMethod = 0;
    bool secondarySortActive = false;
    QString secondarySortPrefix = QStringLiteral("\t");
    bool ignoreActive = false;
    QStringList ignoreList = defaultIgnoreList();
    const TQIgnoreEnclosureType* ignoreEnclosure = nullptr;
    bool removeIgnoreEnclosure = true;
    // The locale of alphabetic comparison ("en", "he_IL").
    QString languageIdentifier = defaultLanguageIdentifier();

    // "the " and "a ".
    static QStringList defaultIgnoreList();
    // The current locale's language code.
    static QString defaultLanguageIdentifier();
    static TQSortingOptions defaultAscendingSortOptions() { return {}; }
    static TQSortingOptions defaultDescendingSortOptions() { return {.sortAscending = false}; }

    // The stored form: a dictionary under the archive's keys ("sortAscending", ...).
    Ref<Dictionary> dictionary() const;
    static TQSortingOptions withDictionary(const Dictionary& dictionary);
    static std::optional<TQSortingOptions> lastSortingOptions();
    static void setLastSortingOptions(const TQSortingOptions& options);
};

struct TQSortItem {
    // The comparison key.
    QString plainText;
    // The text that moves with the item, and the delimiter text after it (either may be null).
    Ref<const AttributedString> contentText;
    Ref<const AttributedString> trailingText;
    std::vector<TQSortItem> children;
    // Holds subordinate items that had no head.
    bool isDummy = false;
};

class TQSortingEngine {
public:
    static const TQSortingEngine& sharedEngine();
    // The same number of items, sorted.
    std::vector<TQSortItem> sortItems(std::vector<TQSortItem> items, const TQSortingOptions& options) const;

    // The steps, in the order sortItems runs them.
    static std::vector<TQSortItem> packSortItems(std::vector<TQSortItem> items, const QString& prefix);
    static void applyIgnoreList(const QStringList& list, std::vector<TQSortItem>& items);
    static void applyProcessItemsHebrew(std::vector<TQSortItem>& items);
    static QString processStringForHebrew(const QString& string);
    static void applyEnclosedIgnore(const TQIgnoreEnclosureType& enclosure, std::vector<TQSortItem>& items,
                                    bool removeAfter);
    static void sortAlphabetically(std::vector<TQSortItem>& items, const TQSortingOptions& options);
    static void sortNumerically(std::vector<TQSortItem>& items, const TQSortingOptions& options);
    static std::vector<TQSortItem> unpackItems(std::vector<TQSortItem> items);
    // Raises kInternalInconsistencyException when the counts differ.
    static void applyOriginalTrailersFromItems(const std::vector<TQSortItem>& original,
                                               std::vector<TQSortItem>& sorted);
};

}  // namespace kavrit
