// kavrit-convert in process: the package it writes reads back, --dump, every input form opened by
// its content as the window opens it, the output formats, what it refuses to write, and invalid
// input.
#include "tools/convert/ConvertPackage.h"
#include "tools/convert/ConvertToPDF.h"
#include "tools/convert/ConvertTool.h"
#include "tools/convert/tests/ConvertTestSupport.h"

#include "interchange/docx/tests/DOCXTestSupport.h"

#include "interchange/open/TQDocumentOpening.h"

#include "model/fileformat/TQDocumentDictionary.h"

#include "model/strings/TQAttributeResolution.h"

#include "model/content/TQTextModel.h"
#include "model/styles/TQCharacterFont.h"

#include "platform/foundation/Hook.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

namespace kavrit {

namespace {

// Gives whole command lines to runKavritConvert in process and checks exit status, messages and
// results. Inputs are mostly written by the test itself into a temporary folder; results are
// judged by opening the package again, by --dump, by the first bytes of a file or by the text
// pdftotext finds. Besides 0, 1 and 2 the tests expect status 3, for a PDF that was written with a
// line cut. run() does not empty out and err itself, so tests clear them where older text could
// satisfy a check.
class Convert : public ::testing::Test {
protected:
    QString write(const char* name, const QByteArray& contents) const {
        const QString path = dir.filePath(QString::fromLatin1(name));
        // The file object is local, so the contents are flushed and the file closed by the time
        // the caller has the path to give to the tool.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return path;
    }
    int run(const QStringList& arguments) { return runKavritConvert(arguments, out, err); }

