#pragma once
// The author of tracked changes and comments: a name, the colour family of the author's marks, a
// number within the document and whether the author's marks and bubbles are shown. Records,
// comments and the document's author list share one author object, which is the one model value
// changed in place: renaming an author or giving it another colour changes every record that holds
// it. Its fields are guarded, since copies of a text read on other threads share the author.
//
// Pooled in the archive ("change-author", references "cnga-<n>"): attributes "markup-visible",
// "author-id" and "color", and a child "name".

#include "model/content/TQAuthorColor.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Object.h"

#include <QString>

#include <cstdint>
#include <mutex>

namespace kavrit {

class TQChangeAuthor final : public Object, public TQXMLPooledObjectCoding {
public:
    // A null colour is the first author colour, blue.
    TQChangeAuthor(QString name, const TQAuthorColor* color, std::uint64_t authorID, bool markupVisible);
    static Ref<const TQChangeAuthor> changeAuthorWithNameColorAuthorIDMarkupVisible(const QString& name,
                                                                                    const TQAuthorColor* color,
                                                                                    std::uint64_t authorID,
                                                                                    bool markupVisible) {
        return makeRef<TQChangeAuthor>(name, color, authorID, markupVisible);
    }

    QString name() const;
    const TQAuthorColor* color() const;
    // Numbered from 1 within a document; never changes.
    std::uint64_t authorID() const { return authorID_; }
    bool markupVisible() const;
    // Change in place, also through the const references records and comments hold.
    void setName(const QString& name) const;
    void setColor(const TQAuthorColor* color) const;
    void setMarkupVisible(bool visible) const;

    // Names, colours, identifiers and markup flags all equal.
    bool isEqualToChangeAuthor(const TQChangeAuthor& other) const;
    // The same object, or one of exactly this class equal by isEqualToChangeAuthor.
    bool isEqual(const Object& other) const override;
    // Of the identifier only: the other fields change in place.
    std::size_t hash() const override;
    bool isDeeplyEqual(const Object& other, bool) const override { return isEqual(other); }
    std::size_t deepHash() const override { return hash(); }
    QString description() const override;

    // ---- Pooled coding
    static QString pooledObjectTag() { return QStringLiteral("change-author"); }
    static QString pooledObjectPrefix() { return QStringLiteral("cnga"); }
    // A builder of the class with the child "name" read as text.
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder();
    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // The author's pooled reference as the element's text.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // "markup-visible" true only for "yes" in any case; "author-id" a decimal read as unsigned 64
    // bits (anything else 0); a missing or unknown "color" is blue; a missing name is empty.
    static Ref<const TQChangeAuthor> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    // Resolves a reference to a pooled author.
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    mutable std::mutex mutex_;
    mutable QString name_;
    mutable const TQAuthorColor* color_;
    const std::uint64_t authorID_;
    mutable bool markupVisible_;
};

}  // namespace kavrit
