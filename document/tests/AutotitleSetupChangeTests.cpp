/*
 * Checks how a change from one autotitle setup to another is described and then applied to text.
 * The tests build an old and a new setup, optionally with a map from old flows to new ones, and
 * ask the change object what became of a flow. They then run the change over a small text and
 * compare characters, attributes and reported length changes. The same deletion is also followed
 * into headers, footers and table cells. Separate cases cover collecting autotitles from a text
 * and restyling a title.
 */
#include "document/TQAutotitleSetupChange.h"

#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQLayoutServices.h"
#include "model/strings/TQTextLocationEditing.h"
#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQTable.h"

#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "platform/foundation/Hook.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace modelstring_test;

namespace {

const Dictionary& none() { return *AttributedString::emptyAttributes(); }

// The number of free text elements is what matters here: the fixture's predictor turns it into the
// model length, so a flow made with 4 elements asks for runs of four characters.
Ref<TQAutotitleFlow> flow(const char* name, int elements) {
    TQAutotitleFormatElements list;
    for (int i = 0; i < elements; ++i)
        list.push_back(TQAutotitleFormatElement::freeTextElementWithText(QStringLiteral("x")));
    TQAutotitleFlowFields fields;
    fields.name = QString::fromUtf8(name);
    fields.regularFormat = TQAutotitleFormat::autotitleFormatWithElements(list, nullptr);
    return makeRef<TQAutotitleFlow>(fields);
}

struct LengthChange {
    std::uint64_t location;
    std::uint64_t length;
    std::int64_t delta;
};

// Keeps each reported length change in order, with the fine offset and length of the range as
// reported and the signed delta. An empty list proves that nothing was reported.
class RecordingClient final : public TQElementLengthChangeNotificationClient {
public:
    void elementLengthChangedAtTextLocationRangeDelta(const TQDocumentTextRange& changed, std::int64_t delta) override {
        const TQTextLocationRange range = changed.range();
        changes.push_back({TQTextLocationGetFineOffset(range.location), range.length, delta});
    }
    std::vector<LengthChange> changes;
};

Ref<const TQAutotitle> autotitleAt(const AttributedString& s, std::uint64_t offset) {
    return Ref<const TQAutotitle>(s.attributesAtIndex(offset)->valueForKey<TQAutotitle>(kInlineAutotitleKey));
}

// Setups of flows "A" (structure of level 1) and "B" (its tag flow); a run is as long as its
// flow's format has elements.
class AutotitleSetupChange : public ::testing::Test {
protected:
    void SetUp() override { initializeCharacterDatabase(); }

    static Ref<TQAutotitleSetup> setupWith(std::vector<TQAutotitleFlows> levels) {
        return makeRef<TQAutotitleSetup>(std::move(levels), QStringLiteral("s"), false);
    }
    // A text "p" CR autotitle(spec) "q" EOT.
    static Ref<AttributedString> textWithAutotitle(TQAutotitleFlowSpec spec, std::uint64_t length) {
        // With a length of 2 the offsets are: "p" at 0, the return at 1, the autotitle run at 2
        // and 3, "q" at 4 and the end of text at 5. That is why the tests look for the autotitle
        // at offset 2.
        auto s = text(QStringLiteral("p\r"));
        const auto autotitle = TQAutotitle::autotitleWithFlowSpec(spec, *text(QStringLiteral("T") + kEOT),
                                                                  QStringLiteral("target"), 0, QString(), length);
        s->appendAttributedString(*autotitle->modelString(none()));
        append(*s, QStringLiteral("q") + kEOT);
        return s;
    }

