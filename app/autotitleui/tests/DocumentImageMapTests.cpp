/*
 * Builds small attributed texts, makes a TQDocumentImageMap from each and checks which images it
 * lists, in what order and at what location. An image reaches the text as an attribute on a
 * placeholder character, through a table cell or a note, or in a floating elements container. The
 * map merges these sources into one sequence ordered by where each stands in the main text, and
 * image titles serve as the labels by which the tests recognise them.
 */
#include "app/autotitleui/TQDocumentImageMap.h"

#include "model/content/TQFloatingElement.h"
#include "model/strings/tests/ModelStringTestSupport.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using namespace modelstring_test;

// The wrap value decides the item type of an inline image: in the last test 0 gives 5 and 1 gives
// 6.
Ref<TQInlineImage> image(const char* title, std::int32_t wrap = 0) {
    auto picture = makeRef<TQInlineImage>(TQInlineImageValues{}, TQGraphicFrameValues{}, 0);
    picture->setImageTitle(QString::fromUtf8(title));
    picture->setWrapAroundType(TQWrapAroundType::wrapAroundTypeWithValue(wrap));
    return picture;
}

// The object travels as an attribute of the placeholder; the character without it lists nothing,
// as the first test shows.
void appendObject(AttributedString& s, const ObjectRef& object) {
    append(s, QString(QChar(TQGraphicObjectCharacter)), attrs({{kInlineElementObjectKey, object}}));
}

void appendNote(AttributedString& s, const Ref<AttributedString>& noteText) {
    append(s, QString(QChar(TQNoteCharacter)), attrs({{kInlineNoteKey, makeRef<FakeNote>(noteText)}}));
}

QStringList titles(const TQDocumentImageMap& map) {
    QStringList out;
    for (std::uint64_t i = 0; i < map.count(); ++i) out << map.imageAtIndex(i)->imageTitle();
    return out;
}

class DocumentImageMapTest : public ::testing::Test {
protected:
    void SetUp() override { initializeCharacterDatabase(); }
};

TEST_F(DocumentImageMapTest, ATextWithoutImagesOrWithPlaceholdersWithoutObjectsListsNothing) {
    auto s = text(QStringLiteral("plain ") + QChar(TQGraphicObjectCharacter) + kEOT);
    EXPECT_EQ(TQDocumentImageMap(s).count(), 0u);
    EXPECT_EQ(TQDocumentImageMap(nullptr).count(), 0u);
}

TEST_F(DocumentImageMapTest, CellImagesAreListedTextBoxesAreNot) {
    auto cell = text(QStringLiteral("c"));
    appendObject(*cell, image("in cell"));
    append(*cell, QString(QChar(0xF41D)));
    const auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{makeRef<FakeCell>(cell)});
    auto boxText = text(QStringLiteral("box"));
    appendObject(*boxText, image("in box"));
    append(*boxText, kEOT);
    auto s = text(QStringLiteral("a"));
    appendObject(*s, makeRef<FakeTextBox>(boxText));
    append(*s, QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, table}}));
    append(*s, kEOT);
    const TQDocumentImageMap map(s);
    ASSERT_EQ(titles(map), QStringList{"in cell"});
    // A cell is no document part of its own: the part is still the main column, and only the
    // location's flag tells that the image is inside a table.
    EXPECT_TRUE(map.textLocationOfImageAtIndex(0).inTableCell);
    EXPECT_TRUE(map.documentPartOfImageAtIndex(0)->isMainColumn());
}

