/*
 * Implements what the elements of both index formats have in common: comparison, hashing, XML and
 * the mapping between type numbers and names. A subclass supplies its table of names and its
 * typeName(), which the encoder calls. On reading, childBuilders() says how each child tag is
 * parsed, and readWithTQXMLCoder() then collects the parsed values for the subclass to build its
 * element from.
 */
#include "model/content/TQIndexFormatElement.h"

#include "model/styles/TQStyleModelServices.h"

#include "base/Log.h"
#include "base/xml/TQXMLDecoder.h"
#include "base/xml/TQXMLNSStringBuilder.h"

#include "platform/foundation/Hash.h"

#include <QHash>

namespace kavrit {

namespace {

const QString kTypeTag = QStringLiteral("type");
const QString kTextTag = QStringLiteral("text");
const QString kCharacterAttributesTag = QStringLiteral("character-attributes");

// Treats null and empty as equal, which fits the encoder, since it writes neither.
bool attributesDeeplyEqual(const Dictionary* a, const Dictionary* b, bool ignoreStyleIDs) {
    const bool emptyA = !a || a->isEmpty();
    const bool emptyB = !b || b->isEmpty();
    // Past this line both dictionaries exist and have entries, so both can be dereferenced.
    if (emptyA || emptyB) return emptyA && emptyB;
    return a->isDeeplyEqual(*b, ignoreStyleIDs);
}

}  // namespace

TQIndexFormatElement::TQIndexFormatElement(std::int32_t type, const Dictionary* characterAttributes,
                                           std::optional<QString> text)
    : type_(type), characterAttributes_(characterAttributes ? makeRef<Dictionary>(*characterAttributes) : nullptr),
      text_(std::move(text)) {}

bool TQIndexFormatElement::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* e = dynamic_cast<const TQIndexFormatElement*>(&other);
    // The cheap checks on class, type and text come before the deep comparison of attributes. A
    // missing text and an empty one count as different here.
    return e && isMemberOfClassOf(*e) && e->type_ == type_ && e->text_ == text_ &&
           attributesDeeplyEqual(characterAttributes_.get(), e->characterAttributes_.get(), ignoreStyleIDs);
}

std::size_t TQIndexFormatElement::deepHash() const {
    // Attributes are left out, so elements that differ only there share a hash. That keeps the
    // hash valid whether or not style IDs are ignored in the comparison.
    return TQHashCombine(static_cast<std::size_t>(type_), qHash(text_.value_or(QString())));
}

void TQIndexFormatElement::addRelatedStylesToStyleSet(TQStyleSet& styleSet) const {
    TQAddRelatedStylesOfObjectToStyleSet(characterAttributes_.get(), styleSet);
}

void TQIndexFormatElement::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodeStringWithTag(typeName(), kTypeTag);
    if (text_ && !text_->isEmpty()) coder.encodeStringWithTag(*text_, kTextTag);
    if (characterAttributes_ && !characterAttributes_->isEmpty())
        coder.encodeDictionaryWithTagKeyMappings(*characterAttributes_, kCharacterAttributesTag,
                                                 TQStyleModelServices::characterAttributeCoding().internalToXML);
}

// Missing children stay null in the result, which leaves the choice of a default to the subclass.
TQIndexFormatElement::Read TQIndexFormatElement::readWithTQXMLCoder(TQXMLDecoder& coder) {
    Read read;
    if (const auto* s = objectCast<const String>(coder.decodeObjectForKey(kTypeTag).get())) read.typeName = s->string();
    if (const auto* s = objectCast<const String>(coder.decodeObjectForKey(kTextTag).get())) read.text = s->string();
    read.characterAttributes = refCast<const Dictionary>(coder.decodeObjectForKey(kCharacterAttributesTag));
    return read;
}

// These tags must match the ones readWithTQXMLCoder() asks for; a new child needs an entry in
// both.
TQXMLBuilderMap TQIndexFormatElement::childBuilders() {
    return {
        {kTypeTag, TQXMLNSStringBuilder::builder()},
        {kTextTag, TQXMLNSStringBuilder::builder()},
        // Reads with the character coding installed when the element is read.
        {kCharacterAttributesTag, TQStyleModelServices::characterAttributesDictionaryBuilder()},
    };
}

// The type is the position in the table. With three names, 0 to 2 are valid, and 3 or -1 is logged
// and gives an empty string.
QString TQIndexFormatElement::typeToString(std::int32_t type, std::span<const char* const> names, const char* method) {
    if (type < 0 || static_cast<std::size_t>(type) >= names.size()) {
        TQLog_imp(1, QStringLiteral("%1: unknown type: %2"), method, type);
        return QString(QStringLiteral(""));
    }
    return QString::fromLatin1(names[static_cast<std::size_t>(type)]);
}

// The reverse of typeToString: the position of the matching name is the type, so a name in third
// place gives 2. The comparison is exact, including case.
std::int32_t TQIndexFormatElement::stringToType(const QString& string, std::span<const char* const> names,
                                                const char* method) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (string == QLatin1String(names[i])) return static_cast<std::int32_t>(i);
    TQLog_imp(1, QStringLiteral("%1: unknown string: %2"), method, string);
    // Falling back to 0 requires each table to keep free text in first place.
    return 0;
}

}  // namespace kavrit
