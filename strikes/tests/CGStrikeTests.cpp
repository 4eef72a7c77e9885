// Glyph-run strikes: the strike-parameters record, the colours, strokes and lines a run draws,
// the substitute-font tint, character edges and hit tests in ligatures and right-to-left runs,
// and real fonts drawn through strikes to pixels and PDF.

#include "strikes/TQCGStrike.h"
#include "strikes/TQContainerStrike.h"

#include "shaping/TQFont.h"

#include "model/vocabulary/TQMarkerType.h"

#include "base/tests/LogCapture.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ScopeGuard.h"
#include "platform/graphics/TQRecordingGraphicsContext.h"

#include "platform/graphics/tests/TestOutputFolder.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <thread>

namespace kavrit {
namespace {

// A glypher that notes each draw.
class NotingGlypher final : public TQGlypher {
public:
    // Mutable because drawing is const on a glypher. The four lists grow together, one entry a
    // draw, so the same index in each of them means the same draw.
    mutable std::vector<TQGlyphRunDrawing> draws;
    mutable std::vector<std::vector<TQStrikeGlyph>> handed;
    mutable std::vector<QString> texts;
    mutable std::vector<TQTextDrawingMode> modes;
    TQRenderingContainer mutable* container = nullptr;
    // Not 0: the glypher has fixed widths, each glyph's its number times this.
    double widthPerGlyph = 0;
    // Counts the calls of fixedAdvances, also those that answer no widths. A test sets it to 0 and
    // then reads a glyph, to learn whether the strike went back to the glypher for the advance.
    mutable std::uint64_t widthsAsked = 0;

    TQFontMetrics metrics() const override { return {}; }
    double getGlyphWidth(std::uint16_t glyph) const override { return widthPerGlyph ? glyph * widthPerGlyph : 1; }
    TQFixedAdvances fixedAdvances() const override {
        ++widthsAsked;
        if (!widthPerGlyph) return {};
        // The answer refers to this member instead of owning its numbers, so the vector has to
        // outlive the call. Its size is 64 every time, so later calls refill it in place and an
        // earlier answer stays valid. Glyph numbers up to 63 are covered, the 40 used below among
        // them.
        widths.resize(64);
        for (std::size_t g = 0; g < widths.size(); ++g) widths[g] = getGlyphWidth(std::uint16_t(g));
        return {.widths = widths};
    }
    mutable std::vector<double> widths;
    void positionGlyphs(TQGlyphRecord*, std::uint64_t, std::int64_t) const override {}
    std::uint16_t getGlyphID(std::uint32_t) const override { return kTQInlineGlyph; }
    std::uint32_t glypherFlags(std::uint32_t* script) const override {
        if (script) *script = 0;
        return 0;
    }
    bool isScaleable() const override { return false; }
    void drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count, const TQGlyphRunDrawing& drawing) const override {
        // The glyphs are copied out, since the array handed in may exist only for the length of
        // the draw.
        handed.emplace_back(glyphs, glyphs + count);
        // The copy still holds pointers, such as shifts and kashidaGlyphs. Tests follow them after
        // the draw, so they must keep the strike alive until then.
        draws.push_back(drawing);
        texts.push_back(drawing.text.toString());  // the drawing's text is the run's only while it draws
        modes.push_back(drawing.context->textDrawingMode());
    }
    TQRenderingContainer* renderingContainer() const override { return container; }
    void setRenderingContainer(TQRenderingContainer* c) const override { container = c; }
};

// Leaves the text length and the cluster flag at their defaults. Tests whose runs carry text or
// marks set those fields themselves.
TQStrikeGlyph glyphOf(double advance, std::uint16_t characters = 1, std::uint16_t id = 3) {
    TQStrikeGlyph g;
    g.glyph = id;
    g.characterCount = characters;
    g.advance = advance;
    return g;
}

// Small round numbers, so that the line positions expected below can be worked out by hand.
constexpr TQFontMetrics kMetrics{
    .ascent = 8, .descent = 2, .underlinePosition = 2, .underlineThickness = 2, .xHeight = 4};

// Makes a run whose logical range starts at 0 and is as long as its glyphs' character counts
// together: one glyph of 3 characters gives a range of 3. The defaults are two glyphs of one
// character, 20 wide in all. The counts are added up before the glyphs are moved into the spec, as
// the vector is of no use afterwards.
Ref<TQCGStrike> strikeOf(const TQGlyphRunAttributes& attributes, Ref<const TQGlypher> glypher,
                         std::vector<TQStrikeGlyph> glyphs = {glyphOf(10), glyphOf(10)}, std::int16_t level = 0,
                         TQFontMetrics metrics = kMetrics) {
    std::uint64_t characters = 0;
    for (const TQStrikeGlyph& g : glyphs) characters += g.characterCount;
    const Range range = MakeRange(0, characters);
    return TQCGStrike::make(TQCGStrikeSpec{.glyphs = std::move(glyphs),
                                           .glypher = std::move(glypher),
                                           .fontMetrics = metrics,
                                           .fontSize = 36,
                                           .dirLevel = level,
                                           .logicalRange = range,
                                           .strikeParameters = TQStrikeParametersRef::fromAttributes(&attributes)});
}

// Distance in bytes from the start of the record. The section must lie inside that same record, or
// the subtraction has no meaning.
std::ptrdiff_t byteOffset(const TQStrikeParameters* record, const void* section) {
    return static_cast<const unsigned char*>(section) - reinterpret_cast<const unsigned char*>(record);
}

// Pins the layout of the record: a header, then only the sections the flags name, one straight
// after the other. A getter therefore has to work out its offset from the flags, and a section
// that is absent takes no room and reads as null.
TEST(StrikeParameters, SectionsFollowTheHeaderInFlagOrder) {
    TQGlyphRunAttributes a;
    a.fillType = 1;
    a.fillColor = {0.1, 0.2, 0.3};
    a.lineStrokeType = 1;
    a.lineStrokeWeight = -50;
    TQStrikeParametersRef two = TQStrikeParametersRef::fromAttributes(&a);
    ASSERT_TRUE(two);
    EXPECT_EQ(TQCGSP_GetFlags(two.get()), kTQCGSPFillColor | kTQCGSPLineStroke);
    EXPECT_EQ(byteOffset(two.get(), TQCGSP_GetFillColor(two.get())), 16);
    // The header takes 16 bytes and the fill colour, three doubles, takes 24, so the line stroke
    // starts at 16 + 24 = 40.
    EXPECT_EQ(byteOffset(two.get(), TQCGSP_GetLineStroke(two.get())), 40);
    EXPECT_EQ(TQCGSP_GetLineStroke(two.get())->width, -50);
    EXPECT_EQ(TQCGSP_GetFillColor(two.get())->green, 0.2);
    EXPECT_EQ(TQCGSP_GetLine(two.get()), nullptr);

    a.lineType = kTQLineUnder;
    a.characterInsertionDeletionType = 2;
    a.characterInsertionDeletionAuthorID = 77;
    TQStrikeParametersRef four = TQStrikeParametersRef::fromAttributes(&a);
    // The line section now sits between the fill colour and the line stroke and takes 8 bytes, so
    // the stroke moves from 40 to 48.
    EXPECT_EQ(byteOffset(four.get(), TQCGSP_GetLineStroke(four.get())), 48);
    EXPECT_EQ(*TQCGSP_GetInsertionDeletionAuthorID(four.get()), 77u);
    // Header, fill colour, line, line stroke and author ID come first: 16 + 24 + 8 + 40 + 8 = 96.
    EXPECT_EQ(byteOffset(four.get(), TQCGSP_GetInsertionDeletionType(four.get())), 16 + 24 + 8 + 40 + 8);
    EXPECT_EQ(*TQCGSP_GetInsertionDeletionType(four.get()), 2);

    // Copies share the record.
    const std::uint64_t counted = four.get()->count.load();
    TQStrikeParametersRef copy = four;
    EXPECT_EQ(copy.get(), four.get());
    // Compared with the count taken before the copy, so the check holds however many references
    // the record already had.
    EXPECT_EQ(four.get()->count.load(), counted + 1);
}

// Making a record twice in a row from equal attributes gives one record. A difference in a single
// colour component is enough for a new one.
TEST(StrikeParameters, EqualAttributesMadeInTurnShareOneRecord) {
    TQGlyphRunAttributes a;
    a.fillType = 1;
    a.fillColor = {0.1, 0.2, 0.3};
    TQGlyphRunAttributes b = a;
    b.fillColor.Blue = 0.4;
    const TQStrikeParametersRef first = TQStrikeParametersRef::fromAttributes(&a);
    const TQStrikeParametersRef again = TQStrikeParametersRef::fromAttributes(&a);
    const TQStrikeParametersRef other = TQStrikeParametersRef::fromAttributes(&b);
    EXPECT_EQ(again.get(), first.get());
    ASSERT_NE(other.get(), first.get());
    EXPECT_EQ(TQCGSP_GetFillColor(other.get())->blue, 0.4);
    // The second record must be a separate one: had its colour been written into the shared
    // record, this would read 0.4.
    EXPECT_EQ(TQCGSP_GetFillColor(first.get())->blue, 0.3);
    // A record is freed with its last strike even when it was the one shared last.
    b.lineType = kTQLineUnder;
    const TQStrikeParametersRef line = TQStrikeParametersRef::fromAttributes(&b);
    EXPECT_EQ(TQCGSP_GetFlags(line.get()), kTQCGSPFillColor | kTQCGSPLine);
    // The record for the underlined attributes has been made since, and one reference to this
    // record is left. The count of 1 shows that whatever does the sharing holds no count of its
    // own on it.
    EXPECT_EQ(other.get()->count.load(), 1u);
}

// A strike drops its shifts when all of them are zero, and the glypher then gets a null pointer.
// When one glyph has a shift, the glypher gets an entry for every glyph.
TEST(CGStrike, ShiftsKeptOnlyWhenAGlyphHasOne) {
    struct Case {
        std::vector<TQStrikeGlyphShift> given;
        std::vector<TQStrikeGlyphShift> drawn;  // empty: none handed to the glypher
    };
    // The second case gives three zero shifts, which count as none. The third gives two shifts for
    // three glyphs, and the glyph left out reads back as a zero shift, so three are expected.
    const std::vector<Case> cases = {
        {{}, {}},
        {{{}, {}, {}}, {}},
        {{{}, {.yOffset = 2, .trackingExtra = 0.5}}, {{}, {.yOffset = 2, .trackingExtra = 0.5}, {}}},
    };
    // A run without a colour draws no glyphs, and then there would be no draw to look at. The fill
    // type is what makes the glypher get called here and in the tests that follow.
    TQGlyphRunAttributes filled;
    filled.fillType = 1;
    for (const Case& c : cases) {
        auto glypher = makeRef<NotingGlypher>();
        const auto strike =
            TQCGStrike::make(TQCGStrikeSpec{.glyphs = {glyphOf(10), glyphOf(10), glyphOf(10)},
                                            .shifts = c.given,
                                            .glypher = glypher,
                                            .strikeParameters = TQStrikeParametersRef::fromAttributes(&filled)});
        TQRecordingGraphicsContext context;
        strike->drawStrikeInContext(&context, {}, kTQRenderPrint, nullptr);
        ASSERT_EQ(glypher->draws.size(), 1u);
        const TQStrikeGlyphShift* drawn = glypher->draws[0].shifts;
        // The number of shifts given tells the cases apart in a failure message: 0, 3 and 2.
        ASSERT_EQ(drawn != nullptr, !c.drawn.empty()) << c.given.size();
        for (std::size_t g = 0; g < c.drawn.size(); ++g) {
            EXPECT_EQ(drawn[g], c.drawn[g]) << g;
            EXPECT_EQ(strike->glyphShift(g), c.drawn[g]) << g;
        }
    }
}

// The strike keeps its glyphs, shifts, characters and rarely set fields in one block: each part
// reads back as given with the others present or absent.
TEST(CGStrike, EveryPartReadsBackWithOrWithoutTheOthers) {
    // shifted and rare switch two groups of optional fields on and off, and text does the same for
    // the characters. A wrong offset of one part inside the shared block would show up in the part
    // that follows it.
    struct Case {
        bool shifted;
        bool rare;
        QString text;
    };
    const std::vector<Case> cases = {
        {false, false, {}},
        {true, false, QStringLiteral("abc")},
        {false, true, QStringLiteral("abc")},
        {true, true, QStringLiteral("xxabcdyy")},
    };
    TQGlyphRunAttributes filled;
    filled.fillType = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shifted << c.rare << c.text.size());
        std::vector<TQStrikeGlyph> glyphs = {glyphOf(10, 1, 5), glyphOf(7, 2, 6), glyphOf(3, 1, 7)};
        if (!c.text.isEmpty()) {
            glyphs[0].textLength = 1;
            glyphs[1].textLength = 2;
        }
        // The spec gets a copy of the glyphs, because it is moved into the strike below and the
        // checks still compare with the originals.
        TQCGStrikeSpec spec{.glyphs = glyphs, .glypher = makeRef<NotingGlypher>()};
        // Only two shifts for three glyphs, so the last glyph must read back a zero shift, not
        // bytes of the part stored next.
        if (c.shifted) spec.shifts = {{}, {.yOffset = -1, .trackingExtra = 0.25}};
        if (c.rare) {
            spec.kashidaExtension = 1.5;
            spec.baselineShift = -0.0;  // kept with its sign
            spec.lastBaseAdvance = 4;
            spec.lastClusterSize = 3;
            spec.lastClusterPosition = 1;
            spec.nextClusterSize = 2;
        }
        spec.strikeParameters = TQStrikeParametersRef::fromAttributes(&filled);
        spec.text = c.text;
        // In the case of eight units the run starts at unit 2 and takes the three units its glyphs
        // claim, which gives abc. The d after them belongs to the surrounding text and must stay
        // out.
        spec.textStart = c.text.size() > 3 ? 2 : 0;
        const auto strike = TQCGStrike::make(std::move(spec));
        const auto& glypher = static_cast<const NotingGlypher&>(strike->glypher());

