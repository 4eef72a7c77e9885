/*
 * Exercises tables as they live in text: a whole table is split into row groups, each group rides
 * as an attribute on one placeholder character, and joining the groups gives the whole table back.
 * The helpers build a plain grid of cells, and tests swap in single cells or another grid to get
 * merged, broken or right-to-left tables. Further tests cover identifications, lookup and search
 * by cell index and offset, and which changes make a cell or table lose its cached rendering. The
 * fixture near the end writes a cell to XML and reads it back through the same plain text coder.
 */
#include "model/content/TQTable.h"

#include "model/content/tests/ContentTestSupport.h"
#include "model/styles/tests/PlainTextCoder.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/xml/TQXMLDictionaryBuilder.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Hook.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Closes the text with one extra character, so contents are one longer than what a test spells
// out: "Alpha beta" has 10 characters and gives a length of 11.
Ref<AttributedString> text(const char* s) { return AttributedString::make(QString::fromUtf8(s) + QChar(0xF41D)); }

// The position is column first, then row, and the size counts grid points, so the defaults make a
// cell without spans.
Ref<const TQTableCell> cell(std::int64_t x, std::int64_t y, const char* contents, std::int64_t w = 1,
                            std::int64_t h = 1) {
    return TQTableCell::cellWithGridRect(TQGridRectMake(x, y, w, h), *text(contents));
}

// A whole table of rows × columns cells of 10 × 20 points, "r<row>c<column>" in each.
TQTableRowGroupParts wholeTable(std::int64_t rows, std::int64_t columns) {
    TQTableRowGroupParts table;
    // Rows run in the outer loop, so the cell of row y and column x lands at index y * columns +
    // x. With two columns, index 3 is "r1c1"; tests pick cells by such indexes.
    for (std::int64_t y = 0; y < rows; ++y)
        for (std::int64_t x = 0; x < columns; ++x)
            table.cells.push_back(cell(x, y, QStringLiteral("r%1c%2").arg(y).arg(x).toUtf8().constData()));
    // Column widths come before row heights. The last argument is the right-to-left flag.
    table.grid = makeRef<TQTableGrid>(std::vector<double>(columns, 10), std::vector<double>(rows, 20), 0, false);
    // Each call takes a fresh identification, so two tables of the same shape still count as
    // different tables when their groups are joined.
    table.identification = TQTable::getUniqueIdentification();
    return table;
}

TEST(Table, RowsWithoutSpansAreOneRowGroupEachUntilMerged) {
    TQTableRowGroupParts table = wholeTable(3, 2);
    auto groups = TQTableRowGroupsByDecomposing(table);
    ASSERT_EQ(groups.size(), 3u);
    auto s = AttributedString::make();
    // Every group adds one table character that carries the group as its attribute, so three
    // groups make a string of length 3 and index i leads to group i.
    for (const auto& group : groups)
        s->appendAttributedString(*group->modelString(*AttributedString::emptyAttributes()));
    EXPECT_EQ(s->string(), QString(3, QChar(TQTableCharacter)));
    for (std::uint64_t i = 0; i < 3; ++i) {
        const auto* group = objectCast<const TQTable>(s->attributeAtIndex(kInlineTableKey, i).get());
        ASSERT_TRUE(group);
        EXPECT_EQ(group->identification(), table.identification);
        EXPECT_EQ(group->cells()[0]->gridRect().origin.y, 0);  // moved up to the group's first row
    }

    // The first column of rows 0 and 1 merged into one cell.
    table.cells = {cell(0, 0, "merged", 1, 2), table.cells[1], table.cells[3], table.cells[4], table.cells[5]};
    // The merged cell takes the place of old cells 0 and 2, which leaves five. It crosses the
    // border between rows 0 and 1, so no cut is possible there: the first group has two rows with
    // "merged", "r0c1" and "r1c1", the second has row 2.
    groups = TQTableRowGroupsByDecomposing(table);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->grid()->gridSize().height, 2);
    EXPECT_EQ(groups[0]->cells().size(), 3u);
    // Drops the closing character that text() adds.
    EXPECT_EQ(groups[1]->cells()[0]->contents()->string().chopped(1), QStringLiteral("r2c0"));

    // Joining has to undo the split exactly: the same grid, and the same cells in the same order.
    // The size is asserted first because the loop indexes both lists.
    const TQTableRowGroupParts joined = TQTableByJoiningRowGroups(groups);
    EXPECT_TRUE(joined.grid->isEqualToTableGrid(*table.grid));
    ASSERT_EQ(joined.cells.size(), table.cells.size());
    for (std::size_t i = 0; i < joined.cells.size(); ++i)
        EXPECT_TRUE(joined.cells[i]->isDeeplyEqual(*table.cells[i], false)) << i;
}

