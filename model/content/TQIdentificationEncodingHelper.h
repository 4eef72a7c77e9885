#pragma once
// A small coding class for identifications written as an attribute of an element the caller opens
// (story points write the identifications of their characters and locations through it).

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Value.h"

#include <QString>

namespace kavrit {

class TQIdentificationEncodingHelper final : public Object, public TQXMLCoding {
public:
    explicit TQIdentificationEncodingHelper(QString identification) : identification_(std::move(identification)) {}
    const QString& identification() const { return identification_; }

    // The attribute "identification".
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // The "identification" attribute when it is not empty, else the element's text (the form of
    // older archives).
    static Ref<const TQIdentificationEncodingHelper> withTQXMLCoder(TQXMLDecoder& coder,
                                                                    const Ref<const Dictionary>& attributes);

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return qHash(identification_); }

private:
    QString identification_;
};

}  // namespace kavrit
