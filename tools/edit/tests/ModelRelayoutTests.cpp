// The document model's flows after edits through its editor, on a generated document with
// sections (headers and footers with page numbers), notes and references: each plan equals a flow
// from nothing of the same text, and a keystroke lays out a few pages, in the main text as in a
// header.

#include "tools/corpus/CorpusTool.h"
#include "tools/layout/LayoutTool.h"
#include "tools/layout/tests/PlanSignature.h"

#include "controller/TQDocumentTrackChanges.h"
#include "controller/TQInertPartEditors.h"
#include "controller/TQKavritDocumentModel.h"
#include "controller/TQKavritDocumentModelOwner.h"

#include "editing/TQNoteEditingImp.h"

#include "controller/TQDocumentFloaters.h"

#include "layout/TQPlannedPage.h"
#include "layout/TQWrappingZones.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQImageData.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "model/strings/TQOperationProgressNotifier.h"
#include "model/strings/TQStringBoundaries.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "platform/foundation/Hook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <random>

namespace kavrit {
namespace {

class ModelRelayout : public ::testing::Test {
protected:
    // firstPages 0: the whole text flowed; else only that many first pages. beforeFlow: run once
    // the document is loaded, before its first flow.
    void open(int pages, std::uint64_t firstPages = 0, const std::function<void()>& beforeFlow = {}) {
        Error error;
        const Ref<Dictionary> book = makeCorpusDocument(
            {.pages = pages, .seed = 9, .sections = true, .notes = true, .references = true}, nullptr, &error);
        ASSERT_TRUE(book) << error.text().toStdString();
        auto setup = makeRef<TQKavritDocumentSetup>();
        setup->setPaperSize(MakeSize(595, 842));
        book->setObjectForKey(setup, kDocumentDictDocumentSetupKey);
        if (savedCaret) {
            book->setObjectForKey(TQDocumentPart::mainColumnPart(), kDocumentDictSelectionDocumentPartKey);
            book->setObjectForKey(
                dataWithDocumentSelectionRange(TQTextLocationRangeMake(0, TQTextLocationMakePlain(*savedCaret))),
                kDocumentDictSelectionRangeKey);
        }
        model = makeRef<TQKavritDocumentModel>(AttributedString(QString(QChar(TQEndOfTextCharacter))),
                                               TQInertPartEditorMakers());
        ASSERT_TRUE(model->loadDocumentDictionary(*book, nullptr));
        if (beforeFlow) beforeFlow();
        if (firstPages > 0)
            model->flowFirstPages(firstPages);
        else
            model->textNeedsReflow();
    }
    void TearDown() override { model = nullptr; }

