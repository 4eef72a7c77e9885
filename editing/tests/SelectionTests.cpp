// The selection: clicks, drags, select all, blinking and drawing; the editor's triggers.

#include "editing/tests/EditingTestSupport.h"

#include "editing/TQSingleStrikeContainerProvider.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

namespace kavrit::editing_test {
namespace {

using Selection = EditorFixture;

// Even an empty text holds its end-of-text character. Select all has to leave that character out,
// so the result is a caret at 0 and not the range {0, 1}.
TEST_F(Selection, SelectAllOfOnlyTheEndOfTextIsACaretAtZero) {
    setText(QString());
    editor.selectAll();
    EXPECT_TRUE(editor.selection().isCaret());
    EXPECT_EQ(editor.selectedRange(), (Range{0, 0}));
}

TEST_F(Selection, ClicksSelectByCharacterWordOrParagraph) {
    // Two spaces at 3 and 4 put "two" at 5 to 7, the break at 8 and "three" from 9 on. Offset 6 is
    // therefore inside "two", and the first paragraph is {0, 9} because its break belongs to it.
    setText(QStringLiteral("one  two\rthree"));
    struct Case {
        std::uint64_t offset;
        std::int64_t clicks;
        Range selected;
        bool smart;
    } cases[] = {
        {6, 2, {5, 3}, true},   // the word of the clicked character
        {1, 2, {0, 3}, true},   // a word, smart
        {1, 3, {0, 9}, false},  // the paragraph with its break, not smart
        {1, 4, {1, 0}, false},  // four clicks select by character again
    };
    // The cases share one editor, so each click must also replace the selection left by the case
    // before: the last one goes from the paragraph {0, 9} to a caret at 1.
    for (const Case& c : cases) {
        click(c.offset, c.clicks);
        EXPECT_EQ(editor.selectedRange(), c.selected) << c.clicks;
        EXPECT_EQ(editor.selection().isSmart(), c.smart) << c.clicks;
    }
}

TEST_F(Selection, ADoubleClickOnNoWordActsAsASingleClick) {
    setText(QStringLiteral("ab"));
    editor.userClickedEdge({2, true}, 2, false, 0);  // the end of text: no word there
    // Checked while the button is still down, because the release sets the click state back to 0,
    // as the drag test shows. The 2 clicks passed in have been lowered to 1 by now.
    EXPECT_EQ(editor.selection().clickState(), 1);
    EXPECT_EQ(editor.selectedRange(), (Range{2, 0}));
    editor.userReleasedMouseButton();
}

TEST_F(Selection, DragsAfterMultiClicksKeepTheFirstUnitAndSmartOn) {
    // "one" is at 0 to 2, "two" at 4 to 6, "three" at 8 to 12, the break at 13 and "four" at 14 to
    // 17.
    setText(QStringLiteral("one two three\rfour"));
    editor.userClickedEdge({9, true}, 2, false, 0);  // "three"
    // The double click took {8, 5}. Dragging back to offset 1 extends by whole words, so the range
    // runs from the start of "one" to the end of "three": 0 to 13.
    editor.userDraggedToEdge({1, true});
    EXPECT_EQ(editor.selectedRange(), (Range{0, 13}));
    EXPECT_EQ(editor.selection().anchore(), 0u) << "the anchor moves to the lower end";
    // The end of a range is held as the trailing edge of its last character, not as the leading
    // edge of the character after it.
    EXPECT_FALSE(editor.selection().selectionEndCharacterEdge().fLeadingEdge);
    editor.userReleasedMouseButton();

    editor.userClickedEdge({1, true}, 3, false, 0);
    EXPECT_FALSE(editor.selection().isSmart()) << "a triple click alone is not smart";
    // The triple click took the first paragraph, {0, 14}. Offset 16 lies in the second one, which
    // is added whole, so the range ends at 18, just before the end-of-text character.
    editor.userDraggedToEdge({16, true});
    EXPECT_TRUE(editor.selection().isSmart()) << "the drag sets smart for paragraphs too";
    EXPECT_EQ(editor.selectedRange(), (Range{0, 18}));
    editor.userReleasedMouseButton();
    EXPECT_EQ(editor.selection().clickState(), 0);
}

TEST_F(Selection, AWorkingFocusedCaretBlinksEveryHalfSecond) {
    // Created before the focus is set, because gaining focus is what starts the blinking and fills
    // in the interval read below.
    ManualBlinkTimers timers;
    editor.setIsFocused(true);
    ASSERT_TRUE(editor.selection().isBlinking());
    EXPECT_EQ(timers.interval, std::chrono::milliseconds(500));
    EXPECT_TRUE(editor.selection().caretDrawn());
    // Each firing flips the caret between drawn and not drawn. It starts out drawn, so the first
    // firing hides it and the second shows it again.
    timers.fire();
    EXPECT_FALSE(editor.selection().caretDrawn());
    timers.fire();
    EXPECT_TRUE(editor.selection().caretDrawn());
    editor.setSelectedRange({1, 2});
    EXPECT_FALSE(editor.selection().isBlinking()) << "a range does not blink";
    editor.setSelectedRange({1, 0});
    EXPECT_TRUE(editor.selection().isBlinking());
    // The editor still has the focus and a caret at 1 here, so this shows that focus alone does
    // not keep the caret blinking: the editor must be working too.
    editor.stopWorking();
    EXPECT_FALSE(editor.selection().isBlinking());
}

// One line of text in a box of the test support, its caret 2 wide at every offset.
class Container final : public Object, public TQStrikeContainer {
public:
    // The method is const, so the list it appends to has to be mutable.
    void refreshRenderingOfRange(Range range) const override { refreshed.push_back(range); }
    AffineTransform fetchTransformAndView(TQRenderingView** view) const override {
        // The view is an optional out parameter; a caller that wants just the transform may pass
        // null.
        if (view) *view = nullptr;
        // A shift of 0.3 to the right puts whole container coordinates between device pixels,
        // which gives the caret test something to snap.
        return {1, 0, 0, 1, 0.3, 0};
    }
    // The four conversions return their argument unchanged, so container and view coordinates are
    // the same and the shift above is the only one in play.
    Point transPointFromView(Point p, const TQRenderingView*) const override { return p; }
    Point transPointToView(Point p, const TQRenderingView*) const override { return p; }
    Rect transRectFromView(const Rect& r, const TQRenderingView*) const override { return r; }
    Rect transRectToView(const Rect& r, const TQRenderingView*) const override { return r; }
    TQCharacterEdge hitTestContainerPoint(Point) const override { return {}; }
    std::vector<Rect> getSelectionRectsForRange(Range r, TQSelectionRegionOptions) const override {
        // An empty range still needs a rectangle, or there would be no place for a caret. Each
        // character counts as 10 wide, so the caret at offset 2 is at x = 20.
        if (r.length == 0) return {MakeRect(10.0 * double(r.location), 0, 1, 12)};
        return {MakeRect(10.0 * double(r.location), 0, 10.0 * double(r.length), 12)};
    }
    Point getGlyphOriginAtOffset(std::uint64_t) const override { return {}; }
    TQCharacterEdge hitTestContainer(Point, bool) const override { return {}; }
    TQRenderingView* getView() const override { return nullptr; }
    std::uint64_t pageIndex() const override { return 0; }
    std::uint64_t logicalOffset() const override { return 0; }
    std::uint64_t logicalLength() const override { return 100; }
    // Has to agree with logicalOffset and logicalLength; the span is wide enough to hold the caret
    // the test sets at 2.
    Range logicalRange() const override { return {0, 100}; }
    Point getOrigin() const override { return {}; }
    Size getBounds() const override { return {}; }
    const TQStrike* strikeAtOffset(std::uint64_t) const override { return nullptr; }
    const TQStrike* lineStrikeAtOffset(std::uint64_t, std::int64_t&, std::int64_t&) const override { return nullptr; }
    const TQWrappableInlineElementRendering* wrappableInlineForOffset(std::uint64_t) const override { return nullptr; }
    void renderInRect(const Rect&, TQGraphicsContext*, std::uint32_t, TQRenderingDelegate*) const override {}
    bool pointForTextLocation(TQCaretPoint*, TQTextLocation) const override { return false; }
    void setDrawingAttachment(TQStrikeContainerDrawingAttachment*) override {}
    QString className() const override { return QStringLiteral("Container"); }
    mutable std::vector<Range> refreshed;
};

TEST_F(Selection, TheCaretIsBlackUnderOption0x200ElseItInverts) {
    const auto container = makeRef<Container>();
    const TQSingleStrikeContainerProvider provider(container.get());
    // The provider and the container are locals of this test, while the owner belongs to the
    // fixture, so the pointer is taken back at the end of the test.
    owner.setContainerProvider(&provider);
    editor.setIsFocused(true);
    editor.setSelectedRange({2, 0});
    // Exclusion with white turns a backdrop value d into 1 - d, for example 0.2 into 0.8, so the
    // caret shows on dark and light alike. With the other option it is plain black in normal mode.
    struct Case {
        std::uint32_t options;
        TQBlendMode mode;
        TQContextColor color;
    } cases[] = {
        {kTQRenderPageView & ~std::uint32_t(kTQRenderObjectWithoutFill), TQBlendMode::exclusion, {1, 1, 1, 1}},
        {kTQRenderPageView | std::uint32_t(kTQRenderObjectWithoutFill), TQBlendMode::normal, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        // A new context for each case keeps the counts below to the calls of a single draw.
        TQRecordingGraphicsContext context;
        editor.drawBackgroundForObject(*container, &context, c.options);
        const auto blends = context.callsOfKind(TQGraphicsCallKind::setBlendMode);
        ASSERT_EQ(blends.size(), 1u) << c.options;
        EXPECT_EQ(blends[0].option, int(c.mode));
        // The last fill color set is the one in force for the fill, whatever was set before it.
        EXPECT_EQ(context.callsOfKind(TQGraphicsCallKind::setFillColor).back().color, c.color);
        const auto fills = context.callsOfKind(TQGraphicsCallKind::fillRect);
        ASSERT_EQ(fills.size(), 1u);
        // The container puts the caret at x = 20, which the 0.3 shift would carry to 20.3 on the
        // device. Starting at 19.7 lands it on 20.0.
        EXPECT_DOUBLE_EQ(fills[0].rects[0].origin.x, 19.7) << "the left side on a device pixel";
    }
    TQRecordingGraphicsContext offScreen;
    // Focus, selection and container are the same as in the cases above, so the options are the
    // only reason that no call is recorded.
    editor.drawBackgroundForObject(*container, &offScreen, kTQRenderPrint);
    EXPECT_TRUE(offScreen.calls().empty()) << "nothing is drawn off screen";
    owner.setContainerProvider(nullptr);
}

// The five kinds of deferred work, each seen in one log.
class LoggingEditor final : public TQTextEditor {
public:
    using TQTextEditor::TQTextEditor;
    void updateSpellingMarksAroundSelection() override { owner()->log() << QStringLiteral("spelling"); }
    // Hides the base accessor to return the recording type, whose log the override above writes
    // to. The cast is unchecked: this editor may only be built with a TQRecordingTextEditorOwner.
    TQRecordingTextEditorOwner* owner() const {
        return static_cast<TQRecordingTextEditorOwner*>(TQTextEditor::owner());
    }
};

class LoggingAttributesEditor final : public TQAttributesEditor {
public:
    // Only a reference to the list is kept, so the log must outlive this object. Sharing the
    // owner's log is what puts the entries of all the helpers in one order.
    explicit LoggingAttributesEditor(QStringList& log) : log_(log) {}
    void statusAdjust(const QString&) override { log_ << QStringLiteral("statusAdjust"); }
    void registerWithManagers(const QString&) override { log_ << QStringLiteral("register"); }
    // Resigning and the model and selection notices stay silent, so that the log holds nothing but
    // the deferred work under test.
    void resignWithManagers(const QString&) override {}
    void stringModelChanged(const QString&) override {}
    void selectionChanged(const QString&) override {}
    bool isBlocker() const override { return false; }

private:
    QStringList& log_;
};

class CenteringView final : public TQRenderingView, public TQCenteringView {
public:
    explicit CenteringView(QStringList& log) : log_(log) {}
    void scrollToCenterRect(const Rect& r, bool force) override {
        // The rectangle's x tells which offset was scrolled to, as ViewContainer puts offset n at
        // 10 * n: offset 3 without force logs "scroll 30".
        log_ << QStringLiteral("scroll %1%2").arg(r.origin.x).arg(force ? " force" : "");
    }
    // Identity conversions keep the x in the log equal to the x the container returned.
    Point convertPointFromView(Point p, const TQRenderingView*) const override { return p; }
    Point convertPointToView(Point p, const TQRenderingView*) const override { return p; }
    Rect convertRectFromView(const Rect& r, const TQRenderingView*) const override { return r; }
    Rect convertRectToView(const Rect& r, const TQRenderingView*) const override { return r; }
    void setNeedsDisplayInRect(const Rect&) override {}
    void addCursorRect(const Rect&, const TQCursor&) override {}

private:
    QStringList& log_;
};

class ViewContainer final : public Object, public TQStrikeContainer {
public:
    explicit ViewContainer(TQRenderingView* view) : view_(view) {}
    AffineTransform fetchTransformAndView(TQRenderingView** view) const override {
        // Unlike Container, this one hands out a real view, which gives the scroll requests
        // something to reach. It must be the same view that getView returns.
        if (view) *view = view_;
        return {};
    }
    std::vector<Rect> getSelectionRectsForRange(Range r, TQSelectionRegionOptions) const override {
        // The rectangle depends on the start of the range alone, so edge 7 logs as 70.
        return {MakeRect(10.0 * double(r.location), 0, 1, 12)};
    }
    Range logicalRange() const override { return {0, 100}; }
    void refreshRenderingOfRange(Range) const override {}
    Point transPointFromView(Point p, const TQRenderingView*) const override { return p; }
    Point transPointToView(Point p, const TQRenderingView*) const override { return p; }
    Rect transRectFromView(const Rect& r, const TQRenderingView*) const override { return r; }
    Rect transRectToView(const Rect& r, const TQRenderingView*) const override { return r; }
    TQCharacterEdge hitTestContainerPoint(Point) const override { return {}; }
    Point getGlyphOriginAtOffset(std::uint64_t) const override { return {}; }
    TQCharacterEdge hitTestContainer(Point, bool) const override { return {}; }
    TQRenderingView* getView() const override { return view_; }
    std::uint64_t pageIndex() const override { return 0; }
    std::uint64_t logicalOffset() const override { return 0; }
    std::uint64_t logicalLength() const override { return 100; }
    Point getOrigin() const override { return {}; }
    Size getBounds() const override { return {}; }
    const TQStrike* strikeAtOffset(std::uint64_t) const override { return nullptr; }
    const TQStrike* lineStrikeAtOffset(std::uint64_t, std::int64_t&, std::int64_t&) const override { return nullptr; }
    const TQWrappableInlineElementRendering* wrappableInlineForOffset(std::uint64_t) const override { return nullptr; }
    void renderInRect(const Rect&, TQGraphicsContext*, std::uint32_t, TQRenderingDelegate*) const override {}
    bool pointForTextLocation(TQCaretPoint*, TQTextLocation) const override { return false; }
    void setDrawingAttachment(TQStrikeContainerDrawingAttachment*) override {}
    QString className() const override { return QStringLiteral("ViewContainer"); }

private:
    // Not owned: the view must outlive the container. The test ensures this by declaring the view
    // first.
    TQRenderingView* view_;
};

// Scroll, palette, status and spelling requests are only noted while triggers are disabled. They
// run when the nesting level returns to 0, in a fixed order that does not depend on the order of
// the requests.
TEST_F(Selection, DeferredWorkRunsOnceAtTheOutermostEnableInOrder) {
    LoggingEditor logging(&owner);
    logging.setStringModelProvider(string.get(), {.allowParagraphs = true});
    logging.startWorking();
    CenteringView view(owner.log());
    const auto container = makeRef<ViewContainer>(&view);
    const TQSingleStrikeContainerProvider provider(container.get());
    owner.setContainerProvider(&provider);
    logging.setAttributeEditor(makeRef<LoggingAttributesEditor>(owner.log()), kTQCharacterAttributesEditorKey);
    // The caret at 3 is what the selection scrolls aim at, giving x = 30; the edge scroll asks for
    // 7 on its own and gives 70.
    logging.rawSetSelection({3, 3, true});
    // Drops whatever the setup logged, so that the comparison below sees the deferred work alone.
    owner.log().clear();

    logging.disableEditorTriggers();
    // The second disable raises the level to 2, so the first enable must run nothing and the
    // second one everything.
    logging.disableEditorTriggers();
    logging.triggerSpellingMarksUpdate();
    logging.triggerStatusAdjust();
    logging.triggerScrollToShowCharacterEdge({7, true});
    logging.triggerPaletteRegistration();
    logging.triggerScrollToSelection(1);
    logging.triggerStatusAdjust();
    logging.triggerScrollToSelection(2);
    logging.triggerSpellingMarksUpdate();
    logging.enableEditorTriggers();
    EXPECT_TRUE(owner.log().isEmpty()) << owner.log().join(u',').toStdString();
    logging.enableEditorTriggers();
    // Eight requests leave six entries. The two selection scrolls merge into one forced scroll
    // that comes before the edge scroll, and the repeated status and spelling requests run once
    // each. One status adjustment accounts for both "statusAdjust" and "adjustStatus".
    EXPECT_EQ(owner.log(),
              (QStringList{"scroll 30 force", "scroll 70", "register", "statusAdjust", "adjustStatus", "spelling"}));

    // An unbalanced enable is a fault: clamped at 0 (and an invariant violation in debug builds),
    // so that later work still runs at once.
    EXPECT_DEBUG_DEATH(logging.enableEditorTriggers(), "TQTextEditor: Illigal disabling level");
    // A debug build runs the failing call in a child process, so the level here was never touched;
    // a release build runs it in place and relies on the clamp. Both must read 0.
    EXPECT_EQ(logging.triggerNestingLevel(), 0);
    owner.log().clear();
    logging.triggerPaletteRegistration();
    EXPECT_EQ(owner.log(), QStringList{"register"});
    // The view, container and provider are destroyed before the editor, which was declared first,
    // so the editor stops and the owner lets go of the provider while they still exist.
    logging.stopWorking();
    owner.setContainerProvider(nullptr);
}

TEST_F(Selection, UnbalancedRenderingEnablesAreClamped) {
    // A new object starts at level 0, so a single enable without a disable is already one too
    // many. The selection and the marked text each keep a level of their own.
    TQSelection selection;
    EXPECT_DEBUG_DEATH(selection.enableRendering(), "TQSelection: illegal nesting level");
    EXPECT_EQ(selection.disableingNestingLevel(), 0);
    TQMarkedText marked(nullptr);
    EXPECT_DEBUG_DEATH(marked.enableRendering(), "TQMarkedText: illegal nesting level");
    EXPECT_EQ(marked.disableingNestingLevel(), 0);
}

}  // namespace
}  // namespace kavrit::editing_test
