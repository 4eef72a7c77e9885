#pragma once
// The comment users give autotitles, bookmarks, story points and records: an immutable text, the
// empty text meaning no comment. Comments are pooled in the archive ("metadata-comment",
// references "mdc-<n>"); a holder writes its comment only when the text is not empty.

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Object.h"

#include <QString>

namespace kavrit {

class TQMetadataComment final : public Object, public TQXMLPooledObjectCoding {
public:
    explicit TQMetadataComment(QString content = {}) : content_(std::move(content)) {}
    // The shared comment with the empty text.
    static Ref<const TQMetadataComment> comment();
    static Ref<const TQMetadataComment> metadataCommentWithContent(const QString& content) {
        return makeRef<TQMetadataComment>(content);
    }

    const QString& content() const { return content_; }
    bool isEmpty() const { return content_.isEmpty(); }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    bool isDeeplyEqual(const Object& other, bool) const override { return isEqual(other); }
    std::size_t deepHash() const override { return hash(); }
    QString description() const override { return content_; }

    // ---- Pooled coding
    static QString pooledObjectTag() { return QStringLiteral("metadata-comment"); }
    static QString pooledObjectPrefix() { return QStringLiteral("mdc"); }
    // A builder of the class with the child "content" read as text.
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder();
    // One child "content" holding the text.
    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // The comment's pooled reference as the element's text.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // The comment of the child "content" (the empty text when it is missing).
    static Ref<const TQMetadataComment> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    // Resolves a reference to a pooled comment.
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    QString content_;
};

}  // namespace kavrit
