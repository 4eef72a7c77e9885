/*
 * Compares drawing straight into a context with drawing into a TQRecordedDrawing and replaying
 * that. One table of small drawings feeds both tests. The first compares the lists of calls noted
 * by recording contexts, the second the bytes of PDF pages, so that a call replayed with the same
 * name but another effect is also caught. A new kind of call is covered by adding it to the table.
 */
#include "platform/graphics/TQCairoGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"
#include "platform/graphics/TQRecordedDrawing.h"
#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace kavrit {
namespace {

// A font of no back end: contexts note it, Cairo draws nothing with it.
class NoteOnlyFont final : public TQGraphicsFont {
public:
    explicit NoteOnlyFont(QString name) : TQGraphicsFont(std::move(name)) {}
};

using Drawing = std::function<void(TQGraphicsContext&)>;

// Read below as a 2 by 2 picture with rows of 8 bytes, four to a pixel.
const std::uint32_t kFourPixels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};

// One font and one pattern picture for every drawing: calls name them by identity.
const Ref<const TQGraphicsFont>& boxFont() {
    // Made once and held to the end of the run, because a new font for each drawing would make
    // equal drawings compare as different.
    static const Ref<const TQGraphicsFont> font = makeRef<NoteOnlyFont>(QStringLiteral("Box"));
    return font;
}
const Ref<const TQGraphicsImage>& patternPicture() {
    static const Ref<const TQGraphicsImage> picture = TQGraphicsImage::copyOf({kFourPixels, 2, 2, 8});
    return picture;
}

// Every kind of call, the calls the base class makes of some (a translation concatenates, a
// shadow fills and clips, a layer's end restores the saves left open in it) and those given no
// arrays.
const struct RecordedCase {
    // Printed with a failed check, to tell which drawing broke.
    const char* what;
    Drawing draw;
} kRecordedCases[] = {
    {"state",
     [](TQGraphicsContext& c) {
         const TQGraphicsStateScope saved(c);
         c.setFillColor({1, 0, 0, 0.5});
         c.setStrokeColor({0, 1, 0, 1});
         c.setFillPattern({.image = patternPicture(), .cell = {{0, 0}, {4, 4}}});
         c.setLineWidth(2);
         c.setLineCap(TQLineCap::round);
         c.setLineJoin(TQLineJoin::bevel);
         c.setLineDash({.phase = 1, .lengths = {2, 3}});
         c.setAlpha(0.75);
         c.setBlendMode(TQBlendMode::add);
         c.setShouldAntialias(false);
         c.setTextDrawingMode(TQTextDrawingMode::stroke);
         c.setTextMatrix({1, 0, 0.25, 1, 3, 4});
     }},
    {"transforms",
     [](TQGraphicsContext& c) {
         c.translateCTM(10, 20);
         c.scaleCTM(2, 0.5);
         c.rotateCTM(0.5);
         c.concatCTM({1, 0.5, 0, 1, 7, 8});
         // Drawn last, so that the page also depends on the four transforms above being replayed
         // in their order.
         c.fillRect({{0, 0}, {3, 4}});
     }},
    {"paths and clips",
     [](TQGraphicsContext& c) {
         c.beginPath();
         c.moveTo({1, 2});
         c.lineTo({3, 4});
         c.curveTo({5, 6}, {7, 8}, {9, 10});
         c.addArc({20, 20}, 5, 0, 3, TQArcDirection::clockwise);
         c.addArcToPoint({30, 30}, {40, 20}, 4);
         c.addRect({{1, 1}, {2, 2}});
         c.addEllipseInRect({{5, 5}, {6, 3}});
         c.closePath();
         c.drawPath(TQPathDrawingMode::evenOddFillStroke);
         {
             const TQGraphicsStateScope clipped(c);
             // The rectangle has to be in the current path before clipToPath, which clips to that
             // path.
             c.addRect({{0, 0}, {50, 50}});
             c.clipToPath(TQFillRule::evenOdd);
             c.clipToRect({{1, 1}, {40, 40}});
             // This array is gone when the drawing function returns, before the record is
             // replayed, so the record has to hold its own copy of the rectangles.
             const Rect two[] = {{{0, 0}, {10, 10}}, {{20, 20}, {5, 5}}};
             c.clipToRects(two, 2);
             c.fillRects(two, 2);
         }
         // No array at all, once with a count of 0 and once with a count of 3: the count alone
         // must not lead to a read through the null pointer, either when recording or when
         // replaying.
         c.clipToRects(nullptr, 0);
         c.fillRects(nullptr, 3);
     }},
    {"fills, shadow, gradient and picture",
     [](TQGraphicsContext& c) {
         c.fillRect({{1, 2}, {3, 4}});
         c.strokeRect({{5, 6}, {7, 8}});
         c.fillRectWithBoxBlur({{10, 10}, {20, 10}}, {0, 0, 0, 0.5}, 4);
         c.drawLinearGradient({0, 0}, {10, 0}, {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}});
         c.drawImage({kFourPixels, 2, 2, 8}, {{0, 0}, {20, 20}}, {{0, 0}, {2, 2}}, 0.5);
         c.drawImage({}, {{0, 0}, {20, 20}}, {{0, 0}, {2, 2}}, 1);
     }},
    {"a layer ended with a save open in it",
     [](TQGraphicsContext& c) {
         c.setAlpha(0.5);
         c.beginTransparencyLayer();
         // Left open on purpose: the layer's end restores it.
         c.saveState();
         c.translateCTM(3, 3);
         c.fillRect({{0, 0}, {5, 5}});
         c.endTransparencyLayer();
         // The same rectangle as inside the layer. It lands 3 units away from the first only if
         // the layer's end undid the translation.
         c.fillRect({{0, 0}, {5, 5}});
     }},
    {"glyphs, links and destinations",
     [](TQGraphicsContext& c) {
         // Like the rectangles above, glyphs and clusters live only as long as this function runs,
         // so a replay cannot lean on them.
         const TQGraphicsGlyph glyphs[] = {{7, 1, 2}, {8, 3.5, 2}, {9, 6, 2}};
         const TQGraphicsTextCluster clusters[] = {{1, 1}, {2, 2}};
         c.setFont(boxFont());
         c.setFontSize(10);
         c.showGlyphs(glyphs, 3);
         // The text is "a" and a two-byte letter, 3 bytes in all. The clusters pair one byte with
         // one glyph and two bytes with two glyphs, which uses up all 3 of each.
         c.showGlyphsWithText(glyphs, 3, {.utf8 = "a\xC3\xA9", .bytes = 3, .clusters = clusters, .clusterCount = 2});
         // Clusters without a text here, and a text without clusters in the next call, though its
         // count says 1.
         c.showGlyphsWithText(glyphs, 2, {.utf8 = nullptr, .bytes = 0, .clusters = clusters, .clusterCount = 1});
         // Starts at the second glyph, so a record that copied from the start of the array would
         // differ.
         c.showGlyphsWithText(glyphs + 1, 2, {.utf8 = "xy", .bytes = 2, .clusters = nullptr, .clusterCount = 1});
         c.showGlyphs(nullptr, 2);
         c.setFont(nullptr);
         c.addDestination(QStringLiteral("here"), {4, 5});
         c.addLink({{1, 1}, {10, 2}}, {.destination = QStringLiteral("here")});
         c.addLink({{1, 5}, {10, 2}}, {.uri = QStringLiteral("https://example.org/a")});
     }},
};

