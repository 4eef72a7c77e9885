#pragma once
// How a note reference in the text or the symbol at the start of a note is drawn: its character
// attributes (a character style and character overrides), the numeral notation of the number
// and its dressing. An immutable value held as Ref<const TQNoteSymbolAttributes>. It lives with the
// note style that holds it; the symbol strings are made by the content model
// (model/content/TQNoteSymbols.h).
//
// XML (inside the element the owner opens): "note-symbol-type", "note-symbol-fromat" (so
// spelled) and "note-symbol-char-attributes" (a dictionary under the character attributes' XML
// names). A missing element leaves its field empty.

#include "model/styles/TQNoteEnums.h"
#include "model/styles/TQStyle.h"

#include "base/xml/TQXMLCoding.h"

#include "platform/foundation/Value.h"

namespace kavrit {

class TQXMLObjectBuilding;

class TQNoteSymbolAttributes final : public Object, public TQXMLCoding, public TQStyleHolding {
public:
    // The dictionary is copied; any of the three may be null.
    TQNoteSymbolAttributes(const Dictionary* characterAttributes, const TQNoteSymbolType* symbolType,
                           const TQNoteSymbolFormat* symbolFormat);
    static Ref<const TQNoteSymbolAttributes> make(const Dictionary* characterAttributes,
                                                  const TQNoteSymbolType* symbolType,
                                                  const TQNoteSymbolFormat* symbolFormat);
    // The same three values as another (initWithNoteSymbolAttributes).
    static Ref<const TQNoteSymbolAttributes> withNoteSymbolAttributes(const TQNoteSymbolAttributes& other);
    // The receiver's type and format with these character attributes (copied; may be null).
    Ref<const TQNoteSymbolAttributes> noteSymbolAttributesWithCharacterAttributes(const Dictionary* attributes) const;
    // The receiver's character attributes and type with this format.
    Ref<const TQNoteSymbolAttributes> noteSymbolAttributesWithSymbolFormat(const TQNoteSymbolFormat* format) const;

    const Ref<const Dictionary>& characterAttributes() const { return characterAttributes_; }
    const TQNoteSymbolType* symbolType() const { return symbolType_; }
    const TQNoteSymbolFormat* symbolFormat() const { return symbolFormat_; }

    // The same object, or the same type and format instances and equal dictionaries.
    bool isEqualToNoteSymbolAttributes(const TQNoteSymbolAttributes& other) const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // Without the flag isEqualToNoteSymbolAttributes; with it the dictionaries compare deeply.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;

    // The character style of the attributes (and what it refers to).
    void addRelatedStylesToStyleSet(TQStyleSet& styleSet) const override;

    QString description() const override;

    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<const TQNoteSymbolAttributes> withTQXMLCoder(TQXMLDecoder& coder,
                                                            const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    Ref<const Dictionary> characterAttributes_;
    const TQNoteSymbolType* symbolType_;
    const TQNoteSymbolFormat* symbolFormat_;
};

}  // namespace kavrit
