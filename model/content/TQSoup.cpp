/*
 * Stores a document's records in a dictionary from soup key to storage object, and finds each live
 * soup again by number through a mutex-guarded registry. Writes to the store go through
 * setSoupValueForKey or doApplySoupContents, writes to a single value through
 * setDataValueForKeyUndoManager; each registers its own inverse before it changes anything, so
 * undoing an undo works the same way. Reading sorts a record's children into values its kind can
 * build and elements kept as generic dictionaries, and encoding writes both groups back. The mutex
 * covers the registry alone, not the contents of a soup.
 */
#include "model/content/TQSoup.h"

#include "model/vocabulary/TQDeepComparison.h"

#include "base/Log.h"
#include "base/TQUndoManager.h"
#include "base/TQValueTypes.h"
#include "base/xml/TQXMLDecoder.h"
#include "base/xml/TQXMLGenericXML.h"
#include "base/xml/TQXMLGenericXMLExtractor.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringFormat.h"

#include <algorithm>
#include <mutex>

namespace kavrit {

namespace {

// Reading and writing share these names, so changing one makes existing archives unreadable under
// the new name.
const QString kObjectsTag = QStringLiteral("objects");
const QString kIDAttribute = QStringLiteral("id");
const QString kTypeAttribute = QStringLiteral("type");

// ---- The registry

struct RegistryEntry {
    std::uint64_t soupID = 0;
    TQSoup* soup = nullptr;
};

// A null soup marks a free entry, and the four initial entries start out free. The seed is raised
// before it is used, so the first soup gets 1 and 0 never names a soup.
struct Registry {
    std::mutex mutex;
    std::vector<RegistryEntry> entries = std::vector<RegistryEntry>(4);
    std::uint64_t seed = 0;
};

// A function-local static is built on first use, so a soup created during static initialization
// still finds a constructed registry.
Registry& registry() {
    static Registry shared;
    return shared;
}

// Takes the first free entry but always a fresh number: with soups 1 and 2 registered, destroying
// 1 and making another puts number 3 into the first entry. A stale number therefore never leads to
// a later soup.
std::uint64_t registerSoup(TQSoup* soup) {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    auto free = std::find_if(r.entries.begin(), r.entries.end(), [](const RegistryEntry& e) { return !e.soup; });
    if (free == r.entries.end()) {
        // With four live soups, at is 4, the vector grows to 8 and the new soup goes into index 4.
        // The iterator has to be worked out again because resize may move the entries.
        const std::size_t at = r.entries.size();
        r.entries.resize(at + 4);
        free = r.entries.begin() + static_cast<std::ptrdiff_t>(at);
    }
    *free = {++r.seed, soup};
    return free->soupID;
}

void unregisterSoup(const TQSoup* soup) {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    for (RegistryEntry& e : r.entries)
        if (e.soup == soup) {
            // Resets the number along with the pointer, so the entry is free for reuse and a
            // lookup of the old number finds nothing. The vector keeps its size.
            e = {};
            return;
        }
    TQLog_imp(1, QStringLiteral("tried to unregister an unregistred soup"));
}

// ---- Values

bool valuesDeeplyEqual(const Dictionary* a, const Dictionary* b, bool ignoreStyleIDs) {
    // A missing dictionary counts as an empty one, so a record that never had a value equals one
    // whose values were all removed.
    const std::size_t countA = a ? a->count() : 0;
    const std::size_t countB = b ? b->count() : 0;
    if (countA != countB) return false;
    if (countA == 0) return true;
    // With equal counts, finding every key of a in b proves the key sets are the same, so b needs
    // no pass of its own.
    for (const auto& [key, value] : *a) {
        const Object* other = b->rawObjectForKey(key);
        if (!other || !TQObjectIsDeeplyEqual(value.get(), other, ignoreStyleIDs)) return false;
    }
    return true;
}

// The store's dictionary holds its storage objects as they are: they change in place.
Ref<TQSoupStorageObject> storageOf(const ObjectRef& o) {
    return Ref<TQSoupStorageObject>(const_cast<TQSoupStorageObject*>(objectCast<const TQSoupStorageObject>(o.get())));
}

// An empty string counts as whitespace too, since all_of holds for an empty range.
bool isWhitespace(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.isSpace(); });
}

// ---- Reading a storage object

