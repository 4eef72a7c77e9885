/*
 * Checks how lengths in points are turned into text and parsed back, in the user's unit or in one
 * fixed by the formatter, and how a value is stepped along a unit's grid. The results depend on
 * process-wide state: the stored unit, the cached copy of it and Qt's default locale. The fixture
 * therefore sets private defaults, the C locale and points before each test, and tests change the
 * unit through makeDefault(), which also refreshes the cache.
 */
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQMeasureUnitFormatter.h"
#include "model/vocabulary/tests/EnumTestsSupport.h"

#include "base/tests/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <variant>

namespace kavrit {

using namespace enumtests;

namespace {

class MeasureUnit : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because useUnit() stores the unit in the defaults.
        privateDefaults();
        // Fixes the full stop as decimal separator, whatever the machine's own settings are.
        QLocale::setDefault(QLocale::c());
        useUnit(TQMeasureUnit::kPoints);
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // The lookup result is used unchecked, so pass only units that have an entry.
    static void useUnit(std::int32_t unit) { TQMeasureUnit::measureUnitWithValue(unit)->makeDefault(); }

    // The point value parsed, or the error text.
    static std::variant<double, QString> parse(const TQMeasureUnitFormatter& f, const QString& text) {
        ObjectRef object;
        // A marker text: a successful parse has to clear it, which the check after the call
        // confirms.
        QString error = QStringLiteral("untouched");
        if (!f.getObjectValue(&object, text, &error)) return error;
        EXPECT_TRUE(error.isEmpty());
        const auto* number = objectCast<const Number>(object.get());
        EXPECT_NE(number, nullptr);
        // The -1 only keeps the function going after the failure recorded above.
        return number ? number->doubleValue() : -1.0;
    }
    static double points(const std::variant<double, QString>& v) {
        // The text is fetched only when the check fails, because the streamed part is not
        // evaluated otherwise. With a double inside, std::get for the string would throw.
        EXPECT_TRUE(std::holds_alternative<double>(v)) << std::get<QString>(v).toStdString();
        return std::holds_alternative<double>(v) ? std::get<double>(v) : -1;
    }
};

}  // namespace

TEST_F(MeasureUnit, FormatsInTheUsersUnit) {
    TQMeasureUnitFormatter f;
    const Ref<const Number> inch = Number::withDouble(72);
    // 72 points make one inch; the user's unit is still points here, so the number is unchanged.
    EXPECT_EQ(f.stringForObjectValue(inch.get()), QStringLiteral("72 pt"));
    useUnit(TQMeasureUnit::kInches);
    EXPECT_EQ(f.stringForObjectValue(inch.get()), QStringLiteral("1 in"));
    // A TQFloat is accepted as well as a Number.
    EXPECT_EQ(f.stringForObjectValue(TQFloat::floatWithNumber(144).get()), QStringLiteral("2 in"));
    f.setDontTrimZeros(true);
    // Without trimming the default of three decimal places shows in full.
    EXPECT_EQ(f.stringForObjectValue(inch.get()), QStringLiteral("1.000 in"));
    f.setShowsUnit(false);
    EXPECT_EQ(f.stringForPointValue(36), QStringLiteral("0.500"));

    useUnit(TQMeasureUnit::kCentimeters);
    EXPECT_EQ(TQMeasureUnitFormatter().stringForPointValue(28.346456), QStringLiteral("1 cm"));
    EXPECT_EQ(TQMeasureUnitFormatter().stringForPointValue(14.173228), QStringLiteral("0.5 cm"));
    // A single-unit formatter ignores the user's unit.
    EXPECT_EQ(TQMeasureUnitFormatter({.usesSingleUnit = true, .precision = 1}).stringForPointValue(10.26),
              QStringLiteral("10.3 pt"));
}

TEST_F(MeasureUnit, PrecisionZeroKeepsTheZerosOfWholeNumbers) {
    const TQMeasureUnitFormatter f({.usesSingleUnit = true, .precision = 0});
    EXPECT_EQ(f.stringForPointValue(100), QStringLiteral("100 pt"));
    EXPECT_EQ(f.stringForPointValue(0), QStringLiteral("0 pt"));
    // 7200 / 72 = 100 inches. With no decimal places the trailing zeros belong to the number
    // itself, and trimming them would leave "1".
    EXPECT_EQ(TQMeasureUnitFormatter(
                  {.measureUnit = TQMeasureUnit::kInches, .usesSingleUnit = true, .showsUnit = false, .precision = 0})
                  .stringForPointValue(7200),
              QStringLiteral("100"));
    // With two places there are zeros to trim, but trimming must stop at the decimal point and
    // leave 100.
    EXPECT_EQ(
        TQMeasureUnitFormatter({.usesSingleUnit = true, .showsUnit = false, .precision = 2}).stringForPointValue(100),
        QStringLiteral("100"));
}

