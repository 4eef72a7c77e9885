/*
 * Builds, compares, hashes and converts to and from XML a value made of a character attribute
 * dictionary, a symbol type and a symbol format. The variant methods go through make and so
 * through the constructor, which copies the dictionary; the receiver is left unchanged. The three
 * tags are shared by encoder, decoder and builder, so the three must change together. A null field
 * is a state of its own throughout: it is left out of the XML and comes back as null.
 */
#include "model/styles/TQNoteSymbolAttributes.h"

#include "model/styles/TQStyleModelServices.h"

#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/StringFormat.h"

namespace kavrit {

namespace {

const QString kSymbolTypeTag = QStringLiteral("note-symbol-type");
// This spelling is what gets written and looked up; with another one, the format in XML already
// stored under this tag would no longer be found.
const QString kSymbolFormatTag = QStringLiteral("note-symbol-fromat");
const QString kCharacterAttributesTag = QStringLiteral("note-symbol-char-attributes");

}  // namespace

// Null character attributes stay null and do not become an empty dictionary. The copy keeps
// entries the caller later adds or removes from reaching this value.
TQNoteSymbolAttributes::TQNoteSymbolAttributes(const Dictionary* characterAttributes,
                                               const TQNoteSymbolType* symbolType,
                                               const TQNoteSymbolFormat* symbolFormat)
    : characterAttributes_(characterAttributes ? Ref<const Dictionary>(makeRef<Dictionary>(*characterAttributes))
                                               : Ref<const Dictionary>()),
      symbolType_(symbolType), symbolFormat_(symbolFormat) {}

Ref<const TQNoteSymbolAttributes> TQNoteSymbolAttributes::make(const Dictionary* characterAttributes,
                                                               const TQNoteSymbolType* symbolType,
                                                               const TQNoteSymbolFormat* symbolFormat) {
    return makeRef<TQNoteSymbolAttributes>(characterAttributes, symbolType, symbolFormat);
}

Ref<const TQNoteSymbolAttributes>
TQNoteSymbolAttributes::withNoteSymbolAttributes(const TQNoteSymbolAttributes& other) {
    return make(other.characterAttributes_.get(), other.symbolType_, other.symbolFormat_);
}

// Passing null yields a value without character attributes, not one that keeps the receiver's.
Ref<const TQNoteSymbolAttributes>
TQNoteSymbolAttributes::noteSymbolAttributesWithCharacterAttributes(const Dictionary* attributes) const {
    return make(attributes, symbolType_, symbolFormat_);
}

Ref<const TQNoteSymbolAttributes>
TQNoteSymbolAttributes::noteSymbolAttributesWithSymbolFormat(const TQNoteSymbolFormat* format) const {
    return make(characterAttributes_.get(), symbolType_, format);
}

bool TQNoteSymbolAttributes::isEqualToNoteSymbolAttributes(const TQNoteSymbolAttributes& other) const {
    if (&other == this) return true;
    // Type and format are compared by address, so two values match only if they refer to the same
    // enumeration instances.
    return symbolType_ == other.symbolType_ && symbolFormat_ == other.symbolFormat_ &&
           TQObjectsOrNilsEqual(characterAttributes_, other.characterAttributes_);
}

bool TQNoteSymbolAttributes::isEqual(const Object& other) const {
    return isMemberOfClassOf(other) && isEqualToNoteSymbolAttributes(static_cast<const TQNoteSymbolAttributes&>(other));
}

// Only the dictionary's entry count goes in, so equal values hash alike, while different
// dictionaries of the same size collide and are left to isEqual. With all three fields null the
// inputs are -1, -1 and 0; an empty dictionary gives the same 0 as a null one.
std::size_t TQNoteSymbolAttributes::hash() const {
    return qHashMulti(0, symbolType_ ? symbolType_->value() : -1, symbolFormat_ ? symbolFormat_->value() : -1,
                      characterAttributes_ ? characterAttributes_->count() : 0);
}

bool TQNoteSymbolAttributes::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    if (!isMemberOfClassOf(other)) return false;
    const auto& o = static_cast<const TQNoteSymbolAttributes&>(other);
    if (!ignoreStyleIDs) return isEqualToNoteSymbolAttributes(o);
    if (symbolType_ != o.symbolType_ || symbolFormat_ != o.symbolFormat_) return false;
    // This also settles the case where both are null; the next check then rejects exactly one
    // null, so both can be dereferenced below.
    if (characterAttributes_ == o.characterAttributes_) return true;
    if (!characterAttributes_ || !o.characterAttributes_) return false;
    return characterAttributes_->isDeeplyEqual(*o.characterAttributes_, true);
}

void TQNoteSymbolAttributes::addRelatedStylesToStyleSet(TQStyleSet& styleSet) const {
    TQAddRelatedStylesOfObjectToStyleSet(characterAttributes_.get(), styleSet);
}

QString TQNoteSymbolAttributes::description() const {
    return QStringLiteral("TQNoteSymbolAttributes type: %1 format: %2 attributes: %3")
        .arg(TQArgText(symbolType_), TQArgText(symbolFormat_), TQArgText(characterAttributes_));
}

void TQNoteSymbolAttributes::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    if (symbolType_) coder.encodeObjectWithTag(symbolType_, kSymbolTypeTag);
    if (symbolFormat_) coder.encodeObjectWithTag(symbolFormat_, kSymbolFormatTag);
    // The keys are translated from internal to XML names here; the dictionary builder registered
    // in xmlBuilder handles the same element on reading.
    if (characterAttributes_)
        coder.encodeDictionaryWithTagKeyMappings(*characterAttributes_, kCharacterAttributesTag,
                                                 TQStyleModelServices::characterAttributeCoding().internalToXML);
}

Ref<const TQNoteSymbolAttributes> TQNoteSymbolAttributes::withTQXMLCoder(TQXMLDecoder& coder,
                                                                         const Ref<const Dictionary>&) {
    const ObjectRef type = coder.decodeObjectForKey(kSymbolTypeTag);
    const ObjectRef format = coder.decodeObjectForKey(kSymbolFormatTag);
    const ObjectRef attributes = coder.decodeObjectForKey(kCharacterAttributesTag);
    // A missing element or an object of another class casts to null and leaves just that field
    // empty, without failing the whole decode.
    return make(dynamic_cast<const Dictionary*>(attributes.get()), dynamic_cast<const TQNoteSymbolType*>(type.get()),
                dynamic_cast<const TQNoteSymbolFormat*>(format.get()));
}

Ref<TQXMLObjectBuilding> TQNoteSymbolAttributes::xmlBuilder() {
    return TQXMLObjectBuilder::forClass<TQNoteSymbolAttributes>({
        {kSymbolTypeTag, TQNoteSymbolType::xmlBuilder()},
        {kSymbolFormatTag, TQNoteSymbolFormat::xmlBuilder()},
        {kCharacterAttributesTag, TQStyleModelServices::characterAttributesDictionaryBuilder()},
    });
}

}  // namespace kavrit
