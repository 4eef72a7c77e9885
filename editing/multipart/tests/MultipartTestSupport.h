/*
 * Sets up a multipart editor whose owner and default part editors note down what the editor asks
 * of them. start() flows the document, fills the recorder's pointers, makes it the model's
 * controller and then creates the editor, so replacement makers must be set before that call. A
 * reflow request passes through the recorder to the runner and stays pending until the test calls
 * the recorder's flow() or undoStep(). Each such relayout is followed by repoint(), which hands
 * the recorder the current pages and main text. The recorder and the default part editors share
 * one log, so a test can check the order of calls across them.
 */
#pragma once
// A multipart editor over a small laid-out document (the planned pages of the text flow), its
// owner a recording stand-in for the document model, and recording doubles for the table, cell,
// inline and floating element editors. The owner logs what a test looks at ("editorChanged",
// "selectionChanged", "flowRequested", "<part> start", "<part> stop", "alert: <message>"), takes the undo manager's
// snapshots into the multipart editor and brackets undo and redo with the triggers, flowing the
// text in between as the document model does.

#include "editing/multipart/TQMultipartEditor.h"
#include "editing/multipart/TQXRefNavigationMap.h"

#include "editing/tests/EmbeddedTextTestSupport.h"

#include "editing/TQNoteEditingImp.h"

#include "model/styles/TQDocumentStyleEnvironment.h"

#include "base/TQTriggersDisabled.h"

#include <QStringList>

namespace kavrit::multiparttest {

// Counts the changes of a string model.
class CountingClient final : public TQStringClient {
public:
    // The client registers its own address, so the string must outlive it: the destructor still
    // calls into the string to unregister.
    explicit CountingClient(TQString& s) : s_(s) { s_.registerClient(this); }
    ~CountingClient() override { s_.unregisterClient(this); }
    // A copy would never have been registered, yet its destructor would unregister; both copy
    // operations are therefore deleted.
    CountingClient(const CountingClient&) = delete;
    CountingClient& operator=(const CountingClient&) = delete;
    // One notification counts as one change, whatever the extent of the damage it reports.
    void tqStringClientStringChangedDemage(TQString&, TQTextModelDemage) override { ++changes; }
    int changes = 0;

private:
    TQString& s_;
};

// Counts the system beeps while it lives.
class BeepCounter {
public:
    // The hook member is initialised before this body runs, so beeps are already being redirected
    // when the count goes back to zero. The count is shared by all instances: making a second
    // counter while one lives also resets the first.
    BeepCounter() { beeps() = 0; }
    int count() const { return beeps(); }

private:
    // The hook takes the address of a static function, which has no instance to count in, hence
    // the static number. Keeping it inside a function lets the header define it without a source
    // file.
    static int& beeps() {
        static int n = 0;
        return n;
    }
    static void beep() { ++beeps(); }
    ScopedHook<TQSystemBeepFunction> hook_{TQSystemBeepHook(), &BeepCounter::beep};
};

// A part editor that records its calls into the shared log.
template <class Protocol>
class RecordingPartEditor : public Protocol {
public:
    // The log is held by reference and must outlive the editor. The name becomes the prefix of
    // each entry, as in "cell start".
    RecordingPartEditor(QStringList& log, QString name) : log_(log), name_(std::move(name)) {}

