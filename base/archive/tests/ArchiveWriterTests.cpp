/*
 * Runs scripted or sample root objects through an archiver and compares the exact XML bytes, the
 * reason of a raised exception, or the contents of the file package. A test makes an archiver,
 * calls encodeRootObject to run the root's encoding, and then asks for the buffer or the package.
 * Misuse of the encoder comes out of encodeRootObject itself, while references that no order can
 * satisfy come out later, when the main buffer is made. Pooled objects and binaries get their
 * numbers while the root is encoded, so a script's order of calls decides the names in the
 * expected text.
 */
#include "base/archive/tests/ArchiveTestSupport.h"

#include "base/archive/TQXMLCodingAdditions.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

#include <functional>

namespace kavrit {

using namespace archivetest;

namespace {

// The expected strings start with this, line feed included, because whole buffers are compared
// byte for byte.
const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";

// A root that writes whatever the test asks.
class ScriptedRoot final : public Object, public TQXMLCoding {
public:
    // The script is held by value, but what its lambda captures by reference must live until
    // encodeRootObject has returned.
    explicit ScriptedRoot(std::function<void(TQXMLEncoder&)> script) : script_(std::move(script)) {}
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override { script_(coder); }

private:
    std::function<void(TQXMLEncoder&)> script_;
};

// Gives the whole main XML of a root that runs the script. Naming another archiver class shows
// what changes without the settings of TestArchiver, as the empty-section test does with the plain
// TQXMLArchiver.
template <class A = TestArchiver>
QByteArray mainXML(std::function<void(TQXMLEncoder&)> script) {
    A archiver;
    // The temporary root lives to the end of this statement, so the script is still there for as
    // long as encoding runs.
    archiver.encodeRootObject(ScriptedRoot(std::move(script)));
    return archiver.detachMainBuffer();
}

// Answers the reason of the Exception that f raises. When nothing is raised it answers a marker
// text, so that a comparison fails with a readable message. Other exception types pass through to
// the test framework, and name is written only when an Exception was caught.
QString raisedReason(const std::function<void()>& f, QString* name = nullptr) {
    try {
        f();
    } catch (const Exception& e) {
        if (name) *name = e.name();
        return e.reason();
    }
    return QStringLiteral("(nothing raised)");
}

}  // namespace

// Numbers follow the first request and positions follow dependencies, so the two orders differ.
// The root lists PS-0 twice but its entry is written once. Images appear only as references in the
// root: they have no pooled entry, and their bytes go into the package.
TEST(ArchiveWriter, WritesPooledObjectsByLevelEachAfterWhatItRefersTo) {
    TestArchiver archiver;
    archiver.encodeRootObject(*sampleDocument());
    const QByteArray xml = archiver.detachMainBuffer();
    // The section style (registered first at level 10) refers to a character style of its level,
    // and "Emphasis" (CS-0) to its parent "Base" (CS-1): both come after what they refer to.
    EXPECT_EQ(
        xml.toStdString(),
        (kDeclaration +
         "<archive creator='com.wuntar.kavrit' writer-version='20' compatibility-version='18'>"
         "<pooled-objects>"
         "<tl ref='TL-0' code='en'/><tl ref='TL-1' code='de'/>"
         "<cs ref='CS-1' name='Base'><language>TL-0</language></cs>"
         "<cs ref='CS-0' name='Emphasis'><language>TL-0</language><parent>CS-1</parent></cs>"
         "<cs ref='CS-2' name='Line Numbers'><language>TL-1</language></cs>"
         "<ss ref='SS-0' name='Section'><line-numbering-style>CS-2</line-numbering-style></ss>"
         "<ps ref='PS-0' name='Body'><character-style>CS-0</character-style></ps>"
         "<ps ref='PS-1' name='Heading'><character-style>CS-1</character-style></ps>"
         "</pooled-objects>"
         "<root><title>Title &amp; &lt;more&gt;</title>"
         "<paragraph-styles><element>PS-0</element><element>PS-1</element><element>PS-0</element></paragraph-styles>"
         "<section-styles><element>SS-0</element></section-styles>"
         "<images><element>IMG-0</element><element>IMG-0</element><element>IMG-1</element></images>"
         "</root></archive>")
            .toStdString());
}

// The empty pooled section has two forms: an archiver without pooled classes closes the element at
// once, while one with registered classes that pooled nothing writes a start and an end tag. The
// root is written as a pair even when its script does nothing.
TEST(ArchiveWriter, ArchiveElementAndEmptySections) {
    EXPECT_EQ(mainXML<TQXMLArchiver>([](TQXMLEncoder&) {}),
              kDeclaration +
                  "<archive writer-version='0' compatibility-version='0'><pooled-objects/><root></root></archive>");

    TestArchiver archiver;
    // The attribute is written only when an identifier is set; the other expected archive
    // elements, made without one, do not have it.
    archiver.styleSetID = QStringLiteral("TQSS-1");
    archiver.encodeRootObject(ScriptedRoot([](TQXMLEncoder& c) { c.encodeIntegerWithTag(7, QStringLiteral("n")); }));
    EXPECT_EQ(archiver.detachMainBuffer(),
              kDeclaration +
                  "<archive creator='com.wuntar.kavrit' writer-version='20' compatibility-version='18' "
                  "style-set-id='TQSS-1'><pooled-objects></pooled-objects><root><n value='7'/></root></archive>");
}

// Covers each form an element can take: with content, closed at once, or with a single value
// attribute. Null strings, null objects and zero bytes still write their empty element, so the tag
// is present for a reader.
TEST(ArchiveWriter, EncoderOperationsWriteTheirForms) {
    const QByteArray xml = mainXML([](TQXMLEncoder& c) {
        c.startChildWithTag(QStringLiteral("a"));
        c.addAttributeStringValue(QStringLiteral("s"), QStringLiteral("it's"));
        c.addAttributeFloatValue(QStringLiteral("f"), 0.5);
        c.addAttributeDoubleValue(QStringLiteral("d"), 0.1);
        // The smallest 64-bit integer has no positive counterpart, so code that printed a sign and
        // then the negated value would overflow here.
        c.addAttributeIntValue(QStringLiteral("i"), std::numeric_limits<std::int64_t>::min());
        c.addAttributeBoolValue(QStringLiteral("b"), false);
        // The highest byte is the first character: 0x61, 0x62, 0x63, 0x64 become "abcd".
        c.addAttributeFourCharCodeValue(QStringLiteral("code"), 0x61626364);
        c.pushString(QStringLiteral("x<y"));
        c.endChild();
        c.standAloneTag(QStringLiteral("empty"));
        // This is 2 to the 53rd plus 1, which a double cannot hold; a detour through floating
        // point would print a last digit of 2.
        c.standAloneTagAttributeIntValue(QStringLiteral("big"), QStringLiteral("value"), 9007199254740993);
        // Each byte must give two upper-case digits: 0x0A keeps its leading zero, and the three
        // bytes read 0ABCFF.
        const std::uint8_t bytes[] = {0x0A, 0xBC, 0xFF};
        c.encodeHexBytesLengthWithTag(bytes, 3, QStringLiteral("hex"));
        c.encodeHexBytesLengthWithTag(nullptr, 0, QStringLiteral("nohex"));
        c.encodeStringWithTag(QString(), QStringLiteral("nostring"));
        c.encodeBoolWithTag(true, QStringLiteral("yes"));
        c.encodeFloatWithTag(1e20, QStringLiteral("float"));
        c.encodeObjectWithTag(nullptr, QStringLiteral("nothing"));
    });
    // Only the text from the root element on is compared, which leaves the archive's attributes
    // and the pooled section to the other tests.
    EXPECT_EQ(xml.mid(xml.indexOf("<root>")),
              "<root><a s='it&apos;s' f='0.5' d='0.10000000000000001' i='-9223372036854775808' b='no' code='abcd'>"
              "x&lt;y</a><empty/><big value='9007199254740993'/><hex>0ABCFF</hex><nohex/><nostring/>"
              "<yes value='yes'/><float value='1e+20'/><nothing/></root></archive>");
}

// XML has no character for a byte below 0x20 but tab, line feed and return: a code with one is
// written in hex, and every code reads back as itself.
TEST(ArchiveWriter, FourCharCodesAreTheirCharactersOrHexWhereXMLHasNone) {
    // Each byte is one character from U+0000 to U+00FF, highest byte first: 0xE9 is U+00E9 and
    // appears as the UTF-8 bytes C3 A9. Tab, line feed and return are written as character
    // references, since an XML parser turns the plain characters in an attribute into spaces. One
    // byte without a character is enough to put the whole code in hex, wherever it stands, as
    // 0x41420142 shows.
    const struct {
        std::uint32_t code;
        const char* written;
    } cases[] = {
        {0x454E4720, "ENG "},
        {0x090A0D41, "&#x0009;&#x000A;&#x000D;A"},
        {0xE97F2626, "\xC3\xA9\x7F&amp;&amp;"},
        {0x00000000, "0x00000000"},
        {0x41420142, "0x41420142"},
        {0x1F616263, "0x1F616263"},
        {0x6162630B, "0x6162630B"},
    };
    for (const auto& c : cases) {
        const QByteArray coded = mainXML([&](TQXMLEncoder& e) {
            e.startChildWithTag(QStringLiteral("a"));
            e.addAttributeFourCharCodeValue(QStringLiteral("code"), c.code);
            e.endChild();
        });
        EXPECT_TRUE(coded.contains("<a code='" + QByteArray(c.written) + "'/>"))
            << c.written << " in " << coded.toStdString();
        // This round trip uses the code's text before XML escaping, so an ampersand is a single
        // character here.
        EXPECT_EQ(TQXMLFourCharCodeFromText(TQXMLFourCharCodeText(c.code)), c.code) << c.written;
    }
    // Four characters read as before, whatever they hold; other texts are no code.
    const struct {
        QString text;
        std::optional<std::uint32_t> code;
    } read[] = {
        {QStringLiteral("ENG "), 0x454E4720},         {QString(QChar(0xE9)) + QStringLiteral("abc"), 0xE9616263},
        {QStringLiteral("0x0041ff0a"), 0x0041FF0A},   {QStringLiteral("abc"), std::nullopt},
        {QStringLiteral("0x1234567G"), std::nullopt}, {QStringLiteral("0x123456789"), std::nullopt},
        {QStringLiteral("001234567A"), std::nullopt},
    };
    // The hex form is exactly ten characters, "0x" and eight digits of either case. The refused
    // texts each break one condition: too short, a letter that is no digit, one digit too many,
    // and the right length without the "0x".
    for (const auto& r : read) EXPECT_EQ(TQXMLFourCharCodeFromText(r.text), r.code) << r.text.toStdString();
}

// The reasons are compared in full, so changing the wording of an exception changes this test too.
// A child left open can be noticed only after the script has returned; the other cases raise from
// the call at fault.
TEST(ArchiveWriter, MisuseRaises) {
    struct Case {
        const char* what;
        std::function<void(TQXMLEncoder&)> script;
        const char* reason;
    };
    // One script captures this by reference, so it has to outlive the loop that runs the cases.
    auto language = TestLanguage::with(QStringLiteral("en"));
    const std::vector<Case> cases = {
        {"endChild alone", [](TQXMLEncoder& c) { c.endChild(); }, "endChild without matching startChild"},
        {"child left open", [](TQXMLEncoder& c) { c.startChildWithTag(QStringLiteral("a")); },
         "startChild without matching endChild"},
        {"unknown pooled type",
         [&](TQXMLEncoder& c) { c.encodePooledObjectReferenceForType(language, QStringLiteral("xx")); },
         "unknown pooled type"},
        {"not poolable", [](TQXMLEncoder& c) { c.getPooledObjectReferenceForType(box("text"), QStringLiteral("tl")); },
         "object cannot be pooled"},
        {"unknown binary type",
         [](TQXMLEncoder& c) {
             c.getBinaryObjectReferenceForTypeExtension(Data::with("x"), QStringLiteral("Movies"),
                                                        QStringLiteral("png"));
         },
         "unknown binary type"},
        {"extension leaving the folder",
         [](TQXMLEncoder& c) {
             // The extension becomes the end of a file name such as IMG-0.png, so one that holds
             // path separators is refused before a name is built.
             c.getBinaryObjectReferenceForTypeExtension(Data::with("x"), QStringLiteral("Images"),
                                                        QStringLiteral("png/../x"));
         },
         "invalid binary file extension"},
        {"named binary leaving the folder",
         [](TQXMLEncoder& c) {
             c.encodeNamedBinaryNameFolder(Data::with("x"), QStringLiteral(".."), QStringLiteral("Template info"));
         },
         "invalid named binary file name"},
        {"attribute on the root", [](TQXMLEncoder& c) { c.addAttributeIntValue(QStringLiteral("a"), 1); },
         "Added integer attribute while not inside tag (a)"},
        {"object of no coding",
         [](TQXMLEncoder& c) { c.encodeObjectWithTag(Data::with("x").get(), QStringLiteral("d")); },
         "object cannot be archived: Data"},
    };
    for (const Case& k : cases) {
        // A raise leaves an archiver in the middle of its root, so each case starts with a fresh
        // one.
        TestArchiver archiver;
        EXPECT_EQ(raisedReason([&] { archiver.encodeRootObject(ScriptedRoot(k.script)); }).toStdString(), k.reason)
            << k.what;
    }
}

// A pooled object that refers to one no order can put before it fails the save instead of
// writing an archive the reader cannot read.
TEST(ArchiveWriter, UnwritableReferenceFailsTheSave) {
    auto en = TestLanguage::with(QStringLiteral("en"));
    auto a = makeRef<TestCharacterStyle>(QStringLiteral("A"), en);
    auto b = makeRef<TestCharacterStyle>(QStringLiteral("B"), en, a);
    a->parent = b;  // a cycle
    {
        TestArchiver archiver;
        // This call is outside raisedReason on purpose of the check: handing out references for a
        // cycle succeeds, and only putting the pooled objects in order fails.
        archiver.encodeRootObject(
            ScriptedRoot([&](TQXMLEncoder& c) { c.encodePooledObjectReferenceForType(a, QStringLiteral("cs")); }));
        QString name;
        EXPECT_EQ(raisedReason([&] { archiver.makeMainBuffer(); }, &name),
                  QStringLiteral("pooled objects refer to each other in a cycle (CS-1, CS-0)"));
        EXPECT_EQ(name, TQXMLArchiverError);
    }
    // The style is used again below, where its level alone must be at fault and not the cycle.
    a->parent.reset();

    // Paragraph styles (20) referring to character styles registered at a higher level.
    class InvertedArchiver : public TQXMLArchiver {
    public:
        // Lower levels are written first, so PS-0 at level 20 would come before the CS-0 at level
        // 30 that it names.
        InvertedArchiver() {
            addPooledClass<TestLanguage>(1);
            addPooledClass<TestCharacterStyle>(30);
            addPooledClass<TestParagraphStyle>(20);
        }
    };
    InvertedArchiver archiver;
    archiver.encodeRootObject(ScriptedRoot([&](TQXMLEncoder& c) {
        c.encodePooledObjectReferenceForType(makeRef<TestParagraphStyle>(QStringLiteral("P"), a), QStringLiteral("ps"));
    }));
    EXPECT_EQ(raisedReason([&] { archiver.makeMainBuffer(); }),
              QStringLiteral("pooled object PS-0 refers to CS-0 of a higher level"));
}

// IMG-0 is referred to twice yet stored once, and a second named binary with the same folder and
// name replaces the first, which is why "second" is read back.
TEST(ArchiveWriter, PackageHoldsEachBinaryOnceAndNamedFolders) {
    TestArchiver archiver;
    archiver.encodeRootObject(*sampleDocument());
    archiver.encodeNamedBinaryNameFolder(Data::with("first"), QStringLiteral("template-description.txt"),
                                         QStringLiteral("Template info"));
    archiver.encodeNamedBinaryNameFolder(Data::with("second"), QStringLiteral("template-description.txt"),
                                         QStringLiteral("Template info"));
    const Ref<FileWrapper> package = archiver.makeFileWrapper(false);

    // Flattens the package one folder deep. The expected list depends on the order in which
    // fileWrappers is walked, with "main.xml" after the capitalised folder names.
    std::vector<std::string> names;
    for (const auto& [name, child] : package->fileWrappers()) {
        if (child->isDirectory())
            for (const auto& [inner, file] : child->fileWrappers())
                names.push_back((name + u'/' + inner).toStdString());
        else
            names.push_back(name.toStdString());
    }
    // No folder for the reference kind that holds nothing.
    EXPECT_EQ(names, (std::vector<std::string>{"Images/IMG-0.png", "Images/IMG-1.png",
                                               "Template info/template-description.txt", "main.xml"}));
    const auto images = package->fileWrapperNamed(QStringLiteral("Images"));
    // The sample document is built anew here, so the comparison relies on it giving the same image
    // bytes each time.
    EXPECT_EQ(images->fileWrapperNamed(QStringLiteral("IMG-0.png"))->regularFileContents(),
              sampleDocument()->images[0]->bytes());
    EXPECT_EQ(package->fileWrapperNamed(QStringLiteral("Template info"))
                  ->fileWrapperNamed(QStringLiteral("template-description.txt"))
                  ->regularFileContents(),
              "second");

    // The single file is the XML alone.
    const Ref<FileWrapper> single =
        TQXMLArchiver::archivedSingleFileFileWrapperWithRootObject<TestArchiver>(*sampleDocument());
    // Stops the test here on failure, since the next check reads contents that a directory does
    // not have.
    ASSERT_TRUE(single->isRegularFile());
    // The package also received named binaries and the single file did not; equal XML shows that
    // named binaries leave no trace in it.
    EXPECT_EQ(single->regularFileContents(),
              package->fileWrapperNamed(QStringLiteral("main.xml"))->regularFileContents());
}

TEST(ArchiveWriter, ManyPooledObjectsAreFoundByContent) {
    // Each reference is a hash look-up; equal objects made apart share their entry.
    TestArchiver archiver;
    archiver.encodeRootObject(ScriptedRoot([](TQXMLEncoder& c) {
        // The second round makes new objects with the same contents. They must get the numbers of
        // the first round, so 40000 requests leave 20000 entries.
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < 20000; ++i) {
                const QString ref =
                    c.getPooledObjectReferenceForType(TestLanguage::with(QString::number(i)), QStringLiteral("tl"));
                // Throwing ends the run at the first wrong reference instead of reporting up to
                // 40000 failures.
                if (ref != QStringLiteral("TL-%1").arg(i)) throw std::runtime_error("wrong reference");
            }
    }));
    // The space in the pattern makes it match start tags with attributes only, one for each pooled
    // entry.
    EXPECT_EQ(archiver.detachMainBuffer().count("<tl "), 20000);
}

}  // namespace kavrit
