// Flows after edits of generated documents (tools/corpus, DejaVu fonts and the Hunspell word
// lists): what a keystroke lays out again, and that every relayout equals a layout from nothing.

#include "tools/layout/LayoutTool.h"

#include "tools/corpus/CorpusTool.h"
#include "tools/layout/tests/PlanSignature.h"

#include "document/TQTextFlowRunner.h"

#include "layout/TQLineProvider.h"
#include "layout/TQNoteLayout.h"
#include "layout/TQPlannedColumn.h"
#include "layout/TQPlannedFlachta.h"
#include "layout/TQSimpleGlyphers.h"

#include "maps/TQXRefKimboaInfoConcrete.h"
#include "maps/TQXRefMapConcrete.h"
#include "maps/TQXRefMapItems.h"

#include "strikes/TQCGStrike.h"

#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQReference.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "model/strings/TQStringBoundaries.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQUndoManager.h"

#include "platform/foundation/Hook.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <random>
#include <set>

namespace kavrit {
namespace {

constexpr char16_t kParagraphBreak = 0x000D;
constexpr char16_t kPageBreak = 0x000C;

class NoSnapshots final : public TQUndoManagerOwner {
public:
    void snapshotEditingState(UndoManager*) override {}
};

// What every main line shows: its runs' places and glyphs, runs inside words included.
void appendGlyphs(const TQStrike& strike, QString& s) {
    if (const auto* run = objectCast<const TQCGStrike>(&strike)) {
        s += QStringLiteral(" %1:").arg(run->bounds().origin.x, 0, 'f', 3);
        for (const TQStrikeGlyph& g : run->glyphs()) s += QString::number(g.glyph) + QLatin1Char(',');
    } else if (const auto* container = objectCast<const TQContainerStrike>(&strike)) {
        for (const Ref<TQStrike>& child : container->strikes()) appendGlyphs(*child, s);
    }
}

QString glyphSignature(const TQPlannedPages& pages) {
    QString s;
    for (const Ref<TQPlannedPage>& page : pages)
        for (const Ref<TQPlannedFlachta>& f : page->flachtas())
            for (const Ref<TQPlannedColumn>& c : f->columns())
                for (const Ref<TQLineStrike>& l : c->mainFrameLines()) {
                    s += QString::number(l->logicalOffset());
                    appendGlyphs(*l, s);
                    s += QLatin1Char('\n');
                }
    return s;
}

class Relayout : public ::testing::Test {
protected:
    void open(const TQCorpusOptions& options) {
        runner.reset();  // it follows the model it was made over
        Error error;
        const Ref<Dictionary> document = makeCorpusDocument(options, nullptr, &error);
        ASSERT_TRUE(document) << error.text().toStdString();
        model =
            TQEditableTextModel::withTextModel(*TQTextModelCast(document->rawObjectForKey(kDocumentDictTextModelKey)));
        runner = std::make_unique<TQTextFlowRunner>(*model, MakeSize(595, 842), &undo);
        runner->flowText();
    }
    TQString& text() { return model->textWrapper(); }
    const QString& plain() { return model->text().string(); }
    // The range of paragraph i (its break included).
    Range paragraph(std::uint64_t i) {
        std::uint64_t start = 0;
        for (std::uint64_t p = 0; p < i; ++p) start = MaxRange(getParagraphRangeAtOffset(plain(), start, false));
        return getParagraphRangeAtOffset(plain(), start, false);
    }
    // Main lines of the plan inside the range.
    // keeping: only those that keep what they were set from.
    std::uint64_t linesIn(Range range, bool keeping = false) {
        std::uint64_t n = 0;
        for (const Ref<TQPlannedPage>& page : runner->plannedPages())
            for (const Ref<TQPlannedFlachta>& f : page->flachtas())
                for (const Ref<TQPlannedColumn>& c : f->columns())
                    for (const Ref<TQLineStrike>& l : c->mainFrameLines())
                        if (l->logicalOffset() >= range.location && l->logicalOffset() < MaxRange(range) &&
                            (!keeping || l->keptInputs() != 0))
                            ++n;
        return n;
    }

    // The ranges (offset, length) of every main line.
    std::set<std::pair<std::uint64_t, std::uint64_t>> lineRanges() {
        std::set<std::pair<std::uint64_t, std::uint64_t>> ranges;
        for (const Ref<TQPlannedPage>& page : runner->plannedPages())
            for (const Ref<TQPlannedFlachta>& f : page->flachtas())
                for (const Ref<TQPlannedColumn>& c : f->columns())
                    for (const Ref<TQLineStrike>& l : c->mainFrameLines())
                        ranges.emplace(l->logicalOffset(), l->logicalLength());
        return ranges;
    }

