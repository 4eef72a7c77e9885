/*
 * Checks the typed-stream reader against streams that TypedStreamWriter builds in memory. After a
 * check of the writer's own bytes, the tests write groups, pass the bytes through read(), then
 * inspect the decoded objects or the error code. The writer numbers objects and classes from one
 * counter and strings from another, so the order of the calls decides what a reference points to.
 * Tests that need their own decoders or a log add them to a registry of platform classes. The last
 * test also carries one read budget through an outer archive and the archive nested in it.
 */
#include "platform/archives/TQTypedStreamUnarchiver.h"
#include "platform/archives/tests/TypedStreamWriter.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using typedstreamtest::TypedStreamWriter;

ObjectRef read(const QByteArray& bytes, Error* error = nullptr,
               const TQTypedStreamClassRegistry& registry = TQTypedStreamClassRegistry::platformClasses()) {
    return TQTypedStreamUnarchiver::unarchiveObjectWithData(bytes, registry, error);
}

TEST(TypedStreamWriter, WritesTheHeaderAndCompactNumbersOfThePlatform) {
    TypedStreamWriter w;
    // The 4 is followed by 11, the length of the signature, and then by 1000 as a tagged 16-bit
    // number: 0x03E8, low byte first here.
    const QByteArray header = QByteArray("\x04\x0b", 2) + "streamtyped" + QByteArray("\x81\xe8\x03", 3);
    EXPECT_EQ(w.bytes(), header);
    w.i(5);
    // -110 is the lowest value that fits one byte, and it is written as 0x92. The reference to
    // string 0 is also 0 - 110, which is why this call yields 0x92 twice: once for the type "i",
    // once for the value.
    w.i(-110);
    w.i(300);
    w.i(70000);
    w.f(1.5f);
    // The length is given explicitly because the bytes contain zeros. The literal is split before
    // f, since \x01f would otherwise be read as one hexadecimal escape. 300 is 0x012C and 70000 is
    // 0x00011170, each low byte first after its tag.
    EXPECT_EQ(w.bytes().mid(header.size()), QByteArray("\x84\x01i\x05"
                                                       "\x92\x92"
                                                       "\x92\x81\x2c\x01"
                                                       "\x92\x82\x70\x11\x01\x00"
                                                       "\x84\x01"
                                                       "f\x83\x00\x00\xc0\x3f",
                                                       24));

    TypedStreamWriter big(true);
    EXPECT_EQ(big.bytes(), QByteArray("\x04\x0b", 2) + "typedstream" + QByteArray("\x81\x03\xe8", 3));
}

TEST(TypedStreamUnarchiver, ReadsThePlatformObjectsInBothByteOrders) {
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian);
        TypedStreamWriter w(bigEndian);
        w.beginDictionary(6);
        w.string(QStringLiteral("name"));
        w.string(QStringLiteral("Grüße"));
        w.string(QStringLiteral("nul"));
        w.string(QStringLiteral("a") + QChar(0) + u'b');
        w.string(QStringLiteral("count"));
        w.number(70000);
        w.string(QStringLiteral("ratio"));
        w.numberDouble(0.25);
        w.string(QStringLiteral("bytes"));
        w.data(QByteArray("\x00\x01\xff", 3));
        w.string(QStringLiteral("list"));
        w.beginArray(3);
        w.string(QStringLiteral("a"));
        // Objects and classes share one count: the dictionary is 0, NSDictionary 1, NSObject 2,
        // the string "name" 3, NSString 4, and so "Grüße" is 5. Adding an object or a new class
        // before it shifts this number.
        w.objectReference(5);  // the string "Grüße"
        w.beginObject({{"NSNull", 0}, {"NSObject", 0}});
        w.endObject();
        w.endObject();
        w.endObject();

        Error error;
        const auto dict = refCast<const Dictionary>(read(w.bytes(), &error));
        ASSERT_TRUE(dict) << error.text().toStdString();
        EXPECT_EQ(dict->valueForKey<String>(QStringLiteral("name"))->string(), QStringLiteral("Grüße"));
        // As XML reads it, so that a package written from it reads back the same.
        EXPECT_EQ(dict->valueForKey<String>(QStringLiteral("nul"))->string(), QStringLiteral("a\uFFFDb"));
        EXPECT_EQ(dict->valueForKey<Number>(QStringLiteral("count"))->intValue(), 70000);
        EXPECT_EQ(dict->valueForKey<Number>(QStringLiteral("ratio"))->doubleValue(), 0.25);
        EXPECT_EQ(dict->valueForKey<Data>(QStringLiteral("bytes"))->bytes(), QByteArray("\x00\x01\xff", 3));
        const auto* list = dict->valueForKey<Array>(QStringLiteral("list"));
        ASSERT_TRUE(list);
        ASSERT_EQ(list->count(), 3u);
        EXPECT_EQ(objectCast<const String>(list->objectAtIndex(1).get())->string(), QStringLiteral("Grüße"));
        EXPECT_TRUE(isNull(list->objectAtIndex(2)));
    }
}