    Ref<TQAutotitleFlow> a = flow("A", 2), b = flow("B", 2);
    // Replaces the length prediction while a fixture lives, so that run lengths follow from the
    // element count alone and not from the content of a title. Without a format the length is 1.
    const ScopedHook<TQAutotitleModelLengthPredictor> predictor{
        TQAutotitleModelLengthPredictorHook(), [](const AttributedString&, const TQAutotitleFormat* format) {
            return static_cast<std::uint64_t>(format ? format->formatElements().size() : 1);
        }};
};

// Both flows map to themselves and keep their places. The call must then return false, leave the
// text as it was and report no length change, even though the text does hold an autotitle of a
// mapped flow.
TEST_F(AutotitleSetupChange, KeepingEveryFlowChangesNothing) {
    const auto old = setupWith({{}, {a, b}});
    TQAutotitleSetupChange change;
    change.setOriginalScheme(*old);
    auto map = makeRef<TQObjectMap>();
    map->addSourceAndMap(a, a);
    map->addSourceAndMap(b, b);
    change.setNewScheme(*old, map.get());
    EXPECT_FALSE(change.hasDeletedStreams());
    auto s = textWithAutotitle({1, 1}, 2);
    // A copy to compare with, since the changes are applied to the string in place.
    const auto before = makeRef<AttributedString>(*s);
    RecordingClient client;
    EXPECT_FALSE(applyAutotitleChanges(*s, &change, {.digInPages = true}, &client, nullptr));
    EXPECT_TRUE(s->isEqualToAttributedString(*before));
    EXPECT_TRUE(client.changes.empty());
}

// The flow goes from level 1 to level 2, and a different flow takes its old place. The map ties
// the flow to itself, so the entry must say moved and give the new level, although spec (1, 0) is
// occupied in the new setup too.
TEST_F(AutotitleSetupChange, MovedFlowRenumbersAndKeepsIdentity) {
    const auto old = setupWith({{}, {a}});
    const auto other = flow("C", 3);
    const auto moved = setupWith({{}, {other}, {a}});
    TQAutotitleSetupChange change;
    change.setOriginalScheme(*old);
    auto map = makeRef<TQObjectMap>();
    map->addSourceAndMap(a, a);
    change.setNewScheme(*moved, map.get());
    const TQAutotitleFlowChange entry = change.changeDescriptionForStreamSpec({1, 0});
    EXPECT_EQ(entry.type, kTQAutotitleFlowMoved);
    EXPECT_EQ(entry.newSpec.level, 2);
    // This lookup answers from the original setup, so it gives the old level 1 and not the new
    // level 2.
    EXPECT_EQ(change.specForOriginalStream(a.get()).level, 1);

    auto s = textWithAutotitle({1, 0}, 2);
    const Ref<const TQAutotitle> original = autotitleAt(*s, 2);
    TQXRefTargetInfos targets;
    EXPECT_TRUE(applyAutotitleChanges(*s, &change, {.digInPages = true}, nullptr, &targets));
    const Ref<const TQAutotitle> now = autotitleAt(*s, 2);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->streamSpec().level, 2);
    EXPECT_EQ(now->streamSpec().index, 0);
    // Only the spec may change in a move. Title, target ID, both identifications and the tags are
    // carried over, so whatever refers to the autotitle by them still finds it. The tags are
    // compared by pointer: the same object must be passed on.
    EXPECT_TRUE(now->attributedTitle()->isEqualToAttributedString(*original->attributedTitle()));
    EXPECT_EQ(now->xRefTargetID(), original->xRefTargetID());
    EXPECT_EQ(now->identification(), original->identification());
    EXPECT_EQ(now->uniqueIdentification(), original->uniqueIdentification());
    EXPECT_EQ(now->tags().get(), original->tags().get());
}

// The edited flow is a copy that differs only in its insertion prefix type. That alone makes the
// entry changed, and applying it removes the return before the run, so "p" and the run end up in
// one paragraph.
TEST_F(AutotitleSetupChange, PrefixFromReturnToNoneRemovesTheReturn) {
    const auto old = setupWith({{}, {a}});
    const auto edited = makeRef<TQAutotitleFlow>(*a);
    edited->setInsertionPrefixType(TQAutotitleInsertionPrefixType::autotitleInsertionPrefixTypeWithValue(0));
    const auto replaced = setupWith({{}, {edited}});
    TQAutotitleSetupChange change;
    change.setOriginalScheme(*old);
    auto map = makeRef<TQObjectMap>();
    map->addSourceAndMap(a, edited);
    change.setNewScheme(*replaced, map.get());
    EXPECT_EQ(change.changeDescriptionForStreamSpec({1, 0}).type, kTQAutotitleFlowChanged);

    auto s = textWithAutotitle({1, 0}, 2);
    RecordingClient client;
    EXPECT_TRUE(applyAutotitleChanges(*s, &change, {.digInPages = true}, &client, nullptr));
    EXPECT_EQ(s->string(), QString("p") + QChar(TQAutotitleCharacter) + QChar(TQAutotitleCharacter) + "q" + kEOT);
    ASSERT_EQ(client.changes.size(), 1u);
    // The removed return was the single character at offset 1, hence length 1 and delta -1. The
    // run itself keeps its length of 2 and is not reported.
    EXPECT_EQ(client.changes[0].location, 1u);
    EXPECT_EQ(client.changes[0].length, 1u);
    EXPECT_EQ(client.changes[0].delta, -1);

    // Back from none to return inserts one; with the reference flag nothing is edited.
    TQAutotitleSetupChange back;
    back.setOriginalScheme(*replaced);
    auto backMap = makeRef<TQObjectMap>();
    backMap->addSourceAndMap(edited, a);
    back.setNewScheme(*old, backMap.get());
    auto mention = makeRef<AttributedString>(*s);
    applyAutotitleChanges(*mention, &back, {.useReferenceFormat = true}, nullptr, nullptr);
    // The reference flag was tried on a copy, so the string still lacks its return and the next
    // call can show the insertion.
    EXPECT_EQ(mention->length(), s->length());
    EXPECT_TRUE(applyAutotitleChanges(*s, &back, {}, nullptr, nullptr));
    EXPECT_EQ(s->string().at(1), QChar(u'\r'));
    // With the return back at offset 1, the run starts at offset 2 again.
    EXPECT_EQ(autotitleAt(*s, 2)->streamSpec().level, 1);
}

