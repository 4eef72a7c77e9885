/*
 * These tests check small value types and free functions: character edges and ranges, sizes and
 * segments, colours, identifiers, hex text and number parsing. Nearly all are plain calls compared
 * with worked results, often from a table, and many inputs sit right on a limit. Three tests also
 * look at side effects, by capturing log messages or by counting beeps through a hook. Another
 * draws into a small image to prove that a colour set on a context reaches the pixels.
 */
#include "base/TQValueTypes.h"

#include "base/TQStringValues.h"
#include "base/tests/LogCapture.h"

#include "platform/graphics/TQGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavrit {

TEST(TQValueTypes, CharacterEdges) {
    EXPECT_EQ(TQCharacterEdgeGetRealOffset(TQCharacterEdgeMake(0, false)), 0u);
    // A trailing edge belongs to the character before its offset, so 5 gives 4. At offset 0 there
    // is none before it and the result stays 0.
    EXPECT_EQ(TQCharacterEdgeGetRealOffset(TQCharacterEdgeMake(5, false)), 4u);
    EXPECT_EQ(TQCharacterEdgeGetRealOffset(TQCharacterEdgeMake(5, true)), 5u);

    // Going to the other edge twice comes back, except at a trailing 0 and at the limit.
    struct Case {
        TQCharacterEdge start, other, back;
    } cases[] = {
        {{3, true}, {4, false}, {3, true}},   {{4, false}, {3, true}, {4, false}},  {{0, false}, {0, true}, {1, false}},
        {{10, true}, {10, true}, {10, true}}, {{12, true}, {10, true}, {10, true}},
    };
    // Both edges of one character name the same character: leading 3 and trailing 4 both have real
    // offset 3. The limit is 10, so a start at 12 is pulled back to it and cannot return to where
    // it was.
    for (const Case& c : cases) {
        const TQCharacterEdge other = TQCharacterEdgeGoToOtherEdge(c.start, 10);
        EXPECT_TRUE(TQCharacterEdgesEqual(other, c.other)) << c.start.fOffset;
        EXPECT_TRUE(TQCharacterEdgesEqual(TQCharacterEdgeGoToOtherEdge(other, 10), c.back)) << c.start.fOffset;
    }

    // The range covers characters 10 to 14. Trailing 15 is the far side of character 14 and still
    // counts as inside.
    EXPECT_TRUE(TQCharacterEdgeInRange(TQCharacterEdgeMake(15, false), MakeRange(10, 5)));
    EXPECT_TRUE(TQCharacterEdgeInRange(TQCharacterEdgeMake(10, true), MakeRange(10, 5)));
    EXPECT_FALSE(TQCharacterEdgeInRange(TQCharacterEdgeMake(16, true), MakeRange(10, 5)));
    // The edges may come in either order, and the range runs from the lower offset to the higher.
    EXPECT_EQ(TQCharacterEdgesMakeRange(TQCharacterEdgeMake(9, true), TQCharacterEdgeMake(3, false)), MakeRange(3, 6));

    const TQAnchoredSelectionSpec caret = TQAnchoredSelectionSpecMake(7, 7, false);
    EXPECT_FALSE(TQAnchoredSelectionSpecIsRange(caret));
    EXPECT_TRUE(
        TQCharacterEdgesEqual(TQAnchoredSelectionSpecGetStartCharacterEdge(caret), TQCharacterEdgeMake(7, false)));
    // The anchor lies behind the other end. The range still starts at the lower offset, and the
    // start edge of a real range is leading, even though the flag passed in is false. The caret
    // above keeps its flag.
    const TQAnchoredSelectionSpec backwards = TQAnchoredSelectionSpecMake(9, 4, false);
    EXPECT_TRUE(TQAnchoredSelectionSpecIsRange(backwards));
    EXPECT_EQ(TQAnchoredSelectionSpecGetRange(backwards), MakeRange(4, 5));
    EXPECT_TRUE(
        TQCharacterEdgesEqual(TQAnchoredSelectionSpecGetStartCharacterEdge(backwards), TQCharacterEdgeMake(4, true)));
}

