/*
 * Computes the symbol text of list items, lays a partial override over a list style's level, and
 * moves both kinds of value to and from XML. The two classes share storage, tags, child builders
 * and the field writer; the override adds a bit set that its comparison, hashing, resolving,
 * describing and writing consult before they use a field. Data read from XML passes through the
 * child builders and then withTQXMLCoder, which builds a finished value. Changes to an override go
 * through a private copy that is handed out as const, so an instance already shared keeps its
 * contents.
 */
#include "model/styles/TQListLevelAttributes.h"

#include "model/styles/TQListLevel.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/xml/TQXMLObjectBuilder.h"

#include "base/xml/TQXMLTagAttributesRetainer.h"
#include "platform/foundation/StringFormat.h"

#include <QHashFunctions>

namespace kavrit {

namespace {

// These tags serve three places that must agree: encodeFields writes them, memberBuilders maps
// them to child builders, and both withTQXMLCoder methods look them up. A tag changed here also
// stops matching XML that was written with the old one.
const QString kMarginPosTag = QStringLiteral("margin-pos");
const QString kIndentPosTag = QStringLiteral("indent-pos");
const QString kSymbolPosTag = QStringLiteral("symbol-pos");
const QString kSymbolTypeTag = QStringLiteral("symbol-type");
const QString kSymbolFormatTypeTag = QStringLiteral("symbol-format-type");
const QString kSymbolCharacterAttributesTag = QStringLiteral("symbol-character-attributes");

// Gives the level a dictionary object of its own, so entries the caller later adds to or removes
// from its dictionary do not show up in a value that is already hashed or shared. Null yields an
// empty Ref.
Ref<const Dictionary> copyOf(const Dictionary* dictionary) {
    return dictionary ? Ref<const Dictionary>(makeRef<Dictionary>(*dictionary)) : Ref<const Dictionary>();
}

bool dictionariesEqual(const Dictionary* a, const Dictionary* b) { return TQObjectsOrNilsEqual(a, b); }

// The pointer test comes first so that two nulls count as equal; after it, a single null means
// unequal, and the dereference below is reached only with two dictionaries.
bool dictionariesDeeplyEqual(const Dictionary* a, const Dictionary* b, bool ignoreStyleIDs) {
    if (a == b) return true;
    if (!a || !b) return false;
    return a->isDeeplyEqual(*b, ignoreStyleIDs);
}

// Hash shared by both classes. The symbol dictionary is not an input, so values that differ only
// there collide and are told apart by the equality methods. Equal values still get equal hashes,
// which is what hashed containers need.
std::size_t positionsHash(double margin, double indent, double symbol, std::int32_t type, std::int32_t format) {
    return qHashMulti(0, margin, indent, symbol, type, format);
}

// "%.3f" and "%.f" of the C locale.
QString fixed(double value, int decimals) { return QString::number(value, 'f', decimals); }

const TQNumericNotationType* notation(std::int32_t value) {
    return TQNumericNotationType::numericNotationTypeWithValue(value);
}

}  // namespace

// ---- TQListLevelAttributes ---------------------------------------------------------------------

TQListLevelAttributes::TQListLevelAttributes(double marginPosition, double indentPosition, double symbolPosition,
                                             std::int32_t symbolType, std::int32_t symbolFormat,
                                             const Dictionary* symbolCharacterAttributes)
    : marginPosition_(marginPosition), indentPosition_(indentPosition), symbolPosition_(symbolPosition),
      symbolType_(symbolType), symbolFormat_(symbolFormat),
      symbolCharacterAttributes_(copyOf(symbolCharacterAttributes)) {}

Ref<const TQListLevelAttributes> TQListLevelAttributes::make(double marginPosition, double indentPosition,
                                                             double symbolPosition, std::int32_t symbolType,
                                                             std::int32_t symbolFormat,
                                                             const Dictionary* symbolCharacterAttributes) {
    // The constructor copies the dictionary, so the caller may pass a temporary or a raw pointer
    // whose owner goes away after the call.
    return makeRef<TQListLevelAttributes>(marginPosition, indentPosition, symbolPosition, symbolType, symbolFormat,
                                          symbolCharacterAttributes);
}

// Reads the stored fields directly and gives a plain level. Passed an override, it would take the
// stored values whether or not their bits are set; resolveListLevelAttributesWithStyle is the
// method that respects the bits.
Ref<const TQListLevelAttributes> TQListLevelAttributes::withListLevelAttributes(const TQListLevelAttributes& other) {
    return make(other.marginPosition_, other.indentPosition_, other.symbolPosition_, other.symbolType_,
                other.symbolFormat_, other.symbolCharacterAttributes_.get());
}

bool TQListLevelAttributes::isEqualToListLevelAttributes(const TQListLevelAttributes& other) const {
    // Positions are compared without a tolerance: 36.0 and 36.001 make two different levels,
    // although both could look the same when shown without decimals.
    return marginPosition_ == other.marginPosition_ && indentPosition_ == other.indentPosition_ &&
           symbolPosition_ == other.symbolPosition_ && symbolType_ == other.symbolType_ &&
           symbolFormat_ == other.symbolFormat_ &&
           dictionariesEqual(symbolCharacterAttributes_.get(), other.symbolCharacterAttributes_.get());
}

bool TQListLevelAttributes::isEqual(const Object& other) const {
    if (&other == this) return true;
    // The class test has to come before the static_cast, which is valid only once the other object
    // is known to be of this class.
    return isMemberOfClassOf(other) && isEqualToListLevelAttributes(static_cast<const TQListLevelAttributes&>(other));
}

std::size_t TQListLevelAttributes::hash() const {
    return positionsHash(marginPosition_, indentPosition_, symbolPosition_, symbolType_, symbolFormat_);
}

// Differs from isEqual only in the dictionary step, where ignoreStyleIDs is handed on to the
// dictionary's own deep comparison. The numeric fields are unaffected by the flag.
bool TQListLevelAttributes::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    if (!isMemberOfClassOf(other)) return false;
    const auto& o = static_cast<const TQListLevelAttributes&>(other);
    return marginPosition_ == o.marginPosition_ && indentPosition_ == o.indentPosition_ &&
           symbolPosition_ == o.symbolPosition_ && symbolType_ == o.symbolType_ && symbolFormat_ == o.symbolFormat_ &&
           dictionariesDeeplyEqual(symbolCharacterAttributes_.get(), o.symbolCharacterAttributes_.get(),
                                   ignoreStyleIDs);
}

