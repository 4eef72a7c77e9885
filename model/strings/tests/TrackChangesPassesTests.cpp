/*
 * Runs the two passes that rewrite a tracked text, switching the display mode and accepting or
 * rejecting the revisions, and checks the resulting text together with the length changes they
 * report. Hiding a run packs it into a single placeholder character whose record keeps the text,
 * and showing it unpacks the text again. The passes return a text and leave the one they were
 * given as it was, so a test can feed one source to several passes. Reports gather in the
 * fixture's recorder, which has to be cleared before a pass whose reports are checked on their
 * own.
 */
#include "model/strings/TQTrackChangesPasses.h"

#include "model/strings/TQSATrackChanges.h"
#include "model/strings/tests/TrackChangesTestSupport.h"

#include "model/content/TQAttributesChange.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace trackchanges_test;

namespace {

const TQTrackChangesDisplayMode& mode(std::int32_t value) {
    return *TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(value);
}
// As the tests below use them, 0 packs insertions, 1 shows insertions and deletions, and 2 packs
// deletions while insertions stay visible.
const TQTrackChangesDisplayMode& original() { return mode(0); }
const TQTrackChangesDisplayMode& showChanges() { return mode(1); }
const TQTrackChangesDisplayMode& finalMode() { return mode(2); }

class TrackChangesPasses : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initializeCharacterDatabase(); }

    // Reported offsets start from plain location 0 in the main column, so they can be compared
    // with positions in the test strings. Header texts are included unless a test passes other
    // options.
    Ref<const AttributedString> filter(const Ref<const AttributedString>& s, const TQTrackChangesDisplayMode& m,
                                       const TQTrackChangesDigOptions& options = {.digInHooters = true}) {
        return attributedStringByAdjustingToTrackChangesDisplayMode(s, m, &lengths, TQTextLocationMakePlain(0), 7,
                                                                    TQDocumentPart::mainColumnPart(), options);
    }
    // Passing accept as false rejects. Both directions record into the same lengths member as
    // filter().
    Ref<const AttributedString> all(const Ref<const AttributedString>& s, bool accept) {
        const auto base = TQDocumentTextRange::plainLocation(0);
        return attributedStringByAcceptingOrRejectingAllRevisions(s, accept, 7, base.get(), &lengths, nullptr,
                                                                  {.digInHooters = true});
    }
    // "0123456789" then "abcd" inserted by Ann, then "xyz".
    Ref<AttributedString> insertionOfFourAtTen() {
        auto s = text(QStringLiteral("0123456789"));
        append(*s, QStringLiteral("abcd"), one(kCharacterInsertionKey, insertionBy(ann)));
        append(*s, QStringLiteral("xyz") + kEOT);
        return s;
    }

    // Reports add up over the passes of one test. After a filter() that only prepares the input,
    // clear them or the counts checked later will be too high.
    LengthRecorder lengths;
    Ref<const TQChangeAuthor> ann = author("Ann", 1);
    Ref<const TQChangeAuthor> bob = author("Bob", 2);
};

TEST_F(TrackChangesPasses, TextsWithoutRecordsComeBackAsTheSameObject) {
    auto cell = makeRef<FakeCell>(text(QStringLiteral("cell") + kEOT));
    auto s = text(QStringLiteral("ab"));
    append(*s, QString(QChar(TQTableCharacter)),
           one(kInlineTableKey, makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{cell})));
    append(*s, QStringLiteral("cd") + kEOT);
    // Held as a Ref to const so that its address can be compared with the results. The table makes
    // sure that merely looking into a cell does not cause a copy.
    const Ref<const AttributedString> in(s);
    for (const TQTrackChangesDisplayMode* m : {&original(), &showChanges(), &finalMode()})
        EXPECT_EQ(filter(in, *m).get(), in.get());
    EXPECT_EQ(all(in, true).get(), in.get());
    EXPECT_EQ(all(in, false).get(), in.get());
    EXPECT_TRUE(lengths.reports.empty());
}

