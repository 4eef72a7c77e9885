/*
 * Writes PDF documents through the graphics context and judges them from outside, with qpdf for
 * the file's structure, pdfinfo for pages and destinations, pdftoppm for pixels, and direct reads
 * of the bytes. A document is made, given pages, drawn on and finished in that order, and the
 * tools run after finish, since a file document does not stand at its path before then. The tools
 * go through one helper, which turns a program that could not run into exit code -1 and so into a
 * failed check. The failure test narrows the limits of the whole process and has to put them back.
 */
#include "platform/graphics/TQGraphicsContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace kavrit {
namespace {

struct ToolRun {
    // Stays -1 when the program did not start, ran out of time or crashed, so a check for 0 fails
    // in all these cases.
    int exitCode = -1;
    QString out;
};

// Runs one of the PDF tools setup installs (qpdf, poppler-utils).
ToolRun runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    // Standard error joins standard output, so warnings and complaints end up in the text that is
    // searched and printed on failure.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Also false when the program is not installed. After a timeout the QProcess destructor kills
    // the program still running.
    if (!process.waitForFinished(60000)) return {};
    // The exit code means nothing after a crash, so -1 takes its place.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

// qpdf --check: exit 0 and no warnings.
void expectClean(const QString& path) {
    const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    EXPECT_FALSE(check.out.contains(QStringLiteral("WARNING"))) << check.out.toStdString();
}

// The uncompressed form of the file, for looking at its objects.
QString qdf(const QString& path) {
    const QString out = path + QStringLiteral(".qdf");
    // Without object streams each object stands as plain text in the output, where a text search
    // can find it.
    const ToolRun r = runTool(QStringLiteral("qpdf"),
                              {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), path, out});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Latin-1 takes any byte, so binary parts do no harm to the conversion. Runs of white space
    // become one space, and the strings searched for must be written that way.
    return QString::fromLatin1(file.readAll()).simplified();
}

