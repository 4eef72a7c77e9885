/*
 * Drives the cross-reference map and its flow cycle with a fake layout, so that tests decide on
 * which page and at which offset each target and reference lands. A test fills a FakeLayout and
 * calls run(), which repeats flows until the map settles or the limit is reached, then inspects
 * the resulting map, the flow count and the refresh ranges. Passing an earlier result's map to
 * run() simulates an edit of a document already laid out, since FakeLayout takes its starting
 * records from it. Tests of notes, tables and call order skip the cycle and feed a map directly
 * between startKimboa and finishKimboa, or with no start at all.
 */
#include "maps/TQXRefFlowCycle.h"
#include "maps/TQXRefMapConcrete.h"

#include "layout/TQInlineTextSegmentGlypher.h"

#include "model/content/TQNote.h"
#include "model/content/TQReference.h"
#include "model/content/TQReferenceFormat.h"
#include "model/content/TQTable.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace kavrit {

namespace {

Ref<const TQXRefKimboaInfoConcrete> info(TQXRefKimboaInfoFields fields) {
    return makeRef<TQXRefKimboaInfoConcrete>(std::move(fields));
}

// A target with nothing but an identifier. It reports itself as an inline image, so a test can
// tell an item with a rendering from a virtual one by its type.
class FakeTarget final : public Object, public TQXRefTargetRendering {
public:
    explicit FakeTarget(QString id) : id_(std::move(id)) {}
    std::int32_t xRefItemType() const override { return kTQXRefItemInlineImage; }
    QString xRefTargetID() const override { return id_; }

private:
    QString id_;
};

// The document of a test: its model text and the note ranges the map damaged.
class TestOwner final : public TQXRefMapOwner {
public:
    const TQAutotitleSetup* autotitleSetup() const override { return nullptr; }
    const TQTextVariableProvider* variableProvider() const override { return nullptr; }
    const TQAutotitleMap* autotitleMap() const override { return nullptr; }
    QString pageNumberStringForOffset(std::uint64_t) const override { return {}; }
    const AttributedString* documentAttributedString() const override { return text.get(); }
    // Keeps only the note's address, so the note must outlive the owner's use of this list. The
    // tests compare that address and do not read through it.
    void addNoteRefreshRange(const TQNote& note, Range range) const override { noteRanges.push_back({&note, range}); }

    // Three paragraphs: 0-9, 10-19, 20-29 (the last ends with the end-of-text character).
    Ref<AttributedString> text =
        makeRef<AttributedString>(QStringLiteral("paragraph\rparagraph\rparagraph") + QChar(TQEndOfTextCharacter));
    // Mutable because the owner interface reports note ranges through a const method.
    mutable std::vector<std::pair<const TQNote*, Range>> noteRanges;
};

// Builds a format with a single page number element, whose dictionary maps each key to its text.
Ref<const TQReferenceFormat> pageFormat(std::vector<std::pair<QString, QString>> texts) {
    Ref<Dictionary> contents = Dictionary::make();
    for (const auto& [key, text] : texts) contents->setObjectForKey(String::with(text), key);
    return TQReferenceFormat::referenceFormatWithElements(
        {makeRef<TQReferenceFormatElement>(TQReferenceFormatElementType::PageNumber, contents, nullptr)}, std::nullopt);
}

// The two formats differ in what makes their text go stale. With "above" and "below" the text
// depends on where the reference stands relative to its target; with only a default text it
// depends on the target's page alone. The tests on refresh ranges rest on this difference.
const Ref<const TQReferenceFormat> kRelative = pageFormat({{"default", "#"}, {"above", "above"}, {"below", "below"}});
const Ref<const TQReferenceFormat> kAbsolute = pageFormat({{"default", "page #"}});

// The default identifier suits tests with one reference. Two references in one layout need
// identifiers of their own, because the map looks references up by it.
Ref<const TQReference> reference(const QString& target, const Ref<const TQReferenceFormat>& format,
                                 const QString& uniqueID = QStringLiteral("xr-1")) {
    return TQReference::referenceWithTargetIDFormatUniqueIDModelStringLength(target, format, uniqueID, 2);
}

// A fake layout: where each target and reference lands in a flow (page index, offset). Its
// renderings start with the previous map's records, as glyph generation gives them.
struct Landing {
    std::uint64_t page = 0;
    std::uint64_t offset = 0;
};

// Passed to the flow cycle as its layout step. One object may serve several run() calls, with a
// test moving entries between them to imitate an edit.
struct FakeLayout {
    std::vector<std::pair<QString, Landing>> targets;
    std::vector<std::pair<Ref<const TQReference>, Landing>> references;
    // Moves things before a flow (1 for the first).
    std::function<void(FakeLayout&, int)> beforeFlow;
    // Counts over the life of the object and is not reset by run(), so beforeFlow sees 1 only in
    // the first flow of the first run. The count for a single run is the flows field of its
    // result.
    int flows = 0;
    // Collects the renderings of all flows in the order made, which also keeps them alive after
    // the map has been given them by reference.
    std::vector<ObjectRef> renderings;