    const QString& plain() const { return model->textModel().text().string(); }
    TQMultipartEditor& editor() { return model->editor(); }
    bool selectMain(std::uint64_t offset, std::uint64_t length = 0) {
        const auto range = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
            TQDocumentPart::mainColumnPart(), TQTextLocationRangeMake(length, TQTextLocationMakePlain(offset)));
        return editor().selectDocumentTextRange(range.get(), kTQScrollNone);
    }
    // The header of a planned page, caret at its start; false when the page has none.
    bool selectHeader(std::size_t pageIndex) {
        const TQNewPageModel* page = model->plannedPages()[pageIndex]->pageModel().get();
        if (!page) return false;
        const auto range = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
            TQDocumentPart::documentPartWithHeaderAtPageIndex(pageIndex, page->pageType(), page->pageRangeStart()),
            TQTextLocationRangeMake(0, TQTextLocationMakePlain(0)));
        return editor().selectDocumentTextRange(range.get(), kTQScrollNone) && editor().hooterAdaptor();
    }
    // The first note at or after the offset whose stream places it as the test says, caret in the
    // middle of its text; false when there is none.
    bool selectNote(std::uint64_t from, const std::function<bool(std::int32_t position)>& placed) {
        for (qsizetype at = plain().indexOf(QChar(TQNoteCharacter), qsizetype(from)); at >= 0;
             at = plain().indexOf(QChar(TQNoteCharacter), at + 1)) {
            const TQNote* note =
                model->textModel().text().attributesAtIndex(std::uint64_t(at))->valueForKey<TQNote>(kInlineNoteKey);
            if (!note || !note->stream() || !note->text() || !placed(note->stream()->notePosition())) continue;
            const auto range = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
                TQDocumentPart::documentPartWithNote(Ref<const TQNote>(note)),
                TQTextLocationRangeMake(0, TQTextLocationMakePlain(note->text()->length() / 2)));
            return editor().selectDocumentTextRange(range.get(), kTQScrollNone) && editor().isEditingNote();
        }
        return false;
    }
    // The middle of the first paragraph of at least 40 characters that starts on the page.
    std::uint64_t midParagraphOn(std::size_t pageIndex) const {
        const TQPlannedPage& page = *model->plannedPages()[pageIndex];
        for (std::uint64_t at = page.logicalOffset(); at < page.logicalOffset() + page.logicalLength();) {
            const Range p = getParagraphRangeAtOffset(plain(), at, false);
            if (p.location >= page.logicalOffset() && p.length >= 40) return p.location + p.length / 2;
            at = MaxRange(p);
        }
        return page.logicalOffset();
    }
    // The style set of another generated document, kept open for the test (null when it cannot be
    // made).
    Ref<TQStyleSet> anotherStyleSet(const TQCorpusOptions& options = {.pages = 1, .seed = 2}) {
        Error error;
        const Ref<Dictionary> book = makeCorpusDocument(options, nullptr, &error);
        EXPECT_TRUE(book) << error.text().toStdString();
        donor = makeRef<TQKavritDocumentModel>(AttributedString(QString(QChar(TQEndOfTextCharacter))),
                                               TQInertPartEditorMakers());
        if (!book || !donor->loadDocumentDictionary(*book, nullptr)) return nullptr;
        return donor->textModel().styleSet();
    }
    std::string differenceFromColdFlow() {
        return firstDifference(planSignature(model->plannedPages()),
                               coldSignature(model->textModel(), editor().getOverridingHooter()));
    }

    TQLayoutEditDelegate delegate;
    const ScopedHook<TQEditGlobalDelegate*> installed{TQEditGlobalDelegateManager::delegateHook(), &delegate};
    const ScopedHook<TQNote::ConcreteSubclass> noteClass{TQNote::concreteSubclassHook(), &TQNoteEditingImp::make};
    Ref<TQKavritDocumentModel> model;
    Ref<TQKavritDocumentModel> donor;
    // The selection the opened document saved, in the main text; none when unset.
    std::optional<std::uint64_t> savedCaret;
};

// A key pressed on page 12 of 24: the flow starts on a page before it and takes the rest of the
// last plan where it continues as before, whether the key edits the main text, a header or a
// footnote; a key in an endnote lays out the pages from the last one before the endnotes.
TEST_F(ModelRelayout, AKeystrokeLaysOutAFewPagesInTheMainTextAHeaderOrANote) {
    open(24);
    const std::function<bool()> places[] = {
        [&] { return selectMain(midParagraphOn(12)); },
        [&] {
            for (std::size_t page = 12; page + 2 < model->plannedPages().size(); ++page)
                if (selectHeader(page)) return true;
            return false;
        },
        [&] {
            return selectNote(model->plannedPages()[12]->logicalOffset(),
                              [](std::int32_t position) { return position == 0; });
        },
        [&] {
            return selectNote(model->plannedPages()[12]->logicalOffset(),
                              [](std::int32_t position) { return position == 2; });
        },
    };
    const char* const where[] = {"main text", "header", "footnote", "endnote"};
    for (int place = 0; place < 4; ++place) {
        SCOPED_TRACE(where[place]);
        ASSERT_TRUE(places[place]());
        // Two keys: the second flows after a flow that already laid the part out from the editor.
        for (int key = 0; key < 2; ++key) {
            TQTextEditor* text = editor().currentEventResponderEditor();
            ASSERT_NE(text, nullptr);
            text->typeStringAtSelection(QStringLiteral("w"), nullptr);
            model->undoManager().idleBeat();
        }
        const TQTextFlowCounters& flowed = model->documentFlow().counters();
        EXPECT_EQ(model->documentFlow().flowCount(), 1);
        EXPECT_GT(flowed.engine.resumedAtPage, 0u);
        EXPECT_LT(flowed.pages - flowed.pagesTakenWhole, 8u) << "of " << flowed.pages;
        EXPECT_EQ(differenceFromColdFlow(), "");
    }
}

