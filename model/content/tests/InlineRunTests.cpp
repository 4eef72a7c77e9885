/*
 * Turns inline elements into runs of placeholder characters and checks the length, character and
 * attributes of each run. modelString takes the attributes of the place where the element goes and
 * returns a string whose attributes hold the element itself under the key of its kind. Hyperlinks
 * get a fixture of their own, because their run takes its character style from the display text
 * and their extent has to survive edits next to and inside them. The last tests cover the numbers
 * that tell elements apart at run time.
 */
#include "model/content/TQBookmark.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQInlineDate.h"
#include "model/content/TQLiveLocator.h"
#include "model/content/TQReference.h"

#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace kavrit {

namespace {

// The table below compares markers by pointer, which works only if the same value gives the same
// object on each call.
const TQMarkerType* marker(int value) { return TQMarkerType::markerTypeWithValue(value); }

Ref<const AttributedString> plain(const char* text) { return AttributedString::make(QString::fromUtf8(text)); }

// The surroundings of a run placed inside a tracked insertion that a comment covers, in marked
// text next to a bookmark.
struct TrackedSurroundings {
    // Kept as members so that a test can check that a run carries these very objects and not equal
    // ones.
    ObjectRef insertion = box("insertion record");
    ObjectRef comments = makeRef<Set>(Set{box("comment")});
    Ref<const TQBookmark> neighbour = TQBookmark::bookmarkWithTargetID(QStringLiteral("neighbour"));
    // Members are initialised in the order they are declared, and this one reads the three above,
    // so it has to come last.
    Ref<const Dictionary> attributes = makeRef<Dictionary>(Dictionary{
        {kCharacterStyleKey, box("body")},
        {kCharacterInsertionKey, insertion},
        {kAnnotationsKey, comments},
        {kMarkerKey, ObjectRef(marker(3))},
        {kInlineBookmarkKey, neighbour},
    });
};

TEST(InlineRun, RecipeInsideATrackedInsertionWithACommentAndAMarker) {
    const TrackedSurroundings around;
    const auto reference =
        makeRef<TQReference>(QStringLiteral("intro"), nullptr, TQReference::generateReferenceUniqueID(), 3);
    const auto hyperlink = TQHyperlink::hyperlinkWithDisplayText(*plain("ab"), QStringLiteral("https://a.example/"));
    const auto locator = makeRef<TQLiveLocator>(QStringLiteral("p. 4"), QStringLiteral("intro"));
    const auto bookmark = TQBookmark::bookmarkWithTargetID(QStringLiteral("intro"));
    const auto date = makeRef<TQInlineDate>(TQInlineDateType::DocumentCreationDate, QStringLiteral("y"));

    struct Case {
        const char* what;
        Ref<AttributedString> run;
        char16_t character;
        std::uint64_t length;
        QString key;
        // A plain pointer that doesn't keep the element alive; the references declared before the
        // table do that.
        const Object* element;
        bool carriesRecordAndComment;
        // nullptr means that the run is expected to have no marker.
        const TQMarkerType* marker;
    };
    const Dictionary& a = *around.attributes;
    // The lengths follow from the elements: 3 is the length given to the reference, "ab" takes two
    // characters and one for its end, "p. 4" has four characters, and bookmarks and dates take
    // one. Bookmarks and dates also leave out the insertion record and the comments. A marker
    // given explicitly wins over the surrounding 3: 0 leaves the run without one, and 5 replaces
    // it.
    const Case cases[] = {
        {"reference", reference->modelString(a), TQReferenceCharacter, 3, kInlineReferenceKey, reference.get(), true,
         marker(3)},
        // The run takes the character attributes of the display text, which has no marker.
        {"hyperlink", hyperlink->modelString(a), TQHyperlinkCharacter, 3, kHyperlinkKey, hyperlink.get(), true,
         nullptr},
        {"live locator", locator->modelString(a), TQLiveLocatorCharacter, 4, xml_live_locator, locator.get(), true,
         marker(3)},
        {"bookmark", bookmark->modelString(a), TQBookmarkCharacter, 1, kInlineBookmarkKey, bookmark.get(), false,
         marker(3)},
        {"bookmark with marker 0", bookmark->modelStringMarker(a, marker(0)), TQBookmarkCharacter, 1,
         kInlineBookmarkKey, bookmark.get(), false, nullptr},
        {"bookmark placed with marker 5", bookmark->wrapWithMarker(marker(5))->modelString(a), TQBookmarkCharacter, 1,
         kInlineBookmarkKey, bookmark.get(), false, marker(5)},
        {"date", date->modelString(a), TQDateCharacter, 1, kInlineDateKey, date.get(), false, marker(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.run);
        EXPECT_EQ(c.run->string(), QString(static_cast<qsizetype>(c.length), QChar(c.character)));
        // One dictionary over the whole run.
        EXPECT_EQ(c.run->runCount(), 1u);
        const Ref<const Dictionary> attributes = c.run->attributesAtIndex(0);
        // Compared by address: the run must hold the element that was placed, not a copy.
        EXPECT_EQ(attributes->objectForKey(c.key).get(), c.element);
        EXPECT_EQ(attributes->containsKey(kCharacterInsertionKey), c.carriesRecordAndComment);
        EXPECT_EQ(attributes->containsKey(kAnnotationsKey), c.carriesRecordAndComment);
        if (c.carriesRecordAndComment) {
            EXPECT_EQ(attributes->objectForKey(kCharacterInsertionKey).get(), around.insertion.get());
            EXPECT_EQ(attributes->objectForKey(kAnnotationsKey).get(), around.comments.get());
        }
        EXPECT_EQ(attributes->valueForKey<TQMarkerType>(kMarkerKey), c.marker);
        // No run takes its neighbour's object.
        EXPECT_NE(attributes->objectForKey(kInlineBookmarkKey).get(), around.neighbour.get());
    }
}

// The two kinds treat length 0 differently. A caller that places a reference has to allow for a
// null result, whereas the locator gives a string that can be inserted and adds nothing.
TEST(InlineRun, AReferenceOfLengthZeroPlacesNothingAndAnEmptyLocatorAnEmptyRun) {
    const auto reference = makeRef<TQReference>(QStringLiteral("t"), nullptr, QStringLiteral("xr-1"), 0);
    EXPECT_FALSE(reference->modelString(*AttributedString::emptyAttributes()));
    const auto locator = makeRef<TQLiveLocator>(QString(), QStringLiteral("t"));
    const auto run = locator->modelString(*AttributedString::emptyAttributes());
    ASSERT_TRUE(run);
    EXPECT_EQ(run->length(), 0u);
}

TEST(InlineRun, TheBaseRaisesForAKindWithoutItsOwnRun) {
    // Overrides nothing, so the call below ends up in the implementation of the base class.
    class Unplaceable final : public TQInlineElement {};
    const auto element = makeRef<Unplaceable>();
    try {
        element->modelString(*AttributedString::emptyAttributes());
        // Reached only if the call returns, so a silent return counts as a failure too.
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), kInternalInconsistencyException);
    }
}

