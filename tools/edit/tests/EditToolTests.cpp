// kavrit-edit on small documents in Arabic, Hebrew and English: scripts typed, composed, undone
// and written, and the errors of bad scripts.

#include "tools/edit/EditTool.h"
#include "tools/layout/LayoutTool.h"
#include "tools/render/RenderTool.h"

#include "find/TQRegex.h"
#include "find/TQRegexXML.h"

#include "editing/TQNoteEditingImp.h"
#include "interchange/open/TQDocumentOpening.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTextModel.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQListLevelAttributes.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/tests/PrivateDefaults.h"

#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/Hook.h"
#include "platform/graphics/TQPNGCoding.h"
#include "platform/graphics/TQPixelImage.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQBookmark.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Fixture that runs the command in-process through runKavritEdit, without starting a program. A
// test builds a package with document() and a script file with script(), passes both paths to
// run(), then checks the exit code, out and err, or reopens the written package. The hooks the
// command needs are members, so they are in place before a test body begins.
class EditTool : public ::testing::Test {
protected:
    // A document package whose main text is the string (paragraphs split at \r), after a heading
    // paragraph for each title when given.
    QString document(const QString& text, const QStringList& headings = {}) {
        // The style set belongs to the fixture's delegate, and the package is built around it. A
        // test that wants the script to find further styles must therefore add them to this set
        // before calling document(), as the heading and list test does.
        const Ref<TQStyleSet> styleSet = delegate.getDefaultStyleSet();
        const auto character = makeRef<TQCharacterStyle>();
        const auto paragraph = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Body"));
        // Empty model text supplies two things used below: the end-of-text string that closes the
        // body and each title, and a base set of attributes. That ending is one character long,
        // which is why reopened texts are compared with startsWith or after dropping one
        // character.
        const Ref<const AttributedString> empty = TQStyleModelServices::emptyModelText(character, paragraph);
        // A mutable copy of the base attributes, completed with the column order, section style
        // and page style. The same dictionary then covers the titles, the " body" paragraphs and
        // the text itself.
        auto attributes = makeRef<Dictionary>(*empty->attributesAtIndex(0));
        attributes->setObjectForKey(ObjectRef(TQColumnOrder::leftToRight()), kColumnOrderKey);
        attributes->setObjectForKey(makeRef<TQSectionStyle>(QStringLiteral("Sec. style")), kSectionStyleKey);
        attributes->setObjectForKey(
            makeRef<TQPageStyle>(QStringLiteral("Page style"), ObjectRef(paragraph), ObjectRef(character)),
            kPageStyleKey);
        const auto setup = makeRef<TQAutotitleSetup>(styleSet.get());
        AttributedString body;
        // Each title goes into an autotitle object, and the body receives only the model string
        // standing for that object, followed by " body\r". With First and Second and the text
        // "ab", the body is two such heading paragraphs, then "ab" and its ending; the title words
        // are not characters of the main text.
        for (const QString& title : headings) {
            Range range;
            body.appendAttributedString(
                *TQAutotitle::autotitleWithFlowSpec({0, 0}, AttributedString(title + empty->string(), attributes))
                     ->modelStringWithPrefix(*attributes, nullptr, 0, 0, true, &range));
            body.appendAttributedString(AttributedString(QStringLiteral(" body\r"), Ref<const Dictionary>(attributes)));
        }
        body.appendAttributedString(AttributedString(text + empty->string(), Ref<const Dictionary>(attributes)));
        const auto container = makeRef<TQNoteStreamContainer>(TQNoteStreamList{}, TQFloat::floatWithNumber(60),
                                                              TQBool::yes(), TQBool::no(), nullptr, nullptr);
        const auto model =
            makeRef<TQTextModel>(body, container, setup, styleSet, nullptr, nullptr, TQIndexList{}, nullptr, 0);
        // The archiver works from a document dictionary; the text model and a default document
        // setup are the two entries given here.
        auto dictionary = Dictionary::make();
        dictionary->setObjectForKey(model, kDocumentDictTextModelKey);
        dictionary->setObjectForKey(TQKavritDocumentSetup::defaultDocumentSetup(), kDocumentDictDocumentSetupKey);
        Error error;
        // The counter goes up before use, so a test that builds several documents gets in1.kavrit,
        // in2.kavrit and so on, and no case edits the package of an earlier one.
        const QString path = dir.filePath(QStringLiteral("in%1.kavrit").arg(++documents));
        const Ref<FileWrapper> package =
            TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*dictionary, &error);
        // EXPECT rather than ASSERT, because ASSERT macros return without a value and cannot be
        // used in a function returning QString. The null test comes first so that a failed archive
        // is reported instead of dereferenced.
        EXPECT_TRUE(package && package->writeToPath(path, true, &error)) << error.text().toStdString();
        return path;
    }
    // Encodes to UTF-8 and hands over to the byte overload. Tests that need malformed input call
    // that overload directly with a QByteArray.
    QString script(const QString& lines) { return script(lines.toUtf8()); }
    // Writes the bytes exactly as given, with no newline added and no check of the encoding. The
    // file is closed when f goes out of scope on return, so its content is on disk before run()
    // reads it.
    QString script(const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("script%1.txt").arg(++scripts));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Clears both strings first: they are fixture members, and text left from a previous run in
    // the same test would otherwise mix into the next comparison.
    int run(const QStringList& arguments) {
        out.clear();
        err.clear();
        return runKavritEdit(arguments, out, err);
    }

    // Declared before the hook that takes its address. Members are destroyed in reverse order, so
    // the hook goes before the delegate it points to; swapping the two lines would break that.
    TQLayoutEditDelegate delegate;
    const ScopedHook<TQEditGlobalDelegate*> installed{TQEditGlobalDelegateManager::delegateHook(), &delegate};
    // As kavrit-edit binds it.
    const ScopedHook<TQNote::ConcreteSubclass> noteClass{TQNote::concreteSubclassHook(), &TQNoteEditingImp::make};
    // Holds the packages, scripts, expression files and rendered pages of one test, and removes
    // them with the fixture.
    QTemporaryDir dir;
    int documents = 0, scripts = 0;
    QString out, err;
};

