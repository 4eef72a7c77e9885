// The one opener: the form of a file by content and extension (a table of both), what each form
// opens as through the import template, and the errors of what cannot be opened.

#include "interchange/open/TQDocumentOpening.h"
#include "platform/foundation/OutputOverDocument.h"

#include "model/strings/TQAttributeDescriptions.h"
#include "model/strings/TQAttributeResolution.h"

#include "model/content/TQHyperlink.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTable.h"
#include "model/content/TQTextModel.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "base/zip/TQFileWrapperAdditions.h"

#include "platform/foundation/FileWrapper.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using Form = TQKavritDocumentForm;

// The closing \par matters: the model ends that paragraph with "\r", so the opening test looks for
// "Hello RTF\r", not only the words.
const QByteArray kRTF = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}\\f0\\fs24 Hello RTF\\par}";
// The characters past ASCII are written as UTF-8 bytes. A reader that took them one byte at a time
// would give a longer, different string and fail the comparison with QString::fromUtf8.
const QByteArray kUTF8 = "caf\xC3\xA9 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
// Two paragraphs, the first with a bold run inside it, so its text must read "Bold words\rNext":
// the run leaves no trace in the string and the paragraph break becomes "\r".
const QByteArray kHTML = "<!DOCTYPE html><html><head><title>T</title></head><body><p><b>Bold</b> words</p>"
                         "<p>Next</p></body></html>";
// The outline element carries both a heading and a note. The opening test looks for the note's
// words, which a reader taking only the "text" attribute would lose.
const QByteArray kOPML = "<?xml version=\"1.0\"?><opml version=\"2.0\"><head><title>T</title></head><body>"
                         "<outline text=\"Chapter one\" _note=\"What it says\"/></body></opml>";
// It starts as a typed stream but holds no document. The form is therefore told from its content,
// while opening it must fail in the reader, as the "cut.kavr" case expects.
const QByteArray kTypedStream("\x04\x0bstreamtyped\x81\xe8\x03\x84\x01\x40", 18);
// The length is passed because the data ends in zero bytes: QByteArray's constructor from a plain
// C string would stop at the first of them.
const QByteArray kWordBinary("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00\x00", 10);
// Zero bytes in the middle make the explicit length necessary here too. No form is told from this
// content, so the file's name decides: "bytes.txt" is plain text, "picture.png" is nothing known.
const QByteArray kBinary("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR", 16);

// A function that returns a value cannot use the ASSERT macros, so a file that cannot be opened
// marks the test as failed and execution goes on with empty bytes.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// GoogleTest builds a new fixture for each test, so each has a temporary folder of its own,
// removed with its files when the fixture goes. Within one test, names are shared: a later step
// may open a file an earlier one wrote.
class DocumentOpening : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    // Returns the full path, ready to hand to the opener. The file is closed as the function
    // returns, so the bytes are on disk before the path is used. A name written twice in a test
    // keeps only the later content.
    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return file.fileName();
    }
    // A folder holding the files.
    QString folder(const QString& name, const std::vector<std::pair<QString, QByteArray>>& files) {
        // Made even when the list of files is empty, which is how the cases get a folder of
        // nothing. Only this folder is made, so the file names must not contain subfolders of
        // their own.
        EXPECT_TRUE(QDir().mkpath(path(name)));
        for (const auto& [file, bytes] : files) write(name + u'/' + file, bytes);
        return path(name);
    }
    // The factory template, the zipped package every program has.
    static QByteArray package() { return fileBytes(TQFactoryImportTemplatePath()); }
    // Gives the same content as package() in the other shape: the template is read as one zipped
    // file, unzipped in memory, then written out as a folder under the given name.
    QString packageFolder(const QString& name) {
        const Ref<FileWrapper> zipped = FileWrapper::readFromPath(TQFactoryImportTemplatePath(), nullptr);
        EXPECT_TRUE(zipped);
        const Ref<FileWrapper> unzipped = fileWrapperByUnzipping(*zipped);
        EXPECT_TRUE(unzipped->writeToPath(path(name), true, nullptr));
        return path(name);
    }
    // The model's own characters, with "\r" between paragraphs. It needs a document that has been
    // opened, as there is no text model before that.
    static QString text(const TQOpenedDocument& document) { return document.textModel->text().string(); }
    // A zip archive of the files.
    static QByteArray zipped(const std::vector<std::pair<QString, QByteArray>>& files) {
        // The map orders the entries by name, whatever order the caller lists them in. A name
        // listed twice keeps its first content, since emplace does not replace an entry.
        std::map<QString, Ref<FileWrapper>> entries;
        for (const auto& [name, bytes] : files)
            entries.emplace(name, FileWrapper::regularFileWithContents(bytes, name));
        const Ref<FileWrapper> folder = FileWrapper::directoryWithFileWrappers(entries);
        // Zipping a folder gives a wrapper for a single regular file, and the contents of that
        // file are the bytes of the archive.
        return fileWrapperByZipping(*folder)->regularFileContents();
    }

    QTemporaryDir dir;
};

