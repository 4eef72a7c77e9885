#pragma once
// A glypher that has every code point of the basic plane but a given few, and glyph arrays built
// from text or from a notation of character counts, for the shaping tests.

#include "shaping/TQGlyphArray.h"

#include "base/unicode/TQUDB.h"

#include <QString>
#include <QStringList>

#include <string>

namespace kavrit::glyphtest {

// Glyph identifier = code point; lacks the listed code points and everything outside the basic
// plane or among the special identifiers. Advance 0.5 per unit of scale.
class TestGlypher final : public TQGlypher {
public:
    explicit TestGlypher(std::u32string lacking = {}) : lacking_(std::move(lacking)) {}

    TQFontMetrics metrics() const override { return {0.8, 0.2, 0, 0.1, 0.05, 0.5}; }
    double getGlyphWidth(std::uint16_t) const override { return 0.5; }
    void positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t) const override {
        for (std::uint64_t i = 0; i < count; ++i) records[i].fGlyphX.fFloat = 0.5 * records[i].fGlyphScale;
    }
    std::uint16_t getGlyphID(std::uint32_t c) const override {
        if (c > 0xFFFF || c >= kTQGIDSlop || lacking_.find(char32_t(c)) != std::u32string::npos) return kTQGIDNoGlyph;
        return std::uint16_t(c);
    }
    std::uint32_t glypherFlags(std::uint32_t* defaultScript) const override {
        if (defaultScript) *defaultScript = 0;
        return 0;
    }
    bool isScaleable() const override { return true; }

private:
    std::u32string lacking_;
};

inline TQGlyphRunAttributes defaultRun() {
    TQGlyphRunAttributes run;
    GRA_FillDefaultAttributes(&run, TQFontMetrics{});
    return run;
}

inline TQGlyphRecord recordFor(std::uint32_t c, std::uint64_t offset, const TQGlypher* glypher, std::uint64_t run) {
    TQGlyphRecord g;
    g.fGlyphUnicode = c;
    g.fGlyphOffset = offset;
    g.fGlyphScript = TQOTTag("DFLT");
    g.fGlyphGlypher = glypher;
    g.fGlyphScale = 1.0;
    g.fGlyphRunIndex = run;
    g.fClusterSize = 1;
    g.fGlyphCharacterCount = c > 0xFFFF ? 2 : 1;
    g.fGlyphDirection = std::int16_t(TQUDBGetCharacaterDirection(c));
    g.fGlyphJoiningClass = std::int16_t(TQUDBGetArabicJoiningClass(c));
    g.fGlyphContextualFormType = kTQFormIsolated;
    g.fGlyphGID = glypher ? glypher->getGlyphID(c) : 0;
    return g;
}

// One glyph per code point, all of one run and one glypher.
inline TQGlyphArrayRef glyphsOf(const std::u32string& text, const TQGlypher* glypher,
                                const TQGlyphRunAttributes& run = defaultRun(), std::int16_t level = 0) {
    TQUDB_Initialize();
    TQGlyphArrayRef array(GG_Alloc());
    const std::uint64_t runIndex = GG_StartNewRun(array.get(), run);
    GG_RetainGlypher(array.get(), glypher);
    std::uint64_t offset = 0;
    for (char32_t c : text) {
        TQGlyphRecord g = recordFor(c, offset, glypher, runIndex);
        g.fGlyphDirLevel = level;
        GG_AppendGlyph(array.get(), g);
        offset += g.fGlyphCharacterCount;
    }
    return array;
}

// Counts notation: "2" an ordinary glyph of two characters, "p3" a partial glyph of a component
// of three glyphs.
inline TQGlyphArrayRef glyphsWithCounts(const QString& notation) {
    TQGlyphArrayRef array(GG_Alloc());
    GG_StartNewRun(array.get(), defaultRun());
    std::uint32_t c = 'a';
    for (const QString& token : notation.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        TQGlyphRecord g;
        g.fGlyphUnicode = c++;
        g.fGlyphScale = 1.0;
        const bool partial = token.startsWith(QLatin1Char('p'));
        g.fGlyphIsPartial = partial ? 1 : 0;
        g.fGlyphCharacterCount = token.mid(partial ? 1 : 0).toUInt();
        GG_AppendGlyph(array.get(), g);
    }
    return array;
}

inline QString countsOf(const TQGlyphArray* array) {
    QStringList out;
    for (std::uint64_t i = 0; i < array->fCount; ++i) {
        const TQGlyphRecord& g = array->fGlyphs[i];
        out << (g.fGlyphIsPartial ? QStringLiteral("p") : QString()) + QString::number(g.fGlyphCharacterCount);
    }
    return out.join(QLatin1Char(' '));
}

// The code points of the glyphs, as "U+FEFB U+064E".
inline QString codePointsOf(const TQGlyphArray* array) {
    QStringList out;
    for (std::uint64_t i = 0; i < array->fCount; ++i)
        out << QStringLiteral("U+%1").arg(array->fGlyphs[i].fGlyphUnicode, 4, 16, QLatin1Char('0')).toUpper();
    return out.join(QLatin1Char(' '));
}

}  // namespace kavrit::glyphtest
