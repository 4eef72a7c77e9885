// The save-as-template sheet (what it offers, the default template guard, replacing, Save
// Elsewhere, the page field, refused names) and the template browser sheet.

#include "app/testing/TestBeeps.h"
#include "app/window/tests/DocumentTestSupport.h"

#include "app/window/TQDocumentTemplateSaving.h"
#include "app/window/TQKavritDocument.h"
#include "app/window/TQKavritDocumentWindow.h"
#include "app/window/TQTemplateManager.h"
#include "app/window/TQTemplateSheets.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "platform/foundation/NotificationCenter.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTest>

namespace kavrit::documenttest {
namespace {

// Plays the document's part: it answers the sheet's questions with fixed values and records how
// the sheet ended. A test sets original and info before makeSheet(), since the sheet fills its
// fields from them.
class SheetDelegate final : public TQSaveTemplateSheetDelegate {
public:
    QString original;
    Ref<TQKavritDocumentInfo> info = makeRef<TQKavritDocumentInfo>();
    // Page indexes in the order the sheet asked for them, counted from 0, while the sheet's page
    // field counts from 1.
    std::vector<int> previewsAsked;
    int ended = 0;
    // Empty both before the sheet ends and after a cancel; ended tells the two apart.
    std::optional<TQSaveTemplateResult> result;

    QString saveTemplateSheetOriginalFilePath(TQSaveTemplateSheet&) override { return original; }
    QString saveTemplateSheetSuggestedTemplateName(TQSaveTemplateSheet&) override { return QStringLiteral("Untitled"); }
    Ref<const TQKavritDocumentInfo> saveTemplateSheetDocumentInfo(TQSaveTemplateSheet&) override { return info; }
    int saveTemplateSheetPageCount(TQSaveTemplateSheet&) override { return 3; }
    QImage saveTemplateSheetPreviewForPageAtIndex(TQSaveTemplateSheet&, int page) override {
        previewsAsked.push_back(page);
        QImage image(20, 20, QImage::Format_RGB32);
        // Pages 0, 1 and 2 get a red of 0, 40 and 80, so their pictures differ.
        image.fill(QColor(page * 40, 0, 0));
        return image;
    }
    void saveTemplateSheetEnded(TQSaveTemplateSheet&, std::optional<TQSaveTemplateResult> r) override {
        ++ended;
        // Replaces the previous result, so a cancel after a save leaves it empty again.
        result = std::move(r);
    }
};

// Runs the sheet without showing a dialog: alerts, the category question and the save panel are
// callbacks answered from members. The factory folder is left empty, so the templates found are
// the ones a test puts in the user's folder.
class TemplateSheets : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        QDir().mkpath(path("factory"));
    }
    QString user(const QString& relative) const { return path("support/Templates/") + relative; }
    // Opening for writing is enough to create the empty file, and made closes it on return. An
    // existing file would be emptied.
    void touch(const QString& file) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    // The callbacks read the members when they are called, not when the sheet is made, so a test
    // can change answer, typedFolder or savePanelAnswer between two clicks. They capture the
    // fixture, so the sheet must not outlive it.
    std::unique_ptr<TQSaveTemplateSheet> makeSheet() {
        auto sheet = std::make_unique<TQSaveTemplateSheet>(
            delegate, nullptr,
            TQSaveTemplateSheetOptions{
                .templates = &templates,
                .defaults = &defaults,
                .defaultTemplateID = [this] { return defaultID; },
                .runAlert =
                    [this](const TQAlert& alert) {
                        alerts.push_back(alert.message);
                        return answer;
                    },
                .askFolderName = [this](const QString&,
                                        const std::function<bool(const QString&)>& approve) -> std::optional<QString> {
                    // No typed name stands for a cancelled question; approve isn't called then,
                    // and approvals doesn't grow.
                    if (!typedFolder) return std::nullopt;
                    // Keeps the sheet's verdict on the name. The name is returned even when it was
                    // refused.
                    approvals.push_back(approve(*typedFolder));
                    return typedFolder;
                },
                .savePanel =
                    [this](const QString& name, const QString&) {
                        // Records the file name offered to the panel. An empty savePanelAnswer
                        // stands for a cancelled panel.
                        panelNames << name;
                        return savePanelAnswer;
                    },
            });
        // Already run when it is handed out, so tests see the filled fields and the first preview
        // has been asked for.
        sheet->runSheet();
        return sheet;
    }

