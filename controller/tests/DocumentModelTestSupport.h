/*
 * Turns text that a test adds into a document dictionary and loads it into a
 * TQKavritDocumentModel, with one object serving as its owner, plan listener and page container.
 * SetUp readies the styles, the test adds its text, and open() then makes the model, attaches the
 * document, loads, flows and clears the log, so that a test counts what it causes itself. The plan
 * of a flow comes back through pagePlansChanged, which rebuilds the providers that the container
 * calls answer from. savedAndRead and reopened take the document through a package on disk into a
 * second model. The model has to be released before the providers it was given, an order that
 * open() keeps.
 */
#pragma once
// The document model's tests: small documents of EmbeddedTextTestSupport loaded into a model
// whose owner, a recording stand-in for the document, logs flows, reports and undo bracketing.

#include "controller/TQInertPartEditors.h"
#include "controller/TQKavritDocumentModel.h"

#include "editing/tests/EmbeddedTextTestSupport.h"

#include "editing/TQNoteEditingImp.h"

#include "interchange/open/TQDocumentOpening.h"

#include "model/content/TQStory.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"
#include "model/strings/TQOperationProgressNotifier.h"
#include "model/styles/TQDocumentSetup.h"

#include "layout/TQNewPageModel.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQSmallEnums.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kavrit {
namespace modeltest {

// The document: logs flows, reports and undo bracketing; its pages are the last flow's plans.
class RecordingDocument final : public TQQuietDocumentModelOwner,
                                public TQPagePlanListener,
                                public TQRenderedPageContainer {
public:
    // Entries stand in the order of the calls. A test clears the log just before the step it wants
    // to count.
    QStringList log;
    std::vector<Ref<TQPlannedPage>> pages;
    // Null until the first plan is reported. mainText is built on *rendered and declared after it,
    // so it is destroyed first; the pairs in retired keep the same order.
    std::unique_ptr<embedtest::PlannedPages> rendered;
    std::unique_ptr<embedtest::MainTextProvider> mainText;
    std::vector<std::pair<std::unique_ptr<embedtest::PlannedPages>, std::unique_ptr<embedtest::MainTextProvider>>>
        retired;

    // Matches whole entries, so "change 1" does not count "change 12".
    int count(const QString& entry) const { return int(log.count(entry)); }
    // Builds the entry just as changeMadeForDocumentModel does, with the enum as its number; the
    // two formats have to change together or the counts fall to 0.
    int changes(TQDocumentModelChange change) const { return count(QStringLiteral("change %1").arg(change)); }

    void changeMadeForDocumentModel(TQDocumentModelChange change, TQKavritDocumentModel&) override {
        log << QStringLiteral("change %1").arg(change);
    }
    void didLoadDocumentDictionaryForDocumentModel(TQKavritDocumentModel&) override { log << QStringLiteral("loaded"); }
    void triggerLiveBibliographyRescanForDocumentModel(TQKavritDocumentModel&) override {
        log << QStringLiteral("rescan");
    }
    // Logged as a flow starts, so the counts are of flows begun. The notice at a flow's end is not
    // recorded.
    void documentModelWillFlowText(TQKavritDocumentModel&) override { log << QStringLiteral("flow"); }
    // ---- TQPagePlanListener
    std::vector<TQPagePlanChange> planChanges;
    void pagePlansChanged(const TQPlannedPages& plan, TQPagePlanChange change) override {
        planChanges.push_back(change);
        // Copies the Refs, so the page objects live on here and a test can compare them by
        // identity with those of a later plan.
        pages.assign(plan.begin(), plan.end());
        // The providers handed out stay alive, as a view's do: a part editor keeps the one it
        // was set up with until it stops.
        if (rendered) retired.emplace_back(std::move(rendered), std::move(mainText));
        // mainText needs the new *rendered, so this comes first. The move into retired left both
        // pointers null, so nothing handed out is destroyed by these assignments, and a moved
        // unique_ptr keeps the address of its object.
        rendered = std::make_unique<embedtest::PlannedPages>(plan);
        mainText = std::make_unique<embedtest::MainTextProvider>(*rendered);
    }
    Ref<TQRenderedPage> pageRenderingForPageIndexForDocumentModel(std::uint64_t index,
                                                                  TQKavritDocumentModel&) override {
        return getRenderedPageWithIndex(index);
    }
    TQRenderedPageContainer* renderedPageContainerForDocumentModel(TQKavritDocumentModel&) override { return this; }
    void selectionChangedForDocumentModel(TQKavritDocumentModel&) override { log << QStringLiteral("selection"); }
    void triggerNestingChangedForDocumentModel(TQKavritDocumentModel&) override { log << QStringLiteral("nesting"); }
    QString authorName = QStringLiteral("Ada");
    const TQAuthorColor* authorColor = nullptr;
    QString defaultAuthorNameForDocumentModel(TQKavritDocumentModel&) override { return authorName; }
    const TQAuthorColor* defaultAuthorColorForDocumentModel(TQKavritDocumentModel&) override { return authorColor; }
    void editSelectedBookmarkForDocumentModel(TQKavritDocumentModel&) override {
        log << QStringLiteral("edit bookmark");
    }
    const TQStrikeContainerProvider* containerProviderForDocumentTextRange(const TQDocumentTextRange&) override {
        // The range is not looked at: text in a header or a note gets the main text's provider
        // too. Null before the first plan.
        return mainText.get();
    }
    void documentModelWillArchiveFileWrapper(TQKavritDocumentModel&) override { log << QStringLiteral("archive"); }
    // The document's own spell checker; none by default.
    TQSpellChecker* spellChecker = nullptr;
    TQSpellChecker* spellCheckerForDocumentModel(TQKavritDocumentModel&) override { return spellChecker; }
    // The flows' progress notifier; none by default.
    TQOperationProgressNotifier* progress = nullptr;
    TQOperationProgressNotifier* textFlowProgressNotifierForDocumentModel(TQKavritDocumentModel&) override {
        return progress;
    }

    // ---- TQRenderedPageContainer over the last flow's plans; every location on the first page
    Ref<TQRenderedPage> getRenderedPageWithIndex(std::uint64_t index) override {
        return rendered ? rendered->getRenderedPageWithIndex(index) : nullptr;
    }
    std::uint64_t pageCount() const override { return pages.size(); }
    const TQStrikeContainer* strikeContainerForNoteOffsetInsideNote(const TQNote& note, std::uint64_t offset) override {
        return rendered->strikeContainerForNoteOffsetInsideNote(note, offset);
    }
    const TQStrikeContainer* strikeContainerForNoteOffsetOfWrappableInline(const TQNote& note,
                                                                           std::uint64_t offset) override {
        return rendered->strikeContainerForNoteOffsetOfWrappableInline(note, offset);
    }
    TQStrikeContainerProvider* containerProviderForDocumentPart(const TQDocumentPart& part) override {
        // A header, footer or note has no provider here, so callers get null for any part but the
        // main column.
        return part.isMainColumn() ? mainText.get() : nullptr;
    }
    void refresh() override {}
    std::uint64_t pageIndexAtDocumentLocation(const TQDocumentTextRange&) override { return 0; }
};

// The text, its attributes and the style set come from the base fixture; this class adds what a
// whole document needs. Tests change the fields first and call open() afterwards, because open()
// reads them once.
class DocumentModel : public embedtest::EmbeddedTextDocument {
public:
    void SetUp() override {
        EmbeddedTextDocument::SetUp();
        // A skip in the base SetUp leaves just that function, so it has to be asked for here
        // before the fixture's objects are used.
        if (IsSkipped()) return;
        delegate.styleSet->addStyle(style);
        delegate.styleSet->addStyle(paragraph);
        delegate.styleSet->addStyle(section);
        delegate.styleSet->addStyle(page);
        documentAttributes();
    }
    // Every run takes a section and a page style, as a document's text does.
    void documentAttributes() {
        // A test that puts a fresh dictionary in pageAttributes has to call documentAttributes()
        // again before it adds text, or its runs lack these three entries.
        pageAttributes->setObjectForKey(section, kSectionStyleKey);
        pageAttributes->setObjectForKey(ObjectRef(TQColumnOrder::leftToRight()), kColumnOrderKey);
        pageAttributes->setObjectForKey(page, kPageStyleKey);
    }
    void TearDown() override {
        // The model goes while the base fixture's objects, which its text was built from, are
        // still there.
        documentModel = nullptr;
        EmbeddedTextDocument::TearDown();
    }