// The model answers the flow's own plan: a key copies no list of every page, and with no view
// listening each page of the plan is held by that list alone.
TEST_F(ModelRelayout, AKeyKeepsTheFlowsPlanAsTheOnlyListOfItsPages) {
    open(24);
    ASSERT_TRUE(selectMain(midParagraphOn(12)));
    editor().currentEventResponderEditor()->typeStringAtSelection(QStringLiteral("w"), nullptr);
    model->undoManager().idleBeat();
    const TQPlannedPages& pages = model->plannedPages();
    ASSERT_GT(pages.size(), 20u);
    EXPECT_EQ(std::count_if(pages.begin(), pages.end(),
                            [](const Ref<TQPlannedPage>& page) { return page->retainCount() != 1; }),
              0);
    EXPECT_EQ(differenceFromColdFlow(), "");
}

// The open's flows keep what the lines of the caret's paragraph were set from: the first key there
// builds no more lines than the second, and both equal a flow from nothing; whether the caret is
// made before the flow or is the saved selection, made as the window makes it, after the first
// pages and the flow's completion.
TEST_F(ModelRelayout, TheFirstKeyAtTheCaretAnOpenFlowedWithBuildsAsFewLinesAsTheNext) {
    open(24);
    // The middle of a long paragraph past the text's middle.
    std::uint64_t caret = kNotFound;
    for (std::uint64_t at = plain().size() / 2; at + 1 < std::uint64_t(plain().size()) && caret == kNotFound;) {
        const Range p = getParagraphRangeAtOffset(plain(), at, false);
        if (p.length >= 400) caret = p.location + p.length / 2;
        at = MaxRange(p);
    }
    ASSERT_NE(caret, kNotFound) << "no paragraph of 400 characters";
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "the saved selection" : "selected before the flow");
        if (saved) {
            savedCaret = caret;
            open(24, 8);
            ASSERT_TRUE(model->flowIsPartial());
            model->completeFlow();
            ASSERT_TRUE(editor().selectDocumentTextRange(model->initialSelection().get(), kTQScrollNone));
        } else {
            open(24, 0, [&] { ASSERT_TRUE(selectMain(caret)); });
        }
        std::uint64_t built[2] = {};
        for (std::uint64_t& lines : built) {
            editor().currentEventResponderEditor()->typeStringAtSelection(QStringLiteral("w"), nullptr);
            model->undoManager().idleBeat();
            lines = model->documentFlow().counters().linesBuilt();
            EXPECT_EQ(differenceFromColdFlow(), "");
        }
        EXPECT_LE(built[0], built[1]);
    }
}

// An open's first flow lays out the first pages only; the next flow, the open's own completion or
// an edit's, lays out the rest as a flow from nothing would.
TEST_F(ModelRelayout, AFlowOfTheFirstPagesIsCompletedByTheNextFlow) {
    const std::function<void()> nextFlows[] = {
        [&] { model->completeFlow(); },
        [&] {
            ASSERT_TRUE(selectMain(midParagraphOn(1)));
            editor().currentEventResponderEditor()->typeStringAtSelection(QStringLiteral("w"), nullptr);
        },
    };
    const char* const what[] = {"completed", "a key on page 2"};
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(what[c]);
        open(24, 3);
        ASSERT_TRUE(model->flowIsPartial());
        EXPECT_EQ(model->plannedPages().size(), 3u);
        EXPECT_LT(model->partialFlowEnd(), model->textModel().text().length());
        nextFlows[c]();
        EXPECT_FALSE(model->flowIsPartial());
        EXPECT_GT(model->plannedPages().size(), 20u);
        EXPECT_EQ(differenceFromColdFlow(), "");
    }
}

// Samples, while a flow lays the text out, how many pages of the plan before it something other
// than the test still holds.
class HeldPagesOwner final : public TQQuietDocumentModelOwner, public TQOperationProgressNotifier {
public:
    TQOperationProgressNotifier* textFlowProgressNotifierForDocumentModel(TQKavritDocumentModel&) override {
        return this;
    }
    void phaseDidStart(const QString&) override {}
    void updatePhaseProgress(double) override {
        ++samples;
        const auto held = std::count_if(before.begin(), before.end(),
                                        [](const Ref<TQPlannedPage>& page) { return page->retainCount() > 1; });
        mostHeld = std::max(mostHeld, std::uint64_t(held));
    }
    void phaseDidFinish() override {}

