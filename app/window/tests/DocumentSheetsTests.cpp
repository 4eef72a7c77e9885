// The style replace and document setup sheets over the generated document, and the populate-ruler
// dialog, each driven through its controls.

#include "app/testing/TestBeeps.h"
#include "document/TQEditableTextModel.h"

#include "DialogDriving.h"
#include "DocumentTestSupport.h"

#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentSheets.h"
#include "app/window/TQPopulateRulerDialog.h"

#include "model/strings/TQAttributeReplaceItem.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQDocumentInfo.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace kavrit::documenttest {
namespace {

// Takes the place of the commands' own panels, so that a refused command shows up as a number the
// test can compare.
class CountingPanels final : public TQDocumentCommandPanels {
public:
    int beeps = 0;
    void beep() override { ++beeps; }
};

class DocumentSheets : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        window = openWindow(copyOfGenerated(QStringLiteral("Sheets.kavrit")));
        ASSERT_TRUE(window);
        auto counting = std::make_unique<CountingPanels>();
        // The plain pointer is taken before the move, since ownership passes to the commands with
        // setPanels. It may be used only while the window, and with it the commands, is alive.
        panels = counting.get();
        commands().setPanels(std::move(counting));
    }
    TQKavritDocumentModel& model() { return window->document().documentModel(); }
    TQDocumentCommands& commands() { return window->document().commands(); }
    static void click(QWidget& widget) { QTest::mouseClick(&widget, Qt::LeftButton); }
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user. The signal is therefore sent by hand, or a handler connected to it would not run.
    static void choose(QComboBox& popup, int index) {
        popup.setCurrentIndex(index);
        emit popup.activated(index);
    }
    // The paragraph style of every paragraph start of the main text.
    QSet<const Object*> paragraphStyles() {
        // Styles are collected as object addresses, so two styles with equal contents but separate
        // objects count as two. A set of one element means that all paragraphs share the very same
        // style object.
        QSet<const Object*> styles;
        const TQString& text = model().textWrapper();
        const QString plain = text.getString();
        // A paragraph starts at index 0 or right after a line feed or U+2029. For "a\nb" the
        // starts are 0 and 2; a separator at the very end adds no start, and empty text gives an
        // empty set.
        for (qsizetype i = 0; i < plain.size(); ++i)
            if (i == 0 || plain[i - 1] == u'\n' || plain[i - 1] == QChar(0x2029))
                styles << text.attributesAtIndex(std::uint64_t(i))->objectForKey(xml_paragraph_style).get();
        return styles;
    }

    std::unique_ptr<TQKavritDocumentWindow> window;
    // Owned by the document's commands, not by the fixture; null until SetUp has run.
    CountingPanels* panels = nullptr;
};

using Side = TQAttributeReplaceSheet::Side;

