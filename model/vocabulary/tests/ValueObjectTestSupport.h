/*
 * Turns value objects into XML bytes and back, so that a test can compare the exact text and then
 * the object read from it. The encoder keeps a stack of open tags beside its buffer, because
 * closing an element is asked for without naming it, and a table of pools that fills as references
 * are asked for. Pooled types therefore have to be registered before a value is encoded, and the
 * pooled elements are asked for afterwards. Reading runs one parser over one element; a context,
 * if given, supplies the objects behind reference strings, and the test fills it itself.
 */
#pragma once
// A small writer and reader of XML values for tests: an encoder over TQXMLBuffer that writes
// elements, attributes, numbers, nested archivable objects and references to pooled objects, and
// a reader that gives one element to a builder, with pooled objects resolved by reference.

#include "base/archive/TQXMLCodingAdditions.h"
#include "base/xml/TQXMLBuffer.h"
#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLParserImp.h"
#include "base/xml/tests/XMLRootReader.h"

#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <stdexcept>
#include <vector>

namespace kavrit {

namespace testxml {

// Nothing in this class clears the buffer between elements, so the code that wants one value by
// itself makes a new encoder for it, as pooledElements() does.
class BufferEncoder : public TQXMLEncoder {
public:
    // Writes a pooled object's attributes and content into its open element.
    using PooledWriter = std::function<void(const Object&, TQXMLEncoder&)>;

    // Must come before the first reference to the type, which otherwise throws. Registering a type
    // again replaces its pool, so the objects collected so far are dropped and numbering starts
    // again at 0.
    void addPooledType(const QString& type, const QString& prefix, PooledWriter writer) {
        pools_.insert(type, Pool{prefix, std::move(writer), {}});
    }

    // Opens an element around what f writes and closes it.
    QByteArray element(const QString& tag, const std::function<void(TQXMLEncoder&)>& f) {
        // Goes through startChildWithTag() and not straight to the buffer, so that the tag is on
        // the stack for endChild(). f has to close what it opens: if it left "a" open, endChild()
        // below would close "a" and leave this element open.
        startChildWithTag(tag);
        f(*this);
        endChild();
        return buffer_.makeDataYesCopy();
    }
    QByteArray encode(const TQXMLCoding& object, const QString& tag) {
        return element(tag, [&](TQXMLEncoder& e) { object.encodeWithTQXMLCoder(e); });
    }
    QByteArray bytes() const {
        // Copies the bytes, so the result outlives the encoder; pooledElements() returns the text
        // of a local encoder this way. Elements still open at this moment appear without their
        // end.
        return QByteArray(buffer_.bytes().data(), static_cast<qsizetype>(buffer_.bytes().size()));
    }

    // The pooled objects of a type as their own elements ("<tag ref='prefix-n' .../>"), in order.
    std::vector<QByteArray> pooledElements(const QString& type) {
        std::vector<QByteArray> out;
        const Pool& pool = pools_[type];
        for (std::size_t i = 0; i < pool.objects.size(); ++i) {
            // Each pooled object gets an encoder of its own, which keeps it out of buffer_. That
            // encoder has no pooled types registered, so a writer that asks it for a pooled
            // reference gets the "unknown pooled type" exception.
            BufferEncoder e;
            e.startChildWithTag(type);
            // Written before the writer runs, since attributes have to precede any content. The
            // index is the object's place in the pool, so the text equals the reference handed out
            // while encoding.
            e.addAttributeStringValue(QStringLiteral("ref"), reference(pool, i));
            pool.writer(*pool.objects[i], e);
            e.endChild();
            out.push_back(e.bytes());
        }
        return out;
    }
    // value() gives a default pool for a type that was not registered, so the count is then 0 and
    // the table is left as it was.
    std::size_t pooledCount(const QString& type) const { return pools_.value(type).objects.size(); }

