// A paragraph with every inline rendering, laid out by the single-frame engine and drawn for the
// screen (PNG) and for print (PDF, checked with poppler's pdfinfo and qpdf); the placement records
// the renderings compare. Text in DejaVu Sans (fonts-dejavu-core).

#include "maps/TQAutotitleRenderingInfo.h"
#include "maps/TQXRefKimboaInfoConcrete.h"
#include "maps/tests/MapsTestSupport.h"

#include "layout/TQInlineMarkRenderings.h"
#include "layout/TQInlineTextSegmentGlypher.h"
#include "layout/TQSingleFrameLayoutEngine.h"

#include "strikes/TQRenderOptions.h"

#include "shaping/TQFontManager.h"
#include "shaping/TQGlyphGenerationServices.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQBookmark.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQIndexMark.h"
#include "model/content/TQLiveLocator.h"
#include "model/content/TQReference.h"
#include "model/content/TQStoryPoint.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQColorValue.h"

#include "platform/graphics/tests/TestOutputFolder.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Standard error is merged into standard output, so the returned text also holds a tool's
// warnings.
QString runTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A tool that can't be started or runs longer than 60 seconds gives an empty string and leaves
    // *exitCode untouched. Callers that check the code must therefore start it at a failing value.
    if (!process.waitForFinished(60000)) return {};
    // A crashed process has no meaningful exit code, so it is reported as -1.
    if (exitCode) *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAll());
}

// Stands in for the autotitle map with one fixed heading, so the layout depends on no numbering
// state.
class Autotitles final : public TQAutotitleResolver {
public:
    // Writes through titleRange and renderingInfo without testing them, so the caller must pass
    // both. In "1. Intro" the label "1. " takes three characters and the title five, hence the
    // range {3, 5}. The identification "at-1" given here is looked for later among the PDF's
    // destinations.
    Ref<const AttributedString> getStringForAutotitle(const TQAutotitle&, const Dictionary& attributes,
                                                      TQAutotitlePlace, const TQTextVariableProvider*,
                                                      Range* titleRange, ObjectRef* renderingInfo,
                                                      char16_t terminateWith) override {
        *titleRange = Range{3, 5};
        *renderingInfo = TQAutotitleRenderingInfo::renderingInfoWithStreamSpec({0, 0}, nullptr, nullptr, nullptr,
                                                                               QStringLiteral("at-1"));
        QString text = QStringLiteral("1. Intro");
        // A nonzero terminator makes the string nine characters long; the title range still ends
        // before it.
        if (terminateWith) text += QChar(terminateWith);
        // The text carries the attributes handed in, so the heading is set in the style of the run
        // it replaces.
        return makeRef<AttributedString>(text, Ref<const Dictionary>(&attributes));
    }
    // The string is the same on each request, so a line never has to be laid out again because of
    // it.
    bool shouldRecalculateLine(Range) override { return false; }
};

// Turns on the view options for the frames whose colours the screen test counts. Without a
// delegate asking for them, that test would have no reason to expect those pixels.
class AllFrames final : public TQRenderingDelegate {
public:
    std::uint32_t documentViewOptions() const override {
        return kTQViewHyperlinkFrame | kTQViewReferenceFrame | kTQViewAutotitleFrame | kTQViewCitationFrames;
    }
};

