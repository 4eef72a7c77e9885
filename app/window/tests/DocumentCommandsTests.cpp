// The document's commands: style sets and smart style application, Escape, the insert sheets
// driven through their controls, text boxes, indexes, comments, the enabling by the current
// editor.

#include "controller/TQDocumentFloaters.h"

#include "editing/TQPasteboard.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "model/fileformat/TQKavritXMLAttributedStringWrapper.h"

#include "document/TQEditableTextModel.h"

#include "layout/TQPageMap.h"

#include "DocumentTestSupport.h"

#include "app/testing/TestBeeps.h"
#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentReviewCommands.h"
#include "app/window/TQDocumentValidation.h"
#include "app/window/TQInsertSheets.h"

#include "app/testing/TestGrab.h"
#include "app/testing/TestImageComparison.h"
#include "app/testing/TestWindows.h"
#include "app/views/TQPageView.h"

#include "maps/TQAnnotationBubble.h"
#include "maps/TQAnnotationsPane.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQInlineDate.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTextBox.h"
#include "model/strings/TQDocumentPart.h"
#include "model/styles/TQStyleSet.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace kavrit::documenttest {
namespace {

// Records what the commands ask of the panels and answers from the test.
class RecordingPanels final : public TQDocumentCommandPanels {
public:
    int matchSheets = 0;
    // The completion is kept instead of being run, so a test decides when and how the sheet ends.
    // Its arguments are the result code, 1 for OK and 0 for Cancel, and the chosen method.
    std::function<void(int, int)> endMatchSheet;
    // Holds a reference, so the hyperlink can still be examined after the command has returned.
    Ref<const TQHyperlink> offeredHyperlink;
    bool cancelHyperlink = false;
    QStringList confirmations;
    bool confirm = true;
    int beeps = 0;

