// Inline renderings: the strike-container behaviour of autotitle, citation and hyperlink chunks,
// the frames each kind draws, zones, PDF destinations and links, bookmarks and index marks.

#include "layout/TQInlineMarkRenderings.h"
#include "layout/TQInlineTextSegmentGlypher.h"
#include "layout/TQLineStrike.h"
#include "layout/TQSimpleGlyphers.h"

#include "strikes/TQRenderOptions.h"
#include "strikes/TQViewFeatureZone.h"

#include "shaping/TQGlyphGenerationServices.h"
#include "shaping/tests/GlyphTestSupport.h"

#include "model/content/TQBookmark.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQIndexMark.h"
#include "model/content/TQLiveLocator.h"
#include "model/content/TQReference.h"
#include "model/content/TQStoryPoint.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQTextLocation.h"

#include "base/Log.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using Call = TQGraphicsCallKind;

// Glyphs of 10 points each, ascent 8 and descent 2, offsets from start in the element's text.
TQGlyphArray* segmentGlyphs(const std::u32string& text, std::uint64_t start = 0) {
    // Static because the glyph records point to it without owning it; it must outlive every
    // segment made from these glyphs.
    static const Ref<const TQGlypher> font = makeRef<glyphtest::TestGlypher>();
    TQGlyphRunAttributes run = glyphtest::defaultRun();
    // Ascent 8 and descent 2 give the line height of 10 that the destination tests add to y.
    run.fontMetrics = {8, 2, 0, -1, 1, 4};
    TQGlyphArrayRef glyphs = glyphtest::glyphsOf(text, font.get(), run);
    for (std::uint64_t i = 0; i < glyphs->fCount; ++i) {
        glyphs->fGlyphs[i].fGlyphX.fFloat = 10;
        // Shifts the offsets so that the array looks like a later chunk of a longer element; the
        // caller passes the same start to the container.
        glyphs->fGlyphs[i].fGlyphOffset += start;
    }
    // Ownership passes to the caller, and in these tests straight on to the container being
    // constructed.
    return glyphs.release();
}

class Delegate final : public TQRenderingDelegate {
public:
    explicit Delegate(std::uint32_t options = 0) : options(options) {}
    std::uint32_t documentViewOptions() const override { return options; }
    void addViewFeatureZonesForObject(TQViewFeatureZoneList& zones, const Object* object, Point at) override {
        // A 1 x 1 zone of type 7 marks both the place where the delegate was asked and its turn
        // among the container's own zones.
        zones.push_back(makeRef<TQViewFeatureZone>(7, MakeRect(at.x, at.y, 1, 1)));
        zoneObject = object;
    }
    void drawBackgroundForObject(const Object* object, TQGraphicsContext*, std::uint32_t) override {
        // Keeps the address only, so tests can check which object was announced to the delegate.
        overlays.push_back(object);
    }
    std::uint32_t options;
    const Object* zoneObject = nullptr;
    std::vector<const Object*> overlays;
};

TQGlyphRunDrawing drawingAt(TQGraphicsContext* context, std::uint32_t options, TQRenderingDelegate* delegate,
                            Point at = {0, 0}) {
    return {.at = at, .context = context, .scale = 12, .renderOptions = options, .renderingDelegate = delegate};
}

// The fill colours set before each filled rectangle.
std::vector<TQContextColor> fillsBeforeRects(const TQRecordingGraphicsContext& c) {
    // Follows the context's fill colour through the call list, so two rectangles filled after one
    // colour change yield that colour twice. Stroked rectangles are not counted.
    std::vector<TQContextColor> fills;
    TQContextColor current{};
    for (const TQGraphicsCall& call : c.calls()) {
        if (call.kind == Call::setFillColor) current = call.color;
        if (call.kind == Call::fillRect || call.kind == Call::fillRects) fills.push_back(current);
    }
    return fills;
}

// A colour drawn at its alpha over white, on a 0-255 scale.
std::array<double, 3> overWhite(const TQContextColor& c) {
    // Mixes a component with white by its alpha: 0.6 at alpha 0.5 shows as 0.6 x 0.5 + 0.5 = 0.8,
    // so 204.
    auto one = [&](double v) { return 255 * (v * c.alpha + (1 - c.alpha)); };
    return {one(c.red), one(c.green), one(c.blue)};
}

void expectShowsAs(const TQContextColor& fill, TQRGBColor expected) {
    const std::array<double, 3> shown = overWhite(fill);
    // A difference of one step on the 0-255 scale is allowed for rounding in the mixed colours.
    EXPECT_NEAR(shown[0], expected.Red * 255, 1);
    EXPECT_NEAR(shown[1], expected.Green * 255, 1);
    EXPECT_NEAR(shown[2], expected.Blue * 255, 1);
}

