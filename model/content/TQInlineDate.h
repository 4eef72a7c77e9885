#pragma once
// Date fields: one TQDateCharacter (U+F6FC) carrying a TQInlineDate under kInlineDateKey, which
// names which date of the document it shows and the date pattern to show it in. Shaping formats
// the document's creation or opening date through getStringForDate. Patterns are those of ICU's
// date formatter; the printf-style formats of older versions are turned into the locale's
// standard patterns when a date is made.
//
// Locales are ICU locale identifiers ("en_US"); an empty one is the application's locale.

#include "model/content/TQInlineElement.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace kavrit {

class TQTypedStreamUnarchiver;

// Which date a field shows; archived by its XML value.
enum class TQInlineDateType : std::int32_t {
    None = 0,                  // "none"; shaping shows "???"
    DocumentCreationDate = 1,  // "document-creation-date"
    DocumentOpeningDate = 2,   // "document-opening-date"
};

class TQInlineDate final : public TQInlineElement, public TQXMLCoding {
public:
    // The format is converted from an old one when needed (in the application's locale).
    TQInlineDate(std::int32_t dateType, const QString& formatString);
    TQInlineDate(TQInlineDateType dateType, const QString& formatString)
        : TQInlineDate(static_cast<std::int32_t>(dateType), formatString) {}

    std::int32_t dateType() const { return dateType_; }
    const QString& formatString() const { return formatString_; }
    // The date in the field's pattern, in the application's locale; a field without a pattern
    // shows the locale's full date.
    QString getStringForDate(const QDateTime& date) const;

    // The locale's patterns: full date without time, short date without time, medium time without
    // date.
    static QString formatStringForLongDate(const QString& locale = {});
    static QString formatStringForShortDate(const QString& locale = {});
    static QString formatStringForTime(const QString& locale = {});
    // The date in the pattern and locale, in the date's own time zone (local time in the system's
    // zone); the empty text for a pattern the formatter refuses.
    static QString stringForDate(const QDateTime& date, const QString& pattern, const QString& locale = {});
    // A pattern without "%" as it is; with "%": the full-date pattern when it holds "%A", else the
    // short-date pattern when it holds "%e", else the time pattern when it holds "%1I", else as it is.
    static QString convertOldDateFormatStringIfNeeded(const QString& format, const QString& locale = {});

    // The XML value of a type ("none" for any other value), and back (0 for any other text).
    static QString dateTypeToString(std::int32_t dateType);
    static std::int32_t stringToDateType(const QString& string);

    // One U+F6FC: the surrounding attributes less inlines, tracked changes and annotations.
    Ref<AttributedString> modelString(const Dictionary& surroundingAttributes) const override;
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;

    // Attributes "type" and "format-string" (the latter only when there is a pattern).
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<const TQInlineDate> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // Legacy archives: the type ("i") and the format (an object); a missing format is none.
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);

private:
    std::int32_t dateType_;
    QString formatString_;
};

}  // namespace kavrit
