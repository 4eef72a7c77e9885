// The template manager (catalogue, user categories, ids, migration) and the document controller
// (default templates, recent documents and their dates, the question before closing).

#include "app/window/tests/DialogDriving.h"
#include "app/window/tests/DocumentTestSupport.h"

#include "app/window/TQDocumentInplaceEditors.h"
#include "app/window/TQKavritDocumentController.h"
#include "app/window/TQTemplateManager.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimeZone>

#include <sys/stat.h>

namespace kavrit::documenttest {
namespace {

// Runs the template manager and the document controller against real folders: a factory folder
// holding this catalogue and a blank template, and a support folder that the tests fill with user
// templates. The fixtures build on each other, so a controller test has the template manager, the
// defaults store and the scripted host at hand. A test arranges files and the host's answers
// first, then opens or closes windows, then reads back the files, the alerts recorded and the
// controller's list of documents. Some effects of closing a window arrive a turn later, which is
// why events are processed between steps. The last tests use the widget host instead and answer
// its message boxes by key.
const char* const kCatalogue = R"(<?xml version="1.0"?>
<catalogue><!-- a comment -->
  <folder><identifier>default</identifier><localized-name>Basic</localized-name>
    <templates>
      <t><identifier>default</identifier><localized-name>Blank</localized-name>
         <localized-description>Empty</localized-description><file-name>default.kavtem</file-name></t>
      <t><identifier>letter</identifier><localized-name>Letter</localized-name><file-name>letter.ktem</file-name></t>
    </templates></folder>
  <folder><identifier>nameless</identifier><templates><t><identifier>x</identifier></t></templates></folder>
  <folder><identifier>empty</identifier><localized-name>Empty</localized-name><templates/></folder>
</catalogue>
)";

// Creates the parent folders and writes the file in one go. QSaveFile puts the bytes under the
// final name at commit, so a failed write leaves no half file. A failed ASSERT leaves this helper
// but not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    ASSERT_TRUE(file.commit());
}

// The manager is a member, so it is constructed before SetUp writes info.xml. The tests still see
// the catalogue, so it must not be read for good in the manager's constructor. path() likewise has
// to work before SetUp runs.
class TemplatesTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // The folder comes first: writeFile creates "factory", into which the program below then
        // writes default.kavtem. The catalogue's letter.ktem is not made at all.
        writeFile(path("factory/info.xml"), kCatalogue);
        // An empty document in the corpus's styles, as the build makes the factory one.
        const QString failed = runProgram("tools/corpus/kavrit-corpus", {"0", path("factory/default.kavtem")});
        // runProgram answers an empty string on success and otherwise the text shown here.
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    }
    // An empty name gives the user templates folder itself, which the migration test lists.
    QString user(const QString& relative) const { return path("support/Templates/") + relative; }
    // A blank template at the path.
    void blankTemplate(const QString& file) {
        // QFile::copy neither creates folders nor replaces a file, so the parent is made first and
        // a second call for the same path would fail.
        QDir().mkpath(QFileInfo(file).absolutePath());
        ASSERT_TRUE(QFile::copy(path("factory/default.kavtem"), file));
    }

    // Declared before the manager, which keeps a pointer to it: members are constructed in this
    // order and destroyed in the reverse one.
    TQApplicationSupportResourceManager support{path("support")};
    TQTemplateManager templates{
        {.factoryTemplatesFolder = path("factory"), .supportFolder = &support, .defaults = &defaults}};
};

