// A page with a floating picture, a wrappable text box and inline PNG, JPEG, TIFF, PDF and corrupt
// pictures, laid out through glyph generation's factory and drawn to PNG for the screen and to
// PDF for print.

#include "TableTestSupport.h"

#include "render/TQGraphicRenderingFactories.h"
#include "render/TQInlineImageRendering.h"
#include "render/TQTableRendering.h"
#include "render/TQTextBoxRendering.h"

#include "strikes/TQGraphicElementRenderings.h"
#include "strikes/TQRenderedColumn.h"
#include "strikes/TQRenderedFlachta.h"
#include "strikes/TQRenderedPage.h"

#include "layout/TQSingleFrameLayoutEngine.h"

#include "model/content/TQImageData.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQTextBox.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"
#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/Hook.h"
#include "platform/graphics/TQGraphicsContext.h"

#include "platform/graphics/tests/TestOutputFolder.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    // The buffer writes straight into bytes, which then holds the whole encoded file. JPEG is
    // lossy, so colours that come back from it are compared with a tolerance.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// 30 x 20 points of one colour (72 dots per inch).
QImage solid(QColor color) {
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(color);
    // 72 / 0.0254 = 2834.6 dots per metre, rounded up.
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    return image;
}

QByteArray pdfOf(QColor color) {
    // Outside the block because the context writes into it: finish() and then the end of the
    // context come before the bytes are read.
    std::vector<std::uint8_t> bytes;
    {
        auto pdf = TQGraphicsContext::makePDF(&bytes, 30, 20);
        pdf->setFillColor({color.redF(), color.greenF(), color.blueF(), 1});
        pdf->fillRect(MakeRect(0, 0, 30, 20));
        EXPECT_TRUE(pdf->finish());
    }
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// The default frame is the size of solid() and pdfOf() in points, so such a picture is drawn at
// its own size; a 60 x 40 frame doubles it.
Ref<TQInlineImage> picture(const QByteArray& bytes, const QString& extension, Size frame = {30, 20}) {
    return TQInlineImage::scalingInlineImage(makeRef<TQImageData>(Data::with(bytes), extension), frame, 0);
}

struct RGB {
    int r, g, b;
};
RGB at(const TQGraphicsContext& c, int x, int y) {
    // Pixel rows are stored from the top, while page coordinates run from the bottom: in an image
    // 400 high, y = 301 reads row 98.
    const std::uint32_t p = c.pixelAt(x, c.pixelHeight() - 1 - y);
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}
// Each channel is judged by itself, with the tolerance included.
bool near(RGB a, RGB b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
int countNear(const TQGraphicsContext& c, RGB colour, int tolerance) {
    int n = 0;
    // Every pixel is visited and a match adds 1, so a 30 x 20 frame on a page drawn at a pixel a
    // point counts about 600.
    for (int y = 0; y < c.pixelHeight(); ++y)
        for (int x = 0; x < c.pixelWidth(); ++x) n += near(at(c, x, y), colour, tolerance);
    return n;
}

// Builds the page anew for each test in SetUp, through the real factories; the tests then draw it
// or question the parts held below. The text box element and the main frame are kept beside the
// page so that they can be asked directly.
class GraphicPage : public tabletest::TableText {
protected:
    void SetUp() override {
        TableText::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be looked for
        // here before any layout is done.
        if (IsSkipped()) return;
        // The inline pictures in one paragraph, then a wrappable text box.
        Ref<AttributedString> t = makeRef<AttributedString>(QStringLiteral("Pictures "), attributes());
        // "Pictures " is 9 characters long, so the red PNG is the character at offset 9, which the
        // screen test looks up. The colours differ so that each picture can be counted on the page
        // by its own.
        const std::vector<Ref<TQInlineImage>> pictures = {
            picture(encoded(solid(QColor(255, 0, 0)), "PNG"), TQPNGExtension),
            picture(encoded(solid(QColor(0, 200, 0)), "JPEG"), TQJPEGExtension),
            picture(encoded(solid(QColor(0, 0, 255)), "TIFF"), TQTIFFExtension),
            picture(pdfOf(QColor(255, 0, 255)), TQPDFExtension),
            picture(QByteArray("\xff\xd8\xff not a picture"), TQJPEGExtension),
        };
        for (const Ref<TQInlineImage>& p : pictures) t->appendAttributedString(*p->modelString(*attributes()));
        t->appendAttributedString(AttributedString(QStringLiteral(" and a box\r"), attributes()));
        box_ = TQTextBox::textBoxWithText(*text({QStringLiteral("Boxed")}), {80, 40});
        box_->setWrapAroundType(TQWrapAroundType::wrapAroundTypeWithValue(1));
        t->appendAttributedString(*box_->modelString(*attributes()));
        t->appendAttributedString(*text({QStringLiteral("After the box")}));

        // Both hooks have to be in place before layoutText, which makes its renderings through the
        // factories they point to. The table factory is static, so it outlives the hook.
        const ScopedHook<const TQInlineGlypherFactory*> glyphers(TQInlineGlypherFactory::factoryHook(),
                                                                 &TQRenderInlineGlypherFactory::shared());
        static const TQTableRenderingFactory renderings;
        const ScopedHook<const TQLayoutRenderingFactory*> layout(TQLayoutRenderingFactory::factoryHook(), &renderings);
        // 260 is also the width of the content, column and flachta bounds below, so the lines fit
        // what holds them.
        TQSingleFrameLayoutResult result = TQSingleFrameLayoutEngine::layoutText(t, 260, {});
        ASSERT_TRUE(result.strike);
        result.strike->layout();
        ASSERT_EQ(result.wrappableInlines.size(), 1u);
        // Taken before the list is moved into the strike box.
        wrappable_ = result.wrappableInlines[0];
        mainFrame_ = makeRef<TQMainColumnStrikeBox>(MakeRect(0, 0, 260, result.frameHeight), result.strike,
                                                    std::move(result.wrappableInlines), 0);

        // Placed at (200, 300) with a 60 x 40 frame, this picture covers x 200 to 260 and y 300 to
        // 340 of the page.
        const Ref<const TQGraphicObjectRendering> floating = makeRef<TQInlineImageRendering>(
            *picture(encoded(solid(QColor(255, 160, 0)), "PNG"), TQPNGExtension, {60, 40}), nullptr);
        TQFloatingElementRenderings floaters = {
            makeRef<TQFloatingElementRenderingImp>(floating, QStringLiteral("FE-1"), Point{200, 300})};
        auto column = makeRef<TQRenderedColumn>(
            TQRenderedColumnSpec{.bounds = MakeRect(0, 0, 260, 300), .mainFrame = mainFrame_});
        page_ =
            makeRef<TQRenderedPage>(TQRenderedPageSpec{.pageBounds = MakeRect(0, 0, 300, 400),
                                                       .contentBounds = MakeRect(20, 20, 260, 360),
                                                       .backgroundColor = TQColorValue::withRGBA(1, 1, 1),
                                                       .pageIndex = 0,
                                                       .flachtas = {makeRef<TQRenderedFlachta>(TQRenderedFlachtaSpec{
                                                           .columns = {column}, .bounds = MakeRect(0, 0, 260, 300)})},
                                                       .floatingElements = std::move(floaters)});
        page_->positionSubContainers();
    }

    Ref<TQTextBox> box_;
    Ref<TQWrappableInlineElementRendering> wrappable_;
    Ref<TQStrikeBox> mainFrame_;
    Ref<TQRenderedPage> page_;
};

TEST_F(GraphicPage, ScreenPNGShowsEveryPictureWhereItsFramePutsIt) {
    class White final : public TQRenderingDelegate {
        TQRGBColor screenBackgroundColor() const override { return {1, 1, 1}; }
    } delegate;
    auto image = TQGraphicsContext::makeImage(300, 400);
    ASSERT_TRUE(image);
    page_->renderInRect(MakeRect(0, 0, 300, 400), image.get(), kTQRenderPageView, &delegate);
    const TestOutputFolder output;
    ASSERT_TRUE(image->writePNG(output.filePath(QStringLiteral("graphic-page.png"))));

    // The floating picture fills its frame on the page, nothing beside it.
    const RGB a = at(*image, 201, 301), b = at(*image, 258, 338);
    EXPECT_TRUE(near(a, {255, 160, 0}, 2)) << a.r << " " << a.g << " " << a.b;
    EXPECT_TRUE(near(b, {255, 160, 0}, 2)) << b.r << " " << b.g << " " << b.b;
    // Two points past the frame's right edge at 260, inside its height.
    EXPECT_TRUE(near(at(*image, 262, 320), {255, 255, 255}, 2));
    // Each inline picture covers its 30 x 20 frame; the corrupt one shows the grey ground.
    for (RGB colour : {RGB{255, 0, 0}, RGB{0, 200, 0}, RGB{0, 0, 255}, RGB{255, 0, 255}})
        EXPECT_NEAR(countNear(*image, colour, 12), 600, 40) << colour.r << " " << colour.g << " " << colour.b;
    // Only a lower bound: the placeholder covers part of the frame's 600 points.
    EXPECT_GT(countNear(*image, {224, 224, 224}, 1), 200);  // the placeholder over the grey ground

    // The PNG picture where its glyph is: the selection rectangle of its character, taken to the
    // page through the strike box's transform.
    const Rect glyph = mainFrame_->getSelectionRectsForRange(MakeRange(9, 1), {true, false}).at(0);
    // The character's centre goes from content to page coordinates; at() counts rows from the
    // bottom as the page does, so the point only needs truncating to a pixel.
    const Point centre = mainFrame_->transPointToView({glyph.midX(), glyph.midY()}, nullptr);
    const RGB c = at(*image, int(centre.x), int(centre.y));
    EXPECT_TRUE(near(c, {255, 0, 0}, 2)) << c.r << " " << c.g << " " << c.b << " at " << centre.x << " " << centre.y;
}

TEST_F(GraphicPage, TextBoxesAnswerCaretsAndHits) {
    const TQStrikeContainer* textBox = wrappable_->textBoxRendering();
    ASSERT_TRUE(textBox);
    TQCaretPoint caret;
    EXPECT_TRUE(textBox->pointForTextLocation(&caret, TQTextLocationMakePlain(2)));
    EXPECT_GT(caret.ascent + caret.descent, 0);
    // The cast holds because the factory hooked in SetUp makes a TQTextBoxRendering for a text
    // box.
    const TQStrike* s = static_cast<const TQTextBoxRendering*>(textBox)->strike();
    ASSERT_TRUE(s);
    // 5 points right of the end of "Boxed" and 5 above its bottom edge, the hit falls after the
    // last character, at offset 5.
    EXPECT_EQ(textBox->hitTestContainerPoint({s->origin().x + s->advance().width + 5, s->origin().y + 5}).fOffset, 5u);
    // The page finds the box through the strike box that holds it.
    EXPECT_EQ(mainFrame_->wrappableInlineForOffset(wrappable_->offset()), wrappable_.get());
    EXPECT_EQ(textBox->pageIndex(), 0u);
}

TEST_F(GraphicPage, PrintPDFIsSound) {
    const TestOutputFolder output;
    const QString path = output.filePath(QStringLiteral("graphic-page.pdf"));
    Error error;
    auto pdf = TQGraphicsContext::makePDFFile(path, &error);
    ASSERT_TRUE(pdf) << error.text().toStdString();
    ASSERT_TRUE(pdf->beginPage(page_->pageBounds().size));
    page_->renderInRect(page_->pageBounds(), pdf.get(), kTQRenderPrint, nullptr);
    // finish() has to succeed before qpdf opens the same path.
    ASSERT_TRUE(pdf->finish(&error)) << error.text().toStdString();

    QProcess qpdf;
    // qpdf's messages on either channel land in one text, which is searched for warnings and
    // printed on failure.
    qpdf.setProcessChannelMode(QProcess::MergedChannels);
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    // Fails as well when qpdf cannot be started, so the tool has to be on the machine's path.
    ASSERT_TRUE(qpdf.waitForFinished(60000));
    const QString out = QString::fromUtf8(qpdf.readAll());
    EXPECT_EQ(qpdf.exitCode(), 0) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("WARNING"))) << out.toStdString();
}

}  // namespace
}  // namespace kavrit
