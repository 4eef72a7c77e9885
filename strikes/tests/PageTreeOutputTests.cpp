// A hand-built two-page document drawn to PNG for the screen and to one PDF for print.

#include "PageTreeTestSupport.h"

#include "platform/graphics/tests/TestOutputFolder.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using namespace pagetreetest;

struct ToolRun {
    int exitCode = -1;
    QString out;
};

ToolRun runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

Ref<TQStrikeBox> lines(double width, std::vector<std::uint64_t> numbers) {
    return box(width, 20 * double(numbers.size()), numberedFrame(std::move(numbers), width - 20));
}

Ref<TQRenderedColumn> textColumn(double width, double height, Ref<TQStrikeBox> main, TQNoteFrames footnotes = {}) {
    return makeRef<TQRenderedColumn>(TQRenderedColumnSpec{
        .bounds = MakeRect(0, 0, width, height), .mainFrame = std::move(main), .footnoteFrames = std::move(footnotes)});
}

// Page 1, 300 x 400 with content (20, 20, 260, 360): header and footer 20 high, a one-column band
// 100 high with numbered lines (numbers 6 points before the text), a band of three columns of 80
// with gutters of 10 and blue gutter lines 2 wide, 150 high, a footnote in its first column; a
// tiled background. Page 2, 400 x 300: one band of one column.
std::vector<Ref<TQRenderedPage>> document() {
    const Ref<const TQLineNumberingAttributes> numbers =
        numbering({.distance = 6, .separator = 1, .weight = 2, .separatorDistance = 3});
    auto first = makeRef<TQRenderedFlachta>(TQRenderedFlachtaSpec{
        .columns = {textColumn(260, 100, lines(260, {1, kTQNoLineNumber, 3, kTQNoLineNumber, 5}))},
        .bounds = MakeRect(0, 0, 260, 100),
        .lineNumberAttributes = numbers});
    auto note = makeRef<NoteFrame>(80, 20, noteAt(0), true, Rect{}, numberedFrame({kTQNoLineNumber}, 60));
    auto second = makeRef<TQRenderedFlachta>(TQRenderedFlachtaSpec{
        .columns = {textColumn(80, 150, lines(80, {kTQNoLineNumber, kTQNoLineNumber}), {note}),
                    textColumn(80, 150, lines(80, {kTQNoLineNumber, kTQNoLineNumber, kTQNoLineNumber})),
                    textColumn(80, 150, lines(80, {kTQNoLineNumber}))},
        .bounds = MakeRect(0, 0, 260, 150),
        .gutterWidth = 10,
        .gutterLineType = 1,
        .gutterLineColor = TQColorValue::withRGBA(0, 0, 1),
        .gutterLineWidth = 2,
        .gutterLineTopDistance = 10,
        .gutterLineBottomDistance = 10});
    QImage tile = filled(40, 40, QColor(255, 250, 200));
    auto one = makeRef<TQRenderedPage>(
        TQRenderedPageSpec{.pageBounds = MakeRect(0, 0, 300, 400),
                           .contentBounds = MakeRect(20, 20, 260, 360),
                           .backgroundColor = TQColorValue::withRGBA(1, 1, 1),
                           .backgroundImage = backgroundImage(tile, 9),
                           .pageIndex = 0,
                           .headerFrame = hooter(260, 20, numberedFrame({kTQNoLineNumber}, 100)),
                           .footerFrame = hooter(260, 20, numberedFrame({kTQNoLineNumber}, 60)),
                           .flachtas = {first, second}});
    auto two = makeRef<TQRenderedPage>(
        TQRenderedPageSpec{.pageBounds = MakeRect(0, 0, 400, 300),
                           .contentBounds = MakeRect(30, 30, 340, 240),
                           .backgroundColor = TQColorValue::withRGBA(1, 1, 0.9),
                           .pageIndex = 1,
                           .pageType = 2,
                           .flachtas = {makeRef<TQRenderedFlachta>(TQRenderedFlachtaSpec{
                               .columns = {textColumn(340, 60, lines(340, {kTQNoLineNumber, kTQNoLineNumber}))},
                               .bounds = MakeRect(0, 0, 340, 60)})}});
    for (const Ref<TQRenderedPage>& p : {one, two}) p->positionSubContainers();
    return {one, two};
}

