/*
 * Checks the property list reader and writer against each other and against fixed documents. Most
 * documents pass through a small helper that wraps an XML fragment in a declaration and a plist
 * element, while the refusal cases spell out their own root because the root itself may be what is
 * wrong. Round trips write a dictionary, read it back, compare the two as objects and then write
 * again to compare bytes. Failures are judged by the error's code, so an unreadable value, a wrong
 * structure, broken XML and an exceeded limit stay distinguishable for callers.
 */
#include "base/xml/TQPropertyList.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>

namespace kavrit {

namespace {

// The default limits apply unless a test passes its own. The wrapper is part of the document
// handed to the reader, so the bytes read are more than those of the body.
ObjectRef read(const QByteArray& body, Error* error = nullptr, const TQPropertyListLimits& limits = {}) {
    return TQPropertyListWithData("<?xml version=\"1.0\"?>\n<plist version=\"1.0\">" + body + "</plist>", error,
                                  limits);
}

TEST(PropertyList, ReadsEveryKind) {
    // The data element has line breaks and tabs inside its base64: "aGVs" gives "hel" and "bG8="
    // gives "lo", so the expected "hello" needs the white space skipped.
    const ObjectRef root =
        read("<dict>\n\t<key>s</key><string>a &amp; b</string>\n"
             "\t<key>i</key><integer>-42</integer><key>u</key><integer>18446744073709551615</integer>"
             "<key>r</key><real>2.5</real><key>t</key><true/><key>f</key><false/>"
             "<key>d</key><data>\n\taGVs\n\tbG8=\n</data>"
             "<key>date</key><date>2021-03-04T05:06:07Z</date>"
             "<key>a</key><array><string>x</string><array/></array>"
             "<key>e</key><dict/></dict>");
    ASSERT_TRUE(root);
    // The cast is to a reference, so a root of another kind throws std::bad_cast and fails the
    // test here instead of giving a null pointer.
    const auto& d = dynamic_cast<const Dictionary&>(*root);
    EXPECT_EQ(d.stringForKey("s"), "a & b");
    EXPECT_EQ(d.intForKey("i"), -42);
    // 18446744073709551615 is 2^64 - 1, above the signed 64-bit range, so it has to be read back
    // as unsigned.
    EXPECT_EQ(d.valueForKey<Number>("u")->unsignedValue(), 18446744073709551615u);
    EXPECT_EQ(d.doubleForKey("r"), 2.5);
    // The kind is checked besides the value, so that an integer 1 cannot stand in for true.
    EXPECT_EQ(d.valueForKey<Number>("t")->kind(), Number::Kind::Bool);
    EXPECT_TRUE(d.boolForKey("t"));
    // The second argument is the opposite of what is expected, so an answer that merely handed it
    // back would fail.
    EXPECT_FALSE(d.boolForKey("f", true));
    EXPECT_EQ(d.valueForKey<Data>("d")->bytes(), "hello");
    EXPECT_EQ(d.valueForKey<Date>("date")->dateTime(), QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC));
    ASSERT_TRUE(d.valueForKey<Array>("a"));
    // The two members are the string and the empty array after it; an empty container still counts
    // as a member.
    EXPECT_EQ(d.valueForKey<Array>("a")->count(), 2u);
    EXPECT_TRUE(d.valueForKey<Dictionary>("e")->isEmpty());
}

// Covers both directions at once: equality with the original shows that nothing was lost, and a
// second writing that gives the same bytes shows that the output, key order included, survives a
// round trip.
TEST(PropertyList, WritesWhatReadsBackEqual) {
    auto d = Dictionary::make();
    d->setObjectForKey(String::with(QStringLiteral("two\nlines\tand <tags> & \u00e9\U0001F600")), "text");
    d->setObjectForKey(Number::withInt(-7), "int");
    d->setObjectForKey(Number::withUInt(~std::uint64_t(0)), "uint");
    // 0.1 has no exact binary form, so equality after reading needs enough digits in the text to
    // find the same double again.
    d->setObjectForKey(Number::withDouble(0.1), "real");
    d->setObjectForKey(Number::withDouble(-std::numeric_limits<double>::infinity()), "inf");
    d->setObjectForKey(Number::withBool(true), "yes");
    // The length 4 is passed because the bytes begin with a zero, at which a constructor without a
    // length would stop.
    d->setObjectForKey(Data::with(QByteArray("\0\1\2\xff", 4)), "data");
    d->setObjectForKey(Date::with(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5, 678), Qt::UTC)), "date");
    // Markup characters in the key show that keys are escaped as well as string values.
    d->setObjectForKey(Array::make({String::with("x"), Dictionary::make()}), "key with <&>");
    Error error;
    const QByteArray xml = TQPropertyListXMLData(*d, &error);
    ASSERT_FALSE(xml.isEmpty()) << error.description().toStdString();
    const ObjectRef back = TQPropertyListWithData(xml, &error);
    ASSERT_TRUE(back) << error.description().toStdString();
    EXPECT_TRUE(back->isEqual(*d)) << xml.toStdString();
    EXPECT_EQ(TQPropertyListXMLData(*back, nullptr), xml);

    // NaN compares unequal to itself, so it is read apart from the dictionary above and tested
    // with isnan.
    const ObjectRef nan = read("<real>nan</real>");
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(dynamic_cast<const Number&>(*nan).doubleValue()));
}

