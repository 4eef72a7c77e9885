// The preferences window: the panes of the toolbar, the clamped and refused entries, the
// preview limit, the default template through the browse button, the typography, hyphenation and
// language panes.

#include "app/shell/TQKavritAppController.h"
#include "app/shell/TQPreferencesWindow.h"

#include "app/lists/TQMarkerEditView.h"
#include "app/lists/TQTagInfoCellView.h"
#include "app/lists/TQTagListController.h"
#include "app/story/TQOutlinePaneViewController.h"

#include <QToolButton>

#include "app/controls/TQDocumentBottomBarButton.h"
#include "app/controls/TQEnumPopups.h"
#include "app/controls/TQKavritUIColorManager.h"
#include "app/controls/TQPreferencesToolbar.h"
#include "app/controls/TQSmallPopups.h"
#include "app/palettes/TQAttributesButton.h"
#include "app/palettes/TQCharacterAttributesUIController.h"
#include "app/palettes/TQStatisticsPalette.h"
#include "app/services/TQLanguagePopups.h"
#include "app/services/TQTextLanguageManager.h"
#include "app/shell/TQKavritUpdateInfo.h"
#include "app/views/TQAnnotationBubbleOptions.h"
#include "app/window/TQCommentCharacterAttributes.h"
#include "app/window/TQKavritDocumentController.h"
#include "app/window/TQKavritDocumentPreferences.h"
#include "app/window/TQTemplateManager.h"
#include "app/window/tests/DocumentTestSupport.h"

#include "app/testing/TestBeeps.h"
#include "app/testing/TestLayout.h"
#include "app/testing/TestWindows.h"

#include "editing/TQTextEditor.h"
#include "editing/TQTypographerQuotesOptions.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"
#include "layout/hyphenation/TQHyphenationManager.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQTab.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/foundation/NotificationCenter.h"

#include "platform/foundation/UserDefaults.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace kavrit::documenttest {
namespace {

// These rows are the only languages that the fixture's manager gets as data. The tests look up
// "en" among them, and the "none" row's tag "!!!!" turns up again as a number when no language is
// selected.
const QByteArray kLanguages = R"("none", "!!!!", "any"
"en", "ENG ", "en_US", 1033, 2057
"he", "IWR ", "he_IL", 1037)";

// Builds the whole chain behind the window on a test folder: support folder, templates, document
// controller, app controller, languages, hyphenation and reference formats. Members are
// constructed in the order they are declared and destroyed in reverse, so a member handed to
// another by reference or pointer has to stand above it.
class Preferences : public DocumentTest {
protected:
    // The members, the window included, are already constructed when this runs. The defaults are
    // registered before the window is shown, so code that runs on showing can rely on them.
    void SetUp() override {
        DocumentTest::SetUp();
        TQKavritDocumentController::registerDefaults(defaults);
        window.showWindow();
    }
    // Types into the field and leaves it with Return.
    static void enter(QLineEdit* field, const QString& text) {
        // Selecting first makes the typed text replace the old text. With an empty text no key is
        // typed and the old entry stays, so tests of empty entries call clear() and press Return
        // themselves.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // One folder serves templates, languages, hyphenation and reference formats. Tests therefore
    // create or read files under path("support") to check what these objects store and find.
    TQApplicationSupportResourceManager support{path("support")};
    TQTemplateManager templates{
        {.factoryTemplatesFolder = path("factory"), .supportFolder = &support, .defaults = &defaults}};
    TQKavritDocumentController documents{
        host, {.defaults = &defaults, .templates = &templates, .documentOptions = options()}};
    TQKavritAppController controller{documents, {.defaults = &defaults, .templates = &templates}};
    // Every spelling language counts as available and a language's localized name is its plain id,
    // so results don't depend on the dictionaries or the locale of the machine.
    TQTextLanguageManager languages{{.support = &support,
                                     .defaults = &defaults,
                                     .languageData = kLanguages,
                                     .spellingLanguageAvailable = [](const QString&) { return true; },
                                     .localizedName = [](const QString& id) { return id; }}};
    // A running count for the whole test, used like an integer. A test that expects a certain
    // number sets it to 0 first or allows for the earlier beeps.
    windowtest::TestBeeps beeps;
    QString chosenTemplate;
    // Collects the folders the window asks to open, so no file manager starts during the tests.
    QStringList openedFolders;
    TQHyphenationManager hyphenation{support, {}};
    TQXrefFormatManager referenceFormats{support};
    // Declared last so that it is destroyed first, while the objects it points to and the strings
    // its two callbacks use still exist.
    TQPreferencesWindowController window{documents,
                                         controller,
                                         {.defaults = &defaults,
                                          .supportFolder = &support,
                                          .languages = &languages,
                                          .templates = &templates,
                                          .hyphenation = &hyphenation,
                                          .referenceFormats = &referenceFormats,
                                          .chooseTemplate = [this](const QString&) { return chosenTemplate; },
                                          .openFolder = [this](const QString& folder) { openedFolders << folder; }}};
};

// The identifiers are compared letter by letter and in order, so renaming or moving a pane fails
// here. Another test finds its pane by the identifier "tags&markers".
TEST_F(Preferences, TheToolbarHasTheSevenPanesAndOpensOnTheFirst) {
    QStringList identifiers;
    for (const TQPreferencesToolbarItem& item : window.toolbar().items()) identifiers << item.identifier;
    EXPECT_EQ(identifiers, (QStringList{"apperance", "openandsave", "docsetup", "typography", "hyphenation", "language",
                                        "tags&markers"}));
    EXPECT_EQ(window.toolbar().selectedItem(), 0);
}

// Escape and Ctrl+W close the window from a field of a pane, as its close button does.
TEST_F(Preferences, EscapeAndCtrlWCloseTheWindow) {
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        // The previous pass closed the window, so each key needs it shown and active again.
        window.showWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.window()));
        QLineEdit* field = nullptr;
        // findChildren() also returns the fields of panes that are not on show. Only a visible one
        // can take the focus, so the first visible field is used.
        for (QLineEdit* shown : window.window()->findChildren<QLineEdit*>())
            if (!field && shown->isVisible()) field = shown;
        ASSERT_TRUE(field);
        field->setFocus();
        // The key goes to the field, not to the window, because a focused line edit gets key
        // presses first and must not keep these two for itself.
        QTest::keyClick(field, key.key(), key.keyboardModifiers());
        EXPECT_FALSE(window.window()->isVisible());
    }
}

