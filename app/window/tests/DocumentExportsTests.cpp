// The import panels and the export commands driven through their dialogs: the suggested names,
// what a cancelled dialog leaves alone, the options each format keeps, the files written.

#include "DialogDriving.h"
#include "DocumentTestSupport.h"

#include "app/window/TQDocumentExports.h"
#include "app/window/TQDocumentImports.h"
#include "app/window/TQExportPanels.h"
#include "app/window/TQImportPanels.h"

#include "app/controls/TQEncodingPopup.h"

#include "interchange/opml/panel/TQOPMLExportOptions.h"
#include "interchange/rtf/TQRTFFontManager.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "model/vocabulary/TQEncoding.h"

#include "base/encoding/TQEncodingNumbers.h"

#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QSpinBox>

namespace kavrit::documenttest {
namespace {

// Drives the import panels and the export commands through their dialogs and checks what they
// leave behind in the defaults, in the document and on disk. An import panel blocks in run(), so
// its answer is arranged with whenModal beforehand. An export hands its dialog back open, so a
// test sets the options first and then types a name or cancels. The PDF tests read the result with
// the Poppler tools pdfinfo, pdftotext and pdftohtml, which must be installed for them to pass.
class ImportPanels : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        useStandardDefaultsInFolder();
    }
    // Makes an empty file for the dialog to choose. It uses EXPECT because ASSERT needs a function
    // that returns nothing; the file is closed when the QFile goes out of scope.
    QString file() {
        QFile made(path(QStringLiteral("chosen.rtf")));
        EXPECT_TRUE(made.open(QIODevice::WriteOnly));
        return made.fileName();
    }
    TQApplicationSupportResourceManager support{path(QStringLiteral("support"))};
    // Built from the support folder and the defaults, so it has to be declared after support.
    TQRTFFontManager fonts{support, defaults};
};

TEST_F(ImportPanels, TheFirstImportsOfferTheirEncodingAndACancelChangesNothing) {
    TQPlainTextImportPanel plain({.defaults = &defaults});
    TQRTFImportPanel rtf({.defaults = &defaults, .fontManager = &fonts});
    // A known value set beforehand, so that the last check can tell an untouched setting from one
    // the cancelled panel wrote.
    fonts.setImportHandling(1);
    // The pairs name the base class so that both kinds of panel fit in one list. Beside each
    // stands the encoding value it should offer when none was ever stored.
    for (const auto& row : {std::pair<TQImportPanel*, std::int32_t>{&plain, 1},
                            std::pair<TQImportPanel*, std::int32_t>{&rtf, kTQNoImportEncoding}}) {
        TQImportPanel* panel = row.first;
        const std::int32_t offered = row.second;
        // Neither panel is expected to offer -1, so it would show that the dialog never came up.
        std::int32_t shown = -1;
        whenModal([&](QDialog& dialog) {
            shown = panel->encodingPopup()->encoding()->value();
            // The choice is really changed before the cancel; otherwise the checks for missing
            // keys would prove little.
            panel->encodingPopup()->setEncoding(TQEncoding::encodingWithValue(TQEncodingNumber::HebrewWindows));
            cancel(dialog);
        });
        EXPECT_FALSE(panel->run());
        EXPECT_EQ(shown, offered);
        EXPECT_TRUE(panel->filename().isEmpty());
    }
    EXPECT_FALSE(defaults.hasStoredValueForKey(kTQDefaultImportEncodingKey));
    EXPECT_FALSE(defaults.hasStoredValueForKey(kTQDefaultRTFImportEncodingKey));
    EXPECT_EQ(fonts.getImportHandling(), 1);
}

TEST_F(ImportPanels, AChosenFileKeepsItsEncodingAndTheFontHandlingOfTheItem) {
    const QString chosen = file();
    // The position in the popup is not the stored value: item 2 stores 1, item 1 stores 2 and item
    // 0 stores 0. Saving the index directly would swap two of the choices.
    for (const auto& row : {std::pair{2, 1}, std::pair{1, 2}, std::pair{0, 0}}) {
        const int item = row.first;
        const int handling = row.second;
        TQRTFImportPanel panel({.defaults = &defaults, .fontManager = &fonts});
        whenModal([&](QDialog& dialog) {
            panel.fontMatchingPopup()->setCurrentIndex(item);
            panel.encodingPopup()->setEncoding(TQEncoding::encodingWithValue(TQEncodingNumber::RomanWindows));
            typeFileNameAndReturn(dialog, chosen);
        });
        ASSERT_TRUE(panel.run()) << item;
        // Canonical paths are compared because the dialog may return another spelling of the same
        // file, for example through a link.
        EXPECT_EQ(QFileInfo(panel.filename()).canonicalFilePath(), QFileInfo(chosen).canonicalFilePath());
        EXPECT_EQ(panel.encoding(), TQEncodingNumber::RomanWindows);
        EXPECT_EQ(defaults.integerForKey(kTQDefaultRTFImportEncodingKey), TQEncodingNumber::RomanWindows);
        EXPECT_EQ(fonts.getImportHandling(), handling) << item;
    }
}