// XML 1.0 has no character, not even a reference, for a control but tab and line breaks, U+FFFE,
// U+FFFF or an unpaired surrogate: a key or string holding one is written in a form XML allows and
// reads back exactly.
TEST(PropertyList, TextsXMLHasNoCharacterForReadBackExactly) {
    // In order: four NULs, a control inside text, a control after an allowed tab, U+FFFE, a high
    // surrogate without its low half, and a low surrogate without its high half.
    const QString texts[] = {
        QString(4, QChar(0)),   QStringLiteral("a\u0001b"),          QStringLiteral("tab\there\u001f"),
        QString(QChar(0xFFFE)), QStringLiteral("x") + QChar(0xD800), QString(QChar(0xDC00)) + QStringLiteral("y"),
    };
    for (const QString& text : texts) {
        auto d = Dictionary::make();
        // The same text serves as key and as value, and once more inside an array, so that the
        // three places a text can stand go through the special form.
        d->setObjectForKey(String::with(text), text);
        d->setObjectForKey(Array::make({String::with(text)}), "list");
        Error error;
        const QByteArray xml = TQPropertyListXMLData(*d, &error);
        ASSERT_FALSE(xml.isEmpty()) << error.description().toStdString();
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative and
        // fail the comparison with 0x20.
        for (const char c : xml) EXPECT_TRUE(uchar(c) >= 0x20 || c == '\t' || c == '\n') << xml.toStdString();
        // No numeric character reference may appear at all, since XML 1.0 forbids a reference to
        // these characters just as it forbids the characters.
        EXPECT_FALSE(xml.contains("&#")) << xml.toStdString();
        const ObjectRef back = TQPropertyListWithData(xml, &error);
        ASSERT_TRUE(back) << error.description().toStdString();
        EXPECT_TRUE(back->isEqual(*d)) << xml.toStdString();
        EXPECT_EQ(TQPropertyListXMLData(*back, nullptr), xml);
    }
    // Files written before held references; they read as they did.
    const ObjectRef old = read("<array><string>a&#1;b</string><string>&#0;</string></array>");
    ASSERT_TRUE(old);
    // The reference to 1 gives U+0001, while the reference to 0 gives the replacement character
    // U+FFFD instead of a NUL.
    EXPECT_TRUE(
        old->isEqual(*Array::make({String::with(QStringLiteral("a\u0001b")), String::with(QString(QChar(0xFFFD)))})));
}

