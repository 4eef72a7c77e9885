/*
 * Tests the adapter that presents a run of table characters in a text as one editable table.
 * tableRepresentation() reads the model from the run, a test changes it, and
 * madeChangesInTableRepresentation() writes it back and drops the model, so further edits need a
 * fresh one. Other tests change the string past the adapter, by undo or raw inserts, and check
 * that range and model follow. Spelling marks go into the cells without touching characters or
 * undo history.
 */
#include "editing/tables/TQTableStringAdapter.h"

#include "editing/tables/tests/TableTestSupport.h"

#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQSpellCheckerService.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/TQUndoManager.h"
#include "base/unicode/TQUDB.h"

#include "platform/foundation/Value.h"

#include <gtest/gtest.h>

#include <memory>

namespace kavrit {
namespace {

using namespace tables_test;

// These two keys are the whole dictionary; the table attribute makes a third in the text, which is
// why a character of the run is later expected to hold exactly three.
Ref<Dictionary> attributes(const char* style, const char* language) {
    auto d = Dictionary::make();
    d->setObjectForKey(makeRef<String>(QString::fromLatin1(style)), kCharacterStyleKey);
    d->setObjectForKey(makeRef<String>(QString::fromLatin1(language)), kTextLanguageKey);
    return d;
}

class TableStringAdapterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TQUDB_Initialize(); }

    // "x", the run of the row groups (the first with the attributes of "Body" in Hebrew, the
    // others of "Note" in English), "y" and the end of the text; the run starts at offset 1.
    void makeString(const std::vector<Ref<const TQTable>>& bands) {
        auto text = AttributedString::make(QStringLiteral("x"));
        for (std::size_t i = 0; i < bands.size(); ++i) {
            const auto run = textOfBands({bands[i]}, i == 0 ? attributes("Body", "he") : attributes("Note", "en"));
            // Only the first character of the generated text is taken, so one band adds one
            // character: with two bands, x is at 0, the run at 1 and 2, y at 3.
            text->appendAttributedString(*run->attributedSubstringFromRange({0, 1}));
        }
        // The plain y right behind the run shows up a range that grows too far or a write-back
        // that replaces too much.
        text->appendAttributedString(AttributedString(QStringLiteral("y") + eotString()));
        string = makeRef<TQString>(text, undo.get(), false, false);
        adapter = std::make_unique<TQTableStringAdapter>(
            string, TQDocumentTextRange::documentTextRangeWithDocumentPartFineRange(TQDocumentPart::mainColumnPart(),
                                                                                    {1, bands.size()}));
    }
    // Rows 0-1 in one table character, row 2 in another.
    void makeThreeRowsInTwoCharacters() {
        const auto parts = tableParts({"ab", "cd", "ef"});
        std::vector<Ref<const TQTableCell>> top(parts.cells.begin(), parts.cells.begin() + 4);
        auto bottom = TQTableRowGroupsByDecomposing(parts).back();
        makeString(
            {makeRef<TQTable>(top, *parts.grid->subgridWithRowRange({0, 2}), 0, 0, parts.identification), bottom});
    }
    Range run() const { return adapter->tableDocumentTextRange()->fineRange(); }

    // Members are destroyed in reverse order: the adapter first, then this reference to the
    // string, and last the undo manager, to which the string was given a raw pointer.
    std::unique_ptr<TQUndoManager> undo = std::make_unique<TQUndoManager>(nullptr, false);
    Ref<TQString> string;
    std::unique_ptr<TQTableStringAdapter> adapter;
};

TEST_F(TableStringAdapterTest, WritesTheModelBackAsOneCharacterABandWithTheOldFirstCharactersAttributes) {
    makeThreeRowsInTwoCharacters();
    // Three one-row bands stand against two characters in the text, so the write-back has to
    // lengthen the run from 2 to 3.
    ASSERT_EQ(adapter->tableRepresentation()->decompose().size(), 3u);
    adapter->tableRepresentation()->setCellPaddingForStart(*specAt(*adapter->tableRepresentation(), 0, 0),
                                                           *specAt(*adapter->tableRepresentation(), 0, 0), 7.0);
    adapter->madeChangesInTableRepresentation();

    EXPECT_EQ(string->getString(),
              QStringLiteral("x") + QString(3, QChar(TQTableCharacter)) + QStringLiteral("y") + eotString());
    EXPECT_EQ(run(), (Range{1, 3}));
    EXPECT_FALSE(adapter->hasTableRepresentation());
    // The second old character had Note and en, so Body and he at all of the offsets 1 to 3 show
    // that the first one's attributes were spread over the new run.
    for (std::uint64_t i = 1; i <= 3; ++i) {
        const auto at = string->attributesAtIndex(i);
        EXPECT_EQ(at->count(), 3u) << i;
        EXPECT_EQ(at->stringForKey(kCharacterStyleKey), QStringLiteral("Body")) << i;
        EXPECT_EQ(at->stringForKey(kTextLanguageKey), QStringLiteral("he")) << i;
        EXPECT_TRUE(at->valueForKey<TQTable>(kInlineTableKey)) << i;
    }
    // The fresh model is read from the new run.
    const auto again = adapter->tableRepresentation();
    EXPECT_EQ(again->lineHeights(), (std::vector<std::int64_t>{1, 1, 1}));
    EXPECT_EQ(again->cellAtGridPoint({0, 0})->cellPadding(), 7.0);
    EXPECT_EQ(pictureOf(*again), (Picture{"ab", "cd", "ef"}));
}

