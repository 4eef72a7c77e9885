#pragma once
// The style of the pages of a page range: whether the first page and the odd and even pages
// differ, the page-number notation, margins and orientation, and the spread-part attributes of
// odd, even and first pages. Also the margins-and-orientation value and the archive round trip
// styles use to rebind their embedded styles to another environment.

#include "model/styles/TQSpreadPartAttributes.h"
#include "model/styles/TQStyle.h"

#include "base/TQValueTypes.h"
#include "base/xml/TQXMLCoding.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQNumeralNotation.h"

#include "platform/foundation/Value.h"

#include <functional>
#include <vector>

namespace kavrit {

class TQTypedStreamUnarchiver;

class TQStyleEnvironment;

// Facing pages, orientation and the four margins in points. Immutable.
class TQPageMarginsAndOrientation final : public Object, public TQXMLCoding {
public:
    TQPageMarginsAndOrientation(bool facingPages, bool landscapeOrientation, double topMargin, double bottomMargin,
                                double outerMargin, double innerMargin);
    // Single-sided, portrait, top and bottom 90, outer and inner 72; a new value on each call.
    static Ref<const TQPageMarginsAndOrientation> defaultMarginsAndOrientation();

    bool facingPages() const { return facingPages_; }
    bool landscapeOrientation() const { return landscapeOrientation_; }
    double topMargin() const { return topMargin_; }
    double bottomMargin() const { return bottomMargin_; }
    double outerMargin() const { return outerMargin_; }
    double innerMargin() const { return innerMargin_; }
    TQPageMargins pageMargins() const {
        return TQPageMarginsMake(facingPages_, topMargin_, innerMargin_, bottomMargin_, outerMargin_);
    }

    // Copies with one field changed ("Orierntation" as the callers spell it).
    Ref<const TQPageMarginsAndOrientation> marginsAndOrierntationBySettingFacingPages(bool v) const;
    Ref<const TQPageMarginsAndOrientation> marginsAndOrierntationBySettingLandscapeOrientation(bool v) const;
    Ref<const TQPageMarginsAndOrientation> marginsAndOrierntationBySettingTopMargin(double v) const;
    Ref<const TQPageMarginsAndOrientation> marginsAndOrierntationBySettingBottomMargin(double v) const;
    Ref<const TQPageMarginsAndOrientation> marginsAndOrierntationBySettingInnerMargin(double v) const;
    Ref<const TQPageMarginsAndOrientation> marginsAndOrierntationBySettingOuterMargin(double v) const;
    // Facing pages and the four margins from the record; the orientation is kept.
    Ref<const TQPageMarginsAndOrientation> marginsAndOrierntationBySettingPageMargins(TQPageMargins margins) const;

    // Both flags equal and the four margins numerically equal (a NaN margin never is).
    bool isEqualToMarginsAndOrientation(const TQPageMarginsAndOrientation& other) const;
    bool isEqual(const Object& other) const override;
    bool isDeeplyEqual(const Object& other, bool) const override { return isEqual(other); }
    std::size_t hash() const override;
    QString className() const override { return QStringLiteral("TQPageMarginsAndOrientation"); }
    QString description() const override;

    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<const TQPageMarginsAndOrientation> withTQXMLCoder(TQXMLDecoder& coder,
                                                                 const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    bool facingPages_;
    bool landscapeOrientation_;
    double topMargin_;
    double bottomMargin_;
    double outerMargin_;
    double innerMargin_;
};

class TQPageStyle final : public TQStyle, public TQStyleKindClassSide<TQStyleKind::Page> {
public:
    // Null values take the defaults of a new style (no, no, arabic, default margins, default
    // spread parts).
    TQPageStyle(const QString& name, const QString& styleID, const TQBool* differentFirstPage,
                const TQBool* differentOddAndEven, const TQPageNumberType* numberType,
                Ref<const TQPageMarginsAndOrientation> marginsAndOrientation,
                Ref<const TQSpreadPartAttributes> oddAttributes, Ref<const TQSpreadPartAttributes> evenAttributes,
                Ref<const TQSpreadPartAttributes> firstAttributes);
    // A new identifier, nothing different, arabic numbers, the default margins and one spread part
    // for all three page kinds: white, no header or footer, empty texts in the given styles,
    // heights 20, automatic heights, no background image.
    TQPageStyle(const QString& name, const ObjectRef& paragraphStyle, const ObjectRef& characterStyle);
    // The other style's name and values; a new identifier when uniqueID is set.
    TQPageStyle(const TQPageStyle& other, bool uniqueID);