TEST_F(MeasureUnit, FormatsNothingForOtherObjectsAndUnknownUnits) {
    TQMeasureUnitFormatter f;
    // A string is not formatted even when it reads as a number.
    EXPECT_TRUE(f.stringForObjectValue(String::with(QStringLiteral("12")).get()).isNull());
    EXPECT_TRUE(f.stringForObjectValue(nullptr).isNull());
    // 7 has no unit, and the result is a null string instead of a bare number.
    EXPECT_TRUE(TQMeasureUnitFormatter({.measureUnit = 7, .usesSingleUnit = true}).stringForPointValue(12).isNull());
}

TEST_F(MeasureUnit, ParsesNumbersAndSuffixes) {
    TQMeasureUnitFormatter f;
    useUnit(TQMeasureUnit::kCentimeters);
    struct Case {
        const char* text;
        double points;
    };
    // A suffix wins over the user's unit, in upper or lower case: "2 in" is 2 * 72 = 144 although
    // centimetres are set. The bare "2" takes centimetres, 2 * 28.346456. The centimetre results
    // are expected in single precision, so the products are cast to float before the exact
    // comparison.
    for (const Case& c : {
             Case{"2 in", 144},
             Case{"2IN", 144},
             Case{"1.5 cm", static_cast<float>(1.5 * 28.346456)},
             Case{"  10 pt", 10},
             Case{"3 then inches", 216},  // the suffix may stand anywhere after the number
             Case{"2", static_cast<float>(56.692912)},
             Case{"+.5e1 pt", 5},
         })
        EXPECT_EQ(points(parse(f, QString::fromUtf8(c.text))), c.points) << c.text;

    // Without showsUnit suffixes are not looked at.
    TQMeasureUnitFormatter bare({.measureUnit = TQMeasureUnit::kInches, .usesSingleUnit = true, .showsUnit = false});
    // The "pt" is ignored and the number counts as inches: 2 * 72 = 144, where reading the suffix
    // would give 2.
    EXPECT_EQ(points(parse(bare, QStringLiteral("2 pt"))), 144);
    // A unit value that is no unit counts as points.
    EXPECT_EQ(points(parse(TQMeasureUnitFormatter({.measureUnit = 9, .usesSingleUnit = true, .showsUnit = false}),
                           QStringLiteral("2"))),
              2);
}

TEST_F(MeasureUnit, ParsingFailuresLeaveTheObject) {
    TQMeasureUnitFormatter f;
    ObjectRef object = Number::withInt(5);
    QString error;
    EXPECT_FALSE(f.getObjectValue(&object, QStringLiteral("-3 pt"), &error));
    EXPECT_EQ(error, QStringLiteral("Negative Values are not allowed"));
    EXPECT_FALSE(f.getObjectValue(&object, QStringLiteral("pt"), &error));
    EXPECT_EQ(error, QStringLiteral("Couldn't convert to tqfloat_t"));
    // Texts that hold no complete number from the start: a lone point or sign, an exponent without
    // digits, and a space between point and digit.
    for (const char* text : {"", ".", "-", "e5", " . 5"}) {
        EXPECT_FALSE(f.getObjectValue(&object, QString::fromLatin1(text), &error)) << text;
        EXPECT_EQ(error, QStringLiteral("Couldn't convert to tqfloat_t")) << text;
    }
    // None of the failed calls replaced the object, so a caller keeps its old value.
    EXPECT_EQ(objectCast<const Number>(object.get())->intValue(), 5);

    const TQMeasureUnitFormatter negative({.usesSingleUnit = true, .canBeNegative = true});
    EXPECT_EQ(points(parse(negative, QStringLiteral("-3"))), -3);
}

