/*
 * Checks editing at a text location that may lie in the main text, a table cell, a note or an
 * autotitle inside a cell. A table is not changed in place: an edit in a cell first puts a copy of
 * the table into the string, and an access cache lets further edits reuse that copy. Above the raw
 * attributed strings come string models for cells and notes, a one-off model that writes back by
 * itself, and an adapter for nested places.
 */
#include "model/strings/TQTextLocationEditing.h"

#include "model/strings/TQTextLocationResolving.h"
#include "model/strings/tests/ModelStringTestSupport.h"

#include "base/TQUndoManager.h"

#include "model/content/TQAutotitle.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace modelstring_test;

namespace {

using T = TQInlineLocationType;

// "a", a table of cells "x" and "y", the end of text.
Ref<AttributedString> withTable(Ref<AttributedString> secondCell = {}) {
    // Layout the tests rely on: `a` at 0, the table at 1, the end of text at 2. A table cell
    // location `(1, c, i)` therefore means offset `i` in cell `c`.
    auto s = text(QStringLiteral("a"));
    const auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{
        makeRef<FakeCell>(text(QStringLiteral("x") + kEOT)),
        makeRef<FakeCell>(secondCell ? secondCell : text(QStringLiteral("y") + kEOT))});
    append(*s, QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, table}}));
    append(*s, kEOT);
    return s;
}

// Returns a bare pointer that is good only while the string, or some other reference, keeps the
// table. To prove that a table was replaced, hold a `Ref` to the old one, or its address could be
// used again.
const TQTable* tableIn(const AttributedString& s) {
    return tableAtTextLocation(s, TQTextLocationMakeTableCell(1, 0, 0)).get();
}

class TextLocationEditing : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initializeCharacterDatabase(); }
};

TEST_F(TextLocationEditing, AccessCacheCopiesTheTableOnce) {
    const auto s = withTable();
    const Ref<const TQTable> original(tableIn(*s));
    const TQTextLocation cell1 = TQTextLocationMakeTableCell(1, 1, 0);

    TQTextLocationAccessCache cache = TQTextLocationAccessCacheInit();
    mutableAttributedStringEnclosingTextLocation(s, cell1, &cache)->insertAttributedStringAtIndex(*text("1"), 0);
    const Ref<const TQTable> copyRef(tableIn(*s));
    const TQTable* copy = copyRef.get();
    EXPECT_NE(copy, original.get());
    // Same string and table, so the remembered copy is used again. Inserting at 0 puts `2` before
    // `1`, hence `21y`.
    mutableAttributedStringEnclosingTextLocation(s, cell1, &cache)->insertAttributedStringAtIndex(*text("2"), 0);
    EXPECT_EQ(tableIn(*s), copy);
    EXPECT_EQ(copy->cells()[1]->contents()->string(), QStringLiteral("21y") + kEOT);
    EXPECT_EQ(original->cells()[1]->contents()->string(), QStringLiteral("y") + kEOT);

    // Without a cache, or with one filled for another string, every access copies.
    mutableAttributedStringEnclosingTextLocation(s, cell1, nullptr);
    EXPECT_NE(tableIn(*s), copy);
    const auto other = withTable();
    // Index and table match `s`; only the string differs, so that alone must make the cache
    // unusable.
    TQTextLocationAccessCache foreign{other.get(), 1, tableIn(*s)};
    const Ref<const TQTable> before(tableIn(*s));
    mutableAttributedStringEnclosingTextLocation(s, cell1, &foreign);
    EXPECT_NE(tableIn(*s), before.get());

    // Outside tables: the receiver itself.
    EXPECT_EQ(mutableAttributedStringEnclosingTextLocation(s, TQTextLocationMakePlain(0), &cache).get(), s.get());
}

TEST_F(TextLocationEditing, StringModelsOfCellsAndNotes) {
    TQUndoManager undo(nullptr, false);
    const auto s = makeRef<TQString>(withTable(), &undo, false, false);
    TQTextLocationAccessCache cache;
    const TQTextLocation cell0 = TQTextLocationMakeTableCell(1, 0, 0);
    const auto first = editableTQStringEnclosingTextLocation(*s, cell0, &cache);
    first->insertCharactersAtOffset(QStringLiteral("1"), 0);
    // Taken after the first edit, which has already swapped in the copy; the second model must
    // find the same one through the cache.
    const TQTable* copy = tableIn(s->attributedString());
    const auto second = editableTQStringEnclosingTextLocation(*s, cell0, &cache);
    second->insertCharactersAtOffset(QStringLiteral("2"), 0);
    EXPECT_TRUE(second->insideTable());
    EXPECT_EQ(tableIn(s->attributedString()), copy);
    EXPECT_EQ(copy->cells()[0]->contents()->string(), QStringLiteral("21x") + kEOT);
    EXPECT_EQ(editableTQStringEnclosingTextLocation(*s, TQTextLocationMakePlain(0), &cache).get(), s.get());

    // This note isn't placed in the text of `s`: the document part alone leads to it, and the edit
    // goes straight into the note's own string.
    const auto note = makeRef<FakeNote>(text(QStringLiteral("n") + kEOT));
    const auto inNote = editableTQStringEnclosingDocumentPart(*s, *TQDocumentPart::documentPartWithNote(note),
                                                              TQTextLocationMakePlain(0), nullptr);
    inNote->insertCharactersAtOffset(QStringLiteral("m"), 0);
    EXPECT_EQ(note->text()->string(), QStringLiteral("mn") + kEOT);

    LogCapture log;
    // For a part it can't handle, the call still returns a usable model: the given string comes
    // back and one message is logged.
    EXPECT_EQ(editableTQStringEnclosingDocumentPart(*s, *TQDocumentPart::documentPartWithHooterTypeIndex(0, 0),
                                                    TQTextLocationMakePlain(0), nullptr)
                  .get(),
              s.get());
    EXPECT_EQ(log.messages(),
              QStringList{QStringLiteral("enclosingTQStringForDocumentPart:textLocation: unexpected document part 2")});
}

