/*
 * Checks the helper functions of TQFoundationAdditions one family at a time: numbers and
 * dictionaries, searching and mapping over collections, colour and hex text, boxed geometry, and
 * day counts. Each test builds its own small input and compares the result with a value worked out
 * by hand, so no state passes between tests and their order does not matter. The collection
 * helpers are run over both plain int vectors and boxed objects, because what counts as "no
 * result" differs between the two.
 */
#include "base/TQFoundationAdditions.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <optional>
#include <vector>

namespace kavrit {

TEST(TQFoundationAdditions, NumbersAndDictionaries) {
    EXPECT_EQ(tqfloatValue(*boxDouble(2.5)), 2.5);
    EXPECT_EQ(tqfloatValue(*boxInt(-3)), -3.0);
    // Leading blanks and trailing text are ignored, so " 12.75 pt" reads as 12.75. Text with no
    // number at all gives 0.0 rather than an error.
    EXPECT_EQ(tqfloatValue(String(QStringLiteral(" 12.75 pt"))), 12.75);
    EXPECT_EQ(tqfloatValue(String(QStringLiteral("pt"))), 0.0);

    const Dictionary d{{QStringLiteral("a"), boxInt(1)}, {QStringLiteral("b"), boxInt(2)}};
    // One matching key is enough: "x" is absent but "b" is present. An empty key list matches
    // nothing and therefore gives false.
    EXPECT_TRUE(hasObjectsForKeys(d, QStringList{QStringLiteral("x"), QStringLiteral("b")}));
    EXPECT_FALSE(hasObjectsForKeys(d, QStringList{QStringLiteral("x")}));
    EXPECT_FALSE(hasObjectsForKeys(d, QStringList{}));

    const Dictionary other{{QStringLiteral("b"), boxInt(20)}, {QStringLiteral("c"), boxInt(30)}};
    // On a shared key the argument wins over the receiver: "b" is 2 in d and 20 in other, and the
    // merged dictionary holds 20.
    const Ref<Dictionary> merged = dictionaryByAddingEntriesFromDictionary(d, other);
    EXPECT_EQ(merged->intForKey(QStringLiteral("a")), 1);
    EXPECT_EQ(merged->intForKey(QStringLiteral("b")), 20);
    EXPECT_EQ(merged->intForKey(QStringLiteral("c")), 30);
    EXPECT_EQ(d.intForKey(QStringLiteral("b")), 2);  // the receiver is untouched
}

TEST(TQFoundationAdditions, BinaryScan) {
    int calls = 0;
    const std::vector<int> empty;
    EXPECT_EQ(binaryScanWithBlock(empty,
                                  [&](int) {
                                      ++calls;
                                      return 0;
                                  }),
              nullptr);
    EXPECT_EQ(calls, 0);

    const std::vector<int> sorted{1, 3, 5, 7, 9, 11};
    for (int wanted : {1, 5, 11, 4, 0, 12}) {
        // The block steers the search: 0 means found, 2 means the wanted value lies below v, 1
        // means it lies above. With wanted 5 and v 7 it returns 2, so the scan goes on in the
        // lower part.
        const int* found = binaryScanWithBlock(sorted, [&](int v) { return v == wanted ? 0 : (wanted < v ? 2 : 1); });
        // The vector holds just the odd numbers from 1 to 11, so this condition picks out the
        // wanted values that are present. The others, 4, 0 and 12, cover a gap and both ends.
        if (wanted % 2 && wanted > 0 && wanted < 12) {
            ASSERT_TRUE(found) << wanted;
            EXPECT_EQ(*found, wanted);
        } else {
            EXPECT_EQ(found, nullptr) << wanted;
        }
    }
    const Array boxed{boxInt(10), boxInt(20), boxInt(30)};
    const ObjectRef* hit = binaryScanWithBlock(boxed, [](const ObjectRef& o) {
        const auto v = static_cast<const Number&>(*o).intValue();
        return v == 30 ? 0 : (30 < v ? 2 : 1);
    });
    ASSERT_TRUE(hit);
    EXPECT_TRUE(TQObjectsOrNilsEqual(*hit, boxInt(30)));
}

TEST(TQFoundationAdditions, MappingAndScanning) {
    const Array words{box("a"), box("bb"), box("ccc")};
    EXPECT_TRUE(mapToArrayWithBlock(words, [](const ObjectRef&) { return ObjectRef(); }).empty());
    const std::vector<ObjectRef> longer = mapToArrayWithBlock(words, [](const ObjectRef& o) -> ObjectRef {
        const QString s = o->description();
        return s.size() > 1 ? ObjectRef(box(s + s)) : ObjectRef();
    });
    ASSERT_EQ(longer.size(), 2u);
    EXPECT_EQ(longer[1]->description(), QStringLiteral("cccccc"));

    const std::vector<int> numbers{4, 0, 7};
    // Optional results drop the empty ones; plain values (0 included) are never nil.
    EXPECT_EQ(map(numbers, [](int v) { return v ? std::optional<int>(v * 2) : std::nullopt; }),
              (std::vector<int>{8, 14}));
    EXPECT_EQ(mapToArrayWithBlock(numbers, [](int v) { return v; }), numbers);

    int sum = 0;
    applyWithBlock(numbers, [&](int v) { sum += v; });
    EXPECT_EQ(sum, 11);
    sum = 0;
    // The range is a start index and a length, so elements 1 and 2 are visited: 0 + 7 = 7.
    applyOnRangeWithBlock(numbers, MakeRange(1, 2), [&](int v) { sum += v; });
    EXPECT_EQ(sum, 7);
    // Indexes 2 and 3 are asked for but the vector has three elements, so the call throws instead
    // of clipping the range.
    EXPECT_THROW(applyOnRangeWithBlock(numbers, MakeRange(2, 2), [](int) {}), Exception);

    const ObjectRef first = scanWithBlock(
        words, [](const ObjectRef& o) -> ObjectRef { return o->description().size() >= 2 ? o : ObjectRef(); });
    EXPECT_TRUE(TQObjectsOrNilsEqual(first, box("bb")));
    EXPECT_FALSE(scanWithBlock(words, [](const ObjectRef&) { return ObjectRef(); }));

    // This variant collects the positions whose value passes the test, here 0 and 2. The next one
    // collects the numbers the block returns, and -1 leaves an element out.
    EXPECT_EQ(mapToIndexSetWithValidationBlock(numbers, [](int v) { return v > 0; }), (TQIndexSet{0, 2}));
    EXPECT_EQ(mapToIndexSetWithIndexMappingBlock(numbers, [](int v) { return v ? std::int64_t(v) : std::int64_t(-1); }),
              (TQIndexSet{4, 7}));
}

TEST(TQFoundationAdditions, ColourDescriptions) {
    // Three equal components between black and white give a grey percentage. A mixture without a
    // name, such as full red plus full green, is spelled out per component.
    struct Case {
        TQRGBColor c;
        const char* text;
    } cases[] = {
        {{1, 0, 0}, "red"},
        {{0, 1, 0}, "green"},
        {{0, 0, 1}, "blue"},
        {{0, 0, 0}, "black"},
        {{1, 1, 1}, "white"},
        {{0.5, 0.5, 0.5}, "grey 50%"},
        {{1, 0.5, 0.25}, "red: 100%, green: 50%, blue: 25%"},
        {{1, 1, 0}, "red: 100%, green: 100%, blue: 0%"},
    };
    for (const Case& c : cases) EXPECT_EQ(stringDescription(c.c), QString::fromLatin1(c.text)) << c.text;
}

TEST(TQFoundationAdditions, HexOfData) {
    // The explicit length makes the array hold just these two bytes, whatever they contain.
    EXPECT_EQ(hexStringRepresentation(QByteArray("\x0A\xFF", 2)), QStringLiteral("0AFF"));
    EXPECT_EQ(hexStringRepresentation(QByteArray()), QString());
    // The high half of the byte comes first: 0x1F splits into 1 and 15, which index 'b' and 'p' in
    // the alphabet.
    EXPECT_EQ(sixteenCharAlphabetRepresentationWithAlphabet(QByteArray("\x1F", 1), "abcdefghijklmnop"),
              QStringLiteral("bp"));
}

TEST(TQFoundationAdditions, BoxedGeometry) {
    const auto size = tq_valueWithCGSize(MakeSize(3, 4));
    EXPECT_EQ(tq_CGSizeValue(size.get()), MakeSize(3, 4));
    EXPECT_TRUE(size->isEqual(*tq_valueWithCGSize(MakeSize(3, 4))));
    // Equal width and height are not enough: a boxed size and a boxed rectangle differ in kind and
    // so are unequal.
    EXPECT_FALSE(size->isEqual(*TQGeometryValue::withRect(MakeRect(0, 0, 3, 4))));
    const auto rect = TQGeometryValue::withRect(MakeRect(1, 2.5, 3, 4));
    EXPECT_EQ(tq_CGRectValue(rect.get()), MakeRect(1, 2.5, 3, 4));
    // Unboxing null, or an object that holds no geometry, yields a zero value instead of failing.
    EXPECT_EQ(tq_CGRectValue(nullptr), Rect{});
    EXPECT_EQ(tq_CGSizeValue(box("x").get()), Size{});
    EXPECT_EQ(NSStringFromCGRect(MakeRect(1, 2.5, 3, -4)), QStringLiteral("{{1, 2.5}, {3, -4}}"));
    EXPECT_EQ(size->description(), QStringLiteral("{3, 4}"));
}

TEST(TQFoundationAdditions, WholeDaysBetweenDates) {
    const QDateTime noon(QDate(2024, 3, 10), QTime(12, 0), QTimeZone::systemTimeZone());
    EXPECT_EQ(countDaysSinceDate(noon, noon), 0);
    EXPECT_EQ(countDaysSinceDate(noon.addDays(3), noon), 3);
    // Only completed days count, so one second short of three days gives 2. Negative spans round
    // towards zero as well: one minute short of two days back gives -1, not -2.
    EXPECT_EQ(countDaysSinceDate(noon.addDays(3).addSecs(-1), noon), 2);
    EXPECT_EQ(countDaysSinceDate(noon, noon.addDays(2)), -2);
    EXPECT_EQ(countDaysSinceDate(noon, noon.addDays(2).addSecs(-60)), -1);
    // This passes midnight but is less than a full day, so the count follows elapsed time and not
    // the calendar date.
    EXPECT_EQ(countDaysSinceDate(noon.addSecs(23 * 3600), noon), 0);
}

}  // namespace kavrit