TEST(PDFContext, PagesDestinationsLinksAndOutlineInYUpCoordinates) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("nav.pdf"));
    Error error;
    auto c = TQGraphicsContext::makePDFFile(path, &error);
    ASSERT_TRUE(c) << error.text().toStdString();
    c->fillRect(MakeRect(0, 0, 10, 10));  // before any page: nothing, no failure
    ASSERT_TRUE(c->beginPage({100, 200}));
    c->fillRect(MakeRect(10, 10, 20, 20));
    // The destination is added on the next page, so a link may name a place that does not exist
    // yet.
    c->addLink(MakeRect(10, 10, 50, 20), {.destination = QStringLiteral("second")});
    c->addDestination(QStringLiteral("first"), {10, 30});
    c->addDestination(QStringLiteral("first"), {50, 50});  // a repeated name keeps its first place
    // Names that Cairo would write into the name tree unescaped, and a URI to escape.
    c->addDestination(QStringLiteral("a)b'c"), {0, 100});
    c->addLink(MakeRect(0, 100, 10, 10), {.destination = QStringLiteral("a)b'c")});
    c->addLink(MakeRect(0, 150, 10, 10), {.uri = QStringLiteral("https://example.org/a b(c)'d")});
    ASSERT_TRUE(c->beginPage({300, 400}));
    // The point (10, 20) becomes (110, 120) and the 10 x 10 link at the origin becomes 100 100 110
    // 110, as the checks below expect.
    c->translateCTM(100, 100);  // destinations and links follow the transform
    c->addDestination(QStringLiteral("second"), {10, 20});
    // A target may also be a page number and a point instead of a name. Pages count from 1.
    c->addLink(MakeRect(0, 0, 10, 10), {.page = 1, .point = {0, 150}});
    // The result is a positive number that children give as their parent; 0 means the item was
    // refused.
    const int top = c->addOutlineItem(
        {.title = QStringLiteral("Chapter (1)"), .target = {.destination = QStringLiteral("first")}, .open = true});
    ASSERT_GT(top, 0);
    EXPECT_GT(
        c->addOutlineItem(
            {.parent = top, .title = QStringLiteral("Section é"), .target = {.destination = QStringLiteral("second")}}),
        0);
    EXPECT_GT(
        c->addOutlineItem({.parent = top, .title = QStringLiteral("Page 2"), .target = {.page = 2, .point = {0, 400}}}),
        0);
    // An unknown parent, and below it a page past the last, are refused with 0, yet the document
    // still finishes without error.
    EXPECT_EQ(
        c->addOutlineItem(
            {.parent = 999, .title = QStringLiteral("no parent"), .target = {.destination = QStringLiteral("first")}}),
        0);
    EXPECT_EQ(c->addOutlineItem({.title = QStringLiteral("no page 3"), .target = {.page = 3}}), 0);
    EXPECT_FALSE(QFileInfo::exists(path));  // written beside, put in place at the end
    ASSERT_TRUE(c->finish(&error)) << error.text().toStdString();
    // Finishing a second time answers true again and leaves the file in place.
    EXPECT_TRUE(c->finish());
    ASSERT_TRUE(QFileInfo::exists(path));
    expectClean(path);

    const ToolRun info = runTool(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.out.simplified().contains(QStringLiteral("Pages: 2"))) << info.out.toStdString();
    EXPECT_TRUE(info.out.simplified().contains(QStringLiteral("Tagged: yes"))) << info.out.toStdString();
    const ToolRun dests = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-dests"), path});
    EXPECT_EQ(dests.exitCode, 0);
    const QString d = dests.out.simplified();
    // The place is (10, 30), not the (50, 50) of the repeated call, and the count below finds the
    // name once.
    EXPECT_TRUE(d.contains(QStringLiteral("1 [ XYZ 10 30 null ] \"first\""))) << d.toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("2 [ XYZ 110 120 null ] \"second\""))) << d.toStdString();
    // The bracket and the quote are written as their codes, 29 and 27, after a percent sign.
    EXPECT_TRUE(d.contains(QStringLiteral("\"a%29b%27c\""))) << d.toStdString();
    EXPECT_EQ(d.count(QStringLiteral("\"first\"")), 1);

    const QString objects = qdf(path);
    EXPECT_TRUE(objects.contains(QStringLiteral("/Rect [ 10 10 60 30 ]"))) << "link rectangle";
    EXPECT_TRUE(objects.contains(QStringLiteral("/Dest (second)")));
    // The link must carry the name in the same encoded form as the destination; if one side
    // changed alone, the two would no longer meet.
    EXPECT_TRUE(objects.contains(QStringLiteral("/Dest (a%29b%27c)")));
    // The space, brackets and quote are escaped while the colon and slashes stay, so the address
    // keeps its parts. A bare bracket has a meaning of its own in a PDF string.
    EXPECT_TRUE(objects.contains(QStringLiteral("/URI (https://example.org/a%20b%28c%29%27d)")));
    EXPECT_TRUE(objects.contains(QStringLiteral("/Rect [ 100 100 110 110 ]")));
    EXPECT_TRUE(objects.contains(QStringLiteral("/Count"))) << "outline";
}

TEST(PDFContext, APageFilledWholeKeepsItsStructure) {
    // An opaque fill over the whole page, then a link: the page's structure tag must survive.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("filled.pdf"));
    auto c = TQGraphicsContext::makePDFFile(path);
    ASSERT_TRUE(c);
    for (const Size size : {Size{100, 50}, Size{200, 300}}) {
        ASSERT_TRUE(c->beginPage(size));
        c->setFillColor({1, 1, 0.9, 1});
        // The rectangle takes the size of the page just begun; a smaller one would not cover the
        // page and would miss the case.
        c->fillRect(MakeRect(0, 0, size.width, size.height));
        c->addLink(MakeRect(10, 10, 20, 20), {.uri = QStringLiteral("https://example.com/")});
    }
    Error error;
    ASSERT_TRUE(c->finish(&error)) << error.text().toStdString();
    expectClean(path);
}

