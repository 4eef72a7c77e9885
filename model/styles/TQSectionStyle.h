#pragma once
// The style of a section: columns, their gutter and its rule, the background behind the columns,
// the space above them and the line numbering. Edited in place inside modification brackets;
// the outermost end answers whether anything that affects rendering changed.

#include "model/styles/TQLineNumbering.h"
#include "model/styles/TQStyle.h"

#include "base/archive/TQColorValue.h"
#include "base/xml/TQXMLCoding.h"

#include "model/vocabulary/TQBackgroundColor.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "platform/foundation/Value.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQTypedStreamUnarchiver;

class TQSectionStyle final : public TQStyle, public TQStyleKindClassSide<TQStyleKind::Section> {
public:
    // The eleven attributes in the order of the section override keys.
    struct Attributes {
        Ref<const Number> columnCount;
        const TQBool* balanceColumns = nullptr;
        Ref<const TQFloat> gutterWidth;
        const TQStrokeType* gutterLineType = nullptr;
        Ref<const TQColorValue> gutterLineColor;
        Ref<const TQFloat> gutterLineWidth;
        Ref<const TQFloat> gutterLineTopDistance;
        Ref<const TQFloat> gutterLineBottomDistance;
        Ref<const TQBackgroundColor> backgroundColor;
        Ref<const TQFloat> spaceAboveColumn;
        Ref<const TQLineNumbering> lineNumbering;
    };
    // One balanced column, an 11-point gutter without a rule (black, 1 point, no gaps), a clear
    // background, no space above, no line numbering.
    static Attributes defaultAttributes();

    // Null attributes take the defaults.
    TQSectionStyle(QString name, QString styleID, Attributes attributes);
    // A new identifier and the defaults.
    explicit TQSectionStyle(QString name);
    // The other style's name and attributes; a new identifier when uniqueID is set.
    TQSectionStyle(const TQSectionStyle& other, bool uniqueID);

    // Shared, named by the localized "Default Section Style".
    static Ref<TQSectionStyle> defaultSectionStyle();
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // Made once and kept.
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder();
    // The legacy typed-stream form (TQStyleLegacyClasses.h); nothing is written in it.
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);

    TQStyleKind styleKind() const override { return TQStyleKind::Section; }
    const Attributes& attributes() const { return a_; }
    const Ref<const Number>& columnCount() const { return a_.columnCount; }
    const TQBool* balanceColumns() const { return a_.balanceColumns; }
    const Ref<const TQFloat>& gutterWidth() const { return a_.gutterWidth; }
    const TQStrokeType* gutterLineType() const { return a_.gutterLineType; }
    const Ref<const TQColorValue>& gutterLineColor() const { return a_.gutterLineColor; }
    const Ref<const TQFloat>& gutterLineWidth() const { return a_.gutterLineWidth; }
    const Ref<const TQFloat>& gutterLineTopDistance() const { return a_.gutterLineTopDistance; }
    const Ref<const TQFloat>& gutterLineBottomDistance() const { return a_.gutterLineBottomDistance; }
    const Ref<const TQBackgroundColor>& backgroundColor() const { return a_.backgroundColor; }
    const Ref<const TQFloat>& spaceAboveColumn() const { return a_.spaceAboveColumn; }
    const Ref<const TQLineNumbering>& lineNumbering() const { return a_.lineNumbering; }

    // Name and identifier changes (TQStyle's setters) never count as rendering changes.
    // Each stores a changed value and marks a rendering change. Column count, colours, space
    // above and line numbering are unchanged when equal; the others only when the same object.
    void setColumnCount(Ref<const Number> v);
    void setBalanceColumns(const TQBool* v);
    void setGutterWidth(Ref<const TQFloat> v);
    void setGutterLineType(const TQStrokeType* v);
    void setGutterLineColor(Ref<const TQColorValue> v);
    void setGutterLineWidth(Ref<const TQFloat> v);
    void setGutterLineTopDistance(Ref<const TQFloat> v);
    void setGutterLineBottomDistance(Ref<const TQFloat> v);
    void setBackgroundColor(Ref<const TQBackgroundColor> v);
    void setSpaceAboveColumn(Ref<const TQFloat> v);
    void setLineNumbering(Ref<const TQLineNumbering> v);

    // Overrides: the eleven section override keys; nothing (or ignored) for any other key or for a
    // value of the wrong kind.
    ObjectRef attributeForKey(const QString& key) const;
    void applyOverrideForKey(const ObjectRef& value, const QString& key);
    void applySectionOverridesFromDictionaryForceNotification(const Dictionary& overrides, bool force);
    void applyOverridesFromDictionary(const Dictionary& overrides) override {
        applySectionOverridesFromDictionaryForceNotification(overrides, false);
    }
    // The keys whose value equals the style's, in key-group order.
    std::vector<QString> collectRedundentOverrideKeys(const Dictionary& overrides) const;

    bool isEqualToSectionStyle(const TQSectionStyle& other, const TQStyleComparison& comparison) const;
    bool isEqualToSectionStyle(const TQSectionStyle& other, bool ignoreName, bool ignoreID) const;
    using TQStyle::isEqualToStyle;
    // False for a style of another kind.
    bool isEqualToStyle(const TQStyle& other, bool ignoreName, bool ignoreID) const override;
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    // A style of another kind changes nothing.
    bool applyStyle(const TQStyle& other) override;
    Ref<TQStyle> copyStyle(bool uniqueID) const override { return makeRef<TQSectionStyle>(*this, uniqueID); }

    QString className() const override { return QStringLiteral("TQSectionStyle"); }
    QString description() const override;

    // Written as a pooled reference; the pooled element holds the name, identifier and attributes.
    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Missing elements take the defaults; the result is matched in the installed section context.
    static Ref<TQSectionStyle> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);

private:
    Attributes a_;
};

}  // namespace kavrit