    TQConvertGlobalDelegate delegate;
    // Points to delegate and so has to come after it: members are destroyed in reverse order.
    ScopedHook<TQEditGlobalDelegate*> installed{TQEditGlobalDelegateManager::delegateHook(), &delegate};
    QTemporaryDir dir;
    QString out, err;
};

}  // namespace

TEST_F(Convert, WritesAPackageThatReadsBack) {
    QFile fixture(QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/rtf/libreoffice-sample.rtf"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QString in = write("in.rtf", fixture.readAll());
    const QString package = dir.filePath(QStringLiteral("out.kavrit"));
    ASSERT_EQ(run({in, package}), 0) << err.toStdString();

    // One zipped file by default, a folder with --folder; the same document either way.
    const QString folder = dir.filePath(QStringLiteral("folder.kavrit"));
    ASSERT_EQ(run({QStringLiteral("--folder"), in, folder}), 0) << err.toStdString();
    EXPECT_TRUE(QFileInfo(package).isFile());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The text is compared in the form the model keeps, where a paragraph ends with a carriage
    // return; the line feeds of a .txt output come from the export.
    for (const QString& path : {package, folder}) {
        TQOpenedDocument opened;
        Error error;
        ASSERT_TRUE(openKavritDocument(path, {}, &opened, &error)) << error.text().toStdString();
        const QString text = opened.textModel->text().string();
        EXPECT_TRUE(text.startsWith(QStringLiteral("Plain bold italic underlined red big.\r"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("זהו טקסט בעברית.\r")));
        EXPECT_TRUE(opened.dictionary->containsKey(kDocumentDictTrackChangesKey));
    }
}

TEST_F(Convert, DumpPrintsRunsParagraphsAndRevisions) {
    // RTF measures are twips, 20 to a point: li720 gives 36 points and tx1440 gives 72. No fi is
    // set, so the first line stands at the same 36. No fs is set either, so the size is RTF's
    // default of 12 points. The colour table opens with an empty entry, which makes cf1 the red
    // one.
    const QString in =
        write("in.rtf", "{\\rtf1{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}{\\colortbl;\\red255\\green0\\blue0;}"
                        "{\\*\\revtbl{Unknown;}{Ann;}}\\f0\\li720\\tqc\\tldot\\tx1440 "
                        "{\\b\\cf1 bold}{\\revised\\revauth1 new}\\par}");
    ASSERT_EQ(run({QStringLiteral("--dump"), in}), 0) << err.toStdString();
    // The revision table counts from 0 in the file, where Ann is 1, while the dump calls her
    // author 2.
    EXPECT_TRUE(out.contains(QStringLiteral("author 2 \"Ann\""))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("paragraph start=36 end=0 indent=36 align=start direction=ltr")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("tabs=5:72:1"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("run \"bold\" font=\"DejaVu Sans\" face=\"Bold\" size=12 bold=1 italic=0 "
                                            "underline=0/0 color=#ff0000")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("inserted=\"Ann\"@"))) << out.toStdString();
}

// Text in a language the tool has no code for is written as no language (1024) and reads back so,
// not in the language of the text before it.
TEST_F(Convert, ALanguageCodeOfNoLanguageOfTheTableIsNoLanguage) {
    // 1037 is Hebrew and 1033 US English; 4095 stands for a code the table does not hold. The
    // letter after 1024 is Hebrew again and comes right before the unknown code, so a reader that
    // kept the previous language would show e as Hebrew.
    const QString in = write("in.rtf", "{\\rtf1{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}\\f0\\lang1037 a\\lang1033 b"
                                       "\\lang1024 c\\lang1037 d\\lang4095 e\\par}");
    ASSERT_EQ(run({QStringLiteral("--dump"), in}), 0) << err.toStdString();
    for (const char* run : {"\"a\"", "\"b\"", "\"c\"", "\"d\"", "\"e\\u000d\""})
        EXPECT_TRUE(out.contains(QStringLiteral("run %1 ").arg(QLatin1String(run)))) << run << "\n"
                                                                                     << out.toStdString();
    // Takes the language from the line of the given run: a dot does not match a line end here, so
    // the search cannot run on into the next run. The text is escaped because the dump's own
    // backslashes would otherwise act as part of the pattern. Without a match the result is empty,
    // which equals neither none nor he.
    const auto languageOf = [&](const char* run) {
        const QRegularExpression line(
            QStringLiteral("run %1 .* language=(\\S+)").arg(QRegularExpression::escape(QLatin1String(run))));
        const QRegularExpressionMatch match = line.match(out);
        return match.hasMatch() ? match.captured(1) : QString();
    };
    EXPECT_EQ(languageOf("\"c\""), QStringLiteral("none")) << out.toStdString();
    EXPECT_EQ(languageOf("\"e\\u000d\""), QStringLiteral("none")) << out.toStdString();
    EXPECT_EQ(languageOf("\"d\""), QStringLiteral("he")) << out.toStdString();
}

TEST_F(Convert, EveryFormOpensByItsContentAsTheWindowOpensIt) {
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}\\f0 Sans words\\par}";
    // The expected font is taken from the template itself, so a change of the template's font
    // needs no change here.
    QFile factory(TQFactoryImportTemplatePath());
    ASSERT_TRUE(factory.open(QIODevice::ReadOnly)) << factory.fileName().toStdString();
    // Imports start from the factory template: its font where the file names none.
    TQOpenedDocument opened;
    ASSERT_TRUE(openKavritDocument(factory.fileName(), {}, &opened, nullptr));
    const Ref<const TQCharacterFont> font = resolveMainFont(*opened.textModel->text().attributesAtIndex(0));
    ASSERT_TRUE(font && font->family());
    const QString templateFont = QStringLiteral("font=\"%1\"").arg(*font->family());
    const struct {
        const char* name;
        QByteArray contents;
        QString run;  // a run of the dump
    } cases[] = {
        {"page.html", "<html><body><p><b>Bold</b> words</p></body></html>",
         QStringLiteral("run \"Bold\" ") + templateFont + QStringLiteral(" face=\"Bold\"")},
        {"notes.txt", "caf\xC3\xA9 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
         QStringLiteral(u"run \"caf\u00E9 \u05E9\u05DC\u05D5\u05DD\\u0003\" ") + templateFont},
        {"sans.kavrit", rtf, QStringLiteral("run \"Sans words\\u000d\" font=\"DejaVu Sans\"")},
        {"template.rtf", factory.readAll(), QStringLiteral("run \"\\u0003\" ") + templateFont},
    };
    // Two cases carry a misleading name on purpose: RTF under .kavrit and the template's bytes
    // under .rtf. Both have to open by what they contain. The HTML and the plain text name no
    // font, so their runs must show the template's.
    for (const auto& c : cases) {
        out.clear();
        err.clear();
        const QString in = write(c.name, c.contents);
        ASSERT_EQ(run({QStringLiteral("--dump"), in}), 0) << c.name << ": " << err.toStdString();
        EXPECT_TRUE(out.contains(c.run)) << c.name << ": " << out.toStdString();
        const QString pdf = in + QStringLiteral(".pdf");
        // Status 0, and not 3, also says that no line was cut in the drawing.
        EXPECT_EQ(run({in, pdf}), 0) << c.name << ": " << err.toStdString();
        EXPECT_GT(QFileInfo(pdf).size(), 0) << c.name;
    }
}

TEST_F(Convert, InvalidRTFWritesNothing) {
    // One output path serves all cases, so a package written by mistake in one of them would be
    // seen at once by the check in its own round.
    const QString package = dir.filePath(QStringLiteral("out.kavrit"));
    const struct {
        const char* name;
        QByteArray contents;
        const char* reason;
    } cases[] = {
        {"text.rtf", "just text", "File is not a valid RTF file"},
        {"open.rtf", "{\\rtf1 unclosed", "unmached brace"},
        {"hex.rtf", "{\\rtf1 \\'zz}", "invalid hex"},
        {"deep.rtf", QByteArray(5000, '{'), "group nesting deeper than 1000 levels"},
    };
    // The reasons are matched as exact parts of the message, so rewording one in the reader means
    // changing it here as well. The last input opens 5000 groups, well past the limit of 1000.
    for (const auto& c : cases) {
        err.clear();
        EXPECT_EQ(run({write(c.name, c.contents), package}), 1) << c.name;
        EXPECT_TRUE(err.contains(QString::fromLatin1(c.reason))) << err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(package)) << c.name;
    }
    err.clear();
    EXPECT_EQ(run({dir.filePath(QStringLiteral("missing.rtf")), package}), 1);
    // A single argument names no output, which is a usage error and not a failed conversion: hence
    // 2 where the missing file before it gives 1.
    EXPECT_EQ(run({QStringLiteral("only-one")}), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("usage: kavrit-convert")));
}