TEST(RecordedDrawing, GivesTheContextDrawnIntoTheCallsOfTheDrawing) {
    for (const RecordedCase& c : kRecordedCases) {
        TQRecordingGraphicsContext direct;
        c.draw(direct);
        // The argument is what keepsGlyphText() will answer during the drawing; the PDF test
        // passes on the answer of its target instead.
        TQRecordedDrawing recorded(false);
        c.draw(recorded);
        // The getters answer during the drawing as the context's do.
        EXPECT_EQ(recorded.currentTransform(), direct.currentTransform()) << c.what;
        EXPECT_EQ(recorded.fillColor(), direct.fillColor()) << c.what;
        EXPECT_EQ(recorded.alpha(), direct.alpha()) << c.what;
        TQRecordingGraphicsContext replayed;
        recorded.drawInto(replayed);
        // Compares with the calls of the direct drawing, so calls the base class makes on its own
        // must come out once, not once recorded and once more on replay.
        EXPECT_EQ(replayed.calls(), direct.calls()) << c.what << "\n" << replayed.describe();
        // Drawn again, into another context: the record is only read.
        TQRecordingGraphicsContext again;
        recorded.drawInto(again);
        EXPECT_EQ(again.calls(), direct.calls()) << c.what;
    }
}

// Two pages made a moment apart may carry different creation dates, so that entry is cut out
// before comparing. Latin-1 maps each byte to one character and back, so the binary parts of the
// file come through unchanged.
QByteArray pdfBytesWithoutDate(const std::vector<std::uint8_t>& bytes) {
    static const QRegularExpression date(QStringLiteral("/CreationDate \\([^)]*\\)"));
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()))
        .remove(date)
        .toLatin1();
}

TEST(RecordedDrawing, APDFPageDrawnFromTheRecordHasTheBytesOfThePageDrawnDirectly) {
    for (const RecordedCase& c : kRecordedCases) {
        // Declared outside the blocks, because each context writes into its vector until it is
        // finished and the bytes are compared afterwards.
        std::vector<std::uint8_t> direct, replayed;
        {
            auto context = TQGraphicsContext::makePDF(&direct, 100, 100);
            ASSERT_TRUE(context);
            c.draw(*context);
            ASSERT_TRUE(context->finish());
        }
        {
            auto context = TQGraphicsContext::makePDF(&replayed, 100, 100);
            ASSERT_TRUE(context);
            // The record has to answer as its target does, or a drawing that asks would take
            // another path than when drawn directly.
            TQRecordedDrawing recorded(context->keepsGlyphText());
            EXPECT_TRUE(recorded.keepsGlyphText());
            c.draw(recorded);
            recorded.drawInto(*context);
            ASSERT_TRUE(context->finish());
        }
        // Two empty results would also compare equal, so this makes sure that there is something
        // to compare.
        EXPECT_FALSE(direct.empty()) << c.what;
        EXPECT_EQ(pdfBytesWithoutDate(replayed), pdfBytesWithoutDate(direct)) << c.what;
    }
}

}  // namespace
}  // namespace kavrit
