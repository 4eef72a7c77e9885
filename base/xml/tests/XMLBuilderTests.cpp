/*
 * Checks the builders that turn XML elements into objects, the decoder that an archivable class
 * reads its children through, and the number readers beneath them. A root reader passes the
 * document element to the builder under test, the parser drives it, and the result is returned
 * together with the parse's success and error. Builders are combined: collections and objects hold
 * other builders for their children, and skip children they have no builder for. Reference
 * builders ask a context for their object, here a test double that logs requests. The encoding
 * side is checked with an encoder that records calls instead of writing.
 */
#include "base/TQFoundationAdditions.h"
#include "base/TQStringValues.h"
#include "base/xml/TQXMLBuffer.h"
#include "base/xml/TQXMLCGSizeBuilderAndEncoder.h"
#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLDummyTagBuilder.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLNSDataBuilder.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"
#include "base/xml/TQXMLParserImp.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"
#include "base/xml/tests/XMLRootReader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kavrit {

namespace {

using xmltest::RootReader;

// Pooled objects and binaries by reference, as the archive reader serves them.
class TestContext : public TQKavritObjectBuildingParserContext {
public:
    ObjectRef getPooledObjectForReference(const QString& reference) override {
        // Logged before the answer is chosen, so that references which resolve to nothing show up
        // as well.
        requests.push_back(reference.toStdString());
        return reference == QStringLiteral("CS-0") ? pooled : ObjectRef();
    }
    Ref<const Dictionary> getBinaryObjectForReference(const QString& reference) override {
        if (reference != QStringLiteral("IMG-0")) return nullptr;
        auto d = Dictionary::make();
        // A binary is served as a dictionary of its bytes and its file extension, under the two
        // keys that the code using it looks up.
        d->setObjectForKey(Data::with("png bytes"), TQXMLBinaryObjectDictObjectKey);
        d->setObjectForKey(box("png"), TQXMLBinaryObjectDictExtensionKey);
        return d;
    }
    // Differs from the 0 that a decoder reports without a context, so a version that was not
    // passed on is noticed.
    std::uint64_t archiveFormatVersion() const override { return 20; }
    bool wantsUniqueObjects() const override { return true; }

    // One object kept for the life of the context, so that tests can compare the built result with
    // it.
    ObjectRef pooled = box("the pooled style");
    std::vector<std::string> requests;
};

// Success and object are kept apart, because a parse can succeed and still yield no object, as a
// refused element shows. The error is a copy, since the parser is gone by the time it is looked
// at.
struct Built {
    ObjectRef object;
    bool ok;
    Error error;
};

// Without a context argument the parser gets a null one, which reference builders and the decoder
// have to cope with.
Built build(const Ref<TQXMLObjectBuilding>& builder, const QByteArray& xml,
            TQKavritObjectBuildingParserContext* context = nullptr) {
    // The reader is the parser's delegate and is declared first, so it outlives the parser.
    RootReader reader(builder);
    TQXMLParserImp parser(xml);
    parser.setContext(context);
    parser.setDelegate(&reader);
    const bool ok = parser.parse();
    return {reader.result, ok, parser.error()};
}

// Gives null when the object is missing or of another kind, which the tests use as a type check.
// The pointer is borrowed from the Built, so a result used over several statements needs a named
// Built that stays alive.
template <class T>
const T* as(const Built& b) {
    return objectCast<const T>(b.object.get());
}

QString stringOf(const Built& b) {
    const auto* s = as<String>(b);
    // A visible substitute text makes a wrong kind fail the comparison and not crash the test.
    return s ? s->string() : QStringLiteral("<not a string>");
}

}  // namespace

TEST(XMLBuilders, StringCollectsAllTextInside) {
    const auto builder = TQXMLNSStringBuilder::builder();
    EXPECT_EQ(builder, TQXMLNSStringBuilder::builder());
    // The text of the inner element is included and the entity resolved, while the line break
    // between "c" and "d" is dropped.
    EXPECT_EQ(stringOf(build(builder, "<s>a<b>b&amp;</b>c\nd</s>")), QStringLiteral("ab&cd"));
    EXPECT_EQ(stringOf(build(builder, "<s/>")), QString());
    // An empty element gives an empty string object, not a missing one.
    EXPECT_TRUE(as<String>(build(builder, "<s></s>")));
}

