#pragma once
// The format of the text of cross references between index records: elements of free text (0,
// "free-text"), the reference body (1, "reference-body"), the record's name (2, "record-name"),
// the name of the record above it (3, "super-name") and the end of text (4, "eot").

#include "model/content/TQIndexFormatElement.h"

namespace kavrit {

class TQIndexRecordReferenceFormatElement final : public TQIndexFormatElement {
public:
    using TQIndexFormatElement::TQIndexFormatElement;
    enum Type : std::int32_t { FreeText = 0, ReferenceBody = 1, RecordName = 2, SuperName = 3, EndOfText = 4 };

    static Ref<const TQIndexRecordReferenceFormatElement>
    formatElementWithType(std::int32_t type, const Dictionary* characterAttributes, std::optional<QString> text) {
        return makeRef<TQIndexRecordReferenceFormatElement>(type, characterAttributes, std::move(text));
    }

    // "", "Reference Body", "Record Name", "Super Record Name" (localized), "".
    QString menuTitle() const override;
    QString typeName() const override { return indexRecordReferenceFormatElementTypeToString(type()); }
    // "element type: <type name>, text: ..., attributes: ...".
    QString description() const override;

    static QString indexRecordReferenceFormatElementTypeToString(std::int32_t type);
    static std::int32_t stringToIndexGroupFormatElementType(const QString& string);

    static Ref<const TQIndexRecordReferenceFormatElement> withTQXMLCoder(TQXMLDecoder& coder,
                                                                         const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();
};

class TQIndexRecordReferenceFormat final : public TQIndexFormatOf<TQIndexRecordReferenceFormatElement> {
public:
    using TQIndexFormatOf::TQIndexFormatOf;
    static Ref<const TQIndexRecordReferenceFormat> formatWithElements(Elements elements) {
        return makeRef<TQIndexRecordReferenceFormat>(std::move(elements));
    }

    // "index record reference format: <elements>".
    QString description() const override;
    static Ref<const TQIndexRecordReferenceFormat> withTQXMLCoder(TQXMLDecoder& coder,
                                                                  const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();
};

}  // namespace kavrit
