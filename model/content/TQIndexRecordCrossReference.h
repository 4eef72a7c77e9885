#pragma once
// A cross reference of an index record: direct (to another record, by its soup key) or generic
// (free text).

#include "model/content/TQIndexEnums.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <optional>

namespace kavrit {

class TQIndexRecordCrossReference final : public Object, public TQXMLCoding {
public:
    // A null type is direct.
    TQIndexRecordCrossReference(const TQIndexRecordReferenceType* type, std::optional<QString> directReferenceID,
                                Ref<const AttributedString> genericText);
    static Ref<const TQIndexRecordCrossReference> directReferenceWithRecordID(const QString& recordID);
    static Ref<const TQIndexRecordCrossReference> genericReferenceWithText(Ref<const AttributedString> text);

    const TQIndexRecordReferenceType* type() const { return type_; }
    const std::optional<QString>& directReferenceID() const { return directReferenceID_; }
    const Ref<const AttributedString>& genericText() const { return genericText_; }

    // The same type, equal ids and deeply equal texts (style identifiers compared).
    bool isEqualToIndexRecordReference(const TQIndexRecordCrossReference& other) const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    bool isDeeplyEqual(const Object& other, bool) const override { return isEqual(other); }
    std::size_t deepHash() const override { return hash(); }

    // "type", "direct-reference-id" (when not empty), "generic-text" (model text, when not empty).
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<const TQIndexRecordCrossReference> withTQXMLCoder(TQXMLDecoder& coder,
                                                                 const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    const TQIndexRecordReferenceType* type_;
    std::optional<QString> directReferenceID_;
    Ref<const AttributedString> genericText_;
};

}  // namespace kavrit