// Reads the values its kind has builders for and keeps every other child as it is.
class StorageReader final : public TQXMLElementReader {
public:
    // For an unknown kind the builder map stays empty, so every child of the element ends up kept.
    StorageReader(const TQSoupModelClass* modelClass, QString typeName, QString soupKey)
        : modelClass_(modelClass), typeName_(std::move(typeName)), soupKey_(std::move(soupKey)) {
        if (modelClass_) builders_ = modelClass_->xmlBuildersDictionary();
    }

    bool parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                         const Ref<const Dictionary>& attributes) override {
        // This test must come before the builder lookup: an element nested in a kept one may share
        // its name with a value of the kind, yet belongs to the kept element.
        if (keeping_) {
            ++keepDepth_;
            return keeping_->parserDidStartElementAttributes(parser, name, attributes);
        }
        if (const Ref<TQXMLObjectBuilding> builder = builders_.value(name)) {
            // The child reader is held until the end of this element, where parserDidEndElement
            // asks it for the value and stores it under the element's name.
            child_ = builder->attachToParserAttributes(parser, attributes);
            return true;
        }
        keeping_ = std::make_unique<TQXMLGenericXMLExtractor>();
        // The depth counts the kept element itself. For an element a holding one b it runs 1, 2,
        // 1, 0, and 0 means a has closed.
        keepDepth_ = 1;
        return keeping_->parserDidStartElementAttributes(parser, name, attributes);
    }

    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override {
        if (keeping_) {
            keeping_->parserDidEndElement(parser, name);
            if (--keepDepth_ == 0) {
                // The extractor's dictionary stands for a document, so the kept element is its
                // first sub-element. The root is taken before the extractor is released.
                const Ref<Dictionary> root = keeping_->documentDictionary();
                keeping_.reset();
                if (const Array* sub = subelements(*root); sub && !sub->isEmpty())
                    if (Ref<const Dictionary> element = refCast<const Dictionary>(sub->objectAtIndex(0)))
                        kept_.push_back(std::move(element));
            }
            return true;
        }
        if (!child_) return true;
        // Moving the reader out leaves child_ null, so a later end event cannot collect the same
        // value again.
        const std::unique_ptr<TQXMLElementReader> child = std::move(child_);
        // A null result stores nothing. The dictionary is made at the first real value, so a
        // record without values keeps null data.
        if (ObjectRef value = child->makeObject(parser.context())) {
            if (!data_) data_ = Dictionary::make();
            data_->setObjectForKey(std::move(value), name);
        }
        return true;
    }

    // Text directly inside the storage element, such as layout whitespace between its children, is
    // dropped; only text within a kept element is recorded.
    bool parserFoundCharacters(TQXMLParser& parser, const QString& string) override {
        return keeping_ ? keeping_->parserFoundCharacters(parser, string) : true;
    }

    ObjectRef makeObject(TQKavritObjectBuildingParserContext*) override {
        auto storage = makeRef<TQSoupStorageObject>(soupKey_, modelClass_, nullptr);
        if (data_) storage->mutableData().addEntriesFromDictionary(*data_);
        // An unknown kind needs this call even without children, or its type name would be lost on
        // writing. A known kind passes no name because encoding takes it from the class side.
        if (!modelClass_ || !kept_.empty()) storage->setKeptContent(modelClass_ ? QString() : typeName_, kept_);
        return storage;
    }

private:
    const TQSoupModelClass* modelClass_;
    QString typeName_;
    QString soupKey_;
    TQXMLBuilderMap builders_;
    Ref<Dictionary> data_;
    std::unique_ptr<TQXMLElementReader> child_;
    std::unique_ptr<TQXMLGenericXMLExtractor> keeping_;
    std::size_t keepDepth_ = 0;
    std::vector<Ref<const Dictionary>> kept_;
};