TEST(XMLBuilders, NumbersFromTheValueAttribute) {
    // The value decides the kind: "1.5" and "1e+17" have a full stop or an exponent and pass
    // through a float, so the long form of 0.1 comes back as 0.1f widened to double. "x" has no
    // digits and gives the integer 0. The twenty-digit negative number is held at the lowest
    // 64-bit value, while 99999999999 is past 32 bits but read exactly.
    struct Case {
        QByteArray xml;
        Number::Kind kind;
        double value;
    } cases[] = {
        {"<n value='7'/>", Number::Kind::Int, 7},
        {"<n value='x'/>", Number::Kind::Int, 0},
        {"<n value='YES'/>", Number::Kind::Bool, 1},
        {"<n value='No'/>", Number::Kind::Bool, 0},
        {"<n value=' no\t'/>", Number::Kind::Bool, 0},
        {"<n value=' Yes '/>", Number::Kind::Bool, 1},
        {"<n value='1.5'/>", Number::Kind::Double, 1.5},
        {"<n value='0.10000000000000001'/>", Number::Kind::Double, static_cast<double>(0.1f)},
        {"<n value='12'/>", Number::Kind::Int, 12},
        {"<n value='-3'/>", Number::Kind::Int, -3},
        {"<n value='99999999999'/>", Number::Kind::Int, 99999999999},
        {"<n value='-99999999999999999999'/>", Number::Kind::Int, -9223372036854775807.0 - 1},
        {"<n value='1e+17'/>", Number::Kind::Double, static_cast<double>(1e17f)},
        {"<n value=''/>", Number::Kind::Int, 0},
        {"<n other='5'/>", Number::Kind::Int, 0},
        {"<n/>", Number::Kind::Int, 0},
    };
    for (const auto& c : cases) {
        // Named so that the number stays alive while n points to it.
        const Built b = build(TQXMLNSNumberBuilder::builder(), c.xml);
        const auto* n = as<Number>(b);
        ASSERT_TRUE(n) << c.xml.toStdString();
        EXPECT_EQ(n->kind(), c.kind) << c.xml.toStdString();
        EXPECT_EQ(n->doubleValue(), c.value) << c.xml.toStdString();
    }
    // Single digits are shared numbers.
    EXPECT_EQ(build(TQXMLNSNumberBuilder::builder(), "<n value='7'/>").object,
              build(TQXMLNSNumberBuilder::builder(), "<n value='7'/>").object);
}

TEST(XMLBuilders, ArraysAndSetsTakeTheirMembersInOrder) {
    const auto array = TQXMLNSArrayBuilder::builderWithElementBuilder(TQXMLNSStringBuilder::builder());
    // The tag "element" marks a member when no other is given. The "other" child is skipped with
    // everything inside it, so "inner" does not become a member although its tag fits.
    const Built b = build(array, "<a><element>x</element><other>skipped<element>inner</element></other>"
                                 "<element>y</element><element>x</element></a>");
    ASSERT_TRUE(b.ok);
    const auto* items = as<Array>(b);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->count(), 3u);
    EXPECT_EQ(items->objectAtIndex(0)->description(), QStringLiteral("x"));
    EXPECT_EQ(items->objectAtIndex(1)->description(), QStringLiteral("y"));
    EXPECT_EQ(items->objectAtIndex(2)->description(), QStringLiteral("x"));
    ASSERT_TRUE(as<Array>(build(array, "<a/>")));
    EXPECT_TRUE(as<Array>(build(array, "<a/>"))->isEmpty());

    // With "m" as the member tag, "element" is just another unknown child. The second "x" equals
    // the first and is not added, which leaves two members.
    const auto set =
        TQXMLNSSetBuilder::builderWithElementBuilderElementTag(TQXMLNSStringBuilder::builder(), QStringLiteral("m"));
    const Built membersBuilt = build(set, "<s><m>x</m><m>y</m><m>x</m><element>z</element></s>");
    const auto* members = as<Set>(membersBuilt);
    ASSERT_TRUE(members);
    EXPECT_EQ(members->count(), 2u);
    EXPECT_TRUE(members->containsObject(*box("y")));

    // Nested collections reuse their element builders member after member.
    const auto nested = TQXMLNSArrayBuilder::builderWithElementBuilder(array);
    // The first member is an array of one string. The second is empty and still gives an array of
    // no members, so positions are kept.
    const Built outerBuilt = build(nested, "<a><element><element>1</element></element><element/></a>");
    const auto* outer = as<Array>(outerBuilt);
    ASSERT_TRUE(outer);
    ASSERT_EQ(outer->count(), 2u);
    EXPECT_EQ(objectCast<const Array>(outer->objectAtIndex(0).get())->count(), 1u);
    EXPECT_EQ(objectCast<const Array>(outer->objectAtIndex(1).get())->count(), 0u);
}

