#pragma once
// Font and OpenType-feature edits of an attribute dictionary (character overrides), as the
// character attribute editor makes them: the family of the main or secondary font, bold or italic
// faces, feature bits under a mask. An edit works on the fonts the dictionary stores (a missing one
// is the null font) or, resolving, on the fonts in effect through the dictionary's character
// style, so that a font inherited from the style is converted and stored as an override. A
// conversion answering the null font removes the key; one answering nothing or the very same font
// changes nothing. Conversions are the registered character-font kind's.

#include "model/styles/TQCharacterFont.h"

#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace kavrit {

using TQFontConversion = std::function<Ref<const TQCharacterFont>(const Ref<const TQCharacterFont>&)>;

// For each key in order: the font (in effect when resolving: the main font for
// "characterMainFont", the secondary font for any other key) handed to the conversion.
void applyFontConversionWithKeysApplyByResolving(Dictionary& attributes, const std::vector<QString>& fontKeys,
                                                 bool applyByResolving, const TQFontConversion& conversion);
void applyMainFontFamilyApplyByResolving(Dictionary& attributes, const QString& family, bool applyByResolving);
void applySecondaryFontFamilyApplyByResolving(Dictionary& attributes, const QString& family, bool applyByResolving);
// The main font, then the secondary one.
void convertFontFaceToBoldApplyByResolving(Dictionary& attributes, bool bold, bool applyByResolving);
void convertFontFaceToItalicApplyByResolving(Dictionary& attributes, bool italic, bool applyByResolving);
// The features in effect with the bits under the mask set to the given ones; stored only when
// that gives another feature set.
void applyOpentypeFeatureBitsMask(Dictionary& attributes, std::uint32_t bits, std::uint32_t mask);

}  // namespace kavrit