TEST_F(Preferences, EveryPaneIsShownWholeAtFullWidthWithThePaneBar) {
    QWidget* shown = window.window();
    ASSERT_TRUE(windowtest::showAndFocus(shown));
    // The loop runs over the toolbar's own items, so a pane added later is checked without a
    // change here.
    for (int pane = 0; pane < int(window.toolbar().items().size()); ++pane) {
        SCOPED_TRACE(window.toolbar().items()[std::size_t(pane)].identifier.toStdString());
        window.toolbar().setSelectedItemIndex(pane, false);
        // Runs the events queued by the switch, such as layout requests, before anything is
        // measured.
        QCoreApplication::processEvents();
        const QStringList offenders = windowtest::widgetsNotShownWhole(*shown);
        // The bar above the pane, the pane inside the window.
        const QWidget* view = window.toolbar().items()[std::size_t(pane)].view;
        EXPECT_GT(window.toolbar().height(), 30);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. A toolbar at y 0
        // with height 40 has bottom 39, and the pane must start at 40, with neither gap nor
        // overlap.
        EXPECT_EQ(view->y(), window.toolbar().geometry().bottom() + 1);
        EXPECT_TRUE(shown->rect().contains(view->geometry()));
        // The names of the cut-off widgets are joined into the failure message, and the trace
        // above adds the pane, so a failure shows what to widen.
        EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QStringLiteral("\n")).toStdString();
    }
}

