/*
 * Holds the settings of a note style in one Content value and builds, edits, compares and archives
 * them. The constructor copies the symbol and text attributes and lets filled replace nulls, so
 * later code dereferences fields without checks. Edits, whether single, from an override
 * dictionary or from another style, go through the setters, which skip equal values and mark
 * rendering changed otherwise. Archiving pairs the encode method with pooledObjectXMLBuilder and
 * withTQXMLCoder, which share the tags below and must stay in step. Reloading replaces just the
 * three attribute values, which are also the ones searched for related styles.
 */
#include "model/styles/TQNoteStyle.h"

#include "model/styles/TQFieldSetters.h"
#include "model/styles/TQStyleEnvironment.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/Log.h"
#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

namespace kavrit {

namespace {

const QString kReferenceSymbolAttributesTag = QStringLiteral("reference-symbol-attributes");
const QString kNoteSymbolAttributesTag = QStringLiteral("note-symbol-attributes");
const QString kNoteSymbolSuffixTag = QStringLiteral("note-symbol-suffix");
const QString kNoteSymbolTabTag = QStringLiteral("note-symbol-tab");
const QString kNoteTextAttributesTag = QStringLiteral("note-text-attributes");
const QString kNotePositionTag = QStringLiteral("note-position");
const QString kNoteSplittingPermissionTag = QStringLiteral("note-splitting-permission");
const QString kIndexingTypeTag = QStringLiteral("indexing-type");
const QString kMaySeparateTag = QStringLiteral("may-separate");
const QString kSpaceAboveSeparatorTag = QStringLiteral("space-above-separator");
const QString kSpaceBelowSeparatorTag = QStringLiteral("space-below-separator");
// The spelling belongs to the archive format: an element written under this tag is found again
// only under the same string.
const QString kSeparatorPlacmentTag = QStringLiteral("separator-placment");
const QString kSeparatorLineTypeTag = QStringLiteral("separator-line-type");
const QString kSeparatorColorTag = QStringLiteral("separator-color");
// Archives the field called seperatorLineWidth; the tag says weight where the field says line
// width.
const QString kSeparatorWeightTag = QStringLiteral("separator-weight");
const QString kSeparatorCoverageTag = QStringLiteral("separator-coverage");

// Null passes through unchanged, which lets the constructor copy first and leave the gaps to
// filled.
Ref<const TQNoteSymbolAttributes> copyOf(const Ref<const TQNoteSymbolAttributes>& value) {
    return value ? TQNoteSymbolAttributes::withNoteSymbolAttributes(*value) : value;
}

// The style gets a dictionary of its own, so keys that a caller later sets on the original do not
// appear in the style.
Ref<const Dictionary> copyOf(const Ref<const Dictionary>& value) {
    return value ? Ref<const Dictionary>(makeRef<Dictionary>(*value)) : value;
}

// Compares by value, because two TQFloat objects can hold the same number. Two nulls are equal,
// and one null against a float is not.
bool floatsEqual(const TQFloat* a, const TQFloat* b) {
    if (a == b) return true;
    return a && b && a->isEqualToFloat(*b);
}

// Both null, the same object, or equal; deeply, with the style IDs left out, when deep.
bool symbolAttributesEqual(const TQNoteSymbolAttributes* a, const TQNoteSymbolAttributes* b, bool deep) {
    if (a == b) return true;
    if (!a || !b) return false;
    return deep ? a->isDeeplyEqual(*b, true) : a->isEqualToNoteSymbolAttributes(*b);
}

// The deep form leaves style IDs out of the comparison, matching symbolAttributesEqual, so
// contentEqual can pass the same flag to both.
bool dictionariesEqual(const Dictionary* a, const Dictionary* b, bool deep) {
    if (a == b) return true;
    if (!a || !b) return false;
    return deep ? a->isDeeplyEqual(*b, true) : a->isEqual(*b);
}

// A float of the value, or nothing for a value that is not a float (an override dictionary may
// also hold a plain number).
Ref<const TQFloat> floatOf(const Object* value) {
    if (const auto* f = dynamic_cast<const TQFloat*>(value)) return Ref<const TQFloat>(f);
    // A plain number 14 becomes a TQFloat of 14 here, while a TQFloat is handed on as the same
    // object. Null fails both casts and gives null.
    if (const auto* n = dynamic_cast<const Number*>(value)) return TQFloat::floatWithNumber(n->doubleValue());
    return nullptr;
}

template <class T>
const T* enumOf(const Object* value) {
    // A missing value or one of another class gives null, which the caller passes on to the
    // setter.
    return dynamic_cast<const T*>(value);
}

template <class T>
Ref<const T> decodedObject(TQXMLDecoder& coder, const QString& key) {
    // Returns an owning reference, because a decoded object, unlike an enumeration instance, may
    // have no other owner once decoding ends.
    return refCast<const T>(coder.decodeObjectForKey(key));
}

// Enumeration instances live for the whole run.
template <class T>
const T* decodedEnum(TQXMLDecoder& coder, const QString& key) {
    const ObjectRef value = coder.decodeObjectForKey(key);
    return dynamic_cast<const T*>(value.get());
}

}  // namespace

// Replaces nulls only; a field that is set stays untouched. These fallbacks are plainer than the
// values of withNoteStyleNameCharacterStyleParagraphStyle: no suffix instead of a tab, splitting
// nowhere instead of anywhere, serial numbering instead of a restart on every page, and zero
// spacing, width and coverage. A Content that sets only the position thus keeps it and gets the
// other fourteen values from here.
TQNoteStyle::Content TQNoteStyle::filled(Content c) {
    if (!c.referenceSymbolAttributes)
        c.referenceSymbolAttributes =
            TQNoteSymbolAttributes::make(nullptr, TQNoteSymbolType::arabic(), TQNoteSymbolFormat::none());
    if (!c.noteSymbolAttributes)
        c.noteSymbolAttributes =
            TQNoteSymbolAttributes::make(nullptr, TQNoteSymbolType::arabic(), TQNoteSymbolFormat::none());
    if (!c.noteSymbolSuffix) c.noteSymbolSuffix = TQNoteSymbolSuffix::noteSymbolSuffixWithValue(0);
    if (!c.noteTextAttributes) c.noteTextAttributes = Dictionary::make();
    if (!c.notePosition) c.notePosition = TQNotePosition::bottomOfPage();
    if (!c.noteSplittingPermission)
        c.noteSplittingPermission = TQNoteSplittingPermission::noteSplittingPermissionWithValue(0);
    if (!c.indexingType) c.indexingType = TQNoteIndexingType::serial();
    if (!c.maySeparate) c.maySeparate = TQBool::no();
    if (!c.spaceAboveSeperator) c.spaceAboveSeperator = TQFloat::zero();
    if (!c.spaceBelowSeperator) c.spaceBelowSeperator = TQFloat::zero();
    if (!c.seperatorPlacment) c.seperatorPlacment = TQNoteSeperatorPlacement::none();
    if (!c.seperatorLineType) c.seperatorLineType = TQStrokeType::strokeTypeWithValue(0);
    if (!c.seperatorColor) c.seperatorColor = TQColorValue::blackColor();
    if (!c.seperatorLineWidth) c.seperatorLineWidth = TQFloat::zero();
    if (!c.seperatorCoverage) c.seperatorCoverage = TQFloat::zero();
    return c;
}

// The content arrives by value, so swapping its fields for copies does not touch the caller's own
// Content.
TQNoteStyle::TQNoteStyle(const QString& name, const QString& styleID, Content content) : TQStyle(name, styleID) {
    content.referenceSymbolAttributes = copyOf(content.referenceSymbolAttributes);
    content.noteSymbolAttributes = copyOf(content.noteSymbolAttributes);
    content.noteTextAttributes = copyOf(content.noteTextAttributes);
    // Establishes the rule that no field of content_ is null; the encode method and
    // addRelatedStylesOfContentToStyleSet depend on it.
    content_ = filled(std::move(content));
}

// Goes through the main constructor, so the new style has its own copies of the symbol attributes
// and text dictionary. The remaining values are shared with the other style by pointer.
TQNoteStyle::TQNoteStyle(const TQNoteStyle& other, bool uniqueID)
    : TQNoteStyle(other.name_, uniqueID ? generateUniqueStyleID() : other.styleID_, other.content_) {}

Ref<TQNoteStyle> TQNoteStyle::withNoteStyleNameCharacterStyleParagraphStyle(
    const QString& name, const Ref<TQCharacterStyle>& characterStyle, const Ref<TQParagraphStyle>& paragraphStyle) {
    // The character style is entered twice, once for the note symbol and once for the note text,
    // in separate dictionaries because the text one also takes the paragraph style.
    auto symbolCharacterAttributes = Dictionary::make();
    symbolCharacterAttributes->setObjectForKey(characterStyle, kCharacterStyleKey);
    auto textAttributes = Dictionary::make();
    textAttributes->setObjectForKey(characterStyle, kCharacterStyleKey);
    textAttributes->setObjectForKey(paragraphStyle, xml_paragraph_style);

    Content c;
    // Made without character attributes, so the given character style reaches the note symbol and
    // the note text but not the reference symbol.
    c.referenceSymbolAttributes =
        TQNoteSymbolAttributes::make(nullptr, TQNoteSymbolType::arabic(), TQNoteSymbolFormat::none());
    c.noteSymbolAttributes = TQNoteSymbolAttributes::make(symbolCharacterAttributes.get(), TQNoteSymbolType::arabic(),
                                                          TQNoteSymbolFormat::none());
    // Suffix 1 is the tab.
    c.noteSymbolSuffix = TQNoteSymbolSuffix::noteSymbolSuffixWithValue(1);
    c.noteTextAttributes = textAttributes;
    c.notePosition = TQNotePosition::bottomOfPage();
    // Permission 2 is "anywhere".
    c.noteSplittingPermission = TQNoteSplittingPermission::noteSplittingPermissionWithValue(2);
    c.indexingType = TQNoteIndexingType::restartAtEveryPage();
    c.maySeparate = TQBool::no();
    // Sets 14 above the separator and 10 below; further down the line gets width 1 and coverage
    // 30. All of these are zero in filled, so a style built from an empty Content has none of
    // them.
    c.spaceAboveSeperator = TQFloat::floatWithNumber(14);
    c.spaceBelowSeperator = TQFloat::floatWithNumber(10);
    c.seperatorPlacment = TQNoteSeperatorPlacement::left();
    c.seperatorLineType = TQStrokeType::strokeTypeWithValue(1);
    c.seperatorColor = TQColorValue::blackColor();
    c.seperatorLineWidth = TQFloat::floatWithNumber(1);
    c.seperatorCoverage = TQFloat::floatWithNumber(30);
    // The ID is new on each call, so two styles made from the same arguments have equal content
    // but still differ unless IDs are ignored.
    return makeRef<TQNoteStyle>(name, generateUniqueStyleID(), std::move(c));
}

// ---- Setters -------------------------------------------------------------------------------------

void TQNoteStyle::setReferenceSymbolAttributes(const Ref<const TQNoteSymbolAttributes>& value) {
    // Null is ignored and does not clear the field, which keeps the attributes non-null for the
    // methods that dereference them. An equal value returns early as well, so rendering is not
    // marked for nothing.
    if (!value || symbolAttributesEqual(value.get(), content_.referenceSymbolAttributes.get(), false)) return;
    // Stored as a copy, as in the constructor, so the style does not share the caller's object.
    content_.referenceSymbolAttributes = copyOf(value);
    markRenderingChanged();
}

void TQNoteStyle::setNoteSymbolAttributes(const Ref<const TQNoteSymbolAttributes>& value) {
    if (!value || symbolAttributesEqual(value.get(), content_.noteSymbolAttributes.get(), false)) return;
    content_.noteSymbolAttributes = copyOf(value);
    markRenderingChanged();
}

void TQNoteStyle::setNoteTextAttributes(const Ref<const Dictionary>& value) {
    // The comparison is the ordinary one, not the deep one that leaves style IDs out.
    if (!value || dictionariesEqual(value.get(), content_.noteTextAttributes.get(), false)) return;
    content_.noteTextAttributes = copyOf(value);
    markRenderingChanged();
}

void TQNoteStyle::setNoteSymbolSuffix(const TQNoteSymbolSuffix* value) {
    // Comparing by address is enough for the enumeration kinds, since each value has one shared
    // instance. The setters below for the other enumerations, the flag and the line type work the
    // same way.
    if (setFieldIfChanged(content_.noteSymbolSuffix, value, TQFieldEquality::Identity)) markRenderingChanged();
}
void TQNoteStyle::setNotePosition(const TQNotePosition* value) {
    if (setFieldIfChanged(content_.notePosition, value, TQFieldEquality::Identity)) markRenderingChanged();
}
void TQNoteStyle::setNoteSplittingPermission(const TQNoteSplittingPermission* value) {
    if (setFieldIfChanged(content_.noteSplittingPermission, value, TQFieldEquality::Identity)) markRenderingChanged();
}
void TQNoteStyle::setIndexingType(const TQNoteIndexingType* value) {
    if (setFieldIfChanged(content_.indexingType, value, TQFieldEquality::Identity)) markRenderingChanged();
}
void TQNoteStyle::setMaySeparate(const TQBool* value) {
    if (setFieldIfChanged(content_.maySeparate, value, TQFieldEquality::Identity)) markRenderingChanged();
}
void TQNoteStyle::setSeperatorPlacment(const TQNoteSeperatorPlacement* value) {
    if (setFieldIfChanged(content_.seperatorPlacment, value, TQFieldEquality::Identity)) markRenderingChanged();
}
void TQNoteStyle::setSeperatorLineType(const TQStrokeType* value) {
    if (setFieldIfChanged(content_.seperatorLineType, value, TQFieldEquality::Identity)) markRenderingChanged();
}

void TQNoteStyle::setSpaceAboveSeperator(const Ref<const TQFloat>& value) {
    // Compared by content, because equal floats are often separate objects: setting a newly made
    // 14 over a stored 14 must not mark rendering changed.
    if (setFieldIfChanged(content_.spaceAboveSeperator, value, TQFieldEquality::Content)) markRenderingChanged();
}
void TQNoteStyle::setSpaceBelowSeperator(const Ref<const TQFloat>& value) {
    if (setFieldIfChanged(content_.spaceBelowSeperator, value, TQFieldEquality::Content)) markRenderingChanged();
}
void TQNoteStyle::setSeperatorLineWidth(const Ref<const TQFloat>& value) {
    if (setFieldIfChanged(content_.seperatorLineWidth, value, TQFieldEquality::Content)) markRenderingChanged();
}
void TQNoteStyle::setSeperatorCoverage(const Ref<const TQFloat>& value) {
    if (setFieldIfChanged(content_.seperatorCoverage, value, TQFieldEquality::Content)) markRenderingChanged();
}

void TQNoteStyle::setSeperatorColor(const Ref<const TQColorValue>& value) {
    // Colours follow the floats here: two colour objects with equal content count as the same
    // value.
    if (setFieldIfChanged(content_.seperatorColor, value, TQFieldEquality::Content)) markRenderingChanged();
}

// Applies each known override through its setter, so an override equal to the present value
// changes nothing. Keys that match no branch are passed over, and the name and ID are never
// touched.
void TQNoteStyle::applyOverridesFromDictionary(const Dictionary& overrides) {
    for (const auto& [key, value] : overrides) {
        const Object* v = value.get();
        if (key == kNoteReferenceSymbolAttributesOverride) {
            // A value of another class is skipped before the setter is called. The dictionary
            // keeps its own object, since the setter stores a copy.
            if (const auto* a = dynamic_cast<const TQNoteSymbolAttributes*>(v)) setReferenceSymbolAttributes(Ref(a));
        } else if (key == kNoteSymbolAttributesOverride) {
            if (const auto* a = dynamic_cast<const TQNoteSymbolAttributes*>(v)) setNoteSymbolAttributes(Ref(a));
        } else if (key == kNoteSymbolSuffixOverride) {
            // Here the cast result goes to the setter without a check, so a value of another class
            // arrives as null and setFieldIfChanged decides what to do with it.
            setNoteSymbolSuffix(enumOf<TQNoteSymbolSuffix>(v));
        } else if (key == kNoteTextAttributesOverride) {
            if (const auto* d = dynamic_cast<const Dictionary*>(v)) setNoteTextAttributes(Ref(d));
        } else if (key == kNotePositionOverride) {
            setNotePosition(enumOf<TQNotePosition>(v));
        } else if (key == kNoteSplittingPermission) {
            setNoteSplittingPermission(enumOf<TQNoteSplittingPermission>(v));
        } else if (key == kIndexingTypeOverride) {
            setIndexingType(enumOf<TQNoteIndexingType>(v));
        } else if (key == kMaySeparateOverride) {
            setMaySeparate(enumOf<TQBool>(v));
        } else if (key == kSpaceAboveSeperatorOverride) {
            // Goes through floatOf so that an override may be given as a TQFloat or as a plain
            // number; 12 in either form sets the same spacing.
            setSpaceAboveSeperator(floatOf(v));
        } else if (key == kSpaceBelowSeperatorOverride) {
            setSpaceBelowSeperator(floatOf(v));
        } else if (key == kSeperatorPlacmentOverride) {
            setSeperatorPlacment(enumOf<TQNoteSeperatorPlacement>(v));
        } else if (key == kSeperatorLineTypeOverride) {
            setSeperatorLineType(enumOf<TQStrokeType>(v));
        } else if (key == kSeperatorColorOverride) {
            // Skips a value that is not a colour, in the same way as the symbol and text
            // attributes above.
            if (const auto* c = dynamic_cast<const TQColorValue*>(v)) setSeperatorColor(Ref(c));
        } else if (key == kSeperatorLineWidthOverride) {
            setSeperatorLineWidth(floatOf(v));
        } else if (key == kSeperatorCoverageOverride) {
            setSeperatorCoverage(floatOf(v));
        }
    }
}

// ---- Comparing and copying ---------------------------------------------------------------------

bool TQNoteStyle::contentEqual(const Content& o, ContentComparison comparison) const {
    // Each field is compared in the way that suits its kind: enumerations, flag and line type by
    // address, floats and colour by content.
    const Content& c = content_;
    // The deep flag reaches only the two symbol attributes and the text dictionary, as the other
    // fields are compared the same way in both modes.
    const bool deep = comparison == ContentComparison::DeepIgnoringStyleIDs;
    return symbolAttributesEqual(c.referenceSymbolAttributes.get(), o.referenceSymbolAttributes.get(), deep) &&
           symbolAttributesEqual(c.noteSymbolAttributes.get(), o.noteSymbolAttributes.get(), deep) &&
           c.noteSymbolSuffix == o.noteSymbolSuffix &&
           dictionariesEqual(c.noteTextAttributes.get(), o.noteTextAttributes.get(), deep) &&
           c.notePosition == o.notePosition && c.noteSplittingPermission == o.noteSplittingPermission &&
           c.indexingType == o.indexingType && c.maySeparate == o.maySeparate &&
           floatsEqual(c.spaceAboveSeperator.get(), o.spaceAboveSeperator.get()) &&
           floatsEqual(c.spaceBelowSeperator.get(), o.spaceBelowSeperator.get()) &&
           c.seperatorPlacment == o.seperatorPlacment && c.seperatorLineType == o.seperatorLineType &&
           TQObjectsOrNilsEqual(c.seperatorColor, o.seperatorColor) &&
           floatsEqual(c.seperatorLineWidth.get(), o.seperatorLineWidth.get()) &&
           floatsEqual(c.seperatorCoverage.get(), o.seperatorCoverage.get());
}

// The two flags drop only their own check; the content always has to match, and a style of another
// kind is never equal.
bool TQNoteStyle::isEqualToStyle(const TQStyle& other, bool ignoreName, bool ignoreID) const {
    if (&other == this) return true;
    const auto* o = dynamic_cast<const TQNoteStyle*>(&other);
    if (!o) return false;
    if (!ignoreName && name_ != o->name_) return false;
    if (!ignoreID && styleID_ != o->styleID_) return false;
    return contentEqual(o->content_, ContentComparison::Equal);
}

bool TQNoteStyle::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* o = dynamic_cast<const TQNoteStyle*>(&other);
    if (!o) return false;
    if (!ignoreStyleIDs) return isEqualToStyle(*o, TQStyleComparison{});
    // The name still counts when IDs are ignored. Two styles that differ only in their IDs, and in
    // the IDs of styles inside their attributes, are therefore deeply equal.
    return name_ == o->name_ && contentEqual(o->content_, ContentComparison::DeepIgnoringStyleIDs);
}

