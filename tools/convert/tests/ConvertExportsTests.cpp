// kavrit-convert's plain-text and OPML forms: encodings by name, the OPML round trip through a
// document package, and failures that write nothing.

#include "tools/convert/ConvertExports.h"
#include "tools/convert/ConvertTool.h"
#include "tools/convert/tests/ConvertTestSupport.h"

#include "base/encoding/TQEncodingNumbers.h"

#include "platform/foundation/Hook.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Drives runKavritConvert in process on files in a temporary folder that is new for each test, and
// checks exit status, messages and written bytes. The conversion tests start from a small OPML
// outline, import it as a Kavrit package and export that package as text or OPML, so one
// expectation covers reading, storing and writing. The fixture puts the tool's own delegate in
// place before the first command, and run() empties out and err, so both speak of the last command
// alone.
class ConvertExports : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // A file that cannot be opened reads as empty, so a check that something is absent passes for
    // a missing file too. Assert the command's status before such a check.
    QByteArray read(const char* name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void write(const char* name, const QByteArray& contents) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    int run(const QStringList& arguments) {
        out.clear();
        err.clear();
        return runKavritConvert(arguments, out, err);
    }

    TQConvertGlobalDelegate delegate;
    // Declared after delegate, so it is constructed later and destroyed earlier: the installed
    // pointer does not outlive the object.
    ScopedHook<TQEditGlobalDelegate*> installed{TQEditGlobalDelegateManager::delegateHook(), &delegate};
    QTemporaryDir dir;
    QString out, err;
};

TEST(ConvertEncodingNames, NamesAndAliases) {
    const struct {
        const char* name;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"Roman-Windows", TQEncodingNumber::RomanWindows},
        {"hebrew-mac", TQEncodingNumber::HebrewMac},
        {"UTF-8", TQEncodingNumber::UTF8},
        {"utf16le", std::nullopt},
        {"UTF-16LE", TQEncodingNumber::Unicode},
        {"CP1252", TQEncodingNumber::RomanWindows},
        {"MacRoman", TQEncodingNumber::RomanMac},
        {"Auto-Detect", std::nullopt},
        {"Klingon", std::nullopt},
    };
    // Letter case does not matter but hyphens do: UTF-16LE is found, utf16le is not. Auto-Detect
    // gives no value, just like an unknown name.
    for (const auto& c : cases) EXPECT_EQ(TQConvertEncodingForName(QString::fromLatin1(c.name)), c.value) << c.name;
}

