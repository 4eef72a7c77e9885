#pragma once
// What the index model shares: model text written inside index values (names, generic cross
// references, the display attributes' headings), the conversion of index display attributes to
// values the archive can write, and the index values installed in the index style's services.

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLEncoder.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <cstdint>

namespace kavrit {

// Index names and texts: written with flags 20, read with 28 (ending with the end-of-text
// character).
inline constexpr std::uint32_t kTQIndexTextEncodingFlags = 20;
inline constexpr std::uint32_t kTQIndexTextDecodingFlags = 28;

// A child element of the tag holding the text, written through the installed model-text coder
// (without one the element is empty).
void TQEncodeIndexModelTextWithTag(const AttributedString& text, const QString& tag, std::uint32_t flags,
                                   TQXMLEncoder& coder);

// Writes a model text held inside another value with its own flags; read back by a model-text
// builder, which gives the text itself.
class TQIndexModelTextEncodingWrapper final : public Object, public TQXMLCoding {
public:
    TQIndexModelTextEncodingWrapper(Ref<const AttributedString> text, std::uint32_t flags)
        : text_(std::move(text)), flags_(flags) {}
    const Ref<const AttributedString>& attributedString() const { return text_; }
    std::uint32_t encodingFlags() const { return flags_; }
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;

private:
    Ref<const AttributedString> text_;
    std::uint32_t flags_;
};

// dictionaryByConvertingIndexAttributesToEncodableTypes: a copy in which the five heading texts are
// wrapped (flags 0), the text and section attribute dictionaries and the character attributes of
// each level and locator type are under their XML names.
Ref<Dictionary> TQDictionaryByConvertingIndexAttributesToEncodableTypes(const Dictionary& attributes);

// The builders of the index style and every index display attribute by key, the model texts and attribute
// dictionaries read with the codings installed when they are read.
TQXMLBuilderMap TQIndexDisplayAttributeXMLBuilders();

// Installs the index model's enumerations, formats, conversion and builders in the index style's
// services (called by the content model's start-up).
void TQInstallIndexStyleServices();

}  // namespace kavrit
