#pragma once
// Writes an object graph as an XML object archive: "main.xml" holding the pooled objects (shared
// objects written once, by ascending level) and the root object's content, and the binary objects
// in folders beside it. A subclass registers the pooled and binary kinds, the versions and the
// creator in its constructor and may add attributes to the archive element.
//
// Encoding goes to the current buffer: the root's while encodeRootObject runs, a pooled kind's
// while makeMainBuffer writes that kind. References to pooled and binary objects are found by
// content through a hash index beside each kind's ordered list; equal objects share one entry.
//
// Pooled objects may refer to pooled objects of lower levels and, when the registering subclass
// needs it, of their own level: kinds of one level are written so that every object comes after
// the ones it refers to. A reference that no order can satisfy (to a higher level, or a cycle)
// makes makeMainBuffer raise TQXMLArchiverError instead of writing an archive that cannot be read.

#include "base/xml/TQXMLBuffer.h"
#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLEncoder.h"

#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kavrit {

// Name of the exceptions raised on misuse of the archiver.
inline const QString TQXMLArchiverError = QStringLiteral("TQXMLArchiverError");

class TQXMLArchiver : public TQXMLEncoder {
public:
    TQXMLArchiver();
    ~TQXMLArchiver() override;
    TQXMLArchiver(const TQXMLArchiver&) = delete;
    TQXMLArchiver& operator=(const TQXMLArchiver&) = delete;

    // ---- Configuration (a subclass's constructor) ----
    void setWriterVersion(std::uint64_t version) { writerVersion_ = version; }
    void setCompatibilityVersion(std::uint64_t version) { compatibilityVersion_ = version; }
    void setCreatorString(const QString& creator) { creatorString_ = creator; }
    std::uint64_t writerVersion() const { return writerVersion_; }
    std::uint64_t compatibilityVersion() const { return compatibilityVersion_; }
    const std::optional<QString>& creatorString() const { return creatorString_; }

    // Registers a pooled kind with an empty object list; a second call for a tag replaces the
    // first in its place. Kinds of one level are written in registration order unless their
    // references ask for another.
    void addPooledTypeLevelPrefix(const QString& tag, unsigned level, const QString& prefix);
    // The same for a class adopting TQXMLPooledObjectCoding (its tag and prefix).
    template <class T>
    void addPooledClass(unsigned level) {
        addPooledTypeLevelPrefix(T::pooledObjectTag(), level, T::pooledObjectPrefix());
    }
    // Registers a binary kind; its tag is also its folder name.
    void addBinaryTypePrefix(const QString& tag, const QString& prefix);
    // Registers an empty named binary folder.
    void addNamedBinaryType(const QString& folder);

    // Attributes added to the archive element after the versions, in the dictionary's order
    // (string values); null for none.
    virtual Ref<const Dictionary> customArchiveAttributes() const { return nullptr; }

    // ---- Writing ----
    // Encodes the root object's content (child elements and text only).
    void encodeRootObject(const Object& root);
    // Builds "main.xml"; does nothing once built. Raises TQXMLArchiverError when a pooled object
    // refers to one that cannot be written before it.
    void makeMainBuffer();
    // Hands the bytes of "main.xml" over (built first when needed) and drops the buffer.
    QByteArray detachMainBuffer();
    // The package folder ("main.xml", a folder per binary kind and named folder with entries), or
    // a regular file holding only the XML.
    Ref<FileWrapper> makeFileWrapper(bool singleFile);

    // An archiver of class A (default-constructed) encodes the root and answers its package folder,
    // or the single file.
    template <class A = TQXMLArchiver>
    static Ref<FileWrapper> archivedFileWrapperWithRootObject(const Object& root) {
        A archiver;
        archiver.encodeRootObject(root);
        return archiver.makeFileWrapper(false);
    }
    template <class A = TQXMLArchiver>
    static Ref<FileWrapper> archivedSingleFileFileWrapperWithRootObject(const Object& root) {
        A archiver;
        archiver.encodeRootObject(root);
        return archiver.makeFileWrapper(true);
    }

    // The file-wrapper data form: the package folder zipped into one block of data.
    template <class A = TQXMLArchiver>
    static QByteArray archivedFileWrapperDataWithRootObject(const Object& root) {
        Ref<FileWrapper> folder = archivedFileWrapperWithRootObject<A>(root);
        return zippedFileWrapperData(*folder);
    }
    static QByteArray zippedFileWrapperData(FileWrapper& folder);

