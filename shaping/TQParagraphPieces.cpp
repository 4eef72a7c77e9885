#include "shaping/TQParagraphPieces.h"

#include "shaping/TQBidiAlgorithm.h"
#include "shaping/TQRunResolution.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/unicode/TQUDB.h"

#include <algorithm>
#include <array>
#include <vector>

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

bool isExplicit(std::int32_t characterClass) {
    switch (characterClass) {
    case kTQBidiLRE:
    case kTQBidiLRO:
    case kTQBidiRLE:
    case kTQBidiRLO:
    case kTQBidiPDF: return true;
    default: return false;
    }
}

// What the shaped text holds of bidirectional classes.
struct Directions {
    bool explicitLevels = false;
    bool rightToLeft = false;
    // Whether a closing bracket of the first level run has no opening one before it there (it
    // pairs with one before the text), and the offset of the last such. Later runs hold their
    // brackets whole.
    bool unpairedClosing = false;
    std::uint64_t lastUnpairedClosing = 0;
    // An embedding or override character in an inline element's display text.
    bool explicitInInline = false;
};

Directions directionsOf(const TQGlyphArray* glyphs, std::int16_t paragraphLevel) {
    Directions d;
    StageX stage(paragraphLevel);
    std::uint64_t open = 0;
    std::int16_t firstRunLevel = -1;
    bool inFirstRun = true;
    std::int32_t previous = -1;  // the class before, not BN: a mark takes it (W1), brackets too
    for (std::uint64_t i = 0; i < glyphs->fCount; ++i) {
        const TQGlyphRecord& g = glyphs->fGlyphs[i];
        std::int32_t direction = g.fGlyphDirection;
        std::int32_t explicitClass = direction;
        const std::int16_t level = stage.process(explicitClass);
        if (explicitClass != kTQBidiBN) {
            if (firstRunLevel < 0) firstRunLevel = level;
            if (level != firstRunLevel) inFirstRun = false;
        }
        if (direction == kTQBidiNSM && previous >= 0) direction = previous;
        if (direction != kTQBidiBN) previous = direction;
        if (isExplicit(direction)) {
            d.explicitLevels = true;
            if (const TQGlyphRunAttributes* run = GG_RunAttributesOfGlyph(glyphs, g); run && run->inlineDictionary)
                d.explicitInInline = true;
        }
        switch (direction) {
        case kTQBidiR:
        case kTQBidiAL:
        case kTQBidiAN:
        case kTQBidiHebrew: d.rightToLeft = true; break;
        case kTQBidiOpenBracket:
            if (inFirstRun) ++open;
            break;
        case kTQBidiCloseBracket:
            if (!inFirstRun) break;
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

// The explicit state at an offset: the embedding characters read before it, and whether the
// attributes there or before direct characters (their overrides open and close around the
// embedding characters, so that then only the glyphs tell the state).
struct TQPieceEmbeddings::State {
    std::uint64_t offset = 0;
    StageX stage{0};
    bool embeddings = false;
    bool directed = false;
};

struct TQPieceEmbeddings::Imp {
    const AttributedString* string = nullptr;
    std::uint64_t paragraphStart = 0;
    std::uint64_t paragraphEnd = 0;
    std::int16_t paragraphLevel = 0;
    std::vector<State> states;  // by offset
};

TQPieceEmbeddings::TQPieceEmbeddings() : imp_(std::make_unique<Imp>()) {}
TQPieceEmbeddings::~TQPieceEmbeddings() = default;
void TQPieceEmbeddings::clear() { *imp_ = Imp{}; }

namespace {

// States kept for one paragraph at most: enough for a piece every kTQDefaultPieceLength characters
// of 64 M.
constexpr std::size_t kKeptStates = 4096;

bool attributesDirect(const AttributedString& string, std::uint64_t i) {
    return TQResolveRun(string.attributesAtIndex(i)).attributes->direction() != 0;
}

// The state at offset, read on from the nearest kept one before it (and kept in turn).
TQPieceEmbeddings::State stateAt(const AttributedString& string, const TQParagraphPiece& piece,
                                 std::int16_t paragraphLevel, std::uint64_t offset) {
    TQPieceEmbeddings::State state{.offset = piece.paragraphStart, .stage = StageX(paragraphLevel)};
    TQPieceEmbeddings::Imp* kept = piece.embeddings ? &piece.embeddings->imp() : nullptr;
    if (kept && (kept->string != &string || kept->paragraphStart != piece.paragraphStart ||
                 kept->paragraphEnd != piece.paragraphEnd || kept->paragraphLevel != paragraphLevel)) {
        piece.embeddings->clear();
        kept->string = &string;
        kept->paragraphStart = piece.paragraphStart;
        kept->paragraphEnd = piece.paragraphEnd;
        kept->paragraphLevel = paragraphLevel;
    }
    auto at = kept ? std::upper_bound(kept->states.begin(), kept->states.end(), offset,
                                      [](std::uint64_t o, const TQPieceEmbeddings::State& s) { return o < s.offset; })
                   : std::vector<TQPieceEmbeddings::State>::iterator{};
    if (kept && at != kept->states.begin()) state = *std::prev(at);
    if (state.offset == offset) return state;
    for (std::uint64_t a = state.offset; a < offset;) {
        Range run;
        const AttributedString::Attributes attributes = string.attributesAtIndex(a, &run);
        if (!state.directed && TQResolveRun(attributes).attributes->direction() != 0) state.directed = true;
        const std::uint64_t runEnd = std::min(offset, std::max(a + 1, run.location + run.length));
        for (; a < runEnd; ++a) {
            std::int32_t characterClass = std::int32_t(TQUDBGetCharacaterDirection(string.unitAtIndex(a)));
            if (!isExplicit(characterClass)) continue;
            state.stage.process(characterClass);
            state.embeddings = true;
        }
    }
    if (!state.directed && offset < string.length() && attributesDirect(string, offset)) state.directed = true;
    state.offset = offset;
    if (kept && kept->states.size() < kKeptStates) kept->states.insert(at, state);
    return state;
}

// Puts the embedding and override characters that open the state ahead of the glyphs.
void openAhead(TQGlyphArray* glyphs, const StageX& stage) {
    const std::uint64_t count = glyphs->fCount;
    const std::uint64_t runIndex = count > 0 ? glyphs->fGlyphs[0].fGlyphRunIndex : 0;
    stage.replay([&](std::uint32_t codePoint) {
        GG_PushMarker(glyphs, codePoint);
        glyphs->fGlyphs[glyphs->fCount - 1].fGlyphRunIndex = runIndex;
    });
    std::rotate(glyphs->fGlyphs, glyphs->fGlyphs + count, glyphs->fGlyphs + glyphs->fCount);
}

}  // namespace

namespace {

// Keys of the inline elements pushed as display texts over a run of placeholders.
const std::array<QString, 7>& inlineElementKeys() {
    static const std::array<QString, 7> keys{
        kInlineNoteKey, kInlineReferenceKey,  kInlineAutotitleKey, kInlineExternalCitationKey,
        kHyperlinkKey,  kInlineStoryPointKey, xml_live_locator};
    return keys;
}

// The inline elements over the character at i (the run holds each identical object), by key.
std::array<const Object*, 7> inlineElementsAt(const AttributedString& string, std::uint64_t i) {
    const AttributedString::Attributes attributes = string.attributesAtIndex(i);
    std::array<const Object*, 7> elements{};
    for (std::size_t k = 0; k < elements.size(); ++k) elements[k] = attributes->rawObjectForKey(inlineElementKeys()[k]);
    return elements;
}

bool anyElement(const std::array<const Object*, 7>& elements) {
    return std::any_of(elements.begin(), elements.end(), [](const Object* e) { return e != nullptr; });
}

}  // namespace

bool GG_IsInInlineElement(const AttributedString& string, std::uint64_t i) {
    return anyElement(inlineElementsAt(string, i));
}

bool GG_IsInlineEdge(const AttributedString& string, std::uint64_t p) {
    if (p == 0 || p >= string.length()) return false;
    const std::array<const Object*, 7> before = inlineElementsAt(string, p - 1);
    const std::array<const Object*, 7> after = inlineElementsAt(string, p);
    // No element goes on over the edge.
    for (std::size_t k = 0; k < before.size(); ++k)
        if (before[k] && before[k] == after[k]) return false;
    const bool inBefore = anyElement(before), inAfter = anyElement(after);
    return (inBefore || inAfter) && (inBefore || ordinaryUnit(string.unitAtIndex(p - 1))) &&
           (inAfter || ordinaryUnit(string.unitAtIndex(p)));
}

bool GG_IsPieceCut(const AttributedString& string, std::uint64_t p) {
    if (p == 0 || p >= string.length()) return false;
    const char16_t before = string.unitAtIndex(p - 1);
    const char16_t after = string.unitAtIndex(p);
    if (!cutLetter(after) || !(before == u' ' || cutLetter(before))) return false;
    return !GG_IsInInlineElement(string, p - 1) && !GG_IsInInlineElement(string, p);
}

namespace {

// Where a context may end: a cut, or an inline element's edge (checked on the glyphs once shaped).
bool contextEdge(const AttributedString& string, std::uint64_t p) {
    return GG_IsPieceCut(string, p) || GG_IsInlineEdge(string, p);
}

std::uint64_t contextEdgeAtOrBefore(const AttributedString& string, std::uint64_t p, std::uint64_t floor) {
    for (; p > floor; --p)
        if (contextEdge(string, p)) return p;
    return floor;
}

std::uint64_t contextEdgeAtOrAfter(const AttributedString& string, std::uint64_t p, std::uint64_t ceiling) {
    for (; p < ceiling; ++p)
        if (contextEdge(string, p)) return p;
    return ceiling;
}

// A strong letter glyph: as a cut's letter, it ends every weak and neutral sequence, script run
// and line-break state at it.
bool strongLetterGlyph(const TQGlyphRecord& g) {
    if (!cutLetter(char16_t(g.fGlyphUnicode)) || g.fGlyphUnicode > 0xFFFF) return false;
    const std::int32_t direction = g.fGlyphDirection;
    return direction == kTQBidiL || direction == kTQBidiR || direction == kTQBidiAL || direction == kTQBidiHebrew;
}

}  // namespace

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
        contextStart = contextEdgeAtOrBefore(string, from, floor);
        if (contextStart != piece.paragraphStart && !contextEdge(string, contextStart)) return false;
    }
    std::uint64_t contextEnd = piece.paragraphEnd;
    if (piece.paragraphEnd - piece.end > kTQPieceContext) {
        const std::uint64_t from = piece.end + kTQPieceContext;
        const std::uint64_t ceiling = from + std::min(piece.paragraphEnd - from, kTQPieceContextSearch);
        contextEnd = contextEdgeAtOrAfter(string, from, ceiling);
        if (contextEnd != piece.paragraphEnd && !contextEdge(string, contextEnd)) return false;
    }
    // The embeddings open at the context's start are opened again ahead of it. A cut lies between
    // two characters of one explicit level, so the context starts a level run whose first
    // character is strong, as the paragraph's run there holds it. The attributes' overrides push
    // their markers where their runs start (at the context's start for one open there) and close
    // them at their ends: interleaved with embedding characters before the context, only the
    // paragraph's glyphs tell the state.
    const std::int16_t paragraphLevel = spec.direction == 3 ? 1 : 0;
    const TQPieceEmbeddings::State before = stateAt(string, piece, paragraphLevel, contextStart);
    if (before.directed && before.embeddings) return false;
    if (before.stage.overflow() > kTQPieceContextSearch) return false;
    NEW_PushParagraphGlyphsInRange(string, contextStart, contextEnd, glyphs, spec);
    if (!before.stage.isAtParagraphLevel()) openAhead(glyphs, before.stage);
    // Every weak and neutral sequence the kept glyphs hold ends at strong letters inside the
    // context (Arabic ones included: W2 finds the same letter before a number), and every level
    // run but the first and the last lies inside it, so the levels are those of the paragraph. A
    // closing bracket pairs with the nearest opening one before it in its level run: one opened
    // inside the context, unless it finds none in the first run; openings left open close outside
    // the kept glyphs. A closing one paired outside sets the class of the neutrals after it up to
    // the next strong letter: the kept glyphs must start after it.
    const Directions directions = directionsOf(glyphs, paragraphLevel);
    // The state before the context is read from the model text, which holds the placeholders of
    // inline elements, not their display texts.
    if (directions.explicitInInline) return false;
    const bool bracketsMatter = directions.rightToLeft || directions.explicitLevels || spec.direction == 3;
    GG_ShapeGlyphs(glyphs, &string, {spec.variableProvider, spec.autotitleResolver, spec.xrefResolver});

    // The piece's ends move to clusters that start at cuts, half the context inside it: the start
    // back, the end on.
    // An inline element's edge serves when a strong letter glyph of the context lies before it (a
    // start) or at or after it (an end): the glyphs between see that letter as in the paragraph.
    const std::uint64_t margin = kTQPieceContext / 2;
    std::uint64_t firstStrong = kTQNoGlyphIndex, lastStrong = kTQNoGlyphIndex;
    for (std::uint64_t k = 0; k < glyphs->fCount; ++k)
        if (strongLetterGlyph(glyphs->fGlyphs[k])) {
            if (firstStrong == kTQNoGlyphIndex) firstStrong = k;
            lastStrong = k;
        }
    const auto startAllowed = [&](std::uint64_t at, std::uint64_t index) {
        if (at == piece.paragraphStart) return true;
        if (contextStart != piece.paragraphStart && at - contextStart < margin) return false;
        return GG_IsPieceCut(string, at) ||
               (firstStrong != kTQNoGlyphIndex && firstStrong < index && GG_IsInlineEdge(string, at));
    };
    const auto endAllowed = [&](std::uint64_t at, std::uint64_t index) {
        if (at == piece.paragraphEnd) return true;
        if (contextEnd != piece.paragraphEnd && contextEnd - at < margin) return false;
        return GG_IsPieceCut(string, at) ||
               (lastStrong != kTQNoGlyphIndex && lastStrong >= index && GG_IsInlineEdge(string, at));
    };
    std::uint64_t first = kTQNoGlyphIndex, last = kTQNoGlyphIndex;
    std::uint64_t start = 0, end = 0;
    std::uint64_t at = contextStart;
    std::uint64_t i = 0;
    for (; i < glyphs->fCount && last == kTQNoGlyphIndex;) {
        const TQGlyphRecord& g = glyphs->fGlyphs[i];
        if (g.fOffsetInsideCluster == 0 && g.fGlyphOffset == at) {
            if (at <= piece.start && startAllowed(at, i)) {
                first = i;
                start = at;
            } else if (at >= piece.end && first != kTQNoGlyphIndex && endAllowed(at, i)) {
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