TEST(XMLBuilders, DictionariesMapTagsAndSkipUnknownChildren) {
    // Children "a" are stored under "alpha", while "n" has no mapping and keeps its tag as key.
    const auto dictionary = TQXMLDictionaryBuilder::builderWithElementBuildersTagMappings(
        {{QStringLiteral("a"), TQXMLNSStringBuilder::builder()},
         {QStringLiteral("n"), TQXMLNSNumberBuilder::builder()}},
        {{QStringLiteral("a"), QStringLiteral("alpha")}});
    // The "a" inside "unknown" is skipped with its parent. Of the two direct ones the later
    // replaces the earlier, so "alpha" ends as "last".
    const Built b = build(dictionary, "<d><n value='1'/><a>first</a><unknown><a>no</a></unknown><a>last</a></d>");
    ASSERT_TRUE(b.ok);
    const auto* d = as<Dictionary>(b);
    ASSERT_TRUE(d);
    // Keys follow the document, where "n" comes first, and not the order in which the builders
    // were given. The repeated tag appears once.
    EXPECT_EQ(d->allKeys(), (std::vector<QString>{QStringLiteral("n"), QStringLiteral("alpha")}));
    EXPECT_EQ(d->stringForKey(QStringLiteral("alpha")), QStringLiteral("last"));
    EXPECT_EQ(d->intForKey(QStringLiteral("n")), 1);

    // With a single builder no tag is unknown: it reads each child, and the child's tag becomes
    // the key.
    const auto single = TQXMLDictionaryBuilder::builderWithSingleBuilder(TQXMLNSStringBuilder::builder());
    const Built sBuilt = build(single, "<d><x>1</x><y>2</y></d>");
    const auto* s = as<Dictionary>(sBuilt);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->stringForKey(QStringLiteral("y")), QStringLiteral("2"));
}

TEST(XMLBuilders, DataFromHexadecimalText) {
    const auto data = makeRef<TQXMLNSDataBuilder>();
    // Digits are taken in pairs, in capitals or small letters, and the line break between pairs is
    // skipped, which gives three bytes.
    const Built b = build(data, "<d>0A0b\nFF</d>");
    ASSERT_TRUE(b.ok);
    ASSERT_TRUE(as<Data>(b));
    EXPECT_EQ(as<Data>(b)->bytes(), QByteArray("\x0A\x0B\xFF"));
    // An element without digits yields no object at all, unlike the string builder's empty string.
    // The collections below depend on this.
    EXPECT_FALSE(build(data, "<d/>").object);

    // Both hold three digits, so one is left without a partner; the line break in the second does
    // not make up for it.
    struct Case {
        QByteArray xml;
    } failing[] = {{"<d>0A0</d>"}, {"<d>0A\n0</d>"}};
    for (const auto& c : failing) {
        const Built f = build(data, c.xml);
        // A digit left over aborts the parse itself, so the failure is not mistaken for an empty
        // element.
        EXPECT_FALSE(f.ok) << c.xml.toStdString();
        EXPECT_EQ(f.error.code(), TQXMLDelegateAbortedError);
    }
    // A value or member that cannot be built stops the whole parse.
    const auto dictionary = TQXMLDictionaryBuilder::builderWithElementBuilders({{QStringLiteral("bytes"), data}});
    // The empty element is no error by itself, but the dictionary cannot store a missing value and
    // stops. The generic object builder differs here: it leaves such a child out and goes on.
    EXPECT_EQ(build(dictionary, "<d><bytes/></d>").error.code(), TQXMLDelegateAbortedError);
    const auto array = TQXMLNSArrayBuilder::builderWithElementBuilder(data);
    // The first member is good and the second empty; the array stops instead of silently becoming
    // shorter.
    EXPECT_EQ(build(array, "<a><element>00</element><element></element></a>").error.code(), TQXMLDelegateAbortedError);
}