    TQLayoutEditDelegate delegate;
    const ScopedHook<TQEditGlobalDelegate*> installed{TQEditGlobalDelegateManager::delegateHook(), &delegate};
    NoSnapshots owner;
    TQUndoManager undo{&owner, false};
    Ref<TQEditableTextModel> model;
    std::unique_ptr<TQTextFlowRunner> runner;
};

TEST_F(Relayout, OneCharacterTypedLaysOutOneParagraphAndUndoDoesTheSame) {
    open({.pages = 24, .seed = 3});
    const Range p = paragraph(100);
    ASSERT_GT(p.length, 40u);
    const QString before = plain();
    const std::uint64_t linesBefore = runner->counters().engine.linesPlaced;

    text().insertCharactersAtOffset(QStringLiteral("x"), p.location + p.length / 2);
    ASSERT_TRUE(runner->flowPending());
    runner->flowText();
    const TQTextFlowCounters typed = runner->counters();
    EXPECT_TRUE(typed.usedLineCache);
    EXPECT_EQ(typed.paragraphsShaped(), 1u);
    const std::uint64_t paragraphLines = linesIn({p.location, p.length + 1});
    // The first edit after a flow from nothing builds its whole paragraph: those lines keep nothing.
    EXPECT_GE(typed.linesBuilt(), paragraphLines);
    EXPECT_LE(typed.linesBuilt(), paragraphLines + 1);
    // Every other line is the previous plan's: reused by the line cache or on a page taken whole.
    EXPECT_GT(linesIn({0, std::uint64_t(plain().size())}) - typed.linesBuilt(), linesBefore - paragraphLines - 2);
    EXPECT_GT(typed.pagesTakenWhole, 0u);
    EXPECT_GE(typed.pagesChanged, 1u);
    EXPECT_LT(typed.pagesChanged, typed.pages);
    EXPECT_EQ(firstDifference(planSignature(runner->plannedPages()), coldSignature(*model)), "");

    undo.undo();
    EXPECT_EQ(plain(), before);
    runner->flowText();
    EXPECT_EQ(runner->counters().paragraphsShaped(), 1u);
    EXPECT_EQ(firstDifference(planSignature(runner->plannedPages()), coldSignature(*model)), "");

    // (0, 0, 0): every line reused; a change over the whole text: no cache.
    model->reflowAllText();
    runner->flowText();
    EXPECT_EQ(runner->counters().paragraphsShaped(), 0u);
    EXPECT_EQ(runner->counters().linesBuilt(), 0u);
    model->flowAllText(false);
    runner->flowText();
    EXPECT_FALSE(runner->counters().usedLineCache);
    EXPECT_EQ(runner->counters().linesReused(), 0u);
}

TEST_F(Relayout, ChangedAutotitleNumbersRebuildTheirLinesAndMovedTargetsOnlyTheirReferences) {
    open({.pages = 30, .seed = 4, .references = true});
    // The cold flow: references to later targets change in the second flow, which lays out only
    // the paragraphs of the refresh ranges.
    const TQDocumentFlow& flow = runner->documentFlow();
    ASSERT_EQ(flow.cycleCounters().size(), 2u);
    ASSERT_EQ(flow.lastCycle().refreshRanges.size(), 1u);
    const TQTextFlowCounters& second = flow.cycleCounters()[1];
    EXPECT_TRUE(second.usedLineCache);
    EXPECT_GE(second.paragraphsShaped(), 1u);
    TQRefreshRangeArray& refresh = *flow.lastCycle().refreshRanges[0];
    std::uint64_t refreshed = 0;
    for (std::uint64_t at = 0; at + 1 < std::uint64_t(plain().size());
         at = MaxRange(getParagraphRangeAtOffset(plain(), at, false)))
        refreshed += refresh.shouldRefreshLineAtOffset(at);
    EXPECT_EQ(second.paragraphsShaped(), refreshed);
    EXPECT_GT(second.linesReused(), 0u);

    // Removing the first chapter heading numbers every later heading again.
    std::uint64_t heading = kNotFound;
    for (std::uint64_t i = 1; i < std::uint64_t(plain().size()) && heading == kNotFound; ++i)
        if (plain()[qsizetype(i)] == QChar(TQAutotitleCharacter)) heading = getParagraphStart(plain(), i);
    ASSERT_NE(heading, kNotFound);
    const Range range = getParagraphRangeAtOffset(plain(), heading, false);
    text().removeCharactersInRange(range);
    runner->flowText();
    // Every later heading paragraph is laid out again.
    std::uint64_t later = 0;
    for (std::uint64_t at = range.location; at + 1 < std::uint64_t(plain().size());
         at = MaxRange(getParagraphRangeAtOffset(plain(), at, false)))
        later += plain()
                     .mid(qsizetype(at), qsizetype(getParagraphRangeAtOffset(plain(), at, false).length))
                     .contains(QChar(TQAutotitleCharacter));
    EXPECT_GE(runner->documentFlow().cycleCounters().front().paragraphsShaped(), later);
    EXPECT_EQ(firstDifference(planSignature(runner->plannedPages()), coldSignature(*model)), "");
}

TEST_F(Relayout, AParagraphOfMostOfTheTextsReferencesFlowsAgainFromNothing) {
    Error error;
    const Ref<Dictionary> document = makeCorpusDocument({.pages = 2, .seed = 4, .references = true}, nullptr, &error);
    ASSERT_TRUE(document) << error.text().toStdString();
    model = TQEditableTextModel::withTextModel(*TQTextModelCast(document->rawObjectForKey(kDocumentDictTextModelKey)));
    // The first reference's paragraph gets references to its target, six times the characters of
    // the rest: most pages lie inside it.
    const qsizetype at = plain().indexOf(QChar(TQReferenceCharacter));
    ASSERT_GE(at, 0);
    const auto* first =
        objectCast<const TQReference>(model->text().attributeAtIndex(kInlineReferenceKey, std::uint64_t(at)).get());
    ASSERT_TRUE(first);
    const Ref<const Dictionary> around = model->text().attributesAtIndex(std::uint64_t(at));
    AttributedString many;
    for (std::uint64_t i = 0; many.length() < 6 * std::uint64_t(plain().size()); ++i)
        many.appendAttributedString(
            *first->referenceWithNewUniqueID(QStringLiteral("xr-many-%1").arg(i))->modelString(*around));
    text().insertAttributedCharactersOffset(many, std::uint64_t(at));
    runner = std::make_unique<TQTextFlowRunner>(*model, MakeSize(595, 842), &undo);
    runner->flowText();

    // The second flow lays out from nothing (the first flow's plan has little to give)
    // what a flow from nothing lays out.
    const TQDocumentFlow& flow = runner->documentFlow();
    ASSERT_GE(flow.cycleCounters().size(), 2u);
    EXPECT_FALSE(flow.cycleCounters()[1].usedLineCache);
    EXPECT_EQ(firstDifference(planSignature(runner->plannedPages()), coldSignature(*model)), "");
}

TEST_F(Relayout, PageRangesSurviveTypingAndABreakOpensARangeThere) {
    open({.pages = 40, .seed = 5, .sections = true});
    const TQOffsetMappedArray<TQPageRange>& ranges = runner->pageMap().pageRanges();
    ASSERT_GE(ranges.count(), 2u);
    const auto all = [&] {
        std::vector<TQPageRange*> v;
        for (std::uint64_t i = 0; i < ranges.count(); ++i) v.push_back(ranges.objectAtIndex(i));
        return v;
    };
    const std::vector<TQPageRange*> rangesBefore = all();
    const TQPageRange& last = *rangesBefore.back();
    const TQPageModels pagesOfLast = last.pageModels();
    ASSERT_FALSE(pagesOfLast.empty());

    // Typing inside the last range keeps it and its page models.
    text().insertCharactersAtOffset(QStringLiteral("y"), ranges.offsetAtIndex(ranges.count() - 1) + 200);
    runner->flowText();
    EXPECT_EQ(all(), rangesBefore);
    EXPECT_EQ(last.pageModels().front(), pagesOfLast.front());
    EXPECT_EQ(firstDifference(planSignature(runner->plannedPages()), coldSignature(*model)), "");

    // A page-style break in the first range opens a range there; the later ranges keep theirs.
    const std::uint64_t at = paragraph(60).location;
    ASSERT_LT(at, ranges.offsetAtIndex(1));
    text().insertCharactersAtOffset(QString(QChar(TQPageStyleBreakCharacter)), at);
    runner->flowText();
    ASSERT_EQ(ranges.count(), rangesBefore.size() + 1);
    EXPECT_EQ(ranges.offsetAtIndex(1), at + 1);
    for (std::size_t i = 1; i < rangesBefore.size(); ++i) EXPECT_EQ(ranges.objectAtIndex(i + 1), rangesBefore[i]);
    EXPECT_EQ(last.pageModels().front(), pagesOfLast.front());
    EXPECT_EQ(firstDifference(planSignature(runner->plannedPages()), coldSignature(*model)), "");
}

// A relayout stops at the first page after the edit that starts as it did before and takes the
// rest of the plan; an edit whose effect runs on (note and autotitle numbers, the page count) is
// laid out to the end. Either way the plan equals a flow from nothing.
TEST_F(Relayout, ALocalEditTakesTheRestOfThePlanAndOneThatRunsOnIsLaidOutToTheEnd) {
    open({.pages = 24, .seed = 6, .sections = true, .notes = true});
    const auto pageStart = [&](std::size_t page) { return runner->plannedPages()[page]->logicalOffset(); };
    // The first character at or after the offset for which the test holds.
    const auto findFrom = [&](std::uint64_t from, const auto& test) {
        for (std::uint64_t i = from; i + 1 < std::uint64_t(plain().size()); ++i)
            if (test(i)) return i;
        return kNotFound;
    };
    const auto noteAt = [&](std::uint64_t i) -> const TQNote* {
        if (plain()[qsizetype(i)] != QChar(TQNoteCharacter)) return nullptr;
        return model->text().attributesAtIndex(i)->valueForKey<TQNote>(kInlineNoteKey);
    };
    const auto midParagraph = [&](std::size_t page) {
        const std::uint64_t at = findFrom(pageStart(page), [&](std::uint64_t i) {
            const Range p = getParagraphRangeAtOffset(plain(), i, false);
            return p.location == i && p.length > 60 &&
                   !plain().mid(qsizetype(i), qsizetype(p.length)).contains(QChar(TQNoteCharacter));
        });
        return at + 30;
    };
    // Indexing 0 numbers through the document, 1 restarts on every page.
    const auto removeNote = [&](std::size_t page, std::int32_t position, std::int32_t indexing) {
        const std::uint64_t at = findFrom(pageStart(page), [&](std::uint64_t i) {
            const TQNote* note = noteAt(i);
            return note && note->stream() && note->stream()->notePosition() == position &&
                   note->stream()->indexingType() == indexing;
        });
        ASSERT_NE(at, kNotFound);
        text().removeCharactersInRange({at, 1});
    };
    struct Case {
        const char* edit;
        std::function<void()> make;
        bool takesRest;
    };
    const Case cases[] = {
        {"a character typed", [&] { text().insertCharactersAtOffset(QStringLiteral("x"), midParagraph(12)); }, true},
        {"a word deleted",
         [&] {
             text().removeCharactersInRange({midParagraph(20), 5});
         },
         true},
        {"a footnote numbered by page removed", [&] { removeNote(8, 0, 1); }, true},
        {"a footnote numbered through the text removed", [&] { removeNote(8, 0, 0); }, false},
        {"an endnote reference removed", [&] { removeNote(8, 2, 0); }, false},
        {"a page break typed", [&] { text().insertCharactersAtOffset(QString(QChar(kPageBreak)), midParagraph(10)); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        c.make();
        runner->flowText();
        const TQTextFlowCounters& flowed = runner->counters();
        EXPECT_EQ(firstDifference(planSignature(runner->plannedPages()), coldSignature(*model)), "");
        // Each edit lies a few pages in: the run starts on a page before it.
        EXPECT_GT(flowed.engine.resumedAtPage, 0u);
        if (c.takesRest) {
            EXPECT_LT(flowed.engine.splicedAtPage, flowed.pages);
            EXPECT_LT(flowed.pagesChanged, 4u);
        } else {
            EXPECT_EQ(flowed.engine.splicedAtPage, ~std::uint64_t(0));
        }
    }
}

// What the pass after layout recorded for every cross-reference target: the page and note numbers.
QString xrefSignature(const TQXRefMapConcrete& map) {
    QString s;
    for (const QString& id : map.allTargetIDs()) {
        const TQXRefMapTargetItem* item = map.targetItemForID(id);
        const Ref<const TQXRefKimboaInfo> info = item ? item->kimboaInfo() : nullptr;
        const auto* fields = objectCast<const TQXRefKimboaInfoConcrete>(info.get());
        s += id + QLatin1Char('=') +
             (fields ? fields->pageNumberString() + QLatin1Char('/') + fields->noteNumberString()
                     : QStringLiteral("-")) +
             QLatin1Char('\n');
    }
    return s;
}

// The pages a relayout takes whole are passed without being read unless they record, and the
// maps of the pass stay those of a flow from nothing, edit after edit.
TEST_F(Relayout, ThePassReadsOnlyThePagesTakenWholeThatRecord) {
    open({.pages = 30, .seed = 6, .sections = true, .references = true});
    const auto typeOnPage = [&](std::size_t page) {
        std::uint64_t at = runner->plannedPages()[page]->logicalOffset();
        for (; at + 1 < std::uint64_t(plain().size()); at = MaxRange(getParagraphRangeAtOffset(plain(), at, false))) {
            const Range p = getParagraphRangeAtOffset(plain(), at, false);
            if (p.location == at && p.length > 60 && plain()[qsizetype(at + 30)].isLetter()) break;
        }
        text().insertCharactersAtOffset(QStringLiteral("x"), at + 30);
    };
    for (const std::size_t page : {20, 6, 24}) {
        SCOPED_TRACE(page);
        typeOnPage(page);
        runner->flowText();
        const TQTextFlowCounters& flowed = runner->counters();
        ASSERT_LT(flowed.engine.splicedAtPage, flowed.pages);
        EXPECT_GE(flowed.pagesReadInPass, flowed.pages - flowed.pagesTakenWhole);
        EXPECT_LT(flowed.pagesReadInPass, flowed.pages);
        TQPageMap map;
        map.setPaperSize(MakeSize(595, 842), false);
        TQDocumentFlow cold(*model, map);
        const TQPlannedPages coldPages = cold.flowUntilSettled();
        EXPECT_EQ(firstDifference(planSignature(runner->plannedPages()), planSignature(coldPages)), "");
        ASSERT_TRUE(runner->documentFlow().xrefMap() && cold.xrefMap());
        EXPECT_FALSE(cold.xrefMap()->allTargetIDs().isEmpty());
        EXPECT_EQ(firstDifference(xrefSignature(*runner->documentFlow().xrefMap()), xrefSignature(*cold.xrefMap())),
                  "");
    }
}

TEST_F(Relayout, TypingInsideALongParagraphBuildsTheLinesAroundTheEdit) {
    const TQDocumentFlow::Options keepShaping{.keepShaping = true};
    const struct {
        const char* script;
        char16_t first, last;  // the script's letters
        QString typed;
    } cases[] = {
        {"Latin", u'a', u'z', QStringLiteral("etaoi")},
        {"Arabic", u'\u0621', u'\u064a', QStringLiteral("\u0627\u0644\u0645\u0646\u0648")},
        {"Hebrew", u'\u05d0', u'\u05ea', QStringLiteral("\u05d4\u05d5\u05d9\u05dc\u05de")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        open({.pages = 4, .seed = 5});
        // A paragraph mostly of the script's letters, made about 40 lines long from its own words.
        Range p{kNotFound, 0};
        for (std::uint64_t at = 0; at + 1 < std::uint64_t(plain().size()) && p.location == kNotFound;) {
            const Range r = getParagraphRangeAtOffset(plain(), at, false);
            const QString body = plain().mid(qsizetype(r.location), qsizetype(r.length));
            const auto letters = std::count_if(
                body.begin(), body.end(), [&](QChar ch) { return ch.unicode() >= c.first && ch.unicode() <= c.last; });
            if (r.length >= 200 && 2 * std::uint64_t(letters) > r.length) p = r;
            at = MaxRange(r);
        }
        ASSERT_NE(p.location, kNotFound);
        const QString words = QLatin1Char(' ') + plain().mid(qsizetype(p.location), qsizetype(p.length - 1));
        QString longer;
        while (std::uint64_t(longer.size()) + p.length < 3200) longer += words;
        text().insertCharactersAtOffset(longer, MaxRange(p) - 1);
        runner->flowText(keepShaping);
        p = getParagraphRangeAtOffset(plain(), p.location, false);
        const std::uint64_t lines = linesIn(p);
        ASSERT_GE(lines, 35u);

        // Letters typed one at a time in the middle, then a space and a deletion. Each flow builds
        // the lines whose ranges changed (a moved break can carry on to the paragraph's end) and
        // the few around the edit, and equals a flow from nothing, glyph for glyph.
        std::uint64_t at = p.location + p.length / 2;
        struct Edit {
            std::uint64_t offset;
            std::int64_t delta;
        };
        std::vector<std::function<Edit()>> edits;
        for (const QChar letter : c.typed)
            edits.push_back([&, letter] {
                text().insertCharactersAtOffset(QString(letter), at);
                return Edit{at++, 1};
            });
        edits.push_back([&] {
            text().insertCharactersAtOffset(QStringLiteral(" "), at);
            return Edit{at++, 1};
        });
        edits.push_back([&] {
            text().removeCharactersInRange({--at - 2, 1});
            return Edit{at - 2, -1};
        });
        for (std::size_t e = 0; e < edits.size(); ++e) {
            SCOPED_TRACE(e);
            const std::set<std::pair<std::uint64_t, std::uint64_t>> before = lineRanges();
            const Edit edit = edits[e]();
            runner->flowText(keepShaping);
            std::uint64_t changed = 0;
            for (const auto& [offset, length] : lineRanges()) {
                const std::uint64_t old =
                    offset > edit.offset ? std::uint64_t(std::int64_t(offset) - edit.delta) : offset;
                changed += !before.contains({old, length});
            }
            const TQTextFlowCounters& counters = runner->counters();
            EXPECT_LE(counters.linesBuilt(), changed + 3);
            EXPECT_GT(counters.lines.linesFromInsideDemage, 0u);
            TQPageMap map;
            map.setPaperSize(MakeSize(595, 842), false);
            TQDocumentFlow flow(*model, map);
            const TQPlannedPages cold = flow.flowUntilSettled();
            EXPECT_EQ(firstDifference(planSignature(runner->plannedPages()), planSignature(cold)), "");
            EXPECT_EQ(firstDifference(glyphSignature(runner->plannedPages()), glyphSignature(cold)), "");
        }
    }
}

// A flow from nothing (an open) given the caret keeps the inputs of its paragraph's lines, and only
// those: the first key there builds the lines around the edit, as the later keys do, and equals a
// flow from nothing. Without the caret it keeps nothing, and the first key builds the paragraph.
TEST_F(Relayout, AnOpenGivenTheCaretKeepsItsParagraphsLinesForTheFirstKey) {
    open({.pages = 8, .seed = 9});
    Range p{kNotFound, 0};
    for (std::uint64_t at = 0; at + 1 < std::uint64_t(plain().size()) && p.location == kNotFound;) {
        const Range r = getParagraphRangeAtOffset(plain(), at, false);
        if (r.length >= 400) p = r;
        at = MaxRange(r);
    }
    ASSERT_NE(p.location, kNotFound);
    ASSERT_GE(linesIn(p), 5u);
    for (const bool caretGiven : {true, false}) {
        SCOPED_TRACE(caretGiven);
        const std::uint64_t at = p.location + p.length / 2;
        const TQDocumentFlow::Options options{.keepShaping = true, .keepLineInputsAt = caretGiven ? at : kNotFound};
        runner = std::make_unique<TQTextFlowRunner>(*model, MakeSize(595, 842), &undo);
        runner->flowText(options);
        const std::uint64_t keeping = linesIn({0, std::uint64_t(plain().size())}, true);
        EXPECT_EQ(keeping, caretGiven ? linesIn(p) : 0);
        EXPECT_EQ(linesIn(p, true), keeping);
        text().insertCharactersAtOffset(QStringLiteral("e"), at);
        runner->flowText(options);
        const TQTextFlowCounters& counters = runner->counters();
        if (caretGiven) {
            EXPECT_LE(counters.linesBuilt(), 3u);
            EXPECT_GT(counters.lines.linesFromInsideDemage, 0u);
        } else {
            EXPECT_GE(counters.linesBuilt(), linesIn(p) - 1);
            EXPECT_EQ(counters.lines.linesFromInsideDemage, 0u);
        }
        EXPECT_EQ(firstDifference(planSignature(runner->plannedPages()), coldSignature(*model)), "");
        TQPageMap map;
        map.setPaperSize(MakeSize(595, 842), false);
        TQDocumentFlow flow(*model, map);
        EXPECT_EQ(firstDifference(glyphSignature(runner->plannedPages()), glyphSignature(flow.flowUntilSettled())), "");
        text().removeCharactersInRange({at, 1});
        runner->flowText(options);
    }
}

// Edits all over a long document keep what their lines were set from within the budget, and the
// paragraph edited last still keeps the lines around its next edit. The edits of the first 13 pages
// or so fill the budget; the later ones are kept by letting the least recently used go.
TEST_F(Relayout, EditsAllOverTheDocumentKeepTheirLinesInputsWithinTheBudget) {
    const TQDocumentFlow::Options keepShaping{.keepShaping = true};
    open({.pages = 40, .seed = 9});
    std::uint64_t at = 0, edited = 0;
    std::size_t most = 0;
    while (at + 1 < std::uint64_t(plain().size())) {
        const Range r = getParagraphRangeAtOffset(plain(), at, false);
        at = MaxRange(r) + 1;
        if (r.length < 400) continue;
        text().insertCharactersAtOffset(QStringLiteral("e"), r.location + r.length / 2);
        runner->flowText(keepShaping);
        most = std::max(most, TQKeptLineInputsBytes());
        ++edited;
    }
    ASSERT_GT(most, kTQKeptLineInputsBudget / 2) << edited << " paragraphs edited keep too little to test the bound";
    EXPECT_LE(most, kTQKeptLineInputsBudget);
    // The last paragraph edited, edited again beside its first edit.
    Range last{0, 0};
    for (std::uint64_t from = 0; from + 1 < std::uint64_t(plain().size());) {
        const Range r = getParagraphRangeAtOffset(plain(), from, false);
        if (r.length >= 401) last = r;
        from = MaxRange(r) + 1;
    }
    text().insertCharactersAtOffset(QStringLiteral("e"), last.location + last.length / 2);
    runner->flowText(keepShaping);
    EXPECT_GT(runner->counters().lines.linesFromInsideDemage, 0u);
    EXPECT_EQ(firstDifference(planSignature(runner->plannedPages()), coldSignature(*model)), "");
}

// The test that matters: a walk of 240 random edits, each cached flow equal to a cold one. The cold
// flows are most of its time, so the walk is compared in stretches, each a suite of its own (its own
// process, run beside the others): a stretch makes and flows the edits before it as the walk does,
// without comparing them, and compares its own.
struct WalkStretch {
    int first, end;  // the edits compared, [first, end)
};

void PrintTo(const WalkStretch& stretch, std::ostream* out) {
    *out << "edits " << stretch.first << " to " << stretch.end - 1;
}

class RelayoutWalk : public Relayout, public ::testing::WithParamInterface<WalkStretch> {};

TEST_P(RelayoutWalk, EveryRelayoutEqualsALayoutFromNothing) {
    const WalkStretch stretch = GetParam();
    open({.pages = 8, .seed = 9, .sections = true, .notes = true, .references = true});
    std::mt19937 random(70);
    const auto pick = [&](std::uint64_t n) { return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(random); };
    // A page-number field in the text: its line is built again wherever it lands.
    text().insertCharactersAtOffset(QStringLiteral("page %1 ").arg(QChar(TQPageNumberCharacter)),
                                    paragraph(30).location);
    runner->flowText();
    // Flows that started on a later page, and that took the rest of the plan: both paths are
    // under the comparison.
    int resumed = 0, spliced = 0;
    int compared = 0;
    for (int edit = 0; edit < stretch.end; ++edit) {
        const std::uint64_t length = std::uint64_t(plain().size()) - 1;  // the end-of-text character stays
        const std::uint64_t at = pick(length);
        switch (pick(8)) {
        case 0:
        case 1: text().insertCharactersAtOffset(QStringLiteral("w"), at); break;
        case 2: text().insertCharactersAtOffset(QString(QChar(kParagraphBreak)), at); break;
        case 3: text().insertCharactersAtOffset(QString(QChar(pick(4) == 0 ? kPageBreak : kParagraphBreak)), at); break;
        case 4: text().removeCharactersInRange({at, std::min<std::uint64_t>(1 + pick(6), length - at)}); break;
        case 5:
            text().convertFontFaceToBold(pick(2) == 0, {at, std::min<std::uint64_t>(1 + pick(30), length - at)}, false,
                                         model->autotitleSetup().get(), nullptr);
            break;
        case 6: {
            // Note text: one character more in the first note at or after the offset.
            const qsizetype n = plain().indexOf(QChar(TQNoteCharacter), qsizetype(at));
            const auto* note = dynamic_cast<const TQNoteLayoutImp*>(
                n < 0 ? nullptr
                      : model->text().attributesAtIndex(std::uint64_t(n))->valueForKey<TQNote>(kInlineNoteKey));
            if (!note || !note->text() || note->text()->length() < 2) break;
            const std::uint64_t k = note->text()->length() / 2;
            note->text()->replaceCharactersInRangeWithString({k, 0}, QStringLiteral("n"));
            note->demageRendering(TQTextModelDemage{k, k, 1, false});
            model->noteStreamContainerNoteChanged(*model->noteStreamContainer(), *note);
            break;
        }
        default:
            // The page-number field moves when text before it grows or shrinks.
            text().insertCharactersAtOffset(QString(QChar(kParagraphBreak)) + QStringLiteral("moving"), pick(200));
            break;
        }
        runner->flowText();
        if (edit < stretch.first) continue;
        resumed += runner->counters().engine.resumedAtPage > 0;
        spliced += runner->counters().engine.splicedAtPage < runner->counters().pages;
        const QString cached = planSignature(runner->plannedPages());
        ASSERT_EQ(firstDifference(cached, coldSignature(*model)), "") << "after edit " << edit;
        ++compared;
    }
    EXPECT_EQ(compared, stretch.end - stretch.first);
    EXPECT_GT(resumed, 0);
    EXPECT_GT(spliced, 0);
}

INSTANTIATE_TEST_SUITE_P(Edits0To59, RelayoutWalk, ::testing::Values(WalkStretch{0, 60}));
INSTANTIATE_TEST_SUITE_P(Edits60To119, RelayoutWalk, ::testing::Values(WalkStretch{60, 120}));
INSTANTIATE_TEST_SUITE_P(Edits120To179, RelayoutWalk, ::testing::Values(WalkStretch{120, 180}));
INSTANTIATE_TEST_SUITE_P(Edits180To239, RelayoutWalk, ::testing::Values(WalkStretch{180, 240}));

TEST(LayoutEdit, PrintsTheCountersOfEachFlow) {
    TQLayoutEditDelegate delegate;
    const ScopedHook<TQEditGlobalDelegate*> installed{TQEditGlobalDelegateManager::delegateHook(), &delegate};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.kavrit"));
    QString out, err;
    ASSERT_EQ(runKavritCorpus({QStringLiteral("6"), path}, out, err), 0) << err.toStdString();
    out.clear();
    ASSERT_EQ(runKavritLayout({QStringLiteral("edit"), path, QStringLiteral("--insert"), QStringLiteral("5000"),
                               QStringLiteral("ab"), QStringLiteral("--repeat"), QStringLiteral("2")},
                              out, err),
              0)
        << err.toStdString();
    const QStringList lines = out.trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    const QRegularExpression form(QStringLiteral(
        "^flow (\\d) ms=[0-9.]+ pages=(\\d+) lines-reused=(\\d+) lines-built=(\\d+) paragraphs-shaped=(\\d+) "
        "notes-laid-out=\\d+ pages-changed=(\\d+)$"));
    for (int i = 0; i < 3; ++i) {
        const auto m = form.match(lines[i]);
        ASSERT_TRUE(m.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(m.captured(1).toInt(), i + 1);
        if (i == 0) {
            EXPECT_EQ(m.captured(3).toInt(), 0);
        } else {
            EXPECT_EQ(m.captured(5).toInt(), 1);
            EXPECT_GT(m.captured(3).toInt(), 10 * m.captured(4).toInt());
        }
    }
    for (const QStringList& bad :
         {QStringList{QStringLiteral("edit"), path},
          QStringList{QStringLiteral("edit"), path, QStringLiteral("--insert"), QStringLiteral("x"),
                      QStringLiteral("a")},
          QStringList{QStringLiteral("edit"), path, QStringLiteral("--insert"), QStringLiteral("1"),
                      QStringLiteral("a"), QStringLiteral("--repeat"), QStringLiteral("0")}})
        EXPECT_EQ(runKavritLayout(bad, out, err), 2) << bad.join(' ').toStdString();
    EXPECT_EQ(runKavritLayout({QStringLiteral("edit"), path, QStringLiteral("--insert"), QStringLiteral("99999999"),
                               QStringLiteral("a")},
                              out, err),
              1);
}

}  // namespace
}  // namespace kavrit
