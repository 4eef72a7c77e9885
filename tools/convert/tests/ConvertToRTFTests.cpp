// kavrit-convert IN.kavrit OUT.rtf in process: the generated document written as RTF reads back
// through the reader, and written again reads back the same; where LibreOffice is installed, the
// RTF of testdata/rtf/writer-check.rtf shows its text, notes, headers, table, picture, revisions
// and comment there (the text kept in testdata/rtf/writer-check.txt).

#include "tools/convert/ConvertTool.h"
#include "tools/convert/tests/ConvertTestSupport.h"
#include "tools/corpus/CorpusTool.h"

#include "interchange/rtf/tests/RTFWriterTestSupport.h"

#include "model/fileformat/TQKavritDocumentXMLArchiver.h"

#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/Hook.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using namespace rtfwritertest;

// Runs the conversion to RTF in process and judges the result from two sides: the project's own
// reader, and LibreOffice with pdftotext where they are installed. Documents go through a Kavrit
// package first, so what is checked is the writer's output and not an RTF input passed along. The
// reader side compares descriptions of the text after one and after two passes; the LibreOffice
// side looks for known words and elements in its conversions.
class ConvertToRTF : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    int run(const QStringList& arguments) { return runKavritConvert(arguments, out, err); }
    QByteArray readFile(const QString& file) const {
        // A failed open is recorded but the function goes on and returns empty bytes, since a
        // fatal assertion cannot be used in a function that returns a value.
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return f.readAll();
    }

    TQConvertGlobalDelegate delegate;
    // Has to follow delegate, which it points to, so that it is destroyed first.
    ScopedHook<TQEditGlobalDelegate*> installed{TQEditGlobalDelegateManager::delegateHook(), &delegate};
    QTemporaryDir dir;
    QString out, err;
};

std::size_t countOf(const QString& description, const QString& what) {
    // The cast makes the signed result of count comparable with the unsigned 10u and 0u of the
    // tests.
    return static_cast<std::size_t>(description.count(what));
}

}  // namespace

TEST_F(ConvertToRTF, TheGeneratedDocumentReadsBackAndRoundTrips) {
    TQCorpusOptions options;
    options.pages = 24;  // a picture every 20 pages, a page range every fourth chapter
    options.wrappedObjects = true;
    options.sections = true;
    options.notes = true;
    options.references = true;
    Error error;
    const Ref<Dictionary> document = makeCorpusDocument(options, nullptr, &error);
    ASSERT_TRUE(document) << error.text().toStdString();
    const Ref<FileWrapper> package =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*document, &error);
    ASSERT_TRUE(package && package->writeToPath(path("corpus.kavrit"), true, &error)) << error.text().toStdString();

    ASSERT_EQ(run({path("corpus.kavrit"), path("corpus.rtf")}), 0) << err.toStdString();
    const QByteArray rtf = readFile(path("corpus.rtf"));
    // Readers skip control words they do not know, so kavritrtf1 does not keep other programs from
    // reading the file.
    ASSERT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\kavritrtf1\n"));

    const Read first = readBack(rtf);
    const QString described = describeText(*first.text);
    // What the document holds reaches the reader: notes, tables, pictures, right-to-left
    // paragraphs, numbered headings with the references to them, headers and section breaks.
    EXPECT_GT(countOf(described, QStringLiteral("note[")), 10u);
    EXPECT_GT(countOf(described, QStringLiteral("table[")), 0u);
    EXPECT_GT(countOf(described, QStringLiteral("object=")), 0u);
    EXPECT_GT(countOf(described, QStringLiteral("direction=1")), 0u);
    EXPECT_TRUE(first.text->string().contains(QStringLiteral("2 Chapter"))) << described.left(2000).toStdString();
    EXPECT_TRUE(first.text->string().contains(QStringLiteral("(see section ")));
    EXPECT_TRUE(rtf.contains("{\\field{\\*\\fldinst{ PAGEREF "));
    // Both code points lie in Unicode's private use area; the check shows that they survive
    // writing and reading.
    EXPECT_TRUE(first.text->string().contains(QChar(0xF501)));
    EXPECT_TRUE(first.text->string().contains(QChar(0xF502)));
    EXPECT_TRUE(rtf.contains("{\\headerr"));
    // In RTF an endnote is a footnote group marked with ftnalt.
    EXPECT_TRUE(rtf.contains("{\\footnote\\ftnalt"));

    // The second pass is compared with the first reading, not with the generated document.
    // Whatever the first pass lost would be equal on both sides, which is why the counts above are
    // needed.
    const Read second = readBack(writeRTF(first));
    EXPECT_EQ(shown(first.text->string()).toStdString(), shown(second.text->string()).toStdString());
    const QString again = describeText(*second.text);
    // Compared as a boolean, so a failure prints the first difference and not two whole
    // descriptions.
    EXPECT_TRUE(described == again) << firstDifference(described, again);
}

