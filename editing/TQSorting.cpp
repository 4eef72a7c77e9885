/*
 * Sorts text items by a key derived from their plain text, and stores the options of the last sort
 * in the user defaults. The engine may first nest items that start with a prefix under the item
 * before them, then strips ignored parts from plainText, sorts each level and flattens the tree
 * again. Finally the trailing texts are put back by position, so separators stay where they were
 * while the items move. plainText is reduced along the way and returned in that form, not
 * restored.
 */
#include "editing/TQSorting.h"

#include "editing/EditingTr.h"

#include "model/strings/TQStringCleanup.h"

#include "base/unicode/TQUDB.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/UserDefaults.h"

#include <QLocale>

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <charconv>
#include <memory>

namespace kavrit {

namespace {

const QString kLastSortingOptionsKey = QStringLiteral("TQSortingOptionsLastSortingOptions");

bool isWhitespace(QChar c) { return TQUDBIsWhitespace(c.unicode()); }

// Drops the first from characters and the white space after them: "the  cat" with from = 4 gives
// "cat". If nothing is left, the result is empty.
QString withoutLeadingWhitespace(const QString& s, qsizetype from) {
    while (from < s.size() && isWhitespace(s[from])) ++from;
    return s.mid(from);
}

// The number a text starts with, white space before it skipped; "." is the decimal point.
std::optional<double> leadingNumber(const QString& text) {
    qsizetype at = 0;
    while (at < text.size() && isWhitespace(text[at])) ++at;
    std::string ascii;
    // Copying stops at the first non-ASCII character, which cannot be part of a number that
    // from_chars reads.
    for (qsizetype i = at; i < text.size() && text[i].unicode() < 0x80; ++i) ascii += char(text[i].unicode());
    // from_chars accepts a minus sign but not a plus, so one plus is removed: "+5" reads as 5.
    if (!ascii.empty() && ascii.front() == '+') ascii.erase(0, 1);
    double value = 0;
    // Parses the longest numeric start and does not depend on the locale: "12.5 kg" gives 12.5,
    // "1,5" gives 1 and "1e3" gives 1000.
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // A number too large for a double is an error as well, so such a text sorts among those
    // without a number.
    if (error != std::errc() || end == ascii.data()) return std::nullopt;
    return value;
}

template <class Compare>
void sortLevels(std::vector<TQSortItem>& items, const Compare& less) {
    // Stable, so items that compare equal keep their incoming order. Children are sorted only
    // among themselves and stay with their parent.
    std::stable_sort(items.begin(), items.end(), less);
    for (TQSortItem& item : items) sortLevels(item.children, less);
}

}  // namespace

// ---- options

QStringList TQSortingOptions::defaultIgnoreList() { return EditingTr::tr("the +a ").split(u'+'); }

// Keeps the language part of the system locale: "de_DE" gives "de", and a name without an
// underscore is used whole.
QString TQSortingOptions::defaultLanguageIdentifier() {
    const QString name = QLocale::system().name();
    return name.left(name.indexOf(u'_') < 0 ? name.size() : name.indexOf(u'_'));
}

// The keys, including their spelling, are the stored format and must match those read in
// withDictionary. An unset enclosure gets no key, so reading leaves that option at its default.
Ref<Dictionary> TQSortingOptions::dictionary() const {
    auto d = Dictionary::make();
    d->setObjectForKey(Number::withBool(sortAscending), QStringLiteral("sortAscending"));
    d->setObjectForKey(Number::withInt(sortItemDelimterType), QStringLiteral("sortItemDelimterType"));
    d->setObjectForKey(String::with(customSortItemDelimiter), QStringLiteral("customSortItemDelimiter"));
    d->setObjectForKey(Number::withInt(sortingMethod), QStringLiteral("sortingMethod"));
    d->setObjectForKey(Number::withBool(secondarySortActive), QStringLiteral("secondarySortActive"));
    d->setObjectForKey(String::with(secondarySortPrefix), QStringLiteral("secondarySortPrefix"));
    d->setObjectForKey(Number::withBool(ignoreActive), QStringLiteral("ignoreActive"));
    std::vector<ObjectRef> list;
    for (const QString& entry : ignoreList) list.push_back(String::with(entry));
    d->setObjectForKey(Array::make(std::move(list)), QStringLiteral("ignoreList"));
    if (ignoreEnclosure)
        d->setObjectForKey(Number::withInt(ignoreEnclosure->value()), QStringLiteral("ignoreEnclosure"));
    d->setObjectForKey(Number::withBool(removeIgnoreEnclosure), QStringLiteral("removeIgnoreEnclosure"));
    d->setObjectForKey(String::with(languageIdentifier), QStringLiteral("languageIdentifier"));
    return d;
}

// Starts from default options and overwrites only what the dictionary holds, so settings stored
// without some of the keys still load.
TQSortingOptions TQSortingOptions::withDictionary(const Dictionary& d) {
    TQSortingOptions o;
    const auto number = [&](const char* key) { return d.valueForKey<Number>(QString::fromLatin1(key)); };
    const auto string = [&](const char* key) { return d.valueForKey<String>(QString::fromLatin1(key)); };
    if (const Number* n = number("sortAscending")) o.sortAscending = n->boolValue();
    if (const Number* n = number("sortItemDelimterType")) o.sortItemDelimterType = std::int32_t(n->intValue());
    if (const String* s = string("customSortItemDelimiter")) o.customSortItemDelimiter = s->string();
    if (const Number* n = number("sortingMethod")) o.sortingMethod = std::int32_t(n->intValue());
    if (const Number* n = number("secondarySortActive")) o.secondarySortActive = n->boolValue();
    if (const String* s = string("secondarySortPrefix")) o.secondarySortPrefix = s->string();
    if (const Number* n = number("ignoreActive")) o.ignoreActive = n->boolValue();
    if (const Array* list = d.valueForKey<Array>(QStringLiteral("ignoreList"))) {
        // A stored list replaces the default one rather than adding to it, so a list the user
        // emptied stays empty. Entries that are not strings are skipped.
        o.ignoreList.clear();
        for (const ObjectRef& entry : *list)
            if (const auto* s = objectCast<const String>(entry.get())) o.ignoreList << s->string();
    }
    if (const Number* n = number("ignoreEnclosure"))
        o.ignoreEnclosure = TQIgnoreEnclosureType::ignoreEnclosureTypeWithValue(std::int32_t(n->intValue()));
    if (const Number* n = number("removeIgnoreEnclosure")) o.removeIgnoreEnclosure = n->boolValue();
    if (const String* s = string("languageIdentifier")) o.languageIdentifier = s->string();
    return o;
}

std::optional<TQSortingOptions> TQSortingOptions::lastSortingOptions() {
    const Ref<const Dictionary> stored = UserDefaults::standardUserDefaults().dictionaryForKey(kLastSortingOptionsKey);
    // Nothing stored is reported as no value, which lets the caller tell it apart from stored
    // options that equal the defaults.
    if (!stored) return std::nullopt;
    return withDictionary(*stored);
}

void TQSortingOptions::setLastSortingOptions(const TQSortingOptions& options) {
    UserDefaults::standardUserDefaults().setObjectForKey(options.dictionary(), kLastSortingOptionsKey);
}

// ---- engine

const TQSortingEngine& TQSortingEngine::sharedEngine() {
    static const TQSortingEngine engine;
    return engine;
}

std::vector<TQSortItem> TQSortingEngine::sortItems(std::vector<TQSortItem> items,
                                                   const TQSortingOptions& options) const {
    // Packing and sorting move the items about, so a copy in the incoming order is kept for the
    // trailing texts and the count check.
    const std::vector<TQSortItem> original = items;
    // The prefix must not be empty: every text starts with an empty prefix, and packSortItems
    // would recurse without end.
    const bool packed =
        options.secondarySortActive && options.sortItemDelimterType == 1 && !options.secondarySortPrefix.isEmpty();
    // Packing comes before the ignore steps, because it needs the prefix still at the start of the
    // text. The ignore list then sees the text behind the prefix.
    if (packed) items = packSortItems(std::move(items), options.secondarySortPrefix);
    if (options.ignoreActive) applyIgnoreList(options.ignoreList, items);
    // Compares only the language part, so "he", "he_IL" and "he-IL" all match.
    if (options.languageIdentifier.section(u'_', 0, 0).section(u'-', 0, 0) == u"he") applyProcessItemsHebrew(items);
    if (options.ignoreEnclosure) applyEnclosedIgnore(*options.ignoreEnclosure, items, options.removeIgnoreEnclosure);
    if (options.sortingMethod == 0)
        sortAlphabetically(items, options);
    else
        sortNumerically(items, options);
    // Has to precede the trailing texts, which are assigned by position in the flat list.
    if (packed) items = unpackItems(std::move(items));
    applyOriginalTrailersFromItems(original, items);
    return items;
}

// Hangs each run of prefixed items under the item before it. With prefix "-", the texts B, -y, -x,
// A become B with children y and x, then A; sorted ascending and unpacked that gives A, B, x, y.
std::vector<TQSortItem> TQSortingEngine::packSortItems(std::vector<TQSortItem> items, const QString& prefix) {
    std::vector<TQSortItem> packed;
    for (std::size_t i = 0; i < items.size();) {
        if (!items[i].plainText.startsWith(prefix)) {
            packed.push_back(std::move(items[i++]));
            continue;
        }
        std::vector<TQSortItem> run;
        for (; i < items.size() && items[i].plainText.startsWith(prefix); ++i) {
            TQSortItem member = std::move(items[i]);
            member.plainText.remove(0, prefix.size());
            run.push_back(std::move(member));
        }
        // One prefix has been removed from each member, so "--z" is now "-z" and nests one level
        // deeper. Texts get shorter with each level, which ends the recursion.
        run = packSortItems(std::move(run), prefix);
        // A run at the very start has no item to hang under, so a dummy parent holds it;
        // unpackItems drops the dummy again.
        if (packed.empty())
            packed.push_back({.children = std::move(run), .isDummy = true});
        else
            for (TQSortItem& member : run) packed.back().children.push_back(std::move(member));
    }
    return packed;
}

void TQSortingEngine::applyIgnoreList(const QStringList& list, std::vector<TQSortItem>& items) {
    if (list.isEmpty()) return;
    for (TQSortItem& item : items) {
        for (const QString& entry : list)
            if (!entry.isEmpty() && hasPrefixCaseInsensitive(item.plainText, entry)) {
                item.plainText = withoutLeadingWhitespace(item.plainText, entry.size());
                // Only the first matching entry is removed, so list order matters: with "the " and
                // "a ", the text "the a team" becomes "a team", not "team".
                break;
            }
        applyIgnoreList(list, item.children);
    }
}

QString TQSortingEngine::processStringForHebrew(const QString& string) {
    if (string.size() < 2) return string;
    QString s = string;
    const auto isHebrew = [&](qsizetype i) { return TQUDBGetCharacterWordBreakRole(s[i].unicode()) == 8; };
    // Starts at 1 so that a preceding character always exists. After a removal the index stays
    // put, because the next character has moved into that place.
    for (qsizetype i = 1; i < s.size();) {
        const char16_t c = s[i].unicode();
        // A single quote counts as a mark after a Hebrew letter, a double quote only between two
        // of them, so quotation marks around a whole word remain.
        const bool mark =
            (c == u'\'' && isHebrew(i - 1)) || (c == u'"' && i + 1 < s.size() && isHebrew(i - 1) && isHebrew(i + 1));
        if (mark)
            s.remove(i, 1);
        else
            ++i;
    }
    return s;
}

void TQSortingEngine::applyProcessItemsHebrew(std::vector<TQSortItem>& items) {
    for (TQSortItem& item : items) item.plainText = processStringForHebrew(item.plainText);
}

void TQSortingEngine::applyEnclosedIgnore(const TQIgnoreEnclosureType& enclosure, std::vector<TQSortItem>& items,
                                          bool removeAfter) {
    const QString open = enclosure.opening(), close = enclosure.closing();
    if (open.isEmpty() || close.isEmpty()) return;
    for (TQSortItem& item : items) {
        const qsizetype closeAt = item.plainText.indexOf(close);
        if (item.plainText.startsWith(open) && closeAt >= 0) {
            // The sort key loses the marks and everything between them: with parentheses, "(draft)
            // Report" sorts as "Report".
            item.plainText = withoutLeadingWhitespace(item.plainText, closeAt + close.size());
            if (removeAfter && item.contentText) {
                // Edits a copy, since the unsorted items kept by sortItems refer to the same
                // content object.
                auto content = makeRef<AttributedString>(*item.contentText);
                if (const qsizetype o = content->string().indexOf(open); o >= 0)
                    content->deleteCharactersInRange({std::uint64_t(o), std::uint64_t(open.size())});
                // Searched after the opening mark is gone, so the offset fits the shortened
                // string. Only the marks are deleted here; "(draft) Report" keeps its words as
                // "draft Report".
                if (const qsizetype c = content->string().indexOf(close); c >= 0)
                    content->deleteCharactersInRange({std::uint64_t(c), std::uint64_t(close.size())});
                item.contentText = content;
            }
        }
        applyEnclosedIgnore(enclosure, item.children, removeAfter);
    }
}

void TQSortingEngine::sortAlphabetically(std::vector<TQSortItem>& items, const TQSortingOptions& options) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale(options.languageIdentifier.toUtf8().constData()), status));
    // Without a collator the items keep their incoming order.
    if (U_FAILURE(status) || !collator) return;
    // Secondary strength tells accents apart but not case, so "apple" and "Apple" compare equal
    // and keep their order.
    collator->setStrength(icu::Collator::SECONDARY);
    const auto compare = [&](const TQSortItem& a, const TQSortItem& b) {
        UErrorCode error = U_ZERO_ERROR;
        const auto result = collator->compare(
            reinterpret_cast<const UChar*>(a.plainText.utf16()), std::int32_t(a.plainText.size()),
            reinterpret_cast<const UChar*>(b.plainText.utf16()), std::int32_t(b.plainText.size()), error);
        // Descending tests for greater instead of negating less. Equal items then yield false both
        // ways, as stable_sort requires, and keep their order.
        return options.sortAscending ? result == UCOL_LESS : result == UCOL_GREATER;
    };
    sortLevels(items, compare);
}