TEST(TQValueTypes, RangesAndClamping) {
    EXPECT_EQ(NSMakeRangeWithOffsets(8, 3), MakeRange(3, 5));
    const Range container = MakeRange(10, 20);
    // The result is counted from the start of the container. Characters 5 to 15 overlap 10 to 30
    // in 10 to 15, which gives offset 0 and length 5. A range wholly outside becomes empty at the
    // nearer end.
    EXPECT_EQ(FitCharacterRange(MakeRange(0, 5), container), MakeRange(0, 0));
    EXPECT_EQ(FitCharacterRange(MakeRange(40, 5), container), MakeRange(20, 0));
    EXPECT_EQ(FitCharacterRange(MakeRange(5, 10), container), MakeRange(0, 5));
    EXPECT_EQ(FitCharacterRange(MakeRange(25, 10), container), MakeRange(15, 5));
    EXPECT_EQ(LimitCharacterOffset(3, 5, 9), 5u);
    EXPECT_EQ(LimitCharacterOffset(12, 5, 9), 9u);

    // Static, because the hook is a plain function pointer and its lambda cannot capture. The
    // assignment below resets the count if the test is run again in the same process.
    static int beeps = 0;
    beeps = 0;
    {
        const ScopedHook beep(
            TQSystemBeepHook(), +[] { ++beeps; });
        EXPECT_EQ(TQLimitInteger(-3, 0, 10, true), 0);
        EXPECT_EQ(TQLimitInteger(30, 0, 10, true), 10);
        EXPECT_EQ(TQLimitInteger(5, 0, 10, true), 5);
        EXPECT_EQ(TQLimitInteger(30, 0, 10, false), 10);
        // 5 is below the minimum of 10, so the larger bound wins when the two are swapped.
        EXPECT_EQ(TQLimitInteger(5, 10, 0, true), 10);  // the minimum is tested first
        EXPECT_EQ(TQLimitFloat(2.5, 0, 1, true), 1.0);
        // The four are -3, 30, the swapped bounds and 2.5. The value already in range and the call
        // with the flag off add none.
        EXPECT_EQ(beeps, 4);
    }
    const ScopedHook noBeep(TQSystemBeepHook());
    EXPECT_EQ(TQLimitInteger(30, 0, 10, true), 10);  // no hook: no beep, no crash
}

// The changed range is given as it was before the edit, and delta is the new length less the old
// one. When an edit only partly overlaps, the range takes just its share: in the last case 5 of
// the 10 replaced characters lie inside, so it grows by half of 6, from 10 to 13.
TEST(TQValueTypes, RangeFollowsEdit) {
    struct Case {
        Range range;
        std::int64_t delta;
        Range changed;
        Range expected;
    } cases[] = {
        {{10, 5}, 3, {2, 0}, {13, 5}},       // edit before: moves
        {{10, 5}, -5, {20, 5}, {10, 5}},     // edit after: unchanged
        {{10, 5}, 4, {15, 0}, {10, 5}},      // insertion at the end stays outside
        {{10, 5}, 4, {10, 0}, {14, 5}},      // insertion at the start moves the range
        {{10, 10}, 4, {12, 0}, {10, 14}},    // insertion inside: length only
        {{10, 10}, -3, {12, 3}, {10, 7}},    // deletion inside
        {{10, 10}, -10, {5, 10}, {5, 5}},    // deletion over the start
        {{10, 10}, -10, {15, 10}, {10, 5}},  // deletion over the end
        {{10, 5}, -30, {0, 30}, {0, 0}},     // deletion over the whole range
        {{10, 10}, 6, {15, 10}, {10, 13}},   // replacement that grows, half inside
    };
    for (const Case& c : cases)
        EXPECT_EQ(NSRangeAdjustForChangeInRange(c.range, c.delta, c.changed), c.expected)
            << StringFromRange(c.range).toStdString() << " " << c.delta << " "
            << StringFromRange(c.changed).toStdString();
}

