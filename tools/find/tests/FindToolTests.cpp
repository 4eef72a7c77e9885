// kavrit-find over documents written in a temporary folder: the match lines, options, replacing
// and writing, and the failures that exit 1 with their reason.

#include "tools/find/FindTool.h"

#include "find/TQRegex.h"
#include "find/TQRegexXML.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"
#include "model/fileformat/tests/FileFormatTestSupport.h"

#include "base/zip/tests/ZipTestSupport.h"

#include "model/content/TQTextModel.h"
#include "model/styles/TQStyleSet.h"

#include "platform/foundation/FileWrapper.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace kavrit {

namespace {

// Runs the command in process against real files, since it takes paths. Each test gets its own
// fixture and so its own temporary folder, which is removed with it; the same file names can be
// used again in another test.
class FindTool : public ::testing::Test {
protected:
    QTemporaryDir dir;
    fileformattest::Styles styles;

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // A document whose main text is the text and its end-of-text character.
    QString writeDocument(const char* name, const QString& text) {
        const auto styleSet = makeRef<TQStyleSet>(QStringLiteral("Set"));
        for (const Ref<TQStyle>& style :
             std::initializer_list<Ref<TQStyle>>{styles.character, styles.paragraph, styles.section, styles.page})
            styleSet->addStyle(style);
        // The search leaves this closing character out, so the offsets the tests expect can be
        // counted in the text argument alone.
        const AttributedString model(text + QChar(char16_t(0x0003)), styles.documentRun());
        auto dictionary = Dictionary::make();
        dictionary->setObjectForKey(
            makeRef<TQTextModel>(model, nullptr, nullptr, styleSet, nullptr, nullptr, TQIndexList{}, nullptr, 0),
            kDocumentDictTextModelKey);
        Error error;
        const Ref<FileWrapper> package =
            TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*dictionary, &error);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a string. The test on package keeps a failed archive from being
        // dereferenced.
        EXPECT_TRUE(package && package->writeToPath(path(name), true, &error)) << error.text().toStdString();
        return path(name);
    }
    // Takes raw bytes so that tests can store broken XML or plain text as well as valid input. The
    // file is closed, and its contents flushed, when the function returns, before the command
    // opens it.
    QString writeFile(const char* name, const QByteArray& contents) {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return path(name);
    }
    QString writeExpression(const char* name, const TQRegex& expression) {
        return writeFile(name, TQRegexXMLData(expression));
    }

    // runKavritFind appends to both strings, so they are cleared here; each check then sees the
    // output of the latest run only.
    int run(const QStringList& arguments) {
        out.clear();
        err.clear();
        return runKavritFind(arguments, out, err);
    }
    QString out;
    QString err;
};

TEST_F(FindTool, PrintsEveryMatchWithItsRange) {
    const QString document = writeDocument("doc.kavrit", QStringLiteral("Cat concatenate cat\rcat\\"));
    const QString cat = writeExpression(
        "cat.xml", *TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(QStringLiteral("cat"))}));
    ASSERT_EQ(run({cat, document}), 0) << err.toStdString();
    // The match at 7 lies inside "concatenate", the one at 16 before the paragraph break at 19,
    // and the one at 20 after it. "Cat" at 0 is missed because case counts by default.
    EXPECT_EQ(out, u"7 3 cat\n16 3 cat\n20 3 cat\n");
    ASSERT_EQ(run({QStringLiteral("--ignore-case"), QStringLiteral("--whole-words"), cat, document}), 0);
    // Ignoring case brings in 0, and whole words drops 7. The last "cat" stays, as the backslash
    // after it does not continue the word.
    EXPECT_EQ(out, u"0 3 Cat\n16 3 cat\n20 3 cat\n");

    // A class across the paragraph break and the backslash, shown escaped.
    const QString tail = writeExpression(
        "tail.xml", *TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(QStringLiteral("t")),
                                                      makeRef<TQRegexWhitespace>(TQRegexClassSettings{}),
                                                      TQRegexLiteral::literalWithString(QStringLiteral("cat\\"))}));
    ASSERT_EQ(run({tail, document}), 0) << err.toStdString();
    // The match covers the six characters 18 to 23: t, the paragraph break, c, a, t and the
    // backslash. The length stays 6 although the escaped form is sixteen characters long.
    EXPECT_EQ(out, u"18 6 t\\u000dcat\\u005c\n");
    // As grep: nothing found is exit 1, with nothing printed.
    const QString dog = writeExpression(
        "dog.xml", *TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(QStringLiteral("dog"))}));
    EXPECT_EQ(run({dog, document}), 1);
    EXPECT_TRUE(out.isEmpty() && err.isEmpty()) << out.toStdString() << err.toStdString();
}

