#pragma once
// The XML form of find expressions: one "regex" element whose content is the root's elements in
// order, literal text as character data, every other element by its tag with its settings as
// attributes. Elements write themselves through any TQXMLEncoder (the object archive, or the
// writer here); TQRegexGroupXMLBuilder reads them back in any parse: the "regex" element is
// transparent to it, nested "group" elements get group builders of their own, and an element of a
// tag no class has is skipped with everything inside it.
//
// Reading never fails on content: missing attributes take their defaults, malformed numbers read
// as their leading integer (0 when there is none), and values outside what an element may hold
// are brought inside it (a backreference index outside 1-9 refers to no group, logged; code
// points of special characters and ranges that are surrogates or above U+10FFFF become U+FFFD).
// A stand-alone file (TQRegexWithXMLData) fails only when it is not XML, is larger than
// kTQRegexXMLMaximumLength, nests deeper than kTQRegexXMLMaximumDepth, or its document element
// is not "regex".
//
// The tag registry is one immutable table made on first use; builders are immutable and serve any
// number of parses on any threads.

#include "find/TQRegex.h"

#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Exception.h"

#include <QByteArray>

#include <cstddef>

namespace kavrit {

// Limits of a stand-alone expression file.
inline constexpr std::size_t kTQRegexXMLMaximumLength = std::size_t(4) << 20;
inline constexpr std::size_t kTQRegexXMLMaximumDepth = 128;

inline const QString kTQRegexXMLErrorDomain = QStringLiteral("TQRegexXMLErrorDomain");
enum : std::int64_t {
    // The document element is not "regex".
    kTQRegexXMLNotAnExpressionError = 1,
};

// Reads a group's content: the builder of the element that holds an expression (and of every
// nested "group").
class TQRegexGroupXMLBuilder final : public TQXMLObjectBuilding {
public:
    static Ref<TQRegexGroupXMLBuilder> builder();
    // The builder of an element tag; null for a tag no class registered.
    static const TQXMLObjectBuilding* xmlBuilderForTag(const QString& tag);

    std::unique_ptr<TQXMLElementReader>
    attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) const override;

private:
    class Reader;
};

// The expression of a file whose document element is "regex"; null with the error otherwise.
[[nodiscard]] Ref<const TQRegexGroup> TQRegexWithXMLData(const QByteArray& data, Error* error);
// The file form of a root: an XML declaration and the "regex" element.
QByteArray TQRegexXMLData(const TQRegex& root);

}  // namespace kavrit
