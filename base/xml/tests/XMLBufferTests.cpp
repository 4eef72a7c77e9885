/*
 * Checks the XML writer byte by byte, then feeds what it wrote to the program's own parser.
 * Elements are opened and closed in pairs, and a start tag stays open for attributes until content
 * arrives, which decides between the short form of an empty element and a separate end tag. Much
 * of what is tested follows from that state: which calls end the start tag, which leave it open
 * and which raise an exception outside it. The rest concerns text escaping, surrogate pairs,
 * number formats, growth and hand-over of the storage, and writing to a file.
 */
#include "base/xml/TQXMLBuffer.h"
#include "base/xml/TQXMLParserImp.h"

#include "platform/foundation/Exception.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <string>

namespace kavrit {

namespace {

std::string bytesOf(const TQXMLBuffer& b) { return std::string(b.bytes()); }

QString fromUnits(std::initializer_list<char16_t> units) {
    QString s;
    for (char16_t u : units) s.append(QChar(u));
    return s;
}

// Collects the text of the one element of a document.
class TextCollector : public TQEXMParserDelegate {
public:
    bool parserDidStartElementAttributes(TQXMLParser&, const QString& name, const Ref<const Dictionary>& a) override {
        element = name;
        // Kept by reference for the check after the parse; a second element would replace both
        // name and attributes, so this suits documents with one element.
        attributes = a;
        return true;
    }
    bool parserFoundCharacters(TQXMLParser&, const QString& s) override {
        // Appended, not assigned, so text that arrives in several calls ends up whole.
        text += s;
        return true;
    }
    QString element;
    QString text;
    Ref<const Dictionary> attributes;
};

}  // namespace

TEST(XMLBuffer, EmptyElementsAndContent) {
    TQXMLBuffer b;
    b.openElement("a");
    b.closeElement("a");
    b.openElement("b");
    // Pushing an empty string does not end the start tag, so the element still closes as <b/>.
    // Opening a child does end it, as <c> shows.
    b.pushString(QString());
    b.closeElement("b");
    b.openElement("c");
    b.openElement("d");
    b.pushString(QStringLiteral("x"));
    b.closeElement("d");
    b.closeElement(QStringLiteral("c"));
    EXPECT_EQ(bytesOf(b), "<a/><b/><c><d>x</d></c>");
    // After the last end tag the buffer no longer counts as inside a start tag.
    EXPECT_FALSE(b.insideOpenTag());
}

TEST(XMLBuffer, DeclarationAndNamespacePrefix) {
    TQXMLBuffer b("w:");
    b.addXMLDeclaration();
    b.openElement("p");
    b.addStringAttributeValue("val", "1");
    // Ends the start tag without adding text, so that closing writes </w:p> and not the short
    // form. The prefix goes on the element and on the attribute name, but not on the declaration.
    b.ensureDocumentText();
    b.closeElement("p");
    EXPECT_EQ(bytesOf(b), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<w:p w:val='1'></w:p>");
}

TEST(XMLBuffer, EscapesContentText) {
    TQXMLBuffer b;
    // Tab, line feed and U+0001 become references of four hexadecimal digits, both quotes are
    // escaped even in content, and 0x7F goes out as it is.
    b.pushString(QStringLiteral("\t\n\"&'<>a\x01") + QChar(0x7F));
    EXPECT_EQ(bytesOf(b), "&#x0009;&#x000A;&quot;&amp;&apos;&lt;&gt;a&#x0001;\x7F");
}

TEST(XMLBuffer, WritesUTF8AndReplacesUnpairedSurrogates) {
    // 0xD83D and 0xDE00 combine to 0x10000 + (0x3D << 10) + 0x200 = U+1F600, four bytes in UTF-8.
    // In the last case the first 0xD800 has no low half and becomes U+FFFD, while the second pairs
    // with 0xDC00 to U+10000. The literal before "a" is split because "a" is a hexadecimal digit
    // and would extend the escape.
    struct Case {
        QString text;
        std::string bytes;
    } cases[] = {
        {fromUnits({0xE9}), "\xC3\xA9"},
        {fromUnits({0x20AC}), "\xE2\x82\xAC"},
        {fromUnits({0xD83D, 0xDE00}), "\xF0\x9F\x98\x80"},
        {fromUnits({0xD800}), "\xEF\xBF\xBD"},
        {fromUnits({0xDC00, 0x61}), "\xEF\xBF\xBD"
                                    "a"},
        {fromUnits({0xD800, 0xD800, 0xDC00}), "\xEF\xBF\xBD\xF0\x90\x80\x80"},
    };
    for (const auto& c : cases) {
        TQXMLBuffer content;
        content.pushString(c.text);
        EXPECT_EQ(bytesOf(content), c.bytes) << c.text.toStdString();
        TQXMLBuffer attribute;
        // The element is left open, so the expected bytes end after the attribute's closing quote.
        attribute.openElement("e");
        attribute.addStringAttributeValue("v", c.text);
        EXPECT_EQ(bytesOf(attribute), "<e v='" + c.bytes + "'") << c.text.toStdString();
    }
    // A pair that straddles the end of a range is not split into a pair of halves.
    TQXMLBuffer b;
    const QString s = QStringLiteral("a") + fromUnits({0xD83D, 0xDE00});
    // The first range takes "a" and the high half alone, which is written as U+FFFD. The second
    // starts at that same high half and takes the whole pair, so it gives the real character.
    b.pushStringRange(s, MakeRange(0, 2));
    b.pushStringRange(s, MakeRange(1, 2));
    EXPECT_EQ(bytesOf(b), "a\xEF\xBF\xBD\xF0\x9F\x98\x80");
    // The string has 3 units, and a range of 2 from index 2 would end at 4.
    EXPECT_THROW(b.pushStringRange(s, MakeRange(2, 2)), Exception);
}

TEST(XMLBuffer, LongTextKeepsPairsAcrossInternalChunks) {
    // With 1023 letters in front, the high half stands at index 1023 and the low half at 1024, so
    // a chunk of 1024 units would end between them.
    QString s(1023, QChar(u'x'));
    s += fromUnits({0xD83D, 0xDE00});
    TQXMLBuffer b;
    b.pushString(s);
    EXPECT_EQ(bytesOf(b), std::string(1023, 'x') + "\xF0\x9F\x98\x80");
}

TEST(XMLBuffer, EscapesAttributeValues) {
    TQXMLBuffer b;
    b.openElement("e");
    // Attribute values stand between apostrophes, so an apostrophe inside must be escaped. This
    // overload takes bytes, and the two UTF-8 bytes at the end go out unchanged; the next call
    // takes a QString.
    b.addStringAttributeValue("a", "it's <\"&\">\t\xC3\xA9");
    b.addStringAttributeValue("b", QStringLiteral("it's"));
    b.closeElement("e");
    EXPECT_EQ(bytesOf(b), "<e a='it&apos;s &lt;&quot;&amp;&quot;&gt;&#x0009;\xC3\xA9' b='it&apos;s'/>");
}

TEST(XMLBuffer, FormatsNumbersLikePrintfInTheCLocale) {
    // The reference is printf in the C locale, whatever locale earlier tests of this program set.
    struct CNumericLocale {
        // The member is initialised before the constructor body changes the locale. It is a copy
        // because the text setlocale returns may be overwritten by the next call.
        std::string previous = std::setlocale(LC_NUMERIC, nullptr);
        CNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }
        ~CNumericLocale() { std::setlocale(LC_NUMERIC, previous.c_str()); }
    } cLocale;
    // Includes negative zero, the smallest subnormal, the largest double and a float widened to
    // double, whose extra digits must show.
    const double doubles[] = {0.5,    1.0 / 3, 0.1,       12.0,  -0.0, 1e21, 1e-5, 123456789012345678.0,
                              5e-324, DBL_MAX, -2.5e-300, 100.0, 0.1f};
    TQXMLBuffer b;
    for (double d : doubles) {
        char expected[64];
        // Seventeen significant digits are enough to identify a double, and %g drops trailing
        // zeros, so 12.0 gives "12".
        std::snprintf(expected, sizeof expected, "%0.17g", d);
        EXPECT_EQ(std::string(b.doubleToString(d)), expected);
        // The float form writes the same digits as the double form; it does not shorten to float
        // precision.
        EXPECT_EQ(std::string(b.floatToString(d)), expected);
    }
    // Fixed texts, so that the format is also pinned down without printf.
    EXPECT_EQ(b.doubleToString(1.0 / 3), "0.33333333333333331");
    EXPECT_EQ(b.doubleToString(0.1), "0.10000000000000001");
    EXPECT_EQ(b.doubleToString(12.0), "12");
    // What a reader makes of "inf" and "nan", so that what was read is what is written again.
    for (double d : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(b.doubleToString(d), "0");
        EXPECT_EQ(b.floatToString(d), "0");
    }
    for (std::int64_t i : {std::int64_t(0), std::int64_t(-1), std::numeric_limits<std::int64_t>::min(),
                           std::numeric_limits<std::int64_t>::max()}) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%lld", static_cast<long long>(i));
        EXPECT_EQ(std::string(b.integerToString(i)), expected);
    }

