// Documents LibreOffice Writer wrote (testdata/writerdocs, made by make-fixtures.sh there) and small
// RTF files, read by kavrit-convert and drawn by kavrit-render in process, as a user would: their
// page sizes and orientation, their line heights in their Latin and complex-script fonts, a face
// that is not installed, and the text of their PDFs as pdftotext (poppler-utils) reads it.

#include "tools/convert/ConvertTool.h"
#include "tools/convert/tests/ConvertTestSupport.h"
#include "tools/render/RenderTool.h"

#include "platform/foundation/Hook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

class ConvertedDocument : public ::testing::Test {
protected:
    static QString fixture(const char* name) {
        return QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/writerdocs/") + QString::fromLatin1(name);
    }
    QString write(const char* name, const QByteArray& contents) const {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return path;
    }
    // The file converted into a package of the temporary folder; empty on failure.
    QString convert(const QString& path) {
        const QString package = dir.filePath(QFileInfo(path).fileName() + QStringLiteral(".kavrit"));
        QString out, err;
        const int status = runKavritConvert({path, package}, out, err);
        EXPECT_EQ(status, 0) << err.toStdString();
        return status == 0 ? package : QString();
    }
    // The pages of the file drawn at dpi dots an inch (72: one pixel a point).
    std::vector<QImage> draw(const QString& path, int dpi = 72, const QStringList& more = {}) {
        const QString package = convert(path);
        if (package.isEmpty()) return {};
        const QString folder = dir.filePath(QFileInfo(path).fileName() + QStringLiteral("-png"));
        QString out, err;
        const QStringList arguments{package, QStringLiteral("--png"), folder, QStringLiteral("--dpi"),
                                    QString::number(dpi)};
        EXPECT_EQ(runKavritRender(arguments + more, out, err), 0) << err.toStdString();
        std::vector<QImage> pages;
        for (const QString& name : QDir(folder).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name))
            pages.emplace_back(QDir(folder).filePath(name));
        return pages;
    }

    // The file drawn as a PDF of the temporary folder; empty on failure.
    QString drawPDF(const QString& path) {
        const QString package = convert(path);
        if (package.isEmpty()) return {};
        const QString pdf = package + QStringLiteral(".pdf");
        QString out, err;
        const int status = runKavritRender({package, QStringLiteral("--pdf"), pdf}, out, err);
        EXPECT_EQ(status, 0) << err.toStdString();
        return status == 0 ? pdf : QString();
    }
    // A tool's standard output (UTF-8); empty when it fails.
    static QString output(const QString& tool, const QStringList& arguments) {
        QProcess process;
        process.start(tool, arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    // pdftotext's text of a PDF, the direction marks it puts around right-to-left runs (where it
    // may leave out the space between two runs) as spaces.
    static QString pdfText(const QString& pdf) {
        QString text = output(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        text.replace(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")),
                     QStringLiteral(" "));
        return text;
    }
    static bool haveTools(std::initializer_list<const char*> tools) {
        for (const char* tool : tools)
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return false;
        return true;
    }

    TQConvertGlobalDelegate delegate;
    ScopedHook<TQEditGlobalDelegate*> installed{TQEditGlobalDelegateManager::delegateHook(), &delegate};
    QTemporaryDir dir;
};

TEST_F(ConvertedDocument, KeepsThePageSizeAndOrientationOfItsFile) {
    // US Letter, then a landscape page. The RTF form gives the second page's shape only in words
    // the reader does not take (the section's page width and height), so it stays upright there.
    for (const char* name : {"pages.rtf", "pages.docx"}) {
        SCOPED_TRACE(name);
        const std::vector<QImage> pages = draw(fixture(name));
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(pages[0].size(), QSize(612, 792));
        if (QString::fromLatin1(name).endsWith(u".docx")) EXPECT_EQ(pages[1].size(), QSize(792, 612));
    }
    const std::vector<QImage> turned = draw(
        write("turned.rtf", "{\\rtf1\\paperw12240\\paperh15840 Upright\\par\\sect\\sectd\\lndscpsxn Turned\\par}"));
    ASSERT_EQ(turned.size(), 2u);
    EXPECT_EQ(turned[0].size(), QSize(612, 792));
    EXPECT_EQ(turned[1].size(), QSize(792, 612));
}

// The tops of the lines of ink on a page, in pixels (the page itself may be left transparent).
std::vector<int> inkLineTops(const QImage& page) {
    std::vector<int> tops;
    bool inLine = false;
    for (int y = 0; y < page.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < page.width() && !ink; ++x) {
            const QRgb pixel = page.pixel(x, y);
            ink = qAlpha(pixel) > 128 && qGray(pixel) < 128;
        }
        if (ink && !inLine) tops.push_back(y);
        inLine = ink;
    }
    return tops;
}

TEST_F(ConvertedDocument, LatinLinesAreAsTallAsTheirLatinFontMakesThem) {
    // The default style names an Arabic font for complex scripts; the lines hold Latin only.
    const std::vector<QImage> rtf = draw(fixture("complex-font.rtf"), 300);
    const std::vector<QImage> docx = draw(fixture("complex-font.docx"), 300);
    ASSERT_EQ(rtf.size(), 1u);
    ASSERT_EQ(docx.size(), 1u);
    const std::vector<int> rtfTops = inkLineTops(rtf[0]), docxTops = inkLineTops(docx[0]);
    ASSERT_EQ(rtfTops.size(), 3u);
    ASSERT_EQ(docxTops.size(), 3u);
    EXPECT_NEAR(docxTops[2] - docxTops[0], rtfTops[2] - rtfTops[0], 2);
}

TEST_F(ConvertedDocument, ComplexScriptRunsAreAsTallAsTheirComplexScriptFontMakesThem) {
    // The Arabic runs name a tall Latin font; the writer drew them a line every 14.0 points in the
    // default style's complex-script font.
    const std::vector<QImage> docx = draw(fixture("complex-run.docx"), 300);
    ASSERT_EQ(docx.size(), 1u);
    const std::vector<int> tops = inkLineTops(docx[0]);
    ASSERT_EQ(tops.size(), 3u);
    EXPECT_NEAR((tops[2] - tops[0]) / 2.0 * 72 / 300, 14.0, 0.5);
}

TEST_F(ConvertedDocument, DrawnAsOnScreenThePaperIsWhite) {
    const std::vector<QImage> pages =
        draw(fixture("notes.rtf"), 20, {QStringLiteral("--options"), QStringLiteral("C7")});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].pixel(1, 1), qRgba(255, 255, 255, 255));
    EXPECT_FALSE(inkLineTops(pages[0]).empty());
}

