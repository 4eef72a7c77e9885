// The element tree: group building, settings dictionaries, equality, the conversions between
// search and replace expressions, location cleaning and the misuse of abstract operations.

#include "find/TQRegex.h"
#include "find/tests/FindTestSupport.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using namespace findtest;

// Puts a list of elements into one line for comparing: a literal as its characters in quotes,
// another element as its class name. The cast relies on isLiteral having answered yes.
QString classNames(const TQRegex::Elements& elements) {
    QStringList names;
    for (const auto& e : elements)
        names << (e->isLiteral() ? QStringLiteral("'%1'").arg(static_cast<const TQRegexLiteral&>(*e).characters())
                                 : e->className());
    return names.join(u' ');
}

TEST(RegexTree, GroupsMergeLiteralsAndCutAlternativesAtOr) {
    // One Or object stands in several groups, and three times in one of them: elements are shared
    // by reference, not owned by a single parent.
    const auto orElement = TQRegexOr::make();
    // The group keeps its Or elements in elements(), while options() holds the pieces between
    // them. Empty pieces give no option: | | a | b has two, not four. With a single piece left, as
    // in a | or b alone, there are no options at all.
    struct Case {
        const char* what;
        Ref<const TQRegexGroup> group;
        const char* elements;
        std::vector<const char*> alternatives;
    } cases[] = {
        {"neighbouring literals", root({lit(u"ab"), lit(u"c"), digit()}), "'abc' TQRegexDigit", {}},
        {"a | b", root({lit(u"a"), orElement, lit(u"b")}), "'a' TQRegexOr 'b'", {"'a'", "'b'"}},
        {"a | (nothing after)", root({lit(u"a"), orElement}), "'a' TQRegexOr", {}},
        {"| | a | b",
         root({orElement, orElement, lit(u"a"), orElement, lit(u"b")}),
         "TQRegexOr TQRegexOr 'a' TQRegexOr 'b'",
         {"'a'", "'b'"}},
        {"b alone", root({lit(u"b")}), "'b'", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classNames(c.group->elements()), QString::fromLatin1(c.elements)) << c.what;
        std::vector<QString> alternatives;
        for (const auto& option : c.group->options()) {
            alternatives.push_back(classNames(option->elements()));
            // An option is a group of its own: it captures and matches exactly once, whatever it
            // was cut from.
            EXPECT_TRUE(option->capturing()) << c.what;
            EXPECT_EQ(option->repeats(), (TQRegexRepeats{1, 1, true})) << c.what;
        }
        // The lists are compared with their lengths, so an empty expected list also demands that
        // options() is empty.
        EXPECT_EQ(alternatives, std::vector<QString>(c.alternatives.begin(), c.alternatives.end())) << c.what;
    }
}

TEST(RegexTree, SettingsAndConstructorsKeepTheirInvariants) {
    // Displaying as a name needs a name: the flag is dropped when the name is empty and kept when
    // there is one.
    EXPECT_FALSE(group({}, {.name = QString(), .displayAsName = true})->displayAsName()) << "empty name";
    EXPECT_TRUE(group({}, {.name = QStringLiteral("N"), .displayAsName = true})->displayAsName());

    // The ends are given in the wrong order, z before a, and this constructor sorts them. Reading
    // them from a dictionary does not, as the next test shows.
    const auto range = TQRegexCharacterRange::characterRangeWithStartEnd(0x7A, 0x61);
    EXPECT_EQ(range->rangeStart(), 0x61u);
    EXPECT_EQ(range->rangeEnd(), 0x7Au);

    // Code points an element cannot hold become U+FFFD.
    EXPECT_EQ(TQRegexSpecialCharacter::specialCharacterWithUnilong(0xD800)->character(), 0xFFFDu);
    // 0x110000 is one past the last code point, 0x10FFFF; the 0xD800 above is half of a surrogate
    // pair.
    EXPECT_EQ(TQRegexSpecialCharacter::specialCharacterWithUnilong(0x110000)->character(), 0xFFFDu);
    EXPECT_EQ(TQRegexSpecialCharacter::specialCharacterWithUnilong(0x1F600)->character(), 0x1F600u);

    // Four UTF-16 units make three members. The \U escape takes exactly eight digits, so the a
    // after it is a character of its own.
    const auto set = TQRegexCharacterSet::characterSetWithString(u"a\U0001F600a");
    EXPECT_EQ(set->members(), (std::vector<std::uint32_t>{'a', 0x1F600, 'a'})) << "pairs joined, duplicates kept";

    // Class constructors: not negated, once, not greedy; the group's: capturing and greedy.
    EXPECT_EQ(TQRegexLetter::make()->repeats(), (TQRegexRepeats{1, 1, false}));
    EXPECT_EQ(TQRegexAnyCharacter::anyCharacter()->repeats(), (TQRegexRepeats{1, 1, false}));
    EXPECT_EQ(TQRegex::regex()->repeats(), (TQRegexRepeats{1, 1, true}));
}