// Table of scripts whose whole printed output is compared. In the scripts, one space separates
// "type" from its text and a second one is typed: "type  quick" at offset 3 of "The fox" gives
// "The quick fox" with the caret at 9, and "type  brown" moves it to 15.
TEST_F(EditTool, ScriptsInThreeScripts) {
    struct Case {
        const char* name;
        QString text;
        QString script;
        // Expected output, a line for each print, with the selection as offset and length and a
        // paragraph break shown as \r. In the Arabic case the word ends at 5; composing three
        // characters marks 5 3 with the caret at 8, committing five in their place puts it at 10,
        // and Return plus two letters at 13.
        QString printed;
    } cases[] = {
        {"English: one run, one undo", QStringLiteral("The fox"),
         QStringLiteral("click 3\ntype  quick\ntype  brown\nprint\nclick 0\ntype A\nundo\nprint\nundo\nprint\nredo\n"
                        "print\nclick 3\ntype  red\ntype  old\nundo\nprint\n"),
         // Undo puts the caret where the undone step started; redo where the undo found it. The
         // document's undo manager ignores the first request to leave a group open after opening,
         // so the first run's second step undoes on its own; the later run undoes in one step.
         QStringLiteral("The quick brown fox | selection 15 0\n"
                        "The quick brown fox | selection 0 0\n"
                        "The quick fox | selection 9 0\n"
                        "The quick brown fox | selection 0 0\n"
                        "The quick brown fox | selection 3 0\n")},
        {"Hebrew: typed with its language, a word deleted by backspaces", u"שלום עולם"_qs,
         QStringLiteral("click 4\ntype --lang he  רב\nprint\nkey Backspace\nkey Backspace\nkey Backspace\nprint\n"),
         u"שלום רב עולם | selection 7 0\nשלום עולם | selection 4 0\n"_qs},
        {"Arabic: composed, then committed", u"مرحبا"_qs,
         QStringLiteral("click 5\ncompose  عا\nprint\ncommit  عالم\nprint\nkey Return\ntype نص\nprint\n"),
         u"مرحبا عا | selection 8 0 | marked 5 3\nمرحبا عالم | selection 10 0\nمرحبا عالم\\rنص | selection 13 0\n"_qs},
        {"Typographer quotes and tracked typing", QStringLiteral("say"),
         QStringLiteral("quotes on\nclick 3\ntype  \"hi\"\nprint\nquotes off\ntype  \"\nprint\n"),
         u"say “hi” | selection 8 0\nsay “hi” \" | selection 10 0\n"_qs},
    };
    for (const Case& c : cases) {
        // Every case gets a document and script of its own, so undo history, quote setting and
        // language do not carry over. EXPECT lets the remaining cases run after a failure, and the
        // name tells which one failed.
        EXPECT_EQ(run({document(c.text), script(c.script)}), 0) << c.name << ": " << err.toStdString();
        EXPECT_EQ(out.toStdString(), c.printed.toStdString()) << c.name;
    }
}

