/*
 * Makes bookmarks, turns them into the one placeholder character that stands for them in text, and
 * reads and writes them as XML. The factories, the renaming copy and the XML reader all go through
 * the constructor, which replaces a missing comment or tag set, so the other methods use both
 * without null checks. A bookmark stores no marker: callers pass it in when a run is made or a
 * filter evaluated.
 */
#include "model/content/TQBookmark.h"

#include "model/content/TQElementFilter.h"

#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Hash.h"

#include <QHash>

namespace kavrit {

namespace {

// One counter serves the bookmarks of all documents in the process, so the numbers are not per
// document.
TQRuntimeIdentificationCounter gBookmarkIdentifications;

const QString kTargetIDAttribute = QStringLiteral("target-id");
const QString kCommentAttribute = QStringLiteral("comment");
const QString kTagsAttribute = QStringLiteral("tags");

}  // namespace

TQBookmark::TQBookmark(QString targetID, Ref<const TQMetadataComment> comment, Ref<const TQTagSet> tags,
                       std::uint64_t runtimeIdentification)
    : targetID_(std::move(targetID)), comment_(comment ? std::move(comment) : TQMetadataComment::comment()),
      tags_(tags ? std::move(tags) : TQTagSet::tagSet()),
      runtimeIdentification_(gBookmarkIdentifications.identificationFor(runtimeIdentification)) {}

Ref<const TQBookmark> TQBookmark::bookmarkWithTargetID(const QString& targetID) {
    return makeRef<TQBookmark>(targetID, nullptr, nullptr, 0);
}

Ref<const TQBookmark> TQBookmark::bookmarkWithNewXrefTargetID(const QString& targetID) const {
    // Handing on the old identification instead of 0 lets the renamed copy still count as the same
    // bookmark at run time, though deep equality tells the two apart by name.
    return makeRef<TQBookmark>(targetID, comment_, tags_, runtimeIdentification_);
}

Ref<AttributedString> TQBookmark::modelStringMarker(const Dictionary& surroundingAttributes,
                                                    const TQMarkerType* marker) const {
    const Ref<Dictionary> attributes =
        TQInlineRunAttributesFromSurroundings(surroundingAttributes, TQInlineSurroundings::Untracked);
    // The marker goes in before TQInlineRun receives the attributes. It is the caller's, which is
    // how TQBookmarkAndMarkerPair places a bookmark with a marker of its own.
    TQSetInlineRunMarker(*attributes, marker);
    return TQInlineRun(TQBookmarkCharacter, 1, *attributes, kInlineBookmarkKey, *this);
}

Ref<AttributedString> TQBookmark::modelString(const Dictionary& surroundingAttributes) const {
    return modelStringMarker(surroundingAttributes, surroundingAttributes.valueForKey<TQMarkerType>(kMarkerKey));
}

Ref<const TQBookmarkAndMarkerPair> TQBookmark::wrapWithMarker(const TQMarkerType* marker) const {
    // The pair refers to this same bookmark, not a copy, so the identification is kept.
    return makeRef<TQBookmarkAndMarkerPair>(Ref<const TQBookmark>(this), marker);
}

bool TQBookmark::evaluateTextFilter(const QString& filterText, const TQTagSet* tagFilter, const Set* markerFilter,
                                    const TQMarkerType* marker) const {
    return TQEvaluateFilter(filterText, tagFilter, markerFilter, QString(), targetID_, comment_->content(), tags_.get(),
                            marker);
}

bool TQBookmark::isDeeplyEqual(const Object& other, bool) const {
    if (&other == this) return true;
    const auto* b = objectCast<const TQBookmark>(&other);
    return b && b->targetID_ == targetID_ && TQObjectsOrNilsEqual(tags_, b->tags_) &&
           TQObjectsOrNilsEqual(comment_, b->comment_);
}

// Leaves the comment out: bookmarks that differ only there share a hash and are told apart by
// isDeeplyEqual.
std::size_t TQBookmark::deepHash() const { return TQHashCombine(qHash(targetID_), tags_->hash()); }

void TQBookmark::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.addAttributeStringValue(kTargetIDAttribute, targetID_);
    if (!comment_->isEmpty())
        coder.addAttributeStringValue(
            kCommentAttribute, coder.getPooledObjectReferenceForType(comment_, TQMetadataComment::pooledObjectTag()));
    if (!tags_->isEmpty())
        coder.addAttributeStringValue(kTagsAttribute,
                                      coder.getPooledObjectReferenceForType(tags_, TQTagSet::pooledObjectTag()));
}

Ref<const TQBookmark> TQBookmark::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes) {
    // Without attributes both lookups give null, and the constructor then supplies the empty
    // comment and tag set.
    const auto pooled = [&](const QString& attribute) {
        return attributes ? coder.decodePooledObjectForReference(attributes->stringForKey(attribute)) : ObjectRef();
    };
    // The identification is not written to XML, so the 0 here gives a bookmark a new one each time
    // it is read.
    return makeRef<TQBookmark>(attributes ? attributes->stringForKey(kTargetIDAttribute) : QString(),
                               refCast<const TQMetadataComment>(pooled(kCommentAttribute)),
                               refCast<const TQTagSet>(pooled(kTagsAttribute)), 0);
}

Ref<TQXMLObjectBuilding> TQBookmark::xmlBuilder() { return TQXMLObjectBuilder::forClass<TQBookmark>(); }

}  // namespace kavrit