TEST(RegexTree, AttributesDictionariesRebuildTheirClass) {
    // "character" of the citation placeholder gives a citation element.
    auto attributes =
        makeRef<Dictionary>(*TQRegexSpecialCharacter::specialCharacterWithUnilong('x')->attributesDictionary());
    // The character decides the class: with this value the copy of a special character element
    // comes back as a citation element, with the other attributes, here the negation, carried
    // over.
    attributes->setObjectForKey(String::with(QString(QChar(0xF6FE))), QStringLiteral("character"));
    attributes->setObjectForKey(Number::withBool(true), QStringLiteral("negated"));
    const auto citation =
        TQRegexSpecialCharacter::specialCharacterWithUnilong('x')->copyWithAttributesDictionary(*attributes);
    // This has to stop the test on failure, since the next line casts without a check.
    ASSERT_TRUE(citation->isKindOf<TQRegexCitation>());
    EXPECT_TRUE(static_cast<const TQRegexCitation&>(*citation).negated());

    // A range copies its ends as read, unsorted; a group keeps its elements.
    auto rangeAttributes =
        makeRef<Dictionary>(*TQRegexCharacterRange::characterRangeWithStartEnd(1, 2)->attributesDictionary());
    // The start is set above the end on purpose, 0x7A and 0x61, to show that this path leaves the
    // order alone.
    rangeAttributes->setObjectForKey(Number::withInt(0x7A), QStringLiteral("range-start"));
    rangeAttributes->setObjectForKey(Number::withInt(0x61), QStringLiteral("range-end"));
    const auto range = refCast<const TQRegexCharacterRange>(
        TQRegexCharacterRange::characterRangeWithStartEnd(1, 2)->copyWithAttributesDictionary(*rangeAttributes));
    EXPECT_EQ(range->rangeStart(), 0x7Au);
    EXPECT_EQ(range->rangeEnd(), 0x61u);

    // Returns a new group with the name and the display flag set; the elements are taken over.
    const auto named = root({lit(u"x")})->regexGroupBySettingName(QStringLiteral("Date"), true);
    EXPECT_EQ(named->name(), QStringLiteral("Date"));
    EXPECT_TRUE(named->displayAsName());
    EXPECT_EQ(named->elements().size(), 1u);

    // Repeat counts are read as 32-bit values.
    auto repeats = Dictionary::make();
    // -1 read as an unsigned 32-bit value is 0xFFFFFFFF. It is neither refused nor cut to 0.
    repeats->setObjectForKey(Number::withInt(-1), QStringLiteral("min-repeats"));
    EXPECT_EQ(TQRegexRepeater::repeatsWithAttributes(*repeats).minRepeats, 0xFFFFFFFFu);
}

TEST(RegexTree, EqualityComparesClassAndFieldsButNotClassNegation) {
    EXPECT_TRUE(lit(u"ab")->isEqual(*lit(u"ab")));
    EXPECT_FALSE(lit(u"ab")->isEqual(*lit(u"abc")));
    EXPECT_FALSE(TQRegexLetter::make()->isEqual(*TQRegexDigit::make())) << "exactly the same class";
    // digit() is not greedy by default, so the two differ in negation alone. Code that has to tell
    // a digit from a negated digit must compare negated() itself.
    EXPECT_TRUE(digit()->isEqual(*digit({.greedy = false}, true))) << "negation takes no part";
    EXPECT_FALSE(digit({.greedy = true})->isEqual(*digit()));
    EXPECT_TRUE(TQRegexOr::make()->isEqual(*TQRegexOr::make()));
    EXPECT_FALSE(TQRegexWordBoundary::make()->isEqual(*TQRegexNegatedWordBoundary::make()));
    EXPECT_FALSE(group({lit(u"a")})->isEqual(*group({lit(u"a")}, {.capturing = false})));
    EXPECT_TRUE(group({lit(u"a"), digit()})->isEqual(*group({lit(u"a"), digit()})));
    // Equal expressions must have equal hashes, or a lookup by hash would miss them. Nothing is
    // claimed for unequal ones.
    EXPECT_EQ(group({lit(u"a"), digit()})->hash(), group({lit(u"a"), digit()})->hash());
}

