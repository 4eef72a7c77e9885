#pragma once
// Reference formats turned into text: what a cross reference shows, rendered from the record of
// where its target landed and of where the reference itself landed (kimboa infos of the previous
// flow's cross-reference map); the number of model characters the reference is predicted to take
// (its run length in model text); and the reference's text through a resolver (the glyph
// generation's reference renderer).
//
// Page numbers, note symbols and autotitle range pages become one inline-string character
// U+F700 carrying their text under kInlineStringGlyphKey ("#" when the target has none); a
// missing autotitle format, title or image title shows "?". A page-number element picks its text
// by where the target lies (same page above or below, next or opposite page, previous page, above,
// below, default). The text ends with U+F41B; a format that gives no text is U+F41A alone. A
// previous-level index outside 0-9 shows "#". Null infos read as records with every field at its
// default. Pure functions of their arguments; none fails.

#include "maps/TQXRefKimboaInfoConcrete.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kavrit {

class TQAutotitleSetup;
class TQReference;
class TQReferenceFormat;
class TQReferenceFormatElement;
class TQTextVariableProvider;
class TQXReferenceResolver;

// What a format renders with; each may be null.
struct TQReferenceRenderContext {
    const TQXRefKimboaInfo* targetInfo = nullptr;
    const TQXRefKimboaInfo* referenceInfo = nullptr;
    const TQAutotitleSetup* autotitleSetup = nullptr;
    const TQTextVariableProvider* variableProvider = nullptr;
    // The attributes around the reference; their character attributes dress elements without
    // their own.
    const Dictionary* surroundingAttributes = nullptr;
};

// The page text a page-number element chooses by where the target lies; null when it has none
// that fits.
QString TQReferenceFormatPageText(const TQReferenceFormatElement& element, const TQXRefKimboaInfo* targetInfo,
                                  const TQXRefKimboaInfo* referenceInfo);

Ref<AttributedString> TQReferenceFormatElementRenderedString(const TQReferenceFormatElement& element,
                                                             const TQReferenceRenderContext& context);
// The elements' texts, then U+F41B; U+F41A alone (with the surrounding character attributes)
// when none gave text.
Ref<AttributedString> TQReferenceFormatRenderedString(const TQReferenceFormat& format,
                                                      const TQReferenceRenderContext& context);

std::uint64_t TQReferenceFormatElementPredictedLength(const TQReferenceFormatElement& element,
                                                      const TQXRefKimboaInfo* targetInfo,
                                                      const TQAutotitleSetup* autotitleSetup);
// The elements' predicted lengths plus 1 (the terminator).
std::uint64_t TQReferenceFormatPredictedLength(const TQReferenceFormat& format, const TQXRefKimboaInfo* targetInfo,
                                               const TQAutotitleSetup* autotitleSetup);

// A reference's records in a resolver: its target's (the item under the target identifier) and
// its own (the item under its unique identifier); both null without a resolver or item.
struct TQReferenceRecords {
    Ref<const TQXRefKimboaInfo> targetInfo;
    Ref<const TQXRefKimboaInfo> referenceInfo;
};
TQReferenceRecords TQReferenceRecordsInResolver(const TQReference& reference, const TQXReferenceResolver* resolver);

// The reference's text: its target's record (the resolver's item under the target identifier)
// and its own (the item under its unique identifier), rendered by its format with the resolver's
// autotitle setup and variables. Without a resolver both records are null; without a format the
// text is U+F41A.
Ref<AttributedString> TQReferenceGenerateRenderedString(const TQReference& reference,
                                                        const TQXReferenceResolver* resolver,
                                                        const Dictionary& surroundingAttributes);
// The same text, made once for alike references while the thread's run resolution scope is open
// (shaping/TQRunResolution.h: the map, styles and variables then stay as they are) and shared by
// them, immutable: references of one format and target whose own records give the same page and
// place against the target, in equal character attributes. Made anew outside a scope (at most
// 1,024 texts are kept a scope; then they are forgotten).
Ref<const AttributedString> TQReferenceSharedRenderedString(const TQReference& reference,
                                                            const TQXReferenceResolver* resolver,
                                                            const Dictionary& surroundingAttributes);

// The format editor's string: free text gives its "default" text, the other elements one token
// (U+F701 carrying the element under kCustomInlineKey), each with its character attributes or
// {kCharacterStyleKey: characterStyle}; an end-of-text character follows (on an empty format it
// carries only the character style).
Ref<AttributedString> TQReferenceFormatEditorString(const TQReferenceFormat& format, const ObjectRef& characterStyle);
// Back from the editor's string, its last character left out, by runs of equal attributes: a
// token gives its element, a text run a free-text element {"default": the run's text}; a run in
// the surrounding character style keeps no character attributes.
Ref<const TQReferenceFormat> TQReferenceFormatWithEditorString(const AttributedString& string,
                                                               const Object* surroundingCharacterStyle,
                                                               std::optional<QString> formatName);

}  // namespace kavrit
