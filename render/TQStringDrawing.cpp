/*
 * Measures and draws strings by laying each out as a strike, then reading its bounds or moving it
 * into place and painting it. Plain interface strings get their attributes from a
 * TQInterfaceStringStyle, and their strikes are kept in per-thread caches that measuring and
 * drawing share. Attributed model strings go through drawableKavritString, which fills in missing
 * attributes, and makeStrikeForWidth, which lays them out afresh on each call. Both routes end in
 * drawStrikeAt when they paint. A null strike means there is nothing to show: measurements answer
 * zero and drawing returns without painting.
 */
#include "render/TQStringDrawing.h"

#include "layout/TQEffectiveParagraphAttributes.h"
#include "layout/TQLineStrike.h"
#include "layout/TQParagraphLineLoop.h"
#include "layout/TQSingleFrameLayoutEngine.h"
#include "layout/TQSingleLineStrike.h"

#include "strikes/TQCGStrike.h"
#include "strikes/TQRenderOptions.h"

#include "shaping/TQFontManager.h"
#include "shaping/TQGlyphGeneration.h"

#include "model/strings/TQSABounderies.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "base/TQSpecialStrings.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include <algorithm>
#include <vector>

namespace kavrit {

namespace {

// Interface strings draw with the on-screen flag; the model string functions below pass
// kTQRenderContent alone.
constexpr std::uint32_t kInterfaceRenderOptions = kTQRenderContent | kTQRenderOnScreen;
constexpr char16_t kEllipsis = 0x2026;

// The substitute-font highlight is off while an interface string draws.
class AnticubeBlock {
public:
    AnticubeBlock() { TQCGStrike::blockAnticubeDrawing(); }
    ~AnticubeBlock() { TQCGStrike::unblockAnticubeDrawing(); }
    // Not copyable, because each copy's destructor would unblock once more than the constructor
    // blocked.
    AnticubeBlock(const AnticubeBlock&) = delete;
    AnticubeBlock& operator=(const AnticubeBlock&) = delete;
};

// Lays out only the paragraph at offset 0, so text after a paragraph break does not appear in the
// strike. Alignment is forced to 0, as there is no frame width to align within.
Ref<TQLineStrike> oneLineStrike(const QString& string, const TQInterfaceStringStyle& style) {
    TQInterfaceStringStyle plain = style;
    plain.alignment = 0;
    const Ref<AttributedString> text = kavritAttributedStringWithSystemFont(string, plain);
    TQGlyphArrayRef glyphs(GG_Alloc());
    NEW_GetParagraphGlyphsAtOffset(*text, 0, style.rightToLeft ? 3 : 0, glyphs.get(), nullptr, nullptr, nullptr,
                                   nullptr, 0, false);
    return GG_BuildSingleLineStrike(glyphs.get(), text->string());
}

// The strikes of the interface strings this thread drew or measured last, by string, style and
// width: a view draws the same labels again at every repaint, and a strike drawn is only moved
// into place. Per thread, as pages and panes draw on worker threads.
template <class Strike>
class RecentStrikes {
public:
    // Calls make only on a miss. The strike returned is the cached object itself, not a copy, and
    // drawing moves it, so a caller must set its position before each use and must not rely on
    // where the last one left it.
    template <class Make>
    Ref<Strike> strike(const QString& string, const TQInterfaceStringStyle& style, double width, Make make) {
        const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return e.width == width && sameStyle(e.style, style) && e.string == string;
        });
        if (found != entries_.end()) {
            // Rotating by one moves the hit to the back and keeps the order of the rest: with
            // entries A, B, C and a hit on A, the order becomes B, C, A. The front is therefore
            // the entry unused for longest.
            std::rotate(found, found + 1, entries_.end());  // the most recent last
            return entries_.back().strike;
        }
        Ref<Strike> made = make();
        // A failed layout is not remembered, so the same request runs make again next time.
        if (!made) return nullptr;
        // At 64 entries the front one is dropped before the new one is added, so the list never
        // grows past kKept.
        if (entries_.size() == kKept) entries_.erase(entries_.begin());
        entries_.push_back({string, style, width, made});
        return made;
    }

private:
    static constexpr std::size_t kKept = 64;
    struct Entry {
        QString string;
        TQInterfaceStringStyle style;
        double width = 0;
        Ref<Strike> strike;
    };
    // Colours match by identity or by value. A null colour and an explicit black count as
    // different styles although both draw black, which costs an extra entry but never gives a
    // wrong strike.
    static bool sameStyle(const TQInterfaceStringStyle& a, const TQInterfaceStringStyle& b) {
        const bool sameColor = a.color == b.color || (a.color && b.color && a.color->isEqual(*b.color));
        return a.size == b.size && a.bold == b.bold && a.rightToLeft == b.rightToLeft && a.alignment == b.alignment &&
               sameColor;
    }
    std::vector<Entry> entries_;
};

