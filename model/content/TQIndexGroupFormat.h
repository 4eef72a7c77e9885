#pragma once
// The format of an index's group headings (the letter over each group of entries): elements of
// free text (0, "free-text"), the group letter (1, "group-letter") and the end of text (2, "eot").

#include "model/content/TQIndexFormatElement.h"

namespace kavrit {

class TQIndexGroupFormatElement final : public TQIndexFormatElement {
public:
    using TQIndexFormatElement::TQIndexFormatElement;
    enum Type : std::int32_t { FreeText = 0, GroupLetter = 1, EndOfText = 2 };

    // The element's text, "Group Letter" (localized) or "eot".
    QString menuTitle() const override;
    QString typeName() const override { return indexGroupFormatElementTypeToString(type()); }
    // "element type: <menu title>, text: ..., attributes: ...".
    QString description() const override;

    // Logged and "" for a type outside the table.
    static QString indexGroupFormatElementTypeToString(std::int32_t type);
    // Logged and free text for an unknown name.
    static std::int32_t stringToIndexGroupFormatElementType(const QString& string);

    static Ref<const TQIndexGroupFormatElement> withTQXMLCoder(TQXMLDecoder& coder,
                                                               const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();
};

class TQIndexGroupFormat final : public TQIndexFormatOf<TQIndexGroupFormatElement> {
public:
    using TQIndexFormatOf::TQIndexFormatOf;

    // [group letter, end of text], each with {kCharacterStyleKey: the style} and no text.
    static Ref<const TQIndexGroupFormat> defaultFormatWithCharacterStyle(const ObjectRef& characterStyle);

    QString description() const override;
    static Ref<const TQIndexGroupFormat> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();
};

}  // namespace kavrit