TEST_F(Convert, APDFWithARowTallerThanItsPageNamesTheCutAndExitsThree) {
    QByteArray cell;
    // The 200 paragraphs are all in one cell, so they make a single table row much taller than a
    // page.
    for (int i = 0; i < 200; ++i) cell += "line " + QByteArray::number(i) + "\\par ";
    const QString in = write("tall.rtf", "{\\rtf1\\ansi\\trowd\\cellx4000\\cellx8000\\pard\\intbl " + cell +
                                             "\\cell right\\cell\\row\\pard after\\par}");
    const QString pdf = dir.filePath(QStringLiteral("tall.pdf"));
    // Status 3 differs from 1 in that the output exists: the document was drawn, but part of it
    // does not show.
    EXPECT_EQ(run({in, pdf}), 3) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("tall.pdf: page 1: the line at text offset 0 is "))) << err.toStdString();
    // The cut is reported once for the row, not once for every paragraph in it. The row opens the
    // document, so it is named by offset 0.
    EXPECT_EQ(err.count(QStringLiteral("cut to its column")), 1) << err.toStdString();
    EXPECT_TRUE(QFileInfo(pdf).size() > 0) << "the PDF is written all the same";
}

// A package whose characters are of absurd sizes is drawn to PDF with its lines named as cut by
// true heights: whole points (past a 64-bit count in exponent form), or "too tall" for a line of
// an infinite height.
TEST_F(Convert, LinesOfAbsurdSizesAreNamedCutByTrueHeights) {
    // RTF sizes are half points: fs40 and fs42 are 20 and 21 points. The two sizes differ so that
    // each can be found and replaced separately in the package's XML.
    const QString rtf = write("sizes.rtf", "{\\rtf1\\ansi {\\fs40 a}{\\fs42 b}\\par}");
    const struct {
        const char* what;
        const char *first, *second;  // the sizes of "a" and "b"
        const char* named;           // a pattern of what the line is named
    } cases[] = {
        {"infinite", "1e308", "21", "the line at text offset 0 is too tall, cut to its column's \\d+ pt"},
        {"past 32 bits", "4294967296", "21", "the line at text offset 0 is [1-9]\\d{9} pt tall"},
        {"past 64 bits", "1e19", "21", "the line at text offset 0 is 1\\.\\d+e\\+19 pt tall"},
        {"both at once", "1e308", "4294967296", "the line at text offset 0 is too tall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString package = dir.filePath(QStringLiteral("%1.kavrit").arg(QLatin1String(c.what)));
        // --folder leaves main.xml as a plain file that can be edited in place; in the zipped form
        // it could not be reached this way.
        ASSERT_EQ(run({QStringLiteral("--folder"), rtf, package}), 0) << err.toStdString();
        QFile main(package + QStringLiteral("/main.xml"));
        ASSERT_TRUE(main.open(QIODevice::ReadWrite));
        QByteArray xml = main.readAll();
        // A replacement that finds nothing changes nothing and raises no error, so the values are
        // checked first. If the archiver came to write them differently, the test stops here and
        // does not draw ordinary sizes.
        ASSERT_TRUE(xml.contains("main-font-size value='20'") && xml.contains("main-font-size value='21'"));
        // The order matters: the second replacement also sees what the first one put in, so a
        // first value of 21 would be changed twice.
        xml.replace("main-font-size value='20'", "main-font-size value='" + QByteArray(c.first) + "'");
        xml.replace("main-font-size value='21'", "main-font-size value='" + QByteArray(c.second) + "'");
        // The file is emptied first so that no rest of the old text can follow the new one, and
        // closed afterwards so that the new text is on disk when the tool reads it.
        main.resize(0);
        main.write(xml);
        main.close();
        err.clear();
        EXPECT_EQ(run({package, dir.filePath(QStringLiteral("sizes.pdf"))}), 3) << err.toStdString();
        EXPECT_TRUE(err.contains(QRegularExpression(QLatin1String(c.named)))) << err.toStdString();
        // This is the smallest signed 64-bit number, a usual result of turning a double that is
        // too large into an integer.
        EXPECT_FALSE(err.contains(QStringLiteral("-9223372036854775808"))) << err.toStdString();
    }
}

// An import is drawn to PDF straight from the opener's document: the same pages, each with the same
// text, as when drawn from the package that document is saved as and read back (the picture's
// and the notes' measures, kept at the package's precision, among them).
TEST_F(Convert, AnImportDrawsThePagesItsSavedPackageDraws) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    // The picture's bytes are given as hexadecimal digits, the form in which RTF holds picture
    // data unless told otherwise, so the string goes into the file unchanged.
    const QByteArray png =
        "89504e470d0a1a0a0000000d4948445200000004000000040802000000269309290000001049444154789c63f8cf"
        "c000470cc47100ae930ff1d05f239e0000000049454e44ae426082";
    QByteArray body;
    for (int i = 0; i < 70; ++i)
        body +=
            "Paragraph " + QByteArray::number(i) + " runs on for a while so that it fills its line and wraps.\\par ";
    // The measures are chosen so that they are not whole points: 1729 twips are 86.45 points, 1297
    // are 64.85 and the first cell edge at 3001 is 150.05. Any rounding that happened on one way
    // alone could then move text and show in the comparison. The second note comes after the 70
    // paragraphs, which puts it on a later page.
    const QString in =
        write("mixed.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Serif;}}\\f0\\fs24 Before the table{\\super\\chftn}"
                           "{\\footnote\\pard{\\super\\chftn} The first note, below the page.}\\par "
                           "\\trowd\\cellx3001\\cellx6003\\pard\\intbl left cell\\cell right cell\\cell\\row\\pard "
                           "A picture {\\*\\shppict{\\pict\\pngblip\\picw4\\pich4\\picwgoal1729\\pichgoal1297 " +
                               png + "}} in a line.\\par " + body +
                               "After the page{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} A second note.}\\par}");
    const QString direct = dir.filePath(QStringLiteral("direct.pdf"));
    ASSERT_EQ(run({in, direct}), 0) << err.toStdString();

    TQOpenedDocument imported;
    Error error;
    ASSERT_TRUE(openKavritDocument(in, {}, &imported, &error)) << error.text().toStdString();
    TQOpenedDocument readBack;
    // Saves the import's dictionary and opens the saved package into readBack in the same call.
    // The dictionary is moved out, so imported cannot be drawn after this.
    ASSERT_TRUE(TQConvertWritePackage(std::move(imported.dictionary), dir.filePath(QStringLiteral("saved.kavrit")),
                                      {.readBackInto = &readBack}, &error))
        << error.text().toStdString();
    // Drops the rest of the import before the second PDF is drawn, so that PDF rests on what was
    // read back.
    imported = {};
    const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
    ASSERT_TRUE(TQConvertWritePDF(std::move(readBack), saved).isEmpty());

    // pdftotext ends every page with a form feed; splitting there would leave an empty last part,
    // which is skipped. The layout option keeps the text in its place on the page, so a shifted
    // column shows as a difference.
    const auto pages = [&](const QString& pdf) {
        QProcess extract;
        extract.start(pdftotext, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                  QStringLiteral("-")});
        EXPECT_TRUE(extract.waitForFinished(60000));
        return QString::fromUtf8(extract.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
    };
    const QStringList drawn = pages(direct);
    const QStringList expected = pages(saved);
    // With a single page the test would say nothing about page breaks or about the note that
    // belongs to a later page.
    ASSERT_GE(expected.size(), 2);
    EXPECT_TRUE(expected.front().contains(QStringLiteral("The first note, below the page.")));
    EXPECT_TRUE(expected.front().contains(QStringLiteral("right cell")));
    // Has to be fatal: the loop below uses one index for both lists.
    ASSERT_EQ(drawn.size(), expected.size());
    for (qsizetype page = 0; page < drawn.size(); ++page)
        EXPECT_EQ(drawn[page].toStdString(), expected[page].toStdString()) << "page " << page + 1;
}

