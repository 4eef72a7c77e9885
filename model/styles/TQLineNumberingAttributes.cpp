/*
 * Keeps the settings of line numbering as a value that is replaced, not edited. Callers, the
 * changed copies and the XML reader all hand a set of fields to the one constructor, which fills
 * each gap with a default, so the other methods can rely on every field being set. A changed copy
 * takes the current fields, swaps one and goes through that constructor again. The character
 * attributes are stored as given and combined with the default line-numbering style only on
 * request. A new setting has to be added to the defaults, the constructor, the comparison, the
 * encoder, the decoder and the builder map.
 */
#include "model/styles/TQLineNumberingAttributes.h"

#include "model/styles/TQFieldSetters.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

namespace kavrit {

namespace {

// These tags are the stored form, and several differ from the field names: ignoreEmptyLines is
// written as "ignored-empty-lines" and increment as "number-increment". Renaming a field must
// leave its tag alone, or existing documents lose the setting and fall back to the default.
const QString kRestartMode = QStringLiteral("restart-mode");
const QString kIncrement = QStringLiteral("number-increment");
const QString kNumberType = QStringLiteral("number-type");
const QString kChannel = QStringLiteral("numbering-channel");
const QString kNumberWhat = QStringLiteral("number-what");
const QString kDisplayEvery = QStringLiteral("display-every");
const QString kAlwaysFirst = QStringLiteral("always-display-first");
const QString kAlwaysLast = QStringLiteral("always-display-last");
const QString kOnlyCountNumbered = QStringLiteral("only-count-numbered");
const QString kIgnoreEmpty = QStringLiteral("ignored-empty-lines");
const QString kPosition = QStringLiteral("position");
const QString kDistance = QStringLiteral("distance-from-line");
const QString kAlignment = QStringLiteral("alignment");
const QString kSeparatorType = QStringLiteral("separator-line-type");
const QString kSeparatorWeight = QStringLiteral("separator-weight");
const QString kSeparatorColor = QStringLiteral("separator-color");
const QString kSeparatorDistance = QStringLiteral("separator-distance-from-line");
const QString kCharacterAttributes = QStringLiteral("character-attributes");

// Works for the raw pointers of the enumerations and for Refs alike, as both test false when
// empty. It tests the pointer and not the value, so a number 0 or a "no" that was set stays.
template <class T>
void fill(T& field, const T& fallback) {
    if (!field) field = fallback;
}

// A missing entry or an object of another class gives null, which the constructor later turns into
// the default, so a damaged setting does not stop the rest from being read.
template <class E>
const E* decodeEnum(TQXMLDecoder& coder, const QString& key) {
    return dynamic_cast<const E*>(coder.decodeObjectForKey(key).get());
}

// Integers only; a float or a boolean number counts as missing.
Ref<const Number> decodeInteger(TQXMLDecoder& coder, const QString& key) {
    // A stored 5 is returned as it is; 2.5 gives null, and an increment then ends up as 1. The
    // kind is tested as well because a boolean number is not to be taken for a count.
    Ref<const Number> n = refCast<const Number>(coder.decodeObjectForKey(key));
    return n && n->isInteger() && n->kind() != Number::Kind::Bool ? n : nullptr;
}

}  // namespace

// The one place where the defaults are defined; the constructor reads them from here for its gaps.
// Each call makes a new set.
TQLineNumberingAttributes::Fields TQLineNumberingAttributes::defaultFields() {
    Fields d;
    d.restartMode = TQLineNumberingRestartMode::lineNumberingRestartModeWithValue(2);
    d.increment = Number::withInt(1);
    d.numberingType = TQNumericNotationType::numericNotationTypeWithValue(0);
    d.numberingChannel = TQLineNumberingChannel::lineNumberingChannelWithValue(0);
    d.numberWhat = TQLineNumberingWhat::lineNumberingWhatWithValue(0);
    d.displayEvery = Number::withInt(1);
    d.alwaysDisplayFirst = TQBool::no();
    d.alwaysDisplayLast = TQBool::no();
    d.onlyCountNumbered = TQBool::no();
    // The only one of the four yes/no settings that starts as yes, so a document without this
    // entry skips empty lines.
    d.ignoreEmptyLines = TQBool::yes();
    d.numberingPosition = TQLineNumberingPosition::lineNumberingPositionWithValue(0);
    d.numberingDistanceFromLine = TQFloat::floatWithNumber(12.0);
    d.numberingAlignment = TQLineNumberingAlignment::lineNumberingAlignmentWithValue(0);
    d.seperatorLineType = TQStrokeType::strokeTypeWithValue(0);
    d.seperatorWeight = TQFloat::floatWithNumber(1.0);
    d.seperatorColor = TQColorValue::blackColor();
    d.seperatorDistanceFromLine = TQFloat::floatWithNumber(6.0);
    // Empty but not null, because the resolving and encoding methods dereference it without a
    // test.
    d.numberingCharacterAttributes = Dictionary::make();
    return d;
}

TQLineNumberingAttributes::TQLineNumberingAttributes(Fields fields) : f_(std::move(fields)) {
    // Settings missing from a file or a caller take the defaults, so the line-numbering pass
    // never meets an empty value.
    const Fields d = defaultFields();
    // The order of these calls does not matter, but each field needs its own: one left out could
    // stay null and reach code that does not test for it.
    fill(f_.restartMode, d.restartMode);
    fill(f_.increment, d.increment);
    fill(f_.numberingType, d.numberingType);
    fill(f_.numberingChannel, d.numberingChannel);
    fill(f_.numberWhat, d.numberWhat);
    fill(f_.displayEvery, d.displayEvery);
    fill(f_.alwaysDisplayFirst, d.alwaysDisplayFirst);
    fill(f_.alwaysDisplayLast, d.alwaysDisplayLast);
    fill(f_.onlyCountNumbered, d.onlyCountNumbered);
    fill(f_.ignoreEmptyLines, d.ignoreEmptyLines);
    fill(f_.numberingPosition, d.numberingPosition);
    fill(f_.numberingDistanceFromLine, d.numberingDistanceFromLine);
    fill(f_.numberingAlignment, d.numberingAlignment);
    fill(f_.seperatorLineType, d.seperatorLineType);
    fill(f_.seperatorWeight, d.seperatorWeight);
    fill(f_.seperatorColor, d.seperatorColor);
    fill(f_.seperatorDistanceFromLine, d.seperatorDistanceFromLine);
    // A dictionary from the caller is copied, so entries the caller adds or removes later cannot
    // change this object or make its cached result out of date. The default needs no copy, as it
    // was made for this call.
    f_.numberingCharacterAttributes = f_.numberingCharacterAttributes
                                          ? Ref<const Dictionary>(makeRef<Dictionary>(*f_.numberingCharacterAttributes))
                                          : d.numberingCharacterAttributes;
}

// A new object at each call, equal in content to one built from empty fields.
Ref<const TQLineNumberingAttributes> TQLineNumberingAttributes::defaultLineNumberingAttributes() {
    return makeRef<TQLineNumberingAttributes>(defaultFields());
}

// Gives the attributes to draw the numbers with: the default line-numbering style overlaid with
// this object's own entries.
Ref<const Dictionary> TQLineNumberingAttributes::resolvedCharacterAttributes() const {
    const auto resolve = [this] {
        auto d = Dictionary::make();
        // The default style goes in first so that a character style among the own entries replaces
        // it. With no own entries the result holds just the default style.
        d->setObjectForKey(TQStyleModelServices::defaultLineNumberingCharacterStyle(), kCharacterStyleKey);
        d->addEntriesFromDictionary(*f_.numberingCharacterAttributes);
        return Ref<const Dictionary>(d);
    };
    // Kept only once start-up has bound the default line-numbering style, so that a value
    // resolved earlier does not keep its absence.
    if (!StartUp::isFinished()) return resolve();
    // call_once lets several threads ask at the same time while one of them computes; the others
    // wait for the finished result. The cache needs no reset, because the fields it depends on are
    // not changed by any method here.
    std::call_once(resolvedOnce_, [&] { resolved_ = resolve(); });
    return resolved_;
}

// Builds a new object instead of copying this one, so the copy starts with no cached character
// attributes and resolves its own. Going through the constructor also means that a null given to
// any of the methods below resets that setting to its default.
Ref<const TQLineNumberingAttributes> TQLineNumberingAttributes::with(Fields fields) const {
    return makeRef<TQLineNumberingAttributes>(std::move(fields));
}

// This and the following methods share one pattern: fieldsBySetting receives f_ by value, replaces
// one member in that copy and returns it, so this object stays as it was. The caller has to use
// the result. Null brings back the mode with value 2.
Ref<const TQLineNumberingAttributes>
TQLineNumberingAttributes::lineNumberingAttributesBySettingRestartMode(const TQLineNumberingRestartMode* v) const {
    return with(fieldsBySetting(f_, &Fields::restartMode, v));
}
// Starting from the defaults, passing 5 gives a copy with increment 5 and the other settings as
// before; passing null gives 1.
Ref<const TQLineNumberingAttributes>
TQLineNumberingAttributes::lineNumberingAttributesBySettingIncrement(Ref<const Number> v) const {
    return with(fieldsBySetting(f_, &Fields::increment, std::move(v)));
}
Ref<const TQLineNumberingAttributes>
TQLineNumberingAttributes::lineNumberingAttributesBySettingNumberingType(const TQNumericNotationType* v) const {
    return with(fieldsBySetting(f_, &Fields::numberingType, v));
}
// The channel is one of the fields compared by address, so pass the shared instance of the
// enumeration.
Ref<const TQLineNumberingAttributes>
TQLineNumberingAttributes::lineNumberingAttributesBySettingNumberingChannel(const TQLineNumberingChannel* v) const {
    return with(fieldsBySetting(f_, &Fields::numberingChannel, v));
}
Ref<const TQLineNumberingAttributes>
TQLineNumberingAttributes::lineNumberingAttributesBySettingNumberWhat(const TQLineNumberingWhat* v) const {
    return with(fieldsBySetting(f_, &Fields::numberWhat, v));
}
// Null means every line again, as the default is 1; it does not switch the display off.
Ref<const TQLineNumberingAttributes>
TQLineNumberingAttributes::lineNumberingAttributesBySettingDisplayEvery(Ref<const Number> v) const {
    return with(fieldsBySetting(f_, &Fields::displayEvery, std::move(v)));
}
// Null counts as no here, while for the empty-lines setting below it counts as yes.
Ref<const TQLineNumberingAttributes>
TQLineNumberingAttributes::lineNumberingAttributesBySettingAlwaysDisplayFirst(const TQBool* v) const {
    return with(fieldsBySetting(f_, &Fields::alwaysDisplayFirst, v));
}
Ref<const TQLineNumberingAttributes>
TQLineNumberingAttributes::lineNumberingAttributesBySettingAlwaysDisplayLast(const TQBool* v) const {
    return with(fieldsBySetting(f_, &Fields::alwaysDisplayLast, v));
}
Ref<const TQLineNumberingAttributes>
TQLineNumberingAttributes::lineNumberingAttributesBySettingOnlyCountNumbered(const TQBool* v) const {
    return with(fieldsBySetting(f_, &Fields::onlyCountNumbered, v));
}
// To count empty lines, pass TQBool::no() explicitly; null restores the default, which is yes.
Ref<const TQLineNumberingAttributes>
TQLineNumberingAttributes::lineNumberingAttributesBySettingIgnoreEmptyLines(const TQBool* v) const {
    return with(fieldsBySetting(f_, &Fields::ignoreEmptyLines, v));
}
Ref<const TQLineNumberingAttributes>
TQLineNumberingAttributes::lineNumberingAttributesBySettingNumberingPosition(const TQLineNumberingPosition* v) const {
    return with(fieldsBySetting(f_, &Fields::numberingPosition, v));
}
// Null restores 12. A zero distance is a value like any other and is kept, since only the pointer
// is tested.
Ref<const TQLineNumberingAttributes>
TQLineNumberingAttributes::lineNumberingAttributesBySettingNumberingDistanceFromLine(Ref<const TQFloat> v) const {
    return with(fieldsBySetting(f_, &Fields::numberingDistanceFromLine, std::move(v)));
}
Ref<const TQLineNumberingAttributes>
TQLineNumberingAttributes::lineNumberingAttributesBySettingNumberingAlignment(const TQLineNumberingAlignment* v) const {
    return with(fieldsBySetting(f_, &Fields::numberingAlignment, v));
}
// Changes the type alone; weight, colour and distance of the separator keep their values, so
// switching the type back later restores the former look.
Ref<const TQLineNumberingAttributes>
TQLineNumberingAttributes::lineNumberingAttributesBySettingSeperatorLineType(const TQStrokeType* v) const {
    return with(fieldsBySetting(f_, &Fields::seperatorLineType, v));
}
// Null restores a weight of 1.
Ref<const TQLineNumberingAttributes>
TQLineNumberingAttributes::lineNumberingAttributesBySettingSeperatorWeight(Ref<const TQFloat> v) const {
    return with(fieldsBySetting(f_, &Fields::seperatorWeight, std::move(v)));
}
// Null restores black, so it cannot be used to ask for no colour.
Ref<const TQLineNumberingAttributes>
TQLineNumberingAttributes::lineNumberingAttributesBySettingSeperatorColor(Ref<const TQColorValue> v) const {
    return with(fieldsBySetting(f_, &Fields::seperatorColor, std::move(v)));
}
// Independent of the distance of the numbers: null restores 6 here and 12 there.
Ref<const TQLineNumberingAttributes>
TQLineNumberingAttributes::lineNumberingAttributesBySettingSeperatorDistanceFromLine(Ref<const TQFloat> v) const {
    return with(fieldsBySetting(f_, &Fields::seperatorDistanceFromLine, std::move(v)));
}
// Replaces the whole dictionary and does not merge it with the old one. The constructor copies it,
// and null leaves an empty dictionary, with which the numbers take the default line-numbering
// style.
Ref<const TQLineNumberingAttributes>
TQLineNumberingAttributes::lineNumberingAttributesBySettingNumberingCharacterAttributes(Ref<const Dictionary> v) const {
    return with(fieldsBySetting(f_, &Fields::numberingCharacterAttributes, std::move(v)));
}

// Enumerations and yes/no values are compared by address, as they are shared instances. Numbers,
// lengths, the colour and the dictionary are separate objects for each value and are compared by
// content: two increments of 1 made apart still count as equal. A setting left out of this list
// would let a change to it pass unnoticed.
bool TQLineNumberingAttributes::isDeeplyEqual(const Object& other, bool) const {
    if (this == &other) return true;
    const auto* o = dynamic_cast<const TQLineNumberingAttributes*>(&other);
    if (!o) return false;
    const Fields& a = f_;
    const Fields& b = o->f_;
    return a.restartMode == b.restartMode && a.numberingType == b.numberingType &&
           a.numberingChannel == b.numberingChannel && a.numberWhat == b.numberWhat &&
           a.alwaysDisplayFirst == b.alwaysDisplayFirst && a.alwaysDisplayLast == b.alwaysDisplayLast &&
           a.onlyCountNumbered == b.onlyCountNumbered && a.ignoreEmptyLines == b.ignoreEmptyLines &&
           a.numberingPosition == b.numberingPosition && a.numberingAlignment == b.numberingAlignment &&
           a.seperatorLineType == b.seperatorLineType &&
           TQObjectsOrNilsEqual(a.numberingDistanceFromLine, b.numberingDistanceFromLine) &&
           TQObjectsOrNilsEqual(a.seperatorWeight, b.seperatorWeight) &&
           TQObjectsOrNilsEqual(a.seperatorDistanceFromLine, b.seperatorDistanceFromLine) &&
           TQObjectsOrNilsEqual(a.increment, b.increment) && TQObjectsOrNilsEqual(a.displayEvery, b.displayEvery) &&
           TQObjectsOrNilsEqual(a.seperatorColor, b.seperatorColor) &&
           TQObjectsOrNilsEqual(a.numberingCharacterAttributes, b.numberingCharacterAttributes);
}

// The class test comes first, so an object of another class is unequal without its fields being
// looked at.
bool TQLineNumberingAttributes::isEqual(const Object& other) const {
    if (this == &other) return true;
    return isMemberOfClassOf(other) && isDeeplyEqual(other, false);
}

// Uses two of the compared fields, which is enough: equal objects have the same mode instance and
// equal increments, so their hashes agree. Objects that differ only elsewhere, say in colour,
// share a hash and are told apart by isEqual. The mode enters by its address, so the number
// differs between runs and must not be stored.
std::size_t TQLineNumberingAttributes::hash() const {
    return std::hash<const void*>()(f_.restartMode) ^ (f_.increment ? f_.increment->hash() : 0);
}

// Writes all eighteen settings, also those equal to a default, so a later change of the defaults
// does not alter documents already written.
void TQLineNumberingAttributes::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodeObjectWithTag(f_.restartMode, kRestartMode);
    coder.encodeObjectWithTag(f_.increment.get(), kIncrement);
    coder.encodeObjectWithTag(f_.numberingType, kNumberType);
    coder.encodeObjectWithTag(f_.numberingChannel, kChannel);
    coder.encodeObjectWithTag(f_.numberWhat, kNumberWhat);
    coder.encodeObjectWithTag(f_.displayEvery.get(), kDisplayEvery);
    coder.encodeObjectWithTag(f_.alwaysDisplayFirst, kAlwaysFirst);
    coder.encodeObjectWithTag(f_.alwaysDisplayLast, kAlwaysLast);
    coder.encodeObjectWithTag(f_.onlyCountNumbered, kOnlyCountNumbered);
    coder.encodeObjectWithTag(f_.ignoreEmptyLines, kIgnoreEmpty);
    coder.encodeObjectWithTag(f_.numberingPosition, kPosition);
    coder.encodeObjectWithTag(f_.numberingDistanceFromLine.get(), kDistance);
    coder.encodeObjectWithTag(f_.numberingAlignment, kAlignment);
    coder.encodeObjectWithTag(f_.seperatorLineType, kSeparatorType);
    coder.encodeObjectWithTag(f_.seperatorWeight.get(), kSeparatorWeight);
    coder.encodeObjectWithTag(f_.seperatorColor.get(), kSeparatorColor);
    coder.encodeObjectWithTag(f_.seperatorDistanceFromLine.get(), kSeparatorDistance);
    // The own entries are written, not the resolved ones; otherwise the default line-numbering
    // style would become a fixed part of the document. The keys are translated to their XML names
    // here and translated back by the mapping in xmlBuilder.
    coder.encodeDictionaryWithTagKeyMappings(*f_.numberingCharacterAttributes, kCharacterAttributes,
                                             TQStyleModelServices::characterAttributeCoding().internalToXML);
}