        ASSERT_EQ(strike->glyphs().size(), glyphs.size());
        for (std::size_t g = 0; g < glyphs.size(); ++g) {
            EXPECT_EQ(strike->glyphs()[g].glyph, glyphs[g].glyph) << g;
            EXPECT_EQ(strike->glyphs()[g].characterCount, glyphs[g].characterCount) << g;
            EXPECT_EQ(strike->glyphs()[g].advance, glyphs[g].advance) << g;
            const TQStrikeGlyphShift shift = c.shifted && g == 1 ? TQStrikeGlyphShift{-1, 0.25} : TQStrikeGlyphShift{};
            EXPECT_EQ(strike->glyphShift(g), shift) << g;
        }
        EXPECT_EQ(strike->text(), c.text.isEmpty() ? QString() : QStringLiteral("abc"));
        // -0.0 compares equal to 0, so only the sign bit shows that the value was kept exactly. In
        // the cases without the rare fields the default 0 has its sign clear.
        EXPECT_EQ(std::signbit(strike->baselineShift()), c.rare);
        TQRecordingGraphicsContext context;
        strike->drawStrikeInContext(&context, {}, kTQRenderPrint, nullptr);
        ASSERT_EQ(glypher.draws.size(), 1u);
        EXPECT_EQ(glypher.draws[0].previousBaseWidth, c.rare ? 4 : 0);
        EXPECT_EQ(glypher.draws[0].kashidaExtension, c.rare ? 1.5 : 0);
        EXPECT_EQ(glypher.texts[0], strike->text());
    }
}