TEST_F(Preferences, EntriesOutsideTheirRangeAreClampedOrRefused) {
    // Reads through the same defaults the window writes to, so each check sees the stored value
    // and not just the field's text.
    const TQKavritDocumentPreferences preferences(defaults);
    // The step limit counts only with the second radio button chosen; the click enables the field
    // that the first three cases type into.
    window.undoCacheRadioButton()->button(1)->click();
    ASSERT_TRUE(window.undoCacheStepsLimitField()->isEnabled());
    // Each case types one entry and checks three results: the stored value, the number of beeps
    // and the text left in the field. `stored` is a function because the value has to be read
    // after the entry, not while the table is built.
    const struct {
        QLineEdit* field;
        const char* typed;
        std::function<double()> stored;
        double expected;
        int beeps;
        const char* shown;
    } cases[] = {
        {window.undoCacheStepsLimitField(), "0", [&] { return double(preferences.undoCacheStepsLimit()); }, 1, 1, "1"},
        {window.undoCacheStepsLimitField(), "500", [&] { return double(preferences.undoCacheStepsLimit()); }, 200, 1,
         "200"},
        {window.undoCacheStepsLimitField(), "42", [&] { return double(preferences.undoCacheStepsLimit()); }, 42, 0,
         "42"},
        {window.autobackupField(), "75", [&] { return defaults.doubleForKey(kTQAutoBackupIntervalKey); }, 60, 0, "60"},
        {window.autobackupField(), "0", [&] { return defaults.doubleForKey(kTQAutoBackupIntervalKey); }, 1, 0, "1"},
        {window.limitQuickViewField(), "0", [&] { return double(controller.quickViewPreviewLimit()); }, 10, 1, "10"},
        {window.limitQuickViewField(), "4", [&] { return double(controller.quickViewPreviewLimit()); }, 4, 0, "4"},
    };
    // The undo limit is held to 1 to 200 with a beep, so "500" gives 200 and one beep. The backup
    // interval is held to 1 to 60 silently, so "75" gives 60 and no beep. The preview limit
    // doesn't clamp "0" to a lower bound: it beeps and stands at 10, although 4 is accepted. Cases
    // on one field run in order and each starts from the value the last one left.
    for (const auto& c : cases) {
        // The counter adds up over the test, so it starts again for each case.
        beeps = 0;
        enter(c.field, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.stored(), c.expected) << c.typed;
        EXPECT_EQ(beeps, c.beeps) << c.typed;
        // The field must show the value in force, for example "200" after "500" was typed, and not
        // the rejected text.
        EXPECT_EQ(c.field->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    // The backup interval is a floating-point number.
    EXPECT_FALSE(refCast<const Number>(defaults.objectForKey(kTQAutoBackupIntervalKey))->isInteger());
}

// The "off" state shares one key with the limit: -1 means no limit. The field never shows that -1;
// it shows 10, which is also what gets stored when the box is ticked again.
TEST_F(Preferences, ThePreviewLimitOffStoresMinusOneAndShowsTenDisabled) {
    window.limitQuickViewCheckbox()->click();
    EXPECT_EQ(defaults.integerForKey(kTQQuickViewPreviewLimit), -1);
    EXPECT_FALSE(window.limitQuickViewCheckbox()->isChecked());
    EXPECT_FALSE(window.limitQuickViewField()->isEnabled());
    EXPECT_EQ(window.limitQuickViewField()->text(), u"10");
    window.limitQuickViewCheckbox()->click();
    EXPECT_EQ(defaults.integerForKey(kTQQuickViewPreviewLimit), 10);
    EXPECT_TRUE(window.limitQuickViewField()->isEnabled());
}

TEST_F(Preferences, TheBrowseButtonStoresTheChosenTemplateAndAGoneOneShowsTheFactoryDefault) {
    window.openBackupFolderButton()->click();
    // The callback only records the path and creates nothing, so the folder checked on the next
    // line was not made by it.
    EXPECT_EQ(openedFolders, QStringList{path("support/Backup")});
    EXPECT_TRUE(QFileInfo(path("support/Backup")).isDir());

    // An id with no file behind it. It separates the two things checked below: the id is stored as
    // chosen, while the name shown falls back.
    chosenTemplate = QStringLiteral("user:Letters/Note.kavtem");
    window.defaultTemplateBrowseButton()->click();
    EXPECT_EQ(documents.defaultTemplateID(), chosenTemplate);
    // Its file is not there: the pane names the factory default and keeps the stored id.
    EXPECT_EQ(window.defaultTemplateNameField()->text(),
              templates.localizedTemplateNameForID(kTQFactoryDefaultTemplateID));
    // Remembered before the cancelled choice, so the test holds whatever the import default is at
    // this point.
    const QString importID = documents.defaultImportTemplateID();
    chosenTemplate.clear();  // cancelled
    window.defaultImportTemplateBrowseButton()->click();
    EXPECT_EQ(documents.defaultImportTemplateID(), importID);
}

// The templates changed elsewhere (the controller's ids, a template deleted) show in the open pane.
TEST_F(Preferences, TheTemplateNamesFollowTheDefaultTemplatesAndTheTemplateFolder) {
    const QString factory = templates.localizedTemplateNameForID(kTQFactoryDefaultTemplateID);
    const QString note = QStringLiteral("user:Letters/Note.kavtem");
    const QString notePath = templates.userTemplateFolderPath() + QStringLiteral("/Letters/Note.kavtem");
    // The template is made as a directory, with its parent folders, which is why it is later
    // removed with removeRecursively().
    ASSERT_TRUE(QDir().mkpath(notePath));
    // If both names were equal, the checks below would pass even when the fields never changed.
    ASSERT_NE(templates.localizedTemplateNameForID(note), factory);
    // Set on the controller and not through the browse buttons, so the fields can only be right if
    // the window follows the controller.
    documents.setDefaultTemplateID(note);
    documents.setDefaultImportTemplateID(note);
    EXPECT_EQ(window.defaultTemplateNameField()->text(), templates.localizedTemplateNameForID(note));
    EXPECT_EQ(window.defaultImportTemplateField()->text(), templates.localizedTemplateNameForID(note));
    ASSERT_TRUE(QDir(notePath).removeRecursively());
    // The folder is gone from the disk already; this call tells the manager about it, and the two
    // name fields must then fall back without the pane being reopened.
    templates.didModifyTemplates();
    EXPECT_EQ(window.defaultTemplateNameField()->text(), factory);
    EXPECT_EQ(window.defaultImportTemplateField()->text(), factory);
}

TEST_F(Preferences, WithoutASelectedLanguageOnlyAddAndSynchronisationAreEnabled) {
    // Row -1 leaves the list without a current row, the state in which there is no language for
    // the pane's controls to edit.
    window.languageList()->setCurrentRow(-1);
    EXPECT_FALSE(window.selectedLanguage());
    EXPECT_FALSE(window.deleteLanguageButton()->isEnabled());
    EXPECT_FALSE(window.openTypeLanguagePopup()->isEnabled());
    // Four bytes of 0x21, the character "!", which is the tag "!!!!" of the "none" row in
    // kLanguages.
    EXPECT_EQ(window.openTypeLanguagePopup()->openTypeLanguage(), 0x21212121u);
    EXPECT_FALSE(window.spellingDictionaryPopup()->isEnabled());
    EXPECT_FALSE(window.inputMethodPopup()->isEnabled());
    EXPECT_FALSE(window.makeDefaultLanguageCheckbox()->isEnabled());
    EXPECT_TRUE(window.addLanguageButton()->isEnabled());
    EXPECT_TRUE(window.synchroniseLanguageAndKeyboardCheckbox()->isEnabled());

    // A built-in language: everything but delete.
    const auto& list = languages.fullLanguageList();
    // The manager's list holds null entries as separators, so each entry is tested before its
    // identifier is read. Rows of the list widget match indexes of this list, which lets the found
    // position serve as the row below.
    const auto english =
        std::find_if(list.begin(), list.end(), [](const auto& l) { return l && l->identifier() == u"en"; });
    ASSERT_NE(english, list.end());
    window.languageList()->setCurrentRow(int(english - list.begin()));
    EXPECT_FALSE(window.deleteLanguageButton()->isEnabled());
    EXPECT_TRUE(window.openTypeLanguagePopup()->isEnabled());
    // Selecting a row also stores the language's identifier, here "en", in the defaults.
    EXPECT_EQ(defaults.stringForKey(kTQPreferencesLastSelectedLanguage), u"en");
}

TEST_F(Preferences, DeletingACustomLanguageRightAfterASeparatorSelectsTheLastRow) {
    // Three custom languages, so that one is still left after the two deletions below: 3, then 2,
    // then 1.
    window.addLanguage();
    window.addLanguage();
    window.addLanguage();
    const auto& list = languages.fullLanguageList();
    int first = -1;
    // Looks for a custom language whose row comes straight after a null separator. It starts at
    // row 1 because it reads the row before, and the index is used only until the first deletion
    // changes the list.
    for (int row = 1; row < int(list.size()); ++row)
        if (!list[row - 1] && list[row] && !languages.isBuiltInLanguage(*list[row])) first = row;
    ASSERT_GE(first, 0);
    window.languageList()->setCurrentRow(first);
    ASSERT_TRUE(window.deleteLanguageButton()->isEnabled());
    window.deleteLanguageButton()->click();
    EXPECT_EQ(languages.customLanguages().size(), 2u);
    // After this deletion the last row becomes current, not the row that moved up into the deleted
    // place.
    EXPECT_EQ(window.languageList()->currentRow(), window.languageList()->count() - 1);
    // Deleting the last one selects the row above it.
    window.deleteLanguageButton()->click();
    EXPECT_EQ(window.languageList()->currentRow(), window.languageList()->count() - 1);
    EXPECT_EQ(languages.customLanguages().size(), 1u);
}

// The list follows the manager's changes made elsewhere.
TEST_F(Preferences, ALanguageDeletedThroughTheManagerLeavesTheList) {
    window.addLanguage();
    const int rows = window.languageList()->count();
    ASSERT_EQ(languages.customLanguages().size(), 1u);
    // Deleted without the window's button, so the widget can only shrink by following the manager.
    // The full list's size includes its separators, and the widget's row count must match it
    // exactly.
    languages.deleteCustomLanguage(*languages.customLanguages().front());
    EXPECT_LT(window.languageList()->count(), rows);
    EXPECT_EQ(window.languageList()->count(), int(languages.fullLanguageList().size()));
}

// The program-wide typography settings a test changes, put back when it ends.
struct TypographySettingsKept {
    // The initialisers read the current settings when the object is built, so a test has to
    // declare it before it changes anything. The destructor also runs when an ASSERT leaves the
    // test early.
    bool quotes = TQTextEditor::typographerQuotesEnabled();
    Ref<const TQTypographerQuotesOptions> options = TQTextEditor::defaultTypographeQuotesOptions();
    char16_t decimal = TQTab::defaultAlignmentCharacter();
    ~TypographySettingsKept() {
        TQTextEditor::setTypographerQuotesEnabled(quotes);
        TQTextEditor::setDefaultTypographeQuotesOptions(*options);
        TQTab::setDefaultAlignmentCharacter(decimal);
    }
};

TEST_F(Preferences, QuoteFieldsFollowTheSwitchAndEmptyEntriesAreRefused) {
    const TypographySettingsKept kept;
    // Brings the switch to off from either state, so the next click surely turns it on.
    if (window.typographerQuotesCheckbox()->isChecked()) window.typographerQuotesCheckbox()->click();
    EXPECT_FALSE(window.typographerQuotesPopup()->isEnabled());
    EXPECT_FALSE(window.quoteField(0)->isEnabled());
    window.typographerQuotesCheckbox()->click();
    EXPECT_TRUE(TQTextEditor::typographerQuotesEnabled());
    ASSERT_TRUE(window.quoteField(0)->isEnabled());

    enter(window.quoteField(0), QStringLiteral("\u00AB"));
    EXPECT_EQ(TQTextEditor::defaultTypographeQuotesOptions()->doubleOpeningQuotes(), u"\u00AB");
    // The id is empty because a quote was typed by hand and the four quotes no longer come from a
    // named set.
    EXPECT_EQ(window.typographerQuotesPopup()->selectedOptionsID(), QString()) << "the popup shows Custom";
    beeps = 0;
    // Emptied with clear() because enter() with an empty text would leave the old quote in place.
    window.quoteField(3)->clear();
    QTest::keyClick(window.quoteField(3), Qt::Key_Return);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(window.quoteField(3)->text(), TQTextEditor::defaultTypographeQuotesOptions()->singleClosingQuotes());

    // Only the first character of the entry is kept: ",;" stores ",".
    enter(window.decimalTabCharacterField(), QStringLiteral(",;"));
    EXPECT_EQ(TQTab::defaultAlignmentCharacter(), u',');
    window.decimalTabCharacterField()->clear();
    QTest::keyClick(window.decimalTabCharacterField(), Qt::Key_Return);
    // The counter was last reset before the empty quote, so 2 means one beep for that and one for
    // this empty entry.
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(window.decimalTabCharacterField()->text(), u",") << "the stored character shown again";

    EXPECT_FALSE(window.editOutlineWithRealFontsCheckbox()->isChecked()) << "the outline's own font by default";
    window.editOutlineWithRealFontsCheckbox()->click();
    // The checkbox runs opposite to its key: ticking "real fonts" stores false for forcing the
    // outline font.
    EXPECT_FALSE(defaults.boolForKey(kTQForceOutlineFontKey));
}

TEST_F(Preferences, HyphenationEntriesAreAddedEditedAndDeletedAndSaved) {
    EXPECT_FALSE(window.hyphenationDeleteButton()->isEnabled());
    window.hyphenationAddButton()->click();
    QListWidget* entries = window.hyphenationEntryList();
    ASSERT_EQ(entries->count(), 1);
    EXPECT_EQ(entries->currentRow(), 0);
    EXPECT_TRUE(window.hyphenationDeleteButton()->isEnabled());
    // Changing the item's text stands for the user's edit in the list, and the dictionary must
    // take it over at once.
    entries->item(0)->setText(QStringLiteral("hy-phen-ate"));
    EXPECT_EQ(hyphenation.userDictionary()->entries(), std::vector<QString>{QStringLiteral("hy-phen-ate")});
    {
        // A second manager on the same support folder knows only what is on the disk, so finding
        // the entry proves that it was written without closing the window.
        TQHyphenationManager reread{support, {}};
        EXPECT_EQ(reread.userDictionary()->entries(), std::vector<QString>{QStringLiteral("hy-phen-ate")})
            << "saved at once";
    }
    // With two entries and row 0 deleted, the second one moves up to row 0 and is selected. The
    // next click therefore deletes it without a new selection.
    window.hyphenationAddButton()->click();
    entries->setCurrentRow(0);
    window.hyphenationDeleteButton()->click();
    ASSERT_EQ(entries->count(), 1);
    EXPECT_EQ(entries->currentRow(), 0) << "the same row index";
    window.hyphenationDeleteButton()->click();
    EXPECT_EQ(entries->count(), 0);
    EXPECT_FALSE(window.hyphenationDeleteButton()->isEnabled());
    EXPECT_TRUE(hyphenation.userDictionary()->entries().empty());
}

// Counts the paints of a widget and of the widgets inside it.
class PaintCounter final : public QObject {
public:
    // A filter on the application sees the events of all its widgets, so paints of child widgets
    // are counted without a filter on each of them, including children created later.
    explicit PaintCounter(QWidget* widget) : widget_(widget) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The type check comes before the static_cast and makes it valid, since events of objects
        // that are not widgets pass through here too.
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            (watched == widget_ || widget_->isAncestorOf(static_cast<QWidget*>(watched))))
            ++paints;
        // False lets the event go on to its receiver; the counter watches without stopping the
        // painting.
        return false;
    }

private:
    QWidget* widget_;
};

