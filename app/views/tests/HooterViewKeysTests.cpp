// The rich-text field taking keys in a dialog under the offscreen platform: focus and Tab, Return
// and the default button, the input language keys, the function keys' style variations, caret
// moves, cells, input methods, Alt's letters left to the window and the commands nobody implements.

#include "app/views/TQHooterView.h"

#include "app/services/TQAttributesUIRegistry.h"
#include "app/services/TQInputLanguageSwitch.h"
#include "app/testing/TestTyping.h"

#include "editing/TQAttributesUIManagers.h"
#include "editing/TQTextEditor.h"

#include "model/content/TQInlineDate.h"
#include "model/content/TQTable.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQIdleBeatManager.h"
#include "base/TQSpecialStrings.h"
#include "base/TQValueTypes.h"
#include "base/unicode/TQUDB.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace kavrit::hooterkeystest {
namespace {

// An owner scripted by the tests. Its answers come from public members that a test sets
// beforehand, and what the field asked or offered is kept in others for checking afterwards.
class Owner final : public TQHooterViewOwner {
public:
    void hooterViewAdjustUI(TQHooterView&) override {}
    TQStyleEnvironment* styleEnvironmentForHooterView(TQHooterView&) override { return nullptr; }
    std::optional<TableChoice> runInsertTableSheetForHooterView(TQHooterView&, bool rightToLeft) override {
        sheetAskedRightToLeft = rightToLeft;
        return table;
    }
    std::optional<DateChoice> runInsertDateSheetForHooterView(TQHooterView&) override { return date; }
    // Its own panel, or (ownPanel off) the fields' default one.
    bool canRunHyperlinkPanelForHooterView(const TQHooterView& field) override {
        // With ownPanel off the base class is called by name, so the tests can reach the default
        // behaviour through the same owner.
        return ownPanel || TQHooterViewOwner::canRunHyperlinkPanelForHooterView(field);
    }
    Ref<const TQHyperlink> runHyperlinkPanelForHooterView(TQHooterView& field, const TQHyperlink& hyperlink,
                                                          const TQPanelTextContext& context) override {
        if (!ownPanel) return TQHooterViewOwner::runHyperlinkPanelForHooterView(field, hyperlink, context);
        // Holding a reference keeps the offered hyperlink readable after the command has returned.
        offered = Ref<const TQHyperlink>(&hyperlink);
        // Null stands for a cancelled panel. Accepting gives back the offered hyperlink unchanged.
        return acceptHyperlink ? offered : nullptr;
    }
    bool hooterViewDoCommandBySelector(TQHooterView&, TQCommandId command) override {
        // False leaves the command to the field. Commands a test hasn't listed are neither taken
        // nor logged.
        if (!takenCommands.contains(command)) return false;
        taken << TQCommandSelector(command);
        return true;
    }
    bool hooterViewPerformKeyEquivalent(TQHooterView&, const TQKeyEvent& event) override {
        if (!takesKeyEquivalents) return false;
        // The character is logged without its modifiers, so Ctrl+L appears as "l".
        taken << event.charactersIgnoringModifiers;
        return true;
    }
    QList<TQCommandId> takenCommands;
    bool takesKeyEquivalents = false;
    QStringList taken;
    // Empty until a test sets it, and an empty choice is how a cancelled sheet answers. The same
    // holds for the date.
    std::optional<TableChoice> table;
    std::optional<DateChoice> date;
    Ref<const TQHyperlink> offered;
    bool acceptHyperlink = false;
    bool ownPanel = true;
    // Starts as true so that a later false proves the sheet was really asked.
    bool sheetAskedRightToLeft = true;
};

// Counts system beeps while it is in scope. The counter is static because the hook is given a
// static function, which has no object to count in. Two instances alive together would therefore
// share one count, and creating the second would clear it.
struct Beeps {
    // The hook is a member and so is bound before this body runs, and the count starts from 0 for
    // each instance.
    Beeps() { count() = 0; }
    static int& count() {
        static int beeps = 0;
        return beeps;
    }
    static void beep() { ++count(); }
    ScopedHook<TQSystemBeepFunction> bound{TQSystemBeepHook(), &Beeps::beep};
};

// Stands in for the shared input language switch and logs which of the two actions a key caused,
// without changing a real language.
class LanguageSwitch final : public TQInputLanguageSwitch {
public:
    TQTextLanguage* currentInputLanguage(bool) override { return nullptr; }
    void toggleInputLanguage() override { log << QStringLiteral("toggle"); }
    void cycleInputLanguage() override { log << QStringLiteral("cycle"); }
    QStringList log;
};

// Two fields and a line edit in a dialog whose OK button is the default.
class FieldDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TQUDB_Initialize(); }
    void SetUp() override {
        // A layout built on the dialog gives it the widgets added below as children, so the dialog
        // deletes them.
        auto* layout = new QVBoxLayout(&dialog);
        // The loop variable is a reference to the pointer, which is how the array gets filled.
        for (TQHooterView*& field : fields) {
            field = new TQHooterView;
            field->setOwner(&owner);
            field->setUsesFixedFrame(true);
            field->setFixedSize(300, 60);
            field->setEnabled(true);
            layout->addWidget(field);
        }
        lineEdit = new QLineEdit(QStringLiteral("other"));
        layout->addWidget(lineEdit);
        ok = new QPushButton(QStringLiteral("OK"));
        ok->setDefault(true);
        layout->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++okClicks; });
        dialog.show();
        // Keyboard focus needs an active window, so the dialog is shown and activated before the
        // first field asks for focus.
        QApplication::setActiveWindow(&dialog);
        first()->setFocus();
        // Lets the pending show, activation and focus events arrive before a test starts sending
        // keys.
        QCoreApplication::processEvents();
    }
    TQHooterView* first() const { return fields[0]; }
    TQTextEditor& text(TQHooterView* field) const { return field->editor().mainFlowEditor(); }
    // Gives the field's text without the end mark, so that tests can compare it with just what was
    // typed. Text without the mark is returned whole.
    QString plain(TQHooterView* field) const {
        QString s = field->getText()->string();
        return s.endsWith(eotString()) ? s.chopped(eotString().size()) : s;
    }
    // A table of one row in the first field, its cells "a" to "d".
    void insertFourCells() {
        owner.table = TQHooterViewOwner::TableChoice{.rows = 1, .columns = 4};
        // A failed assertion in a helper ends the helper and not the test that called it. The test
        // would go on with a field that has no table.
        ASSERT_TRUE(first()->doCommandBySelector(TQCommandId::InsertTable));
        for (const char* word : {"a", "b", "c", "d"}) {
            QTest::keyClicks(first(), QString::fromLatin1(word));
            // Tab moves on to the next cell. The one after "d" has no cell left to go to, and the
            // table still has four cells afterwards.
            QTest::keyClick(first(), Qt::Key_Tab);
        }
    }
    // Cells "b" and "c" selected as cells.
    void selectMiddleCells() {
        TQTextAreaEditor& editor = first()->editor();
        editor.selectTextLocationRange(TQTextLocationRangeMake(1, TQTextLocationMakeTableInline(0, 1)));
        // Callers need cells selected as a block. A caret or selected text inside one cell would
        // be the kind TableCell and would make their key checks meaningless.
        ASSERT_EQ(editor.currentKind(), TQTextAreaEditor::Kind::Table);
    }

    // Declared before the dialog, so the fields are destroyed while their owner still exists.
    Owner owner;
    QDialog dialog;
    // Plain pointers into the dialog's children, not owned here.
    TQHooterView* fields[2] = {};
    QLineEdit* lineEdit = nullptr;
    QPushButton* ok = nullptr;
    int okClicks = 0;
};

