#pragma once
// Model-text helpers of layout and rendering: a string without its line separators, a string
// that takes one set of character attributes while keeping only its own style variations, the
// test for a total-pages field (also inside table cells), the first letter capitalised (the
// Turkish dotted capital I under a "tr" locale), autotitle runs rebuilt to the lengths their
// titles need, and the stored header or footer text of a document part with its height. Pure
// functions of their arguments (the last two edit or read only what they are given), safe on any
// thread for strings no other thread changes; none fails.

#include "platform/foundation/AttributedString.h"

#include <QLocale>

namespace kavrit {

class TQAutotitleSetup;
class TQDocumentPart;

// The string without its U+2028 characters; the receiver itself when it has none.
Ref<const AttributedString> attributedStringByStrippingLineBreaks(const Ref<const AttributedString>& s);

// Every run's attributes replaced by the dictionary's, keeping the run's own style variation
// (kCharacterStyleVariationKey), else the dictionary's, when it is not 0.
void applyCharacterAttributesAndMapVariations(AttributedString& s, const Dictionary& attributes);
Ref<AttributedString> attributedStringByApplyingCharacterAttributesAndMappingVariations(const AttributedString& s,
                                                                                        const Dictionary& attributes);

// A U+F6FF in the text or in a cell of one of its tables (nested tables are not searched).
bool containesTotalNumberOfPagesCharacter(const AttributedString& s);

// A copy whose first code point is upper case, with the first character's attributes; the
// receiver itself when it has no upper case.
Ref<const AttributedString> attributedStringByCapitalizingWithLocale(const Ref<const AttributedString>& s,
                                                                     const QLocale& locale);

// The one implementation of autotitle lengths: TQAdjustAutotitleModelLengths of the document
// format (model/fileformat/TQModelTextUpgrade.h), over the predictor the maps bind. True when any
// run was rebuilt.
bool adjustAutotitleModelLengths(AttributedString& s, const TQAutotitleSetup* setup);

// The header (document part type 2) or footer text stored for the part's page kind at its page
// range start, with its height and automatic-height flag (each written only when given); null
// when there is none.
Ref<const AttributedString> resolveHooterStringForHooterDocumentPart(const AttributedString& s,
                                                                     const TQDocumentPart& part, double* height,
                                                                     bool* autoHeight);

}  // namespace kavrit