TEST(RegexTree, ConversionsBetweenSearchAndReplaceExpressions) {
    // Converting for replacement keeps literals, turns a capturing group into a backreference to
    // it and drops what can only be searched for. Here x stays, the first group becomes
    // backreference 1, and the digit and the group that does not capture go, which leaves 2
    // elements.
    const auto replace = root({lit(u"x"), group({lit(u"a")}), digit(), group({lit(u"b")}, {.capturing = false})})
                             ->regexGroupByConvertingToReplaceExpression(0);
    ASSERT_TRUE(replace);
    ASSERT_EQ(replace->elements().size(), 2u);
    EXPECT_TRUE(replace->elements()[0]->isEqual(*lit(u"x")));
    EXPECT_TRUE(replace->elements()[1]->isEqual(*TQRegexBackreference::backreferenceWithIndex(1)));
    // An expression with no element left is returned as null, not as an empty group, so callers
    // have to test the result.
    EXPECT_FALSE(root({digit()})->regexGroupByConvertingToReplaceExpression(0)) << "nothing remains";

    // In the other direction the found expression is dropped, as it has a meaning only in a
    // replacement; a remains.
    const auto search = root({TQRegexFoundExpression::make(), lit(u"a")})->regexGroupByConvertingToSearchExpression();
    ASSERT_TRUE(search);
    EXPECT_EQ(search->elements().size(), 1u);
    EXPECT_FALSE(root({TQRegexFoundExpression::make()})->regexGroupByConvertingToSearchExpression());
}

TEST(RegexTree, KindQueriesOfTheRoot) {
    EXPECT_TRUE(root({TQRegexAnything::make()})->isAnything());
    EXPECT_FALSE(root({TQRegexAnything::make(), lit(u"a")})->isAnything());
    // Asked with false, a group around the same single element says no.
    EXPECT_FALSE(group({TQRegexAnything::make()})->isAnything(false));
    EXPECT_TRUE(root({TQRegexFoundExpression::make()})->isReplaceFoundAlone());
    // A replacement that is just the found text leaves it as it was; any text added beside it,
    // like x here, makes the answer yes.
    EXPECT_FALSE(root({TQRegexFoundExpression::make()})->canDisturbRangingAttributes());
    EXPECT_TRUE(root({lit(u"x"), TQRegexFoundExpression::make()})->canDisturbRangingAttributes());
    // An Or with nothing on either side counts as empty, although elements() is not.
    EXPECT_TRUE(root({TQRegexOr::make()})->isEmpty());
    EXPECT_FALSE(root({lit(u"a")})->isEmpty());
}

TEST(RegexTree, ConflictingLocationsAreRemovedThroughNestedGroups) {
    // 255 has its eight low bits set; a citation in the expression takes out the bit 16, which
    // gives 239.
    EXPECT_EQ(root({TQRegexCitation::make()})->matchLocationByRemovingConflictingLoations(255), 239);
    // The hyperlink sits two groups deep and still counts. The two elements take out 32 and 4, so
    // 219 remains.
    EXPECT_EQ(root({group({group({TQRegexHyperlink::make()})}), TQRegexAutotitle::make()})
                  ->matchLocationByRemovingConflictingLoations(255),
              255 - 32 - 4);
    // A reference conflicts with no location, so the mask comes back whole.
    EXPECT_EQ(root({TQRegexReference::make()})->matchLocationByRemovingConflictingLoations(255), 255);

    // A single location bit is kept, even one above the low eight. 3 is 1 and 2 together and falls
    // back to 255.
    EXPECT_EQ(TQMatchLocationMakeValid(16384), 16384);
    EXPECT_EQ(TQMatchLocationMakeValid(32), 32);
    EXPECT_EQ(TQMatchLocationMakeValid(3), 255) << "a combination";
    // Bit 16 does not fit the options and is dropped, while the low bits 0x000B pass through.
    EXPECT_EQ(TQMatchOptionsMakeValid(0x1000B), 0x000B);
}

TEST(RegexTree, OperationsAClassDoesNotAnswerRaise) {
    // Expects the call to raise with this very reason. Reaching the line after the call means that
    // nothing was raised, which is recorded as a failure and does not end the test.
    const auto expectRaise = [](const std::function<void()>& call, const char* reason) {
        try {
            call();
            ADD_FAILURE() << "no exception: " << reason;
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), kTQRegexError);
            EXPECT_EQ(e.reason(), QString::fromLatin1(reason));
        }
    };
    // A group answers isEmpty, a literal inherits the base class's version, which raises.
    expectRaise([] { (void)lit(u"a")->isEmpty(); }, "TQRegex isEmpty not implemented by subclass");
    expectRaise([] { (void)TQRegexOr::make()->attributesDictionary(); },
                "TQRegex attributesDictionary not implemented by subclass");
    // A digit can be searched for but makes no replacement text. The reason names the operation
    // with its arguments, not the C++ method called here.
    expectRaise([] { (void)digit()->compileReplacmentPiece(AttributedString(), {}, nullptr); },
                "TQRegex compileReplacmentWithOriginalString:backreferences:externalGroup not implemented by subclass");
}

}  // namespace

}  // namespace kavrit
