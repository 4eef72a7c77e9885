// After an edit a page view draws again only what changed: its pixels then must be those of the
// page drawn from nothing.

#include "app/views/tests/DocumentViewTestSupport.h"

#include "app/testing/TestGrab.h"
#include "app/testing/TestImageComparison.h"

#include "controller/TQDocumentFloaters.h"

#include "maps/TQAnnotationsPane.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQImageData.h"
#include "model/content/TQIndexMark.h"
#include "model/content/TQInlineImage.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQLineNumbering.h"
#include "model/styles/TQLineNumberingAttributes.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "shaping/TQFontManager.h"

#include "platform/foundation/AttributedStringText.h"

#include "base/TQIdleBeatManager.h"
#include "base/archive/TQColorValue.h"

#include <QPaintEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <set>

namespace kavrit::viewtest {
namespace {

// The area each page view painted.
class PaintRecorder final : public QObject {
    Q_OBJECT
public:
    std::map<QObject*, QRegion> painted;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted[watched] += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

class PageViewRedraw : public DocumentViewTest {
protected:
    // afterOpen sets what the page shows beside its text before it is first drawn.
    void openPages(const std::function<void()>& afterOpen = {}) {
        for (int i = 0; i < 13; ++i)
            add(QStringLiteral("Paragraph %1 of body text, long enough to wrap over two lines of the page.\r").arg(i));
        open();
        if (afterOpen) afterOpen();
        // Every page in sight, whole.
        scroll->resize(700, 1400);
        for (TQPageView* page : view->pageViews()) page->installEventFilter(&recorder);
        drawPending();
    }
    void drawPending() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    // The pixels every shown page shows as drawn since the edit, against the page drawn again whole.
    void expectPagesAsDrawnFromNothing() {
        for (TQPageView* page : view->pageViews()) {
            if (!page->isVisible()) continue;
            SCOPED_TRACE(page->pageIndex());
            const QImage drawn = windowtest::shownPixels(*page);
            ASSERT_FALSE(drawn.isNull());
            page->invalidateRendering();
            page->repaint();
            EXPECT_TRUE(drawn == windowtest::shownPixels(*page));
        }
    }
    QRegion paintedArea(const TQPageView* page) {
        const auto at = recorder.painted.find(const_cast<TQPageView*>(page));
        return at == recorder.painted.end() ? QRegion() : at->second;
    }
    static double area(const QRegion& region) {
        double total = 0;
        for (const QRect& r : region) total += double(r.width()) * r.height();
        return total;
    }