    // Disabling nests: two calls give level 2, and two enables bring it back to 0.
    void disableEditorTriggers() override { ++level; }
    void enableEditorTriggers() override {
        // An enable without a matching disable takes the level from 0 to -1 and leaves an entry
        // such as "cell below 0". The level is not put back, so a further unmatched enable gives
        // -2 and a second entry.
        if (--level < 0) log_ << name_ + QStringLiteral(" below 0");
    }
    void renderingWillBegin() override {}
    void renderingFinished() override {}
    bool isFocused() const override { return focused; }
    void setIsFocused(bool f) override { focused = f; }
    void startWorking() override { log_ << name_ + QStringLiteral(" start"); }
    void stopWorking() override { log_ << name_ + QStringLiteral(" stop"); }
    void triggerStatusAdjust() override {}
    void pickNullStyleFromCaret() override {}
    void scrollToShowSelection(std::int32_t) override {}
    // The selection as "location,length".
    Ref<Dictionary> snapshotDictionary() const override {
        // A selection of location 3 and length 2 is stored as "3,2"; setSnapshotDictionary splits
        // the same text at the comma, so the two must change together.
        auto d = Dictionary::make();
        d->setObjectForKey(String::with(QStringLiteral("%1,%2").arg(selection.location).arg(selection.length)),
                           QStringLiteral("selection"));
        return d;
    }
    void setSnapshotDictionary(const Dictionary* snapshot) override {
        const auto* s = snapshot ? snapshot->valueForKey<String>(QStringLiteral("selection")) : nullptr;
        // A null snapshot, or one without a "selection" entry, leaves the current selection as it
        // is.
        if (!s) return;
        const QStringList parts = s->string().split(QLatin1Char(','));
        // Assigns the field directly instead of going through setSelectedRange, so restoring a
        // snapshot does not touch levelAtSelection. Both numbers must be present, as
        // snapshotDictionary writes them.
        selection = {parts[0].toULongLong(), parts[1].toULongLong()};
    }
    Range selectedRange() const override { return selection; }
    void setSelectedRange(Range range) override {
        selection = range;
        // Keeps the nesting depth at this moment, since level itself may be back at 0 by the time
        // the test looks. A value above 0 shows that the range was set while triggers were
        // disabled.
        levelAtSelection = level;
    }
    void drawBackgroundForObject(const Object&, TQGraphicsContext*, std::uint32_t) override {}
    void drawForegroundForObject(const Object&, TQGraphicsContext*, std::uint32_t) override {}
    void addViewFeatureZonesForObject(TQViewFeatureZoneList&, const Object&, Point) override {}
    void setAttributeEditor(Ref<TQAttributesEditor> editor, const QString& key) override {
        // Setting a key again replaces the editor held for it, so a pointer got earlier from
        // attributesEditorForKey should not be kept across this call.
        editors_[key] = std::move(editor);
    }
    TQAttributesEditor* attributesEditorForKey(const QString& key) const override {
        const auto found = editors_.find(key);
        // An unknown key gives null and adds no entry to the map.
        return found == editors_.end() ? nullptr : found->second.get();
    }

    std::int64_t level = 0;
    // The trigger level when the range was last selected.
    std::int64_t levelAtSelection = 0;
    Range selection{0, 0};
    bool focused = false;

protected:
    QStringList& log_;
    QString name_;
    std::map<QString, Ref<TQAttributesEditor>> editors_;
};

// Remembers the arguments of the latest calls as plain pointers, which it neither owns nor
// follows; they are there for a test to compare with the objects it expects.
class RecordingCellEditor final : public RecordingPartEditor<TQTableCellPartEditor> {
public:
    using RecordingPartEditor::RecordingPartEditor;
    void setStringModelProvider(TQStringModelProvider* p, const TQTextEditorStringOptions&) override { provider = p; }
    void setTableOwnerCellStringModel(TQTableEditorOwner* o, TQTableCellModel* c, bool autotitles) override {
        tableOwner = o;
        cell = c;
        allowAutotitles = autotitles;
    }
    void adaptToNewString() override {}
    // Follows the recorded selection: {3, 0} is a caret and cannot be cut, {3, 2} can.
    bool canCut() const override { return selection.length > 0; }

