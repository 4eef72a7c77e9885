#include "shaping/TQParagraphPieces.h"

#include "shaping/TQBidiAlgorithm.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/unicode/TQUDB.h"

#include <algorithm>
#include <array>

namespace kavrit {

namespace {

// Characters a cut may follow and precede: no surrogates, private-use placeholders or specials.
bool ordinaryUnit(char16_t c) { return !QChar::isSurrogate(c) && !(c >= 0xE000 && c <= 0xF8FF) && c < 0xFFF0; }

// A strong letter: its bidirectional class ends every weak and neutral sequence at it.
bool cutLetter(char16_t c) {
    if (!ordinaryUnit(c) || !TQUDBIsLetter(c) || TQUDBGetCharacterScript(c) == 0) return false;
    const std::uint32_t direction = TQUDBGetCharacaterDirection(c);
    return direction == kTQBidiL || direction == kTQBidiR || direction == kTQBidiAL || direction == kTQBidiHebrew;
}

// What the shaped text holds of bidirectional classes.
struct Directions {
    bool explicitLevels = false;  // embeddings and overrides: levels need the paragraph
    bool rightToLeft = false;
    // Whether a closing bracket has no opening one before it in the text (it pairs with one
    // outside), and the offset of the last such.
    bool unpairedClosing = false;
    std::uint64_t lastUnpairedClosing = 0;
};

Directions directionsOf(const TQGlyphArray* glyphs) {
    Directions d;
    std::uint64_t open = 0;
    std::int32_t previous = -1;  // the class before, not BN: a mark takes it (W1), brackets too
    for (std::uint64_t i = 0; i < glyphs->fCount; ++i) {
        const TQGlyphRecord& g = glyphs->fGlyphs[i];
        if (g.fGlyphIsMarker) d.explicitLevels = true;
        std::int32_t direction = g.fGlyphDirection;
        if (direction == kTQBidiNSM && previous >= 0) direction = previous;
        if (direction != kTQBidiBN) previous = direction;
        switch (direction) {
        case kTQBidiLRE:
        case kTQBidiLRO:
        case kTQBidiRLE:
        case kTQBidiRLO:
        case kTQBidiPDF: d.explicitLevels = true; break;
        case kTQBidiR:
        case kTQBidiAL:
        case kTQBidiAN:
        case kTQBidiHebrew: d.rightToLeft = true; break;
        case kTQBidiOpenBracket: ++open; break;
        case kTQBidiCloseBracket:
            if (open == 0) {
                d.unpairedClosing = true;
                d.lastUnpairedClosing = g.fGlyphOffset;
            } else {
                --open;
            }
            break;
        default: break;
        }
    }
    return d;
}

}  // namespace

bool GG_IsInInlineElement(const AttributedString& string, std::uint64_t i) {
    // Keys of the inline elements pushed as display texts over a run of placeholders.
    static const std::array<QString, 7> keys{
        kInlineNoteKey, kInlineReferenceKey,  kInlineAutotitleKey, kInlineExternalCitationKey,
        kHyperlinkKey,  kInlineStoryPointKey, xml_live_locator};
    const AttributedString::Attributes attributes = string.attributesAtIndex(i);
    return std::any_of(keys.begin(), keys.end(), [&](const QString& key) { return attributes->objectForKey(key); });
}

bool GG_IsPieceCut(const AttributedString& string, std::uint64_t p) {
    if (p == 0 || p >= string.length()) return false;
    const char16_t before = string.unitAtIndex(p - 1);
    const char16_t after = string.unitAtIndex(p);
    if (!cutLetter(after) || !(before == u' ' || cutLetter(before))) return false;
    return !GG_IsInInlineElement(string, p - 1) && !GG_IsInInlineElement(string, p);
}

std::uint64_t GG_PieceCutAtOrBefore(const AttributedString& string, std::uint64_t p, std::uint64_t floor) {
    for (; p > floor; --p)
        if (GG_IsPieceCut(string, p)) return p;
    return floor;
}

std::uint64_t GG_PieceCutAtOrAfter(const AttributedString& string, std::uint64_t p, std::uint64_t ceiling) {
    for (; p < ceiling; ++p)
        if (GG_IsPieceCut(string, p)) return p;
    return ceiling;
}

std::uint64_t GG_ParagraphEnd(const AttributedString& string, std::uint64_t offset) {
    const std::uint64_t length = string.length();
    for (std::uint64_t i = offset; i < length; ++i)
        if (TQUDBCharacterIsParagraphBreak(string.unitAtIndex(i))) return i + 1;
    return length;
}

bool GG_RangeHasAnnotations(const AttributedString& string, std::uint64_t start, std::uint64_t end) {
    end = std::min<std::uint64_t>(end, string.length());
    for (std::uint64_t a = start; a < end;) {
        Range run;
        const AttributedString::Attributes attributes = string.attributesAtIndex(a, &run);
        if (const Set* set = attributes->valueForKey<Set>(kAnnotationsKey); set && set->count() > 0) return true;
        a = std::max(a + 1, run.location + run.length);
    }
    return false;
}

bool GG_ShapeParagraphPiece(const AttributedString& string, TQParagraphPiece& piece, TQGlyphArray* glyphs,
                            const TQParagraphPushSpec& spec) {
    if (!glyphs || piece.start >= piece.end || piece.start < piece.paragraphStart || piece.end > piece.paragraphEnd)
        return false;
    // The context: the text up to cuts at least kTQPieceContext characters beyond the piece, found
    // within kTQPieceContextSearch more (the paragraph's ends serve when nearer).
    std::uint64_t contextStart = piece.paragraphStart;
    if (piece.start - piece.paragraphStart > kTQPieceContext) {
        const std::uint64_t from = piece.start - kTQPieceContext;
        const std::uint64_t floor = from - std::min(from - piece.paragraphStart, kTQPieceContextSearch);
        contextStart = GG_PieceCutAtOrBefore(string, from, floor);
        if (contextStart != piece.paragraphStart && !GG_IsPieceCut(string, contextStart)) return false;
    }
    std::uint64_t contextEnd = piece.paragraphEnd;
    if (piece.paragraphEnd - piece.end > kTQPieceContext) {
        const std::uint64_t from = piece.end + kTQPieceContext;
        const std::uint64_t ceiling = from + std::min(piece.paragraphEnd - from, kTQPieceContextSearch);
        contextEnd = GG_PieceCutAtOrAfter(string, from, ceiling);
        if (contextEnd != piece.paragraphEnd && !GG_IsPieceCut(string, contextEnd)) return false;
    }
    NEW_PushParagraphGlyphsInRange(string, contextStart, contextEnd, glyphs, spec);
    if (spec.inlineAccessString && spec.inlineAccessString->hasInlines()) return false;
    // Without explicit levels the paragraph is one level run, and every weak and neutral sequence
    // the kept glyphs hold ends at strong letters inside the context (Arabic ones included: W2
    // finds the same letter before a number), so the levels are those of the paragraph. A closing
    // bracket pairs with the nearest opening one before it: one opened inside the context, unless
    // it finds none there; openings left open close outside the kept glyphs. A closing one paired
    // outside sets the class of the neutrals after it up to the next strong letter: the kept
    // glyphs must start after it.
    const Directions directions = directionsOf(glyphs);
    if (directions.explicitLevels) return false;
    const bool bracketsMatter = directions.rightToLeft || spec.direction == 3;
    GG_ShapeGlyphs(glyphs, &string, spec.variableProvider, spec.xrefResolver);

    // The piece's ends move to clusters that start at cuts, half the context inside it: the start
    // back, the end on.
    const std::uint64_t margin = kTQPieceContext / 2;
    const auto startAllowed = [&](std::uint64_t at) {
        return at == piece.paragraphStart ||
               ((contextStart == piece.paragraphStart || at - contextStart >= margin) && GG_IsPieceCut(string, at));
    };
    const auto endAllowed = [&](std::uint64_t at) {
        return at == piece.paragraphEnd ||
               ((contextEnd == piece.paragraphEnd || contextEnd - at >= margin) && GG_IsPieceCut(string, at));
    };
    std::uint64_t first = kTQNoGlyphIndex, last = kTQNoGlyphIndex;
    std::uint64_t start = 0, end = 0;
    std::uint64_t at = contextStart;
    std::uint64_t i = 0;
    for (; i < glyphs->fCount && last == kTQNoGlyphIndex;) {
        const TQGlyphRecord& g = glyphs->fGlyphs[i];
        if (g.fOffsetInsideCluster == 0 && g.fGlyphOffset == at) {
            if (at <= piece.start && startAllowed(at)) {
                first = i;
                start = at;
            } else if (at >= piece.end && first != kTQNoGlyphIndex && endAllowed(at)) {
                last = i;
                end = at;
                break;
            }
        }
        if (g.fGlyphIsPartial) {
            at += 1;
            i += std::max<std::uint32_t>(1, g.fGlyphCharacterCount);
        } else {
            at += g.fGlyphCharacterCount;
            i += 1;
        }
    }
    if (last == kTQNoGlyphIndex && first != kTQNoGlyphIndex && contextEnd == piece.paragraphEnd && at == contextEnd &&
        i == glyphs->fCount) {
        last = glyphs->fCount;
        end = contextEnd;
    }
    if (first == kTQNoGlyphIndex || last == kTQNoGlyphIndex || first >= last) return false;
    if (bracketsMatter && directions.unpairedClosing && directions.lastUnpairedClosing >= start) return false;
    GG_ShortenToLength(glyphs, last);
    GG_RemoveGlyphs(glyphs, 0, first);
    GG_ResetCharacterToGlyphOffsetCache(glyphs);
    piece.start = start;
    piece.end = end;
    return true;
}

}  // namespace kavrit