TEST(Table, RowGroupsBreakingTheInvariantsAreRefused) {
    // Two columns and one row, so a valid list covers the grid points (0, 0) and (1, 0) once each.
    const auto grid = makeRef<TQTableGrid>(std::vector<double>{10, 10}, std::vector<double>{20}, 0, false);
    // Each list breaks one rule. In the overlap, "a" is two columns wide and already covers point
    // (1, 0), where "b" starts. In the last list "b" fills the row by itself, so the cell of
    // height 0 is what gets it refused.
    const std::vector<std::vector<Ref<const TQTableCell>>> broken = {
        {},                                             // no cell
        {cell(0, 0, "a")},                              // a grid point without cell
        {cell(0, 0, "a", 2), cell(1, 0, "b")},          // overlap
        {cell(1, 0, "b"), cell(0, 0, "a")},             // out of order
        {cell(0, 0, "a"), cell(1, 0, "b", 1, 2)},       // outside the grid
        {cell(0, 0, "a", 2, 0), cell(0, 0, "b", 2, 1)}  // empty cell
    };
    for (const auto& cells : broken) EXPECT_THROW(makeRef<TQTable>(cells, *grid, 0, 0, 1), Exception);
    // The two results look alike but carry different identifications, so a list that mixes their
    // groups must not be joined.
    const auto other = TQTableRowGroupsByDecomposing(wholeTable(1, 2));
    auto groups = TQTableRowGroupsByDecomposing(wholeTable(1, 2));
    groups.push_back(other[0]);
    EXPECT_THROW(TQTableByJoiningRowGroups(groups), Exception);
}

TEST(Table, IdentificationsAreUniqueAndStayAboveThoseRead) {
    // The counter is shared by the whole process, so the test starts from whatever number it gets
    // and compares relative to that.
    const std::uint64_t first = TQTable::getUniqueIdentification();
    EXPECT_EQ(TQTable::getUniqueIdentification(), first + 1);
    // A number well ahead of the counter. Reading it with the flag false keeps it and pushes the
    // counter past it; otherwise a table made later could be given the number of one that was
    // read.
    const std::uint64_t read = first + 1000;
    EXPECT_EQ(TQTable::identificationForReading(read, false), read);
    EXPECT_GT(TQTable::getUniqueIdentification(), read);
    EXPECT_NE(TQTable::identificationForReading(read, true), read);  // pasted copies never join
}

