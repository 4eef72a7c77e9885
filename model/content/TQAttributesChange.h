#pragma once
// Records of tracked attribute changes: a run whose character, paragraph, list, section or page
// attributes were changed while tracking holds one record of that kind, which keeps the attributes
// of the kind as they were before the first tracked change (an empty dictionary: the run had none)
// and names the author and time of the latest change. Immutable; compared by content, the author
// by content too (unlike insertion and deletion records).
//
// Each kind is pooled in the archive: attributes "author" (a pooled author reference) and
// "time-stamp", and a child "original-attributes" with one element per attribute, named and read
// through the kind's attribute coding of the document format (TQStyleModelServices).

#include "model/content/TQChangeAuthor.h"

#include "model/styles/TQStyleModelServices.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQAttributesChange : public Object, public TQXMLPooledObjectCoding {
public:
    const Ref<const TQChangeAuthor>& author() const { return author_; }
    // Seconds since 1 January 2001 00:00:00 UTC.
    double timeStamp() const { return timeStamp_; }
    // Never null.
    const Ref<const Dictionary>& originalAttributes() const { return originalAttributes_; }

    // The attribute key the record is stored under.
    virtual const QString& trackChangesKey() const = 0;
    // The attributes of the kind picked out of a run's full attribute dictionary.
    virtual Ref<Dictionary> extractOriginalAttributes(const Dictionary& fullAttributes) const = 0;
    // A record of the same kind with the new author and time and the same original attributes.
    virtual Ref<const TQAttributesChange> copyBySettingAuthorTimeStamp(Ref<const TQChangeAuthor> author,
                                                                       double timeStamp) const = 0;
    // What the original attributes read from an archive of that format version become.
    virtual Ref<const Dictionary>
    convertArchivedAttributesFromArchiveFormatVersion(const Ref<const Dictionary>& archived,
                                                      std::uint64_t version) const = 0;

    // Exactly equal time stamps, equal authors (isEqual) and equal original attributes.
    bool isEqualToAttributesChange(const TQAttributesChange& other) const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override { return hash(); }
    QString description() const override;

    // ---- Pooled coding (the tag, prefix and coding are the kind's)
    virtual QString kindPooledObjectTag() const = 0;
    virtual TQStyleModelServices::AttributeCoding kindAttributeCoding() const = 0;
    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override;
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Resolves a reference to a pooled record.
    static Ref<TQXMLObjectBuilding> xmlBuilder();

protected:
    // A null dictionary is the empty one; the dictionary is copied.
    TQAttributesChange(Ref<const TQChangeAuthor> author, double timeStamp, const Dictionary* originalAttributes);

    // The record's author, time stamp and original attributes as read from its element.
    struct Archived {
        Ref<const TQChangeAuthor> author;
        double timeStamp = 0;
        Ref<const Dictionary> originalAttributes;
    };
    static Archived readArchived(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding>
    originalAttributesBuilder(std::function<TQStyleModelServices::AttributeCoding()> coding);
    static const QString& originalAttributesTag();

private:
    Ref<const TQChangeAuthor> author_;
    double timeStamp_;
    Ref<const Dictionary> originalAttributes_;
};

// The class side every kind shares. Kind supplies:
//   static const QString& key();
//   static Ref<Dictionary> extract(const Dictionary& fullAttributes);
//   static TQStyleModelServices::AttributeCoding attributeCoding();
//   static QString pooledObjectTag(), pooledObjectPrefix();
// and may hide convertArchived (which keeps the attributes as read).
template <class Kind>
class TQAttributesChangeKind : public TQAttributesChange {
public:
    TQAttributesChangeKind(Ref<const TQChangeAuthor> author, double timeStamp, const Dictionary* originalAttributes)
        : TQAttributesChange(std::move(author), timeStamp, originalAttributes) {}

    // initWithAuthor:timeStamp:originalFullAttributes:.
    static Ref<const Kind> withOriginalFullAttributes(Ref<const TQChangeAuthor> author, double timeStamp,
                                                      const Dictionary& fullAttributes) {
        const Ref<Dictionary> original = Kind::extract(fullAttributes);
        return makeRef<Kind>(std::move(author), timeStamp, original.get());
    }
    static Ref<const TQAttributesChange> makeWithOriginalFullAttributes(Ref<const TQChangeAuthor> author,
                                                                        double timeStamp,
                                                                        const Dictionary& fullAttributes) {
        return withOriginalFullAttributes(std::move(author), timeStamp, fullAttributes);
    }