bool TQNoteStyle::applyStyle(const TQStyle& other) {
    const auto* o = dynamic_cast<const TQNoteStyle*>(&other);
    // Also ends the call when a style is applied to itself, so from here on the reference c points
    // into a different object and is not altered by the setters below.
    if (!o || isEqualToStyle(*o, TQStyleComparison{})) return false;
    const Content& c = o->content_;
    setName(o->name_);
    setStyleID(o->styleID_);
    // Each setter compares for itself, so only the fields that differ are replaced, and a style
    // that differs in one spacing value changes that one field.
    setReferenceSymbolAttributes(c.referenceSymbolAttributes);
    setNoteSymbolAttributes(c.noteSymbolAttributes);
    setNoteSymbolSuffix(c.noteSymbolSuffix);
    setNoteTextAttributes(c.noteTextAttributes);
    setNotePosition(c.notePosition);
    setNoteSplittingPermission(c.noteSplittingPermission);
    setIndexingType(c.indexingType);
    setMaySeparate(c.maySeparate);
    setSpaceAboveSeperator(c.spaceAboveSeperator);
    setSpaceBelowSeperator(c.spaceBelowSeperator);
    setSeperatorPlacment(c.seperatorPlacment);
    setSeperatorLineType(c.seperatorLineType);
    setSeperatorColor(c.seperatorColor);
    setSeperatorLineWidth(c.seperatorLineWidth);
    setSeperatorCoverage(c.seperatorCoverage);
    // True reports any difference, even one in the name or the ID alone.
    return true;
}

