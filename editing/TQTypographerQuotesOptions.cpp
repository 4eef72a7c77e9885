/*
 * Picks the quote string that replaces a placeholder and converts the four strings to and from a
 * dictionary. The choice looks only at the unit before the quote, using TQUDB's rule plus the last
 * units of the two opening strings. Equality, hash and the stored form all cover the same four
 * strings, so a change to the set of fields has to reach each of them.
 */
#include "editing/TQTypographerQuotesOptions.h"

#include "base/unicode/TQUDB.h"

#include <QHash>

namespace kavrit {

namespace {

// These keys are part of the stored form: after renaming one, dictionaries saved earlier would
// read as absent.
const QString kSingleOpening = QStringLiteral("singleOpeningQuotes");
const QString kSingleClosing = QStringLiteral("singleClosingQuotes");
const QString kDoubleOpening = QStringLiteral("doubleOpeningQuotes");
const QString kDoubleClosing = QStringLiteral("doubleClosingQuotes");

// For a string ending in a surrogate pair this is the low surrogate, which is also what a caller
// stepping through UTF-16 units has as its previous unit.
char16_t lastUnit(const QString& s) { return s.isEmpty() ? 0 : s.back().unicode(); }

}  // namespace

TQTypographerQuotesOptions::TQTypographerQuotesOptions()
    : TQTypographerQuotesOptions(QStringLiteral("'"), QStringLiteral("'"), QStringLiteral("\""), QStringLiteral("\"")) {
}

TQTypographerQuotesOptions::TQTypographerQuotesOptions(QString singleOpening, QString singleClosing,
                                                       QString doubleOpening, QString doubleClosing)
    : singleOpening_(std::move(singleOpening)), singleClosing_(std::move(singleClosing)),
      doubleOpening_(std::move(doubleOpening)), doubleClosing_(std::move(doubleClosing)) {}

char16_t TQTypographerQuotesOptions::singleOpeningQuotesCharacter() const { return lastUnit(singleOpening_); }

char16_t TQTypographerQuotesOptions::doubleOpeningQuotesCharacter() const { return lastUnit(doubleOpening_); }

// With U+201C as the double opening string, a single placeholder after U+201C opens: c becomes a
// straight single quote and singleOpening_ is returned. After a letter such as n, which matches no
// opening string, the choice rests on TQUDB's rule. An empty chosen string is returned like the
// refusal for other units, so only the change in c tells the two apart.
QString TQTypographerQuotesOptions::convertCharacterToBeinsertedAfterCharacter(char16_t& c, char16_t previous) const {
    if (c != kTQSingleQuotePlaceholder && c != kTQDoubleQuotePlaceholder) return {};
    const bool opens = previous == 0 || TQUDBShouldOpenQuoteAfter(previous) ||
                       previous == singleOpeningQuotesCharacter() || previous == doubleOpeningQuotesCharacter();
    if (c == kTQDoubleQuotePlaceholder) {
        c = u'"';
        return opens ? doubleOpening_ : doubleClosing_;
    }
    c = u'\'';
    return opens ? singleOpening_ : singleClosing_;
}

bool TQTypographerQuotesOptions::isEqualToTypographerQuotesOptions(const TQTypographerQuotesOptions& o) const {
    return singleOpening_ == o.singleOpening_ && singleClosing_ == o.singleClosing_ &&
           doubleOpening_ == o.doubleOpening_ && doubleClosing_ == o.doubleClosing_;
}

bool TQTypographerQuotesOptions::isEqual(const Object& other) const {
    const auto* o = dynamic_cast<const TQTypographerQuotesOptions*>(&other);
    return o && isEqualToTypographerQuotesOptions(*o);
}

// The fixed seed and the same four strings as in the comparison keep equal objects at equal
// hashes, as hashed containers require.
std::size_t TQTypographerQuotesOptions::hash() const {
    return qHashMulti(0, singleOpening_, singleClosing_, doubleOpening_, doubleClosing_);
}

Ref<Dictionary> TQTypographerQuotesOptions::propertyList() const {
    auto d = Dictionary::make();
    d->setObjectForKey(String::with(singleOpening_), kSingleOpening);
    d->setObjectForKey(String::with(singleClosing_), kSingleClosing);
    d->setObjectForKey(String::with(doubleOpening_), kDoubleOpening);
    d->setObjectForKey(String::with(doubleClosing_), kDoubleClosing);
    return d;
}

Ref<const TQTypographerQuotesOptions> TQTypographerQuotesOptions::withPropertyList(const Object* value) {
    // A null value fails this cast as well, so a missing default needs no check by the caller.
    const auto* d = dynamic_cast<const Dictionary*>(value);
    if (!d) return nullptr;
    const auto* so = d->valueForKey<String>(kSingleOpening);
    const auto* sc = d->valueForKey<String>(kSingleClosing);
    const auto* dopen = d->valueForKey<String>(kDoubleOpening);
    const auto* dc = d->valueForKey<String>(kDoubleClosing);
    // One missing string rejects the whole dictionary, so stored quotes are not mixed with default
    // ones. Empty strings are present and pass.
    if (!so || !sc || !dopen || !dc) return nullptr;
    return makeRef<TQTypographerQuotesOptions>(so->string(), sc->string(), dopen->string(), dc->string());
}

}  // namespace kavrit