    // Lays out the whole document in each flow and ignores the refresh ranges, so what the cycle
    // does with them shows only in its result.
    void operator()(const TQXRefMapConcrete* previous, const TQRefreshRangeArray*, TQXRefMapConcrete& map) {
        ++flows;
        if (beforeFlow) beforeFlow(*this, flows);
        // Finds the record a rendering starts with: that of the same item in the previous map, or
        // the null info when there is no previous map, no such item or no record on it.
        const auto start = [&](const TQXRefItem* item) {
            const Ref<const TQXRefKimboaInfo> held = item ? item->kimboaInfo() : nullptr;
            return held ? held : Ref<const TQXRefKimboaInfo>(TQXRefKimboaInfo::nullKimboaInfo());
        };
        // Covers page indexes 0 to 9 only; something placed on a later page would not be laid out.
        // Index 0 is announced as page "1" with true as the last argument, index 1 as page "2"
        // with false.
        for (std::uint64_t page = 0; page < 10; ++page) {
            map.setCurrentPageNumberString(QString::number(page + 1), page, page % 2 == 0);
            // Targets of a page are handed over before its references, whatever their offsets, so
            // a reference to a target on the same page finds it already filed.
            for (const auto& [id, at] : targets) {
                if (at.page != page) continue;
                auto target = makeRef<FakeTarget>(id);
                // The old record has to be in place before the map gets the rendering, since it
                // carries the item's earlier position into this flow.
                target->setKimboaInfo(start(previous ? previous->xRefItemForKey(id) : nullptr));
                map.kambeaInline(*target, at.offset);
                renderings.push_back(target);
            }
            for (const auto& [ref, at] : references) {
                if (at.page != page) continue;
                auto rendering = makeRef<TQReferenceRendering>(nullptr, 0, ref, true, ObjectRef(), 0);
                rendering->setKimboaInfo(start(previous ? previous->referenceItemForKey(ref->uniqueID()) : nullptr));
                map.kambeaReferenceRendering(*rendering, at.offset);
                renderings.push_back(rendering);
            }
        }
    }
};

// Runs one full cycle. The lambda captures the layout by reference, so flow count and renderings
// gather in the caller's object rather than in a copy. An empty previous map stands for a document
// laid out for the first time.
TQXRefFlowCycleResult run(const TestOwner& owner, FakeLayout& layout, Ref<TQXRefMapConcrete> previous = {}) {
    return TQXRefRunFlowCycle(
        owner, [&](const auto* p, const auto* r, auto& m) { layout(p, r, m); }, kTQXRefMostFlows, std::move(previous));
}

}  // namespace

// ---- kimboa infos and items

TEST(XRefKimboaInfo, LocationsCountOnlyWhenAsked) {
    // Both infos are on page index 2 and differ only in offset, 5 against 50. Plain equality
    // ignores that difference; it counts only when the second argument is true. An info also
    // compares as later than null.
    const TQXRefKimboaInfoFields here{
        .pageNumberString = "3", .pageIndex = 2, .textLocation = TQTextLocationMakePlain(5)};
    TQXRefKimboaInfoFields there = here;
    there.textLocation = TQTextLocationMakePlain(50);
    const auto a = info(here), b = info(there);
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_TRUE(a->isEqualToKimboaInfo(b.get(), false));
    EXPECT_FALSE(a->isEqualToKimboaInfo(b.get(), true));
    EXPECT_EQ(a->compareLocationWithKimboaInfo(b.get()), -1);
    EXPECT_EQ(a->compareLocationWithKimboaInfo(nullptr), 1);
}