Ref<TQStyle> TQNoteStyle::copyStyle(bool uniqueID) const { return makeRef<TQNoteStyle>(*this, uniqueID); }

void TQNoteStyle::addRelatedStylesOfContentToStyleSet(TQStyleSet& styleSet) const {
    // Dereferenced without a check, since filled and the setter keep the attributes non-null.
    content_.referenceSymbolAttributes->addRelatedStylesToStyleSet(styleSet);
    content_.noteSymbolAttributes->addRelatedStylesToStyleSet(styleSet);
    TQAddRelatedStylesOfObjectToStyleSet(content_.noteTextAttributes.get(), styleSet);
}

// Sends the two symbol attributes and the text dictionary through an archive round trip under the
// given environment. The other fields take no part and keep their values.
void TQNoteStyle::reloadInternalsWithEnvironment(TQStyleEnvironment& environment) {
    const TQStyleModelServices::AttributeCoding& coding = TQStyleModelServices::paragraphAndCharacterAttributeCoding();
    // The text dictionary is translated to XML key names for the way out only. What comes back is
    // stored as it is, so the builder registered for its tag has to deliver the internal keys
    // again.
    const Dictionary root{
        {kReferenceSymbolAttributesTag, content_.referenceSymbolAttributes},
        {kNoteSymbolAttributesTag, content_.noteSymbolAttributes},
        {kNoteTextAttributesTag,
         TQTranslatedDictionaryWithMapping(content_.noteTextAttributes.get(), coding.internalToXML)},
    };
    const Ref<TQXMLObjectBuilding> symbolBuilder = TQNoteSymbolAttributes::xmlBuilder();
    const Ref<TQXMLObjectBuilding> builder = TQXMLDictionaryBuilder::builderWithElementBuilders({
        {kReferenceSymbolAttributesTag, symbolBuilder},
        {kNoteSymbolAttributesTag, symbolBuilder},
        {kNoteTextAttributesTag, TQStyleModelServices::paragraphAndCharacterAttributesDictionaryBuilder()},
    });
    const ObjectRef result = TQStyleModelServices::archiveRoundTrip(root, builder, &environment);
    // This pointer and the three taken from it do not own anything and rely on result staying
    // alive until the new references are made at the end.
    const auto* values = dynamic_cast<const Dictionary*>(result.get());
    const auto* reference =
        values ? values->valueForKey<TQNoteSymbolAttributes>(kReferenceSymbolAttributesTag) : nullptr;
    const auto* symbol = values ? values->valueForKey<TQNoteSymbolAttributes>(kNoteSymbolAttributesTag) : nullptr;
    const auto* text = values ? values->valueForKey<Dictionary>(kNoteTextAttributesTag) : nullptr;
    // All or nothing: if even one of the three is missing or of another class, none is replaced,
    // so the style does not end up with a mix of reloaded and earlier values.
    if (!reference || !symbol || !text) {
        TQLog_imp(1,
                  QStringLiteral(
                      "TQNoteStyle reloadInternalsWithEnvironment: values could not be read back, %1 keeps its own"),
                  name_);
        return;
    }
    // Each Ref takes its share of the object before result goes out of scope. The fields are
    // assigned directly and not through the setters, so rendering is not marked changed here.
    content_.referenceSymbolAttributes = Ref(reference);
    content_.noteSymbolAttributes = Ref(symbol);
    content_.noteTextAttributes = Ref(text);
}

