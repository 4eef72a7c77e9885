#pragma once
// The attributes of one kind of page of a page style (odd, even or first): page colour, header and
// footer with their texts and heights, and the background image. Immutable; page overrides make
// changed copies. The kind of page is told only by the override keys that address a value.

#include "model/styles/TQPageBackgroundImage.h"

#include "base/archive/TQColorValue.h"
#include "base/xml/TQXMLCoding.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <vector>

namespace kavrit {

class TQTypedStreamUnarchiver;

class TQSpreadPartAttributes final : public Object, public TQXMLCoding {
public:
    // The texts are copied; null values take the defaults of the plain constructor.
    TQSpreadPartAttributes(Ref<const TQColorValue> backgroundColor, const TQBool* hasHeader, const TQBool* hasFooter,
                           Ref<const AttributedString> headerText, Ref<const AttributedString> footerText,
                           Ref<const TQFloat> headerHeight, Ref<const TQFloat> footerHeight,
                           const TQBool* autoHeaderHeight, const TQBool* autoFooterHeight,
                           Ref<const TQPageBackgroundImage> backgroundImage);
    // White, no header or footer, empty texts in the shared default character and paragraph
    // styles, heights 0, both heights automatic, the null image.
    TQSpreadPartAttributes();

    const TQBool* hasHeader() const { return hasHeader_; }
    const TQBool* hasFooter() const { return hasFooter_; }
    const Ref<const AttributedString>& headerText() const { return headerText_; }
    const Ref<const AttributedString>& footerText() const { return footerText_; }
    const Ref<const TQFloat>& headerHeight() const { return headerHeight_; }
    const Ref<const TQFloat>& footerHeight() const { return footerHeight_; }
    const TQBool* autoHeaderHeight() const { return autoHeaderHeight_; }
    const TQBool* autoFooterHeight() const { return autoFooterHeight_; }
    const Ref<const TQColorValue>& backgroundColor() const { return backgroundColor_; }
    const Ref<const TQPageBackgroundImage>& backgroundImage() const { return backgroundImage_; }

    // The value a spread-part key of any page kind names; raises NSInternalInconsistencyException
    // "attributeForKey:key unknown key: <key> object: <description>" for any other key.
    ObjectRef attributeForKey(const QString& key) const;
    // Walks the keys in order; each spread-part key with a value of the attribute's kind in the
    // dictionary sets its attribute (a later key for the same attribute wins). A new value when
    // any key was taken, else the receiver.
    Ref<const TQSpreadPartAttributes>
    spreadPartAttributesBySettingAttributesFromDictionary(const std::vector<QString>& keys,
                                                          const Dictionary& dictionary) const;
    Ref<const TQSpreadPartAttributes> spreadPartAttributesBySettingValueForKey(const ObjectRef& value,
                                                                               const QString& key) const;
    // Whether the key is one of the thirty spread-part keys.
    static bool isSpreadPartKey(const QString& key);

    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString className() const override { return QStringLiteral("TQSpreadPartAttributes"); }

    // Header and footer texts go through the installed model-text coder (flags 2, read with 10).
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Elements that are missing take the defaults of the plain constructor.
    static Ref<const TQSpreadPartAttributes> withTQXMLCoder(TQXMLDecoder& coder,
                                                            const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // The legacy typed-stream form (TQStyleLegacyClasses.h); nothing is written in it.
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);

private:
    Ref<const TQColorValue> backgroundColor_;
    const TQBool* hasHeader_;
    const TQBool* hasFooter_;
    Ref<const AttributedString> headerText_;
    Ref<const AttributedString> footerText_;
    Ref<const TQFloat> headerHeight_;
    Ref<const TQFloat> footerHeight_;
    const TQBool* autoHeaderHeight_;
    const TQBool* autoFooterHeight_;
    Ref<const TQPageBackgroundImage> backgroundImage_;
};

}  // namespace kavrit
