// A widget that draws a document's page, grabbed and compared with the page's own rendering: the
// same pixels compare equal, a changed area is caught within its bounds and drawn in the picture
// of the difference, and the tolerances let small differences through.

#include "app/testing/TestGrab.h"
#include "app/testing/TestImageComparison.h"
#include "app/testing/TestPageRendering.h"
#include "app/testing/TestWindows.h"

#include "interchange/rtf/TQRTFDocumentBuilder.h"
#include "interchange/rtf/TQRTFParser.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTextModel.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQFloat.h"

#include "platform/foundation/FileWrapper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

namespace kavrit::windowtest {
namespace {

// The RTF sample (English, Arabic and Hebrew paragraphs, a footnote) as a document package in the
// folder; its path, or empty.
QString writeSamplePackage(const QString& folder) {
    QFile rtf(QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/rtf/libreoffice-sample.rtf"));
    if (!rtf.open(QIODevice::ReadOnly)) return {};
    const auto styleSet = makeRef<TQStyleSet>(QStringLiteral("Window tests"));
    auto builder = makeRef<TQRTFDocumentBuilderImp>(TQDocumentStyleEnvironment::styleEnvironmentWithStyleSet(styleSet));
    builder->setBlockFontMatchingPanel(true);
    // The parser fills the builder, so the styles, notes, text and page size can be taken from it
    // only after this call.
    TQRTFParserImp(rtf.readAll(), *builder, nullptr, nullptr).parseRTF();
    builder->buildStyles(nullptr);
    TQNoteStreamList streams;
    for (const Ref<TQNoteStream>& stream : builder->noteStreams()) streams.push_back(stream);
    const auto notes = makeRef<TQNoteStreamContainer>(std::move(streams), TQFloat::floatWithNumber(60), TQBool::yes(),
                                                      TQBool::no(), nullptr, nullptr);
    const auto model = makeRef<TQTextModel>(*builder->text(), notes, makeRef<TQAutotitleSetup>(styleSet.get()),
                                            styleSet, nullptr, nullptr, TQIndexList{}, nullptr, 0);
    auto dictionary = Dictionary::make();
    dictionary->setObjectForKey(model, kDocumentDictTextModelKey);
    auto setup = TQKavritDocumentSetup::defaultDocumentSetup();
    setup->setPaperSize(MakeSize(builder->pageWidth(), builder->pageHeight()));
    dictionary->setObjectForKey(setup, kDocumentDictDocumentSetupKey);
    Error error;
    const Ref<FileWrapper> package =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*dictionary, &error);
    const QString path = QDir(folder).filePath(QStringLiteral("sample.kavrit"));
    // Archiving and writing share one error, so either failure is told here. ADD_FAILURE does not
    // stop the test; the empty path lets the caller do that.
    if (!package || !package->writeToPath(path, true, &error)) {
        ADD_FAILURE() << error.text().toStdString();
        return {};
    }
    return path;
}

// The expected image and the widget's drawing must use the same scale, as they are compared pixel
// by pixel.
constexpr double kScale = 0.75;

// Draws a page as a view does: into an image of its own size through the Cairo context, then onto
// itself; a patch painted over it stands for a drawing fault.
class PageWidget final : public QWidget {
    Q_OBJECT
public:
    // The document is held by reference and must outlive the widget. The fixed size keeps the
    // grabbed picture as large as the expected one.
    PageWidget(const TestDocument& document, QSize size) : document_(document) { setFixedSize(size); }
    struct Patch {
        QRect rect;
        QColor colour;
    };
    std::optional<Patch> patch;

protected:
    void paintEvent(QPaintEvent*) override {
        QImage image(size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, so it is filled before the page is drawn on it.
        image.fill(Qt::white);
        document_.drawPage(1, image, {.scale = kScale});
        QPainter painter(this);
        painter.drawImage(0, 0, image);
        if (patch) painter.fillRect(patch->rect, patch->colour);
    }

private:
    const TestDocument& document_;
};

// Gives each test its own sample package, the open document and the rendering of page 1 to compare
// with. A fatal failure in SetUp keeps the test body from running, so the tests can use document
// and expected without checking them.
class PageComparison : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        path = writeSamplePackage(folder.path());
        ASSERT_FALSE(path.isEmpty());
        document = std::make_unique<TestDocument>(path);
        ASSERT_TRUE(document->isOpen()) << document->error().toStdString();
        expected = document->renderPage(1, {.scale = kScale});
        ASSERT_FALSE(expected.isNull());
    }

    // Members are destroyed in reverse order, so the document goes before the temporary folder
    // that holds its file is removed.
    QTemporaryDir folder;
    QString path;
    std::unique_ptr<TestDocument> document;
    QImage expected;
};

TEST_F(PageComparison, RenderingDrawsThePageText) {
    EXPECT_GE(document->pageCount(), 1);
    const Size size = document->pageSize(1);
    // The image size is rounded up so that a partly covered last row or column is kept: 595 x 842
    // points at 0.75 is 446.25 x 631.5, so 447 x 632 pixels.
    EXPECT_EQ(expected.size(), QSize(int(std::ceil(size.width * kScale)), int(std::ceil(size.height * kScale))));
    // Counts the pixels darker than middle grey; a blank page would leave it at 0.
    qint64 ink = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) ink += qGray(expected.pixel(x, y)) < 128;
    EXPECT_GT(ink, 500) << "the sample's paragraphs leave dark pixels";
    EXPECT_EQ(document->renderPage(1, {.scale = kScale}), expected) << "every drawing of a page is the same";
}