QString TQNoteStyle::description() const { return QStringLiteral("%1:%2").arg(name_, styleID_); }

// ---- Archiving ---------------------------------------------------------------------------------

void TQNoteStyle::encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const {
    const Content& c = content_;
    encodeNameAndIDWithTQXMLCoder(coder);
    coder.encodeObjectWithTag(c.referenceSymbolAttributes.get(), kReferenceSymbolAttributesTag);
    coder.encodeObjectWithTag(c.noteSymbolAttributes.get(), kNoteSymbolAttributesTag);
    coder.encodeObjectWithTag(c.noteSymbolSuffix, kNoteSymbolSuffixTag);
    // A yes/no form of the suffix, written beside it: none gives no, while tab and space both give
    // yes. withTQXMLCoder consults it only when no suffix could be decoded, so a space survives
    // the round trip through the suffix element.
    coder.encodeObjectWithTag(TQBool::boolWithValue(c.noteSymbolSuffix->value() != 0 ? 1 : 0), kNoteSymbolTabTag);
    // Written under XML key names, using the same mapping as the reload.
    coder.encodeDictionaryWithTagKeyMappings(
        *c.noteTextAttributes, kNoteTextAttributesTag,
        TQStyleModelServices::paragraphAndCharacterAttributeCoding().internalToXML);
    coder.encodeObjectWithTag(c.notePosition, kNotePositionTag);
    coder.encodeObjectWithTag(c.noteSplittingPermission, kNoteSplittingPermissionTag);
    coder.encodeObjectWithTag(c.indexingType, kIndexingTypeTag);
    coder.encodeObjectWithTag(c.maySeparate, kMaySeparateTag);
    coder.encodeObjectWithTag(c.spaceAboveSeperator.get(), kSpaceAboveSeparatorTag);
    coder.encodeObjectWithTag(c.spaceBelowSeperator.get(), kSpaceBelowSeparatorTag);
    coder.encodeObjectWithTag(c.seperatorPlacment, kSeparatorPlacmentTag);
    coder.encodeObjectWithTag(c.seperatorLineType, kSeparatorLineTypeTag);
    coder.encodeObjectWithTag(c.seperatorColor.get(), kSeparatorColorTag);
    coder.encodeObjectWithTag(c.seperatorLineWidth.get(), kSeparatorWeightTag);
    coder.encodeObjectWithTag(c.seperatorCoverage.get(), kSeparatorCoverageTag);
}