    // Returns null because no dialog is built. The command is left waiting until the test calls
    // endMatchSheet.
    QDialog* beginMatchStylesSheet(QWidget*, std::function<void(int, int)> ended) override {
        ++matchSheets;
        endMatchSheet = std::move(ended);
        return nullptr;
    }
    // Hands the offered hyperlink back unedited, as if the user had pressed OK at once, or null
    // for Cancel. The offer is recorded in both cases, so a cancelled run can be examined too.
    Ref<const TQHyperlink> runHyperlinkPanel(const TQHyperlink& hyperlink, const TQPanelTextContext&,
                                             QWidget*) override {
        offeredHyperlink = Ref<const TQHyperlink>(&hyperlink);
        return cancelHyperlink ? nullptr : offeredHyperlink;
    }
    // Adds two strings for each request, the message and then the informative text. A list of size
    // 2 therefore means one question was asked, and last() is the informative text of the latest
    // one.
    bool confirmDeleteComments(const QString& message, const QString& informative, const QString&, QWidget*) override {
        confirmations << message << informative;
        return confirm;
    }
    void beep() override { ++beeps; }
};

class DocumentCommands : public DocumentTest {
protected:
    // Opens a copy of the generated document, so that edits and saves do not touch the shared one.
    // A failed ASSERT leaves only this helper, not the test that called it.
    void open(const char* name = "Commands.kavrit") {
        window = openWindow(copyOfGenerated(QString::fromLatin1(name)));
        ASSERT_TRUE(window);
        install(window->document());
    }
    // The raw pointer is taken before the move, since the commands own the panels afterwards.
    // Installing on a second document points panels at a new recorder with its counts at zero.
    void install(TQKavritDocument& document) {
        auto recording = std::make_unique<RecordingPanels>();
        panels = recording.get();
        document.commands().setPanels(std::move(recording));
    }
    TQKavritDocument& document() { return window->document(); }
    TQKavritDocumentModel& model() { return document().documentModel(); }
    TQDocumentCommands& commands() { return document().commands(); }
    TQMultipartEditor& editor() { return model().editor(); }
    // A length of 0 places a caret. Selecting main text also takes the caret out of a note, a
    // table cell, a text box or a comment, and the tests rely on that between steps.
    void selectMain(std::uint64_t offset, std::uint64_t length = 0) {
        ASSERT_TRUE(
            model().selectDocumentTextRange(TQDocumentTextRange::plainRange(Range{offset, length}).get(), 0, false));
    }
    Ref<const TQDocumentTextRange> current() { return model().currentDocumentTextRange(); }
    // Finds the button by its object name and sends real mouse events, so the dialog reacts
    // through its own signal connections. The names used in the tests must match those set by the
    // sheets.
    static void click(QDialog& dialog, const char* name) {
        auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Clears and types with key events, because QLineEdit emits textEdited for a user's editing
    // but not for setText, and a sheet may follow its fields through that signal.
    static void retype(QDialog& dialog, const char* field, const QString& text) {
        auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(field));
        ASSERT_TRUE(edit) << field;
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    std::unique_ptr<TQKavritDocumentWindow> window;
    // Not owned: valid only while the commands of the document last passed to install() keep this
    // recorder.
    RecordingPanels* panels = nullptr;
};

// ---- Style sets and styles

TEST_F(DocumentCommands, AnEmptyDocumentSwitchesAtOnceAnyOtherAsksThroughTheSheet) {
    const auto empty = newDocument();
    install(*empty);
    // The precondition of the first half: only a document whose style set can be forced switches
    // without the sheet.
    ASSERT_TRUE(empty->documentModel().textModel().canForceStyleSet());
    const auto set = makeRef<TQStyleSet>(QStringLiteral("Other"));
    empty->commands().setStyleSet(set);
    EXPECT_EQ(panels->matchSheets, 0);
    EXPECT_EQ(empty->documentModel().textModel().styleSet(), set);

    open();
    const Ref<TQStyleSet> before = model().textModel().styleSet();
    const auto chosen = makeRef<TQStyleSet>(QStringLiteral("Chosen"));
    // The set travels as the command's represented object here and as a direct argument further
    // down; both ways must end in the match styles sheet.
    commands().performCommandWithSender(TQCommandId::SetStyleSet, {.representedObject = chosen});
    ASSERT_EQ(panels->matchSheets, 1);
    // Code 0 cancels whatever method comes with it, so method 1 is passed on purpose and must have
    // no effect.
    panels->endMatchSheet(0, 1);
    EXPECT_EQ(model().textModel().styleSet(), before) << "Cancel leaves the set";
    commands().setStyleSet(chosen);
    panels->endMatchSheet(1, 1);
    EXPECT_EQ(model().textModel().styleSet(), chosen);
}

TEST_F(DocumentCommands, TheMatchStylesSheetAnswersTheChosenMethodOrCancel) {
    struct Case {
        const char* button;
        int code;
        int method;
    };
    // The third case picks no method and presses Cancel. Its method is not compared, since the
    // value carries no meaning when the code is 0.
    for (const Case& c : {Case{"method1", 1, 1}, Case{"method2", 1, 2}, Case{nullptr, 0, 0}}) {
        // Starting at -1 tells a callback that never ran from one that answered 0 for Cancel.
        int code = -1, method = -1;
        // The base class is used directly, because this test needs the real sheet that
        // RecordingPanels replaces.
        TQDocumentCommandPanels stand;
        QDialog* sheet = stand.beginMatchStylesSheet(nullptr, [&](int r, int m) { code = r, method = m; });
        ASSERT_TRUE(sheet);
        if (c.button) click(*sheet, c.button);
        click(*sheet, c.button ? "ok" : "cancel");
        EXPECT_EQ(code, c.code);
        if (c.code) EXPECT_EQ(method, c.method);
    }
}

TEST_F(DocumentCommands, OptionAloneTurnsSmartStyleApplicationOff) {
    struct Case {
        Qt::KeyboardModifiers modifiers;
        bool smart;
    };
    // Alt turns smart application off unless Control is held as well; Shift changes nothing. So
    // Shift+Alt still gives false, while Control+Alt gives true.
    for (const Case& c :
         {Case{Qt::NoModifier, true}, Case{Qt::AltModifier, false}, Case{Qt::ControlModifier | Qt::AltModifier, true},
          Case{Qt::ControlModifier, true}, Case{Qt::ShiftModifier | Qt::AltModifier, false}})
        EXPECT_EQ(TQDocumentCommands::smartStyleApplication(c.modifiers), c.smart) << int(c.modifiers);
}

TEST_F(DocumentCommands, EscapeInANoteReturnsToItsReferenceInFullScreenLeavesItElseDoesNothing) {
    open();
    selectMain(5);
    // No full screen functions are set yet, so Escape in the main text has nothing to leave and
    // the caret stays at 5.
    commands().performCommand(TQCommandId::Cancel);
    EXPECT_EQ(current()->fineRange(), (Range{5, 0}));
    EXPECT_EQ(current()->documentPart()->type(), kDP_MainColumn);
    // In full screen the main text's Escape leaves it.
    bool fullScreen = true;
    int left = 0;
    // The first function answers whether the window is in full screen, the second leaves it. The
    // second also clears the flag, so a repeated Escape would find nothing more to leave.
    commands().setFullScreen([&] { return fullScreen; }, [&] { ++left, fullScreen = false; });
    commands().performCommand(TQCommandId::Cancel);
    EXPECT_EQ(left, 1);
    // Set again so that the note's Escape below has a full screen it could leave; otherwise left
    // staying at 1 would prove nothing.
    fullScreen = true;

    TQTextEditor* text = editor().currentEventResponderEditor();
    ASSERT_TRUE(text);
    const Ref<TQNoteStream> stream = model().textModel().noteStreamContainer()->firstFootnoteStream();
    ASSERT_TRUE(stream);
    // The note's character goes in at the caret, position 5, and editing moves into the note. That
    // is why Escape returns to 6, one past the reference.
    text->insertNoteFromStream(stream, nullptr);
    ASSERT_TRUE(editor().isEditingNote());
    const Ref<const TQNote> note = editor().currentNote();
    // Goes in through the document's selector entry with CancelOperation, where the steps above
    // used the Cancel command; in a note this must lead back to the text as well.
    document().doCommandBySelector(TQCommandId::CancelOperation);
    EXPECT_FALSE(editor().isEditingNote());
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->documentPart()->type(), kDP_MainColumn);
    EXPECT_EQ(current()->fineRange(), (Range{6, 0})) << "just after the note's character";
    EXPECT_EQ(left, 1) << "a note's Escape stays in full screen";
}

TEST_F(DocumentCommands, ACommandWithNoCurrentEditorIsDisabledAndDoesNothing) {
    open();
    const QString before = text(document());
    editor().stopCurrentEditor();
    for (const TQCommandId command :
         {TQCommandId::InsertTable, TQCommandId::InsertDate, TQCommandId::SelectAll, TQCommandId::AddAnnotation,
          TQCommandId::SetDirectionRTL, TQCommandId::InsertSpacialCharacter}) {
        // Validation and execution are checked apart: a command can be performed without being
        // validated first, so it has to refuse by itself too.
        EXPECT_FALSE(commands().validateCommand(command).enabled) << TQCommandInfoOf(command).selector;
        // A represented object is supplied so that a command that takes one cannot do nothing
        // merely for want of it.
        commands().performCommandWithSender(command, {.representedObject = String::with(QStringLiteral("x"))});
    }
    EXPECT_EQ(text(document()), before);
    EXPECT_FALSE(QApplication::activeModalWidget());
}

// The Edit menu's commands reach the view and the undo manager; they show their keys, and with
// no current editor they are off (the view handing them back does not come round again).
TEST_F(DocumentCommands, TheEditCommandsUndoCopyAndPasteThroughTheView) {
    open();
    selectMain(5);
    TQTextEditor* text = editor().currentEventResponderEditor();
    ASSERT_TRUE(text);
    // The class name is needed because the local variable text hides the fixture's text()
    // function.
    const QString before = DocumentCommands::text(document());
    text->insertStringAtSelection(QStringLiteral("xyz"));
    // Closes any undo group still open, so the insertion stands as a finished step before Undo is
    // validated and performed.
    model().undoManager().closeAllOpenGroups();
    const TQCommandValidation undo = commands().validateCommand(TQCommandId::Undo);
    EXPECT_TRUE(undo.enabled);
    ASSERT_TRUE(undo.title);
    EXPECT_TRUE(undo.title->startsWith(QStringLiteral("Undo"))) << undo.title->toStdString();
    EXPECT_FALSE(undo.title->contains(u'\t')) << "the key is the action's shortcut, not in the title";
    commands().performCommand(TQCommandId::Undo);
    EXPECT_EQ(DocumentCommands::text(document()), before);
    EXPECT_TRUE(commands().validateCommand(TQCommandId::Redo).enabled);
    commands().performCommand(TQCommandId::Redo);
    EXPECT_EQ(DocumentCommands::text(document()).mid(5, 3), QStringLiteral("xyz"));

    // Selects the three characters that Redo has just put back at 5, so the clipboard will hold
    // exactly "xyz".
    selectMain(5, 3);
    EXPECT_TRUE(commands().validateCommand(TQCommandId::Copy).enabled);
    commands().performCommand(TQCommandId::Copy);
    // A bare caret at the start separates the two checks: Paste needs only the clipboard, whereas
    // Cut needs a selection.
    selectMain(0);
    EXPECT_TRUE(commands().validateCommand(TQCommandId::Paste).enabled);
    EXPECT_FALSE(commands().validateCommand(TQCommandId::Cut).enabled) << "nothing selected";
    commands().performCommand(TQCommandId::Paste);
    EXPECT_EQ(DocumentCommands::text(document()).left(3), QStringLiteral("xyz"));

    // The editor's own selectAll gives the expected range. The caret is then put back to 5, so the
    // command has to produce the same range afresh.
    editor().currentEventResponderEditor()->selectAll();
    const Range all = current()->fineRange();
    selectMain(5);
    commands().performCommand(TQCommandId::SelectAll);
    EXPECT_EQ(current()->fineRange(), all);

    editor().stopCurrentEditor();
    for (const TQCommandId command :
         {TQCommandId::Cut, TQCommandId::Copy, TQCommandId::Paste, TQCommandId::SelectAll}) {
        EXPECT_FALSE(commands().validateCommand(command).enabled) << TQCommandInfoOf(command).selector;
        commands().performCommand(command);
    }
}

// Paste, in the Edit menu and the toolbar, is enabled only while the clipboard holds a type the
// current editor reads.
TEST_F(DocumentCommands, PasteIsEnabledOnlyByATypeTheCurrentEditorReads) {
    open();
    selectMain(5);
    TQPasteboard& clipboard = TQPasteboard::generalPasteboard();
    // The rows that must disable Paste come before those that enable it, so no readable type from
    // an earlier row can be on the clipboard when they are checked.
    const struct {
        const char* what;
        QString type;
        bool enabled;
    } cases[] = {
        {"nothing", {}, false},
        {"another program's type", QStringLiteral("application/x-another-program"), false},
        {"plain text", kTQStringPasteboardType, true},
        {"RTF", kTQRTFPasteboardType, true},
        {"a picture", QStringLiteral("image/png"), true},
        {"copied text", kTQKavritAttributedStringPasteboardType, true},
    };
    // The data is the single letter x for every type. It is no valid picture, so the enabling has
    // to go by the type alone, without decoding the contents.
    for (const auto& c : cases) {
        if (c.type.isEmpty())
            clipboard.clear();
        else
            clipboard.setDataForType("x", c.type);
        EXPECT_EQ(commands().validateCommand(TQCommandId::Paste).enabled, c.enabled) << c.what;
        // The toolbar item is validated by a separate object, and must agree with the menu command
        // in each case.
        EXPECT_EQ(document().validation().validateToolbarItem(QStringLiteral("paste")), c.enabled) << c.what;
    }
    // The general pasteboard outlives this test, so nothing is left on it for a later one to find.
    clipboard.clear();
}

TEST_F(DocumentCommands, TheWordCountTestShowsTheElapsedSecondsWithThreeDecimals) {
    open();
    commands().performCommand(TQCommandId::WordCountTest);
    ASSERT_FALSE(host.alerts.empty());
    EXPECT_EQ(host.alerts.back().message, QStringLiteral("wordCountTest"));
    // One or more digits, a point and exactly three decimals: 0.012 passes, while 0.12 and 12 do
    // not.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d+\\.\\d{3}$")).match(host.alerts.back().informativeText).hasMatch())
        << host.alerts.back().informativeText.toStdString();
    EXPECT_EQ(panels->beeps, 1);
}

// ---- Inserts

TEST_F(DocumentCommands, TheDateSheetStartsWithTheLongCreationDateAndRemembersTheLastChoices) {
    open();
    selectMain(0);
    // The call returns while the sheet is still open, so the test can work its controls directly
    // and finish it with a click.
    TQInsertDateSheet* sheet = commands().beginInsertDate();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->findChild<QRadioButton*>(QStringLiteral("creationDate"))->isChecked());
    EXPECT_EQ(sheet->dateFormat(), TQInlineDate::formatStringForLongDate());
    EXPECT_TRUE(sheet->findChild<QComboBox*>(QStringLiteral("dateFormat"))->currentText().startsWith(u"Long date ("));

