// kavrit-thumbnailer as the file manager and the preview service run it: thumbnails fitted to
// their size, preview PDFs with their page limits, text, links and a clean structure, failures
// that leave nothing behind, the .thumbnailer file, and Debian's thumbnail service when present.

#include "plugins/preview/TQQuickLookGeneratorPlugIn.h"
#include "plugins/preview/tests/PreviewTestSupport.h"

#include "platform/foundation/UserDefaults.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>

#include <sys/stat.h>

namespace kavrit::preview {
namespace {

using namespace previewtest;

// Runs the thumbnailer at the path set by the build as a separate process and judges it by its
// exit code, its error output and the files it leaves, read back with QImage, pdfinfo, pdftotext
// and qpdf. Each test writes its inputs and outputs into a temporary folder of its own. Settings
// reach the program only through files and the environment, so they must be on disk before it
// starts. The last test has a thumbnail service start the program instead, on a private session
// bus.
const QString kThumbnailer = QStringLiteral(KAVRIT_THUMBNAILER);

// The exit code stays -1 when the program cannot start or does not finish within run()'s 300
// seconds, and run() also sets -1 after a crash. A 0 therefore means a normal end.
struct Result {
    int exitCode = -1;
    QString out;
    QString errors;
};

Result thumbnailer(const QStringList& arguments,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    Result r;
    // run() returns the standard output and fills in the exit code and the error text; on a
    // timeout both keep their initial values.
    r.out = run(kThumbnailer, arguments, &r.exitCode, environment, &r.errors);
    return r;
}

// An environment whose configuration folder is the given one (the application's settings).
QProcessEnvironment withConfig(const QString& folder) {
    // Starting from the system's environment keeps PATH and the rest in place; only the
    // configuration folder is exchanged.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder);
    return environment;
}

TEST(Thumbnailer, TheFirstPageIsFittedToTheSizeOnWhite) {
    QTemporaryDir dir;
    const QString letter = writePackage(dir, QStringLiteral("letter.kavrit"), *corpusDocument(2, true), Form::zipped);
    const QString a4 = writePackage(dir, QStringLiteral("a4.kavrit"), *corpusDocument(1), Form::zipped);
    struct Case {
        QString input;
        QString size;
        QSize pixels;
    };
    // The longer side takes the requested size and the other follows, rounded: Letter at 128 gives
    // 128 x 612 / 792 = 98.9, so 99; A4 at 256 gives 256 x 595 / 842 = 180.9, so 181; Letter at 64
    // gives 49.5 cut by rounding from 49.45, so 49. The third case also passes its input as a file
    // URL.
    for (const Case& c : {Case{letter, QStringLiteral("128"), {99, 128}}, Case{a4, QStringLiteral("256"), {181, 256}},
                          Case{QUrl::fromLocalFile(letter).toString(), QStringLiteral("64"), {49, 64}}}) {
        SCOPED_TRACE(c.input.toStdString());
        // The rounds share one output file, but their expected sizes differ, so an image left by
        // the round before cannot pass.
        const QString png = dir.filePath(QStringLiteral("thumb.png"));
        ASSERT_EQ(thumbnailer({QStringLiteral("-s"), c.size, c.input, png}).exitCode, 0);
        const QImage image(png);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.pixels);
        // The corner is the page's white; somewhere inside there is text.
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
        // Text this small is smoothed into greys, so any pixel darker than 160 of 255 counts as
        // ink, not only black ones. Both loops stop at the first one.
        bool inked = false;
        for (int y = 0; y < image.height() && !inked; ++y)
            for (int x = 0; x < image.width() && !inked; ++x) inked = qGray(image.pixel(x, y)) < 160;
        EXPECT_TRUE(inked);
    }
}

TEST(Thumbnailer, ThePreviewDrawsUpToItsLimit) {
    QTemporaryDir dir;
    const QString twelve = writePackage(dir, QStringLiteral("twelve.kavrit"), *corpusDocument(12), Form::folder);
    const QString two = writePackage(dir, QStringLiteral("two.kavrit"), *corpusDocument(2, true), Form::zipped);
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const QString config = dir.filePath(QStringLiteral("config"));
    // The settings folder exists but is still empty, so the first runs with this configuration
    // find no stored limit.
    ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/kavrit")));
    // -1 draws the whole document, which gives the true page count for comparison.
    const std::size_t all = [&] {
        EXPECT_EQ(
            thumbnailer({QStringLiteral("--preview"), QStringLiteral("--limit"), QStringLiteral("-1"), twelve, pdf})
                .exitCode,
            0);
        return pdfPageCount(pdf);
    }();
    // With ten pages or fewer, a limit of ten could not be told from no limit.
    ASSERT_GT(all, 10u);
    struct Case {
        QStringList limit;
        QString input;
        std::size_t pages;
    };
    // 0 means ten pages, 3 means three, and a limit of 10 on the short document adds nothing to
    // its two pages. Without the option the absent setting reads as 0, which again means ten.
    for (const Case& c : {Case{{QStringLiteral("--limit"), QStringLiteral("0")}, twelve, 10},
                          Case{{QStringLiteral("--limit"), QStringLiteral("3")}, twelve, 3},
                          Case{{QStringLiteral("--limit"), QStringLiteral("10")}, two, 2}, Case{{}, twelve, 10}}) {
        SCOPED_TRACE(c.limit.join(u' ').toStdString());
        ASSERT_EQ(thumbnailer(QStringList{QStringLiteral("--preview")} + c.limit + QStringList{c.input, pdf},
                              withConfig(config))
                      .exitCode,
                  0);
        EXPECT_EQ(pdfPageCount(pdf), c.pages);
    }
    // The application's setting, when the request gives no limit.
    {
        // The setting has to be in the file before the program starts, as it runs in another
        // process and cannot see this object's memory; synchronize() and the end of the block come
        // before the run.
        UserDefaults defaults(config + QStringLiteral("/kavrit/defaults"));
        defaults.setIntegerForKey(3, kTQQuickViewPreviewLimitKey);
        defaults.synchronize();
    }
    ASSERT_EQ(thumbnailer({QStringLiteral("--preview"), twelve, pdf}, withConfig(config)).exitCode, 0);
    // The same command without a limit drew ten pages before; now the stored 3 decides.
    EXPECT_EQ(pdfPageCount(pdf), 3u);

    // The pages have the paper's size, the text reads in order and the file is sound.
    ASSERT_EQ(thumbnailer({QStringLiteral("--preview"), two, pdf}).exitCode, 0);
    // pdfinfo prints the page size in points, so Letter paper appears as 612 x 792.
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("612 x 792 pts")));
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Runs of white space are reduced to single spaces first, so the layout's padding does not
    // help to reach 1000 characters.
    EXPECT_GT(text.simplified().size(), 1000);
    int qpdfExit = -1;
    // qpdf answers 0 only when it finds neither errors nor warnings. The code starts at -1, so a
    // missing qpdf fails the test and does not pass unnoticed.
    run(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &qpdfExit);
    EXPECT_EQ(qpdfExit, 0);
}