TEST_F(Preferences, TheHyphenationRefreshRedrawsAnOpenDocument) {
    const auto opened = openWindow(copyOfGenerated(QStringLiteral("Refresh.kavrit")));
    ASSERT_TRUE(opened);
    opened->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(opened.get()));
    // Lets the paints caused by showing the document finish, so the counter created next sees only
    // those after the refresh.
    QCoreApplication::processEvents();
    PaintCounter counter(&opened->view());
    window.hyphenationRefreshDocumentsButton()->click();
    // A repaint asked for with update() waits in the event queue, so it has to be run before the
    // count is read. The exact number is left open and only has to be above 0.
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
}

// The settings whose owners keep them in the program-wide defaults: those defaults are the test's own.
class PreferencesSettings : public Preferences {
protected:
    void SetUp() override {
        // Comes before the colour calls and the base SetUp, so that what they store program-wide
        // goes into the test's own defaults.
        useStandardDefaultsInFolder();
        // The colour manager is shared and lives on between tests, so each test starts with all
        // three colours at "default".
        for (const QString& type : {kTQKavritDocumentBackgroundColorType, kTQKavritFullscreenBackgroundColorType,
                                    kTQKavritHyperlinkColorType})
            TQKavritUIColorManager::sharedManager().setDefaultColor(QStringLiteral("default"), type);
        Preferences::SetUp();
    }
    void TearDown() override {
        // The measure unit and the statistics palette are program-wide too. They go back to fixed
        // values, points and blanks included, whichever test ran.
        TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kPoints)->makeDefault();
        TQStatisticsPalette::sharedPalette().setDoesIncludeBlanks(true);
        Preferences::TearDown();
    }
    // setCurrentIndex() doesn't emit activated(), which Qt sends only for a user's choice. The
    // signal is emitted by hand so that code listening for such a choice runs.
    static void choose(QComboBox* popup, int index) {
        popup->setCurrentIndex(index);
        emit popup->activated(index);
    }
};