TEST(XRefKimboaInfo, NotesAreLaterThanTheMainTextAndOrderedByTheirSpecs) {
    // Same page, and the note's offset 0 is far below 900, yet the note sorts after the main text:
    // being in a note outweighs the offset.
    const auto main = info({.pageIndex = 1, .textLocation = TQTextLocationMakePlain(900)});
    const auto note = info({.pageIndex = 1, .textLocation = TQTextLocationMakePlain(0), .inNote = true});
    EXPECT_EQ(note->compareLocationWithKimboaInfo(main.get()), 1);
    EXPECT_EQ(main->compareLocationWithKimboaInfo(note.get()), -1);
    // The lower note index is earlier, whatever the locations.
    const auto first = info({.textLocation = TQTextLocationMakePlain(80), .inNote = true, .noteSpec = {0, 1}});
    const auto second = info({.textLocation = TQTextLocationMakePlain(2), .inNote = true, .noteSpec = {0, 4}});
    EXPECT_EQ(first->compareLocationWithKimboaInfo(second.get()), -1);
    EXPECT_EQ(second->compareLocationWithKimboaInfo(first.get()), 1);
}

TEST(XRefMapItems, VirtualTargetsAndASecondRendering) {
    // An item made without a rendering is virtual: it has no record and is not flagged. Once it
    // has a rendering, it takes its type from it.
    const auto virtualTarget = makeRef<TQXRefMapTargetItem>();
    EXPECT_EQ(virtualTarget->xRefItemType(), kTQXRefItemVirtualTarget);
    EXPECT_FALSE(virtualTarget->kimboaInfo());
    EXPECT_FALSE(virtualTarget->isPotentiallyProblematicReference());
    EXPECT_TRUE(virtualTarget->description().endsWith(QStringLiteral(" Virtual")));

    LogCapture log;
    const auto first = makeRef<FakeTarget>("t"), second = makeRef<FakeTarget>("t");
    virtualTarget->setRendering(*first);
    EXPECT_TRUE(log.messages().isEmpty());
    // The second rendering is logged but still replaces the first; the call is not refused.
    virtualTarget->setRendering(*second);
    EXPECT_EQ(virtualTarget->targetRendering(), second.get());
    EXPECT_EQ(virtualTarget->xRefItemType(), kTQXRefItemInlineImage);
    EXPECT_EQ(log.messages(),
              QStringList{QStringLiteral("TQXRefMapTargetItem: setRendering called while rendering is already set")});
}

// ---- the map and its flow cycle

TEST(XRefFlowCycle, ADocumentWithoutTargetsFlowsOnce) {
    TestOwner owner;
    FakeLayout layout;
    // With nothing filed there is nothing that could have changed, so the first flow is also the
    // last.
    const TQXRefFlowCycleResult result = run(owner, layout);
    EXPECT_EQ(result.flows, 1);
    EXPECT_TRUE(result.settled);
    EXPECT_FALSE(result.map->hasChangedItems());
    EXPECT_TRUE(result.map->allTargetIDs().isEmpty());
}

