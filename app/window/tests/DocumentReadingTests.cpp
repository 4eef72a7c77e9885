// Reading files into the document: packages of both forms under any package identifier, a file
// opened by its content whatever its name, a template opening untitled, a newer format, a bad zip,
// a zip that expands far, the legacy format's question.

#include "DocumentTestSupport.h"

#include "base/zip/TQFileWrapperAdditions.h"
#include "base/zip/ZipEntries.h"
#include "base/zip/tests/ZipTestSupport.h"

#include "app/window/TQDocumentValidation.h"

#include "base/tests/LogCapture.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace kavrit::documenttest {
namespace {

// The tests put files under path(), read them through a TQKavritDocument or its window, and then
// look at the document's state, the Error that came back and the alerts the host recorded. The
// base fixture supplies the host, the options and the generated document that the copies are made
// from.
class DocumentReading : public DocumentTest {
protected:
    // The generated document as a package folder, its main file changed by the edit.
    QString folderCopy(const QString& name, const std::function<void(QByteArray&)>& edit = {}) {
        const Ref<FileWrapper> zipped = FileWrapper::readFromPath(generatedDocument(), nullptr);
        Ref<FileWrapper> package = fileWrapperByUnzipping(*zipped);
        if (edit) {
            QByteArray xml = package->fileWrapperNamed(QStringLiteral("main.xml"))->regularFileContents();
            // The edit changes a byte copy, so the package has to be rebuilt around it. An edited
            // folder holds main.xml alone, while an unedited one keeps every entry of the zip.
            edit(xml);
            package = FileWrapper::directoryWithFileWrappers(
                {{QStringLiteral("main.xml"), FileWrapper::regularFileWithContents(xml, QStringLiteral("main.xml"))}});
        }
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // method returns a string.
        EXPECT_TRUE(package->writeToPath(path(name), true, nullptr));
        return path(name);
    }
};

TEST_F(DocumentReading, APackageOfEitherFormOpensUnderEitherIdentifier) {
    const QString zipped = copyOfGenerated(QStringLiteral("zipped.kavrit"));
    const QString folder = folderCopy(QStringLiteral("folder.kavrit"));
    for (const QString& file : {zipped, folder}) {
        // Two files by two identifiers make four rounds, and in two of them the identifier names
        // the other form. The document must keep the identifier it was given, not one derived from
        // the form on disk.
        for (const QString& type : {TQKavritZippedDocumentDocumentType, TQKavritDocumentDocumentType}) {
            const auto document = newDocument();
            Error error;
            ASSERT_TRUE(document->readFromPath(file, type, &error))
                << file.toStdString() << " as " << type.toStdString() << ": " << error.text().toStdString();
            EXPECT_EQ(document->filePath(), file);
            EXPECT_EQ(document->fileType(), type);
            EXPECT_EQ(document->originalFileType(), type);
            // A length well above that of an empty document shows that the text was really loaded,
            // not just that reading returned true.
            EXPECT_GT(text(*document).size(), 1000);
            EXPECT_FALSE(document->isDocumentEdited());
            // Building the text while reading must not register undo steps, or the first Undo
            // would take away what was just opened.
            EXPECT_FALSE(document->documentModel().undoManager().undoManager()->canUndo());
        }
    }
    EXPECT_TRUE(host.alerts.empty());
}

TEST_F(DocumentReading, AFileOpensByItsContentWhateverItsName) {
    // Set before the first read, because the RTF letter below is brought in by import.
    host.importTemplate = copyOfGenerated(QStringLiteral("Import.kavtem"));
    // An RTF file under a document's name is imported; a package under an RTF file's name opens
    // as the document it is.
    {
        // The inner scope destroys the QFile, which flushes and closes it before the document
        // reads the same path.
        QFile file(path(QStringLiteral("letter.kavrit")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1\\ansi An RTF letter\\par}");
    }
    auto document = newDocument();
    Error error;
    // The empty type leaves the decision to the reader, which has only the name and the bytes to
    // go by; here the two disagree.
    ASSERT_TRUE(document->readFromPath(path(QStringLiteral("letter.kavrit")), {}, &error))
        << error.text().toStdString();
    EXPECT_TRUE(text(*document).startsWith(QStringLiteral("An RTF letter"))) << text(*document).toStdString();
    // An imported letter has no file of its own in the document's format, so it is untitled, and
    // originalFileType() alone still tells where it came from.
    EXPECT_TRUE(document->isUntitled());
    EXPECT_EQ(document->originalFileType(), kTQRTFType);

    const QString package = copyOfGenerated(QStringLiteral("book.rtf"));
    document = newDocument();
    ASSERT_TRUE(document->readFromPath(package, {}, &error)) << error.text().toStdString();
    // Unlike the import, a package keeps its path and is titled, even with a name ending in .rtf.
    EXPECT_EQ(document->filePath(), package);
    EXPECT_EQ(document->fileType(), TQKavritZippedDocumentDocumentType);
    EXPECT_GT(text(*document).size(), 1000);

    // Nothing known: the reason named.
    {
        QFile file(path(QStringLiteral("picture.png")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The length is given because the bytes contain zeros, at which a QByteArray built from
        // the literal alone would end: 8 signature bytes, 4 length bytes and 4 letters make 16.
        file.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16));
    }
    document = newDocument();
    EXPECT_FALSE(document->readFromPath(path(QStringLiteral("picture.png")), {}, &error));
    // The reason alone: the alert that shows it names the file.
    EXPECT_TRUE(error.text().startsWith(QStringLiteral("not a document Kavrit reads"))) << error.text().toStdString();
    // Neither the import nor the failed read may ask or tell the user anything; a failure travels
    // through the Error.
    EXPECT_TRUE(host.alerts.empty());
}

TEST_F(DocumentReading, ATemplateOpensUntitledAndItsFirstSaveAsksForAPlace) {
    const QString kavtem = copyOfGenerated(QStringLiteral("Letter.kavtem"));
    const auto window = openWindow(kavtem);
    ASSERT_TRUE(window);
    TQKavritDocument& document = window->document();
    EXPECT_TRUE(document.isUntitled());
    EXPECT_TRUE(document.openedFromTemplate());
    // The template's path is kept apart from the document's own, so a save has no path to fall
    // back on and must ask for one.
    EXPECT_EQ(document.originalFilePath(), kavtem);
    EXPECT_EQ(document.fileType(), TQKavritDocumentDocumentType);
    EXPECT_EQ(document.displayName(), QStringLiteral("Untitled"));

    // The path has no extension. The save adds it, so the file is expected at Letter.kavrit below.
    host.savePath = path(QStringLiteral("Letter"));
    type(document, QStringLiteral("Dear "));
    document.saveDocument();
    EXPECT_EQ(host.savePanels, 0) << "the save runs on the next turn";
    // Saving is queued, so the panel count is still 0 right after saveDocument(). Running the
    // events shows the panel, takes savePath as its answer and writes the file.
    QCoreApplication::processEvents();
    EXPECT_EQ(host.savePanels, 1);
    const QString saved = path(QStringLiteral("Letter.kavrit"));
    EXPECT_EQ(document.filePath(), saved);
    // The first save also changes the type, from the one a template opens with to the zipped form.
    EXPECT_EQ(document.fileType(), TQKavritZippedDocumentDocumentType);
    EXPECT_FALSE(document.isDocumentEdited());
    // The template was a byte copy of the generated document, so equal sizes show that the save
    // did not write over it. Its contents are not compared.
    EXPECT_TRUE(QFileInfo(kavtem).size() == QFileInfo(generatedDocument()).size()) << "the template is untouched";
    // A second document reads the saved file, which proves that the typed word reached the disk
    // and not just the open document.
    const auto reopened = newDocument();
    ASSERT_TRUE(reopened->readFromPath(saved, {}, nullptr));
    EXPECT_TRUE(text(*reopened).startsWith(QStringLiteral("Dear ")));
}

TEST_F(DocumentReading, ANewerFormatOpensAfterTheForwardCompatibilityAlert) {
    const QString newer = folderCopy(QStringLiteral("newer.kavrit"), [](QByteArray& xml) {
        // Guards the replacement: if the generated document stated another version, replace()
        // would change nothing and no alert would come. The assertion leaves just this function,
        // and the test goes on.
        ASSERT_TRUE(xml.contains("writer-version='20'"));
        xml.replace("writer-version='20'", "writer-version='21'");
    });
    const auto document = newDocument();
    Error error;
    // The alert informs and does not stop the reading: no answer is scripted, and the read still
    // succeeds.
    ASSERT_TRUE(document->readFromPath(newer, {}, &error)) << error.text().toStdString();
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].message, QStringLiteral("Forward Compatibility"));
    EXPECT_EQ(document->filePath(), newer);
}