// The sheet is filled directly here, without a document command, so the replacements can be read
// from the items themselves and nothing is applied to the text.
TEST_F(DocumentSheets, ThreeSelectedCombinationsTakeOneReplacementAndRowsWithoutOneAreBold) {
    const Ref<TQStyleSet> set = model().textModel().styleSet();
    const TQStyleArray& styles = set->paragraphStyles();
    ASSERT_FALSE(styles.empty());
    // One style object is shared by the first three combinations. They differ only in direction:
    // left to right, right to left, and none given. The fourth has no attributes at all.
    const ObjectRef style(styles[0].get());
    auto items = makeRef<TQAttributeReplaceItemArray>();
    for (const Dictionary& source :
         {Dictionary{{xml_paragraph_style, style}, {xml_direction, ObjectRef(TQParagraphDirection::leftToRight())}},
          Dictionary{{xml_paragraph_style, style}, {xml_direction, ObjectRef(TQParagraphDirection::rightToLeft())}},
          Dictionary{{xml_paragraph_style, style}}, Dictionary{}})
        items->addAttributeReplaceItem(
            makeRef<TQParagraphAttributeReplaceItem>(makeRef<Dictionary>(source), Ref<const TQStyleSet>(set)));
    // None of the four may be merged with another, since the loops below take row 0 to 2 as the
    // selected ones and row 3 as the one left alone.
    ASSERT_EQ(items->count(), 4u);
    TQAttributeReplaceSheet sheet;
    sheet.setCombinations(nullptr, items, set);
    QListWidget& list = sheet.list(Side::paragraph);
    // With no row selected and no replacement chosen there is nothing to carry out, so both OK and
    // the style popup start disabled.
    EXPECT_FALSE(sheet.okButton().isEnabled());
    EXPECT_EQ(sheet.title(Side::paragraph), QStringLiteral("nothing selected"));
    EXPECT_FALSE(sheet.stylePopup(Side::paragraph).isEnabled());
    for (int row = 0; row < 3; ++row) list.item(row)->setSelected(true);
    EXPECT_EQ(sheet.title(Side::paragraph), QStringLiteral("3 items selected"));
    // Entry 0 of the popup stands for no replacement, so the styles begin at entry 1 and the index
    // equal to the number of styles is the last one. With five styles, entry 5 is styles[4], which
    // is the styles.back() expected below.
    choose(sheet.stylePopup(Side::paragraph), int(styles.size()));
    for (int row = 0; row < 4; ++row) {
        const Ref<TQAttributeReplaceItem>& item = items->objectAtIndex(row);
        // Rows 0 to 2 were selected when the style was chosen and each got it; row 3 was not, so
        // it has no replacement and stays bold.
        ASSERT_EQ(item->hasReplacement(), row < 3) << row;
        EXPECT_EQ(list.item(row)->font().bold(), row == 3) << "rows without a replacement are bold";
        if (row < 3)
            EXPECT_EQ(item->replacementAttributes()->objectForKey(xml_paragraph_style).get(), styles.back().get());
    }
    // One row without a replacement does not hold OK back; it is enough that some row has one.
    EXPECT_TRUE(sheet.okButton().isEnabled());
}

TEST_F(DocumentSheets, ReplacingEveryParagraphCombinationGivesAllParagraphsTheChosenStyle) {
    TQAttributeReplaceSheet* sheet = commands().showStyleReplaceSheet();
    ASSERT_TRUE(sheet);
    ASSERT_GE(sheet->list(Side::paragraph).count(), 1);
    const TQStyleArray& styles = model().textModel().styleSet()->paragraphStyles();
    sheet->list(Side::paragraph).selectAll();
    // Entry 1 is the first style, after the entry for no replacement, and so matches styles[0]
    // below.
    choose(sheet->stylePopup(Side::paragraph), 1);
    click(sheet->okButton());
    // Comparing with a set of exactly one style covers every paragraph start: a single paragraph
    // left with another style would add a second element.
    EXPECT_EQ(paragraphStyles(), (QSet<const Object*>{styles[0].get()}));
    EXPECT_FALSE(sheet->paragraphCombinations()) << "the lists are cleared";
}

TEST_F(DocumentSheets, DontReplaceOnTheOnlyReplacedRowDisablesOk) {
    TQAttributeReplaceSheet* sheet = commands().showStyleReplaceSheet();
    QListWidget& list = sheet->list(Side::paragraph);
    ASSERT_GE(list.count(), 1);
    list.item(0)->setSelected(true);
    list.setCurrentRow(0);
    choose(sheet->stylePopup(Side::paragraph), 1);
    EXPECT_TRUE(sheet->okButton().isEnabled());
    EXPECT_TRUE(sheet->secondPopup(Side::paragraph).isEnabled());
    // Entry 0 takes the replacement back. No other row had one, so OK goes off again, the second
    // popup loses its use and the row returns to bold.
    choose(sheet->stylePopup(Side::paragraph), 0);
    EXPECT_FALSE(sheet->okButton().isEnabled());
    EXPECT_FALSE(sheet->secondPopup(Side::paragraph).isEnabled());
    EXPECT_TRUE(list.item(0)->font().bold());
    const QSet<const Object*> before = paragraphStyles();
    // Cancel has to leave the text as it was, which is checked by the same set of style objects
    // before and after the click.
    click(*sheet->findChild<QPushButton*>(QStringLiteral("cancel")));
    EXPECT_EQ(paragraphStyles(), before);
}