TEST_F(PreferencesSettings, GeneralChoicesAreStoredThroughTheirOwners) {
    const TQPreferencesGeneralOutlets& general = window.general();
    auto* units = general.units;
    // Setting the value first lets the popup find the row for centimetres, so the test doesn't
    // depend on the order of the units.
    units->setValue(TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kCentimeters));
    choose(units, units->currentIndex());
    EXPECT_EQ(TQMeasureUnit::defaultMeasureUnit()->value(), TQMeasureUnit::kCentimeters);

    EXPECT_EQ(general.checkForUpdates->count(), 4);
    choose(general.checkForUpdates, 3);
    EXPECT_EQ(defaults.integerForKey(kTQCheckForUpdatesFrequencyKey), 3) << "every month";

    ASSERT_TRUE(general.statistics[0]->isChecked());
    general.statistics[0]->click();
    EXPECT_FALSE(TQStatisticsPalette::sharedPalette().doesIncludeBlanks());

    ASSERT_TRUE(general.limitStoryElementImageSize->isChecked()) << "on unless stored";
    general.limitStoryElementImageSize->click();
    EXPECT_FALSE(defaults.boolForKey(kTQLimitStoryElementImageSizes));

    EXPECT_EQ(general.bibApplication->currentData().toString(), u"BERB");
    choose(general.bibApplication, 1);
    EXPECT_EQ(defaults.stringForKey(kTQBibliographyApplicationSignature), u"SntE");
}

