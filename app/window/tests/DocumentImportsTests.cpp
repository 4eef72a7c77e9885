// Imports: the import template's styles and setup, the RTF reader's change authors, tracked
// changes, cancellation and failures, plain-text encodings and directions, Word, OPML, HTML and
// DOCX files.

#include "controller/TQDocumentTrackChanges.h"

#include "DocumentTestSupport.h"

#include "app/window/TQDocumentImports.h"

#include "interchange/opml/TQOPMLImport.h"

#include "model/content/TQChangeAuthor.h"
#include "model/content/TQTrackChangesDisplayMode.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQEncoding.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "base/encoding/TQEncodingNumbers.h"

#include "platform/foundation/ScopeGuard.h"
#include "platform/foundation/UserDefaults.h"

namespace kavrit::documenttest {
namespace {

// Writes small files into the test's folder, reads each into a new document and checks the text,
// the document's state or the error. The fixture supplies the import template, without which the
// imports fail, and puts back the import settings, which are static and would otherwise carry over
// into later tests. Encodings are chosen in two ways: a temporary one set for the import, or the
// default for opening when none is set. This RTF head leaves its outer group open, so whatever is
// appended must end with the closing brace.
const QByteArray kRTFHead = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}";

class DocumentImports : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        useStandardDefaultsInFolder();
        // The registration of the default for opening went with the previous standard defaults.
        TQEncoding::encodingWithValue(TQEncodingNumber::RomanMac)->makeDefaultForPlainTextOpen();
        // Set last, on top of the host the base class prepared; a test that needs the template
        // missing replaces this path.
        host.importTemplate = copyOfGenerated(QStringLiteral("Import.kavtem"));
    }
    // Both settings are reached without an object and so outlive the document and the fixture. A
    // block left on would make a later RTF import fail without an error.
    void TearDown() override {
        TQDocumentImportSettings::setTempPlainTextEncoding(kTQNoImportEncoding);
        TQDocumentImportSettings::setRTFOpeningBlock(false);
    }

    // Opening for writing alone truncates, so loops can reuse one name. The file is closed when
    // the function returns, which puts the bytes on disk before an import reads them.
    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // The file read into a new document; null (with the error) when the read failed.
    std::unique_ptr<TQKavritDocument> import(const QString& file, Error* error = nullptr, const QString& type = {}) {
        auto document = newDocument();
        Error failure;
        // An empty type leaves the choice of reader to the document; a given type decides it, as
        // the chosen.xyz case shows.
        const bool read = document->readFromPath(file, type, &failure);
        // Copied whether or not the read succeeded, so an Error reused by the caller never keeps
        // the failure of an earlier import.
        if (error) *error = failure;
        if (!read) return nullptr;
        return document;
    }
    // The pointer is borrowed from the text's attributes, so the document must outlive its use.
    // Callers check it for null before reading the value.
    static const TQParagraphDirection* directionAt(TQKavritDocument& document, std::uint64_t offset) {
        const AttributedString& text = document.documentModel().textModel().text();
        return objectCast<const TQParagraphDirection>(text.attributesAtIndex(offset)->rawObjectForKey(xml_direction));
    }
};