Ref<AttributedString> TQListLevelAttributes::symbolStringForIndex(std::int64_t index, bool isRTL,
                                                                  std::int64_t startIndex) const {
    // The two arguments are simply added, so index 2 with startIndex 1 gives the number 3, and
    // index 0 with startIndex 5 gives 5. symbolType_ must be a value that has a notation, as the
    // result is used at once.
    const QString number = notation(symbolType_)->stringWithInt(index + startIndex);
    QString text = TQListSymbolFormatType::symbolTextForValue(symbolFormat_, number);
    // Appended after the format has wrapped the number, so the end-of-text character is the last
    // one of the string and not inside the wrapping.
    text.append(QChar(TQEndOfTextCharacter));

    // A new dictionary for each call: the symbol attributes are merged into it, and the level's
    // own dictionary stays as it was.
    auto attributes = Dictionary::make();
    attributes->setObjectForKey(TQParagraphStyle::defaultParagraphStyle(), xml_paragraph_style);
    attributes->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(isRTL)), xml_direction);
    // A level without symbol attributes is valid; its symbol then carries just the paragraph style
    // and the direction.
    if (symbolCharacterAttributes_) attributes->addEntriesFromDictionary(*symbolCharacterAttributes_);
    return AttributedString::make(std::move(text), attributes);
}

void TQListLevelAttributes::addRelatedStylesToStyleSet(TQStyleSet& styleSet) const {
    TQAddRelatedStylesOfObjectToStyleSet(symbolCharacterAttributes_.get(), styleSet);
}

