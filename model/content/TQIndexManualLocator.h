#pragma once
// A locator the user types into an index record instead of marking text: a mark type and the text
// as typed.

#include "model/content/TQIndexEnums.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Value.h"

#include <QString>

namespace kavrit {

class TQIndexManualLocator final : public Object, public TQXMLCoding {
public:
    // A null type is "regular".
    TQIndexManualLocator(const TQIndexMarkType* type, QString content);

    const TQIndexMarkType* type() const { return type_; }
    const QString& content() const { return content_; }

    bool isEqualToIndexManualLocator(const TQIndexManualLocator& other) const {
        return type_ == other.type_ && content_ == other.content_;
    }
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return qHash(content_); }
    bool isDeeplyEqual(const Object& other, bool) const override { return isEqual(other); }
    std::size_t deepHash() const override { return hash(); }

    // Attribute "type", the content as the element's text.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<const TQIndexManualLocator> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    const TQIndexMarkType* type_;
    QString content_;
};

}  // namespace kavrit