    // The pushed values follow one another without separators: 7, 2.25, 0A and FF make
    // "72.250AFF". Hexadecimal bytes have two digits and the reference four, both in capitals.
    b.openElement("n");
    b.addFloatAttributeValue("f", 0.5);
    b.addDoubleAttributeValue("d", 1.0 / 3);
    b.addIntegerAttributeValue("i", -42);
    b.pushInteger(7);
    b.pushFloat(2.25);
    b.pushHexByte(0x0A);
    b.pushHexByte(0xFF);
    b.pushHexEndcodedUnishortEntity(0xABC);
    b.closeElement("n");
    EXPECT_EQ(bytesOf(b), "<n f='0.5' d='0.33333333333333331' i='-42'>72.250AFF&#x0ABC;</n>");
}

TEST(XMLBuffer, AttributeOutsideStartTagRaisesAndWritesNothing) {
    TQXMLBuffer b;
    b.openElement("e");
    // The text ends the start tag, and from here on no attribute can be added.
    b.pushString(QStringLiteral("x"));
    const std::size_t size = b.logicalSize();
    // The reasons are compared in full. The integer one also names the attribute, "(count)", and
    // the others do not.
    struct Case {
        std::function<void()> add;
        QString reason;
    } cases[] = {
        {[&] { b.addStringAttributeValue("s", "v"); }, QStringLiteral("Added string attribute while not inside tag")},
        {[&] { b.addStringAttributeValue("s", QStringLiteral("v")); },
         QStringLiteral("Added string attribute while not inside tag")},
        {[&] { b.addIntegerAttributeValue("count", 1); },
         QStringLiteral("Added integer attribute while not inside tag (count)")},
        {[&] { b.addFloatAttributeValue("f", 1); }, QStringLiteral("Added tqfloat_t attribute while not inside tag")},
        {[&] { b.addDoubleAttributeValue("d", 1); }, QStringLiteral("Added double attribute while not inside tag")},
    };
    for (const auto& c : cases) {
        try {
            c.add();
            // Reached when nothing was thrown; without it a missing exception would go unnoticed.
            ADD_FAILURE() << "no exception for " << c.reason.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), QStringLiteral("TQXMLWriteError"));
            EXPECT_EQ(e.reason(), c.reason);
        }
        // The check must come before writing: a call that had already added a space or a name
        // would leave broken markup behind.
        EXPECT_EQ(b.logicalSize(), size);
    }
}

