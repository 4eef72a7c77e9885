/*
 * A test appends runs to one attributed string, then calls flow, which closes the string, builds
 * the text model and the runner, and lays the text out. The planned pages that come back are
 * rendered as they are asked for, and the main text's provider answers offsets by searching the
 * main frames of those pages. Model, runner, pages and provider are null until flow has run. After
 * editing the model's text, relayout replaces the pages and the provider, so frames taken from the
 * earlier ones must be looked up again.
 */
#pragma once
// Small documents in DejaVu Sans laid out by the text flow (TQTextFlowRunner) on a narrow page,
// with the page container and the main text's provider a document view would give: the rendered
// pages of the plan, note frames looked up page by page, the main frame of the column that shows
// an offset.

#include "render/TQRenderTreeQueries.h"
#include "render/TQRenderedPageContainer.h"

#include "document/TQEditableTextModel.h"
#include "document/TQTextFlowRunner.h"

#include "strikes/TQRenderedColumn.h"
#include "strikes/TQStrikeBox.h"

#include "shaping/TQFontManager.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQChangeAuthor.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"
#include "model/content/TQTextModel.h"
#include "model/strings/TQEditGlobalDelegate.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQUndoManager.h"
#include "base/archive/TQColorValue.h"

#include "platform/foundation/Hook.h"

#include <gtest/gtest.h>

#include <memory>

namespace kavrit::embedtest {

// Closes a whole text: flow appends it to the main text, styledText and cellText to theirs. styled
// and add leave it off, so that what they make can still be followed by more.
inline const QString kEOT{QChar(TQEndOfTextCharacter)};

class EditDelegate final : public TQEditGlobalDelegate {
public:
    QString learnedWordListFilePath() const override { return {}; }
    Ref<TQTextLanguage> defaultLanguage() const override { return TQTextLanguage::noneLanguage(); }
    // The same set at each call. The fixture builds its autotitle flows, note stream and text
    // model from it too, so styles looked up through the delegate and through the model belong
    // together.
    Ref<TQStyleSet> getDefaultStyleSet() const override { return styleSet; }
    // No default setup: the fixture builds its own in SetUp and hands it to the text model.
    Ref<const TQAutotitleSetup> getDefaultAutotitleSetup(const TQStyleSet&) const override { return nullptr; }
    Ref<TQTextLanguage> languageForRTFLanguageCode(std::int32_t) const override { return defaultLanguage(); }
    std::int32_t rtfLanguageCodeForLanguage(const TQTextLanguage&) const override { return 0; }
    bool resolveRTFFontTable(Object&, bool, bool) const override { return true; }
    Ref<const TQColorValue> defaultHyperlinkColor() const override { return TQColorValue::withRGBA(0, 0, 1); }
    Ref<TQStyleSet> styleSet = makeRef<TQStyleSet>(QStringLiteral("Embedded"));
};

// The undo manager wants an owner to call back; these tests keep no editing state worth saving.
class NoSnapshots final : public TQUndoManagerOwner {
public:
    void snapshotEditingState(UndoManager*) override {}
};

// The rendered pages of a plan, each made on first use and kept.
class PlannedPages final : public TQRenderedPageContainer {
public:
    // The size is read from the member, not from the parameter, which has been moved from by then.
    // This depends on pages_ being declared before rendered_.
    explicit PlannedPages(TQPlannedPages pages) : pages_(std::move(pages)), rendered_(pages_.size()) {}

    Ref<TQRenderedPage> getRenderedPageWithIndex(std::uint64_t index) override {
        if (index >= pages_.size()) return nullptr;
        // Keeping the page makes later lookups see the same page object, which isRelevantContainer
        // needs, as it compares frames by address.
        if (!rendered_[index]) rendered_[index] = pages_[index]->makeRenderedPage();
        return rendered_[index];
    }
    std::uint64_t pageCount() const override { return pages_.size(); }
    TQStrikeContainerProvider* containerProviderForDocumentPart(const TQDocumentPart&) override { return nullptr; }
    void refresh() override {}
    std::uint64_t pageIndexAtDocumentLocation(const TQDocumentTextRange& location) override {
        // Renders pages in order until one has a point for the location, so pages after the match
        // stay unrendered. A location found on pages 1 and 2 answers 1.
        for (std::uint64_t i = 0; i < pages_.size(); ++i)
            if (getRenderedPageWithIndex(i)->pointForDocumentLocation(nullptr, location)) return i;
        return kNotFound;
    }