TEST_F(ConvertToRTF, AMissingDocumentFailsAndWritesNothing) {
    EXPECT_EQ(run({path("missing.kavrit"), path("out.rtf")}), 1);
    EXPECT_FALSE(err.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("out.rtf")));
}

TEST_F(ConvertToRTF, LibreOfficeShowsTheWrittenDocument) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_EQ(run({QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/rtf/writer-check.rtf"), path("check.kavrit")}), 0)
        << err.toStdString();
    ASSERT_EQ(run({path("check.kavrit"), path("check.rtf")}), 0) << err.toStdString();

    const auto convert = [&](const QString& to) {
        QProcess process;
        // The private profile keeps the run apart from the user's settings and from an office that
        // is already open, which could otherwise take over the request.
        process.start(soffice,
                      {QStringLiteral("--headless"), QStringLiteral("-env:UserInstallation=file://") + path("profile"),
                       QStringLiteral("--convert-to"), to, QStringLiteral("--outdir"), dir.path(), path("check.rtf")});
        // This tells that the process ended within three minutes, not that it converted anything;
        // the reads of its output files show that.
        EXPECT_TRUE(process.waitForFinished(180000)) << to.toStdString();
    };
    convert(QStringLiteral("txt:Text"));
    QString text = QString::fromUtf8(readFile(path("check.txt")));
    // The byte order mark and carriage returns depend on the export filter, so they are taken out
    // before the comparison.
    text.remove(QChar(0xFEFF)).remove(u'\r');
    const QString expected =
        QString::fromUtf8(readFile(QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/rtf/writer-check.txt")));
    EXPECT_EQ(text.toStdString(), expected.toStdString());

    // Tracked changes and the comment as LibreOffice keeps them.
    convert(QStringLiteral("fodt"));
    // The flat form is a single XML file, so its elements can be searched for without unpacking.
    // The space in the table pattern keeps it from matching longer names such as table:table-cell.
    const QByteArray flat = readFile(path("check.fodt"));
    for (const char* part : {"<text:insertion>", "<text:deletion>", "<dc:creator>Alice Writer</dc:creator>",
                             "<office:annotation ", "Comment body text", "Text of the footnote.",
                             "Text of the endnote.", "Running head of the check", "<draw:image", "<table:table "})
        EXPECT_TRUE(flat.contains(part)) << part;

    // The pages: headers, footers, notes, table and right-to-left text drawn.
    convert(QStringLiteral("pdf"));
    ASSERT_TRUE(QFileInfo::exists(path("check.pdf")));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The checks made before this point still count: an earlier failure is not hidden by the skip.
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    QProcess extract;
    extract.start(pdftotext, {path("check.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(extract.waitForFinished(60000));
    const QString pages = QString::fromUtf8(extract.readAllStandardOutput());
    for (const char* part : {"Running head of the check", "Running foot of the check", "Text of the footnote.",
                             "Text of the endnote.", "Cell four", "inserted words", "The last paragraph."})
        EXPECT_TRUE(pages.contains(QString::fromUtf8(part))) << part << "\n" << pages.toStdString();
}

}  // namespace kavrit