// SetUp builds one paragraph holding each kind of inline object once, and layOut turns it into
// placed lines. Both output tests start from the same content, so an object added here has to be
// accounted for in each.
class EveryInline : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp before text_ is set, and the test body then doesn't run, so
        // the null text is never laid out. Another font would also change the widths that the
        // wrapping count relies on.
        if (!TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("DejaVuSans")))
            GTEST_SKIP() << "DejaVu Sans is not installed";
        style_ = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
            QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), 12, TQColorValue::blackColor());
        auto text = makeRef<AttributedString>();
        const Ref<TQParagraphStyle> paragraph =
            TQParagraphStyle::make(QStringLiteral("test"), QStringLiteral("TQPS-test"), {}, nullptr);
        // Appends one run. Style, paragraph and direction are set after the overrides, so they
        // would win over an override with the same key.
        auto add = [&](const QString& s, std::initializer_list<Dictionary::Entry> overrides = {}) {
            Ref<Dictionary> d = makeRef<Dictionary>(overrides);
            d->setObjectForKey(style_, kCharacterStyleKey);
            d->setObjectForKey(paragraph, xml_paragraph_style);
            d->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(false)), xml_direction);
            text->appendAttributedString(AttributedString(s, d));
        };
        // An inline object takes up a run of placeholders as long as the text it shows: 8 for "1.
        // Intro", 16 for "the example site", 10 for "{Smith #4}", 6 for "page 1", 4 for "here" and
        // 2 for "Pt". Change a text and its count has to change with it.
        auto chars = [](char16_t c, int n) { return QString(n, QChar(c)); };
        auto styled = [&](const QString& s) {
            Ref<Dictionary> d = Dictionary::make();
            d->setObjectForKey(style_, kCharacterStyleKey);
            return AttributedString(s, d);
        };
        // "sec-1" is the heading's target ID. The reference further on names the same ID, which
        // gives the PDF test a link and its destination.
        const Ref<const TQAutotitle> heading =
            TQAutotitle::autotitleWithFlowSpec({0, 0}, styled(QStringLiteral("Intro")), QStringLiteral("sec-1"));
        add(chars(TQAutotitleCharacter, 8), {{kInlineAutotitleKey, heading}});
        add(QStringLiteral(" "));
        // The name holds a quote and an unbalanced parenthesis. Written raw, the parenthesis would
        // end a PDF literal string early, so this target shows whether names are encoded. The live
        // locator points to it too.
        add(QString(QChar(TQBookmarkCharacter)),
            {{kInlineBookmarkKey, TQBookmark::bookmarkWithTargetID(QStringLiteral("bm'1)"))}});
        add(QStringLiteral("Read "));
        const Ref<const TQHyperlink> link = TQHyperlink::hyperlinkWithDisplayText(
            styled(QStringLiteral("the example site")), QStringLiteral("https://example.org/x"));
        add(chars(TQHyperlinkCharacter, 16), {{kHyperlinkKey, link}});
        add(QStringLiteral(" and "));
        const auto citation =
            makeRef<TQExternalCitation>(makeRef<AttributedString>(styled(QStringLiteral("{Smith #4}"))), nullptr,
                                        QString(), TQExternalCitation::Flags{}, 0);
        add(chars(TQCitationCharacter, 10), {{kInlineExternalCitationKey, citation}});
        add(QStringLiteral(", see "));
        const auto reference = makeRef<TQReference>(QStringLiteral("sec-1"), nullptr, QStringLiteral("xr-9"), 6);
        add(chars(TQReferenceCharacter, 6), {{kInlineReferenceKey, reference}});
        add(QStringLiteral(" or "));
        add(chars(TQLiveLocatorCharacter, 4),
            {{xml_live_locator, makeRef<TQLiveLocator>(QStringLiteral("here"), QStringLiteral("bm'1)"))}});
        add(QStringLiteral(" "));
        const auto point = makeRef<TQStoryPoint>(QStringLiteral("Pt"), TQStoryPoint::Identifications{},
                                                 TQStoryPoint::Identifications{}, 0, 0, nullptr, nullptr, 0);
        add(chars(TQStoryPointCharacter, 2), {{kInlineStoryPointKey, point}});
        // The index mark stands for a single character and shows no text of its own; its "ix-1"
        // becomes a destination in the PDF.
        add(QString(QChar(TQIndexMarkCharacter)),
            {{kInlineIndexMarkKey, makeRef<TQIndexMark>(QStringLiteral("r"), QStringLiteral("ix-1"), nullptr, nullptr,
                                                        0, std::nullopt, std::nullopt)}});
        add(QStringLiteral(".") + QChar(TQEndOfTextCharacter));
        text_ = text;
    }

    // The paragraph laid out 180 points wide, its lines placed 20 points from the page's top-left.
    Ref<TQVerticalStrikeCluster> layOut(double pageHeight) {
        // The renderer is installed for the length of this call. It answers each reference with
        // "page 1", six characters to match the six placeholders, in the attributes of the run.
        ScopedHook<TQReferenceRenderer> renderer(
            TQReferenceRendererHook(),
            TQReferenceRenderer([](const TQReference&, const TQXReferenceResolver*, const Dictionary& attributes) {
                return Ref<const AttributedString>(
                    makeRef<AttributedString>(QStringLiteral("page 1"), Ref<const Dictionary>(&attributes)));
            }));
        // The resolver and the variables are locals that end with this call, while the returned
        // strike lives on. Drawing must not depend on them.
        Autotitles autotitles;
        const mapstest::FakeVariables variables;
        TQSingleFrameLayoutResult result = TQSingleFrameLayoutEngine::layoutText(
            text_, 180, {.autotitleMap = &autotitles, .variableProvider = &variables});
        // A layout without a strike returns null, so callers have to assert the result before
        // using it.
        if (!result.strike) return {};
        // The bounds are read on the next line, so the cluster must be laid out first.
        result.strike->layout();
        result.strike->translateTo(20, pageHeight - 20 - result.strike->bounds().size.height);
        return result.strike;
    }

    Ref<TQCharacterStyle> style_;
    Ref<const AttributedString> text_;
};