// Of the catalogue's three folders one is left: "nameless" has no localized name and "empty" has
// no templates. An id is "factory:", the folder's identifier, a slash and the template's
// identifier, as in factory:default/letter. That template is listed though its file is not on
// disk, so listing does not depend on the file.
TEST_F(TemplatesTest, TheCatalogueNamesTheFactoryTemplatesAndSkipsIncompleteFolders) {
    const auto& folders = templates.builtInSubfolders();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].localizedName, u"Basic");
    ASSERT_EQ(folders[0].templateItems.size(), 2u);
    EXPECT_EQ(folders[0].templateItems[1].itemID, u"factory:default/letter");
    EXPECT_EQ(templates.templatePathForTemplateID(kTQFactoryDefaultTemplateID), path("factory/default.kavtem"));
    EXPECT_EQ(templates.localizedTemplateNameForID(kTQFactoryDefaultTemplateID), u"Blank");
    EXPECT_EQ(templates.localizedTemplateDescriptionForID(kTQFactoryDefaultTemplateID), u"Empty");
    // The letter entry has no description in the catalogue, so the manager answers its stock
    // sentence instead of an empty string.
    EXPECT_EQ(templates.localizedTemplateDescriptionForID(QStringLiteral("factory:default/letter")),
              u"No description for this template");
    // In turn: an unknown template in a known folder, a template of a folder that was skipped, an
    // unknown prefix, and no prefix at all. An unknown id is answered with an empty path.
    for (const char* unknown : {"factory:default/none", "factory:nameless/x", "other:default/default", "default"})
        EXPECT_TRUE(templates.templatePathForTemplateID(QString::fromLatin1(unknown)).isEmpty()) << unknown;
}

// Of the four templates made here two are listed. Top.kavtem lies outside a category,
// Hidden.kavtem lies one level too deep, and the folder "Empty" is left out for having nothing to
// offer.
TEST_F(TemplatesTest, UserTemplatesAreOneLevelOfCategories) {
    blankTemplate(user("Letters/Note.kavtem"));
    blankTemplate(user("Letters/Old.ktem"));
    blankTemplate(user("Letters/Deeper/Hidden.kavtem"));
    blankTemplate(user("Top.kavtem"));
    QDir().mkpath(user("Empty"));
    const auto& folders = templates.userSubfolders();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].identifier, u"Letters");
    ASSERT_EQ(folders[0].templateItems.size(), 2u);
    // The id keeps the file's extension while the name shown drops it, so Note.kavtem and a
    // Note.ktem beside it would still have different ids.
    EXPECT_EQ(folders[0].templateItems[0].itemID, u"user:Letters/Note.kavtem");
    EXPECT_EQ(folders[0].templateItems[0].itemName, u"Note");
    EXPECT_EQ(templates.templateIDForTemplatePath(user("Letters/Note.kavtem")), u"user:Letters/Note.kavtem");
    // The file exists; its depth alone denies it an id. Path to id and id to path must agree on
    // this, as the list of refused ids below checks the other direction.
    EXPECT_TRUE(templates.templateIDForTemplatePath(user("Letters/Deeper/Hidden.kavtem")).isEmpty());
    EXPECT_EQ(templates.templatePathForTemplateID(QStringLiteral("user:Letters/Note.kavtem")),
              user("Letters/Note.kavtem"));
    // An id may come from stored settings, so it must not reach outside the templates folder: two
    // of these climb with "..", one names a category without a template, and one goes a level too
    // deep.
    for (const char* refused : {"user:../Letters/Note.kavtem", "user:Letters/../../x.kavtem", "user:Letters",
                                "user:Letters/Deeper/Hidden.kavtem"})
        EXPECT_TRUE(templates.templatePathForTemplateID(QString::fromLatin1(refused)).isEmpty()) << refused;
    const auto all = templates.templateSubfolders();
    // "All" comes first, then Basic and Letters. All gathers the templates of both: 2 from the
    // factory and 2 of the user make 4.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].identifier, u"all");
    EXPECT_EQ(all[0].templateItems.size(), 4u);
}

