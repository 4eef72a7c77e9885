/*
 * Checks that accepting or rejecting tracked changes through the string model leaves the right
 * text, records and attributes behind, in main text, table cells and notes. Each test builds an
 * attributed string with change records, wraps it through `model`, and calls `revise`, which hands
 * over the fixture's length recorder. The outcome is read from the string, the length reports and
 * the damage count. Reports and count add up across calls within a test, so later checks must
 * allow for earlier calls.
 */
#include "model/strings/TQString.h"

#include "model/strings/TQAnnotationLocation.h"
#include "model/strings/TQSATrackChanges.h"
#include "model/strings/TQTrackChangesPasses.h"
#include "model/strings/tests/TrackChangesTestSupport.h"

#include "model/content/TQAttributesChange.h"

#include "base/TQUndoManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace kavrit {

using namespace trackchanges_test;

namespace {

struct DamageCounter : TQStringClient {
    int told = 0;
    void tqStringClientStringChangedDemage(TQString&, TQTextModelDemage) override { ++told; }
};

class StringRevisions : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initializeCharacterDatabase(); }
    void TearDown() override { undo->reset(); }

    // The string gets a raw pointer to `damage` that is not unregistered here. The counter is a
    // fixture member and outlives the local strings of a test body; `undo`, declared after
    // `damage`, is also destroyed before it.
    Ref<TQString> model(const Ref<AttributedString>& s) {
        auto string = makeRef<TQString>(s, undo.get(), true, false);
        string->registerClient(&damage);
        return string;
    }
    void revise(TQString& s, const Ref<const TQDocumentTextRange>& range, TQRevisionType type, bool accept) {
        s.acceptOrRejectRevisionAtDocumentTextRange(range.get(), type, accept, nullptr, &lengths, nullptr);
    }
    // "<", "abc" deleted and "xyz" inserted by Ann as one replacement, ">".
    Ref<AttributedString> replacement() {
        // Positions: `<` at 0, `abc` at 1 to 3, `xyz` at 4 to 6, `>` at 7, end of text at 8.
        auto s = text(QStringLiteral("<"));
        append(*s, QStringLiteral("abc"), one(kCharacterDeletionKey, deletionBy(ann, true)));
        append(*s, QStringLiteral("xyz"), one(kCharacterInsertionKey, insertionBy(ann, true)));
        append(*s, QStringLiteral(">") + kEOT);
        return s;
    }

    LengthRecorder lengths;
    DamageCounter damage;
    std::unique_ptr<TQUndoManager> undo = std::make_unique<TQUndoManager>(nullptr, false);
    Ref<const TQChangeAuthor> ann = author("Ann", 1);
};

TEST_F(StringRevisions, AReplacementIsAcceptedOrRejectedInOneCall) {
    for (const bool accept : {false, true}) {
        lengths.reports.clear();
        const auto s = model(replacement());
        // Start 1, length 6 takes in both halves of the replacement, so a single call has to
        // settle the deletion and the insertion together.
        revise(*s, TQDocumentTextRange::plainRange(Range{1, 6}), TQRevisionTypeReplacement, accept);
        EXPECT_EQ(plain(s->attributedString()), accept ? QStringLiteral("<xyz>") : QStringLiteral("<abc>"));
        EXPECT_FALSE(anyRecord(s->attributedString(), kCharacterDeletionKey));
        EXPECT_FALSE(anyRecord(s->attributedString(), kCharacterInsertionKey));
        ASSERT_EQ(lengths.reports.size(), 1u);
        // Accepting drops `abc` and rejecting drops `xyz`; both are three characters, so the same
        // delta holds in either round.
        EXPECT_EQ(lengths.reports[0].delta, -3);
        EXPECT_EQ(lengths.reports[0].length(), 6u);
    }
    EXPECT_EQ(damage.told, 2) << "one bracket per call";
}

TEST_F(StringRevisions, AHiddenDeletionIsUnpackedWhenRejected) {
    auto packedText = text(QStringLiteral("ab"));
    append(*packedText, QStringLiteral("gone"), one(kCharacterDeletionKey, deletionBy(ann)));
    append(*packedText, QStringLiteral("cd") + kEOT);
    // The deleted run shrinks to one placeholder character: nine characters with the end of text
    // become six, with the placeholder at 2.
    const Ref<const AttributedString> hidden = attributedStringByAdjustingToTrackChangesDisplayMode(
        packedText, *TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(2), nullptr,
        TQTextLocationMakePlain(0), 7, nullptr, {});
    const auto s = model(makeRef<AttributedString>(*hidden));
    ASSERT_EQ(s->length(), 6u);
    revise(*s, TQDocumentTextRange::plainRange(Range{2, 1}), TQRevisionTypeDeletion, false);
    EXPECT_EQ(plain(s->attributedString()), QStringLiteral("abgonecd"));
    EXPECT_FALSE(anyRecord(s->attributedString(), kCharacterDeletionKey));
    ASSERT_EQ(lengths.reports.size(), 1u);
    // One placeholder gives way to the four letters of `gone`, so 4 - 1 = 3.
    EXPECT_EQ(lengths.reports[0].delta, 3);

    // A single step must take back both the unpacking and the removal of the record, or the string
    // would not be six characters long again.
    undo->undo();
    EXPECT_EQ(s->length(), 6u) << "undone as one";
}

