/*
 * Makes story points, turns them into runs of placeholder characters and carries them through XML.
 * The constructor replaces a null comment or tag set, so the filter and the encoder use both
 * without a check. modelString and the pair from wrapWithMarker both end in modelStringMarker and
 * differ only in where the marker comes from. Writing and reading mirror each other: plain values
 * are attributes, comment and tags are references into the coder's pool, and the two lists are
 * child elements whose tags xmlBuilder has to know. The runtime identification is not written, so
 * a point that is read draws a new one.
 */
#include "model/content/TQStoryPoint.h"

#include "model/content/TQElementFilter.h"
#include "model/content/TQIdentificationEncodingHelper.h"

#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/xml/TQXMLDecoder.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Hash.h"

#include <QHash>

#include <charconv>

namespace kavrit {

namespace {

// One counter for the whole process, asked by the constructor for each point it makes.
TQRuntimeIdentificationCounter gStoryPointIdentifications;

const QString kNameAttribute = QStringLiteral("name");
const QString kTimeAttribute = QStringLiteral("time");
const QString kImportanceAttribute = QStringLiteral("importance");
const QString kCommentAttribute = QStringLiteral("comment");
const QString kTagsAttribute = QStringLiteral("tags");
const QString kCharactersTag = QStringLiteral("story-characters");
const QString kLocationsTag = QStringLiteral("story-locations");
const QString kCharacterTag = QStringLiteral("character");
const QString kLocationTag = QStringLiteral("location");

// Each identification is wrapped in a helper object because the coder's array writer takes objects
// that encode themselves, not plain strings.
void encodeIdentifications(const std::vector<QString>& identifications, const QString& tag, const QString& memberTag,
                           TQXMLEncoder& coder) {
    Array helpers;
    for (const QString& id : identifications) helpers.addObject(makeRef<TQIdentificationEncodingHelper>(id));
    coder.encodeArrayWithTagElementTags(helpers, tag, memberTag);
}

// Keeps "no list" apart from "empty list": without a decoded array the answer is nullopt, while an
// array without members gives an empty vector. Members of another class are skipped, so the result
// can be shorter than the array.
TQStoryPoint::Identifications decodeIdentifications(TQXMLDecoder& coder, const QString& tag) {
    const auto* array = objectCast<const Array>(coder.decodeObjectForKey(tag).get());
    if (!array) return std::nullopt;
    std::vector<QString> out;
    out.reserve(array->count());
    for (const ObjectRef& o : *array)
        if (const auto* helper = objectCast<const TQIdentificationEncodingHelper>(o.get()))
            out.push_back(helper->identification());
    return out;
}

// Reads an attribute as a number without regard to the locale. A missing attribute, text that does
// not start with a number and a value out of range for T all give zero.
template <class T>
T number(const Dictionary* attributes, const QString& name) {
    if (!attributes) return T{};
    const auto* s = attributes->valueForKey<String>(name);
    if (!s) return T{};
    // std::from_chars skips no leading white space, so " 12" would fail without the trimming; it
    // also needs single-byte characters, hence Latin-1.
    const QByteArray bytes = s->string().trimmed().toLatin1();
    T value{};
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    return error == std::errc() ? value : T{};
}

}  // namespace

TQStoryPoint::TQStoryPoint(QString name, Identifications storyCharacters, Identifications storyLocations, double time,
                           std::uint64_t importance, Ref<const TQMetadataComment> comment, Ref<const TQTagSet> tags,
                           std::uint64_t runtimeIdentification)
    : name_(std::move(name)), storyCharacters_(std::move(storyCharacters)), storyLocations_(std::move(storyLocations)),
      time_(time), importance_(importance), comment_(comment ? std::move(comment) : TQMetadataComment::comment()),
      tags_(tags ? std::move(tags) : TQTagSet::tagSet()),
      runtimeIdentification_(gStoryPointIdentifications.identificationFor(runtimeIdentification)) {}

Ref<AttributedString> TQStoryPoint::modelStringMarker(const Dictionary& surroundingAttributes,
                                                      const TQMarkerType* marker) const {
    const Ref<Dictionary> attributes =
        TQInlineRunAttributesFromSurroundings(surroundingAttributes, TQInlineSurroundings::Tracked);
    TQSetInlineRunMarker(*attributes, marker);
    // The extra character keeps the run from being empty when the name is: "Duel" gives 5
    // placeholders, "" gives 1. The name's size counts UTF-16 units.
    return TQInlineRun(TQStoryPointCharacter, static_cast<std::uint64_t>(name_.size()) + 1, *attributes,
                       kInlineStoryPointKey, *this);
}

Ref<AttributedString> TQStoryPoint::modelString(const Dictionary& surroundingAttributes) const {
    return modelStringMarker(surroundingAttributes, surroundingAttributes.valueForKey<TQMarkerType>(kMarkerKey));
}

// The pair holds a strong reference to this point, so the point has to be owned by a Ref already.
Ref<const TQStoryPointAndMarkerPair> TQStoryPoint::wrapWithMarker(const TQMarkerType* marker) const {
    return makeRef<TQStoryPointAndMarkerPair>(Ref<const TQStoryPoint>(this), marker);
}

bool TQStoryPoint::evaluateTextFilter(const QString& filterText, const TQTagSet* tagFilter, const Set* markerFilter,
                                      const TQMarkerType* marker) const {
    return TQEvaluateFilter(filterText, tagFilter, markerFilter, name_, QString(), comment_->content(), tags_.get(),
                            marker);
}

// The flag for style IDs has no effect because a point holds no styles. A missing list differs
// from an empty one, and times have to match exactly.
bool TQStoryPoint::isDeeplyEqual(const Object& other, bool) const {
    if (&other == this) return true;
    const auto* p = objectCast<const TQStoryPoint>(&other);
    return p && p->name_ == name_ && p->storyCharacters_ == storyCharacters_ && p->storyLocations_ == storyLocations_ &&
           p->time_ == time_ && p->importance_ == importance_ && TQObjectsOrNilsEqual(comment_, p->comment_) &&
           TQObjectsOrNilsEqual(tags_, p->tags_);
}

// Uses only fields that isDeeplyEqual compares, so deeply equal points hash alike. Points that
// differ just in time or lists share a hash, which costs speed but not correctness.
std::size_t TQStoryPoint::deepHash() const {
    return TQHashCombine(qHash(name_), std::hash<std::uint64_t>()(importance_));
}

void TQStoryPoint::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.addAttributeStringValue(kNameAttribute, name_);
    coder.addAttributeDoubleValue(kTimeAttribute, time_);
    coder.addAttributeIntValue(kImportanceAttribute, static_cast<std::int64_t>(importance_));
    // An empty comment or tag set leaves no attribute behind; on reading, the constructor turns
    // the resulting null into the empty object again.
    if (!comment_->isEmpty())
        coder.addAttributeStringValue(
            kCommentAttribute, coder.getPooledObjectReferenceForType(comment_, TQMetadataComment::pooledObjectTag()));
    if (!tags_->isEmpty())
        coder.addAttributeStringValue(kTagsAttribute,
                                      coder.getPooledObjectReferenceForType(tags_, TQTagSet::pooledObjectTag()));
    // The lists follow the attributes because they are child elements. A missing list writes no
    // element, which decodeIdentifications reads back as nullopt.
    if (storyCharacters_) encodeIdentifications(*storyCharacters_, kCharactersTag, kCharacterTag, coder);
    if (storyLocations_) encodeIdentifications(*storyLocations_, kLocationsTag, kLocationTag, coder);
}

