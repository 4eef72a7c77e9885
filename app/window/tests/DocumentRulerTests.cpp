// The margin ruler of a real document window: a drag of the start margin, in a plain paragraph
// through the document's paragraph editor and in a list through its list editor, is one undo step
// of the document apart from the typing before it, with the drag guide over the document view.

#include "DocumentTestSupport.h"

#include "app/testing/TestWindows.h"
#include "app/views/TQMarginRulerView.h"
#include "app/views/TQTextDocumentView.h"
#include "app/views/tests/DocumentViewTestSupport.h"

#include "editing/TQListEditorImp.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <QCoreApplication>
#include <QTest>

namespace kavrit::documenttest {
namespace {

double paragraphStartMargin(TQParagraphAttributesUIClient& editor) {
    const ObjectRef value = resolveParagraphAttribute(*editor.paragraphAttributes(), xml_margins);
    const auto* margins = objectCast<const TQParagraphMargins>(value.get());
    double start = 0, end = 0, indent = 0;
    if (margins) margins->startEndIndent(&start, &end, &indent);
    return start;
}

class DocumentRuler : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        window = openWindow(copyOfGenerated(QStringLiteral("Ruler.kavrit")));
        ASSERT_TRUE(window);
        ASSERT_TRUE(windowtest::showAndFocus(&window->view()));
        const auto caret = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
            TQDocumentPart::mainColumnPart(), TQTextLocationRangeMakeFromNSRange(Range{0, 0}));
        ASSERT_TRUE(document().documentModel().editor().selectDocumentTextRange(caret.get(), kTQScrollNone));
    }
    TQKavritDocument& document() const { return window->document(); }
    TQMarginRulerView& ruler() const { return window->ruler(); }
    // The ruler's start margin as it shows the paragraph now.
    double shownStartMargin() const {
        ruler().adjust();
        return ruler().startMargin();
    }
    // The start margin marker dragged dx to the right; whether the guide stood over the document
    // view meanwhile.
    bool dragStartMargin(double dx) {
        TQMarginRulerView& r = ruler();
        r.adjust();
        const double x = r.locationForPart(kTQRulerStartMargin, 0);
        const auto at = [&r](double rx) { return r.convertPointToWidget({rx, 10}); };
        bool guideOverView = false;
        std::deque<std::function<void()>> steps;
        for (const double step : {dx / 6, dx / 2})
            steps.push_back([&r, p = at(x + step)] { viewtest::postMouse(&r, QEvent::MouseMove, p); });
        steps.push_back([&] {
            guideOverView = r.trackingGuide() && r.trackingGuide()->parentWidget() == window->view().parentWidget();
            viewtest::postMouse(&r, QEvent::MouseMove, at(x + dx));
        });
        steps.push_back([&r, p = at(x + dx)] { viewtest::postMouse(&r, QEvent::MouseButtonRelease, p); });
        viewtest::runSteps(std::move(steps));
        QTest::mousePress(&r, Qt::LeftButton, {}, at(x).toPoint());
        QCoreApplication::processEvents();
        TQIdleBeatManager::sharedManager()->idleBeat();
        return guideOverView;
    }

    std::unique_ptr<TQKavritDocumentWindow> window;
};

TEST_F(DocumentRuler, AStartMarginDragIsOneUndoStepInAPlainParagraphAndInAList) {
    for (const bool list : {false, true}) {
        SCOPED_TRACE(list ? "list" : "plain");
        TQParagraphAttributesUIClient* editor = window->paragraphUI().getParagraphAttributesEditor();
        ASSERT_TRUE(editor);
        if (list) {
            auto* lists = objectCast<TQListEditorImp>(document().documentModel().editor().currentListEditor());
            ASSERT_TRUE(lists);
            lists->incrementListLevel();
        }
        ruler().adjust();
        EXPECT_EQ(ruler().mode() == 1, list) << "list positions only in a list";
        // A typed step first: the drag must not join it, and one undo must not reach it.
        type(document(), QStringLiteral("x"));
        const QString typed = text(document());
        const double before = shownStartMargin();
        const double paragraphBefore = paragraphStartMargin(*editor);

        EXPECT_TRUE(dragStartMargin(60)) << "the guide stood over the document";
        EXPECT_GT(shownStartMargin(), before + 20) << "the margin followed the pointer";
        if (list) EXPECT_DOUBLE_EQ(paragraphStartMargin(*editor), paragraphBefore) << "a list position moved";
        EXPECT_FALSE(ruler().trackingGuide()) << "gone with the release";
        EXPECT_EQ(text(document()), typed);

        TQUndoManager& undo = document().documentModel().undoManager();
        undo.undo();
        EXPECT_DOUBLE_EQ(shownStartMargin(), before) << "the whole drag was one step";
        EXPECT_EQ(text(document()), typed);
        undo.undo();
        EXPECT_NE(text(document()), typed) << "the typing was the step before";
        document().documentModel().editor().selectDocumentTextRange(
            TQDocumentTextRange::documentTextRangeWithDocumentPartRange(TQDocumentPart::mainColumnPart(),
                                                                        TQTextLocationRangeMakeFromNSRange(Range{0, 0}))
                .get(),
            kTQScrollNone);
    }
}

// The x of the ruler's start-margin marker and of the caret before the first character, in window
// pixels; the paragraph has no indent, so both stand at the text's leading edge.
std::pair<double, double> rulerAndTextEdges(TQKavritDocumentWindow& window) {
    QCoreApplication::processEvents();
    TQMarginRulerView& r = window.ruler();
    const double marker = r.mapTo(&window, r.convertPointToWidget({r.locationForPart(kTQRulerStartMargin, 0), 5})).x();
    TQTextDocumentView& view = window.view();
    const TQStrikeContainer* container = view.strikeContainerProviderGetContainerForOffset(0);
    if (!container) return {marker, -1};
    const std::vector<Rect> rects =
        container->getSelectionRectsForRange({0, 0}, {.leadingEdge = true, .unifyHeight = true});
    if (rects.empty()) return {marker, -1};
    const Rect inWindow = container->transRectToView(rects.front(), nullptr);
    return {marker, inWindow.midX()};
}

TEST_F(DocumentRuler, TheRulerStandsOverTheTextAfterOpeningAZoomAndWithTheCommentsPane) {
    const auto expectOverText = [&](const char* when) {
        const auto [marker, text] = rulerAndTextEdges(*window);
        EXPECT_NEAR(marker, text, 1) << when;
    };
    expectOverText("opened");
    document().documentModel().setNominalZoomValue(150);
    expectOverText("at 150 %");
    document().documentModel().setAnnotationsPaneVisible(true);
    expectOverText("with the comments pane");
    // Saved at 150 % with the pane: opened again so.
    ASSERT_TRUE(document().saveDocumentNow());
    const QString path = document().filePath();
    window.reset();
    window = openWindow(path);
    ASSERT_TRUE(window);
    ASSERT_TRUE(windowtest::showAndFocus(&window->view()));
    ASSERT_EQ(document().documentModel().viewSettings().nominalZoomPercent, 150);
    expectOverText("opened again");
}

}  // namespace
}  // namespace kavrit::documenttest
