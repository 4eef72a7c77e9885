#pragma once
// The record of a tracked insertion or deletion, an attribute value of the characters it concerns
// (under kCharacterInsertionKey or kCharacterDeletionKey: the key, not the type, decides how the
// text counts). A hidden record stands for text packed into one placeholder character and carries
// that text, with the ranging attributes of the text that followed it when it ended in a paragraph
// break. Immutable; compared by content, the author by identity.
//
// Pooled in the archive ("insertion-deletion", references "cid-<n>") with the attributes "type",
// "is-replace", "author", "time-stamp" and "hidden" only: the packed text is never written (the
// model-text writer writes it out as runs carrying the record), and a record read back has none.

#include "model/content/TQChangeAuthor.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>

namespace kavrit {

enum TQCharacterInsertionDeletionType : std::int32_t {
    TQCharacterInsertionDeletionNone = 0,
    TQCharacterInsertion = 1,
    TQCharacterDeletion = 2,
};

// "none", "insertion", "deletion"; any other value raises kInternalInconsistencyException
// ("unknown value for TQCharacterInsertionDeletionType").
QString characterInsertionDeletionTypeToString(std::int32_t type);
// The exact text of one of the three (case counts); none for anything else.
TQCharacterInsertionDeletionType characterInsertionDeletionTypeFromString(const QString& text);

class TQCharacterInsertionDeletion final : public Object, public TQXMLPooledObjectCoding {
public:
    // Copies the contents and the attributes given.
    TQCharacterInsertionDeletion(TQCharacterInsertionDeletionType type, bool isReplace,
                                 Ref<const TQChangeAuthor> author, double timeStamp, bool hidden,
                                 const AttributedString* contents, const Dictionary* nextRangingAttributes);
    // Not hidden, without contents and next ranging attributes.
    TQCharacterInsertionDeletion(TQCharacterInsertionDeletionType type, bool isReplace,
                                 Ref<const TQChangeAuthor> author, double timeStamp);

    // The same type, replace flag, author and time stamp, open (not hidden, nothing packed).
    Ref<const TQCharacterInsertionDeletion> copyByRemovingContents() const;
    // The same, hidden, with the packed text and next ranging attributes (either may be null).
    Ref<const TQCharacterInsertionDeletion>
    copyBySettingContentsNextRangingAttributes(const AttributedString* contents,
                                               const Dictionary* nextRangingAttributes) const;

    TQCharacterInsertionDeletionType type() const { return type_; }
    bool isReplace() const { return isReplace_; }
    const Ref<const TQChangeAuthor>& author() const { return author_; }
    // Seconds since 1 January 2001 00:00:00 UTC.
    double timeStamp() const { return timeStamp_; }
    bool isHidden() const { return hidden_; }
    // Null unless hidden.
    const Ref<const AttributedString>& contents() const { return contents_; }
    const Ref<const Dictionary>& nextRangingAttributes() const { return nextRangingAttributes_; }

    // Type, replace and hidden flags, the same author object, exactly equal time stamps and deeply
    // equal contents (style identifiers compared); the next ranging attributes are not compared.
    bool isEqualToCharacterInsertionDeletion(const TQCharacterInsertionDeletion& other) const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // As isEqual, the contents compared deeply with ignoreStyleIDs and the authors by content (a
    // text read back holds new author objects).
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;
    QString description() const override;

    // ---- Pooled coding
    static QString pooledObjectTag() { return QStringLiteral("insertion-deletion"); }
    static QString pooledObjectPrefix() { return QStringLiteral("cid"); }
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder();
    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override;
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Missing or unknown values: type none, flags false, no author, time stamp 0.
    static Ref<const TQCharacterInsertionDeletion> withTQXMLCoder(TQXMLDecoder& coder,
                                                                  const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    TQCharacterInsertionDeletionType type_;
    bool isReplace_;
    Ref<const TQChangeAuthor> author_;
    double timeStamp_;
    bool hidden_;
    Ref<const AttributedString> contents_;
    Ref<const Dictionary> nextRangingAttributes_;
};

}  // namespace kavrit
