// After an edit a page view draws again only what changed: its pixels then must be those of the
// page drawn from nothing.

#include "app/views/tests/DocumentViewTestSupport.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/archive/TQColorValue.h"

#include <QPaintEvent>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace kavrit::viewtest {
namespace {

// The area each page view painted.
class PaintRecorder final : public QObject {
public:
    std::map<QObject*, QRegion> painted;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted[watched] += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

class PageViewRedraw : public DocumentViewTest {
protected:
    void openPages() {
        for (int i = 0; i < 13; ++i)
            add(QStringLiteral("Paragraph %1 of body text, long enough to wrap over two lines of the page.\r").arg(i));
        open();
        // Every page in sight, whole.
        scroll->resize(400, 1400);
        for (TQPageView* page : view->pageViews()) page->installEventFilter(&recorder);
        drawPending();
    }
    void drawPending() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    // The pixels of every shown page as drawn since the edit, against the page drawn again whole.
    void expectPagesAsDrawnFromNothing() {
        for (TQPageView* page : view->pageViews()) {
            if (!page->isVisible()) continue;
            SCOPED_TRACE(page->pageIndex());
            const QImage drawn = page->backingImage().copy();
            page->invalidateRendering();
            page->repaint();
            EXPECT_TRUE(drawn == page->backingImage());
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
    // "Paragraph 0 of body" with "body" in red: its glyphs stay where they were.
    const AttributedString red(QStringLiteral("body"),
                               attributes({{kCharacterColorKey, TQColorValue::withRGBA(1, 0, 0)}}));
    struct Case {
        const char* name;
        std::uint64_t offset;
        std::uint64_t length;
        std::function<void(TQTextEditor&)> edit;
        bool partial;  // the first page is not painted whole
    } cases[] = {
        {"a letter typed", 20, 0, [](TQTextEditor& e) { e.typeStringAtSelection(QStringLiteral("x"), nullptr); }, true},
        {"a letter deleted", 20, 0, [](TQTextEditor& e) { e.deleteBackward(); }, true},
        {"a line that rewraps", 12, 0,
         [](TQTextEditor& e) { e.typeStringAtSelection(QStringLiteral("widening "), nullptr); }, true},
        {"a paragraph that pushes the next ones down", 90, 0, [](TQTextEditor& e) { e.insertNewline(); }, true},
        {"a word coloured", 15, 4, [&](TQTextEditor& e) { e.replaceSelectionWithAttributedString(red, false); }, true},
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

}  // namespace
}  // namespace kavrit::viewtest
