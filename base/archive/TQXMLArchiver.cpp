/*
 * Writes an object tree as one XML document, with shared objects pooled and binary data set aside
 * as files of a package. Kinds are registered first, then encodeRootObject fills the root buffer.
 * Objects pooled on the way get a reference text at once but are written only in makeMainBuffer,
 * which orders them and joins head, pool and root. The encoder methods write to the buffer
 * currBuffer_ points at, so the same calls serve root and pooled objects. tagStack_ is used to
 * check that children are opened and closed in pairs.
 */
#include "base/archive/TQXMLArchiver.h"

#include "base/archive/TQXMLCodingAdditions.h"
#include "base/xml/TQXMLConstants.h"
#include "base/zip/TQFileWrapperAdditions.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/ScopeGuard.h"

#include <algorithm>
#include <limits>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace kavrit {

// Zips the folder into a single regular file and answers that file's bytes.
QByteArray TQXMLArchiver::zippedFileWrapperData(FileWrapper& folder) {
    return fileWrapperByZipping(folder)->regularFileContents();
}

namespace {

const QString kMainXMLName = QStringLiteral("main.xml");

bool sameClass(const Object& a, const Object& b) { return typeid(a) == typeid(b); }

// Joins prefix and position: "po" and 3 give "po-3". Binary file names are built from the same
// text, so a change here changes both the references and the files they lead to.
QString referenceText(const QString& prefix, std::size_t index) {
    return prefix + u'-' + QString::number(static_cast<qulonglong>(index));
}

// Identifies a binary object by its content and extension: the same bytes under two extensions are
// two objects and two files.
struct BinaryKey {
    QByteArray bytes;
    QString extension;
    bool operator==(const BinaryKey&) const = default;
};
struct BinaryKeyHash {
    std::size_t operator()(const BinaryKey& k) const { return qHash(k.bytes) ^ (qHash(k.extension) * 31u); }
};

}  // namespace

// A pooled kind: its objects in the order of first reference with a content index beside them,
// and, once written, each object's bytes in the kind's buffer and the references it made.
struct TQXMLArchiver::PooledType {
    QString tag;
    // Orders the kinds in the file, lowest first. An object may refer to its own level or a lower
    // one, never to a higher one.
    unsigned level = 0;
    QString prefix;
    std::vector<ObjectRef> objects;
    // Each object's reference text ("po-3"), made when the object is added.
    std::vector<QString> referenceTexts;
    // Finds an object by content, not by address, so equal objects share one entry in the pool;
    // the value is the position in objects.
    std::unordered_map<ObjectRef, std::size_t, RefContentHash, RefContentEqual> index;
    // For each object, the (kind, position) pairs it referred to while it was written. Runs
    // parallel to objects and drives the order in the file.
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> references;
    // Start and end of each written object in buffer, the end excluded. Its size is also the
    // number of objects written so far, which makes it the position of the next one to write.
    std::vector<std::pair<std::size_t, std::size_t>> byteRanges;
    TQXMLBuffer buffer;
};

// Like a pooled kind but without level or references: binary objects refer to nothing, so they
// keep the order in which they were added.
struct TQXMLArchiver::BinaryType {
    QString tag;
    QString prefix;
    std::vector<BinaryKey> objects;
    std::unordered_map<BinaryKey, std::size_t, BinaryKeyHash> index;
};

// Files whose names the caller chooses. The entries keep the order of first use, and the index
// finds an entry by file name.
struct TQXMLArchiver::NamedBinaryFolder {
    QString name;
    std::vector<std::pair<QString, QByteArray>> entries;
    QHash<QString, std::size_t> index;
};

TQXMLArchiver::TQXMLArchiver() = default;
TQXMLArchiver::~TQXMLArchiver() = default;

// ---- Configuration ------------------------------------------------------------------------------