QString TQListLevelAttributes::description() const {
    // The three values are passed to one arg call, which fills all the places in a single pass.
    // Positions 36, 18 and 0 give "marginPosition:36.000, indentPosition:18.000
    // ,symbolPosition:0.000". Symbol type, format and attributes do not appear in the text.
    return QStringLiteral("marginPosition:%1, indentPosition:%2 ,symbolPosition:%3")
        .arg(fixed(marginPosition_, 3), fixed(indentPosition_, 3), fixed(symbolPosition_, 3));
}

// Writer for both classes. The bits in fields choose the elements: a plain level passes all six,
// an override passes its own set. A value of 0 is still written when its bit is set, because for
// an override the presence of the element carries meaning.
void TQListLevelAttributes::encodeFields(TQXMLEncoder& coder, std::uint32_t fields) const {
    if (fields & kListLevelOverrideMarginPosition) coder.encodeFloatWithTag(marginPosition_, kMarginPosTag);
    if (fields & kListLevelOverrideIndentPosition) coder.encodeFloatWithTag(indentPosition_, kIndentPosTag);
    if (fields & kListLevelOverrideSymbolPosition) coder.encodeFloatWithTag(symbolPosition_, kSymbolPosTag);
    if (fields & kListLevelOverrideSymbolType) coder.encodeObjectWithTag(notation(symbolType_), kSymbolTypeTag);
    if (fields & kListLevelOverrideSymbolFormat)
        coder.encodeObjectWithTag(TQListSymbolFormatType::listSymbolFormatTypeWithValue(symbolFormat_),
                                  kSymbolFormatTypeTag);
    // The bit alone is not enough here: without a dictionary no element is written, even when all
    // fields are asked for. A reader then finds no dictionary and stores null.
    if ((fields & kListLevelOverrideSymbolCharacterAttributes) && symbolCharacterAttributes_)
        coder.encodeDictionaryWithTagKeyMappings(*symbolCharacterAttributes_, kSymbolCharacterAttributesTag,
                                                 TQStyleModelServices::characterAttributeCoding().internalToXML);
}

void TQListLevelAttributes::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    encodeFields(coder, kListLevelOverrideAllFields);
}

namespace {

// Turns a decoded enum element into its integer. An absent element or an object of another type
// makes the cast yield null, and the result is then 0.
std::int32_t enumValue(const ObjectRef& object) {
    const auto* value = dynamic_cast<const TQEnum*>(object.get());
    return value ? value->value() : 0;
}

}  // namespace

Ref<const TQListLevelAttributes> TQListLevelAttributes::withTQXMLCoder(TQXMLDecoder& coder,
                                                                       const Ref<const Dictionary>&) {
    // Held in a local so that the decoded object stays alive while make copies from the raw
    // pointer that the cast below returns. A missing or differently typed object becomes a null
    // dictionary.
    const ObjectRef attributes = coder.decodeObjectForKey(kSymbolCharacterAttributesTag);
    return make(coder.decodeFloatForKey(kMarginPosTag), coder.decodeFloatForKey(kIndentPosTag),
                coder.decodeFloatForKey(kSymbolPosTag), enumValue(coder.decodeObjectForKey(kSymbolTypeTag)),
                enumValue(coder.decodeObjectForKey(kSymbolFormatTypeTag)),
                dynamic_cast<const Dictionary*>(attributes.get()));
}

TQXMLBuilderMap TQListLevelAttributes::memberBuilders() {
    // One number builder is shared by the three position entries.
    const Ref<TQXMLObjectBuilding> number = TQXMLNSNumberBuilder::builder();
    return {
        {kMarginPosTag, number},
        {kIndentPosTag, number},
        {kSymbolPosTag, number},
        {kSymbolTypeTag, TQNumericNotationType::xmlBuilder()},
        {kSymbolFormatTypeTag, TQListSymbolFormatType::xmlBuilder()},
        {kSymbolCharacterAttributesTag, TQStyleModelServices::characterAttributesDictionaryBuilder()},
    };
}