TEST(Table, LookupsAndSearch) {
    const auto groups = TQTableRowGroupsByDecomposing(wholeTable(2, 2));
    TQTableRowGroupParts spanning = wholeTable(2, 2);
    // Index 0 spans both rows of column 0, index 1 is "r0c1" and index 2 is "beta gamma" at column
    // 1, row 1.
    spanning.cells = {cell(0, 0, "Alpha beta", 1, 2), spanning.cells[1], cell(1, 1, "beta gamma")};
    // The spanning cell crosses the single row border, so there is one group and front() is the
    // complete table.
    const auto table = TQTableRowGroupsByDecomposing(spanning).front();
    // Point (0, 1) lies below the origin of cell 0 but inside its span, so the lookup has to go by
    // covered area, not by origin.
    EXPECT_EQ(table->getCellAtGridPoint({0, 1}).get(), table->cells()[0].get());
    // A point outside the grid gives null, while a text location with a cell index past the end
    // throws.
    EXPECT_FALSE(table->getCellAtGridPoint({2, 0}));
    EXPECT_EQ(table->lastTableTextLocation().cellIndex, 2u);
    // "beta gamma" is 10 characters plus the closing one, so the last location lies behind the
    // closing character.
    EXPECT_EQ(table->lastTableTextLocation().offsetInsideCell, 11u);
    EXPECT_EQ(table->cellAtTextLocation(TQTextLocationMakeTableCell(0, 2, 0)).get(), table->cells()[2].get());
    EXPECT_THROW(table->cellAtTextLocation(TQTextLocationMakeTableCell(0, 3, 0)), Exception);

    struct Case {
        const char* needle;
        TQTableCellLocation from;
        bool back;
        bool caseSensitive;
        std::uint64_t cell;
        std::uint64_t offset;
    } cases[] = {
        {"beta", {0, 0}, false, true, 0, 6},         {"beta", {0, 7}, false, true, 2, 0},
        {"ALPHA", {0, 0}, false, false, 0, 0},       {"ALPHA", {0, 0}, false, true, kNotFound, 0},
        {"beta", {2, 3}, true, true, 0, 6},          {"beta", {0, 0}, true, true, kNotFound, 0},
        {"beta", {3, 0}, false, true, kNotFound, 0},
    };
    // Forward from 0/7, the "beta" at offset 6 of cell 0 starts too early, so the hit is cell 2,
    // offset 0. Backward from 2/3, the "beta" of cell 2 ends at 4, beyond the start, so the search
    // goes back to cell 0, offset 6. Starting at cell 3, past the last one, finds nothing and does
    // not throw.
    for (const Case& c : cases) {
        const TQTableCellLocation found =
            table->searchString(QString::fromUtf8(c.needle), c.from, c.back, c.caseSensitive);
        EXPECT_EQ(found.cellIndex, c.cell)
            << c.needle << " from " << c.from.cellIndex << "/" << c.from.offsetInsideCell;
        // The offset means something only for a hit.
        if (c.cell != kNotFound) {
            EXPECT_EQ(found.offsetInsideCell, c.offset) << c.needle;
        }
    }
    (void)groups;
}

TEST(Table, EqualValuesKeepTheCacheAndCopiesDropIt) {
    auto c = TQTableCell::cellWithGridRect(TQGridRectMake(0, 0, 1, 1), *text("x"));
    const auto filled = [&] {
        c->setRenderingCache(makeRef<Object>(), 100, 3, QStringLiteral("1"), QStringLiteral("9"));
    };
    filled();
    // These setters receive values equal to what the cell already has, so none of them may throw
    // the rendering away.
    c->setCellPadding(c->cellPadding());
    c->setVerticalAlignment(TQCellVerticalAlignment::top());
    c->setTopLine(TQCellBorder::cellBorderWithBorderTypeWidthColor(1, 1.0, TQColorValue::blackColor()));
    c->setBackgroundColor(TQBackgroundColor::clearColor());
    c->setGridRect(TQGridRectMake(0, 0, 1, 1));
    EXPECT_TRUE(c->renderingCache().entry().rendering);
    // A real change empties the entry and resets its width to -1 and its change count to the
    // marker for none.
    c->setCellPadding(5);
    EXPECT_FALSE(c->renderingCache().entry().rendering);
    EXPECT_EQ(c->renderingCache().entry().width, -1);
    EXPECT_EQ(c->renderingCache().entry().variableProviderChangeCount, TQRenderingCacheEntry::kNoChangeCount);
    // The two ways to the mutable text differ: the first leaves the rendering in place, while
    // willChangeContents() drops it ahead of the edit.
    filled();
    (void)c->tableCellSkankyGetMutableAttributedString();
    EXPECT_TRUE(c->renderingCache().entry().rendering);
    (void)c->willChangeContents();
    EXPECT_FALSE(c->renderingCache().entry().rendering);

    // A copy has cells of its own and no rendering.
    filled();
    const auto table = makeRef<TQTable>(std::vector<Ref<const TQTableCell>>{c},
                                        *TQTableGrid::gridWithTotalWidth(50, 1, false), 0.5, 0.5, 7);
    // The table has a cache of its own beside those of its cells, and copy() must not carry it
    // over.
    table->renderingCache().set({makeRef<Object>(), 50, 1, {}, {}});
    const auto copy = table->copy();
    EXPECT_NE(copy->cells()[0].get(), c.get());
    EXPECT_TRUE(copy->isDeeplyEqual(*table, false));
    EXPECT_FALSE(copy->renderingCache().entry().rendering);
    // The empty range at 0 makes this an insertion before "x". Only the copy may change, which
    // shows that the two cells do not share their text.
    copy->cells()[0]->willChangeContents()->replaceCharactersInRangeWithString(MakeRange(0, 0), QStringLiteral("y"));
    EXPECT_FALSE(copy->isDeeplyEqual(*table, false));
    EXPECT_EQ(c->contents()->string().front(), QLatin1Char('x'));
}