// A template package's description is read only from a regular file: a pipe in its place was
// waited on without end, a device read until memory ran out.
TEST_F(TemplatesTest, ATemplateDescriptionThatIsNoFileIsNoDescription) {
    struct Case {
        const char* name;
        const char* description;  // null: a pipe, else a link to it
    };
    for (const Case& c : {Case{"Piped.kavtem", nullptr}, Case{"Zeroed.kavtem", "/dev/zero"}}) {
        const QString info = user(QStringLiteral("Letters/%1/Template info").arg(QLatin1String(c.name)));
        // The template here is a folder with a "Template info" folder inside, so the description
        // has a place of its own where something other than a regular file can be put.
        ASSERT_TRUE(QDir().mkpath(info));
        const QString text = info + QStringLiteral("/template-description.txt");
        // The device is reached through a symbolic link, so the check has to look at what the link
        // leads to. Opening a pipe to read waits for a writer, and none ever comes here.
        if (c.description)
            ASSERT_TRUE(QFile::link(QString::fromLatin1(c.description), text));
        else
            ASSERT_EQ(::mkfifo(QFile::encodeName(text).constData(), 0600), 0);
        EXPECT_EQ(
            templates.localizedTemplateDescriptionForID(QStringLiteral("user:Letters/%1").arg(QLatin1String(c.name))),
            u"No description for this template")
            << c.name;
    }
}

// The factory catalogue likewise: a pipe or a device in its place gives no factory templates at
// once, and the rest of the manager still works.
TEST_F(TemplatesTest, AFactoryCatalogueThatIsNoFileGivesNoFactoryTemplates) {
    // The cast gives the braced list a single element type; a bare nullptr beside a string literal
    // would not compile here.
    for (const char* device : {static_cast<const char*>(nullptr), "/dev/zero"}) {
        const QString factory = path(device ? "zeroed-factory" : "piped-factory");
        ASSERT_TRUE(QDir().mkpath(factory));
        const QByteArray catalogue = QFile::encodeName(factory + QStringLiteral("/info.xml"));
        if (device)
            ASSERT_TRUE(QFile::link(QString::fromLatin1(device), QString::fromUtf8(catalogue)));
        else
            ASSERT_EQ(::mkfifo(catalogue.constData(), 0600), 0);
        // A manager of its own, since the fixture's points at the good factory folder. It shares
        // the support folder, which holds no user templates in this test.
        TQTemplateManager manager{
            {.factoryTemplatesFolder = factory, .supportFolder = &support, .defaults = &defaults}};
        EXPECT_TRUE(manager.builtInSubfolders().empty()) << catalogue.constData();
        EXPECT_TRUE(manager.templatePathForTemplateID(kTQFactoryDefaultTemplateID).isEmpty()) << catalogue.constData();
        // All is present even when neither the factory nor the user has a template, so the list is
        // not empty.
        EXPECT_EQ(manager.templateSubfolders().size(), 1u) << "only All, empty: " << catalogue.constData();
    }
}

