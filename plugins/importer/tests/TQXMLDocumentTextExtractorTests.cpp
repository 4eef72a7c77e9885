/*
 * Checks how a document's main XML becomes plain text and a few named values, and how that XML is
 * fetched from a folder or a zip file. Tests of the text hand the bytes over with FromData and
 * read the resulting dictionary; tests of the packages pass a path and look at fileData(). When
 * there is no result, extraction gives null, and parseError(), parseOffset() and failure() say
 * why. Limits on length, nesting and file size are tried just past their edge, and the expected
 * failure texts are compared in full, so changing a message means changing it here too.
 */
#include "plugins/importer/TQXMLDocumentTextExtractor.h"

#include "plugins/importer/TQImporterLimits.h"
#include "plugins/importer/TQImporterLog.h"
#include "plugins/importer/tests/ImporterTestSupport.h"

#include "platform/foundation/ReadLimits.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavrit::importer {

namespace {

using namespace importertest;

// Gives null when there is no data or the parse fails, so callers test the result before using it.
// The tests read it while the extractor is alive and do not delete it.
const TQImporterDocumentDictionary* extract(TQXMLDocumentTextExtractor& extractor) {
    return extractor.extractDocumentDictionary();
}

QString mainTextOf(const QByteArray& body) {
    TQXMLDocumentTextExtractor extractor(TQXMLDocumentTextExtractor::FromData{}, mainXML(body));
    const TQImporterDocumentDictionary* result = extract(extractor);
    // A failed parse comes back as a text such as "<failed 19>", so the comparison prints the
    // error code and null is not dereferenced.
    if (!result) return QStringLiteral("<failed %1>").arg(extractor.parseError());
    // The main text is there after every successful parse, even for an empty body, where it is an
    // empty string. Other keys can be missing, as MissingValues shows.
    return *result->stringForKey(MainTextKey);
}

// The word tells documents apart: tests with several candidate files give each its own, and so see
// which file was read.
QByteArray helloDocument(const QByteArray& word = "Hello") {
    return mainXML(documentInfoXML({"Title", "Subject", "Author"}) + "\n<text><p><c>" + word + "</c></p></text>");
}

}  // namespace