TEST(XRefFlowCycle, ARelativeReferenceFlowsAgainOverItsParagraph) {
    TestOwner owner;
    // Target and reference share page 0, at offsets 3 and 14. In the first flow neither has an
    // earlier record, so both count as changed and the reference's paragraph must flow again.
    FakeLayout layout{.targets = {{"t", {0, 3}}}, .references = {{reference("t", kRelative), {0, 14}}}};
    const TQXRefFlowCycleResult result = run(owner, layout);
    EXPECT_EQ(result.flows, 2);
    EXPECT_TRUE(result.settled);
    // There is one range array for each flow after the first: two flows give one here, five give
    // four in the test that never settles.
    ASSERT_EQ(result.refreshRanges.size(), 1u);
    const Ref<TQRefreshRangeArray>& ranges = result.refreshRanges[0];
    // The description has one digit for each character, and the literal is cut to the text's 30.
    // Offset 14 lies in the second paragraph, so 10 to 19 are marked rather than the reference
    // alone.
    EXPECT_EQ(ranges->graphicDescription(), QStringLiteral("0000000000111111111100000000000").left(30));
    // The second map files the same items and the reference renders from them.
    const TQXRefMapConcrete& map = *result.map;
    const TQXRefMapTargetItem* target = map.targetItemForID("t");
    ASSERT_TRUE(target);
    ASSERT_EQ(target->references().size(), 1u);
    EXPECT_EQ(map.referenceItemForID("xr-1"), target->references()[0].get());
    EXPECT_EQ(map.sortedArrayOfReferencesToTarget("t").size(), 1u);
    EXPECT_TRUE(map.sortedArrayOfReferencesToTarget("none").empty());
    const Ref<const AttributedString> shown =
        TQGenerateReferenceRenderedString(*reference("t", kRelative), &map, *AttributedString::emptyAttributes());
    // Offset 3 precedes 14 on the same page, which selects "above". The rendered string also ends
    // with a terminator character of its own.
    EXPECT_EQ(shown->string(), QStringLiteral("above") + QChar(TQSecondAlternateEndOfTextCharacter));
}

TEST(XRefFlowCycle, ANonRelativeReferenceThatMovedFlowsOnceMoreWithoutRanges) {
    TestOwner owner;
    FakeLayout layout{.targets = {{"t", {0, 3}}}, .references = {{reference("t", kAbsolute), {0, 14}}}};
    const TQXRefFlowCycleResult settled = run(owner, layout);
    ASSERT_TRUE(settled.settled);

    // Only the reference moves, to page index 1. Its text names the target's page, which is still
    // index 0, so no paragraph needs a refresh; the changed record alone asks for one more flow.
    layout.references[0].second = {1, 24};
    const TQXRefFlowCycleResult moved = run(owner, layout, settled.map);
    EXPECT_EQ(moved.flows, 2);
    EXPECT_TRUE(moved.settled);
    ASSERT_EQ(moved.refreshRanges.size(), 1u);
    EXPECT_EQ(moved.refreshRanges[0]->count(), 0u);
}

TEST(XRefFlowCycle, ATargetWhoseTextWasRemovedRefreshesItsReferences) {
    TestOwner owner;
    FakeLayout layout{.targets = {{"t", {0, 3}}}, .references = {{reference("t", kAbsolute), {0, 14}}}};
    const TQXRefFlowCycleResult settled = run(owner, layout);
    ASSERT_TRUE(settled.settled);
    // The heading went: the reference showed the previous map's page, so its paragraph flows again.
    layout.targets.clear();
    // The reference itself stays put. What changed is that its target is in the previous map but
    // no longer in the new one, and that is enough to mark paragraph 10 to 19.
    const TQXRefFlowCycleResult removed = run(owner, layout, settled.map);
    EXPECT_EQ(removed.flows, 2);
    EXPECT_TRUE(removed.settled);
    ASSERT_EQ(removed.refreshRanges.size(), 1u);
    EXPECT_EQ(removed.refreshRanges[0]->graphicDescription(), QStringLiteral("000000000011111111110000000000"));
}

TEST(XRefFlowCycle, TheMapAnswersWhereAnItemIsNowThoughItsRenderingKeepsItsRecord) {
    TestOwner owner;
    FakeLayout layout{.targets = {{"t", {0, 3}}}, .references = {{reference("t", kRelative), {0, 14}}}};
    const TQXRefFlowCycleResult settled = run(owner, layout);
    // Both items shift by two characters but stay on page 0. As equality of infos ignores the
    // offset, the rendering may keep its old record at 14 while the map's item answers 16.
    layout.targets[0].second.offset = 5;
    layout.references[0].second.offset = 16;
    const TQXRefFlowCycleResult moved = run(owner, layout, settled.map);
    const TQXRefMapReferenceItem* item = moved.map->referenceItemForID("xr-1");
    ASSERT_TRUE(item);
    const auto where = [](const Ref<const TQXRefKimboaInfo>& info) {
        return TQTextLocationRootOffset(TQXRefKimboaInfoConcrete::fieldsOf(info.get()).textLocation);
    };
    // The last flow's reference rendering, the last one made.
    const auto* rendering = objectCast<const TQReferenceRendering>(layout.renderings.back().get());
    ASSERT_TRUE(rendering);
    EXPECT_EQ(where(rendering->kimboaInfo()), 14u);  // the same page: kept
    EXPECT_EQ(where(item->kimboaInfo()), 16u);
    EXPECT_EQ(where(moved.map->targetItemForID("t")->kimboaInfo()), 5u);
}