void TQSortingEngine::sortNumerically(std::vector<TQSortItem>& items, const TQSortingOptions& options) {
    // -1, 0 or 1 ascending: empty texts first, then texts without a number, then numbers by value.
    const auto order = [](const TQSortItem& a, const TQSortItem& b) {
        // An empty text against a filled one gives 0 - 1 = -1; two empty texts give 0. The same
        // arithmetic below puts a text without a number before one with a number.
        if (a.plainText.isEmpty() || b.plainText.isEmpty())
            return int(!a.plainText.isEmpty()) - int(!b.plainText.isEmpty());
        const std::optional<double> x = leadingNumber(a.plainText), y = leadingNumber(b.plainText);
        if (!x || !y) return int(bool(x)) - int(bool(y));
        return *x < *y ? -1 : (*x > *y ? 1 : 0);
    };
    // Descending reverses the groups too: "10 b", "9 a", "abc", then the empty text. By value, 9
    // comes before 10 when ascending, unlike in an alphabetical sort.
    sortLevels(items, [&](const TQSortItem& a, const TQSortItem& b) {
        return options.sortAscending ? order(a, b) < 0 : order(a, b) > 0;
    });
}

std::vector<TQSortItem> TQSortingEngine::unpackItems(std::vector<TQSortItem> items) {
    std::vector<TQSortItem> flat;
    for (TQSortItem& item : items) {
        // The children are taken out before the item itself is moved into the flat list, where
        // they follow directly after it.
        std::vector<TQSortItem> children = unpackItems(std::move(item.children));
        item.children.clear();
        if (!item.isDummy) flat.push_back(std::move(item));
        for (TQSortItem& child : children) flat.push_back(std::move(child));
    }
    return flat;
}

// For "b, a; c." the trailing texts ", ", "; " and "." stay in place, giving "a, b; c." after
// sorting. Packing and unpacking keep the count only if the incoming items have no children of
// their own; flattening those would add items and end in this exception.
void TQSortingEngine::applyOriginalTrailersFromItems(const std::vector<TQSortItem>& original,
                                                     std::vector<TQSortItem>& sorted) {
    if (original.size() != sorted.size())
        throw Exception(kInternalInconsistencyException,
                        QStringLiteral("applyOriginalDelimitersFromItems:onItems item count mismatch (%1, %2)")
                            .arg(original.size())
                            .arg(sorted.size()));
    for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i].trailingText = original[i].trailingText;
}

}  // namespace kavrit
