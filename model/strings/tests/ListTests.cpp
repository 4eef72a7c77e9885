/*
 * Checks how paragraphs enter, leave and move within lists, and which list attributes survive each
 * change. The fixture supplies two named styles, an author for recorded changes and a dictionary
 * of defaults; tests put paragraphs together with paragraph(), call one of the list functions on a
 * range, and read back levels, styles and leftover keys. Offsets matter throughout, as each
 * paragraph ends in a break that counts as one of its characters.
 */
#include "model/strings/TQSAList.h"
#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace modelstring_test;

namespace {

ObjectRef level(int value) { return ObjectRef(TQListLevel::listLevelWithValue(value)); }

class Lists : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initializeCharacterDatabase(); }

    // Copies the default style and changes its name, so the styles differ in name and identity.
    Ref<const TQListStyle> listStyle(const char* name) {
        auto style = makeRef<TQListStyle>(*TQListStyle::defaultListStyle(), true);
        style->setName(QString::fromUtf8(name));
        return style;
    }
    // A paragraph of the list style at the level; level 0 is a plain paragraph.
    static void paragraph(AttributedString& s, const QString& characters, const Ref<const TQListStyle>& style,
                          int value, ObjectRef start = {}) {
        auto attributes = Dictionary::make();
        // At level 0 the style argument is ignored, so callers can pass either one for a plain
        // paragraph.
        if (value > 0) {
            attributes->setObjectForKey(style, kListStyleKey);
            attributes->setObjectForKey(level(value), kListLevel);
        }
        if (start) attributes->setObjectForKey(start, kListStartAt_2);
        append(s, characters, attributes);
    }
    // Returns 0 where no level is set, matching the value paragraph() uses for plain text.
    static int levelAt(const AttributedString& s, std::uint64_t i) {
        const TQListLevel* l = listLevelAt(s, i);
        return l ? l->value() : 0;
    }

    Ref<const TQListStyle> a = listStyle("A");
    Ref<const TQListStyle> b = listStyle("B");
    Ref<const TQChangeAuthor> ann = makeRef<TQChangeAuthor>(QStringLiteral("Ann"), nullptr, 1, true);
    // Holds a style and no level. Its name, "default", shows when it was used in place of a
    // neighbour's style.
    Ref<Dictionary> defaults = [this] {
        auto d = Dictionary::make();
        d->setObjectForKey(listStyle("default"), kListStyleKey);
        return d;
    }();
};

TEST_F(Lists, LevelStepsAtTheEndsOfTheScale) {
    const auto s = text(QString());
    paragraph(*s, QStringLiteral("nine\r"), a, 9);
    paragraph(*s, QStringLiteral("one\r"), a, 1, Number::withInt(4));
    append(*s, kEOT);
    // Offsets 5 to 8 are "one" and its break. With a start value and an override set as well,
    // leaving the list has more to clear than style and level.
    s->addAttributeValueRange(kListAttributeOverride_3, TQListLevelAttributesOverride::emptyOverride(),
                              MakeRange(5, 4));

    // Level 9 is the top, so one step up has no effect. The author is passed to show that even
    // then no change is recorded.
    changeListLevelInRange(*s, MakeRange(0, 5), 1, *defaults, ann, 1.0);
    EXPECT_EQ(levelAt(*s, 0), 9);
    EXPECT_FALSE(s->attributesAtIndex(0)->containsKey(kParagraphAttributesChange)) << "no change, no record";

    // Three steps down from level 1 would be -2. Below 1 the paragraph is no longer in a list, and
    // no list key may remain.
    changeListLevelInRange(*s, MakeRange(5, 4), -3, *defaults, nullptr, 1.0);
    const auto attributes = s->attributesAtIndex(5);
    for (const QString& key : allListAttributeKeys(true))
        EXPECT_FALSE(attributes->containsKey(key)) << key.toStdString();
}

TEST_F(Lists, AParagraphJoiningAListTakesItsNeighbours) {
    struct Case {
        const char* what;
        int before;  // level of the paragraph before, -1 for none
        int after;
        const char* expected;
    };
    // The list before wins over the list after; the one after is used when nothing stands before;
    // with plain neighbours the defaults supply the style. The new level is 1 even where the
    // neighbour is at 2.
    const Case cases[] = {
        {"between two lists", 2, 1, "A"},
        {"at the start", -1, 1, "B"},
        {"no list neighbours", 0, 0, "default"},
    };
    for (const Case& c : cases) {
        const auto s = text(QString());
        if (c.before >= 0) paragraph(*s, QStringLiteral("x\r"), a, c.before);
        const std::uint64_t start = s->length();
        paragraph(*s, QStringLiteral("plain\r"), a, 0);
        paragraph(*s, QStringLiteral("y\r"), b, c.after);
        append(*s, kEOT);

        // The range covers one character, but the change applies to the paragraph, as the check at
        // start + 5, its break, shows.
        changeListLevelInRange(*s, MakeRange(start, 1), 1, *defaults, nullptr, 1.0);
        EXPECT_EQ(levelAt(*s, start), 1) << c.what;
        const auto* style = s->attributesAtIndex(start)->valueForKey<TQListStyle>(kListStyleKey);
        ASSERT_TRUE(style) << c.what;
        EXPECT_EQ(style->name(), QString::fromUtf8(c.expected)) << c.what;
        EXPECT_EQ(levelAt(*s, start + 5), 1) << c.what << ": the whole paragraph";
    }
}