TEST(PropertyList, RefusesWhatIsNoPropertyList) {
    struct Case {
        const char* name;
        QByteArray document;
        int code;
    };
    // The code tells what kind of fault was met: a structure that is no property list, a value
    // whose text cannot be read, or XML that is broken. The utf-16 encoding is known and takes
    // base64, so "YQ==" fails as a value: it decodes to one byte, half a UTF-16 unit. The encoding
    // "utf-8" is not known and fails as structure.
    const Case cases[] = {
        {"other root", "<dict/>", kTQPropertyListNotAPropertyList},
        {"empty plist", "<plist></plist>", kTQPropertyListNotAPropertyList},
        {"two roots", "<plist><string/><string/></plist>", kTQPropertyListNotAPropertyList},
        {"unknown element", "<plist><set/></plist>", kTQPropertyListNotAPropertyList},
        {"key without value", "<plist><dict><key>a</key></dict></plist>", kTQPropertyListNotAPropertyList},
        {"value without key", "<plist><dict><string>a</string></dict></plist>", kTQPropertyListNotAPropertyList},
        {"text outside values", "<plist><array>x</array></plist>", kTQPropertyListNotAPropertyList},
        {"element in a string", "<plist><string><true/></string></plist>", kTQPropertyListNotAPropertyList},
        {"bad integer", "<plist><integer>1.5</integer></plist>", kTQPropertyListBadValue},
        {"integer out of range", "<plist><integer>-99999999999999999999</integer></plist>", kTQPropertyListBadValue},
        {"bad real", "<plist><real>1,5</real></plist>", kTQPropertyListBadValue},
        {"bad base64", "<plist><data>a*b=</data></plist>", kTQPropertyListBadValue},
        {"bad date", "<plist><date>yesterday</date></plist>", kTQPropertyListBadValue},
        {"unknown text encoding", "<plist><string encoding='utf-8'>YQ==</string></plist>",
         kTQPropertyListNotAPropertyList},
        {"utf-16 of odd length", "<plist><string encoding='utf-16'>YQ==</string></plist>", kTQPropertyListBadValue},
        {"utf-16 key of bad base64", "<plist><dict><key encoding='utf-16'>*</key><true/></dict></plist>",
         kTQPropertyListBadValue},
        {"not well-formed", "<plist><string>a</plist>", kTQPropertyListSyntaxError},
        {"unterminated", "<plist><array>", kTQPropertyListSyntaxError},
    };
    for (const Case& c : cases) {
        // A new Error for each case keeps a code left by the previous one from passing.
        Error error;
        EXPECT_FALSE(TQPropertyListWithData(c.document, &error)) << c.name;
        EXPECT_EQ(error.domain(), TQPropertyListErrorDomain) << c.name;
        EXPECT_EQ(error.code(), c.code) << c.name << ": " << error.description().toStdString();
    }
}

TEST(PropertyList, KeepsToItsLimits) {
    Error error;
    // Three nested arrays go one past a depth of 2; the two nested arrays tried next stand exactly
    // at the limit and are accepted, so the limit is inclusive.
    EXPECT_FALSE(read("<array><array><array/></array></array>", &error, {.maximumDepth = 2}));
    EXPECT_EQ(error.code(), kTQPropertyListTooLarge);
    EXPECT_TRUE(read("<array><array/></array>", nullptr, {.maximumDepth = 2}));
    // The array and its three members make four values against a limit of three.
    EXPECT_FALSE(read("<array><true/><true/><true/></array>", &error, {.maximumValues = 3}));
    EXPECT_EQ(error.code(), kTQPropertyListTooLarge);
    // The text alone has 11 characters, below 20, so the length that is limited takes in the
    // markup too.
    EXPECT_FALSE(read("<string>long enough</string>", &error, {.maximumLength = 20}));
    EXPECT_EQ(error.code(), kTQPropertyListTooLarge);

    // The writer refuses kinds it cannot hold, and nesting past the reader's limit.
    EXPECT_TRUE(TQPropertyListXMLData(*Null::null(), &error).isEmpty());
    EXPECT_EQ(error.code(), kTQPropertyListUnsupportedValue);
    Ref<Array> deep = Array::make();
    // Each round wraps the previous array in a new one, which gives 101 levels after 100 rounds.
    for (int i = 0; i < 100; ++i) deep = Array::make({ObjectRef(deep)});
    EXPECT_TRUE(TQPropertyListXMLData(*deep, &error).isEmpty());
    EXPECT_EQ(error.code(), kTQPropertyListTooLarge);
}

}  // namespace

}  // namespace kavrit