Ref<TQXMLObjectBuilding> TQNoteStyle::pooledObjectXMLBuilder() {
    // Built on the first call and then shared by later ones.
    static const Ref<TQXMLObjectBuilding> builder = [] {
        const Ref<TQXMLObjectBuilding> string = TQXMLNSStringBuilder::builder();
        const Ref<TQXMLObjectBuilding> symbol = TQNoteSymbolAttributes::xmlBuilder();
        const Ref<TQXMLObjectBuilding> floating = TQFloat::xmlBuilder();
        // Covers the name, the ID and the sixteen content tags of the encode method. A tag added
        // there and read in withTQXMLCoder needs its builder in this table too.
        return Ref<TQXMLObjectBuilding>(TQXMLObjectBuilder::forClass<TQNoteStyle>({
            {kTQStyleXMLNameTag, string},
            {kTQStyleXMLUniqueIDTag, string},
            {kReferenceSymbolAttributesTag, symbol},
            {kNoteSymbolAttributesTag, symbol},
            {kNoteSymbolSuffixTag, TQNoteSymbolSuffix::xmlBuilder()},
            {kNoteSymbolTabTag, TQBool::xmlBuilder()},
            {kNoteTextAttributesTag, TQStyleModelServices::paragraphAndCharacterAttributesDictionaryBuilder()},
            {kNotePositionTag, TQNotePosition::xmlBuilder()},
            {kNoteSplittingPermissionTag, TQNoteSplittingPermission::xmlBuilder()},
            {kIndexingTypeTag, TQNoteIndexingType::xmlBuilder()},
            {kMaySeparateTag, TQBool::xmlBuilder()},
            {kSpaceAboveSeparatorTag, floating},
            {kSpaceBelowSeparatorTag, floating},
            {kSeparatorPlacmentTag, TQNoteSeperatorPlacement::xmlBuilder()},
            {kSeparatorLineTypeTag, TQStrokeType::xmlBuilder()},
            {kSeparatorColorTag, TQColorValue::xmlBuilder()},
            {kSeparatorWeightTag, floating},
            {kSeparatorCoverageTag, floating},
        }));
    }();
    return builder;
}