TEST(XRefFlowCycle, AReferenceThatDidNotMoveHasOneRecordInBothMaps) {
    TestOwner owner;
    FakeLayout layout{.targets = {{"t", {0, 3}}}, .references = {{reference("t", kRelative), {0, 14}}}};
    const TQXRefFlowCycleResult settled = run(owner, layout);
    const TQXRefFlowCycleResult again = run(owner, layout, settled.map);
    EXPECT_EQ(again.flows, 1);
    const TQXRefMapReferenceItem* before = settled.map->referenceItemForID("xr-1");
    const TQXRefMapReferenceItem* now = again.map->referenceItemForID("xr-1");
    ASSERT_TRUE(before && now);
    // Compares addresses, not contents: an unmoved reference carries the very same record object
    // from the old map into the new one.
    EXPECT_EQ(now->kimboaInfo().get(), before->kimboaInfo().get());
}

TEST(XRefFlowCycle, AMissingTargetIsVirtualAndItsIdentifierFree) {
    TestOwner owner;
    // No target "nowhere" is laid out; the reference pointing at it is what brings that item into
    // the map.
    FakeLayout layout{.targets = {{"t", {0, 3}}}, .references = {{reference("nowhere", kRelative), {0, 14}}}};
    const Ref<TQXRefMapConcrete> result = run(owner, layout).map;
    const TQXRefMapConcrete& map = *result;
    EXPECT_EQ(map.allVirtualTargetKeys(), QStringList{QStringLiteral("nowhere")});
    EXPECT_EQ(map.allTargetIDs(), (QStringList{QStringLiteral("t"), QStringLiteral("nowhere")}));
    // A virtual target does not occupy its identifier, so a new target may take it. "t" is taken,
    // unless the second argument names "t" as the identifier to leave out of the check.
    EXPECT_TRUE(map.verifyNewTargetIDUniqueness("nowhere", QString()));
    EXPECT_TRUE(map.xRefItemIDIsUnique("nowhere"));
    EXPECT_FALSE(map.verifyNewTargetIDUniqueness("t", QString()));
    EXPECT_TRUE(map.verifyNewTargetIDUniqueness("t", QStringLiteral("t")));
    // The model map counts identifiers of references as used too, not just those of targets.
    EXPECT_FALSE(map.modelMap().xRefItemIDIsUnique("xr-1"));
    // The reference renders without target information.
    const Ref<const AttributedString> shown =
        TQGenerateReferenceRenderedString(*reference("nowhere", kAbsolute), &map, *AttributedString::emptyAttributes());
    // Index 5 in "page #" is the "#" itself. With no page known for the target, its glyph string
    // remains "#".
    EXPECT_EQ(shown->attributeAtIndex(kInlineStringGlyphKey, 5)->description(), QStringLiteral("#"));
}

TEST(XRefFlowCycle, ALayoutThatNeverSettlesStopsAtFiveFlowsAndFlags) {
    TestOwner owner;
    FakeLayout layout{
        .targets = {{"t", {0, 3}}},
        .references = {{reference("t", kAbsolute, "xr-a"), {0, 14}}, {reference("t", kRelative, "xr-b"), {1, 24}}},
        .beforeFlow = [](FakeLayout& l, int flow) { l.targets[0].second.page = std::uint64_t(flow % 2); }};
    const TQXRefFlowCycleResult result = run(owner, layout);
    EXPECT_EQ(result.flows, kTQXRefMostFlows);
    EXPECT_FALSE(result.settled);
    EXPECT_EQ(result.refreshRanges.size(), 4u);
    // The changed target flags every reference to it.
    EXPECT_TRUE(result.map->referenceItemForID("xr-a")->isPotentiallyProblematicReference());
    EXPECT_TRUE(result.map->referenceItemForID("xr-b")->isPotentiallyProblematicReference());
}

