/*
 * Builds a real view and a real document model and joins them through one RecordingDocument, the
 * owner of both. What the model asks of its owner is mostly answered from the view, while the
 * view's requests are logged in plain lists or passed on to the model, so that a test can compare
 * strings and counts. A test first adds text, then calls open(), and only then uses the view, the
 * editors or the coordinate helpers. close() takes the pieces apart in a fixed order and also runs
 * before the base class's teardown. The two clocks are shared with the view, so the test decides
 * when time passes.
 */
#pragma once
// A document view in a scroll area over a small document (editing/tests/EmbeddedTextTestSupport.h)
// loaded into a document model whose owner is a recording stand-in for the document: it hands the
// page plans to the view, answers the view's owner protocol and counts flows. Keys go through a
// clock the test advances and fires; presses through the mouse loop's manual clock.

#include "app/views/TQTextDocumentView.h"

#include "app/services/tests/ManualMouseClock.h"

#include "app/testing/TestPointer.h"
#include "app/testing/TestWindows.h"

#include "controller/TQDocumentTrackChanges.h"
#include "controller/TQInertPartEditors.h"
#include "controller/TQKavritDocumentModel.h"

#include "editing/TQNoteEditingImp.h"
#include "editing/multipart/TQMultipartEditor.h"
#include "editing/tests/EmbeddedTextTestSupport.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQSmallEnums.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>

#include <deque>
#include <functional>

namespace kavrit::viewtest {

// Key time that moves only when the test says; the batch timer fires when its time is passed.
class ManualKeyClock final : public TQKeyBatchClock {
public:
    double now() const override { return now_; }
    // Holds one timer at a time: a new start replaces both the due time and the callback of a
    // pending one.
    void startTimer(double delay, std::function<void()> fire) override {
        due_ = now_ + delay;
        fire_ = std::move(fire);
    }
    void stopTimer() override { fire_ = nullptr; }
    bool pending() const { return fire_ != nullptr; }
    void advance(double seconds) {
        now_ += seconds;
        // Started with a delay of 0.5 at time 100, the timer is due at 100.5: advance(0.3) does
        // nothing and a further advance(0.2) fires it. The small tolerance absorbs rounding in
        // such sums. The callback is taken out before it is called, so it may start a new timer,
        // which then waits for a later advance.
        if (fire_ && now_ + 1e-12 >= due_) std::exchange(fire_, nullptr)();
    }

private:
    double now_ = 100;
    double due_ = 0;
    std::function<void()> fire_;
};

// An overlay that records what the page view tells it.
class RecordingOverlay final : public TQHooterEditingOverlay {
public:
    // Keeps a reference, so the list must outlive the overlay. It is the document's overlayLog.
    explicit RecordingOverlay(QStringList& log) : log_(log) {}
    void setIsHeaderHooterRectScale(bool isHeader, const Rect& rect, double scale) override {
        // A header rectangle at 10, 20 of 280 by 30 with scale 1.5 is logged as "header 10 20 280
        // 30 x1.5".
        log_ << QStringLiteral("%1 %2 %3 %4 %5 x%6")
                    .arg(isHeader ? QStringLiteral("header") : QStringLiteral("footer"))
                    .arg(rect.minX())
                    .arg(rect.minY())
                    .arg(rect.width())
                    .arg(rect.height())
                    .arg(scale);
    }
    void drawInContext(TQGraphicsContext&) override { log_ << QStringLiteral("draw"); }
    bool hitTest(Point) const override { return false; }
    void trackMouse(const TQMouseEvent&) override {}

private:
    QStringList& log_;
};

// The document: the model's owner and the view's.
class RecordingDocument final : public TQQuietDocumentModelOwner, public TQDocumentViewOwner {
public:
    // Neither pointer is owned. open() sets both before it makes this object an owner, since
    // several answers below dereference them without a check.
    TQTextDocumentView* view = nullptr;
    TQKavritDocumentModel* model = nullptr;
    int flows = 0;
    int scrolls = 0;
    QStringList inlineClicks;
    QStringList selectedAnnotations;
    std::vector<unsigned> functionKeys;
    std::vector<Ref<const TQAnnotationLocation>> annotations;
    QStringList overlayLog;
    int overlaysMade = 0;
    // Not owned, and null unless a test sets it.
    TQSpellChecker* spellChecker = nullptr;
    // The document's own contextual items, and how often they were asked for.
    std::vector<Ref<TQContextualActionItem>> contextualItems;
    int contextualItemsAsked = 0;