// Line feeds come from the ends of elements. A paragraph adds one and the cell around it another,
// so x in a cell gives "x\n\n". Text counts when the innermost element is one that passes it on,
// such as c; directly inside p or variable it is dropped from the main text. An element the
// extractor does not know adds nothing but does not hide the c inside it.
TEST(TQXMLDocumentTextExtractor, MainText) {
    struct Case {
        QByteArray body;
        QString text;
    } cases[] = {
        {"<p><c>Hello</c><c> world</c></p>", "Hello world\n"},
        {"<cell><p><c>x</c></p></cell>", "x\n\n"},
        {"<p><c>a</c><tab/><c>b</c></p>", "a\tb\n"},
        {"<p><c>a&amp;b</c></p>", "a&b\n"},
        {"<p><c>a&#x05D0;&lt;</c></p>", "a\u05D0<\n"},
        // A line feed inside a run is dropped by the tokenizer: the two sides join.
        {"<p><c>ab\ncd</c></p>", "abcd\n"},
        // Only the innermost element's action counts.
        {"<p>dropped<c>kept</c></p>", "kept\n"},
        {"<p><c><variable>dropped</variable>kept</c></p>", "kept\n"},
        {"<unknown><c>kept</c></unknown>", "kept"},
        {"<p><autotitle>1.</autotitle><c>Title</c></p>", "1.\nTitle\n"},
        {"<p><citation>[Doe 2001]</citation></p>", "[Doe 2001]\n\n"},
        // A tab anywhere, even inside a variable, goes to the main text.
        {"<variables><variable>T<tab/>x</variable></variables>", "\t"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(mainTextOf(c.body), c.text) << c.body.constData();
}

// A note puts a space before and after itself. In the penguin case the order is: space, "seabird
// fact", the line feed of the note's paragraph, the closing space, then the space that already
// stood before "homeward", hence two spaces there. An empty note leaves both of its spaces, "a
// c".
TEST(TQXMLDocumentTextExtractor, BreaksAndNotesKeepWordsApart) {
    struct Case {
        QByteArray body;
        QString text;
    } cases[] = {
        // As the document format writes them: the break or the note inside the run it interrupts.
        {"<p><c>alpha<line-break/>bravo</c></p>", "alpha\nbravo\n"},
        {"<p><c>delta<dir-break-space/>\u05E9\u05DC\u05D5\u05DD</c></p>", "delta \u05E9\u05DC\u05D5\u05DD\n"},
        {"<p><c>Penguins waddle<note stream='nsm-0'><p><c>seabird fact</c></p></note> homeward.</c></p>",
         "Penguins waddle seabird fact\n  homeward.\n"},
        // A note's own text is kept apart at both ends, even without a paragraph of its own.
        {"<p><c>a<note><c>b</c></note>c</c></p>", "a b c\n"},
        {"<p><c>a<note/>c</c></p>", "a  c\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(mainTextOf(c.body), c.text) << c.body.constData();
}

// The document text as the document shows it: each autotitle of the text in its flow's main format
// (its number from the setup written after the text, the level below numbered again under each
// heading, a roman notation of its own), an autotitle without a flow as it is written; the
// strings of the styles (an index's group headings, "see also") are left out, a header's text is
// kept.
TEST(TQXMLDocumentTextExtractor, AutotitlesAreNumberedAndStylesStringsLeftOut) {
    // Builds one part of a number format. The text element is left out when there is no text, so a
    // part such as curr-level carries just its type and specifier.
    const auto element = [](const QByteArray& type, const QByteArray& text = {}, int specifier = 0) {
        return "<element><type>" + type + "</type>" + (text.isEmpty() ? QByteArray() : "<text>" + text + "</text>") +
               "<specifier value='" + QByteArray::number(specifier) + "'/></element>";
    };
    // The reference format holds the marker text "REF". It is missing from the expected text, so
    // using the wrong one of the two formats would show at once.
    const auto flow = [](const QByteArray& elements, const QByteArray& rest) {
        return "<flow><name>F</name><main-format><elements>" + elements +
               "</elements></main-format><reference-format><elements><element><type>free-text</type><text>"
               "REF</text></element></elements></reference-format>" +
               rest + "</flow>";
    };
    // Levels count from 0, so level 0 takes its format from the first level of the setup. The
    // autotitle and the paragraph around it each end with a line feed, which gives every heading
    // below its two.
    const auto heading = [](int level, const QByteArray& title, int index = 0) {
        return "<p><c><autotitle level='" + QByteArray::number(level) + "' index='" + QByteArray::number(index) +
               "'><c>" + title + "</c></autotitle></c></p>";
    };
    // "Symbols" and "see also " sit in c elements, which elsewhere pass their text on, so the
    // style around them has to suppress it. The header text lies in a style as well but must come
    // through as "Draft".
    const QByteArray pooled =
        "<pooled-objects><index-style id='is-0'><attributes><index-group-symbols-heading><c>Symbols</c>"
        "</index-group-symbols-heading><index-xref-see-also-prefix><c>see also </c></index-xref-see-also-prefix>"
        "</attributes></index-style><page-style id='pgs-0'><odd-attributes><header-text><p><c>Draft</c></p>"
        "</header-text></odd-attributes></page-style></pooled-objects>";
    // The second level joins the number above, a full stop, its own number, a space and the title:
    // "1", ".", "i", " ", "Beta". Its own number is in small roman figures and starts again for
    // each parent.
    const QByteArray setup =
        "<auto-title-setup><levels><level>" +
        flow(element("curr-level") + element("free-text", " ") + element("title"),
             "<number-type value='arabic'/><number-start-at value='1'/><number-increment value='1'/>") +
        "</level><level>" +
        flow(element("prev-level") + element("free-text", ".") + element("curr-level") + element("free-text", " ") +
                 element("title"),
             "<number-type value='roman-small'/><number-start-at value='1'/><number-increment value='1'/>"
             "<reset-numbering-for-parent-level value='yes'/>") +
        "</level></levels></auto-title-setup>";
    // The headings stand before the setup, so the formats are not yet known when a heading is
    // first read. Two levels are set up; the heading at level 5 has no flow and keeps its bare
    // title.
    const QByteArray text = "<text-model><document-text>" + heading(0, "Alpha") + heading(1, "Beta") +
                            heading(1, "Gamma") + heading(0, "Delta") + heading(1, "Epsilon") +
                            heading(5, "Unnumbered") + "</document-text>" + setup + "</text-model>";
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<archive version=\"4\">" + pooled + "<root>" +
                            text + "</root></archive>\n";
    TQXMLDocumentTextExtractor extractor(TQXMLDocumentTextExtractor::FromData{}, file);
    const TQImporterDocumentDictionary* result = extract(extractor);
    ASSERT_TRUE(result);
    // Beta and Gamma count i and ii under 1. Delta raises the first level to 2 and sets the second
    // back, so Epsilon is "2.i"; without the reset it would be "2.iii".
    EXPECT_EQ(*result->stringForKey(MainTextKey), QStringLiteral("Draft\n"
                                                                 "1 Alpha\n\n"
                                                                 "1.i Beta\n\n"
                                                                 "1.ii Gamma\n\n"
                                                                 "2 Delta\n\n"
                                                                 "2.i Epsilon\n\n"
                                                                 "Unnumbered\n\n"));
}

TEST(TQXMLDocumentTextExtractor, TextStopsAtItsLimits) {
    // One run longer than the main text may be, keywords and a variable longer than a value may be.
    const QByteArray longRun(kMaxIndexedTextLength + 10, 'a');
    // Ten characters over the limit for a single value, used below as title, keywords and comment
    // at once. Each is cut by itself, and a value that is too long does not make the extraction
    // fail.
    const QByteArray longValue(kMaxIndexedAttributeLength + 10, 'k');
    TQXMLDocumentTextExtractor extractor(
        TQXMLDocumentTextExtractor::FromData{},
        mainXML(documentInfoXML({longValue}, longValue, longValue) + "<p><c>" + longRun + "</c><c>more</c></p>"));
    const TQImporterDocumentDictionary* result = extract(extractor);
    ASSERT_TRUE(result);
    // The second run, "more", must not appear: once the text is full, later runs add nothing. The
    // line feed at the end of the paragraph is left out for the same reason.
    EXPECT_EQ(*result->stringForKey(MainTextKey), QString::fromLatin1(longRun.first(kMaxIndexedTextLength)));
    for (const QString& key : {TitleKey, KeywordsKey, CommentsKey})
        EXPECT_EQ(*result->stringForKey(key), QString::fromLatin1(longValue.first(kMaxIndexedAttributeLength)))
            << key.toStdString();
}

// Limits count UTF-16 code units, and a cut between the two units of a pair moves back in front of
// it. For "a" and the penguin a limit of 2 would split the pair, so the length is 1, while 3 takes
// everything. A limit of 0 or less gives 0.
TEST(TQXMLDocumentTextExtractor, CutsNeverSplitACharacter) {
    const QString pair = QStringLiteral("\U0001F427");  // two code units
    struct Case {
        QString text;
        qsizetype limit;
        qsizetype length;
    } cases[] = {
        {"abc", 5, 3},      {"abc", 3, 3},      {"abc", 2, 2},      {"abc", 0, 0},      {"abc", -1, 0},
        {"a" + pair, 2, 1}, {"a" + pair, 3, 3}, {pair + "b", 1, 0}, {pair + "b", 2, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TQImporterCutLength(c.text, c.limit), c.length) << c.text.toStdString() << " " << c.limit;

    QString target = QStringLiteral("xy");
    // "xy" leaves room for 3 units. The first penguin takes 2 of them and the second no longer
    // fits, so the target ends with 4 units and the answer is false, meaning that something was
    // left out.
    EXPECT_FALSE(TQImporterAppendLimited(target, pair + pair, 5));
    EXPECT_EQ(target, "xy" + pair);
    // Adding nothing leaves nothing out, so the answer is true.
    EXPECT_TRUE(TQImporterAppendLimited(target, u"", 5));
    // Three units would end inside the penguin, so the result falls back to the two letters.
    EXPECT_EQ(TQImporterLimited(target, 3), "xy");
}

// The first three variables are title, subject and author, by position; later ones appear in the
// list alone. The tab inside the title goes to the main text, so the value reads "Title" without a
// gap.
TEST(TQXMLDocumentTextExtractor, DocumentInformation) {
    TQXMLDocumentTextExtractor extractor(
        TQXMLDocumentTextExtractor::FromData{},
        mainXML(documentInfoXML({"T<tab/>itle", "Subject", "Author", "", "Fifth"}, "a, b", "A comment") +
                "\n<keywords>, c</keywords>\n<keywords></keywords>\n<category>Cat</category>"));
    const TQImporterDocumentDictionary* result = extract(extractor);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result->stringForKey(TitleKey), "Title");
    EXPECT_EQ(*result->stringForKey(SubjectKey), "Subject");
    EXPECT_EQ(*result->stringForKey(AuthorKey), "Author");
    // Keywords elements join without a separator; an empty one adds nothing.
    EXPECT_EQ(*result->stringForKey(KeywordsKey), "a, b, c");
    EXPECT_EQ(*result->stringForKey(CommentsKey), "A comment");
    EXPECT_EQ(*result->stringForKey(CategoryKey), "Cat");
    // An empty variable keeps its place.
    EXPECT_EQ(*result->listForKey(VariablesKey), (std::vector<QString>{"Title", "Subject", "Author", "", "Fifth"}));
}

// Two kinds of absence have to be kept apart. A missing variable gives an empty string under its
// key, while empty or absent keywords and comments leave no entry, so a caller must expect null
// for those.
TEST(TQXMLDocumentTextExtractor, MissingValues) {
    struct Case {
        std::vector<QByteArray> variables;
        QByteArray keywords;
        std::vector<QString> expected;  // title, subject, author
    } cases[] = {
        // Fewer than three variables: the missing ones are empty and the text is kept.
        {{}, "", {"", "", ""}},
        {{"Only"}, "", {"Only", "", ""}},
        {{"", "S"}, "", {"", "S", ""}},
    };
    for (const Case& c : cases) {
        // The paragraph is there to prove that missing information does not cost the main text.
        QByteArray xml = mainXML(documentInfoXML(c.variables) + "\n<keywords></keywords>\n<p><c>text</c></p>");
        TQXMLDocumentTextExtractor extractor(TQXMLDocumentTextExtractor::FromData{}, xml);
        const TQImporterDocumentDictionary* result = extract(extractor);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result->stringForKey(MainTextKey), "text\n");
        EXPECT_EQ(*result->stringForKey(TitleKey), c.expected[0]);
        EXPECT_EQ(*result->stringForKey(SubjectKey), c.expected[1]);
        EXPECT_EQ(*result->stringForKey(AuthorKey), c.expected[2]);
        EXPECT_EQ(result->stringForKey(KeywordsKey), nullptr);
        EXPECT_EQ(result->stringForKey(CommentsKey), nullptr);
    }

    QByteArray twenty;
    // More variables than the document information needs: all 20 are kept in order, and the author
    // is still the third, "v2".
    for (int i = 0; i < 20; ++i) twenty += "<variable>v" + QByteArray::number(i) + "</variable>";
    TQXMLDocumentTextExtractor extractor(TQXMLDocumentTextExtractor::FromData{}, mainXML(twenty));
    const TQImporterDocumentDictionary* result = extract(extractor);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->listForKey(VariablesKey)->size(), 20u);
    EXPECT_EQ(*result->stringForKey(AuthorKey), "v2");
}

// The start tags take 9, 3 and 3 bytes and the letter x one more, so the end tag of p, met while c
// is open, starts at byte 16. Without data the reason is a text of its own with no error code in
// it.
TEST(TQXMLDocumentTextExtractor, FailedParseOrNoDataGivesNothing) {
    TQXMLDocumentTextExtractor broken(TQXMLDocumentTextExtractor::FromData{}, QByteArray("<archive><p><c>x</p>"));
    EXPECT_EQ(extract(broken), nullptr);
    EXPECT_EQ(broken.parseError(), 19);
    EXPECT_EQ(broken.parseOffset(), 16u);
    EXPECT_EQ(broken.failure(), "main.xml does not parse: error 19 (Mismatch open close element) at byte 16");

    TQXMLDocumentTextExtractor none(TQXMLDocumentTextExtractor::FromData{}, std::nullopt);
    EXPECT_EQ(extract(none), nullptr);
    EXPECT_EQ(none.failure(), "no main file");
}

TEST(TQXMLDocumentTextExtractor, NestingIsBounded) {
    // Nests c elements because they pass their text on, so the x in the middle can be found in the
    // result.
    auto nested = [](std::size_t depth) {
        QByteArray xml;
        for (std::size_t i = 0; i < depth; ++i) xml += "<c>";
        xml += "x";
        for (std::size_t i = 0; i < depth; ++i) xml += "</c>";
        return xml;
    };
    TQXMLDocumentTextExtractor deepest(TQXMLDocumentTextExtractor::FromData{},
                                       nested(TQXMLDocumentTextExtractor::kMaximumDepth));
    ASSERT_TRUE(extract(deepest));
    // Asks the same extractor a second time, which must give the result again.
    EXPECT_EQ(*extract(deepest)->stringForKey(MainTextKey), "x");

    // One element more than the limit ends the whole extraction with code 23; the text is not
    // merely cut short at that depth.
    TQXMLDocumentTextExtractor tooDeep(TQXMLDocumentTextExtractor::FromData{},
                                       nested(TQXMLDocumentTextExtractor::kMaximumDepth + 1));
    EXPECT_EQ(extract(tooDeep), nullptr);
    EXPECT_EQ(tooDeep.parseError(), 23);
}

// main.xml.gz is tried first and main.xml steps in when it cannot be used. The two documents hold
// different words, so the expected bytes show which one was taken. When the second file helps out,
// failure() stays empty, even though the first was damaged.
TEST(TQXMLDocumentTextExtractor, FolderPackages) {
    const QByteArray fromGzip = helloDocument("Zipped");
    const QByteArray plain = helloDocument("Plain");
    const QString none = QStringLiteral("no readable main file in the package folder: ");
    struct Case {
        const char* name;
        // nullopt writes no file, while an empty array writes a file of zero bytes; the expected
        // messages tell "is missing" from "is empty". Cutting 3 bytes off good gzip data takes
        // them from the 8 bytes of checksum and length at its end, so the data counts as not
        // whole.
        std::optional<QByteArray> gz;  // contents of main.xml.gz
        std::optional<QByteArray> xml;
        std::optional<QByteArray> expected;
        QString failure;
    } cases[] = {
        {"both files", gzipped(fromGzip), plain, fromGzip, ""},
        {"damaged gzip", gzipped(fromGzip).chopped(3), plain, plain, ""},
        {"empty gzip", QByteArray(), plain, plain, ""},
        {"only gzip", gzipped(fromGzip), std::nullopt, fromGzip, ""},
        {"only xml", std::nullopt, plain, plain, ""},
        {"neither", std::nullopt, std::nullopt, std::nullopt, none + "main.xml.gz is missing; main.xml is missing"},
        {"damaged gzip alone", QByteArray("not gzip"), std::nullopt, std::nullopt,
         none + "main.xml.gz is truncated or damaged (not whole gzip data); main.xml is missing"},
        {"truncated gzip alone", gzipped(fromGzip).chopped(3), std::nullopt, std::nullopt,
         none + "main.xml.gz is truncated or damaged (not whole gzip data); main.xml is missing"},
        {"empty gzip alone", QByteArray(), std::nullopt, std::nullopt,
         none + "main.xml.gz is empty; main.xml is missing"},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        ASSERT_TRUE(folder.makeFolder("doc.kavrit"));
        if (c.gz) {
            ASSERT_TRUE(writeFile(folder.path("doc.kavrit/main.xml.gz"), *c.gz));
        }
        if (c.xml) {
            ASSERT_TRUE(writeFile(folder.path("doc.kavrit/main.xml"), *c.xml));
        }
        TQImporterLogCapture log;
        TQXMLDocumentTextExtractor extractor(folder.nativePath("doc.kavrit"));
        // Compares the raw bytes of the main file, before any of its XML is looked at.
        EXPECT_EQ(extractor.fileData(), c.expected) << c.name;
        EXPECT_EQ(extractor.failure(), c.failure) << c.name << ": " << extractor.failure().toStdString();
        // The folder route fails silently.
        EXPECT_TRUE(log.messages().isEmpty()) << c.name;
    }
}

TEST(TQXMLDocumentTextExtractor, FolderRouteReadsOnlyRegularFiles) {
    TemporaryFolder folder;
    ASSERT_TRUE(folder.makeFolder("doc.kavrit"));
    // These two lie beside the package, not in it, and are good documents. If a link were
    // followed, reading would succeed and the test would notice.
    ASSERT_TRUE(writeFile(folder.path("private.xml"), helloDocument("Private")));
    ASSERT_TRUE(writeFile(folder.path("private.xml.gz"), gzipped(helloDocument("Private"))));
    // The calls to symlink, unlink and mkfifo take the path as native bytes, not as a QString.
    const QByteArray package = folder.nativePath("doc.kavrit");

    // Links are never followed, even to a good main file.
    ASSERT_EQ(::symlink(folder.nativePath("private.xml").constData(), (package + "/main.xml").constData()), 0);
    ASSERT_EQ(::symlink(folder.nativePath("private.xml.gz").constData(), (package + "/main.xml.gz").constData()), 0);
    QString failure;
    EXPECT_EQ(TQXMLDocumentTextExtractor::extractMainFromFolder(package, &failure), std::nullopt);
    EXPECT_EQ(failure, "no readable main file in the package folder: main.xml.gz is a symbolic link, not followed; "
                       "main.xml is a symbolic link, not followed");

    // A linked main.xml.gz is passed over for a regular main.xml.
    ASSERT_EQ(::unlink((package + "/main.xml").constData()), 0);
    ASSERT_TRUE(writeFile(folder.path("doc.kavrit/main.xml"), helloDocument("Own")));
    EXPECT_EQ(TQXMLDocumentTextExtractor::extractMainFromFolder(package), helloDocument("Own"));

    // A pipe or a folder in the main file's place is not read (and opening the pipe does not wait).
    TemporaryFolder other;
    ASSERT_TRUE(other.makeFolder("pipe.kavrit/main.xml.gz"));
    // Nothing here opens the pipe for writing. An ordinary open for reading would wait for a
    // writer and hang the test, so merely getting an answer is part of the check.
    ASSERT_EQ(::mkfifo(other.nativePath("pipe.kavrit/main.xml").constData(), 0600), 0);
    EXPECT_EQ(TQXMLDocumentTextExtractor::extractMainFromFolder(other.nativePath("pipe.kavrit"), &failure),
              std::nullopt);
    EXPECT_EQ(failure, "no readable main file in the package folder: main.xml.gz is not a regular file; main.xml is "
                       "not a regular file");
}

// The limit in the message, 268435456 bytes, is 256 times 1024 times 1024.
TEST(TQXMLDocumentTextExtractor, FolderRouteStopsAtTheFileLimit) {
    TemporaryFolder folder;
    ASSERT_TRUE(folder.makeFolder("doc.kavrit"));
    const QByteArray main = folder.nativePath("doc.kavrit/main.xml");
    const int fd = ::open(main.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    // A sparse file one byte over the limit: refused without reading it.
    ASSERT_EQ(::ftruncate(fd, kMaxReadFileSize + 1), 0);
    ::close(fd);
    QString failure;
    EXPECT_EQ(TQXMLDocumentTextExtractor::extractMainFromFolder(folder.nativePath("doc.kavrit"), &failure),
              std::nullopt);
    EXPECT_EQ(failure, "no readable main file in the package folder: main.xml.gz is missing; main.xml is larger than "
                       "268435456 bytes");
}

// The name has to match as a whole and in its case, at the top of the zip file: neither
// main.xml.backup, main.xm, Main.xml nor doc/main.xml will do. Entries in front of the right one
// are passed over, and the index in the messages counts them, so the entry after "x" is number 1.
TEST(TQXMLDocumentTextExtractor, ZippedPackages) {
    const QByteArray main = helloDocument();
    const QString noEntry = QStringLiteral("the zip file has no entry main.xml at its top");
    struct Case {
        const char* name;
        // The third and fourth values of an entry replace its true size and checksum. That makes a
        // file that contradicts itself: crcOf(main) ^ 1 differs from the real checksum in one bit,
        // and a declared size 10 bytes too large cannot be filled.
        std::vector<ZipEntry> entries;
        // An empty array is a main file that was found and has no bytes; nullopt means that none
        // could be read. The case "empty main file" depends on the difference.
        std::optional<QByteArray> expected;
        const char* message;  // logged before "extractMainFromZip: failed"; null: nothing logged
        QString failure;
    } cases[] = {
        {"main file first", {{"main.xml", main}, {"Data/x.png", "png"}}, main, nullptr, ""},
        {"main file after others", {{"Data/", ""}, {"Data/x.png", "png"}, {"main.xml", main}}, main, nullptr, ""},
        {"empty main file", {{"main.xml", ""}}, QByteArray(), nullptr, ""},
        {"main file in a folder", {{"doc/main.xml", main}}, std::nullopt, "", noEntry},
        {"main file in another case", {{"Main.xml", main}, {"MAIN.XML", main}}, std::nullopt, "", noEntry},
        {"longer name first", {{"main.xml.backup", "x"}, {"main.xm", "y"}, {"main.xml", main}}, main, nullptr, ""},
        {"name not in UTF-8 first", {{"\xFF\xFE.xml", "x"}, {"main.xml", main}}, main, nullptr, ""},
        {"wrong checksum",
         {{"main.xml", main, std::nullopt, crcOf(main) ^ 1}},
         std::nullopt,
         "extractMainFromZip: unzCloseCurrentFile failed at index 0: ",
         "the zip entry main.xml (entry 0) fails its CRC-32 check"},
        {"shorter than declared",
         {{"x", "x"}, {"main.xml", main, main.size() + 10, std::nullopt}},
         std::nullopt,
         "extractMainFromZip: unzReadCurrentFile failed at index 1: ",
         QStringLiteral("the zip entry main.xml (entry 1) cannot be read whole (truncated or damaged, shorter than "
                        "its declared %1 bytes, or memory ran out)")
             .arg(main.size() + 10)},
        {"larger than the limit",
         {{"main.xml", main, std::uint64_t(kMaxReadFileSize) + 1, std::nullopt}},
         std::nullopt,
         "extractMainFromZip: unzReadCurrentFile failed at index 0: ",
         "the zip entry main.xml (entry 0) declares 268435457 bytes, more than 268435456"},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        const QString path = folder.path("doc.kavrit");
        ASSERT_TRUE(writeZip(path, c.entries)) << c.name;
        TQImporterLogCapture log;
        TQXMLDocumentTextExtractor extractor(QFile::encodeName(path));
        EXPECT_EQ(extractor.fileData(), c.expected) << c.name;
        EXPECT_EQ(extractor.failure(), c.failure) << c.name << ": " << extractor.failure().toStdString();
        QStringList expectedLog;
        // The message has three states: null expects no log, an empty text expects just the
        // closing line, and any other text is logged first, followed by the path.
        if (c.message && *c.message) expectedLog.append(QString::fromLatin1(c.message) + path);
        if (c.message) expectedLog.append(QStringLiteral("extractMainFromZip: failed"));
        EXPECT_EQ(log.messages(), expectedLog) << c.name;
    }
}

// A file that is no zip and a path with nothing behind it give the same reason; the path itself
// appears in the log, not in failure().
TEST(TQXMLDocumentTextExtractor, NotAZipFile) {
    TemporaryFolder folder;
    ASSERT_TRUE(writeFile(folder.path("doc.kavrit"), "not a zip file"));
    struct Case {
        QString path;
    } cases[] = {{folder.path("doc.kavrit")}, {folder.path("missing.kavrit")}};
    for (const Case& c : cases) {
        TQImporterLogCapture log;
        TQXMLDocumentTextExtractor extractor(QFile::encodeName(c.path));
        EXPECT_EQ(extractor.fileData(), std::nullopt);
        // Asking for the dictionary after fileData() adds no log lines: the two expected below are
        // all there are, so the failed opening is reported once.
        EXPECT_EQ(extract(extractor), nullptr);
        EXPECT_EQ(extractor.failure(), "not a zip file, or one that cannot be opened");
        EXPECT_EQ(log.messages(), QStringList({"extractMainFromZip: failed to open zip file: " + c.path,
                                               "extractMainFromZip: failed"}));
    }
}

}  // namespace kavrit::importer