    // Shared, named "default", over the shared default paragraph and character styles.
    static Ref<TQPageStyle> defaultPageStyle();
    static Ref<TQXMLObjectBuilding> xmlBuilder() { return styleReferenceXMLBuilder(); }
    // Made once and kept; also knows the elements of the earlier form.
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder();
    // The legacy typed-stream form (TQStyleLegacyClasses.h); nothing is written in it.
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);

    TQStyleKind styleKind() const override { return TQStyleKind::Page; }
    const TQBool* differentFirstPage() const { return differentFirstPage_; }
    const TQBool* differentOddAndEven() const { return differentOddAndEven_; }
    const TQPageNumberType* numberType() const { return numberType_; }
    const Ref<const TQPageMarginsAndOrientation>& marginsAndOrientation() const { return margins_; }
    const Ref<const TQSpreadPartAttributes>& oddAttributes() const { return odd_; }
    const Ref<const TQSpreadPartAttributes>& evenAttributes() const { return even_; }
    const Ref<const TQSpreadPartAttributes>& firstAttributes() const { return first_; }

    // Null is ignored. The flags and number type change when another object is given; the spread
    // parts when not deeply equal; the margins when not equal. Every change marks rendering.
    void setDifferentFirstPage(const TQBool* v);
    void setDifferentOddAndEven(const TQBool* v);
    void setNumberType(const TQPageNumberType* v);
    void setMarginsAndOrientation(Ref<const TQPageMarginsAndOrientation> v);
    void setOddAttributes(Ref<const TQSpreadPartAttributes> v);
    void setEvenAttributes(Ref<const TQSpreadPartAttributes> v);
    void setFirstAttributes(Ref<const TQSpreadPartAttributes> v);
    void forceRenderingChanged() { markRenderingChanged(); }

    // ---- Overrides ----
    // The four page values, or the spread-part value of the odd, even or first attributes; raises
    // NSInternalInconsistencyException "attributeForKey unknown key: <key> object: <description>"
    // for any other key.
    ObjectRef attributeForKey(const QString& key) const;
    // The matching setter, or a changed copy of the spread part; other keys and values of the
    // wrong kind are ignored.
    void setAttributeForKey(const ObjectRef& value, const QString& key);
    // Every page override key with a value in the dictionary, in key-group order, inside a
    // bracket of its own; force marks a rendering change before it closes.
    void applyPageOverridesFromDictionaryForceNotification(const Dictionary& overrides, bool force);
    // The page override keys whose value is deeply equal to the style's, in key-group order;
    // empty when there is none.
    std::vector<QString> collectRedundentOverrideKeys(const Dictionary& overrides) const;
    // The dictionary's value when present, else the style's.
    ObjectRef resolveAttributeWithDict(const QString& key, const Dictionary& overrides) const;
    // Page overrides of documents before format 2.9 in the present form.
    Ref<Dictionary> convertOverridesFromPre29(const Dictionary& overrides) const;

    // ---- TQStyle ----
    using TQStyle::isEqualToStyle;
    // The spread parts' style IDs are compared.
    bool isEqualToStyle(const TQStyle& other, bool ignoreName, bool ignoreID) const override;
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    bool applyStyle(const TQStyle& other) override;
    Ref<TQStyle> copyStyle(bool uniqueID) const override { return makeRef<TQPageStyle>(*this, uniqueID); }
    // Rebinds the styles of the odd and even header and footer texts; the first page is kept.
    void reloadInternalsWithEnvironment(TQStyleEnvironment& environment) override;

    QString className() const override { return QStringLiteral("TQPageStyle"); }
    QString description() const override;

    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Reads the present and the earlier form and matches the style in the installed page context.
    static Ref<TQPageStyle> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);

protected:
    // The odd and even attributes' styles; the first page's are not visited.
    void addRelatedStylesOfContentToStyleSet(TQStyleSet& styleSet) const override;

private:
    bool isEqualToPageStyle(const TQPageStyle& other, const TQStyleComparison& comparison) const;

    const TQBool* differentFirstPage_;
    const TQBool* differentOddAndEven_;
    const TQPageNumberType* numberType_;
    Ref<const TQPageMarginsAndOrientation> margins_;
    Ref<const TQSpreadPartAttributes> odd_;
    Ref<const TQSpreadPartAttributes> even_;
    Ref<const TQSpreadPartAttributes> first_;
};

}  // namespace kavrit