    std::unique_ptr<TQHooterEditingOverlay> makeHooterEditingOverlay(TQPageView&) override {
        ++overlaysMade;
        return std::make_unique<RecordingOverlay>(overlayLog);
    }

    // ---- TQKavritDocumentModelOwner
    void documentModelWillFlowText(TQKavritDocumentModel&) override { ++flows; }
    // A changed selection is passed to the view at once, so that its marked text is checked
    // against the new selection.
    void selectionChangedForDocumentModel(TQKavritDocumentModel&) override { view->validateMarkedText(); }
    Ref<TQRenderedPage> pageRenderingForPageIndexForDocumentModel(std::uint64_t index,
                                                                  TQKavritDocumentModel&) override {
        return view->getRenderedPageWithIndex(index);
    }
    TQRenderedPageContainer* renderedPageContainerForDocumentModel(TQKavritDocumentModel&) override { return view; }
    TQSpellChecker* spellCheckerForDocumentModel(TQKavritDocumentModel&) override { return spellChecker; }
    const TQStrikeContainerProvider* containerProviderForDocumentTextRange(const TQDocumentTextRange& range) override {
        return view->containerProviderForDocumentTextRange(range);
    }

    // ---- TQDocumentViewOwner
    TQTrackingRuler* ruler = nullptr;
    TQKavritDocumentModel& documentModel() override { return *model; }
    void functionKey(unsigned number) override { functionKeys.push_back(number); }
    void documentViewScrolled(TQTextDocumentView&) override { ++scrolls; }
    TQTrackingRuler* trackingRulerForDocumentView() override { return ruler; }
    void addItemsForContextualActions(std::vector<Ref<TQContextualActionItem>>& items) override {
        ++contextualItemsAsked;
        // Appended behind what the caller has already gathered, so the order seen in a menu shows
        // who added what.
        items.insert(items.end(), contextualItems.begin(), contextualItems.end());
    }
    void handleInlineClick(const TQDocumentTextRange& range, int clickCount, std::uint32_t) override {
        // A double click on a range of length 1 at offset 7, with an inline type numbered 2, is
        // logged as "2 7+1 x2".
        inlineClicks << QStringLiteral("%1 %2+%3 x%4")
                            .arg(int(range.inlineType()))
                            .arg(range.rootOffset())
                            .arg(range.length())
                            .arg(clickCount);
    }
    // On: the model's tracked changes come before the annotations above, and its revision marks
    // are the page views', as the document answers them.
    bool trackedChanges = false;
    std::vector<Ref<const TQAnnotationLocation>>
    collectAnnotationLocationsForDocumentTextRange(const TQDocumentTextRange& range) override {
        std::vector<Ref<const TQAnnotationLocation>> locations;
        // The assignment replaces the empty list, so the tracked changes come first and the fixed
        // annotations are appended. The latter are given for the main column alone; a range
        // without a part gets none of them.
        if (trackedChanges) locations = model->trackChanges().collectAnnotationLocationsForDocumentTextRange(range);
        if (range.documentPart() && range.documentPart()->isMainColumn())
            locations.insert(locations.end(), annotations.begin(), annotations.end());
        return locations;
    }
    class ModelRevisionMarks final : public TQRevisionMarksInfoProvider {
    public:
        // Stores just the reference. The model is looked up at the time of a request, so the
        // provider can be built together with the document, before there is a model.
        explicit ModelRevisionMarks(RecordingDocument& document) : document_(document) {}
        TQRevisionMarkRanges revisionMarksRangesForDocumentTextRange(const TQDocumentTextRange& range) const override {
            return document_.model->trackChanges().revisionMarksRangesForDocumentTextRange(range);
        }

