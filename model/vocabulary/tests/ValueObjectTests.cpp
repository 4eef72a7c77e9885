/*
 * Pins down how the small value objects compare, hash, describe themselves and travel through XML.
 * For XML a value is written under the tag "v" by a new encoder and compared byte for byte, so a
 * change in attribute order, quoting or number format shows up; reading feeds short literal
 * elements to the type's own builder, with missing and odd attributes among them. Two further
 * tests cover text shown in the user's measure unit, which depends on a stored default, and a log
 * message, which has to be captured.
 */
#include "model/vocabulary/TQAbsorelativeFloat.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQFormatElement.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQOptional.h"

#include "base/tests/LogCapture.h"
#include "model/vocabulary/tests/EnumTestsSupport.h"
#include "model/vocabulary/tests/ValueObjectTestSupport.h"

#include "base/xml/TQXMLNSStringBuilder.h"
#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

namespace kavrit {

namespace {

// Unequal to itself, so it shows whether isEqual() compares the numbers or takes a shortcut when
// both sides are the same object.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

QByteArray write(const TQXMLCoding& value, const QString& tag = QStringLiteral("v")) {
    // A new encoder for each call, so the result holds this value and nothing written before.
    testxml::BufferEncoder encoder;
    return encoder.encode(value, tag);
}
template <class T>
QByteArray write(const Ref<T>& value) {
    // Lets the tests pass a factory's result directly. The reference must not be null, and the
    // cast compiles just for types that derive from TQXMLCoding.
    return write(static_cast<const TQXMLCoding&>(*value));
}

}  // namespace

// ---- TQFloat ----------------------------------------------------------------------------------

TEST(ValueObjectFloat, SharedZeroAndEquality) {
    // Comparing references compares identity: zero() hands out one shared object, while
    // floatWithNumber(0) below makes another that is equal to it in value.
    EXPECT_EQ(TQFloat::zero(), TQFloat::zero());
    const auto zero = TQFloat::floatWithNumber(0);
    EXPECT_NE(zero, TQFloat::zero());
    EXPECT_TRUE(zero->isEqual(*TQFloat::zero()));
    // 0.0 and -0.0 are equal but differ in their bits, so a hash taken over the raw bits would
    // give equal objects different hashes.
    EXPECT_EQ(zero->hash(), TQFloat::floatWithNumber(-0.0)->hash());
    EXPECT_TRUE(zero->isEqual(*TQFloat::floatWithNumber(-0.0)));

    // The same number in another class is not equal.
    EXPECT_FALSE(TQFloat::floatWithNumber(2)->isEqual(*Number::withDouble(2)));
    EXPECT_FALSE(TQFloat::floatWithNumber(2)->isEqual(*TQFloat::floatWithNumber(2.5)));
    const auto nan = TQFloat::floatWithNumber(kNaN);
    EXPECT_FALSE(nan->isEqual(*nan));
    EXPECT_TRUE(TQFloat::floatWithNumber(3)->isDeeplyEqual(*TQFloat::floatWithNumber(3), true));

    const auto f = TQFloat::floatWithNumber(1.25);
    // 1.25 is exact in single precision too, so every accessor can be compared without a
    // tolerance.
    EXPECT_EQ(f->number(), 1.25);
    EXPECT_EQ(f->floatValue(), 1.25);
    EXPECT_EQ(f->tqfloatValue(), 1.25);
    // Just the end is compared, which leaves the front of the description free to vary.
    EXPECT_TRUE(f->description().endsWith(QStringLiteral(", value: 1.250")));
}

TEST(ValueObjectFloat, XMLRoundTripIsSinglePrecision) {
    // Writing keeps the full double, shown with 17 significant digits. Precision is lost on
    // reading, which goes through a float: 0.1 comes back as about 0.1000000015, hence the
    // comparison with 0.1f.
    const QByteArray xml = write(TQFloat::floatWithNumber(0.1));
    EXPECT_EQ(xml, QByteArray("<v value='0.10000000000000001'/>"));
    EXPECT_EQ(TQFloat::xmlBuilder(), TQFloat::xmlBuilder());
    const auto read = testxml::readAs<TQFloat>(TQFloat::xmlBuilder(), xml);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->number(), static_cast<double>(0.1f));