// Two templates share the name a.kavtem, one at the top and one in Work. Both end up directly in
// Old Templates, so one must become "a 1.kavtem" or it would overwrite the other. Which of them
// gets the number is left open.
TEST_F(TemplatesTest, MigrationMovesEverythingIntoOldTemplatesOnce) {
    blankTemplate(user("a.kavtem"));
    blankTemplate(user("Work/a.kavtem"));
    writeFile(user("notes.txt"), "keep me");
    // The old setting held a file path. Migration moves that file, so the default must be handed
    // on as the new id, which the callback receives.
    defaults.setStringForKey(user("Work/a.kavtem"), kTQOldDefaultTemplatePath);
    QString madeDefault;
    templates.migrateTemplates([&](const QString& id) { madeDefault = id; });
    EXPECT_TRUE(QFileInfo::exists(user("Old Templates/a.kavtem")));
    EXPECT_TRUE(QFileInfo::exists(user("Old Templates/a 1.kavtem")));
    EXPECT_TRUE(QFileInfo::exists(user("Old Templates/notes.txt")));
    // The category folder moves too, though its template has gone to the level above it. Files
    // that are not templates, such as notes.txt, are also kept.
    EXPECT_TRUE(QFileInfo::exists(user("Old Templates/Work")));
    // Old Templates is now the sole entry of the folder, so nothing was left behind.
    EXPECT_EQ(QDir(user("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Old Templates"});
    // The prefix fits both "a.kavtem" and "a 1.kavtem", as the order of the moves is not fixed by
    // this test.
    EXPECT_TRUE(madeDefault.startsWith(u"user:Old Templates/a")) << madeDefault.toStdString();
    EXPECT_TRUE(defaults.boolForKey(kTQDidMigrateTemplates));
    // The flag in the defaults makes the second call do nothing: b.kavtem, added afterwards, stays
    // where it is. Without it, new templates would be moved away at a later start.
    blankTemplate(user("b.kavtem"));
    templates.migrateTemplates({});
    EXPECT_TRUE(QFileInfo::exists(user("b.kavtem")));
}

// The lambda reads clock when it is called, not when it is made. clock is declared after the
// controller and so initialised later, which means the controller must not ask for the time while
// it is being constructed.
class ControllerTest : public TemplatesTest {
protected:
    TQKavritDocumentController controller{
        host, {.defaults = &defaults, .templates = &templates, .documentOptions = options(), .now = [this] {
                   return clock;
               }}};
    // A fixed time in UTC lets a test compare a last-opened date exactly.
    QDateTime clock = QDateTime(QDate(2026, 5, 1), QTime(12, 0), QTimeZone::utc());
};

TEST_F(ControllerTest, NewDocumentsComeFromTheDefaultTemplateOrTheFactoryOne) {
    // With nothing stored yet, the factory template is the default.
    EXPECT_EQ(controller.defaultTemplateID(), kTQFactoryDefaultTemplateID);
    blankTemplate(user("Letters/Note.kavtem"));
    controller.setDefaultTemplateID(QStringLiteral("user:Letters/Note.kavtem"));
    EXPECT_EQ(controller.defaultTemplatePath(), user("Letters/Note.kavtem"));
    // The file goes but the setting is left as it was, so the fallback to the factory template is
    // decided when the path is asked for.
    QFile::remove(user("Letters/Note.kavtem"));
    EXPECT_EQ(controller.defaultTemplatePath(), path("factory/default.kavtem"));
    EXPECT_EQ(controller.defaultImportTemplatePath(), path("factory/default.kavtem"));
    Error error;
    auto document = controller.makeUntitledDocumentOfType(&error);
    ASSERT_TRUE(document) << error.description().toStdString();
    EXPECT_TRUE(document->isUntitled());
    EXPECT_TRUE(document->openedFromTemplate());
    // With both the chosen template and the factory one gone there is nothing to start from, and
    // the answer is a null document. A caller that does not want the reason may pass a null error.
    QFile::remove(path("factory/default.kavtem"));
    EXPECT_FALSE(controller.makeUntitledDocumentOfType(nullptr));
}

// The text mixes Latin and Hebrew letters, so both must survive the save. It is read back into a
// second document, so what is compared comes from the file and not from memory.
TEST_F(ControllerTest, AnUntitledDocumentFromTheTemplateSavesAndOpensAgain) {
    TQKavritDocumentWindow* window = controller.openNewKavritDocumentFromDefaultTemplate();
    ASSERT_TRUE(window);
    type(window->document(), QStringLiteral("Kavrit \u05E9\u05DC\u05D5\u05DD"));
    ASSERT_TRUE(window->document().saveToPath(path("saved.kavrit")));
    auto reopened = newDocument();
    Error error;
    ASSERT_TRUE(reopened->readFromPath(path("saved.kavrit"), QString(), &error)) << error.description().toStdString();
    EXPECT_TRUE(text(*reopened).startsWith(u"Kavrit \u05E9\u05DC\u05D5\u05DD"));
}

TEST_F(ControllerTest, ADocumentMadeFromNothingSavesAndOpensAgain) {
    // Its text names no page, section, paragraph or character style of a set.
    auto document = newDocument();
    ASSERT_TRUE(document->saveToPath(path("fresh.kavrit")));
    auto reopened = newDocument();
    Error error;
    EXPECT_TRUE(reopened->readFromPath(path("fresh.kavrit"), QString(), &error)) << error.description().toStdString();
}

// blankTemplate copies the current format under the .ktem name, so choosing a reader by the
// extension would fail here.
TEST_F(ControllerTest, ADefaultTemplateNamedAsALegacyOneOpensByItsContent) {
    // A package under a legacy template's name: a template still, read as the package it is.
    blankTemplate(user("Old/Memo.ktem"));
    controller.setDefaultTemplateID(QStringLiteral("user:Old/Memo.ktem"));
    Error error;
    const auto document = controller.makeUntitledDocumentOfType(&error);
    ASSERT_TRUE(document) << error.text().toStdString();
    EXPECT_TRUE(document->isUntitled());
    EXPECT_TRUE(document->openedFromTemplate());
}

TEST_F(ControllerTest, RecentDocumentsAndTheirLastOpenedDates) {
    const QString first = copyOfGenerated("first.kavrit");
    const QString second = copyOfGenerated("second.kavrit");
    Error error;
    // Opening notes the document as recent with the time from clock, checked further down.
    ASSERT_TRUE(controller.openDocumentWithContentsOfURL(first, false, &error)) << error.text().toStdString();
    // Opened again: the same window.
    EXPECT_EQ(controller.openDocumentWithContentsOfURL(first, false, &error), controller.documents().front().get());
    EXPECT_EQ(controller.documents().size(), 1u);
    // The date is looked up by the canonical path, since the test's folder may itself be reached
    // through a link.
    EXPECT_EQ(controller.lastOpenedDateForURL(QFileInfo(first).canonicalFilePath()), clock);
    // Never opened: its modification time.
    EXPECT_EQ(controller.lastOpenedDateForURL(second), QFileInfo(second).lastModified().toUTC());

    // An entry that left the recent list is dropped at the next load.
    controller.clearRecentDocuments();
    // It reads the same defaults as the first controller. The recent list was cleared there, so
    // the stored date has no entry to belong to.
    TQKavritDocumentController later(host, {.defaults = &defaults, .templates = &templates});
    EXPECT_TRUE(later.recentLastOpenedData().isEmpty());

    TQKavritDocumentController small(host, {.defaults = &defaults, .maximumRecentDocumentCount = 2});
    // With room for two, the list goes: a; b, a; c, b (a drops out); b, c. Noting b again moves it
    // to the front instead of adding it twice.
    for (const char* name : {"a", "b", "c", "b"}) small.noteNewRecentDocument(path(QString::fromLatin1(name)));
    EXPECT_EQ(small.recentDocumentURLs(), (QStringList{path("b"), path("c")}));
}

// In each round a copy of the generated document is opened, one letter is typed and the document
// is closed or reviewed. The alert count shows whether the user was asked, and the bytes on disk
// show whether it was saved.
TEST_F(ControllerTest, AnEditedDocumentAsksBeforeItsWindowCloses) {
    struct Case {
        const char* name;
        TQAutosaveMode mode;
        int answer;  // none: no question
        bool closes;
        bool saved;
    };
    for (const Case& c : {Case{"save", TQAutosaveMode::off, kTQAlertFirstButtonReturn, true, true},
                          Case{"don't save", TQAutosaveMode::off, kTQAlertSecondButtonReturn, true, false},
                          Case{"cancel", TQAutosaveMode::off, kTQAlertThirdButtonReturn, false, false},
                          Case{"autosave in place", TQAutosaveMode::inPlace, 0, true, true}}) {
        autosave.mode = c.mode;
        const QString file = copyOfGenerated(QStringLiteral("%1.kavrit").arg(QString::fromLatin1(c.name)));
        // The bytes before the edit, closed again before the document is opened, serve as the
        // measure: any difference afterwards means a save took place.
        const QByteArray before = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        Error error;
        TQKavritDocumentWindow* window = controller.openDocumentWithContentsOfURL(file, false, &error);
        ASSERT_TRUE(window) << error.text().toStdString();
        type(window->document(), QStringLiteral("x"));
        // Answers and alerts of the previous round are dropped, so that the counts below belong to
        // this case alone. In the in-place case no answer is left ready, as no question is
        // expected.
        host.answers.clear();
        if (c.answer != 0) host.answers = {c.answer};
        host.alerts.clear();
        // Cancel is tested through the review of all documents, which answers false when the user
        // wants to stay. The other cases close the window itself.
        if (c.closes)
            window->close();
        else
            EXPECT_FALSE(controller.reviewUnsavedDocuments()) << c.name;
        EXPECT_EQ(host.alerts.size(), c.answer != 0 ? 1u : 0u) << c.name;
        if (!host.alerts.empty()) EXPECT_EQ(host.alerts[0].buttons.size(), 3u);
        EXPECT_EQ(controller.documents().empty(), c.closes) << c.name;
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll() != before, c.saved) << c.name;
        if (!c.closes) {
            // After Cancel the document is still edited. Clearing its change count lets the window
            // close without a question, and the next round starts with no document open.
            window->document().updateChangeCount(TQDocumentChange::cleared);
            window->close();
        }
    }
    EXPECT_TRUE(controller.documents().empty());
}