// The children are declared here through memberBuilders, and withTQXMLCoder looks up their results
// under the same tags. A new field needs an entry in the map as well as a line in the reader and
// the writer.
Ref<TQXMLObjectBuilding> TQListLevelAttributes::xmlBuilder() {
    return TQXMLObjectBuilder::forClass<TQListLevelAttributes>(memberBuilders());
}

// ---- TQListLevelAttributesOverride -------------------------------------------------------------

bool TQActiveListLevelAttributeOverridesEqual(std::uint32_t a, std::uint32_t b) {
    // The exclusive or leaves the bits that differ, and the mask drops those above bit 5. For
    // example 0x41 and 0x01 differ in 0x40 only, which the mask clears, so they count as equal;
    // 0x01 and 0x03 differ in 0x02 and do not.
    return ((a ^ b) & kListLevelOverrideAllFields) == 0;
}

TQListLevelAttributesOverride::TQListLevelAttributesOverride(double marginPosition, double indentPosition,
                                                             double symbolPosition, std::int32_t symbolType,
                                                             std::int32_t symbolFormat,
                                                             const Dictionary* symbolCharacterAttributes,
                                                             std::uint32_t activeOverrides)
    : TQListLevelAttributes(marginPosition, indentPosition, symbolPosition, symbolType, symbolFormat,
                            symbolCharacterAttributes),
      activeOverrides_(activeOverrides) {}

Ref<const TQListLevelAttributesOverride> TQListLevelAttributesOverride::emptyOverride() {
    // Created on the first call and then handed out to every caller. Sharing works because the
    // adding methods change a copy; starting from this object and adding a margin leaves it empty.
    static const Ref<const TQListLevelAttributesOverride> empty =
        makeRef<TQListLevelAttributesOverride>(0, 0, 0, 0, 0, nullptr, 0);
    return empty;
}

// The only way to a non-const override inside the adding methods. The copy has a dictionary object
// of its own and the same bits, and it is changed before anyone else holds it. Handing out the
// non-const Ref would break the immutability that sharing and hashing rest on.
Ref<TQListLevelAttributesOverride> TQListLevelAttributesOverride::mutableCopy() const {
    return makeRef<TQListLevelAttributesOverride>(marginPosition_, indentPosition_, symbolPosition_, symbolType_,
                                                  symbolFormat_, symbolCharacterAttributes_.get(), activeOverrides_);
}

Ref<const TQListLevelAttributesOverride>
TQListLevelAttributesOverride::listLevelAttributesOverrideByAddingMarginPosition(double position) const {
    Ref<TQListLevelAttributesOverride> copy = mutableCopy();
    // Value and bit must be changed together. With the value alone the field would still count as
    // unset, and resolving, comparing and writing would pass over it.
    copy->marginPosition_ = position;
    copy->activeOverrides_ |= kListLevelOverrideMarginPosition;
    return copy;
}

Ref<const TQListLevelAttributesOverride>
TQListLevelAttributesOverride::listLevelAttributesOverrideByAddingIndentPosition(double position) const {
    Ref<TQListLevelAttributesOverride> copy = mutableCopy();
    copy->indentPosition_ = position;
    copy->activeOverrides_ |= kListLevelOverrideIndentPosition;
    return copy;
}

Ref<const TQListLevelAttributesOverride>
TQListLevelAttributesOverride::listLevelAttributesOverrideByAddingSymbolPosition(double position) const {
    Ref<TQListLevelAttributesOverride> copy = mutableCopy();
    copy->symbolPosition_ = position;
    copy->activeOverrides_ |= kListLevelOverrideSymbolPosition;
    return copy;
}

Ref<const TQListLevelAttributesOverride>
TQListLevelAttributesOverride::listLevelAttributesOverrideByAddingSymbolType(std::int32_t type) const {
    Ref<TQListLevelAttributesOverride> copy = mutableCopy();
    copy->symbolType_ = type;
    copy->activeOverrides_ |= kListLevelOverrideSymbolType;
    return copy;
}