TEST_F(Lists, ListBounds) {
    const auto s = text(QString());
    paragraph(*s, QStringLiteral("p\r"), a, 0);
    paragraph(*s, QStringLiteral("l1\r"), a, 1);
    paragraph(*s, QStringLiteral("l2\r"), a, 2);
    paragraph(*s, QStringLiteral("q\r"), a, 0);
    append(*s, kEOT);
    // Plain text gives a not-found location with length 0.
    const Range none = extendRangeToListBounds(*s, MakeRange(0, 1));
    EXPECT_EQ(none.location, kNotFound);
    EXPECT_EQ(none.length, 0u);
    // An empty range inside "l1" grows to 2 up to 8. Both list paragraphs belong although their
    // levels differ, and the plain ones on either side stop it.
    const Range list = extendRangeToListBounds(*s, MakeRange(3, 0));
    EXPECT_EQ(list.location, 2u);
    EXPECT_EQ(list.length, 6u);
}

TEST_F(Lists, AroundARangeNeverLooksAtTheEndOfText) {
    const auto s = text(QString());
    paragraph(*s, QStringLiteral("p\r"), a, 0);
    // The end of text sits at 2, right behind the range, and carries style b. If it were taken for
    // a neighbour, b would come back instead of the fallback a.
    paragraph(*s, kEOT, b, 1);
    const Ref<Dictionary> around = listAttributesAroundRange(*s, MakeRange(0, 2), a);
    EXPECT_EQ(around->count(), 1u);
    EXPECT_EQ(around->rawObjectForKey(kListStyleKey), a.get());
}

TEST_F(Lists, SettersChangeListTextOnlyButTheStyleMakesLists) {
    const auto override =
        TQListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingIndentPosition(20);
    const auto s = text(QString());
    paragraph(*s, QStringLiteral("plain\r"), a, 0);
    paragraph(*s, QStringLiteral("list\r"), a, 3);
    append(*s, kEOT);
    // Leaves out the end of text. "plain" and its break are 0 to 5, and the list paragraph starts
    // at 6.
    const Range all = MakeRange(0, s->length() - 1);

    setListOverride(*s, override, kListAttributeOverride_1, all, nullptr, 0);
    EXPECT_FALSE(s->attributesAtIndex(0)->containsKey(kListAttributeOverride_1));
    EXPECT_TRUE(s->attributesAtIndex(6)->containsKey(kListAttributeOverride_1));

    auto replacement = Dictionary::make();
    replacement->setObjectForKey(b, kListStyleKey);
    // The replacement holds a style alone, so the override set before must go, while the level is
    // kept.
    replaceListAttributes(*s, *replacement, all, nullptr, 0);
    EXPECT_EQ(levelAt(*s, 6), 3) << "levels stay";
    EXPECT_FALSE(s->attributesAtIndex(6)->containsKey(kListAttributeOverride_1));
    EXPECT_EQ(s->attributesAtIndex(6)->rawObjectForKey(kListStyleKey), b.get());

    // Setting a style turns the plain paragraph into a list at level 1 and leaves the other at 3.
    // An author is given this time, so the change is recorded.
    setListStyle(*s, a, all, ann, 2.0);
    EXPECT_EQ(levelAt(*s, 0), 1);
    EXPECT_EQ(levelAt(*s, 6), 3);
    EXPECT_EQ(s->attributesAtIndex(0)->rawObjectForKey(kListStyleKey), a.get());
    EXPECT_TRUE(s->attributesAtIndex(6)->containsKey(kListAttributesChange));
}

TEST_F(Lists, LevelAttributesAtAnOffset) {
    const auto s = text(QString());
    paragraph(*s, QStringLiteral("l2\r"), a, 2, Number::withInt(7));
    paragraph(*s, QStringLiteral("p\r"), a, 0);
    append(*s, kEOT);
    // Starts as true so that the check proves it was written.
    bool rtl = true;
    std::int64_t start = 0;
    EXPECT_TRUE(listLevelAttributesAt(*s, 0, &rtl, &start));
    EXPECT_FALSE(rtl);
    EXPECT_EQ(start, 7);
    // For a plain paragraph the result is null, but the start value is still written, as 1. The
    // direction pointer may be null.
    EXPECT_FALSE(listLevelAttributesAt(*s, 3, nullptr, &start));
    EXPECT_EQ(start, 1);
    // Nine entries come back for a paragraph at level 2; a plain one gives none.
    EXPECT_EQ(resolvedListAttributesAt(*s, 0).size(), 9u);
    EXPECT_TRUE(resolvedListAttributesAt(*s, 3).empty());
}

}  // namespace

}  // namespace kavrit
