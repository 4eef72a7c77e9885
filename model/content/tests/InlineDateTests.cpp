/*
 * Checks how date patterns are converted, applied to a date and compared. Most calls name their
 * locale, so the expected strings don't depend on the settings of the machine. Conversion comes
 * first in the path: a pattern in percent notation is turned into a locale's pattern, and that is
 * what formatting then takes.
 */
#include "model/content/TQInlineDate.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace kavrit {

namespace {

// Passed wherever an English text or pattern is expected, since without it the default locale
// would decide the wording.
const QString kEnglish = QStringLiteral("en_US");

TEST(InlineDate, OldFormatsBecomeTheLocalesPatterns) {
    EXPECT_EQ(TQInlineDate::formatStringForLongDate(kEnglish), QStringLiteral("EEEE, MMMM d, y"));
    struct Case {
        const char* old;
        QString converted;
    };
    // Three old patterns map to the long, short and time patterns. "%Y-%m-%d" has no counterpart
    // and comes back unchanged, as do a pattern in the new notation and an empty one.
    const Case cases[] = {
        {"%A, %B %e, %Y", TQInlineDate::formatStringForLongDate(kEnglish)},
        {"%e.%m.%y", TQInlineDate::formatStringForShortDate(kEnglish)},
        {"%1I:%M %p", TQInlineDate::formatStringForTime(kEnglish)},
        {"%Y-%m-%d", QStringLiteral("%Y-%m-%d")},
        {"d MMM y", QStringLiteral("d MMM y")},
        {"", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TQInlineDate::convertOldDateFormatStringIfNeeded(QString::fromUtf8(c.old), kEnglish), c.converted)
            << c.old;
    // The table takes its expected values from these same functions, so an empty short pattern
    // would go unnoticed there. The missing year letter shows that the time pattern isn't a date
    // pattern.
    EXPECT_FALSE(TQInlineDate::formatStringForShortDate(kEnglish).isEmpty());
    EXPECT_FALSE(TQInlineDate::formatStringForTime(kEnglish).contains(QLatin1Char('y')));
}

TEST(InlineDate, FormatsInTheDatesOwnZone) {
    // Half an hour before midnight in UTC, so that a small shift of zone changes the date.
    const QDateTime day(QDate(2024, 3, 5), QTime(23, 30), Qt::UTC);
    // "%A" alone converts to the full date, not just the weekday.
    const QString fullDate = TQInlineDate::convertOldDateFormatStringIfNeeded(QStringLiteral("%A"), kEnglish);
    EXPECT_EQ(TQInlineDate::stringForDate(day, fullDate, kEnglish), QStringLiteral("Tuesday, March 5, 2024"));
    // An hour east of UTC it is already the next day.
    EXPECT_EQ(TQInlineDate::stringForDate(day.toOffsetFromUtc(3600), fullDate, kEnglish),
              QStringLiteral("Wednesday, March 6, 2024"));
    // Tokyo is nine hours ahead: 23:30 becomes 08:30 on the next day.
    EXPECT_EQ(TQInlineDate::stringForDate(day.toTimeZone(QTimeZone("Asia/Tokyo")), QStringLiteral("HH:mm"), kEnglish),
              QStringLiteral("08:30"));
    // An invalid date gives an empty string.
    EXPECT_EQ(TQInlineDate::stringForDate(QDateTime(), fullDate, kEnglish), QString());
}

TEST(InlineDate, TypesAndTheirNames) {
    struct Case {
        std::int32_t type;
        const char* name;
    };
    for (const Case& c : {Case{0, "none"}, Case{1, "document-creation-date"}, Case{2, "document-opening-date"}}) {
        EXPECT_EQ(TQInlineDate::dateTypeToString(c.type), QString::fromUtf8(c.name));
        EXPECT_EQ(TQInlineDate::stringToDateType(QString::fromUtf8(c.name)), c.type);
    }
    // Both directions fall back to "none": a number outside the three, and a name whose capitals
    // differ, since the match is case-sensitive.
    EXPECT_EQ(TQInlineDate::dateTypeToString(7), QStringLiteral("none"));
    EXPECT_EQ(TQInlineDate::stringToDateType(QStringLiteral("Document-Creation-Date")), 0);
}

TEST(InlineDate, EqualByTypeAndPattern) {
    const auto a = makeRef<TQInlineDate>(TQInlineDateType::DocumentCreationDate, QStringLiteral("y"));
    // The constructor also takes the plain number, and 1 is the creation date.
    EXPECT_TRUE(a->isDeeplyEqual(*makeRef<TQInlineDate>(1, QStringLiteral("y")), false));
    EXPECT_FALSE(a->isDeeplyEqual(*makeRef<TQInlineDate>(2, QStringLiteral("y")), false));
    EXPECT_FALSE(a->isDeeplyEqual(*makeRef<TQInlineDate>(1, QStringLiteral("yy")), false));
    EXPECT_FALSE(a->isEqual(*makeRef<TQInlineDate>(1, QStringLiteral("y")))) << "placed dates go by identity";
    // A field without a pattern shows the full date rather than nothing.
    EXPECT_FALSE(makeRef<TQInlineDate>(1, QString())->getStringForDate(QDateTime::currentDateTime()).isEmpty());
}

}  // namespace

}  // namespace kavrit
