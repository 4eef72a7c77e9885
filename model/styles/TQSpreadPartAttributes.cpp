/*
 * Describes one page's background, header and footer as a value that no method alters once the
 * constructor has run. Override keys for odd, even and first pages all lead through one table to
 * the same ten fields, so the object does not know which page it serves. Setting values builds a
 * new object, or returns this one when nothing was usable. The constructor replaces nulls with
 * defaults, which lets the XML reader pass on whatever it found. Text defaults, text encoding and
 * text decoding come from TQStyleModelServices.
 */
#include "model/styles/TQSpreadPartAttributes.h"

#include "model/styles/TQStyleModelServices.h"
#include "model/vocabulary/TQDeepComparison.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/TQStringValues.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/StringFormat.h"

#include <QHash>

#include <array>

namespace kavrit {

namespace {

// The tags must be the same in encodeWithTQXMLCoder(), withTQXMLCoder() and xmlBuilder(); a value
// whose tag does not match is read as missing and takes its default.
const QString kPageColor = QStringLiteral("page-color");
const QString kHeaderVisible = QStringLiteral("header-visible");
const QString kFooterVisible = QStringLiteral("footer-visible");
const QString kHeaderText = QStringLiteral("header-text");
const QString kFooterText = QStringLiteral("footer-text");
const QString kHeaderHeight = QStringLiteral("header-height");
const QString kFooterHeight = QStringLiteral("footer-height");
const QString kAutoHeaderHeight = QStringLiteral("auto-header-height");
const QString kAutoFooterHeight = QStringLiteral("auto-footer-height");
const QString kBackgroundImage = QStringLiteral("background-image");
const QString kVersion = QStringLiteral("version");

// These are handed on unchanged: the first to the text coder when writing, the second to the text
// builder when reading, the third to the compatibility step after reading. Nothing here looks into
// them.
constexpr std::uint32_t kEncoderFlags = 2;
constexpr std::uint32_t kDecoderFlags = 10;
constexpr int kXMLTextKind = 5;

// The numbering matters: each value is the index of its row in fieldsByKey().
enum Field {
    Color,
    HasHeader,
    HasFooter,
    HeaderText,
    FooterText,
    HeaderHeight,
    FooterHeight,
    AutoHeader,
    AutoFooter,
    Image
};

// Maps three keys to each field, one each for odd, even and first pages. The table is built on the
// first call and then shared.
const QHash<QString, Field>& fieldsByKey() {
    static const QHash<QString, Field> table = [] {
        QHash<QString, Field> t;
        const std::array<std::array<QString, 3>, 10> keys = {{
            {kOddBackgroundColor, kEvenBackgroundColor, kFirstPageBackgroundColor},
            {kOddHeaderVisibleOverride, kEvenHeaderVisibleOverride, kFirstPageHeaderVisibleOverride},
            {kOddFooterVisibleOverride, kEvenFooterVisibleOverride, kFirstPageFooterVisibleOverride},
            {kOddHeaderTextOverride, kEvenHeaderTextOverride, kFirstPageHeaderTextOverride},
            {kOddFooterTextOverride, kEvenFooterTextOverride, kFirstPageFooterTextOverride},
            {kOddHeaderHeightOverride, kEvenHeaderHeightOverride, kFirstPageHeaderHeightOverride},
            {kOddFooterHeightOverride, kEvenFooterHeightOverride, kFirstPageFooterHeightOverride},
            {kOddHeaderAutoHeightOverride, kEvenHeaderAutoHeightOverride, kFirstPageHeaderAutoHeightOverride},
            {kOddFooterAutoHeightOverride, kEvenFooterAutoHeightOverride, kFirstPageFooterAutoHeightOverride},
            {kOddBackgroundImage, kEvenBackgroundImage, kFirstPageBackgroundImage},
        }};
        // The row index becomes the field. Row 5 holds the header height keys and HeaderHeight is
        // 5, so a row moved without its enumerator would send a key to the wrong attribute.
        for (std::size_t f = 0; f < keys.size(); ++f)
            for (const QString& k : keys[f]) t.insert(k, static_cast<Field>(f));
        return t;
    }();
    return table;
}

// Gives the part its own AttributedString instead of sharing the caller's. Null stays null, so
// that the constructor can still recognise a missing text.
Ref<const AttributedString> copyText(const Ref<const AttributedString>& text) {
    return text ? Ref<const AttributedString>(makeRef<AttributedString>(*text)) : nullptr;
}

// Asks for the default styles on each call instead of keeping a text, so the result follows the
// services as they are at that moment.
Ref<const AttributedString> defaultText() {
    return TQStyleModelServices::emptyModelText(TQStyleModelServices::defaultCharacterStyle(),
                                                TQStyleModelServices::defaultParagraphStyle());
}

// Only a null pointer counts as missing; a stored TQBool::no() is a value and is kept.
template <class T>
void fill(T& field, const T& fallback) {
    if (!field) field = fallback;
}

// Null for a missing value as well as for one of another kind.
const TQBool* asBool(const ObjectRef& o) { return dynamic_cast<const TQBool*>(o.get()); }

// Replaces the target only when the value has the right kind, and reports whether it did. On false
// the target keeps what it had, which is what lets the caller skip bad entries.
template <class T>
bool takeRef(Ref<const T>& target, const ObjectRef& value) {
    Ref<const T> v = refCast<const T>(value);
    if (!v) return false;
    target = std::move(v);
    return true;
}

// The same contract as takeRef() for the flags, which are bare pointers.
bool takeBool(const TQBool*& target, const ObjectRef& value) {
    const TQBool* v = asBool(value);
    if (!v) return false;
    target = v;
    return true;
}

}  // namespace

TQSpreadPartAttributes::TQSpreadPartAttributes(Ref<const TQColorValue> backgroundColor, const TQBool* hasHeader,
                                               const TQBool* hasFooter, Ref<const AttributedString> headerText,
                                               Ref<const AttributedString> footerText, Ref<const TQFloat> headerHeight,
                                               Ref<const TQFloat> footerHeight, const TQBool* autoHeaderHeight,
                                               const TQBool* autoFooterHeight,
                                               Ref<const TQPageBackgroundImage> backgroundImage)
    : backgroundColor_(std::move(backgroundColor)), hasHeader_(hasHeader), hasFooter_(hasFooter),
      headerText_(copyText(headerText)), footerText_(copyText(footerText)), headerHeight_(std::move(headerHeight)),
      footerHeight_(std::move(footerHeight)), autoHeaderHeight_(autoHeaderHeight), autoFooterHeight_(autoFooterHeight),
      backgroundImage_(std::move(backgroundImage)) {
    // Values missing from a file take the defaults, so layout always finds one.
    fill(backgroundColor_, TQColorValue::withWhiteAlpha(1));
    // Flags are filled with the TQBool objects themselves, never left null, because comparison and
    // hash work on their addresses.
    fill(hasHeader_, TQBool::no());
    fill(hasFooter_, TQBool::no());
    // Written out instead of using fill(), whose fallback argument would be evaluated, and a text
    // requested, even when a text is present.
    if (!headerText_) headerText_ = defaultText();
    if (!footerText_) footerText_ = defaultText();
    fill(headerHeight_, TQFloat::zero());
    fill(footerHeight_, TQFloat::zero());
    fill(autoHeaderHeight_, TQBool::yes());
    fill(autoFooterHeight_, TQBool::yes());
    fill(backgroundImage_, TQPageBackgroundImage::nullImage());
}

// Passes null for everything, which gives a white page with header and footer hidden, empty texts,
// heights of 0 with automatic height on, and the null image.
TQSpreadPartAttributes::TQSpreadPartAttributes()
    : TQSpreadPartAttributes(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) {
}

bool TQSpreadPartAttributes::isSpreadPartKey(const QString& key) { return fieldsByKey().contains(key); }

// An unknown key raises instead of returning null, unlike the section style's method of the same
// name. Callers with a key of uncertain origin can ask isSpreadPartKey() first.
ObjectRef TQSpreadPartAttributes::attributeForKey(const QString& key) const {
    const auto it = fieldsByKey().find(key);
    if (it == fieldsByKey().end())
        TQRaise(kInternalInconsistencyException,
                TQFormat(QStringLiteral("attributeForKey:key unknown key: %1 object: %2"), key, description()));
    switch (*it) {
    case Color: return backgroundColor_;
    case HasHeader: return ObjectRef(hasHeader_);
    case HasFooter: return ObjectRef(hasFooter_);
    case HeaderText: return headerText_;
    case FooterText: return footerText_;
    case HeaderHeight: return headerHeight_;
    case FooterHeight: return footerHeight_;
    case AutoHeader: return ObjectRef(autoHeaderHeight_);
    case AutoFooter: return ObjectRef(autoFooterHeight_);
    case Image: return backgroundImage_;
    }
    // The table holds only the ten values handled above, so control does not get here in practice.
    return nullptr;
}

// Reads only the listed keys, in the order of the list. As odd, even and first-page keys share a
// field, the last usable one wins: an odd header height of 20 followed by an even one of 30 gives
// 30. Callers should therefore pass the keys of one page kind.
Ref<const TQSpreadPartAttributes>
TQSpreadPartAttributes::spreadPartAttributesBySettingAttributesFromDictionary(const std::vector<QString>& keys,
                                                                              const Dictionary& dictionary) const {
    // Work on local copies, since this object must stay as it is for its other holders.
    auto color = backgroundColor_;
    auto header = hasHeader_, footer = hasFooter_, autoHeader = autoHeaderHeight_, autoFooter = autoFooterHeight_;
    auto headerText = headerText_, footerText = footerText_;
    auto headerHeight = headerHeight_, footerHeight = footerHeight_;
    auto image = backgroundImage_;
    bool taken = false;
    for (const QString& key : keys) {
        const auto it = fieldsByKey().find(key);
        const ObjectRef value = dictionary.objectForKey(key);
        // Unknown keys are passed over here, whereas attributeForKey() raises for them.
        if (it == fieldsByKey().end() || !value) continue;
        // A value of another kind than the attribute's is skipped like a missing one.
        bool ok = false;
        switch (*it) {
        case Color: ok = takeRef(color, value); break;
        case HasHeader: ok = takeBool(header, value); break;
        case HasFooter: ok = takeBool(footer, value); break;
        case HeaderText: ok = takeRef(headerText, value); break;
        case FooterText: ok = takeRef(footerText, value); break;
        case HeaderHeight: ok = takeRef(headerHeight, value); break;
        case FooterHeight: ok = takeRef(footerHeight, value); break;
        case AutoHeader: ok = takeBool(autoHeader, value); break;
        case AutoFooter: ok = takeBool(autoFooter, value); break;
        case Image: ok = takeRef(image, value); break;
        }
        // Records that some value was accepted, not that it differs from the present one; setting
        // an equal height still produces a new object.
        taken = taken || ok;
    }
    // Without a usable value the caller gets this same object, so comparing pointers is enough to
    // see that nothing was taken.
    if (!taken) return Ref<const TQSpreadPartAttributes>(this);
    // The constructor copies both texts again, so the new object shares none with this one.
    return makeRef<TQSpreadPartAttributes>(color, header, footer, headerText, footerText, headerHeight, footerHeight,
                                           autoHeader, autoFooter, image);
}

// Wraps the pair in a dictionary so that the checks on key and kind stay in one place.
Ref<const TQSpreadPartAttributes>
TQSpreadPartAttributes::spreadPartAttributesBySettingValueForKey(const ObjectRef& value, const QString& key) const {
    Dictionary d;
    d.setObjectForKey(value, key);
    return spreadPartAttributesBySettingAttributesFromDictionary({key}, d);
}

// Flags are compared by address, heights and colour by content. Only the texts and the image
// receive ignoreStyleIDs, as the parts that can be compared with or without style identifiers.
bool TQSpreadPartAttributes::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (this == &other) return true;
    const auto* o = dynamic_cast<const TQSpreadPartAttributes*>(&other);
    return o && hasHeader_ == o->hasHeader_ && hasFooter_ == o->hasFooter_ &&
           TQObjectsOrNilsEqual(headerHeight_, o->headerHeight_) &&
           TQObjectsOrNilsEqual(footerHeight_, o->footerHeight_) &&
           TQObjectIsDeeplyEqual(headerText_, o->headerText_, ignoreStyleIDs) &&
           TQObjectIsDeeplyEqual(footerText_, o->footerText_, ignoreStyleIDs) &&
           autoHeaderHeight_ == o->autoHeaderHeight_ && autoFooterHeight_ == o->autoFooterHeight_ &&
           TQObjectsOrNilsEqual(backgroundColor_, o->backgroundColor_) &&
           TQObjectsOrNilsDeeplyEqual(backgroundImage_, o->backgroundImage_, ignoreStyleIDs);
}