TEST_F(PreferencesSettings, TheCustomColourEnablesItsWellWithTheStoredColour) {
    // Popup and well with the same index belong together; index 2 is the hyperlink colour, as the
    // identifier check below shows.
    QComboBox* popup = window.general().colorPopups[2];
    TQColorSwatchButton* well = window.general().colorWells[2];
    EXPECT_FALSE(well->isEnabled());
    // "custom" is looked up by its item data and must be the last row, whatever the number of
    // named colours before it.
    const int custom = popup->findData(QStringLiteral("custom"));
    ASSERT_EQ(custom, popup->count() - 1) << "after the separator";
    choose(popup, custom);
    EXPECT_EQ(TQKavritUIColorManager::sharedManager().defaultColorIdentifierForType(kTQKavritHyperlinkColorType),
              u"custom");
    EXPECT_TRUE(well->isEnabled());
    EXPECT_EQ(well->color(), QColor::fromRgbF(0.5f, 0.5f, 0.5f)) << "grey: none stored";
    // Replaces the colour dialog with a fixed answer, red, so the click finishes without a user.
    well->setColorChooser([](const QColor&) { return std::optional<QColor>(QColor(255, 0, 0)); });
    well->click();
    EXPECT_EQ(window.general().colorWells[2]->color(), QColor(255, 0, 0));
    choose(popup, 0);
    EXPECT_FALSE(well->isEnabled());
}

