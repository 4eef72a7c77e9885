/*
 * Exercises the importer plug-in through its plain function interface: the factory, the reference
 * counting, the interface query and the call that reads a file's metadata. Attribute values come
 * back through two callbacks that write them as lines of text, so both their content and their
 * order are compared. Most tests write a small document into a temporary folder; the last two put
 * a reader of their own in place to force long values or exceptions. The failure reason and the
 * captured log describe the call just made, so they are read before the next call.
 */
#include "plugins/importer/TQMetadataImporterPlugIn.h"

#include "platform/foundation/TQPlugInRegistry.h"
#include "plugins/importer/TQImporterLimits.h"
#include "plugins/importer/TQImporterLog.h"
#include "plugins/importer/tests/ImporterTestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <new>
#include <stdexcept>

namespace kavrit::importer {

namespace {

using namespace importertest;

// toRfc4122() gives 16 bytes in network order, the size the copy relies on. A text that is no UUID
// still gives 16 bytes, all zero, so a mistyped constant would show up as a failed comparison
// rather than a read past the end.
KavritUUIDBytes bytesOf(const char* uuid) {
    KavritUUIDBytes bytes{};
    const QByteArray raw = QUuid(QString::fromLatin1(uuid)).toRfc4122();
    std::memcpy(bytes.bytes, raw.constData(), 16);
    return bytes;
}

// Key for the registry's instance count. The tests compare that count with its value at their own
// start, not with zero, so they do not depend on what ran before them in the same process.
const QUuid kFactory(QStringLiteral(KAVRIT_IMPORTER_FACTORY_ID));

// Reads the count straight from the record, so the instance must still be alive. After the release
// that answers 0 the record is gone and this must not be called.
std::uint32_t countOf(void* instance) { return static_cast<MetadataImporterPluginType*>(instance)->refCount; }

// Records every attribute set, in order, as "key=value" or "key=[a|b]".
struct RecordedAttributes {
    QStringList lines;
    // The sink carries this object's address as the context of both callbacks. A copied or moved
    // RecordedAttributes would keep a sink that writes into the first object, so it is used where
    // it was created.
    KavritMetadataAttributes sink{this, setString, setList};

