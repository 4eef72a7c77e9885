/*
 * Makes, compares, describes and codes a paragraph's three margins, held as doubles in points.
 * Writing and reading use the same three attribute names, so a change to one side has to be made
 * on the other. Equality and hashing both rest on exactly these three values, with no tolerance,
 * and must stay in step.
 */
#include "model/styles/TQParagraphMargins.h"

#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQMeasureUnitFormatter.h"

#include "base/TQStringValues.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/StringFormat.h"

#include <functional>

namespace kavrit {

namespace {

// Maps -0.0 to 0.0: the two are equal under ==, so margins holding either must give the same hash.
std::size_t hashDouble(double v) { return std::hash<double>()(v == 0 ? 0.0 : v); }

}  // namespace

Ref<TQParagraphMargins> TQParagraphMargins::margins() { return makeRef<TQParagraphMargins>(); }

Ref<TQParagraphMargins> TQParagraphMargins::marginsWithStartEndIndent(double start, double end, double indent) {
    return makeRef<TQParagraphMargins>(start, end, indent);
}

void TQParagraphMargins::startEndIndent(double* start, double* end, double* indent) const {
    if (start) *start = start_;
    if (end) *end = end_;
    if (indent) *indent = indent_;
}

bool TQParagraphMargins::isEqualToMargins(const TQParagraphMargins& other) const {
    return start_ == other.start_ && end_ == other.end_ && indent_ == other.indent_;
}

bool TQParagraphMargins::isEqual(const Object& other) const {
    // The class test comes first because the static_cast is valid only for an object of this
    // class.
    return isMemberOfClassOf(other) && isEqualToMargins(static_cast<const TQParagraphMargins&>(other));
}

std::size_t TQParagraphMargins::hash() const {
    // The shifts make the position count: in a plain xor, start 72 with end 0 would collide with
    // start 0 and end 72.
    return hashDouble(start_) ^ (hashDouble(end_) << 1) ^ (hashDouble(indent_) << 2);
}

QString TQParagraphMargins::stringDescription() const {
    const TQMeasureUnitFormatter formatter;
    return TQEnumFillFormat(TQEnumLocalizedString("Start: %@, End: %@, Indent: %@"),
                            {formatter.stringForPointValue(static_cast<float>(start_)),
                             formatter.stringForPointValue(static_cast<float>(end_)),
                             formatter.stringForPointValue(static_cast<float>(indent_))});
}

QString TQParagraphMargins::description() const {
    return TQFormat(QStringLiteral("%1 start: %2, end: %3, indent: %4"), Object::description(), start_, end_, indent_);
}

void TQParagraphMargins::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.addAttributeFloatValue(xml_start, start_);
    coder.addAttributeFloatValue(xml_end, end_);
    coder.addAttributeFloatValue(xml_indent, indent_);
}

Ref<const TQParagraphMargins> TQParagraphMargins::withTQXMLCoder(TQXMLDecoder&,
                                                                 const Ref<const Dictionary>& attributes) {
    // A null attribute dictionary is treated as if all three attributes were missing, so each
    // margin becomes 0.0.
    auto value = [&](const QString& name) -> double {
        return attributes ? TQStringFloatValue(attributes->stringForKey(name)) : 0.0;
    };
    return makeRef<TQParagraphMargins>(value(xml_start), value(xml_end), value(xml_indent));
}

Ref<TQXMLObjectBuilding> TQParagraphMargins::xmlBuilder() { return TQXMLObjectBuilder::forClass<TQParagraphMargins>(); }

}  // namespace kavrit