    void startChildWithTag(const QString& tag) override {
        buffer_.openElement(tag);
        tags_.push_back(tag);
    }
    void endChild() override {
        // Checked before the buffer is touched, so an unbalanced call writes nothing.
        if (tags_.empty()) throw std::logic_error("endChild without startChild");
        // The innermost tag is closed first: with "v" and then "object" open, the first call
        // closes "object" and the second "v".
        buffer_.closeElement(tags_.back());
        tags_.pop_back();
    }
    void addAttributeStringValue(const QString& name, const QString& value) override {
        buffer_.addStringAttributeValue(name, value);
    }
    void addAttributeFloatValue(const QString& name, double value) override {
        buffer_.addFloatAttributeValue(name, value);
    }
    void addAttributeDoubleValue(const QString& name, double value) override {
        buffer_.addDoubleAttributeValue(name, value);
    }
    void addAttributeIntValue(const QString& name, std::int64_t value) override {
        buffer_.addIntegerAttributeValue(name, value);
    }
    void addAttributeBoolValue(const QString& name, bool value) override {
        // Booleans are the words yes and no, the same spelling that encodeBoolWithTag() uses for
        // an element.
        buffer_.addStringAttributeValue(name, value ? "yes" : "no");
    }
    void addAttributeFourCharCodeValue(const QString& name, std::uint32_t code) override {
        buffer_.addStringAttributeValue(name, TQXMLFourCharCodeText(code));
    }
    void standAloneTag(const QString& tag) override {
        // Opened and closed within one call, so the tag need not go on the stack and the enclosing
        // element stays its top. The other stand-alone forms work the same way.
        buffer_.openElement(tag);
        buffer_.closeElement(tag);
    }
    void standAloneTagAttributeStringValue(const QString& tag, const QString& attribute,
                                           const QString& value) override {
        buffer_.openElement(tag);
        buffer_.addStringAttributeValue(attribute, value);
        buffer_.closeElement(tag);
    }
    void standAloneTagAttributeFloatValue(const QString& tag, const QString& attribute, double value) override {
        buffer_.openElement(tag);
        buffer_.addFloatAttributeValue(attribute, value);
        buffer_.closeElement(tag);
    }
    void standAloneTagAttributeIntValue(const QString& tag, const QString& attribute, std::int64_t value) override {
        buffer_.openElement(tag);
        buffer_.addIntegerAttributeValue(attribute, value);
        buffer_.closeElement(tag);
    }
    void pushUnishortBufferLength(const char16_t* units, std::size_t length) override {
        buffer_.pushUnishortBufferLength(units, length);
    }
    void pushString(const QString& string) override { buffer_.pushString(string); }
    void encodeHexBytesLengthWithTag(const std::uint8_t* bytes, std::size_t length, const QString& tag) override {
        buffer_.openElement(tag);
        // With a length of 0 the bytes are not looked at and the element stays empty.
        for (std::size_t i = 0; i < length; ++i) buffer_.pushHexByte(bytes[i]);
        buffer_.closeElement(tag);
    }
    void encodeStringWithTag(const QString& string, const QString& tag) override {
        buffer_.openElement(tag);
        buffer_.pushString(string);
        buffer_.closeElement(tag);
    }
    void encodeObjectWithTag(const Object* object, const QString& tag) override {
        // The form follows the object's dynamic type. A null object passes through every cast as
        // null and leaves an empty element, which is how an absent member keeps its place in an
        // array.
        startChildWithTag(tag);
        if (const auto* n = dynamic_cast<const Number*>(object)) {
            // Asked before isInteger(), so a boolean comes out as yes or no whatever isInteger()
            // says of it. Numbers that are neither are narrowed to float first: 0.1 is written as
            // about 0.1000000015.
            if (n->kind() == Number::Kind::Bool)
                addAttributeBoolValue(QStringLiteral("value"), n->boolValue());
            else if (n->isInteger())
                addAttributeIntValue(QStringLiteral("value"), n->intValue());
            else
                addAttributeFloatValue(QStringLiteral("value"), static_cast<float>(n->doubleValue()));
        } else if (const auto* s = dynamic_cast<const String*>(object)) {
            pushString(s->string());
        } else if (const auto* c = dynamic_cast<const TQXMLCoding*>(object)) {
            c->encodeWithTQXMLCoder(*this);
        } else if (object) {
            // Thrown with the element open and its tag on the stack, so the encoder cannot be used
            // further after this.
            throw std::logic_error("not archivable");
        }
        endChild();
    }
    void encodeBoolWithTag(bool value, const QString& tag) override {
        standAloneTagAttributeStringValue(tag, QStringLiteral("value"),
                                          value ? QStringLiteral("yes") : QStringLiteral("no"));
    }
    void encodeFloatWithTag(double value, const QString& tag) override {
        standAloneTagAttributeFloatValue(tag, QStringLiteral("value"), value);
    }
    void encodeIntegerWithTag(std::int64_t value, const QString& tag) override {
        standAloneTagAttributeIntValue(tag, QStringLiteral("value"), value);
    }
    void encodeArrayWithTagElementTags(const Array& array, const QString& tag, const QString& memberTag) override {
        startChildWithTag(tag);
        // One child for each member, null ones included, so the number of children equals the
        // array's size.
        for (const ObjectRef& member : array) encodeObjectWithTag(member.get(), memberTag);
        endChild();
    }
    void encodeDictionaryKeyMappingsEncoderHelpers(const Dictionary& dictionary, const TQXMLTagMappings& keyMappings,
                                                   const TQXMLEncoderHelpers& helpers) override {
        // Writes into the element that is open now, with none of its own; the variants that take a
        // tag add the element around it.
        for (const auto& [key, value] : dictionary) {
            // A key without a mapping serves as its own tag.
            const QString tag = keyMappings.value(key, key);
            // Helpers are found by the dictionary's key, not by the mapped tag. A helper is given
            // the value itself, so the value must not be null on this path; encodeObjectWithTag()
            // accepts null.
            if (const TQXMLEncoderHelper* helper = helpers.value(key))
                helper->encodeObjectWithTagToEncoder(*value, tag, *this);
            else
                encodeObjectWithTag(value.get(), tag);
        }
    }
    void encodeDictionaryKeyMappings(const Dictionary& dictionary, const TQXMLTagMappings& keyMappings) override {
        encodeDictionaryKeyMappingsEncoderHelpers(dictionary, keyMappings, {});
    }
    void encodeDictionaryWithTagKeyMappingsEncoderHelpers(const Dictionary& dictionary, const QString& tag,
                                                          const TQXMLTagMappings& keyMappings,
                                                          const TQXMLEncoderHelpers& helpers) override {
        startChildWithTag(tag);
        encodeDictionaryKeyMappingsEncoderHelpers(dictionary, keyMappings, helpers);
        endChild();
    }
    void encodeDictionaryWithTagKeyMappings(const Dictionary& dictionary, const QString& tag,
                                            const TQXMLTagMappings& keyMappings) override {
        encodeDictionaryWithTagKeyMappingsEncoderHelpers(dictionary, tag, keyMappings, {});
    }
    QString getPooledObjectReferenceForType(const ObjectRef& object, const QString& type) override {
        auto it = pools_.find(type);
        if (it == pools_.end()) throw std::logic_error("unknown pooled type");
        // Compares by isEqual(), not by identity, so equal objects share one reference. With the
        // prefix "s", a first object gives "s-0", a different one "s-1", and a copy of the first
        // "s-0" again. The object must not be null, as it is dereferenced here.
        for (std::size_t i = 0; i < it->objects.size(); ++i)
            if (it->objects[i]->isEqual(*object)) return reference(*it, i);
        // Objects are added at the end and not removed, so a reference handed out earlier keeps
        // its meaning.
        it->objects.push_back(object);
        return reference(*it, it->objects.size() - 1);
    }
    void encodePooledObjectReferenceForType(const ObjectRef& object, const QString& type) override {
        pushString(getPooledObjectReferenceForType(object, type));
    }
    void encodePooledObjectReferenceForTypeWithTag(const ObjectRef& object, const QString& type,
                                                   const QString& tag) override {
        encodeStringWithTag(getPooledObjectReferenceForType(object, type), tag);
    }
    QString getBinaryObjectReferenceForTypeExtension(const Ref<const Data>&, const QString&, const QString&) override {
        // The binary methods all throw, so a value that needs binary data fails its test at once.
        throw std::logic_error("no binary types");
    }
    void encodeBinaryObjectReferenceForTypeExtension(const Ref<const Data>&, const QString&, const QString&) override {
        throw std::logic_error("no binary types");
    }
    void encodeBinaryObjectReferenceForTypeWithTagExtension(const Ref<const Data>&, const QString&, const QString&,
                                                            const QString&) override {
        throw std::logic_error("no binary types");
    }
    void encodeNamedBinaryNameFolder(const Ref<const Data>&, const QString&, const QString&) override {
        throw std::logic_error("no binary types");
    }

private:
    struct Pool {
        QString prefix;
        PooledWriter writer;
        // The position in this list is the number in the reference. The list shares ownership, so
        // pooled objects live at least as long as the pool.
        std::vector<ObjectRef> objects;
    };
    static QString reference(const Pool& pool, std::size_t index) {
        // Numbers start at 0: the prefix "style" and index 2 give "style-2".
        return pool.prefix + QLatin1Char('-') + QString::number(index);
    }