void TQXMLArchiver::addPooledTypeLevelPrefix(const QString& tag, unsigned level, const QString& prefix) {
    auto type = std::make_unique<PooledType>();
    type->tag = tag;
    type->level = level;
    type->prefix = prefix;
    const auto it = pooledTypeIndex_.constFind(tag);
    if (it != pooledTypeIndex_.cend()) {
        // Registering a tag again puts an empty record in the same slot. Its place in the
        // registration order stays, but whatever the old record had pooled is dropped, so kinds
        // are set up before anything refers to them.
        pooledTypes_[*it] = std::move(type);
        return;
    }
    // The position is taken before the push, so it is that of the new record. Positions stay valid
    // because no record is ever removed here.
    pooledTypeIndex_.insert(tag, pooledTypes_.size());
    pooledTypes_.push_back(std::move(type));
}

void TQXMLArchiver::addBinaryTypePrefix(const QString& tag, const QString& prefix) {
    auto type = std::make_unique<BinaryType>();
    type->tag = tag;
    type->prefix = prefix;
    const auto it = binaryTypeIndex_.constFind(tag);
    if (it != binaryTypeIndex_.cend()) {
        // As with pooled kinds, the slot is kept and the objects collected under the old record
        // are gone.
        binaryTypes_[*it] = std::move(type);
        return;
    }
    binaryTypeIndex_.insert(tag, binaryTypes_.size());
    binaryTypes_.push_back(std::move(type));
}

void TQXMLArchiver::addNamedBinaryType(const QString& folder) {
    auto named = std::make_unique<NamedBinaryFolder>();
    named->name = folder;
    const auto it = namedBinaryIndex_.constFind(folder);
    if (it != namedBinaryIndex_.cend()) {
        // Replaces the folder's record, and with it the entries it held.
        // encodeNamedBinaryNameFolder looks a folder up first and so adds to an existing one
        // instead.
        namedBinaryTypes_[*it] = std::move(named);
        return;
    }
    namedBinaryIndex_.insert(folder, namedBinaryTypes_.size());
    namedBinaryTypes_.push_back(std::move(named));
}

// ---- Writing ------------------------------------------------------------------------------------

TQXMLBuffer& TQXMLArchiver::buffer() {
    // The pointer is set only while a root or pooled object is being written. Every encoder method
    // that writes comes through here, so a call at any other time raises instead of writing to a
    // stale buffer.
    if (!currBuffer_) TQRaise(TQXMLArchiverError, QStringLiteral("encoder used outside encodeRootObject"));
    return *currBuffer_;
}

// Tries the object's own coding first, then the foundation values, then the hook for other
// objects; each of the last two answers whether it wrote the object. An object none of them takes
// raises, so nothing is left out silently.
void TQXMLArchiver::encodeContentsOfObject(const Object& object) {
    if (const auto* coding = dynamic_cast<const TQXMLCoding*>(&object)) {
        coding->encodeWithTQXMLCoder(*this);
        return;
    }
    if (TQXMLEncodeFoundationValue(object, *this)) return;
    if (encodeContentsOfOtherObject(object)) return;
    TQRaise(TQXMLArchiverError, QStringLiteral("object cannot be archived: %1").arg(object.className()));
}

void TQXMLArchiver::encodeRootObject(const Object& root) {
    // Compared with the depth after writing: a child left open would otherwise put every later
    // closing tag at the wrong level.
    const std::size_t depth = tagStack_.size();
    {
        // Only for this block; the root buffer is appended to, so several root objects can be
        // encoded one after the other.
        const ScopedValue<TQXMLBuffer*> current(currBuffer_, &rootBuffer_);
        encodeContentsOfObject(root);
    }
    if (tagStack_.size() != depth) TQRaise(TQXMLArchiverError, QStringLiteral("startChild without matching endChild"));
}