// ---- strike-container behaviour

TEST(InlineStrikeContainer, CaretsAtAChunksEnd) {
    // A chunk of "cd" at offset 2 of its element.
    const TQCitationStrikeContainer citation(segmentGlyphs(U"cd", 2), 2, 0, false, nullptr);
    const TQHyperlinkStrikeContainer link(segmentGlyphs(U"cd", 2), 2, 0, nullptr);
    for (const TQInlineTextSegmentStrikeContainer* c :
         {static_cast<const TQInlineTextSegmentStrikeContainer*>(&citation),
          static_cast<const TQInlineTextSegmentStrikeContainer*>(&link)}) {
        // The range counts from the element's start, so two glyphs at offset 2 cover offsets 2 and
        // 3.
        EXPECT_EQ(c->logicalRange(), (Range{2, 2}));
        // Offset 4 is where the next chunk begins, and the caret is left to that one; otherwise a
        // caret at the seam would be drawn twice.
        EXPECT_TRUE(c->getSelectionRectsForRange({4, 0}, {false, false}).empty());
        EXPECT_FALSE(c->getSelectionRectsForRange({3, 0}, {false, false}).empty());
        EXPECT_TRUE(c->getSelectionRectsForRange({5, 2}, {true, false}).empty());
        // A selection reaching beyond the chunk on both sides is cut down to it and gives one
        // rectangle.
        EXPECT_EQ(c->getSelectionRectsForRange({0, 9}, {true, false}).size(), 1u);
        // x = 15 is the middle of the second glyph, which already counts as its far half: 2 + 2 =
        // 4. A hit can thus answer the end offset, although strikeAtOffset finds nothing there.
        EXPECT_EQ(c->hitTestContainerPoint(Point{15, 5}).fOffset, 4u);
        EXPECT_NE(c->strikeAtOffset(3), nullptr);
        EXPECT_EQ(c->strikeAtOffset(4), nullptr);
    }
    // An autotitle "1. Abc" with title (3, 3): the caret after the title is in the chunk.
    const TQAutotitleStrikeContainer autotitle(segmentGlyphs(U"1. Abc"), 0, 0, {.titleRange = {3, 3}});
    // One longer than the range passed in: the extra position is the caret place after the title.
    EXPECT_EQ(autotitle.titleRange(), (Range{3, 4}));
    EXPECT_EQ(autotitle.logicalRange(), (Range{0, 3}));
    const std::vector<Rect> caret = autotitle.getSelectionRectsForRange({3, 0}, {false, false});
    ASSERT_EQ(caret.size(), 1u);
    // The number "1. " takes 30 points and the title another 30.
    EXPECT_DOUBLE_EQ(caret.front().origin.x, 60);  // after "Abc"

    // A non-plain location has no caret point; a plain one stands at the line's bottom, the
    // segment interface answers it in glyph space.
    const TQStrikeContainer& container = citation;
    TQCaretPoint point;
    EXPECT_FALSE(container.pointForTextLocation(&point, TQTextLocationMakeAutotitle(0, 1)));
    ASSERT_TRUE(container.pointForTextLocation(&point, TQTextLocationMakePlain(3)));
    // Location 3 is one glyph into a chunk that starts at 2, so x is 10.
    EXPECT_EQ(point.point.x, 10);
    const double baseline = citation.strike().baseline();
    EXPECT_DOUBLE_EQ(point.descent, baseline);
    TQCaretPoint glyphSpace;
    ASSERT_TRUE(static_cast<const TQInlineTextSegment&>(citation).pointForTextLocation(&glyphSpace,
                                                                                       TQTextLocationMakePlain(3)));
    EXPECT_DOUBLE_EQ(glyphSpace.point.y, point.point.y - baseline);
}