// Collects whatever can be read and leaves null for the rest. An element with nothing inside gives
// the same settings as defaultLineNumberingAttributes.
Ref<const TQLineNumberingAttributes> TQLineNumberingAttributes::withTQXMLCoder(TQXMLDecoder& coder,
                                                                               const Ref<const Dictionary>&) {
    Fields f;
    f.restartMode = decodeEnum<TQLineNumberingRestartMode>(coder, kRestartMode);
    f.increment = decodeInteger(coder, kIncrement);
    f.numberingType = decodeEnum<TQNumericNotationType>(coder, kNumberType);
    f.numberingChannel = decodeEnum<TQLineNumberingChannel>(coder, kChannel);
    f.numberWhat = decodeEnum<TQLineNumberingWhat>(coder, kNumberWhat);
    f.displayEvery = decodeInteger(coder, kDisplayEvery);
    f.alwaysDisplayFirst = decodeEnum<TQBool>(coder, kAlwaysFirst);
    f.alwaysDisplayLast = decodeEnum<TQBool>(coder, kAlwaysLast);
    f.onlyCountNumbered = decodeEnum<TQBool>(coder, kOnlyCountNumbered);
    f.ignoreEmptyLines = decodeEnum<TQBool>(coder, kIgnoreEmpty);
    f.numberingPosition = decodeEnum<TQLineNumberingPosition>(coder, kPosition);
    // A value of another class counts as missing here too, and the distance then becomes 12.
    f.numberingDistanceFromLine = refCast<const TQFloat>(coder.decodeObjectForKey(kDistance));
    f.numberingAlignment = decodeEnum<TQLineNumberingAlignment>(coder, kAlignment);
    f.seperatorLineType = decodeEnum<TQStrokeType>(coder, kSeparatorType);
    f.seperatorWeight = refCast<const TQFloat>(coder.decodeObjectForKey(kSeparatorWeight));
    f.seperatorColor = refCast<const TQColorValue>(coder.decodeObjectForKey(kSeparatorColor));
    f.seperatorDistanceFromLine = refCast<const TQFloat>(coder.decodeObjectForKey(kSeparatorDistance));
    // The keys already have their internal names at this point, since the dictionary builder has
    // mapped them.
    f.numberingCharacterAttributes = refCast<const Dictionary>(coder.decodeObjectForKey(kCharacterAttributes));
    return makeRef<TQLineNumberingAttributes>(std::move(f));
}

