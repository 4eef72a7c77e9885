/*
 * Wraps an optional settings object in a value that offers no setters: a change means making a new
 * object and storing that in place of the old one. Owners can therefore share one instance.
 */
#pragma once
// A section's line numbering: on with its settings, or off (no settings).

#include "model/styles/TQLineNumberingAttributes.h"

namespace kavrit {

// Being on or off has no flag of its own; the settings pointer alone decides it.
class TQLineNumbering final : public Object, public TQXMLCoding {
public:
    explicit TQLineNumbering(Ref<const TQLineNumberingAttributes> attributes = {})
        : attributes_(std::move(attributes)) {}
    // Returns a new object at each call, so test for off with attributes() or isEqual, not by
    // address.
    static Ref<const TQLineNumbering> noLineNumbering() { return makeRef<TQLineNumbering>(); }
    static Ref<const TQLineNumbering> lineNumberingWithAttributes(Ref<const TQLineNumberingAttributes> attributes) {
        return makeRef<TQLineNumbering>(std::move(attributes));
    }
    // Nothing is carried over from this object, since the settings are its only state; passing
    // null turns numbering off.
    Ref<const TQLineNumbering> lineNumberingBySettingAttributes(Ref<const TQLineNumberingAttributes> attributes) const {
        return lineNumberingWithAttributes(std::move(attributes));
    }

    // Null when line numbering is off.
    const Ref<const TQLineNumberingAttributes>& attributes() const { return attributes_; }

    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString className() const override { return QStringLiteral("TQLineNumbering"); }

    // A child "attributes" when on, nothing when off.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<const TQLineNumbering> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    Ref<const TQLineNumberingAttributes> attributes_;
};

}  // namespace kavrit