Ref<const TQListLevelAttributesOverride>
TQListLevelAttributesOverride::listLevelAttributesOverrideByAddingSymbolFormat(std::int32_t format) const {
    Ref<TQListLevelAttributesOverride> copy = mutableCopy();
    copy->symbolFormat_ = format;
    copy->activeOverrides_ |= kListLevelOverrideSymbolFormat;
    return copy;
}

Ref<const TQListLevelAttributesOverride>
TQListLevelAttributesOverride::listLevelAttributesOverrideByAddingSymbolCharacterAttributes(
    const Dictionary* attributes) const {
    Ref<TQListLevelAttributesOverride> copy = mutableCopy();
    // Null is accepted and still sets the bit, which is a different state from not setting the
    // attributes at all. Resolving such an override keeps the style's character style and
    // variation and drops the other entries of the style's symbol dictionary.
    copy->symbolCharacterAttributes_ = copyOf(attributes);
    copy->activeOverrides_ |= kListLevelOverrideSymbolCharacterAttributes;
    return copy;
}

Ref<const TQListLevelAttributesOverride> TQListLevelAttributesOverride::listLevelAttributeOverrideByAddingOverride(
    const TQListLevelAttributesOverride& other) const {
    const std::uint32_t bits = other.activeOverrides_;
    if (bits & kListLevelOverrideMarginPosition)
        return listLevelAttributesOverrideByAddingMarginPosition(other.marginPosition_);
    if (bits & kListLevelOverrideIndentPosition)
        return listLevelAttributesOverrideByAddingIndentPosition(other.indentPosition_);
    if (bits & kListLevelOverrideSymbolPosition)
        return listLevelAttributesOverrideByAddingSymbolPosition(other.symbolPosition_);
    if (bits & kListLevelOverrideSymbolType) return listLevelAttributesOverrideByAddingSymbolType(other.symbolType_);
    if (bits & kListLevelOverrideSymbolFormat)
        return listLevelAttributesOverrideByAddingSymbolFormat(other.symbolFormat_);
    if (bits & kListLevelOverrideSymbolCharacterAttributes)
        return listLevelAttributesOverrideByAddingSymbolCharacterAttributes(other.symbolCharacterAttributes_.get());
    return nullptr;
}

// Values under clear bits are ignored. Two overrides that set only the indent, both to 18, are
// equal even if one stores a margin of 0 and the other a margin of 36.
bool TQListLevelAttributesOverride::isEqualToListLevelAttributesOverride(const TQListLevelAttributesOverride& other,
                                                                         bool ignoreIDs) const {
    if (&other == this) return true;
    if (!TQActiveListLevelAttributeOverridesEqual(activeOverrides_, other.activeOverrides_)) return false;
    // The sets are known to agree from here on, so testing this object's bits is enough for both
    // sides.
    const std::uint32_t bits = activeOverrides_;
    if ((bits & kListLevelOverrideMarginPosition) && marginPosition_ != other.marginPosition_) return false;
    if ((bits & kListLevelOverrideIndentPosition) && indentPosition_ != other.indentPosition_) return false;
    if ((bits & kListLevelOverrideSymbolPosition) && symbolPosition_ != other.symbolPosition_) return false;
    if ((bits & kListLevelOverrideSymbolType) && symbolType_ != other.symbolType_) return false;
    if ((bits & kListLevelOverrideSymbolFormat) && symbolFormat_ != other.symbolFormat_) return false;
    if ((bits & kListLevelOverrideSymbolCharacterAttributes) &&
        !dictionariesDeeplyEqual(symbolCharacterAttributes_.get(), other.symbolCharacterAttributes_.get(), ignoreIDs))
        return false;
    return true;
}

// Uses the same comparison as isDeeplyEqual with the flag off, so symbol dictionaries are compared
// deeply here too, unlike in the base class.
bool TQListLevelAttributesOverride::isEqual(const Object& other) const {
    return isMemberOfClassOf(other) &&
           isEqualToListLevelAttributesOverride(static_cast<const TQListLevelAttributesOverride&>(other), false);
}