TEST(XRefMap, AReferenceInACellOfANoteDamagesTheNoteAndFlushesTheCell) {
    TestOwner owner;
    auto cell = TQTableCell::cellWithGridRect(TQGridRectMake(1, 0, 1, 1), AttributedString(QStringLiteral("x")));
    // Fills the caches of the cell and, below, of the table, so that the test can see them emptied
    // later.
    cell->setRenderingCache(makeRef<Object>(), 100, 3, QStringLiteral("1"), QStringLiteral("9"));
    auto other = TQTableCell::cellWithGridRect(TQGridRectMake(0, 0, 1, 1), AttributedString(QStringLiteral("y")));
    const auto table = makeRef<TQTable>(std::vector<Ref<const TQTableCell>>{other, cell},
                                        *TQTableGrid::gridWithTotalWidth(50, 2, false), 0.5, 0.5, 7);
    table->renderingCache().set({makeRef<Object>(), 50, 1, {}, {}});
    // Note text: "ab", the table, "c", a break, then "d" and its end.
    AttributedString text(QStringLiteral("ab") + QChar(TQTableCharacter) + QStringLiteral("c\rd") +
                          QChar(TQEndOfTextCharacter));
    text.addAttributeValueRange(kInlineTableKey, table, MakeRange(2, 1));
    const auto note = makeRef<TQNote>(text, nullptr);

    TQXRefMapConcrete map(&owner, 0);
    // The calls nest as the content does: page, note, table, cell, then the items, and back out in
    // reverse. An item is filed under whatever is current when it is handed over, so the note must
    // be set before the table is entered.
    map.startKimboa();
    map.setCurrentPageNumberString("1", 0, true);
    // Handed over by address, so it has to live until the current note is set back to null.
    const TQXRefCurrentNote current{.note = note, .noteSymbol = "1", .noteSpec = {0, 0}};
    map.setCurrentNote(&current);
    map.enterTableAtOffset(2);
    map.enterCellAtIndex(1);
    const auto rendering = makeRef<TQReferenceRendering>(nullptr, 0, reference("t", kAbsolute), true, ObjectRef(), 0);
    auto target = makeRef<FakeTarget>("t");
    // Offset 0 counts within the cell's text, not within the note.
    map.kambeaInline(*target, 0);
    map.kambeaReferenceRendering(*rendering, 0);
    map.exitTable();
    map.setCurrentNote(nullptr);
    map.finishKimboa();

    const TQXRefMapReferenceItem* item = map.referenceItemForID("xr-1");
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->documentPart()->note());
    EXPECT_TRUE(TQTextLocationInTableCell(item->textLocation()));
    EXPECT_EQ(TQTextLocationGetCellIndex(item->textLocation()), 1u);
    // The main text gets no range, because the only changed reference is in a note. The damage
    // goes to the owner's addNoteRefreshRange instead.
    const Ref<TQRefreshRangeArray> ranges = map.processChangedItemsWithString(*owner.text);
    EXPECT_EQ(ranges->count(), 0u);
    ASSERT_EQ(owner.noteRanges.size(), 1u);
    EXPECT_EQ(owner.noteRanges[0].first, note.get());
    EXPECT_EQ(owner.noteRanges[0].second.location, 0u);
    // "ab", the table character, "c" and the break make five characters, so the range is the
    // note's first paragraph, the one holding the table.
    EXPECT_EQ(owner.noteRanges[0].second.length, 5u);
    // Both caches must go: a table drawn from its cached rendering, or a cell from its own, would
    // still show the old reference text.
    EXPECT_FALSE(table->renderingCache().entry().rendering);
    EXPECT_FALSE(cell->renderingCache().entry().rendering);
    const TQXRefKimboaInfoFields& landed = TQXRefKimboaInfoConcrete::fieldsOf(item->kimboaInfo().get());
    EXPECT_TRUE(landed.inNote);
    EXPECT_EQ(landed.noteNumberString, QStringLiteral("1"));
}