TEST(InlineStrikeContainer, AutotitleOffsetsAreThoseOfItsTitle) {
    // "1. Abcde": title (3, 5), six positions.
    const TQAutotitleStrikeContainer autotitle(segmentGlyphs(U"1. Abcde"), 0, 0, {.titleRange = {3, 5}});
    EXPECT_EQ(autotitle.logicalRange(), (Range{0, 5}));
    struct Case {
        double x;
        std::uint64_t offset;
        bool leading;
    };
    // The title starts at x = 30, and hits on the number before it answer 0. x = 42 is in the left
    // half of the second title glyph: offset 1, leading. x = 48 is in its right half: offset 2,
    // trailing. At the title's end and far beyond it the answer is 5 with the leading edge.
    for (const Case c : {Case{1, 0, true}, Case{29, 0, true}, Case{42, 1, true}, Case{48, 2, false}, Case{79, 5, true},
                         Case{500, 5, true}}) {
        const TQCharacterEdge e = autotitle.hitTestContainerPoint({c.x, 1}, false);
        EXPECT_EQ(e.fOffset, c.offset) << c.x;
        EXPECT_EQ(e.fLeadingEdge, c.leading) << c.x;
    }
    // Both start at 9 so that a correction left unwritten would show.
    std::int64_t offsetCorrection = 9, lengthCorrection = 9;
    EXPECT_EQ(autotitle.lineStrikeAtOffset(2, offsetCorrection, lengthCorrection), &autotitle.strike());
    // Adding 3 turns a title offset into one of the line, where the number comes first: title
    // offset 2 is line offset 5. The length shrinks by the same 3.
    EXPECT_EQ(offsetCorrection, 3);
    EXPECT_EQ(lengthCorrection, -3);
    // Title offset 1 is line offset 4, so the selection starts after four glyphs of 10 points.
    EXPECT_EQ(autotitle.getSelectionRectsForRange({1, 2}, {true, false}).front().origin.x, 40);

    // A later chunk that starts after the title: logical offset N, length 0.
    const TQAutotitleStrikeContainer later(segmentGlyphs(U"xy", 9), 9, 0, {.titleRange = {3, 5}});
    // The title ends at 3 + 5 = 8, before this chunk's start at 9. Its offset in title terms is 9
    // - 3 = 6, and nothing of the title is left in it.
    EXPECT_EQ(later.logicalRange(), (Range{6, 0}));

    // No title: nothing to edit, every hit 0 with the leading edge.
    const TQAutotitleStrikeContainer untitled(segmentGlyphs(U"1."), 0, 0, {});
    EXPECT_EQ(untitled.logicalRange(), (Range{0, 0}));
    EXPECT_EQ(untitled.strikeAtOffset(0), nullptr);
    // Even a caret at 0 gets no rectangle, because there is no title for it to stand in.
    EXPECT_TRUE(untitled.getSelectionRectsForRange({0, 0}, {true, false}).empty());
    EXPECT_TRUE(untitled.getSelectionRectsForRange({0, 2}, {true, false}).empty());
    const TQCharacterEdge hit = untitled.hitTestContainerPoint({15, 1}, false);
    EXPECT_EQ(hit.fOffset, 0u);
    EXPECT_TRUE(hit.fLeadingEdge);
}

// ---- autotitles

class Identity final : public Object, public TQAutotitleRenderingIdentity {
public:
    // Derives from Object as well as from the interface, since renderingInfo is held as a plain
    // object reference. The id given here turns up as a PDF destination name below.
    explicit Identity(QString id) : id_(std::move(id)) {}
    const QString& uniqueIdentification() const override { return id_; }

private:
    QString id_;
};

TEST(AutotitleRendering, FramesTintsAndMarkers) {
    const Ref<const Object> info = makeRef<Identity>(QStringLiteral("u"));
    struct Case {
        const char* name;
        std::uint32_t options;
        std::uint32_t viewOptions;
        bool withInfo;
        const TQMarkerType* marker;
        bool redFrame;
        std::vector<double> fillAlphas;
    };
    const TQMarkerType* marker = TQMarkerType::markerTypeWithValue(2);
    // The red frame needs the screen and missing rendering info. The 0.06 tint needs the screen
    // and the view option. A marker is filled opaque on screen and in print, and takes the place
    // of the tint instead of adding to it.
    const std::vector<Case> cases = {
        {"screen, no info", kTQRenderPageView, 0, false, nullptr, true, {}},
        {"screen, frame option", kTQRenderPageView, kTQViewAutotitleFrame, true, nullptr, false, {0.06}},
        {"marker without option", kTQRenderPageView, 0, true, marker, false, {1.0}},
        {"marker with option", kTQRenderPageView, kTQViewAutotitleFrame, true, marker, false, {1.0}},
        {"print, no info", kTQRenderPrint, kTQViewAutotitleFrame, false, nullptr, false, {}},
        {"print, marker", kTQRenderPrint, 0, true, marker, false, {1.0}},
    };
    for (const Case& c : cases) {
        const TQAutotitleStrikeContainer autotitle(
            segmentGlyphs(U"1. Ab"), 0, 0,
            {.titleRange = {3, 2}, .renderingInfo = c.withInfo ? ObjectRef(info) : ObjectRef(), .marker = c.marker});
        TQRecordingGraphicsContext context;
        Delegate delegate(c.viewOptions);
        autotitle.drawGlyphs(nullptr, 0, drawingAt(&context, c.options, &delegate, {5, 7}));
        EXPECT_EQ(context.callsOfKind(Call::strokeRect).size(), c.redFrame ? 1u : 0u) << c.name;
        std::vector<double> alphas;
        for (const TQContextColor& fill : fillsBeforeRects(context)) alphas.push_back(fill.alpha);
        // Comparing whole vectors checks the number and the order of the fills as well as their
        // alphas.
        EXPECT_EQ(alphas, c.fillAlphas) << c.name;
        // Drawn translated to the line's frame; the line itself stays at (0, 0).
        EXPECT_EQ(context.callsOfKind(Call::translateCTM).front().values,
                  (std::vector<double>{5, 7 - autotitle.strike().baseline()}))
            << c.name;
        // The offset goes into the context, so the same container can be drawn elsewhere without
        // its line having moved. References behave differently, as their test shows.
        EXPECT_EQ(autotitle.strike().origin(), (Point{0, 0})) << c.name;
        if (c.marker) {
            const TQRGBColor m = TQMarkerType::rgbColorWithMarkerTypeValue(2);
            EXPECT_EQ(fillsBeforeRects(context).front(), (TQContextColor{m.Red, m.Green, m.Blue, 1.0})) << c.name;
        }
    }
}

