#pragma once
// The margins of a paragraph in points: the start margin and the first-line position ("indent"),
// both from the column's leading edge, and the end margin from its trailing edge. An indent below
// the start gives a hanging first line. Nothing clamps the values.
//
// Shared by reference (Ref<const TQParagraphMargins>) once placed in a style or in text; the
// setters are for builders that fill a fresh object field by field.

#include "model/vocabulary/TQStringDescribing.h"

#include "base/xml/TQXMLCoding.h"

#include "platform/foundation/Object.h"

#include <QString>

namespace kavrit {

class TQTypedStreamUnarchiver;

class TQParagraphMargins : public Object, public TQXMLCoding, public TQStringDescribing {
public:
    static inline const QString xml_start = QStringLiteral("start");
    static inline const QString xml_end = QStringLiteral("end");
    static inline const QString xml_indent = QStringLiteral("indent");

    TQParagraphMargins() = default;
    TQParagraphMargins(double start, double end, double indent) : start_(start), end_(end), indent_(indent) {}
    TQParagraphMargins(const TQParagraphMargins& other) = default;

    // All three at 0.
    static Ref<TQParagraphMargins> margins();
    static Ref<TQParagraphMargins> marginsWithStartEndIndent(double start, double end, double indent);

    double start() const { return start_; }
    double end() const { return end_; }
    double indent() const { return indent_; }
    // Fills every pointer that is not null.
    void startEndIndent(double* start, double* end, double* indent) const;

    void setStart(double start) { start_ = start; }
    void setEnd(double end) { end_ = end; }
    void setIndent(double indent) { indent_ = indent; }

    // The three values exactly equal.
    bool isEqualToMargins(const TQParagraphMargins& other) const;
    // isEqualToMargins for an object of exactly this class, else false.
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    bool isDeeplyEqual(const Object& other, bool /*ignoreStyleIDs*/) const override { return isEqual(other); }
    // "Start: …, End: …, Indent: …" with the values in the user's unit.
    QString stringDescription() const override;
    QString description() const override;

    // The attributes "start", "end" and "indent" on the element the caller opened.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // The three attributes in single precision; a missing one reads as 0.
    static Ref<const TQParagraphMargins> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    // An object builder of the class, no child builders.
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // The legacy typed-stream form (TQStyleLegacyClasses.h); nothing is written in it.
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);

private:
    double start_ = 0;
    double end_ = 0;
    double indent_ = 0;
};

}  // namespace kavrit