    TQXMLBuffer buffer_;
    // Tags opened through startChildWithTag() and not yet closed, innermost last.
    std::vector<QString> tags_;
    QHash<QString, Pool> pools_;
};

// Pooled objects by reference; an unknown reference aborts the parse, as the archive reader does.
class PoolContext : public TQKavritObjectBuildingParserContext {
public:
    // Filled by the test and keyed by the whole reference text, prefix and number together.
    QHash<QString, ObjectRef> objects;
    // Not owned. read() sets it for the length of one parse; at other times it is null and an
    // unknown reference just yields null.
    TQXMLParserImp* parser = nullptr;

    ObjectRef getPooledObjectForReference(const QString& reference) override {
        // An empty reference means no object and is no error, so the parse goes on.
        if (reference.isEmpty()) return nullptr;
        ObjectRef o = objects.value(reference);
        if (!o && parser) parser->abort();
        return o;
    }
    // Unlike an unknown pooled reference, a binary one yields null without aborting the parse.
    Ref<const Dictionary> getBinaryObjectForReference(const QString&) override { return nullptr; }
    std::uint64_t archiveFormatVersion() const override { return 0; }
    bool wantsUniqueObjects() const override { return false; }
};

using xmltest::RootReader;

// ok tells how the parse ended and object what the builder made; they are set separately, so a
// test that cares about both checks both.
struct Read {
    ObjectRef object;
    bool ok = false;
    Error error;
};

inline Read read(const Ref<TQXMLObjectBuilding>& builder, const QByteArray& xml, PoolContext* context = nullptr) {
    RootReader reader(builder);
    TQXMLParserImp parser(xml);
    // Set before parse(), since the lookups that may have to abort happen during it.
    if (context) context->parser = &parser;
    parser.setContext(context);
    parser.setDelegate(&reader);
    Read r;
    r.ok = parser.parse();
    r.object = reader.result;
    r.error = parser.error();
    // The parser is a local of this function. Left in place, the pointer would dangle and a later
    // lookup through the same context would call abort() on a dead object.
    if (context) context->parser = nullptr;
    return r;
}

template <class T>
Ref<const T> readAs(const Ref<TQXMLObjectBuilding>& builder, const QByteArray& xml, PoolContext* context = nullptr) {
    // Drops the outcome and the error, so a caller that needs to know why nothing came back uses
    // read(). The tests check the pointer before they use it.
    return refCast<const T>(read(builder, xml, context).object);
}

}  // namespace testxml

}  // namespace kavrit
