// Replacement: the pieces of each element and the attributes created text takes.

#include "find/TQRegex.h"
#include "find/tests/FindTestSupport.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using namespace findtest;

const QString kStyle = QStringLiteral("test-style");

// A dictionary with a single entry under kStyle, handed out as const; a test that needs more
// entries copies it first.
Ref<const Dictionary> styled(const char* name) {
    auto d = Dictionary::make();
    d->setObjectForKey(String::with(QString::fromLatin1(name)), kStyle);
    return d;
}

// Gives a readable word for a character without the attribute, so a failed comparison prints none
// instead of dereferencing null.
QString styleAt(const AttributedString& s, std::uint64_t i) {
    const auto value = s.attributeAtIndex(kStyle, i);
    return value ? value->description() : QStringLiteral("none");
}

// Lays out ranges as a search would report them: slot 0 is the whole match, slot n is group n.
// Slots without a given range stay not found, which the replacement treats as a group that took no
// part. The list must fit into the slots after 0.
TQRegexRanges rangesOf(Range match, std::initializer_list<Range> groups = {}) {
    TQRegexRanges ranges;
    ranges.fill(NotFoundRange());
    ranges[0] = match;
    std::size_t i = 1;
    for (const Range r : groups) ranges[i++] = r;
    return ranges;
}

TEST(RegexReplacement, CreatedTextTakesTheAttributesAroundIt) {
    // "abc" bold with its last character italic; the match is "abc".
    AttributedString original(QStringLiteral("__abc__"), styled("plain"));
    // With the match at 2 to 5, a and b are bold and c is italic, so the match's start and its
    // last character differ. That difference is what tells the two sources of attributes apart
    // below.
    original.setAttributesRange(styled("bold"), MakeRange(2, 2));
    original.setAttributesRange(styled("italic"), MakeRange(4, 1));
    const auto replace = root({lit(u"x"), TQRegexFoundExpression::make(), lit(u"y")});
    const auto result = replace->compileReplacmentWithOriginalString(original, rangesOf(MakeRange(2, 3)));
    EXPECT_EQ(result->string(), u"xabcy");
    // In xabcy the samples are x, a, c and y. b is left out, as it has the style of a.
    const std::vector<QString> styles = {styleAt(*result, 0), styleAt(*result, 1), styleAt(*result, 3),
                                         styleAt(*result, 4)};
    EXPECT_EQ(styles, (std::vector<QString>{QStringLiteral("bold"), QStringLiteral("bold"), QStringLiteral("italic"),
                                            QStringLiteral("italic")}))
        << "x the match start's, abc its own, y the last character's";

    // A nested group starts from the match start's attributes again.
    const auto nested = root({TQRegexFoundExpression::make(), group({lit(u"z")})});
    // Index 3 is z, right behind the italic c. It is bold all the same, unlike the y above,
    // because it stands in a group of its own.
    EXPECT_EQ(styleAt(*nested->compileReplacmentWithOriginalString(original, rangesOf(MakeRange(2, 3))), 3), u"bold");
}

TEST(RegexReplacement, PiecesOfBackreferencesAndSpecialCharacters) {
    const AttributedString original(QStringLiteral("hello world"));
    // Group 1 is hello, group 2 took no part and group 3 is world, so each backreference case
    // below has its own outcome.
    const TQRegexRanges ranges = rangesOf(MakeRange(0, 11), {MakeRange(0, 5), NotFoundRange(), MakeRange(6, 5)});
    struct Case {
        const char* what;
        Ref<const TQRegexGroup> replace;
        // Zero-terminated UTF-16, as QString::fromUtf16 expects without a length. The character
        // above U+FFFF becomes two units in the result.
        const char16_t* result;
    } cases[] = {
        {"swapped",
         root({TQRegexBackreference::backreferenceWithIndex(3), lit(u" "),
               TQRegexBackreference::backreferenceWithIndex(1)}),
         u"world hello"},
        {"a group that did not take part", root({TQRegexBackreference::backreferenceWithIndex(2)}), u""},
        {"an index outside 1-9", root({TQRegexBackreference::backreferenceWithIndex(42), lit(u"!")}), u"!"},
        {"a special character above U+FFFF", root({TQRegexSpecialCharacter::specialCharacterWithUnilong(0x1F600)}),
         u"\U0001F600"},
        {"found alone", root({TQRegexFoundExpression::make()}), u"hello world"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.replace->compileReplacmentWithOriginalString(original, ranges)->string(),
                  QString::fromUtf16(c.result))
            << c.what;
    EXPECT_TRUE(root({TQRegexFoundExpression::make()})->isReplaceFoundAlone());
}

TEST(RegexReplacement, CreatedTextCarriesNoInlineObject) {
    // styled() returns a const dictionary, so it is copied before the second key goes in.
    auto autotitle = makeRef<Dictionary>(*styled("bold"));
    autotitle->setObjectForKey(String::with(QStringLiteral("autotitle")), kInlineAutotitleKey);
    AttributedString original(QString(2, QChar(TQAutotitleCharacter)) + QStringLiteral("ab"), styled("bold"));
    original.setAttributesRange(autotitle, MakeRange(0, 2));
    // The match covers both placeholders and a, so it starts on a character that carries the
    // autotitle key. The new x takes its attributes from there: the style has to come along, but
    // the key must not, or a plain letter would claim to be an inline element.
    const auto result = root({lit(u"x")})->compileReplacmentWithOriginalString(original, rangesOf(MakeRange(0, 3)));
    EXPECT_FALSE(result->attributeAtIndex(kInlineAutotitleKey, 0));
    EXPECT_EQ(styleAt(*result, 0), u"bold");
}

TEST(RegexReplacement, OnlyTheRootAppliesTheReplaceAttributesOnce) {
    const AttributedString original(QStringLiteral("abc"));
    // Counts the calls of the function that applies the replace attributes. Three groups are
    // nested here, so a call from every level would give 3.
    int applied = 0;
    const auto result = root({lit(u"x"), group({lit(u"y"), group({lit(u"z")})})})
                            ->compileReplacmentWithOriginalString(
                                original, rangesOf(MakeRange(0, 3)), [&](AttributedString& replacement) {
                                    ++applied;
                                    // The function gets the whole replacement, nested groups
                                    // included, and its range is counted from the replacement's
                                    // start.
                                    replacement.addAttributeValueRange(kStyle, String::with(QStringLiteral("r")),
                                                                       MakeRange(0, replacement.length()));
                                });
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(result->string(), u"xyz");
    // Index 2 is z from the innermost group: the root's single call reaches it too.
    EXPECT_EQ(styleAt(*result, 2), u"r");
}

}  // namespace

}  // namespace kavrit