TEST_F(DocumentReading, WhatCannotBeReadFailsWithItsCode) {
    struct Case {
        const char* name;
        QByteArray contents;
        QString domain;
        std::int64_t code;
    };
    QByteArray truncated;
    {
        QFile generated(generatedDocument());
        ASSERT_TRUE(generated.open(QIODevice::ReadOnly));
        // The first 300 bytes look like a zip at their start, but a zip's directory stands at its
        // end and is cut away here.
        truncated = generated.readAll().left(300);
    }
    const Case cases[] = {
        {"not a zip", QByteArray("plain words, no package"), kTQKavritDocumentErrorDomain,
         kTQKavritDocumentBadZipError},
        {"a cut zip", truncated, kTQKavritDocumentErrorDomain, kTQKavritDocumentBadZipError},
    };
    for (const Case& c : cases) {
        QFile file(path(QStringLiteral("bad.kavrit")));
        // Both cases reuse one name, so Truncate is needed to drop the bytes of the case before.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.contents);
        file.close();
        // Into a document made to read it, which stays without text or commands and goes quietly.
        TQKavritDocumentOptions reading = options();
        reading.readsFile = true;
        const auto document = std::make_unique<TQKavritDocument>(host, reading);
        Error error;
        EXPECT_FALSE(document->readFromPath(file.fileName(), {}, &error)) << c.name;
        EXPECT_EQ(error.domain(), c.domain) << c.name;
        EXPECT_EQ(error.code(), c.code) << c.name;
        EXPECT_FALSE(error.text().isEmpty()) << c.name;
        // The object outlives its failed reading, so callers need isWhole() to tell it from a
        // usable document.
        EXPECT_FALSE(document->isWhole()) << c.name;
    }
    // Code 6 has a text; 9 stands for a code without one and must give an empty string.
    EXPECT_EQ(kavritDocumentErrorCodeStringForCode(6), QStringLiteral("Bad zip file"));
    EXPECT_EQ(kavritDocumentErrorCodeStringForCode(9), QString());
}

