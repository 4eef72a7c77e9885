#include "platform/fonts/TQPlatformFont.h"

#include "platform/fonts/TQFontconfigConfiguration.h"
#include "platform/fonts/tests/TestFontBuilder.h"

#include "platform/graphics/TQGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"

#include <fontconfig/fontconfig.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace kavrit {
namespace {

using namespace fonttest;

TEST(PlatformFont, OpensSystemFontsByPostScriptName) {
    Ref<TQPlatformFont> dejavu = TQPlatformFont::fontWithPostscriptName(QStringLiteral("DejaVuSans"));
    ASSERT_TRUE(dejavu);
    EXPECT_EQ(dejavu->getUnitesPerEM(), 2048);
    EXPECT_GT(dejavu->numberOfGlyphs(), 3000);
    EXPECT_FALSE(dejavu->filePath().isEmpty());
    EXPECT_TRUE(dejavu->isOpenTypeFont());

    Ref<TQPlatformFont> amiri = TQPlatformFont::fontWithPostscriptName(QStringLiteral("Amiri-Regular"));
    ASSERT_TRUE(amiri);
    EXPECT_EQ(amiri->getUnitesPerEM(), 1000);
    EXPECT_EQ(amiri->glyphWithName("uni0640"), 416);
    EXPECT_EQ(amiri->glyphWithName("no-such-glyph-name"), 0xFFFF);

    EXPECT_FALSE(TQPlatformFont::fontWithPostscriptName(QStringLiteral("NoSuchFont-Regular")));
    EXPECT_FALSE(TQPlatformFont::fontWithPostscriptName(QString()));
}

TEST(PlatformFont, AFontTheProgramAddsWinsOverTheInstalledOneOfItsName) {
    const Ref<TQPlatformFont> installed = TQPlatformFont::fontWithPostscriptName(QStringLiteral("DejaVuSans"));
    ASSERT_TRUE(installed);
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("DejaVuSans.ttf"));
    ASSERT_TRUE(QFile::copy(installed->filePath(), copy));
    const QByteArray native = QFile::encodeName(copy);
    TQFontconfigConfiguration::shared().withConfig([&](FcConfig* config) {
        FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(native.constData()));
    });
    const Ref<TQPlatformFont> found = TQPlatformFont::fontWithPostscriptName(QStringLiteral("DejaVuSans"));
    TQFontconfigConfiguration::shared().withConfig([](FcConfig* config) { FcConfigAppFontClear(config); });
    ASSERT_TRUE(found);
    EXPECT_EQ(found->filePath(), copy);
    EXPECT_EQ(TQPlatformFont::fontWithPostscriptName(QStringLiteral("DejaVuSans"))->filePath(), installed->filePath());
}

// The mappings of a file in the process's address space.
int mappingsOf(const QString& path) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return -1;
    int count = 0;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.endsWith(QFile::encodeName(path))) ++count;
    return count;
}

void writeFont(const QString& path, const FontSpec& spec) {
    const Bytes bytes = buildFont(spec);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

// The faces open over one file (two fonts of it and their graphics fonts) read one mapping of it;
// a file written again in the path's place is read anew, and the mapping goes with its last face.
TEST(PlatformFont, FacesOfOneFileShareOneMappingOfIt) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Boxes.ttf"));
    writeFont(path, FontSpec{.numGlyphs = 12});
    {
        const Ref<TQPlatformFont> font = TQPlatformFont::fontWithFile(path, 0);
        const Ref<TQPlatformFont> again = TQPlatformFont::fontWithFile(path, 0);
        ASSERT_TRUE(font && again);
        const Ref<const TQGraphicsFont> drawn = font->makeGraphicsFont(), drawnAgain = again->makeGraphicsFont();
        ASSERT_TRUE(drawn && drawnAgain);
        EXPECT_EQ(mappingsOf(path), 1);

        const QString written = folder.filePath(QStringLiteral("Written.ttf"));
        writeFont(written, FontSpec{.numGlyphs = 20});
        ASSERT_TRUE(QFile::remove(path) && QFile::rename(written, path));
        const Ref<TQPlatformFont> replaced = TQPlatformFont::fontWithFile(path, 0);
        ASSERT_TRUE(replaced);
        EXPECT_EQ(replaced->numberOfGlyphs(), 20);
        EXPECT_EQ(font->numberOfGlyphs(), 12);
    }
    EXPECT_EQ(mappingsOf(path), 0);
}