void TQXMLArchiver::makeMainBuffer() {
    if (mainBufferBuilt_) return;

    // Write every pooled object, also those pooled while others are written, from the highest
    // level down; repeat until no kind has objects left to write.
    std::vector<std::size_t> byLevel(pooledTypes_.size());
    for (std::size_t i = 0; i < byLevel.size(); ++i) byLevel[i] = i;
    std::stable_sort(byLevel.begin(), byLevel.end(),
                     [this](std::size_t a, std::size_t b) { return pooledTypes_[a]->level < pooledTypes_[b]->level; });
    // Going downwards, an object of level 1 that pools one of level 0 has it written in the same
    // pass. A reference that adds to a kind already passed needs another pass, hence the repeat.
    // This is the order of writing; the order in the file is settled later.
    for (bool wrote = true; wrote;) {
        wrote = false;
        for (auto it = byLevel.rbegin(); it != byLevel.rend(); ++it) {
            PooledType& type = *pooledTypes_[*it];
            // Both sizes are read anew each time, so objects of this same kind that are pooled
            // during the loop are written by it too.
            while (type.byteRanges.size() < type.objects.size()) {
                const std::size_t index = type.byteRanges.size();
                const std::size_t depth = tagStack_.size();
                const std::size_t start = type.buffer.logicalSize();
                {
                    const ScopedValue<TQXMLBuffer*> current(currBuffer_, &type.buffer);
                    // Tells getPooledObjectReferenceForType which object is being written, so that
                    // each reference it hands out is noted under that object.
                    const ScopedValue<std::optional<std::pair<std::size_t, std::size_t>>> writing(
                        writingPooled_, std::make_pair(std::size_t(*it), index));
                    type.buffer.openElement(type.tag);
                    type.buffer.addStringAttributeValue(TQXMLPooledObjectIDAttribute,
                                                        referenceText(type.prefix, index));
                    // The list may grow (and move) while the object writes itself.
                    const ObjectRef object = type.objects[index];
                    // The cast by reference relies on the check made when the object was pooled;
                    // only objects with this interface get into the list.
                    dynamic_cast<const TQXMLPooledObjectCoding&>(*object).encodeAsPooledObjectWithTQXMLCoder(*this);
                    if (tagStack_.size() != depth)
                        TQRaise(TQXMLArchiverError, QStringLiteral("startChild without matching endChild"));
                    type.buffer.closeElement(type.tag);
                }
                // Added only once the element is closed: the range then covers the whole element,
                // and the size of the list moves on to the next object.
                type.byteRanges.emplace_back(start, type.buffer.logicalSize());
                wrote = true;
            }
        }
    }

    // The root objects' buffer, most often the largest, becomes the archive: what stands before it
    // is put in front of it rather than the whole copied behind. The pooled objects go straight
    // into that head and their buffers are let go before the root's is grown.
    {
        TQXMLBuffer main;
        main.addXMLDeclaration();
        main.openElement(TQXMLArchiveElementTag);
        // Without a creator the attribute is left out altogether.
        if (creatorString_) main.addStringAttributeValue(TQXMLCreator, *creatorString_);
        main.addIntegerAttributeValue(TQXMLWriterVersion, static_cast<std::int64_t>(writerVersion_));
        main.addIntegerAttributeValue(TQXMLCompatibilityVersion, static_cast<std::int64_t>(compatibilityVersion_));
        if (const Ref<const Dictionary> custom = customArchiveAttributes()) {
            for (const auto& [name, value] : *custom) {
                const auto* string = objectCast<const String>(value.get());
                // A value that is no string is written as its description.
                main.addStringAttributeValue(name, string ? string->string() : value->description());
            }
        }
        main.openElement(TQXMLPooledObjectsElementTag);
        if (!pooledTypes_.empty()) {
            // Whole elements are copied in as raw bytes next, not opened through the buffer, so it
            // is prepared for content first. The same holds for the root element below.
            main.ensureDocumentText();
            writePooledObjectsInFileOrder(main);
        }
        // Every pooled byte is in main by now. Only the text is dropped: objects and reference
        // texts stay, so objects already pooled can still be looked up afterwards.
        for (const auto& type : pooledTypes_) {
            type->buffer = TQXMLBuffer();
            type->byteRanges.clear();
        }
        main.closeElement(TQXMLPooledObjectsElementTag);
        main.openElement(TQXMLRootElementTag);
        main.ensureDocumentText();
        // The root content moves out, leaving an empty buffer behind, and the head goes in front
        // of it. The head left the root and archive elements open; they are closed on the joined
        // buffer, inner one first.
        TQXMLBuffer archive = std::exchange(rootBuffer_, TQXMLBuffer());
        archive.prependBytes(main.bytes());
        main = TQXMLBuffer();
        archive.closeElement(TQXMLRootElementTag);
        archive.closeElement(TQXMLArchiveElementTag);
        mainData_ = archive.detacheData();
    }
    // The growth's spare room is given back: the archive is kept while it is read or written.
    mainData_.squeeze();
    // Keeps later calls from building again, which could not work since the pooled buffers were
    // emptied above. It also makes getPooledObjectReferenceForType refuse new objects.
    mainBufferBuilt_ = true;
}