TEST(Table, CellsMadeWithEqualDrawingValuesShareThemUntilOneChanges) {
    const auto line = TQCellBorder::cellBorderWithBorderTypeWidthColor(1, 1.0, TQColorValue::blackColor());
    const auto made = [&](std::int64_t x) {
        return makeRef<TQTableCell>(TQGridRectMake(x, 0, 1, 1), *text("x"), TQCellVerticalAlignment::top(), 2.0,
                                    TQBackgroundColor::clearColor(), line, line, line, line, line, line);
    };
    const auto first = made(0), second = made(1);
    // The addresses of the returned references are compared, not the lines: both cells read one
    // stored set of drawing values.
    EXPECT_EQ(&first->topLine(), &second->topLine());
    const auto thick = TQCellBorder::cellBorderWithBorderTypeWidthColor(1, 6.0, TQColorValue::blackColor());
    // The first setter has to detach this cell from the shared set, or the change would show in
    // the other cell too. Values not set here, such as the bottom line, come along.
    second->setTopLine(thick);
    second->setCellPadding(4);
    EXPECT_EQ(second->topLine().get(), thick.get());
    EXPECT_EQ(second->cellPadding(), 4);
    EXPECT_EQ(second->bottomLine().get(), line.get());
    EXPECT_EQ(first->topLine().get(), line.get()) << "the other cell keeps its values";
    EXPECT_EQ(first->cellPadding(), 2);
    EXPECT_EQ(first->copy()->topLine().get(), line.get());
}

TEST(Table, CellContentsLoseTheirPageAttributesAndBordersBleed) {
    auto contents = text("page");
    // The attribute covers index 0, where it is looked up again, so a null there means that making
    // the cell removed it.
    contents->addAttributeValueRange(allPageAttributeKeys().front(), box("value"), MakeRange(0, 2));
    const auto c = TQTableCell::cellWithGridRect(TQGridRectMake(0, 0, 1, 1), *contents);
    EXPECT_FALSE(c->contents()->attributeAtIndex(allPageAttributeKeys().front(), 0));
    auto thick = c->copy();
    thick->setLeadingLine(TQCellBorder::cellBorderWithBorderTypeWidthColor(1, 6.0, TQColorValue::blackColor()));
    // Half a line's width counts as bleed: 6 gives 3 and the default 1 gives 0.5. The thick
    // leading line raises the top bleed as well, while the trailing side keeps its own value.
    EXPECT_EQ(thick->calculateTopBleed(), 3);
    EXPECT_EQ(thick->calculateLeadBleed(), 3);
    EXPECT_EQ(thick->calculateTrailBleed(), 0.5);
}

