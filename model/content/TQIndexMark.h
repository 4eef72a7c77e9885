#pragma once
// Index marks: the inline element that ties a place in the text to an index record. One
// TQIndexMarkCharacter (U+F703) carries the mark under kInlineIndexMarkKey; its run keeps the
// marker but never the tracked changes or annotations of its neighbours. The index generator turns
// each mark into a locator of its record by the mark's type and scope.

#include "model/content/TQIndexEnums.h"
#include "model/content/TQInlineElement.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kavrit {

class TQIndexMark final : public TQInlineElement, public TQXMLCoding {
public:
    // A null unique identification draws a new UUID string; null type and scope are "regular" and
    // "word". The scope size is kept only for the paragraph scope, where 0 becomes 1; empty
    // prefixes and suffixes are none.
    TQIndexMark(QString recordID, std::optional<QString> uniqueIdentification, const TQIndexMarkType* type,
                const TQIndexMarkScope* scope, std::uint64_t scopeSize, std::optional<QString> prefix,
                std::optional<QString> suffix);

    const QString& recordID() const { return recordID_; }
    const QString& uniqueIdentification() const { return uniqueIdentification_; }
    const TQIndexMarkType* type() const { return type_; }
    const TQIndexMarkScope* scope() const { return scope_; }
    std::uint64_t scopeSize() const { return scopeSize_; }
    const std::optional<QString>& prefix() const { return prefix_; }
    const std::optional<QString>& suffix() const { return suffix_; }

    // A copy with a new unique identification.
    Ref<const TQIndexMark> indexMarkByMakingUnique() const;

    // One U+F703 with the surrounding attributes less inlines, tracked changes and annotations
    // (the marker stays).
    Ref<AttributedString> modelString(const Dictionary& surroundingAttributes) const override;

    bool isEqualToIndexMark(const TQIndexMark& other) const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override { return hash(); }
    QString description() const override;

    // Attributes only: "record-id", "unique-id", "type", "scope", "scope-size" (when not 0),
    // "prefix" and "suffix" (when not empty).
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // A reading that wants unique objects (pasting) draws a new unique identification.
    static Ref<const TQIndexMark> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    QString recordID_;
    QString uniqueIdentification_;
    const TQIndexMarkType* type_;
    const TQIndexMarkScope* scope_;
    std::uint64_t scopeSize_;
    std::optional<QString> prefix_;
    std::optional<QString> suffix_;
};

}  // namespace kavrit