    TQStringModelProvider* provider = nullptr;
    TQTableEditorOwner* tableOwner = nullptr;
    TQTableCellModel* cell = nullptr;
    bool allowAutotitles = false;
};

// Keeps the table model it is given and drops the strike container provider. It has no attribute
// editors for the cells, so a test that needs them must supply its own editor through
// tableEditorMaker.
class RecordingTableEditor final : public RecordingPartEditor<TQTablePartEditor> {
public:
    using RecordingPartEditor::RecordingPartEditor;
    void setModelPartContainerProvider(TQTableEditorModel* m, const TQStrikeContainerProvider*) override { model = m; }
    TQAttributesEditor* cellsCharacterEditor() const override { return nullptr; }
    TQAttributesEditor* cellsParagraphEditor() const override { return nullptr; }
    TQTableEditorModel* model = nullptr;
};

class RecordingFloatingEditor final : public RecordingPartEditor<TQFloatingElementPartEditor> {
public:
    using RecordingPartEditor::RecordingPartEditor;
    // The start and the ID are stored as one pair and read back unchanged by the two getters
    // below.
    void setPageRangeStartFloatingElementID(std::uint64_t start, const QString& id) override {
        start_ = start;
        id_ = id;
    }
    std::uint64_t pageRangeStart() const override { return start_; }
    QString floatingElementID() const override { return id_; }

private:
    // Stays at kNotFound until a floating element is set, so a test can tell an unused editor from
    // one whose page range starts at 0.
    std::uint64_t start_ = kNotFound;
    QString id_;
};

class RecordingInlineEditor final : public RecordingPartEditor<TQInlineElementPartEditor> {
public:
    // Whether the editor is wrappable is fixed here for its whole life; a change of kind needs
    // another editor.
    RecordingInlineEditor(QStringList& log, QString name, bool wrappable)
        : RecordingPartEditor(log, std::move(name)), wrappable_(wrappable) {}
    bool isWrappable() const override { return wrappable_; }
    void setTextLocationStringModelContainerProvider(TQTextLocation l, TQInlineElementEditorModel* m,
                                                     const TQStrikeContainerProvider*) override {
        location = l;
        model = m;
    }
    // Starts as a location at kNotFound, which keeps "never set" apart from a real location at
    // offset 0.
    TQTextLocation location = TQTextLocationMakePlain(kNotFound);
    TQInlineElementEditorModel* model = nullptr;

private:
    bool wrappable_;
};

// The owner: the document model's stand-in.
class RecordingOwner final : public TQMultipartEditorOwner,
                             public TQTrackChangesInfoProvider,
                             public TQUndoManagerOwner,
                             public TQTextModelController,
                             public TQRenderedPageContainer {
public:
    // Also written by the part editors made in start(), which hold a reference to it, so this
    // owner has to outlive them.
    QStringList log;
    // This pointer and the ones below it are borrowed from the fixture and are null until start()
    // fills them in.
    TQEditableTextModel* model = nullptr;
    TQTextFlowRunner* runner = nullptr;
    // Replaced after each relayout by repoint(), together with mainText; a copy taken before a
    // flow may point at pages that are gone.
    embedtest::PlannedPages* pages = nullptr;
    const TQStrikeContainerProvider* mainText = nullptr;
    TQUndoManager* undo = nullptr;
    TQMultipartEditor* editor = nullptr;
    TQAutotitleSetup* setup = nullptr;
    TQStyleEnvironment* styles = nullptr;
    Ref<const TQChangeAuthor> author;
    int flowsRequested = 0;

    // Undo and redo as the document model runs them: triggers disabled, the text flowed before
    // they are enabled again.
    void undoStep(bool redo = false) {
        // The guard lives to the end of the function, so flow() has to be called in here. Left to
        // the caller, it would run after the triggers are enabled again.
        const TQTriggersDisabled triggers(*editor);
        redo ? undo->redo() : undo->undo();
        flow();
    }
    // Runs the pending flow; the pages start afresh.
    void flow() {
        // Returns before logging when there is no runner or nothing is pending, so a "flow" entry
        // means that a layout was really run.
        if (!runner || !runner->flowPending()) return;
        log << QStringLiteral("flow");
        relayout();
    }
    // Assigned in start(). flow() calls it without a check, and calling an empty std::function
    // throws.
    std::function<void()> relayout;

    // ---- TQMultipartEditorOwner
    TQDocumentEditor* documentEditorForMultipartEditor(TQMultipartEditor&) override { return nullptr; }
    TQUndoManager* undoManagerForMultipartEditor(TQMultipartEditor&) override { return undo; }
    TQAutotitleSetup* autotitleSetupForMultipartEditor(TQMultipartEditor&) override { return setup; }
    void willPerformEditForMultipartEditor(TQMultipartEditor&) override {}
    const TQXRefMap* xrefMapForMultipartEditor(TQMultipartEditor&) override { return nullptr; }
    // The same page kind that addOddHeader and oddHeader() use, so the selected page type agrees
    // with the header a test adds.
    std::int32_t selectedPageTypeForMultipartEditor(TQMultipartEditor&) override { return 1; }
    Size paperSizeForMultipartEditor(TQMultipartEditor&) override { return paper; }
    // Read again at each call of paperSizeForMultipartEditor, so a test may change it after
    // start().
    Size paper{595, 842};
    void adjustToStatusForMultipartEditor(TQMultipartEditor&) override {}
    TQStyleEnvironment* styleEnvironmentForMultipartEditor(TQMultipartEditor&) override { return styles; }
    TQNoteStreamContainer* noteStreamContainerForMultipartEditor(TQMultipartEditor&) override { return nullptr; }
    TQTextVariableProvider* textVariableProviderForMultipartEditor(TQMultipartEditor&) override { return nullptr; }
    // The recorder is its own provider: the editor comes back to changeAuthor(), which hands out
    // the author field the test has set.
    TQTrackChangesInfoProvider* trackChangesInfoProviderForMultipartEditor(TQMultipartEditor&) override { return this; }
    void editorChangedForMultipartEditor(TQMultipartEditor&) override { log << QStringLiteral("editorChanged"); }
    // Also answered by the recorder itself, which passes page requests on to the planned pages.
    // Because pages is looked up at each call, the editor sees the new ones after a relayout.
    TQRenderedPageContainer* renderedPageContainerForMultipartEditor(TQMultipartEditor&) override { return this; }
    TQEditableTextModel* textModelForMultipartEditor(TQMultipartEditor&) override { return model; }
    bool shouldFocusEditorAfterSwitchForMultipartEditor(TQMultipartEditor&) override { return true; }
    Range getPageTextRangeForFloatingElementDocumentPartForMultipartEditor(const TQDocumentPart&,
                                                                           TQMultipartEditor&) override {
        return {0, 0};
    }
    Ref<TQRenderedPage> pageRenderingForFloatingElementIDPageRangeStartForMultipartEditor(const QString&, std::uint64_t,
                                                                                          TQMultipartEditor&) override {
        return nullptr;
    }
    Ref<TQRenderedPage> pageRenderingForPageIndexForMultipartEditor(std::uint64_t index, TQMultipartEditor&) override {
        return getRenderedPageWithIndex(index);
    }
    void insertImageForMultipartEditor(TQMultipartEditor&) override {}
    bool verifyHooterExistsForDocumentPartForMultipartEditor(const TQDocumentPart&, TQMultipartEditor&) override {
        return true;
    }
    void showFirstPageOfTypeForMultipartEditor(std::int32_t, TQMultipartEditor&) override {}
    bool editingEnabledForMultipartEditor(TQMultipartEditor&) override { return true; }
    ObjectRef editReferenceForMultipartEditor(const TQReference& reference, TQMultipartEditor&) override {
        // With no function set, the answer is null, the same as from an editor in which no
        // reference was chosen.
        return editReference ? editReference(reference) : nullptr;
    }
    ObjectRef editCitationForMultipartEditor(const TQExternalCitation&, TQMultipartEditor&) override { return nullptr; }
    ObjectRef editHyperlinkForMultipartEditor(const TQHyperlink&, TQMultipartEditor&) override { return nullptr; }
    void noteInsertedCitationForMultipartEditor(const TQExternalCitation&, TQMultipartEditor&) override {}
    void showLockedStyleSetAlertForMultipartEditor(TQMultipartEditor&) override {}
    bool editStyleInStyleSetForMultipartEditor(TQStyle&, TQStyleSet&, TQMultipartEditor&) override { return false; }
    TQAnnotationBubbleContainer* bubbleContainerForMultipartEditor(TQMultipartEditor&) override { return nullptr; }
    void refreshAnnotationsForMultipartEditor(TQMultipartEditor&) override {}
    TQSpellChecker* spellCheckerForMultipartEditor(TQMultipartEditor&) override { return nullptr; }
    void selectionChangedForMultipartEditor(TQMultipartEditor&) override { log << QStringLiteral("selectionChanged"); }
    void selectionDidChangeForMultipartEditor(TQMultipartEditor&) override {}
    void lookupSelectedWordInDictionaryForMultipartEditor(TQMultipartEditor&) override {}
    // Null for whatever range is asked for; the main text's provider is reached through
    // containerProviderForDocumentPart instead.
    const TQStrikeContainerProvider* containerProviderForDocumentTextRange(const TQDocumentTextRange&) override {
        return nullptr;
    }
    void editGraphicElementAtLocationForMultipartEditor(const TQDocumentTextRange&, TQMultipartEditor&) override {}
    std::uint64_t pageCountForMultipartEditor(TQMultipartEditor&) override { return pageCount(); }
    Size limitingSizeForInlineObjectForMultipartEditor(TQMultipartEditor&) override { return {}; }
    void editSelectedBookmarkForMultipartEditor(TQMultipartEditor&) override { log << QStringLiteral("edit bookmark"); }
    void editSelectedAutotitleForMultipartEditor(TQMultipartEditor&) override {}
    void editSelectedStoryPointForMultipartEditor(TQMultipartEditor&) override {}
    bool expandStoryPointsInlineForMultipartEditor(TQMultipartEditor&) override { return false; }
    const TQXRefNavigationMap* xrefNavigationMapForMultipartEditor(TQMultipartEditor&) override { return xrefMap; }
    void showWarningAlertForMultipartEditor(const QString& message, const QString&, const QString&,
                                            TQMultipartEditor&) override {
        // Of the three strings, the first one goes into the log; the other two are dropped.
        log << QStringLiteral("alert: ") + message;
    }
    const TQXRefNavigationMap* xrefMap = nullptr;
    // The owner's reference editor: the edited reference, or null for none.
    std::function<ObjectRef(const TQReference&)> editReference;

    // ---- TQTrackChangesInfoProvider
    Ref<const TQChangeAuthor> changeAuthor() const override { return author; }
    const TQTrackChangesDisplayMode* trackChangesDisplayMode() const override { return nullptr; }

    // ---- TQUndoManagerOwner
    void snapshotEditingState(UndoManager* undoManager) override {
        // The editor pointer is assigned last in start(), while the undo manager is already in use
        // by the model. A snapshot asked for in between is skipped.
        if (editor) editor->takeSnapshot(undoManager);
    }

    // ---- TQTextModelController
    void noteStreamContainerChanged() override {}
    void numberingSchemeChanged() override {}
    void textNeedsReflow() override {
        // Each request is counted, including those that arrive while a flow is already pending, so
        // this can exceed the number of "flow" entries in the log.
        ++flowsRequested;
        // Needs the runner without checking for it. start() meets this by setting the runner
        // before it makes the recorder the model's controller.
        runner->textNeedsReflow();
    }
    void styleSetChanged() override {}
    void documentIndexesChanged() override {}

    // ---- TQRenderedPageContainer: the planned pages, with the main text's provider
    Ref<TQRenderedPage> getRenderedPageWithIndex(std::uint64_t index) override {
        return pages->getRenderedPageWithIndex(index);
    }
    std::uint64_t pageCount() const override { return pages->pageCount(); }
    const TQStrikeContainer* strikeContainerForNoteOffsetInsideNote(const TQNote& note, std::uint64_t offset) override {
        return pages->strikeContainerForNoteOffsetInsideNote(note, offset);
    }
    const TQStrikeContainer* strikeContainerForNoteOffsetOfWrappableInline(const TQNote& note,
                                                                           std::uint64_t offset) override {
        return pages->strikeContainerForNoteOffsetOfWrappableInline(note, offset);
    }
    TQStrikeContainerProvider* containerProviderForDocumentPart(const TQDocumentPart& part) override {
        // Parts other than the main column, such as a header, get null. The cast is needed because
        // the field points to a const provider while the interface returns a mutable one.
        return part.isMainColumn() ? const_cast<TQStrikeContainerProvider*>(mainText) : nullptr;
    }
    void refresh() override {}
    std::uint64_t pageIndexAtDocumentLocation(const TQDocumentTextRange& location) override {
        return pages->pageIndexAtDocumentLocation(location);
    }
};

// A document laid out, then a multipart editor over it with the recording owner.
class MultipartDocument : public embedtest::EmbeddedTextDocument {
protected:
    void TearDown() override {
        // The editor goes first, while the document and layout it works on still exist; the base
        // class then takes those down.
        multipart.reset();
        EmbeddedTextDocument::TearDown();
    }