TEST_F(DocumentImports, AnImportTakesTheTemplatesStylesAndSetupAndOpensUntitled) {
    // The template is also opened directly, which gives the names and sizes to compare with, so
    // the test holds no values of its own that a changed template would break.
    const auto templateDocument = newDocument();
    ASSERT_TRUE(templateDocument->readFromPath(host.importTemplate, QString(), nullptr));
    const QString file = write(QStringLiteral("Notes.txt"), "First line\nSecond line");
    // Stands for an encoding chosen for this one import; it takes the place of the default for
    // opening set in SetUp.
    TQDocumentImportSettings::setTempPlainTextEncoding(TQEncodingNumber::UTF8);
    const auto document = import(file);
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->isUntitled());
    EXPECT_FALSE(document->openedFromTemplate());
    // The source path is kept apart from the document's own: the import remembers its file and yet
    // is untitled, so a save has to name a new one.
    EXPECT_EQ(document->originalFilePath(), file);
    // The line feed arrives as a carriage return, the paragraph break of the document's text. What
    // follows the imported text is left open.
    EXPECT_TRUE(text(*document).startsWith(QStringLiteral("First line\rSecond line")));
    const TQKavritDocumentModel& model = document->documentModel();
    EXPECT_EQ(model.textModel().styleSet()->name(), templateDocument->documentModel().textModel().styleSet()->name());
    EXPECT_EQ(model.documentSetup()->paperSize(), templateDocument->documentModel().documentSetup()->paperSize());
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(DocumentImports, AnImportIsTitledAfterItsFileUntilSavedATemplateIsNot) {
    const auto document = import(write(QStringLiteral("Notes.txt"), "Some notes"));
    ASSERT_TRUE(document);
    // An import's title drops the extension, while a saved document's title keeps it.
    EXPECT_EQ(document->displayName(), QStringLiteral("Notes"));
    ASSERT_TRUE(document->saveToPath(path(QStringLiteral("Saved.kavrit"))));
    EXPECT_EQ(document->displayName(), QStringLiteral("Saved.kavrit"));

    const auto fromTemplate = newDocument();
    ASSERT_TRUE(fromTemplate->readFromPath(host.importTemplate, QString(), nullptr));
    ASSERT_TRUE(fromTemplate->isUntitled());
    EXPECT_EQ(fromTemplate->displayName(), QStringLiteral("Untitled"));
}

TEST_F(DocumentImports, WithoutTheImportTemplateEveryImportFailsWithCode7) {
    host.importTemplate = path(QStringLiteral("missing.kavtem"));
    // All four names get the same RTF bytes. The content does not matter, since the missing
    // template decides the result for each kind of file.
    for (const char* name : {"a.txt", "a.rtf", "a.opml", "a.html"}) {
        Error error;
        EXPECT_FALSE(import(write(QLatin1String(name), kRTFHead + "x}"), &error)) << name;
        EXPECT_EQ(error.domain(), kTQKavritDocumentErrorDomain) << name;
        EXPECT_EQ(error.code(), kTQKavritDocumentNoDefaultTemplateError) << name;
    }
}

TEST_F(DocumentImports, PlainTextParagraphsFollowTheDirectionOfTheEncoding) {
    struct Case {
        std::int32_t encoding;
        QByteArray bytes;
        QString text;
        bool rightToLeft;
    };
    // The bytes are in the encoding named beside them. The last case is the counterpart: a
    // left-to-right encoding must not give right-to-left paragraphs.
    const Case cases[] = {
        {TQEncodingNumber::HebrewWindows, "\xF9\xEC\xE5\xED", QStringLiteral(u"שלום"), true},
        {TQEncodingNumber::ArabicWindows, "\xE3\xD1\xCD\xC8\xC7", QStringLiteral(u"مرحبا"), true},
        {TQEncodingNumber::RomanWindows, "caf\xE9", QStringLiteral(u"café"), false},
    };
    for (const Case& c : cases) {
        TQDocumentImportSettings::setTempPlainTextEncoding(c.encoding);
        const auto document = import(write(QStringLiteral("text.txt"), c.bytes));
        ASSERT_TRUE(document) << c.encoding;
        EXPECT_TRUE(text(*document).startsWith(c.text)) << c.encoding;
        const TQParagraphDirection* direction = directionAt(*document, 0);
        ASSERT_TRUE(direction) << c.encoding;
        // A value of 1 means right to left. The attribute must be present in the left-to-right
        // case too, as the assertion before this requires it.
        EXPECT_EQ(direction->value() == 1, c.rightToLeft) << c.encoding;
    }
}