TEST_F(TableStringAdapterTest, UndoPutsTheOldRunBackInOneStep) {
    makeThreeRowsInTwoCharacters();
    const auto original = makeRef<AttributedString>(string->attributedString());
    const auto& table = adapter->tableRepresentation();
    ASSERT_TRUE(table->mergeCellsFromStart(*specAt(*table, 0, 0), *specAt(*table, 1, 0), true));
    adapter->madeChangesInTableRepresentation();
    EXPECT_FALSE(string->attributedString().isEqualToAttributedString(*original));

    // One call must restore characters, tables and both sets of attributes; a write-back recorded
    // as several undo steps would fail the comparison.
    undo->undo();
    EXPECT_TRUE(string->attributedString().isEqualToAttributedString(*original));
    // Undo is somebody else's change: the range follows the run again.
    EXPECT_EQ(run(), (Range{1, 2}));
    EXPECT_EQ(pictureOf(*adapter->tableRepresentation()), (Picture{"ab", "cd", "ef"}));
}

TEST_F(TableStringAdapterTest, ChangesOfTheRunBySomebodyElseReReadIt) {
    makeThreeRowsInTwoCharacters();
    // Holding a Ref keeps the old model alive, so a new model can't turn up at the same address
    // and pass the comparison below.
    const Ref<TQEditableTable> cached = adapter->tableRepresentation();

    // A notice from another string changes nothing.
    const auto other =
        makeRef<TQString>(AttributedString::make(QStringLiteral("z") + eotString()), nullptr, false, false);
    other->registerClient(adapter.get());
    other->insertCharactersAtOffset(QStringLiteral("w"), 0);
    other->unregisterClient(adapter.get());
    EXPECT_EQ(adapter->tableRepresentation(), cached);

    // Another row group of the table put into the run widens the range and drops the model.
    string->rawInsertAttributedCharactersRange(*string->attributedSubstringFromRange({2, 1}), {3, 0});
    // The character of row 2 was copied to offset 3, between the end of the run and y, so the rows
    // are now 2 + 1 + 1 = 4.
    EXPECT_FALSE(adapter->hasTableRepresentation());
    EXPECT_EQ(run(), (Range{1, 3}));
    EXPECT_EQ(adapter->tableRepresentation()->gridSize().height, 4);

    // One taken out narrows it.
    string->rawInsertAttributedCharactersRange(AttributedString(), {1, 1});
    // The character taken out held rows 0 and 1; what remains is row 2 and its copy.
    EXPECT_EQ(run(), (Range{1, 2}));
    EXPECT_EQ(pictureOf(*adapter->tableRepresentation()), (Picture{"ef", "ef"}));
}

TEST_F(TableStringAdapterTest, AWriteBackWithoutAModelKeepsTheRun) {
    makeThreeRowsInTwoCharacters();
    const auto original = makeRef<AttributedString>(string->attributedString());
    adapter->madeChangesInTableRepresentation();
    EXPECT_TRUE(string->attributedString().isEqualToAttributedString(*original));

    // Reading the model is enough for the next write-back to take effect: even unchanged, its
    // three rows go out as three characters.
    adapter->tableRepresentation();
    adapter->madeChangesInTableRepresentation();
    const auto written = makeRef<AttributedString>(string->attributedString());
    adapter->madeChangesInTableRepresentation();  // the model went with the first write-back
    EXPECT_TRUE(string->attributedString().isEqualToAttributedString(*written));
    EXPECT_EQ(run(), (Range{1, 3}));
}

// Every "teh" is misspelled.
struct TehChecker final : TQSpellCheckerService {
    // indexOf gives -1 for no match, which becomes kNotFound with length 0. For "see teh cat" from
    // 0 the result is {4, 3}.
    Range checkSpellingOfStringStartingAtLanguage(const QString& string, std::uint64_t start, const QString&) override {
        const qsizetype at = string.indexOf(QStringLiteral("teh"), qsizetype(start));
        return at < 0 ? Range{kNotFound, 0} : Range{std::uint64_t(at), 3};
    }
};

struct NoticeCounter final : TQStringClient {
    int notices = 0;
    void tqStringClientStringChangedDemage(TQString&, TQTextModelDemage) override { ++notices; }
};

TEST_F(TableStringAdapterTest, SpellingMarksGoIntoTheCellsOfTheTextWithoutAnEdit) {
    auto parts = tableParts({"ab", "cd"}, {{'c', "see teh cat"}, {'d', "teh"}});
    makeString(TQTableRowGroupsByDecomposing(parts));
    const QString before = string->getString();
    NoticeCounter redraws;
    string->registerClient(&redraws);
    TehChecker checker;
    // The cell of c, named absolutely: the second table character, row 0 of its band.
    adapter->checkSpellingInCellsSpellChecker({TQCellSpec::cellSpecWithTableOffset(2, TQGridRectMake(0, 0, 1, 1))},
                                              &checker);
    string->unregisterClient(&redraws);

    // Read from the string and not from the adapter's model, so the marks are shown to be in the
    // text itself. cells[0] is c, where the misspelled word covers indexes 4 to 6; cells[1] is d.
    const auto* band = string->attributedString().attributeAtIndex(kInlineTableKey, 2).get();
    const auto& cells = objectCast<const TQTable>(band)->cells();
    EXPECT_TRUE(cells[0]->contents()->attributeAtIndex(kCharacterSpellingKey, 4));
    EXPECT_FALSE(cells[0]->contents()->attributeAtIndex(kCharacterSpellingKey, 0));
    EXPECT_FALSE(cells[1]->contents()->attributeAtIndex(kCharacterSpellingKey, 0));  // not asked for
    EXPECT_EQ(string->getString(), before);
    EXPECT_FALSE(undo->undoManager()->canUndo());
    // The text and the undo history stay as they were, yet clients must hear of the marks, and
    // hear once.
    EXPECT_EQ(redraws.notices, 1);
}

}  // namespace
}  // namespace kavrit