TEST(AutotitleRendering, DestinationsOfTheFirstAndLaterChunks) {
    const Ref<const Object> info = makeRef<Identity>(QStringLiteral("heading-7"));
    const TQAutotitleStrikeContainer first(
        segmentGlyphs(U"1. Ab"), 0, 0,
        {.titleRange = {3, 2}, .xRefTargetID = QStringLiteral("t1"), .renderingInfo = info});
    const TQAutotitleStrikeContainer later(segmentGlyphs(U"cd", 5), 5, 0,
                                           {.titleRange = {3, 2}, .renderingInfo = info});
    const TQAutotitleStrikeContainer untitled(segmentGlyphs(U"1."), 0, 0, {.xRefTargetID = QStringLiteral("t2")});
    // Collects the destination names in the order of the calls and checks that they share one
    // point.
    auto names = [](const TQGlypher& g) {
        TQRecordingGraphicsContext context;
        g.setupPDFAnchorsAndLinksWithContext(&context, 12, {20, 30});
        QStringList out;
        for (const TQGraphicsCall& call : context.callsOfKind(Call::addDestination)) {
            out << call.text;
            EXPECT_EQ(call.points.front(), (Point{20, 30 + 10}));  // the line's height above
        }
        return out;
    };
    // A chunk may set two destinations at the same point: the cross-reference target first, then
    // the rendering info's identification.
    EXPECT_EQ(names(first), (QStringList{"t1", "heading-7"}));
    EXPECT_TRUE(later.xRefTargetID().isNull());
    // A continuation without a target of its own still sets the identification, so that name is
    // set again for the later chunk.
    EXPECT_EQ(names(later), (QStringList{"heading-7"}));
    EXPECT_EQ(names(untitled), (QStringList{"t2"}));
    EXPECT_EQ(first.xRefItemType(), 4);
}

TEST(AutotitleRendering, KimboaInfoAndTheEditorsOverlays) {
    const Ref<const TQXRefKimboaInfo> info = makeRef<TQXRefKimboaInfo>();
    const TQAutotitleStrikeContainer autotitle(segmentGlyphs(U"1. Ab"), 0, 0,
                                               {.titleRange = {3, 2}, .kimboaInfo = info});
    EXPECT_EQ(autotitle.kimboaInfo(), info);
    // The result tells whether the info changed, so setting the held one again answers false.
    EXPECT_FALSE(autotitle.setKimboaInfo(info));
    EXPECT_TRUE(autotitle.setKimboaInfo(nullptr));
    EXPECT_TRUE(autotitle.setKimboaInfo(nullptr));  // a held null equals nothing

    TQRecordingGraphicsContext context;
    Delegate delegate;
    autotitle.drawGlyphs(nullptr, 0, drawingAt(&context, kTQRenderPageView, &delegate));
    // The delegate is handed the container itself, not the rendering info or the line.
    EXPECT_EQ(delegate.overlays, (std::vector<const Object*>{&autotitle}));
    TQViewFeatureZoneList zones;
    autotitle.addViewFeatureZones(zones, {10, 20}, 12, &delegate);
    ASSERT_EQ(zones.size(), 1u);
    // Zones are placed from the line's bottom, so the baseline is taken off y, as it is when
    // drawing.
    EXPECT_EQ(zones.front()->rect().origin, (Point{10, 20 - autotitle.strike().baseline()}));
    EXPECT_EQ(delegate.zoneObject, &autotitle);
}

// ---- citations, hyperlinks, references

