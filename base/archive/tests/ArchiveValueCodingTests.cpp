/*
 * Pins down how single values look in the archive's XML and what they become when read: numbers,
 * colours, print settings and collections. Most tests put the value under the tag "v" and use
 * three helpers: written gives the exact text, roundTrip goes through a whole package in memory,
 * and readElement reads hand-written XML, including input an archiver would not produce. Other
 * tests cover zipped and typed-stream data and saves that must fail without touching the document
 * on disk. The expected strings fix attribute order and number format, so a change in the
 * encoders' output shows up here.
 */
#include "base/archive/tests/ArchiveTestSupport.h"

#include "base/TQFoundationAdditions.h"
#include "base/archive/TQColorValue.h"
#include "base/archive/TQPrintInfo.h"
#include "base/archive/TQXMLCodingAdditions.h"
#include "base/archive/TQXMLUnarchiver.h"
#include "base/xml/TQXMLCGSizeBuilderAndEncoder.h"

#include "platform/archives/tests/TypedStreamWriter.h"

#include "platform/foundation/Exception.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace kavrit {

using namespace archivetest;

namespace {

// A root holding one value under the tag "v".
class ValueRoot final : public Object, public TQXMLCoding {
public:
    // Holds a reference of its own, so a value made in the call, such as a boxed string, lives
    // until the encoding is done.
    explicit ValueRoot(ObjectRef value) : value_(std::move(value)) {}
    // The encoder chooses the form from the value's class, which lets one root serve numbers,
    // colours and collections alike.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override {
        coder.encodeObjectWithTag(value_.get(), QStringLiteral("v"));
    }

private:
    ObjectRef value_;
};

// The "v" element as written.
QByteArray written(const ObjectRef& value) {
    TQXMLArchiver archiver;
    archiver.encodeRootObject(ValueRoot(value));
    const QByteArray xml = archiver.detachMainBuffer();
    // The root's start tag is 6 characters long, so this is the position just after it. The text
    // up to the end tag is the "v" element alone, without the archive around it.
    const qsizetype from = xml.indexOf("<root>") + 6;
    return xml.mid(from, xml.indexOf("</root>") - from);
}

// The value written through a whole archive and read back with the builder.
ObjectRef roundTrip(const ObjectRef& value, const Ref<TQXMLObjectBuilding>& builder) {
    // The package stays in memory, and nothing is written to disk.
    const Ref<FileWrapper> package = TQXMLArchiver::archivedFileWrapperWithRootObject(ValueRoot(value));
    Error error;
    const ObjectRef root = TQXMLUnarchiver::
        unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError(
            package, TQXMLDictionaryBuilder::builderWithElementBuilders({{QStringLiteral("v"), builder}}), nullptr,
            nullptr, false, &error);
    // An EXPECT and not an ASSERT, because gtest's ASSERT macros return without a value and this
    // function has one to return.
    EXPECT_FALSE(error.isSet()) << error.description().toStdString();
    const auto* d = objectCast<const Dictionary>(root.get());
    // A root that is no dictionary gives null, which the tests that check the result report as a
    // failure.
    return d ? d->objectForKey(QStringLiteral("v")) : ObjectRef();
}

// The element must have the tag "v", the one key the builder knows. The error is not checked here,
// unlike in roundTrip, so tests can feed in damaged elements and judge what comes back.
ObjectRef readElement(const QByteArray& element, const Ref<TQXMLObjectBuilding>& builder) {
    Error error;
    // An archive with an empty pool: the values read here refer to no pooled objects.
    const QByteArray xml = "<archive><pooled-objects/><root>" + element + "</root></archive>";
    const ObjectRef root = TQXMLUnarchiver::
        unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError(
            packageWithMainXML(xml),
            TQXMLDictionaryBuilder::builderWithElementBuilders({{QStringLiteral("v"), builder}}), nullptr, nullptr,
            false, &error);
    const auto* d = objectCast<const Dictionary>(root.get());
    return d ? d->objectForKey(QStringLiteral("v")) : ObjectRef();
}

}  // namespace

