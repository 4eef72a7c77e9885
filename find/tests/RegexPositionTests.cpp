// Positions: the conversions between string representation offsets and paths, and the edits by
// position.

#include "find/TQRegex.h"
#include "find/TQRegexPosition.h"
#include "find/tests/FindTestSupport.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using namespace findtest;

// Builds a position from its path: the last number is an offset in a group, the numbers before it
// lead down through nested groups. In sample(), 3, 1 is offset 1 inside the group at position 3.
// An empty path names the root itself.
TQRegexPosition path(std::initializer_list<std::uint64_t> p) { return TQRegexPosition(std::vector<std::uint64_t>(p)); }

// literal ab, digit, group (literal c), literal d
Ref<const TQRegexGroup> sample() { return root({lit(u"ab"), digit(), group({lit(u"c")}), lit(u"d")}); }

// A literal counts one position per character, another element counts one, so sample() has a, b,
// digit, group and d: 5. Its string representation is 2 + 1 + 3 + 1 = 7 units long, as the group
// shows one unit before and one after its c.
TEST(RegexPosition, OffsetsAndPathsConvertBothWays) {
    const auto r = sample();
    EXPECT_EQ(r->positionTotal(), 5u);
    EXPECT_EQ(static_cast<const TQRegexGroup&>(*r->elements()[2]).positionTotal(), 1u);
    std::vector<std::uint64_t> lengths;
    for (const auto& e : r->elements()) lengths.push_back(e->stringRepresentationLength(false));
    EXPECT_EQ(lengths, (std::vector<std::uint64_t>{2, 1, 3, 1}));

    // The index in this list is the offset. The group spans offsets 3 to 6: 3 is before it, 4
    // inside before c, 5 inside after c, and 6 is behind it, which is position 4.
    const QStringList paths = {QStringLiteral("0"), QStringLiteral("1"),    QStringLiteral("2"),
                               QStringLiteral("3"), QStringLiteral("3, 0"), QStringLiteral("3, 1"),
                               QStringLiteral("4"), QStringLiteral("5")};
    for (qsizetype offset = 0; offset < paths.size(); ++offset)
        EXPECT_EQ(r->regexPositionForStringRepresentationOffset(offset, true).description(), paths[offset])
            << "offset " << offset;
    // The way back adds up what stands before the position: 3 units for ab and the digit, one to
    // enter the group and one for c give 5.
    EXPECT_EQ(r->stringRepresentationOffsetForRegexPosition(path({3, 1}), true), 5u);
    EXPECT_EQ(r->stringRepresentationOffsetForRegexPosition(path({5}), true), 7u);
    EXPECT_EQ(r->stringRepresentationOffsetForRegexPosition(path({3}), true), 3u);
    EXPECT_EQ(r->stringRepresentationOffsetForRegexPosition(path({1}), true), 1u);

    // A leaf of several units: before it in its first half, after it otherwise.
    const auto named = root({lit(u"x"), group({}, {.name = QStringLiteral("Date"), .displayAsName = true})});
    // x ends at offset 1, so 3 falls 2 units into the shown name. A group displayed as its name is
    // a leaf here: the answer is a position beside it, not a path into it.
    EXPECT_EQ(named->regexPositionForStringRepresentationOffset(3, true).description(), u"1");
    EXPECT_EQ(named->regexPositionForStringRepresentationOffset(5, true).description(), u"2");
}

TEST(RegexPosition, CommonPositionsAndQuantizing) {
    Range range;
    // Called on the lower of two positions, this returns the path both share and sets the range
    // between them at that level. 1 and 3 share the root, and the range is 3 - 1 = 2 long.
    EXPECT_EQ(path({1}).commonPositionWithHigherPosition(path({3}), &range).description(), u"");
    EXPECT_EQ(range, MakeRange(1, 2));
    EXPECT_EQ(path({3}).commonPositionWithHigherPosition(path({3, 1}), &range).description(), u"");
    EXPECT_EQ(range, MakeRange(3, 1)) << "the group holding the higher end is included whole";
    EXPECT_EQ(path({3, 0}).commonPositionWithHigherPosition(path({3, 1}), &range).description(), u"3");
    EXPECT_EQ(range, MakeRange(0, 1));

    const auto r = sample();
    // Offsets 2 to 5 start at the digit and end after c, inside the group. The end moves out to 6,
    // so the length grows from 3 to 4.
    EXPECT_EQ(r->quantizeStringRepresentationRange(MakeRange(2, 3)), MakeRange(2, 4)) << "widened to the group";
    EXPECT_EQ(r->quantizeStringRepresentationRange(MakeRange(0, 1)), MakeRange(0, 1)) << "inside a literal";
    // Offset 5 is the w of two, which runs from 4 to 7.
    EXPECT_EQ(root({lit(u"one two")})->wordRangeAtStringRepresentationOffset(5), MakeRange(4, 3));
    EXPECT_EQ(r->wordRangeAtStringRepresentationOffset(2), MakeRange(2, 1)) << "a leaf is its own word";
}