TEST(PlatformFont, MetricsOfSystemFont) {
    Ref<TQPlatformFont> dejavu = TQPlatformFont::fontWithPostscriptName(QStringLiteral("DejaVuSans"));
    ASSERT_TRUE(dejavu);
    const TQFontMetrics m = dejavu->fontMetrics();
    EXPECT_GT(m.ascent, 0.7);
    EXPECT_GT(m.descent, 0.1);
    EXPECT_GT(m.underlinePosition, 0);
    EXPECT_GT(m.underlineThickness, 0);
    EXPECT_GT(m.xHeight, 0.4);
    EXPECT_LT(m.xHeight, 0.7);
}

TEST(PlatformFont, GlyphsBeyondTheLongMetricsTakeTheLastAdvance) {
    FontSpec spec;
    spec.numGlyphs = 100;
    spec.advances.clear();
    for (int i = 0; i < 60; ++i) spec.advances.push_back(std::uint16_t(100 + i));
    Ref<TQPlatformFont> font = TQPlatformFont::fontWithData(buildFont(spec));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->numberOfGlyphs(), 100);
    EXPECT_EQ(font->getUnitesPerEM(), 1000);
    const std::vector<std::uint16_t> units = GetDesignUnitsWidthTable(*font);
    ASSERT_EQ(units.size(), 100u);
    EXPECT_EQ(units[0], 100);
    EXPECT_EQ(units[59], 159);
    for (int g = 60; g < 100; ++g) EXPECT_EQ(units[g], 159) << g;
    const std::vector<double> widths = font->getWidthTable();
    ASSERT_EQ(widths.size(), 100u);
    EXPECT_DOUBLE_EQ(widths[99], 0.159);
}

TEST(PlatformFont, AdvancesOfBrokenMetricTables) {
    // A 'hhea' that claims more long metrics than 'hmtx' holds reads the ones there.
    Bytes hhea(36, 0);
    hhea[34] = 0;
    hhea[35] = 50;
    Bytes hmtx;
    put16(hmtx, 300);
    put16(hmtx, 0);
    put16(hmtx, 400);
    put16(hmtx, 0);
    const auto units = TQAdvancesFromMetrics(TQFontBytes(hhea), TQFontBytes(hmtx), 4);
    EXPECT_EQ(units, (std::vector<std::uint16_t>{300, 400, 400, 400}));
    EXPECT_TRUE(TQAdvancesFromMetrics(TQFontBytes(hhea), TQFontBytes(), 4).empty());
    EXPECT_TRUE(TQAdvancesFromMetrics(TQFontBytes(hhea.data(), 20), TQFontBytes(hmtx), 4).empty());
}