Ref<const TQExternalCitation> citationOf(bool final, bool verified) {
    // The name final is allowed for a parameter because C++ gives it a special meaning only in
    // class and virtual function declarations.
    TQExternalCitation::Flags flags;
    flags.renderAsFinal = final;
    const QString record = QStringLiteral("<xml><records><record><rec-number>4</rec-number></record></records></xml>");
    // An empty record is what makes the citation unverified.
    return makeRef<TQExternalCitation>(makeRef<AttributedString>(QStringLiteral("{A #4}")), nullptr,
                                       verified ? record : QString(), flags, 0);
}

TEST(CitationRendering, FramesShowTheirColoursOverWhite) {
    const TQHyperlinkStrikeContainer link(segmentGlyphs(U"ab"), 0, 0, nullptr);
    struct Case {
        const char* name;
        const TQGlypher* glypher;
        std::uint32_t viewOption;
        TQRGBColor shows;
    };
    const TQCitationStrikeContainer final(segmentGlyphs(U"ab"), 0, 0, true, citationOf(true, true));
    const TQCitationStrikeContainer temporary(segmentGlyphs(U"ab"), 0, 0, true, citationOf(false, true));
    for (const Case& c : {Case{"final", &final, kTQViewCitationFrames, kTQFinalCitationFrameColor},
                          Case{"temporary", &temporary, kTQViewCitationFrames, kTQTemporaryCitationFrameColor},
                          Case{"hyperlink", &link, kTQViewHyperlinkFrame, kTQHyperlinkFrameColor}}) {
        for (const std::uint32_t options : {kTQRenderPageView, kTQRenderPrint}) {
            for (const std::uint32_t view : {c.viewOption, 0u}) {
                TQRecordingGraphicsContext context;
                Delegate delegate(view);
                c.glypher->drawGlyphs(nullptr, 0, drawingAt(&context, options, &delegate));
                const std::vector<TQContextColor> fills = fillsBeforeRects(context);
                // Of the four combinations just one draws a frame: page view together with the
                // kind's own view option.
                const bool framed = options == kTQRenderPageView && view != 0;
                ASSERT_EQ(fills.size(), framed ? 1u : 0u) << c.name;
                if (framed) {
                    EXPECT_EQ(fills.front().alpha, 0.5) << c.name;
                    // The expected colour is what the reader sees, so the fill has to be stronger
                    // than it: to show 0.8 at alpha 0.5 over white, the component must be 0.6.
                    // Half of white always remains, so no component below 0.5 could be reached.
                    expectShowsAs(fills.front(), c.shows);
                }
                EXPECT_TRUE(context.callsOfKind(Call::setLineDash).empty()) << c.name;
            }
        }
    }
}

TEST(CitationRendering, AnUnverifiedCitationGetsTwoDashedRedLines) {
    const TQCitationStrikeContainer citation(segmentGlyphs(U"ab"), 0, 0, true, citationOf(true, false));
    TQRecordingGraphicsContext context;
    Delegate delegate(kTQViewCitationFrames);
    citation.drawGlyphs(nullptr, 0, drawingAt(&context, kTQRenderPageView, &delegate));
    const std::vector<TQGraphicsCall> dashes = context.callsOfKind(Call::setLineDash);
    // The dash pattern is set once and serves both lines.
    ASSERT_EQ(dashes.size(), 1u);
    EXPECT_EQ(dashes.front().values, (std::vector<double>{4, 4}));
    EXPECT_EQ(context.callsOfKind(Call::setLineWidth).front().value, 2);
    const TQContextColor red = context.callsOfKind(Call::setStrokeColor).front().color;
    EXPECT_EQ(red, (TQContextColor{187 / 255.0, 48 / 255.0, 48 / 255.0, 0.5}));
    const Size size = citation.strike().bounds().size;
    std::vector<Point> ends;
    for (const TQGraphicsCall& c : context.calls())
        if (c.kind == Call::moveTo || c.kind == Call::lineTo) ends.push_back(c.points.front());
    // Two separate lines, one along the bottom and one along the top of the bounds, with no sides
    // between them.
    EXPECT_EQ(ends, (std::vector<Point>{{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}}));

    // Without the view option: neither frame nor lines.
    TQRecordingGraphicsContext off;
    // A default delegate has no view options set, which switches the red lines off together with
    // the frame, though the citation is still unverified.
    Delegate none;
    citation.drawGlyphs(nullptr, 0, drawingAt(&off, kTQRenderPageView, &none));
    EXPECT_TRUE(off.callsOfKind(Call::setLineDash).empty());
    EXPECT_TRUE(fillsBeforeRects(off).empty());
}