TEST(Thumbnailer, UnreadableAndHostileFilesFailWithoutOutput) {
    QTemporaryDir dir;
    const QString good = writePackage(dir, QStringLiteral("good.kavrit"), *corpusDocument(1), Form::zipped);
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray zipped = file.readAll();
    QByteArray bomb = zipped;
    // Both names are eight characters long, so the lengths and offsets in the archive still fit
    // and only the entry's path changes: it now climbs out of the package.
    bomb.replace(QByteArrayLiteral("main.xml"), QByteArrayLiteral("../../xx"));
    // The last two entries are only paths at this point; the special files are made below. Opening
    // a FIFO without a writer would block, and /dev/zero never ends, so neither may simply be read
    // to its end.
    const QStringList inputs = {
        dir.filePath(QStringLiteral("missing.kavrit")),
        writeBytes(dir, QStringLiteral("junk.kavrit"), "not a document at all"),
        writeBytes(dir, QStringLiteral("cut.kavrit"), zipped.left(zipped.size() * 2 / 3)),
        writeBytes(dir, QStringLiteral("slip.kavrit"), bomb),
        writeBytes(dir, QStringLiteral("cut.kavr"),
                   legacystreams::legacyDocumentStream(legacystreams::standardLegacyDocumentEntries()).left(200)),
        QStringLiteral("https://example.com/doc.kavrit"),
        dir.filePath(QStringLiteral("fifo.kavrit")),
        dir.filePath(QStringLiteral("device.kavrit")),
    };
    // The FIFO and the link are found by their places, last but one and last, so a new input
    // belongs before them.
    ASSERT_EQ(mkfifo(QFile::encodeName(inputs[inputs.size() - 2]).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), inputs.back()));
    const QString out = QDir(dir.filePath(QStringLiteral("out"))).path();
    // The outputs get a folder apart from the inputs, so whatever is found in it came from the
    // program.
    ASSERT_TRUE(QDir().mkpath(out));
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        // A failure takes nothing down that the plug-in brought in (sanitizer builds report it).
        for (const QStringList& arguments :
             {QStringList{QStringLiteral("-s"), QStringLiteral("128"), input, out + QStringLiteral("/t.png")},
              QStringList{QStringLiteral("--preview"), input, out + QStringLiteral("/p.pdf")}}) {
            const Result r = thumbnailer(arguments);
            // The failures differ in kind, so any code but 0 is accepted; wrong arguments are held
            // to a fixed code further down.
            EXPECT_NE(r.exitCode, 0);
            EXPECT_FALSE(r.errors.contains(QStringLiteral("LeakSanitizer"))) << r.errors.left(2000).toStdString();
        }
        // Hidden entries are listed as well, so a temporary file with a leading dot would be
        // noticed.
        EXPECT_TRUE(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }
    // The document named here is readable, so the 2 stands for the arguments: too few of them, a
    // size of 0 or with a letter in it, a page limit without --preview, and a thumbnail size
    // together with --preview.
    for (const QStringList& bad :
         {QStringList{}, QStringList{good}, QStringList{QStringLiteral("-s"), QStringLiteral("0"), good, out},
          QStringList{QStringLiteral("-s"), QStringLiteral("12x"), good, out},
          QStringList{QStringLiteral("--limit"), QStringLiteral("3"), good, out},
          QStringList{QStringLiteral("--preview"), QStringLiteral("-s"), QStringLiteral("5"), good, out}})
        EXPECT_EQ(thumbnailer(bad).exitCode, 2);
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(Thumbnailer, TheOutputNeverReplacesItsInput) {
    QTemporaryDir dir;
    const QString zipped = writePackage(dir, QStringLiteral("doc.kavrit"), *corpusDocument(1), Form::zipped);
    const QString folder = writePackage(dir, QStringLiteral("folder.kavrit"), *corpusDocument(1), Form::folder);
    const QString main = folder + QStringLiteral("/main.xml");
    struct Case {
        QString input, output;
    };
    // The same file is named in several ways: by path, by URL and through "./", so comparing the
    // argument texts would not be enough. A folder package is its own input throughout, so neither
    // its main.xml nor a new file inside it may be written.
    for (const Case& c : {Case{zipped, zipped}, Case{QUrl::fromLocalFile(zipped).toString(), zipped},
                          Case{zipped, dir.filePath(QStringLiteral("./doc.kavrit"))}, Case{folder, main},
                          Case{folder, folder + QStringLiteral("/new.png")}}) {
        SCOPED_TRACE(c.output.toStdString());
        // Both documents are read before each run and compared after it, so damage is reported in
        // the round that did it.
        const QByteArray before = readBytes(zipped), mainBefore = readBytes(main);
        const Result r = thumbnailer({QStringLiteral("-s"), QStringLiteral("64"), c.input, c.output});
        // This refusal answers 1, apart from the 2 for wrong arguments.
        EXPECT_EQ(r.exitCode, 1);
        // The message is checked too, since another failure could also end with 1 and leave the
        // files alone.
        EXPECT_TRUE(r.errors.contains(QStringLiteral("the output would replace its input"))) << r.errors.toStdString();
        EXPECT_EQ(readBytes(zipped), before);
        EXPECT_EQ(readBytes(main), mainBefore);
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/new.png")));
    }
}