    TQPlannedPages before;
    std::uint64_t samples = 0;
    std::uint64_t mostHeld = 0;
};

// A change of every page, as a find set's result is written back (and its undo), lays the text
// out from nothing: nothing holds the plan before it while the new one is built, and the new plan
// equals a flow from nothing.
TEST_F(ModelRelayout, AChangeOfEveryPageHoldsNoPlanBesideTheOneItBuilds) {
    open(24);
    HeldPagesOwner owner;
    model->setOwner(&owner);
    const std::function<void()> changes[] = {
        [&] {
            AttributedString text(model->textWrapper().attributedString());
            const QString plainText = text.string();
            for (qsizetype at = plainText.lastIndexOf(u'e'); at >= 0;
                 at = at > 0 ? plainText.lastIndexOf(u'e', at - 1) : -1)
                text.replaceCharactersInRangeWithString(Range{std::uint64_t(at), 1}, QStringLiteral("ee"));
            model->textWrapper().setStringWithUndo(text);
        },
        [&] { model->undoManager().undo(); },
    };
    const char* const what[] = {"every word changed", "undone"};
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(what[c]);
        owner.before = model->plannedPages();
        owner.samples = owner.mostHeld = 0;
        changes[c]();
        model->undoManager().idleBeat();
        EXPECT_EQ(model->documentFlow().counters().pagesTakenWhole, 0u);
        EXPECT_GT(owner.samples, 0u);
        EXPECT_EQ(owner.mostHeld, 0u) << "of " << owner.before.size();
        owner.before.clear();
        EXPECT_EQ(differenceFromColdFlow(), "");
    }
    model->setOwner(nullptr);
}

// The test that matters: a walk of 120 random edits through the editor, in the main text, headers
// and notes (of every placement), with undo, each plan equal to a flow from nothing. The walk is
// compared in stretches, each a suite of its own (its own process, run beside the others): a
// stretch makes the edits before it as the walk does, each flowed, without comparing them, and
// compares its own.
struct WalkStretch {
    int first, end;  // the edits compared, [first, end)
};

void PrintTo(const WalkStretch& stretch, std::ostream* out) {
    *out << "edits " << stretch.first << " to " << stretch.end - 1;
}

class ModelRelayoutWalk : public ModelRelayout, public ::testing::WithParamInterface<WalkStretch> {};

TEST_P(ModelRelayoutWalk, EveryFlowAfterAnEditEqualsAFlowFromNothing) {
    const WalkStretch stretch = GetParam();
    open(8);
    std::mt19937 random(95);
    const auto pick = [&](std::uint64_t n) { return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(random); };
    int resumed = 0, spliced = 0;
    for (int edit = 0; edit < stretch.end; ++edit) {
        const std::uint64_t length = std::uint64_t(plain().size()) - 1;  // the end-of-text character stays
        const std::uint64_t at = pick(length);
        const std::uint64_t kind = pick(11);
        // A place in a header for 8, in a note for 10, undo for 9, else the main text.
        if (kind == 8) {
            if (!selectHeader(pick(model->plannedPages().size()))) continue;
        } else if (kind == 10) {
            if (!selectNote(at, [](std::int32_t) { return true; })) continue;
        } else if (kind == 9) {
            model->undoManager().undo();
        } else if (!selectMain(at, kind == 7 ? std::min<std::uint64_t>(1 + pick(40), length - at) : 0)) {
            continue;
        }
        TQTextEditor* text = editor().currentEventResponderEditor();
        ASSERT_NE(text, nullptr);
        switch (kind) {
        case 0:
        case 1:
        case 2:
        case 8:
        case 10: text->typeStringAtSelection(QStringLiteral("wv"), nullptr); break;
        case 3:
        case 4: text->insertNewline(); break;
        case 5:
        case 7: text->deleteBackward(); break;
        case 6: text->deleteForward(); break;
        default: break;
        }
        model->undoManager().idleBeat();
        if (edit < stretch.first) continue;
        const TQTextFlowCounters& flowed = model->documentFlow().counters();
        resumed += flowed.engine.resumedAtPage > 0;
        spliced += flowed.engine.splicedAtPage < flowed.pages;
        ASSERT_EQ(differenceFromColdFlow(), "") << "after edit " << edit << " of kind " << kind;
    }
    EXPECT_GT(resumed, 0);
    EXPECT_GT(spliced, 0);
}