TEST(HyperlinkRendering, CursorTooltipAndLinkShareOneRectangle) {
    const Ref<const TQHyperlink> h = TQHyperlink::hyperlinkWithDisplayText(
        AttributedString(QStringLiteral("Example")), QStringLiteral("https://example.org/a%20b?q=1"));
    const TQHyperlinkStrikeContainer link(segmentGlyphs(U"Exa", 0), 0, 0, h);
    const double b = link.strike().baseline();
    // The rectangle shared by the cursor, the tooltip and the link: three glyphs of 10 points
    // wide, the full line height, starting one baseline below the given point.
    const Rect q = MakeRect(40, 50 - b, 30, link.strike().bounds().size.height);
    TQViewFeatureZoneList zones;
    Delegate delegate;
    link.addViewFeatureZones(zones, {40, 50}, 12, &delegate);
    // The order is fixed: cursor, whatever the delegate adds, then tooltip.
    ASSERT_EQ(zones.size(), 3u);
    const auto* cursor = dynamic_cast<const TQCursorRect*>(zones[0].get());
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->cursorType(), kTQCursorPointingHand);
    EXPECT_EQ(cursor->rect(), q);
    EXPECT_EQ(zones[1]->featureType(), 7);  // the delegate's, between the two
    const auto* tooltip = dynamic_cast<const TQTooltipRect*>(zones[2].get());
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->rect(), q);
    const auto* owner = dynamic_cast<const TQTooltipOwner*>(tooltip->tooltipOwner());
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->stringForToolTip({}), QStringLiteral("https://example.org/a%20b?q=1"));

    TQRecordingGraphicsContext context;
    link.setupPDFAnchorsAndLinksWithContext(&context, 12, {40, 50});
    const std::vector<TQGraphicsCall> links = context.callsOfKind(Call::addLink);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links.front().rects.front(), q);
    // The escaped %20 has to reach the PDF as written, neither decoded nor escaped a second time.
    EXPECT_EQ(links.front().target.uri, QStringLiteral("https://example.org/a%20b?q=1"));
}

TEST(HyperlinkRendering, OnlyWebAndMailURLsBecomeLinksAndARefusalIsLoggedOnce) {
    struct Case {
        const char* url;
        bool linked;
    };
    for (const Case c :
         {Case{"http://a.example", true}, Case{"HTTPS://a.example/x?y=1", true}, Case{"mailto:someone@a.example", true},
          Case{"ftp://a.example/f", true}, Case{"javascript:app.alert(1)", false}, Case{"file:///etc/passwd", false},
          Case{"https://", false}, Case{"not a url", false}, Case{"", false}}) {
        EXPECT_EQ(!TQHyperlinkStrikeContainer::linkableURL(QString::fromUtf8(c.url)).isEmpty(), c.linked) << c.url;
    }

    // Empties the log first, since entries from before would spoil the count below.
    TQLogClear();
    const QString longText(100, QLatin1Char('d'));
    const Ref<const TQHyperlink> h = TQHyperlink::hyperlinkWithDisplayText(
        AttributedString(longText), QStringLiteral("javascript:app.alert('refused-once')"));
    // Two chunks of one hyperlink, each set up three times, make six refusals that must leave one
    // log entry. Remembering the refusal per chunk would give two.
    const TQHyperlinkStrikeContainer first(segmentGlyphs(U"dd"), 0, 0, h);
    const TQHyperlinkStrikeContainer second(segmentGlyphs(U"dd", 2), 2, 0, h);
    TQRecordingGraphicsContext context;
    for (int i = 0; i < 3; ++i)
        for (const TQHyperlinkStrikeContainer* chunk : {&first, &second})
            chunk->setupPDFAnchorsAndLinksWithContext(&context, 12, {0, 0});
    EXPECT_TRUE(context.callsOfKind(Call::addLink).empty());
    // Entries have to be written out before the file is read.
    TQLogFlush();
    QFile log(TQLogFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_EQ(text.count(QStringLiteral("nil url: display: ")), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("display: ") + longText.left(64) + QStringLiteral(", urlstring")));
    // The display text is cut at 64 characters, so a run of 65 must not occur; together with the
    // check above this pins the exact length.
    EXPECT_FALSE(text.contains(longText.left(65)));
}