    // Declared before templates, which points to it, so it is built first and destroyed last.
    TQApplicationSupportResourceManager support{path("support")};
    TQTemplateManager templates{
        {.factoryTemplatesFolder = path("factory"), .supportFolder = &support, .defaults = &defaults}};
    SheetDelegate delegate;
    QString defaultID;
    std::vector<QString> alerts;
    // Alerts are accepted unless a test says otherwise; for the replace question that means going
    // ahead.
    int answer = kTQAlertFirstButtonReturn;
    std::optional<QString> typedFolder;
    std::vector<bool> approvals;
    QStringList panelNames;
    QString savePanelAnswer;
    windowtest::TestBeeps beeps;
};

TEST_F(TemplateSheets, ReSavingADefaultTemplateOffersItsCategoryNameAndTheTickedBox) {
    touch(user("Letters/Note.kavtem"));
    touch(user("Reports/Weekly.kavtem"));
    delegate.original = user("Letters/Note.kavtem");
    delegate.info->setTemplateDescription(QStringLiteral("A short note"));
    defaultID = QStringLiteral("user:Letters/Note.kavtem");
    auto sheet = makeSheet();
    EXPECT_EQ(sheet->templateNameField()->text(), u"Note");
    EXPECT_EQ(sheet->templateFolderPopup()->currentText(), u"Letters");
    EXPECT_EQ(sheet->templateDescriptionField()->toPlainText(), u"A short note");
    EXPECT_TRUE(sheet->makeDefaultCheckbox()->isChecked());

    // Typing a new name clears the box, unless the user ticked it.
    QTest::keyClicks(sheet->templateNameField(), "2");
    // The box was ticked because the name belonged to the default template. Under another name the
    // save makes a different template, which shouldn't become the default unasked.
    EXPECT_FALSE(sheet->makeDefaultCheckbox()->isChecked());
    // Clicks near the corner, on the box itself: the centre of a widened checkbox can lie outside
    // the part that reacts.
    QTest::mouseClick(sheet->makeDefaultCheckbox(), Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(sheet->makeDefaultCheckbox()->isChecked());
    QTest::keyClicks(sheet->templateNameField(), "3");
    // The tick now comes from the user's click, so further typing leaves it alone.
    EXPECT_TRUE(sheet->makeDefaultCheckbox()->isChecked());
}

TEST_F(TemplateSheets, ANewDocumentOffersTheStoredOrFirstCategoryAndTheSuggestedName) {
    auto fresh = makeSheet();
    EXPECT_EQ(fresh->templateNameField()->text(), u"Untitled");
    EXPECT_EQ(fresh->templateFolderPopup()->currentText(), u"My Templates");  // no category yet: a new one
    EXPECT_FALSE(fresh->makeDefaultCheckbox()->isChecked());
    touch(user("B/x.kavtem"));
    touch(user("A/y.kavtem"));
    // B was made first, but A is offered: the order is by name. The temporary sheet lives until
    // the end of this statement.
    EXPECT_EQ(makeSheet()->templateFolderPopup()->currentText(), u"A");
    defaults.setStringForKey(QStringLiteral("B"), kTQSaveTemplateSheetDefaultFolderName);
    // The stored category wins over the first one, A.
    EXPECT_EQ(makeSheet()->templateFolderPopup()->currentText(), u"B");
}

TEST_F(TemplateSheets, SavingOverTheDefaultTemplateNeedsTheBox) {
    touch(user("Letters/Note.kavtem"));
    delegate.original = user("Letters/Note.kavtem");
    defaultID = QStringLiteral("user:Letters/Note.kavtem");
    auto sheet = makeSheet();
    // Set from code to reach the guard: the name and category still lead to the default template,
    // but the box is off.
    sheet->makeDefaultCheckbox()->setChecked(false);
    sheet->saveButton();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], u"Can't override default template");
    // The refusal leaves the sheet open, so the same sheet can be saved again below.
    EXPECT_EQ(delegate.ended, 0);
    // Ticked: it asks to replace the file, then saves as the default.
    sheet->makeDefaultCheckbox()->setChecked(true);
    sheet->saveButton();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_TRUE(alerts[1].contains(u"already exists"));
    ASSERT_TRUE(delegate.result);
    EXPECT_EQ(delegate.result->path, user("Letters/Note.kavtem"));
    EXPECT_TRUE(delegate.result->makeDefault);
    // The new path is the original's own path, so deleting the original would remove the template
    // just written.
    EXPECT_FALSE(delegate.result->deleteOriginalTemplate);
    // The category is stored on saving and is what the next sheet for a new document offers.
    EXPECT_EQ(defaults.stringForKey(kTQSaveTemplateSheetDefaultFolderName), u"Letters");
}

