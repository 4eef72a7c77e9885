// kavrit-view over the generated document: page 1 at 100 % shows exactly what the page's own
// rendering draws on screen, --grab writes the window, the edit keys reach the text editor, and bad
// arguments are refused.

#include "tools/view/ViewTool.h"

#include "tools/corpus/CorpusTool.h"
#include "tools/layout/LayoutTool.h"
#include "tools/render/RenderTool.h"

#include "app/views/TQTextDocumentView.h"

#include "editing/multipart/TQMultipartEditor.h"

#include "controller/TQKavritDocumentModel.h"

#include "app/testing/TestGrab.h"
#include "app/testing/TestImageComparison.h"
#include "app/testing/TestWindows.h"

#include "platform/foundation/Hook.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Runs the view command and its window against a document generated afresh in a temporary folder
// for each test. SetUp writes that document through the corpus command, and a failed assertion
// there keeps the test body from running. Some tests open the window directly to reach its view
// and model, others go through runKavritView and judge the status, the error text or the file
// written. No application callback is passed, so a QApplication must already exist when the tests
// run.
class ViewTool : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        document = folder.filePath(QStringLiteral("book.kavrit"));
        QString out, err;
        ASSERT_EQ(runKavritCorpus({QStringLiteral("3"), document}, out, err), 0) << err.toStdString();
    }
    TQLayoutEditDelegate editDelegate;
    // Holds the address of editDelegate and is declared after it, so it is destroyed first.
    const ScopedHook<TQEditGlobalDelegate*> installed{TQEditGlobalDelegateManager::delegateHook(), &editDelegate};
    QTemporaryDir folder;
    QString document;
};

// Compares two drawings of one page: the render command's PNG and the region of the window where
// the page sits. At 72 dots per inch one point is one pixel, which matches the view's default of
// 100 percent, so no scaling is needed.
TEST_F(ViewTool, TheFirstPageAtActualSizeIsWhatKavritRenderDrawsOnScreen) {
    QString out, err;
    const QString rendered = folder.filePath(QStringLiteral("rendered"));
    ASSERT_EQ(runKavritRender({document, QStringLiteral("--png"), rendered, QStringLiteral("--dpi"),
                               QStringLiteral("72"), QStringLiteral("--options"), QStringLiteral("0xC7"),
                               QStringLiteral("--pages"), QStringLiteral("1-1")},
                              out, err),
              0)
        << err.toStdString();
    const QImage expected =
        QImage(rendered + QStringLiteral("/page-0001.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A missing or unreadable PNG loads as a null image and stops the test before the comparison.
    ASSERT_FALSE(expected.isNull());

    QString error;
    const std::unique_ptr<ViewWindow> window = openViewWindow(document, {}, &error);
    ASSERT_TRUE(window) << error.toStdString();
    window->window().resize(720, 960);
    ASSERT_TRUE(windowtest::showAndFocus(&window->window()));
    // Without the focus the caret is not drawn; kavrit-render draws no page margins.
    window->view().clearFocus();
    window->documentModel().setDocumentViewOptions(0);
    TQPageView* page = window->view().pageViews().front();
    // The page lies somewhere inside the scroll area, so its corner is mapped to window
    // coordinates; grabbing just this rectangle keeps the dark surround out of the comparison.
    const QRect inWindow(page->mapTo(&window->window(), QPoint(0, 0)), page->size());
    const QImage shown = windowtest::grabRegion(window->window(), inWindow);
    const windowtest::ImageComparison same =
        windowtest::compareImages(shown, expected, {.tolerance = {.channel = 2}, .name = QStringLiteral("page-1")});
    EXPECT_TRUE(same.same) << same.message.toStdString();
}

// With --grab the command returns without entering the event loop, so the test can call it
// directly.
TEST_F(ViewTool, GrabWritesTheWindow) {
    const QString png = folder.filePath(QStringLiteral("shown.png"));
    QString out, err;
    ASSERT_EQ(runKavritView({document, QStringLiteral("--zoom"), QStringLiteral("50"), QStringLiteral("--grab"), png},
                            out, err),
              0)
        << err.toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // The window is at least 320 wide by its minimum size, so this holds even for a small page at
    // 50 percent.
    EXPECT_GT(image.width(), 200);
    // The page's paper is white somewhere in the middle of the window.
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2).lightness(), 255);
}