// The run begins at offset 0, so no character before it could serve as a prefix. The call still
// returns true because the flow changed, but the length stays 3: two run characters and the end of
// text.
TEST_F(AutotitleSetupChange, AutotitleAtTheStartGetsNoPrefixEdit) {
    const auto old = setupWith({{}, {a}});
    const auto edited = makeRef<TQAutotitleFlow>(*a);
    edited->setInsertionPrefixType(TQAutotitleInsertionPrefixType::autotitleInsertionPrefixTypeWithValue(0));
    const auto replaced = setupWith({{}, {edited}});
    TQAutotitleSetupChange change;
    change.setOriginalScheme(*old);
    auto map = makeRef<TQObjectMap>();
    map->addSourceAndMap(a, edited);
    change.setNewScheme(*replaced, map.get());
    auto s = TQAutotitle::autotitleWithFlowSpec({1, 0}, *text(QStringLiteral("T") + kEOT), QString(), 0, QString(), 2)
                 ->modelString(none());
    append(*s, kEOT);
    EXPECT_TRUE(applyAutotitleChanges(*s, &change, {}, nullptr, nullptr));
    EXPECT_EQ(s->length(), 3u);
}

// The second flow has no place in the new setup, so spec (1, 1) counts as deleted and its runs are
// taken out of the text. After the restore the flow stands in the new setup again, and an equal
// text passes through without a change.
TEST_F(AutotitleSetupChange, DeletedFlowsGoOrComeBack) {
    const auto old = setupWith({{}, {a, b}});
    const auto without = setupWith({{}, {a}});
    TQAutotitleSetupChange change;
    change.setOriginalScheme(*old);
    change.setNewScheme(*without, nullptr);
    EXPECT_TRUE(change.hasDeletedStreams());
    EXPECT_TRUE(change.isDeletedStreamSpec({1, 1}));

    auto s = textWithAutotitle({1, 1}, 2);
    RecordingClient client;
    TQXRefTargetInfos targets;
    EXPECT_TRUE(applyAutotitleChanges(*s, &change, {}, &client, &targets));
    EXPECT_EQ(s->string(), QStringLiteral("p\rq") + kEOT);
    ASSERT_EQ(client.changes.size(), 1u);
    // Only the two characters of the run go. The return before it stays, which leaves "p", the
    // return and "q".
    EXPECT_EQ(client.changes[0].delta, -2);

    // The restore writes into the setup passed to it: the flow read back from that setup below is
    // the very object that was deleted.
    change.restoreDeletedStreamsWithNewScheme(*without);
    EXPECT_FALSE(change.hasDeletedStreams());
    EXPECT_EQ(without->autotitleFlowForSpec({1, 1}).get(), b.get());
    auto kept = textWithAutotitle({1, 1}, 2);
    EXPECT_FALSE(applyAutotitleChanges(*kept, &change, {}, nullptr, nullptr));
}

// One header or footer text, at one hooter type of the first page range.
class OneHooter final : public TQLayoutServices {
public:
    Ref<const TQEffectiveSectionAttributes> makeEffectiveSectionAttributes(const Dictionary&) const override {
        return {};
    }
    Ref<const TQEffectivePageAttributes> makeEffectivePageAttributes(const Dictionary&) const override { return {}; }
    Ref<const AttributedString> hooterString(const Ref<const AttributedString>&, std::uint64_t start,
                                             int index) const override {
        // Answers for a single type and only at page range start 0, so each round has exactly one
        // header or footer text to change.
        return start == 0 && index == type ? hooter : nullptr;
    }
    int type = 0;
    Ref<const AttributedString> hooter;
};