struct RGB {
    int r, g, b;
    friend bool operator==(const RGB&, const RGB&) = default;
    friend std::ostream& operator<<(std::ostream& out, const RGB& c) {
        return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};

// The pixel whose lower-left corner is the point (x, y), y up, on an opaque page.
RGB at(const TQGraphicsContext& c, int x, int y) {
    const std::uint32_t p = c.pixelAt(x, c.pixelHeight() - 1 - y);
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

TEST(PageTreeOutput, ScreenPNGShowsGuidesGutterLinesNumbersAndTiles) {
    const auto pages = document();
    PartDelegate delegate;
    delegate.screen = {1, 1, 1};
    delegate.viewOptions = kTQViewPageMargins | kTQViewHeaderAndFooterFrames;
    auto image = TQGraphicsContext::makeImage(300, 400);
    ASSERT_TRUE(image);
    pages[0]->renderInRect(MakeRect(0, 0, 300, 400), image.get(), kTQRenderPageViewWithAnnotationsPane, &delegate);
    const TestOutputFolder output;
    ASSERT_TRUE(image->writePNG(output.filePath(QStringLiteral("page-tree.png"))));

    const RGB guide{221, 221, 221}, paper{255, 250, 200}, blue{0, 0, 255}, text{128, 128, 128}, red{255, 0, 0};
    // The content outline 0.5 outside the content: the pixels left of x 20 and below y 20.
    EXPECT_EQ(at(*image, 19, 200), guide);
    EXPECT_EQ(at(*image, 150, 19), guide);
    // Header line at content y 360 - 20 - 0.5, footer line at 20.5: page rows 359 and 40.
    EXPECT_EQ(at(*image, 200, 359), guide);
    EXPECT_EQ(at(*image, 200, 40), guide);
    // Tiles repeat from the top-left corner; the margins show them.
    EXPECT_EQ(at(*image, 5, 5), paper);
    // Gutter lines: the second band stands at content y 90-240; lines 2 wide at band x 85 and
    // 175, from 10 above its bottom to 10 below its top.
    EXPECT_EQ(at(*image, 20 + 84, 20 + 90 + 75), blue);
    EXPECT_EQ(at(*image, 20 + 85, 20 + 90 + 75), blue);
    EXPECT_EQ(at(*image, 20 + 174, 20 + 90 + 75), blue);
    EXPECT_EQ(at(*image, 20 + 84, 20 + 90 + 5), paper);
    // Text bars of the first band's lines and its numbers 6 before the text: the number of the
    // first line (one digit, 6 wide) at band x -12, standing on the line's baseline.
    EXPECT_NEAR(at(*image, 20 + 50, 20 + 240 + 80 + 10).g, text.g, 1);
    EXPECT_EQ(at(*image, 20 - 12 + 2, 20 + 240 + 80 + 4 + 2), red);
    // The separator 3 before the text, 2 wide.
    EXPECT_EQ(at(*image, 20 - 3, 20 + 240 + 50), (RGB{0, 0, 0}));
}

TEST(PageTreeOutput, PrintPDFHasTwoPagesOfTheirOwnSizes) {
    const auto pages = document();
    const TestOutputFolder output;
    const QString path = output.filePath(QStringLiteral("page-tree.pdf"));
    Error error;
    auto pdf = TQGraphicsContext::makePDFFile(path, &error);
    ASSERT_TRUE(pdf) << error.text().toStdString();
    for (const Ref<TQRenderedPage>& p : pages) {
        ASSERT_TRUE(pdf->beginPage(p->pageBounds().size));
        p->renderInRect(p->pageBounds(), pdf.get(), kTQRenderPrint, nullptr);
    }
    ASSERT_TRUE(pdf->finish(&error)) << error.text().toStdString();

    const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    EXPECT_FALSE(check.out.contains(QStringLiteral("WARNING"))) << check.out.toStdString();
    const ToolRun info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                             QStringLiteral("-l"), QStringLiteral("2"), path});
    const QString out = info.out.simplified();
    EXPECT_TRUE(out.contains(QStringLiteral("Pages: 2"))) << info.out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Page 1 size: 300 x 400 pts"))) << info.out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Page 2 size: 400 x 300 pts"))) << info.out.toStdString();
}

}  // namespace
}  // namespace kavrit