// A run keeps its characters a byte each when they are ASCII and one block of 128 units, else as
// they are; either way the run answers them, hands them to the glypher and keeps the bits of the
// glyphs kashida lengthens after them.
TEST(CGStrike, CharactersOfEveryBlockReadBackAsGiven) {
    // Blocks are 128 units long, so 0x0400 and 0x047F share one while 0x0480 begins the next. The
    // letter beyond 16 bits is stored as two surrogate units from different blocks, which rules
    // out one byte each. 0x7F is the last ASCII unit, and 0x80 and 0xFF are the ends of the block
    // after it.
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"ASCII", QStringLiteral("office flow, 12.")},
        {"accented Latin", QStringLiteral("\u00E9t\u00E9 \u00E0 c\u00F4t\u00E9")},
        {"Arabic words", QStringLiteral("\u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645")},
        {"Hebrew", QStringLiteral("\u05E9\u05DC\u05D5\u05DD")},
        {"a block's first and last units", QString(QChar(0x0400)) + QChar(0x047F) + u'a'},
        {"units a block apart", QString(QChar(0x0400)) + QChar(0x0480) + u'a'},
        {"Arabic and Latin beyond ASCII", QStringLiteral("\u0627\u0644 \u00E9t\u00E9")},
        {"a letter beyond 16 bits", QStringLiteral("a \U0001D400 b")},
        {"two units", QStringLiteral("\u0627\u0644")},
        {"a unit of 0x7F and one of 0x80", QString(QChar(0x7F)) + QChar(0x80) + QChar(0xFF)},
    };
    TQGlyphRunAttributes filled;
    filled.fillType = 1;
    for (const auto& c : cases) {
        for (const bool lengthened : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (lengthened ? ", lengthened" : ""));
            // One glyph for each UTF-16 unit, not for each letter, so the text lengths add up to
            // the size of the text. The letter beyond 16 bits gets two glyphs.
            std::vector<TQStrikeGlyph> glyphs(
                std::size_t(c.text.size()),
                TQStrikeGlyph{.glyph = 3, .characterCount = 1, .textLength = 1, .advance = 5});
            std::vector<std::uint8_t> kashida;
            if (lengthened) {
                kashida.assign(glyphs.size(), 0);
                kashida[glyphs.size() - 1] = 1;
                // The advance given already includes the extension, 5 + 1.5 = 6.5, and it must
                // read back as 6.5 and not be lengthened a second time.
                glyphs.back().advance += 1.5;
            }
            const auto strike =
                TQCGStrike::make(TQCGStrikeSpec{.glyphs = glyphs,
                                                .kashidaGlyphs = kashida,
                                                .glypher = makeRef<NotingGlypher>(),
                                                .kashidaExtension = lengthened ? 1.5 : 0,
                                                .glyphEffect = std::uint8_t(lengthened ? kTQGlyphEffectKashida : 0),
                                                .strikeParameters = TQStrikeParametersRef::fromAttributes(&filled),
                                                .text = QStringLiteral("<<") + c.text + QStringLiteral(">>"),
                                                .textStart = 2});
            EXPECT_EQ(strike->text(), c.text);
            // The buffer starts too short and holds an x, so the result can depend on neither its
            // size nor its old content.
            std::vector<char16_t> buffer(1, u'x');
            EXPECT_EQ(strike->text(buffer), c.text);
            TQRecordingGraphicsContext context;
            strike->drawStrikeInContext(&context, {}, kTQRenderPrint, nullptr);
            const auto& glypher = static_cast<const NotingGlypher&>(strike->glypher());
            ASSERT_EQ(glypher.draws.size(), 1u);
            EXPECT_EQ(glypher.texts[0], c.text);
            const std::uint8_t* bits = glypher.draws[0].kashidaGlyphs;
            ASSERT_EQ(bits != nullptr, lengthened);
            // One bit a glyph, the lowest bit first. In the ASCII case of 16 units the lengthened
            // glyph is number 15, which is bit 7 of byte 1; all the bits before it must be 0.
            for (std::size_t g = 0; bits && g < glyphs.size(); ++g)
                EXPECT_EQ((bits[g / 8] >> (g % 8)) & 1, g + 1 == glyphs.size() ? 1 : 0) << g;
            EXPECT_EQ(strike->glyphs()[glyphs.size() - 1].advance, glyphs.back().advance);
        }
    }
}