    // Plain text: today's time typed as characters.
    click(*sheet, "plainText");
    // Entry 2 has to be the time format: the typed length below and the format found at the next
    // opening are both compared with formatStringForTime().
    sheet->findChild<QComboBox*>(QStringLiteral("dateFormat"))->setCurrentIndex(2);
    const QString before = text(document());
    click(*sheet, "ok");
    // Only the lengths are compared, since the clock can move on between the sheet's insertion and
    // this line.
    const QString typed =
        TQInlineDate::stringForDate(QDateTime::currentDateTime(), TQInlineDate::formatStringForTime());
    EXPECT_EQ(text(document()).length(), before.length() + typed.length());

    // Reopening shows that OK stored both choices, the kind of date and its format, in place of
    // the starting ones.
    sheet = commands().beginInsertDate();
    EXPECT_TRUE(sheet->findChild<QRadioButton*>(QStringLiteral("plainText"))->isChecked());
    EXPECT_EQ(sheet->dateFormat(), TQInlineDate::formatStringForTime());
    // A field: one character holding the date.
    click(*sheet, "openingDate");
    const qsizetype length = text(document()).length();
    click(*sheet, "ok");
    EXPECT_EQ(text(document()).length(), length + 1);
    // Cancel inserts nothing and remembers nothing.
    sheet = commands().beginInsertDate();
    click(*sheet, "creationDate");
    click(*sheet, "cancel");
    EXPECT_EQ(text(document()).length(), length + 1);
    // The value 2 was stored by the openingDate choice confirmed with OK; the creationDate click
    // before Cancel must not have replaced it.
    EXPECT_EQ(defaults.integerForKey(kTQInsertDateDefaultDateType), 2);
}