TEST_F(ViewTool, TheEditKeysCutCopyAndPasteTheMainTextThroughTheClipboard) {
    QString error;
    const std::unique_ptr<ViewWindow> window = openViewWindow(document, {}, &error);
    ASSERT_TRUE(window) << error.toStdString();
    ASSERT_TRUE(windowtest::showAndFocus(&window->window()));
    TQTextEditor& main = window->documentModel().editor().mainFlowEditor();
    const QString original = main.stringModel()->getString();
    // Text up to the first return; if there were none, indexOf would give -1 and left(-1) the
    // whole text.
    const QString firstParagraph = original.left(original.indexOf(u'\r'));
    ASSERT_FALSE(firstParagraph.isEmpty());
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A known text, so the next step can tell an untouched clipboard from one that was
    // overwritten.
    clipboard->setText(QStringLiteral("before"));
    const auto press = [&](Qt::Key key) {
        // The key goes to the view but is caught by the shortcut of the matching action on the
        // scroll area. The flush afterwards lets the checks see its finished effect.
        QTest::keyClick(&window->view(), key, Qt::ControlModifier);
        window->view().flushEventQueue();
    };

    press(Qt::Key_C);
    EXPECT_EQ(clipboard->text(), u"before") << "a caret copies nothing";
    press(Qt::Key_A);
    // The end-of-text character is never selected: a text of length 4, counting that character,
    // gives a selection of 3.
    EXPECT_EQ(main.selectedRange().length, main.textLength() - 1) << "all but the end of the text";
    press(Qt::Key_C);
    EXPECT_TRUE(clipboard->text().startsWith(firstParagraph)) << clipboard->text().left(80).toStdString();
    EXPECT_EQ(main.stringModel()->getString(), original);
    press(Qt::Key_X);
    // Cutting the whole selection leaves just the end-of-text character, hence a length of 1 and
    // not 0.
    EXPECT_EQ(main.textLength(), 1u);
    press(Qt::Key_V);
    // Pasting at the caret left by the cut must restore the text exactly, with no paragraph break
    // gained or lost.
    EXPECT_EQ(main.stringModel()->getString(), original);
}

// Status 2 stands for arguments refused while parsing, status 1 for well-formed arguments whose
// files are refused. The missing file is the one case that gets as far as making a window.
TEST_F(ViewTool, BadArgumentsAndDocumentsAreRefused) {
    struct Case {
        const char* name;
        QStringList arguments;
        int status;
        const char* message;
    } cases[] = {
        {"no document", {}, 2, "usage:"},
        {"a zoom of nothing", {document, QStringLiteral("--zoom"), QStringLiteral("0")}, 2, "--zoom"},
        {"a spread mode of 4", {document, QStringLiteral("--spread"), QStringLiteral("4")}, 2, "--spread"},
        {"a save without its path", {document, QStringLiteral("--save")}, 2, "--save"},
        {"a missing file", {folder.filePath(QStringLiteral("none.kavrit"))}, 1, "kavrit-view:"},
        {"a grab over the document", {document, QStringLiteral("--grab"), document}, 1, "would replace its input"},
    };
    // Each case has its own output strings, so a message left by one cannot satisfy the next; the
    // trace names the case in a failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString out, err;
        EXPECT_EQ(runKavritView(c.arguments, out, err), c.status);
        EXPECT_TRUE(err.contains(QLatin1String(c.message))) << err.toStdString();
    }
}

}  // namespace
}  // namespace kavrit