TEST(ReferenceRendering, FrameOnlyOnScreenWithTheViewOptionAndALinkToItsTarget) {
    const Ref<const TQReference> reference = TQReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
        QStringLiteral("fig'1)"), nullptr, QStringLiteral("xr-1"), 6);
    const TQReferenceRendering rendering(segmentGlyphs(U"page 3"), 0, reference, true, nullptr, 0);
    for (const std::uint32_t options : {kTQRenderPageView, kTQRenderPrint})
        for (const std::uint32_t view : {std::uint32_t(kTQViewReferenceFrame), 0u}) {
            TQRecordingGraphicsContext context;
            Delegate delegate(view);
            rendering.drawGlyphs(nullptr, 0, drawingAt(&context, options, &delegate, {30, 40}));
            const std::vector<TQContextColor> fills = fillsBeforeRects(context);
            const bool framed = options == kTQRenderPageView && view;
            ASSERT_EQ(fills.size(), framed ? 1u : 0u);
            if (framed) {
                EXPECT_EQ(fills.front(), (TQContextColor{0.98, 0.802, 0.0, 0.4}));
                // The rectangle itself carries the drawing position, where the autotitle moves the
                // context instead.
                EXPECT_EQ(context.callsOfKind(Call::fillRect).front().rects.front().origin,
                          (Point{30, 40 - rendering.strike().baseline()}));
            }
        }
    // Drawing moved the line; the hit test answers as before.
    EXPECT_EQ(rendering.strike().origin().x, 30);
    // The point is relative to the container and not to the moved line: 25 / 10 is the middle of
    // the third glyph, which rounds on to offset 3. Subtracting the origin of 30 would give 0.
    EXPECT_EQ(rendering.hitTestContainer({25, 0}, true).fOffset, 3u);

    TQRecordingGraphicsContext context;
    rendering.setupPDFAnchorsAndLinksWithContext(&context, 12, {5, 6});
    ASSERT_EQ(context.callsOfKind(Call::addLink).size(), 1u);
    EXPECT_EQ(context.callsOfKind(Call::addLink).front().target.destination, QStringLiteral("fig'1)"));
    // Setting the held info again must answer false, except when it is null, where the setter may
    // answer true; the second operand lets that case through.
    EXPECT_FALSE(rendering.setKimboaInfo(rendering.kimboaInfo()) && rendering.kimboaInfo());
}

TEST(LiveLocatorAndStoryPoint, NoTargetNoLinkAndCollapsedDrawsNothing) {
    const TQLiveLocatorStrikeContainer untargeted(segmentGlyphs(U"see"), 0, 0,
                                                  makeRef<TQLiveLocator>(QStringLiteral("see"), QString()));
    TQRecordingGraphicsContext context;
    untargeted.setupPDFAnchorsAndLinksWithContext(&context, 12, {0, 0});
    EXPECT_TRUE(context.calls().empty());
    // With no target the method returns before asking for the line, so the glyph array is still
    // there. Building the line would have used it up.
    EXPECT_NE(untargeted.originalGlyphs(), nullptr);  // no line built for it

    const TQLiveLocatorStrikeContainer targeted(segmentGlyphs(U"see"), 0, 0,
                                                makeRef<TQLiveLocator>(QStringLiteral("see"), QStringLiteral("loc")));
    targeted.setupPDFAnchorsAndLinksWithContext(&context, 12, {0, 0});
    ASSERT_EQ(context.callsOfKind(Call::addLink).size(), 1u);
    EXPECT_EQ(context.callsOfKind(Call::addLink).front().target.destination, QStringLiteral("loc"));

    for (const bool expanded : {false, true}) {
        const TQStoryPointStrikeContainer point(segmentGlyphs(expanded ? U"Pt" : U"x"), 0, 0, nullptr, nullptr,
                                                expanded);
        TQRecordingGraphicsContext drawn;
        point.drawGlyphs(nullptr, 0, drawingAt(&drawn, kTQRenderPageView, nullptr));
        EXPECT_EQ(drawn.calls().empty(), !expanded);
        // A collapsed story point draws nothing but still takes the width of its one glyph.
        EXPECT_EQ(point.glyphAdvance(), expanded ? 20 : 10);
    }
}

// ---- bookmarks and index marks