// Collects the decoded values into a Content and leaves most gaps null for the constructor to
// fill. The suffix and the splitting permission are completed here, because their fallbacks on
// decoding are not those of filled.
Ref<TQNoteStyle> TQNoteStyle::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    auto text = [&](const QString& key) {
        const ObjectRef value = coder.decodeObjectForKey(key);
        const auto* s = dynamic_cast<const String*>(value.get());
        // A missing or non-string name or ID becomes a null QString.
        return s ? s->string() : QString();
    };

    Content c;
    c.referenceSymbolAttributes = decodedObject<TQNoteSymbolAttributes>(coder, kReferenceSymbolAttributesTag);
    c.noteSymbolAttributes = decodedObject<TQNoteSymbolAttributes>(coder, kNoteSymbolAttributesTag);
    c.noteSymbolSuffix = decodedEnum<TQNoteSymbolSuffix>(coder, kNoteSymbolSuffixTag);
    // Falls back to the tab flag when the suffix is absent: yes gives 1, the tab, while no or a
    // missing flag gives 0, none.
    if (!c.noteSymbolSuffix) {
        const TQBool* tab = decodedEnum<TQBool>(coder, kNoteSymbolTabTag);
        c.noteSymbolSuffix = TQNoteSymbolSuffix::noteSymbolSuffixWithValue(tab && tab->boolValue() ? 1 : 0);
    }
    c.noteTextAttributes = decodedObject<Dictionary>(coder, kNoteTextAttributesTag);
    c.notePosition = decodedEnum<TQNotePosition>(coder, kNotePositionTag);
    c.noteSplittingPermission = decodedEnum<TQNoteSplittingPermission>(coder, kNoteSplittingPermissionTag);
    // Has to happen before the constructor runs: an element without a permission reads as 2,
    // "anywhere", whereas filled would turn the null into 0, "nowhere".
    if (!c.noteSplittingPermission)
        c.noteSplittingPermission = TQNoteSplittingPermission::noteSplittingPermissionWithValue(2);
    // Left null when absent, so filled makes it serial, not the restart on every page that a newly
    // made style starts with.
    c.indexingType = decodedEnum<TQNoteIndexingType>(coder, kIndexingTypeTag);
    c.maySeparate = decodedEnum<TQBool>(coder, kMaySeparateTag);
    c.spaceAboveSeperator = decodedObject<TQFloat>(coder, kSpaceAboveSeparatorTag);
    c.spaceBelowSeperator = decodedObject<TQFloat>(coder, kSpaceBelowSeparatorTag);
    c.seperatorPlacment = decodedEnum<TQNoteSeperatorPlacement>(coder, kSeparatorPlacmentTag);
    c.seperatorLineType = decodedEnum<TQStrokeType>(coder, kSeparatorLineTypeTag);
    c.seperatorColor = decodedObject<TQColorValue>(coder, kSeparatorColorTag);
    c.seperatorLineWidth = decodedObject<TQFloat>(coder, kSeparatorWeightTag);
    c.seperatorCoverage = decodedObject<TQFloat>(coder, kSeparatorCoverageTag);
    // The constructor fills the remaining gaps before the match, so styles are compared by
    // complete content. The result may be an equal style already in the context and not the one
    // built here.
    return matchInContextAs(makeRef<TQNoteStyle>(text(kTQStyleXMLNameTag), text(kTQStyleXMLUniqueIDTag), std::move(c)));
}

}  // namespace kavrit