TEST(TypedStreamUnarchiver, ReadsAttributedStringRunsAndSharedAttributes) {
    TypedStreamWriter w;
    w.beginObject({{"NSMutableAttributedString", 0}, {"NSAttributedString", 0}, {"NSObject", 0}});
    w.string(QStringLiteral("abcdef"));
    // Each run is a number and a length. Number 1 is new here, so its dictionary follows; the
    // third run repeats number 1 and writes no dictionary, because it shares the first one. The
    // lengths 2, 3 and 1 add up to the six characters.
    w.type("iI");
    w.integer(1);
    w.integer(2);
    w.beginDictionary(1);
    w.string(QStringLiteral("k"));
    w.number(1);
    w.endObject();
    w.type("iI");
    w.integer(2);
    w.integer(3);
    w.beginDictionary(0);
    w.endObject();
    w.type("iI");
    w.integer(1);
    w.integer(1);
    w.endObject();

    Error error;
    const auto text = refCast<const AttributedString>(read(w.bytes(), &error));
    ASSERT_TRUE(text) << error.text().toStdString();
    EXPECT_EQ(text->string(), QStringLiteral("abcdef"));
    Range range;
    EXPECT_TRUE(text->attributeAtIndex(QStringLiteral("k"), 0, &range));
    EXPECT_EQ(range, (Range{0, 2}));
    // Index 3 lies in the second run, 2 to 4, whose dictionary is empty; index 5 is the third run,
    // which gets k back through the shared number.
    EXPECT_FALSE(text->attributeAtIndex(QStringLiteral("k"), 3));
    EXPECT_TRUE(text->attributeAtIndex(QStringLiteral("k"), 5));
}

TEST(TypedStreamUnarchiver, SkipsUnregisteredClassesByTheirTypeCodesAndLogsOnce) {
    TypedStreamWriter w;
    w.beginArray(3);
    for (int n = 0; n < 2; ++n) {
        w.beginObject({{"EvilClass", 7}, {"NSObject", 0}});
        w.i(1);
        // One group with four items: four floats for the rectangle, four raw bytes, a shared
        // string and counted bytes. No decoder is registered for the class, so the reader gets
        // past them by following these codes.
        w.type("{_NSRect={_NSPoint=ff}{_NSSize=ff}}[4c]*+");
        for (int k = 0; k < 4; ++k) w.real(2.5, false);
        w.rawBytes("abcd");
        // Written in full the first time and as a reference the second, so strings met while
        // skipping still have to enter the reader's table.
        w.sharedString("xy");
        w.integer(2);
        w.rawBytes("zz");
        w.string(QStringLiteral("inner"));
        w.endObject();
    }
    // Its class NSString was first written inside the skipped object and appears here as a
    // reference. Reading it back depends on skipping having kept the class and object numbers in
    // step.
    w.string(QStringLiteral("after"));
    w.endObject();

    std::vector<QString> logged;
    TQTypedStreamClassRegistry registry = TQTypedStreamClassRegistry::platformClasses();
    registry.setLog([&](const QString& m) { logged.push_back(m); });
    Error error;
    const auto list = refCast<const Array>(read(w.bytes(), &error, registry));
    ASSERT_TRUE(list) << error.text().toStdString();
    ASSERT_EQ(list->count(), 1u);
    EXPECT_EQ(objectCast<const String>(list->objectAtIndex(0).get())->string(), QStringLiteral("after"));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_TRUE(logged[0].contains(QStringLiteral("EvilClass")));
}

// A decoder that reads a float and records the versions it sees.
struct Probe final : Object {
    float value = 0;
    std::optional<std::int32_t> own, base, absent;
};