TEST(ArchiveValueCoding, NumbersKeepTheirKindAndIntegersStayExact) {
    // The number to write, its expected text and the number expected back. The last is separate
    // because floating numbers do not all return as they went in.
    struct Case {
        Ref<const Number> number;
        const char* xml;
        Ref<const Number> readBack;
    };
    // This is 9007199254740993, the first integer above zero that a double cannot hold. Passing
    // through a double would turn it into 9007199254740992.
    const std::int64_t big = (std::int64_t(1) << 53) + 1;
    // 16777217 is 2 to the 24th plus 1, which single precision would round to 16777216. The
    // largest unsigned value does not fit a signed 64-bit integer, so it has to come back as
    // unsigned. The last case loses its kind: 2.0 is written as 2, and text with neither fraction
    // nor exponent is read as an integer.
    const Case cases[] = {
        {Number::withBool(true), "<v value='yes'/>", Number::withBool(true)},
        {Number::withBool(false), "<v value='no'/>", Number::withBool(false)},
        {Number::withInt(42), "<v value='42'/>", Number::withInt(42)},
        {Number::withInt(-7), "<v value='-7'/>", Number::withInt(-7)},
        {Number::withInt(16777217), "<v value='16777217'/>", Number::withInt(16777217)},
        {Number::withInt(big), "<v value='9007199254740993'/>", Number::withInt(big)},
        {Number::withInt(std::numeric_limits<std::int64_t>::min()), "<v value='-9223372036854775808'/>",
         Number::withInt(std::numeric_limits<std::int64_t>::min())},
        {Number::withUInt(std::numeric_limits<std::uint64_t>::max()), "<v value='18446744073709551615'/>",
         Number::withUInt(std::numeric_limits<std::uint64_t>::max())},
        // Floating numbers are written from their single-precision value and read back in it.
        {Number::withDouble(0.1), "<v value='0.10000000149011612'/>", Number::withDouble(double(0.1f))},
        {Number::withDouble(1e20), "<v value='1.0000000200408773e+20'/>", Number::withDouble(double(1e20f))},
        {Number::withDouble(2.0), "<v value='2'/>", Number::withInt(2)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(written(c.number), c.xml) << c.xml;
        const ObjectRef back = roundTrip(c.number, numberXMLBuilder());
        // Stops the test on null, since the next line dereferences the result.
        ASSERT_TRUE(back) << c.xml;
        const auto& n = static_cast<const Number&>(*back);
        // The kind is compared on its own, so that a 2 read as a double or a yes read as 1 fails
        // here, whatever isEqual makes of it.
        EXPECT_EQ(n.kind(), c.readBack->kind()) << c.xml;
        EXPECT_TRUE(n.isEqual(*c.readBack)) << c.xml << " read " << n.description().toStdString();
    }
}

TEST(ArchiveValueCoding, ColoursAsTheirSpaces) {
    // These components are exact in binary, even in single precision, so the text stays short and
    // the colour read back is equal without a tolerance.
    const auto rgb = TQColorValue::withRGBA(0.25, 0.5, 1, 0.75);
    EXPECT_EQ(written(rgb), "<v type='calibrated-rgb' red='0.25' green='0.5' blue='1' alpha='0.75'/>");
    EXPECT_TRUE(roundTrip(rgb, TQColorValue::xmlBuilder())->isEqual(*rgb));

    // No alpha is passed, and the default of 1 is written out all the same.
    const auto grey = TQColorValue::withWhiteAlpha(0.5);
    EXPECT_EQ(written(grey), "<v type='calibrated-white' white='0.5' alpha='1'/>");
    EXPECT_TRUE(roundTrip(grey, TQColorValue::xmlBuilder())->isEqual(*grey));

    // A black-space colour reads back as the white it shows.
    const auto black = TQColorValue::withBlackAlpha(0.25);
    // The written form keeps the black space and its own component. Reading turns it into white: 1
    // - 0.25 = 0.75.
    EXPECT_EQ(written(black), "<v type='calibrated-black' black='0.25' alpha='1'/>");
    EXPECT_TRUE(roundTrip(black, TQColorValue::xmlBuilder())->isEqual(*TQColorValue::withWhiteAlpha(0.75)));

    // Hand-written colours with something missing or unreadable, and the colour each has to give.
    struct Read {
        const char* xml;
        Ref<const TQColorValue> colour;
    };
    // A missing or unknown type gives black. In a known space a missing component is 0, alpha
    // included, so red='1' alone becomes (1, 0, 0, 0), which is fully transparent. An unreadable
    // green is 0 as well, and the components after it still count. 0.1 is read in single
    // precision, hence double(0.1f).
    const Read reads[] = {
        {"<v/>", TQColorValue::blackColor()},
        {"<v type='cmyk' cyan='1'/>", TQColorValue::blackColor()},
        {"<v type='calibrated-rgb' red='1'/>", TQColorValue::withRGBA(1, 0, 0, 0)},
        {"<v type='calibrated-rgb' red='0.1' green='x' blue='1' alpha='1'/>",
         TQColorValue::withRGBA(double(0.1f), 0, 1, 1)},
    };
    for (const Read& r : reads) {
        const ObjectRef c = readElement(r.xml, TQColorValue::xmlBuilder());
        // Even the damaged elements must give a colour and not null.
        ASSERT_TRUE(c) << r.xml;
        EXPECT_TRUE(c->isEqual(*r.colour)) << r.xml << " read " << c->description().toStdString();
    }
}

TEST(ArchiveValueCoding, PrintSettings) {
    // Sets some of the fields. The right and bottom margins and the horizontal centring keep their
    // defaults, which appear in the expected text as 72, 90 and yes.
    TQPrintInfo::Settings s;
    s.paperName = QStringLiteral("Letter");
    s.paperSize = {612, 792};
    s.leftMargin = 36.5;
    s.topMargin = 18;
    s.orientation = TQPrintInfo::Orientation::Landscape;
    s.verticallyCentered = false;
    s.scalingFactor = 0.75;
    const auto info = TQPrintInfo::withSettings(s);
    // All settings are written, not just those that differ from the defaults. Landscape is written
    // as the number 1, and the flags as yes and no.
    EXPECT_EQ(written(info),
              "<v><NSPaperName>Letter</NSPaperName><NSPaperSize width='612' height='792'/>"
              "<NSLeftMargin value='36.5'/><NSRightMargin value='72'/><NSTopMargin value='18'/>"
              "<NSBottomMargin value='90'/><NSOrientation value='1'/><NSHorizontallyCentered value='yes'/>"
              "<NSVerticallyCentered value='no'/><NSScalingFactor value='0.75'/></v>");
    EXPECT_TRUE(roundTrip(info, TQPrintInfo::xmlBuilder())->isEqual(*info));

    // Missing settings keep their defaults; a broken typed-stream form is logged and left.
    const ObjectRef partial =
        readElement("<v><data>040B73747265616D</data><NSOrientation value='1'/></v>", TQPrintInfo::xmlBuilder());
    ASSERT_TRUE(partial);
    // The orientation comes after the broken data and still takes effect, so the expected value is
    // the default print info with that one change.
    EXPECT_TRUE(partial->isEqual(
        *TQPrintInfo::defaultPrintInfo()->printInfoBySettingOrientation(TQPrintInfo::Orientation::Landscape)));
    // Compares addresses, not values. The default paper is already 595 by 842, so setting that
    // size has to return the same object, and defaultPrintInfo has to give one shared object on
    // each call.
    EXPECT_EQ(TQPrintInfo::defaultPrintInfo()->printInfoBySettingPaperSize({595, 842}).get(),
              TQPrintInfo::defaultPrintInfo().get());
}

TEST(ArchiveValueCoding, PrintSettingsOfThePlatformsTypedStreamForm) {
    typedstreamtest::TypedStreamWriter w;
    // The count must match the key and value pairs that follow: paper size, left margin, top
    // margin and orientation.
    w.beginDictionary(4);
    w.string(kTQPrintInfoPaperSize);
    // The size is an NSValue, with its class chain given from the class up to NSObject.
    w.beginObject({{"NSValue", 0}, {"NSObject", 0}});
    // The encoding describes a structure of two floats, which is why two reals follow, width first
    // and then height.
    w.cString("{_NSSize=ff}");
    w.type("{_NSSize=ff}");
    w.real(612, false);
    w.real(792, false);
    w.endObject();
    w.string(kTQPrintInfoLeftMargin);
    w.numberDouble(36.5);
    w.string(kTQPrintInfoTopMargin);
    w.number(18);
    w.string(kTQPrintInfoOrientation);
    w.number(1);
    // Closes the dictionary. The endObject after the two reals closed just the size value.
    w.endObject();
    // The stream goes into the data element as upper-case hex. The top margin is given twice, 18
    // in the stream and 20 as an element, to show which of them counts.
    const ObjectRef read = readElement(
        "<v><data>" + w.bytes().toHex().toUpper() + "</data><NSTopMargin value='20'/></v>", TQPrintInfo::xmlBuilder());
    const auto* info = objectCast<const TQPrintInfo>(read.get());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->paperSize(), (Size{612, 792}));
    EXPECT_EQ(info->leftMargin(), 36.5);
    EXPECT_EQ(info->topMargin(), 20);  // our own element wins
    // Named in neither form, so it keeps the default of 72.
    EXPECT_EQ(info->rightMargin(), 72);
    EXPECT_EQ(info->orientation(), TQPrintInfo::Orientation::Landscape);
}