TEST_F(TrackChangesPasses, SwitchingAnInsertionToOriginalPacksItAndReportsOnce) {
    auto s = text(QStringLiteral("abc"));
    append(*s, QStringLiteral("12345"), one(kCharacterInsertionKey, insertionBy(ann)));
    append(*s, QStringLiteral("de") + kEOT);
    const Ref<const AttributedString> packed = filter(s, original());
    ASSERT_NE(packed.get(), s.get());
    // Five inserted characters become one placeholder, so the length falls from 11 to 7.
    EXPECT_EQ(packed->length(), s->length() - 4);
    EXPECT_EQ(s->length(), 11u) << "the receiver is not changed";
    ASSERT_EQ(lengths.reports.size(), 1u);
    EXPECT_EQ(lengths.reports[0].fineOffset(), 3u);
    // A report gives the range as it was before the change, five characters at 3, and the delta
    // that follows from it: 1 - 5 = -4.
    EXPECT_EQ(lengths.reports[0].length(), 5u);
    EXPECT_EQ(lengths.reports[0].delta, -4);

    lengths.reports.clear();
    const Ref<const AttributedString> shown = filter(packed, showChanges());
    EXPECT_EQ(plain(*shown), QStringLiteral("abc12345de"));
    ASSERT_EQ(lengths.reports.size(), 1u);
    // On the way back the old range is the one placeholder, so the same arithmetic gives 5 - 1 =
    // 4.
    EXPECT_EQ(lengths.reports[0].length(), 1u);
    EXPECT_EQ(lengths.reports[0].delta, 4);
}

// A deletion packed inside a packed insertion comes out too when the mode shows deletions.
TEST_F(TrackChangesPasses, UnpackedTextIsLookedAtAgain) {
    auto s = text(QStringLiteral("ab"));
    append(*s, QStringLiteral("X"), one(kCharacterInsertionKey, insertionBy(ann)));
    append(*s, QStringLiteral("YZ"),
           attrs({{kCharacterInsertionKey, insertionBy(ann)}, {kCharacterDeletionKey, deletionBy(bob)}}));
    append(*s, QStringLiteral("W"), one(kCharacterInsertionKey, insertionBy(ann)));
    append(*s, QStringLiteral("cd") + kEOT);
    // The same record object over X, YZ and W.
    const Ref<const TQCharacterInsertionDeletion> record = insertionBy(ann);
    // The appended runs got their insertion records from separate calls. Putting one record over
    // positions 2 to 5 turns X, YZ and W into a single insertion with a deletion in its middle.
    auto m = makeRef<AttributedString>(*s);
    m->addAttributeValueRange(kCharacterInsertionKey, record, Range{2, 4});

    // Final mode packs only YZ, which leaves X, a placeholder and W. These three characters still
    // belong to the insertion.
    const Ref<const AttributedString> deletionsHidden = filter(m, finalMode());
    EXPECT_EQ(plain(*deletionsHidden), QStringLiteral("abX") + QChar(TQPackedInsertionDeletionCharacter) + "Wcd");
    // The second pass packs those three characters, placeholder included, so the stored text of
    // the outer record holds a packed record of its own.
    const Ref<const AttributedString> allHidden = filter(deletionsHidden, original());
    EXPECT_EQ(plain(*allHidden), QStringLiteral("ab") + QChar(TQPackedInsertionDeletionCharacter) + "cd");

    lengths.reports.clear();
    const Ref<const AttributedString> shown = filter(allHidden, showChanges());
    EXPECT_EQ(plain(*shown), QStringLiteral("abXYZWcd"));
    ASSERT_EQ(lengths.reports.size(), 2u);
    EXPECT_EQ(lengths.reports[0].delta, 2) << "the insertion: three characters for one";
    // Offset 3 counts in the text after the insertion came out: a, b, X, then the inner
    // placeholder. The second report would be wrong if read against the positions before the
    // first, so apply reports in order.
    EXPECT_EQ(lengths.reports[1].fineOffset(), 3u);
    EXPECT_EQ(lengths.reports[1].delta, 1) << "then the deletion inside it";
    // Equal characters are not enough here: the records over the unpacked text must also have lost
    // their hidden state, the inner one as well as the outer.
    for (std::uint64_t i = 0; i < shown->length(); ++i)
        for (const QString& key : {kCharacterInsertionKey, kCharacterDeletionKey})
            if (const auto* r = shown->attributesAtIndex(i)->valueForKey<TQCharacterInsertionDeletion>(key)) {
                EXPECT_FALSE(r->isHidden()) << i;
            }
}