TEST(BookmarkRendering, NoWidthMarkerOnScreenAndDestinationAboveTheOrigin) {
    // The metrics are for a scale of 1 and are multiplied by the scale in use: 0.75 x 12 = 9.
    const TQFontMetrics metrics{0.75, 0.25, 0, 0, 0, 0.5};
    const Ref<const TQGlypher> made = TQLayoutInlineGlypherFactory::shared().makeBookmarkRendering(
        *TQBookmark::bookmarkWithTargetID(QStringLiteral("b(1)")), metrics, TQMarkerType::markerTypeWithValue(3),
        nullptr);
    const auto* bookmark = dynamic_cast<const TQBookmarkRendering*>(made.get());
    ASSERT_NE(bookmark, nullptr);
    // Passing no info yields the shared null object, so kimboaInfo() can be used here without a
    // null check.
    EXPECT_EQ(bookmark->kimboaInfo().get(), TQXRefKimboaInfo::nullKimboaInfo());
    EXPECT_FALSE(bookmark->setKimboaInfo(bookmark->kimboaInfo()));
    EXPECT_EQ(bookmark->xRefItemType(), 3);
    EXPECT_EQ(bookmark->marker(), TQMarkerType::markerTypeWithValue(3));
    EXPECT_EQ(TQRenderGlypherKindOf(bookmark), TQRenderGlypherKind::bookmark);

    TQGlyphRecord records[2];
    records[0].fGlyphX.fFloat = 5;
    records[1].fGlyphX.fFloat = 5;
    bookmark->positionGlyphs(records, 2, 0);
    // The records came in with 5, so the zeros show that the width is taken away and the bookmark
    // does not push the text around it.
    EXPECT_EQ(records[0].fGlyphX.fFloat, 0);
    EXPECT_EQ(records[1].fGlyphX.fFloat, 0);
    EXPECT_EQ(bookmark->getGlyphWidth(0), 0);
    EXPECT_EQ(bookmark->glypherFlags(nullptr), std::uint32_t(kTQGlypherSelfHitTestingMarker));

    // 0x44 is the two bits 0x40 and 0x04 together. The marker needs both: with either one alone,
    // or in print, nothing is drawn.
    for (const std::uint32_t options : {0x44u, 0x04u, 0x40u, std::uint32_t(kTQRenderPrint)}) {
        TQRecordingGraphicsContext context;
        bookmark->drawGlyphs(nullptr, 0, drawingAt(&context, options, nullptr, {10, 10}));
        EXPECT_EQ(context.calls().empty(), options != 0x44u) << options;
    }
    TQRecordingGraphicsContext pdf;
    bookmark->setupPDFAnchorsAndLinksWithContext(&pdf, 12, {10, 20});
    const std::vector<TQGraphicsCall> destinations = pdf.callsOfKind(Call::addDestination);
    ASSERT_EQ(destinations.size(), 1u);
    EXPECT_EQ(destinations.front().text, QStringLiteral("b(1)"));
    EXPECT_EQ(destinations.front().points.front(), (Point{10, 20 + 0.75 * 12}));

    // h = 9, the circle's diameter h - xHeight x scale = 3: hit rectangle (5, 24, 7, 7).
    EXPECT_TRUE(bookmark->hitTestPoint({6, 26}, {10, 20}, 12, false));
    EXPECT_FALSE(bookmark->hitTestPoint({13, 26}, {10, 20}, 12, false));
    TQViewFeatureZoneList zones;
    bookmark->addViewFeatureZones(zones, {10, 20}, 12, nullptr);
    ASSERT_EQ(zones.size(), 1u);
    // The cursor zone is the very rectangle used for hit testing; if they differed, the cursor
    // would change where a click has no effect.
    EXPECT_EQ(zones.front()->rect(), MakeRect(5, 24, 7, 7));
    EXPECT_EQ(dynamic_cast<const TQCursorRect&>(*zones.front()).cursorType(), kTQCursorArrow);
}

TEST(IndexMarkRendering, DestinationOnlyWithAnIdentification) {
    const TQFontMetrics metrics{0.75, 0.25, 0, 0, 0, 0.5};
    for (const char* id : {"ix-1", ""}) {
        const auto mark = makeRef<TQIndexMark>(QStringLiteral("r"), QString::fromUtf8(id), nullptr, nullptr, 0,
                                               std::nullopt, std::nullopt);
        const Ref<const TQGlypher> rendering =
            TQLayoutInlineGlypherFactory::shared().makeIndexMarkRendering(*mark, metrics);
        ASSERT_NE(dynamic_cast<const TQIndexMarkRendering*>(rendering.get()), nullptr);
        TQRecordingGraphicsContext context;
        rendering->setupPDFAnchorsAndLinksWithContext(&context, 10, {1, 2});
        // Drawing goes into the same context as the destination, so the single call counted below
        // also shows that drawing an index mark adds nothing.
        rendering->drawGlyphs(nullptr, 0, drawingAt(&context, kTQRenderPageView, nullptr));
        // The first character of an empty string is the terminating zero, so this branch is for a
        // mark that has an identification.
        if (*id) {
            ASSERT_EQ(context.calls().size(), 1u);
            // The ascent is scaled here too: 0.75 x 10 = 7.5 above the origin.
            EXPECT_EQ(context.calls().front().points.front(), (Point{1, 2 + 7.5}));
        } else {
            EXPECT_TRUE(context.calls().empty());
        }
        // The width is 0 with or without an identification, so index marks do not affect the text
        // around them.
        EXPECT_EQ(rendering->getGlyphWidth(0), 0);
        EXPECT_EQ(rendering->getGlyphID('x'), kTQInlineGlyph);
    }
}

}  // namespace
}  // namespace kavrit