TEST(ArchiveValueCoding, FileWrapperDataIsTheZippedPackage) {
    // The same kind of package as in the other tests, but as one block of bytes and not as a tree
    // of file wrappers.
    const QByteArray data = TQXMLArchiver::archivedFileWrapperDataWithRootObject(ValueRoot(box("kept")));
    const auto builder =
        TQXMLDictionaryBuilder::builderWithElementBuilders({{QStringLiteral("v"), stringXMLBuilder()}});
    // Both entry points get the same bytes. The second also takes legacy data, so it has to
    // recognise the zip form and give the same dictionary.
    for (const ObjectRef& root :
         {TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperDataRootBuilderEnvironment(data, builder, nullptr),
          TQXMLUnarchiver::unarchivedRootObjectWithLegacyOrFileWrapperDataRootBuilderEnvironment(data, builder,
                                                                                                 nullptr)}) {
        const auto* d = objectCast<const Dictionary>(root.get());
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->objectForKey(QStringLiteral("v"))->isEqual(*box("kept")));
    }
    // Legacy data is a typed stream: its object is the answer; a file wrapper in one is not read.
    typedstreamtest::TypedStreamWriter legacy;
    // A bare string is the stream's top object. It comes back as it is, not in a dictionary under
    // "v", so the builder plays no part in this answer.
    legacy.string(QStringLiteral("legacy"));
    EXPECT_TRUE(TQXMLUnarchiver::unarchivedRootObjectWithLegacyOrFileWrapperDataRootBuilderEnvironment(legacy.bytes(),
                                                                                                       builder, nullptr)
                    ->isEqual(*box("legacy")));
    typedstreamtest::TypedStreamWriter wrapper;
    wrapper.beginObject({{"NSFileWrapper", 0}, {"NSObject", 0}});
    wrapper.i(1);
    wrapper.endObject();
    // The stream is well formed up to its class, yet the answer is null.
    EXPECT_FALSE(TQXMLUnarchiver::unarchivedRootObjectWithLegacyOrFileWrapperDataRootBuilderEnvironment(
        wrapper.bytes(), builder, nullptr));
    // Bytes that are no zip give null and not an exception.
    EXPECT_FALSE(TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperDataRootBuilderEnvironment(QByteArray("not a zip"),
                                                                                                builder, nullptr));
}