INSTANTIATE_TEST_SUITE_P(Edits0To39, ModelRelayoutWalk, ::testing::Values(WalkStretch{0, 40}));
INSTANTIATE_TEST_SUITE_P(Edits40To79, ModelRelayoutWalk, ::testing::Values(WalkStretch{40, 80}));
INSTANTIATE_TEST_SUITE_P(Edits80To119, ModelRelayoutWalk, ::testing::Values(WalkStretch{80, 120}));

// Style set switches: a suite of their own, run beside the other flows.
class StyleSwitchRelayout : public ModelRelayout {
protected:
    // A switch that lays out the first 3 pages of a book of the pages, then each way of
    // completing it, compared with a flow from nothing.
    void switchTheFirstPagesAndCompleteThem(int pages);
};

// A style set switched and back, with room for all the kept shaping, half of it and none: the
// flows take kept shaping while there is room, keep no more than the budget, and lay out what a
// flow from nothing does.
TEST_F(StyleSwitchRelayout, AStyleSwitchTakesTheKeptShapingWithinTheBudgetAndLaysOutTheSame) {
    open(8);
    const Ref<TQStyleSet> own = model->textModel().styleSet();
    const Ref<TQStyleSet> other = anotherStyleSet();
    ASSERT_TRUE(other);
    const TQShapedParagraphCache& kept = model->documentFlow().shapedParagraphs();
    const std::uint64_t whole = kept.counters().bytes;
    ASSERT_GT(whole, 0u);
    const struct {
        std::uint64_t budget;
        bool takes;
    } cases[] = {{whole * 2, true}, {whole / 2, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "budget " << c.budget << " of " << whole);
        model->setKeptShapingBytes(c.budget);
        const std::uint64_t hits = kept.counters().hits;
        model->setStyleSet(other, 0);
        model->setStyleSet(own, 0);
        EXPECT_LE(kept.counters().bytes, c.budget);
        EXPECT_EQ(kept.counters().hits > hits, c.takes);
        EXPECT_EQ(differenceFromColdFlow(), "");
    }
}