// Moves by word, character, line and whole text, checked by offsets, including how a selection
// collapses and what happens when the next line is shorter.
TEST_F(EditTool, ArrowsMoveOverTheLaidOutLines) {
    // "Alpha beta.\rGamma": the first line 0-11 with its break at 11, the second 12-16, the
    // end-of-text position 17.
    ASSERT_EQ(run({document(QStringLiteral("Alpha beta.\rGamma")),
                   script(QStringLiteral("click 0\nmove right word\nmove right word shift\nprint\nmove right\nprint\n"
                                         "move down\nprint\nmove left line\nprint\nmove up\nprint\nmove down text\n"
                                         "print\nmove left\nprint\n"))}),
              0)
        << err.toStdString();
    // Traced: a word right reaches 5, and with shift the next word extends to 10, giving 5 5. A
    // plain right arrow collapses that to its end, 10. Down from there passes the end of the
    // shorter "Gamma" and lands on 17; line start is 12, up gives 0, the end of the text 17, and
    // one left 16.
    EXPECT_EQ(out.toStdString(), QStringLiteral("Alpha beta.\\rGamma | selection 5 5\n"
                                                "Alpha beta.\\rGamma | selection 10 0\n"
                                                "Alpha beta.\\rGamma | selection 17 0\n"
                                                "Alpha beta.\\rGamma | selection 12 0\n"
                                                "Alpha beta.\\rGamma | selection 0 0\n"
                                                "Alpha beta.\\rGamma | selection 17 0\n"
                                                "Alpha beta.\\rGamma | selection 16 0\n")
                                     .toStdString());
}

// Covers finding, single replacement and replace-all, with the text laid out so that the marked
// word has length 6 at offset 0 and the unmarked one length 3 at offset 9.
TEST_F(EditTool, FindAndReplaceByExpressionFiles) {
    // Writes an expression file holding one literal inside a group. It goes into the directory
    // that script() also uses, because the command looks for expression files beside the script.
    const auto expressionFile = [&](const char* name, const QString& literal) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(TQRegexXMLData(*TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(literal)})));
    };
    // "kataba" with its vowel marks, then without them.
    const QString marked = u"كَتَبَ"_qs;
    expressionFile("find.xml", u"كتب"_qs);
    expressionFile("with.xml", u"قرأ"_qs);
    struct Case {
        const char* name;
        QString script;
        QString printed;
    } cases[] = {
        {"found with marks stripped, replaced all tracked, undone in one step",
         QStringLiteral("author Ruth\nfind-options diacritics\nfind find.xml\nprint\nreplace-all find.xml with.xml\n"
                        "print\nundo\nprint\n"),
         // The selection follows the tracked replacement inside it.
         u"%1 و كتب | selection 0 6\n5: 2 replaced\n%1قرأ و كتبقرأ | selection 0 9\n%1 و كتب | selection 0 6\n"_qs.arg(
             marked)},
        {"without the option the marked word is passed over; the replacement selected, no match after it",
         QStringLiteral(
             "find find.xml\nprint\nreplace with.xml\nprint\nfind find.xml\nreplace with.xml\nreplace with.xml\n"),
         u"%1 و كتب | selection 9 3\n%1 و قرأ | selection 9 3\n5: not found\n6: nothing replaced\n7: nothing replaced\n"_qs
             .arg(marked)},
    };
    for (const Case& c : cases) {
        // The match options start empty in a new run. The second case depends on this: with the
        // diacritics option still on, its first find would stop at the marked word instead of at
        // offset 9.
        EXPECT_EQ(run({document(marked + u" و كتب"_qs), script(c.script)}), 0) << c.name << ": " << err.toStdString();
        EXPECT_EQ(out.toStdString(), c.printed.toStdString()) << c.name;
    }
}