// Stricter than isDeeplyEqual(): the class must match and style identifiers always count.
bool TQSpreadPartAttributes::isEqual(const Object& other) const {
    if (this == &other) return true;
    return isMemberOfClassOf(other) && isDeeplyEqual(other, false);
}

// Uses only the two visibility flags. Equal objects have the same flag pointers and so the same
// hash, while objects that differ only in text, height or colour collide and are told apart by
// isEqual(). The shift keeps two identical flags from cancelling: if both hash to 16, the result
// is 16 ^ 32 = 48 and not 0.
std::size_t TQSpreadPartAttributes::hash() const {
    return std::hash<const void*>()(hasHeader_) ^ (std::hash<const void*>()(hasFooter_) << 1);
}

// Flags, heights and colour are written as plain objects; the texts need the text coder from the
// services.
void TQSpreadPartAttributes::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    // The version is read back in withTQXMLCoder() and decides nothing else here.
    coder.addAttributeIntValue(kVersion, 1);
    coder.encodeObjectWithTag(backgroundColor_.get(), kPageColor);
    coder.encodeObjectWithTag(hasHeader_, kHeaderVisible);
    coder.encodeObjectWithTag(hasFooter_, kFooterVisible);
    const TQModelTextCoder* textCoder = TQStyleModelServices::modelTextCoder();
    for (const auto& [tag, text] :
         {std::pair{kHeaderText, headerText_.get()}, std::pair{kFooterText, footerText_.get()}}) {
        // The element is opened and closed even when no text coder is installed, so the tag is
        // written but stays empty.
        coder.startChildWithTag(tag);
        // The text is dereferenced without a check, which holds because the constructor puts a
        // default in place of a null text.
        if (textCoder) textCoder->encodeString(*text, coder, kEncoderFlags);
        coder.endChild();
    }
    coder.encodeObjectWithTag(headerHeight_.get(), kHeaderHeight);
    coder.encodeObjectWithTag(footerHeight_.get(), kFooterHeight);
    coder.encodeObjectWithTag(autoHeaderHeight_, kAutoHeaderHeight);
    coder.encodeObjectWithTag(autoFooterHeight_, kAutoFooterHeight);
    if (backgroundImage_) coder.encodeObjectWithTag(backgroundImage_.get(), kBackgroundImage);
}