TEST_F(FieldDialog, TypedTextGoesIntoTheFocusedField) {
    // Without focus the keys below could prove nothing, so the test stops here if SetUp didn't get
    // it.
    ASSERT_TRUE(first()->hasFocus());
    EXPECT_TRUE(first()->isFieldFirstResponder());
    QTest::keyClicks(first(), QStringLiteral("Hello"));
    EXPECT_EQ(plain(first()), QStringLiteral("Hello"));
}

// A dialog with no actions of the commands: the field's own keys still do them.
TEST_F(FieldDialog, TheFieldsCommandsTakeTheirStandardKeysInAWindowWithoutTheirActions) {
    QTest::keyClicks(first(), QStringLiteral("Hello"));
    TQIdleBeatManager::sharedManager()->idleBeat();  // the typing is a step of its own
    QTest::keyClick(first(), Qt::Key_A, Qt::ControlModifier);
    // Five letters are selected. The end mark stays out of the selection, so typing over it can't
    // remove the mark.
    EXPECT_EQ(text(first()).selectedRange(), (Range{0, 5})) << "Select All";
    QTest::keyClicks(first(), QStringLiteral("Bye"));
    EXPECT_EQ(plain(first()), QStringLiteral("Bye"));
    QTest::keyClick(first(), Qt::Key_Z, Qt::ControlModifier);
    // One undo takes back the three letters of "Bye" together with the deletion of "Hello" they
    // caused.
    EXPECT_EQ(plain(first()), QStringLiteral("Hello")) << "Undo";
}