TEST_F(TrackChangesPasses, NestedTextsChangeInCopiesAndHeadersReportNothing) {
    auto cellText = text(QStringLiteral("c"));
    append(*cellText, QStringLiteral("ins"), one(kCharacterInsertionKey, insertionBy(ann)));
    append(*cellText, kEOT);
    // Only the second cell is tracked. The first is there to show that a cell without changes
    // comes through a table copy with its text intact.
    auto plainCell = makeRef<FakeCell>(text(QStringLiteral("p") + kEOT));
    auto trackedCell = makeRef<FakeCell>(cellText);
    auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{plainCell, trackedCell});
    auto header = text(QStringLiteral("h"));
    append(*header, QStringLiteral("hh"), one(kCharacterInsertionKey, insertionBy(ann)));
    append(*header, kEOT);

    // The same header object is set on each run of the body, because a header belongs to a stretch
    // of text and not to one character.
    auto s = text(QStringLiteral("a"), one(allHooterTextOverrideKeys()[0], header));
    append(*s, QString(QChar(TQTableCharacter)),
           attrs({{kInlineTableKey, table}, {allHooterTextOverrideKeys()[0], header}}));
    append(*s, QStringLiteral("b") + kEOT, one(allHooterTextOverrideKeys()[0], header));

    const Ref<const AttributedString> out = filter(s, original());
    ASSERT_NE(out.get(), s.get());
    const auto* copied = out->attributesAtIndex(1)->valueForKey<TQTable>(kInlineTableKey);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, table.get());
    EXPECT_EQ(plain(*trackedCell->contents()), QStringLiteral("cins")) << "the stored table is never changed";
    // Three inserted characters shrink to one: c, the placeholder and kEOT make three.
    EXPECT_EQ(copied->cells()[1]->contents()->length(), 3u);
    EXPECT_EQ(plain(*copied->cells()[0]->contents()), QStringLiteral("p"));
    const auto* newHeader = out->attributesAtIndex(0)->valueForKey<AttributedString>(allHooterTextOverrideKeys()[0]);
    ASSERT_NE(newHeader, nullptr);
    EXPECT_EQ(newHeader->length(), 3u);
    // Comparing pointers proves that the header was rewritten once and the result shared. Separate
    // copies with equal text on each run would fail here.
    EXPECT_EQ(out->attributesAtIndex(2)->valueForKey<AttributedString>(allHooterTextOverrideKeys()[0]), newHeader)
        << "over the whole page range";

    ASSERT_EQ(lengths.reports.size(), 1u) << "the cell reports, the header does not";
    EXPECT_TRUE(lengths.reports[0].range->inTableCell());
    EXPECT_EQ(lengths.reports[0].range->cellIndex(), 1u);
    // The offset is relative to the cell's text, where the insertion follows c. The delta is 1 - 3
    // = -2, and the table character in the body keeps its length.
    EXPECT_EQ(lengths.reports[0].fineOffset(), 1u);
    EXPECT_EQ(lengths.reports[0].delta, -2);
}

