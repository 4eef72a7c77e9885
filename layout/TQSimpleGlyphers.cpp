/*
 * Glyphers that stand in for characters in a line: one draws a whole string as if it were a single
 * glyph, one draws a small marker where hidden text sits, and a factory makes these along with the
 * bookmark and index mark renderings. The string is shaped once, when its glypher is constructed,
 * into a line of its own; metrics, width and drawing are then all read from that kept line. The
 * hidden text glypher takes no width and shows only when the rendering delegate supplies a colour
 * for its author.
 */
#include "layout/TQSimpleGlyphers.h"

#include "layout/TQInlineMarkRenderings.h"
#include "layout/TQLineStrike.h"
#include "layout/TQSingleLineStrike.h"

#include "strikes/TQRenderOptions.h"

#include "shaping/TQEffectiveCharacterAttributes.h"
#include "shaping/TQGlyphGeneration.h"

#include "base/unicode/TQUDB.h"

#include "platform/graphics/TQGraphicsStateScope.h"

namespace kavrit {

namespace {

// Lays the string out as one run on one line, apart from the text around it. Offsets in the
// records count UTF-16 units of this string, not of the document.
Ref<TQLineStrike> shapeString(const TQEffectiveCharacterAttributes& attributes, const QString& string,
                              std::int32_t direction) {
    TQGlyphArrayRef glyphs(GG_Alloc());
    GG_ResetForCharacterPushing(glyphs.get(), direction);
    TQGlyphRunAttributes entry;
    attributes.fillGlyphRunAttributes(&entry);
    // Cleared before the run starts, so the inner line carries neither the line type nor the
    // baseline shift that the attributes filled in.
    entry.lineType = 0;
    entry.baselineShift = 0;
    const std::uint64_t run = GG_StartNewRun(glyphs.get(), entry);
    std::uint32_t lastScript = 0;
    const auto n = std::uint64_t(string.size());
    for (std::uint64_t i = 0; i < n;) {
        char32_t c = string.at(qsizetype(i)).unicode();
        std::uint32_t used = 1;
        // A valid surrogate pair becomes one record of length 2. For the letter a followed by
        // U+1F600 (3 units), the records start at 0 and 1 and the loop ends at 3. An unpaired
        // surrogate goes through alone with length 1.
        if (QChar::isHighSurrogate(c) && i + 1 < n && string.at(qsizetype(i + 1)).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), string.at(qsizetype(i + 1)).unicode());
            used = 2;
        }
        // A string glyph inside the string would shape this string again, without end.
        if (c == kTQInlineStringGlyphCharacter) c = 0xFFFD;
        // lastScript lives outside the loop, so the resolver can carry state from one character to
        // the next.
        const auto script = std::int32_t(TQUDBResolveCharacterScript(c, &lastScript));
        TQGlyphRecord record;
        attributes.fillGlyphGlyphForCharacter(c, script, i, used, &record, run);
        GG_PushCharacter(glyphs.get(), record, attributes);
        i += used;
    }
    GG_ShapeGlyphs(glyphs.get(), nullptr, {});
    return GG_BuildSingleLineStrike(glyphs.get(), string);
}

}  // namespace

TQStringGlyphGlypher::TQStringGlyphGlypher(const TQEffectiveCharacterAttributes& attributes, const QString& string,
                                           std::int32_t direction, TQStringGlyphFrames frames)
    : strike_(shapeString(attributes, string, direction)), string_(string), frames_(frames) {}

TQStringGlyphGlypher::~TQStringGlyphGlypher() = default;

TQFontMetrics TQStringGlyphGlypher::metrics() const {
    const double above = strike_->lineHeight() - strike_->baseline();
    TQFontMetrics m{};
    m.ascent = above;
    m.descent = strike_->baseline();
    m.leading = 0;
    m.underlinePosition = -0.1;
    m.underlineThickness = 0.05;
    m.xHeight = above;
    return m;
}

double TQStringGlyphGlypher::getGlyphWidth(std::uint16_t) const { return strike_->advance().width; }

// Each record gets the full width of the line, the same value getGlyphWidth answers for whatever
// glyph it is asked about.
void TQStringGlyphGlypher::positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t) const {
    const double width = strike_->advance().width;
    for (std::uint64_t i = 0; i < count; ++i) records[i].fGlyphX.fFloat = width;
}

std::uint32_t TQStringGlyphGlypher::glypherFlags(std::uint32_t* defaultScript) const {
    if (defaultScript) *defaultScript = 0;
    return 0;
}

