/*
 * Drives the multipart editor as the keyboard would, over text that mixes table cells, a note, a
 * citation, a comment and autotitles, and checks where the selection lands and which part editor
 * is current. The text is appended first and start() called after it; offsets noted while
 * appending are later used to select places and to state results. Movement tests either ask for a
 * target and apply it separately, or let moveSelectionEndInDirection() do both. Command tests call
 * Return, Tab, the insertion filter and the statistics on a chosen part and compare text,
 * selection, undo or counts. The fixtures build on one another, so the command tests reuse the
 * movement text.
 */
#include "editing/multipart/tests/MultipartTestSupport.h"

#include "editing/tables/TQTableEditorImp.h"

#include "editing/TQArrowMovementsHelper.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleFormat.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQSAStatistics.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQTriggersDisabled.h"

#include <optional>

namespace kavrit {
namespace {

using multiparttest::MultipartDocument;

// Offsets in the text of tableFirst(): the table is one character at 0, its break is at 1, "after
// " runs from 2 to 7 and the citation starts at 8. Many expected values below are these numbers
// written out, so a change to the text moves them.
class MultipartMovement : public MultipartDocument {
protected:
    // A table of two cells ("one", "two") opening the text, a break, then "after " + a citation +
    // " and a note" + the note + "."; the table right-to-left when asked.
    void tableFirst(bool rightToLeft = false) {
        std::vector<Ref<const TQTableCell>> cells;
        // The cells keep grid columns 0 and 1 in both directions; only the grid's right-to-left
        // flag differs. Cell 0 is therefore first in reading order either way, but lies on the
        // right in a right-to-left table.
        cells.push_back(TQTableCell::cellWithGridRect(TQGridRectMake(0, 0, 1, 1), *styledText(QStringLiteral("one"))));
        cells.push_back(TQTableCell::cellWithGridRect(TQGridRectMake(1, 0, 1, 1), *styledText(QStringLiteral("two"))));
        addInline(*makeRef<TQTable>(cells, TQTableGrid({70, 70}, {20}, 0, rightToLeft), 0, 0,
                                    TQTable::getUniqueIdentification()));
        add(QStringLiteral("\rafter "));
        citationAt = addInline(*citation(QStringLiteral("{Smith 2001}")));
        add(QStringLiteral(" and a note"));
        // Kept in the fixture because inNote() names the document part by this very note; inNote()
        // is of use only after tableFirst() has run.
        note = TQNote::noteWithTextStream(*styledText(QStringLiteral("A note.")), footnotes);
        addInline(*note);
        add(QStringLiteral("."));
        start();
    }
    // The table offset is fixed at 0, which holds only for texts where the table comes first.
    static Ref<const TQDocumentTextRange> inCell(std::uint64_t cellIndex, std::uint64_t offset) {
        return at(TQDocumentPart::mainColumnPart(), TQTextLocationMakeTableCell(0, cellIndex, offset));
    }
    Ref<const TQDocumentTextRange> inNote(std::uint64_t offset) const {
        return at(TQDocumentPart::documentPartWithNote(note), TQTextLocationMakePlain(offset));
    }
    Ref<const TQDocumentTextRange> inCitation(std::uint64_t offset) const {
        return at(TQDocumentPart::mainColumnPart(),
                  TQTextLocationMakeByMakingInline(TQInlineLocationType::Citation, offset,
                                                   TQTextLocationMakePlain(citationAt)));
    }
    // One movement from a selected position, as the document view makes it.
    Ref<const TQDocumentTextRange> move(const Ref<const TQDocumentTextRange>& from, std::int32_t direction,
                                        bool extend = false, std::int32_t granularity = kTQMoveByCharacter) {
        // A fatal assertion cannot be used here, since it needs a function returning void; a
        // failed selection is reported and the movement still runs.
        EXPECT_TRUE(select(from));
        // Movement takes two steps: first the position it starts from, which depends on the
        // direction and on extending, then the move itself. The result is only computed; the
        // selection stays at "from" until a test applies the answer. Null means there is nowhere
        // to go.
        const Ref<const TQDocumentTextRange> start =
            multipart->movement().selectionEndLocationForMovementInDirection(direction, extend);
        return start ? multipart->movement().moveLocation(*start, direction, granularity, extend) : nullptr;
    }