TEST(PlatformFont, FontWithoutUnderlineDataAndGlyphNames) {
    FontSpec spec;
    Ref<TQPlatformFont> font = TQPlatformFont::fontWithData(buildFont(spec));
    ASSERT_TRUE(font);
    const TQFontMetrics m = font->fontMetrics();
    EXPECT_DOUBLE_EQ(m.underlinePosition, 0.1);
    EXPECT_DOUBLE_EQ(m.underlineThickness, 0.05);
    // A version 3 'post' names no glyphs.
    EXPECT_EQ(font->glyphWithName("A"), 0xFFFF);
    EXPECT_EQ(LookupGlyphName(*font, "A"), 0xFFFF);

    spec.glyphNames = {"", "alpha", "tatweelarabic", "alpha"};
    font = TQPlatformFont::fontWithData(buildFont(spec));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->glyphWithName("tatweelarabic"), 2);
    EXPECT_EQ(LookupGlyphName(*font, "tatweelarabic"), 2);
    EXPECT_EQ(LookupGlyphName(*font, "tatweel"), 0xFFFF);
    const auto post = font->getTableWithTag(tag("post"));
    ASSERT_TRUE(post);
    EXPECT_EQ(POST_CountNames(TQFontBytes(*post)), 3u);
    // Truncated names stop the search instead of reading past the table.
    EXPECT_EQ(POST_LookupGlyphName(TQFontBytes(post->data(), post->size() - 9), "alpha"), 0);
    EXPECT_EQ(POST_LookupGlyphName(TQFontBytes(post->data(), post->size() - 9), "tatweelarabic"), -1);
}

TEST(PlatformFont, NameTableStrings) {
    Bytes name;
    put16(name, 0);
    put16(name, 2);
    put16(name, 6 + 24);
    for (std::uint16_t id : {4, 6}) {
        put16(name, 1);
        put16(name, 0);
        put16(name, 0);
        put16(name, id);
        put16(name, 4);
        put16(name, id == 4 ? 0 : 4);
    }
    for (char c : std::string("TestTest")) name.push_back(std::uint8_t(c));
    FontSpec spec;
    spec.extraTables[tag("name")] = name;
    Ref<TQPlatformFont> font = TQPlatformFont::fontWithData(buildFont(spec));
    ASSERT_TRUE(font);
    EXPECT_EQ(GetNameTableString(*font, 1, 0, 0, 6), QStringLiteral("Test"));
    EXPECT_TRUE(GetNameTableString(*font, 3, 1, 0x409, 6).isNull());
    // A string that runs past the table is absent.
    EXPECT_TRUE(TQNameTableString(TQFontBytes(name.data(), name.size() - 2), 1, 0, 0, 6).isNull());
}

TEST(PlatformFont, BadBytesOpenNothing) {
    EXPECT_FALSE(TQPlatformFont::fontWithData({}));
    EXPECT_FALSE(TQPlatformFont::fontWithData(Bytes(2000, 0x41)));
    Bytes font = buildFont(FontSpec{});
    EXPECT_FALSE(TQPlatformFont::fontWithData(font, 3));
    EXPECT_FALSE(TQPlatformFont::fontWithFile(QStringLiteral("/nonexistent/font.ttf")));
}

TEST(PlatformFont, GraphicsFontDrawsInEachTextMode) {
    FontSpec spec;
    spec.boxes = {{1, {500, 500}}};
    Ref<TQPlatformFont> font = TQPlatformFont::fontWithData(buildFont(spec));
    ASSERT_TRUE(font);
    const Ref<const TQGraphicsFont> graphicsFont = font->makeGraphicsFont();
    ASSERT_TRUE(graphicsFont);
    EXPECT_EQ(graphicsFont->name(), font->postscriptName());
    EXPECT_NE(font->makeGraphicsFont(), graphicsFont);
    font.reset();  // the handle has a face of its own

    // A 5-point box at (10.5, 10.5): the pixel row 26 from the top crosses it, column 13 is inside
    // and column 10 wholly under a stroke of width 1 along its left edge (filled glyphs land on the
    // pixel grid, so the fill's edge is not checked).
    struct Case {
        TQTextDrawingMode mode;
        std::uint32_t inside;
        std::optional<std::uint32_t> edge;
    };
    const Case cases[] = {
        {TQTextDrawingMode::fill, 0xFFFF0000u, std::nullopt},
        {TQTextDrawingMode::stroke, 0, 0xFF0000FFu},
        {TQTextDrawingMode::fillStroke, 0xFFFF0000u, 0xFF0000FFu},
        {TQTextDrawingMode::invisible, 0, 0},
    };
    for (const Case& c : cases) {
        auto context = TQGraphicsContext::makeImage(40, 40);
        context->setFillColor({1, 0, 0, 1});
        context->setStrokeColor({0, 0, 1, 1});
        context->setTextDrawingMode(c.mode);
        context->setFont(graphicsFont);
        context->setFontSize(10);
        const TQGraphicsGlyph glyph{1, 10.5, 10.5};
        context->showGlyphs(&glyph, 1);
        EXPECT_EQ(context->pixelAt(13, 26), c.inside) << int(c.mode);
        if (c.edge) {
            EXPECT_EQ(context->pixelAt(10, 26), *c.edge) << int(c.mode);
        }
        EXPECT_EQ(context->pixelAt(13, 20), 0u) << int(c.mode);  // above the box
    }
}