TEST_F(DocumentReading, AZipThatExpandsFarIsRefusedWithoutBeingExpanded) {
    constexpr std::int64_t kMiB = std::int64_t(1) << 20;
    const struct {
        const char* name;
        QByteArray zip;
        const char* says;  // nullptr: any reader's error
    } cases[] = {
        // Each entry under the entry limit, together past the document's budget.
        {"five entries of 200 MiB", ziptest::zipOfZeroEntries(5, 200 * kMiB, 1),
         "expands to more than a document may hold"},
        // Within the budget, but broken at its start: the parser stops there.
        {"a main file of 200 MiB broken at its start", ziptest::zipOfZeros(200 * kMiB, "main.xml", "</archive>"),
         nullptr},
    };
    for (const auto& c : cases) {
        // Zeros compress to very little. The check makes sure the file really is small beside the
        // sizes it unpacks to, as otherwise the case would prove nothing.
        ASSERT_LT(c.zip.size(), 8 * kMiB) << c.name;
        const QString file = path(QStringLiteral("far.kavrit"));
        ASSERT_TRUE(ziptest::writeBytes(file, c.zip));
        // The counter is a running total that earlier tests have already raised, so the difference
        // is what counts.
        const std::uint64_t before = TQZipBytesExpanded();
        Error error;
        EXPECT_FALSE(TQKavritDocumentWindow::open(file, host, &error, options())) << c.name;
        // Refusing the file is not enough. Under 4 MiB may be expanded on the way, which fails if
        // the sizes are checked after unpacking or if the parser is handed the whole 200 MiB.
        EXPECT_LT(TQZipBytesExpanded() - before, std::uint64_t(4 * kMiB)) << c.name;
        EXPECT_FALSE(error.text().isEmpty()) << c.name;
        // A row without a text asks just for the failure, the small expansion and some message;
        // the domain and code are left open.
        if (!c.says) continue;
        EXPECT_EQ(error.domain(), kTQKavritDocumentErrorDomain) << c.name;
        EXPECT_EQ(error.code(), kTQKavritDocumentBadZipError) << c.name;
        EXPECT_TRUE(error.text().contains(QLatin1String(c.says))) << c.name << ": " << error.text().toStdString();
    }
}

