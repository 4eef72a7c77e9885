/*
 * Gathers the fonts and scripts of a page's glyph runs into one collection, then crosses every
 * font with every script and keeps the pairs the font manager does not hold yet. Because the
 * collection spans the whole page, a script met in one run is also paired with the fonts of the
 * other runs. Making a substitute is a separate call for a single pair.
 */
#include "render/TQPageScriptSubstitutes.h"

#include "shaping/TQFontManager.h"

#include "strikes/TQCGStrike.h"
#include "strikes/TQContainerStrike.h"

#include "base/unicode/TQUDB.h"

#include <QChar>

#include <algorithm>

#include <cstdint>
#include <vector>

namespace kavrit {

namespace {

struct PageFonts {
    std::vector<const TQFont*> fonts;
    std::uint32_t scripts = 0;    // bit s: a character of script s
    std::vector<char16_t> units;  // a run's characters where it keeps them in bytes

    void add(const TQStrike& strike) {
        if (const auto* container = objectCast<const TQContainerStrike>(&strike)) {
            for (const Ref<TQStrike>& child : container->strikes()) add(*child);
            return;
        }
        const auto* run = objectCast<const TQCGStrike>(&strike);
        if (!run) return;
        // A letter typed into a run drawn with a substitute takes the run's own font, not it.
        if (const auto* font = objectCast<const TQFont>(&run->glypher());
            font && !(run->glyphEffect() & kTQGlyphEffectSubstituteFont) &&
            std::find(fonts.begin(), fonts.end(), font) == fonts.end())
            fonts.push_back(font);
        // The view may rest on units, which the next run fills again, so the text is read to its
        // end here.
        const QStringView text = run->text(units);
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t c = text[i].unicode();
            // A surrogate pair counts as one character, so D835 DC00 is looked up as U+1D400 and
            // the index steps over its second unit.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
            const std::uint32_t script = TQUDBGetCharacterScript(c);
            // A script without a kept slot sets no bit; the set has 32 bits, so kScriptSlots must
            // not exceed 32.
            if (script > 0 && script < std::uint32_t(TQSubstituteFontCache::kScriptSlots)) scripts |= 1u << script;
        }
    }
};

}  // namespace

std::vector<TQScriptSubstitute> TQScriptSubstitutesToMake(const TQRenderedPageRecord& page) {
    PageFonts found;
    for (const TQRenderedPageRecord::Line& line : page.lines()) found.add(*line.strike);
    std::vector<TQScriptSubstitute> wanted;
    TQFontManager& manager = TQFontManager::fontManager();
    for (const TQFont* font : found.fonts)
        for (int script = 1; script < TQSubstituteFontCache::kScriptSlots; ++script)
            if ((found.scripts >> script & 1) && TQSubstituteRepresentativeLetter(script) != 0 &&
                !manager.hasSubstituteForScript(*font, script))
                wanted.push_back({Ref<const TQFont>(font), script});
    return wanted;
}

void TQMakeScriptSubstitute(const TQScriptSubstitute& substitute) {
    // The returned font is not needed, since the manager keeps it; a pair without a font does
    // nothing.
    if (substitute.font) TQFontManager::fontManager().substituteFontForScript(*substitute.font, substitute.script);
}

}  // namespace kavrit