TEST_F(DocumentSheets, TheSetupSheetListsTwentyVariablesOnlyValuesEditableAndSavesWhatWasTyped) {
    // Two names are given for a table of twenty rows: they take rows 0 and 1 in their order, and
    // the number of rows does not shrink to fit them. They are stored before the sheet is opened.
    defaults.setObjectForKey(
        makeRef<Array>(Array{String::with(QStringLiteral("Title")), String::with(QStringLiteral("Author"))}),
        kTQCustomVariableNamesDefault);
    TQDocumentSetupSheet* sheet = commands().showDocumentSetup();
    ASSERT_TRUE(sheet);
    QTableWidget& variables = sheet->variableList();
    ASSERT_EQ(variables.rowCount(), 20);
    EXPECT_EQ(variables.item(0, 0)->text(), QStringLiteral("Title"));
    EXPECT_EQ(variables.item(1, 0)->text(), QStringLiteral("Author"));
    for (int row = 0; row < 20; ++row) {
        // Column 0 holds the name of a variable and column 1 its value; the flags are tested bit
        // by bit because an item carries several at once.
        EXPECT_FALSE(variables.item(row, 0)->flags() & Qt::ItemIsEditable) << row;
        EXPECT_TRUE(variables.item(row, 1)->flags() & Qt::ItemIsEditable) << row;
    }
    // Row 1 is the Author variable. The same index is read from the saved array further down, so
    // the order of the rows must survive the save.
    variables.item(1, 1)->setText(QStringLiteral("A. Writer"));
    auto* keywords = sheet->findChild<QLineEdit*>(QStringLiteral("keywords"));
    keywords->selectAll();
    QTest::keyClicks(keywords, QStringLiteral("tests"));

    // Off shows a disabled white well; on again the remembered colour.
    sheet->setBackgroundColorOn(true);
    // The colour is set while the checkbox is on. The first click then turns it off and the second
    // on, so red has to outlast the time in which the well shows white.
    sheet->setBackgroundColor(TQColorValue::withRGBA(1, 0, 0));
    click(sheet->backgroundColorCheckbox());
    EXPECT_FALSE(sheet->backgroundColorWell().isEnabled());
    EXPECT_EQ(sheet->backgroundColorWell().property("shownColor").value<QColor>(), QColor(Qt::white));
    click(sheet->backgroundColorCheckbox());
    EXPECT_EQ(sheet->backgroundColorWell().property("shownColor").value<QColor>(), QColor(Qt::red));

    click(*sheet->findChild<QPushButton*>(QStringLiteral("save")));
    EXPECT_EQ(model().documentInfo()->keywords(), QStringLiteral("tests"));
    // All twenty values are saved, including those left empty, so an index in the array stays
    // equal to the row in the table.
    EXPECT_EQ(model().documentInfo()->variablesArray()->count(), 20u);
    // The cast to a reference throws if the element is not a String, so a value of another kind
    // fails the test instead of being read wrongly.
    EXPECT_EQ(dynamic_cast<const String&>(*model().documentInfo()->variablesArray()->objectAtIndex(1)).string(),
              QStringLiteral("A. Writer"));
    // Two clicks from on end at on, and that last state is what Save must write.
    EXPECT_TRUE(model().documentSetup()->backgroundColorOn());
}