TEST_F(DocumentCommands, AHyperlinkOverASelectedAddressStartsWithIt) {
    open();
    selectMain(0);
    type(document(), QStringLiteral("see https://kavrit.test/a now "));
    // "see " takes positions 0 to 3, so the address starts at 4; its 21 characters end just before
    // the following space. The selection is thus the address and nothing around it.
    selectMain(4, 21);
    const QString typed = text(document());
    commands().insertHyperlink();
    ASSERT_TRUE(panels->offeredHyperlink);
    EXPECT_NE(text(document()), typed) << "the hyperlink took the selection's place";
    EXPECT_EQ(panels->offeredHyperlink->urlString(), QStringLiteral("https://kavrit.test/a"));
    EXPECT_EQ(panels->offeredHyperlink->displayText()->string(), QStringLiteral("https://kavrit.test/a"));

    panels->cancelHyperlink = true;
    const QString before = text(document());
    // A caret without a selection gives the panel nothing to start from, even though it stands
    // inside the word "see"; both the text and the address must be offered empty.
    selectMain(2);
    commands().insertHyperlink();
    EXPECT_TRUE(panels->offeredHyperlink->displayText()->string().isEmpty());
    EXPECT_TRUE(panels->offeredHyperlink->urlString().isEmpty()) << "no placeholder address is offered";
    EXPECT_EQ(text(document()), before) << "a cancelled panel inserts nothing";
}