TEST(XMLBuilders, AttributesPresenceNullAndSize) {
    const Built attributesBuilt = build(TQXMLTagAttributesRetainer::builder(), "<t a='1' b='x'/>");
    const auto* attributes = as<Dictionary>(attributesBuilt);
    ASSERT_TRUE(attributes);
    EXPECT_EQ(attributes->stringForKey(QStringLiteral("b")), QStringLiteral("x"));
    // Without attributes the result is an empty dictionary, not a null one, so callers need not
    // check for it.
    ASSERT_TRUE(as<Dictionary>(build(TQXMLTagAttributesRetainer::builder(), "<t/>")));

    // The presence of the tag is the whole value: it reads as true whatever stands inside.
    EXPECT_EQ(build(TQXMLDummyTagBuilder::builder(), "<flag><x/></flag>").object, ObjectRef(Number::withBool(true)));
    EXPECT_TRUE(isNull(build(TQXMLNullBuilder::builder(), "<n/>").object));

    // Width and height come from attributes, and 20.5 shows that fractions are kept.
    const Built sizeBuilt = build(TQXMLCGSizeBuilderAndEncoder::builder(), "<s width='10' height='20.5'/>");
    const auto* size = as<TQGeometryValue>(sizeBuilt);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->sizeValue(), MakeSize(10, 20.5));
}

TEST(XMLBuilders, ReferencesResolveThroughTheContext) {
    TestContext context;
    EXPECT_EQ(build(TQXMLPooledObjectReferenceBuilder::builder(), "<r>CS-0</r>", &context).object, context.pooled);
    // A reference the context does not know gives no object, and this call still counts as a
    // request.
    EXPECT_FALSE(build(TQXMLPooledObjectReferenceBuilder::builder(), "<r>CS-9</r>", &context).object);
    // Here no context is passed, so the builder has nobody to ask and yields nothing.
    EXPECT_FALSE(build(TQXMLPooledObjectReferenceBuilder::builder(), "<r>CS-0</r>").object);
    // Two entries for three builds: the one without a context never reached it.
    EXPECT_EQ(context.requests, (std::vector<std::string>{"CS-0", "CS-9"}));

    const Built binaryBuilt = build(TQXMLBinaryObjectReferenceBuilder::builder(), "<b>IMG-0</b>", &context);
    const auto* binary = as<Dictionary>(binaryBuilt);
    ASSERT_TRUE(binary);
    EXPECT_EQ(binary->stringForKey(TQXMLBinaryObjectDictExtensionKey), QStringLiteral("png"));
    EXPECT_FALSE(build(TQXMLBinaryObjectReferenceBuilder::builder(), "<b>IMG-1</b>", &context).object);
}

namespace {

// A small archivable class read through the generic object builder.
class Thing final : public Object {
public:
    // Called with the decoder once the element's children are built. It asks for values of several
    // kinds and stores the answers in plain fields, so that the tests can look at each one
    // afterwards.
    static Ref<const Thing> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes) {
        // Returning null is how a class declines an element. The attributes may themselves be null
        // and are checked before use.
        if (attributes && attributes->stringForKey(QStringLiteral("refuse")) == QStringLiteral("yes")) return nullptr;
        auto t = makeRef<Thing>();
        t->kind = attributes ? attributes->stringForKey(QStringLiteral("kind")) : QString();
        t->name = coder.decodeObjectForKey(QStringLiteral("name"));
        // The key "missing" has no value and is asked for in four ways: presence, object, object
        // with a default, and integer.
        t->hasMissing = coder.containsValueForKey(QStringLiteral("missing"));
        t->missing = coder.decodeObjectForKey(QStringLiteral("missing"));
        t->fallback = coder.decodeObjectForKeyDefaultObject(QStringLiteral("missing"), box("fallback"));
        t->count = coder.decodeIntegerForKey(QStringLiteral("count"));
        t->missingCount = coder.decodeIntegerForKey(QStringLiteral("missing"));
        t->flag = coder.decodeBoolForKey(QStringLiteral("flag"));
        t->ratio = coder.decodeFloatForKey(QStringLiteral("ratio"));
        t->hasBytes = coder.containsValueForKey(QStringLiteral("bytes"));
        // An optional, so that an element without text can be told from one whose text is empty.
        t->contents = coder.contentsString();
        t->style = coder.decodePooledObjectForReference(QStringLiteral("CS-0"));
        t->version = coder.archiveFormatVersion();
        t->unique = coder.wantsUniqueObjects();
        return t;
    }
    QString kind;
    ObjectRef name, missing, fallback, style;
    // The flags for absent values start as true and the counts as -1, the opposite of what is
    // expected, so a field that was never assigned fails its check.
    bool hasMissing = true, flag = false, hasBytes = true, unique = false;
    std::int32_t count = -1, missingCount = -1;
    float ratio = 0;
    std::optional<QString> contents;
    std::uint64_t version = 0;
};