TEST_F(DocumentReading, TheLegacyFormatAsksFirst) {
    const QString old = path(QStringLiteral("Report.kavr"));
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("an old document");
    }
    // Cancel: no error to show.
    host.answers = {kTQAlertThirdButtonReturn};
    auto document = newDocument();
    Error error;
    EXPECT_FALSE(document->readFromPath(old, {}, &error));
    // Cancel still returns false, so callers must check for the cancelled error before they show a
    // message.
    EXPECT_TRUE(TQIsUserCancelledError(error));
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].message, QStringLiteral("Old format"));
    EXPECT_EQ(host.alerts[0].buttons, (QStringList{QStringLiteral("Open as a Copy"),
                                                   QStringLiteral("Replace Existing File"), QStringLiteral("Cancel")}));

    // Replacing beside an existing package: its name in the alert, nothing opened or trashed.
    copyOfGenerated(QStringLiteral("Report.kavrit"));
    // Cleared so that the count and the indexes below belong to the second reading.
    host.alerts.clear();
    // One answer is scripted for two alerts: it picks Replace Existing File in the first, and the
    // second merely reports that the name is taken.
    host.answers = {kTQAlertSecondButtonReturn};
    document = newDocument();
    EXPECT_FALSE(document->readFromPath(old, {}, &error));
    // The reason was already shown in the second alert, so the failure comes back as a cancel and
    // the user is not told twice.
    EXPECT_TRUE(TQIsUserCancelledError(error));
    ASSERT_EQ(host.alerts.size(), 2u);
    EXPECT_EQ(host.alerts[1].message, QStringLiteral("Can't convert file"));
    EXPECT_EQ(host.alerts[1].informativeText, QStringLiteral("The file \"Report.kavrit\" already exists."));
    // The name has to be checked before the old file is touched, so a refused replacement leaves
    // it where it was.
    EXPECT_TRUE(host.trashed.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(old));
}

// A document whose reading failed has no text and no command table: what reaches it from the
// window and its views is refused and logged, never performed.
TEST_F(DocumentReading, ADocumentWithoutItsTextRefusesCommands) {
    QFile file(path(QStringLiteral("bad.kavrit")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("plain words, no package");
    file.close();
    TQKavritDocumentOptions reading = options();
    reading.readsFile = true;
    const auto document = std::make_unique<TQKavritDocument>(host, reading);
    ASSERT_FALSE(document->readFromPath(file.fileName(), {}, nullptr));
    ASSERT_FALSE(document->isWhole());
    // Starts after the failed reading, so the messages it logged are not mistaken for refusals of
    // commands.
    const LogCapture log;
    for (const TQCommandId command : {TQCommandId::Paste, TQCommandId::InsertImage, TQCommandId::CancelOperation}) {
        SCOPED_TRACE(int(command));
        EXPECT_FALSE(document->validation().validateMenuItem(command, {}).enabled);
        // Performing is tested as well as validating, because a command can arrive from a key or a
        // view without its menu item having been validated.
        EXPECT_FALSE(document->doCommandBySelector(command));
    }
    EXPECT_FALSE(document->validation().validateToolbarItem(QStringLiteral("insert-image")));
    const QStringList refused = log.messages().filter(QStringLiteral("is refused: the document"));
    EXPECT_FALSE(refused.isEmpty()) << log.messages().join(u'\n').toStdString();
}

}  // namespace
}  // namespace kavrit::documenttest
