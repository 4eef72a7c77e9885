#pragma once
// The resolved character attributes of one attribute run: every value is the run's override when
// it has one, else the value of the run's character style in the run's variation. It holds the
// fonts as glyphers with their character maps, the size, colours, lines, background, baseline
// shift, tracking, OpenType settings and language, case, marker, revision kind and author, and the
// combined metrics; it chooses per character the font that draws it (main, secondary or a
// substitute) and fills glyph records and run-attribute entries. Immutable once made.

#include "shaping/TQFont.h"
#include "shaping/TQGlyphArray.h"

#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>

namespace kavrit {

// The script a character is drawn as: its resolved TQScript value, and for a character of script
// 0 the script of the letters around it (0 for none), whose substitute font it keeps when the
// run's font lacks it and that substitute has it.
struct TQCharacterScript {
    constexpr TQCharacterScript(std::int32_t resolved, std::int32_t context = 0)  // NOLINT(google-explicit-constructor)
        : resolved(resolved), context(context) {}
    std::int32_t resolved;
    std::int32_t context;
};

class TQEffectiveCharacterAttributes final : public Object {
public:
    // additionalScale multiplies the size (glyph generation passes 1).
    TQEffectiveCharacterAttributes(const Dictionary& attributes, double additionalScale);

    const TQFontMetrics& fontMetrics() const { return run_.fontMetrics; }
    // The string under kInlineStringGlyphKey, or null.
    const QString& inlineStringGlyphString() const { return inlineStringGlyphString_; }

    // The entry of the run: the resolved values, no inline dictionary, both flags off.
    void fillGlyphRunAttributes(TQGlyphRunAttributes* entry) const;
    // The font that draws a character of a script, its size and glyph, and whether it is a
    // substitute. A common or inherited character among letters the run's fonts lack is drawn in
    // the letters' substitute when that has it, even when the run's font has it. A character no
    // font has takes glyph 0 of the main font (of the secondary font for a character of the
    // secondary script).
    const TQGlypher* glypherForChar(char32_t character, TQCharacterScript script, double* size, std::uint16_t* glyphID,
                                    bool* wasSubstituted) const;
    // The record of a character: its glypher, size and glyph, script "DFLT", the model offset,
    // the UTF-16 units used, the run index, its bidirectional and joining classes.
    void fillGlyphGlyphForCharacter(char32_t character, TQCharacterScript script, std::uint64_t offset,
                                    std::uint32_t usedCharacters, TQGlyphRecord* glyph, std::uint64_t runIndex) const;

    const Ref<TQFont>& mainFont() const { return mainFont_; }
    const TQUnicodeTable* mainFontUnicodeTable() const { return mainFontUnicodeTable_; }
    const Ref<TQFont>& secondaryFont() const { return secondaryFont_; }
    const TQUnicodeTable* secondaryFontUnicodeTable() const { return secondaryFontUnicodeTable_; }
    std::int32_t secondaryFontScript() const { return secondaryFontScript_; }
    double mainFontSize() const { return mainFontSize_; }
    double secondaryFontScale() const { return secondaryFontScale_; }
    std::int32_t direction() const { return run_.direction; }
    std::int32_t fillType() const { return run_.fillType; }
    const TQRGBColor& fillColor() const { return run_.fillColor; }
    std::int32_t strokeType() const { return run_.strokeType; }
    const TQRGBColor& strokeColor() const { return run_.strokeColor; }
    double strokeWeight() const { return run_.strokeWeight; }
    std::int32_t lineType() const { return run_.lineType; }
    std::int32_t lineStrokeType() const { return run_.lineStrokeType; }
    const TQRGBColor& lineStrokeColor() const { return run_.lineStrokeColor; }
    double lineStrokeWeight() const { return run_.lineStrokeWeight; }
    std::int32_t backgroundType() const { return run_.backgroundType; }
    const TQRGBColor& backgroundColor() const { return run_.backgroundColor; }
    std::int32_t characterInsertionDeletionType() const { return run_.characterInsertionDeletionType; }
    std::uint64_t characterInsertionDeletionAuthorID() const { return run_.characterInsertionDeletionAuthorID; }
    double baselineShift() const { return run_.baselineShift; }
    std::int64_t tracking() const { return run_.tracking; }
    std::int32_t supersubType() const { return run_.supersubType; }
    std::int32_t markerType() const { return run_.markerType; }
    bool ligatures() const { return run_.ligatures; }
    bool kashida() const { return run_.kashida; }
    std::uint32_t opentypeFeatures() const { return run_.opentypeFeatures; }
    std::uint32_t openTypeLanguage() const { return run_.openTypeLanguage; }
    std::int32_t caseType() const { return run_.caseType; }
    bool spellingMark() const { return run_.spellingMark; }

    QString className() const override { return QStringLiteral("TQEffectiveCharacterAttributes"); }

private:
    void buildFontMetrics();

    Ref<TQFont> mainFont_;
    const TQUnicodeTable* mainFontUnicodeTable_ = nullptr;
    Ref<TQFont> secondaryFont_;
    const TQUnicodeTable* secondaryFontUnicodeTable_ = nullptr;
    // The resolved values as the run-attribute entry carries them (no inline dictionary).
    TQGlyphRunAttributes run_;
    std::int32_t secondaryFontScript_ = 0;
    // Bit s: the run's fonts lack the representative letter of script s, so its letters are drawn
    // in a substitute, and so are the common characters among them that the substitute has.
    std::uint32_t substitutedScripts_ = 0;
    double mainFontSize_ = 0;
    double secondaryFontScale_ = 0;
    QString inlineStringGlyphString_;
};

}  // namespace kavrit