TEST(TypedStreamUnarchiver, AnswersVersionsOfTheClassAndItsSuperclasses) {
    TQTypedStreamClassRegistry registry = TQTypedStreamClassRegistry::platformClasses();
    registry.registerClass(QStringLiteral("Derived"), [](TQTypedStreamUnarchiver& coder) -> ObjectRef {
        auto p = makeRef<Probe>();
        p->value = coder.decodeFloat();
        p->own = coder.versionForClassName(QStringLiteral("Derived"));
        p->base = coder.versionForClassName(QStringLiteral("Base"));
        p->absent = coder.versionForClassName(QStringLiteral("Other"));
        return p;
    });
    TypedStreamWriter w;
    // This test registers no decoder for Base; its version comes from the chain in the stream.
    w.beginObject({{"Derived", 3}, {"Base", 1}, {"NSObject", 0}});
    w.f(-0.75f);
    w.endObject();
    Error error;
    const auto probe = refCast<const Probe>(read(w.bytes(), &error, registry));
    ASSERT_TRUE(probe) << error.text().toStdString();
    EXPECT_EQ(probe->value, -0.75f);
    EXPECT_EQ(probe->own, 3);
    EXPECT_EQ(probe->base, 1);
    EXPECT_EQ(probe->absent, std::nullopt);
}

TEST(TypedStreamUnarchiver, ItemsADecoderLeavesAreSkippedAndTooFewFail) {
    TQTypedStreamClassRegistry registry = TQTypedStreamClassRegistry::platformClasses();
    registry.registerClass(QStringLiteral("Two"), [](TQTypedStreamUnarchiver& coder) -> ObjectRef {
        coder.decodeInt();
        return String::with(QString::number(coder.decodeInt()));
    });
    {
        TypedStreamWriter w;
        w.beginObject({{"Two", 0}});
        w.i(1);
        w.i(2);
        w.i(3);  // left by the decoder
        w.endObject();
        EXPECT_EQ(refCast<const String>(read(w.bytes(), nullptr, registry))->string(), QStringLiteral("2"));
    }
    {
        TypedStreamWriter w;
        w.beginObject({{"Two", 0}});
        w.i(1);
        w.endObject();
        Error error;
        EXPECT_FALSE(read(w.bytes(), &error, registry));
        EXPECT_EQ(error.code(), TQTypedStreamUnarchiver::kCorrupt);
    }
    {
        TypedStreamWriter w;
        w.beginObject({{"Two", 0}});
        // 1 is a whole number, so its value takes the same single byte as an integer 1. The type
        // code "f" is what makes the read fail.
        w.f(1);
        w.endObject();
        Error error;
        EXPECT_FALSE(read(w.bytes(), &error, registry));
        EXPECT_EQ(error.code(), TQTypedStreamUnarchiver::kTypeMismatch);
    }
}

TEST(TypedStreamUnarchiver, FailsOnBadStreamsWithAnError) {
    auto header = [] { return TypedStreamWriter().bytes(); };
    struct Case {
        const char* what;
        QByteArray bytes;
        std::int64_t code;
    };
    // An object referring to itself while it is being read.
    TypedStreamWriter self;
    self.beginArray(1);
    self.objectReference(0);
    self.endObject();
    // A count larger than the bytes left.
    TypedStreamWriter count;
    count.beginArray(1000000);
    count.endObject();
    // A reference past the table.
    TypedStreamWriter far;
    far.objectReference(40);
    // A tag where a number belongs.
    TypedStreamWriter tag;
    tag.beginObject({{"NSArray", 0}});
    tag.type("i");
    // 0x8a is -118 as a signed byte, below the -110 where one-byte numbers begin, so it can't be
    // taken as a value.
    tag.rawBytes("\x8a");
    // Objects nested deeper than the limit.
    TypedStreamWriter deep;
    // Begins one array more than the limit and ends none: the depth has to be refused on the way
    // in, before the missing end would show as kTruncated.
    for (int n = 0; n <= TQTypedStreamUnarchiver::kMaxDepth; ++n) deep.beginArray(1);

    const Case cases[] = {
        {"empty", QByteArray(), TQTypedStreamUnarchiver::kTruncated},
        {"not a stream", QByteArray("<?xml version='1.0'?>"), TQTypedStreamUnarchiver::kNotATypedStream},
        {"header only", header(), TQTypedStreamUnarchiver::kTruncated},
        {"self reference", self.bytes(), TQTypedStreamUnarchiver::kCorrupt},
        {"count", count.bytes(), TQTypedStreamUnarchiver::kCorrupt},
        {"far reference", far.bytes(), TQTypedStreamUnarchiver::kCorrupt},
        {"deep", deep.bytes(), TQTypedStreamUnarchiver::kTooDeep},
        {"root of another type", header() + QByteArray("\x84\x01i\x05", 4), TQTypedStreamUnarchiver::kTypeMismatch},
        {"tag as number", tag.bytes(), TQTypedStreamUnarchiver::kCorrupt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Error error;
        EXPECT_FALSE(read(c.bytes, &error));
        EXPECT_EQ(error.domain(), TQTypedStreamErrorDomain);
        EXPECT_EQ(error.code(), c.code);
    }
}

TEST(TypedStreamUnarchiver, EveryTruncationOfAGoodStreamFails) {
    TypedStreamWriter w;
    w.beginDictionary(2);
    w.string(QStringLiteral("text"));
    w.attributedString(QStringLiteral("hello"));
    w.string(QStringLiteral("value"));
    w.beginObject({{"NSValue", 0}, {"NSObject", 0}});
    w.cString("{_NSSize=ff}");
    w.type("{_NSSize=ff}");
    w.real(595, false);
    w.real(842.5, false);
    w.endObject();
    w.endObject();
    const QByteArray whole = w.bytes();
    // Proves that the whole stream is readable, so that each failure below comes from the cut
    // alone. The last cut drops a single byte, the end marker of the dictionary.
    ASSERT_TRUE(read(whole));
    for (qsizetype n = 0; n < whole.size(); ++n) {
        Error error;
        EXPECT_FALSE(read(whole.left(n), &error)) << n;
        EXPECT_NE(error.code(), 0) << n;
    }
}

}  // namespace
}  // namespace kavrit