// Mode 1 saves as the window closes or the program quits; when that save fails (here the
// document's folder was replaced by a file, which stops the superuser too) the window closes only
// by Save As or Don't Save, never on its own with the typed text lost.
TEST_F(ControllerTest, AFailedSaveInPlaceAsksBeforeTheWindowCloses) {
    struct Case {
        const char* name;
        int answer;
        bool closes;
        bool savedElsewhere;
        bool quitting = false;
    };
    // A file that cannot be read gives an empty string, so a missing Save As copy fails the check
    // for the typed text.
    const auto reopenedText = [this](const QString& file) {
        const auto document = newDocument();
        return document->readFromPath(file, {}, nullptr) ? text(*document) : QString();
    };
    autosave.mode = TQAutosaveMode::inPlace;
    int round = 0;
    for (const Case& c :
         {Case{.name = "cancel", .answer = kTQAlertThirdButtonReturn, .closes = false, .savedElsewhere = false},
          Case{.name = "don't save", .answer = kTQAlertSecondButtonReturn, .closes = true, .savedElsewhere = false},
          Case{.name = "save as", .answer = kTQAlertFirstButtonReturn, .closes = true, .savedElsewhere = true},
          Case{.name = "quit, cancel",
          .answer = kTQAlertThirdButtonReturn,
          .closes = false,
          .savedElsewhere = false,
          .quitting = true},
          Case{.name = "quit, save as",
          .answer = kTQAlertFirstButtonReturn,
          .closes = true,
          .savedElsewhere = true,
          .quitting = true}}) {
        // A new number for each round, because the previous "place" is a file by now and its
        // "-moved" folder is still there.
        const QString place = path(QStringLiteral("place%1").arg(++round));
        ASSERT_TRUE(QDir().mkpath(place));
        const QString file = place + QStringLiteral("/doc.kavrit");
        ASSERT_TRUE(QFile::copy(generatedDocument(), file));
        TQKavritDocumentWindow* window = controller.openDocumentWithContentsOfURL(file, false, nullptr);
        ASSERT_TRUE(window) << c.name;
        type(window->document(), QStringLiteral("typed "));
        // The document is open and edited before its folder is moved away. The plain file written
        // under the folder's old name then keeps the save from recreating the path:
        // place1/doc.kavrit cannot exist while place1 is a file.
        ASSERT_TRUE(QDir().rename(place, place + QStringLiteral("-moved")));
        writeFile(place, "not a folder");
        host.alerts.clear();
        host.errors.clear();
        host.answers = {c.answer};
        // The name differs from round to round, so a copy from an earlier Save As cannot pass for
        // this one.
        host.savePath = path(QStringLiteral("elsewhere%1.kavrit").arg(round));
        if (c.quitting) {
            // The review answers whether the program may quit: false after Cancel, true after a
            // successful Save As.
            EXPECT_EQ(controller.reviewUnsavedDocuments(), c.closes) << c.name;
            // As the application then closes its windows.
            if (c.closes) {
                // The flag is taken back after the close because the same controller serves the
                // following rounds.
                controller.setTerminating(true);
                window->close();
                controller.setTerminating(false);
            }
        } else {
            window->close();
        }
        // One alert also when quitting: the review has asked already, and the close that follows
        // must not ask again.
        ASSERT_EQ(host.alerts.size(), 1u) << c.name;
        EXPECT_EQ(host.alerts[0].title, u"Save Failed") << c.name;
        EXPECT_EQ(host.alerts[0].buttons.size(), 3u) << c.name;
        EXPECT_TRUE(host.errors.empty()) << c.name << ": one alert, not an OK first";
        EXPECT_EQ(controller.documents().empty(), c.closes) << c.name;
        EXPECT_EQ(QFileInfo::exists(host.savePath), c.savedElsewhere) << c.name;
        if (c.savedElsewhere) EXPECT_TRUE(reopenedText(host.savePath).startsWith(u"typed ")) << c.name;
        // The original, now in the moved folder, must not hold the typed text in any of the cases,
        // since the save was aimed at the old path.
        EXPECT_FALSE(reopenedText(place + QStringLiteral("-moved/doc.kavrit")).startsWith(u"typed ")) << c.name;
        if (!c.closes) {
            // After Cancel the typed text is still there and still counts as unsaved. The test
            // then gives it up on purpose, as a window left open would make the next round's check
            // for an empty list fail.
            EXPECT_TRUE(window->document().isDocumentEdited()) << c.name;
            window->document().discardChangesOnClose();
            window->document().updateChangeCount(TQDocumentChange::cleared);
            window->close();
        }
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(controller.documents().empty());
}

// Two untitled documents are "Untitled" and "Untitled 2", the second down and right of the first;
// the lowest free number goes to the next.
TEST_F(ControllerTest, UntitledDocumentsAreNumberedAndOpenOffsetFromEachOther) {
    TQKavritDocumentWindow* first = controller.openNewKavritDocumentFromDefaultTemplate();
    TQKavritDocumentWindow* second = controller.openNewKavritDocumentFromDefaultTemplate();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->document().displayName(), u"Untitled");
    EXPECT_EQ(second->document().displayName(), u"Untitled 2");
    // The "[*]" is Qt's placeholder for the mark of a modified window; windowTitle() returns it as
    // it was set.
    EXPECT_EQ(second->windowTitle(), u"Untitled 2[*]");
    EXPECT_EQ(second->pos() - first->pos(), QPoint(kTQCascadeOffset, kTQCascadeOffset));
    // Copied before the close, since the window must not be used once it is closed.
    const QPoint firstPlace = first->pos();
    first->close();
    QCoreApplication::processEvents();
    TQKavritDocumentWindow* third = controller.openNewKavritDocumentFromDefaultTemplate();
    ASSERT_TRUE(third);
    // "Untitled 2" is still open, so counting open documents or going on from the highest number
    // would give a wrong name here.
    EXPECT_EQ(third->document().displayName(), u"Untitled") << "the lowest number free";
    EXPECT_EQ(third->pos(), firstPlace) << "a free place is kept";
    // A titled document keeps its file's name.
    TQKavritDocumentWindow* titled =
        controller.openDocumentWithContentsOfURL(copyOfGenerated("t.kavrit"), true, nullptr);
    ASSERT_TRUE(titled);
    EXPECT_EQ(titled->document().displayName(), u"t.kavrit");
    for (const auto& window : std::vector<TQKavritDocumentWindow*>{second, third, titled}) window->close();
}