TEST(Thumbnailer, TheThumbnailerFileRunsTheProgramWithSizeURIAndOutput) {
    // The desktop-entry form: one group, keys as written (";" separates the types).
    // The build's own: the program by its absolute path, as the installed one names the installed program.
    QFile file(QStringLiteral(KAVRIT_THUMBNAILER_ENTRY));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.front(), QStringLiteral("[Thumbnailer Entry]"));
    std::map<QString, QString> entry;
    for (const QString& line : lines.mid(1)) {
        // The line is split at its first equals sign, so later ones stay in the value. A position
        // of 0 or -1 is an empty key or none at all, and the check below rejects both.
        const qsizetype equals = line.indexOf(u'=');
        ASSERT_GT(equals, 0) << line.toStdString();
        entry[line.left(equals)] = line.mid(equals + 1);
    }
    const QString program = QStringLiteral(KAVRIT_THUMBNAILER);
    // A missing key reads as an empty string from the map and fails the comparison.
    EXPECT_EQ(entry[QStringLiteral("Exec")], program + QStringLiteral(" -s %s %u %o"));
    EXPECT_EQ(entry[QStringLiteral("TryExec")], program);
    // A list that ends in ";" would leave an empty last type, so empty parts are dropped.
    const QStringList types = entry[QStringLiteral("MimeType")].split(u';', Qt::SkipEmptyParts);
    for (const char* type : {"application/x-kavrit-document", "application/x-kavrit-template",
                             "application/x-kavrit-legacy-document", "application/x-kavrit-legacy-template"})
        EXPECT_TRUE(types.contains(QLatin1StringView(type))) << type;

    // The command line of the file, with its fields filled, as a thumbnail service runs it.
    QTemporaryDir dir;
    const QString input = writePackage(dir, QStringLiteral("d.kavrit"), *corpusDocument(1, true), Form::zipped);
    const QString png = dir.filePath(QStringLiteral("o.png"));
    // Splitting at each space yields the arguments as long as the program's own path has no space
    // in it.
    QStringList command = entry[QStringLiteral("Exec")].split(u' ');
    command.replaceInStrings(QStringLiteral("%s"), QStringLiteral("128"));
    command.replaceInStrings(QStringLiteral("%u"), QUrl::fromLocalFile(input).toString());
    command.replaceInStrings(QStringLiteral("%o"), png);
    // thumbnailer() supplies the program itself, and the check of Exec above has shown that it is
    // the same one.
    command.removeFirst();
    ASSERT_EQ(thumbnailer(command).exitCode, 0);
    EXPECT_EQ(QImage(png).size(), QSize(99, 128));
}