// Cairo's streams are compressed at the programs' default deflate level, 4, which zlib's header
// gives as its "fast" levels (2 to 5); zlib's own default, 6, would read "default".
TEST(PDFContext, StreamsAreCompressedAtTheProgramsDefaultLevel) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("level.pdf"));
    auto c = TQGraphicsContext::makePDFFile(path);
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->beginPage({200, 200}));
    for (int i = 0; i < 50; ++i) c->fillRect(MakeRect(i, i, 10, 10));
    ASSERT_TRUE(c->finish());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The match runs from the filter entry over the rest of the dictionary to the line end after
    // "stream", so it ends at the first byte of compressed data.
    static const QRegularExpression flate(QStringLiteral("/Filter /FlateDecode[^>]*>>\\s*stream\\r?\\n"));
    int streams = 0;
    // Latin-1 gives one character a byte, so a position in the text is also an index into the
    // bytes.
    for (auto m = flate.globalMatch(QString::fromLatin1(bytes)); m.hasNext(); ++streams) {
        const qsizetype at = m.next().capturedEnd();
        ASSERT_LT(at + 1, bytes.size());
        // The first byte of a zlib header: deflate with a 32 KB window.
        EXPECT_EQ(std::uint8_t(bytes[at]), 0x78);
        // The top two bits of the second byte hold the level class. 0x5E >> 6 is 1, fast; the
        // familiar 0x9C >> 6 is 2, default.
        EXPECT_EQ((std::uint8_t(bytes[at + 1]) >> 6), 1) << "at " << at;
    }
    // With no match the loop would check nothing and the test would pass, so at least one stream
    // is required.
    EXPECT_GT(streams, 0);
}

TEST(PDFContext, PagesHaveTheirOwnSizesAndStateStartsAfresh) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sizes.pdf"));
    auto c = TQGraphicsContext::makePDFFile(path);
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->beginPage({100, 50}));
    c->setAlpha(0.2);
    c->saveState();
    c->clipToRect(MakeRect(0, 0, 1, 1));
    c->beginTransparencyLayer();  // left open: the page closes it
    // The page before has a changed alpha, a saved state, a clip and an open layer; none of them
    // may reach this page or spoil the file.
    ASSERT_TRUE(c->beginPage({200, 300}));
    EXPECT_EQ(c->alpha(), 1);
    // A page without width is refused, but the document stays usable and the finish below
    // succeeds.
    EXPECT_FALSE(c->beginPage({0, 10}));
    ASSERT_TRUE(c->finish());
    expectClean(path);
    // Given a page range, pdfinfo prints a size line for each page in it, with the page's number.
    const ToolRun info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                             QStringLiteral("-l"), QStringLiteral("2"), path});
    EXPECT_TRUE(info.out.simplified().contains(QStringLiteral("Page 1 size: 100 x 50 pts"))) << info.out.toStdString();
    EXPECT_TRUE(info.out.simplified().contains(QStringLiteral("Page 2 size: 200 x 300 pts"))) << info.out.toStdString();
}

