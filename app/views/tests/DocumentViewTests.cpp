// The document view over small documents: page views reused across layouts, view options and
// the reading position, slot scrolling, the containers of offsets and notes.

#include "app/views/TQTextAccessibility.h"
#include "app/views/tests/DocumentViewTestSupport.h"

#include "strikes/TQStrikeBox.h"

#include <QAccessible>
#include <QScrollBar>

#include <cmath>
#include <utility>

#include <gtest/gtest.h>

namespace kavrit::viewtest {
namespace {

class DocumentView : public DocumentViewTest {
protected:
    // Paragraphs enough for about the given number of pages of 300 by 400 points.
    void addPages(int pages) {
        // Twelve paragraphs to a page is an estimate, so the tests that need a number of pages
        // check it after open().
        for (int i = 0; i < pages * 12; ++i)
            add(QStringLiteral("Paragraph %1 of body text that fills the page.\r").arg(i));
    }
};

TEST_F(DocumentView, AShorterLayoutDropsOnlyTheSurplusPageViews) {
    addPages(4);
    open();
    // A copy and not a reference: the view's own list changes with the layout, and the old
    // pointers are needed for the comparison.
    const std::vector<TQPageView*> before = view->pageViews();
    ASSERT_GE(before.size(), 3u);
    // Everything after the first paragraph goes: one page is left.
    ASSERT_TRUE(editor().selectDocumentTextRange(main(10, mainText().size() - 10).get(), kTQScrollNone));
    textEditor().deleteBackward();
    // Ten characters are left, which fit on one page. The surviving page view must be the very
    // object that showed the first page before, not a new one in its place.
    ASSERT_EQ(view->pageViews().size(), 1u);
    EXPECT_EQ(view->pageViews()[0], before[0]);
    EXPECT_EQ(view->pageViews()[0]->pageIndex(), 0u);
    for (std::size_t i = 0; i < view->pageViews().size(); ++i) EXPECT_EQ(view->getPageViewWithIndex(i), before[i]);
}

TEST_F(DocumentView, APageWhoseTextMovedIsDrawnFromItsNewOffsets) {
    // Paragraphs of one line: every page starts a paragraph, where a relayout may take the rest
    // of the pages over, their offsets moved.
    for (int i = 0; i < 80; ++i) add(QStringLiteral("Line %1.\r").arg(i));
    open();
    ASSERT_GE(view->pageViews().size(), 3u);
    TQPageView* third = view->pageViews()[2];
    const std::uint64_t before = third->pageRendering().logicalOffset();
    ASSERT_TRUE(editor().selectDocumentTextRange(main(2).get(), kTQScrollNone));
    // Three characters go into the first line, which stays a single line, so the page breaks keep
    // their places in the text and the offsets behind it grow by 3.
    textEditor().typeStringAtSelection(QStringLiteral("xyz"), nullptr);
    ASSERT_EQ(view->pageViews()[2], third);
    // The plan and the rendering are checked separately: a page view that took over the new plan
    // but kept its old rendering would pass the first check and fail the second.
    EXPECT_EQ(third->pagePlan()->logicalOffset(), before + 3);
    EXPECT_EQ(third->pageRendering().logicalOffset(), before + 3);
}

TEST_F(DocumentView, AKeyPlacesOnlyThePagesItAdds) {
    addPages(6);
    open();
    const std::size_t pages = view->pageViews().size();
    ASSERT_GE(pages, 4u);
    // The counter runs on from open(), so the test compares differences and not absolute values.
    const std::uint64_t placed = view->placedPageViewCount();
    // Compares the widgets with the map after each edit, because an unchanged counter alone would
    // also hold if a page were wrongly left where it was. Position and size are rounded one by one
    // to whole pixels.
    const auto framesFollowTheMap = [&] {
        for (std::size_t i = 0; i < view->pageViews().size(); ++i) {
            const Rect frame = view->pagePositioningMap().frameForPageWithIndexRtl(i, false);
            EXPECT_EQ(view->pageViews()[i]->geometry(),
                      QRect(int(std::lround(frame.minX())), int(std::lround(frame.minY())),
                            int(std::lround(frame.width())), int(std::lround(frame.height()))))
                << "page " << i;
        }
    };
    ASSERT_TRUE(editor().selectDocumentTextRange(main(3).get(), kTQScrollNone));
    textEditor().typeStringAtSelection(QStringLiteral("x"), nullptr);
    ASSERT_EQ(view->pageViews().size(), pages);
    // One letter adds no page, so no page view may be placed again.
    EXPECT_EQ(view->placedPageViewCount(), placed);
    framesFollowTheMap();

    // Enough paragraphs for another page: that page alone is placed.
    QString more;
    for (int i = 0; i < 12; ++i) more += QStringLiteral("More body text for one more page.\r");
    textEditor().typeStringAtSelection(more, nullptr);
    ASSERT_GT(view->pageViews().size(), pages);
    // Going from 6 pages to 7, say, may raise the counter by exactly 1, although the text was
    // inserted on the first page and the pages after it have moved offsets.
    EXPECT_EQ(view->placedPageViewCount(), placed + (view->pageViews().size() - pages));
    framesFollowTheMap();
}

TEST_F(DocumentView, ZoomKeepsTheReadingPositionAndTheSameOptionsDoNotScroll) {
    addPages(6);
    open();
    // The same values that open() has set, so applying them must change nothing.
    const TQDocumentViewOptions options{.nominalZoomPercent = 100, .fittingSize = {380, 480}};
    // A third into the third slot.
    const Rect slot = view->pagePositioningMap().rectForSlotAtIndex(2);
    // The scroll bar takes whole numbers, so the position is cut to an integer. The tolerance
    // further down allows for that.
    scroll->verticalScrollBar()->setValue(int(slot.minY() + slot.height() / 3));
    // Shows that scrolling is reported to the owner at all; otherwise the unchanged count below
    // would prove nothing.
    EXPECT_GT(document.scrolls, 0);
    const Rect before = view->visibleRect();
    const int scrolls = document.scrolls;
    view->setViewOptions(options);
    EXPECT_EQ(view->visibleRect(), before);
    EXPECT_EQ(document.scrolls, scrolls);

    view->setViewOptions({.nominalZoomPercent = 200, .fittingSize = {380, 480}});
    const Rect zoomed = view->pagePositioningMap().rectForSlotAtIndex(2);
    EXPECT_GT(zoomed.height(), slot.height() * 1.5);
    // The fraction of the slot is kept, not the distance in pixels: a third into the slot stays a
    // third into it at twice the zoom.
    EXPECT_NEAR(view->visibleRect().minY(), zoomed.minY() + zoomed.height() / 3, 1.5);
    EXPECT_EQ(view->pagePositioningMap().slotIndexAtPoint(view->visibleRect().origin), 2u);
    // The page views follow the map.
    const QRect page = view->pageViews()[2]->geometry();
    const Rect frame = view->pagePositioningMap().frameForPageWithIndexRtl(2, false);
    // The widget has whole pixels and the map does not, hence the tolerance of 1.
    EXPECT_NEAR(page.height(), frame.height(), 1);
}

TEST_F(DocumentView, PageUpAndDownMoveBySlotAndStopAtTheEnds) {
    addPages(4);
    open();
    const std::uint64_t last = view->pagePositioningMap().slotCount() - 1;
    view->scrollToEndOfDocument();
    // Taken from the view and not assumed to be the last slot: what matters is that a further
    // PageDown leaves it unchanged.
    const std::uint64_t atEnd = view->visibleSlotIndex();
    view->doCommandBySelector(TQCommandId::PageDown);
    EXPECT_EQ(view->visibleSlotIndex(), atEnd);
    EXPECT_LE(atEnd, last);
    view->scrollToBeginningOfDocument();
    // At the top PageUp has nowhere to go and must leave the position at exactly 0.
    view->doCommandBySelector(TQCommandId::PageUp);
    EXPECT_EQ(view->visibleRect().minY(), 0);
    view->doCommandBySelector(TQCommandId::PageDown);
    EXPECT_EQ(view->visibleSlotIndex(), 1u);
    // The move ends at the top of the slot. Scrolling by the height of the window would not in
    // general land there.
    EXPECT_EQ(view->visibleRect().minY(), view->pagePositioningMap().rectForSlotAtIndex(1).minY());
}

TEST_F(DocumentView, ScrollingToAPageWithTheCaretShowsThatPageAtTheTop) {
    addPages(6);
    open();
    ASSERT_GE(view->pageViews().size(), 4u);
    // The second argument takes the caret along. Showing the caret could itself scroll the view,
    // so the exact position is checked and not just the slot.
    view->scrollToPage(2, true);
    // The caret at the page's top is shown where the page was scrolled to: the view stays there.
    EXPECT_EQ(view->visibleSlotIndex(), 2u);
    EXPECT_EQ(view->visibleRect().minY(), view->pageViews()[2]->y());
    EXPECT_GE(textEditor().selectedRange().location, view->pageViews()[2]->pagePlan()->logicalOffset());
}

TEST_F(DocumentView, ScrollingToAPageBeyondTheLastShowsTheLast) {
    addPages(4);
    open();
    view->scrollToPage(1000, true);
    const TQPageView* last = view->pageViews().back();
    // Asks for an overlap, not for the page at the top: the scroll range ends with the content, so
    // a last page shorter than the window cannot be brought up that far.
    EXPECT_TRUE(RectIntersectsRect(view->visibleRect(), MakeRect(last->x(), last->y(), last->width(), last->height())));
    // The caret went to the top of that page.
    EXPECT_GE(textEditor().selectedRange().location, last->pagePlan()->logicalOffset());
}

TEST_F(DocumentView, CompactViewSeparatesSlotsButNotAfterTheLast) {
    addPages(2);
    open();
    view->setViewOptions({.nominalZoomPercent = 100, .compactViewMode = true, .fittingSize = {380, 480}});
    ASSERT_GE(view->pageViews().size(), 2u);
    const QImage shown = view->grab(QRect(0, 0, view->width(), view->height())).toImage();
    const QRect first = view->pageViews().front()->geometry(), last = view->pageViews().back()->geometry();
    // Reads the column at x = 1, close to the left edge, where the space beside the pages shows.
    const auto pixel = [&](int y) { return shown.pixelColor(1, y); };
    // QRect::bottom() is the last row inside the rectangle, so bottom() + 1 is the first row below
    // the page.
    EXPECT_EQ(pixel(first.bottom() + 1), QColor(Qt::black));
    // The screen background colour (white) around the pages, and under the last page.
    EXPECT_EQ(pixel(first.top() + 5), QColor(Qt::white));
    // The image may end right at the last page, in which case there is no row below it to look at.
    if (last.bottom() + 1 < shown.height()) EXPECT_NE(pixel(last.bottom() + 1), QColor(Qt::black));
}

TEST_F(DocumentView, ASelectionAskedToScrollIsScrolledIntoView) {
    addPages(4);
    open();
    ASSERT_GE(view->pageViews().size(), 3u);
    // Ten characters into the third page, so the target is well out of sight from the top of the
    // document.
    const std::uint64_t onThird = view->pageViews()[2]->pagePlan()->logicalOffset() + 10;
    ASSERT_TRUE(editor().selectDocumentTextRange(main(onThird).get(), kTQScrollAlways));
    // Lets posted events run before the position is read, so that scrolling or layout left to the
    // event loop is done.
    QCoreApplication::processEvents();
    const Point caret = viewPointOfOffset(onThird);
    EXPECT_TRUE(view->visibleRect().containsPoint(caret));
    // The view did move, so the caret is not visible merely because everything fits.
    EXPECT_GT(view->visibleRect().minY(), 0);
}

TEST_F(DocumentView, AssistiveTechnologyReadsTheTextAndTheSelection) {
    add(QStringLiteral("Alpha beta gamma.\r"));
    open();
    ASSERT_TRUE(editor().selectDocumentTextRange(main(6, 4).get(), kTQScrollNone));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    // Seventeen characters and the paragraph break. The terminator that open() adds is not
    // counted.
    EXPECT_EQ(text->characterCount(), 18);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(text->text(start, end), QStringLiteral("beta"));
    // Setting the cursor goes through to the editor and replaces the selection of "beta" by a
    // caret, so no selection is left to report.
    text->setCursorPosition(2);
    EXPECT_EQ(textEditor().selectedRange(), (Range{2, 0}));
    EXPECT_EQ(text->selectionCount(), 0);
}

// The units around an offset are read from the paragraphs around it and equal those of the whole
// text, lines and paragraphs ending at the paragraph breaks.
TEST_F(DocumentView, AssistiveTechnologyReadsTheUnitsAroundAnOffsetAsInTheWholeText) {
    add(QStringLiteral("Alpha beta gamma. Delta epsilon.\r"));
    add(QStringLiteral("\r"));
    add(QStringLiteral("Second paragraph, longer: it goes on. And on!\r"));
    // Longer than what is read at a time.
    add(QStringLiteral("word ").repeated(1000) + QStringLiteral("\r"));
    for (int i = 0; i < 40; ++i) add(QStringLiteral("Filler paragraph %1 of words.\r").arg(i));
    // No paragraph break at the end, so the last line has to end with the text itself.
    add(QStringLiteral("The last one"));
    open();
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(view)->textInterface();
    ASSERT_NE(text, nullptr);
    const int count = text->characterCount();
    const QString whole = text->text(0, count);
    QString lines = whole;
    // The reference for lines and paragraphs gets line feeds as its breaks. One character replaces
    // one, so its offsets hold for the original text too.
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    int start = -1, end = -1;
    EXPECT_EQ(text->textAtOffset(40, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("Second paragraph, longer: it goes on. And on!\r"))
        << "a line ends at its paragraph's break, not at the text's end";
    // The first paragraph takes 33 characters with its break and the empty one takes 1, so the
    // second text paragraph starts at 34. Offset 40 is inside it.
    EXPECT_EQ(start, 34);
    // The paragraph before is the empty one, which consists of its break alone.
    EXPECT_EQ(text->textBeforeOffset(40, QAccessible::ParagraphBoundary, &start, &end), QStringLiteral("\r"));
    EXPECT_EQ(text->textAtOffset(count, QAccessible::LineBoundary, &start, &end), QStringLiteral("The last one"));

    const QAccessible::TextBoundaryType types[] = {QAccessible::CharBoundary,      QAccessible::WordBoundary,
                                                   QAccessible::SentenceBoundary,  QAccessible::LineBoundary,
                                                   QAccessible::ParagraphBoundary, QAccessible::NoBoundary};
    for (QAccessible::TextBoundaryType type : types) {
        const bool byBreaks = type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary;
        // Qt's own rules over the whole text: what a screen reader is to be told.
        const TQStringAccessibleText reference(byBreaks ? lines : whole);
        // Offsets below 120 are tried one by one, as are those reached within the last 60; between
        // them the step is 101. The edges are covered closely while the long paragraph stays
        // affordable.
        for (int offset = 0; offset <= count; offset += offset < 120 || offset > count - 60 ? 1 : 101) {
            SCOPED_TRACE(testing::Message() << "boundary " << int(type) << " offset " << offset);
            int wantStart = -1, wantEnd = -1, gotStart = -1, gotEnd = -1;
            reference.textBeforeOffset(offset, type, &wantStart, &wantEnd);
            const QString before = text->textBeforeOffset(offset, type, &gotStart, &gotEnd);
            EXPECT_EQ(std::pair(gotStart, gotEnd), std::pair(wantStart, wantEnd)) << "before";
            // The expected string is cut from the original text and not taken from the reference,
            // which has line feeds where the view must return carriage returns. A start of -1
            // stands for no unit and an empty string.
            EXPECT_EQ(before, wantStart < 0 ? QString() : whole.mid(wantStart, wantEnd - wantStart));
            if (offset == count && !byBreaks && type != QAccessible::NoBoundary) {
                // Qt's own rule never returns there; nothing is at the text's end.
                const int none = type == QAccessible::CharBoundary ? -1 : count;
                // At the very end characters expect -1 and -1, while words and sentences expect an
                // empty range at the end, for instance 500 and 500 in a text of 500 characters.
                // The string is empty in both cases.
                wantStart = wantEnd = none;
            } else {
                reference.textAtOffset(offset, type, &wantStart, &wantEnd);
            }
            const QString at = text->textAtOffset(offset, type, &gotStart, &gotEnd);
            EXPECT_EQ(std::pair(gotStart, gotEnd), std::pair(wantStart, wantEnd)) << "at";
            EXPECT_EQ(at, wantStart < 0 ? QString() : whole.mid(wantStart, wantEnd - wantStart));
            reference.textAfterOffset(offset, type, &wantStart, &wantEnd);
            const QString after = text->textAfterOffset(offset, type, &gotStart, &gotEnd);
            EXPECT_EQ(std::pair(gotStart, gotEnd), std::pair(wantStart, wantEnd)) << "after";
            EXPECT_EQ(after, wantStart < 0 ? QString() : whole.mid(wantStart, wantEnd - wantStart));
        }
    }
}

TEST_F(DocumentView, OffsetsFindTheirPageAndColumn) {
    addPages(3);
    open();
    const std::vector<TQPageView*>& pages = view->pageViews();
    ASSERT_GE(pages.size(), 2u);
    const std::uint64_t second = pages[1]->pagePlan()->logicalOffset();
    struct Case {
        const char* name;
        std::uint64_t offset;
        std::uint64_t page;
    } cases[] = {
        {"the first offset", 0, 0},
        {"just before the second page", second - 1, 0},
        {"the second page's start", second, 1},
        {"past every start", std::uint64_t(mainText().size()), pages.size() - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Preset to a value that no case expects, so an index left unset by the call fails the
        // check.
        std::uint64_t index = kNotFound;
        EXPECT_EQ(view->pageViewForOffset(c.offset, &index), pages[c.page]);
        EXPECT_EQ(index, c.page);
        // The column must be found on the same page as the page view, so the two lookups cannot
        // drift apart.
        const TQStrikeContainer* column = view->strikeContainerProviderGetContainerForOffset(c.offset);
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->pageIndex(), c.page);
        EXPECT_TRUE(view->isRelevantContainer(*column));
    }
}

TEST_F(DocumentView, AnOffsetAtTheStartOfAnEmptyPageIsOnTheNextPage) {
    // The second section starts on the next odd page: the second page stays empty.
    add(QStringLiteral("The first page.") + QChar(TQSectionBreakCharacter));
    const std::uint64_t third = add(QStringLiteral("The third page.\r"),
                                    {{kSectionStartOnKey, ObjectRef(TQSectionStartOn::sectionStartOnWithValue(3))}});
    open();
    const std::vector<TQPageView*>& pages = view->pageViews();
    ASSERT_EQ(pages.size(), 3u);
    ASSERT_EQ(pages[1]->pagePlan()->logicalLength(), 0u);
    // The empty page and the third page start at the same offset. Searching for a page by its
    // start alone could stop at the empty one, which holds no character, so its length of 0 has to
    // count as well.
    ASSERT_EQ(pages[1]->pagePlan()->logicalOffset(), third);
    std::uint64_t index = kNotFound;
    EXPECT_EQ(view->pageViewForOffset(third, &index), pages[2]);
    EXPECT_EQ(index, 2u);
    // The lookups by page view, by document location and by container must agree on the third
    // page.
    EXPECT_EQ(view->pageIndexAtDocumentLocation(*main(third)), 2u);
    EXPECT_EQ(view->strikeContainerProviderGetContainerForOffset(third)->pageIndex(), 2u);
}

TEST_F(DocumentView, ANoteOnTheSecondPageHasItsCaretInItsFrameThere) {
    // The paragraphs before the note push its reference to the second page; those added after it
    // give the document text beyond that page.
    addPages(1);
    add(QStringLiteral("Noted here"));
    note = TQNote::noteWithTextStream(*styledText(QStringLiteral("The note's own text.")), footnotes);
    addInline(*note);
    add(QStringLiteral(" and more.\r"));
    addPages(1);
    open();
    const Ref<const TQDocumentPart> part = TQDocumentPart::documentPartWithNote(note);
    // Offset 4 counts within the note's own text and not within the main text.
    const auto inNote = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        part, TQTextLocationRangeMake(0, TQTextLocationMakePlain(4)));
    const TQStrikeContainerProvider* provider = view->containerProviderForDocumentTextRange(*inNote);
    ASSERT_NE(provider, nullptr);
    const TQStrikeContainer* frame = provider->strikeContainerProviderGetContainerForOffset(4);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->pageIndex(), 1u);
    // The frame has to hang on the page view of its page, since its coordinates are converted
    // through that view.
    EXPECT_EQ(frame->getView(), view->pageViews()[1]);
    const std::vector<Rect> caret =
        frame->getSelectionRectsForRange({4, 0}, {.leadingEdge = true, .unifyHeight = true});
    ASSERT_FALSE(caret.empty());
    // Below the second page's main text, on that page.
    const Rect inWindow = frame->transRectToView(caret.front(), nullptr);
    // From the window into the page view's own coordinates, where rect() starts at 0, 0 and can be
    // tested directly.
    const QPoint inPage =
        view->pageViews()[1]->mapFrom(view->window(), QPoint(int(inWindow.midX()), int(inWindow.midY())));
    EXPECT_TRUE(view->pageViews()[1]->rect().contains(inPage));
    // Selected, the note's text is edited in its frame.
    ASSERT_TRUE(editor().selectDocumentTextRange(inNote.get(), kTQScrollNone));
    // After the selection textEditor() is the note's editor. It must use the same frame object
    // that the view's provider found, not another one for the same text.
    EXPECT_EQ(textEditor().getContainerForOffset(4), frame);
}

}  // namespace
}  // namespace kavrit::viewtest