// Past the file-size limit (ulimit -f) a write fails with an error and leaves the old file whole:
// the limit's signal would end the program.
TEST_F(Convert, AWritePastTheFileSizeLimitFailsAndLeavesTheOldFile) {
    QByteArray words;
    // The 400 paragraphs make outputs well above the 4096 bytes allowed further down; a shorter
    // document could fit and the write would succeed.
    for (int i = 0; i < 400; ++i) words += "words of paragraph " + QByteArray::number(i) + "\\par ";
    const QString in = write("long.rtf", "{\\rtf1\\ansi " + words + "}");
    for (const char* name : {"long.pdf", "long.kavrit", "long.rtf.txt"}) {
        // The old content is 12 bytes and has to be found unchanged, so the new output must not be
        // written straight into this file. The local name hides the fixture's out, which run()
        // still fills.
        const QString out = write(name, "the old file");
        rlimit limit{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        rlimit small = limit;
        // Just the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again.
        small.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        err.clear();
        // The limit holds for the whole process, the test program's own output included, so it is
        // put back right after the command and before any check that could print or leave the
        // test.
        const int status = run({in, out});
        ::setrlimit(RLIMIT_FSIZE, &limit);
        EXPECT_EQ(status, 1) << name << ": " << err.toStdString();
        EXPECT_FALSE(err.isEmpty()) << name;
        QFile kept(out);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("the old file")) << name;
    }
}