    // ---- TQXMLEncoder ----
    void startChildWithTag(const QString& tag) override;
    // Raises TQXMLArchiverError "endChild without matching startChild" when nothing is open.
    void endChild() override;
    void addAttributeStringValue(const QString& name, const QString& value) override;
    void addAttributeFloatValue(const QString& name, double value) override;
    void addAttributeDoubleValue(const QString& name, double value) override;
    void addAttributeIntValue(const QString& name, std::int64_t value) override;
    void addAttributeBoolValue(const QString& name, bool value) override;
    void addAttributeFourCharCodeValue(const QString& name, std::uint32_t code) override;
    void standAloneTag(const QString& tag) override;
    void standAloneTagAttributeStringValue(const QString& tag, const QString& attribute, const QString& value) override;
    void standAloneTagAttributeFloatValue(const QString& tag, const QString& attribute, double value) override;
    void standAloneTagAttributeIntValue(const QString& tag, const QString& attribute, std::int64_t value) override;
    void pushUnishortBufferLength(const char16_t* units, std::size_t length) override;
    void pushString(const QString& string) override;
    void encodeHexBytesLengthWithTag(const std::uint8_t* bytes, std::size_t length, const QString& tag) override;
    void encodeStringWithTag(const QString& string, const QString& tag) override;
    // The object writes itself inside the element: a TQXMLCoding object, a foundation value
    // (Number, String, Array, Dictionary, Set) as TQXMLCodingAdditions.h writes it, or an object a
    // subclass writes (encodeContentsOfOtherObject). A null object writes an empty element; any
    // other object raises TQXMLArchiverError.
    void encodeObjectWithTag(const Object* object, const QString& tag) override;
    void encodeBoolWithTag(bool value, const QString& tag) override;
    void encodeFloatWithTag(double value, const QString& tag) override;
    void encodeIntegerWithTag(std::int64_t value, const QString& tag) override;
    void encodeArrayWithTagElementTags(const Array& array, const QString& tag, const QString& memberTag) override;
    // One element per entry, named by the key's mapping or the key. A name that is not an XML name
    // raises TQXMLArchiverError naming the key, so the save fails instead of writing an archive
    // that cannot be read back.
    void encodeDictionaryKeyMappingsEncoderHelpers(const Dictionary& dictionary, const TQXMLTagMappings& keyMappings,
                                                   const TQXMLEncoderHelpers& helpers) override;
    void encodeDictionaryKeyMappings(const Dictionary& dictionary, const TQXMLTagMappings& keyMappings) override;
    void encodeDictionaryWithTagKeyMappingsEncoderHelpers(const Dictionary& dictionary, const QString& tag,
                                                          const TQXMLTagMappings& keyMappings,
                                                          const TQXMLEncoderHelpers& helpers) override;
    void encodeDictionaryWithTagKeyMappings(const Dictionary& dictionary, const QString& tag,
                                            const TQXMLTagMappings& keyMappings) override;
    // "prefix-index"; raises TQXMLArchiverError "unknown pooled type" for an unregistered tag and
    // "object cannot be pooled" for an object that does not adopt TQXMLPooledObjectCoding.
    QString getPooledObjectReferenceForType(const ObjectRef& object, const QString& type) override;
    void encodePooledObjectReferenceForType(const ObjectRef& object, const QString& type) override;
    void encodePooledObjectReferenceForTypeWithTag(const ObjectRef& object, const QString& type,
                                                   const QString& tag) override;
    // "prefix-index" (no extension); raises "unknown binary type" for an unregistered tag.
    QString getBinaryObjectReferenceForTypeExtension(const Ref<const Data>& data, const QString& type,
                                                     const QString& extension) override;
    void encodeBinaryObjectReferenceForTypeExtension(const Ref<const Data>& data, const QString& type,
                                                     const QString& extension) override;
    void encodeBinaryObjectReferenceForTypeWithTagExtension(const Ref<const Data>& data, const QString& type,
                                                            const QString& tag, const QString& extension) override;
    // Stores the data under the name in the folder (a later store replaces it); the folder is
    // made on first use. The name must be a valid file name (FileWrapper::isValidChildName).
    void encodeNamedBinaryNameFolder(const Ref<const Data>& data, const QString& name, const QString& folder) override;

protected:
    // Writes the content of an object that is neither a TQXMLCoding nor a foundation value; false
    // when the archiver has no form for it (the base has none).
    virtual bool encodeContentsOfOtherObject(const Object& object) {
        (void)object;
        return false;
    }

private:
    struct PooledType;
    struct BinaryType;
    struct NamedBinaryFolder;

    TQXMLBuffer& buffer();
    void encodeContentsOfObject(const Object& object);
    // Appends the written pooled objects to `out` in file order.
    void writePooledObjectsInFileOrder(TQXMLBuffer& out) const;

    TQXMLBuffer* currBuffer_ = nullptr;
    std::vector<QString> tagStack_;
    std::vector<std::unique_ptr<PooledType>> pooledTypes_;
    QHash<QString, std::size_t> pooledTypeIndex_;
    std::vector<std::unique_ptr<BinaryType>> binaryTypes_;
    QHash<QString, std::size_t> binaryTypeIndex_;
    std::vector<std::unique_ptr<NamedBinaryFolder>> namedBinaryTypes_;
    QHash<QString, std::size_t> namedBinaryIndex_;
    TQXMLBuffer rootBuffer_;
    QByteArray mainData_;
    bool mainBufferBuilt_ = false;
    std::uint64_t writerVersion_ = 0;
    std::uint64_t compatibilityVersion_ = 0;
    std::optional<QString> creatorString_;
    // The pooled object being written (kind, index) and the references it makes.
    std::optional<std::pair<std::size_t, std::size_t>> writingPooled_;
};

}  // namespace kavrit