// The key's width is a constant 0, since a single line has no frame. The style is compared as
// given, so two styles that differ only in alignment take two entries for equal strikes.
Ref<TQLineStrike> recentOneLineStrike(const QString& string, const TQInterfaceStringStyle& style) {
    static thread_local RecentStrikes<TQLineStrike> strikes;
    return strikes.strike(string, style, 0, [&] { return oneLineStrike(string, style); });
}

// Keeps its own cache, apart from the one-line strikes. Widths are compared exactly, so a view
// being resized adds an entry for each new width.
Ref<TQVerticalStrikeCluster> recentStrikeForWidth(const QString& string, double width,
                                                  const TQInterfaceStringStyle& style) {
    static thread_local RecentStrikes<TQVerticalStrikeCluster> strikes;
    return strikes.strike(string, style, width, [&] { return strikeForWidth(string, width, style); });
}

// Moves the strike to an absolute position before reading its bounds, so that with a null rect the
// bounds passed to drawing match the new place. With a rect, that rect is passed instead. The
// strike is changed by this call, which is why one strike must not be drawn by two threads at
// once.
void drawStrikeAt(TQStrike& strike, TQGraphicsContext* context, double x, double y, const Rect* rect,
                  std::uint32_t options, bool blockHighlight, bool identityTextMatrix) {
    strike.translateTo(x, y);
    const TQGraphicsStateScope state(*context);
    if (identityTextMatrix) context->setTextMatrix(AffineTransform{});
    const Rect bounds = rect ? *rect : strike.bounds();
    if (blockHighlight) {
        // Scoped to this branch, so the highlight is unblocked again even if drawing throws.
        AnticubeBlock block;
        strike.drawStrikeInContext(context, bounds, options, nullptr);
    } else {
        strike.drawStrikeInContext(context, bounds, options, nullptr);
    }
}

}  // namespace

// The two styles are built once and shared by every caller, so they must not be altered. Their
// size of 12 and black colour are only a base: the attributed string sets its own size and colour
// attributes beside them.
Ref<TQCharacterStyle> TQInterfaceCharacterStyle(bool bold) {
    static const Ref<TQCharacterStyle> regular = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
        kTQSystemFontFamilyName, QStringLiteral("Regular"), 12, TQColorValue::blackColor());
    static const Ref<TQCharacterStyle> boldStyle = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
        kTQSystemFontFamilyName, QStringLiteral("Bold"), 12, TQColorValue::blackColor());
    return bold ? boldStyle : regular;
}

Ref<AttributedString> kavritAttributedStringWithSystemFont(const QString& string, const TQInterfaceStringStyle& style) {
    Ref<Dictionary> attributes = Dictionary::make();
    attributes->setObjectForKey(TQInterfaceCharacterStyle(style.bold), kCharacterStyleKey);
    attributes->setObjectForKey(TQParagraphStyle::systemParagraphStyle(), xml_paragraph_style);
    attributes->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(style.rightToLeft)),
                                xml_direction);
    attributes->setObjectForKey(Number::withDouble(style.size), kCharacterMainSizeKey);
    // A value with no matching alignment leaves the attribute out instead of storing null.
    if (const TQParagraphAlignment* alignment = TQParagraphAlignment::alignmentWithValue(style.alignment))
        attributes->setObjectForKey(ObjectRef(alignment), xml_alignment);
    attributes->setObjectForKey(style.color ? style.color : TQColorValue::blackColor(), kCharacterColorKey);
    return AttributedString::make(stringByAppendingEOTIfNeeded(string), attributes);
}

