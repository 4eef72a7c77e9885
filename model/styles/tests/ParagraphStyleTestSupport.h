/*
 * Sends a dictionary of styles through the XML archiver and back. archive() turns a root
 * dictionary into the bytes of main.xml; unarchive() wraps such bytes in a package again and reads
 * the listed keys as references to pooled objects. A decoded character style passes through
 * matchInContextAs(), so an environment handed to unarchive() can put its own instance in place of
 * the new one. The archiver and unarchiver aliases form pairs that name the same kinds with the
 * same numbers, and a change to one side has to be made on the other.
 */
#pragma once
// What the paragraph style tests share: a small character-kind style that archives like one (name,
// ID and a size), an archive writer and reader that register it with the paragraph styles, and
// reading and writing a dictionary of styles through them.

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleEnvironment.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLUnarchiver.h"
#include "base/archive/tests/PooledArchivers.h"
#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

namespace kavrit {

namespace parastyletest {

// Uses the character style's pool tag and prefix, so a paragraph style's reference to it is
// archived as one to a character style. Its only state beyond the base class is the size, which
// takes part in copying, equality, encoding, the builder and decoding; another field would have to
// be added to all five.
class TestCharacterStyle final : public TQStyle {
public:
    TestCharacterStyle(const QString& name, const QString& styleID, double size = 12)
        : TQStyle(name, styleID), size(size) {}
    static Ref<TestCharacterStyle> make(const QString& name, double size = 12) {
        return makeRef<TestCharacterStyle>(name, generateUniqueStyleIDForKind(TQStyleKind::Character), size);
    }
    double size;

    TQStyleKind styleKind() const override { return TQStyleKind::Character; }
    bool applyStyle(const TQStyle&) override { return false; }
    // With uniqueID set the copy counts as a different style wherever IDs are compared; otherwise
    // it equals its source.
    Ref<TQStyle> copyStyle(bool uniqueID) const override {
        return makeRef<TestCharacterStyle>(
            name_, uniqueID ? generateUniqueStyleIDForKind(TQStyleKind::Character) : styleID_, size);
    }
    using TQStyle::isEqualToStyle;
    bool isEqualToStyle(const TQStyle& other, bool ignoreName, bool ignoreID) const override {
        const auto* o = dynamic_cast<const TestCharacterStyle*>(&other);
        if (!o) return false;
        if (o == this) return true;
        // A flag that is set leaves its part out of the comparison; the size is compared exactly
        // in either case.
        return (ignoreName || o->name_ == name_) && (ignoreID || o->styleID_ == styleID_) && o->size == size;
    }
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override {
        const auto* o = dynamic_cast<const TestCharacterStyle*>(&other);
        // The braces select the base class overload that takes a comparison struct. The using
        // declaration above is needed for that, as the three-argument override would otherwise
        // hide it.
        return o && isEqualToStyle(*o, {.ignoreID = ignoreStyleIDs});
    }
    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override {
        encodeNameAndIDWithTQXMLCoder(coder);
        coder.encodeFloatWithTag(size, QStringLiteral("size"));
    }

    static QString pooledObjectTag() { return kTQCharacterStylePooledTag; }
    static QString pooledObjectPrefix() { return kTQCharacterStylePooledPrefix; }
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder() {
        // The tags have to agree with those written by encodeAsPooledObjectWithTQXMLCoder() and
        // asked for in withTQXMLCoder().
        return TQXMLObjectBuilder::forClass<TestCharacterStyle>({
            {kTQStyleXMLNameTag, TQXMLNSStringBuilder::builder()},
            {kTQStyleXMLUniqueIDTag, TQXMLNSStringBuilder::builder()},
            {QStringLiteral("size"), TQXMLNSNumberBuilder::builder()},
        });
    }
    static Ref<TestCharacterStyle> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
        auto text = [&](const QString& tag) {
            const auto* s = objectCast<const String>(coder.decodeObjectForKey(tag).get());
            return s ? s->string() : QString();
        };
        const auto* size = objectCast<const Number>(coder.decodeObjectForKey(QStringLiteral("size")).get());
        // A missing size decodes as 0, not as the constructor's default of 12, and a missing name
        // or ID as an empty string.
        return matchInContextAs<TestCharacterStyle>(makeRef<TestCharacterStyle>(
            text(kTQStyleXMLNameTag), text(kTQStyleXMLUniqueIDTag), size ? size->doubleValue() : 0));
    }
};

// Another pooled kind, so that a reference of the wrong kind can be tried.
class TestOtherPooled final : public Object, public TQXMLPooledObjectCoding {
public:
    static QString pooledObjectTag() { return QStringLiteral("other"); }
    static QString pooledObjectPrefix() { return QStringLiteral("ot"); }
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder() { return TQXMLObjectBuilder::forClass<TestOtherPooled>(); }
    static Ref<const TestOtherPooled> withTQXMLCoder(TQXMLDecoder&, const Ref<const Dictionary>&) {
        return makeRef<TestOtherPooled>();
    }
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override {
        // Where the object is used, a reference to its pool entry is written; the entry itself
        // stays empty because there is no state to keep.
        coder.encodePooledObjectReferenceForType(ObjectRef(this), pooledObjectTag());
    }
    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder&) const override {}
};

using Archiver =
    archivetest::PooledArchiver<archivetest::Pooled<TestOtherPooled, 5>, archivetest::Pooled<TestCharacterStyle, 10>,
                                archivetest::Pooled<TQParagraphStyle, 20>>;

using Unarchiver =
    archivetest::PooledUnarchiver<archivetest::Pooled<TestOtherPooled, 5>, archivetest::Pooled<TestCharacterStyle, 10>,
                                  archivetest::Pooled<TQParagraphStyle, 20>>;

// The same with the model's own character styles and their text languages.
using ModelArchiver =
    archivetest::PooledArchiver<archivetest::Pooled<TQTextLanguage, 1>, archivetest::Pooled<TQCharacterStyle, 10>,
                                archivetest::Pooled<TQParagraphStyle, 20>>;

using ModelUnarchiver =
    archivetest::PooledUnarchiver<archivetest::Pooled<TQTextLanguage, 1>, archivetest::Pooled<TQCharacterStyle, 10>,
                                  archivetest::Pooled<TQParagraphStyle, 20>>;

// "main.xml" of a root dictionary.
template <class A = Archiver>
inline QByteArray archive(const Dictionary& root) {
    const Ref<FileWrapper> package = TQXMLArchiver::archivedFileWrapperWithRootObject<A>(root);
    return package->fileWrapperNamed(QStringLiteral("main.xml"))->regularFileContents();
}

// Reads a root dictionary whose members are pooled references; null when the read fails.
template <class U = Unarchiver>
inline Ref<const Dictionary> unarchive(const QByteArray& mainXML, TQXMLUnarchiverEnvironment* environment = nullptr,
                                       const std::vector<QString>& keys = {QStringLiteral("style")}) {
    // Each listed key gets a builder for pooled references, so a test that reads more members than
    // "style" has to name them.
    TQXMLBuilderMap builders;
    for (const QString& key : keys) builders.insert(key, TQXMLPooledObjectReferenceBuilder::builder());
    // The bytes go back under the file name that archive() took them from.
    const ObjectRef root = TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<U>(
        FileWrapper::directoryWithFileWrappers(
            {{QStringLiteral("main.xml"), FileWrapper::regularFileWithContents(mainXML)}}),
        TQXMLDictionaryBuilder::builderWithElementBuilders(builders), environment);
    return refCast<const Dictionary>(root);
}

}  // namespace parastyletest

}  // namespace kavrit