TEST_F(DocumentSheets, SavingTheSetupWithEditingBlockedBeepsAndChangesNothing) {
    // Holding the reference keeps the old information alive, so the comparison at the end is with
    // the object that was there before the sheet opened.
    const Ref<TQKavritDocumentInfo> before = model().documentInfo();
    TQDocumentSetupSheet* sheet = commands().showDocumentSetup();
    QTest::keyClicks(sheet->findChild<QLineEdit*>(QStringLiteral("category")), QStringLiteral("x"));
    // Blocked only after the typing: the sheet has a real change to save, and it is the save
    // itself that meets the block. The unblocking follows the click, so the pair is closed before
    // the checks.
    window->document().blockEditing();
    click(*sheet->findChild<QPushButton*>(QStringLiteral("save")));
    window->document().unblockEditing();
    EXPECT_EQ(panels->beeps, 1);
    EXPECT_EQ(model().documentInfo(), before);
}

// ---- Populate ruler

class PopulateRuler : public DocumentTest {
protected:
    // Runs the dialog with the step driving it.
    bool run(std::int32_t type, std::function<void(TQPopulateRulerDialog&)> step) {
        // The step is registered before the dialog runs, because runDialogWithTabType does not
        // return until the dialog is closed. Each step must therefore end by pressing OK or
        // Cancel; the result is true for OK and false for Cancel.
        whenModal([step = std::move(step)](QDialog& dialog) {
            // Active, so that a field left with Tab commits.
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            // An unchecked cast: it holds because the only dialog opened by run is the fixture's
            // populate-ruler dialog.
            step(static_cast<TQPopulateRulerDialog&>(dialog));
        });
        return dialog.runDialogWithTabType(type, false);
    }
    static QLineEdit& field(QDialog& dialog, const char* name) {
        return *dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    // Enters text as a user would, with real key events and a Tab at the end, since leaving the
    // field is what commits it.
    static void retype(QDialog& dialog, const char* name, const QString& text) {
        QLineEdit& edit = field(dialog, name);
        edit.setFocus();
        edit.selectAll();
        // Deletes the selected text first. Typing would replace it anyway, but an empty new text
        // sends no keys, and without the Backspace the old text would then stay.
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClicks(&edit, text);
        QTest::keyClick(&edit, Qt::Key_Tab);
    }
    static void press(QDialog& dialog, const char* name) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }

    // One dialog serves all runs of a test, so the loops below also show that a run sets itself up
    // afresh. It uses the defaults of the base class, which are constructed before it.
    TQPopulateRulerDialog dialog{defaults};
    windowtest::TestBeeps beeps;
};

TEST_F(PopulateRuler, ANewUserGetsSeventyTwoSeventyTwoAndSixWithoutLeaderRemovingTabs) {
    ASSERT_TRUE(run(0, [](TQPopulateRulerDialog& d) {
        EXPECT_EQ(field(d, "firstTabPositionField").text(), QStringLiteral("72"));
        EXPECT_EQ(field(d, "distanceBetweenTabsField").text(), QStringLiteral("72"));
        EXPECT_EQ(field(d, "indentTabIndentField").text(), QStringLiteral("6"));
        // Tab type 0 uses the indent field and not the alignment character; type 2 below has the
        // indent disabled, and type 6 is the one whose character is edited.
        EXPECT_TRUE(field(d, "indentTabIndentField").isEnabled());
        EXPECT_FALSE(field(d, "decimalTabAlignmentCharacter").isEnabled());
        press(d, "ok");
    }));
    // The choice is read after the dialog has closed, so it must outlast the run.
    const TQPopulateRulerChoice choice = dialog.choice();
    EXPECT_EQ(choice.firstPosition, 72);
    EXPECT_EQ(choice.distance, 72);
    EXPECT_EQ(choice.indentTabIndent, 6);
    EXPECT_EQ(choice.leader, 0);
    EXPECT_TRUE(choice.removeExisting);
}

