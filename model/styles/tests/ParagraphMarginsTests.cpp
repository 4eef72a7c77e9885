/*
 * Checks the margins value object: exact equality and hashing, its setters, its XML attribute form
 * and its description in the user's unit. readMargins() runs XML text through the class's own
 * builder, so reading can be tried both on encoded output and on hand-written elements. The
 * description depends on the current measure unit, which that test sets first.
 */
#include "model/styles/TQParagraphMargins.h"
#include "model/vocabulary/TQMeasureUnit.h"

#include "model/vocabulary/tests/EnumTestsSupport.h"
#include "model/vocabulary/tests/ValueObjectTestSupport.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

Ref<const TQParagraphMargins> readMargins(const QByteArray& xml) {
    return testxml::readAs<TQParagraphMargins>(TQParagraphMargins::xmlBuilder(), xml);
}

}  // namespace

TEST(ParagraphMargins, ExactEqualityOfExactlyTheSameClass) {
    EXPECT_TRUE(TQParagraphMargins::margins()->isEqual(*TQParagraphMargins::marginsWithStartEndIndent(0, 0, 0)));
    const auto a = TQParagraphMargins::marginsWithStartEndIndent(10, 20, 30);
    // No tolerance: 30 against 30.001 already counts as different.
    EXPECT_FALSE(a->isEqual(*TQParagraphMargins::marginsWithStartEndIndent(10, 20, 30.001)));
    EXPECT_TRUE(a->isEqual(TQParagraphMargins(*a)));
    EXPECT_EQ(a->hash(), TQParagraphMargins(*a).hash());

    struct Derived : TQParagraphMargins {
        using TQParagraphMargins::TQParagraphMargins;
    };
    // isEqualToMargins() accepts a subclass with the same numbers, while isEqual() also wants the
    // same class and has to refuse in both directions.
    const Derived derived(10, 20, 30);
    EXPECT_TRUE(a->isEqualToMargins(derived));
    EXPECT_FALSE(a->isEqual(derived));
    EXPECT_FALSE(derived.isEqual(*a));
    EXPECT_TRUE(a->isDeeplyEqual(TQParagraphMargins(10, 20, 30), false));

    auto built = TQParagraphMargins::margins();
    built->setStart(-5);
    built->setEnd(7);
    built->setIndent(-12);
    double start = 0, end = 0, indent = 0;
    built->startEndIndent(&start, &end, &indent);
    EXPECT_EQ(start, -5);
    EXPECT_EQ(end, 7);
    EXPECT_EQ(indent, -12);
}

TEST(ParagraphMargins, XMLAttributesAndSinglePrecisionRead) {
    testxml::BufferEncoder encoder;
    const QByteArray xml = encoder.encode(TQParagraphMargins(0.1, 36, -18), QStringLiteral("margins"));
    // Written with 17 significant digits but read in single precision, so 0.1 comes back as about
    // 0.1000000015, while 36 and -18 fit a float exactly.
    EXPECT_EQ(xml, QByteArray("<margins start='0.10000000000000001' end='36' indent='-18'/>"));
    const auto read = readMargins(xml);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->start(), static_cast<double>(0.1f));
    EXPECT_NE(read->start(), 0.1);
    EXPECT_EQ(read->end(), 36);
    EXPECT_EQ(read->indent(), -18);

    // An attribute that is missing reads as 0.
    const auto partial = readMargins("<margins start='12'/>");
    ASSERT_TRUE(partial);
    EXPECT_TRUE(partial->isEqual(TQParagraphMargins(12, 0, 0)));
    const auto bare = readMargins("<margins/>");
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->isEqual(*TQParagraphMargins::margins()));
}

TEST(ParagraphMargins, DescriptionInTheUserUnit) {
    enumtests::privateDefaults().removeObjectForKey(tqdefaultUnits);
    TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kPoints)->makeDefault();
    const QString pt = TQMeasureUnit::suffixForValue(TQMeasureUnit::kPoints);
    EXPECT_EQ(TQParagraphMargins(12, 0, 36.5).stringDescription(),
              QStringLiteral("Start: 12 %1, End: 0 %1, Indent: 36.5 %1").arg(pt));
}

}  // namespace kavrit
