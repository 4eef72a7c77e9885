/*
 * Turns glyph arrays into line strikes and rewrites glyph arrays for inline elements and notes.
 * For a line, the text of the whole array is put together first, with a length for each glyph; the
 * array is then cut into runs, and each run becomes a strike that takes its glyphs, its slice of
 * the lengths and its character range. GG_BuildInlineContainers folds the glyphs of an inline
 * element into one container glyph, and GG_ResolveAllNotes gives note characters their symbols,
 * both in place. Records point to their glyphers without owning them, so a new glypher is retained
 * by the array before a record keeps it.
 */
#include "layout/TQSingleLineStrike.h"

#include "layout/TQInlineTextSegmentGlypher.h"
#include "layout/TQNoteState.h"
#include "layout/TQSimpleGlyphers.h"

#include "strikes/TQCGStrike.h"
#include "strikes/TQSpellingMarkArray.h"

#include "shaping/TQEffectiveCharacterAttributes.h"
#include "shaping/TQGlyphGeneration.h"
#include "shaping/TQRunResolution.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQLiveLocator.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQReference.h"
#include "model/content/TQStoryPoint.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

namespace kavrit {

namespace {

// The step past glyph i and the characters it adds: a group of partial glyphs is one character.
std::uint64_t characterStep(const TQGlyphArray* glyphs, std::uint64_t i, std::uint64_t end, std::uint64_t* characters) {
    const TQGlyphRecord& g = glyphs->fGlyphs[i];
    // The low 15 bits of the count mean two things: the characters of a full glyph, or the number
    // of glyphs in a partial group. A full glyph with count 2 gives step 1 and 2 characters; a
    // partial one with count 3 gives step 3 and 1 character.
    if (!g.fGlyphIsPartial) {
        *characters = g.fGlyphCharacterCount & 0x7FFF;
        return 1;
    }
    *characters = 1;
    // At least 1, so that a count of 0 cannot stall the callers' loops.
    const std::uint64_t group = std::max<std::uint64_t>(1, g.fGlyphCharacterCount & 0x7FFF);
    // A group cut off by the end of the range is stepped over only as far as the range goes.
    return std::min(group, end - i);
}

// A glyph without a run entry counts as unflagged.
bool spellingFlagged(const TQGlyphArray* glyphs, std::uint64_t i) {
    const TQGlyphRunAttributes* entry = GG_RunAttributesOfGlyph(glyphs, glyphs->fGlyphs[i]);
    return entry && entry->spellingMark;
}

// Joins neighbouring flagged glyphs into one mark, with offsets in characters from the line's
// start, not in glyphs. With three glyphs of one character each and the middle one flagged, the
// mark goes from 1 to 2. Null when nothing is flagged, since the array is made at the first mark.
// A partial group is judged by its first glyph.
Ref<TQSpellingMarkArray> spellingMarksOf(const TQGlyphArray* glyphs) {
    Ref<TQSpellingMarkArray> marks;
    std::uint64_t offset = 0;
    std::int64_t markStart = -1;
    for (std::uint64_t i = 0; i < glyphs->fCount;) {
        const bool flagged = spellingFlagged(glyphs, i);
        if (flagged && markStart < 0) markStart = std::int64_t(offset);
        if (!flagged && markStart >= 0) {
            if (!marks) marks = makeRef<TQSpellingMarkArray>();
            marks->addMarkWithStartOffset(double(markStart), double(offset));
            markStart = -1;
        }
        std::uint64_t characters = 0;
        i += characterStep(glyphs, i, glyphs->fCount, &characters);
        offset += characters;
    }
    // A flagged stretch that reaches the end of the line has no unflagged glyph after it to close
    // it.
    if (markStart >= 0) {
        if (!marks) marks = makeRef<TQSpellingMarkArray>();
        marks->addMarkWithStartOffset(double(markStart), double(offset));
    }
    return marks;
}

}  // namespace

// The range has to start at the first glyph of a partial group, because the group's size is read
// from the record the count starts on.
std::uint64_t TQCountLineCharacters(const TQGlyphArray* glyphs, std::uint64_t first, std::uint64_t end) {
    std::uint64_t total = 0;
    for (std::uint64_t i = first; i < end;) {
        std::uint64_t characters = 0;
        i += characterStep(glyphs, i, end, &characters);
        total += characters;
    }
    return total;
}

namespace {

// Leaves out control characters, surrogates, the private use area of the basic plane,
// noncharacters (0xFDD0 to 0xFDEF and the last two code points of each plane) and the object
// replacement character. Private use characters in the higher planes pass.
bool isText(char32_t c) {
    return c >= 0x20 && !(c >= 0x7F && c < 0xA0) && !(c >= 0xD800 && c < 0xF900) && !(c >= 0xFDD0 && c < 0xFDF0) &&
           c != 0xFFFC && (c & 0xFFFE) != 0xFFFE && c <= 0x10FFFF;
}

// The code point at offset i of the text, or 0 outside it.
char32_t codePointAt(QStringView text, std::uint64_t i) {
    if (i >= std::uint64_t(text.size())) return 0;
    const QChar c = text[qsizetype(i)];
    if (c.isHighSurrogate() && i + 1 < std::uint64_t(text.size()) && text[qsizetype(i) + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[qsizetype(i) + 1]);
    // A surrogate without its partner comes back as it is; it equals no code point that isText
    // accepts, so the caller's comparison fails and the model is not copied there.
    return c.unicode();
}

// The hyphen a line breaks a word with, shown by an automatic hyphen (a glyph of no characters)
// or by a soft hyphen the line broke at; 0 for any other glyph. A reader joins the word's halves
// across a line that ends with a hyphen.
char32_t breakHyphenOf(const TQGlyphRecord& g, std::uint64_t characters) {
    constexpr char32_t hyphenMinus = 0x2D, maqaf = 0x05BE;
    // These glyph ids mark something other than a font's glyph, so they show no hyphen.
    if (g.fGlyphGID >= kTQGIDSlop || g.fGlyphGID == kTQGIDObject) return 0;
    if (g.fGlyphUnicode == kTQRTLSoftHyphenCharacter || g.fGlyphUnicode == kTQRTLSoftHyphenAfterHebrewCharacter) {
        // The character alone does not tell which hyphen is drawn, so the glypher is asked for its
        // maqaf glyph and the ids are compared.
        const bool shownAsMaqaf = g.fGlyphUnicode == kTQRTLSoftHyphenAfterHebrewCharacter && g.fGlyphGlypher &&
                                  g.fGlyphGlypher->getGlyphID(maqaf) == g.fGlyphGID;
        return shownAsMaqaf ? maqaf : hyphenMinus;
    }
    if (characters == 0 && !g.fGlyphIsPartial && (g.fGlyphUnicode == hyphenMinus || g.fGlyphUnicode == maqaf))
        return g.fGlyphUnicode;
    return 0;
}

// Whether every character is a combining mark (a vowel sign, a shadda, a point of Hebrew).
bool onlyMarks(QStringView characters) {
    // An empty string holds no mark, so it must not count as one. Spacing combining marks fail the
    // test below and keep their characters to themselves.
    if (characters.isEmpty()) return false;
    for (const char32_t c : characters.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_Enclosing) return false;
    }
    return true;
}

}  // namespace

// Builds the text that glyphs [first, end) show and writes into lengths, which needs end - first
// entries, how many UTF-16 units each glyph has of it. The model is the text whose first unit has
// glyph offset modelStart. Walking the glyphs and adding up their lengths gives each one's place
// in the result.
QString TQStrikeTextOfGlyphs(const TQGlyphArray* glyphs, std::uint64_t first, std::uint64_t end, QStringView model,
                             std::uint16_t* lengths, std::uint64_t modelStart) {
    QString text;
    text.reserve(qsizetype(end - first) + 8);
    // The model's characters go in as whole stretches: one append a line as a rule.
    qsizetype stretchStart = 0, stretchLength = 0;
    // Has to run before anything else is appended, or the waiting model characters would land
    // after it.
    auto flush = [&] {
        if (stretchLength) text += model.mid(stretchStart, stretchLength);
        stretchLength = 0;
    };
    for (std::uint64_t i = first; i < end;) {
        std::uint64_t characters = 0;
        const std::uint64_t step = characterStep(glyphs, i, end, &characters);
        const TQGlyphRecord& g = glyphs->fGlyphs[i];
        qsizetype shown = 0;
        // Tested ahead of the ordinary text case, because a soft hyphen can stand for a character
        // of the model but has to read as the hyphen drawn.
        if (const char32_t hyphen = breakHyphenOf(g, characters)) {
            flush();
            text.append(QChar(char16_t(hyphen)));
            shown = 1;
        } else if (characters > 0 && isText(g.fGlyphUnicode)) {
            // A partial group's one character is its code point, one or two units.
            const std::uint64_t units = g.fGlyphIsPartial ? (g.fGlyphUnicode > 0xFFFF ? 2 : 1) : characters;
            // The subtraction can wrap when the glyph lies before the model; the first test below
            // rejects that case.
            const std::uint64_t offset = g.fGlyphOffset - modelStart;
            // The model is used only where its code point is the one the glyph shows. A glyph of 2
            // characters at offset 10 whose code point matches takes units 10 and 11, so a
            // ligature keeps both its letters. Comparing with size minus offset avoids an
            // overflowing sum.
            if (g.fGlyphOffset >= modelStart && offset <= std::uint64_t(model.size()) &&
                units <= std::uint64_t(model.size()) - offset && codePointAt(model, offset) == g.fGlyphUnicode) {
                const qsizetype at = qsizetype(offset);
                // Glyphs at offsets 4, 5 and 6 make one stretch of length 3; a jump to 9, or
                // backwards, writes that out and starts another.
                if (stretchLength == 0 || stretchStart + stretchLength != at) {
                    flush();
                    stretchStart = at;
                }
                stretchLength += qsizetype(units);
                shown = qsizetype(units);
            } else {
                // The glyph shows something other than the model here, or lies outside it, so its
                // own code point goes in, as a surrogate pair when it needs one.
                flush();
                if (QChar::requiresSurrogates(g.fGlyphUnicode))
                    text.append(QChar(QChar::highSurrogate(g.fGlyphUnicode)))
                        .append(QChar(QChar::lowSurrogate(g.fGlyphUnicode)));
                else
                    text.append(QChar(char16_t(g.fGlyphUnicode)));
                shown = QChar::requiresSurrogates(g.fGlyphUnicode) ? 2 : 1;
            }
        }
        // Clears the whole step first, since the array may hold old values; the first glyph of a
        // partial group then carries the length for the group.
        for (std::uint64_t k = i; k < i + step; ++k) lengths[k - first] = 0;
        lengths[i - first] = std::uint16_t(std::min<qsizetype>(shown, 0xFFFF));
        i += step;
    }
    flush();
    // A mark glyph inside a cluster gives its characters to the glyph before it that shows some,
    // its base (that glyph's characters end where the mark's begin), even in another strike:
    // readers put a raised or lowered glyph's characters on a line of their own.
    qsizetype at = 0;
    // The value end means that no glyph has shown a character yet.
    std::uint64_t base = end;
    for (std::uint64_t k = first; k < end; ++k) {
        const std::uint16_t length = lengths[k - first];
        if (length == 0) continue;
        // Only lengths move, not text: a base of 1 and a mark of 1 become 2 and 0, and the base
        // stays the base for further marks. The last test keeps the sum within 16 bits.
        if (base != end && glyphs->fGlyphs[k].fOffsetInsideCluster != 0 &&
            onlyMarks(QStringView(text).mid(at, length)) && lengths[base - first] <= 0xFFFF - length) {
            lengths[base - first] = std::uint16_t(lengths[base - first] + length);
            lengths[k - first] = 0;
        } else {
            // A mark that begins its own cluster ends up here too and is the base for what
            // follows.
            base = k;
        }
        // Adds the length read before any merging, so the position stays true to the text.
        at += length;
    }
    // Each strike keeps a copy of its part: the string lives while the line is built.
    if (text.isEmpty()) return QString();
    return text;
}

// Keeps shifts empty until a glyph needs one. If glyphs 0 and 1 have none and glyph 2 does, shifts
// grows to 2 default entries and then takes the third, so indexes match those of glyphs. This
// needs the shift stored before the glyph is added. Unshifted glyphs at the end add no entries, so
// shifts can be shorter than glyphs.
void TQAddStrikeGlyph(TQCGStrikeSpec& spec, const TQGlyphRecord& record) {
    if (const TQStrikeGlyphShift shift = TQStrikeGlyphShiftOf(record); shift != TQStrikeGlyphShift{}) {
        spec.shifts.resize(spec.glyphs.size());
        spec.shifts.push_back(shift);
    }
    spec.glyphs.push_back(TQStrikeGlyphMake(record));
}

// Describes the run [start, end), which must not be empty, since its head record is read. The
// extension comes from the first lengthened glyph, or from the head when none is lengthened.
void TQSetStrikeKashida(TQCGStrikeSpec& spec, const TQGlyphArray* glyphs, std::uint64_t start, std::uint64_t end) {
    const TQGlyphRecord& head = glyphs->fGlyphs[start];
    const TQGlyphRecord* lengthened = nullptr;
    std::uint64_t count = 0;
    for (std::uint64_t i = start; i < end; ++i)
        if (GG_IsLengthenedByKashida(glyphs->fGlyphs[i])) {
            if (!lengthened) lengthened = &glyphs->fGlyphs[i];
            ++count;
        }
    const bool marked = lengthened || head.fGlyphMarkedForKashida;
    // Replaces just the kashida bit, so effects set earlier, such as the substitute font, survive.
    spec.glyphEffect = std::uint8_t((spec.glyphEffect & ~kTQGlyphEffectKashida) | (marked ? kTQGlyphEffectKashida : 0));
    spec.kashidaExtension = (lengthened ? *lengthened : head).fGlyphKashidaExtension;
    // Per-glyph marks are stored only for a mixed run: with the second of four glyphs lengthened
    // they are 0, 1, 0, 0. When none or all are lengthened the list stays empty.
    if (!lengthened || count == end - start) return;
    spec.kashidaGlyphs.assign(end - start, 0);
    for (std::uint64_t i = start; i < end; ++i)
        if (GG_IsLengthenedByKashida(glyphs->fGlyphs[i])) spec.kashidaGlyphs[i - start] = 1;
}

// The strike's glyphs must have been added already, as their number sets how many lengths are
// read. The position is carried from strike to strike: starting at 5, lengths 1, 1 and 2 leave it
// at 9, where the next strike's text starts.
void TQSetStrikeText(TQCGStrikeSpec& spec, const QString& lineText, const std::uint16_t* lengths, qsizetype* at) {
    spec.text = lineText;
    spec.textStart = *at;
    for (std::size_t k = 0; k < spec.glyphs.size(); ++k) {
        spec.glyphs[k].textLength = lengths[k];
        *at += lengths[k];
    }
}

// Null or empty glyphs give a line without words and with the range {0, 0}. The first glyph of
// each run supplies the glypher, size, level and run attributes for the whole strike.
Ref<TQLineStrike> TQBuildLineStrikeFromGlyphs(const TQGlyphArray* glyphs, TQLineFromGlyphsOptions options) {
    std::vector<Ref<TQStrike>> words;
    std::uint64_t characters = 0;
    const std::uint64_t n = glyphs ? glyphs->fCount : 0;
    std::vector<std::uint16_t> lengths(n);
    // Made once for the whole line, so that a mark can pass its characters to a base in an earlier
    // strike.
    const QString text = n ? TQStrikeTextOfGlyphs(glyphs, 0, n, options.text, lengths.data()) : QString();
    qsizetype textAt = 0;
    for (std::uint64_t start = 0; start < n;) {
        const std::uint64_t end = GG_StrikeRunEnd(glyphs, start);
        const TQGlyphRecord& first = glyphs->fGlyphs[start];
        const TQGlyphRunAttributes* entry = GG_RunAttributesOfGlyph(glyphs, first);
        TQCGStrikeSpec spec;
        spec.glyphs.reserve(end - start);
        for (std::uint64_t i = start; i < end; ++i) TQAddStrikeGlyph(spec, glyphs->fGlyphs[i]);
        TQSetStrikeText(spec, text, lengths.data() + start, &textAt);
        const std::uint64_t count = TQCountLineCharacters(glyphs, start, end);
        spec.glypher = Ref<const TQGlypher>(first.fGlyphGlypher);
        if (entry) {
            spec.fontMetrics = entry->fontMetrics;
            spec.baselineShift = entry->baselineShift;
        }
        spec.fontSize = first.fGlyphScale;
        spec.dirLevel = first.fGlyphDirLevel;
        // Set before the kashida step, which keeps the other bits of this value.
        spec.glyphEffect = std::uint8_t(first.fGlyphUsingSubstituteFont ? kTQGlyphEffectSubstituteFont : 0);
        TQSetStrikeKashida(spec, glyphs, start, end);
        // Counted in characters from the line's start: runs of 4 and 3 characters get {0, 4} and
        // {4, 3}.
        spec.logicalRange = {characters, count};
        spec.strikeParameters = TQStrikeParametersRef::fromAttributes(entry);
        words.push_back(TQCGStrike::make(std::move(spec)));
        characters += count;
        start = end;
    }
    Ref<TQLineStrike> line = makeRef<TQLineStrike>(TQLineStrikeSpec{
        .words = std::move(words),
        .logicalRange = {0, characters},
        .lineIsRTL = options.rightToLeft,
        .lineSpacingMethod = 0,
        .lineSpacingNumber = 1.0,
    });
    if (options.spellingMarks && n)
        if (Ref<TQSpellingMarkArray> marks = spellingMarksOf(glyphs)) line->setSpellingMarks(std::move(marks));
    line->layout();
    return line;
}

Ref<TQLineStrike> GG_BuildSingleLineStrike(const TQGlyphArray* glyphs, QStringView text) {
    return TQBuildLineStrikeFromGlyphs(glyphs, {.text = text});
}

// ---- inline containers

namespace {

// Both members stay empty when the dictionary gives no container.
struct ContainerMade {
    Ref<const TQInlineTextSegmentGlypher> glypher;
    char16_t codePoint = 0;
};

// Reads a pair of location and length, so (3, 5) gives {3, 5}. A missing or malformed pair gives
// the largest 64-bit location and length 0, and a stored kNotFound is turned into that same
// location.
Range titleRangeOf(const Dictionary& d) {
    if (const auto* a = d.valueForKey<Array>(kTQInlineDictTitleRangeKey); a && a->count() == 2) {
        const auto* location = dynamic_cast<const Number*>(a->objectAtIndex(0).get());
        const auto* length = dynamic_cast<const Number*>(a->objectAtIndex(1).get());
        if (location && length) {
            const std::uint64_t l = location->unsignedValue();
            return {l == std::uint64_t(kNotFound) ? ~std::uint64_t(0) : l, length->unsignedValue()};
        }
    }
    return {~std::uint64_t(0), 0};
}

// Positions and tracking are compared by their bits through the integer view, and glyphers by
// address, so alike glyphers made separately count as different.
bool sameGlyphRecord(const TQGlyphRecord& a, const TQGlyphRecord& b) {
    return a.fGlyphOffset == b.fGlyphOffset && a.fGlyphGlypher == b.fGlyphGlypher && a.fGlyphScale == b.fGlyphScale &&
           a.fGlyphKashidaExtension == b.fGlyphKashidaExtension && a.fGlyphX.fInt == b.fGlyphX.fInt &&
           a.fGlyphY.fInt == b.fGlyphY.fInt && a.fGlyphTrackingExtra.fInt == b.fGlyphTrackingExtra.fInt &&
           a.fGlyphYExtra == b.fGlyphYExtra && a.fGlyphUnicode == b.fGlyphUnicode && a.fGlyphScript == b.fGlyphScript &&
           a.fGlyphRunIndex == b.fGlyphRunIndex && a.fClusterSize == b.fClusterSize &&
           a.fOffsetInsideCluster == b.fOffsetInsideCluster && a.fBaseIndex == b.fBaseIndex &&
           a.fGlyphIsPartial == b.fGlyphIsPartial && a.fGlyphCharacterCount == b.fGlyphCharacterCount &&
           a.fGlyphDefinition == b.fGlyphDefinition && a.fGlyphDirection == b.fGlyphDirection &&
           a.fGlyphJoiningClass == b.fGlyphJoiningClass && a.fGlyphDirLevel == b.fGlyphDirLevel &&
           a.fGlyphContextualFormType == b.fGlyphContextualFormType && a.fGlyphGID == b.fGlyphGID &&
           a.fGlyphCanBreakLineBefore == b.fGlyphCanBreakLineBefore && a.fGlyphIsMarker == b.fGlyphIsMarker &&
           a.fGlyphMarkedForStretch == b.fGlyphMarkedForStretch &&
           a.fGlyphMarkedForKashida == b.fGlyphMarkedForKashida &&
           a.fGlyphUsingSubstituteFont == b.fGlyphUsingSubstituteFont && a.fForceBreakBefore == b.fForceBreakBefore;
}

// Whether two packed pieces hold the same glyphs, runs and glyphers.
bool samePiece(const TQGlyphArray& a, const TQGlyphArray& b) {
    // Also checks that both or neither have run attributes, which lets the next block read b's
    // whenever a has some.
    if (a.fCount != b.fCount || a.fBaseDirection != b.fBaseDirection || a.fHasAnnotations != b.fHasAnnotations ||
        a.fScriptsResolved != b.fScriptsResolved || !a.fRunAttributes != !b.fRunAttributes)
        return false;
    if (a.fRunAttributes) {
        if (a.fRunAttributes->fCount != b.fRunAttributes->fCount) return false;
        for (std::uint64_t r = 0; r < a.fRunAttributes->fCount; ++r)
            if (!(a.fRunAttributes->fRuns[r] == b.fRunAttributes->fRuns[r])) return false;
    }
    for (std::uint64_t i = 0; i < a.fCount; ++i)
        if (!sameGlyphRecord(a.fGlyphs[i], b.fGlyphs[i])) return false;
    return true;
}

// The pieces last packed on the thread in its open run resolution scope (whose glyphers and
// resolved runs stay as they are): a piece holding the same glyphs and text as one of them
// shares it, so many elements showing one text (references to one heading) hold it once. Outside
// a scope each piece keeps its own.
TQSegmentGlyphs sharedPiece(TQGlyphArray* packed, const QString& text) {
    // Takes over the packed array: it is either disposed of in favour of an alike piece or held by
    // the piece returned, so the caller must not use the pointer afterwards.
    struct Kept {
        std::uint64_t scope = 0;
        std::array<TQSegmentGlyphs, 16> pieces{};
        std::size_t next = 0;
    };
    thread_local Kept kept;
    const std::uint64_t scope = TQRunResolutionScopeID();
    if (scope == 0 || !packed) return TQSegmentGlyphs(packed, text);
    // Pieces of an earlier scope are dropped, because comparing glyphers and runs by identity
    // holds good only within one scope.
    if (kept.scope != scope) kept = Kept{.scope = scope};
    for (const TQSegmentGlyphs& piece : kept.pieces)
        if (piece.shared() && piece.text() == text && samePiece(*piece.shared(), *packed)) {
            GG_Dispose(packed);
            return piece;
        }
    TQSegmentGlyphs taken(packed, text);
    kept.pieces[kept.next] = taken;
    // The slots are used in a ring, so the 17th new piece replaces the first.
    kept.next = (kept.next + 1) % kept.pieces.size();
    return taken;
}

// The container of the first key the dictionary holds; glyphs are taken over (or shared with an
// alike piece) when one is made.
ContainerMade makeContainer(const Dictionary& d, const TQSegmentGlyphs& packed, std::uint64_t offsetInModel,
                            std::int16_t level, bool firstChunk) {
    const TQMarkerType* marker = d.valueForKey<TQMarkerType>(kTQInlineDictMarkerKey);
    // The order of these tests decides when a dictionary holds several keys: a citation wins over
    // a hyperlink, and an autotitle comes last.
    if (const auto* citation = d.valueForKey<TQExternalCitation>(kTQInlineDictCitationKey))
        return {makeRef<TQCitationStrikeContainer>(packed, offsetInModel, level, firstChunk,
                                                   Ref<const TQExternalCitation>(citation)),
                TQCitationCharacter};
    if (const auto* hyperlink = d.valueForKey<TQHyperlink>(kTQInlineDictHyperlinkKey))
        return {makeRef<TQHyperlinkStrikeContainer>(packed, offsetInModel, level, Ref<const TQHyperlink>(hyperlink)),
                TQHyperlinkCharacter};
    if (const auto* locator = d.valueForKey<TQLiveLocator>(kTQInlineDictLiveLocatorKey))
        return {makeRef<TQLiveLocatorStrikeContainer>(packed, offsetInModel, level, Ref<const TQLiveLocator>(locator)),
                TQLiveLocatorCharacter};
    if (const auto* storyPoint = d.valueForKey<TQStoryPoint>(kTQInlineDictStoryPointKey)) {
        const auto* expanded = d.valueForKey<Number>(kTQInlineDictBuildExpandedKey);
        return {makeRef<TQStoryPointStrikeContainer>(packed, offsetInModel, level, Ref<const TQStoryPoint>(storyPoint),
                                                     marker, expanded && expanded->boolValue()),
                TQStoryPointCharacter};
    }
    if (const auto* reference = d.valueForKey<TQReference>(kTQInlineDictReferenceKey)) {
        // The original string goes with the first chunk alone, so a reference split over lines
        // carries it once; the kimboa info below is set on each chunk.
        Ref<TQReferenceRendering> rendering = makeRef<TQReferenceRendering>(
            packed, level, Ref<const TQReference>(reference), firstChunk,
            firstChunk ? d.objectForKey(kTQInlineDictOriginalStringKey) : ObjectRef(), offsetInModel);
        rendering->setKimboaInfo(
            Ref<const TQXRefKimboaInfo>(d.valueForKey<TQXRefKimboaInfo>(kTQInlineDictKimboaInfoKey)));
        return {rendering, TQReferenceCharacter};
    }
    if (const auto* autotitle = d.valueForKey<TQAutotitle>(kTQInlineDictAutotitleKey)) {
        TQAutotitleStrikeContainer::Spec spec;
        spec.titleRange = titleRangeOf(d);
        // Later chunks of a split autotitle leave the target id and kimboa info unset, so these
        // are not repeated on each line.
        if (firstChunk) {
            if (const auto* id = d.valueForKey<String>(kTQInlineDictXRefTargetIDKey)) spec.xRefTargetID = id->string();
            spec.kimboaInfo = Ref<const TQXRefKimboaInfo>(d.valueForKey<TQXRefKimboaInfo>(kTQInlineDictKimboaInfoKey));
        }
        spec.autotitleIdentification = autotitle->identification();
        spec.renderingInfo = d.objectForKey(kTQInlineDictRenderingInfoKey);
        spec.marker = marker;
        return {makeRef<TQAutotitleStrikeContainer>(packed, offsetInModel, level, std::move(spec)),
                TQAutotitleCharacter};
    }
    return {};
}

// Tests for the same keys as makeContainer before any glyphs are packed. A kind of element added
// there needs its key here too, or its glyphs are passed over.
bool holdsContainerKey(const Dictionary& d) {
    for (const QString* key : {&kTQInlineDictCitationKey, &kTQInlineDictHyperlinkKey, &kTQInlineDictLiveLocatorKey,
                               &kTQInlineDictStoryPointKey, &kTQInlineDictReferenceKey, &kTQInlineDictAutotitleKey})
        if (d.rawObjectForKey(*key)) return true;
    return false;
}

const Dictionary* inlineDictionaryOf(const TQGlyphArray* line, std::uint64_t i) {
    const TQGlyphRunAttributes* entry = GG_RunAttributesOfGlyph(line, line->fGlyphs[i]);
    return entry ? entry->inlineDictionary : nullptr;
}

}  // namespace

// Works in place and returns the new glyph count, 0 for a null line. A line without run attributes
// has no inline dictionaries and keeps its count.
std::uint64_t GG_BuildInlineContainers(TQGlyphArray* line, std::int16_t paragraphLevel) {
    if (!line || !line->fRunAttributes) return line ? line->fCount : 0;
    for (std::uint64_t i = 0; i < line->fCount;) {
        const Dictionary* dict = inlineDictionaryOf(line, i);
        if (!dict) {
            ++i;
            continue;
        }
        // Glyphs belong together when they point to the same dictionary object, so two
        // neighbouring elements with equal contents still become two containers.
        std::uint64_t j = i + 1;
        while (j < line->fCount && inlineDictionaryOf(line, j) == dict) ++j;
        if (!holdsContainerKey(*dict)) {
            i = j;
            continue;
        }
        // Copied, because the record is overwritten and the run table appended to before the last
        // use.
        const TQGlyphRunAttributes entry = *GG_RunAttributesOfGlyph(line, line->fGlyphs[i]);
        const Ref<const Dictionary> keep(dict);
        // How far into the element this line's part begins. For an element starting at 20, a part
        // at 20 gives 0 and is the first chunk; the rest on the next line, at 27, gives 7 and is
        // not.
        const std::uint64_t offsetInModel = line->fGlyphs[i].fGlyphOffset - entry.inlineStartOffset;
        // Has to come before GG_ManyToOne, which folds away the glyphs copied here.
        TQGlyphArray* packed = GG_PackRangeWithAttributes(line, i, j, true);
        GG_ChangeOffsetsRelativeTo(packed, entry.inlineStartOffset);
        const auto* shown = dict->valueForKey<String>(kTQInlineDictDisplayTextKey);
        const ContainerMade made = makeContainer(*dict, sharedPiece(packed, shown ? shown->string() : QString()),
                                                 offsetInModel, paragraphLevel, offsetInModel == 0);

        TQGlyphRunAttributes run = entry;
        GRA_FillDefaultAttributes(&run, made.glypher->metrics());
        // The author is looked up only when a change type is present; otherwise the run keeps the
        // values of the text's entry.
        if (const auto* type = dict->valueForKey<Number>(kTQInlineDictInsertionDeletionTypeKey)) {
            run.characterInsertionDeletionType = std::int32_t(type->intValue());
            if (const auto* author = dict->valueForKey<Number>(kTQInlineDictAuthorIDKey))
                run.characterInsertionDeletionAuthorID = author->unsignedValue();
        }
        // The container gets a run entry of its own, so the entry used by the text glyphs stays
        // unchanged.
        const std::uint64_t runIndex = GRA_Append(line->fRunAttributes, run);
        // Folds [i, j) into the glyph at i and shortens the array: glyphs 4 to 8 become glyph 4,
        // and the loop goes on at 5 with what used to be glyph 9.
        GG_ManyToOne(line, i, j - i);
        GG_RetainGlypher(line, made.glypher.get());
        // The record still describes the first text glyph, so its size, position and tracking are
        // set anew; the width comes from the container.
        TQGlyphRecord& g = line->fGlyphs[i];
        g.fGlyphUnicode = made.codePoint;
        g.fGlyphGlypher = made.glypher.get();
        g.fGlyphCanBreakLineBefore = 1;
        g.fGlyphGID = kTQGIDInlineContainer;
        g.fGlyphRunIndex = runIndex;
        g.fGlyphScale = 1.0;
        g.fGlyphX.fFloat = made.glypher->getGlyphWidth(0);
        g.fGlyphY.fFloat = 0;
        g.fGlyphYExtra = 0;
        g.fGlyphTrackingExtra.fFloat = 0;
        i += 1;
    }
    return line->fCount;
}

// ---- notes and string glyphs

TQGlyphRecord stringGlyphFromGlyphGG(const AttributedString& model, TQGlyphArray* glyphs, const TQGlyphRecord& glyph,
                                     const QString& string) {
    // Works on a copy and keeps the glyph id; the caller stores the result. An offset beyond the
    // model falls back to empty attributes instead of reading outside it.
    TQGlyphRecord r = glyph;
    const Ref<const Dictionary> attributes =
        glyph.fGlyphOffset < model.length() ? model.attributesAtIndex(glyph.fGlyphOffset) : Dictionary::make();
    const Ref<const TQEffectiveCharacterAttributes> effective =
        makeRef<TQEffectiveCharacterAttributes>(*attributes, 1.0);
    const Ref<const TQGlypher> glypher =
        makeRef<TQStringGlyphGlypher>(*effective, string, (glyph.fGlyphDirLevel & 1) ? 3 : 0, TQStringGlyphFrames{});
    GG_RetainGlypher(glyphs, glypher.get());
    r.fGlyphGlypher = glypher.get();
    r.fGlyphX.fFloat = glypher->getGlyphWidth(r.fGlyphGID);
    return r;
}

// Notes are stepped in glyph order, and symbols receives the resolved ones in that same order.
// Other glyphs are left as they are.
void GG_ResolveAllNotes(TQGlyphArray* glyphs, const TQNoteStreamContainer* noteStreamContainer,
                        const AttributedString* modelString, TQLineNotes* symbols, TQNoteState* noteState) {
    if (!glyphs) return;
    for (std::uint64_t i = 0; i < glyphs->fCount; ++i) {
        TQGlyphRecord& g = glyphs->fGlyphs[i];
        if (g.fGlyphUnicode != TQNoteCharacter) continue;
        const TQNote* note = nullptr;
        Ref<const Dictionary> attributes;
        if (noteStreamContainer && modelString && g.fGlyphOffset < modelString->length()) {
            attributes = modelString->attributesAtIndex(g.fGlyphOffset);
            note = attributes->valueForKey<TQNote>(kInlineNoteKey);
        }
        if (note) {
            // Stepping changes the caller's state, so running this twice over the same glyphs with
            // one state would count their notes twice. Without a state the number is 0.
            const std::uint64_t number = noteState ? noteState->stepNote(note->stream()) : 0;
            const TQBool* onScreen = noteStreamContainer->markNotesOnScreen();
            const TQBool* onPrint = noteStreamContainer->markNotesOnPrint();
            // A frame setting that is absent counts as off, and an odd level sets the symbol right
            // to left.
            const Ref<const TQNoteSymbolGlypher> symbol = makeRef<TQNoteSymbolGlypher>(
                Ref<const TQNote>(note), number, *attributes, (g.fGlyphDirLevel & 1) ? 3 : 0,
                TQStringGlyphFrames{onScreen && onScreen->boolValue(), onPrint && onPrint->boolValue()});
            GG_RetainGlypher(glyphs, symbol.get());
            g.fGlyphGlypher = symbol.get();
            g.fGlyphGID = kTQGIDNoteSymbol;
            g.fGlyphX.fFloat = symbol->getGlyphWidth(kTQGIDNoteSymbol);
            if (symbols) symbols->push_back(symbol);
        } else if (modelString) {
            // The model has no usable note at this place, so a fixed text stands in for the
            // symbol.
            g = stringGlyphFromGlyphGG(*modelString, glyphs, g, kTQMissingNoteText);
        } else {
            // With no model there are no attributes to shape a text with, so the record is blanked
            // but keeps its slot in the array.
            g = TQGlyphRecord{};
        }
    }
}

}  // namespace kavrit