// "unknown" and "missing" have no builder here on purpose. The bytes builder is listed so that a
// child whose builder gives nothing can be tried.
Ref<TQXMLObjectBuilder> thingBuilder() {
    return TQXMLObjectBuilder::forClass<Thing>({{QStringLiteral("name"), TQXMLNSStringBuilder::builder()},
                                                {QStringLiteral("count"), TQXMLNSNumberBuilder::builder()},
                                                {QStringLiteral("flag"), TQXMLNSNumberBuilder::builder()},
                                                {QStringLiteral("ratio"), TQXMLNSNumberBuilder::builder()},
                                                {QStringLiteral("bytes"), makeRef<TQXMLNSDataBuilder>()}});
}

}  // namespace

TEST(XMLBuilders, ObjectBuilderDecodesChildrenByTag) {
    TestContext context;
    const Built b = build(thingBuilder(),
                          "<thing kind='k'>text <name>n</name><count value='3'/><flag value='yes'/>"
                          "<ratio value='0.25'/><bytes/><unknown><name>not me</name></unknown>more</thing>",
                          &context);
    ASSERT_TRUE(b.ok) << b.error.description().toStdString();
    const auto* t = as<Thing>(b);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->kind, QStringLiteral("k"));
    EXPECT_EQ(t->name->description(), QStringLiteral("n"));
    // An absent key reads as no object or, for integers, as 0, and only the call with a default
    // supplies a replacement.
    EXPECT_FALSE(t->hasMissing);
    EXPECT_FALSE(t->missing);
    EXPECT_EQ(t->fallback->description(), QStringLiteral("fallback"));
    EXPECT_EQ(t->count, 3);
    EXPECT_EQ(t->missingCount, 0);
    EXPECT_TRUE(t->flag);
    EXPECT_EQ(t->ratio, 0.25f);
    EXPECT_FALSE(t->hasBytes);  // its builder gave nothing: left out, the parse goes on
    // The text consists of "text ", "not me" and "more": text under the skipped child is
    // collected, while that of "name" goes to its own builder and does not appear here.
    EXPECT_EQ(t->contents, QStringLiteral("text not memore"));
    // Resolved through the context by the decoder, not read from the document.
    EXPECT_EQ(t->style, context.pooled);
    EXPECT_EQ(t->version, 20u);
    EXPECT_TRUE(t->unique);

    // Without text the contents are absent, and without a context the version is 0.
    const Built bare = build(thingBuilder(), "<thing/>");
    ASSERT_TRUE(as<Thing>(bare));
    EXPECT_FALSE(as<Thing>(bare)->contents.has_value());
    EXPECT_EQ(as<Thing>(bare)->version, 0u);

    const Built refused = build(thingBuilder(), "<thing refuse='yes'/>");
    // The refusal is not a parse error; a caller has to look at the object and not just at
    // success.
    EXPECT_TRUE(refused.ok);
    EXPECT_FALSE(refused.object);
}

TEST(XMLBuilders, ObjectBuilderHasNoAttributedContents) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Set before the builder runs, so that the user's data directory is the temporary one for this
    // process.
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    // Starts as true, so the test also fails if the function below is never called.
    bool answered = true;
    // Constructed from a function directly instead of through forClass. It captures the flag by
    // reference, which works because the builder runs within this test.
    const auto builder = makeRef<TQXMLObjectBuilder>([&](TQXMLDecoder& coder, const Ref<const Dictionary>&) {
        answered = static_cast<bool>(coder.contentsAttributedString());
        // No object is needed here; what is checked is the flag.
        return ObjectRef();
    });
    build(builder, "<o>text</o>");
    EXPECT_FALSE(answered);
}