TEST_F(TemplateSheets, ReplacingIsAskedAndALegacyTemplateIsDeletedAfterwards) {
    touch(user("Letters/Old.ktem"));
    delegate.original = user("Letters/Old.ktem");
    answer = kTQAlertSecondButtonReturn;  // Cancel: the sheet stays
    auto sheet = makeSheet();
    sheet->saveButton();
    // Only Old.ktem is on disk and the save would write Old.kavtem, yet the question is asked: a
    // template with the old extension counts as taking the name.
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(delegate.ended, 0);
    answer = kTQAlertFirstButtonReturn;
    sheet->saveButton();
    ASSERT_TRUE(delegate.result);
    EXPECT_EQ(delegate.result->path, user("Letters/Old.kavtem"));
    // The path changed from Old.ktem to Old.kavtem, so the original would otherwise stay beside
    // its replacement.
    EXPECT_TRUE(delegate.result->deleteOriginalTemplate);
}

TEST_F(TemplateSheets, ANewCategoryNeverAsksToReplace) {
    touch(user("Letters/Note.kavtem"));
    auto sheet = makeSheet();
    // The popup already shows Letters, the only category there is.
    typedFolder = QStringLiteral("Letters");  // taken: refused, the previous choice kept
    sheet->chooseNewCategory();
    EXPECT_EQ(approvals.back(), false);
    EXPECT_EQ(sheet->templateFolderPopup()->currentText(), u"Letters");
    typedFolder = QStringLiteral("Fresh");
    sheet->chooseNewCategory();
    EXPECT_EQ(sheet->templateFolderPopup()->currentText(), u"Fresh");
    sheet->saveButton();
    // The folder Fresh holds nothing yet, so no file can be in the way and no alert is shown.
    EXPECT_TRUE(alerts.empty());
    ASSERT_TRUE(delegate.result);
    EXPECT_EQ(delegate.result->path, user("Fresh/Untitled.kavtem"));
}

TEST_F(TemplateSheets, NamesThatLeaveTheTemplatesFolderAreRefused) {
    auto sheet = makeSheet();
    // Separators and dot names would change the folder: "../escape" under My Templates would land
    // one level up, in Templates. The fourth-last entries aside, the empty name is refused in the
    // same way, and "back\\slash" holds a single backslash.
    for (const char* name : {"../escape", "a/b", "..", ".", "back\\slash", ""}) {
        sheet->templateNameField()->setText(QString::fromLatin1(name));
        EXPECT_TRUE(sheet->fullTemplatePath(false).isEmpty()) << name;
        // Reset for each name, so that every refusal is seen to beep once by itself.
        beeps = 0;
        sheet->saveButton();
        EXPECT_EQ(beeps, 1) << name;
    }
    EXPECT_EQ(delegate.ended, 0);
    // Category names become folders too, so they are checked in the same way, through approve.
    for (const char* folder : {"..", "x/y"}) {
        typedFolder = QString::fromLatin1(folder);
        sheet->chooseNewCategory();
        EXPECT_EQ(approvals.back(), false) << folder;
    }
}

TEST_F(TemplateSheets, SaveElsewhereNeverMakesADefaultNorDeletes) {
    touch(user("Letters/Old.ktem"));
    delegate.original = user("Letters/Old.ktem");
    defaultID = QStringLiteral("user:Letters/Old.ktem");
    auto sheet = makeSheet();
    // The box is ticked and the original has the old extension, so an ordinary save would ask for
    // both the default and the deletion. That gives the two EXPECT_FALSE checks below their
    // meaning.
    ASSERT_TRUE(sheet->makeDefaultCheckbox()->isChecked());
    savePanelAnswer = path("elsewhere/Old.kavtem");
    sheet->saveElsewhereButton();
    // The offered name already carries the new extension: Old.ktem becomes Old.kavtem.
    EXPECT_EQ(panelNames, QStringList{QStringLiteral("Old.kavtem")});
    ASSERT_TRUE(delegate.result);
    EXPECT_EQ(delegate.result->path, savePanelAnswer);
    EXPECT_FALSE(delegate.result->makeDefault);
    EXPECT_FALSE(delegate.result->deleteOriginalTemplate);
    // The folder of the chosen path is stored, without the file name.
    EXPECT_EQ(defaults.stringForKey(kTQSaveTemplateSheetSaveElsewareFolder), path("elsewhere"));
    // A cancelled panel: the document hears NO.
    auto again = makeSheet();
    savePanelAnswer.clear();
    again->saveElsewhereButton();
    // The first save left a result, so an empty one shows that the second sheet did report. A
    // cancelled panel ends the sheet, while a cancelled replace question keeps it open.
    EXPECT_FALSE(delegate.result);
    EXPECT_EQ(delegate.ended, 2);
}