    private:
        RecordingDocument& document_;
    };
    ModelRevisionMarks revisionMarks{*this};
    const TQRevisionMarksInfoProvider* revisionMarksInfoProvider() override {
        // Null while the switch is off, so that a test which does not turn it on has no revision
        // marks provider at all.
        return trackedChanges ? &revisionMarks : nullptr;
    }
    void selectAnnotationLocation(const TQAnnotationLocation& location) override {
        selectedAnnotations << location.documentTextRange()->description();
    }
    TQOverridingAnnotation overriding;
    TQOverridingAnnotation getOverridingAnnotation() override { return overriding; }
    // What the table trackers handed the document, passed on to the model.
    QStringList tableEdits;
    void setTableColumnsLeadingSpaceTableRangeDocumentPart(const std::vector<double>& widths, double leadingSpace,
                                                           Range tableRange, const TQDocumentPart& part) override {
        // Logged before the base class does the work, so the request is on record whatever becomes
        // of it. Three widths for a table at offset 12 give "3 columns at 12".
        tableEdits << QStringLiteral("%1 columns at %2").arg(widths.size()).arg(tableRange.location);
        TQDocumentViewOwner::setTableColumnsLeadingSpaceTableRangeDocumentPart(widths, leadingSpace, tableRange, part);
    }
    void setTableRowHeightIndexTableRangeDocumentPart(double height, std::uint64_t index, Range tableRange,
                                                      const TQDocumentPart& part) override {
        tableEdits << QStringLiteral("row %1 at %2").arg(index).arg(tableRange.location);
        TQDocumentViewOwner::setTableRowHeightIndexTableRangeDocumentPart(height, index, tableRange, part);
    }
    // The ghost-inline picker: the rows it is given, and the marks and points edited from it.
    std::vector<TQGhostInlinePickerItem> pickerItems;
    QStringList pickerRequests;
    QStringList edited;
    std::vector<TQGhostInlinePickerItem>
    ghostInlinePickerItemsForDocumentRange(const TQDocumentTextRange& range) override {
        // Records which range was asked about. The answer is the prepared list, whatever the
        // range.
        pickerRequests << range.description();
        return pickerItems;
    }
    void editIndexMarkAtLocation(const TQDocumentTextRange& range) override {
        edited << QStringLiteral("index mark %1").arg(range.rootOffset());
    }
    void editStoryPointAtLocation(const TQDocumentTextRange& range) override {
        edited << QStringLiteral("story point %1").arg(range.rootOffset());
    }
    // "inline ROOT-OFFSET" or "floating ID" for each navigation to an element's references.
    QStringList navigations;
    void navigateToReferenceToTargetInlineInDocumentPart(const TQDocumentPart& part, TQTextLocation location) override {
        // The suffix " elsewhere" marks a part other than the main column: offset 14 gives "inline
        // 14" in the main text and "inline 14 elsewhere" in, say, a note.
        navigations << QStringLiteral("inline %1%2")
                           .arg(location.rootOffset)
                           .arg(part.isMainColumn() ? QString() : QStringLiteral(" elsewhere"));
    }
    void navigateToReferenceToTargetFloatingInDocumentPart(const TQDocumentPart& part) override {
        navigations << QStringLiteral("floating %1").arg(part.uniqueID());
    }
};

using windowtest::postMouse;
using windowtest::runSteps;

// A document built by the test (add, addInline, ...), opened in a view 400 by 500.
class DocumentViewTest : public embedtest::EmbeddedTextDocument {
public:
    void SetUp() override {
        EmbeddedTextDocument::SetUp();
        // A skip raised in the base class returns from that function alone, so it has to be asked
        // for here before the rest of the preparation.
        if (IsSkipped()) return;
        delegate.styleSet->addStyle(style);
        delegate.styleSet->addStyle(paragraph);
        pageAttributes->setObjectForKey(TQSectionStyle::defaultSectionStyle(), kSectionStyleKey);
        pageAttributes->setObjectForKey(ObjectRef(TQColumnOrder::leftToRight()), kColumnOrderKey);
        pageAttributes->setObjectForKey(TQPageStyle::defaultPageStyle(), kPageStyleKey);
    }
    void TearDown() override {
        close();
        EmbeddedTextDocument::TearDown();
    }
    // Can be called before open() or twice, since the model is checked first. It also empties the
    // text, so that a test can build and open another document.
    void close() {
        if (documentModel) {
            // The current editor stops while its model and view still exist, and the owner is
            // detached before the view is destroyed, so that the teardown makes no calls into the
            // document.
            if (TQCurrentEditor* current = documentModel->editor().currentEditor()) current->stopWorking();
            documentModel->setOwner(nullptr);
        }
        // The scroll area owns the view and deletes it here; the plain pointer is cleared next so
        // that it does not dangle.
        scroll.reset();
        view = nullptr;
        documentModel = nullptr;
        text = AttributedString();
        document.flows = 0;
    }