TEST_F(TrackChangesPasses, ACitationReportsForTheTextItShowsAndIsReplacedByItsNewRun) {
    const auto tracked = [&](const char* plainPart, const char* inserted) {
        auto t = text(QString::fromUtf8(plainPart));
        append(*t, QString::fromUtf8(inserted), one(kCharacterInsertionKey, insertionBy(ann)));
        return t;
    };
    // Both texts of the citation have an insertion, but renderAsFinal means that only the final
    // one is displayed in the body.
    const auto citation = makeRef<TQExternalCitation>(tracked("t", "emp"), tracked("f", "inal"), QString(),
                                                      TQExternalCitation::Flags{.renderAsFinal = true}, 0);
    auto s = text(QStringLiteral("a"));
    s->appendAttributedString(*citation->modelString(*s->attributesAtIndex(0)));
    append(*s, QStringLiteral("b") + kEOT);
    // Subtracts a, b and kEOT, which leaves the length of the run that the citation takes up in
    // the body.
    const std::uint64_t runLength = s->length() - 3;

    const Ref<const AttributedString> out = filter(s, original());
    const auto* changed = out->attributesAtIndex(1)->valueForKey<TQExternalCitation>(kInlineExternalCitationKey);
    ASSERT_NE(changed, nullptr);
    // Both texts are packed, the one not shown as well: one plain character and one placeholder
    // each.
    EXPECT_EQ(changed->tempCitation()->length(), 2u);
    EXPECT_EQ(changed->finalCitation()->length(), 2u);
    EXPECT_EQ(out->length(), 3 + changed->renderedString()->length()) << "the run follows the shown text";
    EXPECT_LT(out->length() - 3, runLength);
    ASSERT_EQ(lengths.reports.size(), 1u) << "only the final text, which the citation shows";
    EXPECT_EQ(lengths.reports[0].range->inlineType(), TQInlineLocationType::Citation);
    // The four inserted characters of the final text become one, hence -3. The temporary text
    // would have given 1 - 3 = -2, but its change does not affect what the body shows.
    EXPECT_EQ(lengths.reports[0].delta, -3);
}

TEST_F(TrackChangesPasses, RejectingAllRemovesInsertionsAndAcceptingKeepsThem) {
    const auto s = insertionOfFourAtTen();
    const Ref<const AttributedString> rejected = all(s, false);
    EXPECT_EQ(plain(*rejected), QStringLiteral("0123456789xyz"));
    ASSERT_EQ(lengths.reports.size(), 1u);
    EXPECT_EQ(lengths.reports[0].fineOffset(), 10u);
    EXPECT_EQ(lengths.reports[0].length(), 4u);
    // Rejecting removes the insertion outright and leaves no placeholder, so the delta is the full
    // -4 and not the -3 that packing would give.
    EXPECT_EQ(lengths.reports[0].delta, -4);

    lengths.reports.clear();
    const Ref<const AttributedString> accepted = all(s, true);
    EXPECT_EQ(plain(*accepted), QStringLiteral("0123456789abcdxyz"));
    EXPECT_FALSE(anyRecord(*accepted, kCharacterInsertionKey));
    // Accepting only takes the record off the four characters. No length changes, so nothing is
    // reported.
    EXPECT_TRUE(lengths.reports.empty());
}

TEST_F(TrackChangesPasses, HiddenDeletionsAndTextInsertedThenDeleted) {
    auto deleted = text(QStringLiteral("ab"));
    append(*deleted, QStringLiteral("gone"), one(kCharacterDeletionKey, deletionBy(ann)));
    append(*deleted, QStringLiteral("cd") + kEOT);
    // Packs the four deleted characters first, so both directions below start from a placeholder.
    // The report from this step is thrown away.
    const Ref<const AttributedString> hidden = filter(deleted, finalMode());
    lengths.reports.clear();

    EXPECT_EQ(plain(*all(hidden, true)), QStringLiteral("abcd"));
    ASSERT_EQ(lengths.reports.size(), 1u);
    // Accepting the hidden deletion removes just the placeholder, one character, and not the four
    // it stands for.
    EXPECT_EQ(lengths.reports[0].delta, -1);

    lengths.reports.clear();
    // Rejecting has to bring the stored text back before it can drop the record: four characters
    // for one gives a delta of 3.
    const Ref<const AttributedString> restored = all(hidden, false);
    EXPECT_EQ(plain(*restored), QStringLiteral("abgonecd"));
    EXPECT_FALSE(anyRecord(*restored, kCharacterDeletionKey));
    ASSERT_EQ(lengths.reports.size(), 1u);
    EXPECT_EQ(lengths.reports[0].delta, 3) << "the unpacking";

    // Text that one author inserted and another deleted disappears either way: rejecting undoes
    // the insertion, and accepting carries out the deletion.
    auto both = text(QStringLiteral("a"));
    append(*both, QStringLiteral("xy"),
           attrs({{kCharacterInsertionKey, insertionBy(ann)}, {kCharacterDeletionKey, deletionBy(bob)}}));
    append(*both, QStringLiteral("b") + kEOT);
    EXPECT_EQ(plain(*all(both, false)), QStringLiteral("ab"));
    EXPECT_EQ(plain(*all(both, true)), QStringLiteral("ab"));
}