TEST_F(TextLocationEditing, OneOffCellStringWritesBackAndKeepsItsTarget) {
    Ref<TQString> oneOff;
    const TQString* target = nullptr;
    {
        const auto s = makeRef<TQString>(withTable(), nullptr, false, false);
        // The raw pointer adds no reference. After the block only `oneOff` can keep the model
        // alive, and the later read through `target` depends on that.
        target = s.get();
        EXPECT_EQ(oneOffAutoUpdatingTQStringEnclosingTextLocation(*s, TQTextLocationMakePlain(0)).get(), s.get());
        oneOff = oneOffAutoUpdatingTQStringEnclosingTextLocation(*s, TQTextLocationMakeTableCell(1, 1, 0));
        ASSERT_TRUE(oneOff);
        EXPECT_NE(oneOff.get(), s.get());
    }
    oneOff->insertCharactersAtOffset(QStringLiteral("z"), 0);
    EXPECT_EQ(tableIn(target->attributedString())->cells()[1]->contents()->string(), QStringLiteral("zy") + kEOT);
    EXPECT_TRUE(oneOff->cookieForKey(kOneOffCellStringCookieKey));
}

TEST_F(TextLocationEditing, AdapterOnAnAutotitleInACellWritesThroughTheCell) {
    const auto autotitle = makeAutotitle(text(QStringLiteral("Fig") + kEOT));
    auto cell = text(QStringLiteral("p"));
    cell->appendAttributedString(*autotitle->modelString(*AttributedString::emptyAttributes()));
    append(*cell, kEOT);
    const auto s = makeRef<TQString>(withTable(cell), nullptr, false, false);
    // Counts the title without its end-of-text character, so `Figure` takes six places in the
    // cell, which with `p` and the end of text makes eight.
    ScopedHook<TQAutotitleModelLengthPredictor> predictor(
        TQAutotitleModelLengthPredictorHook(),
        [](const AttributedString& title, const TQAutotitleFormat*) { return title.length() - 1; });

    // Offset 3 in the title at index 1 of the cell, which is the spot after `Fig`; the cell is
    // number 1 of the table at index 1.
    const TQTextLocation inTitle = TQTextLocationMakeByPackingInTableCell(1, 1, TQTextLocationMakeAutotitle(1, 3));
    const auto adapter = makeRef<TQTextLocationAdapter>(s, inTitle, nullptr);
    ASSERT_TRUE(adapter->inlineWrapper());
    ASSERT_TRUE(adapter->cellWrapper());
    // The text wrapper is the innermost one. Its edit has to reach the title, then the cell text,
    // then the table in `s`.
    EXPECT_EQ(&adapter->textWrapper(), adapter->inlineWrapper());
    adapter->textWrapper().insertCharactersAtOffset(QStringLiteral("ure"), 3);

    const auto written = tableIn(s->attributedString())->cells()[1]->contents();
    const auto changed = autotitleAtTextLocation(*written, TQTextLocationMakeAutotitle(1, 0));
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->attributedTitle()->string(), QStringLiteral("Figure") + kEOT);
    EXPECT_EQ(written->string(), adapter->cellWrapper()->attributedString().string());
    EXPECT_EQ(written->length(), 2u + 6u);
}

TEST_F(TextLocationEditing, AdapterOnPlainTextEditsThePartString) {
    const auto s = makeRef<TQString>(withTable(), nullptr, false, false);
    const auto adapter = makeRef<TQTextLocationAdapter>(s, TQTextLocationMakePlain(0), nullptr);
    // With nothing nested there is no wrapper to write back, so the adapter hands out the string
    // itself.
    EXPECT_EQ(&adapter->textWrapper(), s.get());
    EXPECT_FALSE(adapter->cellWrapper());
    EXPECT_FALSE(adapter->inlineWrapper());
}

TEST_F(TextLocationEditing, DeletingACommentInACellByIdentifier) {
    auto set = makeRef<Set>();
    set->addObject(makeAnnotation(8, text(QStringLiteral("c") + kEOT)));
    auto cell = text(QStringLiteral("x"), attrs({{kAnnotationsKey, set}}));
    append(*cell, QStringLiteral("y") + kEOT);
    TQUndoManager undo(nullptr, false);
    const auto s = makeRef<TQString>(withTable(cell), &undo, false, false);
    const TQTextLocationRange where = TQTextLocationRangeMake(1, TQTextLocationMakeTableCell(1, 1, 0));
    // Looks the table up afresh on each call, because an edit or undo can put another table object
    // into `s`.
    const auto commentAt = [&] {
        return tableIn(s->attributedString())->cells()[1]->contents()->attributeAtIndex(kAnnotationsKey, 0);
    };

    {
        LogCapture log;
        // No comment here has identifier 9: one message is logged and comment 8 stays.
        deleteAnnotationWithIDAtTextLocationRange(*s, 9, where);
        EXPECT_EQ(log.messages().size(), 1);
        EXPECT_TRUE(commentAt());
    }
    deleteAnnotationWithIDAtTextLocationRange(*s, 8, where);
    EXPECT_FALSE(commentAt());
    EXPECT_EQ(tableIn(s->attributedString())->cells()[1]->contents()->string(), QStringLiteral("xy") + kEOT);
    undo.undo();
    EXPECT_TRUE(commentAt());
}

}  // namespace

}  // namespace kavrit
