/*
 * Describes one place in a document that carries either a tracked revision or a text annotation,
 * with its text range, author and time stamp. Two factories fill the fields for each kind through
 * one constructor, and two copy methods build a new object with the range or the text replaced.
 * The position on the page is not a constructor argument, so it is set afterwards on the finished
 * object. Equality, hashing and description all work from these fields, and the kind decides which
 * ones equality and description use.
 */
#include "model/strings/TQAnnotationLocation.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/foundation/Hash.h"

#include <functional>
#include <utility>

namespace kavrit {

// Compares the key with each known change attribute in turn and returns at the first match. For
// example, kListAttributesChange fails the first four tests and gives
// TQRevisionTypeListAttributes, while an unknown or empty-handed lookup falls through to
// TQRevisionTypeNone.
TQRevisionType TQRevisionTypeValueForChangeAttributeKey(const QString& key) {
    if (key == kCharacterInsertionKey) return TQRevisionTypeInsertion;
    if (key == kCharacterDeletionKey) return TQRevisionTypeDeletion;
    if (key == kCharacterAttributesChange) return TQRevisionTypeCharacterAttributes;
    if (key == kParagraphAttributesChange) return TQRevisionTypeParagraphAttributes;
    if (key == kListAttributesChange) return TQRevisionTypeListAttributes;
    if (key == kSectionAttributesChange) return TQRevisionTypeSectionAttributes;
    if (key == kPageAttributesChange) return TQRevisionTypePageAttributes;
    return TQRevisionTypeNone;
}

TQAnnotationLocation::TQAnnotationLocation(std::int32_t locationType, std::int32_t revisionType,
                                           Ref<const TQDocumentTextRange> documentTextRange,
                                           Ref<const TQChangeAuthor> changeAuthor, double timeStamp,
                                           QString revisionDescription, bool revisionHidden,
                                           Ref<const AttributedString> annotationText, std::uint64_t annotationUniqueID)
    : locationType_(locationType), revisionType_(revisionType), documentTextRange_(std::move(documentTextRange)),
      changeAuthor_(std::move(changeAuthor)), timeStamp_(timeStamp),
      revisionDescription_(std::move(revisionDescription)), revisionHidden_(revisionHidden),
      annotationText_(std::move(annotationText)), annotationUniqueID_(annotationUniqueID) {}

Ref<TQAnnotationLocation>
TQAnnotationLocation::revisionAnnotaionLocationWithType(std::int32_t revisionType, Ref<const TQDocumentTextRange> range,
                                                        Ref<const TQChangeAuthor> changeAuthor, double timeStamp,
                                                        QString revisionDescription, bool isHidden) {
    // A revision has no annotation text and gets ID 0; equality looks at neither for this kind.
    return makeRef<TQAnnotationLocation>(TQAnnotationLocationRevision, revisionType, std::move(range),
                                         std::move(changeAuthor), timeStamp, std::move(revisionDescription), isHidden,
                                         nullptr, 0);
}

Ref<TQAnnotationLocation> TQAnnotationLocation::annotationAnnotationLocationWithDocumentTextRange(
    Ref<const TQDocumentTextRange> range, Ref<const TQChangeAuthor> changeAuthor, double timeStamp,
    Ref<const AttributedString> annotationText, std::uint64_t annotationUniqueID) {
    // The fixed revision type 0 matters to hash(), which mixes that field in for both kinds, so
    // equal annotations built here start from the same value.
    return makeRef<TQAnnotationLocation>(TQAnnotationLocationAnnotation, 0, std::move(range), std::move(changeAuthor),
                                         timeStamp, QString(), false, std::move(annotationText), annotationUniqueID);
}

Ref<TQAnnotationLocation>
TQAnnotationLocation::annotationLocationWithNewLocation(Ref<const TQDocumentTextRange> range) const {
    // The same author reference is passed on, which keeps the pointer comparison in equality true
    // for the copy. Page position and descent height are not carried over, so a caller that needs
    // them must set them again.
    return makeRef<TQAnnotationLocation>(locationType_, revisionType_, std::move(range), changeAuthor_, timeStamp_,
                                         revisionDescription_, revisionHidden_, annotationText_, annotationUniqueID_);
}

Ref<TQAnnotationLocation>
TQAnnotationLocation::annotationLocationWithNewContents(Ref<const AttributedString> contents) const {
    // Also keeps the annotation ID, so the copy with new text can still be matched to its source
    // by ID. Passing null contents leaves the copy without text.
    return makeRef<TQAnnotationLocation>(locationType_, revisionType_, documentTextRange_, changeAuthor_, timeStamp_,
                                         revisionDescription_, revisionHidden_, std::move(contents),
                                         annotationUniqueID_);
}

// Changes this object in place, unlike the copy methods. The new point affects equality but not
// the hash.
void TQAnnotationLocation::setLocationInPageDescentHeight(Point locationInPage, double descentHeight) {
    locationInPage_ = locationInPage;
    descentHeight_ = descentHeight;
}

// Compares kind first, then the fields of that kind, then the shared ones. The annotation ID and
// descent height are ignored, so two annotations with IDs 5 and 6 can still be equal.
bool TQAnnotationLocation::isEqualToAnnotaionLocation(const TQAnnotationLocation* other) const {
    if (other == nullptr) return false;
    if (other == this) return true;
    if (locationType_ != other->locationType_) return false;
    if (locationType_ == TQAnnotationLocationRevision) {
        if (revisionType_ != other->revisionType_ || revisionHidden_ != other->revisionHidden_ ||
            revisionDescription_ != other->revisionDescription_)
            return false;
    } else if (locationType_ == TQAnnotationLocationAnnotation) {
        // Negating both sides turns them into booleans, so this rejects the case where just one
        // text is null. After it, checking one side is enough before dereferencing both.
        if (!annotationText_ != !other->annotationText_) return false;
        if (annotationText_ && !annotationText_->isEqualToAttributedString(*other->annotationText_)) return false;
    }
    // Authors match by identity: two separate author objects with the same content count as
    // different.
    if (changeAuthor_.get() != other->changeAuthor_.get()) return false;
    if (timeStamp_ != other->timeStamp_) return false;
    if (!(locationInPage_ == other->locationInPage_)) return false;
    // If either range is missing, the locations are equal only when both are, and the call below
    // never sees a null range.
    if (!documentTextRange_ || !other->documentTextRange_) return !documentTextRange_ && !other->documentTextRange_;
    return documentTextRange_->isEqualToDocumentTextRange(other->documentTextRange_.get());
}

bool TQAnnotationLocation::isEqual(const Object& other) const {
    // The pointer form of the cast gives null for an object of another class, which then compares
    // unequal instead of throwing.
    const auto* location = dynamic_cast<const TQAnnotationLocation*>(&other);
    return location != nullptr && isEqualToAnnotaionLocation(location);
}

// Uses the author pointer, as equality does. Texts, the hidden flag and page position are left
// out, so locations differing only there share a hash and are told apart by isEqual.
std::size_t TQAnnotationLocation::hash() const {
    std::size_t h = TQHashCombine(static_cast<std::size_t>(locationType_), static_cast<std::size_t>(revisionType_));
    h = TQHashCombine(h, std::hash<const void*>()(changeAuthor_.get()));
    h = TQHashCombine(h, std::hash<double>()(timeStamp_));
    return documentTextRange_ ? TQHashCombine(h, documentTextRange_->hash()) : h;
}

QString TQAnnotationLocation::description() const {
    const QString address = QStringLiteral("0x%1").arg(reinterpret_cast<quintptr>(this), 0, 16);
    const QString range = documentTextRange_ ? documentTextRange_->description() : QStringLiteral("(null)");
    const QString author = changeAuthor_ ? changeAuthor_->description() : QStringLiteral("(null)");
    if (locationType_ == TQAnnotationLocationRevision)
        return QStringLiteral("<TQAnnotationLocation: %1> revision - type: %2, text range: %3, author: %4")
            .arg(address)
            .arg(revisionType_)
            .arg(range, author);
    // Passing all four strings in one arg call fills the places in a single pass, so a "%1" inside
    // the annotation text stays as written. A null text prints as nothing, unlike a null range or
    // author.
    return QStringLiteral("<TQAnnotationLocation: %1> annotaion - text range: %2, author: %3, text: %4")
        .arg(address, range, author, annotationText_ ? annotationText_->string() : QString());
}

}  // namespace kavrit