std::size_t TQListLevelAttributesOverride::hash() const {
    // Only the set fields count, as in the equality.
    const std::uint32_t bits = activeOverrides_ & kListLevelOverrideAllFields;
    // A field that is not set enters as 0, so leftover values cannot give equal overrides
    // different hashes. The bits are mixed in at the end to separate a field set to 0 from one not
    // set: a margin set to 0 ends in "^ 1", the empty override in "^ 0".
    return positionsHash((bits & kListLevelOverrideMarginPosition) ? marginPosition_ : 0,
                         (bits & kListLevelOverrideIndentPosition) ? indentPosition_ : 0,
                         (bits & kListLevelOverrideSymbolPosition) ? symbolPosition_ : 0,
                         (bits & kListLevelOverrideSymbolType) ? symbolType_ : 0,
                         (bits & kListLevelOverrideSymbolFormat) ? symbolFormat_ : 0) ^
           bits;
}

bool TQListLevelAttributesOverride::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    return isMemberOfClassOf(other) && isEqualToListLevelAttributesOverride(
                                           static_cast<const TQListLevelAttributesOverride&>(other), ignoreStyleIDs);
}

double TQListLevelAttributesOverride::resolvedMarginPositionWithStyle(const TQListStyle& style,
                                                                      std::int32_t level) const {
    // A set margin is returned without asking the style for the level. The answer is the same
    // margin that resolveListLevelAttributesWithStyle would put in its result, without building a
    // whole level.
    if (activeOverrides_ & kListLevelOverrideMarginPosition) return marginPosition_;
    return style.listLevelAttributesForLevel(level)->marginPosition();
}

Ref<const TQListLevelAttributes>
TQListLevelAttributesOverride::resolveListLevelAttributesWithStyle(const TQListStyle& style, std::int32_t level) const {
    // The Ref is kept for the whole method because l refers into the object it holds.
    const Ref<const TQListLevelAttributes> levelAttributes = style.listLevelAttributesForLevel(level);
    const TQListLevelAttributes& l = *levelAttributes;
    const std::uint32_t bits = activeOverrides_;

    // Starting point when the attributes bit is clear: the style level's dictionary is taken over
    // whole, and it may be null.
    Ref<const Dictionary> attributes = l.symbolCharacterAttributes();
    if (bits & kListLevelOverrideSymbolCharacterAttributes) {
        const Dictionary* own = symbolCharacterAttributes_.get();
        // An override that names a character style replaces the style's dictionary completely.
        // With {style A, variation 2} in the list style and {style B} in the override, the result
        // is {style B}; variation 2 belonged to A and is not carried over.
        if (own && own->containsKey(kCharacterStyleKey)) {
            attributes = symbolCharacterAttributes_;
        } else {
            // The style's character style with the override's variation, else the style's, else base.
            ObjectRef variation = own ? own->objectForKey(kCharacterStyleVariationKey) : ObjectRef();
            // Reached when the override has no dictionary or names no variation. With {style A,
            // variation 2} in the list style, an override of {variation 3} resolves to {style A,
            // variation 3}, and an override without a dictionary to {style A, variation 2}.
            if (!variation && l.symbolCharacterAttributes())
                variation = l.symbolCharacterAttributes()->objectForKey(kCharacterStyleVariationKey);
            if (!variation) variation = ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(0));
            auto merged = Dictionary::make();
            if (l.symbolCharacterAttributes())
                merged->setObjectForKey(l.symbolCharacterAttributes()->objectForKey(kCharacterStyleKey),
                                        kCharacterStyleKey);
            // The merged dictionary holds at most these two keys. Other entries, from the override
            // or from the style, do not reach the resolved level on this path.
            merged->setObjectForKey(variation, kCharacterStyleVariationKey);
            attributes = merged;
        }
    }
    // The call has to name make's plain level result: each field is chosen on its own, so with
    // only the margin bit set the margin comes from the override and the other four numbers from
    // the style. The result has no bits and no link back to the override.
    return make((bits & kListLevelOverrideMarginPosition) ? marginPosition_ : l.marginPosition(),
                (bits & kListLevelOverrideIndentPosition) ? indentPosition_ : l.indentPosition(),
                (bits & kListLevelOverrideSymbolPosition) ? symbolPosition_ : l.symbolPosition(),
                (bits & kListLevelOverrideSymbolType) ? symbolType_ : l.symbolType(),
                (bits & kListLevelOverrideSymbolFormat) ? symbolFormat_ : l.symbolFormat(), attributes.get());
}