// Items of the main column share one part; items of a note one part naming that note, another
// note's items their own.
TEST(XRefMap, ItemsOfOnePartShareItsRecord) {
    TestOwner owner;
    const auto first = makeRef<TQNote>(AttributedString(QStringLiteral("a") + QChar(TQEndOfTextCharacter)), nullptr);
    const auto second = makeRef<TQNote>(AttributedString(QStringLiteral("b") + QChar(TQEndOfTextCharacter)), nullptr);
    const TQXRefCurrentNote inFirst{.note = first, .noteSymbol = "1", .noteSpec = {0, 0}};
    const TQXRefCurrentNote inSecond{.note = second, .noteSymbol = "2", .noteSpec = {0, 1}};
    // The order returns to the main column after each visit to a note, so the test also covers
    // finding the main part again, not just reusing the latest one.
    const struct {
        const char* id;
        const TQXRefCurrentNote* note;
    } references[] = {{"m1", nullptr}, {"n1", &inFirst},  {"n2", &inFirst},
                      {"m2", nullptr}, {"o1", &inSecond}, {"m3", nullptr}};
    TQXRefMapConcrete map(&owner, 0);
    map.startKimboa();
    map.setCurrentPageNumberString("1", 0, true);
    std::vector<ObjectRef> renderings;
    std::uint64_t offset = 0;
    for (const auto& r : references) {
        map.setCurrentNote(r.note);
        auto rendering =
            makeRef<TQReferenceRendering>(nullptr, 0, reference("t", kAbsolute, r.id), true, ObjectRef(), 0);
        // The offset runs on across main text and notes; it only keeps the items apart.
        map.kambeaReferenceRendering(*rendering, offset++);
        renderings.push_back(rendering);
    }
    map.setCurrentNote(nullptr);
    map.finishKimboa();
    // Gives the bare address of the part, which the item in the map keeps alive. Equal addresses
    // mean one shared record.
    const auto part = [&](const char* id) { return map.referenceItemForID(id)->documentPart().get(); };
    EXPECT_TRUE(part("m1")->isMainColumn());
    EXPECT_EQ(part("m1"), part("m2"));
    EXPECT_EQ(part("m1"), part("m3"));
    EXPECT_EQ(part("n1")->note().get(), first.get());
    EXPECT_EQ(part("n1"), part("n2"));
    EXPECT_EQ(part("o1")->note().get(), second.get());
}

TEST(XRefMap, ATargetNamedLikeAReferenceIsKeptApart) {
    LogCapture log;
    TestOwner owner;
    // The target's identifier equals the reference's unique identifier. Each lookup must still
    // give its own kind of item, and the clash is logged without keeping the cycle from settling.
    FakeLayout layout{.targets = {{"xr-1", {0, 3}}}, .references = {{reference("t", kAbsolute, "xr-1"), {0, 14}}}};
    layout.targets.push_back({"t", {0, 20}});
    const TQXRefFlowCycleResult result = run(owner, layout);
    EXPECT_TRUE(result.settled);
    EXPECT_EQ(result.map->targetItemForID("xr-1")->xRefItemType(), kTQXRefItemInlineImage);
    EXPECT_EQ(result.map->referenceItemForID("xr-1")->xRefItemType(), kTQXRefItemReference);
    EXPECT_FALSE(log.messages().isEmpty());
}

TEST(XRefMap, TableNoticesOutOfOrderLogAndGoOn) {
    LogCapture log;
    TestOwner owner;
    TQXRefMapConcrete map(&owner, 0);
    // Four calls give three messages. The first two come outside a table, entering at 1 is in
    // order and stays silent, and entering at 4 is logged because that table is still open.
    map.enterCellAtIndex(2);
    map.exitTable();
    map.enterTableAtOffset(1);
    map.enterTableAtOffset(4);
    EXPECT_EQ(log.messages(), (QStringList{QStringLiteral("TQXRefMap:enterCellAtIndex called while not in table"),
                                           QStringLiteral("TQXRefMap:exitTable called while not in table"),
                                           QStringLiteral("TQXRefMap:enterTableAtOffset called while in table")}));
}

}  // namespace kavrit
