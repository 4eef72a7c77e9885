#pragma once
// Autotitle formats turned into text: the attributed string an autotitle shows, rendered from a
// rendering info by its flow's format; the number of model characters that string is predicted
// to take (the run length of an autotitle in model text); and the format editor's string, in
// which every element but free text is one token character U+F701 carrying the element under
// kCustomInlineKey, with its way back to a format.
//
// Numbers and variables may become one inline-string character U+F700 carrying their text under
// kInlineStringGlyphKey, which glyph generation draws as one glyph. What documents give is
// checked: a flow spec, an enclosing level or a variable index outside its range shows "#"
// (the missing flow of an autotitle, "<#???#>", is the map's). Pure functions of their
// arguments, safe on any thread while the setup is not being edited; none fails.

#include "maps/TQAutotitleRenderingInfo.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQAutotitleFormat;
class TQAutotitleFormatElement;
class TQAutotitleSetup;
class TQPageInfoProvider;
class TQTextVariableProvider;

// The placeholder of a number or page number that is not known or not counted.
inline const QString kTQAutotitleIgnoredPlaceholder = QStringLiteral("#");
// The title range of a string without a title.
inline constexpr Range kTQAutotitleNoTitleRange{~std::uint64_t(0), 0};

// How a format renders in one place.
struct TQAutotitleRenderOptions {
    // The title keeps only its style variations and takes the element's (or the surrounding)
    // character attributes.
    bool variationsOnly = false;
    // Accepted for cross references; changes nothing.
    bool formatForXRef = false;
    // Numbers, page numbers and variables become inline strings (with surrounding attributes).
    bool allowInlineStrings = false;
    // Otherwise the title loses its U+2028 characters.
    bool allowLineBreaks = false;
    // The autotitle is not counted: its numbers and page number show "#".
    bool formatForIgnored = false;
    // The page number becomes a live locator to the autotitle.
    bool useLiveLocators = false;
    // Null: page numbers show "#".
    const TQPageInfoProvider* pageModel = nullptr;
    // Null: variables show the document's default values.
    const TQTextVariableProvider* variableProvider = nullptr;
    // Appended to a non-empty result; 0 for none (see TQAutotitleFormatAttributedString).
    char16_t terminateWith = 0;
};

// One element's text, with the given surrounding character attributes (null for none).
Ref<AttributedString> TQAutotitleElementAttributedString(const TQAutotitleFormatElement& element,
                                                         const TQAutotitleRenderingInfo& info,
                                                         const Dictionary* surroundingCharacterAttributes,
                                                         const TQAutotitleSetup* setup,
                                                         const TQAutotitleRenderOptions& options);
// One U+F700 showing text: the element's character attributes (the surrounding ones when it has
// none) plus kInlineStringGlyphKey.
Ref<AttributedString> TQAutotitleInlineStringElement(const QString& text, const Dictionary& elementAttributes,
                                                     const Dictionary* surroundingCharacterAttributes);

// The whole format: the elements' texts in order. With a terminator, a non-empty result ends
// with it (the last character's attributes), an empty one is U+F41A when the terminator is
// U+0003, else the terminator. With surrounding attributes their paragraph attributes cover the
// result. titleRange (may be null) receives the title's range, kTQAutotitleNoTitleRange without a
// title element.
Ref<AttributedString> TQAutotitleFormatAttributedString(const TQAutotitleFormat& format,
                                                        const TQAutotitleRenderingInfo& info,
                                                        const TQAutotitleSetup* setup,
                                                        const Dictionary* surroundingAttributes,
                                                        const TQAutotitleRenderOptions& options, Range* titleRange);

// Predicted lengths: free text its length, the title its length less its end-of-text character
// (titleLength counts it; an empty title predicts 0), types 2-4 and 6-8 one, others none.
std::uint64_t TQAutotitlePredictElementLength(std::int32_t type, std::uint64_t textLength, std::uint64_t titleLength);
std::uint64_t TQAutotitleFormatPredictedLength(const TQAutotitleFormat& format, std::uint64_t titleLength);
// The model characters of an autotitle with the title in the format (null: none): the predicted
// length plus its end, at least 4. The string model's length predictor.
std::uint64_t TQAutotitleCalculateStringModelLengthWithTitle(const AttributedString& title,
                                                             const TQAutotitleFormat* format);

// The format editor's string: each element's form (free text its text, the others a token),
// with its character attributes or {kCharacterStyleKey: characterStyle}; an end-of-text
// character; the format's paragraph attributes (or xml_paragraph_style: paragraphStyle) and
// xml_direction: direction over all of it.
Ref<AttributedString> TQAutotitleFormatEditorString(const TQAutotitleFormat& format, const ObjectRef& characterStyle,
                                                    const ObjectRef& paragraphStyle, const ObjectRef& direction);
// Back from the editor's string: runs of tokens give their elements, other runs free text; a run
// in the surrounding character style (a first character in the surrounding paragraph style)
// gives no character (paragraph) attributes.
Ref<const TQAutotitleFormat> TQAutotitleFormatWithEditorString(const AttributedString& string,
                                                               const Object* surroundingCharacterStyle,
                                                               const Object* surroundingParagraphStyle);

}  // namespace kavrit