// A run of glyphs of one character and unit each (but for one in eight), starting their clusters,
// with advances a float holds (but for stretched spaces, all as wide), is kept in less room: every
// glyph reads back and is drawn as given, however it is kept.
TEST(CGStrike, GlyphsReadBackAndAreDrawnAsGiven) {
    const auto glyph = [](double advance, std::uint16_t characters = 1, std::uint16_t units = 1, bool partial = false,
                          bool inside = false) {
        // Glyph number 40 gives the font-width cases their advance: 40 / 64 at size 10 is 6.25.
        TQStrikeGlyph g = glyphOf(advance, characters, 40);
        g.textLength = units;
        g.isPartial = partial;
        g.insideCluster = inside;
        return g;
    };
    const auto space = [&](double advance) {
        TQStrikeGlyph g = glyph(advance);
        g.glyph = kTQGIDStretched;
        return g;
    };
    // Writes the fields of a glyph as text, so that two glyphs compare in one check and a failure
    // shows both. The advance goes in as its bits: -0.0 and 0 then differ, and so do two values
    // that a rounded print would show alike.
    const auto fields = [](const TQStrikeGlyph& g) {
        return (testing::Message() << g.glyph << ' ' << g.isPartial << ' ' << g.characterCount << ' ' << g.textLength
                                   << ' ' << int(g.insideCluster) << ' ' << std::bit_cast<std::uint64_t>(g.advance))
            .GetString();
    };
    // fontWidths gives the glypher fixed widths. widthsRead is the outcome expected of the strike:
    // whether reading a glyph back has to ask the glypher for them.
    struct Case {
        const char* name;
        std::vector<TQStrikeGlyph> glyphs;
        std::vector<std::uint8_t> lengthened{};  // by kashida, of extension 1.37
        bool fontWidths = false;                 // a glypher whose widths are fixed, 6.25 points a glyph at size 10
        bool widthsRead = false;                 // the advances are read back from them
    };
    // 7.25, 0.5 and 6.673828125 are exact in a float, while 0.1 is not. The cases sit on both
    // sides of the limits: two odd glyphs among sixteen are just one in eight, two ligatures among
    // nine are more. Stretched spaces come once with one width and once with two.
    const std::vector<Case> cases = {
        {"plain", {glyph(7.25), glyph(0.5), glyph(-0.0), glyph(6.673828125)}},
        {"an advance no float holds", {glyph(7.25), glyph(0.1)}},
        {"stretched spaces as wide", {glyph(7.25), space(3.1), glyph(2), space(3.1)}},
        {"stretched spaces of two widths", {space(3.1), glyph(2), space(3.2)}},
        {"a glyph of two characters", {glyph(7.25, 2, 2), glyph(3)}},
        {"a glyph of two units", {glyph(7.25, 1, 2), glyph(3)}},
        {"a glyph without text", {glyph(7.25, 1, 0), glyph(3)}},
        {"a partial glyph", {glyph(7.25, 2, 1, true), glyph(3, 2, 1, true)}},
        {"a mark inside its cluster", {glyph(7.25), glyph(0, 1, 1, false, true)}},
        {"more glyphs than a draw makes on the stack", std::vector<TQStrikeGlyph>(100, glyph(7.25))},
        {"a lengthened letter among others", {glyph(7.25), glyph(6.5 + 1.37), glyph(0.5)}, {0, 1}},
        {"lengthened letters less the extension no float holds", {glyph(7.25), glyph(0.1 + 1.37)}, {0, 1}},
        {"a lengthened letter before a mark", {glyph(6.5 + 1.37), glyph(0, 1, 1, false, true)}, {1}},
        {"every letter lengthened", {glyph(6.5 + 1.37), glyph(6.5 + 1.37)}, {1, 1}},
        {"a ligature and a glyph without text among sixteen",
         {glyph(7.25), glyph(7.25), glyph(7.25, 2, 2), glyph(7.25), glyph(7.25), glyph(7.25), glyph(7.25), glyph(7.25),
          glyph(7.25), glyph(7.25), glyph(7.25), glyph(7.25), glyph(0.1), glyph(7.25), glyph(3, 1, 0), glyph(7.25)}},
        {"two ligatures among nine",
         {glyph(7.25), glyph(7.25, 2, 2), glyph(7.25), glyph(7.25), glyph(7.25), glyph(7.25), glyph(7.25), glyph(7.25),
          glyph(7.25, 3, 3)}},
        {"a lengthened letter beside a ligature", {glyph(7.25, 2, 2), glyph(6.5 + 1.37), glyph(0.5)}, {0, 1}},
        {"advances the font's widths", {glyph(6.25), space(3.1), glyph(6.25), glyph(6.25, 2, 2)}, {}, true, true},
        {"the font's widths and a lengthened letter",
         {glyph(6.25), glyph(6.25 + 1.37), glyph(6.25)},
         {0, 1},
         true,
         true},
        {"the font's widths and a kerned glyph", {glyph(6.25), glyph(6), glyph(6.25)}, {}, true},
        {"the font's widths and an advance no float holds", {glyph(6.25), glyph(0.1)}, {}, true},
        {"a kerned glyph and an advance no float holds among twenty of the font's widths",
         [&] {
             // Twenty glyphs with the font's width, three of them then replaced: a kerned one, one
             // whose advance no float holds and a stretched space. With so few exceptions the
             // widths are still read from the font, unlike in the two cases before, where one such
             // glyph stands among two or three.
             std::vector<TQStrikeGlyph> glyphs(20, glyph(6.25));
             glyphs[3] = glyph(6);
             glyphs[17] = glyph(0.1);
             glyphs[9] = space(2.5);
             return glyphs;
         }(),
         {},
         true,
         true},
        {"a lengthened letter among more than eight",
         {glyph(7.25), glyph(7.25), glyph(7.25), glyph(7.25), glyph(7.25), glyph(7.25), glyph(7.25), glyph(7.25),
          glyph(7.25), glyph(6.5 + 1.37), glyph(7.25)},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is made exactly as long as the units the glyphs claim, so the strike must give
        // back all of it and nothing of the two units put in front.
        qsizetype units = 0;
        for (const TQStrikeGlyph& g : c.glyphs) units += g.textLength;
        const QString text = QString(units, u'a');
        auto glypher = makeRef<NotingGlypher>();
        // A power of two keeps the products exact: 40 / 64 = 0.625, and 0.625 x 10 = 6.25 without
        // rounding. The widths can therefore match the given advances to the last bit.
        if (c.fontWidths) glypher->widthPerGlyph = 1.0 / 64;
        TQGlyphRunAttributes filled;
        filled.fillType = 1;
        const bool kashida = !c.lengthened.empty();
        const auto strike =
            TQCGStrike::make(TQCGStrikeSpec{.glyphs = c.glyphs,
                                            .kashidaGlyphs = c.lengthened,
                                            .glypher = glypher,
                                            .fontSize = c.fontWidths ? 10.0 : 0.0,
                                            .kashidaExtension = kashida ? 1.37 : 0,
                                            .glyphEffect = std::uint8_t(kashida ? kTQGlyphEffectKashida : 0),
                                            .strikeParameters = TQStrikeParametersRef::fromAttributes(&filled),
                                            .text = QStringLiteral("xx") + text,
                                            .textStart = 2});
        TQRecordingGraphicsContext context;
        strike->drawStrikeInContext(&context, {}, kTQRenderPrint, nullptr);
        ASSERT_EQ(glypher->handed.size(), 1u);
        // The glypher is told which glyphs kashida lengthens, unless it lengthens them all.
        const bool some = std::find(c.lengthened.begin(), c.lengthened.end(), 0) != c.lengthened.end() ||
                          c.lengthened.size() < c.glyphs.size();
        const std::uint8_t* bits = glypher->draws[0].kashidaGlyphs;
        // With the list {1, 1} for two glyphs all are lengthened and the pointer is null. With {1}
        // for a letter and its mark the list is shorter than the run, the mark counts as not
        // lengthened, and the bits are handed over.
        ASSERT_EQ(bits != nullptr, kashida && some);
        for (std::size_t g = 0; bits && g < c.glyphs.size(); ++g)
            EXPECT_EQ((bits[g / 8] >> (g % 8)) & 1, g < c.lengthened.size() ? c.lengthened[g] : 0) << g;
        // Glyphs inside a cluster add nothing to the width of the run. The sum goes in glyph order
        // because it is compared exactly, and doubles added in another order could round
        // differently.
        double width = 0;
        for (const TQStrikeGlyph& g : c.glyphs)
            if (!g.insideCluster) width += g.advance;
        EXPECT_EQ(strike->advance().width, width);
        ASSERT_EQ(strike->glyphs().size(), c.glyphs.size());
        ASSERT_EQ(glypher->handed[0].size(), c.glyphs.size());
        for (std::size_t g = 0; g < c.glyphs.size(); ++g) {
            const std::string given = fields(c.glyphs[g]);
            EXPECT_EQ(fields(strike->glyphs()[g]), given) << g;
            EXPECT_EQ(fields(glypher->handed[0][g]), given) << g;
        }
        EXPECT_EQ(strike->text(), text);
        // Making, drawing and reading the strike may already have asked for the widths. The count
        // starts again here, so that it covers the single read that follows.
        glypher->widthsAsked = 0;
        (void)strike->glyphs()[0];
        EXPECT_EQ(glypher->widthsAsked != 0, c.widthsRead);
    }
}

// Compares addresses, not values: two runs with equal metrics refer to one stored copy. The run
// with the larger ascent is made between them, so the sharing has to reach further back than the
// metrics used last, and the new metrics must not overwrite the stored ones.
TEST(CGStrike, RunsOfEqualMetricsShareThem) {
    auto glypher = makeRef<NotingGlypher>();
    const TQGlyphRunAttributes none;
    TQFontMetrics larger = kMetrics;
    larger.ascent = 16;
    const Ref<TQCGStrike> first = strikeOf(none, glypher);
    const Ref<TQCGStrike> other = strikeOf(none, glypher, {glyphOf(10)}, 0, larger);
    const Ref<TQCGStrike> again = strikeOf(none, glypher);
    EXPECT_EQ(&again->fontMetrics(), &first->fontMetrics());
    EXPECT_NE(&other->fontMetrics(), &first->fontMetrics());
    EXPECT_EQ(other->fontMetrics().ascent, 16);
    EXPECT_EQ(first->fontMetrics().ascent, 8);
}

// Attributes that ask for nothing give a null record, so the getters must take null and answer 0
// or null. A strike without a record then passes through both drawing steps without a single call
// on the context.
TEST(StrikeParameters, NoSectionNoRecordAndNothingDrawn) {
    const TQGlyphRunAttributes none;
    EXPECT_EQ(TQCGSP_AllocWithGlyphRunAttributes(&none), nullptr);
    EXPECT_EQ(TQCGSP_AllocWithGlyphRunAttributes(nullptr), nullptr);
    EXPECT_EQ(TQCGSP_GetFlags(nullptr), 0u);
    EXPECT_EQ(TQCGSP_GetFillColor(nullptr), nullptr);
    EXPECT_EQ(TQCGSP_GetStroke(nullptr), nullptr);
    EXPECT_EQ(TQCGSP_GetLine(nullptr), nullptr);
    EXPECT_EQ(TQCGSP_GetLineStroke(nullptr), nullptr);
    EXPECT_EQ(TQCGSP_GetBackgroundColor(nullptr), nullptr);
    EXPECT_EQ(TQCGSP_GetMarkerType(nullptr), nullptr);
    EXPECT_EQ(TQCGSP_GetInsertionDeletionAuthorID(nullptr), nullptr);
    EXPECT_EQ(TQCGSP_GetInsertionDeletionType(nullptr), nullptr);

    auto glypher = makeRef<NotingGlypher>();
    const Ref<TQCGStrike> strike = strikeOf(none, glypher);
    // Making the strike registers it as the glypher's container, even when there is nothing to
    // draw.
    EXPECT_EQ(glypher->container, strike.get());
    TQRecordingGraphicsContext context;
    strike->drawStrikeBackgroundInContext(&context, {}, kTQRenderPageView, nullptr);
    strike->drawStrikeInContext(&context, {}, kTQRenderPageView, nullptr);
    EXPECT_TRUE(context.calls().empty()) << context.describe();
    EXPECT_TRUE(glypher->draws.empty());
}

// A delegate whose answers a test can change between two draws of the same strike. It knows one
// author, number 9, and only while hasAuthor is set; in other cases it answers false and leaves
// the colour alone.
class Owner final : public TQRenderingDelegate {
public:
    std::uint32_t printOptions = 0;
    bool hasAuthor = false;
    std::optional<TQRGBColor> link;
    std::uint32_t documentPrintOptions() const override { return printOptions; }
    std::optional<TQRGBColor> getHyperlinkColor() const override { return link; }
    bool getChangesAuthorColorForID(TQRGBColor* color, std::uint64_t id) const override {
        if (!hasAuthor || id != 9) return false;
        *color = {0, 0.5, 0};
        return true;
    }
};

// The y of the lines a strike stroked, with their widths.
std::vector<std::pair<double, double>> linesOf(const TQRecordingGraphicsContext& context) {
    // Replays the recorded calls. The width in force at a moveTo is the width of that line, so the
    // result holds only if the width is set before the line starts. Until one is set, 1 is
    // assumed.
    std::vector<std::pair<double, double>> lines;
    double width = 1;
    for (const TQGraphicsCall& call : context.calls()) {
        if (call.kind == TQGraphicsCallKind::setLineWidth) width = call.value;
        if (call.kind == TQGraphicsCallKind::moveTo) lines.push_back({call.points[0].y, width});
    }
    return lines;
}

// Checks where lines go and how wide they are, first with a width relative to the font's, then
// with an absolute one, and last for a stroke around the glyphs themselves.
TEST(CGStrike, TextLinesAndRelativeWidths) {
    auto glypher = makeRef<NotingGlypher>();
    TQGlyphRunAttributes a;
    a.fillType = 1;
    a.lineType = kTQLineUnder | kTQLineAcross | kTQLineAbove;
    a.lineStrokeType = 1;
    a.lineStrokeWeight = -50;  // half the thickness of 2
    Ref<TQCGStrike> strike = strikeOf(a, glypher);
    strike->translateTo(0, 100);
    TQRecordingGraphicsContext context;
    strike->drawStrikeInContext(&context, {}, kTQRenderPrint, nullptr);
    // With the baseline at 100 and a width of 1, the underline is centred half a width below its
    // position, 100 - 2 - 0.5 = 97.5. The line across lies at half the x-height, 100 + 4 / 2 =
    // 102. The overline stays half a width inside the ascent, 100 + 8 - 0.5 = 107.5.
    EXPECT_EQ(linesOf(context), (std::vector<std::pair<double, double>>{{97.5, 1}, {102, 1}, {107.5, 1}}));
    ASSERT_EQ(glypher->draws.size(), 1u);
    EXPECT_EQ(glypher->draws[0].at, (Point{0, 100}));
    EXPECT_EQ(glypher->modes[0], TQTextDrawingMode::fill);

    // A double underline of width 1 at position 2; the drawn descent reaches the lower line.
    a.lineType = kTQLineUnder | kTQLineDouble;
    a.lineStrokeWeight = 1;
    strike = strikeOf(a, glypher);
    context.clear();
    strike->drawStrikeInContext(&context, {}, kTQRenderPrint, nullptr);
    // This strike was not moved, so its baseline is 0. The upper line is centred at -2 - 0.5, and
    // the second lies two line widths below it.
    EXPECT_EQ(linesOf(context), (std::vector<std::pair<double, double>>{{-2.5, 1}, {-4.5, 1}}));
    double descent = 0;
    strike->fontMetricsWithDrawnDescent(&descent);
    // The lower line is centred 4.5 below the baseline and reaches half its width further, 4.5 +
    // 0.5 = 5. The font's own descent is only 2, so a redraw by that descent would cut the line
    // off.
    EXPECT_EQ(descent, 5);

    // A glyph stroke of -100 at 36 points: half a point, filled and stroked.
    a = {};
    // The attributes start afresh, because a line kept from the step before could leave its own
    // width in the context, and the check below reads the width set last.
    a.fillType = 1;
    a.strokeType = 1;
    a.strokeWeight = -100;
    strike = strikeOf(a, glypher);
    context.clear();
    strike->drawStrikeInContext(&context, {}, kTQRenderPrint, nullptr);
    EXPECT_EQ(context.lineWidth(), 0.5);
    EXPECT_EQ(glypher->modes.back(), TQTextDrawingMode::fillStroke);
}

// Background and lines do not depend on the text colour: with no fill type set, both are still
// drawn and only the glyphs are left out.
TEST(CGStrike, NoColourDrawsBackgroundAndLinesButNoGlyphs) {
    auto glypher = makeRef<NotingGlypher>();
    TQGlyphRunAttributes a;
    a.backgroundType = 1;
    a.backgroundColor = {1, 1, 0};
    a.lineType = kTQLineUnder;
    const Ref<TQCGStrike> strike = strikeOf(a, glypher);
    TQRecordingGraphicsContext context;
    strike->drawStrikeBackgroundInContext(&context, {}, kTQRenderPrint, nullptr);
    strike->drawStrikeInContext(&context, {}, kTQRenderPrint, nullptr);
    const std::vector<TQGraphicsCall> fills = context.callsOfKind(TQGraphicsCallKind::fillRect);
    ASSERT_EQ(fills.size(), 1u);
    // Two glyphs of 10 make 20, and half a point more on each side gives -0.5 and 21. The
    // rectangle starts at the descent, -2, and is 8 + 2 = 10 high.
    EXPECT_EQ(fills[0].rects[0], MakeRect(-0.5, -2, 21, 10));
    EXPECT_EQ(linesOf(context).size(), 1u);
    EXPECT_TRUE(glypher->draws.empty());
}

// One run with a marker and a tracked deletion but no fill of its own. The marker depends on the
// document's print options, the glyphs and the deletion line on the author's colour.
TEST(CGStrike, MarkersOffScreenOnlyWhenPrintedAndDeletionsInTheAuthorsColour) {
    auto glypher = makeRef<NotingGlypher>();
    TQGlyphRunAttributes a;
    a.markerType = 1;
    a.characterInsertionDeletionType = 2;
    a.characterInsertionDeletionAuthorID = 9;
    const Ref<TQCGStrike> strike = strikeOf(a, glypher);
    Owner owner;
    TQRecordingGraphicsContext context;
    strike->drawStrikeBackgroundInContext(&context, {}, kTQRenderPrint, &owner);
    EXPECT_TRUE(context.calls().empty());
    owner.printOptions = kTQPrintRunMarkers;
    strike->drawStrikeBackgroundInContext(&context, {}, kTQRenderPrint, &owner);
    EXPECT_EQ(context.callsOfKind(TQGraphicsCallKind::fillRect).size(), 1u);

    // Without the author's colour nothing is drawn; with it the glyphs and the deletion line.
    context.clear();
    strike->drawStrikeInContext(&context, {}, kTQRenderPrint, &owner);
    // The delegate answers false for the author, and the run has no fill type to fall back on, so
    // the glyphs are not drawn.
    EXPECT_TRUE(glypher->draws.empty());
    owner.hasAuthor = true;
    strike->drawStrikeInContext(&context, {}, kTQRenderPrint, &owner);
    EXPECT_EQ(glypher->draws.size(), 1u);
    EXPECT_EQ(context.fillColor(), (TQContextColor{0, 0.5, 0, 1}));
    // The context was not cleared between the two draws, so a single line also proves that the
    // first draw stroked none. It lies at half the x-height, 4 / 2 = 2, and has the font's
    // underline thickness of 2.
    EXPECT_EQ(linesOf(context), (std::vector<std::pair<double, double>>{{2, 2}}));
}

// A link's text in the drawing's link colour and underlined (its own lines kept), else in its own
// colour; a tracked change's author colour still comes first.
TEST(CGStrike, LinksInTheLinkColourAndUnderlined) {
    const TQContextColor own{0.3, 0.3, 0.3, 1}, blue{0, 0, 1, 1}, green{0, 0.5, 0, 1};
    // lines counts the strokes expected. The underline of a link and the run's own are one line,
    // so the third case has two and not three. In the second case there is no link colour, and the
    // underline takes the run's own. A change of type 1 adds no line, so the last case has only
    // the link's.
    const struct {
        bool hasLink, author;
        std::int64_t lineType;
        TQContextColor text, line;
        std::size_t lines;
    } cases[] = {
        {true, false, 0, blue, blue, 1},
        {false, false, 0, own, own, 1},
        {true, false, kTQLineUnder | kTQLineAcross, blue, blue, 2},
        {true, true, 0, green, blue, 1},
    };
    for (const auto& c : cases) {
        auto glypher = makeRef<NotingGlypher>();
        TQGlyphRunAttributes a;
        a.fillType = 1;
        a.fillColor = {0.3, 0.3, 0.3};
        a.isHyperlink = true;
        a.lineType = std::int32_t(c.lineType);
        if (c.author) {
            a.characterInsertionDeletionType = 1;
            a.characterInsertionDeletionAuthorID = 9;
        }
        const Ref<TQCGStrike> strike = strikeOf(a, glypher);
        Owner owner;
        owner.hasAuthor = c.author;
        if (c.hasLink) owner.link = TQRGBColor{0, 0, 1};
        TQRecordingGraphicsContext context;
        strike->drawStrikeInContext(&context, {}, kTQRenderPrint, &owner);
        const std::string what = "link " + std::to_string(c.hasLink) + " author " + std::to_string(c.author);
        ASSERT_EQ(glypher->draws.size(), 1u) << what;
        const std::vector<TQGraphicsCall> fills = context.callsOfKind(TQGraphicsCallKind::setFillColor);
        ASSERT_FALSE(fills.empty());
        // Only the first fill colour and, below, the last stroke colour are compared. Colours set
        // in between do not make the test fail.
        EXPECT_EQ(fills.front().color, c.text) << what;
        EXPECT_EQ(linesOf(context).size(), c.lines) << what;
        const std::vector<TQGraphicsCall> strokes = context.callsOfKind(TQGraphicsCallKind::setStrokeColor);
        ASSERT_FALSE(strokes.empty()) << what;
        EXPECT_EQ(strokes.back().color, c.line) << what;
        double descent = 0;
        strike->fontMetricsWithDrawnDescent(&descent);
        // Fails only when the drawn descent is less than the font's; the small slack lets the two
        // be equal despite rounding.
        EXPECT_GT(descent, strike->fontMetrics().descent - 1e-9) << what;
    }
}

// The tint needs three things at once: the setting is on, the drawing is for the screen, and the
// drawing thread has no block in force. The test takes them away one at a time.
TEST(CGStrike, SubstituteFontTintOnScreenOnlyAndNotWhileBlocked) {
    auto glypher = makeRef<NotingGlypher>();
    TQGlyphRunAttributes a;
    a.fillType = 1;
    const Range range = MakeRange(0, 1);
    const auto strike = TQCGStrike::make(TQCGStrikeSpec{.glyphs = {glyphOf(10)},
                                                        .glypher = glypher,
                                                        .fontMetrics = kMetrics,
                                                        .glyphEffect = kTQGlyphEffectSubstituteFont,
                                                        .logicalRange = range,
                                                        .strikeParameters = TQStrikeParametersRef::fromAttributes(&a)});
    // Declared before both guards, so it outlives them. The restoring guard runs first and may
    // still post to the observer, which then counts into a variable that exists.
    int posted = 0;
    NotificationCenter::defaultCenter().addObserver(&posted, kTQAnticubeSettingsChanged, nullptr,
                                                    [&](const Notification&) { ++posted; });
    ScopeExit stop([&] { NotificationCenter::defaultCenter().removeObserver(&posted); });
    // The setting belongs to the whole program, so the value found here is put back at the end,
    // also when a check stops the test early.
    const bool was = TQCGStrike::antiCubeOn();
    ScopeExit restore([&] { TQCGStrike::setAntiCubeOn(was); });
    TQCGStrike::setAntiCubeOn(true);
    TQCGStrike::setAntiCubeOn(true);
    // Set twice in a row, yet at most one notice is posted: only a change of the value counts, and
    // there is none at all when it was on to begin with.
    EXPECT_EQ(posted, was ? 0 : 1);

    // Draws into a new context each time, so a tint from an earlier draw cannot be found again.
    // The tint is known by its colour, magenta at an alpha of 0.2.
    auto tints = [&](std::uint32_t options) {
        TQRecordingGraphicsContext context;
        strike->drawStrikeInContext(&context, {}, options, nullptr);
        for (const TQGraphicsCall& call : context.calls())
            if (call.kind == TQGraphicsCallKind::setFillColor && call.color == TQContextColor{1, 0, 1, 0.2})
                return true;
        return false;
    };
    EXPECT_TRUE(tints(kTQRenderPageView));
    EXPECT_FALSE(tints(kTQRenderPrint));
    TQCGStrike::blockAnticubeDrawing();
    TQCGStrike::blockAnticubeDrawing();
    TQCGStrike::unblockAnticubeDrawing();
    // Blocks are counted: after two blocks and one unblock, one is still in force. With a plain
    // flag the tint would be back already.
    EXPECT_FALSE(tints(kTQRenderPageView));
    // Blocks are the thread's own.
    bool otherThreadTints = false;
    // Runs while this thread still holds its block. The join comes before the result is read, so
    // the plain bool needs no lock and the two threads never draw at the same time.
    std::thread([&] {
        TQCGStrike::setAntiCubeOn(true);
        otherThreadTints = tints(kTQRenderPageView);
    }).join();
    EXPECT_TRUE(otherThreadTints);
    // Evens out the second block. Left in place, it would suppress the tint in tests that run on
    // this thread later.
    TQCGStrike::unblockAnticubeDrawing();
    EXPECT_TRUE(tints(kTQRenderPageView));
}

// One glyph, 12 wide, stands for 3 characters, so each gets 4. The checks run left to right and
// right to left against the same distances from the start of the text.
TEST(CGStrike, LigatureEdgesAndHits) {
    // Set up before anything else, so that it catches messages from the whole test; the last check
    // wants none.
    LogCapture log;
    const TQGlyphRunAttributes a;
    for (std::int16_t level : {0, 1}) {
        Ref<TQCGStrike> strike = strikeOf(a, makeRef<NotingGlypher>(), {glyphOf(12, 3)}, level);
        strike->translateTo(100, 50);
        const bool rtl = level == 1;
        // Turns a distance from the start of the text into an x. The run covers 100 to 112, so
        // right to left a distance of 4 is at 112 - 4 = 108, and left to right at 104.
        auto x = [&](double s) { return rtl ? 112 - s : 100 + s; };
        EXPECT_EQ(strike->getCharacterEdgePosition({0, true}), (Point{x(0), 50}));
        EXPECT_EQ(strike->getCharacterEdgePosition({1, true}).x, x(4));
        EXPECT_EQ(strike->getCharacterEdgePosition({2, true}).x, x(8));
        EXPECT_EQ(strike->getCharacterEdgePosition({3, false}).x, x(12));
        struct Case {
            double d;
            std::uint64_t offset;
            bool leading;
        };
        // Hits answer only the two ends of the ligature, split at its middle, 6: 5 gives the start
        // and 7 the end, although carets can stand at 4 and 8. A point before the run gives the
        // start as well.
        for (const Case& c : {Case{5, 0, true}, Case{7, 3, false}, Case{-1, 0, true}, Case{12, 3, false}}) {
            const TQCharacterEdge edge = strike->hitTestStrike({x(c.d), 50}, true);
            EXPECT_EQ(edge.fOffset, c.offset) << c.d << " rtl " << rtl;
            EXPECT_EQ(edge.fLeadingEdge, c.leading) << c.d << " rtl " << rtl;
        }
        // The middle character covers 4 to 8, and mirrored it covers 112 - 8 = 104 to 108, so the
        // rectangle is the same in both directions.
        EXPECT_EQ(strike->getSelectionRegion(MakeRange(1, 1), {}),
                  (std::vector<Rect>{rtl ? MakeRect(104, 50, 4, 8) : MakeRect(104, 50, 4, 8)}));
        // An empty range gives a caret 1 wide that stays inside the run: it starts at 100 left to
        // right, and at 112 - 1 = 111 right to left.
        EXPECT_EQ(strike->getSelectionRegion(MakeRange(0, 0), {.unifyHeight = true}),
                  (std::vector<Rect>{rtl ? MakeRect(111, 50, 1, 0) : MakeRect(100, 50, 1, 0)}));
        EXPECT_EQ(strike->strikeAtOffset(2), strike.get());
    }
    EXPECT_TRUE(log.messages().isEmpty());
}

// Clusters that begin in the strike before or go on in the next one. The strike has only its own
// glyphs, so the size and advance of the missing pieces come from the spec, and positions inside
// such a cluster are worked out from them.
TEST(CGStrike, ClustersSplitAcrossStrikes) {
    // The run starts with a mark of a cluster of 2 whose base (advance 6) is in the previous
    // strike, then a glyph of 4; it ends in a cluster the next strike continues (3 characters).
    TQStrikeGlyph mark = glyphOf(2, 1);
    mark.insideCluster = 1;
    const Range range = MakeRange(0, 2);
    const auto strike = TQCGStrike::make(TQCGStrikeSpec{.glyphs = {mark, glyphOf(4)},
                                                        .glypher = makeRef<NotingGlypher>(),
                                                        .fontMetrics = kMetrics,
                                                        .logicalRange = range,
                                                        .lastBaseAdvance = 6,
                                                        .lastClusterSize = 2,
                                                        .lastClusterPosition = 1,
                                                        .nextClusterSize = 3});
    // The mark's own 2 is not counted, as it stands inside a cluster; only the second glyph's 4
    // is.
    EXPECT_EQ(strike->advance().width, 4);
    // The cluster's second character reaches back into the previous strike: -6 + 3, then + 3.
    EXPECT_EQ(strike->getCharacterEdgePosition({1, true}).x, 0);
    // The last cluster counts 3 characters: a third of 4 each.
    EXPECT_NEAR(strike->getCharacterEdgePosition({2, true}).x, 4.0 / 3, 1e-12);
    const TQCharacterEdge hit = strike->hitTestStrike({3.5, 0}, false);
    // The last cluster starts at offset 1 and counts 3 characters, so its far edge is 1 + 3 = 4,
    // beyond the 2 characters of this run. The point 3.5 is past the middle of the cluster, which
    // picks that edge and not the near one.
    EXPECT_EQ(hit.fOffset, 4u);
    EXPECT_FALSE(hit.fLeadingEdge);
}

// ---- real fonts

Ref<TQFont> fontNamed(const char* name) { return TQFont::fontWithPostscriptName(QString::fromLatin1(name)); }

// Uses a real font to check where glyphs land: in a right-to-left run, and after a mark whose base
// belongs to the run before.
TEST(CGStrike, FontGlyphsOfRightToLeftRunsAndContinuedClusters) {
    const Ref<TQFont> font = fontNamed("DejaVuSans");
    ASSERT_TRUE(font);
    TQGlyphRunAttributes a;
    a.fillType = 1;
    const std::uint16_t h = font->getGlyphID('H');
    // The same letter three times, with the advances 5, 6 and 7, so each position tells which
    // glyph came before it.
    const Ref<TQCGStrike> rtl = strikeOf(a, font, {glyphOf(5, 1, h), glyphOf(6, 1, h), glyphOf(7, 1, h)}, 1);
    rtl->translateTo(100, 0);
    TQRecordingGraphicsContext context;
    rtl->drawStrikeInContext(&context, {}, kTQRenderPrint, nullptr);
    const std::vector<TQGraphicsCall> runs = context.callsOfKind(TQGraphicsCallKind::showGlyphs);
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].glyphs.size(), 3u);
    // Visual order: the last glyph leftmost.
    EXPECT_EQ(runs[0].glyphs[0].x, 100);
    // The last glyph takes 7 and the middle one 6, so the first glyph of the text is drawn at 100
    // + 7 + 6 = 113.
    EXPECT_EQ(runs[0].glyphs[2].x, 113);

    // A leading mark 2 past the previous run's base of advance 8, then a base.
    TQStrikeGlyph mark = glyphOf(2, 1, font->getGlyphID(0x0301));
    mark.insideCluster = 1;
    const Range range = MakeRange(0, 2);
    const auto continued =
        TQCGStrike::make(TQCGStrikeSpec{.glyphs = {mark, glyphOf(7, 1, h)},
                                        .glypher = font,
                                        .fontMetrics = kMetrics,
                                        .fontSize = 10,
                                        .logicalRange = range,
                                        .lastBaseAdvance = 8,
                                        .lastClusterSize = 2,
                                        .lastClusterPosition = 1,
                                        .strikeParameters = TQStrikeParametersRef::fromAttributes(&a)});
    continued->translateTo(100, 0);
    context.clear();
    continued->drawStrikeInContext(&context, {}, kTQRenderPrint, nullptr);
    const std::vector<TQGraphicsCall> marks = context.callsOfKind(TQGraphicsCallKind::showGlyphs);
    ASSERT_EQ(marks.size(), 1u);
    ASSERT_EQ(marks[0].glyphs.size(), 2u);
    // The base in the run before starts at 100 - 8 = 92, and the mark lies 2 past that, at 94. The
    // next glyph is still drawn at 100, because a mark does not move the pen.
    EXPECT_EQ(marks[0].glyphs[0].x, 94);
    EXPECT_EQ(marks[0].glyphs[1].x, 100);
}