TEST_F(DocumentImageMapTest, NoteImagesStandAtTheirReferenceInNoteOrder) {
    auto first = text(QStringLiteral("n"));
    appendObject(*first, image("note 1a"));
    appendObject(*first, image("note 1b"));
    append(*first, kEOT);
    auto second = text(QStringLiteral("m"));
    appendObject(*second, image("note 2"));
    append(*second, kEOT);
    auto s = text(QStringLiteral("a"));
    // Main text offsets: "a" 0, main 1 at 1, first note 2, main 2 at 3, second note 4, main 3 at
    // 5. Index 2 is "note 1b": its part points to the reference at 2, while its own location is 2
    // because "n" and "note 1a" precede it in the note.
    appendObject(*s, image("main 1"));
    appendNote(*s, first);
    appendObject(*s, image("main 2"));
    appendNote(*s, second);
    appendObject(*s, image("main 3"));
    append(*s, kEOT);
    const TQDocumentImageMap map(s);
    EXPECT_EQ(titles(map), (QStringList{"main 1", "note 1a", "note 1b", "main 2", "note 2", "main 3"}));
    EXPECT_EQ(map.documentPartOfImageAtIndex(2)->type(), kDP_Note);
    EXPECT_EQ(map.documentPartOfImageAtIndex(2)->noteTextLocationHint().rootOffset, 2u);
    EXPECT_EQ(map.textLocationOfImageAtIndex(2).rootOffset, 2u) << "counted in the note's text";
}

TEST_F(DocumentImageMapTest, AFloatingImageStandsAtItsPageRangeStartBeforeTheInlineImagesAfterIt) {
    auto s = text(QStringLiteral("a"));
    appendObject(*s, image("first range"));
    append(*s, QString(QChar(TQPageStyleBreakCharacter)));
    // Taken right after the break, so it is the offset of the next character: "a" 0, image 1,
    // break 2, hence 3. The "b" then fills 3 and the second inline image lands on 4, behind the
    // floating one.
    const std::uint64_t secondRange = s->length();
    append(*s, QStringLiteral("b"));
    appendObject(*s, image("second range"));
    append(*s, kEOT);
    const auto floating = makeRef<TQFloatingElement>(image("floating"), QStringLiteral("FE-1"), 0, MakePoint(0, 0));
    // Shares the container with the floating image but holds a text box, so it must add no entry.
    const auto boxed =
        makeRef<TQFloatingElement>(makeRef<FakeTextBox>(text(kEOT)), QStringLiteral("FE-2"), 0, MakePoint(0, 0));
    // The attribute needs an existing character to sit on, so it is added once the text is
    // complete, over the single character that starts the range.
    s->addAttributeValueRange(kFloatingElementsKey, TQFloatingElementsContainer::withAllElements({floating, boxed}),
                              {secondRange, 1});
    const TQDocumentImageMap map(s);
    ASSERT_EQ(titles(map), (QStringList{"first range", "floating", "second range"}));
    EXPECT_EQ(map.textLocationOfImageAtIndex(1).rootOffset, secondRange);
    EXPECT_EQ(map.documentPartOfImageAtIndex(1)->uniqueID(), QStringLiteral("FE-1"));
    EXPECT_EQ(map.documentPartOfImageAtIndex(1)->pageRangeStart(), secondRange);
}

TEST_F(DocumentImageMapTest, ItemTypesSayHowTheImageStands) {
    const auto floating = makeRef<TQFloatingElement>(image("floating"), QStringLiteral("FE-1"), 0, MakePoint(0, 0));
    auto s = text(QStringLiteral("a"));
    appendObject(*s, image("inline"));
    appendObject(*s, image("wrappable", 1));
    append(*s, kEOT);
    s->addAttributeValueRange(kFloatingElementsKey, TQFloatingElementsContainer::withAllElements({floating}), {0, 1});
    const TQDocumentImageMap map(s);
    ASSERT_EQ(titles(map), (QStringList{"floating", "inline", "wrappable"}));
    EXPECT_EQ(map.xrefItemTypeOfImageAtIndex(0), 7);
    EXPECT_EQ(map.xrefItemTypeOfImageAtIndex(1), 5);
    EXPECT_EQ(map.xrefItemTypeOfImageAtIndex(2), 6);
    // The map hands out the element's own image object, not a copy, and answers null for an index
    // equal to the count.
    EXPECT_EQ(map.imageAtIndex(0), floating->graphicObject().get());
    EXPECT_EQ(map.imageAtIndex(3), nullptr);
}

}  // namespace
}  // namespace kavrit