// Runs of one font drawn between saves, restores, transforms (translated, stretched), clips, colour
// changes and fills: on a PDF page each lands where it was drawn, in its own colour, under the clip
// it was drawn in and under what was drawn after it.
TEST(PlatformFont, GlyphRunsOnAPDFPageKeepTheirStateAndOrder) {
    FontSpec spec;
    spec.boxes = {{1, {1000, 1000}}};
    const Ref<TQPlatformFont> font = TQPlatformFont::fontWithData(buildFont(spec));
    ASSERT_TRUE(font);
    const Ref<const TQGraphicsFont> graphicsFont = font->makeGraphicsFont();
    std::vector<std::uint8_t> bytes;
    {
        auto c = TQGraphicsContext::makePDF(&bytes, 100, 40);
        ASSERT_TRUE(c);
        c->setFont(graphicsFont);
        c->setFontSize(10);
        // A 10-point box with its corner at (x, y), drawn in a state of its own as text runs are.
        auto box = [&](double x, double y) {
            const TQGraphicsStateScope state(*c);
            const TQGraphicsGlyph glyph{1, x, y};
            c->showGlyphs(&glyph, 1);
        };
        c->setFillColor({1, 0, 0, 1});
        box(2, 2);
        {
            const TQGraphicsStateScope state(*c);
            c->translateCTM(15, 0);
            box(2, 2);
        }
        box(2, 20);
        c->setFillColor({0, 0, 1, 1});
        box(17, 20);
        {
            const TQGraphicsStateScope state(*c);
            c->clipToRect(MakeRect(0, 0, 1, 1));
            box(32, 2);
        }
        box(32, 20);
        c->setFillColor({1, 0, 0, 1});
        box(47, 2);
        c->setFillColor({0, 1, 0, 1});
        c->fillRect(MakeRect(47, 2, 5, 10));
        // A run in a translated state, then one in a state stretched twice as wide.
        c->setFillColor({1, 0, 0, 1});
        {
            const TQGraphicsStateScope state(*c);
            c->translateCTM(0, 23);
            box(62, 2);
        }
        {
            const TQGraphicsStateScope state(*c);
            c->translateCTM(60, 0);
            c->scaleCTM(2, 1);
            box(2, 2);
        }
        ASSERT_TRUE(c->finish());
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("runs.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    file.close();
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-singlefile"), path,
                    dir.filePath(QStringLiteral("out"))});
    ASSERT_TRUE(pdftoppm.waitForFinished(60000));
    ASSERT_EQ(pdftoppm.exitCode(), 0);
    QFile ppm(dir.filePath(QStringLiteral("out.ppm")));
    ASSERT_TRUE(ppm.open(QIODevice::ReadOnly));
    const QByteArray data = ppm.readAll();
    const QByteArray header("P6\n100 40\n255\n");
    ASSERT_TRUE(data.startsWith(header));
    // The colour at a point of the y-up page: r, g, b, or '.' for the white page.
    auto colourAt = [&](int x, int y) {
        const qsizetype i = header.size() + (qsizetype(40 - y) * 100 + x) * 3;
        const int r = std::uint8_t(data[i]), g = std::uint8_t(data[i + 1]), b = std::uint8_t(data[i + 2]);
        return r > 200 && g > 200 && b > 200 ? '.' : r > g && r > b ? 'r' : g > r && g > b ? 'g' : 'b';
    };
    struct Probe {
        int x, y;
        char colour;
    };
    const Probe probes[] = {{7, 7, 'r'},   {14, 7, '.'},  {22, 7, 'r'}, {7, 25, 'r'}, {22, 25, 'b'},
                            {37, 7, '.'},  {37, 25, 'b'}, {49, 7, 'g'}, {55, 7, 'r'}, {67, 30, 'r'},
                            {67, 20, '.'}, {80, 7, 'r'},  {86, 7, '.'}};
    for (const Probe& p : probes) EXPECT_EQ(colourAt(p.x, p.y), p.colour) << p.x << "," << p.y;
}

