/*
 * Checks the conversions between table cells, rows of cell texts, and flat text with tabs and
 * carriage returns. Cells are grouped into rows and copied out as strings; those rows are joined
 * into one text, one paragraph per row; and such a text is split back into rows. The end-of-text
 * character matters throughout: a cell text normally carries one, joining drops it, and splitting
 * adds it again.
 */
#include "model/strings/TQTableRows.h"

#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace modelstring_test;

namespace {

// `x` is the column and `y` the row of the cell's origin. The end-of-text character is added here,
// so callers pass only the visible letters.
Ref<const TQTableCell> cell(std::int64_t x, std::int64_t y, const char* contents, std::int64_t width = 1,
                            std::int64_t height = 1) {
    return makeRef<FakeCell>(text(QString::fromUtf8(contents) + kEOT), TQGridRectMake(x, y, width, height));
}

// Reduces rows to their characters so that they can be compared by value; attributes are lost, so
// tests on attributes look at the rows themselves.
template <class Rows>
std::vector<std::vector<QString>> texts(const Rows& rows) {
    std::vector<std::vector<QString>> out;
    for (const auto& row : rows) {
        out.emplace_back();
        for (const auto& t : row) out.back().push_back(t->string());
    }
    return out;
}

class TableRows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initializeCharacterDatabase(); }
};

TEST_F(TableRows, CellsGroupIntoRowsByTheRowOfTheirOrigin) {
    const std::vector<Ref<const TQTableCell>> grid = {cell(0, 0, "a"), cell(1, 0, "b"), cell(0, 1, "c"),
                                                      cell(1, 1, "d")};
    const auto rows = rowArrayFromCellArray(grid);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (TQTableCellRow{grid[0], grid[1]}));
    EXPECT_EQ(rows[1], (TQTableCellRow{grid[2], grid[3]}));

    // A cell spanning rows 0 and 1 belongs to row 0.
    const std::vector<Ref<const TQTableCell>> spanning = {cell(0, 0, "tall", 1, 2), cell(1, 0, "b"), cell(1, 1, "d")};
    const auto spanRows = rowArrayFromCellArray(spanning);
    ASSERT_EQ(spanRows.size(), 2u);
    EXPECT_EQ(spanRows[0], (TQTableCellRow{spanning[0], spanning[1]}));
    // `tall` also covers row 1 but isn't repeated there, so `d` in column 1 is entry 0 of its row:
    // an index in a row isn't a column number.
    EXPECT_EQ(spanRows[1], (TQTableCellRow{spanning[2]}));

    EXPECT_TRUE(rowArrayFromCellArray({}).empty());
}

TEST_F(TableRows, RowStringsAreCopiesOfTheCellTexts) {
    const std::vector<Ref<const TQTableCell>> grid = {cell(0, 0, "a"), cell(1, 0, "b"), cell(0, 1, "c")};
    const auto rows = rowStringsArrayFromCellArray(grid);
    EXPECT_EQ(texts(rows), (std::vector<std::vector<QString>>{{"a" + kEOT, "b" + kEOT}, {"c" + kEOT}}));
    EXPECT_NE(rows[0][0].get(), grid[0]->contents().get());
    // Changing the cell after the rows were made shows that the characters were copied, not just
    // the outer object.
    grid[0]->contents()->replaceCharactersInRangeWithString(Range{0, 1}, QStringLiteral("z"));
    EXPECT_EQ(rows[0][0]->string(), "a" + kEOT);
}

TEST_F(TableRows, RowsBecomeTabbedParagraphs) {
    const std::vector<Ref<const TQTableCell>> grid = {cell(0, 0, "a"), cell(1, 0, "b"), cell(0, 1, "c"),
                                                      cell(1, 1, "d")};
    const auto flat = kavritAttributedStringWithRowArray(rowStringsArrayFromCellArray(grid));
    EXPECT_EQ(flat->string(), QStringLiteral("a\tb\rc\td\r"));

    // Tabs inside a cell become spaces, carriage returns line separators.
    const auto inner = kavritAttributedStringWithRowArray(
        std::vector<TQCellTextRow>{{text("x\ty" + kEOT), text("p\rq" + kEOT)}, {text("m\tn" + kEOT)}});
    EXPECT_EQ(inner->string(), QStringLiteral("x y\tp") + QChar(0x2028) + QStringLiteral("q\rm n\r"));
}