// The shell hears of a closed document on the next turn (to show its welcome window when none is
// left), never while the program quits.
TEST_F(ControllerTest, TheShellHearsOfAClosedDocumentButNotWhileQuitting) {
    int closed = 0;
    // A controller of its own, so that only its documents are counted. The counter is declared
    // first and so outlives the connection that writes to it.
    TQKavritDocumentController documents{
        host, {.defaults = &defaults, .templates = &templates, .documentOptions = options()}};
    QObject::connect(&documents, &TQKavritDocumentController::documentClosed, &documents, [&closed] { ++closed; });
    TQKavritDocumentWindow* window = documents.openNewKavritDocumentFromDefaultTemplate();
    ASSERT_TRUE(window);
    window->close();
    EXPECT_EQ(closed, 0) << "still in its close event";
    QCoreApplication::processEvents();
    EXPECT_EQ(closed, 1);
    window = documents.openNewKavritDocumentFromDefaultTemplate();
    ASSERT_TRUE(window);
    // Set before the close: the documents go as before, but the signal must not come, not even
    // after the events have been processed.
    documents.setTerminating(true);
    window->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(closed, 1);
}

// The question before an edited document closes, in Qt's message box: titled short, Escape is
// Cancel and the document stays.
TEST_F(ControllerTest, TheSaveQuestionIsTitledSaveChangesAndEscapeCancelsIt) {
    TQKavritWidgetsDocumentHost widgets;
    TQKavritDocumentController documents{
        widgets, {.defaults = &defaults, .templates = &templates, .documentOptions = options()}};
    TQKavritDocumentWindow* window = documents.openNewKavritDocumentFromDefaultTemplate();
    ASSERT_TRUE(window);
    type(window->document(), QStringLiteral("x"));
    QString title;
    // The answer is arranged before the review starts, because the message box runs its own event
    // loop and the call returns only once the box is closed.
    whenModal([&title](QDialog& box) {
        title = box.windowTitle();
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    EXPECT_FALSE(documents.reviewUnsavedDocuments()) << "Escape answered Cancel";
    EXPECT_EQ(title, u"Save Changes");
    EXPECT_EQ(documents.documents().size(), 1u);
    // Nobody is there to answer a second box, so the change count is cleared before the window
    // closes.
    window->document().updateChangeCount(TQDocumentChange::cleared);
    window->close();
}

// The questions with a Cancel in Qt's message box answer Escape with it: the old format's (the
// document is not opened) and a link's that leads to no web page (nothing is opened).
TEST_F(ControllerTest, TheOldFormatAndLinkQuestionsAnswerEscapeWithCancel) {
    TQKavritWidgetsDocumentHost widgets;
    const QString old = path(QStringLiteral("Old.kavr"));
    {
        // The inner scope closes the file, so its bytes are on disk before the document reads it.
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("an old document");
    }
    const auto escape = [](QDialog& box) { QTest::keyClick(&box, Qt::Key_Escape); };
    TQKavritDocument reading(widgets, options());
    whenModal(escape);
    Error error;
    EXPECT_FALSE(reading.readFromPath(old, {}, &error));
    // A cancelled question comes back as an error of its own kind, so a caller can tell it from a
    // failed read and need not report it.
    EXPECT_TRUE(TQIsUserCancelledError(error));

    int opened = 0;
    // Stands in for the real opener, so a link that got through would be counted instead of
    // starting a program.
    const ScopedHook<TQLinkOpener> opener{TQLinkOpenerHook(), [&](const QUrl&) { return bool(++opened); }};
    TQKavritDocumentController documents{
        widgets, {.defaults = &defaults, .templates = &templates, .documentOptions = options()}};
    TQKavritDocumentWindow* window = documents.openNewKavritDocumentFromDefaultTemplate();
    ASSERT_TRUE(window);
    whenModal(escape);
    // The scheme is neither http nor https, which is what brings up the question; Escape must stop
    // the link before it reaches the opener.
    window->document().inplaceEditors().doFollowHyperlink(QUrl(QStringLiteral("custom-app://run")));
    EXPECT_EQ(opened, 0);
    window->close();
}

}  // namespace
}  // namespace kavrit::documenttest