namespace {

// Builders that read their "nested" children themselves, so that one builder reads an element
// inside an element of its own.
class SelfNestingDictionaryBuilder final : public TQXMLDictionaryBuilder {
public:
    SelfNestingDictionaryBuilder()
        : TQXMLDictionaryBuilder({{QStringLiteral("a"), TQXMLNSNumberBuilder::builder()},
                                  {QStringLiteral("b"), TQXMLNSNumberBuilder::builder()}},
                                 {}, nullptr) {}

protected:
    const TQXMLObjectBuilding* builderForChild(const QString& tag) const override {
        // Returning itself means that one builder has several elements open at the same time. What
        // belongs to one element therefore cannot be kept in the builder, or an inner element
        // would overwrite the outer one's.
        if (tag == QStringLiteral("nested")) return this;
        return TQXMLDictionaryBuilder::builderForChild(tag);
    }
};

class SelfNestingArrayBuilder final : public TQXMLNSArrayBuilder {
public:
    // Members tagged "element" are strings, while "nested" members are arrays read by this same
    // builder. Both kinds stand in one list in document order.
    SelfNestingArrayBuilder() : TQXMLNSArrayBuilder(TQXMLNSStringBuilder::builder(), QStringLiteral("element")) {}

protected:
    const TQXMLObjectBuilding* builderForChild(const QString& tag) const override {
        // Must be asked before the base class, which does not know this tag and would have it
        // skipped.
        if (tag == QStringLiteral("nested")) return this;
        return TQXMLNSArrayBuilder::builderForChild(tag);
    }
};

// Makes a dictionary of the element's "id" attribute, its "name" and "nested" children and its text.
class SelfNestingObjectBuilder final : public TQXMLObjectBuilder {
public:
    SelfNestingObjectBuilder()
        : TQXMLObjectBuilder(
              [](TQXMLDecoder& coder, const Ref<const Dictionary>& attributes) -> ObjectRef {
                  auto d = Dictionary::make();
                  if (attributes)
                      d->setObjectForKey(box(attributes->stringForKey(QStringLiteral("id"))), QStringLiteral("id"));
                  // A key without a value is left out of the dictionary instead of being stored as
                  // null, so the expected dictionaries list just what the document has.
                  for (const QString& key : {QStringLiteral("name"), QStringLiteral("nested")})
                      if (ObjectRef value = coder.decodeObjectForKey(key)) d->setObjectForKey(value, key);
                  // Added only when the element has text, in the same way.
                  if (const auto text = coder.contentsString()) d->setObjectForKey(box(*text), QStringLiteral("text"));
                  return d;
              },
              {{QStringLiteral("name"), TQXMLNSStringBuilder::builder()}}) {}

protected:
    const TQXMLObjectBuilding* builderForChild(const QString& tag) const override {
        if (tag == QStringLiteral("nested")) return this;
        return TQXMLObjectBuilder::builderForChild(tag);
    }
};

// Gives the nested entry lists below a type that they can be passed on as.
Ref<const Dictionary> dictionaryOf(std::initializer_list<Dictionary::Entry> entries) {
    return makeRef<Dictionary>(entries);
}

}  // namespace

TEST(XMLBuilders, ElementsNestedInTheirOwnKindKeepEachLevel) {
    // Each document has something after the nested element: b='3', "w" and "after". If the inner
    // level disturbed the outer one, these would be lost or end up in the wrong place. In the
    // first, a='9' lies under a skipped child and must not replace the 2. In the last, the outer
    // text joins to "beforeafter", while "inside" stays with the inner object.
    struct Case {
        const char* what;
        // Held by the case for the whole test, since the builder hands out bare pointers to itself
        // during the parse.
        Ref<TQXMLObjectBuilding> builder;
        QByteArray xml;
        ObjectRef expected;
    } cases[] = {
        {"dictionary in dictionary", makeRef<SelfNestingDictionaryBuilder>(),
         "<d><a value='1'/><nested><skipped><a value='9'/></skipped><a value='2'/>"
         "<nested><b value='4'/></nested></nested><b value='3'/></d>",
         dictionaryOf(
             {{QStringLiteral("a"), Number::withInt(1)},
              {QStringLiteral("nested"),
               dictionaryOf({{QStringLiteral("a"), Number::withInt(2)},
                             {QStringLiteral("nested"), dictionaryOf({{QStringLiteral("b"), Number::withInt(4)}})}})},
              {QStringLiteral("b"), Number::withInt(3)}})},
        {"array in array", makeRef<SelfNestingArrayBuilder>(),
         "<a><element>x</element><nested><element>y</element><nested/><element>z</element></nested>"
         "<element>w</element></a>",
         makeRef<Array>(Array{box("x"), makeRef<Array>(Array{box("y"), Array::make(), box("z")}), box("w")})},
        {"object in object", makeRef<SelfNestingObjectBuilder>(),
         "<o id='outer'>before<name>N</name><nested id='inner'><name>M</name>inside</nested>after</o>",
         dictionaryOf({{QStringLiteral("id"), box("outer")},
                       {QStringLiteral("name"), box("N")},
                       {QStringLiteral("nested"), dictionaryOf({{QStringLiteral("id"), box("inner")},
                                                                {QStringLiteral("name"), box("M")},
                                                                {QStringLiteral("text"), box("inside")}})},
                       {QStringLiteral("text"), box("beforeafter")}})},
    };
    for (const auto& c : cases) {
        const Built b = build(c.builder, c.xml);
        ASSERT_TRUE(b.ok) << c.what;
        ASSERT_TRUE(b.object) << c.what;
        // isEqual compares by content through the nesting, and the message prints both sides to
        // show at which level they part.
        EXPECT_TRUE(b.object->isEqual(*c.expected)) << c.what << ": " << b.object->description().toStdString()
                                                    << " is not " << c.expected->description().toStdString();
    }
}

