#pragma once
// The four quote strings typographer quotes insert (single and double, opening and closing; a
// string may hold more than one character), and the choice between opening and closing by the
// character before the quote. The view's key conversion turns a typed straight single quote into
// U+F41E and a straight double quote into U+F41F while typographer quotes are on; the editor
// replaces the placeholder by the chosen string.
//
// Stored in the user defaults as a dictionary of the four strings under their names (the
// program's own property-list encoding, in place of an archive); a stored value that is not such
// a dictionary counts as absent. Immutable; any thread.

#include "platform/foundation/Value.h"

#include <QString>

namespace kavrit {

inline constexpr char16_t kTQSingleQuotePlaceholder = 0xF41E;
inline constexpr char16_t kTQDoubleQuotePlaceholder = 0xF41F;

class TQTypographerQuotesOptions final : public Object {
public:
    // Straight quotes: "'" for both single strings, U+0022 for both double strings.
    TQTypographerQuotesOptions();
    TQTypographerQuotesOptions(QString singleOpening, QString singleClosing, QString doubleOpening,
                               QString doubleClosing);
    QString className() const override { return QStringLiteral("TQTypographerQuotesOptions"); }

    const QString& singleOpeningQuotes() const { return singleOpening_; }
    const QString& singleClosingQuotes() const { return singleClosing_; }
    const QString& doubleOpeningQuotes() const { return doubleOpening_; }
    const QString& doubleClosingQuotes() const { return doubleClosing_; }
    // The last UTF-16 unit of the opening string; 0 for an empty one.
    char16_t singleOpeningQuotesCharacter() const;
    char16_t doubleOpeningQuotesCharacter() const;

    // For a placeholder c: the quote string to insert after the previous unit (0 for none), c
    // becoming the straight quote; an empty string, c unchanged, for any other unit. A quote
    // opens at the start, after white space, opening brackets and the like, and after the last
    // unit of either opening string (nested quotes); otherwise it closes.
    QString convertCharacterToBeinsertedAfterCharacter(char16_t& c, char16_t previous) const;

    bool isEqualToTypographerQuotesOptions(const TQTypographerQuotesOptions& other) const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;

    // The stored form: the four strings under "singleOpeningQuotes", "singleClosingQuotes",
    // "doubleOpeningQuotes", "doubleClosingQuotes".
    Ref<Dictionary> propertyList() const;
    // Null unless all four are strings.
    static Ref<const TQTypographerQuotesOptions> withPropertyList(const Object* value);

private:
    QString singleOpening_;
    QString singleClosing_;
    QString doubleOpening_;
    QString doubleClosing_;
};

}  // namespace kavrit