    // A missing or unreadable number still builds an object, with the value 0.
    for (const char* bare : {"<v/>", "<v value='x'/>"}) {
        const auto zero = testxml::readAs<TQFloat>(TQFloat::xmlBuilder(), bare);
        ASSERT_TRUE(zero) << bare;
        EXPECT_EQ(zero->number(), 0.0) << bare;
    }
}

TEST(ValueObjectFloat, ShownInTheUserUnit) {
    // Removes a unit that may be stored already, so the result depends on makeDefault() alone.
    enumtests::privateDefaults().removeObjectForKey(tqdefaultUnits);
    TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kInches)->makeDefault();
    // The number is in points and 72 points make an inch, so 72 is shown as 1, without decimals.
    EXPECT_EQ(TQFloat::floatWithNumber(72)->stringValueWithMesureUnits(),
              QStringLiteral("1 ") + TQMeasureUnit::suffixForValue(TQMeasureUnit::kInches));
    TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kPoints)->makeDefault();
    EXPECT_EQ(TQFloat::floatWithNumber(0.1)->stringValueWithMesureUnits(),
              QStringLiteral("0.1 ") + TQMeasureUnit::suffixForValue(TQMeasureUnit::kPoints));
}

// ---- TQAbsorelativeFloat ----------------------------------------------------------------------

TEST(ValueObjectAbsorelativeFloat, EncodedValueAndEquality) {
    const auto relative = TQAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(80, false);
    // The sign carries the kind: 80 relative is encoded as -80, 12 absolute as 12.
    EXPECT_EQ(relative->encodedFloatValue(), -80);
    EXPECT_EQ(TQAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(12, true)->encodedFloatValue(), 12);

    EXPECT_TRUE(relative->isEqual(*TQAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(80, false)));
    // The same number with the other kind is not equal, so the flag takes part in the comparison.
    EXPECT_FALSE(relative->isEqual(*TQAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(80, true)));
    EXPECT_FALSE(relative->isEqual(*TQFloat::floatWithNumber(80)));
    const auto nan = TQAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(kNaN, true);
    EXPECT_FALSE(nan->isEqual(*nan));
    EXPECT_TRUE(relative->description().endsWith(QStringLiteral(", value: 80.000 - Relative")));
}

TEST(ValueObjectAbsorelativeFloat, XML) {
    // XML stores the kind as a word and the value without the sign that encodedFloatValue() gives
    // it.
    EXPECT_EQ(write(TQAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(80, false)),
              QByteArray("<v type='relative' value='80'/>"));
    // The exact word "relative" makes a relative value; a missing type or one in another case,
    // such as "Relative", reads as absolute. Values pass through a float, hence 0.1f.
    struct Case {
        const char* xml;
        double value;
        bool isAbsolute;
    } cases[] = {
        {"<v type='relative' value='80'/>", 80, false},
        {"<v type='absolute' value='0.1'/>", 0.1f, true},
        {"<v value='5'/>", 5, true},
        {"<v type='Relative' value='5'/>", 5, true},
        {"<v/>", 0, true},
    };
    for (const auto& c : cases) {
        const auto read = testxml::readAs<TQAbsorelativeFloat>(TQAbsorelativeFloat::xmlBuilder(), c.xml);
        ASSERT_TRUE(read) << c.xml;
        EXPECT_EQ(read->value(), c.value) << c.xml;
        EXPECT_EQ(read->isAbsolute(), c.isAbsolute) << c.xml;
    }
}

// ---- TQLineSpacing ----------------------------------------------------------------------------

TEST(ValueObjectLineSpacing, ValuesAndDescriptions) {
    const auto single = TQLineSpacing::defaultLineSpacing();
    // Unlike TQFloat::zero(), the default is a new object on each call.
    EXPECT_NE(single, TQLineSpacing::defaultLineSpacing());
    // Starts from values that the default spacing does not have, so the checks below fail unless
    // methodNumber() sets both.
    std::int32_t method = -1;
    double number = -1;
    single->methodNumber(&method, &number);
    EXPECT_EQ(method, 0);
    EXPECT_EQ(number, 1.0);
    EXPECT_TRUE(single->isEqual(*makeRef<TQLineSpacing>(0, 1.0)));
    EXPECT_FALSE(single->isEqual(*makeRef<TQLineSpacing>(1, 1.0)));
    EXPECT_FALSE(single->isEqual(*makeRef<TQLineSpacing>(0, 1.5)));

    // Method 0 counts lines, while 1 and an odd number such as 7 count points. One decimal is
    // shown, and the exact tie 3.25 goes to the even digit, giving 3.2.
    EXPECT_EQ(makeRef<TQLineSpacing>(0, 1.5)->stringDescription(), QStringLiteral("1.5 lines"));
    EXPECT_EQ(makeRef<TQLineSpacing>(1, 12)->stringDescription(), QStringLiteral("12.0 points"));
    EXPECT_EQ(makeRef<TQLineSpacing>(7, 3.25)->stringDescription(), QStringLiteral("3.2 points"));
}