Ref<const TQSpreadPartAttributes> TQSpreadPartAttributes::withTQXMLCoder(TQXMLDecoder& coder,
                                                                         const Ref<const Dictionary>& attributes) {
    // An element that comes without an attribute dictionary counts as version 0, below the 1
    // written by the encoder.
    const std::int64_t version = attributes ? TQStringIntegerValue(attributes->stringForKey(kVersion)) : 0;
    Ref<const AttributedString> headerText = refCast<const AttributedString>(coder.decodeObjectForKey(kHeaderText));
    Ref<const AttributedString> footerText = refCast<const AttributedString>(coder.decodeObjectForKey(kFooterText));
    // Texts that were read go through the compatibility step together with the version. A missing
    // text skips it and is replaced by the default in the constructor; without a text coder the
    // texts are used as decoded.
    if (const TQModelTextCoder* textCoder = TQStyleModelServices::modelTextCoder()) {
        if (headerText) headerText = textCoder->compatibilityProcessText(headerText, kXMLTextKind, version);
        if (footerText) footerText = textCoder->compatibilityProcessText(footerText, kXMLTextKind, version);
    }
    // The casts turn a missing or wrongly typed value into null. The arguments follow the
    // constructor's order, where header and footer values of the same type sit side by side, so a
    // swapped pair would still compile.
    return makeRef<TQSpreadPartAttributes>(
        refCast<const TQColorValue>(coder.decodeObjectForKey(kPageColor)),
        asBool(coder.decodeObjectForKey(kHeaderVisible)), asBool(coder.decodeObjectForKey(kFooterVisible)), headerText,
        footerText, refCast<const TQFloat>(coder.decodeObjectForKey(kHeaderHeight)),
        refCast<const TQFloat>(coder.decodeObjectForKey(kFooterHeight)),
        asBool(coder.decodeObjectForKey(kAutoHeaderHeight)), asBool(coder.decodeObjectForKey(kAutoFooterHeight)),
        refCast<const TQPageBackgroundImage>(coder.decodeObjectForKey(kBackgroundImage)));
}

// Pairs each tag with the builder for the type that withTQXMLCoder() casts to. The map is made
// anew on each call, so the text builders are requested from the services each time.
Ref<TQXMLObjectBuilding> TQSpreadPartAttributes::xmlBuilder() {
    const Ref<TQXMLObjectBuilding> yesNo = TQBool::xmlBuilder();
    TQXMLBuilderMap builders = {
        {kPageColor, TQColorValue::xmlBuilder()},
        {kHeaderVisible, yesNo},
        {kFooterVisible, yesNo},
        {kHeaderHeight, TQFloat::xmlBuilder()},
        {kFooterHeight, TQFloat::xmlBuilder()},
        {kAutoHeaderHeight, yesNo},
        {kAutoFooterHeight, yesNo},
        {kBackgroundImage, TQPageBackgroundImage::xmlBuilder()},
        {kHeaderText, TQStyleModelServices::modelTextBuilder(kDecoderFlags)},
        {kFooterText, TQStyleModelServices::modelTextBuilder(kDecoderFlags)},
    };
    return TQXMLObjectBuilder::forClass<TQSpreadPartAttributes>(std::move(builders));
}

}  // namespace kavrit