TEST(PDFContext, PicturesKeepTheirTopRowOnTop) {
    // A 2 x 2 picture, rows from the top: red, green / blue, white; drawn over a page and
    // rasterised back at one pixel a point.
    const std::uint32_t quad[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    std::vector<std::uint8_t> bytes;
    {
        // No beginPage follows: the size given here already provides a page to draw on.
        auto c = TQGraphicsContext::makePDF(&bytes, 20, 20);
        ASSERT_TRUE(c);
        // The 8 is the bytes in a row, 2 pixels of 4 bytes. The first rectangle is the place on
        // the page, the second the part of the picture, so one picture pixel covers 10 x 10
        // points.
        c->drawImage({quad, 2, 2, 8}, MakeRect(0, 0, 20, 20), MakeRect(0, 0, 2, 2), 1);
        ASSERT_TRUE(c->finish());
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    // Closing writes out what is still buffered; the tools open the file by its path and would
    // otherwise miss the end.
    file.close();
    expectClean(path);
    // A point is 1/72 inch, so at 72 dots an inch the page becomes 20 x 20 pixels. With
    // -singlefile the name is out.ppm, without a page number.
    const ToolRun r =
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-singlefile"),
                                             path, dir.filePath(QStringLiteral("out"))});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    // The PPM: "P6\n20 20\n255\n" then RGB rows from the top.
    QFile ppm(dir.filePath(QStringLiteral("out.ppm")));
    ASSERT_TRUE(ppm.open(QIODevice::ReadOnly));
    const QByteArray data = ppm.readAll();
    const QByteArray header("P6\n20 20\n255\n");
    ASSERT_TRUE(data.startsWith(header));
    auto rgb = [&](int x, int row) {
        // The header is 13 bytes, so pixel (18, 1) starts at 13 + (20 + 18) * 3 = 127.
        const qsizetype i = header.size() + (qsizetype(row) * 20 + x) * 3;
        // The bytes are made unsigned first: where char is signed, 0xFF would widen to -1 and
        // flood the other channels.
        return (std::uint32_t(std::uint8_t(data[i])) << 16) | (std::uint32_t(std::uint8_t(data[i + 1])) << 8) |
               std::uint8_t(data[i + 2]);
    };
    // The strongest channel of a pixel (the rasteriser smooths the scaled picture).
    auto strongest = [&](int x, int row) {
        const std::uint32_t p = rgb(x, row);
        const int r = int(p >> 16), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
        // A tie gives '?', which is what the white quarter at the bottom right would answer; it is
        // not checked.
        return r > g && r > b ? 'r' : g > r && g > b ? 'g' : b > r && b > g ? 'b' : '?';
    };
    // The places checked lie near the corners, far from the seams at 10 where smoothing mixes the
    // colours.
    EXPECT_EQ(strongest(1, 1), 'r');   // top left
    EXPECT_EQ(strongest(18, 1), 'g');  // top right
    EXPECT_EQ(strongest(1, 18), 'b');  // bottom left
}

