// Drops on the document view: what a drag holds, the indicator on whole points, selected text
// moved or copied, a picture file placed as a floating element on its page.

#include "app/views/tests/DocumentViewTestSupport.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQImageData.h"
#include "model/content/TQInlineImage.h"

#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace kavrit::viewtest {
namespace {

using V = TQTextDocumentView;

class DragAndDrop : public DocumentViewTest {};

TEST(DragContent, FlagsTellTextPicturesAndTheProgramsOwnPictures) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("photo.png"));
    QImage(4, 4, QImage::Format_RGB32).save(file);
    struct Case {
        const char* what;
        std::function<void(QMimeData&)> fill;
        std::uint32_t flags;
    };
    const std::vector<Case> cases{
        {"nothing", [](QMimeData&) {}, 0},
        {"text", [](QMimeData& d) { d.setText(QStringLiteral("hi")); }, V::kTQDragHasDraggingType},
        {"picture file", [&](QMimeData& d) { d.setUrls({QUrl::fromLocalFile(file)}); },
         V::kTQDragHasDraggingType | V::kTQDragHasImage | V::kTQDragHasOutsideImage},
        {"own picture",
         [](QMimeData& d) {
             d.setData(TQMimeTypeForPasteboardType(kTQKavritImagePasteboardType), "x");
             d.setData(QStringLiteral("image/png"), "x");
         },
         V::kTQDragHasDraggingType | V::kTQDragHasImage},
        {"text box", [](QMimeData& d) { d.setData(TQMimeTypeForPasteboardType(kTQKavritTextBoxPasteboardType), "x"); },
         V::kTQDragHasDraggingType | V::kTQDragHasTextBox},
    };
    for (const Case& c : cases) {
        QMimeData data;
        c.fill(data);
        EXPECT_EQ(V::evaluateDragContent(data), c.flags) << c.what;
    }
}

TEST(DragContent, TheIndicatorLiesOnWholePoints) {
    EXPECT_EQ(V::adjustIndicatorRect(MakeRect(10.5, 20.6, 1.25, 12.4)), MakeRect(10, 21, 1.25, 12));
    EXPECT_EQ(V::adjustIndicatorRect(MakeRect(3, 4.51, 2, 11.5)), MakeRect(3, 5, 2, 11));
}

TEST_F(DragAndDrop, SelectedTextDroppedFurtherOnMovesOrCopies) {
    struct Case {
        bool move;
        const char* result;
    };
    for (const Case& c : {Case{true, "alpha gamma beta delta"}, Case{false, "alpha beta gamma beta delta"}}) {
        add(QStringLiteral("alpha beta gamma delta"));
        open();
        ASSERT_TRUE(editor().selectDocumentTextRange(main(6, 5).get(), kTQScrollNone));  // "beta "
        QMimeData data;
        data.setText(QStringLiteral("beta "));
        TQMimeDataPasteboard pasteboard(&data);
        EXPECT_TRUE(view->handleDrop(
            {.location = *main(17), .flags = V::kTQDragHasDraggingType, .move = c.move, .pasteboard = pasteboard}));
        EXPECT_EQ(mainText(), QString::fromUtf8(c.result)) << c.move;
        close();
    }
}

TEST_F(DragAndDrop, APictureFileBecomesAFloatingElementCentredOnThePointWithinThePage) {
    add(QStringLiteral("Text.\r"));
    open();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("wide.png"));
    QImage(2000, 100, QImage::Format_RGB32).save(file);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    TQMimeDataPasteboard pasteboard(&data);
    TQPageView* page = view->getPageViewWithIndex(0);
    ASSERT_TRUE(page);
    const QPointF corner = page->geometry().topLeft() + QPointF(2, 2);  // the page's top-left
    ASSERT_TRUE(view->handleDrop({.location = *main(0),
                                  .pageView = page,
                                  .flags = V::evaluateDragContent(data),
                                  .pasteboard = pasteboard,
                                  .viewPoint = {corner.x(), corner.y()}}));
    const auto container = documentModel->textModel().getfloatingElementContainerForPageRangeStart(0);
    ASSERT_TRUE(container);
    ASSERT_EQ(container->count(), 1u);
    const Ref<const TQFloatingElement> element = container->allElements().front();
    const TQRenderedPage& rendering = page->pageRendering();
    const Rect frame = element->frame();
    EXPECT_LE(frame.width(), rendering.contentBounds().width() + 1e-9);
    EXPECT_EQ(frame.minX(), 0) << "kept inside the page";
    EXPECT_DOUBLE_EQ(frame.maxY(), rendering.pageBounds().height()) << "kept inside the page at the top";
    EXPECT_EQ(element->wrapAroundType(), 3);
}

TEST_F(DragAndDrop, DropsAreRefusedOnTheDraggedSelectionAndOnPictures) {
    add(QStringLiteral("alpha beta "));
    TQInlineImageValues picture;
    picture.imageData = TQImageData::missingImageData();
    TQGraphicFrameValues frame;
    frame.frameSize = {30, 30};
    const std::uint64_t image = addInline(*makeRef<TQInlineImage>(picture, frame, 0));
    add(QStringLiteral(" gamma"));
    open();
    ASSERT_TRUE(editor().selectDocumentTextRange(main(6, 4).get(), kTQScrollNone));  // "beta"
    const std::uint32_t text = V::kTQDragHasDraggingType;
    const Point inBeta = viewPointOfOffset(8);
    EXPECT_FALSE(view->dropLocationAtPoint(inBeta, text, true)) << "onto its own selection";
    EXPECT_TRUE(view->dropLocationAtPoint(inBeta, text, false)) << "from elsewhere";
    const Point onPicture = viewPointOfOffset(image);
    const Ref<const TQDocumentTextRange> under =
        view->documentLocationAtPoint({onPicture.x + 14, onPicture.y}, nullptr);
    ASSERT_TRUE(under);
    ASSERT_EQ(under->inlineType(), TQInlineLocationType::InlineElement);
    EXPECT_FALSE(view->dropLocationAtPoint({onPicture.x + 14, onPicture.y}, text, false));
    EXPECT_FALSE(view->dropLocationAtPoint(viewPointOfOffset(15), 0, false)) << "nothing of the dragging types";
}

TEST_F(DragAndDrop, AnOutsideCitationArrivesLaterOnlyWhileItsViewLives) {
    add(QStringLiteral("alpha beta"));
    open();
    view->deferOutsideCitationDrop(main(6), QStringLiteral("(Smith 2020) "), QString());
    EXPECT_EQ(mainText(), QStringLiteral("alpha beta")) << "not at once";
    EXPECT_TRUE(QTest::qWaitFor([&] { return mainText() != QStringLiteral("alpha beta"); }, 5000));
    EXPECT_TRUE(mainText().startsWith(QStringLiteral("alpha "))) << mainText().toStdString();
    EXPECT_TRUE(mainText().endsWith(QStringLiteral("beta"))) << mainText().toStdString();

    view->deferOutsideCitationDrop(main(0), QStringLiteral("late "), QString());
    close();
    QTest::qWait(2 * V::kOutsideCitationDropDelayMs);  // the timer went with its view
    SUCCEED();
}

}  // namespace
}  // namespace kavrit::viewtest