TEST_F(DocumentOpening, TheFormIsToldByContentFirstAndByExtensionSecond) {
    // The cases below copy the template several times, so a missing one ends the test here with
    // its path instead of as a row of puzzling mismatches.
    ASSERT_TRUE(QFileInfo::exists(TQFactoryImportTemplatePath())) << TQFactoryImportTemplatePath().toStdString();
    const QByteArray docx = fileBytes(QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/docx/python-docx-sample.docx"));
    // One row of the table. The declared form comes last and defaults to none, so that only the
    // rows that test it have to give it.
    struct Case {
        const char* what;
        QString file;
        std::optional<Form> expected;  // nothing: fails, the file named
        std::optional<Form> declared = std::nullopt;
    };
    // The files are written while this array is initialized, before the first check runs. Each row
    // therefore needs a file name of its own, or it would overwrite the content of an earlier row.
    const Case cases[] = {
        // The content tells, whatever the name says.
        {"a zipped package", write("a.kavrit", package()), Form::zippedPackage},
        {"a zipped package named .rtf", write("b.rtf", package()), Form::zippedPackage},
        {"a DOCX package", write("c.docx", docx), Form::docx},
        {"a DOCX package named .kavrit", write("d.kavrit", docx), Form::docx},
        {"RTF named .kavrit", write("e.kavrit", kRTF), Form::rtf},
        {"RTF after white space named .txt", write("f.txt", "\r\n  " + kRTF), Form::rtf},
        {"RTF declared plain text", write("g", kRTF), Form::rtf, Form::plainText},
        {"gzip data", write("h.gz", QByteArray("\x1f\x8b\x08\x00", 4)), Form::mainFile},
        {"a main XML named .txt", write("i.txt", "<?xml version=\"1.0\"?>\n<archive creator='x'/>"), Form::mainFile},
        {"a typed stream named .txt", write("j.txt", kTypedStream), Form::legacyFile},
        {"Word's binary format", write("k.doc", kWordBinary), Form::wordBinary},
        {"OPML named .xml", write("l.xml", kOPML), Form::opml},
        {"HTML by its document type", write("m.txt", kHTML), Form::html},
        {"HTML by its root", write("n", "<html><body>x</body></html>"), Form::html},
        {"a package folder", packageFolder(QStringLiteral("o.kavrit")), Form::packageFolder},
        {"a package folder of any name", packageFolder(QStringLiteral("p")), Form::packageFolder},
        {"an RTFD folder", folder(QStringLiteral("q.rtfd"), {{QStringLiteral("TXT.rtf"), kRTF}}), Form::rtfd},
        // Then the extension, or the form declared in its place.
        {"text named .kavrit", write("r.kavrit", "just words"), Form::zippedPackage},
        {"text named .kavr", write("s.kavr", "an old document"), Form::legacyFile},
        {"text named .rtf", write("t.rtf", "plain words, no RTF"), Form::rtf},
        {"text named .html", write("u.html", "<p>a fragment</p>"), Form::html},
        {"text named .opml", write("v.opml", "no outline"), Form::opml},
        {"text named .docx", write("w.docx", "no package"), Form::docx},
        {"text named .doc", write("x.doc", "no document"), Form::wordBinary},
        {"text declared RTF", write("y.xyz", "words"), Form::rtf, Form::rtf},
        {"UTF-8 text named .txt", write("z.txt", kUTF8), Form::plainText},
        {"text of another extension", write("notes.md", "# Just some text\n"), Form::plainText},
        {"text without extension", write("README", kUTF8), Form::plainText},
        {"an empty file", write("empty", {}), Form::plainText},
        {"bytes named .txt", write("bytes.txt", kBinary), Form::plainText},
        {"a folder of nothing named .kavrit", folder(QStringLiteral("nothing.kavrit"), {}), Form::packageFolder},
        // Nothing known.
        {"bytes of no extension it reads", write("picture.png", kBinary), std::nullopt},
        {"a folder of nothing", folder(QStringLiteral("nothing"), {}), std::nullopt},
        {"no file", path(QStringLiteral("missing.kavrit")), std::nullopt},
    };
    for (const Case& c : cases) {
        Error error;
        // The declared form stands in for the extension, not for the content: RTF data declared
        // plain text is still RTF, while "words" in "y.xyz", declared RTF, takes the declared form
        // because its content tells nothing.
        const std::optional<Form> form = documentFormOfFile(c.file, c.declared, &error);
        if (c.expected) {
            EXPECT_EQ(form, c.expected) << c.what << ": " << error.text().toStdString();
            continue;
        }
        EXPECT_FALSE(form) << c.what;
        // A failure must report in the opener's own domain and begin with the full path as it was
        // passed, so that a message shown alone still tells which file it is about.
        EXPECT_EQ(error.domain(), kTQKavritDocumentOpeningErrorDomain) << c.what;
        EXPECT_TRUE(error.text().startsWith(c.file + QStringLiteral(": ")))
            << c.what << ": " << error.text().toStdString();
    }
}

TEST_F(DocumentOpening, EachFormOpensThroughItsReader) {
    // The text to look for is a part of the document, not the whole. The DOCX and package rows
    // give none, so what they check is the form, the template flag and the style environment.
    struct Case {
        const char* what;
        QString file;
        Form form;
        QString holds;
    };
    const Case cases[] = {
        {"RTF named .kavrit", write("rtf.kavrit", kRTF), Form::rtf, QStringLiteral("Hello RTF\r")},
        {"an RTFD package", folder(QStringLiteral("text.rtfd"), {{QStringLiteral("TXT.rtf"), kRTF}}), Form::rtfd,
         QStringLiteral("Hello RTF\r")},
        {"UTF-8 text", write("text.txt", kUTF8), Form::plainText, QString::fromUtf8(kUTF8)},
        {"HTML", write("page.html", kHTML), Form::html, QStringLiteral("Bold words\rNext")},
        {"OPML", write("outline.opml", kOPML), Form::opml, QStringLiteral("What it says")},
        {"DOCX", QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/docx/python-docx-sample.docx"), Form::docx, {}},
        {"a zipped package named .rtf", write("package.rtf", package()), Form::zippedPackage, {}},
        {"a package folder", packageFolder(QStringLiteral("folder.kavrit")), Form::packageFolder, {}},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so that nothing left from the document opened before can
        // satisfy a check on this one.
        TQOpenedDocument document;
        Error error;
        // This must be an ASSERT: the lines below read the text model, which a failed opening does
        // not provide. The first form that fails to open thus ends the test.
        ASSERT_TRUE(openKavritDocument(c.file, {}, &document, &error)) << c.what << ": " << error.text().toStdString();
        EXPECT_EQ(document.form, c.form) << c.what;
        // The package rows hold the factory template's own bytes under other names, so the flag
        // must not come from the content. The same file opened under its own name is a template,
        // as a later test checks.
        EXPECT_FALSE(document.isTemplate) << c.what;
        EXPECT_TRUE(text(document).contains(c.holds)) << c.what << ": " << text(document).toStdString();
        EXPECT_TRUE(document.styleEnvironment) << c.what;
    }
}

// A DOCX taken as imported lays out as the one read back through a package: the same units, runs
// and characters' and paragraphs' attributes (as they are shown: the package keeps numbers at
// single precision and spells out defaults), notes and paper.
TEST_F(DocumentOpening, ADOCXTakenAsImportedIsTheOneReadBackThroughAPackage) {
    // Joins the character and the paragraph description into one string. Comparing descriptions
    // ignores differences of storage that do not show, and a failure prints the two looks in
    // words.
    const auto shown = [](const Dictionary& attributes) {
        const QString separator = QStringLiteral("; ");
        return (describeCharacterAttributesWithSeperator(attributes, separator, {}) + u'|' +
                describeParagraphAttributesWithSeperator(attributes, separator, {}))
            .toStdString();
    };
    // A bibliography (its section tag), notes, a table and pictures, right to left, sections.
    const char* const files[] = {
        "docx/libreoffice-structure.docx", "docx/libreoffice-full.docx", "docx/python-docx-sample.docx",
        "writerdocs/notes.docx",           "writerdocs/rtl.docx",        "docx/libreoffice-sections.docx"};
    for (const char* file : files) {
        const QString path = QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/") + QLatin1String(file);
        TQOpenedDocument readBack, imported;
        Error error;
        // Default options take the DOCX through a package and back, and this result is the
        // reference. The second opening sets docxAsImported and is measured against it.
        ASSERT_TRUE(openKavritDocument(path, {}, &readBack, &error)) << file << ": " << error.text().toStdString();
        ASSERT_TRUE(openKavritDocument(path, {.docxAsImported = true}, &imported, &error)) << file;
        EXPECT_EQ(imported.paperSize, readBack.paperSize) << file;
        EXPECT_TRUE(imported.styleEnvironment) << file;
        const AttributedString& expected = readBack.textModel->text();
        const AttributedString& got = imported.textModel->text();
        // The walk below uses positions of the expected text in both documents, so it makes sense
        // only when the strings are equal. A difference ends the test here, before an index can
        // run past the shorter text.
        ASSERT_EQ(got.string(), expected.string()) << file;
        // The loop header has no step: the position moves by whole runs at the end of the body. A
        // run of 5 characters at 0, for example, is followed by the one at 5. An empty text is not
        // walked at all.
        for (std::uint64_t at = 0; at < expected.length();) {
            Range run, same;
            const auto attributes =
                expected.attributesAtIndexLongestEffectiveRangeInRange(at, &run, {0, expected.length()});
            // Both sides are asked for the longest range over the whole text, so that runs are
            // compared by where the attributes change and not by how either document happens to
            // divide its storage.
            const auto gotAttributes = got.attributesAtIndexLongestEffectiveRangeInRange(at, &same, {0, got.length()});
            EXPECT_EQ(same.location, run.location) << file << " at " << at;
            EXPECT_EQ(same.length, run.length) << file << " at " << at;
            EXPECT_EQ(shown(*gotAttributes), shown(*attributes)) << file << " at " << at;
            // Steps by the expected document's run even when the imported one differs, so one
            // wrong run is reported and the comparison still reaches the end of the text.
            at = run.location + run.length;
        }
        // A document without a container counts as having 0 streams, so a missing container and an
        // empty one are equal here. Only the number of streams is compared, not the notes in them.
        const auto streamCount = [](const TQOpenedDocument& document) {
            const auto& container = document.textModel->noteStreamContainer();
            return container ? container->streams().size() : 0;
        };
        EXPECT_EQ(streamCount(imported), streamCount(readBack)) << file;
    }
}

// The paragraph of a found text and the attributes where it starts.
struct Held {
    // Without the "\r" that ends it, but with a list item's marker and tab, because these are part
    // of the model's text.
    QString paragraph;
    Ref<const Dictionary> attributes;
};

TEST_F(DocumentOpening, AnHTMLPageKeepsItsHeadingRunsLinkListTableAndDirection) {
    TQOpenedDocument document;
    Error error;
    ASSERT_TRUE(openKavritDocument(QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/html/page.html"), {}, &document, &error))
        << error.text().toStdString();
    const AttributedString& model = document.textModel->text();
    const QString& string = model.string();
    // Finds the first occurrence, matching case, and widens it to its paragraph. In
    // "one\rtwo\rthree", "wo" is found at 5; the "\r" before it is at 3 and the one after at 7, so
    // the paragraph is the 3 characters from 4, "two".
    const auto at = [&](const QString& needle) -> Held {
        const qsizetype found = string.indexOf(needle);
        EXPECT_GE(found, 0) << needle.toStdString();
        // In the first paragraph there is no "\r" before the text: lastIndexOf gives -1 and the
        // added 1 makes the start 0. The max keeps a text that was not found from being used as a
        // negative position, its failure being already recorded.
        const qsizetype start = string.lastIndexOf(u'\r', std::max<qsizetype>(found, 0)) + 1;
        const qsizetype end = string.indexOf(u'\r', std::max<qsizetype>(found, 0));
        // Taken where the found text starts, not where its paragraph does, so a bold word in the
        // middle of a line gives its own look.
        return {string.mid(start, end - start), model.attributesAtIndex(std::uint64_t(std::max<qsizetype>(found, 0)))};
    };
    // Turns the font's face into its generic name, so the checks can look for "Bold" or "Italic"
    // whatever a family calls its faces. No font, or a font without a face, gives an empty string.
    const auto face = [](const Held& held) {
        const Ref<const TQCharacterFont> font = resolveMainFont(*held.attributes);
        return font && font->face() ? TQCharacterFont::faceNameToGenericFaceName(*font->face()) : QString();
    };
    // Uses the resolved attribute, so a size that comes from a style counts as well as one set on
    // the run. A missing size gives 0.
    const auto size = [](const Held& held) {
        const auto* number =
            objectCast<const Number>(resolveCharacterAttribute(*held.attributes, kCharacterMainSizeKey).get());
        return number ? number->doubleValue() : 0;
    };
    // No margins give 0, so the check that the first list item starts beyond 0 also proves that
    // the margins are there.
    const auto start = [](const Held& held) {
        const auto* margins =
            objectCast<const TQParagraphMargins>(resolveParagraphAttribute(*held.attributes, xml_margins).get());
        return margins ? margins->start() : 0;
    };
    // The value 1 is right to left. A paragraph with no direction counts as not right to left.
    const auto rtl = [](const Held& held) {
        const auto* d =
            objectCast<const TQParagraphDirection>(resolveParagraphAttribute(*held.attributes, xml_direction).get());
        return d && d->value() == 1;
    };

    const Held heading = at(QStringLiteral("Main heading"));
    EXPECT_TRUE(face(heading).contains(u"Bold"));
    // Compared with the plain text's size instead of a fixed number, so the check holds whatever
    // size the import template gives to body text.
    EXPECT_GT(size(heading), size(at(QStringLiteral("Plain"))));
    EXPECT_TRUE(face(at(QStringLiteral("bold"))).contains(u"Bold"));
    EXPECT_TRUE(face(at(QStringLiteral("italic"))).contains(u"Italic"));
    // Guards the other side of the bold checks: a bold that spread over the whole page would pass
    // those and fail here.
    EXPECT_FALSE(face(at(QStringLiteral("Plain"))).contains(u"Bold"));

    // The link: one hyperlink over its characters, its address and text kept.
    const TQHyperlink* link = nullptr;
    // Goes character by character until one carries a hyperlink. The cast gives null where the
    // attribute is missing, which keeps the loop going, and the test stops below if the whole text
    // has none.
    for (std::uint64_t i = 0; i < model.length() && !link; ++i)
        link = objectCast<const TQHyperlink>(model.attributesAtIndex(i)->rawObjectForKey(kHyperlinkKey));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->urlString(), QStringLiteral("https://example.org/x"));
    EXPECT_EQ(link->displayText()->string(), QStringLiteral("a link"));

    // The list: markers as list text, the inner level further in.
    const Held first = at(QStringLiteral("First item")), inner = at(QStringLiteral("Inner item"));
    // The marker and the tab after it are expected as ordinary characters at the start of the
    // paragraph, and the two levels must show different bullets, U+2022 outside and U+25E6 inside.
    EXPECT_EQ(first.paragraph, QStringLiteral(u"\u2022\tFirst item"));
    EXPECT_EQ(inner.paragraph, QStringLiteral(u"\u25E6\tInner item"));
    EXPECT_GT(start(first), 0);
    EXPECT_GT(start(inner), start(first));
    // Items of the same level share one margin, so the inner list's indent must not carry over to
    // an item of the outer list.
    EXPECT_EQ(start(at(QStringLiteral("Second item"))), start(first));

    // The table: two rows of two cells.
    QStringList rows;
    // Each table row is expected as a table object of its own, held by a single character. An
    // attribute spread over two characters would add its row twice and fail the comparison with
    // the two rows below.
    for (std::uint64_t i = 0; i < model.length(); ++i)
        if (const auto* table =
                objectCast<const TQTable>(model.attributesAtIndex(i)->rawObjectForKey(kInlineTableKey))) {
            QStringList cells;
            // Drops the last character of each cell, the one that ends its paragraph, so the cells
            // can be compared as plain "A1" and "B1".
            for (const Ref<const TQTableCell>& cell : table->cells()) cells << cell->contents()->string().chopped(1);
            rows << cells.join(u'|');
        }
    EXPECT_EQ(rows, QStringList({QStringLiteral("A1|B1"), QStringLiteral("A2|B2")}));

    EXPECT_TRUE(rtl(at(QStringLiteral(u"\u05E9\u05DC\u05D5\u05DD"))));
    EXPECT_FALSE(rtl(first));
}

TEST_F(DocumentOpening, ImportsTakeTheImportTemplatesStylesAndPaper) {
    TQOpenedDocument opened;
    // Passes no place for an error, which the call must accept. The template is opened as a
    // document itself to have something to measure the import against.
    ASSERT_TRUE(openKavritDocument(TQFactoryImportTemplatePath(), {}, &opened, nullptr));
    EXPECT_TRUE(opened.isTemplate) << "by its extension";
    const Ref<const TQCharacterFont> templateFont = resolveMainFont(*opened.textModel->text().attributesAtIndex(0));
    // Both the font and its family are needed, since the family is dereferenced in the comparison
    // at the end.
    ASSERT_TRUE(templateFont && templateFont->family());
    TQOpenedDocument imported;
    Error error;
    // The source is plain text with no fonts, styles or paper of its own, so what the checks below
    // find can only come from the template.
    ASSERT_TRUE(openKavritDocument(write("words.txt", kUTF8), {}, &imported, &error)) << error.text().toStdString();
    EXPECT_EQ(imported.textModel->styleSet()->name(), opened.textModel->styleSet()->name());
    EXPECT_EQ(imported.paperSize, opened.paperSize);
    const Ref<const TQCharacterFont> font = resolveMainFont(*imported.textModel->text().attributesAtIndex(0));
    ASSERT_TRUE(font && font->family());
    EXPECT_EQ(*font->family(), *templateFont->family());

    // Another template in its place.
    TQOpenedDocument none;
    // Opens the file of words written above, which opened without trouble, so the only cause of
    // failure is the template path. The error must name the missing template.
    EXPECT_FALSE(openKavritDocument(path(QStringLiteral("words.txt")),
                                    {.importTemplatePath = path(QStringLiteral("missing.kavtem"))}, &none, &error));
    EXPECT_EQ(error.code(), kTQOpeningNoImportTemplateError);
    EXPECT_TRUE(error.text().contains(QStringLiteral("missing.kavtem"))) << error.text().toStdString();
    // A failed opening leaves the result without a dictionary, so a caller cannot mistake it for a
    // document.
    EXPECT_FALSE(none.dictionary);
}

TEST_F(DocumentOpening, WhatCannotBeOpenedFailsNamingTheFileAndTheReason) {
    // The reason is a fragment to be found in the message. Some end in a colon and a space because
    // what follows depends on the details of the damage.
    struct Case {
        const char* what;
        QString file;
        std::int64_t code;
        const char* reason;
    };
    // The rows fail at different stages: no form is found, the file is not there, the form has no
    // reader, or the reader refuses the content. In "cut.kavrit" the first 300 bytes still look
    // like a zip archive, but its directory, which stands at the end, is gone.
    const Case cases[] = {
        {"nothing known", write("picture.png", kBinary), kTQOpeningUnknownFormError, "not a document Kavrit reads"},
        {"no file", path(QStringLiteral("missing.rtf")), kTQOpeningUnreadableError, "no such file or folder"},
        {"Word's binary format", write("old.doc", kWordBinary), kTQOpeningNoReaderError, "Word binary document"},
        {"words named .kavrit", write("words.kavrit", "just words"), kTQOpeningReaderError, "not a Kavrit document"},
        {"words named .kavr", write("words.kavr", "{just words}"), kTQOpeningReaderError, "not a Kavrit document"},
        {"a damaged older document", write("cut.kavr", kTypedStream), kTQOpeningReaderError,
         "the file is damaged: the older document cannot be read"},
        {"words named .rtf", write("words.rtf", "plain words"), kTQOpeningReaderError, "not a valid RTF file"},
        {"a cut zipped package", write("cut.kavrit", package().left(300)), kTQOpeningReaderError,
         "the file is damaged: "},
        {"a zipped package without its main text",
         write("nomain.kavrit", zipped({{QStringLiteral("notes.txt"), "words"}})), kTQOpeningReaderError,
         "the file is damaged: the zipped package lacks its main text"},
        {"a main text that is not XML", write("bad.kavrit", zipped({{QStringLiteral("main.xml"), "garbage<<>>"}})),
         kTQOpeningReaderError, "the file is damaged: its main text cannot be read"},
        {"a package of a newer version",
         write("newer.kavrit",
               zipped({{QStringLiteral("main.xml"),
                        "<?xml version=\"1.0\"?><archive writer-version=\"9999\" compatibility-version=\"9999\">"
                        "</archive>"}})),
         kTQOpeningReaderError, "made by a newer version of Kavrit"},
        {"a folder of nothing", folder(QStringLiteral("empty.kavrit"), {}), kTQOpeningReaderError,
         "not a Kavrit document"},
    };
    for (const Case& c : cases) {
        TQOpenedDocument document;
        Error error;
        EXPECT_FALSE(openKavritDocument(c.file, {}, &document, &error)) << c.what;
        EXPECT_FALSE(document.dictionary) << c.what;
        EXPECT_EQ(error.domain(), kTQKavritDocumentOpeningErrorDomain) << c.what;
        EXPECT_EQ(error.code(), c.code) << c.what << ": " << error.text().toStdString();
        // The path stands at the front once, and the count below allows the file's name nowhere
        // else. A reader's message that repeated the name would make it 2 and fail.
        EXPECT_TRUE(error.text().startsWith(c.file + QStringLiteral(": ")))
            << c.what << ": " << error.text().toStdString();
        EXPECT_TRUE(error.text().contains(QLatin1String(c.reason))) << c.what << ": " << error.text().toStdString();
        // Named once, in words a person acts on: none of the readers' own.
        EXPECT_EQ(error.text().count(QFileInfo(c.file).fileName()), 1) << c.what << ": " << error.text().toStdString();
        // Words from inside the readers must not reach the message, even in the cases where the
        // main text itself is at fault.
        for (const char* internal : {"streamer", "fileWrapper", "Bad document structure", "typed stream", "main.xml"})
            EXPECT_FALSE(error.text().contains(QLatin1String(internal)))
                << c.what << ": " << error.text().toStdString();
    }
    // The reader's own error under the opening's.
    TQOpenedDocument document;
    Error error;
    // Opens "words.rtf" as written by the table above, so this part has to stay after it in the
    // same test.
    ASSERT_FALSE(openKavritDocument(path(QStringLiteral("words.rtf")), {}, &document, &error));
    // Takes the reader's error out of the opening's. It has another domain and starts directly
    // with the reason, without the path that the opener puts in front.
    const Error reader = TQOpeningReaderError(error);
    EXPECT_NE(reader.domain(), kTQKavritDocumentOpeningErrorDomain);
    EXPECT_TRUE(reader.text().startsWith(QStringLiteral("not a valid RTF file"))) << reader.text().toStdString();
}

TEST_F(DocumentOpening, AnOutputWritesOverTheDocumentWhereItIsTheFileOrInItsFolder) {
    const QString file = write("doc.rtf", kRTF);
    const QString packaged = folder("doc.kavrit", {{"main.xml", "<archive/>"}});
    // A symbolic link gives the same file a second name. The cases use it as the document and as
    // the output, since the answer must be the same both ways.
    ASSERT_TRUE(QFile::link(file, path("link.rtf")));
    // A file not yet there counts as inside the package folder, as "new.png" does, but
    // "doc.kavrit.pdf" does not: it only shares the first letters of the folder's name and stands
    // beside it. Where no document exists, even equal paths give false, as nothing can be
    // overwritten.
    const struct {
        QString document, output;
        bool over;
    } cases[] = {
        {file, file, true},
        {file, path("link.rtf"), true},
        {path("link.rtf"), file, true},
        {file, path("sub/../doc.rtf"), true},
        {packaged, packaged, true},
        {packaged, packaged + "/main.xml", true},
        {packaged, packaged + "/new.png", true},
        {packaged, path("doc.kavrit.pdf"), false},
        {file, path("doc.pdf"), false},
        {file, path("missing/doc.rtf"), false},
        {path("none.rtf"), path("none.rtf"), false},
    };
    // The folder must exist before the loop runs, so that "sub/../doc.rtf" is a path that really
    // leads to the document.
    ASSERT_TRUE(QDir().mkpath(path("sub")));
    for (const auto& c : cases)
        EXPECT_EQ(TQOutputWritesOverDocument(c.document, c.output), c.over)
            << c.document.toStdString() << " -> " << c.output.toStdString();
}

}  // namespace
}  // namespace kavrit