TEST_F(FieldDialog, ASingleLineNarrowerThanItsTextSlidesToKeepTheCaretInTheField) {
    first()->setFlags({.singleLine = true});
    first()->setFixedSize(80, 30);
    QCoreApplication::processEvents();
    const double margin = first()->horizontalMargin();
    // Left and right edges of the line's box in the field. The box is fetched anew at each call
    // because typing and caret moves shift it.
    const auto ends = [&] {
        const TQHooterViewStrikeBox* box = first()->strikeBox();
        return std::pair{box->getOrigin().x, box->getOrigin().x + box->box().size.width};
    };
    QTest::keyClicks(first(), QStringLiteral("a title much longer than its field"));
    // The slide is checked after pending events have run, so it may be done either at once or
    // later.
    QCoreApplication::processEvents();
    EXPECT_LT(ends().first, margin) << "the line's start slid out to the left";
    // The box's right edge is compared with the field's inner right edge, 80 less the margin, with
    // two pixels of tolerance.
    EXPECT_NEAR(ends().second, first()->width() - margin, 2.0) << "its end, where the caret is, shows";
    QTest::keyClick(first(), Qt::Key_Home);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(ends().first, margin) << "back to the caret at the start";
}

TEST_F(FieldDialog, AFocusedFieldsEditorsAreThePalettesFrontClientsUntilItLosesFocus) {
    TQAttributesUIRegistry registry;
    // Binds the hook to a registry of the test's own, declared first so that it outlives the
    // binding.
    const ScopedHook<TQAttributesUIManagers> managers{TQAttributesUIManagersHook(), registry.editorManagers()};
    // True when the front character client belongs to this field's current character editor. For
    // paragraphs it checks only that there is a front client.
    const auto fronts = [&](TQHooterView* field) {
        TQAttributesEditor* character = field->editor().characterEditor();
        return character &&
               registry.frontClient(TQFrontClientFamily::Character) == registry.clientForEditor(*character) &&
               registry.frontClient(TQFrontClientFamily::Paragraph) != nullptr;
    };
    // The first field took focus in SetUp, before the registry was bound. Focusing the second one
    // gives the registry a focus change to hear.
    fields[1]->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(fronts(fields[1]));

    // Into a cell: the cell's editors take over.
    owner.table = TQHooterViewOwner::TableChoice{.rows = 1, .columns = 2};
    ASSERT_TRUE(fields[1]->doCommandBySelector(TQCommandId::InsertTable));
    // Makes sure the insertion moved into a cell, or the next check would look at the main text's
    // editors again.
    ASSERT_EQ(fields[1]->editor().currentKind(), TQTextAreaEditor::Kind::TableCell);
    EXPECT_TRUE(fronts(fields[1])) << "the cell's character editor";

    lineEdit->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(registry.frontClient(TQFrontClientFamily::Character), nullptr);
    EXPECT_EQ(registry.frontClient(TQFrontClientFamily::Paragraph), nullptr);

    first()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(fronts(first()));
    // The field is disabled while it has the focus, and its editors must leave the palettes as
    // they do when focus moves elsewhere.
    first()->setEnabled(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(registry.frontClient(TQFrontClientFamily::Character), nullptr) << "a disabled field resigns";
}

// Keeps two states apart: being the dialog's focused field, which outlasts a change of window, and
// having a focused editor, which depends on the window being active.
TEST_F(FieldDialog, AnotherWindowTakingActivationOnlyUnfocusesTheFieldsEditor) {
    ASSERT_TRUE(first()->isFieldFirstResponder());
    ASSERT_TRUE(text(first()).isFocused());
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QCoreApplication::processEvents();
    EXPECT_TRUE(first()->isFieldFirstResponder()) << "still the dialog's focus";
    EXPECT_FALSE(text(first()).isFocused());
    // Activating the dialog again must be enough to focus the editor, with no new setFocus on the
    // field.
    QApplication::setActiveWindow(&dialog);
    QCoreApplication::processEvents();
    EXPECT_TRUE(first()->isFieldFirstResponder());
    EXPECT_TRUE(text(first()).isFocused());
}

TEST_F(FieldDialog, TabMovesToTheNextFieldWithAllOfItsTextSelectedOnlyWhenTold) {
    fields[1]->setText(*AttributedString::make(QStringLiteral("second") + eotString()));
    first()->setFlags({.tabMovesToNextField = true});
    QTest::keyClick(first(), Qt::Key_Tab);
    ASSERT_TRUE(fields[1]->hasFocus());
    EXPECT_FALSE(first()->isFieldFirstResponder());
    // "second" has six letters, so {0, 6} is the whole text without its end mark.
    EXPECT_EQ(text(fields[1]).selectedRange(), (Range{0, 6}));

    // The line edit after the second field selects all of its text too.
    fields[1]->setFlags({.tabMovesToNextField = true});
    QTest::keyClick(fields[1], Qt::Key_Tab);
    ASSERT_TRUE(lineEdit->hasFocus());
    // QLineEdit selects its text when focus arrives by Tab. The selection therefore shows that the
    // field passed focus on as a Tab move and not as a plain setFocus.
    EXPECT_EQ(lineEdit->selectedText(), QStringLiteral("other"));

    // Without the flag Tab is typed, and Shift+Tab never leaves the field.
    fields[1]->setFocus();
    // Clears tabMovesToNextField, which was set on this field above.
    fields[1]->setFlags({});
    QTest::keyClick(fields[1], Qt::Key_Tab);
    QTest::keyClick(fields[1], Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(fields[1]->hasFocus());
    EXPECT_TRUE(plain(fields[1]).contains(u'\t'));
}

TEST_F(FieldDialog, ReturnClicksTheDefaultButtonUnlessTheFieldTakesParagraphs) {
    first()->setFlags({.allowMultipleParagraphs = false});
    QTest::keyClicks(first(), QStringLiteral("ab"));
    QTest::keyClick(first(), Qt::Key_Return);
    // Return goes on to the dialog's default button, and the text keeps no trace of the key.
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(plain(first()), QStringLiteral("ab"));

    first()->setFlags({});
    QTest::keyClick(first(), Qt::Key_Return);
    EXPECT_EQ(okClicks, 1);
    // With the default flags Return stays in the field, and the new paragraph is stored as a
    // carriage return.
    EXPECT_EQ(plain(first()), QStringLiteral("ab\r"));
}

TEST_F(FieldDialog, TheOwnerTakesReturnTabAndKeyEquivalentsBeforeTheField) {
    LanguageSwitch languages;
    // The switch is bound so that a Ctrl+L the field acted on would show up in its log.
    const ScopedHook<TQInputLanguageSwitch*> bound{TQInputLanguageSwitch::sharedHook(), &languages};
    // Return and Tab reach the owner as commands, while Ctrl+L reaches it as a key equivalent. The
    // two paths are switched on separately.
    owner.takenCommands = {TQCommandId::InsertNewline, TQCommandId::InsertTab};
    owner.takesKeyEquivalents = true;
    QTest::keyClicks(first(), QStringLiteral("ab"));
    QTest::keyClick(first(), Qt::Key_Return);
    QTest::keyClick(first(), Qt::Key_Tab);
    QTest::keyClick(first(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(owner.taken,
              (QStringList{QStringLiteral("insertNewline:"), QStringLiteral("insertTab:"), QStringLiteral("l")}));
    // The taken keys must leave no paragraph break or tab behind, and the letters typed before
    // them stay.
    EXPECT_EQ(plain(first()), QStringLiteral("ab"));
    EXPECT_TRUE(languages.log.isEmpty());
    EXPECT_EQ(okClicks, 0);
}

TEST_F(FieldDialog, CtrlLTogglesAndCtrlShiftLCyclesTheInputLanguage) {
    LanguageSwitch languages;
    const ScopedHook<TQInputLanguageSwitch*> bound{TQInputLanguageSwitch::sharedHook(), &languages};
    QTest::keyClick(first(), Qt::Key_L, Qt::ControlModifier);
    QTest::keyClick(first(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(languages.log, (QStringList{QStringLiteral("toggle"), QStringLiteral("cycle")}));
    // The shortcuts mustn't also type their letter.
    EXPECT_EQ(plain(first()), QString());
}

TEST_F(FieldDialog, F3TypesInCharacterStyleVariationC) {
    QTest::keyClick(first(), Qt::Key_F3);
    QTest::keyClicks(first(), QStringLiteral("x"));
    // Index 0 is the typed "x". The variation was chosen with no text selected, so it has to be
    // carried over to the next typed character.
    const ObjectRef variation = first()->text().attributedString().attributeAtIndex(kCharacterStyleVariationKey, 0);
    // Compares pointers, which works because a given value is represented by one shared object.
    // Key F3 goes with value 2, one less than its number.
    EXPECT_EQ(variation.get(), TQCharacterStyleVariation::characterStyleVariationWithValue(2));
}

// The selection {2, 3} runs from 2 to 2 + 3 = 5. Left must leave the caret at 2 and Right at 5,
// neither moving one character further.
TEST_F(FieldDialog, ArrowsCollapseASelectionToItsEndInTheirDirection) {
    struct Case {
        const char* name;
        Qt::Key key;
        Range after;
    } cases[] = {
        {"left", Qt::Key_Left, {2, 0}},
        {"right", Qt::Key_Right, {5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Text and selection are set again for each case, since the key before has collapsed the
        // selection.
        first()->setText(*AttributedString::make(QStringLiteral("abcdefgh") + eotString()));
        text(first()).setSelectedRange({2, 3});
        QTest::keyClick(first(), c.key);
        EXPECT_EQ(text(first()).selectedRange(), c.after);
    }
}

TEST_F(FieldDialog, ShiftEndExtendsFromTheSelectionsRightEndToTheLineEnd) {
    first()->setText(*AttributedString::make(QStringLiteral("abcdefgh") + eotString()));
    text(first()).setSelectedRange({2, 0});
    QTest::keyClick(first(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(first(), Qt::Key_End, Qt::ShiftModifier);
    // Shift+Right makes {2, 1}, then Shift+End moves the right end from 3 to 8. The start stays at
    // 2, which gives a length of 6.
    EXPECT_EQ(text(first()).selectedRange(), (Range{2, 6}));
}

TEST_F(FieldDialog, InsertTableTabsBetweenItsCellsAndCtrlDownSelectsTheCellBelow) {
    Beeps beeps;
    // One column of two rows puts the cells above each other, so Tab and Ctrl+Down both lead from
    // cell 0 to cell 1.
    owner.table = TQHooterViewOwner::TableChoice{.rows = 2, .columns = 1};
    ASSERT_TRUE(first()->doCommandBySelector(TQCommandId::InsertTable));
    EXPECT_FALSE(owner.sheetAskedRightToLeft);
    ASSERT_EQ(first()->editor().currentKind(), TQTextAreaEditor::Kind::TableCell);
    EXPECT_EQ(first()->editor().getCurrentCellSpec()->tableOffset(), 0);

    QTest::keyClicks(first(), QStringLiteral("top"));
    QTest::keyClick(first(), Qt::Key_Tab);
    EXPECT_EQ(first()->editor().getCurrentCellSpec()->tableOffset(), 1);
    QTest::keyClicks(first(), QStringLiteral("bottom"));
    QTest::keyClick(first(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(first()->editor().getCurrentCellSpec()->tableOffset(), 0);

    QTest::keyClick(first(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(first()->editor().getCurrentCellSpec()->tableOffset(), 1);
    TQTextEditor* cell = first()->editor().currentEventResponderEditor();
    ASSERT_NE(cell, nullptr);
    // Ctrl+Down doesn't just place a caret: the text of the cell it reaches is selected.
    EXPECT_EQ(cell->getStringOfRange(cell->selectedRange()), QStringLiteral("bottom"));
    EXPECT_EQ(beeps.count(), 0);
    // The bottom cell has none below it, so the same key now beeps instead of moving.
    QTest::keyClick(first(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(beeps.count(), 1);
}

TEST_F(FieldDialog, KeysOverSelectedCellsGoIntoACellAndTypedTextReplacesTheFirstCellsText) {
    Beeps beeps;
    insertFourCells();
    TQTextAreaEditor& editor = first()->editor();
    // The text selected in the current cell, or an empty string when no text editor is current. An
    // empty string starts with none of the expected letters, so that case fails the check.
    const auto selectedText = [&] {
        TQTextEditor* cell = editor.currentEventResponderEditor();
        return cell ? cell->getStringOfRange(cell->selectedRange()) : QString();
    };
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* cell;
    } cases[] = {
        {Qt::Key_Tab, Qt::NoModifier, "d"},         // after the last selected cell
        {Qt::Key_Backtab, Qt::ShiftModifier, "a"},  // before the first
        {Qt::Key_Return, Qt::NoModifier, "b"},      // the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        // The cells are selected again for each case, because the key before has moved into a
        // single cell.
        selectMiddleCells();
        QTest::keyClick(first(), c.key, c.modifiers);
        ASSERT_EQ(editor.currentKind(), TQTextAreaEditor::Kind::TableCell);
        EXPECT_TRUE(selectedText().startsWith(QString::fromLatin1(c.cell)));
    }
    selectMiddleCells();
    // The first letter replaces "b" and moves into that cell, so the second is typed after it. The
    // result is "xy", and "c" keeps its text although it was selected too.
    QTest::keyClicks(first(), QStringLiteral("xy"));
    ASSERT_EQ(editor.currentKind(), TQTextAreaEditor::Kind::TableCell);
    EXPECT_EQ(editor.getCurrentCellSpec()->gridRect().origin.x, 1);
    const Ref<AttributedString> text = first()->getText();
    // The table is an attribute of the character that holds its place in the text, here the first
    // one.
    const auto* table = text->attributesAtIndex(0)->valueForKey<TQTable>(kInlineTableKey);
    ASSERT_TRUE(table);
    QStringList cells;
    // Drops the last character of the cell's contents, which isn't part of what was typed.
    for (const auto& cell : table->cells()) cells << cell->contents()->string().chopped(1);
    EXPECT_EQ(cells, (QStringList{"a", "xy", "c", "d"}));
    EXPECT_EQ(beeps.count(), 0);
}

TEST_F(FieldDialog, LeftAndRightOverSelectedCellsPutTheCaretAtTheFirstCellOrTheCellAfterThem) {
    Beeps beeps;
    insertFourCells();
    TQTextAreaEditor& editor = first()->editor();
    const struct {
        Qt::Key key;
        std::int64_t column;
    } cases[] = {
        {Qt::Key_Right, 3},  // the cell after the last selected one
        {Qt::Key_Left, 1},   // the first selected one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        selectMiddleCells();
        QTest::keyClick(first(), c.key);
        ASSERT_EQ(editor.currentKind(), TQTextAreaEditor::Kind::TableCell);
        EXPECT_EQ(editor.getCurrentCellSpec()->gridRect().origin.x, c.column);
        const TQTextEditor* cell = editor.currentEventResponderEditor();
        ASSERT_TRUE(cell);
        // Tab and Return select the text of the cell they reach, as the test before this one
        // shows, but the arrows leave just a caret.
        EXPECT_EQ(cell->selectedRange(), (Range{0, 0})) << "a caret at the cell's start";
    }
    EXPECT_EQ(beeps.count(), 0);
}

TEST_F(FieldDialog, InsertDateTypesTodayOrInsertsADateFieldAndACancelledSheetNothing) {
    // With only the year in the format, the expected text stays the same while the test runs, save
    // at the turn of a year.
    const QString format = QStringLiteral("yyyy");
    struct Case {
        const char* name;
        std::optional<TQHooterViewOwner::DateChoice> choice;
        QString text;
    } cases[] = {
        {"today as text", TQHooterViewOwner::DateChoice{0, format},
         TQInlineDate::stringForDate(QDateTime::currentDateTime(), format)},
        {"creation date field", TQHooterViewOwner::DateChoice{1, format}, QString(QChar(TQDateCharacter))},
        {"cancelled", std::nullopt, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        first()->setText(*AttributedString::make(eotString()));
        owner.date = c.choice;
        // The command counts as handled even when the sheet was cancelled, so a caller mustn't
        // take true to mean that something was inserted.
        EXPECT_TRUE(first()->doCommandBySelector(TQCommandId::InsertDate));
        EXPECT_EQ(plain(first()), c.text);
    }
}

TEST_F(FieldDialog, InsertHyperlinkOffersTheSelectedAddressAndInsertsWhatThePanelGives) {
    struct Case {
        const char* name;
        Range selection;
        QString url;
        QString display;
    } cases[] = {
        {"an address", {4, 24}, QStringLiteral("https://kavrit.example/a"), QStringLiteral("https://kavrit.example/a")},
        {"plain words", {0, 3}, QString(), QStringLiteral("see")},
        {"nothing selected", {0, 0}, QString(), QString()},
    };
    const QString original = QStringLiteral("see https://kavrit.example/a now");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        first()->setText(*AttributedString::make(original + eotString()));
        text(first()).setSelectedRange(c.selection);
        EXPECT_TRUE(first()->doCommandBySelector(TQCommandId::InsertHyperlink));
        ASSERT_TRUE(owner.offered);
        EXPECT_EQ(owner.offered->urlString(), c.url);
        EXPECT_EQ(owner.offered->displayText()->string(), c.display);
        EXPECT_EQ(plain(first()), original);  // the panel was cancelled
    }
    // From here the panel gives back what it was offered, and even an unchanged hyperlink alters
    // the plain text where the selection stood.
    owner.acceptHyperlink = true;
    text(first()).setSelectedRange({4, 24});
    first()->doCommandBySelector(TQCommandId::InsertHyperlink);
    EXPECT_NE(plain(first()), original);
}

TEST_F(FieldDialog, APopupMenuOverTheFieldKeepsItsSelectionForTheMenusCommands) {
    first()->setText(*AttributedString::make(QStringLiteral("see https://kavrit.example/a now") + eotString()));
    first()->setFocus();
    QCoreApplication::processEvents();
    text(first()).setSelectedRange({4, 24});
    QMenu menu(&dialog);
    menu.addAction(QStringLiteral("Item"));
    // Qt takes keyboard focus from the field while a popup is open. The field mustn't treat this
    // as a real loss of focus, or the menu's commands would find nothing selected.
    menu.popup(dialog.mapToGlobal(QPoint(0, 0)));
    // Closing a menu that had never appeared would prove nothing, so the test waits until it is
    // visible.
    ASSERT_TRUE(QTest::qWaitFor([&menu] { return menu.isVisible(); }));
    menu.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(text(first()).selectedRange(), (Range{4, 24}));
}

TEST_F(FieldDialog, AnOwnerWithoutAPanelOfItsOwnRunsTheBoundPanelOverTheFieldsWindow) {
    owner.ownPanel = false;
    const QString original = QStringLiteral("see https://kavrit.example/a now");
    first()->setText(*AttributedString::make(original + eotString()));
    text(first()).setSelectedRange({4, 24});
    {
        // The inner block ends the beep count and the empty binding before a runner is bound
        // below.
        Beeps beeps;
        // Binds the hook to no runner at all. The command is then reported as unavailable, and
        // doing it anyway beeps once and leaves the text alone.
        ScopedHook<TQHyperlinkPanelRunner> unbound(TQHyperlinkPanelHook());
        EXPECT_FALSE(first()->validateCommand(TQCommandId::InsertHyperlink, nullptr));
        first()->doCommandBySelector(TQCommandId::InsertHyperlink);
        EXPECT_EQ(beeps.count(), 1);
        EXPECT_EQ(plain(first()), original);
    }
    QWidget* parent = nullptr;
    QString url;
    ScopedHook<TQHyperlinkPanelRunner> panel(
        TQHyperlinkPanelHook(), [&](const TQHyperlink& hyperlink, const TQPanelTextContext&, QWidget* over) {
            // Noted for the checks below: the panel must open over the dialog, not over the field
            // that asked for it.
            parent = over;
            url = hyperlink.urlString();
            // Giving back the hyperlink it received is the same as accepting the panel without
            // changes.
            return Ref<const TQHyperlink>(&hyperlink);
        });
    EXPECT_TRUE(first()->validateCommand(TQCommandId::InsertHyperlink, nullptr));
    first()->doCommandBySelector(TQCommandId::InsertHyperlink);
    EXPECT_EQ(parent, &dialog);
    EXPECT_EQ(url, QStringLiteral("https://kavrit.example/a"));
    EXPECT_NE(plain(first()), original);  // the link replaced the selected address
}

TEST_F(FieldDialog, InputMethodTextIsCommittedAndItsPreeditDroppedWhenTheSelectionLeavesIt) {
    // Committed text arrives from an input method and not as key presses, so it takes another path
    // into the field than keyClicks does.
    ASSERT_TRUE(windowtest::commitText(QStringLiteral("שלום"), {.widget = first()}));
    EXPECT_EQ(plain(first()), QStringLiteral("שלום"));

    // Preedit text without a commit: it shows in the field as marked text but isn't final yet.
    QInputMethodEvent preedit(QStringLiteral("مر"), {});
    QCoreApplication::sendEvent(first(), &preedit);
    ASSERT_TRUE(first()->hasMarkedText());
    // Setting the caret at the very start takes it away from the marked text, which must end the
    // marking by itself, with no event from the input method.
    text(first()).setSelectedRange({0, 0});
    EXPECT_FALSE(first()->hasMarkedText());
}

TEST_F(FieldDialog, AltWithALetterIsTheWindowsWhileAltGrAndInputMethodsType) {
    auto* apply = new QPushButton(QStringLiteral("&Apply"));
    dialog.layout()->addWidget(apply);
    int applied = 0;
    QObject::connect(apply, &QPushButton::clicked, [&applied] { ++applied; });
    // A widget added to a dialog that is already showing has to be shown too, and the mnemonic
    // works only on a visible button.
    apply->show();
    // Focus is set again and checked below, because the mnemonic has to be pressed in the field
    // for the test to mean anything.
    first()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(apply->isVisible());
    ASSERT_EQ(QApplication::activeWindow(), &dialog);
    ASSERT_TRUE(first()->hasFocus());
    // A mnemonic's letter clicks its button; a letter no mnemonic takes goes on past the field.
    QTest::keyClick(first(), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&applied] { return applied == 1; }));  // the button's click is animated
    // Sent by hand, not through QTest, so that the event's accepted state can be read afterwards.
    // Unaccepted means the field passed it on.
    QKeyEvent unclaimed(QEvent::KeyPress, Qt::Key_Q, Qt::AltModifier, QStringLiteral("q"));
    QCoreApplication::sendEvent(first(), &unclaimed);
    EXPECT_FALSE(unclaimed.isAccepted());
    // Neither Alt+A nor Alt+Q may leave its letter in the text.
    EXPECT_EQ(plain(first()), QString());
    // AltGr's character, then a Latin, a Hebrew and an Arabic letter from the input method.
    QTest::sendKeyEvent(QTest::Click, first(), Qt::Key_unknown, QStringLiteral("\u0142"), Qt::GroupSwitchModifier);
    for (const QString& letter : {QStringLiteral("\u00E9"), QStringLiteral("\u05E9"), QStringLiteral("\u0645")})
        ASSERT_TRUE(windowtest::commitText(letter, {.widget = first()}));
    // The four characters arrive in the order they were sent, each of them once.
    EXPECT_EQ(plain(first()), QStringLiteral("\u0142\u00E9\u05E9\u0645"));
    EXPECT_EQ(applied, 1);
}

TEST_F(FieldDialog, ACommandNoEditorImplementsBeepsAndIsNotHandled) {
    Beeps beeps;
    TQResponderChain chain;
    // Puts the field into the chain as its front editor, so that commands can reach it as they
    // would from a menu.
    chain.setResponder(TQResponderChain::Link::FrontEditor, first());
    EXPECT_FALSE(chain.performCommand(TQCommandId::PrintDocument));
    EXPECT_FALSE(first()->doCommandBySelector(TQCommandId::PrintDocument));
    // The two refused calls above make one beep between them, not one each.
    EXPECT_EQ(beeps.count(), 1);
    // A known command reaches the current editor through the chain.
    first()->setText(*AttributedString::make(QStringLiteral("abc") + eotString()));
    EXPECT_TRUE(chain.performCommand(TQCommandId::SelectAll));
    // Three letters without the end mark. The count below shows that a handled command adds no
    // beep.
    EXPECT_EQ(text(first()).selectedRange(), (Range{0, 3}));
    EXPECT_EQ(beeps.count(), 1);
}

}  // namespace
}  // namespace kavrit::hooterkeystest