TEST_F(PreferencesSettings, AReferenceFormatWithoutAFileIsShownInParenthesesFirst) {
    QComboBox* popup = window.general().defaultReferenceFormat;
    EXPECT_EQ(popup->itemText(0), u"(Page#)");
    EXPECT_FALSE(popup->isEnabled()) << "no stored format";
    // The file is made directly in the folder and left empty: its name alone, without ".format",
    // makes the format known.
    QDir().mkpath(path("support/Reference Formats"));
    QFile file(path("support/Reference Formats/Chapter.format"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    defaults.setStringForKey(QStringLiteral("Chapter"), kTQDefaultReferenceFormatPreferenceKey);
    // Nothing else announces the new file, so the test sends the signal that makes the popup
    // rebuild.
    emit referenceFormats.formatAddedOrChanged();
    EXPECT_TRUE(popup->isEnabled());
    // One item, because the stored format now has its file and no entry in parentheses is needed
    // before it.
    EXPECT_EQ(popup->count(), 1);
    EXPECT_EQ(popup->currentText(), u"Chapter");
}

TEST_F(PreferencesSettings, AnEmptyVariationNameIsIgnored) {
    QListWidget* list = window.general().characterStyleVariationList;
    ASSERT_EQ(list->count(), 8);
    // Row 2 of the list stands for the variation with value 2, so the two can be compared
    // directly.
    const auto* variation = TQCharacterStyleVariation::characterStyleVariationWithValue(2);
    const QString before = variation->variationName();
    // An empty name must neither reach the variation nor stay in the list: the row gets its former
    // text back.
    list->item(2)->setText(QString());
    EXPECT_EQ(variation->variationName(), before);
    EXPECT_EQ(list->item(2)->text(), before);
    list->item(2)->setText(QStringLiteral("Emphasis"));
    EXPECT_EQ(variation->variationName(), u"Emphasis");
}

TEST_F(PreferencesSettings, BubbleOptionsAnnounceOnlyAChange) {
    int posted = 0;
    QCheckBox* name = window.documentSetup().bubbleShowUserName;
    QObject::connect(&TQAnnotationBubbleOptions::shared(), &TQAnnotationBubbleOptions::changed, name,
                     [&] { ++posted; });
    ASSERT_TRUE(name->isChecked());
    name->click();
    EXPECT_FALSE(defaults.boolForKey(kTQShowAnnotationBubbleUserName));
    EXPECT_EQ(posted, 1);
    // setChecked() doesn't emit clicked(), so the box is unticked here while the stored value is
    // still true. The clicked(true) sent next then asks for the value already held, and the count
    // has to stay at 1.
    window.documentSetup().bubbleShowDate->setChecked(false);
    emit window.documentSetup().bubbleShowDate->clicked(true);  // the stored value already
    EXPECT_EQ(posted, 1);

    choose(window.documentSetup().authorColor, 2);
    EXPECT_EQ(TQKavritDocumentPreferences(defaults).defaultAuthorColor(), TQAuthorColor::authorColorWithValue(2));
}

TEST_F(PreferencesSettings, TheDefaultZoomStoresAZoomOrASpreadModeByItsItem) {
    const TQKavritDocumentPreferences preferences(defaults);
    // Kept to compare by pointer after the zoom item has been triggered.
    const TQSpreadMode* spread = preferences.defaultSpreadMode();
    QAction* otherSpread = nullptr;
    // One menu holds both zoom percentages and spread modes, and only the latter carry the
    // "kavritSpreadMode" property. The loop triggers 75% but only remembers a spread item, so the
    // zoom's effect can be checked alone before the spread mode is changed.
    for (QAction* action : window.documentSetup().defaultZoom->zoomMenu()->actions()) {
        if (action->text() == u"75%") action->trigger();
        if (action->property("kavritSpreadMode").isValid() && action->property("kavritSpreadMode").toInt() != 0)
            otherSpread = action;
    }
    EXPECT_EQ(preferences.defaultNominalZoomPercent(), 75);
    EXPECT_EQ(preferences.defaultSpreadMode(), spread) << "a zoom item leaves the spread mode";
    ASSERT_TRUE(otherSpread);
    otherSpread->trigger();
    EXPECT_EQ(preferences.defaultSpreadMode()->value(), otherSpread->property("kavritSpreadMode").toInt());
    // The reverse holds as well: choosing a spread mode leaves the zoom at 75.
    EXPECT_EQ(preferences.defaultNominalZoomPercent(), 75);
}

TEST_F(PreferencesSettings, MarkerNamesAndColoursAreStoredAndResetToTheFactoryOnes) {
    // Puts the marker names into a known state first, since they are reached through static calls
    // and not through this fixture.
    TQMarkerType::resetDefaultsToFactorySettings();
    const QString factory = TQMarkerType::defaultMarkerNameForMarkerType(1);
    // The views count from 0 and the marker types from 1: view 0 edits type 1, and view 7, used
    // below, edits type 8.
    TQMarkerEditView* first = window.markers().markers[0];
    QLineEdit* name = first->nameTextField();
    EXPECT_EQ(name->text(), factory);
    int applied = 0;
    TQMarkerEditView* last = window.markers().markers[7];
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Urgent"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(TQMarkerType::defaultMarkerNameForMarkerType(1), u"Urgent");
    last->setColorChooser([&](const QColor&, QWidget*) {
        ++applied;
        return QColor(0, 0, 255);
    });
    const QPoint swatch = last->swatchRect().center().toPoint();
    // Press and release are sent apart because the swatch reacts to both: the press only
    // highlights it, and by the end of the release the chooser has been asked exactly once.
    QTest::mousePress(last, Qt::LeftButton, {}, swatch);
    EXPECT_TRUE(last->colorClickHilight());
    QTest::mouseRelease(last, Qt::LeftButton, {}, swatch);
    EXPECT_EQ(applied, 1);
    // Components run from 0 to 1, so the chooser's blue of 255 is stored as 1.0.
    EXPECT_EQ(TQMarkerType::rgbColorWithMarkerTypeValue(8).Blue, 1.0);
    window.markers().reset->click();
    EXPECT_EQ(TQMarkerType::defaultMarkerNameForMarkerType(1), factory);
    EXPECT_EQ(name->text(), factory);
}

TEST_F(PreferencesSettings, TheTagListShowsBothHeadingsAndAddsAnEditedTag) {
    const auto& items = window.toolbar().items();
    const auto pane =
        std::find_if(items.begin(), items.end(), [](const auto& i) { return i.identifier == u"tags&markers"; });
    ASSERT_NE(pane, items.end());
    ASSERT_TRUE(windowtest::showAndFocus(window.window()));
    window.toolbar().setSelectedItemIndex(int(pane - items.begin()), false);
    QCoreApplication::processEvents();
    TQTagListController& tags = *window.markers().tags;
    ASSERT_FALSE(tags.rows().empty());
    // A row is either a heading, held as a QString, or a tag reference. std::get throws if the row
    // is of the other kind, which fails the test.
    EXPECT_EQ(std::get<QString>(tags.rows().front()), u"Default Tags");
    const auto custom = std::find_if(tags.rows().begin(), tags.rows().end(), [](const TQTagListController::Row& r) {
        const QString* heading = std::get_if<QString>(&r);
        return heading && *heading == u"Custom Tags";
    });
    ASSERT_NE(custom, tags.rows().end());
    // The custom heading is the very last row, so there is no custom tag yet and the one added
    // next must appear behind it.
    EXPECT_EQ(custom + 1, tags.rows().end());
    tags.addButton()->click();
    const TQTagInfoRef added = std::get<TQTagInfoRef>(tags.rows().back());
    TQTagInfoCellView* row = tags.rowViewForIdentification(added->identification());
    ASSERT_NE(row, nullptr);
    QTest::keyClicks(row->tagValueField(), QStringLiteral("Plot"));
    QTest::keyClick(row->tagValueField(), Qt::Key_Return);
    // The folder is named after the tag's identification, not its value, and the value "Plot" is
    // written in lower case.
    QFile stored(support.rootFolder() + "/Tags/" + added->identification() + ".tag/tag.txt");
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), "plot");
}

