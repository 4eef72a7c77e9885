/*
 * Holds the page style, its margins value object and their storage as XML. A page style has two
 * flags, a number type, margins and three parts for odd, even and first pages, which may be one
 * and the same object; changing a value in a part replaces the part by an altered copy. Reads and
 * writes by override key are routed to the field or part that owns the key, and the override
 * methods build on that routing. Earlier forms come in through convertOverridesFromPre29() for
 * override dictionaries and withTQXMLCoder() for stored styles.
 */
#include "model/styles/TQPageStyle.h"

#include "model/styles/TQFieldSetters.h"
#include "model/styles/TQStyleEnvironment.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQSectionEnums.h"

#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLUnarchiver.h"
#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/StringFormat.h"

#include <algorithm>
#include <array>

namespace kavrit {

namespace {

const QString kFacingPages = QStringLiteral("facing-pages");
const QString kLandscapeOrientation = QStringLiteral("landscape-orientation");
const QString kTopMargin = QStringLiteral("top-margin");
const QString kBottomMargin = QStringLiteral("bottom-margin");
const QString kOuterMargin = QStringLiteral("outer-margin");
const QString kInnerMargin = QStringLiteral("inner-margin");

const QString kDifferentFirstPage = QStringLiteral("different-first-page");
// The underscore is part of the element name that both the encoder and the decoder use; changing
// it here would leave the element in existing files unread.
const QString kDifferentOddAndEven = QStringLiteral("different-odd-and_even");
const QString kPageNumberType = QStringLiteral("page-number-type");
const QString kMarginsAndOrientation = QStringLiteral("margins-and-orientation");
const QString kOddAttributes = QStringLiteral("odd-attributes");
const QString kEvenAttributes = QStringLiteral("even-attributes");
const QString kFirstAttributes = QStringLiteral("first-attributes");
// Elements of the earlier form, read only.
const QString kPageStyleType = QStringLiteral("page-style-type");
const QString kFirstHeaderVisible = QStringLiteral("first-header-visible");
const QString kFirstFooterVisible = QStringLiteral("first-footer-visible");

const TQBool* asBool(const ObjectRef& o) { return dynamic_cast<const TQBool*>(o.get()); }

// Accepts a yes-or-no value as a TQBool or as a Number. An absent value or one of another type
// reads as false.
bool boolOf(const ObjectRef& o) {
    if (const TQBool* b = asBool(o)) return b->boolValue();
    if (const auto* n = objectCast<const Number>(o.get())) return n->boolValue();
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TQPageMarginsAndOrientation

TQPageMarginsAndOrientation::TQPageMarginsAndOrientation(bool facingPages, bool landscapeOrientation, double topMargin,
                                                         double bottomMargin, double outerMargin, double innerMargin)
    : facingPages_(facingPages), landscapeOrientation_(landscapeOrientation), topMargin_(topMargin),
      bottomMargin_(bottomMargin), outerMargin_(outerMargin), innerMargin_(innerMargin) {}

// Makes a new object on each call, so default margins must be recognized with isEqual() and not by
// pointer.
Ref<const TQPageMarginsAndOrientation> TQPageMarginsAndOrientation::defaultMarginsAndOrientation() {
    return makeRef<TQPageMarginsAndOrientation>(false, false, 90.0, 90.0, 72.0, 72.0);
}

// This method and its siblings leave the receiver unchanged and return a new object. The
// constructor takes four doubles in the order top, bottom, outer, inner, so two swapped arguments
// would compile and silently exchange margins.
Ref<const TQPageMarginsAndOrientation>
TQPageMarginsAndOrientation::marginsAndOrierntationBySettingFacingPages(bool v) const {
    return makeRef<TQPageMarginsAndOrientation>(v, landscapeOrientation_, topMargin_, bottomMargin_, outerMargin_,
                                                innerMargin_);
}
Ref<const TQPageMarginsAndOrientation>
TQPageMarginsAndOrientation::marginsAndOrierntationBySettingLandscapeOrientation(bool v) const {
    return makeRef<TQPageMarginsAndOrientation>(facingPages_, v, topMargin_, bottomMargin_, outerMargin_, innerMargin_);
}
Ref<const TQPageMarginsAndOrientation>
TQPageMarginsAndOrientation::marginsAndOrierntationBySettingTopMargin(double v) const {
    return makeRef<TQPageMarginsAndOrientation>(facingPages_, landscapeOrientation_, v, bottomMargin_, outerMargin_,
                                                innerMargin_);
}
Ref<const TQPageMarginsAndOrientation>
TQPageMarginsAndOrientation::marginsAndOrierntationBySettingBottomMargin(double v) const {
    return makeRef<TQPageMarginsAndOrientation>(facingPages_, landscapeOrientation_, topMargin_, v, outerMargin_,
                                                innerMargin_);
}
Ref<const TQPageMarginsAndOrientation>
TQPageMarginsAndOrientation::marginsAndOrierntationBySettingInnerMargin(double v) const {
    return makeRef<TQPageMarginsAndOrientation>(facingPages_, landscapeOrientation_, topMargin_, bottomMargin_,
                                                outerMargin_, v);
}
Ref<const TQPageMarginsAndOrientation>
TQPageMarginsAndOrientation::marginsAndOrierntationBySettingOuterMargin(double v) const {
    return makeRef<TQPageMarginsAndOrientation>(facingPages_, landscapeOrientation_, topMargin_, bottomMargin_, v,
                                                innerMargin_);
}
// The facing-pages flag comes from m along with the margins, while the landscape orientation is
// kept. outerOrRight becomes the outer margin and innerOrLeft the inner one.
Ref<const TQPageMarginsAndOrientation>
TQPageMarginsAndOrientation::marginsAndOrierntationBySettingPageMargins(TQPageMargins m) const {
    return makeRef<TQPageMarginsAndOrientation>(m.facingPages, landscapeOrientation_, m.top, m.bottom, m.outerOrRight,
                                                m.innerOrLeft);
}

bool TQPageMarginsAndOrientation::isEqualToMarginsAndOrientation(const TQPageMarginsAndOrientation& o) const {
    return facingPages_ == o.facingPages_ && landscapeOrientation_ == o.landscapeOrientation_ &&
           topMargin_ == o.topMargin_ && bottomMargin_ == o.bottomMargin_ && outerMargin_ == o.outerMargin_ &&
           innerMargin_ == o.innerMargin_;
}

bool TQPageMarginsAndOrientation::isEqual(const Object& other) const {
    if (this == &other) return true;
    const auto* o = dynamic_cast<const TQPageMarginsAndOrientation*>(&other);
    return o && isEqualToMarginsAndOrientation(*o);
}

// Leaves out the bottom and outer margins; equal objects still hash alike, since the values used
// here also take part in the comparison. The shift keeps equal top and inner margins from
// cancelling each other in the XOR.
std::size_t TQPageMarginsAndOrientation::hash() const {
    return std::hash<double>()(topMargin_) ^ (std::hash<double>()(innerMargin_) << 1) ^ (facingPages_ ? 2u : 0u) ^
           (landscapeOrientation_ ? 4u : 0u);
}

QString TQPageMarginsAndOrientation::description() const {
    return TQFormat(QStringLiteral("%1 facing:%2 landscape:%3 top:%4 bottom:%5 outer:%6 inner:%7"),
                    Object::description(), facingPages_ ? QStringLiteral("yes") : QStringLiteral("no"),
                    landscapeOrientation_ ? QStringLiteral("yes") : QStringLiteral("no"), topMargin_, bottomMargin_,
                    outerMargin_, innerMargin_);
}

void TQPageMarginsAndOrientation::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodeBoolWithTag(facingPages_, kFacingPages);
    coder.encodeBoolWithTag(landscapeOrientation_, kLandscapeOrientation);
    coder.encodeFloatWithTag(topMargin_, kTopMargin);
    coder.encodeFloatWithTag(bottomMargin_, kBottomMargin);
    coder.encodeFloatWithTag(outerMargin_, kOuterMargin);
    coder.encodeFloatWithTag(innerMargin_, kInnerMargin);
}

// Passes on what the coder returns for each key and puts in no defaults of its own. The default
// margins come from the TQPageStyle constructor, when the whole object is missing.
Ref<const TQPageMarginsAndOrientation> TQPageMarginsAndOrientation::withTQXMLCoder(TQXMLDecoder& coder,
                                                                                   const Ref<const Dictionary>&) {
    return makeRef<TQPageMarginsAndOrientation>(
        coder.decodeBoolForKey(kFacingPages), coder.decodeBoolForKey(kLandscapeOrientation),
        coder.decodeFloatForKey(kTopMargin), coder.decodeFloatForKey(kBottomMargin),
        coder.decodeFloatForKey(kOuterMargin), coder.decodeFloatForKey(kInnerMargin));
}

Ref<TQXMLObjectBuilding> TQPageMarginsAndOrientation::xmlBuilder() {
    const Ref<TQXMLObjectBuilding> number = TQXMLNSNumberBuilder::builder();
    return TQXMLObjectBuilder::forClass<TQPageMarginsAndOrientation>({
        {kFacingPages, number},
        {kLandscapeOrientation, number},
        {kTopMargin, number},
        {kBottomMargin, number},
        {kOuterMargin, number},
        {kInnerMargin, number},
    });
}

// ---------------------------------------------------------------------------------------------
// TQPageStyle

TQPageStyle::TQPageStyle(const QString& name, const QString& styleID, const TQBool* differentFirstPage,
                         const TQBool* differentOddAndEven, const TQPageNumberType* numberType,
                         Ref<const TQPageMarginsAndOrientation> marginsAndOrientation,
                         Ref<const TQSpreadPartAttributes> oddAttributes,
                         Ref<const TQSpreadPartAttributes> evenAttributes,
                         Ref<const TQSpreadPartAttributes> firstAttributes)
    : TQStyle(name, styleID), differentFirstPage_(differentFirstPage ? differentFirstPage : TQBool::no()),
      differentOddAndEven_(differentOddAndEven ? differentOddAndEven : TQBool::no()),
      numberType_(numberType ? numberType : TQPageNumberType::pageNumberTypeWithValue(0)),
      margins_(marginsAndOrientation ? std::move(marginsAndOrientation)
                                     : TQPageMarginsAndOrientation::defaultMarginsAndOrientation()),
      odd_(std::move(oddAttributes)), even_(std::move(evenAttributes)), first_(std::move(firstAttributes)) {
    // The odd part must be filled first because even and first fall back to it. The fallback
    // shares the object rather than copying it, which lasts until one of them is given a part of
    // its own.
    if (!odd_) odd_ = makeRef<TQSpreadPartAttributes>();
    if (!even_) even_ = odd_;
    if (!first_) first_ = odd_;
}

namespace {

// The parameters come in the opposite order to those of emptyModelText(); both are ObjectRef, so
// the compiler would not catch a swap.
Ref<const TQSpreadPartAttributes> newStyleSpreadPart(const ObjectRef& paragraphStyle, const ObjectRef& characterStyle) {
    const Ref<const TQFloat> height = TQFloat::floatWithNumber(20.0);
    return makeRef<TQSpreadPartAttributes>(TQColorValue::withWhiteAlpha(1), TQBool::no(), TQBool::no(),
                                           TQStyleModelServices::emptyModelText(characterStyle, paragraphStyle),
                                           TQStyleModelServices::emptyModelText(characterStyle, paragraphStyle), height,
                                           height, TQBool::yes(), TQBool::yes(), TQPageBackgroundImage::nullImage());
}

}  // namespace

// Passes no even and no first part, so the new style uses one part for the three kinds of page.
// The ID is generated anew, so two styles made with the same arguments differ in ID.
TQPageStyle::TQPageStyle(const QString& name, const ObjectRef& paragraphStyle, const ObjectRef& characterStyle)
    : TQPageStyle(name, generateUniqueStyleID(), TQBool::no(), TQBool::no(),
                  TQPageNumberType::pageNumberTypeWithValue(0),
                  TQPageMarginsAndOrientation::defaultMarginsAndOrientation(),
                  newStyleSpreadPart(paragraphStyle, characterStyle), nullptr, nullptr) {}

// With uniqueID false the copy keeps the ID of the original. Margins and parts are shared, not
// copied; a later change to one style replaces its own pointer and leaves the other style alone.
TQPageStyle::TQPageStyle(const TQPageStyle& other, bool uniqueID)
    : TQPageStyle(other.name_, uniqueID ? generateUniqueStyleID() : other.styleID_, other.differentFirstPage_,
                  other.differentOddAndEven_, other.numberType_, other.margins_, other.odd_, other.even_,
                  other.first_) {}

// Before start-up has finished, the styles from two calls also have separately generated IDs.
// Afterwards callers share one modifiable object, so a change made through it is seen by the
// others.
Ref<TQPageStyle> TQPageStyle::defaultPageStyle() {
    const auto make = [] {
        return makeRef<TQPageStyle>(QStringLiteral("default"), TQStyleModelServices::defaultParagraphStyle(),
                                    TQStyleModelServices::defaultCharacterStyle());
    };
    // Made and kept once start-up has bound the default styles its header and footer texts carry;
    // asked earlier, it answers a fresh style each time.
    if (!StartUp::isFinished()) return make();
    static const Ref<TQPageStyle> shared = make();
    return shared;
}

// Compares by pointer, which fits values handed out as shared instances, such as TQBool::yes() and
// TQBool::no(). Setting the same instance again marks nothing.
void TQPageStyle::setDifferentFirstPage(const TQBool* v) {
    if (setFieldIfChanged(differentFirstPage_, v, TQFieldEquality::Identity)) markRenderingChanged();
}
void TQPageStyle::setDifferentOddAndEven(const TQBool* v) {
    if (setFieldIfChanged(differentOddAndEven_, v, TQFieldEquality::Identity)) markRenderingChanged();
}
void TQPageStyle::setNumberType(const TQPageNumberType* v) {
    if (setFieldIfChanged(numberType_, v, TQFieldEquality::Identity)) markRenderingChanged();
}
// Margins move every line of the page range, so they count as a rendering change.
void TQPageStyle::setMarginsAndOrientation(Ref<const TQPageMarginsAndOrientation> v) {
    // Equal margins can be separate objects; compared by pointer, setting fresh default margins
    // over default margins would count as a change.
    if (setFieldIfChanged(margins_, std::move(v), TQFieldEquality::Content)) markRenderingChanged();
}
// Replaces the odd part alone. Where even_ or first_ was the same object, it keeps the old part
// and the sharing ends.
void TQPageStyle::setOddAttributes(Ref<const TQSpreadPartAttributes> v) {
    if (setFieldIfChanged(odd_, std::move(v), TQFieldEquality::Deep)) markRenderingChanged();
}
void TQPageStyle::setEvenAttributes(Ref<const TQSpreadPartAttributes> v) {
    if (setFieldIfChanged(even_, std::move(v), TQFieldEquality::Deep)) markRenderingChanged();
}
void TQPageStyle::setFirstAttributes(Ref<const TQSpreadPartAttributes> v) {
    if (setFieldIfChanged(first_, std::move(v), TQFieldEquality::Deep)) markRenderingChanged();
}

// Tests the style's own four keys first, then looks for the part whose key group contains the key.
// A key outside these raises, so callers must pass page override keys.
ObjectRef TQPageStyle::attributeForKey(const QString& key) const {
    if (key == kDifferentFirstPageOverride) return ObjectRef(differentFirstPage_);
    if (key == kDifferentOddAndEvenPagesOverride) return ObjectRef(differentOddAndEven_);
    if (key == kPageNumberTypeOverride) return ObjectRef(numberType_);
    if (key == kMarginsAndOrientationOverride) return margins_;
    if (TQAttributeKeyGroupContains(allOddAttributesOverrides(), key)) return odd_->attributeForKey(key);
    if (TQAttributeKeyGroupContains(allEvenAttributesOverrides(), key)) return even_->attributeForKey(key);
    if (TQAttributeKeyGroupContains(allFirstPageAttributesOverrides(), key)) return first_->attributeForKey(key);
    TQRaise(kInternalInconsistencyException,
            TQFormat(QStringLiteral("attributeForKey unknown key: %1 object: %2"), key, description()));
}

// Follows the same routing as attributeForKey(), but a key it does not know is ignored without an
// error. For a part key it asks the part for a version with that value set and hands it to the
// setter, which compares and marks. If a new style, whose three parts are one object, gets a
// changed kOddHeaderVisibleOverride, odd_ points to a new part while even_ and first_ keep the old
// one.
void TQPageStyle::setAttributeForKey(const ObjectRef& value, const QString& key) {
    if (key == kDifferentFirstPageOverride)
        setDifferentFirstPage(asBool(value));
    else if (key == kDifferentOddAndEvenPagesOverride)
        setDifferentOddAndEven(asBool(value));
    else if (key == kPageNumberTypeOverride)
        setNumberType(dynamic_cast<const TQPageNumberType*>(value.get()));
    else if (key == kMarginsAndOrientationOverride)
        setMarginsAndOrientation(refCast<const TQPageMarginsAndOrientation>(value));
    else if (TQAttributeKeyGroupContains(allOddAttributesOverrides(), key))
        setOddAttributes(odd_->spreadPartAttributesBySettingValueForKey(value, key));
    else if (TQAttributeKeyGroupContains(allEvenAttributesOverrides(), key))
        setEvenAttributes(even_->spreadPartAttributesBySettingValueForKey(value, key));
    else if (TQAttributeKeyGroupContains(allFirstPageAttributesOverrides(), key))
        setFirstAttributes(first_->spreadPartAttributesBySettingValueForKey(value, key));
}

// Overrides are applied in the order of allPageOverrideKeys(); entries under other keys are
// ignored, and absent keys leave the style as it is. The whole batch, including the forced
// rendering change, lies between startModification() and endModification().
void TQPageStyle::applyPageOverridesFromDictionaryForceNotification(const Dictionary& overrides, bool force) {
    startModification();
    for (const QString& key : allPageOverrideKeys())
        if (ObjectRef value = overrides.objectForKey(key)) setAttributeForKey(value, key);
    if (force) forceRenderingChanged();
    endModification();
}

// Finds overrides that repeat what the style already says, so that removing them leaves the
// resolved value equal. Style IDs count in the comparison. attributeForKey() raises on an unknown
// key, so a key added to allPageOverrideKeys() needs routing there too.
std::vector<QString> TQPageStyle::collectRedundentOverrideKeys(const Dictionary& overrides) const {
    std::vector<QString> keys;
    for (const QString& key : allPageOverrideKeys()) {
        const ObjectRef value = overrides.objectForKey(key);
        if (!value) continue;
        const ObjectRef own = attributeForKey(key);
        if (own && value->isDeeplyEqual(*own, false)) keys.push_back(key);
    }
    return keys;
}

// An override is returned as found, whatever its type; the style answers only when the key is
// absent, and then an unknown key raises.
ObjectRef TQPageStyle::resolveAttributeWithDict(const QString& key, const Dictionary& overrides) const {
    if (ObjectRef value = overrides.objectForKey(key)) return value;
    return attributeForKey(key);
}

// Turns overrides of the earlier form into current ones on a copy, so input stays as it was. The
// steps build on each other: the page style type becomes the different-odd-and-even flag, that
// flag decides which pages count as showing a header or footer, and comparing those with the first
// page decides whether it needs overrides of its own. Settings without an override are taken from
// this style, so the result is meant for use with this style.
Ref<Dictionary> TQPageStyle::convertOverridesFromPre29(const Dictionary& input) const {
    auto result = makeRef<Dictionary>(input);
    if (const ObjectRef type = result->objectForKey(kPageStyleTypeOverride_deprecated)) {
        const auto* e = dynamic_cast<const TQEnum*>(type.get());
        // The type may be stored as an enum or as a Number. Value 1 means that odd and even pages
        // differ; other values and other kinds of object become no.
        const bool evenOdd =
            e ? e->value() == 1
              : (objectCast<const Number>(type.get()) && objectCast<const Number>(type.get())->intValue() == 1);
        result->setObjectForKey(ObjectRef(evenOdd ? TQBool::yes() : TQBool::no()), kDifferentOddAndEvenPagesOverride);
        result->removeObjectForKey(kPageStyleTypeOverride_deprecated);
    }
    // Reads from result, not input, so that it sees the flag converted just above.
    auto resolve = [&](const QString& key) { return boolOf(resolveAttributeWithDict(key, *result)); };
    const bool oddEven = resolve(kDifferentOddAndEvenPagesOverride);
    // Whether the style with the input's overrides already has a different first page.
    const bool inputDifferentFirst = boolOf(resolveAttributeWithDict(kDifferentFirstPageOverride, input));

    // Gives the loop below one row of keys for the header and one for the footer. firstShown reads
    // the flag of the style's first part, for input without the deprecated override. The keys are
    // held by reference, so they must outlive the table.
    struct Part {
        const QString& deprecated;
        bool (*firstShown)(const TQSpreadPartAttributes&);
        const QString& oddVisible;
        const QString& evenVisible;
        const QString& firstVisible;
    };
    const Part parts[] = {
        {kFirstHeaderVisibleOverride_deprecated,
         [](const TQSpreadPartAttributes& a) { return a.hasHeader()->boolValue(); }, kOddHeaderVisibleOverride,
         kEvenHeaderVisibleOverride, kFirstPageHeaderVisibleOverride},
        {kFirstFooterVisibleOverride_deprecated,
         [](const TQSpreadPartAttributes& a) { return a.hasFooter()->boolValue(); }, kOddFooterVisibleOverride,
         kEvenFooterVisibleOverride, kFirstPageFooterVisibleOverride},
    };
    for (const Part& part : parts) {
        bool first;
        if (const ObjectRef old = result->objectForKey(part.deprecated)) {
            first = boolOf(old);
            result->removeObjectForKey(part.deprecated);
        } else {
            first = part.firstShown(*first_);
        }
        // Tells whether ordinary pages show the header or footer: odd pages decide alone unless
        // odd and even differ, and then either is enough. Take odd no, even yes and a first-page
        // flag of no. If odd and even differ, shown is yes, so the first page is marked different
        // and gets visibility no; if they do not, both sides are no and nothing is written.
        bool shown = resolve(part.oddVisible);
        if (oddEven) shown = shown || resolve(part.evenVisible);
        if (first != shown) {
            if (!inputDifferentFirst) result->setObjectForKey(ObjectRef(TQBool::yes()), kDifferentFirstPageOverride);
            result->setObjectForKey(ObjectRef(first ? TQBool::yes() : TQBool::no()), part.firstVisible);
        }
    }
    const std::array<std::array<const QString*, 3>, 4> copies = {{
        {&kOddHeaderTextOverride, &kEvenHeaderTextOverride, &kFirstPageHeaderTextOverride},
        {&kOddHeaderHeightOverride, &kEvenHeaderHeightOverride, &kFirstPageHeaderHeightOverride},
        {&kOddFooterTextOverride, &kEvenFooterTextOverride, &kFirstPageFooterTextOverride},
        {&kOddFooterHeightOverride, &kEvenFooterHeightOverride, &kFirstPageFooterHeightOverride},
    }};
    // The first page takes over the text and height overrides of the odd pages, or those of the
    // even pages when the odd ones have none. A value found this way replaces one already stored
    // under the first-page key; with neither present that key is left alone. This happens whether
    // or not the first page was found to differ.
    for (const auto& c : copies) {
        if (ObjectRef v = result->objectForKey(*c[0]))
            result->setObjectForKey(v, *c[2]);
        else if (ObjectRef w = result->objectForKey(*c[1]))
            result->setObjectForKey(w, *c[2]);
    }
    return result;
}

// The number type and the two flags are compared by pointer, the margins by content and the three
// parts deeply. The comparison argument can separately leave out the name, the ID and the IDs
// inside the parts.
bool TQPageStyle::isEqualToPageStyle(const TQPageStyle& o, const TQStyleComparison& comparison) const {
    if (this == &o) return true;
    if (!comparison.ignoreName && name_ != o.name_) return false;
    if (!comparison.ignoreID && styleID_ != o.styleID_) return false;
    const bool ignoreSpreadPartIDs = comparison.ignoreSpreadPartIDs;
    return numberType_ == o.numberType_ && margins_->isEqual(*o.margins_) &&
           differentFirstPage_ == o.differentFirstPage_ && differentOddAndEven_ == o.differentOddAndEven_ &&
           odd_->isDeeplyEqual(*o.odd_, ignoreSpreadPartIDs) && even_->isDeeplyEqual(*o.even_, ignoreSpreadPartIDs) &&
           first_->isDeeplyEqual(*o.first_, ignoreSpreadPartIDs);
}

bool TQPageStyle::isEqualToStyle(const TQStyle& other, bool ignoreName, bool ignoreID) const {
    const auto* o = dynamic_cast<const TQPageStyle*>(&other);
    return o && isEqualToPageStyle(*o, {.ignoreName = ignoreName, .ignoreID = ignoreID});
}

// One argument controls both the style's own ID and the IDs inside its parts.
bool TQPageStyle::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    const auto* o = dynamic_cast<const TQPageStyle*>(&other);
    return o && isEqualToPageStyle(*o, {.ignoreID = ignoreStyleIDs, .ignoreSpreadPartIDs = ignoreStyleIDs});
}

// Makes this style match the other, including its name and ID. False means that nothing was done,
// because the other is no page style or is already equal. The fields go through the setters, so a
// page field that is already equal marks no rendering change. Parts that are replaced are then
// shared by both styles.
bool TQPageStyle::applyStyle(const TQStyle& style) {
    const auto* o = dynamic_cast<const TQPageStyle*>(&style);
    if (!o || isEqualToPageStyle(*o, TQStyleComparison{})) return false;
    setName(o->name_);
    setStyleID(o->styleID_);
    setDifferentFirstPage(o->differentFirstPage_);
    setDifferentOddAndEven(o->differentOddAndEven_);
    setNumberType(o->numberType_);
    setMarginsAndOrientation(o->margins_);
    setOddAttributes(o->odd_);
    setEvenAttributes(o->even_);
    setFirstAttributes(o->first_);
    return true;
}

// Missing texts are skipped. When odd_ and even_ are one object, its texts are visited twice.
void TQPageStyle::addRelatedStylesOfContentToStyleSet(TQStyleSet& styleSet) const {
    for (const auto* part : {odd_.get(), even_.get()}) {
        if (const auto header = part->headerText())
            addRelatedStylesToStyleSetDoPagesAndSections(*header, &styleSet, false);
        if (const auto footer = part->footerText())
            addRelatedStylesToStyleSetDoPagesAndSections(*footer, &styleSet, false);
    }
}

void TQPageStyle::reloadInternalsWithEnvironment(TQStyleEnvironment& environment) {
    // Without the model-text coder the header and footer texts would not survive the trip, and
    // they hold the only styles there are to rebind.
    if (!TQStyleModelServices::modelTextCoder()) return;
    // Both parts are written out and read back with the given environment, which is how the styles
    // in their texts get rebound. The tags serve as dictionary keys on both sides, so root, the
    // builders and the lookups below must agree on them.
    const Dictionary root{{kOddAttributes, odd_}, {kEvenAttributes, even_}};
    const Ref<TQXMLObjectBuilding> spreadPart = TQSpreadPartAttributes::xmlBuilder();
    const ObjectRef read =
        TQStyleModelServices::archiveRoundTrip(root,
                                               TQXMLDictionaryBuilder::builderWithElementBuilders(
                                                   {{kOddAttributes, spreadPart}, {kEvenAttributes, spreadPart}}),
                                               &environment);
    const auto* dictionary = objectCast<const Dictionary>(read.get());
    if (!dictionary) return;
    // A value that did not come back keeps the old one rather than losing the page's texts.
    if (auto odd = refCast<const TQSpreadPartAttributes>(dictionary->objectForKey(kOddAttributes)))
        odd_ = std::move(odd);
    // Both parts are assigned directly and not through the setters, so this method marks no
    // rendering change itself.
    if (auto even = refCast<const TQSpreadPartAttributes>(dictionary->objectForKey(kEvenAttributes)))
        even_ = std::move(even);
}

QString TQPageStyle::description() const {
    return TQFormat(QStringLiteral("%1 ID:%2 name:%3"), Object::description(), styleID_, name_);
}

// The first part is written even when it is the same object as the odd one. Its presence tells
// withTQXMLCoder() that the style is in the current form; leaving it out would make the reader
// derive the first page from the earlier elements.
void TQPageStyle::encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const {
    encodeNameAndIDWithTQXMLCoder(coder);
    coder.encodeObjectWithTag(differentFirstPage_, kDifferentFirstPage);
    coder.encodeObjectWithTag(differentOddAndEven_, kDifferentOddAndEven);
    coder.encodeObjectWithTag(numberType_, kPageNumberType);
    coder.encodeObjectWithTag(margins_.get(), kMarginsAndOrientation);
    coder.encodeObjectWithTag(odd_.get(), kOddAttributes);
    coder.encodeObjectWithTag(even_.get(), kEvenAttributes);
    coder.encodeObjectWithTag(first_.get(), kFirstAttributes);
}

Ref<TQPageStyle> TQPageStyle::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    auto string = [&](const QString& key) {
        const ObjectRef o = coder.decodeObjectForKey(key);
        const auto* s = objectCast<const String>(o.get());
        return s ? s->string() : QString();
    };
    const TQBool* differentFirst = asBool(coder.decodeObjectForKey(kDifferentFirstPage));
    const TQBool* differentOddEven = asBool(coder.decodeObjectForKey(kDifferentOddAndEven));
    const auto* numberType = dynamic_cast<const TQPageNumberType*>(coder.decodeObjectForKey(kPageNumberType).get());
    auto margins = refCast<const TQPageMarginsAndOrientation>(coder.decodeObjectForKey(kMarginsAndOrientation));
    auto odd = refCast<const TQSpreadPartAttributes>(coder.decodeObjectForKey(kOddAttributes));
    auto even = refCast<const TQSpreadPartAttributes>(coder.decodeObjectForKey(kEvenAttributes));
    auto first = refCast<const TQSpreadPartAttributes>(coder.decodeObjectForKey(kFirstAttributes));
    // The constructor would fill these gaps too, but the branch for the earlier form reads the odd
    // part, so it has to exist by now.
    if (!odd) odd = makeRef<TQSpreadPartAttributes>();
    if (!even) even = odd;
    if (!first) {
        // The earlier form: a page style type and the first page's header and footer flags.
        const auto* type = dynamic_cast<const TQPageStyleType*>(coder.decodeObjectForKey(kPageStyleType).get());
        // Replaces whatever was decoded from the current element; without a readable type, odd and
        // even pages count as alike.
        differentOddEven = type && type->value() == 1 ? TQBool::yes() : TQBool::no();
        const TQBool* header = asBool(coder.decodeObjectForKey(kFirstHeaderVisible));
        const TQBool* footer = asBool(coder.decodeObjectForKey(kFirstFooterVisible));
        // A missing flag takes the setting of the odd pages, so with both missing the first page
        // is not different.
        if (!header) header = odd->hasHeader();
        if (!footer) footer = odd->hasFooter();
        // The comparison is by pointer and relies on TQBool values being shared instances. With
        // header and footer on for odd pages and a stored first header of no, the first page
        // becomes different and gets the odd part with its header off and its footer still on.
        if (header == odd->hasHeader() && footer == odd->hasFooter()) {
            differentFirst = TQBool::no();
            first = odd;
        } else {
            differentFirst = TQBool::yes();
            first = odd->spreadPartAttributesBySettingValueForKey(ObjectRef(header), kFirstPageHeaderVisibleOverride)
                        ->spreadPartAttributesBySettingValueForKey(ObjectRef(footer), kFirstPageFooterVisibleOverride);
        }
    }
    return matchInContextAs(makeRef<TQPageStyle>(string(kTQStyleXMLNameTag), string(kTQStyleXMLUniqueIDTag),
                                                 differentFirst, differentOddEven, numberType, std::move(margins),
                                                 std::move(odd), std::move(even), std::move(first)));
}

