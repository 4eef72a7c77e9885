/*
 * Checks that XML text becomes a tree of dictionaries and arrays, and that the tree can be written
 * out as XML again. The extractor turns bytes into a document dictionary whose child is the top
 * element. Elements are dictionaries and text is string objects, mixed in document order in the
 * subelements array. The lookup helpers search such a tree, and the writer turns it back into
 * bytes. The tests run from reading through lookups, failures and limits to writing, and use the
 * fixture's shared helpers to read XML and reach child entries.
 */
#include "base/xml/TQXMLGenericXML.h"
#include "base/xml/TQXMLGenericXMLExtractor.h"
#include "base/xml/TQXMLGenericXMLWriter.h"
#include "base/xml/TQXMLParserImp.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit {

namespace {

class GenericXML : public ::testing::Test {
protected:
    // The variable is set for the whole process and keeps its value after the test's directory has
    // been removed.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());  // lookups that fail are logged
    }
    // A failed parse is recorded here but does not end the test, and a null tree is returned, so
    // callers assert on the result before they dereference it.
    static Ref<Dictionary> read(const QByteArray& xml) {
        Error error;
        Ref<Dictionary> tree = TQXMLGenericXMLExtractor::extractDocumentDictionaryWithDataError(xml, &error);
        EXPECT_TRUE(tree) << error.description().toStdString();
        return tree;
    }
    // An element without children has no array at all, so a shared empty one stands in and callers
    // can check the count without a null test.
    static const Array& children(const Dictionary& d) {
        static const Array empty;
        const Array* a = subelements(d);
        return a ? *a : empty;
    }
    QTemporaryDir dir;
};

// The cast result is dereferenced unchecked, so the entry passed in must be a dictionary, not a
// text.
const Dictionary& element(const ObjectRef& o) { return *objectCast<const Dictionary>(o.get()); }

}  // namespace

TEST_F(GenericXML, ReadsElementsAttributesAndText) {
    const auto tree = read("<?xml version='1.0'?>\n<x>a b</x>");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->stringForKey(TQGXEName), QStringLiteral("root-element"));
    // Neither the declaration nor the line break after it becomes a child, which leaves x alone
    // under the root.
    ASSERT_EQ(children(*tree).count(), 1u);
    const Dictionary& x = element(children(*tree)[0]);
    EXPECT_EQ(x.stringForKey(TQGXEName), QStringLiteral("x"));
    EXPECT_FALSE(x.containsKey(TQGXEAttributes));
    ASSERT_EQ(children(x).count(), 1u);
    EXPECT_EQ(children(x)[0]->description(), QStringLiteral("a b"));

    const auto mixed = read("<x k='v'>one &amp; two<y/>three\nfour</x>");
    ASSERT_TRUE(mixed);
    const Dictionary& m = element(children(*mixed)[0]);
    EXPECT_EQ(m.valueForKey<Dictionary>(TQGXEAttributes)->stringForKey(QStringLiteral("k")), QStringLiteral("v"));
    const Array& parts = children(m);
    // The parser reports text in pieces around references and line breaks, and neighbouring pieces
    // are joined here: "one ", "&" and " two" make one entry, and "three" and "four" make another.
    ASSERT_EQ(parts.count(), 3u);
    EXPECT_EQ(parts[0]->description(), QStringLiteral("one & two"));
    EXPECT_EQ(element(parts[1]).stringForKey(TQGXEName), QStringLiteral("y"));
    EXPECT_FALSE(element(parts[1]).containsKey(TQGXESubElements));
    EXPECT_EQ(parts[2]->description(), QStringLiteral("threefour"));
}

TEST_F(GenericXML, LooksUpSubelementsByName) {
    const auto tree = read("<info>lead text<title>T</title><empty/><title>second</title><num>1<b/></num></info>");
    ASSERT_TRUE(tree);
    const Dictionary* info = subelementNamed(*tree, QStringLiteral("info"));
    ASSERT_TRUE(info);
    const Dictionary* title = subelementNamed(*info, QStringLiteral("title"));
    ASSERT_TRUE(title);
    // Two children are called title; the first in document order is found, hence "T" and not
    // "second".
    EXPECT_EQ(textSubelementNamed(*info, QStringLiteral("title")), QStringLiteral("T"));
    EXPECT_FALSE(subelementNamed(*info, QStringLiteral("missing")));
    EXPECT_FALSE(textSubelementNamed(*info, QStringLiteral("missing")));
    // An element gives no text when it has no children, as here, or when an element stands beside
    // its text, as in num below.
    EXPECT_FALSE(textSubelementNamed(*info, QStringLiteral("empty")));
    EXPECT_FALSE(textSubelementNamed(*info, QStringLiteral("num")));
}

