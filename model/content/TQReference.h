#pragma once
// Cross references: text that shows something of another place of the document (its page, its
// autotitle's number or title, a note symbol, an image title) through a reference format and
// follows that place. A run of modelStringLength TQReferenceCharacter (U+F6FA) carries the
// reference under kInlineReferenceKey; the run is tracked and annotated like its neighbours. The
// cross-reference pass replaces the run with a copy of the right length once it knows what the
// reference shows.

#include "model/content/TQInlineElement.h"
#include "model/content/TQReferenceFormat.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQReference final : public TQInlineElement, public TQXMLCoding {
public:
    // The run length of a reference read without one, until the cross-reference pass sets it.
    static constexpr std::uint64_t kDefaultModelStringLength = 50;
    // The longest run a document may ask for; a longer one read from a file is logged and read as
    // the default.
    static constexpr std::uint64_t kMaximumModelStringLength = kTQMaximumModelStringLength;

    TQReference(QString targetID, Ref<const TQReferenceFormat> format, QString uniqueID,
                std::uint64_t modelStringLength);
    static Ref<const TQReference>
    referenceWithTargetIDFormatUniqueIDModelStringLength(const QString& targetID, Ref<const TQReferenceFormat> format,
                                                         const QString& uniqueID, std::uint64_t modelStringLength) {
        return makeRef<TQReference>(targetID, std::move(format), uniqueID, modelStringLength);
    }
    // "xr-" and a new lower-case UUID (39 characters).
    static QString generateReferenceUniqueID();

    const QString& xRefTargetID() const { return targetID_; }
    const Ref<const TQReferenceFormat>& format() const { return format_; }
    const QString& uniqueID() const { return uniqueID_; }
    std::uint64_t modelStringLength() const { return modelStringLength_; }

    // Changed copies keeping the other three fields.
    Ref<const TQReference> referenceWithNewModelLength(std::uint64_t length) const;
    Ref<const TQReference> referenceWithNewTargetID(const QString& targetID) const;
    Ref<const TQReference> referenceWithNewUniqueID(const QString& uniqueID) const;
    Ref<const TQReference> referenceWithNewFormat(Ref<const TQReferenceFormat> format) const;

    // modelStringLength copies of U+F6FA carrying the surrounding insertion, deletion, annotations
    // and marker; null for a length of 0.
    Ref<AttributedString> modelString(const Dictionary& surroundingAttributes) const override;

    // Target names, formats (deeply) and unique identifiers; not the length.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;

    // Attributes "format" (pooled reference), "unique-id", "model-string-length"; child "target-id".
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // The unique identifier is kept, also for pasted text.
    static Ref<const TQReference> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    QString targetID_;
    Ref<const TQReferenceFormat> format_;
    QString uniqueID_;
    std::uint64_t modelStringLength_;
};

}  // namespace kavrit