// Shares its cache with drawStringAtPoint, so measuring a label and then drawing it with the same
// style lays it out once.
Size sizeWithSystemFont(const QString& string, const TQInterfaceStringStyle& style) {
    const Ref<TQLineStrike> line = recentOneLineStrike(string, style);
    return line ? line->bounds().size : Size{};
}

void drawStringAtPoint(const QString& string, Point point, TQGraphicsContext* context,
                       const TQInterfaceStringStyle& style, TQInterfaceStringPlacement placement) {
    if (!context) return;
    const Ref<TQLineStrike> line = recentOneLineStrike(string, style);
    if (!line) return;
    double y = point.y;
    // The strike is placed by its origin, so a baseline point is lowered by the strike's baseline:
    // a point at y 100 with a baseline of 4 puts the origin at 96.
    if (placement.pointIsBaseline) y -= line->baseline();
    double x = point.x;
    // The string then ends at point.x instead of starting there.
    if (placement.extendLeft) x -= line->bounds().size.width;
    drawStrikeAt(*line, context, x, y, nullptr, kInterfaceRenderOptions, true, false);
}

// Sets the text paragraph by paragraph at the given width and stacks all the lines in one cluster.
// An empty string answers null, so its height is 0. The one-line route has no such early return.
Ref<TQVerticalStrikeCluster> strikeForWidth(const QString& string, double width, const TQInterfaceStringStyle& style) {
    if (string.isEmpty()) return nullptr;
    const Ref<AttributedString> text = kavritAttributedStringWithSystemFont(string, style);
    const QString& model = text->string();
    std::vector<Ref<TQStrike>> lines;
    TQGlyphArrayRef glyphs(GG_Alloc());
    TQLineSetter setter;
    setter.setFrameWidth(width);
    for (std::uint64_t offset = 0; offset < text->length();) {
        // Read again for each paragraph, because the direction found at its first character
        // decides the glyph generation flag.
        const TQEffectiveParagraphAttributes attributes(*text->attributesAtIndex(offset), nullptr);
        // The offset where the paragraph ends, which becomes the start of the next round.
        const std::uint64_t end =
            NEW_GetParagraphGlyphsAtOffset(*text, offset, attributes.direction() == 1 ? 3 : 0, glyphs.get(), nullptr,
                                           nullptr, nullptr, nullptr, 0, false);
        const std::vector<Ref<TQLineStrike>> set = TQSetParagraphLines(setter, {.attributes = &attributes,
                                                                                .glyphs = glyphs.get(),
                                                                                .text = model,
                                                                                .paragraphOffset = offset,
                                                                                .hyphenate = false});
        for (const Ref<TQLineStrike>& line : set) {
            // The first argument is true only for the first line of the whole text, not of each
            // paragraph, so the height must be set before the line is pushed.
            line->calcAndSetLineHeight(lines.empty(), nullptr, 0, false);
            lines.push_back(line);
        }
        if (end <= offset) break;  // a paragraph always advances; guards a generator that does not
        offset = end;
    }
    if (lines.empty()) return nullptr;
    auto cluster = makeRef<TQVerticalStrikeCluster>(std::move(lines), Range{0, 0});
    cluster->layout();
    return cluster;
}

// Colour and alignment are cleared because they do not affect the height, so styles differing only
// in those share one entry. drawStringInRect looks up the full style and may need an entry of its
// own.
double heightInWidth(const QString& string, double width, const TQInterfaceStringStyle& style) {
    TQInterfaceStringStyle plain = style;
    plain.color = nullptr;
    plain.alignment = 0;
    const Ref<TQVerticalStrikeCluster> strike = recentStrikeForWidth(string, width, plain);
    return strike ? strike->bounds().size.height : 0;
}

void drawStringInRect(const QString& string, const Rect& rect, TQGraphicsContext* context,
                      const TQInterfaceStringStyle& style) {
    if (!context) return;
    const Ref<TQVerticalStrikeCluster> strike = recentStrikeForWidth(string, rect.size.width, style);
    if (!strike) return;
    // Aligns the text with the top of the rect, y running up: a rect at y 10, 100 high, with text
    // 30 high gives 80, so the text fills 80 to 110. Text taller than the rect keeps its top at
    // 110 and runs out below.
    drawStrikeAt(*strike, context, rect.origin.x, rect.origin.y + rect.size.height - strike->bounds().size.height,
                 nullptr, kInterfaceRenderOptions, true, false);
}