// A switch that lays out the first pages, as the window's does: it builds the lines of those pages
// only (their references settled among them), and the next flow (the completion, a key on page 2,
// the switch undone or another switch before the completion) lays out the rest as a flow from
// nothing would.
void StyleSwitchRelayout::switchTheFirstPagesAndCompleteThem(int pages) {
    open(pages);
    const Ref<TQStyleSet> own = model->textModel().styleSet();
    const Ref<TQStyleSet> other = anotherStyleSet();
    ASSERT_TRUE(other);
    // The lines the flows of the last cycle built.
    const auto linesBuilt = [&] {
        std::uint64_t lines = 0;
        for (const TQTextFlowCounters& flow : model->documentFlow().cycleCounters()) lines += flow.linesBuilt();
        return lines;
    };
    model->setStyleSet(other, 0);
    const std::uint64_t wholeLines = linesBuilt();
    // The pages of a whole flow in each set.
    std::map<const TQStyleSet*, std::size_t> wholePages{{other.get(), model->plannedPages().size()}};
    model->setStyleSet(own, 0);
    ASSERT_FALSE(model->flowIsPartial());
    wholePages[own.get()] = model->plannedPages().size();
    const struct {
        const char* what;
        std::function<void()> next;
        const TQStyleSet* set;
    } cases[] = {
        {"completed", [&] { model->completeFlow(); }, other.get()},
        {"a key on page 2",
         [&] {
             ASSERT_TRUE(selectMain(midParagraphOn(1)));
             editor().currentEventResponderEditor()->typeStringAtSelection(QStringLiteral("w"), nullptr);
         },
         other.get()},
        {"undone", [&] { model->undoManager().undo(); }, own.get()},
        {"switched back",
         [&] {
             model->setStyleSet(own, 0, 3);
             model->completeFlow();
         },
         own.get()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model->undoManager().idleBeat();
        model->setStyleSet(other, 0, 3);
        model->undoManager().idleBeat();
        ASSERT_TRUE(model->flowIsPartial());
        EXPECT_EQ(model->plannedPages().size(), 3u);
        EXPECT_LT(linesBuilt() * 4, wholeLines);
        c.next();
        EXPECT_FALSE(model->flowIsPartial());
        EXPECT_EQ(model->textModel().styleSet().get(), c.set);
        EXPECT_EQ(model->plannedPages().size(), wholePages[c.set]);
        EXPECT_EQ(differenceFromColdFlow(), "");
        model->setStyleSet(own, 0);
    }
}

// A switch to a set whose styles differ from the text's only in their identifiers, or in one
// paragraph or page style, lays out again only the paragraphs that resolve otherwise (and those
// holding inline elements) and takes the other lines from the last plan; its plan, and that of its
// undo, equal a flow from nothing of the text. Matching by name and identifier (0) keeps a style of
// other content as a copy, so nothing resolves otherwise; matching by name (1) takes the set's.
TEST_F(StyleSwitchRelayout, AStyleSwitchLaysOutAgainOnlyWhatResolvesOtherwise) {
    open(16);
    const Ref<TQStyleSet> own = model->textModel().styleSet();
    // The lines the first flow of the last cycle built (the later ones lay out references again).
    const auto linesBuilt = [&] { return model->documentFlow().cycleCounters().front().linesBuilt(); };
    const std::uint64_t wholeLines = linesBuilt();
    // The generated runs lack defaults the model archive writes: read back once, as opened.
    model->setStyleSet(own, 0);
    const auto named = [](const TQStyleArray& styles, const char* name) -> Ref<TQStyle> {
        const auto found =
            std::find_if(styles.begin(), styles.end(), [&](const Ref<TQStyle>& s) { return s->styleName() == name; });
        return found == styles.end() ? nullptr : *found;
    };
    const auto centred = [&](const char* name) {
        return [&named, name](TQStyleSet& set) {
            const Ref<TQParagraphStyle> style = refCast<TQParagraphStyle>(named(set.paragraphStyles(), name));
            if (style) style->setAttributeForKey(ObjectRef(TQParagraphAlignment::alignmentWithValue(1)), xml_alignment);
            return style != nullptr;
        };
    };
    const struct {
        const char* what;
        int method;
        std::function<bool(TQStyleSet&)> change;  // false: the style is missing
    } cases[] = {
        {"the same styles", 0, [](TQStyleSet&) { return true; }},
        {"Body centred", 0, centred("Body")},
        {"keep-whole centred", 1, centred("keep-whole")},
        {"Body centred", 1, centred("Body")},
        // The first page range's page numbers: its pages are made anew.
        {"pages-1 numbered otherwise", 1,
         [&named](TQStyleSet& set) {
             const Ref<TQPageStyle> style = refCast<TQPageStyle>(named(set.pageStyles(), "pages-1"));
             if (style) style->setNumberType(TQPageNumberType::pageNumberTypeWithValue(1));
             return style != nullptr;
         }},
    };
    std::vector<std::uint64_t> built;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << ", method " << c.method);
        const Ref<TQStyleSet> other = anotherStyleSet({.pages = 1, .seed = 2, .sections = true, .notes = true});
        ASSERT_TRUE(other);
        ASSERT_TRUE(c.change(*other));
        model->undoManager().idleBeat();
        model->setStyleSet(other, c.method);
        EXPECT_EQ(model->textModel().styleSet().get(), other.get());
        built.push_back(linesBuilt());
        EXPECT_EQ(differenceFromColdFlow(), "");
        model->undoManager().idleBeat();
        model->undoManager().undo();
        EXPECT_EQ(model->textModel().styleSet().get(), own.get());
        EXPECT_EQ(differenceFromColdFlow(), "");
    }
    ASSERT_EQ(built.size(), 5u);
    // Paragraphs with references or notes are laid out again whatever the styles.
    EXPECT_LT(built[0] * 4, wholeLines * 3);
    EXPECT_EQ(built[1], built[0]);
    EXPECT_LT(built[0], built[2]);
    EXPECT_LT(built[2], built[3]);
    EXPECT_GT(built[3] * 10, wholeLines * 9);
}