TEST_F(Convert, WritesEachFormatByTheOutputsExtension) {
    // Each u escape is followed by a question mark, the substitute for readers without Unicode,
    // which must not turn up in the text.
    const QString in = write("letter.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0 Dear reader\\par "
                                           "\\pard\\rtlpar \\u1513?\\u1500?\\u1493?\\u1501?\\par}");
    // The format follows from the last extension, so letter.rtf2.rtf is RTF; plain letter.rtf is
    // the input and cannot be the output. PK with the bytes 3 and 4 starts a zip archive, which
    // shows that the package is zipped by default.
    const struct {
        const char* out;
        QByteArray start;
    } cases[] = {
        {"letter.kavrit", "PK\x03\x04"}, {"letter.rtf2.rtf", "{\\rtf1"}, {"letter.txt", "Dear reader\n"},
        {"letter.opml", "<?xml"},        {"letter.pdf", "%PDF-"},
    };
    for (const auto& c : cases) {
        const QString out = dir.filePath(QString::fromLatin1(c.out));
        ASSERT_EQ(run({in, out}), 0) << c.out << ": " << err.toStdString();
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.out;
        EXPECT_TRUE(file.readAll().startsWith(c.start)) << c.out;
    }
    // A Kavrit document to PDF, and its text as --dump reads it.
    ASSERT_EQ(run({dir.filePath(QStringLiteral("letter.kavrit")), dir.filePath(QStringLiteral("again.pdf"))}), 0)
        << err.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("again.pdf"))).size() > 0);
    out.clear();
    ASSERT_EQ(run({QStringLiteral("--dump"), dir.filePath(QStringLiteral("letter.kavrit"))}), 0) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("run \"Dear reader"))) << out.toStdString();
    // The dump is made from the package, so the paragraph's direction was stored and not just
    // understood by the import.
    EXPECT_TRUE(out.contains(QStringLiteral("direction=rtl"))) << out.toStdString();
}

TEST_F(Convert, RefusesWhatItCannotWriteAndNeverReplacesAnotherKind) {
    const QString in = write("in.rtf", "{\\rtf1 text\\par}");
    // DOCX can be read but not written, so the request is refused as a usage error before the
    // existing file is touched.
    const QString docx = write("letter.docx", "an existing document");
    EXPECT_EQ(run({in, docx}), 2);
    EXPECT_TRUE(err.contains(QStringLiteral(".kavrit, .rtf, .txt, .opml and .pdf"))) << err.toStdString();
    QFile kept(docx);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("an existing document"));

    // A folder is not replaced by a file, nor a file by a package folder.
    const QString folder = dir.filePath(QStringLiteral("notes.txt"));
    // The folder gets something inside it, so a replacement that removed the folder and made it
    // again would also be noticed.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inside")));
    err.clear();
    EXPECT_EQ(run({in, folder}), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("a folder is there"))) << err.toStdString();
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inside")).isDir());
    const QString file = write("taken.kavrit", "a file");
    err.clear();
    EXPECT_EQ(run({QStringLiteral("--folder"), in, file}), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("a file is there"))) << err.toStdString();
    EXPECT_TRUE(QFileInfo(file).isFile());

    // What is wrong with an input, in a user's words.
    err.clear();
    // The length of 16 is given because the data contains zero bytes: taken as a C string it would
    // stop after the 8 bytes of the PNG signature.
    EXPECT_EQ(run({write("photo.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16)),
                   dir.filePath(QStringLiteral("photo.pdf"))}),
              1);
    EXPECT_TRUE(err.contains(QStringLiteral("photo.png: not a document Kavrit reads"))) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("photo.pdf"))));
}

// An output that is the input, or lies in the package folder the input is, is refused and nothing
// is written; a package may be written again in its own place.
TEST_F(Convert, NothingIsWrittenOverTheInputNorIntoItsPackageFolder) {
    const QString rtf = write("in.rtf", "{\\rtf1 text\\par}");
    const QString package = dir.filePath(QStringLiteral("book.kavrit"));
    ASSERT_EQ(run({QStringLiteral("--folder"), rtf, package}), 0) << err.toStdString();
    // Taken once, before the cases. It has to stay the same through the refused outputs, which
    // shows that nothing was left in the package, and through the rewrite in place, which has to
    // give the same entries.
    const QStringList files = QDir(package).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const struct {
        QStringList arguments;
        QString refused;  // the output named as refused; empty: converted
    } cases[] = {
        {{rtf, rtf}, rtf},
        {{package, package + QStringLiteral("/x.rtf")}, package + QStringLiteral("/x.rtf")},
        {{package, package + QStringLiteral("/x.pdf")}, package + QStringLiteral("/x.pdf")},
        {{package, package + QStringLiteral("/inner.kavrit")}, package + QStringLiteral("/inner.kavrit")},
        {{QStringLiteral("--to"), QStringLiteral("txt"), QStringLiteral("--outdir"), package, package},
         package + QStringLiteral("/book.txt")},
        {{QStringLiteral("--to"), QStringLiteral("txt"), QStringLiteral("--outdir"), package + QStringLiteral("/new"),
          rtf, package},
         package + QStringLiteral("/new/book.txt")},
        {{QStringLiteral("--folder"), package, package}, QString()},
    };
    // In the sixth case the folder new does not exist yet and in.rtf comes first. The unchanged
    // listing shows that the whole batch is examined before a folder is made or a file is written,
    // and that an output in a folder still to be made counts as inside the package.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        err.clear();
        if (c.refused.isEmpty()) {
            EXPECT_EQ(run(c.arguments), 0) << err.toStdString();
        } else {
            EXPECT_EQ(run(c.arguments), 1);
            EXPECT_TRUE(err.contains(c.refused + QStringLiteral(": the output would replace its input")))
                << err.toStdString();
        }
        EXPECT_EQ(QDir(package).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), files);
    }
    QFile kept(rtf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("{\\rtf1 text\\par}"));
    ASSERT_EQ(run({QStringLiteral("--dump"), package}), 0) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("run \"text"))) << out.toStdString();
}