// Holds no state of its own: each element gets a new reader, so one shared builder can serve every
// read.
class StorageBuilder final : public TQXMLObjectBuilding {
public:
    std::unique_ptr<TQXMLElementReader>
    attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) const override {
        const QString type = attributes ? attributes->stringForKey(kTypeAttribute) : QString();
        const TQSoupModelClass* modelClass = TQSoupModelObject::soupModelClassWithName(type);
        // An unknown type is logged but not refused. The null class side goes on to the reader,
        // which then keeps the whole content.
        if (!modelClass)
            TQLog_imp(1, QStringLiteral("%1 unknown soup record type kept: %2"), "TQSoupStorageObject", type);
        return attach(parser, std::make_unique<StorageReader>(
                                  modelClass, type, attributes ? attributes->stringForKey(kIDAttribute) : QString()));
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Kept elements

void TQSoupKeptElement::encodeWithEncoder(const Dictionary& element, TQXMLEncoder& coder) {
    // Writes the element depth first, calling itself for each child element; attributes whose
    // value is not a string are skipped.
    coder.startChildWithTag(element.stringForKey(TQGXEName));
    if (const auto* attributes = element.valueForKey<Dictionary>(TQGXEAttributes))
        for (const auto& [name, value] : *attributes)
            if (const auto* s = objectCast<const String>(value.get())) coder.addAttributeStringValue(name, s->string());
    if (const Array* sub = subelements(element)) {
        // Whitespace is dropped only beside child elements. An element holding just one space
        // keeps it, while a space before a child element is left out, so layout does not pile up
        // over repeated saves. Text with other characters is written in full.
        const bool hasElements = std::any_of(sub->begin(), sub->end(), [](const ObjectRef& o) {
            return objectCast<const Dictionary>(o.get()) != nullptr;
        });
        for (const ObjectRef& item : *sub) {
            if (const auto* child = objectCast<const Dictionary>(item.get())) {
                encodeWithEncoder(*child, coder);
            } else if (const auto* text = objectCast<const String>(item.get())) {
                // The layout whitespace between child elements is the writer's own.
                if (!(hasElements && isWhitespace(text->string()))) coder.pushString(text->string());
            }
        }
    }
    // Closes the element opened at the top, so that the next sibling is not written inside it.
    coder.endChild();
}

// ---------------------------------------------------------------------------------------------
// TQSoupStorageObject

TQSoupStorageObject::TQSoupStorageObject(QString soupKey, const TQSoupModelClass* modelClass, const Dictionary* data)
    : soupKey_(std::move(soupKey)), modelClass_(modelClass), data_(data ? makeRef<Dictionary>(*data) : nullptr) {}

Dictionary& TQSoupStorageObject::mutableData() {
    if (!data_) data_ = Dictionary::make();
    return *data_;
}

// Reading a value never creates the dictionary, unlike mutableData.
ObjectRef TQSoupStorageObject::dataValueForKey(const QString& key) const {
    return data_ ? data_->objectForKey(key) : ObjectRef();
}

void TQSoupStorageObject::setDataValueForKeyUndoManager(ObjectRef value, const QString& key,
                                                        TQUndoManager* undoManager) {
    // The old value is captured before the write. Changing A to B registers a call that sets A,
    // and when that runs it registers B in turn. If the key had no value, old is null and undoing
    // removes the key.
    if (undoManager) {
        undoManager->willChange()->registerUndoWithTarget(
            this, [self = Ref<TQSoupStorageObject>(this), old = dataValueForKey(key), key, undoManager] {
                self->setDataValueForKeyUndoManager(old, key, undoManager);
            });
    }
    if (value)
        mutableData().setObjectForKey(std::move(value), key);
    else if (data_)
        data_->removeObjectForKey(key);
    // Posted after the write, so observers read the new value. Undoing posts as well, because it
    // runs through this method, and so does storing a value equal to the old one.
    postChangeNotificationForKey(key);
}

void TQSoupStorageObject::postChangeNotificationForKey(const QString& key) const {
    // Both the notice name and the change type come from the class side, so an unknown kind has
    // nothing to post.
    if (!modelClass_) return;
    const auto description = TQSoupModelObjectChangeDescription::changeDescriptionWithSoupKeyType(
        soupKey_, modelClass_->changeTypeForKey(key));
    // The description goes out twice, as the object of the notice and in its dictionary under
    // kTQSoupChangeDescriptionKey.
    NotificationCenter::defaultCenter().postNotificationName(
        modelClass_->changeNotificationName(), description.get(),
        makeRef<Dictionary>(Dictionary{{kTQSoupChangeDescriptionKey, description}}));
}

// Replaces what was kept before rather than adding to it.
void TQSoupStorageObject::setKeptContent(QString typeName, std::vector<Ref<const Dictionary>> elements) {
    keptTypeName_ = std::move(typeName);
    keptElements_ = std::move(elements);
}

// The constructor copies the dictionary, so setting a key on the copy leaves this object alone,
// while the values and the immutable kept elements are shared.
Ref<TQSoupStorageObject> TQSoupStorageObject::copyStorage() const {
    auto copy = makeRef<TQSoupStorageObject>(soupKey_, modelClass_, data_.get());
    copy->setKeptContent(keptTypeName_, keptElements_);
    return copy;
}

// The soup key is not compared: two records differing only in their key are equal here, and TQSoup
// matches keys itself. Kept elements must agree in order as well as content.
bool TQSoupStorageObject::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* o = objectCast<const TQSoupStorageObject>(&other);
    if (!o || o->modelClass_ != modelClass_ || o->keptTypeName_ != keptTypeName_) return false;
    if (o->keptElements_.size() != keptElements_.size()) return false;
    for (std::size_t i = 0; i < keptElements_.size(); ++i)
        if (!keptElements_[i]->isEqual(*o->keptElements_[i])) return false;
    return valuesDeeplyEqual(data_.get(), o->data_.get(), ignoreStyleIDs);
}