TEST_F(DocumentImports, APlainTextFileOpenedWithoutTheCommandIsUTF8WhenItsBytesAreElseInTheEncodingForOpening) {
    // The lone byte E9 is not valid UTF-8, so the default for opening decides: é in RomanWindows,
    // È in RomanMac. C3 A9 is valid and gives é although RomanMac is the default. The last case
    // starts with a byte order mark, which must not reach the text; its literal is split because
    // the c after \xBF would be read as another hex digit.
    const struct {
        std::int32_t opening;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {TQEncodingNumber::RomanWindows, "caf\xE9", QStringLiteral(u"café")},
        {TQEncodingNumber::RomanMac, "caf\xE9", QStringLiteral(u"cafÈ")},
        {TQEncodingNumber::RomanMac, "caf\xC3\xA9 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", QStringLiteral(u"café שלום")},
        {TQEncodingNumber::RomanMac,
         "\xEF\xBB\xBF"
         "caf\xC3\xA9",
         QStringLiteral(u"café")},
    };
    for (const auto& c : cases) {
        // Replaces the default from SetUp for this case; no temporary encoding is set, as that
        // would be used instead.
        TQEncoding::encodingWithValue(c.opening)->makeDefaultForPlainTextOpen();
        const auto document = import(write(QStringLiteral("plain.txt"), c.bytes));
        ASSERT_TRUE(document);
        EXPECT_TRUE(text(*document).startsWith(c.expected)) << c.opening << ": " << text(*document).toStdString();
    }
}

// A revision table's first author is the unknown one its index 0 names; the authors of comments
// in a document without one are each the document's.
TEST_F(DocumentImports, RTFAuthorsButTheRevisionTablesFirstAreStoredAndTrackingOpensOn) {
    // The default body marks its revision with author index 1. With the two-name table that is
    // Alice, and Bob is stored though no revision uses him; with the one-entry table the index
    // lies past the end, and the import still succeeds with tracking on. The third case has no
    // table and brings its own body, with authors named by two comments.
    struct Case {
        QByteArray table;
        QStringList stored;
        QByteArray body = "{\\revised\\revauth1\\revdttm663976862 new} text}";
    };
    const Case cases[] = {
        {"{\\*\\revtbl{Unknown;}}", {}},
        {"{\\*\\revtbl{Unknown;}{Alice;}{Bob;}}", {QStringLiteral("Alice"), QStringLiteral("Bob")}},
        {"",
         {QStringLiteral("Ann"), QStringLiteral("Bob")},
         "a{\\*\\atnid 1}{\\*\\atnauthor Ann}\\chatn{\\*\\annotation{\\*\\atndate 0}One}"
         " b{\\*\\atnid 2}{\\*\\atnauthor Bob}\\chatn{\\*\\annotation{\\*\\atndate 0}Two} c}"},
    };
    for (const Case& c : cases) {
        const auto document = import(write(QStringLiteral("changes.rtf"), kRTFHead + c.table + c.body));
        ASSERT_TRUE(document) << c.table.constData();
        const TQKavritDocumentModel& model = document->documentModel();
        // The current author joins them when tracking is on.
        QStringList names;
        for (const auto& author : model.trackChanges().changeAuthors())
            if (author->name() != document->preferences().defaultAuthorName()) names << author->name();
        // Compares the order as well as the names: authors are stored as the table or the comments
        // list them.
        EXPECT_EQ(names, c.stored) << c.table.constData();
        EXPECT_EQ(model.trackChanges().trackChangesMode(), 1);
        ASSERT_TRUE(model.trackChanges().displayMode());
        EXPECT_EQ(model.trackChanges().displayMode()->value(), 1);
        EXPECT_TRUE(model.viewSettings().annotationsPaneVisible);
    }
    // The counterpart: without revisions or comments, tracking stays off and the annotations pane
    // stays hidden.
    const auto untracked = import(write(QStringLiteral("plain.rtf"), kRTFHead + "just text}"));
    ASSERT_TRUE(untracked);
    EXPECT_EQ(untracked->documentModel().trackChanges().trackChangesMode(), 0);
    EXPECT_FALSE(untracked->documentModel().viewSettings().annotationsPaneVisible);
}