TEST_F(PageComparison, GrabbedWidgetComparesWithTheRenderingWithinItsTolerance) {
    // The patches lie in the top margin, on white.
    const QRect area(30, 20, 20, 10);
    // The faint colour (252, 253, 255) is 3, 2 and 0 away from white. Its largest distance, 3,
    // passes a channel tolerance of 3 and fails one of 2.
    const struct {
        const char* name;
        std::optional<PageWidget::Patch> patch;
        ImageTolerance tolerance;
        bool same;
        // Counts the pixels beyond the channel tolerance, even in a comparison that passes: with
        // 200 allowed it is still 200, while a change within the channel tolerance gives 0.
        qint64 differing;
    } cases[] = {
        {"unchanged", std::nullopt, {}, true, 0},
        {"an area painted black", PageWidget::Patch{area, Qt::black}, {}, false, 200},
        {"as many pixels as allowed", PageWidget::Patch{area, Qt::black}, {.mostPixels = 200}, true, 200},
        {"one pixel more than allowed", PageWidget::Patch{area, Qt::black}, {.mostPixels = 199}, false, 200},
        {"a faint change within the channel tolerance",
         PageWidget::Patch{area, QColor(252, 253, 255)},
         {.channel = 3},
         true,
         0},
        {"a faint change beyond it", PageWidget::Patch{area, QColor(252, 253, 255)}, {.channel = 2}, false, 200},
    };
    // Each case makes its own widget, and the patch is set before the widget is shown, so the
    // first paint already has it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageWidget widget(*document, expected.size());
        widget.patch = c.patch;
        ASSERT_TRUE(showAndFocus(&widget));
        const ImageComparison result =
            compareImages(grabRegion(widget), expected,
                          {.tolerance = c.tolerance, .name = QString::fromUtf8(c.name), .outputFolder = folder.path()});
        EXPECT_EQ(result.same, c.same) << result.message.toStdString();
        EXPECT_EQ(result.differingPixels, c.differing);
        if (c.differing > 0) EXPECT_EQ(result.differingBounds, area);
        // Images that count as the same leave no message and no picture, so there is nothing more
        // to check.
        if (c.same) {
            EXPECT_TRUE(result.message.isEmpty());
            EXPECT_TRUE(result.diffPath.isEmpty());
            continue;
        }
        // The picture: expected, actual, and the differences in red at the patch.
        ASSERT_TRUE(QFileInfo::exists(result.diffPath)) << result.message.toStdString();
        EXPECT_TRUE(result.message.contains(result.diffPath));
        const QImage picture(result.diffPath);
        // The three panels lie side by side, each as wide as the page image, so the differences
        // start at x = 2 * width.
        ASSERT_EQ(picture.size(), QSize(3 * expected.width(), expected.height()));
        const QPoint inPatch = area.center() + QPoint(2 * expected.width(), 0);
        EXPECT_EQ(picture.pixel(inPatch), qRgb(255, 0, 0));
        // bottomRight() is the last pixel inside the area, (49, 29). One step further each way,
        // (50, 30) in the third panel, is outside the patch and must not be red.
        EXPECT_NE(picture.pixel(area.bottomRight() + QPoint(2 * expected.width() + 1, 1)), qRgb(255, 0, 0));
    }
}

// The region starts away from the corner, so a grab that ignored its offset would show other
// pixels than the copy cut from the rendering.
TEST_F(PageComparison, GrabbedRegionComparesWithTheSameRegionOfTheRendering) {
    PageWidget widget(*document, expected.size());
    ASSERT_TRUE(showAndFocus(&widget));
    const QRect region(40, 60, 200, 120);
    const ImageComparison result = compareImages(grabRegion(widget, region), expected.copy(region),
                                                 {.name = QStringLiteral("region"), .outputFolder = folder.path()});
    EXPECT_TRUE(result.same) << result.message.toStdString();
}

// Images of different sizes cannot match pixel by pixel, yet a picture is still written and the
// message gives the odd size.
TEST_F(PageComparison, ImagesOfDifferentSizesDiffer) {
    const ImageComparison result = compareImages(expected.copy(0, 0, 100, 50), expected,
                                                 {.name = QStringLiteral("cut"), .outputFolder = folder.path()});
    EXPECT_FALSE(result.same);
    EXPECT_TRUE(result.message.contains(QStringLiteral("100x50")));
    EXPECT_TRUE(QFileInfo::exists(result.diffPath));
}

TEST(DocumentRendering, FailuresAreTold) {
    QString error;
    EXPECT_TRUE(renderDocumentPage(QStringLiteral("/no/such/document"), 1, {}, &error).isNull());
    EXPECT_TRUE(error.contains(QStringLiteral("/no/such/document")));

    QTemporaryDir folder;
    const QString path = writeSamplePackage(folder.path());
    const TestDocument document(path);
    ASSERT_TRUE(document.isOpen());
    // Pages count from 1, so 0 and pageCount() + 1 are the nearest wrong numbers on either side.
    // Both the open document and the one-call function must refuse them.
    for (const qsizetype page : {qsizetype(0), document.pageCount() + 1}) {
        EXPECT_TRUE(document.renderPage(page).isNull());
        EXPECT_TRUE(renderDocumentPage(path, page, {}, &error).isNull());
        EXPECT_TRUE(error.contains(QStringLiteral("no page"))) << error.toStdString();
    }
    // drawPage refuses this format; PageWidget draws into Format_ARGB32_Premultiplied.
    QImage wrongFormat(10, 10, QImage::Format_RGB32);
    EXPECT_FALSE(document.drawPage(1, wrongFormat));
}

}  // namespace
}  // namespace kavrit::windowtest

#include "PageComparisonTests.moc"