// Looks for the first set field that differs from the style level. Unset fields cannot make an
// override count as needed, whatever value they store.
bool TQListLevelAttributesOverride::isRedundantOverrideToStyle(const TQListStyle& style, std::int32_t level) const {
    const Ref<const TQListLevelAttributes> l = style.listLevelAttributesForLevel(level);
    const std::uint32_t bits = activeOverrides_;
    if ((bits & kListLevelOverrideMarginPosition) && marginPosition_ != l->marginPosition()) return false;
    if ((bits & kListLevelOverrideIndentPosition) && indentPosition_ != l->indentPosition()) return false;
    if ((bits & kListLevelOverrideSymbolPosition) && symbolPosition_ != l->symbolPosition()) return false;
    if ((bits & kListLevelOverrideSymbolType) && symbolType_ != l->symbolType()) return false;
    if ((bits & kListLevelOverrideSymbolFormat) && symbolFormat_ != l->symbolFormat()) return false;
    if ((bits & kListLevelOverrideSymbolCharacterAttributes) &&
        !dictionariesEqual(symbolCharacterAttributes_.get(), l->symbolCharacterAttributes().get()))
        return false;
    return true;
}

void TQListLevelAttributesOverride::addRelatedStylesToStyleSet(TQStyleSet& styleSet) const {
    // Without the bit, a stored dictionary has no effect on the resolved level, so the styles it
    // refers to are not collected either.
    if (activeOverrides_ & kListLevelOverrideSymbolCharacterAttributes)
        TQListLevelAttributes::addRelatedStylesToStyleSet(styleSet);
}

QString TQListLevelAttributesOverride::stringDescription() const {
    // Parts are gathered in a list so that the separator appears only between fields that are set;
    // an empty override gives an empty string. Positions are shown without decimals: a margin of
    // 36 and an indent of 18 give "Margin pos: 36 pt, Indent pos: 18 pt" when the texts are not
    // translated.
    QStringList parts;
    const std::uint32_t bits = activeOverrides_;
    if (bits & kListLevelOverrideMarginPosition)
        parts << TQEnumFillFormat(TQEnumLocalizedString("Margin pos: %.f pt"), {marginPosition_});
    if (bits & kListLevelOverrideIndentPosition)
        parts << TQEnumFillFormat(TQEnumLocalizedString("Indent pos: %.f pt"), {indentPosition_});
    if (bits & kListLevelOverrideSymbolPosition)
        parts << TQEnumFillFormat(TQEnumLocalizedString("Symbol pos: %.f pt"), {symbolPosition_});
    if (bits & kListLevelOverrideSymbolType)
        parts << TQEnumFillFormat(TQEnumLocalizedString("Symbol type: %@"),
                                  {notation(symbolType_)->stringDescription()});
    if (bits & kListLevelOverrideSymbolFormat)
        parts << TQEnumFillFormat(TQEnumLocalizedString("Symbol format: %@"),
                                  {TQListSymbolFormatType::stringDescriptionForValue(symbolFormat_)});
    if (bits & kListLevelOverrideSymbolCharacterAttributes)
        parts << TQEnumLocalizedString("Symbol character attributes:");
    return parts.join(QStringLiteral(", "));
}