TEST_F(TrackChangesPasses, RejectingACharacterChangeMadeTwiceRestoresTheFirstValue) {
    auto s = text(QStringLiteral("abc") + kEOT, one(kCharacterMainSizeKey, Number::withInt(12)));
    // The order inside the loop matters: the change is recorded from the current attributes before
    // the new size is written. Written the other way round, the record would take the new size for
    // the original.
    for (const int size : {14, 16}) {
        const Range b{1, 1};
        ASSERT_TRUE(doCharacterTrackChangesInRange(*s, b, *s->attributesAtIndex(1), ann, size));
        s->addAttributeValueRange(kCharacterMainSizeKey, Number::withInt(size), b);
    }
    const Ref<const AttributedString> rejected = all(s, false);
    // The second round sees 14 as the current size, yet rejecting must return 12. The original
    // kept by the first record has to survive the second change.
    EXPECT_EQ(rejected->attributesAtIndex(1)->intForKey(kCharacterMainSizeKey), 12);
    EXPECT_FALSE(anyRecord(*rejected, kCharacterAttributesChange));
    const Ref<const AttributedString> accepted = all(s, true);
    EXPECT_EQ(accepted->attributesAtIndex(1)->intForKey(kCharacterMainSizeKey), 16);
    EXPECT_FALSE(anyRecord(*accepted, kCharacterAttributesChange));
}

TEST_F(TrackChangesPasses, RejectingAParagraphChangeIntoAListItemDropsTheList) {
    const Ref<const Dictionary> before = attrs({{xml_paragraph_style, String::with(QStringLiteral("body"))}});
    auto s = text(QStringLiteral("item\r") + kEOT, before);
    const Range paragraph{0, 5};
    // Both records are made while the paragraph is not yet in a list, so the originals they keep
    // have no list keys. The list attributes are set only after that.
    ASSERT_TRUE(doParagraphTrackChangesInRange(*s, paragraph, *s->attributesAtIndex(0), ann, 1));
    ASSERT_TRUE(doListTrackChangesInRange(*s, paragraph, *s->attributesAtIndex(0), ann, 1));
    s->addAttributeValueRange(kListLevel, Number::withInt(1), paragraph);
    s->addAttributeValueRange(kListStyleKey, String::with(QStringLiteral("bullets")), paragraph);

    const Ref<const AttributedString> rejected = all(s, false);
    const Ref<const Dictionary> at = rejected->attributesAtIndex(0);
    // Restoring has to remove keys that the original lacked. Writing back only the stored values
    // would leave the level and list style on the paragraph.
    EXPECT_FALSE(at->containsKey(kListLevel));
    EXPECT_FALSE(at->containsKey(kListStyleKey));
    EXPECT_EQ(at->stringForKey(xml_paragraph_style), QStringLiteral("body"));
    EXPECT_FALSE(anyRecord(*rejected, kParagraphAttributesChange));
    EXPECT_FALSE(anyRecord(*rejected, kListAttributesChange));
}

}  // namespace

}  // namespace kavrit