TEST(ValueObjectLineSpacing, XML) {
    EXPECT_EQ(write(makeRef<TQLineSpacing>(0, 1.5)), QByteArray("<v type='auto' value='1.5'/>"));
    // Method 3 is written as "fixed", which reads back as 1, so a round trip does not keep such a
    // number.
    EXPECT_EQ(write(makeRef<TQLineSpacing>(3, 14)), QByteArray("<v type='fixed' value='14'/>"));
    // The exact word "fixed" gives method 1; "FIXED" and a missing type give 0. Without a value
    // the number is 0, not the 1.0 of the default spacing.
    struct Case {
        const char* xml;
        std::int32_t method;
        double number;
    } cases[] = {
        {"<v type='fixed' value='14'/>", 1, 14},
        {"<v type='FIXED' value='14'/>", 0, 14},
        {"<v type='auto' value='1.1'/>", 0, 1.1f},
        {"<v/>", 0, 0},
    };
    for (const auto& c : cases) {
        const auto read = testxml::readAs<TQLineSpacing>(TQLineSpacing::xmlBuilder(), c.xml);
        ASSERT_TRUE(read) << c.xml;
        EXPECT_EQ(read->method(), c.method) << c.xml;
        EXPECT_EQ(read->number(), c.number) << c.xml;
    }
}

// ---- TQOptional -------------------------------------------------------------------------------

TEST(ValueObjectOptional, EqualityLooksInside) {
    const auto none = TQOptional::optionalWithObjectOrNil(nullptr);
    EXPECT_FALSE(none->object());
    EXPECT_TRUE(none->isEqual(*TQOptional::optionalWithObjectOrNil(nullptr)));

    const auto a = TQOptional::optionalWithObjectOrNil(TQFloat::floatWithNumber(3));
    // The two contents are separate objects, so this holds only if equality asks the contents.
    EXPECT_TRUE(a->isEqual(*TQOptional::optionalWithObjectOrNil(TQFloat::floatWithNumber(3))));
    // Checked in both directions, because either side may be the one without an object to compare.
    EXPECT_FALSE(a->isEqual(*none));
    EXPECT_FALSE(none->isEqual(*a));
    EXPECT_FALSE(a->isEqual(*TQOptional::optionalWithObjectOrNil(TQFloat::floatWithNumber(4))));
    // An optional is not equal to the bare object it holds.
    EXPECT_FALSE(a->isEqual(*TQFloat::floatWithNumber(3)));
    EXPECT_EQ(a->hash(), TQOptional::optionalWithObjectOrNil(TQFloat::floatWithNumber(3))->hash());

    // Collections inside are compared member by member.
    auto list = [](double x) {
        // Builds the dictionary, the array and the number anew on each call, so two results share
        // no object and can match just by content.
        return TQOptional::optionalWithObjectOrNil(
            makeRef<Dictionary>(Dictionary{{QStringLiteral("k"), makeRef<Array>(Array{TQFloat::floatWithNumber(x)})}}));
    };
    EXPECT_TRUE(list(1)->isDeeplyEqual(*list(1), true));
    EXPECT_FALSE(list(1)->isDeeplyEqual(*list(2), false));
}