// A thumbnail service makes the output file and reads it through the descriptor it keeps open.
TEST(Thumbnailer, AnEmptyOutputFileIsWrittenInPlace) {
    QTemporaryDir dir;
    const QString input = writePackage(dir, QStringLiteral("doc.kavrit"), *corpusDocument(1, true), Form::zipped);
    const QString png = dir.filePath(QStringLiteral("service.png"));
    QFile kept(png);
    // Opening for reading and writing creates the empty file, and the handle stays open during the
    // run. It is tied to this file, not to the name: if the program put a new file under the name,
    // the handle would still see the empty one.
    ASSERT_TRUE(kept.open(QIODevice::ReadWrite));
    ASSERT_EQ(thumbnailer({QStringLiteral("-s"), QStringLiteral("64"), input, png}).exitCode, 0);
    // Nothing was read before the run, so the handle still stands at the start and reads the whole
    // image.
    EXPECT_EQ(QImage::fromData(kept.readAll()).size(), QSize(49, 64));
}

}  // namespace
}  // namespace kavrit::preview

namespace kavrit::preview {
namespace {

// The path is that of Debian on 64-bit x86; where it does not exist, the test that uses it is
// skipped.
const char* const kTumblerDaemon = "/usr/lib/x86_64-linux-gnu/tumbler-1/tumblerd";

// The text of a PNG's tEXt chunk of the keyword (Qt's reader splits "Thumb::URI" at the colons).
QString pngText(const QString& path, const QByteArray& keyword) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray png = file.readAll();
    // The chunks begin after the 8-byte signature. Each has 4 bytes of length, 4 of type, the data
    // and 4 of checksum, so 12 bytes besides its data: after a header chunk of 13 bytes the next
    // begins at 8 + 12 + 13 = 33.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(png.constData() + at);
        // The length is stored with its highest byte first. The bytes are widened to unsigned
        // before shifting, as a byte above 127 shifted by 24 would not fit a signed int.
        const qsizetype length = qsizetype(quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]);
        // A chunk that claims more than the file holds ends the search, so the data taken below is
        // complete.
        if (length < 0 || at + 12 + length > png.size()) break;
        const QByteArray data = png.mid(at + 8, length);
        // The keyword ends with a NUL in the chunk. Including it in the comparison keeps a longer
        // keyword with the same beginning from matching, and the text starts one byte after the
        // keyword.
        if (png.mid(at + 4, 4) == "tEXt" && data.startsWith(keyword + '\0'))
            return QString::fromLatin1(data.mid(keyword.size() + 1));
        at += 12 + length;
    }
    return {};
}