// Puts the written pooled objects in file order: levels ascending; within a level the kinds in
// registration order, moved so that a kind comes after the kinds of its level it refers to; and
// every object after the objects of its level it refers to, so that the reader, which resolves a
// reference only to an object read before, finds each one.
void TQXMLArchiver::writePooledObjectsInFileOrder(TQXMLBuffer& out) const {
    const std::size_t typeCount = pooledTypes_.size();
    std::vector<std::size_t> byLevel(typeCount);
    for (std::size_t i = 0; i < typeCount; ++i) byLevel[i] = i;
    std::stable_sort(byLevel.begin(), byLevel.end(),
                     [this](std::size_t a, std::size_t b) { return pooledTypes_[a]->level < pooledTypes_[b]->level; });

    std::vector<std::vector<char>> done(typeCount);  // 0 not yet, 1 being placed, 2 placed
    for (std::size_t t = 0; t < typeCount; ++t) done[t].assign(pooledTypes_[t]->objects.size(), 0);

    // Writes one object after everything of its level that it needs. If po-0 refers to po-1, the
    // stack holds po-0, then po-1; po-1 is copied out first and po-0 after it.
    auto place = [&](std::size_t rootType, std::size_t rootIndex) {
        // Depth first without recursion: an object is written once all it refers to is.
        struct Frame {
            // next is the position of the reference to look at when this frame is on top again.
            std::size_t type, index, next;
        };
        std::vector<Frame> stack{{rootType, rootIndex, 0}};
        done[rootType][rootIndex] = 1;
        while (!stack.empty()) {
            Frame& f = stack.back();
            const PooledType& type = *pooledTypes_[f.type];
            const auto& refs = type.references[f.index];
            if (f.next < refs.size()) {
                // next moves on before the push below, which may move the frames in memory; f is
                // not used after that push.
                const auto [rt, ri] = refs[f.next++];
                const PooledType& target = *pooledTypes_[rt];
                // Such an object would stand later in the file than the one that needs it, so no
                // order could satisfy the reader.
                if (target.level > type.level)
                    TQRaise(TQXMLArchiverError,
                            QStringLiteral("pooled object %1 refers to %2 of a higher level")
                                .arg(referenceText(type.prefix, f.index), referenceText(target.prefix, ri)));
                // Lower levels were written in an earlier round of the outer loop, and state 2 is
                // already in the output. This also makes repeated references to one object
                // harmless.
                if (target.level < type.level || done[rt][ri] == 2) continue;
                // State 1 means the target is still on the stack, so it waits for the current
                // object. An object that refers to itself ends up here as well.
                if (done[rt][ri] == 1)
                    TQRaise(TQXMLArchiverError,
                            QStringLiteral("pooled objects refer to each other in a cycle (%1, %2)")
                                .arg(referenceText(type.prefix, f.index), referenceText(target.prefix, ri)));
                done[rt][ri] = 1;
                stack.push_back({rt, ri, 0});
                continue;
            }
            // All references are done: the element is copied as it was written, cut out of its
            // kind's buffer by the recorded range.
            const auto [start, end] = type.byteRanges[f.index];
            out.pushCString(type.buffer.bytes().substr(start, end - start));
            done[f.type][f.index] = 2;
            stack.pop_back();
        }
    };

    // One round for each level: byLevel is sorted, so first and last enclose a run of kinds with
    // equal level.
    for (std::size_t first = 0; first < typeCount;) {
        std::size_t last = first;
        while (last < typeCount && pooledTypes_[byLevel[last]]->level == pooledTypes_[byLevel[first]]->level) ++last;

        // The kinds of this level, each after the kinds it refers to (registration order where
        // nothing asks otherwise; kinds that refer to each other keep that order too).
        std::vector<std::size_t> group(byLevel.begin() + std::ptrdiff_t(first), byLevel.begin() + std::ptrdiff_t(last));
        std::sort(group.begin(), group.end());
        std::unordered_map<std::size_t, std::vector<std::size_t>> needs;  // kind -> kinds it refers to
        for (std::size_t t : group) {
            for (const auto& refs : pooledTypes_[t]->references)
                for (const auto& [rt, ri] : refs)
                    if (rt != t && pooledTypes_[rt]->level == pooledTypes_[t]->level) needs[t].push_back(rt);
        }
        std::vector<std::size_t> kindOrder;
        std::vector<char> taken(typeCount, 0);
        while (kindOrder.size() < group.size()) {
            std::size_t pick = typeCount;
            // Starts from the front after each pick, so the earliest registered kind that is ready
            // wins. With A registered before B and A referring to B the result is B, A; without
            // that reference it is A, B.
            for (std::size_t t : group) {
                if (taken[t]) continue;
                const auto& n = needs[t];
                if (std::all_of(n.begin(), n.end(), [&](std::size_t u) { return taken[u] != 0; })) {
                    pick = t;
                    break;
                }
            }
            // Without this the loop would never end for such kinds. Their objects still come out
            // in a valid order, since place follows references across kinds.
            if (pick == typeCount)  // kinds that refer to each other: the first one left
                for (std::size_t t : group)
                    if (!taken[t]) {
                        pick = t;
                        break;
                    }
            taken[pick] = 1;
            kindOrder.push_back(pick);
        }

        for (std::size_t t : kindOrder) {
            // Objects that were already placed because an earlier one needed them are passed over,
            // so each is written once.
            for (std::size_t i = 0; i < pooledTypes_[t]->objects.size(); ++i)
                if (done[t][i] == 0) place(t, i);
        }
        first = last;
    }
}