TEST(XMLBuffer, RawBytesAndAppendedBuffers) {
    TQXMLBuffer inner;
    inner.openElement("i");
    inner.closeElement("i");
    TQXMLBuffer b;
    b.openElement("o");
    // Raw bytes do not end the start tag, so the comment lands inside "<o". Appending another
    // buffer does end it, which is where the ">" before <i/> comes from.
    b.pushCString("<!-- raw -->");
    b.appendXMLBuffer(inner);
    b.closeElement("o");
    EXPECT_EQ(bytesOf(b), "<o<!-- raw -->><i/></o>");
    const char* c = b.asCString();
    EXPECT_STREQ(c, "<o<!-- raw -->><i/></o>");
    // The terminating zero that asCString needs is not counted in the logical size.
    EXPECT_EQ(b.logicalSize(), std::strlen(c));
}

TEST(XMLBuffer, PrependedBytesStandBeforeTheBuffersOwn) {
    // Within the storage and beyond it.
    for (const std::size_t length : {std::size_t(10), std::size_t(300)}) {
        TQXMLBuffer b;
        b.openElement("body");
        // Ends the start tag first, because pushCString would otherwise put the text inside
        // "<body".
        b.ensureDocumentText();
        const std::string text(length, 'x');
        b.pushCString(text);
        // With 10 letters the bytes fit into the initial 256; with 300 they do not. The element
        // closed afterwards shows that writing goes on at the end once the contents have moved.
        b.prependBytes("<head>");
        b.closeElement("body");
        EXPECT_EQ(bytesOf(b), "<head><body>" + text + "</body>") << length;
    }
}