    const QString& trackChangesKey() const override { return Kind::key(); }
    Ref<Dictionary> extractOriginalAttributes(const Dictionary& fullAttributes) const override {
        return Kind::extract(fullAttributes);
    }
    Ref<const TQAttributesChange> copyBySettingAuthorTimeStamp(Ref<const TQChangeAuthor> author,
                                                               double timeStamp) const override {
        return makeRef<Kind>(std::move(author), timeStamp, originalAttributes().get());
    }
    static Ref<const Dictionary> convertArchived(const Ref<const Dictionary>& archived, std::uint64_t) {
        return archived;
    }
    Ref<const Dictionary> convertArchivedAttributesFromArchiveFormatVersion(const Ref<const Dictionary>& archived,
                                                                            std::uint64_t version) const override {
        return Kind::convertArchived(archived, version);
    }
    QString kindPooledObjectTag() const override { return Kind::pooledObjectTag(); }
    TQStyleModelServices::AttributeCoding kindAttributeCoding() const override { return Kind::attributeCoding(); }

    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder() {
        return TQXMLObjectBuilder::forClass<Kind>(
            {{originalAttributesTag(), originalAttributesBuilder(&Kind::attributeCoding)}});
    }
    static Ref<const Kind> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes) {
        Archived archived = readArchived(coder, attributes);
        const Ref<const Dictionary> original =
            Kind::convertArchived(archived.originalAttributes, coder.archiveFormatVersion());
        return makeRef<Kind>(std::move(archived.author), archived.timeStamp, original.get());
    }
};

// Character attributes (allCharacterAttributeKeys and "characterAttributesChange"), under
// kCharacterAttributesChange; the character coding.
class TQCharacterAttributesChange final : public TQAttributesChangeKind<TQCharacterAttributesChange> {
public:
    using TQAttributesChangeKind::TQAttributesChangeKind;
    static const QString& key();
    static Ref<Dictionary> extract(const Dictionary& fullAttributes);
    static TQStyleModelServices::AttributeCoding attributeCoding();
    static QString pooledObjectTag() { return QStringLiteral("character-attributes-change"); }
    static QString pooledObjectPrefix() { return QStringLiteral("cac"); }
};

// Every paragraph key present, and "listLevel" when present, under kParagraphAttributesChange;
// paragraph keys are their own XML names and "listLevel" is "list-level".
class TQParagraphAttributesChange final : public TQAttributesChangeKind<TQParagraphAttributesChange> {
public:
    using TQAttributesChangeKind::TQAttributesChangeKind;
    static const QString& key();
    static Ref<Dictionary> extract(const Dictionary& fullAttributes);
    static TQStyleModelServices::AttributeCoding attributeCoding();
    static QString pooledObjectTag() { return QStringLiteral("paragraph-attributes-change"); }
    static QString pooledObjectPrefix() { return QStringLiteral("pac"); }
};

// The list attributes without the level, under kListAttributesChange; the list coding.
class TQListAttributesChange final : public TQAttributesChangeKind<TQListAttributesChange> {
public:
    using TQAttributesChangeKind::TQAttributesChangeKind;
    static const QString& key();
    static Ref<Dictionary> extract(const Dictionary& fullAttributes);
    static TQStyleModelServices::AttributeCoding attributeCoding();
    static QString pooledObjectTag() { return QStringLiteral("list-attributes-change"); }
    static QString pooledObjectPrefix() { return QStringLiteral("lac"); }
};

// The section attributes, under kSectionAttributesChange; the section coding.
class TQSectionAttributesChange final : public TQAttributesChangeKind<TQSectionAttributesChange> {
public:
    using TQAttributesChangeKind::TQAttributesChangeKind;
    static const QString& key();
    static Ref<Dictionary> extract(const Dictionary& fullAttributes);
    static TQStyleModelServices::AttributeCoding attributeCoding();
    static QString pooledObjectTag() { return QStringLiteral("section-attributes-change"); }
    static QString pooledObjectPrefix() { return QStringLiteral("sac"); }
};

// The page attributes, under kPageAttributesChange; the page coding. Read from archives of format
// version 15 or older, the page overrides are converted by the page style they name.
class TQPageAttributesChange final : public TQAttributesChangeKind<TQPageAttributesChange> {
public:
    using TQAttributesChangeKind::TQAttributesChangeKind;
    static const QString& key();
    static Ref<Dictionary> extract(const Dictionary& fullAttributes);
    static TQStyleModelServices::AttributeCoding attributeCoding();
    static QString pooledObjectTag() { return QStringLiteral("page-attributes-change"); }
    static QString pooledObjectPrefix() { return QStringLiteral("pgac"); }
    static Ref<const Dictionary> convertArchived(const Ref<const Dictionary>& archived, std::uint64_t version);
};

// How the recording steps make a record of a kind from a run's full attributes.
using TQAttributesChangeMaker = Ref<const TQAttributesChange> (*)(Ref<const TQChangeAuthor> author, double timeStamp,
                                                                  const Dictionary& fullAttributes);

}  // namespace kavrit