// Hands the bytes over instead of sharing them. The archive still counts as built, so a second
// call gives an empty array.
QByteArray TQXMLArchiver::detachMainBuffer() {
    makeMainBuffer();
    return std::exchange(mainData_, QByteArray());
}

Ref<FileWrapper> TQXMLArchiver::makeFileWrapper(bool singleFile) {
    makeMainBuffer();
    // The single file holds the XML only; the binary and named files go into the package form
    // below.
    if (singleFile) return FileWrapper::regularFileWithContents(mainData_);
    Ref<FileWrapper> package = FileWrapper::directoryWithFileWrappers();
    package->addRegularFileWithContents(mainData_, kMainXMLName);
    for (const auto& type : binaryTypes_) {
        // A kind that was registered but never used makes no folder.
        if (type->objects.empty()) continue;
        Ref<FileWrapper> folder = FileWrapper::directoryWithFileWrappers();
        folder->setPreferredFilename(type->tag);
        for (std::size_t i = 0; i < type->objects.size(); ++i) {
            const BinaryKey& object = type->objects[i];
            // The file name is the reference text plus the extension, such as "po-3.png" for a
            // prefix "po"; the XML holds only "po-3".
            QString name = referenceText(type->prefix, i);
            if (!object.extension.isEmpty()) name += u'.' + object.extension;
            folder->addRegularFileWithContents(object.bytes, name);
        }
        package->addFileWrapper(folder);
    }
    for (const auto& named : namedBinaryTypes_) {
        if (named->entries.empty()) continue;
        Ref<FileWrapper> folder = FileWrapper::directoryWithFileWrappers();
        folder->setPreferredFilename(named->name);
        for (const auto& [name, bytes] : named->entries) folder->addRegularFileWithContents(bytes, name);
        package->addFileWrapper(folder);
    }
    return package;
}

// ---- TQXMLEncoder -------------------------------------------------------------------------------

void TQXMLArchiver::startChildWithTag(const QString& tag) {
    buffer().openElement(tag);
    tagStack_.push_back(tag);
}