TEST_F(FindTool, ReplacesEveryMatchAndWritesTheDocument) {
    const QString document = writeDocument("doc.kavrit", QStringLiteral("2024-05-01 and 1999-12-31"));
    // (\d+)-(\d+)-(\d+) becomes \3.\2.\1
    const TQRegexRepeats digits = {.minRepeats = 1, .maxRepeats = 0, .greedy = true};
    // Each call makes a new group, so the three numbers are captured separately as 1, 2 and 3,
    // which the backreferences below rely on. The dashes stand outside the groups and are not
    // captured.
    const auto number = [&] {
        return TQRegexGroup::groupWithElements({makeRef<TQRegexDigit>(TQRegexClassSettings{.repeats = digits})});
    };
    const auto dash = TQRegexLiteral::literalWithString(QStringLiteral("-"));
    const QString date =
        writeExpression("date.xml", *TQRegexGroup::groupWithElements({number(), dash, number(), dash, number()}));
    const auto dot = TQRegexLiteral::literalWithString(QStringLiteral("."));
    const QString swapped = writeExpression(
        "swap.xml", *TQRegexGroup::groupWithElements({TQRegexBackreference::backreferenceWithIndex(3), dot,
                                                      TQRegexBackreference::backreferenceWithIndex(2), dot,
                                                      TQRegexBackreference::backreferenceWithIndex(1)}));
    const QString output = path("out.kavrit");
    ASSERT_EQ(run({date, document, QStringLiteral("--replace"), swapped, output}), 0) << err.toStdString();
    // The lines show the matches as they were before replacing. The second starts at 15: ten
    // characters of date, then five of " and ".
    EXPECT_EQ(out, u"0 10 2024-05-01\n15 10 1999-12-31\nreplaced 2\n");
    // Matches the dotted form only, so it finds nothing if the original dates were written out
    // unchanged. It needs no groups, as nothing refers back to its parts.
    const QString dots = writeExpression(
        "dots.xml",
        *TQRegexGroup::groupWithElements({makeRef<TQRegexDigit>(TQRegexClassSettings{.repeats = digits}), dot,
                                          makeRef<TQRegexDigit>(TQRegexClassSettings{.repeats = digits}), dot,
                                          makeRef<TQRegexDigit>(TQRegexClassSettings{.repeats = digits})}));
    ASSERT_EQ(run({dots, output}), 0) << err.toStdString();
    // A second run opens the file from disk, which shows that the edit reached the written
    // document and not just the model in memory. Both date forms have ten characters, so the
    // positions remain 0 and 15.
    EXPECT_EQ(out, u"0 10 01.05.2024\n15 10 31.12.1999\n") << "the written document reads back";
}

TEST_F(FindTool, FailuresExitTwoWithTheirReason) {
    // The text holds no b, so the slow expression below, in effect (a*)*b, can never match. Its
    // nested repeats can divide the run of a's in a huge number of ways, and the search ends by
    // using up its steps.
    const QString document = writeDocument("doc.kavrit", QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"));
    const QString good = writeExpression(
        "a.xml", *TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(QStringLiteral("a"))}));
    const TQRegexRepeats any = {.minRepeats = 0, .maxRepeats = 0, .greedy = true};
    // Opening a pipe would wait for a writer; the device never ends.
    const QString pipe = path("pipe.xml");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = path("zero.xml");
    // The expression path is a link, and the expected reason names the link but describes the
    // device it leads to.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    // The reason is a fragment rather than the whole message, since the full text can hold the
    // path of the temporary folder. The files of all the cases are written while this array is
    // built, before the first run.
    struct Case {
        const char* what;
        QStringList arguments;
        const char* reason;
    } cases[] = {
        {"broken XML", {writeFile("broken.xml", "<regex><digit>"), document}, "broken.xml"},
        {"another element", {writeFile("other.xml", "<find/>"), document}, "not \"regex\""},
        {"an empty expression", {writeFile("empty.xml", "<regex/>"), document}, "the expression is empty"},
        {"a pipe as the expression", {pipe, document}, "pipe.xml\": a pipe, not a regular file"},
        {"a device as the expression", {zero, document}, "zero.xml\": a device, not a regular file"},
        {"no document", {good, path("missing.kavrit")}, "missing.kavrit"},
        {"not a package", {good, writeFile("plain.kavrit", "just text")}, "plain.kavrit"},
        {"a zip of entries past the decode budget",
         {good, writeFile("five.kavrit", ziptest::zipOfZeroEntries(5, std::int64_t(200) << 20, 1))},
         "five.kavrit: too large: it expands to more than a document may hold"},
        {"a replace expression of a class",
         {good, document, QStringLiteral("--replace"),
          writeExpression("class.xml", *TQRegexGroup::groupWithElements({TQRegexDigit::make()})), path("out.kavrit")},
         "not of TQRegexDigit"},
        {"a catastrophic expression",
         {writeExpression(
              "slow.xml",
              *TQRegexGroup::groupWithElements(
                  {TQRegexGroup::groupWithElements(
                       {makeRef<TQRegexSpecialCharacter>('a', TQRegexClassSettings{.repeats = any})}, {.repeats = any}),
                   TQRegexLiteral::literalWithString(QStringLiteral("b"))})),
          document},
         "too many steps"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.arguments), 2) << c.what;
        EXPECT_TRUE(err.contains(QString::fromLatin1(c.reason))) << c.what << ": " << err.toStdString();
    }
    // Only the replace case names this path. Its expression is rejected before the document is
    // even opened, so no output can exist.
    EXPECT_FALSE(QFile::exists(path("out.kavrit"))) << "nothing written";
    // A single positional argument is a usage error, returned as a status rather than thrown.
    EXPECT_EQ(run({good}), 2) << "usage";
    // The other two arguments are valid, so the option alone causes the failure. It is thrown
    // during parsing, before either file is read.
    EXPECT_EQ(run({QStringLiteral("--frobnicate"), good, document}), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("unknown option --frobnicate"))) << err.toStdString();
}

}  // namespace

}  // namespace kavrit