    PaintRecorder recorder;
};

TEST_F(PageViewRedraw, AnEditRedrawsLessThanThePageAndTheSamePixels) {
    // The first paragraph in red: its words keep their places and widths.
    const AttributedString red(
        QStringLiteral("Paragraph 0 of body text, long enough to wrap over two lines of the page."),
        attributes({{kCharacterColorKey, TQColorValue::withRGBA(1, 0, 0)}}));
    struct Case {
        const char* name;
        std::uint64_t offset;
        std::uint64_t length;
        std::function<void(TQTextEditor&)> edit;
        bool partial;  // the first page is not painted whole
    } cases[] = {
        // First, while the paragraph is as added.
        {"a paragraph coloured", 0, 73, [&](TQTextEditor& e) { e.replaceSelectionWithAttributedString(red, false); },
         true},
        {"a letter typed", 20, 0, [](TQTextEditor& e) { e.typeStringAtSelection(QStringLiteral("x"), nullptr); }, true},
        {"a letter deleted", 20, 0, [](TQTextEditor& e) { e.deleteBackward(); }, true},
        {"a line that rewraps", 12, 0,
         [](TQTextEditor& e) { e.typeStringAtSelection(QStringLiteral("widening "), nullptr); }, true},
        {"a paragraph that pushes the next ones down", 90, 0, [](TQTextEditor& e) { e.insertNewline(); }, true},
        // The last page's lower lines go.
        {"a paragraph removed", 0, 75, [](TQTextEditor& e) { e.deleteBackward(); }, true},
        {"lines moved to the next page", 0, 0,
         [](TQTextEditor& e) {
             for (int i = 0; i < 3; ++i) e.insertNewline();
         },
         false},
    };
    openPages();
    ASSERT_GE(view->pageViews().size(), 2u);
    TQPageView* first = view->pageViews()[0];
    const double pageArea = double(first->width()) * first->height();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(editor().selectDocumentTextRange(main(c.offset, c.length).get(), kTQScrollNone));
        drawPending();
        recorder.painted.clear();
        c.edit(textEditor());
        drawPending();
        ASSERT_GT(area(paintedArea(first)), 0);
        if (c.partial) EXPECT_LT(area(paintedArea(first)), pageArea / 2);
        expectPagesAsDrawnFromNothing();
    }
}

// A rectangle of no number (the bounds of a line of an infinite height) redraws the whole page,
// one reaching far past the page the part of the page it covers, one beside it nothing: none is
// rounded to pixels out of an int's range.
TEST_F(PageViewRedraw, RectanglesOfNoNumberOrFarPastThePageRedrawThePageOrTheirPart) {
    openPages();
    TQPageView* first = view->pageViews()[0];
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        Rect rect;
        bool whole, any;
    } cases[] = {
        {"of no number", MakeRect(nan, nan, nan, nan), true, true},
        {"of an infinite height",
         MakeRect(0, -std::numeric_limits<double>::infinity(), 10, std::numeric_limits<double>::infinity()), true,
         true},
        {"far past the page", MakeRect(10, -1e300, 10, 2e300), false, true},
        {"beside the page", MakeRect(-1e300, 10, 1e299, 10), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        drawPending();
        recorder.painted.clear();
        first->setNeedsDisplayInRect(c.rect);
        drawPending();
        const double painted = area(paintedArea(first));
        EXPECT_EQ(painted >= double(first->width()) * first->height(), c.whole) << painted;
        EXPECT_EQ(painted > 0, c.any) << painted;
    }
}

// Lines that only move, pushed down or pulled up, have their pixels moved and are not drawn
// again: by whole pixels (fixed lines of 16 points at scale 1) all they draw moves, by part of one
// (DejaVu Sans' own line height, or paragraphs of fixed lines of 12.8, 14.2 and 20.4 points in
// turn) their glyphs move by the rows they round to. The window and the
// kept pixels are then those of the pages drawn from nothing, and far less is drawn than the lines
// moved. At a page break the lines leaving the page's foot are drawn away and the next page
// moves its own.
TEST_F(PageViewRedraw, LinesThatOnlyMoveHaveTheirPixelsMovedAndTheSamePixelsShow) {
    struct Spacing {
        const char* name;
        std::vector<Ref<const TQLineSpacing>> spacings;  // of the paragraphs in turn
    } spacings[] = {
        {"fixed lines of whole pixels", {makeRef<TQLineSpacing>(1, 16.0)}},
        {"the font's lines", {TQLineSpacing::defaultLineSpacing()}},
        {"lines of mixed heights",
         {makeRef<TQLineSpacing>(1, 12.8), makeRef<TQLineSpacing>(1, 14.2), makeRef<TQLineSpacing>(1, 20.4)}}};
    for (const Spacing& spacing : spacings) {
        SCOPED_TRACE(spacing.name);
        close();
        for (int i = 0; i < 13; ++i)
            add(QStringLiteral("Paragraph %1 of body text, long enough to wrap over two lines of the page.\r").arg(i),
                {{xml_line_spacing, spacing.spacings[i % spacing.spacings.size()]}});
        open();
        scroll->resize(700, 1400);
        drawPending();
        ASSERT_GE(view->pageViews().size(), 2u);
        TQPageView* first = view->pageViews()[0];
        TQPageView* second = view->pageViews()[1];
        ASSERT_EQ(first->measurements().pageScale, 1);
        const double pageArea = double(first->width()) * first->height();
        QWidget& viewport = *scroll->viewport();
        struct Case {
            const char* name;
            std::uint64_t caret;
            std::function<void(TQTextEditor&)> edit;
            TQPageView* moved;  // the page whose lines move
        } cases[] = {
            {"a line pushed down", 90, [](TQTextEditor& e) { e.insertNewline(); }, first},
            {"a line pulled up", 91, [](TQTextEditor& e) { e.deleteBackward(); }, first},
            {"lines moved to the next page", 0,
             [](TQTextEditor& e) {
                 for (int i = 0; i < 2; ++i) e.insertNewline();
             },
             second},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(editor().selectDocumentTextRange(main(c.caret).get(), kTQScrollNone));
            drawPending();
            const std::uint64_t moves = c.moved->pixelMoves();
            const std::uint64_t drawn = c.moved->pixelsDrawn();
            c.edit(textEditor());
            drawPending();
            EXPECT_GT(c.moved->pixelMoves(), moves);
            EXPECT_GT(c.moved->pixelsDrawn(), drawn);
            EXPECT_LT(double(c.moved->pixelsDrawn() - drawn), pageArea / 4);
            // The window as it shows now, then every page drawn from nothing.
            const QImage shown = windowtest::shownPixels(viewport);
            expectPagesAsDrawnFromNothing();
            drawPending();
            const windowtest::ImageComparison same = windowtest::compareImages(shown, windowtest::shownPixels(viewport),
                                                                               {.name = QString::fromLatin1(c.name)});
            EXPECT_TRUE(same.same) << same.message.toStdString();
        }
    }
}

// Beside its lines a page shows revision bars, the comments pane, side marks, floating elements
// or line numbers: an edit still draws again only a part of the page, and the pixels drawn are
// those of the page drawn from nothing, the marks, bubbles and numbers moved with their text.
TEST_F(PageViewRedraw, BesideReviewMarksThePaneFloatersAndLineNumbersAnEditRedrawsAPart) {
    const auto trackChanges = [&] {
        document.trackedChanges = true;
        documentModel->trackChanges().setTrackChangesMode(1);
    };
    const auto options = [&](TQDocumentViewOptions o) {
        o.fittingSize = {380, 480};
        view->setViewOptions(o);
    };
    const auto comment = [&] {
        document.annotations = {TQAnnotationLocation::annotationAnnotationLocationWithDocumentTextRange(
            main(40, 9), nullptr, 0, makeRef<AttributedString>(QStringLiteral("A remark")), 7)};
    };
    const auto marks = [](TQPageView& page, TQRenderedPageRecord::MarkKind kind) {
        const TQRenderedPageRecord record = TQRenderedPageRecord::of(page.pageRendering());
        return std::ranges::count(record.marks(), kind, &TQRenderedPageRecord::Mark::kind);
    };
    using enum TQRenderedPageRecord::MarkKind;
    struct Case {
        const char* name;
        std::function<void()> beforeOpen;
        std::function<void()> afterOpen;
        std::function<bool(TQPageView&)> shows;         // after the first edit
        std::function<QRect(TQPageView&)> untouched{};  // not painted by the first edit
    } cases[] = {
        {"tracked changes with revision bars",
         {},
         [&] {
             trackChanges();
             options({.revisionMarksVisible = true});
         },
         [&](TQPageView& page) { return marks(page, strongRevisionBar) == 1; }},
        {"tracked changes in the comments pane with a comment",
         {},
         [&] {
             trackChanges();
             comment();
             options({.annotationsPaneVisible = true});
         },
         [](TQPageView& page) {
             return page.annotationsPane() && page.annotationsPane()->currentBubblePage() &&
                    page.annotationsPane()->currentBubblePage()->bubbles().size() == 2;
         }},
        {"side marks beside an index mark",
         [&] {
             add(QStringLiteral("Marked "));
             addInline(*makeRef<TQIndexMark>(QStringLiteral("record"), std::nullopt, nullptr, nullptr, 0, std::nullopt,
                                             std::nullopt));
             add(QStringLiteral(" words.\r"));
         },
         [&] { options({.sideMarksVisible = true}); }, [&](TQPageView& page) { return marks(page, indicator) == 1; }},
        {"a floating picture",
         {},
         [&] {
             TQInlineImageValues picture;
             picture.imageData = TQImageData::missingImageData();
             TQGraphicFrameValues frame;
             frame.frameSize = {60, 40};
             documentModel->floaters().addFloatingElement(
                 makeRef<TQFloatingElement>(makeRef<TQInlineImage>(picture, frame, 0), QStringLiteral("FE-test"), 0,
                                            Point{150, 80}),
                 0);
             documentModel->textNeedsReflow();
             QCoreApplication::processEvents();
             TQIdleBeatManager::sharedManager()->idleBeat();
         },
         [](TQPageView& page) { return page.pageRendering().floatingElements().size() == 1; },
         [](TQPageView& page) {
             const TQRenderedPage& rendering = page.pageRendering();
             const Rect frame = rendering.floatingElements().front()->frame();
             const Rect inRendering =
                 MakeRect(frame.minX() + rendering.pageBounds().minX(), frame.minY() + rendering.pageBounds().minY(),
                          frame.width(), frame.height());
             return page.convertRectToWidget(TQRectApplyAffineTransform(inRendering, page.pageRenderingTransform()))
                 .toAlignedRect();
         }},
        {"line numbers",
         [&] {
             const auto numbered = makeRef<TQSectionStyle>(QStringLiteral("Numbered"));
             numbered->setLineNumbering(TQLineNumbering::lineNumberingWithAttributes(
                 TQLineNumberingAttributes::defaultLineNumberingAttributes()));
             pageAttributes->setObjectForKey(numbered, kSectionStyleKey);
         },
         {},
         [&](TQPageView& page) { return marks(page, lineNumber) > 10; }},
    };
    struct Edit {
        const char* name;
        std::function<void(TQTextEditor&)> edit;
        bool partial;  // the first page is not painted whole
    } edits[] = {
        {"a letter typed", [](TQTextEditor& e) { e.typeStringAtSelection(QStringLiteral("x"), nullptr); }, true},
        {"a letter typed after it", [](TQTextEditor& e) { e.typeStringAtSelection(QStringLiteral("y"), nullptr); },
         true},
        {"a letter deleted", [](TQTextEditor& e) { e.deleteBackward(); }, true},
        {"a line that rewraps", [](TQTextEditor& e) { e.typeStringAtSelection(QStringLiteral("widening "), nullptr); },
         true},
        {"a paragraph that pushes the next ones down", [](TQTextEditor& e) { e.insertNewline(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        close();
        recorder.painted.clear();
        if (c.beforeOpen) c.beforeOpen();
        openPages(c.afterOpen);
        TQPageView* first = view->pageViews()[0];
        const double pageArea = double(first->width()) * first->height();
        ASSERT_TRUE(editor().selectDocumentTextRange(main(20).get(), kTQScrollNone));
        drawPending();
        for (const Edit& e : edits) {
            SCOPED_TRACE(e.name);
            recorder.painted.clear();
            e.edit(textEditor());
            drawPending();
            ASSERT_GT(area(paintedArea(first)), 0);
            if (e.partial) EXPECT_LT(area(paintedArea(first)), pageArea / 2);
            if (&e == edits && c.untouched) {
                // Expected to fail: with a floating element on it the page's lines are all made
                // again and none compares as drawing the same, so the text column is drawn again
                // around the picture. Told here once mended.
                if (!paintedArea(first).intersects(c.untouched(*first)))
                    ADD_FAILURE() << "the lines around a floating picture are kept: expect it untouched";
            }
            expectPagesAsDrawnFromNothing();
            if (&e == edits) EXPECT_TRUE(c.shows(*first));
        }
    }
}

// The bubbles follow the selection: a page whose bubble is selected or no longer is drawn again
// with it; a selection that changes no bubble draws nothing.
TEST_F(PageViewRedraw, TheBubblesFollowTheSelectionAndOnlyAChangeDrawsThePageAgain) {
    const auto comment = [&](std::uint64_t offset, std::uint64_t id) {
        return TQAnnotationLocation::annotationAnnotationLocationWithDocumentTextRange(
            main(offset, 9), nullptr, 0, makeRef<AttributedString>(QStringLiteral("A remark")), id);
    };
    document.annotations = {comment(0, 7), comment(150, 8)};
    openPages([&] { view->setViewOptions({.annotationsPaneVisible = true, .fittingSize = {380, 480}}); });
    TQPageView* first = view->pageViews()[0];
    const auto selected = [&] {
        std::vector<bool> states;
        for (const Ref<TQAnnotationBubble>& bubble : first->annotationsPane()->currentBubblePage()->bubbles())
            states.push_back(bubble->selected());
        return states;
    };
    ASSERT_EQ(selected().size(), 2u);
    struct Case {
        const char* name;
        std::uint64_t caret;
        std::vector<bool> selected;
        bool drawn;
    } cases[] = {
        {"into the first comment", 3, {true, false}, true},
        {"further inside it", 5, {true, false}, false},
        {"into the second", 152, {false, true}, true},
        {"between them", 80, {false, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(editor().selectDocumentTextRange(main(c.caret).get(), kTQScrollNone));
        drawPending();
        recorder.painted.clear();
        view->refreshAnnotationPaneSelection();
        drawPending();
        EXPECT_EQ(selected(), c.selected);
        EXPECT_EQ(!paintedArea(first).isEmpty(), c.drawn);
        expectPagesAsDrawnFromNothing();
    }
}

// A picture's editor draws over the page only the picture's handles, and a wrappable picture's
// mark at its place in the text: selected, they show, whole where they reach past the lines; once
// the caret is back in the text, only the area around them is drawn again. Each time the page
// shows what it draws from nothing.
TEST_F(PageViewRedraw, APicturesHandlesComeAndGoWithItsEditorAndOnlyTheirAreaIsDrawnAgain) {
    const struct {
        const char* name;
        TQInlineLocationType type;
        std::int32_t wrapAround;
    } cases[] = {
        {"an inline picture", TQInlineLocationType::InlineElement, 0},
        {"a wrappable picture", TQInlineLocationType::WrappableInline, 3},
    };
    TQInlineImageValues values;
    values.imageData = TQImageData::missingImageData();
    TQGraphicFrameValues frame;
    frame.frameSize = {60, 40};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        close();
        // First in the column: the handles reach above its lines.
        add(QStringLiteral("Before "));
        const auto image = makeRef<TQInlineImage>(values, frame, 0);
        if (c.wrapAround) image->setWrapAroundType(TQWrapAroundType::wrapAroundTypeWithValue(c.wrapAround));
        const std::uint64_t at = addInline(*image);
        add(QStringLiteral(" after.\r"));
        openPages();
        TQPageView* first = view->pageViews()[0];
        const double pageArea = double(first->width()) * first->height();
        const QImage unselected = windowtest::shownPixels(*first);
        const Ref<const TQDocumentTextRange> picture = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
            TQDocumentPart::mainColumnPart(),
            TQTextLocationRangeMake(0, TQTextLocationMakeByMakingInline(c.type, 0, TQTextLocationMakePlain(at))));
        ASSERT_TRUE(editor().selectDocumentTextRange(picture.get(), kTQScrollNone));
        ASSERT_TRUE(editor().currentGraphicObjectEditor());
        drawPending();
        EXPECT_FALSE(windowtest::shownPixels(*first) == unselected) << "the handles show";
        {
            SCOPED_TRACE("selected");
            expectPagesAsDrawnFromNothing();
        }
        const std::uint64_t drawn = first->pixelsDrawn();
        ASSERT_TRUE(editor().selectDocumentTextRange(main(2).get(), kTQScrollNone));
        drawPending();
        EXPECT_GT(first->pixelsDrawn(), drawn);
        EXPECT_LT(double(first->pixelsDrawn() - drawn), pageArea / 10);
        SCOPED_TRACE("back in the text");
        expectPagesAsDrawnFromNothing();
    }
}

TEST_F(PageViewRedraw, TheReplacedRenderingIsFreedAfterThePaint) {
    openPages();
    TQPageView* first = view->pageViews()[0];
    const Ref<TQRenderedPage> old(&first->pageRendering());
    const std::size_t held = old->retainCount();
    ASSERT_TRUE(editor().selectDocumentTextRange(main(20).get(), kTQScrollNone));
    textEditor().typeStringAtSelection(QStringLiteral("x"), nullptr);
    ASSERT_NE(&first->pageRendering(), old.get());
    EXPECT_EQ(old->retainCount(), held);
    drawPending();
    EXPECT_EQ(old->retainCount(), held - 1);
}

// Once the document is laid out and the event loop idle, its text is ready for typing at the
// caret: gapped there, so that the first keys copy none of it. It reads and draws the same.
TEST_F(PageViewRedraw, TheTextIsMadeReadyForTypingAtTheCaretWhenIdle) {
    openPages();
    const AttributedString& text = documentModel->textWrapper().attributedString();
    ASSERT_GE(qsizetype(text.length()), AttributedStringText::kGapFrom);
    EXPECT_EQ(text.textPieces().head().size(), 0);
    EXPECT_EQ(text.textPieces().tail().size(), qsizetype(text.length()));
    const QString before = mainText();
    ASSERT_TRUE(editor().selectDocumentTextRange(main(20).get(), kTQScrollNone));
    textEditor().typeStringAtSelection(QStringLiteral("x"), nullptr);
    drawPending();
    EXPECT_EQ(mainText(), QString(before).insert(20, u'x'));
    expectPagesAsDrawnFromNothing();
}

// Once a page is drawn and the event loop idle, the substitutes its fonts need for the scripts its
// text holds are made: a Greek letter typed among Hebrew words, whose Greek neighbour is in
// another font, then finds its font's substitute made, and the page shows what it draws from
// nothing.
TEST_F(PageViewRedraw, AKeyOfAScriptOfThePageFindsItsFontsSubstituteMadeWhenIdle) {
    TQFontManager& fonts = TQFontManager::fontManager();
    const Ref<TQFont> hebrew = fonts.getFontWithPostscriptName(QStringLiteral("NotoSerifHebrew-Regular"));
    if (!hebrew) GTEST_SKIP() << "Noto Serif Hebrew is not installed";
    constexpr int kGreek = 3;
    ASSERT_EQ(TQSubstituteRepresentativeLetter(kGreek), U'\u03B1');
    ASSERT_FALSE(fonts.hasSubstituteForScript(*hebrew, kGreek));
    const ObjectRef inHebrew(
        TQCharacterFont::characterFontWithFamilyFace(QStringLiteral("Noto Serif Hebrew"), QStringLiteral("Regular")));
    add(QStringLiteral("\u05D0\u05D1\u05D2 \u05D3\u05D4 "), {{kCharacterMainFontKey, inHebrew}});
    add(QStringLiteral("\u03B1\u03B2\u03B3 "));
    add(QStringLiteral("\u05D5\u05D6\u05D7\r"), {{kCharacterMainFontKey, inHebrew}});
    open();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    EXPECT_TRUE(fonts.hasSubstituteForScript(*hebrew, kGreek));
    ASSERT_TRUE(editor().selectDocumentTextRange(main(2).get(), kTQScrollNone));
    textEditor().typeStringAtSelection(QStringLiteral("\u03B4"), nullptr);
    drawPending();
    EXPECT_EQ(mainText().left(4), QStringLiteral("\u05D0\u05D1\u03B4\u05D2"));
    expectPagesAsDrawnFromNothing();
}

// The lines of the first paragraph drawn in a rendering of the first page, top down.
std::vector<Rect> firstParagraphLines(const TQRenderedPageRecord& record, std::uint64_t paragraphEnd) {
    std::vector<Rect> lines;
    for (const TQRenderedPageRecord::Line& line : record.lines())
        if (line.strike->logicalRange().location < paragraphEnd) lines.push_back(line.bounds);
    return lines;
}

TEST_F(PageViewRedraw, ALineMadeAgainCountsAsChangedOnlyWhenItDrawsDifferently) {
    openPages();
    TQPageView* first = view->pageViews()[0];
    const TQRenderedPageRecord::Drawing drawing{.renderOptions = first->renderOptions(),
                                                .delegate = first->owner()->renderingDelegate()};
    const auto changedLines = [&](const std::function<void()>& edit) {
        const TQRenderedPageRecord before = TQRenderedPageRecord::of(first->pageRendering());
        edit();
        const TQRenderedPageRecord after = TQRenderedPageRecord::of(first->pageRendering());
        const std::optional<std::vector<Rect>> changed = TQRenderedPageRecord::changedRects(before, after, drawing);
        std::set<double> tops;
        for (const Rect& r : changed.value()) tops.insert(r.maxY());
        return std::pair(tops, firstParagraphLines(after, 74));
    };
    // The paragraph is laid out again whole; only its last line shows the letter.
    const auto [typed, lines] = changedLines([&] {
        ASSERT_TRUE(editor().selectDocumentTextRange(main(72).get(), kTQScrollNone));
        textEditor().typeStringAtSelection(QStringLiteral("s"), nullptr);
    });
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(typed, (std::set<double>{lines.back().maxY()}));
    // The same words in red: every line draws differently.
    const AttributedString red(mainText().left(74).chopped(1),
                               attributes({{kCharacterColorKey, TQColorValue::withRGBA(1, 0, 0)}}));
    const auto [coloured, after] = changedLines([&] {
        ASSERT_TRUE(editor().selectDocumentTextRange(main(0, 73).get(), kTQScrollNone));
        textEditor().replaceSelectionWithAttributedString(red, false);
    });
    std::set<double> all;
    for (const Rect& r : after) all.insert(r.maxY());
    EXPECT_EQ(coloured, all);
}

// The desk, around and between the pages, is the view's background at any length of document,
// and what the window shows after scrolling is what the same place draws from nothing.
TEST_F(PageViewRedraw, TheDeskIsTheBackgroundAtAnyLengthAndScrollingLeavesNoStalePixels) {
    for (int i = 0; i < 100; ++i)
        add(QStringLiteral("Page %1 of a long document.").arg(i + 1) + QChar(TQColumnBreakCharacter));
    open();
    ASSERT_EQ(view->pageViews().size(), 101u);
    ASSERT_GT(view->height(), kTQViewMostImageSide) << "longer than one image";
    QWidget& viewport = *scroll->viewport();
    const auto go = [&](std::uint64_t page) {
        view->scrollToPage(page, false);
        drawPending();
        return windowtest::shownPixels(viewport);
    };
    const auto expectDrawnFromNothing = [&](const QImage& shown, const char* name) {
        const windowtest::ImageComparison c =
            windowtest::compareImages(shown, windowtest::grabRegion(viewport), {.name = QString::fromLatin1(name)});
        EXPECT_TRUE(c.same) << c.message.toStdString();
    };
    const QImage twenty = go(19);
    ASSERT_FALSE(twenty.isNull());
    expectDrawnFromNothing(twenty, "page-20");
    expectDrawnFromNothing(go(0), "page-1");
    const QImage again = go(19);
    expectDrawnFromNothing(again, "page-20-again");
    EXPECT_TRUE(windowtest::compareImages(again, twenty).same);
    // Wheel steps over page gaps.
    QScrollBar* bar = scroll->verticalScrollBar();
    for (int step = 0; step < 12; ++step) bar->setValue(bar->value() + 60);
    drawPending();
    expectDrawnFromNothing(windowtest::shownPixels(viewport), "stepped");
    // Far down: beside the page and beside the gap below it, the desk's grey.
    const QImage far = go(90);
    const QRect page = view->pageViews()[90]->geometry().translated(view->pos());
    const QRect next = view->pageViews()[91]->geometry().translated(view->pos());
    const QRgb desk = qRgb(153, 153, 153);
    ASSERT_GT(page.left(), 4);
    ASSERT_LT(next.top(), far.height());
    for (const int y : {page.top() + 20, (page.bottom() + next.top()) / 2}) EXPECT_EQ(far.pixel(2, y), desk) << y;
    expectDrawnFromNothing(far, "page-91");
}

}  // namespace
}  // namespace kavrit::viewtest

#include "PageViewRedrawTests.moc"