void TQXMLArchiver::endChild() {
    if (tagStack_.empty()) TQRaise(TQXMLArchiverError, QStringLiteral("endChild without matching startChild"));
    // The tag is taken out before its entry is removed, as closing the element still needs the
    // name.
    const QString tag = std::move(tagStack_.back());
    tagStack_.pop_back();
    buffer().closeElement(tag);
}

void TQXMLArchiver::addAttributeStringValue(const QString& name, const QString& value) {
    buffer().addStringAttributeValue(name, value);
}

void TQXMLArchiver::addAttributeFloatValue(const QString& name, double value) {
    buffer().addFloatAttributeValue(name, value);
}

void TQXMLArchiver::addAttributeDoubleValue(const QString& name, double value) {
    buffer().addDoubleAttributeValue(name, value);
}

void TQXMLArchiver::addAttributeIntValue(const QString& name, std::int64_t value) {
    buffer().addIntegerAttributeValue(name, value);
}

void TQXMLArchiver::addAttributeBoolValue(const QString& name, bool value) {
    buffer().addStringAttributeValue(name, value ? TQXMLYes : TQXMLNo);
}

void TQXMLArchiver::addAttributeFourCharCodeValue(const QString& name, std::uint32_t code) {
    buffer().addStringAttributeValue(name, TQXMLFourCharCodeText(code));
}

void TQXMLArchiver::standAloneTag(const QString& tag) {
    TQXMLBuffer& b = buffer();
    b.openElement(tag);
    b.closeElement(tag);
}

void TQXMLArchiver::standAloneTagAttributeStringValue(const QString& tag, const QString& attribute,
                                                      const QString& value) {
    TQXMLBuffer& b = buffer();
    b.openElement(tag);
    b.addStringAttributeValue(attribute, value);
    b.closeElement(tag);
}

void TQXMLArchiver::standAloneTagAttributeFloatValue(const QString& tag, const QString& attribute, double value) {
    TQXMLBuffer& b = buffer();
    b.openElement(tag);
    b.addFloatAttributeValue(attribute, value);
    b.closeElement(tag);
}

void TQXMLArchiver::standAloneTagAttributeIntValue(const QString& tag, const QString& attribute, std::int64_t value) {
    TQXMLBuffer& b = buffer();
    b.openElement(tag);
    b.addIntegerAttributeValue(attribute, value);
    b.closeElement(tag);
}

void TQXMLArchiver::pushUnishortBufferLength(const char16_t* units, std::size_t length) {
    buffer().pushUnishortBufferLength(units, length);
}

void TQXMLArchiver::pushString(const QString& string) { buffer().pushString(string); }

// The bytes become the text of the element; with length 0 the pointer is not read and the element
// stays empty.
void TQXMLArchiver::encodeHexBytesLengthWithTag(const std::uint8_t* bytes, std::size_t length, const QString& tag) {
    TQXMLBuffer& b = buffer();
    b.openElement(tag);
    for (std::size_t i = 0; i < length; ++i) b.pushHexByte(bytes[i]);
    b.closeElement(tag);
}

void TQXMLArchiver::encodeStringWithTag(const QString& string, const QString& tag) {
    TQXMLBuffer& b = buffer();
    b.openElement(tag);
    b.pushString(string);
    b.closeElement(tag);
}

// A null object still gives an element, an empty one. In an array this keeps the later members at
// their positions.
void TQXMLArchiver::encodeObjectWithTag(const Object* object, const QString& tag) {
    startChildWithTag(tag);
    if (object) encodeContentsOfObject(*object);
    endChild();
}

void TQXMLArchiver::encodeBoolWithTag(bool value, const QString& tag) {
    standAloneTagAttributeStringValue(tag, TQXMLValue, value ? TQXMLYes : TQXMLNo);
}

void TQXMLArchiver::encodeFloatWithTag(double value, const QString& tag) {
    standAloneTagAttributeFloatValue(tag, TQXMLValue, value);
}

void TQXMLArchiver::encodeIntegerWithTag(std::int64_t value, const QString& tag) {
    standAloneTagAttributeIntValue(tag, TQXMLValue, value);
}

void TQXMLArchiver::encodeArrayWithTagElementTags(const Array& array, const QString& tag, const QString& memberTag) {
    startChildWithTag(tag);
    for (const ObjectRef& member : array) encodeObjectWithTag(member.get(), memberTag);
    endChild();
}