TEST(ValueObjectOptional, HashFollowsTheContent) {
    // Equal optionals hash alike; optionals of different texts or collections do not share one
    // hash, so pools of dictionaries holding optionals stay spread.
    auto optional = [](ObjectRef object) { return TQOptional::optionalWithObjectOrNil(std::move(object)); };
    auto nested = [](ObjectRef value) {
        return makeRef<Dictionary>(Dictionary{{QStringLiteral("k"), makeRef<Array>(Array{std::move(value)})}});
    };
    // The last pair holds an integer 2 and a double 2.0. They are equal inside a collection, so a
    // hash that took in the kind of number would break the rule that equal objects hash alike.
    const struct {
        const char* what;
        Ref<const TQOptional> x, y;
    } equal[] = {
        {"nothing", optional(nullptr), optional(nullptr)},
        {"texts", optional(box("Heading")), optional(box("Heading"))},
        {"collections of numbers of two kinds", optional(nested(boxInt(2))), optional(nested(boxDouble(2)))},
    };
    for (const auto& c : equal) {
        EXPECT_TRUE(c.x->isEqual(*c.y)) << c.what;
        EXPECT_EQ(c.x->hash(), c.y->hash()) << c.what;
    }
    std::unordered_set<std::size_t> hashes;
    for (int i = 0; i < 100; ++i) {
        hashes.insert(optional(box(QStringLiteral("style %1").arg(i)))->hash());
        hashes.insert(optional(nested(boxInt(i)))->hash());
    }
    hashes.insert(optional(nullptr)->hash());
    // There are 201 values: 100 texts, 100 collections and the empty optional. At least 196
    // distinct hashes are required, which leaves room for five chance collisions.
    EXPECT_GT(hashes.size(), 195u);
}

TEST(ValueObjectOptional, XML) {
    const auto builder = TQOptional::xmlBuilderWithObjectBuilder(TQFloat::xmlBuilder());
    const QByteArray empty = write(TQOptional::optionalWithObjectOrNil(nullptr));
    EXPECT_EQ(empty, QByteArray("<v/>"));
    // An empty element builds an optional without an object, which is not the same as building
    // nothing.
    const auto readEmpty = testxml::readAs<TQOptional>(builder, empty);
    ASSERT_TRUE(readEmpty);
    EXPECT_FALSE(readEmpty->object());
    EXPECT_TRUE(readEmpty->isEqual(*TQOptional::optionalWithObjectOrNil(nullptr)));

    const QByteArray full = write(TQOptional::optionalWithObjectOrNil(TQFloat::floatWithNumber(2.5)));
    // The content sits in a child named "object", which carries the content's own attributes.
    EXPECT_EQ(full, QByteArray("<v><object value='2.5'/></v>"));
    const auto readFull = testxml::readAs<TQOptional>(builder, full);
    ASSERT_TRUE(readFull);
    EXPECT_TRUE(readFull->isEqual(*TQOptional::optionalWithObjectOrNil(TQFloat::floatWithNumber(2.5))));

    const auto strings = TQOptional::xmlBuilderWithObjectBuilder(TQXMLNSStringBuilder::builder());
    // A child with another name is passed over: "x" is ignored and "text" becomes the content.
    const auto readString = testxml::readAs<TQOptional>(strings, "<v><other>x</other><object>text</object></v>");
    ASSERT_TRUE(readString);
    EXPECT_TRUE(TQObjectsOrNilsEqual(readString->object(), box("text")));
}

TEST(ValueObjectOptional, PlainBuilderIsRefused) {
    try {
        // An optional's builder has to be told how to build the content, so the plain form raises.
        // ADD_FAILURE() is reached just when it did not, and an exception of another type leaves
        // the test and fails it as well.
        TQOptional::xmlBuilder();
        ADD_FAILURE() << "nothing raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), kInternalInconsistencyException);
        EXPECT_EQ(e.reason(), QStringLiteral("+[TQOptional xmlBuilder] should not be called"));
    }
}

// ---- TQFormatElement --------------------------------------------------------------------------

TEST(ValueObjectFormatElement, BaseTitleIsLoggedPlaceholder) {
    struct Titled : TQFormatElement {
        QString menuTitle() const override { return QStringLiteral("Chapter"); }
    };
    // Created before the first call, so that it catches whatever either title logs.
    LogCapture log;
    EXPECT_EQ(Titled().menuTitle(), QStringLiteral("Chapter"));
    // Overriding the title is enough to keep the log quiet; the base class below returns its
    // placeholder and logs one message.
    EXPECT_TRUE(log.messages().isEmpty());
    EXPECT_EQ(TQFormatElement().menuTitle(), QStringLiteral("???"));
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("TQFormatElement:menuTitle not implemented")});
}

}  // namespace kavrit
