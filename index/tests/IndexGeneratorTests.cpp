// The generated text of hand-made indexes: locators merged, groups, the effective tree, layouts,
// cross references, indents and the index language's order.

#include "index/tests/IndexTestSupport.h"

#include "model/content/TQIndexEnums.h"
#include "model/content/TQIndexManualLocator.h"
#include "model/content/TQIndexRecordCrossReference.h"

#include "model/styles/TQParagraphMargins.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQTextLanguage.h"

#include <gtest/gtest.h>

namespace kavrit {

using indextest::IndexFixture;

namespace {

ObjectRef no() { return ObjectRef(TQBool::no()); }

QStringList list(std::initializer_list<const char16_t*> lines) {
    QStringList l;
    for (const char16_t* line : lines) l << QString::fromUtf16(line);
    return l;
}

// The index without heading and groups: one line a record.
class PlainIndex : public IndexFixture, public ::testing::Test {
protected:
    // The tests compare whole lists of lines, so heading and letter lines are switched off before
    // a test makes its first record.
    PlainIndex() {
        setAttribute(QStringLiteral("index-heading-on"), no());
        setAttribute(QStringLiteral("index-group-on"), no());
    }
};

Ref<TQTextLanguage> language(const QString& identifier) {
    return makeRef<TQTextLanguage>(identifier, identifier, 0, identifier, std::nullopt, nullptr);
}

}  // namespace

TEST_F(PlainIndex, LocatorsOfOneTypeAndPageRangeJoinIntoRanges) {
    struct Case {
        const char* what;
        std::function<void(IndexFixture&, const TQIndexRecord&)> marks;
        const char16_t* line;
    };
    const Case cases[] = {
        {"adjacent pages",
         [](IndexFixture& f, const TQIndexRecord& r) {
             // The pages are given out of order on purpose: they are sorted first, then 3 and 4
             // join, while 6 is not adjacent to 4 and stands alone.
             f.locate(r, {6, 3, 4});
         },
         u"apple 3-4, 6"},
        {"two page ranges",
         [](IndexFixture& f, const TQIndexRecord& r) {
             f.locate(r, {3, 4});
             // Pages 4 and 5 are adjacent, but the last argument puts 5 in another page range, and
             // locators do not join across page ranges.
             f.locate(r, {5}, 0, 100);
         },
         u"apple 3-4, 5"},
        {"two mark types",
         [](IndexFixture& f, const TQIndexRecord& r) {
             // Here the mark types differ, which also keeps adjacent pages apart.
             f.locate(r, {4});
             f.locate(r, {5}, 1);
         },
         u"apple 4, 5"},
        {"a range within a range",
         [](IndexFixture& f, const TQIndexRecord& r) {
             f.locate(r, {3, 4, 5});
             TQIndexLocator range;
             range.pageNumber = 5;
             // pageCount is the distance to the last page, so this locator covers 5-7. It overlaps
             // the single pages 3, 4 and 5, and the union prints as 3-7.
             range.pageCount = 2;
             f.locators[r.soupKey()].push_back(range);
         },
         u"apple 3-7"},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the locators and records of the case before have to go,
        // or a second "apple" line would appear.
        locators.clear();
        index->setRecords({});
        const auto apple = record(QStringLiteral("apple"));
        c.marks(*this, *apple);
        EXPECT_EQ(lines(), list({c.line})) << c.what;
    }
}

TEST_F(PlainIndex, JoiningOffKeepsEveryPage) {
    const auto apple = record(QStringLiteral("apple"));
    locate(*apple, {3, 4, 6});
    auto types = makeRef<Array>();
    // The array gets a single entry, for the mark type that locate uses when none is given. With
    // joining off, the adjacent pages 3 and 4 print separately.
    auto regular = makeRef<Dictionary>();
    regular->setObjectForKey(no(), QStringLiteral("join-marks-to-ranges"));
    types->addObject(regular);
    setAttribute(QStringLiteral("index-locator-type-attributes"), types);
    EXPECT_EQ(lines(), list({u"apple 3, 4, 6"}));
}

TEST(IndexGeneration, RecordsGroupUnderLettersThenNumbersAndSymbols) {
    IndexFixture f;
    int page = 0;
    // Pages count up in the order of creation, so the number in a line shows which record it came
    // from: "Bee" is made last and carries 6.
    for (const char* name : {"apple", "Art", "a", "7 Samurai", "#tag", "Bee"})
        f.locate(*f.record(QString::fromUtf8(name)), {++page});
    // Case does not split a group: "a", "apple" and "Art" share the letter A. Numbers and symbols
    // share the last group, with the number ahead of the symbol.
    EXPECT_EQ(f.lines(), list({u"Index", u"A", u"a 3", u"apple 1", u"Art 2", u"B", u"Bee 6", u"Numbers & Symbols",
                               u"7 Samurai 4", u"#tag 5"}));
}

TEST(IndexGeneration, NothingToListGivesOneEmptyParagraph) {
    IndexFixture f;
    // A record without locators is not listed, and with no record left the heading goes too,
    // although it is on in this fixture.
    f.record(QStringLiteral("unmarked"));
    const Ref<AttributedString> text = f.generate();
    EXPECT_EQ(text->string(), QStringLiteral("\r"));
}

TEST_F(PlainIndex, TheEffectiveTreeDropsExcludedRecordsAndMergesAliases) {
    const auto cats = record(QStringLiteral("Cats"));
    locate(*cats, {2});
    const auto dogs = record(QStringLiteral("Dogs"));
    // Excluding Dogs takes its sub-record Puppies out as well, even though that one has page 5.
    dogs->setExcludeFromIndex(true);
    locate(*record(QStringLiteral("Puppies"), dogs.get()), {5});
    const auto felines = record(QStringLiteral("Felines"));
    // The alias prints its target's pages merged with its own, 2 and 9, while Cats keeps just its
    // own 2.
    felines->setAliasTarget(cats.get());
    locate(*felines, {9});
    // Neither pages nor references, so no line; Typed below survives on a manual locator alone.
    record(QStringLiteral("Hidden"));
    const auto typed = record(QStringLiteral("Typed"));
    typed->setManualLocators({makeRef<TQIndexManualLocator>(nullptr, QStringLiteral("xii"))});
    EXPECT_EQ(lines(), list({u"Cats 2", u"Felines 2, 9", u"Typed xii"}));
}

TEST_F(PlainIndex, RunInLayoutJoinsSubRecordsWithTheSeparators) {
    // The separator before the first sub-record depends on the parent: Fruit has no page and is
    // followed by a colon, Tree has page 8 and is followed by a semicolon. Later sub-records
    // follow a semicolon in both layouts of the parent.
    setAttribute(QStringLiteral("index-layout-type"), ObjectRef(TQIndexLayoutType::indexLayoutTypeWithValue(1)));
    setAttribute(QStringLiteral("index-layout-run-in-from-level"), Number::withInt(1));
    const auto fruit = record(QStringLiteral("Fruit"));
    locate(*record(QStringLiteral("apple"), fruit.get()), {3});
    locate(*record(QStringLiteral("pear"), fruit.get()), {4});
    const auto tree = record(QStringLiteral("Tree"));
    locate(*tree, {8});
    locate(*record(QStringLiteral("oak"), tree.get()), {9});
    EXPECT_EQ(lines(), list({u"Fruit: apple 3; pear 4", u"Tree 8; oak 9"}));
}

TEST_F(PlainIndex, IndentedLayoutRunsInTheFirstSubRecordWhenAsked) {
    // Only a parent without pages pulls its first sub-record up: Fruit joins "apple 3" with a
    // comma, while Tree already shows page 8 and leaves oak on its own line.
    setAttribute(QStringLiteral("index-layout-run-in-first"), ObjectRef(TQBool::yes()));
    const auto fruit = record(QStringLiteral("Fruit"));
    locate(*record(QStringLiteral("apple"), fruit.get()), {3});
    locate(*record(QStringLiteral("pear"), fruit.get()), {4});
    const auto tree = record(QStringLiteral("Tree"));
    locate(*tree, {8});
    locate(*record(QStringLiteral("oak"), tree.get()), {9});
    EXPECT_EQ(lines(), list({u"Fruit, apple 3", u"pear 4", u"Tree 8", u"oak 9"}));
}

TEST_F(PlainIndex, CrossReferencesReadWithTheDefaultFormats) {
    const auto cats = record(QStringLiteral("Cats"));
    locate(*cats, {1});
    const auto siamese = record(QStringLiteral("Siamese"), cats.get());
    locate(*siamese, {2});
    const auto pets = record(QStringLiteral("Pets"));
    locate(*pets, {4});
    // Pets has a page of its own, so its reference reads "See also" after the page; the records
    // under Breeds have none and read "see" in parentheses.
    pets->setReferences({TQIndexRecordCrossReference::directReferenceWithRecordID(cats->soupKey())});
    const auto breeds = record(QStringLiteral("Breeds"));
    record(QStringLiteral("Tabby"), breeds.get())
        ->setReferences({TQIndexRecordCrossReference::directReferenceWithRecordID(siamese->soupKey())});
    // This record has the same name as its target, so the text names just the parent, "see under
    // Cats", where Tabby gets the full path "Cats:Siamese".
    record(QStringLiteral("Siamese"), breeds.get())
        ->setReferences({TQIndexRecordCrossReference::directReferenceWithRecordID(siamese->soupKey())});
    // A reference to a record that did not survive keeps nothing alive.
    const auto gone = record(QStringLiteral("Gone"));
    // Gone has no pages and drops out, which leaves Lonely with nothing to show, so neither is in
    // the expected lines.
    record(QStringLiteral("Lonely"))
        ->setReferences({TQIndexRecordCrossReference::directReferenceWithRecordID(gone->soupKey())});
    EXPECT_EQ(lines(), list({u"Breeds", u"Siamese (see under Cats)", u"Tabby (see Cats:Siamese)", u"Cats 1",
                             u"Siamese 2", u"Pets 4. See also Cats"}));
}

TEST_F(PlainIndex, LevelsIndentBy18WithARunOverOf36) {
    const auto a = record(QStringLiteral("alpha"));
    locate(*a, {1});
    const auto b = record(QStringLiteral("beta"), a.get());
    locate(*b, {2});
    locate(*record(QStringLiteral("gamma"), b.get()), {3});
    const Ref<AttributedString> text = generate();
    // The indent grows by 18 a level, starting at 18 for the top: gamma is on the third level, 3 x
    // 18 = 54, and its following lines start at 54 + 36 = 90.
    for (const auto& [name, indent] : {std::pair{"alpha", 18.0}, {"beta", 36.0}, {"gamma", 54.0}}) {
        const auto at = std::uint64_t(text->string().indexOf(QString::fromLatin1(name)));
        const auto* margins = objectCast<const TQParagraphMargins>(text->attributeAtIndex(xml_margins, at).get());
        ASSERT_TRUE(margins) << name;
        EXPECT_EQ(margins->indent(), indent) << name;
        EXPECT_EQ(margins->start(), indent + 36) << name;
    }
    // The text is generated anew because the attribute is read during generation; with three
    // levels the last one keeps 54 and 90.
    setAttribute(QStringLiteral("index-layout-last-level-indent-on"), ObjectRef(TQBool::yes()));
    const Ref<AttributedString> last = generate();
    const auto at = std::uint64_t(last->string().indexOf(QStringLiteral("gamma")));
    const auto* margins = objectCast<const TQParagraphMargins>(last->attributeAtIndex(xml_margins, at).get());
    ASSERT_TRUE(margins);
    EXPECT_EQ(margins->indent(), 54);
    EXPECT_EQ(margins->start(), 54 + 36);
}

TEST_F(PlainIndex, TheIndexLanguageOrdersScriptsAndCase) {
    int page = 0;
    // The names are made in the reverse of the expected order, so the result cannot come from the
    // order of insertion.
    for (const char16_t* name : {u"باب", u"אבא", u"Zebra", u"Émile", u"Emile", u"emile"})
        locate(*record(QString::fromUtf16(name)), {++page});
    EXPECT_EQ(lines(), list({u"emile 6", u"Emile 5", u"Émile 4", u"Zebra 3", u"אבא 2", u"باب 1"}));
    // Just the first line is checked from here on: the script of the index language has to move
    // ahead of Latin.
    setAttribute(QStringLiteral("index-language"), language(QStringLiteral("ar")));
    EXPECT_EQ(lines().first(), QStringLiteral(u"باب 1"));
    setAttribute(QStringLiteral("index-language"), language(QStringLiteral("he")));
    EXPECT_EQ(lines().first(), QStringLiteral(u"אבא 2"));
}

TEST_F(PlainIndex, ACircularRecordTreeListsEveryRecordOnce) {
    const auto a = record(QStringLiteral("alpha"));
    locate(*a, {1});
    const auto b = record(QStringLiteral("beta"), a.get());
    locate(*b, {2});
    // Makes alpha a sub-record of its own child. The generator has to stop at a record it has
    // already met, or the walk alpha, beta, alpha would not end.
    b->addRecord(*a);
    EXPECT_EQ(lines(), list({u"alpha 1", u"beta 2"}));
}

TEST_F(PlainIndex, RecordsDeeperThanTheLevelAttributesTakeTheLastLevel) {
    Ref<const TQIndexRecord> parent;
    for (int level = 0; level < 12; ++level) {
        // Each record becomes the child of the one before, and its page keeps it in the index.
        parent = record(QStringLiteral("r%1").arg(level), parent.get());
        locate(*parent, {level + 1});
    }
    const Ref<AttributedString> text = generate();
    const auto at = std::uint64_t(text->string().indexOf(QStringLiteral("r11")));
    const auto* margins = objectCast<const TQParagraphMargins>(text->attributeAtIndex(xml_margins, at).get());
    ASSERT_TRUE(margins);
    // 180 is 10 x 18, the indent of the tenth level. The twelfth level, where r11 sits, would have
    // 216 if the indent went on growing.
    EXPECT_EQ(margins->indent(), 180);
}

}  // namespace kavrit