void TQXMLArchiver::encodeDictionaryKeyMappingsEncoderHelpers(const Dictionary& dictionary,
                                                              const TQXMLTagMappings& keyMappings,
                                                              const TQXMLEncoderHelpers& helpers) {
    for (const auto& [key, value] : dictionary) {
        // A key without a mapping is its own tag.
        const QString tag = keyMappings.value(key, key);
        // An element of another name would make an archive the reader refuses as a whole.
        if (!TQXMLIsName(tag)) {
            TQRaise(TQXMLArchiverError,
                    tag == key
                        ? QStringLiteral("dictionary key \"%1\" is not an XML name").arg(key)
                        : QStringLiteral("dictionary key \"%1\" is written as \"%2\", not an XML name").arg(key, tag));
        }
        // Helpers are looked up by the dictionary key, not by the tag it is mapped to. A null
        // value does not reach a helper: it is written as an empty element.
        const TQXMLEncoderHelper* helper = helpers.value(key, nullptr);
        if (helper && value)
            helper->encodeObjectWithTagToEncoder(*value, tag, *this);
        else
            encodeObjectWithTag(value.get(), tag);
    }
}

void TQXMLArchiver::encodeDictionaryKeyMappings(const Dictionary& dictionary, const TQXMLTagMappings& keyMappings) {
    encodeDictionaryKeyMappingsEncoderHelpers(dictionary, keyMappings, {});
}

void TQXMLArchiver::encodeDictionaryWithTagKeyMappingsEncoderHelpers(const Dictionary& dictionary, const QString& tag,
                                                                     const TQXMLTagMappings& keyMappings,
                                                                     const TQXMLEncoderHelpers& helpers) {
    startChildWithTag(tag);
    encodeDictionaryKeyMappingsEncoderHelpers(dictionary, keyMappings, helpers);
    endChild();
}

void TQXMLArchiver::encodeDictionaryWithTagKeyMappings(const Dictionary& dictionary, const QString& tag,
                                                       const TQXMLTagMappings& keyMappings) {
    encodeDictionaryWithTagKeyMappingsEncoderHelpers(dictionary, tag, keyMappings, {});
}

// Pools the object on first sight and answers its reference text without writing anything. An
// equal object met later gets the same text. An unknown kind, a null object or one without the
// pooled coding raises before the pool is changed.
QString TQXMLArchiver::getPooledObjectReferenceForType(const ObjectRef& object, const QString& type) {
    const auto typeIt = pooledTypeIndex_.constFind(type);
    if (typeIt == pooledTypeIndex_.cend()) TQRaise(TQXMLArchiverError, QStringLiteral("unknown pooled type"));
    if (!object) TQRaise(TQXMLArchiverError, QStringLiteral("object cannot be pooled"));
    PooledType& record = *pooledTypes_[*typeIt];
    const auto found = record.index.find(object);
    // An object of the class of one already pooled can be pooled too: the cross cast, dear for
    // every run and paragraph of a text, is left to objects of a new class.
    const bool poolable = (found != record.index.end() && sameClass(*found->first, *object)) ||
                          dynamic_cast<const TQXMLPooledObjectCoding*>(object.get());
    if (!poolable) TQRaise(TQXMLArchiverError, QStringLiteral("object cannot be pooled"));
    std::size_t index;
    if (found != record.index.end()) {
        index = found->second;
    } else {
        // The pooled part of the document is fixed by then, so a new reference would lead nowhere.
        // Objects already pooled still get their text.
        if (mainBufferBuilt_)
            TQRaise(TQXMLArchiverError, QStringLiteral("pooled object added after the archive was built"));
        // Objects, texts and references must grow together, as one position is used in all of
        // them.
        index = record.objects.size();
        record.objects.push_back(object);
        record.referenceTexts.push_back(referenceText(record.prefix, index));
        record.references.emplace_back();
        record.index.emplace(object, index);
    }
    // Noted also when the object was already pooled: the order in the file depends on every
    // reference, not just the first. While a root object is being written nothing is noted, since
    // the root stands after the whole pool.
    if (writingPooled_) {
        const auto [wt, wi] = *writingPooled_;
        pooledTypes_[wt]->references[wi].emplace_back(*typeIt, index);
    }
    return record.referenceTexts[index];
}