// Runs drawn with their text on a PDF page read back as that text: forward clusters from the first
// glyph, backward ones from the last, runs waiting together, filler glyphs of no text; text that
// does not fit its glyphs is dropped, and the page still draws. Clusters that are not one glyph
// with characters, side by side in a run, share one marked span.
TEST(PlatformFont, GlyphRunsWithTextReadBackAsTheirText) {
    for (const char* tool : {"pdftotext", "qpdf"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << tool << " missing";
    FontSpec spec;
    spec.advances = {1000};
    // A glyph of its own for each one drawn, each read as the text it is first drawn with.
    for (std::uint16_t g = 1; g < spec.numGlyphs; ++g) spec.boxes[g] = {800, 700};
    const Ref<TQPlatformFont> font = TQPlatformFont::fontWithData(buildFont(spec));
    ASSERT_TRUE(font);
    struct Run {
        const char* utf8;
        std::vector<TQGraphicsTextCluster> clusters;
        bool backward = false;
        int glyphs = 2;
    };
    const struct Case {
        const char* what;
        std::vector<Run> runs;  // glyphs 10 points apart, after the last
        const char* text;       // what pdftotext reads (not asked: null)
        int spans = 0;          // the marked spans that give text
    } cases[] = {
        {"forward", {{"ab", {{1, 1}, {1, 1}}}}, "abcd"},
        {"backward: the first cluster is the last glyph", {{"ab", {{1, 1}, {1, 1}}, true}}, "bacd"},
        {"one cluster of two glyphs, two runs in a row", {{"x", {{1, 2}}}, {"yz", {{1, 1}, {1, 1}}}}, "xyzcd", 1},
        {"filler of no text", {{"", {{0, 2}}}}, "cd", 1},
        {"letters with their fills side by side, then a letter",
         {{"xyz", {{1, 2}, {1, 2}, {1, 1}}, false, 5}},
         "xyzcd",
         1},
        {"the same backward", {{"xyz", {{1, 2}, {1, 2}, {1, 1}}, true, 5}}, "zyxcd", 1},
        {"a mark of no text between letters with their fills: apart",
         {{"xy", {{1, 2}, {0, 1}, {1, 2}}, false, 5}},
         nullptr,
         3},
        {"fills apart", {{"xyz", {{1, 2}, {1, 1}, {1, 2}}, false, 5}}, "xyzcd", 2},
        {"two runs, each a letter with its fill", {{"x", {{1, 2}}}, {"y", {{1, 2}}}}, "xycd", 2},
        {"clusters short of the glyphs", {{"ab", {{2, 1}}}}, ""},
        {"not UTF-8", {{"\xC3(", {{1, 1}, {1, 1}}}}, ""},
        {"a cluster cutting a character", {{"\xC3\xA9", {{1, 1}, {1, 1}}}}, ""},
        {"an empty cluster", {{"ab", {{0, 0}, {1, 1}, {1, 1}}}}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes;
        {
            auto context = TQGraphicsContext::makePDF(&bytes, 200, 40);
            ASSERT_TRUE(context);
            context->setFont(font->makeGraphicsFont());
            context->setFontSize(10);
            double x = 10;
            std::uint16_t glyph = 1;
            for (const Run& r : c.runs) {
                std::vector<TQGraphicsGlyph> glyphs;
                for (int i = 0; i < r.glyphs; ++i, x += 10) glyphs.push_back({glyph++, x, 10});
                context->showGlyphsWithText(glyphs.data(), glyphs.size(),
                                            {.utf8 = r.utf8,
                                             .bytes = std::strlen(r.utf8),
                                             .clusters = r.clusters.data(),
                                             .clusterCount = r.clusters.size(),
                                             .backward = r.backward});
            }
            // Then a run with the same font and state: it waits with the others.
            const TQGraphicsGlyph glyphs[] = {{glyph, x, 10}, {std::uint16_t(glyph + 1), x + 10, 10}};
            const TQGraphicsTextCluster clusters[] = {{1, 1}, {1, 1}};
            context->showGlyphsWithText(glyphs, 2, {.utf8 = "cd", .bytes = 2, .clusters = clusters, .clusterCount = 2});
            ASSERT_TRUE(context->finish()) << c.what;
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("text.pdf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        file.close();
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        ASSERT_TRUE(pdftotext.waitForFinished(60000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
        if (c.text && *c.text)
            EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.what;
        else if (c.text)
            EXPECT_FALSE(text.contains(QString::fromUtf8(c.runs.front().utf8))) << c.what << ": " << text.toStdString();
        QProcess qpdf;
        qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), path, QStringLiteral("-")});
        ASSERT_TRUE(qpdf.waitForFinished(60000));
        EXPECT_EQ(qpdf.readAllStandardOutput().count("/ActualText"), c.spans) << c.what;
    }
}

TEST(PlatformFont, AGlyphLargerThanFreeTypeSetsIsDrawnAndThePDFIsWritten) {
    FontSpec spec;
    spec.boxes = {{1, {500, 500}}};
    Ref<TQPlatformFont> font = TQPlatformFont::fontWithData(buildFont(spec));
    ASSERT_TRUE(font);
    std::vector<std::uint8_t> pdf;
    auto context = TQGraphicsContext::makePDF(&pdf, 200, 200);
    ASSERT_TRUE(context);
    context->setFont(font->makeGraphicsFont());
    for (const double size : {12.0, 1e6, 1e12}) {
        context->setFontSize(size);
        const TQGraphicsGlyph glyph{1, 10, 10};
        context->showGlyphs(&glyph, 1);
    }
    Error error;
    EXPECT_TRUE(context->finish(&error)) << error.text().toStdString();
    EXPECT_GT(pdf.size(), 100u);
}

TEST(SFNTFile, TablesByDirectory) {
    FontSpec spec;
    spec.extraTables[tag("kern")] = Bytes{0, 0, 0, 0};
    const Bytes bytes = buildFont(spec);
    const TQSFNTFile file(bytes);
    EXPECT_EQ(file.getTable(tag("kern"), nullptr), 4u);
    EXPECT_EQ(file.getTable(tag("GSUB"), nullptr), 0u);
    const auto head = file.allocTable(tag("head"));
    ASSERT_TRUE(head);
    EXPECT_EQ(TQUnitsPerEMFromHead(TQFontBytes(*head)), 1000);
    // A directory entry pointing past the end of a cut file gives nothing.
    const TQSFNTFile cut(Bytes(bytes.begin(), bytes.begin() + 200));
    EXPECT_FALSE(cut.allocTable(tag("post")));
    EXPECT_EQ(TQUnitsPerEMFromHead(TQFontBytes()), 2048);
}

}  // namespace
}  // namespace kavrit