// A deleted flow is used in one header or footer text at a time. The changed text must be written
// under the attribute key of its own type and under no other, so a mix-up of two keys fails in the
// round of either type.
TEST_F(AutotitleSetupChange, HeaderAndFooterTextsGoBackUnderTheirOwnKeys) {
    const auto old = setupWith({{}, {a, b}});
    const auto without = setupWith({{}, {a}});
    TQAutotitleSetupChange change;
    change.setOriginalScheme(*old);
    change.setNewScheme(*without, nullptr);

    // The position in this array is the type number asked for: 0 is the first page header, 1 the
    // first page footer, and so on up to 5 for the even footer. Reordering the entries would break
    // the match.
    const QString* const keys[] = {&kFirstPageHeaderTextOverride, &kFirstPageFooterTextOverride,
                                   &kOddHeaderTextOverride,       &kOddFooterTextOverride,
                                   &kEvenHeaderTextOverride,      &kEvenFooterTextOverride};
    OneHooter services;
    services.hooter = textWithAutotitle({1, 1}, 2);
    // The hook holds a plain pointer, so the services object is declared before it and outlives
    // it.
    const ScopedHook<const TQLayoutServices*> installed{TQLayoutServices::servicesHook(), &services};
    for (int type = 0; type < 6; ++type) {
        services.type = type;
        // The main text has no autotitle of its own, so a result of true can only come from the
        // header or footer text.
        auto s = text(QStringLiteral("main") + kEOT);
        EXPECT_TRUE(applyAutotitleChanges(*s, &change, {.digInPages = true}, nullptr, nullptr)) << type;
        for (int other = 0; other < 6; ++other) {
            const auto written = refCast<const AttributedString>(s->attributeAtIndex(*keys[other], 0));
            if (other != type) {
                EXPECT_FALSE(written) << type << " " << other;
                continue;
            }
            ASSERT_TRUE(written) << type;
            EXPECT_EQ(written->string(), QStringLiteral("p\rq") + kEOT) << type;
        }
    }
}

// The new format has 4 elements where the old one had 2. The predictor therefore gives 4, the run
// is rebuilt with four characters, and the client hears of a growth of 4 - 2 = 2.
TEST_F(AutotitleSetupChange, ChangedFormatRebuildsTheRunWithItsLength) {
    const auto old = setupWith({{}, {a}});
    const auto longer = flow("A", 4);
    const auto replaced = setupWith({{}, {longer}});
    TQAutotitleSetupChange change;
    change.setOriginalScheme(*old);
    change.setNewScheme(*replaced, nullptr);
    // No map was given, yet the flow now at this spec, which also bears the old name, is taken as
    // the successor: the entry says changed and not deleted.
    EXPECT_EQ(change.changeDescriptionForStreamSpec({1, 0}).type, kTQAutotitleFlowChanged);

    auto s = textWithAutotitle({1, 0}, 2);
    RecordingClient client;
    EXPECT_TRUE(applyAutotitleChanges(*s, &change, {}, &client, nullptr));
    EXPECT_EQ(getAutotitleRangeAtOffset(*s, 2).length, 4u);
    ASSERT_EQ(client.changes.size(), 1u);
    EXPECT_EQ(client.changes[0].delta, 2);
    // Mentions keep their model length.
    auto mention = textWithAutotitle({1, 0}, 2);
    EXPECT_TRUE(applyAutotitleChanges(*mention, &change, {.useReferenceFormat = true}, nullptr, nullptr));
    // The call reports a change for the mention as well, but its run keeps the two characters it
    // had.
    EXPECT_EQ(getAutotitleRangeAtOffset(*mention, 2).length, 2u);
}

// An autotitle inside a cell is reached only with the tables flag. Without it the call finds
// nothing to do and returns false, although the flow used in the cell is deleted.
TEST_F(AutotitleSetupChange, TableCellsOnlyWithTheTablesFlag) {
    const auto old = setupWith({{}, {a, b}});
    const auto without = setupWith({{}, {a}});
    TQAutotitleSetupChange change;
    change.setOriginalScheme(*old);
    change.setNewScheme(*without, nullptr);
    const auto cellText = textWithAutotitle({1, 1}, 2);
    const auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{makeRef<FakeCell>(cellText)});
    auto s = text(QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, table}}));
    append(*s, kEOT);
    EXPECT_FALSE(applyAutotitleChanges(*s, &change, {}, nullptr, nullptr));
    EXPECT_TRUE(applyAutotitleChanges(*s, &change, {.digInTables = true}, nullptr, nullptr));
    const auto copied = refCast<const TQTable>(s->attributeAtIndex(kInlineTableKey, 0));
    // The attribute gets a new table with the changed cell text. The old table and its text stay
    // as they were, so any other holder of that table sees no change.
    EXPECT_NE(copied.get(), table.get());
    EXPECT_EQ(copied->cells()[0]->contents()->string(), QStringLiteral("p\rq") + kEOT);
    EXPECT_EQ(table->cells()[0]->contents()->string(), cellText->string());
}