void TQStringGlyphGlypher::drawGlyphs(const TQStrikeGlyph*, std::uint64_t, const TQGlyphRunDrawing& drawing) const {
    TQGraphicsContext* context = drawing.context;
    if (!context) return;
    // The line stays where it was made; the context moves to it, so one glypher may be drawn on
    // several pages at once.
    const double baseline = strike_->baseline();
    const TQGraphicsStateScope state(*context);
    // Puts the left edge of the line's bounds at at.x and its baseline at at.y. With at.y 100,
    // baseline 3 and a bounds origin of 0, the shift is 97: the bottom lands on 97 and the
    // baseline on 100. The scope above undoes the shift and the fill colour on return.
    context->translateCTM(drawing.at.x - strike_->bounds().origin.x,
                          drawing.at.y - baseline - strike_->bounds().origin.y);
    const bool onScreen = (drawing.renderOptions & kTQRenderOnScreen) != 0;
    // The frame is filled before the line is drawn, so the text lies over the tint. Screen and
    // print each have their own switch, and without kTQRenderContent there is no frame.
    if ((drawing.renderOptions & kTQRenderContent) && (onScreen ? frames_.onScreen : frames_.onPrint)) {
        context->setFillColor({0, 0, 1, 0.2});
        context->fillRect(strike_->bounds());
    }
    strike_->drawStrikeInContext(context, strike_->bounds(), drawing.renderOptions, drawing.renderingDelegate);
}

// Zero advance: the text after the hidden run starts where the run does.
void TQHiddenTextGlypher::positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t) const {
    for (std::uint64_t i = 0; i < count; ++i) records[i].fGlyphX.fFloat = 0;
}

std::uint32_t TQHiddenTextGlypher::glypherFlags(std::uint32_t* defaultScript) const {
    if (defaultScript) *defaultScript = 0;
    return 0;
}

void TQHiddenTextGlypher::drawGlyphs(const TQStrikeGlyph*, std::uint64_t, const TQGlyphRunDrawing& drawing) const {
    TQGraphicsContext* context = drawing.context;
    if (!context || !(drawing.renderOptions & kTQRenderContent)) return;
    TQRGBColor color;
    // No colour for this author means no marker at all.
    if (!TQRenderingDelegate::orNone(drawing.renderingDelegate).getChangesAuthorColorForID(&color, authorID_)) return;
    // The triangle is 2k wide and 2k high, centred on the glyph position with its tip up. An
    // ascent of 12 at scale 1 gives k = 3, so it reaches 3 to either side; as the glyph has no
    // width, it can overlap its neighbours.
    const double k = metrics_.ascent * drawing.scale / 4;
    const Point at = drawing.at;
    context->setFillColor({color.Red, color.Green, color.Blue, 1});
    context->beginPath();
    context->moveTo({at.x, at.y + k});
    context->lineTo({at.x - k, at.y - k});
    context->lineTo({at.x + k, at.y - k});
    context->closePath();
    context->fillPath();
}

const TQLayoutInlineGlypherFactory& TQLayoutInlineGlypherFactory::shared() {
    // Built on the first call and shared from then on; C++ makes this initialisation safe across
    // threads.
    static const TQLayoutInlineGlypherFactory factory;
    return factory;
}

Ref<const TQGlypher>
TQLayoutInlineGlypherFactory::makeStringGlyphGlypher(const TQEffectiveCharacterAttributes& attributes,
                                                     const QString& string, std::int32_t direction,
                                                     bool drawFrameOnScreen, bool drawFrameOnPrint) const {
    return makeRef<TQStringGlyphGlypher>(attributes, string, direction,
                                         TQStringGlyphFrames{drawFrameOnScreen, drawFrameOnPrint});
}

Ref<const TQGlypher> TQLayoutInlineGlypherFactory::makeHiddenTextGlypher(const TQFontMetrics& metrics,
                                                                         std::uint64_t authorID) const {
    return makeRef<TQHiddenTextGlypher>(metrics, authorID);
}

Ref<const TQGlypher>
TQLayoutInlineGlypherFactory::makeBookmarkRendering(const TQBookmark& bookmark, const TQFontMetrics& metrics,
                                                    const TQMarkerType* marker,
                                                    const Ref<const TQXRefKimboaInfo>& kimboaInfo) const {
    Ref<TQBookmarkRendering> rendering =
        makeRef<TQBookmarkRendering>(Ref<const TQBookmark>(&bookmark), metrics, marker);
    // A null record is replaced by nullKimboaInfo() before the rendering is handed out as const.
    // Later updates go through the same setter, which is const and guarded by a lock.
    rendering->setKimboaInfo(kimboaInfo ? kimboaInfo : Ref<const TQXRefKimboaInfo>(TQXRefKimboaInfo::nullKimboaInfo()));
    return rendering;
}

Ref<const TQGlypher> TQLayoutInlineGlypherFactory::makeIndexMarkRendering(const TQIndexMark& indexMark,
                                                                          const TQFontMetrics& metrics) const {
    return makeRef<TQIndexMarkRendering>(Ref<const TQIndexMark>(&indexMark), metrics);
}

}  // namespace kavrit