TEST_F(GenericXML, FailedParsesGiveNoTree) {
    struct Case {
        QByteArray xml;
        std::int64_t code;
    } cases[] = {{"<a><b></a>", TQXMLMismatchOpenCloseElementError}, {"<a><b/>", TQXMLUnexpectedEndOfFileError}};
    for (const auto& c : cases) {
        Error error;
        EXPECT_FALSE(TQXMLGenericXMLExtractor::extractDocumentDictionaryWithDataError(c.xml, &error));
        EXPECT_EQ(error.domain(), TQXMLParserErrorDomain);
        EXPECT_EQ(error.code(), c.code);
        // The error pointer is optional; without it the null tree is the only sign of failure.
        EXPECT_FALSE(TQXMLGenericXMLExtractor::extractDocumentDictionaryWithDataError(c.xml, nullptr));
    }
}

TEST_F(GenericXML, LimitsBoundDepthAndLength) {
    // The document is 25 bytes long and three elements deep. Both limits are inclusive, so 3 and
    // 25 pass while 2 and 24 fail. Each failing row leaves the other limit generous, so just one
    // can be the cause.
    const QByteArray xml = "<a><b><c>text</c></b></a>";
    struct Case {
        const char* what;
        TQXMLGenericXMLLimits limits;
        std::int64_t code;  // 0: read
    } cases[] = {{"within both", {.maximumDepth = 3, .maximumLength = 25}, 0},
                 {"one level too deep", {.maximumDepth = 2, .maximumLength = 1000}, TQXMLNestingTooDeepError},
                 {"one byte too long", {.maximumDepth = 10, .maximumLength = 24}, TQXMLDocumentTooLargeError}};
    for (const Case& c : cases) {
        Error error;
        const auto tree = TQXMLGenericXMLExtractor::extractDocumentDictionaryWithDataError(xml, &error, c.limits);
        EXPECT_EQ(bool(tree), c.code == 0) << c.what;
        EXPECT_EQ(error.code(), c.code) << c.what;
    }
}

TEST_F(GenericXML, WritesTreesBack) {
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                           "<update version='2.1' note='a &lt; b'>\n"
                           "  <item id=\"1\">First &amp; best<![CDATA[dropped]]></item>\n"
                           "  <!-- comment -->\n"
                           "  <item id='2'><empty/>tail &#x1F600;</item>\n"
                           "  <multi>line one\n  line two</multi>\n"
                           "</update>\n";
    const auto first = read(xml);
    ASSERT_TRUE(first);
    const QByteArray written = TQXMLGenericXMLWriter::xmlDataWithDocumentDictionary(first);
    // The comment and CDATA are gone, double quotes have become single ones, and raw line breaks
    // are dropped while the indentation stays. The four spaces between the items are the two
    // before the comment plus the two after it.
    EXPECT_EQ(written.toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
              "<update version='2.1' note='a &lt; b'>  <item id='1'>First &amp; best</item>    "
              "<item id='2'><empty/>tail \xF0\x9F\x98\x80</item>  <multi>line one  line two</multi></update>");
    const auto second = read(written);
    ASSERT_TRUE(second);
    // Equality needs the runs of spaces on both sides of the comment to be one string in the first
    // tree, since the second reading finds them as one run.
    EXPECT_TRUE(first->isEqual(*second));
    EXPECT_EQ(TQXMLGenericXMLWriter::xmlDataWithDocumentDictionary(second), written);
}

TEST_F(GenericXML, WriterSkipsWhatIsNotAnElementOrText) {
    auto root = Dictionary::make();
    root->setObjectForKey(box("root-element"), TQGXEName);
    auto top = Dictionary::make();
    top->setObjectForKey(box("t"), TQGXEName);
    auto attributes = Dictionary::make();
    attributes->setObjectForKey(box("1"), QStringLiteral("a"));
    attributes->setObjectForKey(boxInt(2), QStringLiteral("b"));
    top->setObjectForKey(attributes, TQGXEAttributes);
    // The number and the dictionary without a name leave nothing in the output, like the number
    // used as attribute b. The line break in the text is written as a reference, because a raw one
    // would be dropped when read again.
    top->setObjectForKey(Array::make({box("x\n"), boxInt(5), Dictionary::make()}), TQGXESubElements);
    root->setObjectForKey(Array::make({top}), TQGXESubElements);
    EXPECT_EQ(TQXMLGenericXMLWriter::xmlDataWithDocumentDictionary(root).toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<t a='1'>x&#x000A;</t>");
}

}  // namespace kavrit