TEST_F(StyleSwitchRelayout, AStyleSwitchOfTheFirstPagesIsCompletedByTheNextFlow) {
    switchTheFirstPagesAndCompleteThem(16);
}

// A book of 12 pages: the partial flow's line of a cross reference on page 3 to a heading on the
// same page is taken whole by the completing flow, so the partial flow must have settled it.
TEST_F(StyleSwitchRelayout, AStyleSwitchOfTheFirstPagesOfAShortBookIsCompletedByTheNextFlow) {
    switchTheFirstPagesAndCompleteThem(12);
}

// A picture dragged in steps, within its page and onto the next and back: each step lays out the
// pages it is shown on and taken from, takes the rest of the plan whole, and equals a flow from
// nothing with the picture where it is dragged.
TEST_F(ModelRelayout, ADraggedPictureLaysOutItsPagesAndTakesTheRestOfThePlan) {
    open(24);
    // A page of a later page range: the dragged element names its page by its index in the
    // document, the stored one by its index in the range.
    std::size_t kPage = 5;
    const auto inLaterRange = [&](std::size_t i) {
        const TQNewPageModel& p = *model->plannedPages()[i]->pageModel();
        return p.pageRangeStart() > 0 && p.indexInPageRange() > 0;
    };
    while (kPage + 2 < model->plannedPages().size() && !inLaterRange(kPage)) ++kPage;
    const TQNewPageModel& page = *model->plannedPages()[kPage]->pageModel();
    ASSERT_GT(page.pageRangeStart(), 0u);
    ASSERT_GT(page.indexInPageRange(), 0u);
    const std::uint64_t rangeStart = page.pageRangeStart();
    const std::uint64_t index = page.indexInPageRange();
    TQInlineImageValues picture;
    picture.imageData = TQImageData::missingImageData();
    TQGraphicFrameValues frame;
    frame.frameSize = {160, 120};
    frame.wrapAroundType = TQWrapAroundType::wrapAroundTypeWithValue(kTQWrapAroundLeftAndRight);
    const auto element = makeRef<TQFloatingElement>(
        makeRef<TQInlineImage>(picture, frame, 0), TQFloatingElement::generateUniqueElementID(), index, Point{60, 200});
    model->floaters().addFloatingElement(element, rangeStart);
    ASSERT_EQ(differenceFromColdFlow(), "");
    const QString before = planSignature(model->plannedPages());
    const struct {
        Point origin;
        std::uint64_t page;  // from the element's own
    } steps[] = {{{61, 200}, 0}, {{70, 260}, 0}, {{70, 260}, 1}, {{200, 40}, 1}, {{60, 200}, 0}};
    bool moved = false;
    int spliced = 0;
    // Paragraphs set again around the picture keep their shaping.
    std::uint64_t kept = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "to " << step.origin.x << "," << step.origin.y << " on page +" << step.page);
        model->textModel().setFloatingElementOverride(
            element->floatingElementByChangingOriginIndexInPageRange(step.origin, kPage + step.page), rangeStart);
        ASSERT_EQ(differenceFromColdFlow(), "");
        const TQPlannedFloatingElements& shown =
            model->plannedPages()[kPage + step.page]->pageModel()->plannedFloatingElements();
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const auto& e) {
            return e->elementModel().identification() == element->identification();
        })) << "the picture shows on the page it is dragged to";
        const TQTextFlowCounters& flowed = model->documentFlow().counters();
        // The pages before the picture's are taken as they were.
        EXPECT_GE(flowed.engine.resumedAtPage, kPage - 1);
        spliced += flowed.engine.splicedAtPage < flowed.pages;
        kept += flowed.lines.paragraphsFromShapingCache;
        moved = moved || planSignature(model->plannedPages()) != before;
    }
    EXPECT_TRUE(moved) << "the picture wraps the text it is dragged over";
    EXPECT_GT(spliced, 0);
    EXPECT_GT(kept, 0u);
    model->textModel().setFloatingElementOverride(nullptr, 0);
    EXPECT_EQ(differenceFromColdFlow(), "");
}

