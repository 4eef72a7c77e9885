// The margin ruler of a real document window: a drag of the start margin through the document's
// paragraph editor is one undo step of the document, apart from the typing before it.

#include "DocumentTestSupport.h"

#include "app/testing/TestWindows.h"
#include "app/views/TQMarginRulerView.h"
#include "app/views/tests/DocumentViewTestSupport.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <QCoreApplication>
#include <QTest>

namespace kavrit::documenttest {
namespace {

using DocumentRuler = DocumentTest;

double startMargin(TQParagraphAttributesUIClient& editor) {
    const ObjectRef value = resolveParagraphAttribute(*editor.paragraphAttributes(), xml_margins);
    const auto* margins = objectCast<const TQParagraphMargins>(value.get());
    double start = 0, end = 0, indent = 0;
    if (margins) margins->startEndIndent(&start, &end, &indent);
    return start;
}

TEST_F(DocumentRuler, AStartMarginDraggedInTheWindowIsOneUndoStep) {
    const auto window = openWindow(copyOfGenerated(QStringLiteral("Ruler.kavrit")));
    ASSERT_TRUE(window);
    ASSERT_TRUE(windowtest::showAndFocus(&window->view()));
    TQKavritDocument& document = window->document();
    const auto caret = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        TQDocumentPart::mainColumnPart(), TQTextLocationRangeMakeFromNSRange(Range{0, 0}));
    ASSERT_TRUE(document.documentModel().editor().selectDocumentTextRange(caret.get(), kTQScrollNone));
    TQParagraphAttributesUIClient* editor = window->paragraphUI().getParagraphAttributesEditor();
    ASSERT_TRUE(editor);
    TQUndoManager& undo = document.documentModel().undoManager();
    // A typed step first: the drag must not join it, and one undo must not reach it.
    type(document, QStringLiteral("x"));
    const QString typed = text(document);
    const double before = startMargin(*editor);

    TQMarginRulerView& ruler = window->ruler();
    ruler.adjust();
    const double x = ruler.locationForPart(kTQRulerStartMargin, 0);
    const auto at = [&ruler](double rx) { return ruler.convertPointToWidget({rx, 10}); };
    std::deque<std::function<void()>> steps;
    for (const double dx : {10.0, 30.0, 60.0})
        steps.push_back([&ruler, p = at(x + dx)] { viewtest::postMouse(&ruler, QEvent::MouseMove, p); });
    steps.push_back([&ruler, p = at(x + 60)] { viewtest::postMouse(&ruler, QEvent::MouseButtonRelease, p); });
    viewtest::runSteps(std::move(steps));
    QTest::mousePress(&ruler, Qt::LeftButton, {}, at(x).toPoint());
    QCoreApplication::processEvents();
    TQIdleBeatManager::sharedManager()->idleBeat();

    const double dragged = startMargin(*editor);
    EXPECT_GT(dragged, before + 20) << "the margin followed the pointer";
    EXPECT_EQ(text(document), typed);
    undo.undo();
    EXPECT_DOUBLE_EQ(startMargin(*editor), before) << "the whole drag was one step";
    EXPECT_EQ(text(document), typed);
    undo.undo();
    EXPECT_NE(text(document), typed) << "the typing was the step before";
    EXPECT_DOUBLE_EQ(startMargin(*editor), before);
}

}  // namespace
}  // namespace kavrit::documenttest