TEST(Table, CellSpecs) {
    const auto spec = TQCellSpec::cellSpecWithTableOffset(10, TQGridRectMake(1, 2, 1, 1));
    EXPECT_EQ(spec->cellSpecByAdditingTableOffset(5)->tableOffset(), 15u);
    EXPECT_EQ(spec->cellSpecBySubtractingTableOffset(5)->tableOffset(), 5u);
    // cellSpecWithOffset() replaces the offset and does not add to it, so 10 gives an equal spec.
    EXPECT_TRUE(spec->cellSpecWithOffset(10)->isEqual(*spec));
    EXPECT_FALSE(spec->isEqualToCellSpec(nullptr));
    EXPECT_FALSE(spec->cellSpecWithOffset(11)->isEqual(*spec));
}

TEST(Table, ATableRunsRightToLeftWhereItsGridDoes) {
    // "a", then a table of two row groups; its direction asked at its start and elsewhere.
    for (const bool rtl : {false, true}) {
        TQTableRowGroupParts table = wholeTable(2, 2);
        // Parentheses matter here: they make two columns of 10, where braces would make columns of
        // 2 and 10.
        table.grid = makeRef<TQTableGrid>(std::vector<double>(2, 10), std::vector<double>(2, 20), 0, rtl);
        auto s = AttributedString::make(QStringLiteral("a"));
        for (const auto& group : TQTableRowGroupsByDecomposing(table))
            s->appendAttributedString(*group->modelString(*AttributedString::emptyAttributes()));
        // The string is "a" and one table character for each of the two groups, so the table
        // starts at offset 1 and the length is 3.
        EXPECT_EQ(TQTableIsRTLAtOffset(*s, 1), rtl);
        EXPECT_FALSE(TQTableIsRTLAtOffset(*s, 0)) << "no table character";
        EXPECT_FALSE(TQTableIsRTLAtOffset(*s, s->length())) << "past the text";
    }
}

// Cells written as "cell" in a root dictionary and read back.
class CellXML : public ::testing::Test {
protected:
    Ref<const TQTableCell> roundTrip(const TQTableCell& c) {
        const Dictionary root{{QStringLiteral("cell"), ObjectRef(&c)}};
        const QByteArray xml = contenttest::archive(root);
        // Kept so that a test can look for elements in the written form.
        lastXML = xml;
        const ObjectRef read = TQXMLUnarchiver::
            unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
                contenttest::ContentUnarchiver>(FileWrapper::regularFileWithContents(xml),
                                                TQXMLDictionaryBuilder::builderWithElementBuilders(
                                                    {{QStringLiteral("cell"), TQTableCell::xmlBuilder()}}),
                                                nullptr, nullptr, false, nullptr);
        // A root that is no dictionary ends up as null, which the caller asserts on.
        const auto dictionary = refCast<const Dictionary>(read);
        return dictionary ? refCast<const TQTableCell>(dictionary->objectForKey(QStringLiteral("cell"))) : nullptr;
    }
    QByteArray lastXML;
    styletest::PlainTextCoderScope coder_;
};

TEST_F(CellXML, ACellWithoutAttributesReadsWithoutDrawingValues) {
    // Empties the hook for the length of this test, so the cell is written without its attributes
    // element.
    const ScopedHook<TQTableCell::AttributesCollectionMaker> noMaker(TQTableCell::attributesCollectionMakerHook());
    const auto c = TQTableCell::cellWithGridRect(TQGridRectMake(2, 1, 3, 1), *text("in a cell"));
    const auto back = roundTrip(*c);
    ASSERT_TRUE(back);
    EXPECT_TRUE(lastXML.contains("<grid-rect x='2' y='1' w='3' h='1'"));
    EXPECT_FALSE(lastXML.contains("<attributes"));  // no collection maker
    EXPECT_TRUE(TQGridRectsEqual(back->gridRect(), c->gridRect()));
    EXPECT_EQ(back->contents()->string(), c->contents()->string());
    // Drawing values that were not written stay unset after reading; the reader does not fill in
    // those cellWithGridRect() gives a new cell.
    EXPECT_EQ(back->cellPadding(), 0);
    EXPECT_FALSE(back->verticalAlignment());
    EXPECT_FALSE(back->backgroundColor());
    EXPECT_FALSE(back->topLine());
    EXPECT_FALSE(back->descendingDiagonal());
}

}  // namespace
}  // namespace kavrit