    std::uint64_t citationAt = 0;
    Ref<TQNote> note;
};

TEST_F(MultipartMovement, LeavesAndCrossesTableCells) {
    tableFirst();
    // "one" and "two" are three characters each, so offset 3 is the end of a cell's text and
    // offset 0 its start. A target in plain text is an offset in the main string: 0 is before the
    // table, 2 is past the table and its break.
    const struct {
        const char* what;
        Ref<const TQDocumentTextRange> from;
        std::int32_t direction;
        TQTextLocation to;
    } cases[] = {
        {"right at the end of the last cell: after the table and its break", inCell(1, 3), kTQMoveRight,
         TQTextLocationMakePlain(2)},
        {"left at the start of a table opening the text", inCell(0, 0), kTQMoveLeft, TQTextLocationMakePlain(0)},
        {"right at the end of a cell: the next cell's start", inCell(0, 3), kTQMoveRight,
         TQTextLocationMakeTableCell(0, 1, 0)},
        {"left at a cell's start: the previous cell's end", inCell(1, 0), kTQMoveLeft,
         TQTextLocationMakeTableCell(0, 0, 3)},
        {"up in the first row: before the table", inCell(1, 1), kTQMoveUp, TQTextLocationMakePlain(0)},
    };
    for (const auto& c : cases) {
        const Ref<const TQDocumentTextRange> end = move(c.from, c.direction);
        ASSERT_TRUE(end) << c.what;
        EXPECT_TRUE(TQTextLocationsEqual(end->location(), c.to))
            << c.what << ": " << TQTextLocationDescription(end->location()).toStdString();
        // A location alone does not say which part it belongs to; a cell's text counts as part of
        // the main column, so this holds for cell and plain targets alike.
        EXPECT_TRUE(end->documentPart()->isMainColumn()) << c.what;
    }
}

TEST_F(MultipartMovement, ARightToLeftTableRunsBackwardToTheRight) {
    tableFirst(true);
    // Cell 1 lies to the left of cell 0 here, so Right goes back in reading order. The previous
    // cell is entered at its end, offset 3, and not at its start.
    const Ref<const TQDocumentTextRange> end = move(inCell(1, 3), kTQMoveRight);
    ASSERT_TRUE(end);
    EXPECT_TRUE(TQTextLocationsEqual(end->location(), TQTextLocationMakeTableCell(0, 0, 3)))
        << TQTextLocationDescription(end->location()).toStdString();
}

TEST_F(MultipartMovement, InARightToLeftTableRightCollapsesSelectedCellsOntoTheFirstAndLeftPastTheLast) {
    TQTableEditorImp* cells = nullptr;
    // The maker replaces the fixture's table editor with the real one and is set before
    // tableFirst() starts the editor. Ownership passes out with the unique_ptr; "cells" is a plain
    // pointer kept for looking at the editor.
    tableEditorMaker = [&](TQMultipartEditor& owner) {
        auto e = std::make_unique<TQTableEditorImp>(&owner);
        cells = e.get();
        return std::unique_ptr<TQTablePartEditor>(std::move(e));
    };
    tableFirst(true);
    for (const std::int32_t arrow : {kTQMoveRight, kTQMoveLeft}) {
        // A table inline location selects cell 0 as a cell, not a caret in its text, so the table
        // editor becomes current. It is selected anew for each arrow, because the previous arrow
        // has collapsed the selection.
        ASSERT_TRUE(select(at(TQDocumentPart::mainColumnPart(), TQTextLocationMakeTableInline(0, 0))));
        ASSERT_TRUE(multipart->isEditingTable() && cells);
        // Moves the end to cell 1 while the anchor stays at cell 0, so both cells are selected.
        cells->setSelectionEndExtend(1, true);
        ASSERT_TRUE(multipart->movement().moveSelectionEndInDirection(arrow, kTQMoveByCharacter, false));
        const Ref<const TQDocumentTextRange> now = multipart->currentDocumentTextRange();
        ASSERT_TRUE(now);
        // Right is backward in this table and gives the start of the first cell; Left is forward
        // and leaves the table for offset 2, after the break.
        const TQTextLocation expected =
            arrow == kTQMoveRight ? TQTextLocationMakeTableCell(0, 0, 0) : TQTextLocationMakePlain(2);
        EXPECT_TRUE(TQTextLocationsEqual(now->location(), expected))
            << (arrow == kTQMoveRight ? "right: " : "left: ")
            << TQTextLocationDescription(now->location()).toStdString();
    }
}

TEST_F(MultipartMovement, AnExtendedSelectionStaysInItsCell) {
    tableFirst();
    // Offset 0 of cell 0 has no text to its left and no cell before it, so an extending move
    // answers null and does not step out in front of the table.
    EXPECT_FALSE(move(inCell(0, 0), kTQMoveLeft, true)) << "the caller beeps";
    EXPECT_FALSE(multipart->movement().moveLocation(*inCell(1, 0), kTQMoveRight, kTQMoveToNextCell, true))
        << "the last cell has no neighbour to the right";
    // Extending by cell answers a range and not a caret: from offset 1 of cell 0 it covers the
    // whole of "two", {0, 3} in cell 1.
    const Ref<const TQDocumentTextRange> whole =
        multipart->movement().moveLocation(*inCell(0, 1), kTQMoveRight, kTQMoveToNextCell, true);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->cellIndex(), 1u);
    EXPECT_EQ(whole->fineRange(), (Range{0, 3})) << "all of the cell's text";
}

TEST_F(MultipartMovement, HomeAndEndInACellGoToItsLinesStartAndEnd) {
    tableFirst();
    // With line-edge granularity, Down stands for End and Up for Home. The caret starts at offset
    // 1 of "one", between the two edges, so either key has to move it.
    const struct {
        const char* what;
        std::int32_t direction;
        std::uint64_t to;
    } cases[] = {{"end", kTQMoveDown, 3}, {"home", kTQMoveUp, 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(select(inCell(0, 1)));
        ASSERT_TRUE(multipart->movement().moveSelectionEndInDirection(c.direction, kTQMoveToLineEdge, false)) << c.what;
        const Ref<const TQDocumentTextRange> now = multipart->currentDocumentTextRange();
        ASSERT_TRUE(now && now->inTableCell()) << c.what;
        EXPECT_EQ(now->cellIndex(), 0u) << c.what;
        EXPECT_EQ(now->fineRange(), (Range{c.to, 0})) << c.what;
    }
}

TEST_F(MultipartMovement, AnInlineRunIsPassedWhole) {
    tableFirst();
    // The run is longer than one character, which the next check insists on: with a run of one,
    // passing it whole could not be told from an ordinary step.
    const std::uint64_t run =
        getQuantizedRangeForOffsetForward(model->textWrapper().attributedString(), citationAt, true).length;
    ASSERT_GT(run, 1u);
    const Ref<const TQDocumentTextRange> forward = move(main(citationAt), kTQMoveRight);
    ASSERT_TRUE(forward);
    // The edge matters as well as the offset: after the forward move the position belongs to the
    // text before it, the run's end, and after the backward move to the text that follows, the
    // run's start.
    EXPECT_EQ(forward->fineOffset(false), citationAt + run);
    EXPECT_FALSE(forward->leadingEdge()) << "after the run";
    const Ref<const TQDocumentTextRange> backward = move(main(citationAt + run), kTQMoveLeft);
    ASSERT_TRUE(backward);
    EXPECT_EQ(backward->fineOffset(false), citationAt);
    EXPECT_TRUE(backward->leadingEdge()) << "before the run";
}

TEST_F(MultipartMovement, ShiftAcrossCellsSelectsTheCells) {
    tableFirst();
    const Ref<const TQDocumentTextRange> end = move(inCell(0, 3), kTQMoveRight, true);
    ASSERT_TRUE(end);
    // The move only names a place in the next cell. Applying it with extend turns a text selection
    // inside one cell into a selection of cells, and so changes the part editor from the cell's to
    // the table's.
    multipart->movement().setSelectionEndLocation(*end, true);
    ASSERT_TRUE(multipart->isEditingTable());
    EXPECT_EQ(tableEditor->selection, (Range{0, 1})) << "from the cell where the selection began";
}

// The real table editor over a paragraph, then two rows of three cells, each row a band of its
// own: "a b c" over "d e f", then a break and "after".
class MultipartCellMovement : public MultipartMovement {
protected:
    void SetUp() override {
        MultipartMovement::SetUp();
        tableEditorMaker = [&](TQMultipartEditor& owner) {
            auto e = std::make_unique<TQTableEditorImp>(&owner);
            cells = e.get();
            return std::unique_ptr<TQTablePartEditor>(std::move(e));
        };
        add(QStringLiteral("Before\r"));
        // Appending an empty string answers the offset where the next piece will go. "Before" and
        // its break take seven characters, so the first band is at 7, the second at 8, the break
        // after the table at 9 and "after" at 10.
        tableAt = add(QString());
        // One identifier for both bands makes them rows of the same table; the cases below need a
        // selection to pass from one band to the other.
        const std::uint64_t id = TQTable::getUniqueIdentification();
        for (const char* row : {"abc", "def"}) {
            std::vector<Ref<const TQTableCell>> rowCells;
            for (std::int64_t x = 0; x < 3; ++x)
                rowCells.push_back(
                    TQTableCell::cellWithGridRect(TQGridRectMake(x, 0, 1, 1), *styledText(QString(QChar(row[x])))));
            // Each band has a grid of its own with a single row, so y is 0 in both; only the
            // band's offset tells the rows apart.
            addInline(*makeRef<TQTable>(rowCells, TQTableGrid({70, 70, 70}, {20}, 0, false), 0, 0, id));
        }
        add(QStringLiteral("\rafter"));
        start();
    }
    // The caret in a cell's text: its band, its index in the band, the offset.
    bool selectInCell(std::uint64_t band, std::uint64_t index, std::uint64_t offset) {
        return select(at(TQDocumentPart::mainColumnPart(), TQTextLocationMakeTableCell(tableAt + band, index, offset)));
    }

    TQTableEditorImp* cells = nullptr;
    std::uint64_t tableAt = 0;
};

TEST_F(MultipartCellMovement, ShiftArrowsSelectTheRectangleFromTheAnchorCellToTheCellReached) {
    // A relative spec names its band (its table offset) and its place in the band.
    const auto slot = [](const TQCellSpecRef& spec) {
        const TQGridPoint p = spec->gridRect().origin;
        // Row times three plus column gives the letter: a spec with table offset 1, y 0 and x 1 is
        // 1 * 3 + 1 = 4, which is "e".
        return std::string{char('a' + (std::int64_t(spec->tableOffset()) + p.y) * 3 + p.x)};
    };
    // The caret in a cell's text (band, index in the band, offset), then Shift and the arrows.
    const struct {
        const char* what;
        std::uint64_t band, cell, offset;
        std::vector<std::int32_t> arrows;
        std::string anchor, end;
        // The count is that of the rectangle spanned by anchor and end, not of the cells between
        // them in reading order. From "c" to "d" it spans three columns and two rows, 6 cells;
        // from "b" to "e" one column and two rows, 2; from "a" to "e" two by two, 4.
        std::size_t selected;
    } cases[] = {
        {"right from the end of a row's last cell into the next row", 0, 2, 1, {kTQMoveRight}, "c", "d", 6},
        {"left from the start of a row's first cell into the row above", 1, 0, 0, {kTQMoveLeft}, "d", "c", 6},
        {"down into the next row", 0, 1, 0, {kTQMoveDown}, "b", "e", 2},
        {"on over the cells: right, then down", 0, 0, 1, {kTQMoveRight, kTQMoveDown}, "a", "e", 4},
        {"on over the cells: down, then right", 0, 1, 0, {kTQMoveDown, kTQMoveRight}, "b", "f", 4},
        {"on over the cells, back to the anchor's row", 0, 1, 1, {kTQMoveRight, kTQMoveDown, kTQMoveUp}, "b", "c", 2},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(selectInCell(c.band, c.cell, c.offset)) << c.what;
        // The guard lives for one pass of the loop, so the triggers come back between two keys and
        // each key starts from a settled state.
        for (const std::int32_t arrow : c.arrows) {
            // As the document view handles a key: the triggers disabled around it.
            const TQTriggersDisabled triggers(*multipart);
            ASSERT_TRUE(multipart->movement().moveSelectionEndInDirection(arrow, kTQMoveByCharacter, true)) << c.what;
        }
        ASSERT_TRUE(multipart->isEditingTable()) << c.what;
        // Both ends are dereferenced by slot() below, so a missing one has to stop the test here.
        ASSERT_TRUE(cells->anchore() && cells->end()) << c.what;
        EXPECT_EQ(slot(cells->anchore()), c.anchor) << c.what;
        EXPECT_EQ(slot(cells->end()), c.end) << c.what;
        // Absolute specs reach across bands: a count of 6 could not come from one band, which
        // holds three cells.
        EXPECT_EQ(cells->selectionAsAbsoluteSpecs().size(), c.selected) << c.what;
    }
}

TEST_F(MultipartCellMovement, LeftAndRightOverSelectedCellsCollapseOntoTheirEdges) {
    // The caret in a cell's text, Shift and arrows selecting cells, then one arrow without Shift:
    // the caret lands where a text selection's collapse puts it, by the cells' reading order.
    const struct {
        const char* what;
        std::uint64_t band, cell, offset;
        std::vector<std::int32_t> shifted;
        // The collapse goes by reading order, whichever way the cells were selected. Left gives
        // the start of the first selected cell, Right the start of the cell after the last one:
        // with "b" and "e" selected that is "f", although "c" and "d" lie between them.
        std::int32_t arrow;
        // The band and index of the caret's cell, kNotFound for the text after the table.
        std::uint64_t toBand, toCell;
    } cases[] = {
        {"right over b and c: the next row's first cell", 0, 1, 1, {kTQMoveRight}, kTQMoveRight, 1, 0},
        {"left over b and c: b", 0, 1, 1, {kTQMoveRight}, kTQMoveLeft, 0, 1},
        {"right over a and b: c", 0, 0, 1, {kTQMoveRight}, kTQMoveRight, 0, 2},
        {"left over c selected back to b: b", 0, 2, 0, {kTQMoveLeft}, kTQMoveLeft, 0, 1},
        {"right over c selected back to b: the cell after c", 0, 2, 0, {kTQMoveLeft}, kTQMoveRight, 1, 0},
        {"right over b and e: f", 0, 1, 0, {kTQMoveDown}, kTQMoveRight, 1, 2},
        {"left over b and e: b", 0, 1, 0, {kTQMoveDown}, kTQMoveLeft, 0, 1},
        {"right over the table's last cells: the text after it", 1, 1, 1, {kTQMoveRight}, kTQMoveRight, kNotFound, 0},
    };
    // Each case runs with one guard around all its keys and again with none, because the collapse
    // must not depend on what the triggers do between the keys.
    for (const bool batched : {true, false}) {
        for (const auto& c : cases) {
            const std::string what = std::string(c.what) + (batched ? ", in one batch of keys" : "");
            ASSERT_TRUE(selectInCell(c.band, c.cell, c.offset)) << what;
            {
                // As the document view handles a batch of keys: the triggers disabled around it.
                std::optional<TQTriggersDisabled<TQMultipartEditor>> triggers;
                // The optional is filled only for a batch and ends with the enclosing block, so
                // the triggers are back before the caret is read below.
                if (batched) triggers.emplace(*multipart);
                for (const std::int32_t arrow : c.shifted)
                    ASSERT_TRUE(multipart->movement().moveSelectionEndInDirection(arrow, kTQMoveByCharacter, true))
                        << what;
                // Checks that the shifted keys did select cells; otherwise the last arrow would
                // move a caret and the collapse would go untested.
                ASSERT_TRUE(multipart->isEditingTable()) << what;
                ASSERT_TRUE(multipart->movement().moveSelectionEndInDirection(c.arrow, kTQMoveByCharacter, false))
                    << what;
            }
            const Ref<const TQDocumentTextRange> now = multipart->currentDocumentTextRange();
            ASSERT_TRUE(now && now->isTextLocation()) << what << ": a caret";
            EXPECT_EQ(now->length(), 0u) << what;
            // kNotFound stands for leaving the table, where there is no band or cell to compare.
            if (c.toBand == kNotFound) {
                EXPECT_FALSE(now->inTableCell()) << what;
                // The second band is at tableAt + 1, so any larger offset is past the table;
                // whether the caret stops before or after the break is left open.
                EXPECT_GT(now->fineOffset(false), tableAt + 1) << what << ": past the table";
                continue;
            }
            ASSERT_TRUE(now->inTableCell()) << what;
            EXPECT_EQ(now->tableOffset(), tableAt + c.toBand) << what;
            EXPECT_EQ(now->cellIndex(), c.toCell) << what;
            EXPECT_EQ(now->fineOffset(false), 0u) << what << ": the cell's start";
        }
    }
}

TEST_F(MultipartMovement, NeverLeavesANoteOrAnInlineText) {
    tableFirst();
    // "A note." is seven characters, so Down from offset 5 can only run to the end, 7. It must
    // stop there and not go on to the main text.
    const Ref<const TQDocumentTextRange> inNoteEnd = move(inNote(5), kTQMoveDown);
    ASSERT_TRUE(inNoteEnd);
    EXPECT_EQ(inNoteEnd->documentPart()->type(), kDP_Note);
    EXPECT_EQ(inNoteEnd->fineOffset(false), 7u) << "the note's end";

    const Ref<const TQDocumentTextRange> inCitationEnd = move(inCitation(10), kTQMoveRight);
    ASSERT_TRUE(inCitationEnd);
    // Applying the answer shows that the citation's editor stays current; the computed position
    // alone would not.
    multipart->movement().setSelectionEndLocation(*inCitationEnd, false);
    EXPECT_EQ(multipart->currentEditorKind(), TQPartEditorKind::Citation);
    EXPECT_EQ(inCitationEnd->inlineType(), TQInlineLocationType::Citation);
    // The inline offset is the citation's character in the main text, not the place inside the
    // citation's own text.
    EXPECT_EQ(inCitationEnd->inlineOffset(), citationAt);
}

TEST_F(MultipartMovement, ApplyingAPositionSwitchesThePartEditorOnlyWhenItLiesElsewhere) {
    tableFirst();
    ASSERT_TRUE(select(main(5)));
    // Extending keeps the start at 5 and moves the end to 8, which gives {5, 3}; the position is
    // in the same part, so the main flow editor just takes the new end.
    multipart->movement().setSelectionEndLocation(*main(8), true);
    EXPECT_EQ(multipart->mainFlowEditor().selection().asNSRange(), (Range{5, 3}));
    // The target is in cell 1, so the part editor changes and the cell's editor receives the caret
    // at offset 2.
    multipart->movement().setSelectionEndLocation(*inCell(1, 2), false);
    EXPECT_TRUE(multipart->isEditingTableCell());
    EXPECT_EQ(cell->selection, (Range{2, 0}));

    ASSERT_TRUE(select(main(5, 3)));
    // The selection covers 5 to 8. Marking 5 makes its lower edge the moving end without changing
    // the range, while 6 is neither edge and leaves the range as it was.
    multipart->movement().markLocationAsSelectionEnd(*main(5));
    EXPECT_EQ(multipart->mainFlowEditor().selection().end(), 5u);
    multipart->movement().markLocationAsSelectionEnd(*main(6));
    EXPECT_EQ(multipart->mainFlowEditor().selection().asNSRange(), (Range{5, 3})) << "not an edge: logged only";
}

// ---- Return, Tab and inserted text across parts

class MultipartCommands : public MultipartMovement {
protected:
    // The citation's run in the main text.
    std::uint64_t citationLength() const {
        // Reads the model, so it can be called only after start().
        return getQuantizedRangeForOffsetForward(model->textWrapper().attributedString(), citationAt, true).length;
    }
    multiparttest::BeepCounter beeps;
};

TEST_F(MultipartCommands, ReturnLeavesAndOpensACitation) {
    tableFirst();
    const std::uint64_t length = citationLength();
    ASSERT_GT(length, 1u);
    ASSERT_TRUE(select(inCitation(2)));
    multipart->citationEditor().insertNewline();
    EXPECT_TRUE(multipart->isEditingMainFlow()) << "Return leaves the citation";
    // The caret lands behind the whole run, not behind the run's first character.
    EXPECT_EQ(multipart->mainFlowEditor().selectedRange(), (Range{citationAt + length, 0}));

    ASSERT_TRUE(select(main(citationAt, length)));
    multipart->mainFlowEditor().insertNewline();
    ASSERT_EQ(multipart->currentEditorKind(), TQPartEditorKind::Citation) << "a selected citation opens";
    // All twelve characters of "{Smith 2001}" are selected, so typing would replace the citation's
    // text.
    EXPECT_EQ(multipart->citationEditor().selectedRange(), (Range{0, 12}));
    // The one break is the one tableFirst() puts after the table, so this covers both uses of
    // Return above.
    EXPECT_EQ(model->textWrapper().attributedString().string().count(QLatin1Char('\r')), 1) << "no break inserted";
}

TEST_F(MultipartCommands, TabInACommentGoesBackToItsText) {
    const auto comment = TQAnnotation::annotationWithAuthorTimeStampContent(
        nullptr, 0, AttributedString(QStringLiteral("remark") + embedtest::kEOT, attributes()));
    add(QStringLiteral("Some "));
    // The comment is carried as an attribute of "words", which starts at offset 5; the location
    // below names that offset together with the comment's identifier.
    add(QStringLiteral("words"), {{kAnnotationsKey, makeRef<Set>(Set{comment})}});
    start();
    ASSERT_TRUE(
        select(at(TQDocumentPart::mainColumnPart(),
                  TQTextLocationMakeByMakingAnnotation(comment->annotationID(), 2, TQTextLocationMakePlain(5)))));
    ASSERT_EQ(multipart->currentEditorKind(), TQPartEditorKind::Annotation);
    multipart->annotationEditor().insertTab();
    EXPECT_TRUE(multipart->isEditingMainFlow());
    EXPECT_EQ(multipart->annotationAdapter(), nullptr);
}

TEST_F(MultipartCommands, InsertedTextLosesWhatItsPartMayNotHold) {
    addOddHeader(QStringLiteral("Head"));
    tableFirst();
    const struct {
        const char* part;
        Ref<const TQDocumentTextRange> where;
        QString kept;
    } cases[] = {
        {"main text", main(3), QStringLiteral("a") + QChar(TQNoteCharacter) + QStringLiteral("b")},
        {"note", inNote(1), QStringLiteral("ab")},
        {"header", at(oddHeader(), TQTextLocationMakePlain(1)), QStringLiteral("ab")},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(select(c.where)) << c.part;
        // The same text is built for every part: "a", a note, "b". Only the main text may hold a
        // note; elsewhere its character goes and the letters close up.
        AttributedString pasted = styled(QStringLiteral("a"));
        pasted.appendAttributedString(
            *TQNote::noteWithTextStream(*styledText(QStringLiteral("n")), footnotes)->modelString(*attributes()));
        pasted.appendAttributedString(styled(QStringLiteral("b")));
        // Takes the editor of the part just selected, so the filter is given the note's or the
        // header's own editor and not the main flow's.
        TQTextEditor* editor = multipart->currentEventResponderEditor();
        ASSERT_NE(editor, nullptr) << c.part;
        multipart->filterMutableAttributedStringForInsertionInTextEditor(pasted, *editor);
        EXPECT_EQ(pasted.string(), c.kept) << c.part;
    }
}

TEST_F(MultipartCommands, ListContinuationIsKeptOnlyInTheMainTextsOwnString) {
    tableFirst();
    const struct {
        const char* part;
        Ref<const TQDocumentTextRange> where;
        bool kept;
    } cases[] = {
        {"main text", main(3), true},
        {"cell", inCell(0, 1), false},
        {"note", inNote(1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        ASSERT_TRUE(select(c.where));
        AttributedString pasted = styled(QStringLiteral("item"));
        pasted.addAttributeValueRange(xml_continuation_level, Number::withInt(2), {0, pasted.length()});
        // The main flow editor is passed in all three cases, while the selection is in the main
        // text, a cell or a note. The different results therefore have to come from the part being
        // edited and not from the editor handed in.
        multipart->filterMutableAttributedStringForInsertionInTextEditor(pasted, multipart->mainFlowEditor());
        EXPECT_EQ(pasted.attributeAtIndex(xml_continuation_level, 0) != nullptr, c.kept);
    }
}

TEST_F(MultipartCommands, ChangingTheEditedNotesStreamIsOneStepOfUndo) {
    tableFirst();
    const std::uint64_t noteAt = model->textWrapper().attributedString().string().indexOf(QChar(TQNoteCharacter));
    const Ref<TQNoteStream> endnotes =
        TQNoteStream::noteStreamWithNameStyleSet(QStringLiteral("Endnote"), *delegate.styleSet);
    // Looks the note up anew on every call, because the change puts another note object in place
    // of the first and an earlier pointer would show the old one.
    const auto noteThere = [&] {
        return objectCast<const TQNote>(
            model->textWrapper().attributedString().attributeAtIndex(kInlineNoteKey, noteAt).get());
    };
    ASSERT_TRUE(select(inNote(2)));
    // beat() runs before the change and again before the undo, so that the single undo step is
    // judged on the change alone.
    beat();
    multipart->changeStreamForEditedNote(endnotes);
    ASSERT_NE(noteThere(), nullptr);
    EXPECT_EQ(noteThere()->stream(), endnotes.get());
    EXPECT_EQ(noteThere()->text()->string(), QStringLiteral("A note.") + embedtest::kEOT) << "the text is kept";
    EXPECT_TRUE(multipart->isEditingNote());
    // Compares the objects themselves: the editor must hold the note now in the text, or later
    // typing would go to the replaced one.
    EXPECT_EQ(multipart->currentNote().get(), noteThere()) << "the replaced note is edited";
    EXPECT_EQ(multipart->noteEditor().selectedRange(), (Range{2, 0}));

    beat();
    recorder.undoStep();
    EXPECT_EQ(noteThere()->stream(), footnotes.get()) << "one undo puts the stream back";
}

TEST_F(MultipartCommands, SelectionStatisticsCountTheSelectionAlone) {
    tableFirst();
    TQGeneralStatistics statistics;
    // A value no count here could give, so a later 99 shows that the counter was left alone.
    statistics.documentWordCount = 99;
    ASSERT_TRUE(select(main(2)));
    multipart->collectStatisticsInSelection(statistics, 0);
    EXPECT_EQ(statistics, (TQGeneralStatistics{.documentWordCount = 99})) << "a caret counts nothing";

    // " and a note" + the note + ".": the note's text is not counted.
    const std::uint64_t from = citationAt + citationLength();
    // " and a note" is eleven characters; with the note's character and the full stop that makes
    // 13. Three words are expected; the two of "A note." would raise the count to five.
    ASSERT_TRUE(select(main(from, 13)));
    multipart->collectStatisticsInSelection(statistics, 0);
    EXPECT_EQ(statistics.selectionWordCount, 3u);
    EXPECT_EQ(statistics.documentWordCount, 99u) << "the other counters are the caller's";

    ASSERT_TRUE(select(inNote(0)));
    multipart->noteEditor().setSelectedRange({0, 7});
    multipart->collectStatisticsInSelection(statistics, 0);
    // The same statistics object is passed again, so going from 3 to 2 also shows that the count
    // is replaced and not added to.
    EXPECT_EQ(statistics.selectionWordCount, 2u) << "in a note, its own text";
}

// "Intro " + an autotitle of level 0 (its format shows the title) + " and " + one of level 1
// (its format shows none) + a break + "Body"; the setup indents automatically.
class MultipartAutotitles : public MultipartCommands {
protected:
    // Changes the setup before any title is added, since addTitle() takes its formats from it, and
    // before the test calls start().
    void SetUp() override {
        MultipartCommands::SetUp();
        if (IsSkipped()) return;
        std::vector<TQAutotitleFlows> levels = setup->levels();
        const Ref<const TQAutotitleFormat> shown = levels[0][0]->regularFormat();
        // Level 1 gets the elements of level 0 without the title, so the two levels differ in
        // whether a title is shown, which is what Return has to tell apart.
        TQAutotitleFormatElements untitled;
        for (const auto& element : shown->formatElements())
            if (!element->isTitle()) untitled.push_back(element);
        // The level is left with a single flow at index 0, the index addTitle() asks for.
        levels[1] = {makeRef<TQAutotitleFlow>(
            TQAutotitleFlowFields{.name = QStringLiteral("Untitled"),
                                  .regularFormat = TQAutotitleFormat::autotitleFormatWithElements(untitled, nullptr)})};
        setup = makeRef<TQAutotitleSetup>(std::move(levels), QStringLiteral("test"), true);
    }
    // Appends an autotitle of the level's flow, a paragraph break after it unless it stays in its
    // paragraph; answers its run.
    Range addTitle(std::int64_t level, const QString& title, bool ownParagraph = true) {
        const TQAutotitleFlowSpec spec{level, 0};
        const Ref<AttributedString> t = TQAutotitle::compileAttributedTitleWithOptionalInitialString(
            title, setup->autotitleFlowForSpec(spec)->regularFormat().get(), *attributes());
        Range run;
        // Taken before the append: the run comes back relative to the appended piece and has to be
        // moved by the length of the text so far. After "Intro " a run at 0 becomes one at 6.
        const std::uint64_t at = text.length();
        text.appendAttributedString(*TQAutotitle::autotitleWithFlowSpec(spec, *t)->modelStringWithPrefix(
            *attributes(), nullptr, 0, 0, ownParagraph, &run));
        return {at + run.location, run.length};
    }
    QString mainString() const { return model->textWrapper().attributedString().string(); }
};

TEST_F(MultipartAutotitles, ReturnOnASelectedAutotitleOpensItsTitleOrBeeps) {
    add(QStringLiteral("Intro "));
    const Range titled = addTitle(0, QStringLiteral("Heading"));
    add(QStringLiteral(" and "));
    const Range untitled = addTitle(1, QStringLiteral("Hidden"));
    add(QStringLiteral("\rBody"));
    start();
    const QString before = mainString();

    // The untitled one goes first, as its Return must change nothing: the main flow stays current
    // and the text the same, so the second half starts from the same offsets.
    ASSERT_TRUE(select(main(untitled.location, untitled.length)));
    multipart->mainFlowEditor().insertNewline();
    EXPECT_EQ(beeps.count(), 1) << "a format without a title";
    EXPECT_TRUE(multipart->isEditingMainFlow());
    EXPECT_EQ(mainString(), before) << "nothing inserted";

    ASSERT_TRUE(select(main(titled.location, titled.length)));
    multipart->mainFlowEditor().insertNewline();
    ASSERT_EQ(multipart->currentEditorKind(), TQPartEditorKind::Autotitle);
    // "Heading" has seven letters; the selection counts in the title's own text, without whatever
    // else the format puts in the run.
    EXPECT_EQ(multipart->autotitleEditor().selectedRange(), (Range{0, 7})) << "the whole title";
    EXPECT_EQ(mainString(), before);
}

// Return in a title leaves it; the title of a heading, its paragraph's end, goes on to the next
// paragraph as Return at the heading's end does, a title inside a paragraph only leaves.
TEST_F(MultipartAutotitles, ReturnInATitleLeavesIt) {
    add(QStringLiteral("Intro "));
    const Range inside = addTitle(0, QStringLiteral("Inner"), false);
    add(QStringLiteral(" and more\r"));
    const Range heading = addTitle(0, QStringLiteral("Heading"));
    add(QStringLiteral("\rBody"));
    start();
    const QString before = mainString();
    // The run's first character names the autotitle, and 2 is a place within its title text, so
    // Return is pressed neither at the title's start nor at its end.
    const auto inTitle = [&](const Range& run) {
        return at(TQDocumentPart::mainColumnPart(),
                  TQTextLocationMakeByMakingInline(TQInlineLocationType::Autotitle, 2,
                                                   TQTextLocationMakePlain(run.location)));
    };

    ASSERT_TRUE(select(inTitle(inside)));
    ASSERT_EQ(multipart->currentEditorKind(), TQPartEditorKind::Autotitle);
    multipart->autotitleEditor().insertNewline();
    EXPECT_TRUE(multipart->isEditingMainFlow());
    EXPECT_EQ(multipart->mainFlowEditor().selectedRange(), (Range{MaxRange(inside), 0}));
    EXPECT_EQ(mainString(), before) << "no break in the paragraph";

    // The first Return inserted nothing, so the heading's run noted before start() still holds.
    ASSERT_TRUE(select(inTitle(heading)));
    ASSERT_EQ(multipart->currentEditorKind(), TQPartEditorKind::Autotitle);
    beat();
    multipart->autotitleEditor().insertNewline();
    EXPECT_EQ(mainString().count(QLatin1Char('\r')), before.count(QLatin1Char('\r')) + 1) << "one break";
    // The new break stands directly behind the heading's run, ahead of the break that was already
    // there.
    EXPECT_EQ(mainString().at(qsizetype(MaxRange(heading))), QLatin1Char('\r'));
    const Ref<const TQDocumentTextRange> now = multipart->currentDocumentTextRange();
    ASSERT_TRUE(now);
    // The root offset counts in the main text whichever part is being edited, so the check holds
    // even if the new paragraph's selection is inside an inline element.
    EXPECT_GT(now->rootOffset(), MaxRange(heading)) << "the selection in the next paragraph";
}

TEST_F(MultipartAutotitles, ReturnAfterAHeadingRewritesTheNewParagraphInOneStep) {
    const Range heading = addTitle(0, QStringLiteral("Heading"));
    add(QStringLiteral("\rBody"));
    start();
    const QString before = mainString();
    const std::uint64_t end = MaxRange(heading);
    ASSERT_TRUE(select(main(end)));
    beat();
    multipart->mainFlowEditor().insertNewline();
    const QString after = mainString();
    EXPECT_EQ(after.count(QLatin1Char('\r')), before.count(QLatin1Char('\r')) + 1) << "one break";
    // The new break is at "end", so the paragraph it opens is found one character further on.
    const Range next = rangeOfParagraphAtOffset(model->textWrapper().attributedString(), end + 1);
    EXPECT_NE(model->textWrapper().attributedString().attributeAtIndex(kInlineAutotitleKey, next.location), nullptr)
        << "the new paragraph starts a heading of the level";
    const Ref<const TQDocumentTextRange> now = multipart->currentDocumentTextRange();
    ASSERT_TRUE(now);
    EXPECT_GE(now->rootOffset(), next.location) << "the selection the rewrite gives, in the new paragraph";

    beat();
    recorder.undoStep();
    // The whole string is compared after a single undo; had the rewrite been a step of its own,
    // the break would still be there.
    EXPECT_EQ(mainString(), before) << "the break and the rewrite go in one undo";
}

}  // namespace
}  // namespace kavrit
