#pragma once
// Formatted text from outside the program (the reference manager's citations and bibliography
// entries) arrives as rich text: runs with a font named by PostScript name, a size, font traits,
// underline, colour, baseline offset and superscript. The conversion makes model text of it: a
// table of character-style mappings picks the style per combination of bold, italic and
// underline; runs without a mapping get the default character style with overrides that keep
// their look.
//
// The family and face of a PostScript name come from the model's font look-up service
// (TQModelTextUpgradeServices::fontFamilyAndFace, bound at start-up to fontconfig).

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"

#include "base/archive/TQColorValue.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kavrit {

class TQParagraphDirection;

// Font traits of a rich-text run.
enum TQRichTextTraits : std::uint32_t {
    kTQRichTextItalicTrait = 0x1,
    kTQRichTextBoldTrait = 0x2,
    kTQRichTextSmallCapsTrait = 0x80,
};

struct TQRichTextRun {
    QString text = {};
    // Empty when the run names no font.
    QString postScriptName = {};
    double pointSize = 0;
    std::uint32_t traits = 0;
    // Non-zero: underlined.
    std::int64_t underlineStyle = 0;
    Ref<const TQColorValue> foregroundColor = {};
    std::optional<double> baselineOffset = {};
    // Positive superscript, negative subscript.
    std::int64_t superscript = 0;
};
using TQRichText = std::vector<TQRichTextRun>;

// The mapping index of a run: 4 x underlined + 2 x italic + 1 x bold.
int TQRichTextMappingIndex(const TQRichTextRun& run);

// New model text with the runs' characters. mappings (may be null) holds up to eight
// dictionaries with "characterStyle" and "characterStyleVariation"; a run whose mapping names a
// style gets it (and its variation), any other the default character style with its overrides
// (those the style already has left out). Small capitals always give the small-caps case type.
// The paragraph style and direction cover the whole text; line ends become paragraph returns and
// direction controls are dropped.
Ref<AttributedString> attributedStringByConvertingToKavritWithCharacterStyleMappings(
    const TQRichText& text, const Array* mappings, const Ref<const TQParagraphStyle>& paragraphStyle,
    const Ref<const TQCharacterStyle>& characterStyle, const TQParagraphDirection* paragraphDirection);

// In one pass over model text: U+2029 and a U+000A not after U+000D become U+000D, a U+000A after
// U+000D and the direction marks and embeddings are deleted (the attributed form of
// convertNewlinesAndStripString).
void convertNewlinesAndStripAttributedString(AttributedString& s);

}  // namespace kavrit