TEST_F(ConvertExports, OPMLIntoADocumentAndOutAsTextAndOPML) {
    // The line feed is written as a character reference because XML turns a literal one in an
    // attribute into a space.
    write("in.opml", "<?xml version='1.0'?><opml version='1.0'><head><title>T</title></head><body>"
                     "<outline text='Caf\xc3\xa9' _note='First line&#10;second'><outline text='Inner'/></outline>"
                     "<outline text='Last'/></body></opml>");
    ASSERT_EQ(run({path("in.opml"), path("doc.kavrit")}), 0) << err.toStdString();

    ASSERT_EQ(run({path("doc.kavrit"), path("doc.txt"), QStringLiteral("--encoding"), QStringLiteral("CP1252")}), 0)
        << err.toStdString();
    const QByteArray text = read("doc.txt");
    // In CP1252 the accented letter is the single byte E9; the UTF-8 default checked further down
    // gives C3 A9.
    for (const QByteArray& expected :
         {QByteArray("Caf\xe9"), QByteArray("First line\nsecond\n"), QByteArray("Inner"), QByteArray("Last")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in " << text.toStdString();
    // Line ends as asked, whatever the encoding's own.
    const struct {
        const char* encoding;
        const char* ending;
        QByteArray expected;
    } endings[] = {
        {"UTF-8", "CRLF", "First line\r\nsecond\r\n"},  {"UTF-8", "CR", "First line\rsecond\r"},
        {"CP1252", "CRLF", "First line\r\nsecond\r\n"}, {"CP1252", "CR", "First line\rsecond\r"},
        {"MacRoman", "LF", "First line\nsecond\n"},
    };
    // Every case writes ends.txt again, and neighbouring cases expect different endings, so a file
    // left by the case before would fail.
    for (const auto& c : endings) {
        ASSERT_EQ(
            run({path("doc.kavrit"), path("ends.txt"), QStringLiteral("--encoding"), QString::fromLatin1(c.encoding),
                 QStringLiteral("--line-ending"), QString::fromLatin1(c.ending)}),
            0)
            << err.toStdString();
        EXPECT_TRUE(read("ends.txt").contains(c.expected)) << c.encoding << " " << c.ending;
    }
    ASSERT_EQ(run({path("doc.kavrit"), path("default.txt")}), 0) << err.toStdString();
    EXPECT_TRUE(read("default.txt").contains("Caf\xc3\xa9")) << "UTF8 by default";

    // The option leaves the body text out, so the outline elements carry no _note attribute.
    ASSERT_EQ(run({path("doc.kavrit"), path("bare.opml"), QStringLiteral("--no-content")}), 0) << err.toStdString();
    EXPECT_FALSE(read("bare.opml").contains("_note"));
    ASSERT_EQ(run({path("doc.kavrit"), path("doc.opml")}), 0) << err.toStdString();
    const QByteArray opml = read("doc.opml");
    // The title is the files' base name, not the T of the imported head.
    EXPECT_TRUE(opml.contains("<title>doc</title>")) << opml.toStdString();
    // The note gains a final line feed it did not have on input, as its last paragraph is written
    // with its end.
    EXPECT_TRUE(opml.contains("<outline text='Caf\xc3\xa9' _note='First line&#x000A;second&#x000A;'><outline "
                              "text='Inner'/></outline><outline text='Last'/>"))
        << opml.toStdString();
}

TEST_F(ConvertExports, OutlinesWithCharactersOfTheModelOrNoneOfXMLConvertBothWays) {
    // The bytes are U+FFFE, which XML does not allow, and U+FFFC, the object replacement
    // character. On the way back the first comes out as U+FFFD and the second is dropped. The
    // literal is split because a hex escape would take the following b or c as one more digit.
    write("odd.opml", "<opml><body><outline text='a\xef\xbf\xbe"
                      "b\xef\xbf\xbc"
                      "c'/></body></opml>");
    ASSERT_EQ(run({path("odd.opml"), path("odd.kavrit")}), 0) << err.toStdString();
    ASSERT_EQ(run({path("odd.kavrit"), path("back.opml")}), 0) << err.toStdString();
    EXPECT_TRUE(read("back.opml")
                    .contains("<outline text='a\xef\xbf\xbd"
                              "bc'/>"))
        << read("back.opml").toStdString();
}

TEST_F(ConvertExports, AnEncodingThatCannotHoldTheTextWritesNothingUnlessLossy) {
    write("in.opml", "<opml><body><outline text='Shalom \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d'/></body></opml>");
    ASSERT_EQ(run({path("in.opml"), path("doc.kavrit")}), 0) << err.toStdString();
    EXPECT_EQ(run({path("doc.kavrit"), path("doc.txt"), QStringLiteral("--encoding"), QStringLiteral("Roman-Windows")}),
              1);
    // The four Hebrew letters are the ones counted; with --lossy the same four become question
    // marks and are still reported, though the status is then 0.
    EXPECT_TRUE(err.contains(QStringLiteral("cannot hold 4 of the text's characters"))) << err.toStdString();
    EXPECT_FALSE(QFile::exists(path("doc.txt")));
    ASSERT_EQ(run({path("doc.kavrit"), path("doc.txt"), QStringLiteral("--encoding"), QStringLiteral("Roman-Windows"),
                   QStringLiteral("--lossy")}),
              0)
        << err.toStdString();
    EXPECT_TRUE(read("doc.txt").contains("Shalom ????\n")) << read("doc.txt").toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("4 characters"))) << err.toStdString();
    // The Hebrew encoding holds them.
    ASSERT_EQ(run({path("doc.kavrit"), path("he.txt"), QStringLiteral("--encoding"), QStringLiteral("Hebrew-Windows")}),
              0)
        << err.toStdString();
}

TEST_F(ConvertExports, FailuresWriteNothing) {
    // The outline element is not closed before body ends, so the parse fails after part of the
    // tree was read.
    write("broken.opml", "<opml><body><outline text='A'></body>");
    EXPECT_EQ(run({path("broken.opml"), path("broken.kavrit")}), 1);
    EXPECT_FALSE(err.isEmpty());
    EXPECT_FALSE(QFile::exists(path("broken.kavrit")));
    write("empty.opml", "");
    EXPECT_EQ(run({path("empty.opml"), path("empty.kavrit")}), 1);
    EXPECT_FALSE(QFile::exists(path("empty.kavrit")));

    EXPECT_EQ(run({path("missing.kavrit"), path("missing.txt")}), 1);
    EXPECT_FALSE(QFile::exists(path("missing.txt")));

    write("in.opml", "<opml><body><outline text='A'/></body></opml>");
    ASSERT_EQ(run({path("in.opml"), path("doc.kavrit")}), 0) << err.toStdString();
    EXPECT_EQ(run({path("doc.kavrit"), path("doc.txt"), QStringLiteral("--encoding"), QStringLiteral("Klingon")}), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("unknown encoding"))) << err.toStdString();
    // An option without its value, and one that does not suit a text output, are usage errors with
    // status 2, found before doc.txt is created.
    EXPECT_EQ(run({path("doc.kavrit"), path("doc.txt"), QStringLiteral("--encoding")}), 2);
    EXPECT_EQ(run({path("doc.kavrit"), path("doc.txt"), QStringLiteral("--no-content")}), 2);
    EXPECT_FALSE(QFile::exists(path("doc.txt")));
}

}  // namespace
}  // namespace kavrit
