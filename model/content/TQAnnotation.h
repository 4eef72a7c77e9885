#pragma once
// A comment on a stretch of text: its author, when it was made, its text (a model string ending
// with the end-of-text character) and an identifier unique among the comments made while the
// program runs. Not an inline element: every run the comment covers holds it in the set under
// kAnnotationsKey, so comments may overlap. Immutable and compared by identity; an edited comment
// is a new object with the same identifier, found again by identifier.
//
// Pooled in the archive ("annotation", references "an-<n>"): the attributes "author" and
// "time-stamp" and the text as the element's children, through the document format's model-text
// coder. Identifiers are never written: a comment read back gets a new one.

#include "model/content/TQChangeAuthor.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQAnnotation final : public Object, public TQXMLPooledObjectCoding {
public:
    // Copies the content (null: just the end-of-text character). Identifier 0 takes a new one;
    // any other is kept as given.
    TQAnnotation(Ref<const TQChangeAuthor> author, double timeStamp, const AttributedString* content,
                 std::uint64_t annotationID = 0);
    static Ref<const TQAnnotation> annotationWithAuthorTimeStampContent(Ref<const TQChangeAuthor> author,
                                                                        double timeStamp,
                                                                        const AttributedString& content) {
        return makeRef<TQAnnotation>(std::move(author), timeStamp, &content);
    }

    // The next value of the process-wide counter (atomic; the first of a run is 1). Wraps, so a
    // caller skips 0 and the largest value, as the constructor does.
    static std::uint64_t generateUniqueElementID();

    // The same author, time stamp and identifier with another text.
    Ref<const TQAnnotation> annotationBySettingContent(const AttributedString& content) const;

    // May be null (a comment read without one).
    const Ref<const TQChangeAuthor>& author() const { return author_; }
    // Seconds since 1 January 2001 00:00 UTC.
    double timeStamp() const { return timeStamp_; }
    const Ref<const AttributedString>& content() const { return content_; }
    // Never 0 and never the largest value.
    std::uint64_t annotationID() const { return annotationID_; }
    // The identifier in decimal, made with the comment.
    const QString& annotationIDString() const { return annotationIDString_; }

    // By identifier, as unsigned numbers: -1, 0 or 1.
    int compareToAnnotation(const TQAnnotation& other) const;

    // Equality stays identity. Deeply equal: the same authors (by content), time stamps and
    // deeply equal texts; identifiers are not compared.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;
    QString description() const override;

    // ---- Pooled coding
    static QString pooledObjectTag() { return QStringLiteral("annotation"); }
    static QString pooledObjectPrefix() { return QStringLiteral("an"); }
    // The model-text decoder of the coder installed when the element is read (flags 14: paragraphs and lists, no style
    // references, ended with the end-of-text character) that makes the comment at the element's
    // end; without a coder the text reads as just the end-of-text character.
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder();
    // "author" (a pooled author reference) and "time-stamp", then the text (flags 6).
    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override;
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Resolves a reference to a pooled comment.
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    Ref<const TQChangeAuthor> author_;
    double timeStamp_;
    Ref<const AttributedString> content_;
    std::uint64_t annotationID_;
    QString annotationIDString_;
};

}  // namespace kavrit