// Display text and surroundings differ in style, and each has something the other lacks, so a run
// shows which of the two an attribute came from.
class HyperlinkRun : public ::testing::Test {
protected:
    // "link" whose first character has a style of its own.
    Ref<const AttributedString> display = [] {
        auto s = AttributedString::make(QStringLiteral("link"),
                                        makeRef<Dictionary>(Dictionary{{kCharacterStyleKey, box("rest")}}));
        // Range of location 0 and length 1. The other three characters keep "rest", so the display
        // text itself consists of two runs.
        s->addAttributeValueRange(kCharacterStyleKey, box("link style"), MakeRange(0, 1));
        return s;
    }();
    // The size is a character attribute that the display text doesn't have; the alignment belongs
    // to the paragraph.
    Ref<const Dictionary> around = makeRef<Dictionary>(Dictionary{
        {kCharacterStyleKey, box("body")},
        {kCharacterMainSizeKey, boxDouble(30)},
        {xml_alignment, box("centred")},
    });
};

TEST_F(HyperlinkRun, OnePlaceholderPerCharacterShownAndOneForTheEndStyledLikeTheFirst) {
    const auto link = TQHyperlink::hyperlinkWithDisplayText(*display, QStringLiteral("https://a.example/"));
    // The rendered string is the display text followed by one closing character, so "link" gives 4
    // + 1 = 5 placeholders.
    EXPECT_EQ(link->renderedString()->string(), QStringLiteral("link\uF41B"));
    const auto run = link->modelString(*around);
    ASSERT_EQ(run->length(), 5u);
    // One run although the display text has two styles: the style of its first character applies
    // to the whole link.
    EXPECT_EQ(run->runCount(), 1u);
    // Index 4 is the placeholder for the end, which has no character of its own in the display
    // text to take a style from.
    const auto attributes = run->attributesAtIndex(4);
    EXPECT_TRUE(attributes->objectForKey(kCharacterStyleKey)->isEqual(*box("link style")));
    // The surrounding size must not leak in: the character attributes come from the display text
    // as a whole, and that has no size.
    EXPECT_FALSE(attributes->containsKey(kCharacterMainSizeKey));
    EXPECT_TRUE(attributes->containsKey(xml_alignment)) << "paragraph attributes stay";
}