namespace {

// Records what a helper writes through the encoder.
class RecordingEncoder : public TQXMLEncoder {
public:
    // One text per call in the order of the calls, so a test can compare the whole sequence at
    // once.
    std::vector<std::string> calls;
    void note(const std::string& s) { calls.push_back(s); }
    static std::string t(const QString& s) { return s.toStdString(); }

    void startChildWithTag(const QString& tag) override { note("start " + t(tag)); }
    void endChild() override { note("end"); }
    void addAttributeStringValue(const QString& n, const QString& v) override { note(t(n) + "=" + t(v)); }
    void addAttributeFloatValue(const QString& n, double v) override {
        // The value is formatted as the buffer would write it, so 10 is noted as "10" and not as
        // "10.000000".
        TQXMLBuffer b;
        note(t(n) + "=" + std::string(b.floatToString(v)));
    }
    // From here on the attribute calls note the type and name without the value. A helper that
    // chose the wrong type would be caught by the text.
    void addAttributeDoubleValue(const QString& n, double) override { note("double " + t(n)); }
    void addAttributeIntValue(const QString& n, std::int64_t) override { note("int " + t(n)); }
    void addAttributeBoolValue(const QString& n, bool) override { note("bool " + t(n)); }
    void addAttributeFourCharCodeValue(const QString& n, std::uint32_t) override { note("code " + t(n)); }
    void standAloneTag(const QString& tag) override { note("standalone " + t(tag)); }
    void standAloneTagAttributeStringValue(const QString& tag, const QString&, const QString&) override {
        note(t(tag));
    }
    void standAloneTagAttributeFloatValue(const QString& tag, const QString&, double) override { note(t(tag)); }
    void standAloneTagAttributeIntValue(const QString& tag, const QString&, std::int64_t) override { note(t(tag)); }
    void pushUnishortBufferLength(const char16_t*, std::size_t) override { note("units"); }
    void pushString(const QString& s) override { note("string " + t(s)); }
    void encodeHexBytesLengthWithTag(const std::uint8_t*, std::size_t, const QString& tag) override { note(t(tag)); }
    void encodeStringWithTag(const QString&, const QString& tag) override { note(t(tag)); }
    void encodeObjectWithTag(const Object*, const QString& tag) override { note(t(tag)); }
    void encodeBoolWithTag(bool, const QString& tag) override { note(t(tag)); }
    void encodeFloatWithTag(double, const QString& tag) override { note(t(tag)); }
    void encodeIntegerWithTag(std::int64_t, const QString& tag) override { note(t(tag)); }
    void encodeArrayWithTagElementTags(const Array&, const QString& tag, const QString&) override { note(t(tag)); }
    // Calls for dictionaries, pooled objects and binaries leave no entry, so a test of a helper
    // that uses them would need to extend this class first.
    void encodeDictionaryKeyMappingsEncoderHelpers(const Dictionary&, const TQXMLTagMappings&,
                                                   const TQXMLEncoderHelpers&) override {}
    void encodeDictionaryKeyMappings(const Dictionary&, const TQXMLTagMappings&) override {}
    void encodeDictionaryWithTagKeyMappingsEncoderHelpers(const Dictionary&, const QString&, const TQXMLTagMappings&,
                                                          const TQXMLEncoderHelpers&) override {}
    void encodeDictionaryWithTagKeyMappings(const Dictionary&, const QString&, const TQXMLTagMappings&) override {}
    QString getPooledObjectReferenceForType(const ObjectRef&, const QString&) override { return {}; }
    void encodePooledObjectReferenceForType(const ObjectRef&, const QString&) override {}
    void encodePooledObjectReferenceForTypeWithTag(const ObjectRef&, const QString&, const QString&) override {}
    // The empty reference returned stands for no stored binary; nothing is kept.
    QString getBinaryObjectReferenceForTypeExtension(const Ref<const Data>&, const QString&, const QString&) override {
        return {};
    }
    void encodeBinaryObjectReferenceForTypeExtension(const Ref<const Data>&, const QString&, const QString&) override {}
    void encodeBinaryObjectReferenceForTypeWithTagExtension(const Ref<const Data>&, const QString&, const QString&,
                                                            const QString&) override {}
    void encodeNamedBinaryNameFolder(const Ref<const Data>&, const QString&, const QString&) override {}
};

}  // namespace