// Debian's thumbnail service with private data, configuration and cache folders: it finds the
// .thumbnailer file, runs the program and files the thumbnail under the MD5 of the URI.
TEST(Thumbnailer, TheThumbnailServiceFilesTheThumbnailOfADocument) {
    // All three programs are needed, so a machine without one of them skips the test and does not
    // fail it.
    if (!QFileInfo::exists(QString::fromLatin1(kTumblerDaemon)) ||
        QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
        GTEST_SKIP() << "tumbler, dbus-run-session or update-mime-database is not installed";
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data")), cache = dir.filePath(QStringLiteral("cache"));
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/thumbnailers")) &&
                QDir().mkpath(data + QStringLiteral("/mime/packages")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KAVRIT_THUMBNAILER_ENTRY),
                            data + QStringLiteral("/thumbnailers/kavrit.thumbnailer")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KAVRIT_PREVIEW_SOURCE_DIR "/../importer/mime/kavrit.xml"),
                            data + QStringLiteral("/mime/packages/kavrit.xml")));
    int exitCode = -1;
    // The tool builds the type database from the XML under mime/packages, so the copy has to come
    // first.
    run(QStringLiteral("update-mime-database"), {data + QStringLiteral("/mime")}, &exitCode);
    ASSERT_EQ(exitCode, 0);
    const QString input = writePackage(dir, QStringLiteral("doc.kavrit"), *corpusDocument(1, true), Form::zipped);
    // The same encoded text is sent to the service and hashed below. Any difference in its
    // escaping would give another MD5 and a file name at which nothing is found.
    const QString uri = QUrl::fromLocalFile(input).toString(QUrl::FullyEncoded);
    const QString thumbnail =
        cache + QStringLiteral("/thumbnails/normal/") +
        QString::fromLatin1(QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex()) +
        QStringLiteral(".png");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
    // The system's shared data stays reachable behind the private folder.
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), data + QStringLiteral(":/usr/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    // The folder of the built program goes first, so a search by bare name finds it before an
    // installed one.
    environment.insert(QStringLiteral("PATH"),
                       QFileInfo(kThumbnailer).absolutePath() + u':' + environment.value(QStringLiteral("PATH")));
    // The daemon in a private session bus; once it owns its name (a loaded machine takes seconds),
    // the queue request, then a wait for the file.
    const QString script =
        QStringLiteral("%1 & daemon=$!; for i in $(seq 120); do gdbus call --session --dest org.freedesktop.DBus "
                       "--object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner "
                       "org.freedesktop.thumbnails.Thumbnailer1 2>/dev/null | grep -q true && break; sleep 0.5; done; "
                       "gdbus call --session --dest org.freedesktop.thumbnails.Thumbnailer1 "
                       "--object-path /org/freedesktop/thumbnails/Thumbnailer1 "
                       "--method org.freedesktop.thumbnails.Thumbnailer1.Queue \"['%2']\" "
                       "\"['application/x-kavrit-document']\" normal default 0 >/dev/null; "
                       "for i in $(seq 60); do [ -f '%3' ] && break; sleep 1; done; kill $daemon")
            .arg(QString::fromLatin1(kTumblerDaemon), uri, thumbnail);
    // The daemon gets up to 120 x 0.5 = 60 seconds to take its name and the thumbnail up to 60
    // more. No exit code is taken, because the script ends with kill, whose status says nothing
    // about the thumbnail; the file decides.
    run(QStringLiteral("dbus-run-session"), {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), script},
        nullptr, environment);
    ASSERT_TRUE(QFileInfo::exists(thumbnail)) << thumbnail.toStdString();
    // The image carries the URI of its document, which must be the text that named the file.
    EXPECT_EQ(pngText(thumbnail, "Thumb::URI"), uri);
    // The normal size is 128 pixels, and on a portrait Letter page the height is the longer side
    // that reaches it.
    EXPECT_EQ(QImageReader(thumbnail).size().height(), 128);
}

}  // namespace
}  // namespace kavrit::preview