TEST_F(DocumentCommands, ANewTableIsFourByFourRemembersTheCountsAndTakesTheCaret) {
    open();
    selectMain(3);
    TQInsertTableSheet* sheet = commands().beginInsertTable();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->rowCount(), 4);
    EXPECT_EQ(sheet->columnCount(), 4);
    // Tab goes from Rows to Columns, past the rows' stepper.
    sheet->activateWindow();
    // Keyboard focus exists only in the active window; without this wait focusWidget() below could
    // be null and the Tab check would fail for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    QLineEdit* rows = sheet->findChild<QLineEdit*>(QStringLiteral("rows"));
    rows->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rows, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), sheet->findChild<QLineEdit*>(QStringLiteral("columns")));
    retype(*sheet, "rows", QStringLiteral("2"));
    EXPECT_EQ(sheet->findChild<QSpinBox*>(QStringLiteral("rowsStepper"))->value(), 2) << "the stepper follows";
    retype(*sheet, "columns", QStringLiteral("3"));
    click(*sheet, "ok");
    ASSERT_TRUE(current());
    // OK puts the caret into the new table: cell index 0 with length 0 means the first cell, with
    // nothing selected.
    EXPECT_TRUE(current()->inTableCell());
    EXPECT_EQ(current()->cellIndex(), 0u);
    EXPECT_EQ(current()->length(), 0u);

    // Takes the caret out of the table just made, so the second sheet opens from the main text.
    selectMain(0);
    sheet = commands().beginInsertTable();
    ASSERT_TRUE(sheet);
    // The sheet now starts with the 2 and 3 confirmed before, not with the four by four of the
    // first opening.
    EXPECT_EQ(sheet->rowCount(), 2);
    EXPECT_EQ(sheet->columnCount(), 3);
    // No table of no rows: refused with a beep, the sheet stays.
    const windowtest::TestBeeps beeps;
    retype(*sheet, "rows", QStringLiteral("0"));
    click(*sheet, "ok");
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(sheet->isVisible());
    click(*sheet, "cancel");
    // The refused 0 was typed and the sheet then cancelled, so the stored row count is still 2
    // from the confirmed insert.
    EXPECT_EQ(defaults.integerForKey(kTQDefaultNumberOfTableRows), 2);
}