TEST(ArchiveValueCoding, Collections) {
    // The ampersand must be escaped on writing, and the empty string becomes an empty element that
    // must read back as an empty string and not drop out.
    const Ref<const Array> strings = makeRef<Array>(Array{box("a"), box("b & c"), box("")});
    EXPECT_EQ(written(strings), "<v><element>a</element><element>b &amp; c</element><element/></v>");
    EXPECT_TRUE(
        roundTrip(strings, TQXMLNSArrayBuilder::builderWithElementBuilder(stringXMLBuilder()))->isEqual(*strings));

    // A dictionary in its order, holding numbers, a nested array and a set.
    auto dict = Dictionary::make();
    // The keys become element names in the order they are set here, and the expected text relies
    // on that order.
    dict->setObjectForKey(boxInt(3), QStringLiteral("count"));
    dict->setObjectForKey(makeRef<Array>(Array{boxInt(1), boxBool(true)}), QStringLiteral("list"));
    dict->setObjectForKey(makeRef<Set>(Set{box("x"), box("y")}), QStringLiteral("names"));
    dict->setObjectForKey(box("text"), QStringLiteral("note"));
    EXPECT_EQ(written(dict), "<v><count value='3'/><list><element value='1'/><element value='yes'/></list>"
                             "<names><element>x</element><element>y</element></names><note>text</note></v>");
    // An array and a set look the same in XML, each a run of generic elements. The builder given
    // for a key decides which is made, so "names" needs the set builder to compare equal.
    const Ref<TQXMLObjectBuilding> builder = TQXMLDictionaryBuilder::builderWithElementBuilders({
        {QStringLiteral("count"), numberXMLBuilder()},
        {QStringLiteral("list"), TQXMLNSArrayBuilder::builderWithElementBuilder(numberXMLBuilder())},
        {QStringLiteral("names"), TQXMLNSSetBuilder::builderWithElementBuilder(stringXMLBuilder())},
        {QStringLiteral("note"), stringXMLBuilder()},
    });
    const ObjectRef back = roundTrip(dict, builder);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(*dict)) << back->description().toStdString();
    // Checked apart from isEqual, so that a change in key order fails the test even if equality
    // takes no notice of order.
    EXPECT_EQ(static_cast<const Dictionary&>(*back).allKeys(), dict->allKeys());

    // Sizes through the dictionary helper.
    auto sizes = Dictionary::make();
    // A size has no foundation form of its own in this test, so a helper passed beside the
    // dictionary writes it as width and height attributes.
    sizes->setObjectForKey(tq_valueWithCGSize({10, 20.5}), QStringLiteral("paper"));
    const TQXMLCGSizeBuilderAndEncoder helper;
    // Keeps plain references to the dictionary and the helper, so both have to outlive the
    // encoding. Here they are locals of the test.
    class HelperRoot final : public Object, public TQXMLCoding {
    public:
        HelperRoot(const Dictionary& d, const TQXMLEncoderHelper& h) : d_(d), h_(h) {}
        // The mapping turns the key "paper" into the element paper-size. The helper is looked up
        // by the dictionary's key, not by the name that is written.
        void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override {
            coder.encodeDictionaryWithTagKeyMappingsEncoderHelpers(
                d_, QStringLiteral("v"), {{QStringLiteral("paper"), QStringLiteral("paper-size")}},
                {{QStringLiteral("paper"), &h_}});
        }
        const Dictionary& d_;
        const TQXMLEncoderHelper& h_;
    };
    TQXMLArchiver archiver;
    archiver.encodeRootObject(HelperRoot(*sizes, helper));
    // The root tags are part of the text sought, which shows that the root holds this one element
    // and nothing more.
    EXPECT_TRUE(archiver.detachMainBuffer().contains("<root><v><paper-size width='10' height='20.5'/></v></root>"));
}