QString TQSoupStorageObject::description() const {
    return TQFormat(QStringLiteral("storage. model class = %1, soupKey = %2, data = %3"),
                    modelClass_ ? modelClass_->className() : keptTypeName_, soupKey_,
                    data_ ? data_->description() : QStringLiteral("(null)"));
}

// Kept children follow all values, so an unknown child read between two values is written after
// both.
void TQSoupStorageObject::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.addAttributeStringValue(kIDAttribute, soupKey_);
    coder.addAttributeStringValue(kTypeAttribute, modelClass_ ? modelClass_->modelClassName() : keptTypeName_);
    if (modelClass_ && data_)
        for (const auto& [key, value] : *data_) modelClass_->encodeDataObjectWithKeyEncoder(*value, key, coder);
    for (const Ref<const Dictionary>& element : keptElements_) TQSoupKeptElement::encodeWithEncoder(*element, coder);
}

Ref<TQXMLObjectBuilding> TQSoupStorageObject::xmlBuilder() {
    static const Ref<TQXMLObjectBuilding> shared = makeRef<StorageBuilder>();
    return shared;
}

// ---------------------------------------------------------------------------------------------
// TQSoup

TQSoup::TQSoup(const TQSoupStorageList& objects) : soup_(Dictionary::make()) {
    // Null entries are skipped, and of two objects with the same key the later one stays.
    // Registration comes last, so a lookup by number finds a filled store.
    for (const Ref<TQSoupStorageObject>& o : objects)
        if (o) soup_->setObjectForKey(o, o->soupKey());
    soupID_ = registerSoup(this);
}

TQSoup::~TQSoup() { unregisterSoup(this); }

// Hands out the live storage objects, not copies; a change made through the list changes the soup.
TQSoupStorageList TQSoup::allStorage() const {
    TQSoupStorageList out;
    out.reserve(soup_->count());
    for (const auto& [key, value] : *soup_)
        if (Ref<TQSoupStorageObject> s = storageOf(value)) out.push_back(std::move(s));
    return out;
}

Ref<TQSoupStorageObject> TQSoup::storageObjectForKey(const QString& key) const {
    return storageOf(soup_->objectForKey(key));
}

Ref<const TQSoupModelObject> TQSoup::modelObjectForKey(const QString& key) const {
    const Ref<TQSoupStorageObject> storage = storageObjectForKey(key);
    if (!storage || !storage->modelClass()) return nullptr;
    // The record receives the soup's number and the key instead of the storage object.
    return storage->modelClass()->makeRecord(soupID_, key);
}

TQSoupModelObjectList TQSoup::soupModelObjectsArrayForSoupKeysArray(const std::vector<QString>& keys) const {
    TQSoupModelObjectList out;
    out.reserve(keys.size());
    for (const QString& key : keys) {
        Ref<const TQSoupModelObject> record = modelObjectForKey(key);
        // A stored record of an unknown kind raises too, because modelObjectForKey answers null
        // for it just as for an absent key.
        if (!record)
            TQRaise(kInvalidArgumentException, TQFormat(QStringLiteral("missing object in soup for key %1"), key));
        out.push_back(std::move(record));
    }
    return out;
}

// The storage object copies the data dictionary, so the caller may go on changing its own. Undoing
// removes the new key again.
QString TQSoup::addStorageWithModelClassData(const TQSoupModelClass& modelClass, const Dictionary* data) {
    const QString key = generateUUIDWithFormat(QStringLiteral("%1"));
    setSoupValueForKey(makeRef<TQSoupStorageObject>(key, &modelClass, data), key);
    return key;
}

void TQSoup::deleteStorageForKey(const QString& key) { setSoupValueForKey(nullptr, key); }