TEST_F(DocumentCommands, ATextBoxFloatsCentredInPlainMainTextWithItsPlaceholderSelected) {
    open();
    selectMain(0);
    commands().performCommand(TQCommandId::InsertTextBox);
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->documentPart()->type(), kDP_FloatingElement);
    EXPECT_EQ(current()->inlineType(), TQInlineLocationType::TextBox);
    // The placeholder has 20 characters, so the range is 0 to 20 and the first key typed will
    // replace all of it.
    EXPECT_EQ(current()->fineRange(), (Range{0, std::uint64_t(QStringLiteral("Enter your text here").length())}));
    // A floating element is looked up by its unique ID together with the start of its page range;
    // the current document part supplies both.
    const Ref<const TQFloatingElement> element = model().floaters().floatingElementWithIdentification(
        current()->documentPart()->uniqueID(), current()->documentPart()->pageRangeStart());
    ASSERT_TRUE(element);
    const Rect page = model().pageMap().pageModelForPageIndex(0)->pageBounds();
    // Half the page less 100 across and 60 down centres a box 200 wide and 120 high. On a page 600
    // wide, for example, the left edge would be at 300 - 100 = 200.
    EXPECT_DOUBLE_EQ(element->origin().x, page.size.width / 2 - 100);
    EXPECT_DOUBLE_EQ(element->origin().y, page.size.height / 2 - 60);
}

TEST_F(DocumentCommands, TextTypedIntoAFloatingTextBoxIsItsTextAndUndoesAsAStep) {
    open();
    selectMain(0);
    commands().performCommand(TQCommandId::InsertTextBox);
    // Kept from the moment of insertion, so that the same box can be looked up again after typing
    // and after undo.
    const Ref<const TQDocumentPart> part = current()->documentPart();
    // Looks the element up on each call, so it reads what the model holds at that moment. A
    // missing element, or one that is no text box, gives a null string and fails the comparison
    // instead of dereferencing null.
    const auto boxText = [&] {
        const Ref<const TQFloatingElement> element =
            model().floaters().floatingElementWithIdentification(part->uniqueID(), part->pageRangeStart());
        const auto* box = element ? dynamic_cast<const TQTextBox*>(element->graphicObject().get()) : nullptr;
        return box ? box->text()->string() : QString();
    };
    // One idle beat passes between inserting the box and typing. The single undo below must take
    // back the typing alone and leave the box in place with its placeholder.
    TQIdleBeatManager::sharedManager()->idleBeat();
    type(document(), QStringLiteral("Boxed"));
    // The selected placeholder is replaced, but the end mark U+0003 lies outside the selection and
    // stays, so the box's text is one character longer than what was typed.
    EXPECT_EQ(boxText(), QStringLiteral("Boxed\u0003")) << "the placeholder replaced";
    EXPECT_EQ(current()->fineRange(), (Range{5, 0}));
    document().undo();
    EXPECT_EQ(boxText(), QStringLiteral("Enter your text here\u0003"));
}

TEST_F(DocumentCommands, ATextBoxInANoteIsInline) {
    open();
    selectMain(5);
    TQTextEditor* text = editor().currentEventResponderEditor();
    ASSERT_TRUE(text);
    text->insertNoteFromStream(model().textModel().noteStreamContainer()->firstFootnoteStream(), nullptr);
    ASSERT_TRUE(editor().isEditingNote());
    // Asserted before the command, so that a failure here is not mistaken for a text box put in
    // the wrong place.
    ASSERT_TRUE(editor().canInsertImage());
    commands().performCommand(TQCommandId::InsertTextBox);
    ASSERT_TRUE(current());
    // The part is still the note, where the same command in main text gives a floating element
    // part; only the inline type says that the caret is in a text box.
    EXPECT_EQ(current()->documentPart()->type(), kDP_Note);
    EXPECT_EQ(current()->inlineType(), TQInlineLocationType::TextBox);
    EXPECT_EQ(current()->fineRange(), (Range{0, std::uint64_t(QStringLiteral("Enter your text here").length())}));
}

TEST_F(DocumentCommands, InsertingAnIndexWithNoneOrOverASelectionBeeps) {
    open();
    ASSERT_TRUE(model().textModel().documentIndexes().empty());
    selectMain(0);
    const QString before = text(document());
    // Two different refusals are counted together: here a caret but no index in the document, then
    // a selection of three characters with a null index. Each must beep once.
    commands().performCommand(TQCommandId::InsertIndex);
    selectMain(0, 3);
    commands().insertIndexForDocumentIndex(nullptr);
    EXPECT_EQ(panels->beeps, 2);
    // Also shows that the selected three characters were not replaced by the refused insertion.
    EXPECT_EQ(text(document()), before);
}

// ---- Comments