// ---- model strings

Ref<const AttributedString> drawableKavritString(const Ref<const AttributedString>& string) {
    // Null and empty strings both answer null, which makeStrikeForWidth accepts, so callers can
    // chain the two without a check.
    if (!string || string->length() == 0) return nullptr;
    // Only the first character is examined. A key missing there is set over the whole string,
    // including later runs that carry a value of their own.
    const AttributedString::Attributes first = string->attributesAtIndex(0);
    const bool hasStyle = first && first->objectForKey(kCharacterStyleKey);
    const bool hasParagraphStyle = first && first->objectForKey(xml_paragraph_style);
    const bool hasDirection = first && first->objectForKey(xml_direction);
    if (hasStyle && hasParagraphStyle && hasDirection) return string;
    // The additions go into a copy, so the caller's string stays unchanged; a string that is
    // already complete is returned as is.
    Ref<AttributedString> copy = AttributedString::make(*string);
    const Range all{0, string->length()};
    if (!hasStyle) copy->addAttributeValueRange(kCharacterStyleKey, TQCharacterStyle::systemCharacterStyle(), all);
    if (!hasParagraphStyle)
        copy->addAttributeValueRange(xml_paragraph_style, TQParagraphStyle::systemParagraphStyle(), all);
    if (!hasDirection) copy->addAttributeValueRange(xml_direction, ObjectRef(TQParagraphDirection::leftToRight()), all);
    return copy;
}

Ref<TQVerticalStrikeCluster> makeStrikeForWidth(const Ref<const AttributedString>& string, double width) {
    if (!string || string->length() == 0) return nullptr;
    TQSingleFrameLayoutOptions options;
    options.doAutotitlesInTables = true;
    return TQSingleFrameLayoutEngine::layoutText(string, width, options).strike;
}

// Passes width 0, the value this code uses for layout when it wants the text's own width.
Size sizeAsKavritString(const Ref<const AttributedString>& string) {
    const Ref<TQVerticalStrikeCluster> strike = makeStrikeForWidth(drawableKavritString(string), 0);
    return strike ? strike->bounds().size : Size{};
}

double heightAsKavritStringInWidth(const Ref<const AttributedString>& string, double width) {
    const Ref<TQVerticalStrikeCluster> strike = makeStrikeForWidth(drawableKavritString(string), width);
    return strike ? strike->bounds().size.height : 0;
}

// Top-aligned like drawStringInRect, but passes the rect as the drawing bounds, resets the text
// matrix and leaves the substitute-font highlight as it is.
void drawAsKavritStringInRect(const Ref<const AttributedString>& string, const Rect& rect, TQGraphicsContext* context) {
    if (!context) return;
    const Ref<TQVerticalStrikeCluster> strike = makeStrikeForWidth(drawableKavritString(string), rect.size.width);
    if (!strike) return;
    drawStrikeAt(*strike, context, rect.origin.x, rect.maxY() - strike->bounds().size.height, &rect, kTQRenderContent,
                 false, true);
}