    // Every column's main frame, in page order.
    std::vector<const TQStrikeBox*> mainFrames() {
        // Columns without a main frame are left out, so a position in this list is not a column
        // number. Building it renders the whole plan.
        std::vector<const TQStrikeBox*> frames;
        for (std::uint64_t i = 0; i < pages_.size(); ++i) {
            const Ref<TQRenderedPage> page = getRenderedPageWithIndex(i);
            for (std::uint64_t c = 0; c < page->columnCount(); ++c)
                if (const TQRenderedColumn* column = page->columnAtIndex(c); column && column->mainFrame())
                    frames.push_back(column->mainFrame().get());
        }
        return frames;
    }

private:
    TQPlannedPages pages_;
    std::vector<Ref<TQRenderedPage>> rendered_;
};

// The main text: the main frame of the column whose range holds the offset.
class MainTextProvider final : public TQStrikeContainerProvider {
public:
    explicit MainTextProvider(PlannedPages& pages) : pages_(pages) {}
    const TQStrikeContainer* strikeContainerProviderGetContainerForOffset(std::uint64_t offset) const override {
        // The end is exclusive: with frames over 0 to 50 and 50 to 90, offset 50 belongs to the
        // second and offset 90 to none, which answers null.
        for (const TQStrikeBox* frame : pages_.mainFrames())
            if (offset >= frame->logicalOffset() && offset < frame->logicalEnd()) return frame;
        return nullptr;
    }
    const TQStrikeContainer*
    strikeContainerProviderGetContainerForWrappableInline(std::uint64_t offset) const override {
        return strikeContainerProviderGetContainerForOffset(offset);
    }
    bool isRelevantContainer(const TQStrikeContainer& container) const override {
        // Identity is what counts: a container that covers the same offsets but is not one of
        // these frames is not relevant.
        for (const TQStrikeBox* frame : pages_.mainFrames())
            if (frame == &container) return true;
        return false;
    }
    std::vector<const TQStrikeContainer*> allContainers() const override {
        const std::vector<const TQStrikeBox*> frames = pages_.mainFrames();
        return {frames.begin(), frames.end()};
    }

private:
    // Borrowed, so the pages must outlive the provider.
    PlannedPages& pages_;
};

// A document built run by run, then flowed on a page 300 points wide.
class EmbeddedTextDocument : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping leaves SetUp at once with the members below still null. The test body does not
        // run then, but TearDown does.
        if (!TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("DejaVuSans")))
            GTEST_SKIP() << "DejaVu Sans is not installed";
        style = TQCharacterStyle::withMainFontFamilyFaceSizeColor(QStringLiteral("DejaVu Sans"), QStringLiteral("Book"),
                                                                  12, TQColorValue::blackColor());
        paragraph = TQParagraphStyle::make(QStringLiteral("body"), QStringLiteral("TQPS-body"), {}, nullptr);
        // One flow for each level. addAutotitle looks up the flow for {0, 0}, so at least the
        // first has to be there.
        std::vector<TQAutotitleFlows> levels;
        for (std::int64_t level = 0; level < kTQAutotitleLevelCount; ++level)
            levels.push_back(
                {makeRef<TQAutotitleFlow>(QStringLiteral("Level %1").arg(level), delegate.styleSet.get(), level)});
        setup = makeRef<TQAutotitleSetup>(std::move(levels), QStringLiteral("test"), false);
        footnotes = TQNoteStream::noteStreamWithNameStyleSet(QStringLiteral("Footnote"), *delegate.styleSet);
    }
    void TearDown() override {
        // The runner was given the model and the undo manager, so it goes first. The model is
        // reference counted and might be held elsewhere, so it also lets go of the undo manager,
        // which dies with the fixture. The check covers a skipped test and one that never called
        // flow.
        runner.reset();
        if (model) model->setControllerUndoManager(nullptr, nullptr);
    }

    // The attributes of every run: the character and paragraph styles, the direction, and the
    // page attributes the test sets.
    Ref<Dictionary> attributes(std::initializer_list<Dictionary::Entry> overrides = {}) const {
        // The overrides go in first and the fixed keys are set over them, so an override can add a
        // key but cannot change the style, paragraph style or direction.
        Ref<Dictionary> d = makeRef<Dictionary>(overrides);
        d->setObjectForKey(style, kCharacterStyleKey);
        d->setObjectForKey(paragraph, xml_paragraph_style);
        d->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(false)), xml_direction);
        // Last, so a page attribute wins over an override or a style under the same key.
        for (const auto& [key, value] : pageAttributes->entries()) d->setObjectForKey(value, key);
        return d;
    }
    AttributedString styled(const QString& s) const { return AttributedString(s, attributes()); }
    Ref<AttributedString> styledText(const QString& s) const {
        return makeRef<AttributedString>(s + kEOT, attributes());
    }
    // Appends plain text; answers where it starts.
    std::uint64_t add(const QString& s, std::initializer_list<Dictionary::Entry> overrides = {}) {
        // Read before the append, as the length afterwards is where the run ends.
        const std::uint64_t at = text.length();
        text.appendAttributedString(AttributedString(s, attributes(overrides)));
        return at;
    }
    // Appends an inline element's run; answers where it starts.
    std::uint64_t addInline(const TQInlineElement& element) {
        const std::uint64_t at = text.length();
        text.appendAttributedString(*element.modelString(*attributes()));
        return at;
    }
    std::uint64_t addAutotitle(const QString& title) {
        const Ref<const TQAutotitleFlow> flow = setup->autotitleFlowForSpec({0, 0});
        // The title is compiled with the flow's regular format over the common attributes; the
        // spec {0, 0} here must match the one given to the autotitle below.
        const Ref<AttributedString> t = TQAutotitle::compileAttributedTitleWithOptionalInitialString(
            title, flow->regularFormat().get(), *attributes());
        autotitle = TQAutotitle::autotitleWithFlowSpec({0, 0}, *t);
        const std::uint64_t at = text.length();
        Range range;
        text.appendAttributedString(*autotitle->modelStringWithPrefix(*attributes(), nullptr, 0, 0, true, &range));
        // The range comes back relative to the appended model string. Adding the old length turns
        // it into an offset in the whole text, which can lie past the start of the run.
        return at + range.location;
    }
    Ref<const TQHyperlink> hyperlink(const QString& display) const {
        return TQHyperlink::hyperlinkWithDisplayText(styled(display), QStringLiteral("https://example.org/"));
    }
    Ref<const TQExternalCitation> citation(const QString& shown) const {
        return makeRef<TQExternalCitation>(makeRef<AttributedString>(styled(shown)), nullptr, QString(),
                                           TQExternalCitation::Flags{}, 0);
    }
    Ref<TQTable> table(const std::vector<Ref<AttributedString>>& cellTexts) const {
        std::vector<Ref<const TQTableCell>> cells;
        // Cell i sits in column i of row 0, so the table is a single row: three texts give three
        // columns of 70, 210 in all, and one row of 20.
        for (std::size_t i = 0; i < cellTexts.size(); ++i)
            cells.push_back(TQTableCell::cellWithGridRect(TQGridRectMake(std::int64_t(i), 0, 1, 1), *cellTexts[i]));
        return makeRef<TQTable>(cells, TQTableGrid(std::vector<double>(cellTexts.size(), 70), {20}, 0, false), 0, 0,
                                TQTable::getUniqueIdentification());
    }
    // A cell text of plain text, an inline element's run and plain text.
    Ref<AttributedString> cellText(const QString& before, const TQInlineElement& element, const QString& after) const {
        // The element's run starts at the length of the first text, which is the offset to use for
        // it inside the cell.
        auto t = makeRef<AttributedString>(styled(before));
        t->appendAttributedString(*element.modelString(*attributes()));
        t->appendAttributedString(styled(after + kEOT));
        return t;
    }

    // Ends the text and lays it out.
    void flow(Size paper = {300, 400}) {
        // This grows the text on each call, so flow is meant to be called once per test, after the
        // last add. Later edits go through wrapper and then relayout.
        text.appendAttributedString(AttributedString(kEOT, attributes()));
        const auto container = makeRef<TQNoteStreamContainer>(TQNoteStreamList{footnotes}, TQFloat::floatWithNumber(80),
                                                              TQBool::yes(), TQBool::no(), nullptr, nullptr);
        const auto textModel = makeRef<TQTextModel>(text, container, setup, delegate.styleSet, nullptr, nullptr,
                                                    TQIndexList{}, nullptr, 0);
        model = TQEditableTextModel::withTextModel(*textModel);
        runner = std::make_unique<TQTextFlowRunner>(*model, paper, &undo);
        relayout();
    }
    // Flows again over the damage; the pages and providers start afresh.
    void relayout() {
        // The old provider still refers to the old pages until the next line replaces it, so
        // nothing may query it in between.
        pages = std::make_unique<PlannedPages>(runner->flowText());
        mainText = std::make_unique<MainTextProvider>(*pages);
    }
    // Needs flow first: the model is null before that.
    TQString& wrapper() { return model->textWrapper(); }

    EditDelegate delegate;
    // Declared after the delegate it points to. Members are destroyed in reverse order, so the
    // hook is gone before the delegate is. The undo manager below follows its owner for the same
    // reason.
    const ScopedHook<TQEditGlobalDelegate*> installed{TQEditGlobalDelegateManager::delegateHook(), &delegate};
    NoSnapshots owner;
    TQUndoManager undo{&owner, false};
    Ref<TQCharacterStyle> style;
    Ref<TQParagraphStyle> paragraph;
    Ref<TQAutotitleSetup> setup;
    Ref<TQNoteStream> footnotes;
    // The one added last, null until addAutotitle is called.
    Ref<const TQAutotitle> autotitle;
    // To be filled in before the runs are added: the entries are copied into each run's attributes
    // at the call, so a later change does not reach text already appended.
    Ref<Dictionary> pageAttributes = Dictionary::make();
    AttributedString text;
    Ref<TQEditableTextModel> model;
    std::unique_ptr<TQTextFlowRunner> runner;
    std::unique_ptr<PlannedPages> pages;
    // Declared after the pages it refers to, so that it is destroyed before them.
    std::unique_ptr<MainTextProvider> mainText;
};

}  // namespace kavrit::embedtest