TEST_F(HyperlinkRun, AnEmptyDisplayTextTakesOnePlaceholderStyledLikeItsSurroundings) {
    const auto link = TQHyperlink::hyperlinkWithDisplayText(*AttributedString::make(), QString());
    // A different character from the closing one above, and the only one in the string.
    EXPECT_EQ(link->renderedString()->string(), QStringLiteral("\uF41A"));
    const auto run = link->modelString(*around);
    ASSERT_EQ(run->length(), 1u);
    // With no first character to take a style from, the character attributes of the surroundings
    // stay, size included.
    EXPECT_TRUE(run->attributesAtIndex(0)->objectForKey(kCharacterStyleKey)->isEqual(*box("body")));
    EXPECT_TRUE(run->attributesAtIndex(0)->containsKey(kCharacterMainSizeKey));
}

TEST_F(HyperlinkRun, TwoEqualHyperlinksSideBySideStayTwoRuns) {
    const auto first = TQHyperlink::hyperlinkWithDisplayText(*display, QStringLiteral("https://a.example/"));
    const auto second = TQHyperlink::hyperlinkWithDisplayText(*display, QStringLiteral("https://a.example/"));
    // The two must be equal in content for the test to mean anything; if they differed, their runs
    // would stay apart anyway.
    ASSERT_TRUE(first->isDeeplyEqual(*second, false));
    auto s = first->modelString(*around);
    s->appendAttributedString(*second->modelString(*around));
    // Runs are joined when their attributes are equal, so the links have to differ by identity
    // here or the text would become one link of ten characters.
    EXPECT_EQ(s->runCount(), 2u);
    // Ranges are location and length. Offset 5 is already the first character of the second link,
    // which gives location 5 and length 5.
    EXPECT_EQ(getHyperlinkRangeAtOffset(*s, 2), MakeRange(0, 5));
    EXPECT_EQ(getHyperlinkRangeAtOffset(*s, 5), MakeRange(5, 5));

    // Replacing one leaves the other's run as it was.
    const auto changed = first->hyperlinkBySettingDisplayText(*plain("ln"));
    s->replaceCharactersInRangeWithAttributedString(MakeRange(0, 5), *changed->modelString(*around));
    // "ln" takes 2 + 1 = 3 placeholders in place of 5, so the second link moves from 5 to 3 and
    // the string ends at index 7.
    EXPECT_EQ(getHyperlinkRangeAtOffset(*s, 0), MakeRange(0, 3));
    EXPECT_EQ(getHyperlinkRangeAtOffset(*s, 3), MakeRange(3, 5));
    EXPECT_EQ(s->attributeAtIndex(kHyperlinkKey, 7).get(), second.get());

    // A style over part of a link splits its run, not its extent.
    s->addAttributeValueRange(kCharacterStyleKey, box("inside"), MakeRange(4, 2));
    // The style covers indexes 4 and 5, in the middle of the second link's 3 to 7. Asked from
    // either side of it, the extent is still the whole link, because it follows the hyperlink
    // object and not the borders of the runs.
    EXPECT_EQ(getHyperlinkRangeAtOffset(*s, 3), MakeRange(3, 5));
    EXPECT_EQ(getHyperlinkRangeAtOffset(*s, 7), MakeRange(3, 5));
    EXPECT_EQ(getHyperlinkRangeAtOffset(*s, 2), MakeRange(0, 3));
}