// A pipe or a device named as a document, or in the place of the font mapping table of the
// support folder, is refused at once: a pipe was waited on without end, a device read until memory
// ran out.
TEST_F(Convert, SpecialFilesAreRefusedAtOnce) {
    for (const char* name : {"pipe.rtf", "pipe.txt", "pipe.kavrit"}) {
        const QString pipe = dir.filePath(QString::fromLatin1(name));
        // Nobody opens the other end, so a plain blocking open for reading would hang the test and
        // not fail it.
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        err.clear();
        EXPECT_EQ(run({pipe, dir.filePath(QStringLiteral("out.kavrit"))}), 1) << name;
        EXPECT_TRUE(err.contains(QStringLiteral("neither a file nor a folder"))) << err.toStdString();
    }
    for (const char* name : {"zero.rtf", "zero.kavrit"}) {
        const QString zero = dir.filePath(QString::fromLatin1(name));
        // Reached through a link so that the device can have a document's extension. It delivers
        // zeros without end, so reading it to the end cannot finish.
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
        err.clear();
        EXPECT_EQ(run({zero, dir.filePath(QStringLiteral("out.kavrit"))}), 1) << name;
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("out.kavrit"))));

    // The font mapping table the RTF import reads (taken as empty: the RTF converts), neither waited
    // on nor replaced by a new table.
    const QString support = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/kavrit/Font Mappings");
    ASSERT_TRUE(QDir().mkpath(support));
    const QString table = support + QStringLiteral("/RTF Font Mappings.plist");
    const QString in = write("fonts.rtf", "{\\rtf1{\\fonttbl{\\f0 Unknown Face;}}\\f0 mapped\\par}");
    // An earlier conversion in the same process may already have written the table, and mkfifo
    // fails where something exists.
    QFile::remove(table);
    ASSERT_EQ(::mkfifo(QFile::encodeName(table).constData(), 0600), 0);
    const QString out = dir.filePath(QStringLiteral("mapped.kavrit"));
    EXPECT_EQ(run({in, out}), 0) << err.toStdString();
    EXPECT_TRUE(QFileInfo(out).isFile());
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(table).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was written over";
    // The data folder is shared by the tests of the whole program, so the pipe must not stay there
    // for the next one.
    QFile::remove(table);
}

// A pipe named as the output of any format, or reached through a link, stays a pipe: a named one
// is refused with its kind; a package replaces the link itself, as it replaces any item.
TEST_F(Convert, APipeInThePlaceOfTheOutputStaysAPipe) {
    const QString in = write("in.rtf", "{\\rtf1 text\\par}");
    for (const char* name : {"out.txt", "out.rtf", "out.opml", "out.pdf", "out.kavrit"}) {
        // The pipe keeps the output's extension at the end of its name, so the tool chooses the
        // same format for the pipe and for the link to it.
        const QString pipe = dir.filePath(QStringLiteral("pipe-") + QLatin1String(name));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString link = dir.filePath(QLatin1String(name));
        ASSERT_TRUE(QFile::link(pipe, link));
        const bool package = QLatin1String(name) == QLatin1String("out.kavrit");
        for (const QString& output : {pipe, link}) {
            err.clear();
            const int status = run({in, output});
            // The package reached through the link is the one combination where the status is left
            // open. It replaces the link, so the check that remains is that the pipe behind it is
            // untouched.
            if (output == pipe || !package) {
                EXPECT_EQ(status, 1) << name;
                EXPECT_TRUE(err.contains(QStringLiteral("a pipe is there"))) << err.toStdString();
            }
            struct stat st;
            // Asks about the pipe's own path in both rounds and uses lstat, so a link put in its
            // place would not pass for the pipe.
            ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &st), 0);
            EXPECT_TRUE(S_ISFIFO(st.st_mode)) << name << ": the pipe was written over";
        }
    }
}

