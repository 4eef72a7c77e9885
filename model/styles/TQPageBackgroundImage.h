#pragma once
// An image drawn behind the text of one kind of page. Immutable; an image without a name counts
// as no image: it writes nothing and reading one gives the shared null image.

#include "base/xml/TQXMLCoding.h"

#include "model/vocabulary/TQSectionEnums.h"

#include "platform/foundation/Value.h"

namespace kavrit {

class TQPageBackgroundImage final : public Object, public TQXMLCoding {
public:
    // imageData is the content model's image data (written as a coded object).
    TQPageBackgroundImage(std::optional<QString> imageName, ObjectRef imageData,
                          const TQBackgroundImagePositioning* positioning, double alpha);
    // No name, no data, no positioning, alpha 0; one instance for the process.
    static Ref<const TQPageBackgroundImage> nullImage();

    const std::optional<QString>& imageName() const { return imageName_; }
    const ObjectRef& imageData() const { return imageData_; }
    const TQBackgroundImagePositioning* positioning() const { return positioning_; }
    double alpha() const { return alpha_; }

    Ref<const TQPageBackgroundImage> imageBySettingPositioning(const TQBackgroundImagePositioning* positioning) const;
    Ref<const TQPageBackgroundImage> imageBySettingAlpha(double alpha) const;

    // Same positioning instance, equal alphas (NaN never), equal names (two unnamed images
    // differ) and deeply equal data or both none.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString className() const override { return QStringLiteral("TQPageBackgroundImage"); }

    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<const TQPageBackgroundImage> withTQXMLCoder(TQXMLDecoder& coder,
                                                           const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    std::optional<QString> imageName_;
    ObjectRef imageData_;
    const TQBackgroundImagePositioning* positioning_;
    double alpha_;
};

}  // namespace kavrit