TEST_F(TableRows, ParagraphAttributesOfTheFirstCellHoldOverTheWholeText) {
    // Alignment and paragraph style are paragraph attributes, the character style isn't. The
    // joined row is one paragraph, so it can take only one set of the former.
    const auto left = attrs({{xml_alignment, box("left")}, {kCharacterStyleKey, box("cs1")}});
    const auto right =
        attrs({{xml_alignment, box("right")}, {xml_paragraph_style, box("ps")}, {kCharacterStyleKey, box("cs2")}});
    const auto flat = kavritAttributedStringWithRowArray(
        std::vector<TQCellTextRow>{{text("a" + kEOT, left), text("b" + kEOT, right)}});
    ASSERT_EQ(flat->string(), QStringLiteral("a\tb\r"));
    for (std::uint64_t i = 0; i < flat->length(); ++i) {
        const auto at = flat->attributesAtIndex(i);
        EXPECT_EQ(at->stringForKey(xml_alignment), QStringLiteral("left"));
        // The first cell has no paragraph style, so the one from the second cell must be removed,
        // not merely overwritten.
        EXPECT_FALSE(at->containsKey(xml_paragraph_style));
    }
    EXPECT_EQ(flat->attributesAtIndex(2)->stringForKey(kCharacterStyleKey), QStringLiteral("cs2"));
}

TEST_F(TableRows, MalformedRowsNeitherReadPastTheEndNorLoseCharacters) {
    EXPECT_EQ(kavritAttributedStringWithRowArray(std::vector<TQCellTextRow>{})->length(), 0u);
    // Rows without cells add no paragraph break either.
    EXPECT_EQ(kavritAttributedStringWithRowArray(std::vector<TQCellTextRow>{{}, {}})->length(), 0u);
    // An empty first row is skipped; the paragraph attributes come from the first cell there is.
    const auto centred = attrs({{xml_alignment, box("center")}});
    const auto skipped =
        kavritAttributedStringWithRowArray(std::vector<TQCellTextRow>{{}, {text("a" + kEOT, centred)}});
    EXPECT_EQ(skipped->string(), QStringLiteral("a\r"));
    EXPECT_EQ(skipped->attributesAtIndex(0)->stringForKey(xml_alignment), QStringLiteral("center"));
    // A cell text without its end-of-text character keeps its last letter; an empty one is a bare separator.
    const auto unended = kavritAttributedStringWithRowArray(
        std::vector<TQCellTextRow>{{text(QStringLiteral("ab")), text(QString()), text("c" + kEOT)}});
    EXPECT_EQ(unended->string(), QStringLiteral("ab\t\tc\r"));
}

TEST_F(TableRows, TextBreaksIntoRowsOfCells) {
    struct Case {
        QString text;
        std::vector<std::vector<QString>> rows;
    };
    // A tab ends a cell and a carriage return ends a row, except a return that is the last
    // character: in the third case the tab closes an empty cell and the return stays in the second
    // one. An end-of-text character already there isn't doubled, and rows may differ in length.
    const Case cases[] = {
        {QStringLiteral("x\ty\rz"), {{"x" + kEOT, "y" + kEOT}, {"z" + kEOT}}},
        {QStringLiteral("a\tb\rc\td"), {{"a" + kEOT, "b" + kEOT}, {"c" + kEOT, "d" + kEOT}}},
        {QStringLiteral("\t\r"), {{kEOT, "\r" + kEOT}}},
        {QStringLiteral("a") + kEOT, {{"a" + kEOT}}},
        {QStringLiteral("plain"), {{"plain" + kEOT}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts(breakKavritStringIntoRowArray(*text(c.text))), c.rows) << qPrintable(c.text);
    EXPECT_TRUE(breakKavritStringIntoRowArray(AttributedString()).empty());
}

TEST_F(TableRows, CellsKeepTheirAttributesWhenBrokenOut) {
    auto s = text(QStringLiteral("x\t"), attrs({{kCharacterStyleKey, box("one")}}));
    append(*s, QStringLiteral("y"), attrs({{kCharacterStyleKey, box("two")}}));
    const auto rows = breakKavritStringIntoRowArray(*s);
    ASSERT_EQ(texts(rows), (std::vector<std::vector<QString>>{{"x" + kEOT, "y" + kEOT}}));
    // Index 1 is the cell's end-of-text character, which takes the style of its own cell.
    EXPECT_EQ(rows[0][0]->attributesAtIndex(1)->stringForKey(kCharacterStyleKey), QStringLiteral("one"));
    EXPECT_EQ(rows[0][1]->attributesAtIndex(1)->stringForKey(kCharacterStyleKey), QStringLiteral("two"));
}

TEST_F(TableRows, FlattenedTableBreaksBackIntoItsRows) {
    const std::vector<Ref<const TQTableCell>> grid = {cell(0, 0, "a"), cell(1, 0, "b"), cell(0, 1, "c"),
                                                      cell(1, 1, "d")};
    const auto flat = kavritAttributedStringWithRowArray(rowStringsArrayFromCellArray(grid));
    // Without its closing paragraph break the text gives back the rows of cell texts.
    flat->deleteCharactersInRange(Range{flat->length() - 1, 1});
    const auto rows = breakKavritStringIntoRowArray(*flat);
    EXPECT_EQ(texts(rows), texts(rowStringsArrayFromCellArray(grid)));
    EXPECT_EQ(kavritAttributedStringWithRowArray(rows)->string(), QStringLiteral("a\tb\rc\td\r"));
}

}  // namespace

}  // namespace kavrit