TEST(XMLBuffer, GrowsGeometricallyAndDetaches) {
    TQXMLBuffer b;
    EXPECT_EQ(b.physicalSize(), 256u);
    std::set<std::size_t> sizes;
    // One byte at a time for 2^20 rounds, recording each storage size that occurs.
    for (int i = 0; i < 1 << 20; ++i) {
        b.pushCString("x");
        sizes.insert(b.physicalSize());
    }
    EXPECT_EQ(b.logicalSize(), std::size_t(1) << 20);
    // Doubling from 2^8 to 2^20 passes through 13 sizes, so the bound leaves room for one more.
    // Growth by a fixed step would give far more.
    EXPECT_LE(sizes.size(), 14u);  // 256 doubled up to 1 MiB
    // Taken before the detaching call, which empties the buffer.
    const QByteArray copy = b.makeDataYesCopy();
    const QByteArray data = b.detacheData();
    EXPECT_EQ(data.size(), 1 << 20);
    EXPECT_LE(data.capacity(), 1 << 20);  // the storage grew by doubling once, not twice
    EXPECT_EQ(copy, data);
    EXPECT_EQ(b.logicalSize(), 0u);
    EXPECT_EQ(b.physicalSize(), 0u);
    // The buffer has no storage left at this point, so writing again must allocate anew.
    b.openElement("a");
    b.closeElement("a");
    EXPECT_EQ(bytesOf(b), "<a/>");
}