    // The text so far, loaded into a model that flows it into the view; the caret at 0.
    void open(Size paper = {300, 400}) {
        // The text must end with the terminator. It is added here and not by the tests, and
        // mainText() takes it off again.
        text.appendAttributedString(AttributedString(embedtest::kEOT, attributes()));
        const auto container = makeRef<TQNoteStreamContainer>(TQNoteStreamList{footnotes}, TQFloat::floatWithNumber(80),
                                                              TQBool::yes(), TQBool::no(), nullptr, nullptr);
        const auto textModel = makeRef<TQTextModel>(text, container, setup, delegate.styleSet, nullptr, nullptr,
                                                    TQIndexList{}, nullptr, 0);
        auto setupOfPages = makeRef<TQKavritDocumentSetup>();
        setupOfPages->setPaperSize(paper);
        const auto dictionary = makeRef<Dictionary>(std::initializer_list<Dictionary::Entry>{
            {kDocumentDictTextModelKey, textModel}, {kDocumentDictDocumentSetupKey, setupOfPages}});
        scroll = std::make_unique<QScrollArea>();
        scroll->resize(400, 500);
        scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // Created without a parent; setWidget below hands it to the scroll area. The clocks go in
        // first, before the view has an owner or pages.
        view = new TQTextDocumentView;
        view->setKeyBatchClock(keys);
        view->setMouseLoopClock(mouse);
        scroll->setWidget(view);
        document.view = view;
        // The model starts with nothing but the terminator. The test's text reaches it through
        // loadDocumentDictionary below.
        documentModel = makeRef<TQKavritDocumentModel>(AttributedString(embedtest::kEOT), TQInertPartEditorMakers());
        document.model = documentModel.get();
        documentModel->setOwner(&document);
        view->setOwner(&document);
        // The listener is set before the document is loaded, so the page plans of the first layout
        // already reach the view.
        documentModel->setPagePlanListener(view);
        view->setViewOptions({.nominalZoomPercent = 100, .fittingSize = {380, 480}});
        ASSERT_TRUE(documentModel->loadDocumentDictionary(*dictionary, nullptr));
        documentModel->textNeedsReflow();
        ASSERT_TRUE(editor().selectDocumentTextRange(main(0).get(), kTQScrollNone));
        ASSERT_TRUE(windowtest::showAndFocus(view));
        // Loading and reflowing have counted flows of their own. From here on the counter shows
        // just what the test causes.
        document.flows = 0;
    }
    TQMultipartEditor& editor() { return documentModel->editor(); }
    // Follows the selection: with the caret in a note this is the editor of the note's text, so it
    // should be fetched anew after a change of selection.
    TQTextEditor& textEditor() { return *editor().currentEventResponderEditor(); }
    QString mainText() {
        // Cuts off the terminator but keeps a final paragraph break, so "Text.\r" comes back whole
        // and its size is the terminator's offset.
        QString s = documentModel->textWrapper().getString();
        s.chop(1);
        return s;
    }
    // With the default length of 0 the range is a caret.
    static Ref<const TQDocumentTextRange> main(std::uint64_t offset, std::uint64_t length = 0) {
        return TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
            TQDocumentPart::mainColumnPart(), TQTextLocationRangeMake(length, TQTextLocationMakePlain(offset)));
    }
    // The view point (y down) of the caret before the offset in the main text.
    Point viewPointOfOffset(std::uint64_t offset) {
        const TQStrikeContainer* container = view->strikeContainerProviderGetContainerForOffset(offset);
        // An offset without a container, or without a rectangle, gives the point 0, 0 and no
        // failure, so a test that depends on the position should check what it finds there.
        if (!container) return {};
        const std::vector<Rect> rects =
            container->getSelectionRectsForRange({offset, 0}, {.leadingEdge = true, .unifyHeight = true});
        if (rects.empty()) return {};
        // With nullptr the rectangle comes out in window coordinates, which mapFrom then turns
        // into those of the view.
        const Rect inWindow = container->transRectToView(rects.front(), nullptr);
        const QPointF p = view->mapFrom(view->window(), QPointF(inWindow.midX(), inWindow.midY()));
        // One unit to the right of the caret, so that the point falls on the character after the
        // offset and not on the border between two.
        return {p.x() + 1, p.y()};
    }
    QPointF widgetPoint(Point p) const { return {p.x, p.y}; }

    // Declared first and so destroyed last: the note class stays installed until the note, the
    // model and the document below it are gone.
    const ScopedHook<TQNote::ConcreteSubclass> noteClass{TQNote::concreteSubclassHook(), &TQNoteEditingImp::make};
    std::shared_ptr<ManualKeyClock> keys = std::make_shared<ManualKeyClock>();
    std::shared_ptr<ManualMouseClock> mouse = std::make_shared<ManualMouseClock>();
    RecordingDocument document;
    std::unique_ptr<QScrollArea> scroll;
    TQTextDocumentView* view = nullptr;
    Ref<TQKavritDocumentModel> documentModel;
    Ref<TQNote> note;
};

}  // namespace kavrit::viewtest