// Every glypher of the cluster's glyph runs.
template <class T>
std::vector<const T*> glyphersOf(const TQStrike& strike) {
    // Walks the strikes depth first, in child order. A container is descended into and its own
    // glypher isn't looked at; a leaf counts when its glypher is a T or derives from it. The
    // pointers are borrowed from the strike tree and must not outlive it.
    std::vector<const T*> out;
    if (const auto* container = dynamic_cast<const TQContainerStrike*>(&strike)) {
        for (const Ref<TQStrike>& child : container->strikes()) {
            const std::vector<const T*> inner = glyphersOf<T>(*child);
            out.insert(out.end(), inner.begin(), inner.end());
        }
    } else if (const auto* g = dynamic_cast<const T*>(TQStrikeGlypher(&strike))) {
        out.push_back(g);
    }
    return out;
}

TEST_F(EveryInline, ScreenShowsEveryFrame) {
    const Ref<TQVerticalStrikeCluster> lines = layOut(200);
    ASSERT_TRUE(lines);
    EXPECT_EQ(glyphersOf<TQAutotitleStrikeContainer>(*lines).size(), 1u);
    // At 180 points wide the link's text breaks across two lines, and each piece has its own
    // container.
    EXPECT_EQ(glyphersOf<TQHyperlinkStrikeContainer>(*lines).size(), 2u);  // wrapped
    EXPECT_EQ(glyphersOf<TQCitationStrikeContainer>(*lines).size(), 1u);
    EXPECT_EQ(glyphersOf<TQReferenceRendering>(*lines).size(), 1u);
    EXPECT_EQ(glyphersOf<TQLiveLocatorStrikeContainer>(*lines).size(), 1u);
    EXPECT_EQ(glyphersOf<TQStoryPointStrikeContainer>(*lines).size(), 1u);
    EXPECT_EQ(glyphersOf<TQBookmarkRendering>(*lines).size(), 1u);
    EXPECT_EQ(glyphersOf<TQIndexMarkRendering>(*lines).size(), 1u);

    auto image = TQGraphicsContext::makeImage(220, 200);
    ASSERT_TRUE(image);
    // The expected colours are blends over opaque white, so the background has to be painted
    // before the lines.
    image->setFillColor({1, 1, 1, 1});
    image->fillRect(MakeRect(0, 0, 220, 200));
    AllFrames delegate;
    lines->drawStrikeInContext(image.get(), MakeRect(0, 0, 220, 200), kTQRenderPageViewWithAnnotationsPane, &delegate);
    const TestOutputFolder output;
    ASSERT_TRUE(image->writePNG(output.filePath(QStringLiteral("inline-renderings.png"))));

    // Pixels of each frame colour over white, within 1/255.
    auto count = [&](TQRGBColor c) {
        // Counts pixels that match in all three channels. A translucent frame has to be given as
        // its blended result: yellow at 0.4 over white gives red 0.992, green 0.9208 and blue 0.6,
        // that is 253, 235 and 153.
        int n = 0;
        for (int y = 0; y < image->pixelHeight(); ++y)
            for (int x = 0; x < image->pixelWidth(); ++x) {
                // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; alpha is ignored.
                const std::uint32_t p = image->pixelAt(x, y);
                const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
                if (std::abs(r - int(std::lround(c.Red * 255))) <= 1 &&
                    std::abs(g - int(std::lround(c.Green * 255))) <= 1 &&
                    std::abs(b - int(std::lround(c.Blue * 255))) <= 1)
                    ++n;
            }
        return n;
    };
    // The limits are lower bounds, not exact areas, because antialiased edges and glyphs drawn
    // over a frame don't match its colour.
    EXPECT_GT(count(kTQTemporaryCitationFrameColor), 50);
    EXPECT_GT(count(kTQHyperlinkFrameColor), 100);
    // The autotitle's 0.06 black tint: 240 of 255.
    EXPECT_GT(count({240 / 255.0, 240 / 255.0, 240 / 255.0}), 100);
    // The reference's yellow at 0.4 over white.
    EXPECT_GT(count({1 - 0.4 * (1 - 0.98), 1 - 0.4 * (1 - 0.802), 0.6}), 50);
    // The bookmark's blue lollipop (0, 0.6, 1).
    EXPECT_GT(count({0, 0.6, 1}), 3);
}