TEST_F(Convert, CommandLineConventions) {
    const QString in = write("in.rtf", "{\\rtf1 text\\par}");
    // An option is accepted after the file names too, as the --lossy case shows. That case fails
    // because of its output format, not because of the option's place.
    const struct {
        QStringList arguments;
        int status;
        const char* out;
        const char* err;
    } cases[] = {
        {{QStringLiteral("--help")}, 0, "--outdir DIR", ""},
        {{QStringLiteral("--version")}, 0, "kavrit-convert ", ""},
        {{QStringLiteral("--frobnicate"), in, in + QStringLiteral(".txt")}, 2, "", "unknown option --frobnicate"},
        {{QStringLiteral("--to"), QStringLiteral("docx"), in}, 2, "", "cannot write docx"},
        {{QStringLiteral("--outdir"), dir.path(), in}, 2, "", "--outdir needs --to"},
        {{in, in + QStringLiteral(".pdf"), QStringLiteral("--lossy")}, 2, "", "--lossy applies to .txt output only"},
    };
    for (const auto& c : cases) {
        out.clear();
        err.clear();
        EXPECT_EQ(run(c.arguments), c.status) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(out.contains(QString::fromLatin1(c.out))) << out.toStdString();
        EXPECT_TRUE(err.contains(QString::fromLatin1(c.err))) << err.toStdString();
    }

    // --to writes every input under its own name into --outdir.
    const QString second = write("second.rtf", "{\\rtf1 more\\par}");
    const QString outdir = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(outdir));
    // With --to and --outdir every remaining argument is an input, the last one included; without
    // them the second of two names would be the output.
    ASSERT_EQ(run({QStringLiteral("--to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), outdir, in, second}), 0)
        << err.toStdString();
    EXPECT_TRUE(QFileInfo(outdir + QStringLiteral("/in.pdf")).isFile());
    EXPECT_TRUE(QFileInfo(outdir + QStringLiteral("/second.pdf")).isFile());
}

TEST_F(Convert, AnOutlinesHeadingsShowTheirNumbersAndText) {
    const QString in =
        write("plan.opml", "<?xml version=\"1.0\"?><opml version=\"2.0\"><head><title>Plan</title></head>"
                           "<body><outline text=\"Chapter one\" _note=\"The first words.\">"
                           "<outline text=\"Section A\"/></outline><outline text=\"Chapter two\"/>"
                           "</body></opml>");
    const QString text = dir.filePath(QStringLiteral("plan.txt"));
    ASSERT_EQ(run({in, text}), 0) << err.toStdString();
    QFile written(text);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The numbers are part of the exported text and follow the nesting: the inner outline of the
    // first chapter is 1.1. A note becomes a paragraph without a number after its heading, and the
    // title from the head does not appear.
    EXPECT_EQ(QString::fromUtf8(written.readAll()),
              QStringLiteral("1 Chapter one\nThe first words.\n1.1 Section A\n2 Chapter two\n"));
}

// Justified Arabic lengthened by kashida and justified Hebrew lengthened between words: the PDF's
// text extracts with the words whole (the fill belongs to its letter, not a gap in its word).
TEST_F(Convert, JustifiedRightToLeftTextExtractsFromThePDFWithItsWordsWhole) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    // Without these families another font would be used and the test would measure something else.
    // fc-list is judged by what it prints, because an unknown family simply gives an empty list.
    for (const char* family : {"Noto Naskh Arabic", "Noto Serif Hebrew"}) {
        QProcess list;
        list.start(QStringLiteral("fc-list"), {QStringLiteral(":family=%1").arg(QLatin1String(family))});
        if (!list.waitForFinished(30000) || list.readAllStandardOutput().isEmpty())
            GTEST_SKIP() << family << " is not installed";
    }
    const QString source = QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/pdf/justified-rtl");
    const QString pdf = dir.filePath(QStringLiteral("justified.pdf"));
    ASSERT_EQ(run({source + QStringLiteral(".rtf"), pdf}), 0) << err.toStdString();
    QProcess extract;
    extract.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(extract.waitForFinished(60000));
    // pdftotext marks the direction of its lines with embeddings: they are not the document's.
    const QStringList extracted =
        QString::fromUtf8(extract.readAllStandardOutput())
            .replace(QRegularExpression(QStringLiteral("[\u202A-\u202E]")), QStringLiteral(" "))
            .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QFile text(source + QStringLiteral(".txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QStringList words =
        QString::fromUtf8(text.readAll()).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // Makes sure that the tolerance below means something: of 301 words 6 may be missing, which is
    // 98.0 percent, while 7 would be too many.
    ASSERT_GT(words.size(), 300);
    // Words are counted and not compared in order, since the extraction may arrange right-to-left
    // lines differently. Each match uses up one occurrence: a word that stands three times in the
    // text and twice in the PDF counts as missing once.
    QHash<QString, int> left;
    for (const QString& word : extracted) ++left[word];
    QStringList missing;
    for (const QString& word : words)
        if (left.value(word) > 0)
            --left[word];
        else
            missing << word;
    EXPECT_GE(double(words.size() - missing.size()) / double(words.size()), 0.98)
        << missing.size() << " of " << words.size() << " words not whole: " << missing.join(u' ').toStdString();
}

TEST_F(Convert, BatchesMakeTheirFolderAndRefuseTwoInputsOfOneName) {
    const QString first = write("notes.rtf", "{\\rtf1 first\\par}");
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("other")));
    // Has the base name of the first input but another folder and extension. With --outdir both
    // outputs would be notes.rtf in the same place.
    const QString second = write("other/notes.html", "<p>second</p>");
    const QString third = write("third.txt", "third");

    // A missing folder, two levels deep, is made.
    const QString made = dir.filePath(QStringLiteral("new/deeper"));
    ASSERT_EQ(run({QStringLiteral("--to"), QStringLiteral("txt"), QStringLiteral("--outdir"), made, first, third}), 0)
        << err.toStdString();
    EXPECT_TRUE(QFileInfo(made + QStringLiteral("/notes.txt")).isFile());
    EXPECT_TRUE(QFileInfo(made + QStringLiteral("/third.txt")).isFile());

    // One name from two folders: refused with both inputs named, nothing written, no folder made.
    err.clear();
    const QString refused = dir.filePath(QStringLiteral("refused"));
    // The input without a clash comes first in the list. That no third.rtf exists, and no folder
    // either, shows that names are compared before the first conversion starts.
    EXPECT_EQ(
        run({QStringLiteral("--to"), QStringLiteral("rtf"), QStringLiteral("--outdir"), refused, third, first, second}),
        2);
    // The full paths are looked for, since the base name alone would not tell the two inputs
    // apart.
    EXPECT_TRUE(err.contains(first) && err.contains(second)) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(refused));
    EXPECT_FALSE(QFileInfo::exists(refused + QStringLiteral("/third.rtf")));
}

}  // namespace kavrit