void TQXMLArchiver::encodePooledObjectReferenceForType(const ObjectRef& object, const QString& type) {
    const QString reference = getPooledObjectReferenceForType(object, type);
    pushString(reference);
}

void TQXMLArchiver::encodePooledObjectReferenceForTypeWithTag(const ObjectRef& object, const QString& type,
                                                              const QString& tag) {
    // Fetched before the element is opened, so a refused object leaves no half-written element
    // behind.
    const QString reference = getPooledObjectReferenceForType(object, type);
    encodeStringWithTag(reference, tag);
}

// Answers the text of an equal binary object if there is one, else adds it at the end. The bytes
// are kept for makeFileWrapper and do not enter the XML.
QString TQXMLArchiver::getBinaryObjectReferenceForTypeExtension(const Ref<const Data>& data, const QString& type,
                                                                const QString& extension) {
    const auto typeIt = binaryTypeIndex_.constFind(type);
    if (typeIt == binaryTypeIndex_.cend()) TQRaise(TQXMLArchiverError, QStringLiteral("unknown binary type"));
    if (!data) TQRaise(TQXMLArchiverError, QStringLiteral("no data for a binary object"));
    // The extension becomes part of a file name, so it is tested as the tail of one, with "x" in
    // front. An empty extension is allowed and adds no dot to the name.
    if (!extension.isEmpty() && !FileWrapper::isValidChildName(u'x' + extension))
        TQRaise(TQXMLArchiverError, QStringLiteral("invalid binary file extension"));
    BinaryType& record = *binaryTypes_[*typeIt];
    BinaryKey key{data->bytes(), extension};
    const auto found = record.index.find(key);
    if (found != record.index.end()) return referenceText(record.prefix, found->second);
    const std::size_t index = record.objects.size();
    // The list gets a copy first, because the next line moves the key into the index.
    record.objects.push_back(key);
    record.index.emplace(std::move(key), index);
    return referenceText(record.prefix, index);
}

void TQXMLArchiver::encodeBinaryObjectReferenceForTypeExtension(const Ref<const Data>& data, const QString& type,
                                                                const QString& extension) {
    const QString reference = getBinaryObjectReferenceForTypeExtension(data, type, extension);
    pushString(reference);
}

void TQXMLArchiver::encodeBinaryObjectReferenceForTypeWithTagExtension(const Ref<const Data>& data, const QString& type,
                                                                       const QString& tag, const QString& extension) {
    const QString reference = getBinaryObjectReferenceForTypeExtension(data, type, extension);
    encodeStringWithTag(reference, tag);
}

// Puts a file under the caller's own name into a named folder. No reference is answered or
// written: a caller that needs the name in the XML writes it itself.
void TQXMLArchiver::encodeNamedBinaryNameFolder(const Ref<const Data>& data, const QString& name,
                                                const QString& folder) {
    if (!FileWrapper::isValidChildName(name) || !FileWrapper::isValidChildName(folder))
        TQRaise(TQXMLArchiverError, QStringLiteral("invalid named binary file name"));
    auto it = namedBinaryIndex_.constFind(folder);
    if (it == namedBinaryIndex_.cend()) {
        addNamedBinaryType(folder);
        // Looked up again, since the insertion gives no iterator and the old one marks the end.
        it = namedBinaryIndex_.constFind(folder);
    }
    NamedBinaryFolder& named = *namedBinaryTypes_[*it];
    // No data gives an empty file rather than none.
    const QByteArray bytes = data ? data->bytes() : QByteArray();
    const auto entry = named.index.constFind(name);
    if (entry != named.index.cend()) {
        // The last bytes given for a name win, and the entry keeps its place; a folder thus never
        // gets two files of one name.
        named.entries[*entry].second = bytes;
        return;
    }
    named.index.insert(name, named.entries.size());
    named.entries.emplace_back(name, bytes);
}

}  // namespace kavrit
