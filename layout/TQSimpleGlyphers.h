#pragma once
// Glyphers that draw something other than font glyphs and that glyph generation gets from the
// factory bound at start-up: a short string shaped as one glyph (inline string glyphs, document
// variables, dates; note symbols through TQNoteSymbolGlypher), with a translucent blue box behind
// it on screen or in print when asked; and hidden tracked-change text, which takes no room and
// draws a small triangle in its author's colour (nothing when the delegate has none). The factory
// makes these two; the other glyphers of fields and objects stay the base's (none) until the
// render tree's factory takes over.
//
// Both are immutable once made, but for the position of the string's strike, which drawing moves
// to the glyph (glyph arrays and their glyphers are drawn by one thread at a time).

#include "shaping/TQGlyphGenerationServices.h"
#include "shaping/TQGlypher.h"

#include <QString>

namespace kavrit {

class TQEffectiveCharacterAttributes;
class TQLineStrike;

struct TQStringGlyphFrames {
    bool onScreen = false;
    bool onPrint = false;
};

class TQStringGlyphGlypher : public TQGlypher {
public:
    // direction: 0 left to right, 3 right to left. The string is shaped at once, its lines and
    // baseline shift cleared. Unchanged after that (drawn by moving the context to the line), so
    // glyphs of many elements and pages drawn at once may share it.
    TQStringGlyphGlypher(const TQEffectiveCharacterAttributes& attributes, const QString& string,
                         std::int32_t direction, TQStringGlyphFrames frames);
    ~TQStringGlyphGlypher() override;

    const TQLineStrike& strike() const { return *strike_; }
    // The string drawn (a page number, a note's symbol).
    const QString& string() const { return string_; }
    const TQStringGlyphFrames& frames() const { return frames_; }

    TQFontMetrics metrics() const override;
    double getGlyphWidth(std::uint16_t glyph) const override;
    // Every record's advance is the string's width, whatever its scale.
    void positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t tracking) const override;
    std::uint16_t getGlyphID(std::uint32_t) const override { return kTQInlineGlyph; }
    std::uint32_t glypherFlags(std::uint32_t* defaultScript) const override;
    bool isScaleable() const override { return false; }
    void drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count, const TQGlyphRunDrawing& drawing) const override;

    QString className() const override { return QStringLiteral("TQStringGlyphGlypher"); }

private:
    Ref<TQLineStrike> strike_;
    QString string_;
    TQStringGlyphFrames frames_;
};

class TQHiddenTextGlypher final : public TQGlypher {
public:
    TQHiddenTextGlypher(const TQFontMetrics& metrics, std::uint64_t authorID)
        : metrics_(metrics), authorID_(authorID) {}

    std::uint64_t authorID() const { return authorID_; }

    TQFontMetrics metrics() const override { return metrics_; }
    double getGlyphWidth(std::uint16_t) const override { return 0; }
    void positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t tracking) const override;
    std::uint16_t getGlyphID(std::uint32_t) const override { return kTQInlineGlyph; }
    std::uint32_t glypherFlags(std::uint32_t* defaultScript) const override;
    bool isScaleable() const override { return true; }
    // With render option 0x4 and an author colour: a triangle ascent x scale / 2 wide and high,
    // centred on the pen.
    void drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count, const TQGlyphRunDrawing& drawing) const override;

    QString className() const override { return QStringLiteral("TQHiddenTextGlypher"); }

private:
    TQFontMetrics metrics_;
    std::uint64_t authorID_;
};

// Layout's part of glyph generation's glypher factory: string glyphs, hidden text, bookmark and
// index mark renderings (TQInlineMarkRenderings.h). The render tree's factory above layout hands
// these requests to it and is the one start-up installs.
class TQLayoutInlineGlypherFactory : public TQInlineGlypherFactory {
public:
    static const TQLayoutInlineGlypherFactory& shared();

    Ref<const TQGlypher> makeStringGlyphGlypher(const TQEffectiveCharacterAttributes& attributes, const QString& string,
                                                std::int32_t direction, bool drawFrameOnScreen,
                                                bool drawFrameOnPrint) const override;
    Ref<const TQGlypher> makeHiddenTextGlypher(const TQFontMetrics& metrics, std::uint64_t authorID) const override;
    // The rendering holds the placement record given (the shared null record for none).
    Ref<const TQGlypher> makeBookmarkRendering(const TQBookmark& bookmark, const TQFontMetrics& metrics,
                                               const TQMarkerType* marker,
                                               const Ref<const TQXRefKimboaInfo>& kimboaInfo) const override;
    Ref<const TQGlypher> makeIndexMarkRendering(const TQIndexMark& indexMark,
                                                const TQFontMetrics& metrics) const override;
};

}  // namespace kavrit
