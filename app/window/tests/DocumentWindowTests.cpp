// The document window on screen (offscreen platform): page 1 of the generated document as
// kavrit-render draws it, keys and input-method text in Latin, Hebrew and Arabic landing in the
// text, Ctrl+S right after typing saving what was typed; a new document taking typed text.

#include "DocumentTestSupport.h"

#include "app/testing/TestGrab.h"
#include "app/testing/TestImageComparison.h"
#include "app/testing/TestTyping.h"
#include "app/testing/TestWindows.h"

#include <QCoreApplication>
#include <QImage>
#include <QTest>

namespace kavrit::documenttest {
namespace {

using DocumentWindow = DocumentTest;

TEST_F(DocumentWindow, TheFirstPageIsWhatKavritRenderDraws) {
    const QString file = copyOfGenerated(QStringLiteral("Shown.kavrit"));
    const QString rendered = path(QStringLiteral("rendered"));
    // The expected picture comes from a separate program run on the same file, so the window is
    // measured against an independent drawing. At 72 dots per inch a point is one pixel, and the
    // range 1-1 asks for the first page alone.
    const QString failure = runProgram("tools/render/kavrit-render",
                                       {file, QStringLiteral("--png"), rendered, QStringLiteral("--dpi"),
                                        QStringLiteral("72"), QStringLiteral("--options"), QStringLiteral("0xC7"),
                                        QStringLiteral("--pages"), QStringLiteral("1-1")});
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    // Converted to one known pixel format for the comparison. An image that failed to load stays
    // null through the conversion and is caught by the next check.
    const QImage expected =
        QImage(rendered + QStringLiteral("/page-0001.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(expected.isNull());

    const auto window = openWindow(file);
    ASSERT_TRUE(window);
    window->resize(720, 1000);
    ASSERT_TRUE(windowtest::showAndFocus(window.get()));
    // In Qt, [*] marks the place where the title shows an asterisk for a modified window;
    // windowTitle() returns the text with the mark still in it.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Shown.kavrit[*]"));
    // The caret is drawn only with the focus; kavrit-render draws no page margins.
    window->view().clearFocus();
    window->document().documentModel().setDocumentViewOptions(0);
    TQPageView* page = window->view().pageViews().front();
    // The page's rectangle in the window's coordinates, because the picture is grabbed from the
    // window and not from the page.
    const QRect inWindow(page->mapTo(window.get(), QPoint(0, 0)), page->size());
    const windowtest::ImageComparison same =
        windowtest::compareImages(windowtest::grabRegion(*window, inWindow), expected,
                                  {.tolerance = {.channel = 2}, .name = QStringLiteral("page-1")});
    EXPECT_TRUE(same.same) << same.message.toStdString();
}

TEST_F(DocumentWindow, KeysAndInputMethodTextLandInTheTextAndCtrlSSavesThem) {
    const QString file = copyOfGenerated(QStringLiteral("Typed.kavrit"));
    const auto window = openWindow(file);
    ASSERT_TRUE(window);
    // The keys of the menu bar's registry, here over the window's own chain.
    TQCommandRegistry keys(window->responderChain());
    // Called for its effect, as the result isn't used: the save action is requested before the
    // registry's actions are added to the window, so that Ctrl+S finds it there.
    keys.action(TQCommandId::SaveDocument);
    keys.addActionsToWindow(*window);
    ASSERT_TRUE(windowtest::showAndFocus(&window->view()));
    TQKavritDocument& document = window->document();

    QTest::keyClicks(&window->view(), QStringLiteral("Hello "));
    // Puts the typed keys into the text before the input method commits its own, so the order of
    // the words is settled.
    document.flushPendingEdits();
    ASSERT_TRUE(windowtest::commitText(QStringLiteral("שלום "), {.widget = &window->view()}));
    ASSERT_TRUE(windowtest::commitText(QStringLiteral("مرحبا "), {.widget = &window->view()}));
    // These keys are left unflushed on purpose: the save that follows has to take them in by
    // itself.
    QTest::keyClicks(&window->view(), QStringLiteral("end"));
    // Saved right after the last key, before its batch was interpreted.
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    const QString typed = QStringLiteral("Hello שלום مرحبا end");
    EXPECT_TRUE(text(document).startsWith(typed)) << text(document).left(40).toStdString();
    // Lets anything still waiting run. If a batch of keys were applied only now, the document
    // would count as edited again and the next check would fail.
    QCoreApplication::processEvents();
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_FALSE(document.documentModel().undoManager().undoManager()->canUndo());
    // Read into a fresh document, so the text must come from the file and not from the memory of
    // the first.
    const auto reopened = newDocument();
    ASSERT_TRUE(reopened->readFromPath(file, {}, nullptr));
    EXPECT_TRUE(text(*reopened).startsWith(typed)) << text(*reopened).left(40).toStdString();
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(DocumentWindow, InvisibleCharactersTurnedOnShowOnEveryLine) {
    const auto window = openWindow(copyOfGenerated(QStringLiteral("Invisible.kavrit")));
    ASSERT_TRUE(window);
    window->resize(720, 1000);
    ASSERT_TRUE(windowtest::showAndFocus(window.get()));
    window->view().clearFocus();
    TQKavritDocumentModel& model = window->document().documentModel();
    model.setDocumentViewOptions(0);
    // Lets the page be painted without marks, so the first picture is a true starting point for
    // the comparison.
    QCoreApplication::processEvents();
    TQPageView* page = window->view().pageViews().front();
    const QRect inWindow(page->mapTo(window.get(), QPoint(0, 0)), page->size());
    const QImage without = windowtest::shownPixels(*window).copy(inWindow);
    model.setDocumentViewOptions(kTQShowAllHiddenCharacters);
    QCoreApplication::processEvents();
    const QImage shown = windowtest::shownPixels(*window).copy(inWindow);
    // Without this check the last comparison could pass with no marks drawn at all, in both
    // pictures.
    EXPECT_FALSE(windowtest::compareImages(shown, without).same) << "the marks show";
    // Forces the page to be drawn anew. The pixels shown after the switch must equal this fresh
    // drawing, so a line that was not repainted when the option changed shows up as a difference.
    page->invalidateRendering();
    const windowtest::ImageComparison same = windowtest::compareImages(shown, windowtest::grabRegion(*window, inWindow),
                                                                       {.name = QStringLiteral("invisibles")});
    EXPECT_TRUE(same.same) << same.message.toStdString();
}

TEST_F(DocumentWindow, ANewDocumentTakesTypedText) {
    // The window takes a document that has no file, so its title below is the one for untitled
    // documents.
    TQKavritDocumentWindow window(newDocument());
    ASSERT_TRUE(windowtest::showAndFocus(&window.view()));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Untitled[*]"));
    QTest::keyClicks(&window.view(), QStringLiteral("Hello"));
    // Typed keys are gathered before they reach the text; without the flush the text could still
    // be empty here.
    window.document().flushPendingEdits();
    EXPECT_TRUE(text(window.document()).startsWith(QStringLiteral("Hello"))) << text(window.document()).toStdString();
    EXPECT_TRUE(window.document().isDocumentEdited());
    EXPECT_FALSE(window.view().pageViews().empty());
}

}  // namespace
}  // namespace kavrit::documenttest