// Checks the -o route by reopening the package: both the typed character and its tracked-change
// attribute must survive writing and reading.
TEST_F(EditTool, TheEditedDocumentIsWrittenWhole) {
    const QString written = dir.filePath(QStringLiteral("out.kavrit"));
    ASSERT_EQ(
        run({document(QStringLiteral("ab")), script(QStringLiteral("author Ruth\nclick 1\ntype X\n")), "-o", written}),
        0)
        << err.toStdString();
    TQOpenedDocument reread;
    Error error;
    ASSERT_TRUE(openKavritDocument(written, {}, &reread, &error)) << error.text().toStdString();
    EXPECT_TRUE(reread.textModel->text().string().startsWith(QStringLiteral("aXb")));
    // Offset 1 is the X of "aXb", the one character typed while an author was set.
    EXPECT_TRUE(reread.textModel->text().attributesAtIndex(1)->rawObjectForKey(kCharacterInsertionKey))
        << "typed with the author: a tracked insertion";
}

// Applies paragraph, alignment and list commands to typed text, reopens the result, then lays out
// and renders it, so that styles which are stored but cannot be drawn would also show up.
TEST_F(EditTool, AHeadingCentredAndANumberedListReopen) {
    constexpr std::int32_t kArabicNotation = 0;
    const Ref<TQStyleSet> styleSet = delegate.getDefaultStyleSet();
    const auto heading = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Heading"));
    // Has to happen before document() is called below, since paragraph-style and list-style accept
    // only names in the document's own style set.
    styleSet->addParagraphStyle(heading);
    const auto numbered = TQListStyle::withListStyleNameCharacterStyle(QStringLiteral("Numbered"), nullptr);
    // Refers to the list style's own first level. It is read while the new array is being built,
    // before setLevelAttributes replaces the levels, and should not be used after that call.
    const TQListLevelAttributes& bullet = *numbered->levelAttributes()[0];
    // Gives all levels the same attributes: positions, symbol format and character attributes are
    // taken from the first level, and only the symbol type changes.
    numbered->setLevelAttributes(TQListStyle::LevelArray(
        TQListStyle::kLevelCount,
        TQListLevelAttributes::make(bullet.marginPosition(), bullet.indentPosition(), bullet.symbolPosition(),
                                    kArabicNotation, bullet.symbolFormat(), bullet.symbolCharacterAttributes().get())));
    styleSet->addListStyle(numbered);
    const QString written = dir.filePath(QStringLiteral("out.kavrit"));
    ASSERT_EQ(run({document(QString()),
                   script(QStringLiteral("type --lang he \u05db\u05d5\u05ea\u05e8\u05ea\nparagraph-style Heading\n"
                                         "align center\nkey Return\ntype one\nkey Return\ntype two\nselect 6 12\n"
                                         "list-level +1\nlist-style Numbered\nclick 1\nunderline\n")),
                   "-o", written}),
              0)
        << err.toStdString();
    TQOpenedDocument reread;
    Error error;
    ASSERT_TRUE(openKavritDocument(written, {}, &reread, &error)) << error.text().toStdString();
    const AttributedString& text = reread.textModel->text();
    ASSERT_TRUE(text.string().startsWith(QStringLiteral("\u05db\u05d5\u05ea\u05e8\u05ea")));
    const auto at = [&](std::uint64_t offset) { return text.attributesAtIndex(offset); };
    const auto* style = at(0)->valueForKey<TQParagraphStyle>(xml_paragraph_style);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->name(), QStringLiteral("Heading"));
    // A stored alignment of 1 is what "align center" produces.
    EXPECT_EQ(at(0)->valueForKey<TQParagraphAlignment>(xml_alignment)->value(), 1);
    // The title lies outside the selected range, so the list commands must have left it without a
    // level.
    EXPECT_EQ(at(0)->rawObjectForKey(kListLevel), nullptr);
    // First characters of "one" and "two": the list level and list style have to reach both
    // selected paragraphs.
    for (std::uint64_t offset : {6u, 10u}) {
        EXPECT_NE(at(offset)->rawObjectForKey(kListLevel), nullptr) << offset;
        const auto* list = at(offset)->valueForKey<TQListStyle>(kListStyleKey);
        ASSERT_NE(list, nullptr) << offset;
        EXPECT_EQ(list->name(), QStringLiteral("Numbered"));
        EXPECT_EQ(list->levelAttributes()[0]->symbolType(), kArabicNotation) << "numbered in arabic numerals";
    }
    // Underline was toggled at a caret and nothing was typed afterwards, so no stored character
    // may carry it.
    EXPECT_EQ(at(1)->rawObjectForKey(kCharacterLineTypeKey), nullptr) << "underline at a caret: typing attributes";

    // It draws: the whole document flowed, and its page drawn with ink on it.
    QString printed, failure;
    // The written package is passed to the layout and render tools as a file, independent of the
    // model that edited it.
    EXPECT_EQ(runKavritLayout({QStringLiteral("plan"), written}, printed, failure), 0) << failure.toStdString();
    const QString pages = dir.filePath(QStringLiteral("pages"));
    ASSERT_EQ(runKavritRender({written, QStringLiteral("--png"), pages}, printed, failure), 0) << failure.toStdString();
    QFile file(pages + QStringLiteral("/page-0001.png"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const TQPixelImage page = TQDecodePNG(file.readAll());
    ASSERT_FALSE(page.isNull());
    bool inked = false;
    for (int y = 0; y < page.height() && !inked; ++y)
        for (int x = 0; x < page.width() && !inked; ++x) {
            const std::uint32_t p = page.pixel(x, y);
            // Weighted brightness of the pixel: the weights 11, 16 and 5 add up to 32, so white
            // gives 255 and black 0, and anything under 128 counts as ink. Both loops end at the
            // first such pixel.
            inked = (((p >> 16) & 0xff) * 11 + ((p >> 8) & 0xff) * 16 + (p & 0xff) * 5) / 32 < 128;
        }
    EXPECT_TRUE(inked) << "the heading and the list items are drawn";
}

TEST_F(EditTool, AClickOnThePageTypesThereAndASaveReopensAtTheSelection) {
    // The path is kept because three runs share this package: the first saves into it, the second
    // reads the selection back, and the third asks for a page it does not have.
    const QString path = document(QStringLiteral("Hello world"));
    // A click inside the page's text column, below its top margin.
    ASSERT_EQ(run({path, script(QStringLiteral("click-page 1 100 105\ntype X\nprint\nclick 5\nsave\n")), "--flows"}), 0)
        << err.toStdString();
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    // ASSERT, since the two entries are indexed next. Of the five script lines only the typing
    // flows and only print writes text; the clicks and the save add no output even with --flows.
    ASSERT_EQ(lines.size(), 2) << out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("2: 1 flows")) << "the typing flowed once";
    // A printed line names the part only when it is not the main text, so the missing " | in "
    // shows where the click landed.
    EXPECT_TRUE(lines[1].contains(u'X') && !lines[1].contains(QStringLiteral(" | in "))) << "typed in the main text";
    ASSERT_EQ(run({path, script(QStringLiteral("print\n"))}), 0) << err.toStdString();
    EXPECT_TRUE(out.endsWith(QStringLiteral(" | selection 5 0\n"))) << "saved in place, reopened at the selection";
    // The document has a single page, so page 2 is refused with exit code 1 and the number of the
    // script line.
    EXPECT_EQ(run({path, script(QStringLiteral("click-page 2 10 10\n"))}), 1);
    EXPECT_TRUE(err.endsWith(QStringLiteral(":1: \"2\" is no page of the document (1 to 1)\n"))) << err.toStdString();
}