// Keys through the editor, each flowed, with the paragraph at the caret asked for between them:
// the texts keep their gaps (no text is made whole, or edited whole after being read whole), so a
// key costs its own edit on a long text. Every text of the fixture is long enough to take a gap
// in a debug build.
TEST_F(ModelRelayout, KeysFlowedAndReadByRangesBetweenThemMakeNoTextWhole) {
    open(8);
    const AttributedString& text = model->textModel().text();
    // The first paragraph from page 3 on whose attributes pass the test, its start and length.
    const auto paragraphWhere = [&](const std::function<bool(const Dictionary&)>& test) {
        for (std::uint64_t at = model->plannedPages()[3]->logicalOffset(); at + 1 < text.length();) {
            const Range p = getParagraphRangeAtOffset(text, at, false);
            if (p.length > 4 && test(*text.attributesAtIndex(p.location))) return p;
            at = MaxRange(p);
        }
        return Range{kNotFound, 0};
    };
    const Range body = paragraphWhere([](const Dictionary& d) { return !d.containsKey(kListLevel); });
    const Range listed = paragraphWhere([](const Dictionary& d) { return d.containsKey(kListLevel); });
    ASSERT_NE(body.location, kNotFound);
    ASSERT_NE(listed.location, kNotFound);
    // Arrows: a direction (1 right, 2 left, 3 up, 4 down) and a unit (0 character, 1 word, 3
    // paragraph).
    const auto arrow = [&](std::int32_t direction, std::int32_t unit) {
        return [this, direction, unit](TQTextEditor&) {
            editor().movement().moveSelectionEndInDirection(direction, unit, false);
        };
    };
    const std::function<void(TQTextEditor&)> keys[] = {
        [](TQTextEditor& e) { e.deleteForward(); },
        [](TQTextEditor& e) { e.typeStringAtSelection(QStringLiteral("w"), nullptr); },
        arrow(2, 1),
        arrow(1, 1),
        arrow(4, 3),
        arrow(3, 3),
        arrow(1, 0),
        [](TQTextEditor& e) { e.typeStringAtSelection(QStringLiteral(" "), nullptr); },
        [](TQTextEditor& e) { e.deleteBackward(); },
        [](TQTextEditor& e) { e.insertNewline(); },
        [](TQTextEditor& e) { e.typeStringAtSelection(QStringLiteral("a run of words"), nullptr); },
    };
    const struct {
        const char* name;
        std::function<bool()> select;
        std::int32_t tracking = 0;
    } places[] = {
        {"a body paragraph", [&] { return selectMain(body.location + body.length / 2); }},
        {"a list paragraph", [&] { return selectMain(listed.location + listed.length / 2); }},
        {"the end of a paragraph", [&] { return selectMain(MaxRange(body) - 1); }},
        // The keys at the places before have moved it: looked for when it is its turn.
        {"before a cross reference",
         [&] {
             const std::uint64_t reference = text.indexOfUnit(TQReferenceCharacter, body.location);
             return reference != kNotFound && selectMain(reference);
         }},
        {"tracked changes", [&] { return selectMain(body.location + body.length / 2); }, 1},
        {"a header", [&] { return selectHeader(4); }},
        {"a footnote", [&] { return selectNote(body.location, [](std::int32_t p) { return p == 0; }); }},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        model->trackChanges().setTrackChangesMode(place.tracking);
        ASSERT_TRUE(place.select());
        TQTextEditor* editor = this->editor().currentEventResponderEditor();
        ASSERT_NE(editor, nullptr);
        // Two edits give a text its gap.
        editor->typeStringAtSelection(QStringLiteral("ab"), nullptr);
        editor->typeStringAtSelection(QStringLiteral("c"), nullptr);
        model->undoManager().idleBeat();
        const std::uint64_t before = AttributedStringText::flattenings();
        for (int round = 0; round < 3; ++round)
            for (std::size_t key = 0; key < std::size(keys); ++key) {
                keys[key](*editor);
                model->undoManager().idleBeat();
                const TQString& string = *editor->stringModel();
                const std::uint64_t caret = editor->selectedRange().location;
                const Range paragraph = string.getParagraphRangeAtOffset(caret);
                EXPECT_EQ(editor->getStringOfRange(paragraph).size(), qsizetype(paragraph.length));
                ASSERT_EQ(AttributedStringText::flattenings(), before) << "after key " << key << " of round " << round;
            }
    }
    model->trackChanges().setTrackChangesMode(0);
}

}  // namespace
}  // namespace kavrit