// One strike per run of a text in a font, the glyphs unshaped (one per character).
Ref<TQCGStrike> textStrike(const Ref<TQFont>& fontRef, const QString& text, double size, const TQGlyphRunAttributes& a,
                           std::int16_t level = 0, std::uint8_t effect = 0) {
    const TQFont& font = *fontRef;
    std::vector<TQStrikeGlyph> glyphs;
    for (QChar c : text) {
        const std::uint16_t id = font.getGlyphID(c.unicode());
        // The font gives widths for size 1, so they are multiplied by the point size. The metrics
        // below are scaled to match, on a copy, since the font serves several runs.
        glyphs.push_back(glyphOf(font.getGlyphWidth(id) * size, 1, id));
    }
    TQFontMetrics metrics = font.metrics();
    ScaleMetrics(&metrics, size);
    const Range range = MakeRange(0, std::uint64_t(text.size()));
    // No characters are handed over, only glyphs. The words looked for in the PDF at the end can
    // therefore come only from the glyphs and the font.
    return TQCGStrike::make(TQCGStrikeSpec{.glyphs = std::move(glyphs),
                                           .glypher = fontRef,
                                           .fontMetrics = metrics,
                                           .fontSize = size,
                                           .dirLevel = level,
                                           .glyphEffect = effect,
                                           .logicalRange = range,
                                           .strikeParameters = TQStrikeParametersRef::fromAttributes(&a)});
}