    // Static, because the sink holds plain function pointers and the object has to come back
    // through context. The value is read by its length and needs no closing zero, while the key is
    // read up to its zero.
    static void setString(void* context, const char* key, const char* value, std::size_t length) {
        static_cast<RecordedAttributes*>(context)->lines.append(QString::fromUtf8(key) + QLatin1Char('=') +
                                                                QString::fromUtf8(value, qsizetype(length)));
    }
    static void setList(void* context, const char* key, const char* const* values, const std::size_t* lengths,
                        std::size_t count) {
        QStringList items;
        // values and lengths run in parallel, count entries each. The items are joined with a bar,
        // so one item "a, b" and two items "a" and "b" give different lines.
        for (std::size_t i = 0; i < count; ++i) items.append(QString::fromUtf8(values[i], qsizetype(lengths[i])));
        static_cast<RecordedAttributes*>(context)->lines.append(QString::fromUtf8(key) + QStringLiteral("=[") +
                                                                items.join(QLatin1Char('|')) + QLatin1Char(']'));
    }
};

// The attributes GetMetadataForFile sets for a document of the type, or nothing.
std::optional<QStringList> metadataOf(const char* type, const QByteArray& path) {
    RecordedAttributes attributes;
    // The answer and the attributes must agree: a call that answers false may not have set
    // anything. An empty list from this function thus means "true, but nothing set", and nullopt
    // means "false".
    if (!GetMetadataForFile(nullptr, &attributes.sink, type, path.constData())) {
        EXPECT_TRUE(attributes.lines.isEmpty());
        return std::nullopt;
    }
    return attributes.lines;
}

QByteArray zippedDocument(const TemporaryFolder& folder, const QByteArray& body, const QString& name = "doc.kavrit") {
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot stand in a
    // function that returns one. If writing fails, the test goes on and the later comparison fails
    // too.
    EXPECT_TRUE(writeZip(folder.path(name), {{"main.xml", mainXML(body)}}));
    return folder.nativePath(name);
}

}  // namespace

TEST(TQMetadataImporterPlugIn, FactoryAnswersOnlyTheImporterType) {
    const std::uint64_t before = TQPlugInRegistry::instanceCountForFactory(kFactory);
    // An interface identifier, not the importer type, so the factory has to turn it down. A null
    // type is turned down as well, and neither call may leave an instance registered.
    const KavritUUIDBytes other = bytesOf(KAVRIT_IMPORTER_INTERFACE_ID);
    EXPECT_EQ(MetadataImporterPluginFactory(nullptr, &other), nullptr);
    EXPECT_EQ(MetadataImporterPluginFactory(nullptr, nullptr), nullptr);
    EXPECT_EQ(TQPlugInRegistry::instanceCountForFactory(kFactory), before);
}

TEST(TQMetadataImporterPlugIn, ReferenceCountingAndInterfaces) {
    const std::uint64_t before = TQPlugInRegistry::instanceCountForFactory(kFactory);
    const KavritUUIDBytes type = bytesOf(KAVRIT_IMPORTER_TYPE_ID);
    void* instance = MetadataImporterPluginFactory(nullptr, &type);
    ASSERT_NE(instance, nullptr);
    // The record begins with the pointer to its function table. Callers find the functions by
    // reading that first pointer, so the field has to stay in first place.
    EXPECT_EQ(*static_cast<const KavritMetadataImporterInterface**>(instance), &TQMetadataImporterInterfaceTable());
    EXPECT_EQ(countOf(instance), 1u);
    EXPECT_EQ(TQPlugInRegistry::instanceCountForFactory(kFactory), before + 1);

    // Starts as a value that is not null, so the null seen after the failed query proves that the
    // call itself cleared it.
    void* out = reinterpret_cast<void*>(1);
    // The type identifier is good for the factory but names no interface. A query that fails adds
    // no reference: the count stays at 1.
    EXPECT_EQ(MetadataImporterQueryInterface(instance, bytesOf(KAVRIT_IMPORTER_TYPE_ID), &out),
              KAVRIT_RESULT_NO_INTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(countOf(instance), 1u);

    EXPECT_EQ(MetadataImporterQueryInterface(instance, bytesOf(KAVRIT_IMPORTER_INTERFACE_ID), &out), KAVRIT_RESULT_OK);
    EXPECT_EQ(out, instance);
    // One reference from the factory and one from the query. Whoever gets an interface this way
    // owes a release for it.
    EXPECT_EQ(countOf(instance), 2u);
    EXPECT_EQ(MetadataImporterPluginRelease(instance), 1u);
    EXPECT_EQ(TQPlugInRegistry::instanceCountForFactory(kFactory), before + 1);
    // The second release frees the record (LeakSanitizer checks) and unregisters it.
    EXPECT_EQ(MetadataImporterPluginRelease(instance), 0u);
    EXPECT_EQ(TQPlugInRegistry::instanceCountForFactory(kFactory), before);

    // The base interface is answered too; each answer and each added reference counts.
    void* other = MetadataImporterPluginFactory(nullptr, &type);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(MetadataImporterQueryInterface(other, bytesOf(KAVRIT_BASE_INTERFACE_ID), &out), KAVRIT_RESULT_OK);
    EXPECT_EQ(out, other);
    EXPECT_EQ(MetadataImporterPluginAddRef(other), 3u);
    // Three references are open: factory, query and AddRef. The releases answer 2, 1 and 0, each
    // being the count left, and the instance is not touched after the 0.
    for (std::uint32_t left : {2u, 1u, 0u}) EXPECT_EQ(MetadataImporterPluginRelease(other), left);
    EXPECT_EQ(TQPlugInRegistry::instanceCountForFactory(kFactory), before);
}

// The order is text, keywords, authors, comment, title. The subject is in the document but is not
// given out. The keywords stay a single item: split at the commas they would be recorded as
// "a|b|c" and not as "a, b, c".
TEST(TQMetadataImporterPlugIn, FillsTheFiveAttributesInOrder) {
    TemporaryFolder folder;
    const QByteArray body = documentInfoXML({"The title", "The subject", "Ann Author"}, "a, b, c", "Notes") +
                            "\n<text><p><c>Hello</c><c> world</c></p></text>";
    const QByteArray zipped = zippedDocument(folder, body);
    const QStringList expected{"kMDItemTextContent=Hello world\n", "kMDItemKeywords=[a, b, c]",
                               "kMDItemAuthors=[Ann Author]", "kMDItemComment=Notes", "kMDItemTitle=The title"};
    // The route follows what lies at the path, not the identifier: a folder type on a zip file.
    for (const char* type : {"com.wuntar.kavrit.zpackage.document", "com.wuntar.kavrit.package.document",
                             "com.wuntar.kavrit.zpackage.template", "com.wuntar.kavrit.package.template"})
        EXPECT_EQ(metadataOf(type, zipped), expected) << type;

    ASSERT_TRUE(folder.makeFolder("folder.kavrit"));
    // The opposite of the loop above: an identifier for zipped documents on a real folder, which
    // still gives the same five values.
    ASSERT_TRUE(writeFile(folder.path("folder.kavrit/main.xml.gz"), gzipped(mainXML(body))));
    EXPECT_EQ(metadataOf("com.wuntar.kavrit.zpackage.document", folder.nativePath("folder.kavrit")), expected);
}

TEST(TQMetadataImporterPlugIn, ReadsLegacyDocuments) {
    TemporaryFolder folder;
    struct Case {
        const char* name;
        QByteArray document;
        QStringList expected;
    } cases[] = {
        {"novel.kavr",
         legacyNovel(),
         {"kMDItemTextContent=The old zebra ambles\nFootnote kelp", "kMDItemKeywords=[sea, light]",
          "kMDItemAuthors=[Ann Author]", "kMDItemComment=First draft", "kMDItemTitle=Lighthouse keeper"}},
        // Without document information: empty values, left out; the text is found.
        {"bare.kavr", legacyDocument(textModelArchive({{"Just text"}})), {"kMDItemTextContent=Just text"}},
        // The placeholders an older document gets for what it lacks are not indexed.
        {"old.ktem", legacyDocument(textModelArchive({{"Old"}}), documentInfo(0, {})), {"kMDItemTextContent=Old"}},
    };
    // Each file is read under the document and the template identifier, and both must give the
    // same lines. The first case also shows footnote text following the main text after a line
    // feed.
    for (const Case& c : cases) {
        ASSERT_TRUE(writeFile(folder.path(c.name), c.document));
        for (const char* type : {"com.wuntar.kavrit.binary.document", "com.wuntar.kavrit.binary.template"})
            EXPECT_EQ(metadataOf(type, folder.nativePath(c.name)), c.expected) << c.name << " " << type;
    }
}

// Placeholders are compared after the entities are decoded, so "&lt;title&gt;" counts as the
// placeholder, while "My &lt;title&gt;" does not and is given out as "My <title>". Other empty
// values are dropped, but an empty main text is still set, as the line "kMDItemTextContent="
// shows.
TEST(TQMetadataImporterPlugIn, LeavesOutPlaceholdersAndEmptyValues) {
    struct Case {
        QByteArray body;
        QStringList expected;
    } cases[] = {
        {documentInfoXML({"&lt;title&gt;", "", "&lt;author&gt;"}, "&lt;keywords&gt;") + "<p><c>x</c></p>",
         {"kMDItemTextContent=x\n"}},
        // Fewer than three variables: the text is kept.
        {documentInfoXML({"Only a title"}) + "<p><c>x</c></p>",
         {"kMDItemTextContent=x\n", "kMDItemTitle=Only a title"}},
        {"<keywords></keywords><comments></comments>", {"kMDItemTextContent="}},
        // A placeholder is a whole value; a value holding one is indexed.
        {documentInfoXML({"My &lt;title&gt;", "", "&lt;author&gt; &amp; co"}),
         {"kMDItemTextContent=", "kMDItemAuthors=[<author> & co]", "kMDItemTitle=My <title>"}},
    };
    for (const Case& c : cases) {
        // A new folder for each case, because every document is written under the same default
        // name.
        TemporaryFolder folder;
        EXPECT_EQ(metadataOf("com.wuntar.kavrit.zpackage.document", zippedDocument(folder, c.body)), c.expected)
            << c.body.constData();
    }
}

TEST(TQMetadataImporterPlugIn, AnswersNothingAndKeepsTheReason) {
    TemporaryFolder folder;
    // A good document, so the cases that use it fail because of the type they pass. As a legacy
    // file it is refused at its first byte: a zip file begins with the letter P, which is 80, the
    // streamer version named in the message.
    const QByteArray zipped = zippedDocument(folder, "<p><c>x</c></p>");
    ASSERT_TRUE(folder.makeFolder("empty.kavrit"));
    // The start tags of archive and p take 9 and 3 bytes, so the end tag that does not match
    // starts at byte 12, the offset in the expected reason.
    ASSERT_TRUE(writeZip(folder.path("broken.kavrit"), {{"main.xml", "<archive><p></archive>"}}));
    const QString caught = QStringLiteral("GetMetadataForFile: Caught ");
    struct Case {
        const char* type;
        QByteArray path;
        QStringList log;
        QString reason;  // KavritImporterFailureReason afterwards
    } cases[] = {
        // A type outside the table: no reader runs, nothing is logged.
        {"public.plain-text", zipped, {}, "not a document type the importer reads: public.plain-text"},
        {"com.wuntar.kavrit.package", zipped, {}, "not a document type the importer reads: com.wuntar.kavrit.package"},
        // A legacy reader's failure is caught and logged.
        {"com.wuntar.kavrit.binary.document",
         zipped,
         {caught + "NSInvalidArgumentException: legacy document: Not a typed stream: streamer version 80 (at byte 1)"},
         "NSInvalidArgumentException: legacy document: Not a typed stream: streamer version 80 (at byte 1)"},
        {"com.wuntar.kavrit.binary.document",
         folder.nativePath("missing.kavr"),
         {caught + "NSInvalidArgumentException: cannot read the legacy document: " + folder.path("missing.kavr") +
          " is missing"},
         "NSInvalidArgumentException: cannot read the legacy document: " + folder.path("missing.kavr") + " is missing"},
        {"com.wuntar.kavrit.binary.template",
         folder.nativePath("empty.kavrit"),
         {caught + "NSInvalidArgumentException: cannot read the legacy document: " + folder.path("empty.kavrit") +
          " is not a regular file"},
         "NSInvalidArgumentException: cannot read the legacy document: " + folder.path("empty.kavrit") +
             " is not a regular file"},
        // The package route logs nothing of its own but the zip route's messages.
        {"com.wuntar.kavrit.package.document",
         folder.nativePath("empty.kavrit"),
         {},
         "no readable main file in the package folder: main.xml.gz is missing; main.xml is missing"},
        {"com.wuntar.kavrit.zpackage.document",
         folder.nativePath("broken.kavrit"),
         {},
         "main.xml does not parse: error 19 (Mismatch open close element) at byte 12"},
    };
    // The capture is created anew for each case, so its messages belong to this one call. Type and
    // path are checked as a pair: the same zip file gives different reasons under different
    // identifiers.
    for (const Case& c : cases) {
        TQImporterLogCapture log;
        EXPECT_EQ(metadataOf(c.type, c.path), std::nullopt) << c.type;
        EXPECT_EQ(log.messages(), c.log) << c.type;
        EXPECT_EQ(QString::fromUtf8(KavritImporterFailureReason()), c.reason) << c.type;
    }
    // A call that answers true leaves no reason.
    EXPECT_TRUE(metadataOf("com.wuntar.kavrit.zpackage.document", zipped));
    // The loop ended with a failure, so the empty text proves that a successful call clears the
    // reason left by an earlier one.
    EXPECT_STREQ(KavritImporterFailureReason(), "");

    // Called directly, since metadataOf() always passes a sink and cannot leave it out.
    RecordedAttributes attributes;
    EXPECT_FALSE(GetMetadataForFile(nullptr, &attributes.sink, nullptr, zipped.constData()));
    EXPECT_FALSE(GetMetadataForFile(nullptr, nullptr, "com.wuntar.kavrit.zpackage.document", zipped.constData()));
    EXPECT_STREQ(KavritImporterFailureReason(), "called without attributes, type or path");
}

TEST(TQMetadataImporterPlugIn, CutsTheValuesItGives) {
    // A reason longer than the plug-in keeps is cut before a character, never inside one.
    static const QString longReason = QString(2000, QChar(u'\u05D0'));
    const TQScopedImporterReader failing(
        TQImporterReaderKind::Package,
        [](const QByteArray&, QString* failure) -> std::optional<TQImporterDocumentDictionary> {
            *failure = longReason;
            return std::nullopt;
        });
    EXPECT_EQ(metadataOf("com.wuntar.kavrit.package.document", "/nowhere"), std::nullopt);
    const QByteArray reason(KavritImporterFailureReason());
    // Each of these characters takes two bytes in UTF-8, so the 2000 need 4000. What is kept is
    // 511 whole characters, 1022 bytes; one byte more would be half of the next character.
    EXPECT_EQ(reason.size(), 1022);
    EXPECT_EQ(QString::fromUtf8(reason), longReason.first(511));

    // The text and the other values are cut to their limits, whichever reader made them.
    const TQScopedImporterReader huge(TQImporterReaderKind::Legacy,
                                      [](const QByteArray&, QString*) -> std::optional<TQImporterDocumentDictionary> {
                                          TQImporterDocumentDictionary d;
                                          // One unit more than the limit, so a cut that is off by
                                          // one shows. The letters are plain ASCII, so bytes, code
                                          // units and characters give the same length.
                                          d.strings[MainTextKey] = QString(kMaxIndexedTextLength + 1, QChar(u'a'));
                                          d.strings[TitleKey] = QString(kMaxIndexedAttributeLength + 1, QChar(u't'));
                                          return d;
                                      });
    // The path need not exist, since the reader put in place ignores it.
    const std::optional<QStringList> lines = metadataOf("com.wuntar.kavrit.binary.document", "/nowhere");
    ASSERT_TRUE(lines);
    // The reader filled two values, and those it left out produce no lines. The test stops here on
    // another size, because the next lines index into the list.
    ASSERT_EQ(lines->size(), 2);
    // sizeof of a literal counts its closing zero, hence the minus 1: "kMDItemTitle=" has 13
    // characters and a sizeof of 14.
    EXPECT_EQ((*lines)[0].size(), qsizetype(sizeof "kMDItemTextContent=") - 1 + kMaxIndexedTextLength);
    EXPECT_EQ((*lines)[1].size(), qsizetype(sizeof "kMDItemTitle=") - 1 + kMaxIndexedAttributeLength);
}

// The log names the exception's type and its text, and the reason may differ from it: running out
// of memory gets a sentence of its own. The thrown 42 is no std::exception and has no text, so
// nothing follows the colon in the log.
TEST(TQMetadataImporterPlugIn, CatchesWhatAReaderRaises) {
    struct Case {
        TQImporterReader reader;
        const char* logged;  // after "GetMetadataForFile: Caught "
        const char* reason;
    } cases[] = {
        {[](const QByteArray&, QString*) -> std::optional<TQImporterDocumentDictionary> {
             throw std::runtime_error("boom");
         },
         "std::runtime_error: boom", "std::runtime_error: boom"},
        {[](const QByteArray&, QString*) -> std::optional<TQImporterDocumentDictionary> { throw std::bad_alloc(); },
         "std::bad_alloc: std::bad_alloc", "out of memory while reading the document"},
        {[](const QByteArray&, QString*) -> std::optional<TQImporterDocumentDictionary> { throw 42; },
         "unknown exception: ", "unknown exception"},
    };
    for (const Case& c : cases) {
        // Each exception goes through both reader kinds. The identifier has to lead to the kind
        // that was replaced, or the thrower would not run.
        for (const auto& [kind, type] :
             {std::pair{TQImporterReaderKind::Package, "com.wuntar.kavrit.package.template"},
              std::pair{TQImporterReaderKind::Legacy, "com.wuntar.kavrit.binary.template"}}) {
            const TQScopedImporterReader reader(kind, c.reader);
            TQImporterLogCapture log;
            EXPECT_EQ(metadataOf(type, "/nowhere"), std::nullopt) << c.reason;
            // Compares the whole list, so the exception must be logged once and nothing else with
            // it.
            EXPECT_EQ(log.messages(), QStringList{"GetMetadataForFile: Caught " + QString::fromLatin1(c.logged)});
            EXPECT_STREQ(KavritImporterFailureReason(), c.reason);
        }
    }
}

}  // namespace kavrit::importer