Ref<const TQStoryPoint> TQStoryPoint::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes) {
    // Without attributes the lambda answers null, which the constructor accepts for both the
    // comment and the tags.
    const auto pooled = [&](const QString& attribute) {
        return attributes ? coder.decodePooledObjectForReference(attributes->stringForKey(attribute)) : ObjectRef();
    };
    return makeRef<TQStoryPoint>(
        attributes ? attributes->stringForKey(kNameAttribute) : QString(), decodeIdentifications(coder, kCharactersTag),
        decodeIdentifications(coder, kLocationsTag), number<double>(attributes.get(), kTimeAttribute),
        number<std::uint64_t>(attributes.get(), kImportanceAttribute),
        refCast<const TQMetadataComment>(pooled(kCommentAttribute)), refCast<const TQTagSet>(pooled(kTagsAttribute)),
        0);
}

// Built at the first call and then shared. The keys here have to be the tags that
// decodeIdentifications asks the decoder for, or the lists would be read as missing.
Ref<TQXMLObjectBuilding> TQStoryPoint::xmlBuilder() {
    static const Ref<TQXMLObjectBuilding> shared = TQXMLObjectBuilder::forClass<TQStoryPoint>({
        {kCharactersTag, TQXMLNSArrayBuilder::builderWithElementBuilderElementTag(
                             TQIdentificationEncodingHelper::xmlBuilder(), kCharacterTag)},
        {kLocationsTag, TQXMLNSArrayBuilder::builderWithElementBuilderElementTag(
                            TQIdentificationEncodingHelper::xmlBuilder(), kLocationTag)},
    });
    return shared;
}

}  // namespace kavrit