TEST(XMLBuilders, SizeEncoderWritesWidthAndHeight) {
    RecordingEncoder encoder;
    const auto helper = TQXMLCGSizeBuilderAndEncoder::builder();
    helper->encodeObjectWithTagToEncoder(*TQGeometryValue::withSize(MakeSize(10, 20.5)), QStringLiteral("size"),
                                         encoder);
    // Start and end must enclose the attributes, and width comes before height. The values are
    // given as floats, so a call of the double or integer variant would appear as a different
    // text.
    EXPECT_EQ(encoder.calls, (std::vector<std::string>{"start size", "width=10", "height=20.5", "end"}));
    // An object that is not a geometry value raises an exception.
    EXPECT_THROW(helper->encodeObjectWithTagToEncoder(*box("x"), QStringLiteral("size"), encoder), Exception);
}

TEST(XMLNumberText, ReadsPrefixesInTheCLocale) {
    // Reading takes the longest number at the start and ignores the rest. "1e" gives 1, since the
    // exponent has no digits, and "1e999" gives the integer 1 because integer reading stops at the
    // "e", while the double overflows to infinity. Integers past 32 bits are held at the nearest
    // limit.
    struct Case {
        const char16_t* text;
        std::int32_t intValue;
        double doubleValue;
        // True after leading spaces, a sign and zeros if a digit from 1 to 9 or a letter such as
        // "Y" or "t" follows. "007" is therefore true, while "000" and ".5" are false, although .5
        // is not zero as a number.
        bool boolValue;
    } cases[] = {
        {u"", 0, 0, false},
        {u"  12abc", 12, 12, true},
        {u"+3", 3, 3, true},
        {u"-1.5x", -1, -1.5, true},
        {u".5", 0, 0.5, false},
        {u"1e", 1, 1, true},
        {u"2.5e2", 2, 250, true},
        {u"-2147483649", -2147483647 - 1, -2147483649.0, true},
        {u"99999999999", 2147483647, 99999999999.0, true},
        {u"1e999", 1, HUGE_VAL, true},
        {u"-1e999", -1, -HUGE_VAL, true},
        {u"1e-999", 1, 0, true},
        {u"0.0000e-400", 0, 0, false},
        {u"abc", 0, 0, false},
        {u"YES", 0, 0, true},
        {u" t", 0, 0, true},
        {u"007", 7, 7, true},
        {u"000", 0, 0, false},
    };
    for (const auto& c : cases) {
        // The text is written as UTF-16 in the table and converted here, so that the same string
        // goes to the three readers.
        const QString s = QString::fromUtf16(c.text);
        EXPECT_EQ(TQStringIntValue(s), c.intValue) << s.toStdString();
        EXPECT_EQ(TQStringDoubleValue(s), c.doubleValue) << s.toStdString();
        EXPECT_EQ(TQStringBoolValue(s), c.boolValue) << s.toStdString();
    }
    // The lowest 64-bit value has no positive counterpart in that type, so it cannot be read as a
    // positive number and then negated.
    EXPECT_EQ(TQStringLongLongValue(u"-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(TQStringFloatValue(u"0.1"), 0.1f);
    // 1e300 is far above the largest float, about 3.4e38, and becomes infinity.
    EXPECT_EQ(TQFloatFromDouble(1e300), std::numeric_limits<float>::infinity());
}

}  // namespace kavrit