    // The text so far as a document: loaded into a new model, which flows it.
    // encodedVersion 0: the present one.
    void open(std::uint64_t encodedVersion = 0) {
        // Closes the text, so whatever is added has to be added before. A test that opens several
        // documents first sets text back to an empty string, or the second would hold the first
        // one's text and end.
        text.appendAttributedString(AttributedString(embedtest::kEOT, attributes()));
        const auto container = makeRef<TQNoteStreamContainer>(TQNoteStreamList{footnotes}, TQFloat::floatWithNumber(80),
                                                              TQBool::yes(), TQBool::no(), nullptr, nullptr);
        const auto textModel = makeRef<TQTextModel>(text, container, setup, delegate.styleSet, nullptr, soup,
                                                    documentIndexes, story, encodedVersion);
        auto setupOfPages = makeRef<TQKavritDocumentSetup>();
        // Small paper, so that a few dozen short paragraphs fill several pages.
        setupOfPages->setPaperSize({300, 400});
        dictionary = makeRef<Dictionary>(std::initializer_list<Dictionary::Entry>{
            {kDocumentDictTextModelKey, textModel}, {kDocumentDictDocumentSetupKey, setupOfPages}});
        // Copied in last, so a saved setting under the key of the text model or of the setup would
        // replace that entry.
        for (const auto& [key, value] : savedSettings->entries()) dictionary->setObjectForKey(value, key);
        // A model opened before goes with the pages of its flows.
        documentModel = nullptr;
        // The providers go after the model that was given them, and mainText before the pages it
        // is built on.
        document.mainText.reset();
        document.rendered.reset();
        document.retired.clear();
        document.pages.clear();
        documentModel = makeRef<TQKavritDocumentModel>(AttributedString(embedtest::kEOT), TQInertPartEditorMakers());
        // Owner and listener are set before the load, so the notices of loading and of the first
        // flow reach the document.
        documentModel->setOwner(&document);
        documentModel->setPagePlanListener(&document);
        ASSERT_TRUE(documentModel->loadDocumentDictionary(*dictionary, nullptr));
        // Triggers are not disabled here, so the flow runs within this call and the document has
        // its pages before the caret is set.
        documentModel->textNeedsReflow();
        // The caret stands at offset 0, so a test that types without selecting types before the
        // first character.
        select(main(0));
        // Forgets the load, the first flow and the selection. planChanges is not cleared, so a
        // test that counts reports clears it itself.
        document.log.clear();
    }
    TQMultipartEditor& editor() { return documentModel->editor(); }
    TQString& mainString() { return documentModel->textWrapper(); }
    static Ref<const TQDocumentTextRange> at(Ref<const TQDocumentPart> part, TQTextLocation location,
                                             std::uint64_t length = 0) {
        // TQTextLocationRangeMake takes the length first and the location second.
        return TQDocumentTextRange::documentTextRangeWithDocumentPartRange(std::move(part),
                                                                           TQTextLocationRangeMake(length, location));
    }
    static Ref<const TQDocumentTextRange> main(std::uint64_t offset, std::uint64_t length = 0) {
        return at(TQDocumentPart::mainColumnPart(), TQTextLocationMakePlain(offset), length);
    }
    bool select(const Ref<const TQDocumentTextRange>& range) {
        return editor().selectDocumentTextRange(range.get(), kTQScrollNone);
    }
    // Stands for the idle moment between two events, at which the open undo group ends: edits
    // before and after a beat undo separately unless the group is kept open.
    void beat() { documentModel->undoManager().idleBeat(); }
    void addOddHooter(bool header, const QString& s) {
        // The header needs all three entries: shown, a height of 20 and a text. They go into the
        // attributes of text added later, so call this before add().
        pageAttributes->setObjectForKey(ObjectRef(TQBool::yes()),
                                        header ? kOddHeaderVisibleOverride : kOddFooterVisibleOverride);
        pageAttributes->setObjectForKey(TQFloat::floatWithNumber(20),
                                        header ? kOddHeaderHeightOverride : kOddFooterHeightOverride);
        pageAttributes->setObjectForKey(styledText(s), header ? kOddHeaderTextOverride : kOddFooterTextOverride);
    }
    static Ref<const TQDocumentPart> oddHeader() { return TQDocumentPart::documentPartWithHeaderAtPageIndex(0, 1, 0); }
    static Ref<const TQDocumentPart> oddFooter(std::uint64_t pageRangeStart = 0) {
        return TQDocumentPart::documentPartWithFooterAtPageIndex(0, 1, pageRangeStart);
    }
    // The package the model saves, read back.
    Ref<Dictionary> savedAndRead() {
        Error error;
        // A function that returns a value cannot use ASSERT, so failures are reported by EXPECT
        // and a missing package by null; callers assert on the result.
        const Ref<FileWrapper> package = documentModel->archivedFileWrapper(nullptr, &error);
        EXPECT_TRUE(package) << error.text().toStdString();
        if (!package) return nullptr;
        // The folder and the package in it are deleted on return; the dictionary is all that is
        // left of the saved file.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("saved.kavrit"));
        EXPECT_TRUE(package->writeToPath(path, true, &error)) << error.text().toStdString();
        TQOpenedDocument opened;
        EXPECT_TRUE(openKavritDocument(path, {}, &opened, &error)) << error.text().toStdString();
        const Ref<Dictionary> read = opened.dictionary;
        return read;
    }
    Ref<TQKavritDocumentModel> reopened(const Dictionary& read) {
        // The second model has neither owner nor listener, so its loading writes nothing into the
        // document's log and leaves its pages as they are.
        auto model = makeRef<TQKavritDocumentModel>(AttributedString(embedtest::kEOT), TQInertPartEditorMakers());
        EXPECT_TRUE(model->loadDocumentDictionary(read, nullptr));
        return model;
    }