// Specs outside the grid, here levels 10 and -1, must be answered and not used as indexes. The
// answer is an unchanged entry with new level -1, and no such spec counts as deleted. No setup has
// been given to the change object either.
TEST(AutotitleSetupChangeDescription, IllegalSpecGivesAnEmptyEntry) {
    TQAutotitleSetupChange change;
    const TQAutotitleFlowChange entry = change.changeDescriptionForStreamSpec({10, 0});
    EXPECT_EQ(entry.type, kTQAutotitleFlowUnchanged);
    EXPECT_EQ(entry.newSpec.level, -1);
    EXPECT_FALSE(change.isDeletedStreamSpec({-1, 0}));
}

// Two runs that touch must still give two entries, as they belong to different autotitles. With
// "a" at 0, the first run fills offsets 1 and 2 and the second starts at 3. A text without
// autotitles gives null, not an empty array.
TEST(AutotitleCollection, OneEntryPerAutotitleRun) {
    initializeCharacterDatabase();
    EXPECT_FALSE(collectUsedAutotitles(*text(kEOT)));
    auto s = text(QStringLiteral("a"));
    const auto first = makeAutotitle(text(QStringLiteral("AB") + kEOT));
    const auto second = makeAutotitle(text(QStringLiteral("C") + kEOT));
    s->appendAttributedString(*first->modelString(none()));
    s->appendAttributedString(*second->modelString(none()));
    append(*s, kEOT);
    const auto used = collectUsedAutotitles(*s);
    ASSERT_TRUE(used);
    ASSERT_EQ(used->count(), 2u);
    EXPECT_EQ(used->objectAtOffset(1), first.get());
    EXPECT_EQ(used->objectAtOffset(3), second.get());
}

// The second argument holds the new attributes, the third the old ones and the last the
// surroundings of the autotitle. Equal styles in new and old leave the title alone and return
// false.
TEST(AutotitleTitleStyling, Cases) {
    const auto s1 = makeRef<FakeCharacterStyle>(QStringLiteral("s1"));
    const auto s2 = makeRef<FakeCharacterStyle>(QStringLiteral("s2"));
    const auto plain = attrs({});
    const auto withS1 = attrs({{kCharacterStyleKey, s1}});
    const auto withS2 = attrs({{kCharacterStyleKey, s2}});
    const auto surrounding = attrs({{QStringLiteral("x"), s2}});
    {
        auto title = text(QStringLiteral("ab"));
        EXPECT_FALSE(adjustAutotitleTitleToNewAttributes(*title, *plain, *plain, *surrounding));
    }
    {
        auto title = text(QStringLiteral("ab"));
        EXPECT_TRUE(adjustAutotitleTitleToNewAttributes(*title, *plain, *withS1, *surrounding));
        // The new attributes have no character style while the old ones had one, so the title
        // takes the surrounding attributes as a whole.
        EXPECT_TRUE(title->attributesAtIndex(0)->isEqual(*surrounding));
    }
    {
        // Different styles: only the runs in the old style change.
        auto title = text(QStringLiteral("a"), withS1);
        append(*title, QStringLiteral("b"), plain);
        EXPECT_TRUE(adjustAutotitleTitleToNewAttributes(*title, *withS2, *withS1, *surrounding));
        EXPECT_EQ(title->attributesAtIndex(0)->rawObjectForKey(kCharacterStyleKey), s2.get());
        // This run never had the old style and so gets none now. An empty title, next, has no run
        // to change and gives false.
        EXPECT_EQ(title->attributesAtIndex(1)->rawObjectForKey(kCharacterStyleKey), nullptr);
        auto empty = text(QString());
        EXPECT_FALSE(adjustAutotitleTitleToNewAttributes(*empty, *withS2, *withS1, *surrounding));
    }
}

}  // namespace

}  // namespace kavrit