TEST_F(StringRevisions, RevisionsInACellOrANoteChangeThereAndAreWrittenBack) {
    auto cellText = text(QStringLiteral("c"));
    append(*cellText, QStringLiteral("in"), one(kCharacterInsertionKey, insertionBy(ann)));
    append(*cellText, kEOT);
    const Ref<const TQTable> table =
        makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{makeRef<FakeCell>(cellText)});
    auto noteText = text(QStringLiteral("n"));
    append(*noteText, QStringLiteral("del"), one(kCharacterDeletionKey, deletionBy(ann)));
    append(*noteText, kEOT);
    const auto note = makeRef<FakeNote>(noteText);
    auto main = text(QStringLiteral("a"));
    append(*main, QString(QChar(TQTableCharacter)), one(kInlineTableKey, table));
    append(*main, QString(QChar(TQNoteCharacter)), one(kInlineNoteKey, note));
    append(*main, kEOT);
    const auto s = model(main);

    // The range is two characters long and starts at offset 1 of cell 0 in the table at main-text
    // index 1, which is the inserted `in`.
    revise(*s,
           TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
               TQDocumentPart::mainColumnPart(), TQTextLocationRangeMake(2, TQTextLocationMakeTableCell(1, 0, 1))),
           TQRevisionTypeInsertion, false);
    const auto* written = s->attributesAtIndex(1)->valueForKey<TQTable>(kInlineTableKey);
    ASSERT_NE(written, nullptr);
    // `table` still holds a reference to the old object, so its address can't be reused and the
    // inequality proves a new table was stored.
    EXPECT_NE(written, table.get());
    EXPECT_EQ(plain(*written->cells()[0]->contents()), QStringLiteral("c"));
    EXPECT_EQ(plain(*table->cells()[0]->contents()), QStringLiteral("cin")) << "the old table is not changed";
    ASSERT_EQ(lengths.reports.size(), 1u);
    EXPECT_EQ(lengths.reports[0].delta, -2);

    const int before = damage.told;
    revise(*s,
           TQDocumentTextRange::documentTextRangeWithDocumentPartFineRange(TQDocumentPart::documentPartWithNote(note),
                                                                           Range{1, 3}),
           TQRevisionTypeDeletion, true);
    // Unlike the table, the note is edited in place: the same note object now returns the
    // shortened text.
    EXPECT_EQ(plain(*note->text()), QStringLiteral("n"));
    EXPECT_GT(damage.told, before) << "the main text's clients hear of the note";
}

TEST_F(StringRevisions, AttributeChangesAreAcceptedOrRejected) {
    auto s = text(QStringLiteral("abc") + kEOT, one(kCharacterMainSizeKey, Number::withInt(12)));
    // The record must be taken while the size is still 12. With the next statement run first, 20
    // would be stored as the original and a rejection could not bring 12 back.
    ASSERT_TRUE(doCharacterTrackChangesInRange(*s, Range{0, 3}, *s->attributesAtIndex(0), ann, 1));
    s->addAttributeValueRange(kCharacterMainSizeKey, Number::withInt(20), Range{0, 3});
    // Each model gets its own copy, so rejecting here leaves the record in `s` for the accepting
    // half below.
    const auto rejected = model(makeRef<AttributedString>(*s));
    revise(*rejected, TQDocumentTextRange::plainRange(Range{0, 3}), TQRevisionTypeCharacterAttributes, false);
    EXPECT_EQ(rejected->attributesAtIndex(1)->intForKey(kCharacterMainSizeKey), 12);
    EXPECT_FALSE(anyRecord(rejected->attributedString(), kCharacterAttributesChange));
    const auto accepted = model(makeRef<AttributedString>(*s));
    revise(*accepted, TQDocumentTextRange::plainRange(Range{0, 3}), TQRevisionTypeCharacterAttributes, true);
    EXPECT_EQ(accepted->attributesAtIndex(1)->intForKey(kCharacterMainSizeKey), 20);
    EXPECT_FALSE(anyRecord(accepted->attributedString(), kCharacterAttributesChange));
    EXPECT_TRUE(lengths.reports.empty()) << "attribute changes change no length";

    const Ref<const TQAttributesChange> sectionChange =
        TQSectionAttributesChange::withOriginalFullAttributes(ann, 1, *one(kSectionStyleKey, String::with("old")));
    auto sections = text(QStringLiteral("ab") + QChar(TQSectionBreakCharacter),
                         attrs({{kSectionStyleKey, String::with("new")}, {kSectionAttributesChange, sectionChange}}));
    append(*sections, QStringLiteral("cd") + kEOT, one(kSectionStyleKey, String::with("next")));
    const auto section = model(sections);
    // The range covers only `b`, but section attributes belong to the section as a whole: indices
    // 0 to 2, the break included, go back to `old`, while `c` at 3 lies in the next section and
    // keeps its style.
    revise(*section, TQDocumentTextRange::plainRange(Range{1, 1}), TQRevisionTypeSectionAttributes, false);
    for (std::uint64_t i = 0; i < 3; ++i) {
        EXPECT_EQ(section->attributesAtIndex(i)->stringForKey(kSectionStyleKey), QStringLiteral("old")) << i;
        EXPECT_FALSE(section->attributesAtIndex(i)->containsKey(kSectionAttributesChange)) << i;
    }
    EXPECT_EQ(section->attributesAtIndex(3)->stringForKey(kSectionStyleKey), QStringLiteral("next"));
}

}  // namespace

}  // namespace kavrit