TEST_F(EveryInline, PDFNamesItsDestinationsAndLinks) {
    const Ref<TQVerticalStrikeCluster> lines = layOut(200);
    ASSERT_TRUE(lines);
    const TestOutputFolder output;
    const QString path = output.filePath(QStringLiteral("inline-renderings.pdf"));
    Error error;
    auto pdf = TQGraphicsContext::makePDFFile(path, &error);
    ASSERT_TRUE(pdf) << error.text().toStdString();
    // The page height must be the value given to layOut, or the lines would sit at the wrong
    // distance from the top.
    ASSERT_TRUE(pdf->beginPage({220, 200}));
    lines->drawStrikeInContext(pdf.get(), MakeRect(0, 0, 220, 200), kTQRenderPrint, nullptr);
    // Destinations and links are added in a separate pass after drawing. It has to run while the
    // page is open, before finish writes the file.
    lines->setupPDFAnchorsAndLinksWithContext(pdf.get(), {0, 0});
    ASSERT_TRUE(pdf->finish(&error)) << error.text().toStdString();

    // Starting at -1 makes a missing or hanging qpdf fail the check below, since runTool then
    // leaves the value alone.
    int exitCode = -1;
    const QString check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}, &exitCode);
    EXPECT_EQ(exitCode, 0) << check.toStdString();
    // qpdf prints this word for damage it can work around, so the text is searched as well as the
    // exit code.
    EXPECT_FALSE(check.contains(QStringLiteral("WARNING"))) << check.toStdString();

    // Target IDs and unique identifications, encoded by the drawing layer, on page 1.
    const QString dests = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-dests"), path});
    // The four names come from the heading's target ID, the resolver's rendering info, the
    // bookmark and the index mark. The pattern wants page 1 at the start of a line and the name in
    // quotes. The name is escaped because it may hold characters with a meaning in a regular
    // expression.
    for (const QString& name : {TQGraphicsContext::encodedDestinationName(QStringLiteral("sec-1")),
                                TQGraphicsContext::encodedDestinationName(QStringLiteral("at-1")),
                                TQGraphicsContext::encodedDestinationName(QStringLiteral("bm'1)")),
                                TQGraphicsContext::encodedDestinationName(QStringLiteral("ix-1"))})
        EXPECT_TRUE(
            dests.contains(QRegularExpression(QStringLiteral("^\\s*1 .*\"%1\"").arg(QRegularExpression::escape(name)),
                                              QRegularExpression::MultilineOption)))
            << name.toStdString() << "\n"
            << dests.toStdString();

    // The wrapped hyperlink once per chunk.
    const QString urls = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-url"), path});
    EXPECT_EQ(urls.count(QStringLiteral("https://example.org/x")), 2) << urls.toStdString();

    // The GoTo links of the reference and the live locator name their targets.
    const QString qdf = output.filePath(QStringLiteral("inline-renderings-qdf.pdf"));
    // The QDF form writes streams uncompressed and, with object streams disabled, puts each
    // dictionary in the file as plain text, so link entries can be found by searching. The exit
    // code is not looked at; if no file was written, opening it fails.
    runTool(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), path, qdf});
    QFile file(qdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Latin-1 maps each byte to one character, so binary parts of the PDF can't disturb the
    // search.
    const QString body = QString::fromLatin1(file.readAll());
    // A link has the form "/Dest (name)", so one match means that the reference made exactly one
    // link to the heading.
    EXPECT_EQ(body.count(QStringLiteral("/Dest (") +
                         TQGraphicsContext::encodedDestinationName(QStringLiteral("sec-1")) + QStringLiteral(")")),
              1)
        << body.toStdString();
    EXPECT_EQ(body.count(QStringLiteral("/Dest (") +
                         TQGraphicsContext::encodedDestinationName(QStringLiteral("bm'1)")) + QStringLiteral(")")),
              1);
}