    // While the fixture lives, new notes are made as TQNoteEditingImp, the class a test casts a
    // note to when it looks at its string model.
    const ScopedHook<TQNote::ConcreteSubclass> noteClass{TQNote::concreteSubclassHook(), &TQNoteEditingImp::make};
    // Declared before documentModel and so destroyed after it: the model holds a pointer to this
    // object as its owner.
    RecordingDocument document;
    // Kept after open() so that a test can add or replace entries and load it again.
    Ref<Dictionary> dictionary;
    // The opened document's records and indexes.
    Ref<TQSoup> soup;
    TQIndexList documentIndexes;
    // Entries the opened document's dictionary holds besides its text and setup.
    Ref<Dictionary> savedSettings = Dictionary::make();
    Ref<TQKavritDocumentModel> documentModel;
    // The note and the two offsets below are filled in by a test while it builds its text, so that
    // the functions in its table of cases can reach them.
    Ref<TQNote> note;
    std::uint64_t citationAt = 0;
    std::uint64_t textBoxAt = 0;
    // The text's story; none unless a test makes one.
    Ref<const TQStory> story;
    Ref<TQSectionStyle> section = TQSectionStyle::defaultSectionStyle();
    Ref<TQPageStyle> page = TQPageStyle::defaultPageStyle();
};

}  // namespace modeltest
}  // namespace kavrit
