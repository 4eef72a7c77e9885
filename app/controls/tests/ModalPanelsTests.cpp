/*
 * Runs the modal panels and a blocking sheet from start to finish and checks their answers. A
 * panel's run call blocks until it closes, so a test first queues its steps with whenModal and
 * then starts the panel; the steps act on it from inside its event loop and leave what they saw in
 * local variables, which are checked after the call returns. The sheet does not block its caller,
 * so its tests call it directly.
 */
#include "app/controls/TQDeletedStreamsDialog.h"
#include "app/controls/TQModalPanels.h"
#include "app/controls/TQStylePopups.h"
#include "app/controls/tests/PanelTestSupport.h"
#include "app/testing/TestBeeps.h"

#include "model/content/TQNoteStream.h"
#include "model/styles/TQStyleSet.h"
#include "platform/foundation/UserDefaults.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kavrit::modalpaneltest {
namespace {

using paneltest::press;
using paneltest::typeIntoField;
using paneltest::whenModal;

// The panel must have a line edit named "field"; the result of the search is used without a null
// check.
QString fieldText(QDialog& panel) { return panel.findChild<QLineEdit*>(QStringLiteral("field"))->text(); }

// 12 is above the limit of 10, so the first OK beeps, puts 10 in the field and leaves the panel
// up. The second step finds that same panel and its OK is accepted.
TEST(ModalPanels, NumberOutsideTheLimitsIsClampedWithABeepAndThePanelStaysOpen) {
    paneltest::PaletteManagerDouble palettes;
    TQModalNumberGetterPanel panel;
    windowtest::TestBeeps beeps;
    QString shownAfterRefusal;
    whenModal({[&](QDialog& p) {
                   typeIntoField(p, QStringLiteral("12"));
                   press(p, "ok");
                   // Read within the same step, since the click is handled before press returns
                   // and the next step would come after more events.
                   shownAfterRefusal = fieldText(p);
               },
               [&](QDialog& p) { press(p, "ok"); }});
    EXPECT_EQ(panel.runPanel({.initialNumber = 3, .minValue = 1, .maxValue = 10}), 10.0);
    EXPECT_EQ(shownAfterRefusal, QStringLiteral("10"));
    EXPECT_EQ(beeps, 1);
    // The palettes are disabled once and enabled once for the whole run; the refused OK in between
    // does not touch them.
    EXPECT_EQ(palettes.manager.calls, (std::vector<bool>{false, true}));
}

// The field has the keys when the panel opens (digits typed at once land in it, replacing the
// number shown), its caption beside it.
TEST(ModalPanels, DigitsTypedAtOnceLandInTheField) {
    paneltest::PaletteManagerDouble palettes;
    TQModalNumberGetterPanel panel;
    QString caption;
    whenModal({[&](QDialog& p) {
        // The focus is looked up only once the window is active, because the keys are meant for
        // the widget that has it then.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
        ASSERT_TRUE(p.focusWidget());
        caption = p.findChild<QLabel*>()->text();
        QTest::keyClicks(p.focusWidget(), QStringLiteral("37"));
        QTest::keyClick(p.focusWidget(), Qt::Key_Return);
    }});
    // The answer 37 shows that the starting 1 was selected: digits added beside it would have
    // given 137 or 371.
    EXPECT_EQ(panel.runPanel({.initialNumber = 1, .title = QStringLiteral("Go to Page"), .caption = "Page:"}), 37.0);
    EXPECT_EQ(caption, u"Page:");
}

TEST(ModalPanels, NumberPanelAnswers) {
    struct Case {
        const char* name;
        TQNumberPanelRequest request;
        // An empty string presses OK with the field left as it opened.
        const char* typed;  // null: Cancel
        double expected;
    };
    // Cancel answers -1.0, the number panel's way of saying that there is no answer. The middle
    // case confirms the starting number untouched, so its text must read back as exactly 10.5.
    const Case cases[] = {
        {"no limits take any number", {.initialNumber = 1}, "123456", 123456},
        {"the shortest form of the start", {.initialNumber = 10.5, .minValue = 1, .maxValue = 20}, "", 10.5},
        {"cancel", {.initialNumber = 4}, nullptr, -1.0},
    };
    for (const Case& c : cases) {
        TQModalNumberGetterPanel panel;
        QString initial;
        whenModal({[&](QDialog& p) {
            initial = fieldText(p);
            // Leaves the step here, so that a cancelled panel gets no typing and no OK.
            if (!c.typed) return press(p, "cancel");
            if (*c.typed) typeIntoField(p, QString::fromLatin1(c.typed));
            press(p, "ok");
        }});
        EXPECT_EQ(panel.runPanel(c.request), c.expected) << c.name;
        EXPECT_EQ(initial, TQPanelNumberText(c.request.initialNumber)) << c.name;
    }
}

TEST(ModalPanels, KeysTypedIntoAShownPanelReplaceItsNumber) {
    TQModalNumberGetterPanel panel;
    whenModal({[&](QDialog& p) {
        // The keys go where the focus is, as a person's do.
        QWidget* focused = p.focusWidget();
        ASSERT_TRUE(focused);
        QTest::keyClicks(focused, QStringLiteral("20"));
        QTest::keyClick(focused, Qt::Key_Return);
    }});
    EXPECT_EQ(panel.runPanel({.initialNumber = 1}), 20);
}

// The string panel answers nullopt on Cancel, so no string is reserved for it. One panel object
// serves both runs.
TEST(ModalPanels, StringPanelCancelAnswersNoneAndARefusedStringKeepsItOpen) {
    TQModalStringGetterPanel panel;
    whenModal({[&](QDialog& p) { press(p, "cancel"); }});
    EXPECT_EQ(panel.runPanel({.initialString = QStringLiteral("Draft")}), std::nullopt);

    int asked = 0;
    // The approver is asked at each OK. "taken" is refused and keeps the panel open, "free"
    // passes, so two questions lead to one answer.
    panel.setApprover([&](const QString& name) {
        ++asked;
        return name != QStringLiteral("taken");
    });
    whenModal({[&](QDialog& p) {
                   typeIntoField(p, QStringLiteral("taken"));
                   press(p, "ok");
               },
               [&](QDialog& p) {
                   typeIntoField(p, QStringLiteral("free"));
                   press(p, "ok");
               }});
    EXPECT_EQ(panel.runPanel({}), std::optional<QString>(QStringLiteral("free")));
    EXPECT_EQ(asked, 2);
}

// Zero is refused with a beep, which leaves 0.0 free to mean Cancel: a caller can tell a chosen
// size from none by testing for zero.
TEST(ModalPanels, OtherFontSizeTakesOnlySizesAboveZero) {
    TQOtherFontSizePanel panel;
    windowtest::TestBeeps beeps;
    whenModal({[&](QDialog& p) {
                   typeIntoField(p, QStringLiteral("0"));
                   press(p, "ok");
               },
               [&](QDialog& p) {
                   typeIntoField(p, QStringLiteral("10.5"));
                   press(p, "ok");
               }});
    EXPECT_EQ(panel.getOtherSize(12), 10.5);
    EXPECT_EQ(beeps, 1);
    whenModal({[&](QDialog& p) { press(p, "cancel"); }});
    EXPECT_EQ(panel.getOtherSize(12), 0.0);
}

TEST(ModalPanels, CitationsDialogOpensOnTheLastDelimiters) {
    QTemporaryDir folder;
    // Points the standard defaults at a file in the temporary folder for this test, so the
    // remembered choice goes there. The folder is declared first and therefore outlives this
    // object.
    const ScopedStandardDefaultsFile standardDefaults(folder.filePath(QStringLiteral("defaults.ini")));
    TQTextToCitationsDialog dialog;
    whenModal({[&](QDialog& p) {
        p.findChild<QComboBox*>(QStringLiteral("popup"))->setCurrentIndex(2);
        press(p, "ok");
    }});
    EXPECT_EQ(dialog.runTextToCitationDialog(), (std::pair{QStringLiteral("~"), QStringLiteral("~")}));

    // A second dialog object shares no members with the first, so the index 2 it opens on must
    // come from the stored defaults.
    TQTextToCitationsDialog next;
    // Starts at an index that means no selection, so a step that never ran cannot pass for a
    // remembered choice.
    int shown = -1;
    whenModal({[&](QDialog& p) {
        shown = p.findChild<QComboBox*>(QStringLiteral("popup"))->currentIndex();
        press(p, "cancel");
    }});
    EXPECT_EQ(next.runTextToCitationDialog(), std::nullopt);
    EXPECT_EQ(shown, 2);
}

// The return values mark the outermost pair: beginBlocking is true only when it puts the sheet up,
// endBlocking only when it takes it down. With two begins, the first end answers false and leaves
// the sheet visible, and the second answers true.
TEST(ModalPanels, BlockingSheetNestsAndCancelForgetsEveryBlock) {
    QWidget window;
    window.show();
    TQDocumentBlockingSheet sheet(&window);
    EXPECT_TRUE(sheet.beginBlocking(QStringLiteral("Scanning")));
    EXPECT_FALSE(sheet.beginBlocking(QStringLiteral("Other")));
    // The nested call passed "Other", but the text of the block that opened the sheet stays.
    EXPECT_EQ(sheet.sheetWindow()->findChild<QLabel*>(QStringLiteral("status"))->text(), QStringLiteral("Scanning"));
    EXPECT_FALSE(sheet.endBlocking());
    EXPECT_TRUE(sheet.sheetWindow()->isVisible());
    EXPECT_TRUE(sheet.endBlocking());
    EXPECT_FALSE(sheet.sheetWindow()->isVisible());
    // The surplus end must not take the count below zero, or the next begin would no longer count
    // as the first.
    EXPECT_FALSE(sheet.endBlocking()) << "an end without a block";
    EXPECT_EQ(sheet.blockNesting(), 0);

    int cancelled = 0;
    QObject::connect(&sheet, &TQDocumentBlockingSheet::cancelled, &sheet, [&] { ++cancelled; });
    sheet.beginBlocking(QStringLiteral("Scanning"));
    sheet.beginBlocking(QStringLiteral("Scanning"));
    // Two blocks are open here. Cancel drops both at once and sends one signal, and the begin
    // after it counts as the outermost again.
    paneltest::press(*sheet.sheetWindow(), "cancel");
    EXPECT_FALSE(sheet.isShowingSheet());
    EXPECT_EQ(sheet.blockNesting(), 0);
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(sheet.beginBlocking(QStringLiteral("Again")));
}

// The sheet's dialog goes with the sheet, and a window that goes first takes the dialog with it.
TEST(ModalPanels, BlockingSheetsDialogGoesWithTheSheetOrItsWindow) {
    QWidget window;
    {
        // The dialog is a child of the window, which lives on, so the sheet itself has to delete
        // it when it goes.
        TQDocumentBlockingSheet sheet(&window);
        sheet.beginBlocking(QStringLiteral("Scanning"));
    }
    EXPECT_TRUE(window.findChildren<QDialog*>().isEmpty());

    auto parent = std::make_unique<QWidget>();
    TQDocumentBlockingSheet sheet(parent.get());
    sheet.beginBlocking(QStringLiteral("Scanning"));
    // Here the window deletes the dialog first. The sheet must notice and answer null, since it is
    // still to be destroyed itself.
    parent.reset();
    EXPECT_EQ(sheet.sheetWindow(), nullptr);
}

TEST(ModalPanels, DeletedStreamsSheetMovesNotesOnlyWhenAStreamIsChosen) {
    auto set = makeRef<TQStyleSet>(QStringLiteral("Set"));
    // The vector keeps the streams alive, so the cases below can hold plain pointers to them.
    const std::vector<Ref<const TQNoteStream>> streams{
        TQNoteStream::noteStreamWithNameStyleSet(QStringLiteral("Footnotes"), *set),
        TQNoteStream::noteStreamWithNameStyleSet(QStringLiteral("Endnotes"), *set)};
    QWidget window;
    struct Case {
        const char* name;
        bool move;
        const char* button;
        bool ok;
        const TQNoteStream* stream;
    };
    // A stream is answered only when moving was chosen and OK pressed. Deleting answers true
    // without a stream, and Cancel answers false without one even though moving was selected.
    const Case cases[] = {{"delete", false, "ok", true, nullptr},
                          {"move", true, "ok", true, streams[1].get()},
                          {"cancel", true, "cancel", false, nullptr}};
    for (const Case& c : cases) {
        TQDeletedStreamsDialog dialog(streams, &window);
        bool popupEnabled = false;
        whenModal({[&](QDialog& d) {
            d.findChild<QRadioButton*>(QString::fromLatin1(c.move ? "move" : "delete"))->setChecked(true);
            auto* popup = d.findChild<QComboBox*>(QStringLiteral("streams"));
            popupEnabled = popup->isEnabled();
            // Done in the delete case too, where the list is disabled: code can still change its
            // index, and the dialog must ignore that choice.
            popup->setCurrentIndex(1);
            press(d, c.button);
        }});
        EXPECT_EQ(dialog.run(), c.ok) << c.name;
        EXPECT_EQ(popupEnabled, c.move) << c.name;
        EXPECT_EQ(dialog.selectedStream().get(), c.stream) << c.name;
    }
}

}  // namespace
}  // namespace kavrit::modalpaneltest