TEST_F(DocumentImports, RTFCancelledFailedOrBlocked) {
    // The delegate answers the font matching of the import with a cancel, which must come back as
    // the user-cancelled error and not as a parse failure.
    editDelegate.cancelFontMatching = true;
    Error error;
    EXPECT_FALSE(import(write(QStringLiteral("cancel.rtf"), kRTFHead + "text}"), &error));
    EXPECT_TRUE(TQIsUserCancelledError(error));
    // Taken back before the next import, which has to reach its own failure.
    editDelegate.cancelFontMatching = false;

    EXPECT_FALSE(import(write(QStringLiteral("bad.rtf"), "plain words, no RTF"), &error));
    EXPECT_EQ(error.domain(), kTQKavritDocumentErrorDomain);
    EXPECT_EQ(error.code(), kTQKavritDocumentRTFParseError);
    EXPECT_FALSE(error.text().isEmpty());

    TQDocumentImportSettings::setRTFOpeningBlock(true);
    EXPECT_FALSE(import(write(QStringLiteral("blocked.rtf"), kRTFHead + "text}"), &error));
    // A blocked import is silent: no document, no error in the result and nothing shown through
    // the host. The error of the import before it is gone because the helper overwrites it.
    EXPECT_FALSE(error.isSet());
    EXPECT_TRUE(host.alerts.empty());
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(DocumentImports, WordOPMLHTMLAndDOCXFiles) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString type;
        QString expected;  // empty: fails with code 3
    };
    // Content goes before the name for rtf.doc, which is read as RTF. An unknown extension falls
    // back to plain text unless a type is passed, as for chosen.xyz.
    const Case cases[] = {
        {"rtf.doc", kRTFHead + "written as RTF}", {}, QStringLiteral("written as RTF")},
        {"binary.doc", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), {}, {}},
        {"outline.opml",
         "<?xml version=\"1.0\"?><opml version=\"2.0\"><head><title>T</title></head><body>"
         "<outline text=\"Chapter one\" _note=\"What it says\"/></body></opml>",
         {},
         QStringLiteral("What it says")},
        {"page.html",
         "<html><body><p><b>Bold</b> words</p><p>Next</p></body></html>",
         {},
         QStringLiteral("Bold words\rNext")},
        {"unknown.xyz", "any bytes", {}, QStringLiteral("any bytes")},
        {"chosen.xyz", kRTFHead + "chosen as RTF}", kTQRTFType, QStringLiteral("chosen as RTF")},
    };
    for (const Case& c : cases) {
        Error error;
        const auto document = import(write(QLatin1String(c.name), c.bytes), &error, c.type);
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(document) << c.name;
            EXPECT_EQ(error.code(), kTQKavritDocumentConversionError) << c.name;
            // There is no document to look at after an expected failure.
            continue;
        }
        ASSERT_TRUE(document) << c.name << ": " << error.text().toStdString();
        // Looks anywhere in the text, since an outline's note need not come first.
        EXPECT_TRUE(text(*document).contains(c.expected)) << c.name << ": " << text(*document).toStdString();
        EXPECT_TRUE(document->isUntitled()) << c.name;
    }
    // Read in place from the source tree. Only a successful import and more than 10 characters of
    // text are asked for, so the sample's wording is not fixed here.
    const auto docx = import(QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/docx/python-docx-sample.docx"));
    ASSERT_TRUE(docx);
    EXPECT_GT(text(*docx).size(), 10);
}

TEST_F(DocumentImports, AnOutlineFilePastTheSizeBoundIsRefusedBeforeItIsRead) {
    // Sparse files of zeros: one at the bound is read and fails as XML, one byte more is not read.
    for (const std::int64_t size : {kTQOPMLMostFileBytes, kTQOPMLMostFileBytes + 1}) {
        QFile file(path(QStringLiteral("large.opml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Extends the empty file to the full size without writing its bytes from here, so the test
        // needs no buffer that large.
        ASSERT_TRUE(file.resize(size));
        file.close();
        Error error;
        EXPECT_FALSE(import(file.fileName(), &error)) << size;
        const bool refused = error.domain() == kTQOPMLImportErrorDomain && error.code() == kTQOPMLTooLarge;
        EXPECT_EQ(refused, size > kTQOPMLMostFileBytes) << size << ": " << error.text().toStdString();
    }
}

}  // namespace
}  // namespace kavrit::documenttest
