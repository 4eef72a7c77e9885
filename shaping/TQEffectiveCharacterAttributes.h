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

class TQEffectiveCharacterAttributes final : public Object {
public:
    // additionalScale multiplies the size (glyph generation passes 1).
    TQEffectiveCharacterAttributes(const Dictionary& attributes, double additionalScale);

    const TQFontMetrics& fontMetrics() const { return fontMetrics_; }
    // The string under kInlineStringGlyphKey, or null.
    const QString& inlineStringGlyphString() const { return inlineStringGlyphString_; }

    // The entry of the run: the resolved values, no inline dictionary, both flags off.
    void fillGlyphRunAttributes(TQGlyphRunAttributes* entry) const;
    // The font that draws a character of a script (TQScript value), its size and glyph, and
    // whether it is a substitute. A character no font has takes glyph 0 of the main font (of the
    // secondary font for a character of the secondary script).
    const TQGlypher* glypherForChar(char32_t character, std::int32_t script, double* size, std::uint16_t* glyphID,
                                    bool* wasSubstituted) const;
    // The record of a character: its glypher, size and glyph, script "DFLT", the model offset,
    // the UTF-16 units used, the run index, its bidirectional and joining classes.
    void fillGlyphGlyphForCharacter(char32_t character, std::int32_t script, std::uint64_t offset,
                                    std::uint32_t usedCharacters, TQGlyphRecord* glyph, std::uint64_t runIndex) const;

    const Ref<TQFont>& mainFont() const { return mainFont_; }
    const TQUnicodeTable* mainFontUnicodeTable() const { return mainFontUnicodeTable_; }
    const Ref<TQFont>& secondaryFont() const { return secondaryFont_; }
    const TQUnicodeTable* secondaryFontUnicodeTable() const { return secondaryFontUnicodeTable_; }
    std::int32_t secondaryFontScript() const { return secondaryFontScript_; }
    double mainFontSize() const { return mainFontSize_; }
    double secondaryFontScale() const { return secondaryFontScale_; }
    std::int32_t direction() const { return direction_; }
    std::int32_t fillType() const { return fillType_; }
    const TQRGBColor& fillColor() const { return fillColor_; }
    std::int32_t strokeType() const { return strokeType_; }
    const TQRGBColor& strokeColor() const { return strokeColor_; }
    double strokeWeight() const { return strokeWeight_; }
    std::int32_t lineType() const { return lineType_; }
    std::int32_t lineStrokeType() const { return lineStrokeType_; }
    const TQRGBColor& lineStrokeColor() const { return lineStrokeColor_; }
    double lineStrokeWeight() const { return lineStrokeWeight_; }
    std::int32_t backgroundType() const { return backgroundType_; }
    const TQRGBColor& backgroundColor() const { return backgroundColor_; }
    std::int32_t characterInsertionDeletionType() const { return characterInsertionDeletionType_; }
    std::uint64_t characterInsertionDeletionAuthorID() const { return characterInsertionDeletionAuthorID_; }
    double baselineShift() const { return baselineShift_; }
    std::int64_t tracking() const { return tracking_; }
    std::int32_t supersubType() const { return supersubType_; }
    std::int32_t markerType() const { return markerType_; }
    bool ligatures() const { return ligatures_; }
    bool kashida() const { return kashida_; }
    std::uint32_t opentypeFeatures() const { return opentypeFeatures_; }
    std::uint32_t openTypeLanguage() const { return openTypeLanguage_; }
    std::int32_t caseType() const { return caseType_; }
    bool spellingMark() const { return spellingMark_; }

    QString className() const override { return QStringLiteral("TQEffectiveCharacterAttributes"); }

private:
    void buildFontMetrics();

    Ref<TQFont> mainFont_;
    const TQUnicodeTable* mainFontUnicodeTable_ = nullptr;
    Ref<TQFont> secondaryFont_;
    const TQUnicodeTable* secondaryFontUnicodeTable_ = nullptr;
    TQFontMetrics fontMetrics_;
    std::int32_t secondaryFontScript_ = 0;
    double mainFontSize_ = 0;
    double secondaryFontScale_ = 0;
    std::int32_t direction_ = 0;
    std::int32_t fillType_ = 0;
    TQRGBColor fillColor_;
    std::int32_t strokeType_ = 0;
    TQRGBColor strokeColor_;
    double strokeWeight_ = 0;
    std::int32_t lineType_ = 0;
    std::int32_t lineStrokeType_ = 0;
    TQRGBColor lineStrokeColor_;
    double lineStrokeWeight_ = 0;
    std::int32_t backgroundType_ = 0;
    TQRGBColor backgroundColor_;
    std::int32_t characterInsertionDeletionType_ = 0;
    std::uint64_t characterInsertionDeletionAuthorID_ = 0;
    double baselineShift_ = 0;
    std::int64_t tracking_ = 0;
    std::int32_t supersubType_ = 0;
    std::int32_t markerType_ = 0;
    bool ligatures_ = false;
    bool kashida_ = false;
    std::uint32_t opentypeFeatures_ = 0;
    std::uint32_t openTypeLanguage_ = kTQDefaultOpenTypeLanguage;
    std::int32_t caseType_ = 0;
    bool spellingMark_ = false;
    QString inlineStringGlyphString_;
};

}  // namespace kavrit