class DocumentExports : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        useStandardDefaultsInFolder();
        host.importTemplate = copyOfGenerated(QStringLiteral("Import.kavtem"));
        // The folder must be there before an export, as a write into a missing folder fails
        // instead of creating it.
        QDir().mkpath(path(QStringLiteral("out")));
    }
    // Opens a file and lays it out at once, so that the planned pages are ready when the PDF test
    // counts them. A failed read is recorded and the document is still returned.
    std::unique_ptr<TQKavritDocument> open(const QString& file) {
        auto document = newDocument();
        Error error;
        EXPECT_TRUE(document->readFromPath(file, QString(), &error)) << error.text().toStdString();
        document->documentModel().reflowIfNeeded();
        return document;
    }
    // The command's dialog answered with the name in the output folder.
    static void exportThrough(TQKavritDocument& document, TQExportFormat format, const QString& name,
                              const std::function<void()>& setOptions = {}) {
        // The order matters: beginExport sets up the dialog and its options, setOptions changes
        // them, and typing the name with Return accepts the dialog and starts the write. Options
        // set before beginExport could be replaced by the stored ones.
        QFileDialog* dialog = document.exports().beginExport(format);
        if (setOptions) setOptions();
        typeFileNameAndReturn(*dialog, name);
    }
    // A missing file reads as empty, so a check on its content fails plainly.
    QByteArray read(const QString& name) {
        QFile file(path(QStringLiteral("out/") + name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Three documents: one opened from its own format, one imported from Notes.txt and one never
// saved. The imported one is named like the unsaved one, "untitled.txt" and not "Notes.txt", since
// the text file is not its own file.
TEST_F(DocumentExports, TheSuggestedNameFollowsTheDocumentsFileAlone) {
    const auto report = open(copyOfGenerated(QStringLiteral("Report.kavrit")));
    QFile text(path(QStringLiteral("Notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("notes");
    // Closing writes out the buffered text before the document opens the file.
    text.close();
    const auto imported = open(text.fileName());
    const auto untitled = newDocument();
    struct Case {
        TQExportFormat format;
        const char* untitled;
        const char* titled;
    };
    for (const Case& c : {Case{TQExportFormat::plainText, "untitled.txt", "Report.txt"},
                          Case{TQExportFormat::rtf, "untitled.rtf", "Report.rtf"},
                          Case{TQExportFormat::word, "untitled.doc", "Report.doc"},
                          Case{TQExportFormat::opml, "untitled.opml", "Report.opml"},
                          Case{TQExportFormat::pdf, "untitled.pdf", "Report.pdf"}}) {
        EXPECT_EQ(untitled->exports().suggestedName(c.format), QLatin1String(c.untitled));
        EXPECT_EQ(imported->exports().suggestedName(c.format), QLatin1String(c.untitled));
        EXPECT_EQ(report->exports().suggestedName(c.format), QLatin1String(c.titled));
    }
}

TEST_F(DocumentExports, PlainTextWritesWithTheChosenOptionsAndACancelledDialogStoresNothing) {
    const auto document = open(copyOfGenerated(QStringLiteral("Report.kavrit")));
    QFileDialog* cancelled = document->exports().beginExport(TQExportFormat::plainText);
    // A choice is made and then cancelled, so the two checks below show that the encoding and the
    // folder are stored on acceptance and not when they change.
    document->exports().plainTextOptions().encodingPopup()->setEncoding(
        TQEncoding::encodingWithValue(TQEncodingNumber::RomanWindows));
    cancel(*cancelled);
    EXPECT_FALSE(defaults.hasStoredValueForKey(kTQDefaultExportEncodingKey));
    EXPECT_FALSE(defaults.hasStoredValueForKey(QStringLiteral("TQExportPlainTextLastFolder")));

    exportThrough(*document, TQExportFormat::plainText, path(QStringLiteral("out/Report.txt")), [&] {
        document->exports().plainTextOptions().encodingPopup()->setEncoding(
            TQEncoding::encodingWithValue(TQEncodingNumber::UTF8));
    });
    const QByteArray written = read(QStringLiteral("Report.txt"));
    EXPECT_GT(written.size(), 100);
    // Compares the beginning only. The first 40 bytes hold at least 20 characters of one or two
    // bytes, such as Latin or Hebrew letters, so one cut in half at byte 40 falls outside the 20
    // compared.
    EXPECT_TRUE(text(*document).startsWith(QString::fromUtf8(written.left(40)).left(20)));
    EXPECT_EQ(defaults.integerForKey(kTQDefaultExportEncodingKey), TQEncodingNumber::UTF8);
    // The last folder is stored as a URL, so it is turned back into a local path before the
    // comparison.
    EXPECT_EQ(QUrl(defaults.stringForKey(QStringLiteral("TQExportPlainTextLastFolder"))).toLocalFile(),
              QFileInfo(path(QStringLiteral("out"))).absoluteFilePath());
    EXPECT_TRUE(host.errors.empty());
    // Exporting writes a copy and must not mark the document as changed.
    EXPECT_FALSE(document->isDocumentEdited());
}

// The Unicode encodings can hold any character, so there is nothing to decide about missing ones
// and the popup is disabled. The Windows Roman and Mac Hebrew sets cover a limited range, so there
// the choice matters.
TEST_F(DocumentExports, OnlyEncodingsThatLackCharactersEnableTheBehaviourPopup) {
    const auto document = newDocument();
    TQExportOptionsPanel& panel = document->exports().plainTextOptions();
    for (const auto& [encoding, enabled] :
         {std::pair{TQEncodingNumber::Unicode, false}, std::pair{TQEncodingNumber::UTF8, false},
          std::pair{TQEncodingNumber::RomanWindows, true}, std::pair{TQEncodingNumber::HebrewMac, true}}) {
        panel.encodingPopup()->setEncoding(TQEncoding::encodingWithValue(encoding));
        EXPECT_EQ(panel.missingCharacterOptionPopup()->isEnabled(), enabled) << encoding;
    }
}

TEST_F(DocumentExports, WordFormatIsRTFWithItsOwnSettingsAndTheResolutionIsClamped) {
    const auto document = open(copyOfGenerated(QStringLiteral("Report.kavrit")));
    // The same panel serves both commands, so it has to be filled anew when a dialog begins;
    // otherwise the markings chosen for Word would show up under RTF.
    TQRTFExportOptionsPanel& panel = document->exports().rtfExportOptions();
    exportThrough(*document, TQExportFormat::word, path(QStringLiteral("out/Report.doc")), [&] {
        panel.setExportMarkings(true);
        // Below the lowest resolution: 10 is raised to 72. Further down 5000 is lowered to 2400,
        // which shows both ends of the range.
        panel.setImageResolution(10);
    });
    EXPECT_TRUE(read(QStringLiteral("Report.doc")).startsWith("{\\rtf"));
    EXPECT_TRUE(document->documentModel().exportSettings().docExportMarkings);
    // Markings are kept separately for the two commands, so setting them for Word leaves the RTF
    // value off.
    EXPECT_FALSE(document->documentModel().exportSettings().rtfExportMarkings);
    EXPECT_EQ(document->preferences().defaultImageResolutionForRTFExport(), 72);

    exportThrough(*document, TQExportFormat::rtf, path(QStringLiteral("out/Report.rtf")), [&] {
        EXPECT_FALSE(panel.exportMarkings());  // the RTF command's own pair
        panel.setImageResolution(5000);
    });
    EXPECT_TRUE(read(QStringLiteral("Report.rtf")).startsWith("{\\rtf"));
    // The resolution, unlike the markings, is one preference for both commands: the RTF export
    // replaces the 72 left by the Word export.
    EXPECT_EQ(document->preferences().defaultImageResolutionForRTFExport(), 2400);
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(DocumentExports, TheOPMLIncludeURLChoiceStartsOffInEveryDocument) {
    const auto first = open(copyOfGenerated(QStringLiteral("First.kavrit")));
    exportThrough(*first, TQExportFormat::opml, path(QStringLiteral("out/First.opml")),
                  [&] { first->exports().opmlExportOptions().setIncludeURLWithHyperlinks(true); });
    EXPECT_TRUE(read(QStringLiteral("First.opml")).contains("<opml"));
    // The first document remembers the choice after its export. The second shares the same
    // defaults and still starts off, so the choice must stay with the document and not go into the
    // defaults.
    EXPECT_TRUE(first->exports().opmlIncludeURLWithHyperlinks());

    const auto second = open(copyOfGenerated(QStringLiteral("Second.kavrit")));
    EXPECT_FALSE(second->exports().opmlIncludeURLWithHyperlinks());
    QFileDialog* dialog = second->exports().beginExport(TQExportFormat::opml);
    // The stored value and the panel are checked separately, as the panel could show a leftover of
    // its own.
    EXPECT_FALSE(second->exports().opmlExportOptions().includeURLWithHyperlinks());
    cancel(*dialog);
}

TEST_F(DocumentExports, PDFHasTheDocumentsPagesAndText) {
    const auto document = open(copyOfGenerated(QStringLiteral("Report.kavrit")));
    // A changed copy has to be set back on the model; altering the copy alone would have no effect
    // on the export.
    TQKavritDocumentModel::ExportSettings settings = document->documentModel().exportSettings();
    settings.pdfExportAnnotations = true;  // no comments and no tracking: no pane
    document->documentModel().setExportSettings(settings);
    exportThrough(*document, TQExportFormat::pdf, path(QStringLiteral("out/Report.pdf")));
    const QString pdf = path(QStringLiteral("out/Report.pdf"));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished());
    const QString answer = QString::fromUtf8(info.readAllStandardOutput());
    // The line end in the pattern makes the whole number count: without it an expected 1 would
    // also match a document of 12 pages.
    EXPECT_TRUE(answer.contains(
        QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(document->documentModel().plannedPages().size()))))
        << answer.toStdString();
    QProcess words;
    words.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(words.waitForFinished());
    // pdftotext breaks lines where the page does, so runs of white space are reduced to single
    // spaces on both sides before comparing.
    const QString found = QString::fromUtf8(words.readAllStandardOutput()).simplified();
    // The first three words are enough to show that the PDF holds real text, and they are less
    // likely to be divided by the layout than a longer piece.
    const QString first = text(*document).simplified().section(u' ', 0, 2);
    EXPECT_TRUE(found.contains(first)) << first.toStdString();
}

// The structure pdftohtml reads from a PDF: its outline entries and its links.
struct PDFStructure {
    int outlineItems = 0;
    int links = 0;
};
// Counts opening tags in the XML that pdftohtml prints: "<item" for an outline entry and "<a href"
// for a link. Closing tags begin with "</" and are not counted.
PDFStructure structureOfPDF(const QString& pdf) {
    QProcess xml;
    xml.start(QStringLiteral("pdftohtml"),
              {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"), QStringLiteral("-q"), pdf});
    // Two minutes, in place of the 30 seconds QProcess waits by default.
    EXPECT_TRUE(xml.waitForFinished(120000));
    const QString out = QString::fromUtf8(xml.readAllStandardOutput());
    // Makes sure the tool produced its XML; without this, a failed run would look like a PDF with
    // no outline and no links.
    EXPECT_TRUE(out.contains(QStringLiteral("<pdf2xml"))) << pdf.toStdString();
    return {.outlineItems = int(out.count(QStringLiteral("<item"))),
            .links = int(out.count(QStringLiteral("<a href")))};
}

// A document never set otherwise exports its PDF from the window with the outline and the
// reference links that the command-line conversion writes.
TEST_F(DocumentExports, PDFHasTheOutlineAndLinksOfTheConversion) {
    const QString file = path(QStringLiteral("Chapters.kavrit"));
    ASSERT_EQ(runProgram("tools/corpus/kavrit-corpus", {QStringLiteral("6"), file, QStringLiteral("--references")}),
              QString());
    const QString converted = path(QStringLiteral("out/converted.pdf"));
    ASSERT_EQ(runProgram("tools/convert/kavrit-convert", {file, converted}), QString());
    // The window opens the very file the conversion read, so a difference in the counts can only
    // come from the two ways of exporting.
    const auto document = open(file);
    exportThrough(*document, TQExportFormat::pdf, path(QStringLiteral("out/Chapters.pdf")));
    const PDFStructure byConversion = structureOfPDF(converted);
    const PDFStructure byWindow = structureOfPDF(path(QStringLiteral("out/Chapters.pdf")));
    // Both counts must be above zero first, or the comparison below would also pass with 0 on each
    // side.
    ASSERT_GT(byConversion.outlineItems, 0);
    ASSERT_GT(byConversion.links, 0);
    EXPECT_EQ(byWindow.outlineItems, byConversion.outlineItems);
    EXPECT_EQ(byWindow.links, byConversion.links);
}

// The files are written straight to a path here, without a dialog, because the folders do not
// exist. The error text names the file, so the user can tell which export failed.
TEST_F(DocumentExports, AWriteThatFailsAnswersItsErrorAndWritesNothing) {
    const auto document = open(copyOfGenerated(QStringLiteral("Report.kavrit")));
    const QString nowhere = path(QStringLiteral("missing/folder/Report.txt"));
    Error error;
    EXPECT_FALSE(document->exports().exportPlainTextToPath(nowhere, {}, &error));
    EXPECT_TRUE(error.isSet());
    EXPECT_TRUE(error.text().contains(QStringLiteral("Report.txt")));
    EXPECT_FALSE(document->exports().exportOPMLToPath(path(QStringLiteral("missing/x.opml")), true, false, &error));
    EXPECT_FALSE(document->exports().exportPDFToPath(path(QStringLiteral("missing/x.pdf")), &error));
    // Not even the folder may appear: a failed export must leave the disk as it was.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing"))));
}

}  // namespace
}  // namespace kavrit::documenttest
