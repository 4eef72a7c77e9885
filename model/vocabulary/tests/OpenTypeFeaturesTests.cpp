/*
 * Checks the feature set value object: a number whose low 21 bits switch typographic features on,
 * and the table that ties those bits to XML tags. The tests build sets from raw numbers, change
 * bits under a mask, compare and describe them, and send them through XML and back. The write and
 * readBack helpers carry the XML tests, the first encoding a value under an opentype element and
 * the second decoding such bytes into a new object.
 */
#include "model/vocabulary/TQOpenTypeFeatures.h"

#include "model/vocabulary/tests/ValueObjectTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace kavrit {

namespace {

QByteArray write(std::uint32_t value) {
    testxml::BufferEncoder encoder;
    return encoder.encode(*TQOpenTypeFeatures::featuresWithValue(value), QStringLiteral("opentype"));
}

Ref<const TQOpenTypeFeatures> readBack(const QByteArray& xml) {
    return testxml::readAs<TQOpenTypeFeatures>(TQOpenTypeFeatures::xmlBuilder(), xml);
}

}  // namespace

TEST(OpenTypeFeatures, TableCoversDistinctBitsBelow0x200000) {
    const auto& table = TQOpenTypeFeatures::valueAndTagMapping();
    ASSERT_EQ(table.size(), 22u);
    std::uint32_t all = 0;
    std::set<QString> tags;
    for (const auto& entry : table) {
        // The complement of 0x1FFFFF keeps the bits from 0x200000 upwards, so one stray high bit
        // in an entry makes the result nonzero.
        EXPECT_EQ(entry.bits & ~0x1FFFFFu, 0u) << entry.tag.toStdString();
        EXPECT_TRUE(tags.insert(entry.tag).second) << entry.tag.toStdString();
        // Entries that are not written are left out of the overlap check because they may repeat
        // bits of others. The entry at index 7 holds 0x100080, which is 0x100000 and 0x80
        // together.
        if (entry.written) {
            EXPECT_EQ(all & entry.bits, 0u) << entry.tag.toStdString();
            all |= entry.bits;
        }
    }
    EXPECT_EQ(all, 0x1FFFFFu);
    EXPECT_EQ(table[7].tag, QStringLiteral("all-small-saps"));
    EXPECT_EQ(table[7].bits, 0x100080u);
    EXPECT_FALSE(table[7].written);
}

TEST(OpenTypeFeatures, BitsUnderMask) {
    const auto five = TQOpenTypeFeatures::featuresWithValue(0x1)->featuresWithBitsMask(0x4, 0x4);
    EXPECT_EQ(five->value(), 0x5u);

    // The mask 0x5 covers both bits that are on, so 0x5 becomes 0. The result must then be the
    // shared empty set itself, since comparing two Refs compares the objects and not their values.
    EXPECT_EQ(five->featuresWithBitsMask(0, 0x5), TQOpenTypeFeatures::noFeatures());
    EXPECT_EQ(five->featuresWithBitsMask(0x4, 0x4), five);  // unchanged: the receiver itself
    EXPECT_EQ(TQOpenTypeFeatures::noFeatures(), TQOpenTypeFeatures::noFeatures());
    EXPECT_EQ(TQOpenTypeFeatures::noFeatures()->value(), 0u);

    // A bit already on outside the mask does not carry into the next feature.
    EXPECT_EQ(five->featuresWithBitsMask(0x4, 0x2)->value(), 0x5u);
}

TEST(OpenTypeFeatures, EqualityByExactClassAndValue) {
    const auto a = TQOpenTypeFeatures::featuresWithValue(0x82);
    const auto b = TQOpenTypeFeatures::featuresWithValue(0x82);
    // Two calls with the same value give two objects, so equal sets have to be compared through
    // isEqual and not through the Refs.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_TRUE(a->isDeeplyEqual(*b, false));
    EXPECT_EQ(a->hash(), b->hash());
    EXPECT_TRUE(a->isEqualToOpentypeFeatures(b.get()));
    EXPECT_FALSE(a->isEqualToOpentypeFeatures(nullptr));
    EXPECT_FALSE(a->isEqual(*TQOpenTypeFeatures::featuresWithValue(0x2)));
    // A Number holding the same 0x82 is still unequal, because the class takes part in the
    // comparison.
    EXPECT_FALSE(a->isEqual(*Number::withUInt(0x82)));
}

TEST(OpenTypeFeatures, Descriptions) {
    struct Case {
        std::uint32_t value;
        const char* text;
    } cases[] = {
        {0, "All features off"},
        {0x1, ""},
        {0x100082, "Discretionary ligatures, Small Capitals, Small Capitals From Capitals "},
        {0x8000 | 0x100 | 0x10000 | 0x4, "Fractions, Stylistic alternates, Superscript/Superior, Tabular Old Style"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TQOpenTypeFeatures::featuresWithValue(c.value)->stringDescription(), QString::fromUtf8(c.text))
            << c.value;
}

TEST(OpenTypeFeatures, WritesOneElementPerWrittenFeature) {
    EXPECT_EQ(write(0), QByteArray("<opentype/>"));
    // The value 0x100080 is written as its two single features, never as the combined tag, which
    // exists for reading.
    EXPECT_EQ(write(0x100080), QByteArray("<opentype><small-caps/><small-caps-from-caps/></opentype>"));
    EXPECT_EQ(write(0x41), QByteArray("<opentype><ligatures/><contextual-alternates/></opentype>"));
}

TEST(OpenTypeFeatures, ReadsBackEveryBit) {
    for (const std::uint32_t value : {0u, 0x1u, 0x80u, 0x100000u, 0x100080u, 0x1FFFFFu, 0x12345u}) {
        const auto read = readBack(write(value));
        ASSERT_TRUE(read) << value;
        EXPECT_EQ(read->value(), value);
    }
}

TEST(OpenTypeFeatures, ReadsTheCombinedSmallCapitalsTag) {
    struct Case {
        const char* xml;
        std::uint32_t value;
    } cases[] = {
        {"<o><all-small-saps/></o>", 0x100080},
        {"<o><all-small-saps/><small-caps/></o>", 0x100080},
        {"<o><swash/><unknown><fractions/></unknown></o>", 0x10},
        {"<o>text</o>", 0},
    };
    // Tags add their bits together, so naming small-caps after the combined tag still gives
    // 0x100080. The fractions element inside the unknown one adds nothing, which leaves 0x10 from
    // swash.
    for (const auto& c : cases) {
        const auto read = readBack(c.xml);
        ASSERT_TRUE(read) << c.xml;
        EXPECT_EQ(read->value(), c.value) << c.xml;
    }
}

}  // namespace kavrit