// A dictionary key that is not an XML name fails the save with an error naming the key, and the
// document saved before stays whole; keys that are XML names are written as their elements.
TEST(ArchiveValueCoding, DictionaryKeysThatAreNoXMLNamesFailTheSave) {
    // Owns its dictionary and mappings, since the table of cases below keeps the roots long after
    // the temporaries they were made from are gone.
    class DictionaryRoot final : public Object, public TQXMLCoding {
    public:
        DictionaryRoot(Ref<const Dictionary> d, TQXMLTagMappings mappings)
            : d_(std::move(d)), m_(std::move(mappings)) {}
        void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override {
            coder.encodeDictionaryWithTagKeyMappings(*d_, QStringLiteral("v"), m_);
        }
        Ref<const Dictionary> d_;
        TQXMLTagMappings m_;
    };
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("document.kavrit"));
    // The package is built in full before writeToPath is called on it. An exception from the
    // encoder therefore leaves this lambda before the path is touched, which is what keeps the
    // earlier document whole.
    const auto save = [&](const Object& root) {
        Error error;
        EXPECT_TRUE(TQXMLArchiver::archivedFileWrapperWithRootObject(root)->writeToPath(path, true, &error))
            << error.description().toStdString();
    };
    // Gives an empty array when the file is missing or cannot be opened.
    const auto mainXML = [&] {
        QFile file(path + QStringLiteral("/main.xml"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // A name with letters outside ASCII, given as UTF-8 bytes. XML allows them in names, so the
    // key must be written as it is and not refused.
    const QString umlauts = QString::fromUtf8("\xC3\xBCn\xC3\xAF");
    // Valid keys of several shapes: plain letters, a dot and a hyphen inside, letters beyond
    // ASCII, and a colon.
    const auto good = makeRef<Dictionary>(Dictionary{{QStringLiteral("name"), box("a")},
                                                     {QStringLiteral("x.y-z"), box("b")},
                                                     {umlauts, box("c")},
                                                     {QStringLiteral("ns:k"), box("d")}});
    EXPECT_EQ(written(good),
              "<v><name>a</name><x.y-z>b</x.y-z><\xC3\xBCn\xC3\xAF>c</\xC3\xBCn\xC3\xAF><ns:k>d</ns:k></v>");
    save(DictionaryRoot(good, {}));
    const QByteArray before = mainXML();
    // Without this, the comparisons below could pass by matching one empty array with another.
    ASSERT_FALSE(before.isEmpty());

    struct Case {
        ObjectRef root;
        std::string reason;
    };
    const auto one = [](const QString& key) { return makeRef<Dictionary>(Dictionary{{key, box("x")}}); };
    // The first four keys break the rules for XML names in different ways: a space, no characters
    // at all, a digit at the start and a markup character. The mapped case has a valid key and an
    // invalid written name, and its message gives both.
    const Case cases[] = {
        {makeRef<DictionaryRoot>(one(QStringLiteral("my variable")), TQXMLTagMappings{}),
         "dictionary key \"my variable\" is not an XML name"},
        {makeRef<DictionaryRoot>(one(QString()), TQXMLTagMappings{}), "dictionary key \"\" is not an XML name"},
        {makeRef<DictionaryRoot>(one(QStringLiteral("1st")), TQXMLTagMappings{}),
         "dictionary key \"1st\" is not an XML name"},
        {makeRef<DictionaryRoot>(one(QStringLiteral("a<b")), TQXMLTagMappings{}),
         "dictionary key \"a<b\" is not an XML name"},
        // A mapping's XML name is what is written.
        {makeRef<DictionaryRoot>(one(QStringLiteral("paper")),
                                 TQXMLTagMappings{{QStringLiteral("paper"), QStringLiteral("paper size")}}),
         "dictionary key \"paper\" is written as \"paper size\", not an XML name"},
        // A dictionary inside a foundation value, after entries already written.
        {makeRef<ValueRoot>(makeRef<Array>(Array{good, one(QStringLiteral("two words"))})),
         "dictionary key \"two words\" is not an XML name"},
    };
    for (const Case& c : cases) {
        try {
            save(*c.root);
            // Reached only if the save went through, which for these roots is the failure.
            ADD_FAILURE() << "saved: " << c.reason;
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), TQXMLArchiverError);
            // The whole message is compared, so it has to name the offending key and, where a
            // mapping is used, the written name too.
            EXPECT_EQ(e.reason().toStdString(), c.reason);
        }
        // Byte for byte the file of the first save, checked after each failed one so that the case
        // at fault is named.
        EXPECT_EQ(mainXML(), before) << c.reason;
    }

    // The old document still reads back whole.
    Error error;
    // Reads the package from disk and not from memory, so this covers what the failed saves left
    // there.
    const Ref<FileWrapper> package = FileWrapper::readFromPath(path, &error);
    ASSERT_TRUE(package) << error.description().toStdString();
    // A builder for each of the four keys, under the same names they were written with.
    const Ref<TQXMLObjectBuilding> strings = TQXMLDictionaryBuilder::builderWithElementBuilders({
        {QStringLiteral("name"), stringXMLBuilder()},
        {QStringLiteral("x.y-z"), stringXMLBuilder()},
        {umlauts, stringXMLBuilder()},
        {QStringLiteral("ns:k"), stringXMLBuilder()},
    });
    const ObjectRef root = TQXMLUnarchiver::
        unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError(
            package, TQXMLDictionaryBuilder::builderWithElementBuilders({{QStringLiteral("v"), strings}}), nullptr,
            nullptr, false, &error);
    const auto* d = objectCast<const Dictionary>(root.get());
    ASSERT_TRUE(d) << error.description().toStdString();
    const ObjectRef back = d->objectForKey(QStringLiteral("v"));
    ASSERT_TRUE(back);
    // The comparison takes in the key with letters beyond ASCII, so that name has to survive both
    // writing and reading.
    EXPECT_TRUE(back->isEqual(*good)) << back->description().toStdString();
}