// Names the builder for each tag the decoder asks for. The number builder serves both counts
// without limiting them to integers, which is why the decoder checks for that itself.
Ref<TQXMLObjectBuilding> TQLineNumberingAttributes::xmlBuilder() {
    // The character coding is fetched when this method is called, so it has to be in place by
    // then; the index style instead fetches its attribute builders when a style is read.
    const auto& characterCoding = TQStyleModelServices::characterAttributeCoding();
    const Ref<TQXMLObjectBuilding> number = TQXMLNSNumberBuilder::builder();
    const Ref<TQXMLObjectBuilding> yesNo = TQBool::xmlBuilder();
    const Ref<TQXMLObjectBuilding> tqfloat = TQFloat::xmlBuilder();
    return TQXMLObjectBuilder::forClass<TQLineNumberingAttributes>({
        {kRestartMode, TQLineNumberingRestartMode::xmlBuilder()},
        {kIncrement, number},
        {kNumberType, TQNumericNotationType::xmlBuilder()},
        {kChannel, TQLineNumberingChannel::xmlBuilder()},
        {kNumberWhat, TQLineNumberingWhat::xmlBuilder()},
        {kDisplayEvery, number},
        {kAlwaysFirst, yesNo},
        {kAlwaysLast, yesNo},
        {kOnlyCountNumbered, yesNo},
        {kIgnoreEmpty, yesNo},
        {kPosition, TQLineNumberingPosition::xmlBuilder()},
        {kDistance, tqfloat},
        {kAlignment, TQLineNumberingAlignment::xmlBuilder()},
        {kSeparatorType, TQStrokeType::xmlBuilder()},
        {kSeparatorWeight, tqfloat},
        {kSeparatorColor, TQColorValue::xmlBuilder()},
        {kSeparatorDistance, tqfloat},
        {kCharacterAttributes, TQXMLDictionaryBuilder::builderWithElementBuildersTagMappings(
                                   characterCoding.builders, characterCoding.xmlToInternal)},
    });
}

}  // namespace kavrit