// Answers the first paragraph, shortened to end in an ellipsis if it is wider than width. If it
// fits, the drawable string is returned without an ellipsis; later paragraphs are dropped either
// way.
Ref<const AttributedString> truncatedKavritStringForWidth(const Ref<const AttributedString>& string, double width) {
    if (!string || string->length() == 0) return nullptr;
    Ref<const AttributedString> first = string;
    const Range paragraph = rangeOfParagraphAtOffset(*string, 0);
    if (paragraph.length < string->length()) first = string->attributedSubstringFromRange(paragraph);
    const Ref<const AttributedString> drawable = drawableKavritString(first);
    if (!drawable) return nullptr;
    const Ref<TQVerticalStrikeCluster> strike = makeStrikeForWidth(drawable, 0);
    if (!strike || strike->bounds().size.width <= width) return drawable;

    Ref<AttributedString> truncated = AttributedString::make(*drawable);
    const std::uint64_t length = truncated->length();
    // The last character makes way for the ellipsis, so the length stays that of drawable and
    // character counts taken from drawable's glyphs are valid indexes here too.
    truncated->deleteCharactersInRange({length - 1, 1});
    // Read after the deletion, so the ellipsis looks like the character before it. When nothing is
    // left, the attributes of the first character serve.
    const AttributedString::Attributes last =
        truncated->length() ? truncated->attributesAtIndex(truncated->length() - 1) : drawable->attributesAtIndex(0);
    truncated->appendAttributedString(AttributedString(QString(QChar(kEllipsis)), last));

    TQGlyphArrayRef glyphs(GG_Alloc());
    NEW_GetParagraphGlyphsAtOffset(*drawable, 0, 0, glyphs.get(), nullptr, nullptr, nullptr, nullptr, 0, false);
    const std::uint64_t count = glyphs->fCount;
    std::uint64_t stop = 0;
    if (count > 0) {
        // Room for the last glyph (the end of the text, where the ellipsis goes) first.
        double running = glyphs->fGlyphs[count - 1].fGlyphX.fFloat;
        stop = count - 1;
        // Finds the first glyph that brings the running width to the limit. With every glyph 10
        // wide and a width of 45, running starts at 10 and reads 20, 30, 40, then 50 at i = 3, so
        // stop is 3. Reaching the width exactly also stops.
        for (std::uint64_t i = 0; i < count; ++i) {
            const TQGlyphRecord& glyph = glyphs->fGlyphs[i];
            // Glyphs further inside a cluster add no width of their own.
            if (glyph.fOffsetInsideCluster == 0) running += glyph.fGlyphX.fFloat;
            if (running >= width) {
                stop = i;
                break;
            }
        }
    }
    // Turns the glyph count into a character count, as the two can differ. The cap keeps the
    // ellipsis out of the deletion and stops the unsigned subtraction below from wrapping.
    const std::uint64_t kept =
        std::min<std::uint64_t>(GG_CountCharactersInRange(glyphs.get(), 0, stop), truncated->length() - 1);
    // Removes what lies between the kept text and the ellipsis: with length 10 and kept 4, five
    // characters from index 4 go, leaving four and the ellipsis.
    truncated->deleteCharactersInRange({kept, truncated->length() - 1 - kept});
    return truncated;
}

void drawAsKavritStringInSingleLineAndTruncateIfNeededInRect(const Ref<const AttributedString>& string,
                                                             const Rect& rect, TQGraphicsContext* context) {
    if (!context) return;
    // The shortened string is laid out again at width 0 and not at the rect's width, so that it is
    // not wrapped to the rect.
    const Ref<TQVerticalStrikeCluster> strike =
        makeStrikeForWidth(truncatedKavritStringForWidth(string, rect.size.width), 0);
    if (!strike) return;
    drawStrikeAt(*strike, context, rect.origin.x, rect.maxY() - strike->bounds().size.height, &rect, kTQRenderContent,
                 false, true);
}

// Answers one rectangle around all the selection rectangles of the range, in the coordinates of a
// strike that has not been moved to any drawing position. No strike or no selection gives the zero
// rect.
Rect rectForKavritStringRange(const Ref<const AttributedString>& string, Range range) {
    const Ref<TQVerticalStrikeCluster> strike = makeStrikeForWidth(drawableKavritString(string), 0);
    if (!strike) return {};
    Rect accumulated{};
    for (const Rect& r : strike->getSelectionRegion(range, {.leadingEdge = true, .unifyHeight = true})) {
        // While the width is still 0 the next rectangle replaces the accumulated one, so the
        // initial rect at the origin is not joined into the result.
        if (accumulated.size.width == 0)
            accumulated = r;
        else
            accumulated = RectUnion(accumulated, r);
    }
    return accumulated;
}

// The attributes may be incomplete: sizeAsKavritString fills in a missing style, paragraph style
// or direction, as the two functions below also rely on.
Size sizeAsKavritStringWithAttributes(const QString& string, const Ref<const Dictionary>& attributes) {
    return sizeAsKavritString(AttributedString::make(string, attributes));
}

double heightAsKavritStringInWidthWithAttributes(const QString& string, double width,
                                                 const Ref<const Dictionary>& attributes) {
    return heightAsKavritStringInWidth(AttributedString::make(string, attributes), width);
}

void drawAsKavritStringInRectWithAttributes(const QString& string, const Rect& rect, TQGraphicsContext* context,
                                            const Ref<const Dictionary>& attributes) {
    drawAsKavritStringInRect(AttributedString::make(string, attributes), rect, context);
}

}  // namespace kavrit