    // Flows the document and makes the multipart editor.
    void start() {
        // The inherited flow(), not the recorder's. It comes before the pointers below are taken,
        // so that they refer to the laid-out document.
        flow();
        recorder.model = model.get();
        recorder.runner = runner.get();
        recorder.undo = &edits;
        // Inside the lambda, relayout() is the inherited method, not this std::function, so it
        // does not call itself. Without repoint() the recorder would go on answering from the
        // previous pages.
        recorder.relayout = [this] {
            relayout();
            repoint();
        };
        recorder.setup = setup.get();
        recorder.styles = &styles;
        // From here on, model changes can reach the recorder, which is why its runner and undo
        // manager are set above.
        model->setControllerUndoManager(&recorder, &edits);
        // The editor's constructor receives the recorder as its owner, so pages and main text are
        // in place before it is made.
        repoint();
        const TQPartEditorMakers makers{
            .tableCellEditor =
                [this](TQMultipartEditor& owner) {
                    // The replacement is looked up when the editor asks for a cell editor, and
                    // returning here skips the assignment to cell.
                    if (cellEditorMaker) return cellEditorMaker(owner);
                    auto e = std::make_unique<RecordingCellEditor>(recorder.log, QStringLiteral("cell"));
                    // Taken before ownership moves to the caller. It refers to the cell editor
                    // made last and is valid for as long as the multipart editor keeps that one.
                    cell = e.get();
                    // The conversion to the protocol's pointer type is spelled out because a
                    // lambda with a deduced return type needs the same type in both of its
                    // returns.
                    return std::unique_ptr<TQTableCellPartEditor>(std::move(e));
                },
            .tableEditor =
                [this](TQMultipartEditor& owner) {
                    if (tableEditorMaker) return tableEditorMaker(owner);
                    auto e = std::make_unique<RecordingTableEditor>(recorder.log, QStringLiteral("table"));
                    tableEditor = e.get();
                    return std::unique_ptr<TQTablePartEditor>(std::move(e));
                },
            .floatingElementEditor =
                [this](TQMultipartEditor&) {
                    return std::unique_ptr<TQFloatingElementPartEditor>(
                        std::make_unique<RecordingFloatingEditor>(recorder.log, QStringLiteral("floating")));
                },
            .inlineEditor =
                [this](TQMultipartEditor&, bool wrappable) {
                    // The two kinds log under different names, so "wrappable start" and "inline
                    // start" can be told apart.
                    return std::unique_ptr<TQInlineElementPartEditor>(std::make_unique<RecordingInlineEditor>(
                        recorder.log, wrappable ? QStringLiteral("wrappable") : QStringLiteral("inline"), wrappable));
                },
        };
        multipart = makeRef<TQMultipartEditor>(&recorder, makers);
        recorder.editor = multipart.get();
    }
    void repoint() {
        recorder.pages = pages.get();
        recorder.mainText = mainText.get();
    }
    // A caret or range in a part.
    static Ref<const TQDocumentTextRange> at(Ref<const TQDocumentPart> part, TQTextLocation location,
                                             std::uint64_t length = 0) {
        // The range maker takes the length first: main(5, 3) arrives here as location 5 and length
        // 3 and becomes a range of three from offset 5. With the default length of 0 it is a
        // caret.
        return TQDocumentTextRange::documentTextRangeWithDocumentPartRange(std::move(part),
                                                                           TQTextLocationRangeMake(length, location));
    }
    static Ref<const TQDocumentTextRange> main(std::uint64_t offset, std::uint64_t length = 0) {
        return at(TQDocumentPart::mainColumnPart(), TQTextLocationMakePlain(offset), length);
    }
    bool select(const Ref<const TQDocumentTextRange>& range) {
        return multipart->selectDocumentTextRange(range.get(), 0);
    }
    // Ends the undo group as the run loop's beat between two events does.
    void beat() { edits.idleBeat(); }
    // A header shown on odd pages (page kind 1).
    void addOddHeader(const QString& text) {
        // Visibility, height and text are separate entries under fixed keys, so a second call
        // replaces the first header instead of adding another.
        pageAttributes->setObjectForKey(ObjectRef(TQBool::yes()), kOddHeaderVisibleOverride);
        pageAttributes->setObjectForKey(TQFloat::floatWithNumber(30), kOddHeaderHeightOverride);
        pageAttributes->setObjectForKey(styledText(text), kOddHeaderTextOverride);
    }
    static Ref<const TQDocumentPart> oddHeader() { return TQDocumentPart::documentPartWithHeaderAtPageIndex(0, 1, 0); }

    // Installed for the lifetime of the fixture, so that notes created through this hook are of
    // the editing class.
    const ScopedHook<TQNote::ConcreteSubclass> noteClass{TQNote::concreteSubclassHook(), &TQNoteEditingImp::make};
    TQDocumentStyleEnvironment styles{delegate.styleSet};
    // Declared before edits and multipart, which both hold its address; members are destroyed in
    // reverse order, so it outlives them.
    RecordingOwner recorder;
    TQUndoManager edits{&recorder, false};
    RecordingCellEditor* cell = nullptr;
    RecordingTableEditor* tableEditor = nullptr;
    // Set before start(): makes the table editor in place of the recording one.
    std::function<std::unique_ptr<TQTablePartEditor>(TQMultipartEditor&)> tableEditorMaker;
    // Set before start(): makes the cell editor in place of the recording one (cell stays null).
    std::function<std::unique_ptr<TQTableCellPartEditor>(TQMultipartEditor&)> cellEditorMaker;
    Ref<TQMultipartEditor> multipart;
};

}  // namespace kavrit::multiparttest