TEST_F(DocumentCommands, ACommentsBubbleShowsItsTextAsItIsTyped) {
    open();
    window->resize(900, 900);
    // The keys below are sent to the view, so it has to be visible and focused before the comment
    // is added.
    ASSERT_TRUE(windowtest::showAndFocus(&window->view()));
    model().setAnnotationsPaneVisible(true);
    selectMain(0, 4);
    commands().performCommand(TQCommandId::AddAnnotation);
    QCoreApplication::processEvents();
    // The comment is attached to the first four characters, so the first page is the one whose
    // bubble changes.
    TQPageView* page = window->view().pageViews().front();
    const QWidget* viewport = window->view().parentWidget();
    // Both rectangles are mapped to window coordinates and intersected, which leaves only the part
    // of the page that is on screen. Pixels outside the viewport would belong to other widgets.
    const QRect shownPage = QRect(page->mapTo(window.get(), QPoint(0, 0)), page->size()) &
                            QRect(viewport->mapTo(window.get(), QPoint(0, 0)), viewport->size());
    // Taken after the comment exists but before a key is sent, so any difference later comes from
    // the typing and not from the bubble appearing.
    const QImage before = windowtest::shownPixels(*window).copy(shownPage);
    // As keys, interpreted when the view's batch timer fires; the comment stays a copy being edited.
    QTest::keyClicks(&window->view(), QStringLiteral("Typed"));
    // Has the queued keys interpreted now, so the test need not wait for the timer.
    window->view().flushEventQueue();
    QCoreApplication::processEvents();
    ASSERT_EQ(current()->inlineType(), TQInlineLocationType::Annotation) << "still being edited";
    // What the window shows is the page drawn from nothing, whose bubble holds the text.
    const QImage shown = windowtest::shownPixels(*window).copy(shownPage);
    EXPECT_FALSE(windowtest::compareImages(shown, before).same) << "the bubble changed";
    // Compares the pixels on show with a fresh drawing of the same region. An area that was not
    // repainted after a key would differ here, even though the bubble had changed in some way.
    const windowtest::ImageComparison same = windowtest::compareImages(
        shown, windowtest::grabRegion(*window, shownPage), {.name = QStringLiteral("typed-comment")});
    EXPECT_TRUE(same.same) << same.message.toStdString();
    // Gathers the texts from the bubbles themselves, skipping those without any, because matching
    // images alone would not show that the typed word is in them.
    QStringList texts;
    for (const Ref<TQAnnotationBubblePage>& bubbles : page->annotationsPane()->bubblePages())
        for (const Ref<TQAnnotationBubble>& bubble : bubbles->bubbles())
            if (const Ref<const AttributedString>& text = bubble->location()->annotationText()) texts << text->string();
    EXPECT_TRUE(texts.join(u'|').contains(u"Typed")) << texts.join(u'|').toStdString();
}

TEST_F(DocumentCommands, CommentsAreDeletedInTheSelectionOnlyEditedWithoutTheirEndMarkAndLeftWhenHidden) {
    open();
    selectMain(0, 4);
    ASSERT_TRUE(commands().canInsertAnnotation());
    commands().performCommand(TQCommandId::AddAnnotation);
    ASSERT_EQ(current()->inlineType(), TQInlineLocationType::Annotation) << "the new comment is being edited";
    type(document(), QStringLiteral("note"));
    // The second comment covers 20 to 24, well apart from the first at 0 to 4, so later selections
    // can touch one without the other.
    selectMain(20, 4);
    commands().performCommand(TQCommandId::AddAnnotation);
    type(document(), QStringLiteral("other"));

    // Edit: the comment's text but its end mark.
    selectMain(1);
    commands().performCommand(TQCommandId::EditComment);
    ASSERT_EQ(current()->inlineType(), TQInlineLocationType::Annotation);
    // The four characters of "note" are selected, and the end mark after them is not; typing over
    // the selection therefore keeps the mark.
    EXPECT_EQ(current()->fineRange(), (Range{0, 4}));
    EXPECT_FALSE(commands().canInsertAnnotation()) << "no comment inside a comment";
    // Hiding the pane takes the caret out of it.
    model().setAnnotationsPaneVisible(true);
    commands().performCommand(TQCommandId::ToggleAnnotationsPane);
    EXPECT_FALSE(model().viewSettings().annotationsPaneVisible);
    EXPECT_EQ(current()->inlineType(), TQInlineLocationType::Plain);

    // With a selection the confirmation names it, and only its comments go.
    selectMain(0, 10);
    panels->confirm = false;
    commands().performCommand(TQCommandId::DeleteAllComments);
    ASSERT_EQ(panels->confirmations.size(), 2);
    EXPECT_EQ(panels->confirmations[0], QStringLiteral("Are you sure you want to delete comments in selection?"));
    EXPECT_TRUE(model().hasAnnotations()) << "cancelled";
    panels->confirm = true;
    commands().performCommand(TQCommandId::DeleteAllComments);
    // EditComment serves as the probe: it moves the caret into a comment if there is one at this
    // place, and leaves it in plain text if not.
    selectMain(1);
    commands().performCommand(TQCommandId::EditComment);
    EXPECT_EQ(current()->inlineType(), TQInlineLocationType::Plain) << "no comment left there";
    selectMain(21);
    commands().performCommand(TQCommandId::EditComment);
    EXPECT_EQ(current()->inlineType(), TQInlineLocationType::Annotation) << "the other one stays";

    // The comment at the caret alone; with none there, nothing changes and the items are disabled.
    selectMain(21);
    EXPECT_TRUE(commands().validateCommand(TQCommandId::EditComment).enabled);
    EXPECT_TRUE(commands().validateCommand(TQCommandId::DeleteComment).enabled);
    commands().performCommand(TQCommandId::DeleteComment);
    // The first comment went with the selection, so deleting the second at the caret leaves the
    // document with none.
    EXPECT_FALSE(model().hasAnnotations());
    EXPECT_FALSE(commands().validateCommand(TQCommandId::EditComment).enabled) << "no comment at the caret";
    EXPECT_FALSE(commands().validateCommand(TQCommandId::DeleteComment).enabled) << "no comment at the caret";
    const QString before = text(document());
    commands().performCommand(TQCommandId::DeleteComment);
    EXPECT_EQ(text(document()), before);
    selectMain(0, 4);
    commands().performCommand(TQCommandId::AddAnnotation);
    type(document(), QStringLiteral("again"));

    // Without a selection it names the document.
    selectMain(0);
    commands().performCommand(TQCommandId::DeleteAllComments);
    EXPECT_TRUE(panels->confirmations.last().endsWith(u"\"Commands.kavrit\""));
    EXPECT_FALSE(model().hasAnnotations());
}