TEST(TQValueTypes, SizesAndPoints) {
    // Limiting never enlarges, so a size that already fits is returned as it is.
    EXPECT_EQ(TQLimitSize(MakeSize(50, 40), MakeSize(100, 100)), MakeSize(50, 40));
    // The smaller of the factors 100 / 200 and 100 / 100 is used for both sides, which keeps the
    // proportions.
    EXPECT_EQ(TQLimitSize(MakeSize(200, 100), MakeSize(100, 100)), MakeSize(100, 50));
    // Unlike limiting, fitting also enlarges: the smaller of 200 / 100 and 200 / 50 is 2.
    EXPECT_EQ(TQScaleSizeToFit(MakeSize(100, 50), MakeSize(200, 200)), MakeSize(200, 100));
    EXPECT_EQ(TQScaleSizeToFit(MakeSize(400, 100), MakeSize(200, 200)), MakeSize(200, 50));
    // A zero width gives an infinite factor, so the height decides with 200 / 50 = 4. With both
    // sides zero no finite factor is left, and a caller must expect a result that is not finite.
    EXPECT_EQ(TQScaleSizeToFit(MakeSize(0, 50), MakeSize(200, 200)), MakeSize(0, 200));
    EXPECT_FALSE(std::isfinite(TQScaleSizeToFit(MakeSize(0, 0), MakeSize(200, 200)).width));

    // The new y is 100 - 10 - 20 = 70; the width of the size plays no part.
    EXPECT_EQ(TQFlipRectRelativeToSize(MakeRect(1, 10, 5, 20), MakeSize(0, 100)), MakeRect(1, 70, 5, 20));
    // The ratios are (15 - 10) / 10 and (30 - 10) / 40. The next call is the inverse and returns
    // the same point.
    EXPECT_EQ(CGRectRatioOfPoint(MakePoint(15, 30), MakeRect(10, 10, 10, 40)), MakePoint(0.5, 0.5));
    EXPECT_EQ(CGRectPointORatio(MakePoint(0.5, 0.5), MakeRect(10, 10, 10, 40)), MakePoint(15, 30));
    EXPECT_EQ(CGRectGetMaxPoint(MakeRect(1, 2, 3, 4)), MakePoint(4, 6));
    EXPECT_EQ(NSRectScale(MakeRect(1, 2, 3, 4), 2), MakeRect(2, 4, 6, 8));
    EXPECT_DOUBLE_EQ(NSDeltaPoints(MakePoint(0, 0), MakePoint(3, 4)), 5);
    // The result comes from the first and third entries: the square root of 3 * 3 + 4 * 4.
    EXPECT_DOUBLE_EQ(CGAffineTransformExtractScaling(AffineTransform{3, 0, 4, 1, 0, 0}), 5);
    double a = 1, b = 2;
    SwapFloats(&a, &b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

TEST(TQValueTypes, DistanceFromPointToRect) {
    LogCapture log;
    const Rect r = MakeRect(0, 0, 10, 10);
    EXPECT_EQ(CGDeltaPointToRect(MakePoint(5, 5), r), 0);
    EXPECT_DOUBLE_EQ(CGDeltaPointToRect(MakePoint(5, 20), r), 10);  // above
    EXPECT_DOUBLE_EQ(CGDeltaPointToRect(MakePoint(5, -4), r), 4);   // below
    EXPECT_DOUBLE_EQ(CGDeltaPointToRect(MakePoint(-3, 5), r), 3);   // left
    // The distance is taken along the line to the centre of the rectangle, not to the nearest edge
    // point. From (20, 8) towards (5, 5) the line crosses the right edge at (10, 6), so the
    // offsets are 10 and 2 and the squares add up to 104.
    EXPECT_DOUBLE_EQ(CGDeltaPointToRect(MakePoint(20, 8), r), std::sqrt(104.0));
    EXPECT_TRUE(log.messages().isEmpty());
    // On a diagonal the line meets a corner, which no edge counts.
    EXPECT_DOUBLE_EQ(NSDeltaPointToRect(MakePoint(15, 15), r), std::sqrt(200.0));
    EXPECT_EQ(log.messages(),
              QStringList{QStringLiteral("tqfloat_t CGDeltaPointToRect(CGPoint, CGRect) no intersection found")});
}

TEST(TQValueTypes, SegmentCrossings) {
    const TQPolygonLineSegment vertical = TQPolygonLineSegmentMake(2, 4, 2, -4);
    // A vertical segment has no slope, so NaN marks it and the intercept holds its x instead of a
    // y.
    EXPECT_TRUE(std::isnan(vertical.slope));
    EXPECT_EQ(vertical.intercept, 2);
    EXPECT_EQ(vertical.minimum, -4);
    EXPECT_FALSE(vertical.ascending);
    const TQPolygonLineSegment rising = TQPolygonLineSegmentMake(0, 0, 4, 4);
    EXPECT_EQ(rising.slope, 1);
    EXPECT_TRUE(rising.ascending);

    EXPECT_EQ(TQPolygonLineSegmentIntersectionPoint(vertical, rising), MakePoint(2, 2));
    // The lines are y = x and y = 4 - x, which meet at x = 2.
    EXPECT_EQ(TQPolygonLineSegmentIntersectionPoint(rising, TQPolygonLineSegmentMake(0, 4, 4, 0)), MakePoint(2, 2));
    EXPECT_FALSE(
        TQPolygonLineSegmentIntersectsWithLineSegment(rising, TQPolygonLineSegmentMake(0, 1, 4, 5)));  // parallel
    // Two vertical segments are parallel as well. Comparing slopes would not show it, since NaN is
    // not equal to itself.
    EXPECT_FALSE(TQPolygonLineSegmentIntersectsWithLineSegment(vertical, TQPolygonLineSegmentMake(3, 0, 3, 1)));
    // Touching at an end point is not a crossing.
    EXPECT_FALSE(TQPolygonLineSegmentIntersectsWithLineSegment(rising, TQPolygonLineSegmentMake(4, 4, 8, 0)));
}

TEST(TQValueTypes, GridGeometryAndTexts) {
    const TQGridRect b = TQGridRectMake(2, 2, 4, 3);
    EXPECT_TRUE(TQGridPointInRect(TQGridPointMake(2, 2), b));
    // Columns 2 to 5 belong to the rectangle; 2 + 4 = 6 is the first one outside.
    EXPECT_FALSE(TQGridPointInRect(TQGridPointMake(6, 2), b));
    // Sharing the far edges is allowed: 3 + 3 and 3 + 2 are just the ends of b. One column wider,
    // as in the next check, is too much.
    EXPECT_TRUE(TQGridRectInRect(TQGridRectMake(3, 3, 3, 2), b));
    EXPECT_FALSE(TQGridRectInRect(TQGridRectMake(3, 3, 4, 1), b));
    EXPECT_FALSE(TQGridRectInRect(TQGridRectMake(2, 2, 0, 1), b));  // zero width at the origin
    // The union spans columns 0 to 6 and rows 2 to 7, including cells that neither rectangle
    // covers.
    EXPECT_TRUE(TQGridRectsEqual(TQGridRectUnion(b, TQGridRectMake(0, 4, 1, 3)), TQGridRectMake(0, 2, 6, 5)));
    EXPECT_EQ(describeGridRect(b), QStringLiteral("origin: x: 2, y:2, size:width: 4, height:3"));
    EXPECT_EQ(TQInsetToString(TQInset{1, 2.5, 0, -1}),
              QStringLiteral("top=1.000000, bottom=2.500000, leading=0.000000, trailing=-1.000000"));
    EXPECT_TRUE(TQPageMarginsEqual(TQPageMarginsMake(true, 1, 2, 3, 4), TQPageMarginsMake(true, 1, 2, 3, 4)));
    EXPECT_FALSE(TQPageMarginsEqual(TQPageMarginsMake(true, 1, 2, 3, 4), TQPageMarginsMake(false, 1, 2, 3, 4)));
    EXPECT_TRUE(TQFloatRangeContainsLocation(TQFloatRangeMake(1, 2), 1));
    EXPECT_FALSE(TQFloatRangeContainsLocation(TQFloatRangeMake(1, 2), 3));
}

// When a colour is recovered from its look over white, the result is held within range: 0.2 at
// alpha 0.5 would need (0.2 - 0.5) / 0.5 = -0.6 and becomes 0.
TEST(TQValueTypes, Colours) {
    const TQRGBAColor c = TQColorFromHexColorString(QStringLiteral("FF8000"));
    EXPECT_EQ(c.Red, 1.0);
    // The comparison is exact, so the expected value is also divided as a float and then widened.
    // A division in double would differ in the last digits.
    EXPECT_EQ(c.Green, static_cast<double>(128.0f / 255.0f));
    EXPECT_EQ(c.Blue, 0.0);
    EXPECT_EQ(c.Alpha, 1.0);
    EXPECT_EQ(TQColorFromHexColorString(QStringLiteral("ff8000")).Red, 1.0);
    // Anything but six digits gives opaque black instead of a partial colour.
    for (const char* bad : {"", "FFF", "FF80001"}) {
        const TQRGBAColor black = TQColorFromHexColorString(QString::fromLatin1(bad));
        EXPECT_EQ(black.Red + black.Green + black.Blue, 0.0) << bad;
        EXPECT_EQ(black.Alpha, 1.0) << bad;
    }
    // 0.75 drawn at alpha 0.5 over white shows as 0.875.
    EXPECT_TRUE(TQGRBColorEqual(TQRGBColorExtractOriginalRGBWithAlpha(TQRGBColorMake(0.875, 0.2, 1), 0.5),
                                TQRGBColorMake(0.75, 0, 1)));
    EXPECT_TRUE(TQGRBColorEqual(TQRGBColorMakeInteger(255, 0, 51), TQRGBColorMake(1, 0, 0.2)));
}

TEST(TQValueTypes, ColourSettersOfContexts) {
    auto context = TQGraphicsContext::makeImage(4, 4);
    ASSERT_TRUE(context);
    TQRGBColorSetFillColor(context.get(), TQRGBColorMake(1, 0.5, 0), 0.25);
    EXPECT_EQ(context->fillColor(), (TQContextColor{1, 0.5, 0, 0.25}));
    TQRGBAColorSetFillColor(context.get(), TQRGBAColorMake(0, 0, 1, 0.5));
    EXPECT_EQ(context->fillColor(), (TQContextColor{0, 0, 1, 0.5}));
    // No alpha is passed for the stroke, and it is set to fully opaque.
    TQRGBColorSetStrokeColor(context.get(), TQRGBColorMake(0.2, 0.4, 0.6));
    EXPECT_EQ(context->strokeColor(), (TQContextColor{0.2, 0.4, 0.6, 1}));
    // A null context has to be accepted without any effect.
    TQRGBColorSetFillColor(nullptr, TQRGBColorMake(1, 1, 1), 1);
    // The colour reaches the drawing: a red square, half covered.
    TQRGBColorSetFillColor(context.get(), TQRGBColorMake(1, 0, 0), 1);
    context->fillRect(Rect{{0, 0}, {2, 2}});
    // The filled square lies at the drawing origin, and it shows up in row 3 of 4: pixel rows
    // count from the top while drawing coordinates start at the bottom.
    EXPECT_EQ(context->pixelAt(0, 3), 0xFFFF0000u);
    EXPECT_EQ(context->pixelAt(3, 0), 0u);
}

TEST(TQValueTypes, AutotitleFlowSpecs) {
    LogCapture log;
    EXPECT_EQ(TQAutotitleFlowSpecToString(TQAutotitleFlowSpecsMake(2, -1)), QStringLiteral("2:-1"));
    EXPECT_TRUE(TQAutotitleFlowSpecsEqual(TQAutotitleFlowSpecFromString(QStringLiteral("3:7")), {3, 7}));
    // Leading blanks are skipped and a part that is no number reads as 0. As there are two parts,
    // nothing is logged.
    EXPECT_TRUE(TQAutotitleFlowSpecsEqual(TQAutotitleFlowSpecFromString(QStringLiteral(" -2:x")), {-2, 0}));
    EXPECT_TRUE(log.messages().isEmpty());
    // Any other number of parts is refused, with a log message and a result of 0:0.
    EXPECT_TRUE(TQAutotitleFlowSpecsEqual(TQAutotitleFlowSpecFromString(QStringLiteral("3")), {0, 0}));
    EXPECT_TRUE(TQAutotitleFlowSpecsEqual(TQAutotitleFlowSpecFromString(QStringLiteral("1:2:3")), {0, 0}));
    EXPECT_EQ(
        log.messages(),
        (QStringList{
            QStringLiteral("TQAutotitleFlowSpec TQAutotitleFlowSpecFromString(NSString *) illegal string: 3"),
            QStringLiteral("TQAutotitleFlowSpec TQAutotitleFlowSpecFromString(NSString *) illegal string: 1:2:3")}));

    EXPECT_TRUE(TQAutotitleFlowSpecIsStructure({0, 0}));
    EXPECT_FALSE(TQAutotitleFlowSpecIsStructure({-1, 0}));
    EXPECT_FALSE(TQAutotitleFlowSpecIsStructure({1, 1}));

    EXPECT_EQ(numberWithAutotitleStreamSpec({3, 5})->unsignedValue(), (3ull << 32) | 5u);
    // Negative numbers must survive the packing. The low half, such as -7, must not spread its
    // sign bits into the upper half.
    for (TQAutotitleFlowSpec s : {TQAutotitleFlowSpec{3, 5}, TQAutotitleFlowSpec{-1, 2}, TQAutotitleFlowSpec{4, -7}})
        EXPECT_TRUE(TQAutotitleFlowSpecsEqual(autotitleFlowSpecValue(*numberWithAutotitleStreamSpec(s)), s)) << s.level;
}

TEST(TQValueTypes, UUIDs) {
    const QString a = generateUUID(), b = generateUUID();
    EXPECT_NE(a, b);
    // 32 hex digits and four hyphens.
    EXPECT_EQ(a.size(), 36);
    EXPECT_EQ(a, a.toLower());
    const QStringList groups = a.split(QLatin1Char('-'));
    // Asserted because the last group is read by index below.
    ASSERT_EQ(groups.size(), 5);
    EXPECT_EQ(groups[0].size(), 8);
    EXPECT_EQ(groups[4].size(), 12);
    const QString id = generateUUIDWithFormat(QStringLiteral("TQCS-%1"));
    EXPECT_TRUE(id.startsWith(QStringLiteral("TQCS-")));
    // The prefix has 5 characters and the identifier 36.
    EXPECT_EQ(id.size(), 41);
    EXPECT_EQ(id.mid(5), id.mid(5).toLower());
}

TEST(TQValueTypes, SurrogatesAndHex) {
    struct Case {
        std::uint32_t scalar;
        bool pair;
        char16_t first, second;
    } cases[] = {
        {0x41, false, 0x41, 0},          {0xFFFF, false, 0xFFFF, 0},       {0x10000, true, 0xD800, 0xDC00},
        {0x1F600, true, 0xD83D, 0xDE00}, {0x10FFFF, true, 0xDBFF, 0xDFFF}, {0x110000, false, 0xFFFD, 0},
    };
    for (const Case& c : cases) {
        // The second unit is compared only for pairs, so a caller should use it only when the
        // function returns true.
        char16_t units[2] = {0, 0};
        EXPECT_EQ(TQConvertUnicodeScalarToSurrogatePair(c.scalar, units), c.pair) << c.scalar;
        EXPECT_EQ(units[0], c.first) << c.scalar;
        if (c.pair) {
            EXPECT_EQ(units[1], c.second) << c.scalar;
        }
    }

    EXPECT_STREQ(byteToHex(0x0A), "0A");
    EXPECT_STREQ(byteToHex(0xFF), "FF");
    EXPECT_EQ(hexToInt(u'7'), 7);
    EXPECT_EQ(hexToInt(u'c'), 12);
    EXPECT_EQ(hexToInt(u'C'), 12);
    EXPECT_EQ(hexStringToUnilong(QStringLiteral("1F600")), 0x1F600u);
    EXPECT_EQ(hexStringToUnilong(QStringLiteral("ffffffff")), 0xFFFFFFFFu);
    // Nine digits do not fit in 32 bits and give 0, as does an empty string, so a result of 0
    // alone does not prove that the text was valid.
    EXPECT_EQ(hexStringToUnilong(QStringLiteral("123456789")), 0u);
    EXPECT_EQ(hexStringToUnilong(QString()), 0u);
    // The text is padded to four digits, or to eight once the value needs more than four.
    EXPECT_EQ(unilongToHexString(0xE9), QStringLiteral("00E9"));
    EXPECT_EQ(unilongToHexString(0x1F600), QStringLiteral("0001F600"));

    std::uint16_t shorts[] = {0x1234, 0xABCD};
    // The bytes are swapped in place, and the count is in elements, not bytes.
    Buffer16FlipEndianess(shorts, 2);
    EXPECT_EQ(shorts[0], 0x3412);
    EXPECT_EQ(shorts[1], 0xCDAB);
    std::uint32_t longs[] = {0x12345678};
    Buffer32FlipEndianess(longs, 1);
    EXPECT_EQ(longs[0], 0x78563412u);
}

TEST(TQStringValues, LeadingNumbers) {
    // Leading blanks are skipped and reading stops at the first character that cannot belong to
    // the number.
    EXPECT_EQ(TQStringIntegerValue(u"  42abc"), 42);
    EXPECT_EQ(TQStringIntegerValue(u"-17"), -17);
    EXPECT_EQ(TQStringIntegerValue(u"+5"), 5);
    EXPECT_EQ(TQStringIntegerValue(u"x5"), 0);
    // A number too large for 64 bits is held at the largest value instead of wrapping round.
    EXPECT_EQ(TQStringIntegerValue(u"99999999999999999999"), std::numeric_limits<std::int64_t>::max());
    // The smallest value has no positive counterpart, so it cannot be read as a positive number
    // and then negated.
    EXPECT_EQ(TQStringIntegerValue(u"-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(TQStringDoubleValue(u" 1.5pt"), 1.5);
    EXPECT_EQ(TQStringDoubleValue(u"-.25"), -0.25);
    EXPECT_EQ(TQStringDoubleValue(u"2e3"), 2000);
    // An exponent without digits is ignored and the 2 before it still counts.
    EXPECT_EQ(TQStringDoubleValue(u"2e"), 2);
    EXPECT_EQ(TQStringDoubleValue(u"."), 0);
    // Only a point separates decimals, so reading stops at the comma.
    EXPECT_EQ(TQStringDoubleValue(u"1,5"), 1);
    // Too large a number becomes infinity here, unlike the integer reader, and too small a one
    // becomes 0.
    EXPECT_EQ(TQStringDoubleValue(u"1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(TQStringDoubleValue(u"1e-999"), 0);
}

}  // namespace kavrit