// The laid-out rows with the size of the area they are drawn in, so that images and PDF pages are
// made to the same measure.
struct Sample {
    Ref<TQVerticalStrikeCluster> cluster;
    double width = 0;
    double height = 0;
};

// Lines of runs: background, marker, underlines, strike-through, overline, deletion, dashes
// 2-9, and an Arabic run in a substitute font.
Sample sampleLines(const Ref<TQFont>& latin, const Ref<TQFont>& arabic) {
    std::vector<Ref<TQStrike>> lines;
    // Places the runs side by side with a gap of 6 and their baselines 6 above the bottom of the
    // line, which leaves room for descents and underlines. The offsets run on from one run to the
    // next, and their sum becomes the length of the line's range.
    auto lineOf = [&](std::vector<Ref<TQStrike>> runs) {
        double x = 0;
        std::uint64_t offset = 0;
        for (const Ref<TQStrike>& r : runs) {
            r->translateTo(x, 6);
            x += r->advance().width + 6;
            offset += r->setLogicalOffset(offset);
        }
        auto line = makeRef<TQContainerStrike>(std::move(runs), MakeRange(0, offset));
        line->translateTo(0, 0);
        // Line strikes are layout's: a container of a fixed height stands in.
        return line;
    };
    // Starts from a plain fill and lets the caller change the rest, so each run below names only
    // what sets it apart.
    auto attributes = [](auto&& set) {
        TQGlyphRunAttributes a;
        a.fillType = 1;
        set(a);
        return a;
    };
    const double size = 16;
    std::vector<Ref<TQStrike>> first{
        textStrike(latin, QStringLiteral("Kavrit"), size, attributes([](TQGlyphRunAttributes& a) {
                       a.backgroundType = 1;
                       a.backgroundColor = {0.6, 0.8, 1};
                   })),
        textStrike(latin, QStringLiteral("marker"), size,
                   attributes([](TQGlyphRunAttributes& a) { a.markerType = 1; })),
        textStrike(latin, QStringLiteral("under"), size,
                   attributes([](TQGlyphRunAttributes& a) { a.lineType = kTQLineUnder; })),
        textStrike(latin, QStringLiteral("double"), size,
                   attributes([](TQGlyphRunAttributes& a) { a.lineType = kTQLineUnder | kTQLineDouble; })),
    };
    std::vector<Ref<TQStrike>> second{
        textStrike(latin, QStringLiteral("across"), size,
                   attributes([](TQGlyphRunAttributes& a) { a.lineType = kTQLineAcross; })),
        textStrike(latin, QStringLiteral("above"), size,
                   attributes([](TQGlyphRunAttributes& a) { a.lineType = kTQLineAbove; })),
        textStrike(latin, QStringLiteral("deleted"), size, attributes([](TQGlyphRunAttributes& a) {
                       a.characterInsertionDeletionType = 2;
                       // The author that Owner knows; with any other number the delegate would
                       // give no colour for this run.
                       a.characterInsertionDeletionAuthorID = 9;
                   })),
        textStrike(arabic, QStringLiteral("\u0643\u0627\u0641"), size, attributes([](TQGlyphRunAttributes&) {}), 1,
                   kTQGlyphEffectSubstituteFont),
    };
    std::vector<Ref<TQStrike>> dashes;
    // One run for each dashed stroke type, labelled d2 to d9. The last label is looked for in the
    // PDF text, so a row cut short would be noticed.
    for (int type = 2; type <= 9; ++type)
        dashes.push_back(
            textStrike(latin, QStringLiteral("d%1").arg(type), size, attributes([type](TQGlyphRunAttributes& a) {
                           a.lineType = kTQLineUnder;
                           a.lineStrokeType = type;
                           a.lineStrokeWeight = 2;
                           a.lineStrokeColor = {0.8, 0, 0};
                       })));
    Sample sample;
    std::vector<Ref<TQStrike>> rows{lineOf(std::move(first)), lineOf(std::move(second)), lineOf(std::move(dashes))};
    // Each line 24 points high, stacked by hand from the top.
    double y = 2 * 24;
    // The rows land at 48, 24 and 0. As y points up, the first row is on top, and the three fill
    // the height of 72.
    for (const Ref<TQStrike>& row : rows) {
        row->translateTo(4, y);
        y -= 24;
    }
    sample.height = 3 * 24;
    sample.width = 420;
    sample.cluster = makeRef<TQVerticalStrikeCluster>(std::move(rows), MakeRange(0, 0));
    return sample;
}

