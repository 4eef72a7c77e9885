/*
 * Resolves a run's attribute dictionary once, in the constructor, and afterwards answers from the
 * stored values which font draws a character. The constructor settles fonts and sizes first,
 * because the combined metrics and the bits for substituted scripts are worked out from them.
 * fillGlyphGlyphForCharacter takes font, size and glyph from glypherForChar and writes them into a
 * record, while fillGlyphRunAttributes copies out the values shared by the whole run. The run's
 * own fonts are searched through their character maps, and substitutes come from the shared font
 * manager.
 */
#include "shaping/TQEffectiveCharacterAttributes.h"

#include "shaping/TQConcreteCharacterFont.h"
#include "shaping/TQFontManager.h"

#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/styles/TQAppliedCharacterAttributes.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQAbsorelativeFloat.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQSmallEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/archive/TQColorValue.h"
#include "base/unicode/TQUDB.h"

#include <algorithm>

namespace kavrit {

namespace {

std::int32_t valueOf(const TQEnum* e) { return e ? e->value() : 0; }

TQRGBColor rgbOf(const Ref<const TQColorValue>& color) {
    if (!color) return {};
    const TQRGBAColor c = color->rgba();
    return {c.Red, c.Green, c.Blue};
}

double weightOf(const Ref<const TQAbsorelativeFloat>& weight) { return weight ? weight->encodedFloatValue() : 0; }

// The character font's glypher; for a named family and face that are not installed (and have no
// recorded substitute), the font fontconfig matches for them.
Ref<TQFont> drawingFontOf(const TQCharacterFont* font) {
    if (Ref<TQFont> effective = TQCharacterFontConcrete::effectiveFontOf(font)) return effective;
    // Both names are dereferenced below, so a font that lacks its family or face ends here with
    // null. The constructor then puts the default font in place of a main font, but leaves a
    // secondary font null.
    if (!font || !font->family() || !font->face()) return nullptr;
    return TQFontManager::fontManager().getMatchedFontForFamilyFace(*font->family(), *font->face());
}

}  // namespace

TQEffectiveCharacterAttributes::TQEffectiveCharacterAttributes(const Dictionary& d, double additionalScale) {
    const TQAppliedCharacterAttributes a(d);

    mainFont_ = drawingFontOf(a.mainFont().get());
    // A run whose font has no glypher is drawn in the default font rather than not at all.
    if (!mainFont_) mainFont_ = TQFontManager::fontManager().getDefaultFont();
    // The font owns this table, so the raw pointer stays good as long as mainFont_ holds its
    // reference.
    mainFontUnicodeTable_ = mainFont_ ? mainFont_->unicodeTable() : nullptr;
    secondaryFont_ = drawingFontOf(a.secondaryFont().get());
    secondaryFontUnicodeTable_ = secondaryFont_ ? secondaryFont_->unicodeTable() : nullptr;
    secondaryFontScript_ = valueOf(a.secondaryFontScript());

    // A missing size reads as 0 and, like anything under 0.1, becomes 1.0. The floor comes before
    // the scale: a size of 0.05 with a scale of 2 ends as 2.0, not 0.1.
    mainFontSize_ = a.mainFontSize() ? a.mainFontSize()->doubleValue() : 0;
    if (mainFontSize_ < 0.1) mainFontSize_ = 1.0;
    if (additionalScale != 1.0) mainFontSize_ *= additionalScale;
    // A percentage of the main size: 80 with a main size of 10 draws the secondary font at 8. As
    // mainFontSize_ is already scaled, the additional scale must not be applied here too.
    secondaryFontScale_ = a.secondaryFontScale() ? a.secondaryFontScale()->doubleValue() : 0;

    run_.direction = valueOf(a.direction());
    run_.fillType = valueOf(a.fillType());
    run_.strokeType = valueOf(a.strokeType());
    run_.lineType = valueOf(a.lineType());
    run_.lineStrokeType = valueOf(a.lineStrokeType());
    run_.backgroundType = valueOf(a.backgroundType());
    run_.supersubType = valueOf(a.supersubType());
    run_.fillColor = rgbOf(a.fillColor());
    run_.strokeColor = rgbOf(a.strokeColor());
    run_.lineStrokeColor = rgbOf(a.lineStrokeColor());
    run_.backgroundColor = rgbOf(a.backgroundColor());
    run_.strokeWeight = weightOf(a.strokeWeight());
    run_.lineStrokeWeight = weightOf(a.lineStrokeWeight());

    // A run that is both inserted and deleted is reported as a deletion, because the insertion key
    // is read when there is no deletion.
    const auto* revision = d.valueForKey<TQCharacterInsertionDeletion>(kCharacterDeletionKey);
    if (!revision) revision = d.valueForKey<TQCharacterInsertionDeletion>(kCharacterInsertionKey);
    if (revision) {
        run_.characterInsertionDeletionType = revision->type();
        run_.characterInsertionDeletionAuthorID = revision->author() ? revision->author()->authorID() : 0;
    }
    run_.markerType = valueOf(d.valueForKey<TQMarkerType>(kMarkerKey));

    run_.baselineShift = a.baselineShift() ? a.baselineShift()->floatValue() : 0;
    // Far past what the editor sets (-1,000 to 10,000), short of where positions would overflow.
    run_.tracking = a.tracking() ? std::clamp<std::int64_t>(a.tracking()->intValue(), -1'000'000, 1'000'000) : 0;
    run_.ligatures = a.ligatures();
    run_.kashida = a.kashida();
    run_.opentypeFeatures = a.opentypeFeatures();
    // Ligatures are also bit 0 of the feature mask, and the other bits stay: a mask of 0x4 becomes
    // 0x5. With ligatures off the bit is left as the attribute had it.
    if (run_.ligatures) run_.opentypeFeatures |= 0x1;

    // The run's own language wins, and the style is asked when the run has none. styleLanguage is
    // declared outside the block to keep the object alive while the raw pointer is read further
    // down.
    const TQTextLanguage* language = d.valueForKey<TQTextLanguage>(kTextLanguageKey);
    Ref<const TQTextLanguage> styleLanguage;
    if (!language && a.characterStyle()) {
        styleLanguage = a.characterStyle()->textLanguageInVariation(valueOf(a.styleVariation()));
        language = styleLanguage.get();
    }
    run_.openTypeLanguage = language ? language->openTypeLanguage() : kTQDefaultOpenTypeLanguage;

    run_.caseType = valueOf(a.caseType());
    run_.spellingMark = d.containsKey(kCharacterSpellingKey);
    if (const String* inlineString = d.valueForKey<String>(kInlineStringGlyphKey))
        inlineStringGlyphString_ = inlineString->string();
    // Reads the fonts, the main size and the secondary script and scale, so it has to follow their
    // assignment.
    buildFontMetrics();
    // Records the scripts whose sample letter the run's fonts cannot draw. Script 0 is left out,
    // since its characters take their context from neighbouring letters. One bit per script in a
    // 32-bit mask requires kScriptSlots to be at most 32.
    for (int script = 1; script < TQSubstituteFontCache::kScriptSlots; ++script) {
        const char32_t letter = TQSubstituteRepresentativeLetter(script);
        const auto has = [letter](const TQUnicodeTable* table) {
            return table && UnicodeTableLookupGlyphID(table, letter) != kTQGIDNoGlyph;
        };
        // The secondary font counts for other scripts than its own, because glypherForChar falls
        // back to it for those too. If the main font lacks Greek but the secondary font has it,
        // the Greek bit stays clear.
        const bool drawn = has(mainFontUnicodeTable_) || (secondaryFontScript_ != 0 && has(secondaryFontUnicodeTable_));
        if (!drawn) substitutedScripts_ |= 1u << script;
    }
}

void TQEffectiveCharacterAttributes::buildFontMetrics() {
    run_.fontMetrics = mainFont_ ? mainFont_->metrics() : TQFontMetrics{};
    ScaleMetrics(&run_.fontMetrics, mainFontSize_);
    if (secondaryFontScript_ == 0) return;
    TQFontMetrics secondary = secondaryFont_ ? secondaryFont_->metrics() : TQFontMetrics{};
    ScaleMetrics(&secondary, secondaryFontScale_ / 100.0 * mainFontSize_);
    // The larger value of each field wins, so that a line has room for both fonts: scaled ascents
    // of 9 and 11 give 11.
    run_.fontMetrics.ascent = std::max(run_.fontMetrics.ascent, secondary.ascent);
    run_.fontMetrics.descent = std::max(run_.fontMetrics.descent, secondary.descent);
    run_.fontMetrics.leading = std::max(run_.fontMetrics.leading, secondary.leading);
    run_.fontMetrics.underlinePosition = std::max(run_.fontMetrics.underlinePosition, secondary.underlinePosition);
    run_.fontMetrics.underlineThickness = std::max(run_.fontMetrics.underlineThickness, secondary.underlineThickness);
    run_.fontMetrics.xHeight = std::max(run_.fontMetrics.xHeight, secondary.xHeight);
}

void TQEffectiveCharacterAttributes::fillGlyphRunAttributes(TQGlyphRunAttributes* e) const { *e = run_; }

// Tries the substitute of the surrounding letters, then the run's own fonts, then a substitute for
// the character, and ends with glyph 0. The three output values are set on each path. A null
// result means there was no main font to fall back on.
const TQGlypher* TQEffectiveCharacterAttributes::glypherForChar(char32_t character, TQCharacterScript script,
                                                                double* size, std::uint16_t* glyphID,
                                                                bool* wasSubstituted) const {
    const double mainSize = mainFontSize_;
    const double secondarySize = mainFontSize_ * secondaryFontScale_ / 100.0;
    *wasSubstituted = false;
    // The glyph of the character in a table (kTQGIDNoGlyph when it has none), looked up once.
    const auto glyphIn = [&](const TQUnicodeTable* table) {
        return table ? UnicodeTableLookupGlyphID(table, character) : kTQGIDNoGlyph;
    };
    auto answer = [&](const Ref<TQFont>& font, std::uint16_t glyph, double s) -> const TQGlypher* {
        *size = s;
        *glyphID = glyph;
        return font.get();
    };
    // A substitute counts only when it has the character.
    auto substitute = [&](const Ref<TQFont>& font, double s) -> const TQGlypher* {
        if (!font) return nullptr;
        Ref<TQFont> sub =
            TQFontManager::fontManager().substituteFontToFontWithCharacter(*font, character, script.context);
        if (!sub) return nullptr;
        const std::uint16_t glyph = sub->getGlyphID(character);
        if (glyph == kTQGIDNoGlyph) return nullptr;
        *size = s;
        *glyphID = glyph;
        *wasSubstituted = true;
        return sub.get();  // the manager keeps its fonts for the program's life
    };
    auto missing = [&](const Ref<TQFont>& font, double s) -> const TQGlypher* {
        *size = s;
        *glyphID = 0;
        return font.get();
    };
    // The range test on context comes before the shift, which would be undefined for a count of 32
    // or more. The shift binds tighter than the mask, so context 3 tests bit 3. When the
    // substitute lacks the character, control falls through to the ordinary order below.
    if (script.resolved == 0 && script.context > 0 && script.context < TQSubstituteFontCache::kScriptSlots &&
        (substitutedScripts_ >> script.context & 1) && TQIsCommonOrInheritedCharacter(character)) {
        // The letters' font: the secondary font's substitute for its own script, else the main font's.
        const bool secondary = secondaryFontScript_ != 0 && script.context == secondaryFontScript_ && secondaryFont_;
        // Font and size are chosen together: a substitute for the secondary font is drawn at the
        // secondary size, so that punctuation matches the letters beside it.
        const Ref<TQFont>& font = secondary ? secondaryFont_ : mainFont_;
        if (font)
            if (Ref<TQFont> sub = TQFontManager::fontManager().substituteFontForScript(*font, script.context))
                if (const std::uint16_t glyph = sub->getGlyphID(character); glyph != kTQGIDNoGlyph) {
                    *size = secondary ? secondarySize : mainSize;
                    *glyphID = glyph;
                    *wasSubstituted = true;
                    return sub.get();  // the manager keeps its fonts for the program's life
                }
    }
    if (secondaryFontScript_ == 0) {
        if (const std::uint16_t g = glyphIn(mainFontUnicodeTable_); g != kTQGIDNoGlyph)
            return answer(mainFont_, g, mainSize);
        if (const TQGlypher* g = substitute(mainFont_, mainSize)) return g;
        return missing(mainFont_, mainSize);
    }
    // For its own script the secondary font goes first and the main font second; a substitute is
    // looked for after both have failed.
    if (script.resolved == secondaryFontScript_) {
        if (const std::uint16_t g = glyphIn(secondaryFontUnicodeTable_); g != kTQGIDNoGlyph)
            return answer(secondaryFont_, g, secondarySize);
        if (const std::uint16_t g = glyphIn(mainFontUnicodeTable_); g != kTQGIDNoGlyph)
            return answer(mainFont_, g, mainSize);
        if (const TQGlypher* g = substitute(secondaryFont_, secondarySize)) return g;
        if (secondaryFont_) return missing(secondaryFont_, secondarySize);
        return missing(mainFont_, mainSize);
    }
    // For other scripts the order is reversed, and a character found just in the secondary font is
    // drawn at the secondary size.
    if (const std::uint16_t g = glyphIn(mainFontUnicodeTable_); g != kTQGIDNoGlyph)
        return answer(mainFont_, g, mainSize);
    if (const std::uint16_t g = glyphIn(secondaryFontUnicodeTable_); g != kTQGIDNoGlyph)
        return answer(secondaryFont_, g, secondarySize);
    if (const TQGlypher* g = substitute(mainFont_, mainSize)) return g;
    return missing(mainFont_, mainSize);
}

void TQEffectiveCharacterAttributes::fillGlyphGlyphForCharacter(char32_t character, TQCharacterScript script,
                                                                std::uint64_t offset, std::uint32_t usedCharacters,
                                                                TQGlyphRecord* glyph, std::uint64_t runIndex) const {
    double size = 0;
    std::uint16_t glyphID = 0;
    bool substituted = false;
    const TQGlypher* glypher = glypherForChar(character, script, &size, &glyphID, &substituted);
    *glyph = TQGlyphRecord{};
    glyph->fGlyphUnicode = character;
    glyph->fGlyphOffset = offset;
    glyph->fGlyphScript = TQOTTag("DFLT");
    glyph->fGlyphGlypher = glypher;
    glyph->fGlyphScale = size;
    glyph->fGlyphGID = glyphID;
    glyph->fGlyphKashidaExtension = 0;
    glyph->fGlyphRunIndex = runIndex;
    glyph->fGlyphDirection = std::int16_t(TQUDBGetCharacaterDirection(character));
    glyph->fGlyphJoiningClass = std::int16_t(TQUDBGetArabicJoiningClass(character));
    glyph->fGlyphCharacterCount = usedCharacters & 0x7FFFFFFF;
    glyph->fGlyphContextualFormType = kTQFormIsolated;
    glyph->fGlyphUsingSubstituteFont = substituted ? 1 : 0;
}

}  // namespace kavrit
