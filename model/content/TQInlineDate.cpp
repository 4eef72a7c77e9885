/*
 * Formats a date field's date through ICU and moves the field between model text and XML. The
 * constructor passes every pattern through the conversion of old formats, so display, comparison,
 * hashing and encoding all work on the converted text. To show a date, the pattern and locale go
 * into an ICU formatter, which then takes the zone chosen for that date. Where ICU yields no
 * formatter or pattern, the helpers answer an empty string instead of raising.
 */
#include "model/content/TQInlineDate.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Hash.h"

#include <QHash>
#include <QLocale>
#include <QTimeZone>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <array>
#include <memory>

namespace kavrit {

namespace {

const QString kTypeAttribute = QStringLiteral("type");
const QString kFormatStringAttribute = QStringLiteral("format-string");

// The index of each text is the number of the type it stands for, so the order must follow
// TQInlineDateType. Entry 0 is also the fallback in both directions.
constexpr std::array<const char*, 3> kDateTypes = {"none", "document-creation-date", "document-opening-date"};

// Both libraries hold UTF-16, so the units are copied without transcoding. The explicit length
// keeps any embedded null character.
icu::UnicodeString unicode(const QString& s) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(s.utf16()), static_cast<std::int32_t>(s.size()));
}

// ICU's buffer need not end in a null, so the length has to go with it.
QString qstring(const icu::UnicodeString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

// QLocale names such as "de_DE" are already in a form ICU reads. The temporary byte array lives
// until the Locale is built from its pointer.
icu::Locale icuLocale(const QString& locale) {
    return icu::Locale((locale.isEmpty() ? QLocale().name() : locale).toUtf8().constData());
}

// The pattern of one of the locale's standard formatters.
QString standardPattern(icu::DateFormat::EStyle dateStyle, icu::DateFormat::EStyle timeStyle, const QString& locale) {
    const std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle, icuLocale(locale)));
    const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(format.get());
    // A null pointer casts to null, so this one test covers both a formatter ICU could not create
    // and one that has no pattern to give.
    if (!simple) return {};
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return qstring(pattern);
}

// The zone a date is shown in: its own, or the system's for local time.
icu::TimeZone* zoneOf(const QDateTime& date) {
    // Each path returns a newly made zone that the caller owns; stringForDate hands it to the
    // formatter.
    if (date.timeSpec() == Qt::LocalTime) return icu::TimeZone::createDefault();
    if (date.timeSpec() == Qt::TimeZone) {
        icu::TimeZone* zone = icu::TimeZone::createTimeZone(unicode(QString::fromUtf8(date.timeZone().id())));
        // ICU answers an unrecognised identifier with its unknown zone, not with null. That zone
        // is dropped, and the date's own offset is used below.
        if (*zone != icu::TimeZone::getUnknown()) return zone;
        delete zone;
    }
    // Reached for UTC, for fixed offsets and for zones ICU does not know. Qt counts the offset in
    // seconds and ICU in milliseconds: two hours east is 7200, passed as 7200000. It is the offset
    // at this very date, so it suits this date only.
    const std::int32_t offset = date.offsetFromUtc();
    return new icu::SimpleTimeZone(offset * 1000,
                                   offset == 0 ? icu::UnicodeString(u"UTC") : icu::UnicodeString(u"GMT"));
}

}  // namespace

// Conversion happens once, in the locale current at that moment: a field read with an old "%A"
// format is later encoded with the ICU pattern that replaced it.
TQInlineDate::TQInlineDate(std::int32_t dateType, const QString& formatString)
    : dateType_(dateType), formatString_(convertOldDateFormatStringIfNeeded(formatString)) {}

QString TQInlineDate::getStringForDate(const QDateTime& date) const {
    // The stored pattern stays empty and the default is looked up on each call, so such a field
    // follows a later change of the application's locale.
    return stringForDate(date, formatString_.isEmpty() ? formatStringForLongDate() : formatString_);
}

QString TQInlineDate::formatStringForLongDate(const QString& locale) {
    return standardPattern(icu::DateFormat::kFull, icu::DateFormat::kNone, locale);
}

QString TQInlineDate::formatStringForShortDate(const QString& locale) {
    return standardPattern(icu::DateFormat::kShort, icu::DateFormat::kNone, locale);
}