TEST_F(TemplateSheets, ThePageFieldKeepsToTheDocumentsPagesAndThePreviewFollowsIt) {
    auto sheet = makeSheet();
    // Running the sheet asks for the first page exactly once.
    EXPECT_EQ(delegate.previewsAsked, std::vector<int>{0});
    // The field is held to 1 to 3, the delegate's page count, and the preview index is one less: 7
    // becomes 3 and asks for index 2, 0 becomes 1 and asks for index 0.
    const struct {
        const char* typed;
        const char* shown;
        int previewIndex;
    } cases[] = {{"7", "3", 2}, {"0", "1", 0}, {"2", "2", 1}};
    for (const auto& c : cases) {
        // Emptied first, or the typed digit would join the old number: 7 after a 1 would read 17.
        // Return then commits the entry.
        sheet->pageNumberField()->clear();
        QTest::keyClicks(sheet->pageNumberField(), c.typed);
        QTest::keyClick(sheet->pageNumberField(), Qt::Key_Return);
        EXPECT_EQ(sheet->pageNumberField()->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(sheet->pageNumberStepper()->value(), QString::fromLatin1(c.shown).toInt()) << c.typed;
        EXPECT_EQ(delegate.previewsAsked.back(), c.previewIndex) << c.typed;
    }
    // No preview: the well is emptied and the document gets no picture.
    sheet->previewTypeRadioButton()->button(TQSaveTemplateSheet::noPreview)->click();
    EXPECT_TRUE(sheet->previewImage().isNull());
    EXPECT_FALSE(sheet->pageNumberField()->isEnabled());
    sheet->templateDescriptionField()->setPlainText(QStringLiteral("Mine"));
    sheet->saveButton();
    ASSERT_TRUE(delegate.result && delegate.result->documentInfo);
    // Turning the preview off drops only the picture; the typed description still reaches the
    // result.
    EXPECT_EQ(delegate.result->documentInfo->templateDescription(), u"Mine");
    EXPECT_FALSE(delegate.result->documentInfo->templateImage());
}

TEST_F(TemplateSheets, TheBrowserSheetChoosesTheSelectedTemplate) {
    touch(user("Letters/Note.kavtem"));
    // Memo sorts before Note, so falling back to the first template would not pass for the
    // requested one.
    touch(user("Letters/Memo.kavtem"));
    TQTemplateBrowserSheet sheet(QStringLiteral("user:Letters/Note.kavtem"), templates, nullptr);
    EXPECT_EQ(sheet.choosenTemplateID(), u"user:Letters/Note.kavtem");
    EXPECT_TRUE(sheet.chooseButton()->isEnabled());
    EXPECT_FALSE(sheet.didChoose());
    sheet.chooseButtonClicked();
    EXPECT_TRUE(sheet.didChoose());
    EXPECT_EQ(sheet.result(), 1);
}

// The document writing the template the sheet chose.
class DocumentTemplateSaving : public TemplateSheets {
protected:
    // The document exists as a member already and is loaded here. The signals are connected with
    // saving as their context, so the connections end when it is destroyed.
    void SetUp() override {
        TemplateSheets::SetUp();
        original = copyOfGenerated(QStringLiteral("Old.kavrit"));
        Error error;
        ASSERT_TRUE(document->readFromPath(original, {}, &error)) << error.text().toStdString();
        QObject::connect(&templates, &TQTemplateManager::templateFolderChanged, &saving, [this] { ++changed; });
        QObject::connect(&saving, &TQDocumentTemplateSaving::madeDefaultTemplate, &saving,
                         [this](const QString& id) { madeDefault = id; });
    }
    // Calls the end of the sheet directly with a result made by the test. The throwaway sheet only
    // fills the argument: it reports to the SheetDelegate, not to saving, and lives until the call
    // returns.
    void end(std::optional<TQSaveTemplateResult> result) {
        saving.saveTemplateSheetEnded(*makeSheet(), std::move(result));
    }

    // saving keeps a reference to this document, so it is declared first and destroyed after it.
    std::unique_ptr<TQKavritDocument> document = newDocument();
    QString original;
    QString madeDefault;
    TQDocumentTemplateSaving saving{*document, {.templates = &templates}};
    int changed = 0;
};

TEST_F(DocumentTemplateSaving, TheTemplateIsAPackageWithItsInformationAndTheOldOneGoes) {
    EXPECT_EQ(saving.saveTemplateSheetSuggestedTemplateName(*makeSheet()), u"Old");
    // Works on a copy, so the description goes into the template without changing the open
    // document's own information.
    auto info = document->documentModel().documentInfo()->copy();
    info->setTemplateDescription(QStringLiteral("For short notes"));
    const QString made = user(QStringLiteral("Letters/Note.kavtem"));
    end(TQSaveTemplateResult{.path = made, .documentInfo = info, .deleteOriginalTemplate = true, .makeDefault = true});
    EXPECT_TRUE(host.alerts.empty());
    EXPECT_TRUE(QFileInfo(made).isDir()) << "always a package folder";
    QFile description(made + QStringLiteral("/Template info/template-description.txt"));
    ASSERT_TRUE(description.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(description.readAll()), u"For short notes");
    EXPECT_FALSE(QFileInfo::exists(original)) << "deleted once the new one was written";
    EXPECT_EQ(madeDefault, templates.templateIDForTemplatePath(made));
    // Needed besides the comparison above: two empty IDs would be equal as well.
    EXPECT_FALSE(madeDefault.isEmpty());
    EXPECT_EQ(changed, 1);
    Error error;
    const auto reread = newDocument();
    EXPECT_TRUE(reread->readFromPath(made, {}, &error)) << error.text().toStdString();
    // Reads the package back into a fresh document to show that the text survived, not just that
    // files were made.
    EXPECT_EQ(text(*reread), text(*document));
}

TEST_F(DocumentTemplateSaving, AFailedWriteIsShownAndKeepsTheOriginalAndACancelWritesNothing) {
    // A plain file now stands where the folder Blocked is needed, so the template can't be
    // written.
    touch(user(QStringLiteral("Blocked")));
    end(TQSaveTemplateResult{.path = user(QStringLiteral("Blocked/Note.kavtem")),
                             .documentInfo = {},
                             .deleteOriginalTemplate = true,
                             .makeDefault = true});
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].message, u"Could not save document as template.");
    EXPECT_FALSE(host.alerts[0].informativeText.isEmpty());
    // The result asked for deletion and for a new default, but both wait for a successful write:
    // the original stays and no ID is announced.
    EXPECT_TRUE(QFileInfo::exists(original));
    EXPECT_TRUE(madeDefault.isEmpty());
    EXPECT_EQ(changed, 1) << "told in every case";

    end(std::nullopt);
    // Still 1 from the failed write, so the cancel added nothing.
    EXPECT_EQ(changed, 1) << "a cancel tells nothing";
    EXPECT_EQ(host.alerts.size(), 1u);
}

TEST_F(DocumentTemplateSaving, PreviewsAreTheWindowsPagesOnWhite) {
    const auto window = openWindow(copyOfGenerated(QStringLiteral("Shown.kavrit")));
    TQDocumentTemplateSaving shown(window->document());
    const int pages = shown.saveTemplateSheetPageCount(*makeSheet());
    ASSERT_GT(pages, 0);
    const QImage preview = shown.saveTemplateSheetPreviewForPageAtIndex(*makeSheet(), 0);
    ASSERT_FALSE(preview.isNull());
    EXPECT_GT(preview.height(), preview.width()) << "a portrait page";
    EXPECT_EQ(preview.pixelColor(1, 1), QColor(Qt::white)) << "the margin";
    // pages is one past the last index, as they run from 0 to pages - 1, and gives an empty
    // picture.
    EXPECT_TRUE(shown.saveTemplateSheetPreviewForPageAtIndex(*makeSheet(), pages).isNull());
    // The pages come from the document's window. The fixture's document was read without opening
    // one, so it has none to offer.
    EXPECT_EQ(saving.saveTemplateSheetPageCount(*makeSheet()), 0) << "no window";
}

}  // namespace
}  // namespace kavrit::documenttest