Ref<TQXMLObjectBuilding> TQPageStyle::pooledObjectXMLBuilder() {
    // Built on the first call and then shared. Besides the elements the encoder writes, the map
    // lists the three of the earlier form, which withTQXMLCoder() still asks for.
    static const Ref<TQXMLObjectBuilding> shared = [] {
        const Ref<TQXMLObjectBuilding> yesNo = TQBool::xmlBuilder();
        const Ref<TQXMLObjectBuilding> spreadPart = TQSpreadPartAttributes::xmlBuilder();
        return Ref<TQXMLObjectBuilding>(TQXMLObjectBuilder::forClass<TQPageStyle>({
            {kTQStyleXMLNameTag, TQXMLNSStringBuilder::builder()},
            {kTQStyleXMLUniqueIDTag, TQXMLNSStringBuilder::builder()},
            {kDifferentFirstPage, yesNo},
            {kDifferentOddAndEven, yesNo},
            {kPageNumberType, TQPageNumberType::xmlBuilder()},
            {kMarginsAndOrientation, TQPageMarginsAndOrientation::xmlBuilder()},
            {kOddAttributes, spreadPart},
            {kEvenAttributes, spreadPart},
            {kFirstAttributes, spreadPart},
            {kPageStyleType, TQPageStyleType::xmlBuilder()},
            {kFirstHeaderVisible, yesNo},
            {kFirstFooterVisible, yesNo},
        }));
    }();
    return shared;
}

}  // namespace kavrit
