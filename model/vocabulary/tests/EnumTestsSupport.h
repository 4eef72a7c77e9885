/*
 * Takes an enumeration to XML bytes and back without a whole document around it. BufferEncoder
 * collects the output of encodeWithTQXMLCoder, and readWithBuilder runs a parser over such bytes,
 * with a RootReader passing the events to the builder. The two halves share no state and meet only
 * in the byte array, so a test can also feed the reader XML it wrote by hand.
 */
#pragma once
// Shared pieces of the enumeration tests: an encoder that writes elements and attributes into a
// real TQXMLBuffer (anything else an enumeration has no business calling fails the test), a
// reader that hands the document element to one builder, and private user defaults.

#include "model/vocabulary/tests/PrivateDefaults.h"

#include "base/xml/TQXMLBuffer.h"
#include "base/xml/TQXMLEncoder.h"
#include "base/xml/TQXMLParserImp.h"
#include "base/xml/tests/XMLRootReader.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavrit {

namespace enumtests {

// Calls must be balanced: each endChild() closes the innermost element still open, so it needs an
// earlier startChildWithTag() of its own.
class BufferEncoder final : public TQXMLEncoder {
public:
    TQXMLBuffer buffer;

    void startChildWithTag(const QString& tag) override {
        // endChild() is given no tag, so the name is remembered here for the closing call.
        tags_.push_back(tag);
        buffer.openElement(tag);
    }
    void endChild() override {
        // The element is closed before the pop because back() refers to the stored tag. Popping
        // first would close the parent's name, or read from an empty vector at the outermost
        // element.
        buffer.closeElement(tags_.back());
        tags_.pop_back();
    }
    // The one way to write a value that does not fail the test: an enumeration stores its word as
    // a string attribute.
    void addAttributeStringValue(const QString& name, const QString& value) override {
        buffer.addStringAttributeValue(name, value);
    }
    QByteArray bytes() const {
        // This QByteArray constructor copies the data, so the result stays valid after the encoder
        // and its buffer are gone. encoded() in the enumeration tests relies on that, as its
        // encoder is a local variable.
        return QByteArray(buffer.bytes().data(), static_cast<qsizetype>(buffer.bytes().size()));
    }

    // Not for enumerations.
    void addAttributeFloatValue(const QString&, double) override { unexpected(); }
    void addAttributeDoubleValue(const QString&, double) override { unexpected(); }
    void addAttributeIntValue(const QString&, std::int64_t) override { unexpected(); }
    void addAttributeBoolValue(const QString&, bool) override { unexpected(); }
    void addAttributeFourCharCodeValue(const QString&, std::uint32_t) override { unexpected(); }
    void standAloneTag(const QString&) override { unexpected(); }
    void standAloneTagAttributeStringValue(const QString&, const QString&, const QString&) override { unexpected(); }
    void standAloneTagAttributeFloatValue(const QString&, const QString&, double) override { unexpected(); }
    void standAloneTagAttributeIntValue(const QString&, const QString&, std::int64_t) override { unexpected(); }
    void pushUnishortBufferLength(const char16_t*, std::size_t) override { unexpected(); }
    void pushString(const QString&) override { unexpected(); }
    void encodeHexBytesLengthWithTag(const std::uint8_t*, std::size_t, const QString&) override { unexpected(); }
    void encodeStringWithTag(const QString&, const QString&) override { unexpected(); }
    void encodeObjectWithTag(const Object*, const QString&) override { unexpected(); }
    void encodeBoolWithTag(bool, const QString&) override { unexpected(); }
    void encodeFloatWithTag(double, const QString&) override { unexpected(); }
    void encodeIntegerWithTag(std::int64_t, const QString&) override { unexpected(); }
    void encodeArrayWithTagElementTags(const Array&, const QString&, const QString&) override { unexpected(); }
    void encodeDictionaryKeyMappingsEncoderHelpers(const Dictionary&, const TQXMLTagMappings&,
                                                   const TQXMLEncoderHelpers&) override {
        unexpected();
    }
    void encodeDictionaryKeyMappings(const Dictionary&, const TQXMLTagMappings&) override { unexpected(); }
    void encodeDictionaryWithTagKeyMappingsEncoderHelpers(const Dictionary&, const QString&, const TQXMLTagMappings&,
                                                          const TQXMLEncoderHelpers&) override {
        unexpected();
    }
    void encodeDictionaryWithTagKeyMappings(const Dictionary&, const QString&, const TQXMLTagMappings&) override {
        unexpected();
    }
    QString getPooledObjectReferenceForType(const ObjectRef&, const QString&) override {
        unexpected();
        // The failure already recorded does not end the call, so an empty string is returned just
        // to satisfy the signature.
        return {};
    }
    void encodePooledObjectReferenceForType(const ObjectRef&, const QString&) override { unexpected(); }
    void encodePooledObjectReferenceForTypeWithTag(const ObjectRef&, const QString&, const QString&) override {
        unexpected();
    }
    QString getBinaryObjectReferenceForTypeExtension(const Ref<const Data>&, const QString&, const QString&) override {
        unexpected();
        return {};
    }
    void encodeBinaryObjectReferenceForTypeExtension(const Ref<const Data>&, const QString&, const QString&) override {
        unexpected();
    }
    void encodeBinaryObjectReferenceForTypeWithTagExtension(const Ref<const Data>&, const QString&, const QString&,
                                                            const QString&) override {
        unexpected();
    }
    void encodeNamedBinaryNameFolder(const Ref<const Data>&, const QString&, const QString&) override { unexpected(); }

private:
    // ADD_FAILURE records a failure and carries on, which lets the overrides that return a value
    // use it too. The report points at this line, not at the operation that was called.
    static void unexpected() { ADD_FAILURE() << "an enumeration used an encoder operation it should not"; }
    // Names of the open elements, outermost first.
    std::vector<QString> tags_;
};

using xmltest::RootReader;

// The object one builder makes of the document; null (and a failure) when the parse fails.
inline ObjectRef readWithBuilder(const QByteArray& xml, Ref<TQXMLObjectBuilding> builder) {
    // The reader takes over this function's own reference. A caller who wants to use a builder
    // again keeps a Ref and passes a copy.
    RootReader reader(std::move(builder));
    TQXMLParserImp parser(xml);
    // The parser is given only the reader's address, so the reader has to live until parse() has
    // returned.
    parser.setDelegate(&reader);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
    // stand in a function that returns an object. After a failed parse the function therefore
    // still goes on to the return.
    EXPECT_TRUE(parser.parse()) << parser.error().description().toStdString();
    return reader.result;
}

}  // namespace enumtests

}  // namespace kavrit
