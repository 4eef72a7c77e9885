#pragma once
// The script substitutes a letter typed on a drawn page may need that drawing the page did not
// make. A letter typed into a run of a font that lacks its script takes the font's substitute for
// that script, which the font manager asks fontconfig for the first time it is needed (a sort of
// every installed font, milliseconds). Drawing a page makes the substitutes of the characters it
// shows; a key may bring a script the run's font has not met, such as a Latin letter typed among
// Hebrew words whose Latin neighbours are in another font. So the pairs are every font the
// page's glyph runs draw with against every script of the page's text: a view makes those the
// manager does not keep yet when idle, one a turn, and the first key then costs what the others
// cost. What a key shows does not change: the manager's answer depends only on font and script.

#include "render/TQRenderedPageRecord.h"

#include "shaping/TQFont.h"

#include <vector>

namespace kavrit {

struct TQScriptSubstitute {
    Ref<const TQFont> font;
    int script = 0;
};

// The pairs of the record's lines (main text, notes, header and footer) that the font manager
// does not keep yet (the fonts of runs drawn with a substitute left out, their scripts counted), fonts in the order the page first draws them, each with its scripts in
// ascending order; only scripts with a kept slot. Main thread or any one thread at a time, as the
// record's lines.
std::vector<TQScriptSubstitute> TQScriptSubstitutesToMake(const TQRenderedPageRecord& page);

// Makes the pair's substitute (kept by the font manager from then on).
void TQMakeScriptSubstitute(const TQScriptSubstitute& substitute);

}  // namespace kavrit