TEST(ArchiveValueCoding, DecodersReadThirtyTwoBitIntegersClamped) {
    // Filled by the lambda below while the element is being read. The lambda holds it by
    // reference, so it must outlive the read.
    std::vector<std::int32_t> seen;
    // Takes a function in place of a class, which lets the test call the decoder directly with one
    // number builder for each child.
    const auto builder = makeRef<TQXMLObjectBuilder>(
        [&seen](TQXMLDecoder& coder, const Ref<const Dictionary>&) -> ObjectRef {
            // The keys are asked for in a fixed order, and the expected list below follows it.
            for (const char* key : {"big", "small", "huge", "plain"})
                seen.push_back(coder.decodeIntegerForKey(QString::fromLatin1(key)));
            // The object itself does not matter. It just has to be non-null for the ASSERT_TRUE
            // around the read.
            return box("done");
        },
        TQXMLBuilderMap{{QStringLiteral("big"), numberXMLBuilder()},
                        {QStringLiteral("small"), numberXMLBuilder()},
                        {QStringLiteral("huge"), numberXMLBuilder()},
                        {QStringLiteral("plain"), numberXMLBuilder()}});
    ASSERT_TRUE(readElement("<v><big value='99999999999'/><small value='-99999999999'/>"
                            "<huge value='18446744073709551615'/><plain value='-5'/></v>",
                            builder));
    // 99999999999 is above the 32-bit range and gives the maximum, its negative gives the minimum,
    // and -5 passes unchanged. The huge value is 2 to the 64th minus 1: cut down to its low 32
    // bits it would read as -1, so this case tells clamping from truncation. The minimum is
    // written as a subtraction because 2147483648 does not fit a 32-bit integer.
    EXPECT_EQ(seen, (std::vector<std::int32_t>{2147483647, -2147483647 - 1, 2147483647, -5}));
}

}  // namespace kavrit