// A popover that applies what the test gives it.
class ApplyingPopover final : public TQAttributesPopover {
public:
    // The button's maker hands the popover over as a unique_ptr, so the constructor writes its own
    // address into the test's pointer to keep it reachable.
    explicit ApplyingPopover(ApplyingPopover*& made) { made = this; }
    void setStyleSet(TQStyleSet*) override {}
    void setAttributes(const Dictionary& attributes) override { attributes_ = makeRef<Dictionary>(attributes); }
    Ref<const Dictionary> attributes() const override { return attributes_; }
    void setNoStyle(bool) override {}
    void setSupportsNullStyle(bool) override {}
    void setSupportsNullAttributes(bool) override {}
    void setNullStyleName(const QString&) override {}
    void showInParent(QWidget*, const QRectF&) override {}
    // The value goes in before applied() is sent, so whoever handles the signal and asks for
    // attributes() gets the new one.
    void userApplies(const QString& key, ObjectRef value) {
        attributes_->setObjectForKey(std::move(value), key);
        emit applied();
    }

private:
    // Starts as an empty dictionary and not as null, so attributes() and userApplies() work even
    // before setAttributes() is called.
    Ref<Dictionary> attributes_ = makeRef<Dictionary>();
};

TEST_F(PreferencesSettings, CommentAttributesKeepOnlyWhatDiffersFromTheAnnotationStyle) {
    ApplyingPopover* popover = nullptr;
    // The hook keeps this maker in place only for the scope of the test. It captures the pointer
    // by reference, so presentPopover() fills it in.
    const ScopedHook<TQAttributesPopoverMaker> maker{TQCharacterAttributesPopoverMakerHook(),
                                                     [&popover] { return std::make_unique<ApplyingPopover>(popover); }};
    TQCharacterAttributesButton* button = window.documentSetup().commentCharacterAttributes;
    const Ref<TQCharacterStyle> style = TQCharacterStyle::annotationDefaultCharacterStyle();
    EXPECT_EQ(button->attributes().objectForKey(kCharacterStyleKey).get(), style.get());
    button->presentPopover();
    ASSERT_TRUE(popover);
    const double size = style->mainFontSizeInVariation(0)->doubleValue();
    // Applies exactly the size the annotation style already has, so nothing differs and the stored
    // dictionary stays empty.
    popover->userApplies(kCharacterMainSizeKey, Number::withDouble(size));
    EXPECT_EQ(TQAnnotationsCharacterAttributes(support)->count(), 0u) << "the style's own size";
    // Three more than the style's size is a real difference. Only this one key is stored, without
    // the style that the button's attributes also carry.
    popover->userApplies(kCharacterMainSizeKey, Number::withDouble(size + 3));
    const Ref<const Dictionary> stored = TQAnnotationsCharacterAttributes(support);
    EXPECT_EQ(stored->count(), 1u) << "no style";
    EXPECT_EQ(stored->doubleForKey(kCharacterMainSizeKey), size + 3) << "read back from the file";
    EXPECT_EQ(TQCharacterStyle::annotationCharacterStyle()->mainFontSizeInVariation(0)->doubleValue(), size + 3)
        << "applied to the comments' style";
    // The comments' style is reached through a static call and outlives the test, so an empty
    // dictionary is applied at the end in place of the larger size.
    TQApplyAnnotationCharacterAttributes(Dictionary{});
}

}  // namespace
}  // namespace kavrit::documenttest