void TQSoup::setSoupValueForKey(Ref<TQSoupStorageObject> value, const QString& key) {
    const Ref<TQSoupStorageObject> old = storageObjectForKey(key);
    // The closure holds the soup and the old storage object, so undoing a deletion puts back the
    // very same object. An addition has a null old value, and undoing it removes the key.
    if (undoManager_) {
        undoManager_->willChange()->registerUndoWithTarget(
            this, [self = Ref<TQSoup>(this), old, key] { self->setSoupValueForKey(old, key); });
    }
    if (value)
        soup_->setObjectForKey(std::move(value), key);
    else
        soup_->removeObjectForKey(key);
}

void TQSoup::applySoup(const TQSoup& other) {
    // The copies are finished before this store is cleared, so even applying a soup to itself
    // works. Without copies both soups would share storage objects, and an edit in one would show
    // in the other.
    auto contents = Dictionary::make();
    for (const Ref<TQSoupStorageObject>& s : other.allStorage())
        contents->setObjectForKey(s->copyStorage(), s->soupKey());
    doApplySoupContents(std::move(contents));
}

void TQSoup::doApplySoupContents(Ref<Dictionary> contents) {
    // The old contents need a dictionary of their own because soup_ is emptied in place. Its
    // storage objects are shared, not copied: undoing brings back the originals, which undo steps
    // registered earlier for single values still refer to.
    if (undoManager_) {
        undoManager_->willChange()->registerUndoWithTarget(
            this, [self = Ref<TQSoup>(this), old = makeRef<Dictionary>(*soup_)] { self->doApplySoupContents(old); });
    }
    soup_->removeAllObjects();
    soup_->addEntriesFromDictionary(*contents);
}

// Compares contents only; registry number, undo manager and storage order play no part.
bool TQSoup::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* o = objectCast<const TQSoup>(&other);
    if (!o || o->soup_->count() != soup_->count()) return false;
    for (const auto& [key, value] : *soup_) {
        const Object* theirs = o->soup_->rawObjectForKey(key);
        if (!theirs || !value->isDeeplyEqual(*theirs, ignoreStyleIDs)) return false;
    }
    return true;
}

QString TQSoup::description() const { return TQFormat(QStringLiteral("soup. contents = %1"), soup_->description()); }

void TQSoup::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    // An empty soup writes no child at all, and reading finds no array then and gives an empty
    // soup.
    if (soup_->isEmpty()) return;
    Array objects;
    // The keys need no place of their own in the array, since each storage object writes its key
    // as its id attribute.
    for (const auto& [key, value] : *soup_) objects.addObject(value);
    coder.encodeArrayWithTagElementTags(objects, kObjectsTag, QStringLiteral("element"));
}

// Entries that are not storage objects are passed over. The constructor rebuilds the keys from the
// objects and gives the soup a new number, as numbers are not archived.
Ref<TQSoup> TQSoup::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    TQSoupStorageList objects;
    if (const auto* array = objectCast<const Array>(coder.decodeObjectForKey(kObjectsTag).get()))
        for (const ObjectRef& o : *array)
            if (Ref<TQSoupStorageObject> s = storageOf(o)) objects.push_back(std::move(s));
    return makeRef<TQSoup>(objects);
}

Ref<TQXMLObjectBuilding> TQSoup::xmlBuilder() {
    static const Ref<TQXMLObjectBuilding> shared = TQXMLObjectBuilder::forClass<TQSoup>(
        {{kObjectsTag, TQXMLNSArrayBuilder::builderWithElementBuilder(TQSoupStorageObject::xmlBuilder())}});
    return shared;
}

// Free entries carry 0, so that number is turned away before the search. The pointer returned is
// not a counted reference and lasts only as long as others hold the soup.
TQSoup* TQSoup::soupWithSoupID(std::uint64_t soupID) {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    if (soupID == 0) return nullptr;
    for (const RegistryEntry& e : r.entries)
        if (e.soupID == soupID) return e.soup;
    return nullptr;
}

// Grows in steps of four and never falls: after a fifth simultaneous soup it stays at 8 or more,
// even when all are gone.
std::size_t TQSoup::registryEntryCount() {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    return r.entries.size();
}

std::size_t TQSoup::registeredSoupCount() {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    return static_cast<std::size_t>(
        std::count_if(r.entries.begin(), r.entries.end(), [](const RegistryEntry& e) { return e.soup != nullptr; }));
}

// Destroying soups does not lower it: after three are made and two destroyed it still answers 3.
std::uint64_t TQSoup::lastSoupID() {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    return r.seed;
}

}  // namespace kavrit