TEST_F(HyperlinkRun, ChangedCopiesKeepTheIdentification) {
    const auto link = TQHyperlink::hyperlinkWithDisplayText(*display, QStringLiteral("https://a.example/"), false);
    // The rendered string already ends in the closing character. Setting it unchanged has to give
    // an equal link, so that character must not be taken for display text.
    const auto back = link->hyperlinkBySettingRenderedString(*link->renderedString());
    EXPECT_NE(back.get(), link.get());
    EXPECT_EQ(back->identification(), link->identification());
    EXPECT_TRUE(back->isDeeplyEqual(*link, false));
    EXPECT_FALSE(back->displayAsLink());
    // The same arguments give a new identification, so it follows a link through its changes and
    // says nothing about its content. Deep equality leaves it out but does compare the address.
    const auto other = TQHyperlink::hyperlinkWithDisplayText(*display, QStringLiteral("https://a.example/"), false);
    EXPECT_NE(other->identification(), link->identification());
    EXPECT_FALSE(link->isDeeplyEqual(*TQHyperlink::hyperlinkWithDisplayText(*display, QStringLiteral("x")), false));
}

TEST(RuntimeIdentification, NeverZeroAndStartsAgainAtOneAfterTheLargest) {
    // Starts one below the largest value, so that a few draws reach the wrap.
    TQRuntimeIdentificationCounter counter(std::numeric_limits<std::uint64_t>::max() - 1);
    // A number other than 0 is returned as given and uses up no draw: the next line still gets the
    // starting value. 0 asks for a new number.
    EXPECT_EQ(counter.identificationFor(77), 77u);
    EXPECT_EQ(counter.identificationFor(0), std::numeric_limits<std::uint64_t>::max() - 1);
    EXPECT_EQ(counter.identificationFor(0), std::numeric_limits<std::uint64_t>::max());
    // After the largest value the counter would wrap to 0, which already means "draw one", so 0 is
    // skipped.
    EXPECT_EQ(counter.identificationFor(0), 1u);
    EXPECT_EQ(counter.identificationFor(0), 2u);
    EXPECT_EQ(TQRuntimeIdentificationCounter(0).identificationFor(0), 1u);
}

TEST(RuntimeIdentification, BookmarksDrawDistinctOnesThatChangedCopiesKeep) {
    std::set<std::uint64_t> seen;
    for (int i = 0; i < 100; ++i) {
        const auto bookmark = TQBookmark::bookmarkWithTargetID(QStringLiteral("b"));
        EXPECT_NE(bookmark->runtimeIdentification(), 0u);
        // insert reports false for a value already in the set, so a repeated number fails here.
        EXPECT_TRUE(seen.insert(bookmark->runtimeIdentification()).second);
        // A copy with another target is still the same bookmark, so it must keep its number and
        // not draw a new one.
        EXPECT_EQ(bookmark->bookmarkWithNewXrefTargetID(QStringLiteral("c"))->runtimeIdentification(),
                  bookmark->runtimeIdentification());
    }
}

}  // namespace

}  // namespace kavrit