TEST_F(MeasureUnit, FollowsTheUsersLocale) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const TQMeasureUnitFormatter f({.measureUnit = TQMeasureUnit::kInches, .usesSingleUnit = true});
    EXPECT_EQ(f.stringForPointValue(36), QStringLiteral("0,5 in"));
    EXPECT_EQ(f.stringForPointValue(72 * 1234.5), QStringLiteral("1234,5 in"));  // never grouped
    // 1.5 * 72 = 108, with the comma read as the decimal separator.
    EXPECT_EQ(points(parse(f, QStringLiteral("1,5 in"))), 108);
    EXPECT_EQ(points(parse(f, QStringLiteral("1.5 in"))), 72);  // the full stop ends the number
}

TEST_F(MeasureUnit, DefaultUnit) {
    const void* posted = nullptr;
    ObserverToken token;
    token.observe(tqmeasureUnitsChanged, nullptr, [&](const Notification& n) { posted = n.object; });
    const TQMeasureUnit* inches = TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kInches);
    inches->makeDefault();
    // The notification's object is the new unit itself.
    EXPECT_EQ(posted, inches);
    // This read also fills the cache, which the last check of the test depends on.
    EXPECT_EQ(TQMeasureUnit::defaultMeasureUnit(), inches);
    EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey(tqdefaultUnits), 2);
    EXPECT_EQ(inches->tqxmlValue(), QStringLiteral("inches"));
    EXPECT_EQ(inches->suffix(), QStringLiteral("in"));

    // The unit is cached: a value stored behind the class's back is not seen until makeDefault.
    UserDefaults::standardUserDefaults().setIntegerForKey(TQMeasureUnit::kPoints, tqdefaultUnits);
    EXPECT_EQ(TQMeasureUnit::defaultMeasureUnit(), inches);
}

TEST_F(MeasureUnit, StoredUnitWithoutAnEntry) {
    LogCapture log;
    UserDefaults::standardUserDefaults().setIntegerForKey(5, tqdefaultUnits);  // the cache was dropped in SetUp
    EXPECT_EQ(TQMeasureUnit::defaultMeasureUnit(), nullptr);
    // Checked before the calls below, which look for the unit again and might log more.
    EXPECT_EQ(log.messages(), QStringList(QStringLiteral("TQEnum:lookupInstance:Can't find instance")));
    EXPECT_TRUE(TQMeasureUnitFormatter().stringForPointValue(12).isNull());
    // With no unit found, a step is one point: 10 + 1 = 11.
    EXPECT_EQ(TQMeasureUnit::incrementPointValue(10, 1, false), 11);
}

TEST_F(MeasureUnit, SteppingSnapsOntoTheGrid) {
    struct Case {
        double value;
        std::int64_t count;
        bool snap;
        double expected;
    };
    // Off the grid, the first step only reaches the next line in the direction of travel and the
    // rest are full steps: 10.3 by 3 goes to 11, 12, 13, and 10.7 by -1 to 10. Without snapping
    // the offset stays, so 10.3 by 2 is 12.3.
    for (const Case& c : {
             Case{10.7, 1, true, 11}, Case{10.3, 1, true, 11}, Case{10.3, -1, true, 10}, Case{10.7, -1, true, 10},
             Case{11, 1, true, 12}, Case{11, -2, true, 9}, Case{10.3, 3, true, 13}, Case{10.3, 2, false, 12.3},
             Case{11.004, 1, true, 12.004},  // within a hundredth counts as on the grid
         })
        EXPECT_DOUBLE_EQ(TQMeasureUnit::incrementPointValue(c.value, c.count, c.snap), c.expected)
            << c.value << " by " << c.count << (c.snap ? " snapped" : "");

    useUnit(TQMeasureUnit::kCentimeters);
    // The centimetre grid has lines every 0.1 cm, or 2.8346456 points. 10 points are about 0.353
    // cm, so a snapped step goes up to 0.4 cm or down to 0.3 cm, while an unsnapped one adds
    // 2.8346456.
    EXPECT_DOUBLE_EQ(TQMeasureUnit::incrementPointValue(10, 1, true), 11.3385824);
    EXPECT_DOUBLE_EQ(TQMeasureUnit::incrementPointValue(10, -1, true), 8.5039368);
    EXPECT_DOUBLE_EQ(TQMeasureUnit::incrementPointValue(10, 1, false), 12.8346456);
    useUnit(TQMeasureUnit::kInches);
    // In inches a step is still one point, not a fraction of an inch in tenths.
    EXPECT_DOUBLE_EQ(TQMeasureUnit::incrementPointValue(10.5, 1, false), 11.5);
}

}  // namespace kavrit