// A file's bytes without the creation date.
QByteArray undatedFile(const QString& path) {
    static const QRegularExpression date(QStringLiteral("/CreationDate \\([^)]*\\)"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Latin-1 there and back leaves the other bytes as they were, so binary streams can still be
    // compared.
    return QString::fromLatin1(file.readAll()).remove(date).toLatin1();
}

TEST(PDFContext, FiveHundredPagesAreWrittenAsTheyAreDrawn) {
    QTemporaryDir dir;
    // Pages ended as they are drawn (written out meanwhile) and pages ended by the next one give
    // the same file.
    const QString path = dir.filePath(QStringLiteral("long.pdf"));
    const QString endedByNext = dir.filePath(QStringLiteral("ended-by-next.pdf"));
    auto c = TQGraphicsContext::makePDFFile(path);
    auto byNext = TQGraphicsContext::makePDFFile(endedByNext);
    ASSERT_TRUE(c && byNext);
    // The same output into bytes shows when Cairo hands the pages over.
    std::vector<std::uint8_t> bytes;
    auto inBytes = TQGraphicsContext::makePDF(&bytes, 100, 100);
    ASSERT_TRUE(inBytes);
    std::size_t atHalf = 0;
    for (int page = 1; page <= 500; ++page) {
        for (TQGraphicsContext* context : {c.get(), byNext.get(), inBytes.get()}) {
            // Heights run from 100 to 106 points, so a page written with its neighbour's size
            // would show as a difference.
            ASSERT_TRUE(context->beginPage({100, 100.0 + page % 7}));
            context->fillRect(MakeRect(page % 50, 10, 20, 20));
            context->addDestination(QStringLiteral("p%1").arg(page), {0, 50});
            if (page > 1)
                context->addLink(MakeRect(0, 0, 10, 10), {.destination = QStringLiteral("p%1").arg(page - 1)});
        }
        // This document alone ends its pages here; the other two leave it to the next beginPage or
        // to finish.
        ASSERT_TRUE(c->endPage());
        // Read while the document is still open, so it counts what has been handed over so far.
        if (page == 250) atHalf = bytes.size();
    }
    for (TQGraphicsContext* context : {c.get(), byNext.get(), inBytes.get()}) ASSERT_TRUE(context->finish());
    // Were the pages held back until finish, the count at page 250 would be close to nothing. A
    // quarter leaves room for what is written at the end.
    EXPECT_GT(atHalf, bytes.size() / 4);  // the pages so far; names and links come at the end
    expectClean(path);
    const ToolRun info = runTool(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.out.simplified().contains(QStringLiteral("Pages: 500"))) << info.out.toStdString();
    const QByteArray written = undatedFile(path);
    // Shows that the date pattern matched; a date left in could make the two files differ by the
    // second they were made in.
    EXPECT_FALSE(written.contains("/CreationDate"));
    EXPECT_TRUE(written == undatedFile(endedByNext));
}

TEST(PDFContext, AFailedDocumentIsAnErrorAndLeavesNothing) {
    QTemporaryDir dir;
    Error error;
    // The directory "none" does not exist, so there is no context, and the reason is in the error.
    EXPECT_FALSE(TQGraphicsContext::makePDFFile(dir.filePath(QStringLiteral("none/x.pdf")), &error));
    EXPECT_FALSE(error.text().isEmpty());

    // A file-size limit makes the writes fail part way through, pages ended by the next one or
    // by endPage (written out meanwhile: the next page answers the failure).
    for (const bool endEachPage : {false, true}) {
        SCOPED_TRACE(endEachPage ? "endPage" : "beginPage");
        const QString path = dir.filePath(QStringLiteral("big.pdf"));
        auto c = TQGraphicsContext::makePDFFile(path);
        ASSERT_TRUE(c);
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        // By default this signal ends the process. Ignored, it lets the write past the limit fail
        // with an error instead, so it has to be set before the limit.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // Only the soft limit is lowered. The hard one stays, which lets the old value be put back
        // without special rights.
        small.rlim_cur = 20000;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        bool pagesFailed = false;
        for (int page = 0; page < 200 && !pagesFailed; ++page) {
            // Failure shows some pages late, when output reaches the file, so the loop goes on
            // until a page call answers false.
            pagesFailed = !c->beginPage({100, 100});
            for (int i = 0; i < 50; ++i) c->fillRect(MakeRect(i, i, 3, 3));
            if (endEachPage && !pagesFailed) pagesFailed = !c->endPage();
        }
        Error finishError;
        const bool finished = c->finish(&finishError);
        // Both are put back before the checks, as they hold for the whole process. The limit goes
        // first: with the handler back and the limit still low, a long write would end the
        // process.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_TRUE(pagesFailed);
        // A failure met while drawing is not forgotten: finish reports it again, with a text.
        EXPECT_FALSE(finished);
        EXPECT_FALSE(finishError.text().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path));
        // Hidden files count too, so a temporary file under a dotted name would be found. The
        // context is still alive here, so the failed finish itself must have removed it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }
}

TEST(PDFContext, DestinationNamesAreEncodedOneWay) {
    EXPECT_EQ(TQGraphicsContext::encodedDestinationName(QStringLiteral("xr-1_a.b")), QStringLiteral("xr-1_a.b"));
    // The percent sign is encoded as well, which keeps names apart: "a b" gives a%20b, while a
    // name that already reads a%20b gives a%2520b.
    EXPECT_EQ(TQGraphicsContext::encodedDestinationName(QStringLiteral("a b)(\\'%")),
              QStringLiteral("a%20b%29%28%5C%27%25"));
    // Outside ASCII the UTF-8 bytes are encoded one by one; é is the two bytes C3 and A9.
    EXPECT_EQ(TQGraphicsContext::encodedDestinationName(QStringLiteral("é")), QStringLiteral("%C3%A9"));
}

}  // namespace
}  // namespace kavrit