TEST(KimboaInfo, RenderingsKeepARecordThatDiffersOnlyInItsLocation) {
    // The variants are copied from these fields and changed in one field each, so a comparison can
    // differ for just one reason.
    const TQXRefKimboaInfoFields fields{.pageNumberString = QStringLiteral("3"), .pageIndex = 2};
    TQXRefKimboaInfoFields moved = fields;
    moved.textLocation = TQTextLocationMakePlain(40);
    TQXRefKimboaInfoFields otherPage = fields;
    otherPage.pageNumberString = QStringLiteral("4");
    const auto held = makeRef<TQXRefKimboaInfoConcrete>(fields);
    const auto elsewhere = makeRef<TQXRefKimboaInfoConcrete>(moved);
    // The second argument decides whether the location counts: false ignores it, true compares it.
    EXPECT_TRUE(held->isEqualToKimboaInfo(elsewhere.get(), false));
    EXPECT_FALSE(held->isEqualToKimboaInfo(elsewhere.get(), true));
    // A record with a page number differs from the null record, while one made from default fields
    // equals it even when locations are compared.
    EXPECT_FALSE(held->isEqualToKimboaInfo(TQXRefKimboaInfo::nullKimboaInfo(), false));
    EXPECT_TRUE(makeRef<TQXRefKimboaInfoConcrete>(TQXRefKimboaInfoFields{})
                    ->isEqualToKimboaInfo(TQXRefKimboaInfo::nullKimboaInfo(), true));

    // The autotitle starts out holding the record and the bookmark starts without one; the first
    // call in the loop brings both to the same state.
    const TQAutotitleStrikeContainer autotitle(nullptr, 0, 0, {.kimboaInfo = held});
    const TQBookmarkRendering bookmark(TQBookmark::bookmarkWithTargetID(QStringLiteral("b")), {}, nullptr);
    for (const TQXRefTargetRendering* target : {static_cast<const TQXRefTargetRendering*>(&autotitle),
                                                static_cast<const TQXRefTargetRendering*>(&bookmark)}) {
        target->setKimboaInfo(held);
        // False means that nothing was replaced: the new record differs by location alone, so the
        // held one stays.
        EXPECT_FALSE(target->setKimboaInfo(elsewhere));
        EXPECT_EQ(target->kimboaInfo(), held);
        // Page "4" instead of "3" is a real difference, so the record is taken and the call
        // returns true.
        EXPECT_TRUE(target->setKimboaInfo(makeRef<TQXRefKimboaInfoConcrete>(otherPage)));
    }
}

}  // namespace
}  // namespace kavrit
