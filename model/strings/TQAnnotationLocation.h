#pragma once
// One thing the annotations pane shows as a bubble and users step through, accept or reject: a
// comment over a range of text, or one tracked change (an insertion, a deletion, a replacement or
// a change of character, paragraph, list, section or page attributes). It names where the thing
// is, who made it and when, and what the bubble says; the page view gives it its point on the page
// once the page is drawn. Everything but that point is fixed when the location is made; changed
// locations are new objects. Made on any thread; the point is set on the main thread only.

#include "model/strings/TQDocumentTextRange.h"

#include "model/content/TQChangeAuthor.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Geometry.h"

#include <QString>

#include <cstdint>

namespace kavrit {

enum TQAnnotationLocationType : std::int32_t {
    TQAnnotationLocationAnnotation = 0,
    TQAnnotationLocationRevision = 1,
};

// The kind of a tracked change; -1 stands for a key that is not a track-changes key.
enum TQRevisionType : std::int32_t {
    TQRevisionTypeNone = -1,
    TQRevisionTypeInsertion = 0,
    TQRevisionTypeDeletion = 1,
    TQRevisionTypeReplacement = 2,
    TQRevisionTypeCharacterAttributes = 3,
    TQRevisionTypeParagraphAttributes = 4,
    TQRevisionTypeListAttributes = 5,
    TQRevisionTypeSectionAttributes = 6,
    TQRevisionTypePageAttributes = 7,
};

// The revision type of a track-changes attribute key (by string equality): insertion 0, deletion
// 1, character 3, paragraph 4, list 5, section 6, page 7; -1 for any other key.
TQRevisionType TQRevisionTypeValueForChangeAttributeKey(const QString& key);

class TQAnnotationLocation final : public Object {
public:
    TQAnnotationLocation(std::int32_t locationType, std::int32_t revisionType,
                         Ref<const TQDocumentTextRange> documentTextRange, Ref<const TQChangeAuthor> changeAuthor,
                         double timeStamp, QString revisionDescription, bool revisionHidden,
                         Ref<const AttributedString> annotationText, std::uint64_t annotationUniqueID);

    // Location type 1, no annotation text, unique ID 0.
    static Ref<TQAnnotationLocation> revisionAnnotaionLocationWithType(std::int32_t revisionType,
                                                                       Ref<const TQDocumentTextRange> range,
                                                                       Ref<const TQChangeAuthor> changeAuthor,
                                                                       double timeStamp, QString revisionDescription,
                                                                       bool isHidden);
    // Location type 0, revision type 0, no description, not hidden.
    static Ref<TQAnnotationLocation> annotationAnnotationLocationWithDocumentTextRange(
        Ref<const TQDocumentTextRange> range, Ref<const TQChangeAuthor> changeAuthor, double timeStamp,
        Ref<const AttributedString> annotationText, std::uint64_t annotationUniqueID);

    // Copies with another range (another annotation text); the point on the page and the descent
    // height start at 0 again.
    Ref<TQAnnotationLocation> annotationLocationWithNewLocation(Ref<const TQDocumentTextRange> range) const;
    Ref<TQAnnotationLocation> annotationLocationWithNewContents(Ref<const AttributedString> contents) const;

    // The point the rendered page answers for the start of the located text (page coordinates, y
    // up) and the descent there.
    void setLocationInPageDescentHeight(Point locationInPage, double descentHeight);

    std::int32_t locationType() const { return locationType_; }
    std::int32_t revisionType() const { return revisionType_; }
    const Ref<const TQDocumentTextRange>& documentTextRange() const { return documentTextRange_; }
    const Ref<const TQChangeAuthor>& changeAuthor() const { return changeAuthor_; }
    // Seconds since 1 January 2001 00:00 UTC.
    double timeStamp() const { return timeStamp_; }
    // A null string for a comment.
    const QString& revisionDescription() const { return revisionDescription_; }
    Point locationInPage() const { return locationInPage_; }
    double descentHeight() const { return descentHeight_; }
    bool revisionHidden() const { return revisionHidden_; }
    // Null for a revision.
    const Ref<const AttributedString>& annotationText() const { return annotationText_; }
    std::uint64_t annotationUniqueID() const { return annotationUniqueID_; }

    // Equal types; for a revision equal revision types, hidden flags and descriptions, for a
    // comment equal texts; the same author object; equal time stamps, points on the page and
    // ranges. The unique ID and the descent height take no part.
    bool isEqualToAnnotaionLocation(const TQAnnotationLocation* other) const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString description() const override;
    QString className() const override { return QStringLiteral("TQAnnotationLocation"); }

private:
    std::int32_t locationType_;
    std::int32_t revisionType_;
    Ref<const TQDocumentTextRange> documentTextRange_;
    Ref<const TQChangeAuthor> changeAuthor_;
    double timeStamp_;
    QString revisionDescription_;
    Point locationInPage_{};
    double descentHeight_ = 0;
    bool revisionHidden_;
    Ref<const AttributedString> annotationText_;
    std::uint64_t annotationUniqueID_;
};

}  // namespace kavrit