TEST(XMLBuffer, WritesFilesAtomically) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TQXMLBuffer b;
    b.openElement("a");
    b.closeElement("a");
    const QString path = dir.filePath(QStringLiteral("out.xml"));
    ASSERT_TRUE(b.writeToFile(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<a/>"));
    // The directory "missing" does not exist; the failure is reported by the return value.
    EXPECT_FALSE(b.writeToFile(dir.filePath(QStringLiteral("missing/out.xml"))));
}

// What the buffer writes, the program's own reader gives back unchanged; unpaired surrogates
// and NUL come back as U+FFFD.
TEST(XMLBuffer, ReaderGivesBackWhatWasWritten) {
    const QString kFFFD(QChar(0xFFFD));
    // Line breaks and tabs survive because they are written as references. Written raw, a parser
    // would turn them into spaces in an attribute and a carriage return into a line feed in
    // content.
    struct Case {
        QString written;
        QString read;
    } cases[] = {
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral(" two  spaces "), QStringLiteral(" two  spaces ")},
        {QStringLiteral("line\nbreak\r\ttab"), QStringLiteral("line\nbreak\r\ttab")},
        {QStringLiteral("<&>\"'"), QStringLiteral("<&>\"'")},
        {fromUnits({0x01, 0x1F, 0x7F, 0xFFFE, 0xD83D, 0xDE00, 0x05D0}),
         fromUnits({0x01, 0x1F, 0x7F, 0xFFFE, 0xD83D, 0xDE00, 0x05D0})},
        {fromUnits({0xD800, 0x61, 0xDFFF}), kFFFD + QStringLiteral("a") + kFFFD},
        {fromUnits({0x00, 0x62}), kFFFD + QStringLiteral("b")},
    };
    for (const auto& c : cases) {
        TQXMLBuffer b;
        b.openElement("e");
        // The same text goes out once as attribute and once as content, since the two are escaped
        // and read separately.
        b.addStringAttributeValue("v", c.written);
        b.pushString(c.written);
        b.closeElement("e");
        // Declared before the parser that is given its address, so it outlives the parser.
        TextCollector collector;
        TQXMLParserImp parser(b.makeDataYesCopy());
        parser.setDelegate(&collector);
        ASSERT_TRUE(parser.parse()) << parser.error().description().toStdString();
        EXPECT_EQ(collector.text, c.read) << c.written.toStdString();
        ASSERT_TRUE(collector.attributes);
        EXPECT_EQ(collector.attributes->stringForKey(QStringLiteral("v")), c.read);
    }
}

// An XML name written as an element reads back as that one name.
TEST(XMLBuffer, XMLNames) {
    // The refused names include U+00D7, which lies among the Latin letters but is a sign, a
    // combining mark in first place, and surrogates without their partner. 0xD800 with 0xDC00 is
    // U+10000, a letter, and so may start a name.
    struct Case {
        QString name;
        bool isName;
    } cases[] = {
        {QStringLiteral("a"), true},
        {QStringLiteral("_x"), true},
        {QStringLiteral("ns:key"), true},
        {QStringLiteral("x.y-z9"), true},
        {QString::fromUtf8("\xC3\xBCn\xC3\xAF"), true},         // üni
        {QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC"), true},  // two ideographs
        {QString::fromUtf8("a\xC2\xB7"
                           "b\xCC\x81"),
         true},                                     // middle dot, combining acute
        {fromUnits({0xD800, 0xDC00, 0x31}), true},  // a plane-1 letter, then a digit
        {QString(), false},
        {QStringLiteral("my variable"), false},
        {QStringLiteral("1st"), false},
        {QStringLiteral("-a"), false},
        {QStringLiteral(".a"), false},
        {fromUnits({0x0301, 0x61}), false},  // a mark cannot start a name
        {QStringLiteral("a/b"), false},
        {QStringLiteral("a>b"), false},
        {QStringLiteral("a&b"), false},
        {QStringLiteral("a=b"), false},
        {QStringLiteral("a'b"), false},
        {QStringLiteral("a\"b"), false},
        {QStringLiteral("a\tb"), false},
        {fromUnits({0xD7}), false},
        {fromUnits({0x61, 0xFFFE}), false},
        {fromUnits({0x61, 0xD800}), false},
        {fromUnits({0xDC00, 0x61}), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TQXMLIsName(c.name), c.isName) << c.name.toStdString();
        // Texts that are not names stop here, since writing them as an element would not give a
        // document that can be read back.
        if (!c.isName) continue;
        TQXMLBuffer b;
        b.openElement(c.name);
        b.closeElement(c.name);
        TextCollector collector;
        TQXMLParserImp parser(b.makeDataYesCopy());
        parser.setDelegate(&collector);
        ASSERT_TRUE(parser.parse()) << c.name.toStdString();
        EXPECT_EQ(collector.element, c.name);
    }
}

}  // namespace kavrit