// The backgrounds of all the rows are drawn before any text, so the background of one run cannot
// cover the glyphs of its neighbour. The rectangle spans the whole sample, which keeps every run
// inside the area to draw.
void drawSample(const Sample& sample, TQGraphicsContext* context, std::uint32_t options,
                TQRenderingDelegate* delegate) {
    const Rect all = MakeRect(0, 0, sample.width, sample.height);
    sample.cluster->drawStrikeBackgroundInContext(context, all, options, delegate);
    sample.cluster->drawStrikeInContext(context, all, options, delegate);
}

// Draws the sample for the screen, for print and as a PDF. The images are judged by counting
// pixels of known colours, the PDF by the words a separate program reads from it.
TEST(CGStrike, RunsDrawToPixelsAndPDF) {
    const Ref<TQFont> latin = fontNamed("DejaVuSans");
    const Ref<TQFont> arabic = fontNamed("Amiri-Regular");
    ASSERT_TRUE(latin);
    ASSERT_TRUE(arabic);
    const bool was = TQCGStrike::antiCubeOn();
    ScopeExit restore([&] { TQCGStrike::setAntiCubeOn(was); });
    // Switched on here because the tint is one of the colours counted; the guard above puts back
    // what was set before.
    TQCGStrike::setAntiCubeOn(true);
    const Sample sample = sampleLines(latin, arabic);
    Owner owner;
    owner.hasAuthor = true;

    auto image = TQGraphicsContext::makeImage(int(sample.width), int(sample.height));
    ASSERT_TRUE(image);
    // White has to be there first, because the tint is translucent: magenta at 0.2 over white
    // comes out as 1, 0.8, 1, which is 255, 204, 255. The tint check below looks for exactly that
    // mixture.
    image->setFillColor({1, 1, 1, 1});
    image->fillRect(MakeRect(0, 0, sample.width, sample.height));
    drawSample(sample, image.get(), kTQRenderPageView, &owner);
    const TestOutputFolder output;
    ASSERT_TRUE(image->writePNG(output.filePath(QStringLiteral("glyph-run-strikes.png"))));

    // Count the pixels of a colour (ignoring antialiasing) in the image.
    auto pixelsOf = [&](auto&& match) {
        int n = 0;
        for (int y = 0; y < image->pixelHeight(); ++y)
            for (int x = 0; x < image->pixelWidth(); ++x) {
                // Red is in bits 16 to 23, green in bits 8 to 15 and blue in the lowest eight.
                const std::uint32_t p = image->pixelAt(x, y);
                if (match(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF))) ++n;
            }
        return n;
    };
    // The background 0.6, 0.8, 1 times 255 is 153, 204, 255.
    EXPECT_GT(pixelsOf([](int r, int g, int b) { return r == 153 && g == 204 && b == 255; }), 100) << "background";
    // A tolerance of 2 allows for rounding: 0.5 x 255 is 127.5, which no pixel can hold, so 127
    // and 128 both have to pass.
    auto near = [](int v, double unit) { return std::abs(v - unit * 255) <= 2; };
    auto tint = [&](int r, int g, int b) { return near(r, 1) && near(g, 0.8) && near(b, 1); };
    EXPECT_GT(pixelsOf(tint), 50) << "substitute tint";
    // Taken from the marker table, so the test follows a change of the colour there.
    const TQRGBColor marker = TQMarkerType::rgbColorWithMarkerTypeValue(1);
    EXPECT_GT(pixelsOf([&](int r, int g, int b) {
                  return near(r, marker.Red) && near(g, marker.Green) && near(b, marker.Blue);
              }),
              100)
        << "marker";
    EXPECT_GT(pixelsOf([&](int r, int g, int b) { return near(r, 0) && near(g, 0.5) && near(b, 0); }), 20)
        << "deletion in the author's colour";
    EXPECT_GT(pixelsOf([&](int r, int g, int b) { return near(r, 0.8) && near(g, 0) && near(b, 0); }), 50)
        << "dashed lines";
    // Off screen no tint: the strongest magenta is gone.
    auto printed = TQGraphicsContext::makeImage(int(sample.width), int(sample.height));
    printed->setFillColor({1, 1, 1, 1});
    printed->fillRect(MakeRect(0, 0, sample.width, sample.height));
    drawSample(sample, printed.get(), kTQRenderPrint, &owner);
    // pixelsOf reads through the image variable, so after the swap it counts in the printed
    // picture.
    image.swap(printed);
    EXPECT_EQ(pixelsOf(tint), 0);

    // Declared outside the inner scope, because the PDF context writes into it through the
    // pointer. The context is finished and gone before the bytes are passed on.
    std::vector<std::uint8_t> pdf;
    {
        auto context = TQGraphicsContext::makePDF(&pdf, sample.width, sample.height);
        ASSERT_TRUE(context);
        drawSample(sample, context.get(), kTQRenderPrint, &owner);
        ASSERT_TRUE(context->finish());
    }
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The pixel checks have run by now; a machine without the program skips only the reading of
    // the PDF text.
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    QProcess process;
    // The two dashes make the program read the PDF from its input and write the text to its
    // output, so no file is needed.
    process.start(pdftotext, {QStringLiteral("-"), QStringLiteral("-")});
    ASSERT_TRUE(process.waitForStarted());
    process.write(reinterpret_cast<const char*>(pdf.data()), qint64(pdf.size()));
    // Closing the channel marks the end of the PDF. Without it the program would go on waiting for
    // input, and the wait below would run into its time limit.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished());
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const char* word : {"Kavrit", "marker", "under", "double", "across", "above", "deleted", "d9"})
        EXPECT_TRUE(text.contains(QLatin1String(word))) << word << " in " << text.toStdString();
}

}  // namespace
}  // namespace kavrit