QString TQInlineDate::formatStringForTime(const QString& locale) {
    return standardPattern(icu::DateFormat::kNone, icu::DateFormat::kMedium, locale);
}

QString TQInlineDate::stringForDate(const QDateTime& date, const QString& pattern, const QString& locale) {
    if (!date.isValid()) return {};
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(unicode(pattern), icuLocale(locale), status);
    // Leaving here, before zoneOf is called, means no zone has been made that would need deleting.
    if (U_FAILURE(status)) return {};
    // The formatter takes ownership of the zone and deletes it. This must come before formatting:
    // instant 0 under "HH:mm" reads 02:00 for a date two hours east of UTC.
    format.adoptTimeZone(zoneOf(date));
    icu::UnicodeString shown;
    format.format(static_cast<UDate>(date.toMSecsSinceEpoch()), shown);
    return qstring(shown);
}

QString TQInlineDate::convertOldDateFormatStringIfNeeded(const QString& format, const QString& locale) {
    if (!format.contains(QLatin1Char('%'))) return format;
    // The order of the tests decides. "%A, %B %e, %Y" holds both "%A" and "%e" and must become the
    // full date, which testing "%e" first would turn into the short one.
    if (format.contains(QLatin1String("%A"))) return formatStringForLongDate(locale);
    if (format.contains(QLatin1String("%e"))) return formatStringForShortDate(locale);
    if (format.contains(QLatin1String("%1I"))) return formatStringForTime(locale);
    return format;
}

QString TQInlineDate::dateTypeToString(std::int32_t dateType) {
    // The lower bound is tested before the cast to an unsigned index. Type 7 gives "none", just as
    // 0 does.
    const bool known = dateType >= 0 && dateType < static_cast<std::int32_t>(kDateTypes.size());
    return QString::fromLatin1(kDateTypes[known ? static_cast<std::size_t>(dateType) : 0]);
}

// The match is exact, including case. The null string that withTQXMLCoder passes when there are no
// attributes matches nothing and gives 0.
std::int32_t TQInlineDate::stringToDateType(const QString& string) {
    for (std::size_t i = 0; i < kDateTypes.size(); ++i)
        if (string == QLatin1String(kDateTypes[i])) return static_cast<std::int32_t>(i);
    return 0;
}

Ref<AttributedString> TQInlineDate::modelString(const Dictionary& surroundingAttributes) const {
    // A fresh dictionary, so adding the date's key in TQInlineRun leaves the caller's attributes
    // alone.
    const Ref<Dictionary> attributes =
        TQInlineRunAttributesFromSurroundings(surroundingAttributes, TQInlineSurroundings::Untracked);
    return TQInlineRun(TQDateCharacter, 1, *attributes, kInlineDateKey, *this);
}

bool TQInlineDate::isDeeplyEqual(const Object& other, bool) const {
    if (&other == this) return true;
    const auto* d = objectCast<const TQInlineDate>(&other);
    // Qt treats a null and an empty QString as equal, so both forms of "no pattern" compare the
    // same. The ignored flag concerns styles, and neither field holds one.
    return d && d->dateType_ == dateType_ && d->formatString_ == formatString_;
}

std::size_t TQInlineDate::deepHash() const {
    // Built from the two fields isDeeplyEqual compares, so equal dates hash alike; a field added
    // to one must be added to the other.
    return TQHashCombine(static_cast<std::size_t>(dateType_), qHash(formatString_));
}

void TQInlineDate::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.addAttributeStringValue(kTypeAttribute, dateTypeToString(dateType_));
    if (!formatString_.isEmpty()) coder.addAttributeStringValue(kFormatStringAttribute, formatString_);
}

Ref<const TQInlineDate> TQInlineDate::withTQXMLCoder(TQXMLDecoder&, const Ref<const Dictionary>& attributes) {
    // Going through the constructor converts old formats found in documents. Without attributes
    // the result is type 0 with no pattern.
    return makeRef<TQInlineDate>(stringToDateType(attributes ? attributes->stringForKey(kTypeAttribute) : QString()),
                                 attributes ? attributes->stringForKey(kFormatStringAttribute) : QString());
}

Ref<TQXMLObjectBuilding> TQInlineDate::xmlBuilder() { return TQXMLObjectBuilder::forClass<TQInlineDate>(); }

}  // namespace kavrit