namespace kavrit {

// Covers DOCX input from start to end: a sample that has to give the same opening text as its RTF
// counterpart, a list in the dump, tables nested too deeply for a package, and files that are no
// DOCX at all. The nested document is the telling case, as it fails for one output format and
// succeeds for another.
TEST_F(Convert, ReadsDOCXPackages) {
    const QString in = QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/docx/libreoffice-sample.docx");
    const QString package = dir.filePath(QStringLiteral("out.kavrit"));
    ASSERT_EQ(run({in, package}), 0) << err.toStdString();
    TQOpenedDocument opened;
    Error error;
    ASSERT_TRUE(openKavritDocument(package, {}, &opened, &error)) << error.text().toStdString();
    EXPECT_TRUE(
        opened.textModel->text().string().startsWith(QStringLiteral("Plain bold italic underlined red big.\r")));

    ASSERT_EQ(run({QStringLiteral("--dump"), QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/docx/pandoc-features.docx")}),
              0);
    EXPECT_TRUE(out.contains(QStringLiteral("list=\"Default 99412\":1:0:1"))) << out.toStdString();

    // Tables nested deeper than a package holds: the package would not read back, so none is written.
    QByteArray nested;
    // Builds 150 tables, one inside the other. The closing loop puts an empty paragraph after
    // every table, because a DOCX cell has to end with a paragraph.
    for (int i = 0; i < 150; ++i) nested += "<w:tbl><w:tr><w:tc>";
    nested += "<w:p><w:r><w:t>x</w:t></w:r></w:p>";
    for (int i = 0; i < 150; ++i) nested += "</w:tc></w:tr></w:tbl><w:p/>";
    err.clear();
    const QString deep = write("deep.docx", docxtest::zipParts(docxtest::withRelationships(
                                                {{QStringLiteral("word/document.xml"), docxtest::body(nested)}})));
    // The import itself reads its document back as a package, as the window's does: nothing is
    // written.
    err.clear();
    // The message names deep.docx and not the output, as the failure is found while the input is
    // opened.
    EXPECT_EQ(run({deep, dir.filePath(QStringLiteral("out3.kavrit"))}), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("deep.docx: the imported document does not read back as a package")))
        << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("out3.kavrit"))));
    // Bound for PDF it is drawn as imported, its tall line named as cut.
    err.clear();
    // The same input succeeds here because the drawing does not need a package that reads back.
    // Status 3 comes from the cut line.
    EXPECT_EQ(run({deep, dir.filePath(QStringLiteral("out3.pdf"))}), 3) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("out3.pdf: page 1: the line at text offset 0"))) << err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("out3.pdf"))));
    // Hidden entries are listed as well, so a temporary file with a leading dot, left by the
    // failed package or by the PDF, would be found.
    for (const QString& name : QDir(dir.path()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot))
        EXPECT_FALSE(name.startsWith(u'.')) << name.toStdString();

    // Files named .docx that are not packages, or have no main part, write nothing.
    const QByteArray parts[] = {"not a zip file", QByteArray()};
    // The second content is a file of zero bytes. Both have to give the same message, so an empty
    // file is not taken for an empty document.
    for (const QByteArray& contents : parts) {
        err.clear();
        QString path = write("bad.docx", contents);
        EXPECT_EQ(run({path, dir.filePath(QStringLiteral("out2.kavrit"))}), 1);
        EXPECT_TRUE(err.contains(QStringLiteral("bad.docx: not a DOCX document"))) << err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("out2.kavrit"))));
    }
}

}  // namespace kavrit