// A heading in Times New Roman Bold, written as LibreOffice writes it, where the font is not
// installed: drawn in the face fontconfig matches for that family and weight, its line as tall as
// that face makes it, and its text in the PDF.
TEST_F(ConvertedDocument, AFaceThatIsNotInstalledIsDrawnInTheFaceFontconfigMatches) {
    if (!haveTools({"pdftotext", "pdffonts", "fc-match"})) GTEST_SKIP() << "poppler-utils or fontconfig missing";
    const QString matched =
        output(QStringLiteral("fc-match"),
               {QStringLiteral("-f"), QStringLiteral("%{postscriptname}"), QStringLiteral("Times New Roman:bold")});
    ASSERT_FALSE(matched.isEmpty());
    const QString path =
        write("missing-face.rtf", "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
                                  "{\\f1\\fswiss\\fprq2\\fcharset0 DejaVu Sans;}}"
                                  "{\\pard\\plain \\f1\\fs24 Line above.\\par}"
                                  "{\\pard\\plain \\f0\\b\\fs48 Heading in bold\\par}"
                                  "{\\pard\\plain \\f1\\fs24 Body text.\\par}}");
    const QString pdf = drawPDF(path);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(pdfText(pdf).simplified().contains(QStringLiteral("Line above. Heading in bold Body text.")))
        << pdfText(pdf).toStdString();
    const QString fonts = output(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(fonts.contains(u'+' + matched + u' ')) << matched.toStdString() << "\n" << fonts.toStdString();

    const std::vector<QImage> pages = draw(path);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<int> tops = inkLineTops(pages[0]);
    ASSERT_EQ(tops.size(), 3u);
    // 24 points of a serif's ascent and descent at 72 dots an inch.
    EXPECT_GT(tops[2] - tops[1], 24);
}

// A trilingual document's PDF reads as typed: an Arabic word in an English line, a word with a
// shadda and Hebrew with its points, each whole, and the words of a justified Arabic paragraph,
// whose lines are stretched by kashida.
TEST_F(ConvertedDocument, ArabicAndHebrewInAPDFReadAsTyped) {
    if (!haveTools({"pdftotext"})) GTEST_SKIP() << "poppler-utils missing";
    const auto escaped = [](const QString& text) {
        QByteArray rtf;
        for (const QChar c : text)
            rtf +=
                c.unicode() < 0x80 ? QByteArray(1, char(c.unicode())) : "\\u" + QByteArray::number(c.unicode()) + '?';
        return rtf;
    };
    const QString arabic = QStringLiteral("مرحبا بكم في عمّان، مدينة جميلة وقديمة على التلال");
    QString justified;
    for (int i = 0; i < 6; ++i) justified += arabic + u' ';
    const QByteArray rtf =
        "{\\rtf1\\ansi\\uc1{\\fonttbl{\\f0 DejaVu Serif;}{\\f1 Noto Naskh Arabic;}{\\f2 Noto Serif Hebrew;}}"
        "{\\pard\\plain\\f0\\fs24 Hello {\\f1 " +
        escaped(QStringLiteral("مرحبا")) + "} and {\\f2 " + escaped(QStringLiteral("שָׁלוֹם")) +
        "} friends.\\par}"
        "{\\pard\\rtlpar\\plain\\f1\\fs28 " +
        escaped(QStringLiteral("زرنا وعمّان أمس")) +
        "\\par}"
        "{\\pard\\rtlpar\\plain\\f2\\fs24 " +
        escaped(QStringLiteral("שָׁלוֹם עוֹלָם ספר")) +
        "\\par}"
        "{\\pard\\rtlpar\\qj\\plain\\f1\\fs24 " +
        escaped(justified) + "\\par}}";
    const QString pdf = drawPDF(write("trilingual.rtf", rtf));
    ASSERT_FALSE(pdf.isEmpty());
    const QStringList words = pdfText(pdf).split(QRegularExpression(QStringLiteral("[\\s،]+")), Qt::SkipEmptyParts);
    for (const char* typed : {"Hello", "مرحبا", "שָׁלוֹם", "friends.", "زرنا", "وعمّان", "أمس", "עוֹלָם", "ספר"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(typed))) << typed << "\n" << words.join(u' ').toStdString();
    const QStringList typedWords = justified.split(QRegularExpression(QStringLiteral("[\\s،]+")), Qt::SkipEmptyParts);
    for (const QString& word : typedWords) EXPECT_GE(words.count(word), typedWords.count(word)) << word.toStdString();
}

// Words either side of a tab read apart though its stop lies less than a point beyond the words
// before it: a right-to-left line of the generated corpus, its stops every 30 points.
TEST_F(ConvertedDocument, WordsEitherSideOfATabReadApart) {
    if (!haveTools({"pdftotext"})) GTEST_SKIP() << "poppler-utils missing";
    const QString before =
        QStringLiteral("\u05D4\u05D9\u05DE\u05E6\u05E6\u05DB\u05DF \u05D4\u05D9\u05DC\u05E4\u05EA\u05DB\u05DD");
    const QString after = QStringLiteral("\u05D4\u05D1\u05E8\u05D7\u05D4");
    QByteArray rtf = "{\\rtf1\\ansi\\uc1{\\fonttbl{\\f0 Noto Serif Hebrew;}}{\\pard";
    for (int twips = 600; twips <= 9000; twips += 600) rtf += "\\tx" + QByteArray::number(twips);
    rtf += "\\plain\\fs24\\rtlpar\\f0 ";
    for (const QChar ch : before + u'\t' + after + QStringLiteral("\t186"))
        rtf += ch == u'\t'           ? QByteArray("\\tab ")
               : ch.unicode() < 0x80 ? QByteArray(1, char(ch.unicode()))
                                     : "\\u" + QByteArray::number(ch.unicode()) + '?';
    rtf += "\\par}}";
    const QString pdf = drawPDF(write("tabbed.rtf", rtf));
    ASSERT_FALSE(pdf.isEmpty());
    const QStringList words = pdfText(pdf).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    EXPECT_TRUE(words.contains(before.split(u' ').last()) && words.contains(after)) << words.join(u' ').toStdString();
}

}  // namespace
}  // namespace kavrit
