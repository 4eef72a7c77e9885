/*
 * Keeps a run's OpenType features as bits in one immutable word and converts them to interface
 * text and XML. Changing features yields another object, or the same one if nothing changed. One
 * table of bits and tags drives writing, reading and the XML builder, so these three stay in step.
 * A second table, in menu order, supplies the names for the description.
 */
#include "model/vocabulary/TQOpenTypeFeatures.h"

#include "base/xml/TQXMLDummyTagBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include <QCoreApplication>
#include <QStringList>

namespace kavrit {

namespace {

// The English text is itself the translation key, so editing a feature name also changes the key
// looked up.
QString localized(const char* key) { return QCoreApplication::translate("Localizable", key); }

// The named features in the order of the feature menus.
struct NamedFeature {
    // A single bit; the combined small-capitals entry exists only in the XML mapping.
    std::uint32_t bit;
    const char* text;
};
// Order here decides the order of names in the description and is not numeric: 0x100000 follows
// 0x80 to keep the two small-capitals features together. Bit 0x1 has no row.
constexpr NamedFeature kNamedFeatures[] = {
    {0x2, "Discretionary ligatures"},
    {0x4, "Fractions"},
    {0x8, "Ordinal"},
    {0x10, "Swash"},
    {0x20, "Titling alternates"},
    {0x40, "Contextual alternates"},
    {0x80, "Small Capitals"},
    {0x100000, "Small Capitals From Capitals "},
    {0x10000, "Stylistic alternates"},
    {0x20000, "Justification alternates"},
    {0x40000, "Historical forms"},
    {0x80000, "Historical ligatures"},
    {0x100, "Superscript/Superior"},
    {0x200, "Subscript/Inferior"},
    {0x400, "Numerator"},
    {0x800, "Denominator"},
    {0x1000, "Tabular Lining"},
    {0x2000, "Proportional Lining"},
    {0x4000, "Proportional Old Style"},
    {0x8000, "Tabular Old Style"},
};

}  // namespace

// Makes a new object on each call, even for 0, so two equal sets may be different objects. Compare
// them by value, not by address.
Ref<const TQOpenTypeFeatures> TQOpenTypeFeatures::featuresWithValue(std::uint32_t value) {
    return makeRef<TQOpenTypeFeatures>(value);
}

Ref<const TQOpenTypeFeatures> TQOpenTypeFeatures::noFeatures() {
    static const Ref<const TQOpenTypeFeatures> none = makeRef<TQOpenTypeFeatures>(0u);
    return none;
}

// Clears the masked bits, then sets the new ones. With value 0x6, bits 0x8 and mask 0xC, 0x6 &
// ~0xC leaves 0x2, and OR with 0x8 gives 0xA. Bits outside the mask would be switched on as well,
// since they are not filtered.
Ref<const TQOpenTypeFeatures> TQOpenTypeFeatures::featuresWithBitsMask(std::uint32_t bits, std::uint32_t mask) const {
    // OR rather than addition: a bit outside the mask that is already on must not carry into the
    // next feature.
    const std::uint32_t newValue = (value_ & ~mask) | bits;
    // Checked before the zero case, so an empty set that stays empty returns itself and not the
    // shared object.
    if (newValue == value_) return Ref<const TQOpenTypeFeatures>(this);
    if (newValue == 0) return noFeatures();
    return featuresWithValue(newValue);
}

// A null argument compares as unequal.
bool TQOpenTypeFeatures::isEqualToOpentypeFeatures(const TQOpenTypeFeatures* other) const {
    return other == this || (other && other->value_ == value_);
}

bool TQOpenTypeFeatures::isEqual(const Object& other) const {
    if (&other == this) return true;
    // The class check must come before the static_cast, which does no check of its own.
    if (!isMemberOfClassOf(other)) return false;
    return static_cast<const TQOpenTypeFeatures&>(other).value_ == value_;
}

// The flag is ignored because the set holds no style identifiers; a deep comparison is the same as
// a plain one.
bool TQOpenTypeFeatures::isDeeplyEqual(const Object& other, bool) const { return isEqual(other); }

QString TQOpenTypeFeatures::stringDescription() const {
    if (value_ == 0) return localized("All features off");
    QStringList names;
    // Value 0x3 gives just "Discretionary ligatures", because 0x1 is not in the table.
    for (const NamedFeature& f : kNamedFeatures)
        if (value_ & f.bit) names.append(localized(f.text));
    return names.join(QStringLiteral(", "));
}

const std::vector<TQOpenTypeFeatureEntry>& TQOpenTypeFeatures::valueAndTagMapping() {
    // Row order is the order in which elements are written. The tags are part of the file format,
    // so changing one stops existing files from being read the same way.
    static const std::vector<TQOpenTypeFeatureEntry> s_valueAndTagMapping = {
        {0x1, QStringLiteral("ligatures"), true},
        {0x2, QStringLiteral("discretionary-ligatures"), true},
        {0x4, QStringLiteral("fractions"), true},
        {0x8, QStringLiteral("ordinal"), true},
        {0x10, QStringLiteral("swash"), true},
        {0x20, QStringLiteral("titling-alternates"), true},
        {0x40, QStringLiteral("contextual-alternates"), true},
        // Both small-capital bits at once; only read.
        {0x100080, QStringLiteral("all-small-saps"), false},
        {0x100, QStringLiteral("superscript-superior"), true},
        {0x200, QStringLiteral("subscript-inferior"), true},
        {0x400, QStringLiteral("numerator"), true},
        {0x800, QStringLiteral("denominator"), true},
        {0x1000, QStringLiteral("tabular-lining"), true},
        {0x2000, QStringLiteral("proportional-lining"), true},
        {0x4000, QStringLiteral("proportional-oldstyle"), true},
        {0x8000, QStringLiteral("tabular-oldstyle"), true},
        {0x10000, QStringLiteral("stylistic-alternate"), true},
        {0x20000, QStringLiteral("justification-alternate"), true},
        {0x40000, QStringLiteral("historical-forms"), true},
        {0x80000, QStringLiteral("historical-ligatures"), true},
        {0x80, QStringLiteral("small-caps"), true},
        {0x100000, QStringLiteral("small-caps-from-caps"), true},
    };
    return s_valueAndTagMapping;
}

void TQOpenTypeFeatures::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    // Small capitals are written one bit at a time: 0x100080 produces "small-caps" and
    // "small-caps-from-caps", as the combined row is not marked written. A bit without a row
    // leaves no trace in the XML.
    for (const TQOpenTypeFeatureEntry& entry : valueAndTagMapping())
        if (entry.written && (entry.bits & value_) != 0) coder.standAloneTag(entry.tag);
}

