#pragma once
// A document's styles for text that comes from the outside reference manager: the paragraph and
// character style of bibliography entries, and how the text styles of the formatted bibliography
// and, when active, of formatted citations map to character attributes. A mapping is a dictionary
// of character attributes (in practice kCharacterStyleKey and kCharacterStyleVariationKey); an empty
// one maps to nothing. Both lists go by text style, in this order: plain, bold, italic, bold italic,
// underline, bold underline, italic underline, bold italic underline (the bibliography's eight),
// then superscript, subscript and small caps (the citations' eleven).
//
// Immutable. Lists given or read short are completed: the bibliography's with empty mappings to 8,
// the citations' with {kCharacterStyleVariationKey: variation 0} to 11; longer lists are kept.

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Value.h"

#include <cstddef>

namespace kavrit {

class TQStyleSet;

class TQBibliographySetup final : public Object, public TQXMLCoding {
public:
    static constexpr std::size_t kBibliographyMappingCount = 8;
    static constexpr std::size_t kCitationMappingCount = 11;

    // The lists are copied (null ones are the defaults) and completed.
    TQBibliographySetup(Ref<TQParagraphStyle> bibliographyParagraphStyle,
                        Ref<TQCharacterStyle> bibliographyCharacterStyle,
                        const Array* bibliographyCharacterStyleMappings, bool citationStyleMappingActive,
                        const Array* citationStyleMappings);
    // The style set's default paragraph and character styles (the first of their kinds when it has
    // no default), default mappings, citation mapping off; null for no style set.
    static Ref<const TQBibliographySetup> setupWithStyleSet(const TQStyleSet* styleSet);

    const Ref<TQParagraphStyle>& bibliographyParagraphStyle() const { return bibliographyParagraphStyle_; }
    const Ref<TQCharacterStyle>& bibliographyCharacterStyle() const { return bibliographyCharacterStyle_; }
    const Ref<const Array>& bibliographyCharacterStyleMappings() const { return bibliographyCharacterStyleMappings_; }
    bool citationStyleMappingActive() const { return citationStyleMappingActive_; }
    const Ref<const Array>& citationStyleMappings() const { return citationStyleMappings_; }

    // Styles and mappings deeply, the flag equal.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;

    // Children "bibliography-paragraph-style", "bibliography-character-style",
    // "bibliography-style-mappings" (one "mapping" per entry, character attribute names),
    // "citation-style-mapping-active" and "citation-style-mappings".
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Null without a paragraph style: the document then has no setup.
    static Ref<const TQBibliographySetup> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    Ref<TQParagraphStyle> bibliographyParagraphStyle_;
    Ref<TQCharacterStyle> bibliographyCharacterStyle_;
    Ref<const Array> bibliographyCharacterStyleMappings_;
    bool citationStyleMappingActive_;
    Ref<const Array> citationStyleMappings_;
};

}  // namespace kavrit