QString TQListLevelAttributesOverride::description() const {
    // Contains the object's address in hexadecimal, so two equal overrides describe themselves
    // differently. Use isEqual, not this text, to compare them.
    QString out = QStringLiteral("TQListLevelAttributesOverride : 0x%1").arg(reinterpret_cast<quintptr>(this), 0, 16);
    const std::uint32_t bits = activeOverrides_;
    if (bits & kListLevelOverrideMarginPosition)
        out += QStringLiteral(", marginPosition: ") + fixed(marginPosition_, 3);
    if (bits & kListLevelOverrideIndentPosition)
        out += QStringLiteral(", indentPosition: ") + fixed(indentPosition_, 3);
    if (bits & kListLevelOverrideSymbolPosition)
        out += QStringLiteral(", symbolPosition: ") + fixed(symbolPosition_, 3);
    if (bits & kListLevelOverrideSymbolType) out += QStringLiteral(", symbolType: ") + TQArgText(notation(symbolType_));
    if (bits & kListLevelOverrideSymbolFormat)
        out += QStringLiteral(", symbolFormat: ") +
               TQArgText(TQListSymbolFormatType::listSymbolFormatTypeWithValue(symbolFormat_));
    if (bits & kListLevelOverrideSymbolCharacterAttributes)
        out += QStringLiteral(", symbolCharacterStyle: ") +
               TQArgText(symbolCharacterAttributes_ ? symbolCharacterAttributes_->rawObjectForKey(kCharacterStyleKey)
                                                    : nullptr);
    return out;
}

void TQListLevelAttributesOverride::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    // Writing only the set fields is what lets the reader rebuild the bits from the elements it
    // finds.
    encodeFields(coder, activeOverrides_);
}

Ref<const TQListLevelAttributesOverride> TQListLevelAttributesOverride::withTQXMLCoder(TQXMLDecoder& coder,
                                                                                       const Ref<const Dictionary>&) {
    // The bits are rebuilt from which elements are present, not from their values, so a margin of
    // 0 in the XML still overrides. With only "margin-pos" and "symbol-type" present, the result
    // is 1 | 8 = 9.
    std::uint32_t bits = 0;
    if (coder.containsValueForKey(kMarginPosTag)) bits |= kListLevelOverrideMarginPosition;
    if (coder.containsValueForKey(kIndentPosTag)) bits |= kListLevelOverrideIndentPosition;
    if (coder.containsValueForKey(kSymbolPosTag)) bits |= kListLevelOverrideSymbolPosition;
    if (coder.containsValueForKey(kSymbolTypeTag)) bits |= kListLevelOverrideSymbolType;
    if (coder.containsValueForKey(kSymbolFormatTypeTag)) bits |= kListLevelOverrideSymbolFormat;
    const ObjectRef attributes = coder.decodeObjectForKey(kSymbolCharacterAttributesTag);
    const auto* dictionary = dynamic_cast<const Dictionary*>(attributes.get());
    // Here the bit depends on a dictionary having been decoded, not just on the key being there,
    // so an override read from XML never has this bit together with a null dictionary.
    if (dictionary) bits |= kListLevelOverrideSymbolCharacterAttributes;
    // All fields are decoded regardless of the bits. What an absent element yields does not
    // matter, as its bit is clear and the methods that use the fields test it first.
    return makeRef<TQListLevelAttributesOverride>(
        coder.decodeFloatForKey(kMarginPosTag), coder.decodeFloatForKey(kIndentPosTag),
        coder.decodeFloatForKey(kSymbolPosTag), enumValue(coder.decodeObjectForKey(kSymbolTypeTag)),
        enumValue(coder.decodeObjectForKey(kSymbolFormatTypeTag)), dictionary, bits);
}

Ref<TQXMLObjectBuilding> TQListLevelAttributesOverride::xmlBuilder() {
    // Accepts the same child elements as a full level. An override needs no list of its own,
    // because a missing child is an ordinary case for its reader.
    return TQXMLObjectBuilder::forClass<TQListLevelAttributesOverride>(memberBuilders());
}

}  // namespace kavrit