TEST_F(PopulateRuler, RightToLeftTheRegularAndReverseItemsSwapImagesButKeepTitles) {
    for (const bool rtl : {false, true}) {
        whenModal([rtl](QDialog& d) {
            auto* types = d.findChild<QComboBox*>(QStringLiteral("tabTypePopup"));
            ASSERT_EQ(types->count(), 6) << "combo-indent is not offered";
            // The items are found by the type number stored in their data, 2 for regular and 4 for
            // reverse, so their order in the popup does not matter here.
            const int regular = types->findData(2), reverse = types->findData(4);
            EXPECT_EQ(types->itemText(regular), TQTabType::regularTab()->stringDescription());
            // The image's name is kept one role above the type number. Only this changes with the
            // direction: right to left, the regular item shows the opposite tab's image under its
            // usual title.
            EXPECT_EQ(types->itemData(regular, Qt::UserRole + 1).toString(),
                      (rtl ? TQTabType::oppositeTab() : TQTabType::regularTab())->imageDescription());
            EXPECT_EQ(types->itemData(reverse, Qt::UserRole + 1).toString(),
                      (rtl ? TQTabType::regularTab() : TQTabType::oppositeTab())->imageDescription());
            press(d, "cancel");
        });
        EXPECT_FALSE(dialog.runDialogWithTabType(2, rtl));
    }
}

TEST_F(PopulateRuler, AComboMarginIndentIsLimitedByTheDistanceKeepingItsSign) {
    // With a distance of 36, an entry of 50 becomes 36 and -50 becomes -36, while 20 lies within
    // the limit and is kept.
    for (const auto& [entered, limited] : {std::pair{"50", 36.0}, std::pair{"-50", -36.0}, std::pair{"20", 20.0}}) {
        const char* typed = entered;
        ASSERT_TRUE(run(0, [typed](TQPopulateRulerDialog& d) {
            // The distance goes in first, so that 36 is already the limit when the indent field is
            // left.
            retype(d, "distanceBetweenTabsField", QStringLiteral("36"));
            retype(d, "indentTabIndentField", QString::fromLatin1(typed));
            press(d, "ok");
        }));
        EXPECT_EQ(dialog.indentTabIndent(), limited) << typed;
    }
    // Each accepted run stores its indent, so the value left is that of the last round, 20.
    EXPECT_EQ(defaults.doubleForKey(kTQDefaultComboTabIndent), 20.0);
}

TEST_F(PopulateRuler, CancelStoresNothingAndADistanceOfZeroIsRefused) {
    EXPECT_FALSE(run(2, [](TQPopulateRulerDialog& d) {
        EXPECT_FALSE(field(d, "indentTabIndentField").isEnabled());
        retype(d, "firstTabPositionField", QStringLiteral("10"));
        retype(d, "distanceBetweenTabsField", QStringLiteral("0"));
        // OK with a distance of 0 beeps and leaves the dialog open; the Cancel that follows is
        // needed to end the modal run.
        press(d, "ok");
        EXPECT_TRUE(d.isVisible()) << "refused";
        press(d, "cancel");
    }));
    EXPECT_EQ(beeps, 1);
    // Nothing of the run may be stored, not even the first position of 10, which was acceptable by
    // itself.
    for (const QString& key : {kTQDefaultFirstTabPosition, kTQDefaultDistanceBetweenTabs, kTQDefaultShouldClearTabs})
        EXPECT_FALSE(defaults.hasStoredValueForKey(key)) << key.toStdString();
}

TEST_F(PopulateRuler, TheAlignmentCharacterKeepsOneCharacterAndBeepsOtherwise) {
    EXPECT_FALSE(run(6, [](TQPopulateRulerDialog& d) {
        // Two characters are cut to the first, with one beep. The empty entry after it is refused
        // and the comma comes back, with another, which makes the two beeps counted at the end.
        retype(d, "decimalTabAlignmentCharacter", QStringLiteral(",;"));
        EXPECT_EQ(field(d, "decimalTabAlignmentCharacter").text(), QStringLiteral(","));
        retype(d, "decimalTabAlignmentCharacter", QString());
        EXPECT_EQ(field(d, "decimalTabAlignmentCharacter").text(), QStringLiteral(","));
        press(d, "cancel");
    }));
    EXPECT_EQ(beeps, 2);
}

}  // namespace
}  // namespace kavrit::documenttest