// Every dialog of the review commands cancelled.
class CancellingReviewPanels final : public TQDocumentReviewPanels {
public:
    // The negative page stands for a cancelled panel; the methods below answer in the same spirit
    // with an empty optional, 0 or false, so no command waits for a user.
    double runGotoPagePanel(double, QWidget*) override { return -1; }
    std::optional<TQSortingOptions> runSortDialog(const TQSortingOptions&, bool, QWidget*) override { return {}; }
    int runTrackChangesExitSheet(QWidget*) override { return 0; }
    void updateSpellingPanel(const QString&, const QStringList&, const TQSpellingPanelActions&, QWidget*) override {}
    std::int32_t spellAsYouTypeMode() override { return 0; }
    void setSpellAsYouTypeMode(std::int32_t) override {}
    void alert(const QString&, const QString&, QWidget*) override {}
    bool confirmCreateDuplicateRecord(const QString&, QWidget*) override { return false; }
    void beep() override {}
};

// A user choosing every enabled command, at a caret and over a selection, sheets closed as they
// open: nothing may crash, and one undo step a command keeps the text whole.
TEST_F(DocumentCommands, EveryEnabledCommandRunsAtACaretAndOverASelection) {
    open();
    document().commands().review().setPanels(std::make_unique<CancellingReviewPanels>());
    const std::vector<TQCommandId> ids = commands().commandIds();
    // Guards the loop below: with an empty or nearly empty list of commands it would pass without
    // testing anything.
    ASSERT_GT(ids.size(), 50u);
    // Modal dialogs run their own loop: a timer answers them from inside it.
    QTimer modalCloser;
    // A modal dialog blocks performCommand until it ends, so closing it after the call would be
    // too late. The timer keeps firing inside the dialog's own loop and rejects whichever dialog
    // is then active, including one opened after another.
    QObject::connect(&modalCloser, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    modalCloser.start(20);
    // Handles the sheets that return at once and stay open. Events are processed first, so that a
    // dialog still waiting to appear is found, and again afterwards, so that the closing takes
    // effect before the next command.
    const auto closeSheets = [] {
        QCoreApplication::processEvents();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) dialog->reject();
        QCoreApplication::processEvents();
    };
    // The first pass works at a caret at 5, the second over the twelve characters from 5 to 17.
    // Both run on the same document, so each command meets whatever the earlier ones have left.
    for (const Range selection : {Range{5, 0}, Range{5, 12}}) {
        for (const TQCommandId command : ids) {
            // Set anew for each command, since the one before may have moved the caret into a
            // note, a table or a comment.
            selectMain(selection.location, selection.length);
            // Asked only after selecting, because the answer depends on the selection and on the
            // changes made so far; a command skipped in one pass may run in the other.
            if (!commands().validateCommand(command).enabled) continue;
            // Adds the command's selector to any failure reported inside the loop, which would
            // otherwise not say which command caused it.
            SCOPED_TRACE(TQCommandInfoOf(command).selector);
            commands().performCommand(command);
            closeSheets();
        }
    }
    // After both passes there must still be more than a single character, so no command may have
    // emptied the document.
    EXPECT_GT(model().textWrapper().length(), 1u);
}

}  // namespace
}  // namespace kavrit::documenttest