TEST(RegexPosition, EditsMakeNewRoots) {
    const auto r = sample();
    // Where an edit takes a range, the path names the group and the range counts that group's
    // positions, so it can cut a literal. Deleting (1, 3) from sample() removes b, the digit and
    // the group; the a and d left over become neighbours and merge into one literal.
    struct Case {
        const char* what;
        TQRegex::Element result;
        Ref<const TQRegexGroup> expected;
    } cases[] = {
        {"grouping b and the digit", r->regexByGroupingInPosition({}, MakeRange(1, 2)),
         root({lit(u"a"), group({lit(u"b"), digit()}), group({lit(u"c")}), lit(u"d")})},
        {"grouping inside one literal", root({lit(u"abcd")})->regexByGroupingInPosition({}, MakeRange(1, 2)),
         root({lit(u"a"), group({lit(u"bc")}), lit(u"d")})},
        {"deleting inside a literal", root({lit(u"abc")})->regexByDeletingInPosition({}, MakeRange(1, 1)),
         root({lit(u"ac")})},
        {"deleting everything", root({lit(u"abc")})->regexByDeletingInPosition({}, MakeRange(0, 3)), root({})},
        {"deleting across elements", r->regexByDeletingInPosition({}, MakeRange(1, 3)), root({lit(u"ad")})},
        {"deleting inside a nested group", r->regexByDeletingInPosition(path({3}), MakeRange(0, 1)),
         root({lit(u"ab"), digit(), group({}), lit(u"d")})},
        {"inserting inside a literal", root({lit(u"ab")})->regexByInsertingRegex(lit(u"x"), path({1})),
         root({lit(u"axb")})},
        {"inserting at the end of a nested group", r->regexByInsertingRegex(digit(), path({3, 1})),
         root({lit(u"ab"), digit(), group({lit(u"c"), digit()}), lit(u"d")})},
        {"ungrouping", root({lit(u"a"), group({lit(u"x"), digit()})})->regexByUngroupingInPosition({}, MakeRange(1, 1)),
         root({lit(u"ax"), digit()})},
        {"replacing on a boundary", r->regexByReplacingRegexInPosition(path({2}), TQRegexLetter::make()),
         root({lit(u"ab"), TQRegexLetter::make(), group({lit(u"c")}), lit(u"d")})},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.result) << c.what;
        EXPECT_TRUE(c.result->isEqual(*c.expected)) << c.what << ": " << c.result->description().toStdString();
    }
    EXPECT_TRUE(r->isEqual(*sample())) << "the receiver is unchanged";

    const auto extracted = r->regexByExtractingInPosition({}, MakeRange(1, 2));
    EXPECT_TRUE(extracted->isEqual(*group({lit(u"b"), digit()})));
    // No element starts at position 1, yet the lookup answers; replacing at the same position
    // raises, as the next test shows.
    EXPECT_TRUE(r->regexAtPosition(path({1}))->isEqual(*lit(u"ab"))) << "inside a literal: the literal";
    EXPECT_TRUE(r->regexAtPosition(path({3, 0}))->isEqual(*lit(u"c")));
}

TEST(RegexPosition, MisuseRaises) {
    const auto r = sample();
    // Runs the call and hands back the reason of what it raised. A call that raises nothing yields
    // a text that equals no expected reason, so the comparison fails.
    const auto reason = [](const std::function<void()>& call) -> QString {
        try {
            call();
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), kTQRegexError);
            return e.reason();
        }
        return QStringLiteral("no exception");
    };
    // The elements of sample() start at 0, 2, 3 and 4, so 1 is inside ab.
    EXPECT_EQ(reason([&] { (void)r->regexByReplacingRegexInPosition(path({1}), digit()); }),
              u"TQRegexGroup regexByReplacingRegexInPosition position not on element boundery");
    // 5 converts to an offset as the end position, but no element stands there.
    EXPECT_EQ(reason([&] { (void)r->regexAtPosition(path({5})); }),
              u"TQRegexGroup regexAtPosition position out of bounds");
    EXPECT_EQ(reason([&] { (void)r->regexByDeletingInPosition(path({9}), MakeRange(0, 1)); }),
              u"TQRegexGroup regexByDeletingInPosition position out of bounds");
    EXPECT_EQ(reason([&] { (void)path({}).enclosingPosition(); }), u"TQRegexPosition enclosingPosition position empty");
    EXPECT_EQ(reason([&] { (void)path({1}).positionAtIndex(1); }),
              u"TQRegexPosition positionAtIndex index out of bounds");

    Ref<const TQRegexLiteral> other;
    const auto abc = TQRegexLiteral::literalWithString(QStringLiteral("abc"));
    EXPECT_EQ(reason([&] { (void)abc->literalBySplittingAtPosition(path({4}), &other); }),
              u"TQRegexLiteral literalBySplittingAtPosition position out of bounds");
    EXPECT_EQ(reason([&] {
                  (void)abc->literalBySplittingAtPosition(path({1, 1}), &other);
              }),
              u"TQRegexLiteral literalBySplittingAtPosition empty or too big position");
    // A split at 0 leaves nothing in front: the first part is null, and the second is the same
    // object, not a copy.
    EXPECT_FALSE(abc->literalBySplittingAtPosition(path({0}), &other));
    EXPECT_EQ(other.get(), abc.get());
    EXPECT_EQ(abc->literalBySplittingAtPosition(path({1}), &other)->characters(), u"a");
    EXPECT_EQ(other->characters(), u"bc");
}

TEST(RegexPosition, CapturingGroupsBeforeAPosition) {
    const auto r = root({group({lit(u"a")}), digit(), group({group({}), lit(u"b")}), group({}, {.capturing = false})});
    // A capturing group counts once the position is inside or behind it. At 2, 0 these are the
    // group with a and the enclosing one; at 2, 1 the empty nested group has been passed too.
    EXPECT_EQ(r->countGroupIndexUpToPosition(path({2, 0})), 2);
    EXPECT_EQ(r->countGroupIndexUpToPosition(path({2, 1})), 3);
    // Still 3 at the very end, because the group at position 3 does not capture.
    EXPECT_EQ(r->countGroupIndexUpToPosition(path({4})), 3);
    EXPECT_EQ(r->countGroupIndexUpToPosition(path({0})), 0);
}

}  // namespace

}  // namespace kavrit
