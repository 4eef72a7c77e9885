/*
 * Builds, compares and archives a mark that points to an index record by the record's ID. The
 * constructor is the one place where values are normalised, and both the copy with a new
 * identification and the XML reader go through it, so comparison and encoding can rely on one
 * stored form. Reading takes strings out of the attribute dictionary and leaves the choice of a
 * new identification and of the final scope size to the constructor.
 */
#include "model/content/TQIndexMark.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQValueTypes.h"
#include "base/xml/TQXMLDecoder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Hash.h"
#include "platform/foundation/StringFormat.h"

#include <QHash>

#include <charconv>

namespace kavrit {

namespace {

const QString kRecordIDAttribute = QStringLiteral("record-id");
const QString kUniqueIDAttribute = QStringLiteral("unique-id");
const QString kTypeAttribute = QStringLiteral("type");
const QString kScopeAttribute = QStringLiteral("scope");
const QString kScopeSizeAttribute = QStringLiteral("scope-size");
const QString kPrefixAttribute = QStringLiteral("prefix");
const QString kSuffixAttribute = QStringLiteral("suffix");

constexpr std::int32_t kParagraphScope = 1;

std::optional<QString> nonEmpty(std::optional<QString> s) {
    if (s && s->isEmpty()) return std::nullopt;
    return s;
}

std::optional<QString> attribute(const Dictionary* attributes, const QString& name) {
    if (!attributes) return std::nullopt;
    const auto* s = attributes->valueForKey<String>(name);
    return s ? std::optional<QString>(s->string()) : std::nullopt;
}

// Trims the text and reads its leading decimal digits: " 12 " gives 12 and "12pt" also gives 12.
// "-3", "abc" and a number too large for 64 bits give 0, the same as a missing attribute; for a
// paragraph scope the constructor then turns that 0 into 1.
std::uint64_t unsignedAttribute(const Dictionary* attributes, const QString& name) {
    const std::optional<QString> text = attribute(attributes, name);
    if (!text) return 0;
    const QByteArray bytes = text->trimmed().toLatin1();
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    return error == std::errc() ? value : 0;
}

}  // namespace

// Members are initialised in the order the class declares them, so scope_ must stay declared
// before scopeSize_, which is chosen from the resolved scope_ and not from the parameter, as that
// may be null. With the paragraph scope a size of 3 stays 3; with another scope it is stored as 0
// and cannot make two marks differ.
TQIndexMark::TQIndexMark(QString recordID, std::optional<QString> uniqueIdentification, const TQIndexMarkType* type,
                         const TQIndexMarkScope* scope, std::uint64_t scopeSize, std::optional<QString> prefix,
                         std::optional<QString> suffix)
    : recordID_(std::move(recordID)),
      uniqueIdentification_(uniqueIdentification ? std::move(*uniqueIdentification) : generateUUID()),
      type_(type ? type : TQIndexMarkType::defaultInstance()),
      scope_(scope ? scope : TQIndexMarkScope::defaultInstance()),
      scopeSize_(scope_->value() == kParagraphScope ? (scopeSize == 0 ? 1 : scopeSize) : 0),
      prefix_(nonEmpty(std::move(prefix))), suffix_(nonEmpty(std::move(suffix))) {}

// The stored values are already normalised, so passing them through the constructor again leaves
// them unchanged; only the null identification has an effect.
Ref<const TQIndexMark> TQIndexMark::indexMarkByMakingUnique() const {
    return makeRef<TQIndexMark>(recordID_, std::nullopt, type_, scope_, scopeSize_, prefix_, suffix_);
}

Ref<AttributedString> TQIndexMark::modelString(const Dictionary& surroundingAttributes) const {
    const Ref<Dictionary> attributes =
        TQInlineRunAttributesFromSurroundings(surroundingAttributes, TQInlineSurroundings::Untracked);
    return TQInlineRun(TQIndexMarkCharacter, 1, *attributes, kInlineIndexMarkKey, *this);
}

// Type and scope are compared as pointers, so two marks match only when they hold the same
// instances.
bool TQIndexMark::isEqualToIndexMark(const TQIndexMark& other) const {
    return recordID_ == other.recordID_ && uniqueIdentification_ == other.uniqueIdentification_ &&
           type_ == other.type_ && scope_ == other.scope_ && scopeSize_ == other.scopeSize_ &&
           prefix_ == other.prefix_ && suffix_ == other.suffix_;
}

bool TQIndexMark::isEqual(const Object& other) const {
    if (&other == this) return true;
    const auto* m = objectCast<const TQIndexMark>(&other);
    return m && isEqualToIndexMark(*m);
}

// Hashes two of the fields that isEqualToIndexMark compares, which is enough for equal marks to
// hash alike. A field left out of that comparison must not be hashed here.
std::size_t TQIndexMark::hash() const { return TQHashCombine(qHash(recordID_), qHash(uniqueIdentification_)); }

bool TQIndexMark::isDeeplyEqual(const Object& other, bool) const { return isEqual(other); }

QString TQIndexMark::description() const {
    return TQFormat(QStringLiteral("index mark record: %1, id: %2, type: %3, scope: %4, scope size: %5"), recordID_,
                    uniqueIdentification_, type_->tqxmlValue(), scope_->tqxmlValue(), scopeSize_);
}

void TQIndexMark::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.addAttributeStringValue(kRecordIDAttribute, recordID_);
    coder.addAttributeStringValue(kUniqueIDAttribute, uniqueIdentification_);
    coder.addAttributeStringValue(kTypeAttribute, type_->tqxmlValue());
    coder.addAttributeStringValue(kScopeAttribute, scope_->tqxmlValue());
    // A missing attribute is read back as 0, so leaving 0 out loses nothing.
    if (scopeSize_ != 0) coder.addAttributeIntValue(kScopeSizeAttribute, static_cast<std::int64_t>(scopeSize_));
    if (prefix_) coder.addAttributeStringValue(kPrefixAttribute, *prefix_);
    if (suffix_) coder.addAttributeStringValue(kSuffixAttribute, *suffix_);
}

Ref<const TQIndexMark> TQIndexMark::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes) {
    const Dictionary* a = attributes.get();
    // A missing attribute gives none too, so a mark archived without an identification also gets a
    // new one from the constructor.
    std::optional<QString> uniqueID = coder.wantsUniqueObjects() ? std::nullopt : attribute(a, kUniqueIDAttribute);
    return makeRef<TQIndexMark>(attribute(a, kRecordIDAttribute).value_or(QString()), std::move(uniqueID),
                                TQIndexMarkType::instanceWithXMLValue(attribute(a, kTypeAttribute)),
                                TQIndexMarkScope::instanceWithXMLValue(attribute(a, kScopeAttribute)),
                                unsignedAttribute(a, kScopeSizeAttribute), attribute(a, kPrefixAttribute),
                                attribute(a, kSuffixAttribute));
}

Ref<TQXMLObjectBuilding> TQIndexMark::xmlBuilder() {
    static const Ref<TQXMLObjectBuilding> shared = TQXMLObjectBuilder::forClass<TQIndexMark>();
    return shared;
}

}  // namespace kavrit