// Commands that act on the document as a whole, each judged on the reopened package and not on
// printed output.
TEST_F(EditTool, DocumentWideCommandsReopen) {
    struct Case {
        const char* name;
        QStringList headings;
        QString script;
        // Receives the reopened document and its main text without the end-of-text character. An
        // ASSERT failing inside a check leaves only that check, so the loop still goes on to the
        // next case.
        std::function<void(const TQOpenedDocument&, const QString& text)> check;
    };
    // Reads the stored tracking mode. A document with no tracking entry counts as "off", so
    // callers need not tell the two apart.
    const auto trackMode = [](const TQOpenedDocument& d) {
        const auto* track = d.dictionary->valueForKey<Dictionary>(kDocumentDictTrackChangesKey);
        return track ? track->stringForKey(kTrackChangesModeKey) : QStringLiteral("off");
    };
    const Case cases[] = {
        {"tracked typing rejected",
         {},
         QStringLiteral("track on\nclick 1\ntype X\nreject-all\n"),
         [&](const TQOpenedDocument& d, const QString& text) {
             // X was typed as a tracked insertion, so rejecting takes it out again, and the mode
             // reads "off" although the script had turned tracking on.
             EXPECT_EQ(text, QStringLiteral("ab"));
             EXPECT_EQ(trackMode(d), QStringLiteral("off"));
         }},
        {"tracked typing accepted",
         {},
         QStringLiteral("track on\nclick 1\ntype X\naccept-all\n"),
         [](const TQOpenedDocument& d, const QString& text) {
             EXPECT_EQ(text, QStringLiteral("aXb"));
             // Accepting keeps the X at offset 1 but must remove its insertion attribute, leaving
             // ordinary text.
             EXPECT_FALSE(d.textModel->text().attributesAtIndex(1)->rawObjectForKey(kCharacterInsertionKey));
         }},
        {"tracking paused",
         {},
         QStringLiteral("track paused\n"),
         [&](const TQOpenedDocument& d, const QString&) { EXPECT_EQ(trackMode(d), QStringLiteral("paused")); }},
        {"a bookmark",
         {},
         QStringLiteral("select 0 2\nbookmark Mark\n"),
         [](const TQOpenedDocument& d, const QString& text) {
             // The bookmark occupies a character of its own in front of the selected "ab". Its
             // object, which holds the name, is an attribute of that character.
             ASSERT_EQ(text.at(0), QChar(TQBookmarkCharacter));
             const auto* bookmark =
                 d.textModel->text().attributesAtIndex(0)->valueForKey<TQBookmark>(kInlineBookmarkKey);
             ASSERT_TRUE(bookmark);
             EXPECT_EQ(bookmark->xRefTargetID(), QStringLiteral("Mark"));
         }},
        {"a table of contents",
         {QStringLiteral("First"), QStringLiteral("Second")},
         QStringLiteral("click 0\ninsert-toc\n"),
         [](const TQOpenedDocument&, const QString& text) {
             // Titles live in the headings' objects: the table's text is the one that shows them.
             EXPECT_EQ(text.count(QStringLiteral("First")), 1);
             EXPECT_LT(text.indexOf(QStringLiteral("Second")), text.indexOf(QChar(0x000C)))
                 << "listed before the break";
         }},
        {"an outline move",
         {QStringLiteral("First"), QStringLiteral("Second")},
         QStringLiteral("outline-move 1 1 0\n"),
         [](const TQOpenedDocument& d, const QString&) {
             QStringList titles;
             const AttributedString& t = d.textModel->text();
             Range run;
             // Walks the text by attribute runs, collecting titles from the autotitle objects in
             // text order. The step goes to the end of the current run but by at least one
             // character, so the loop advances even if a run comes back empty.
             for (std::uint64_t i = 0; i < t.length(); i = std::max(MaxRange(run), i + 1))
                 if (const auto* a =
                         objectCast<const TQAutotitle>(t.attributeAtIndex(kInlineAutotitleKey, i, &run).get()))
                     titles << a->attributedTitle()->string().chopped(1);
             EXPECT_EQ(titles, (QStringList{QStringLiteral("Second"), QStringLiteral("First")}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter is read before document() raises it in the next statement, so the first case
        // writes wide0.kavrit, the second wide1.kavrit, and no case can reopen another's result.
        const QString written = dir.filePath(QStringLiteral("wide%1.kavrit").arg(documents));
        ASSERT_EQ(run({document(QStringLiteral("ab"), c.headings), script(c.script), "-o", written}), 0)
            << err.toStdString();
        TQOpenedDocument reread;
        Error error;
        ASSERT_TRUE(openKavritDocument(written, {}, &reread, &error)) << error.text().toStdString();
        QString text = reread.textModel->text().string();
        text.chop(1);
        c.check(reread, text);
    }
}

TEST_F(EditTool, ABadLineStopsTheScriptAndWritesNothing) {
    // One path serves all the cases, because no run may create it; a file left by any of them
    // would fail the check from then on.
    const QString written = dir.filePath(QStringLiteral("never.kavrit"));
    struct Case {
        // Bytes rather than a QString, so that invalid UTF-8 reaches the reader unchanged: 0xff
        // never occurs in UTF-8, 0xc3 needs a continuation byte but meets the line end, and ED A0
        // 80 would encode the surrogate U+D800.
        QByteArray script;
        QString error;
    } cases[] = {
        {"type a\nfly away\n", QStringLiteral(":2: unknown command \"fly\"")},
        {"# comment\n\nclick 99\n", QStringLiteral(":3: \"99\" is no offset of the text (0 to 2)")},
        {"key Escape\n", QStringLiteral(":1: key takes Return, Backspace, Delete or Tab")},
        {"type \\u12\n", QStringLiteral(":1: \\u takes four hexadecimal digits")},
        {"select 0\n", QStringLiteral(":1: select takes two offsets")},
        {"align left\n", QStringLiteral(":1: align takes start, center, end or justify")},
        {"list-level 2\n", QStringLiteral(":1: list-level takes +1 or -1")},
        {"track maybe\n", QStringLiteral(":1: track takes on, off or paused")},
        {"insert-toc\n", QStringLiteral(":1: insert-toc takes a caret in the main text and listed headings")},
        {"outline-move 0 1 0\n", QStringLiteral(":1: the document has 0 headings")},
        {"paragraph-style Nope\n", QStringLiteral(":1: the document has no style \"Nope\" of that kind")},
        // Bytes that are not UTF-8: a stray byte, a sequence cut short, a surrogate's encoding.
        {"type a\ntype b\xff\n", QStringLiteral(":2: the line is not UTF-8")},
        {"type \xc3\r\n", QStringLiteral(":1: the line is not UTF-8")},
        {"# ok\n\xed\xa0\x80\n", QStringLiteral(":2: the line is not UTF-8")},
    };
    for (const Case& c : cases) {
        const QString path = script(c.script);
        EXPECT_EQ(run({document(QStringLiteral("ab")), path, "-o", written}), 1) << c.script.toStdString();
        EXPECT_EQ(err, QStringLiteral("kavrit-edit: ") + path + c.error + u'\n');
        EXPECT_FALSE(QFile::exists(written));
    }
    // A document without a script is an argument error, answered with 2 and the usage text, unlike
    // a failing script, which gives 1.
    EXPECT_EQ(run({document(QStringLiteral("ab"))}), 2);
    EXPECT_TRUE(err.startsWith(QStringLiteral("usage: kavrit-edit")));
}

// Runs one script on an RTF file twice: without an output path the save is refused and the file
// keeps its bytes, with one the result is written as a package.
TEST_F(EditTool, AnImportedFileIsSavedOnlyToOUTAndNeverReplaced) {
    const QString rtf = dir.filePath(QStringLiteral("letter.rtf"));
    const QByteArray bytes = "{\\rtf1\\ansi Dear reader\\par}";
    {
        // The block closes the file, and so flushes it, before the command opens it.
        QFile f(rtf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    EXPECT_EQ(run({rtf, script(QStringLiteral("click 0\ntype Hello \nsave\n"))}), 1);
    EXPECT_TRUE(err.contains(QStringLiteral(":3: save: the document is not a Kavrit document of its own")))
        << err.toStdString();
    QFile kept(rtf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), bytes);

    const QString written = dir.filePath(QStringLiteral("letter.kavrit"));
    ASSERT_EQ(run({rtf, script(QStringLiteral("click 0\ntype Hello \nsave\n")), "-o", written}), 0)
        << err.toStdString();
    TQOpenedDocument reread;
    Error error;
    ASSERT_TRUE(openKavritDocument(written, {}, &reread, &error)) << error.text().toStdString();
    // The space after "Hello" in the script belongs to the typed text, which is why the two words
    // come out separated.
    EXPECT_TRUE(reread.textModel->text().string().startsWith(QStringLiteral("Hello Dear reader")));
}

}  // namespace
}  // namespace kavrit