namespace kavrit {
namespace {

// Arrays nested `depth` deep around an empty one.
QByteArray nestedArrays(int depth) {
    // depth must be at least 1, since the innermost array is begun in any case. For 3 the loop
    // begins two arrays of one element, the line after it an empty one, and three ends follow.
    TypedStreamWriter w;
    for (int n = 1; n < depth; ++n) w.beginArray(1);
    w.beginArray(0);
    for (int n = 0; n < depth; ++n) w.endObject();
    return w.bytes();
}

// A dictionary whose one value is the data.
QByteArray dictionaryHoldingData(const QByteArray& data) {
    TypedStreamWriter w;
    w.beginDictionary(1);
    w.string(QStringLiteral("inner"));
    w.data(data);
    w.endObject();
    return w.bytes();
}

}  // namespace

TEST(TypedStreamUnarchiver, ANestedArchiveSharesTheBudgetOfTheOneHoldingIt) {
    // Alone, the inner archive is as deep as allowed; inside the dictionary's data it is two
    // objects deeper.
    const QByteArray inner = nestedArrays(TQTypedStreamUnarchiver::kMaxDepth);
    const QByteArray outer = dictionaryHoldingData(inner);
    Error error;
    ASSERT_TRUE(read(inner, &error)) << error.text().toStdString();

    // Reads the outer stream and then the data inside it with the same budget, which is how the
    // depth of the data and the bytes already used reach the second read.
    auto nested = [&](TQTypedStreamReadBudget& budget) {
        const auto dictionary = refCast<const Dictionary>(TQTypedStreamUnarchiver::unarchiveObjectWithData(
            outer, TQTypedStreamClassRegistry::platformClasses(), budget, &error));
        EXPECT_TRUE(dictionary) << error.text().toStdString();
        const auto* data = dictionary ? dictionary->valueForKey<Data>(QStringLiteral("inner")) : nullptr;
        EXPECT_TRUE(data);
        if (data) {
            // The dictionary is one level and the data object the second, so the inner archive
            // starts at 2 and needs kMaxDepth + 2.
            EXPECT_EQ(budget.depthOfData(*data), 2);
        }
        return data ? TQTypedStreamUnarchiver::unarchiveNestedObjectWithData(
                          *data, TQTypedStreamClassRegistry::platformClasses(), budget, &error)
                    : ObjectRef();
    };
    {
        TQTypedStreamReadBudget budget;
        EXPECT_FALSE(nested(budget));
        EXPECT_EQ(error.code(), TQTypedStreamUnarchiver::kTooDeep);
    }
    {
        // Two objects less fit.
        TQTypedStreamReadBudget budget(kMaxReadFileSize, TQTypedStreamUnarchiver::kMaxDepth + 2);
        EXPECT_TRUE(nested(budget)) << error.text().toStdString();
    }
    {
        // The bytes of both streams count together.
        TQTypedStreamReadBudget budget(outer.size() + inner.size() - 1, TQTypedStreamUnarchiver::kMaxDepth + 2);
        EXPECT_FALSE(nested(budget));
        EXPECT_EQ(error.code(), TQTypedStreamUnarchiver::kTooLarge);
        // The outer read took its full size, which leaves the inner one a byte short. The refused
        // read takes nothing from the budget.
        EXPECT_EQ(budget.bytesLeft(), inner.size() - 1);
    }
    // Data the budget has not seen starts at the top.
    TQTypedStreamReadBudget budget;
    const auto loose = Data::with(inner);
    EXPECT_TRUE(TQTypedStreamUnarchiver::unarchiveNestedObjectWithData(
        *loose, TQTypedStreamClassRegistry::platformClasses(), budget, &error));
}

}  // namespace kavrit