// Only the presence of a child counts. Children "ligatures" and "fractions" give 0x1 | 0x4 = 0x5,
// and no known child gives 0.
Ref<const TQOpenTypeFeatures> TQOpenTypeFeatures::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    std::uint32_t value = 0;
    // OR: a file that names a bit twice ("all-small-saps" and "small-caps") still gives the set.
    for (const TQOpenTypeFeatureEntry& entry : valueAndTagMapping())
        if (coder.containsValueForKey(entry.tag)) value |= entry.bits;
    return featuresWithValue(value);
}

Ref<TQXMLObjectBuilding> TQOpenTypeFeatures::xmlBuilder() {
    static const Ref<TQXMLObjectBuilding> s_xml_builder_TQOpenTypeFeatures = [] {
        TQXMLBuilderMap children;
        // Covers all rows, including the one that is never written, so that reading accepts every
        // tag in the table.
        for (const TQOpenTypeFeatureEntry& entry : valueAndTagMapping())
            children.insert(entry.tag, TQXMLDummyTagBuilder::builder());
        return Ref<TQXMLObjectBuilding>(TQXMLObjectBuilder::forClass<TQOpenTypeFeatures>(std::move(children)));
    }();
    return s_xml_builder_TQOpenTypeFeatures;
}

}  // namespace kavrit
