/*
 * Drives the find strip through its widgets and public calls, and checks what reaches its owner,
 * its status line, the action and set stores, and the shared find buffer. A recording owner stands
 * in for the document: it answers with preset results and logs the searches and replacements it is
 * asked for. The fixture gives each test a fresh strip over a temporary folder, while the closing
 * popup tests build their widgets without a strip. The shared find buffer outlives a single strip
 * and the fixture does not reset it, so tests that read it fill it first.
 */
#include "app/findui/TQFindStripController.h"
#include "app/findui/TQFindStripPopups.h"

#include "app/testing/TestBeeps.h"
#include "app/testing/TestWindows.h"

#include "findsets/TQFindActionManager.h"
#include "findsets/TQFindBuffer.h"
#include "findsets/TQFindSetManager.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/archive/TQColorValue.h"

#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Stands in for the document side of the strip. Tests set the result fields before a command and
// read the logs and counters after it; nothing resets the logs, so they add up over one test.
struct RecordingOwner : TQFindStripControllerOwner {
    // Each entry holds the find expression as plain text and whether the search ran backwards, in
    // call order.
    std::vector<std::pair<QString, bool>> searches;
    std::vector<QString> replacements;
    int replaceOnes = 0;
    bool found = true;
    // The defaults let a search and a single replacement succeed, so a test changes only the
    // result it is about.
    bool replacedOne = true;
    std::uint64_t replaced = 0;
    std::uint64_t matches = 0;  // 0: not counted
    int closed = 0;
    int passed = 0;
    Ref<TQStyleSet> styleSet;
    Ref<TQStyleSet> findStripStyleSet() override { return styleSet; }
    // Empty unless a test assigns it. The scope below passes it on beside the document's own set,
    // and it is how a style set other than the document's gets found by name.
    std::function<Ref<TQStyleSet>(const QString&)> globalStyleSets;
    TQFindActionStyleScope findStripStyleScope() override {
        return {.styleSet = styleSet, .globalStyleSetNamed = globalStyleSets};
    }
    bool findStripFind(const TQFindAction& action, bool backwards) override {
        searches.emplace_back(action.findExpression()->plainTextRepresentation(true), backwards);
        return found;
    }
    std::uint64_t findStripMatchCount(const TQFindAction&) override { return matches; }
    bool findStripReplace(const TQFindAction&) override {
        ++replaceOnes;
        return replacedOne;
    }
    // Logs one "find -> replace" text per call and returns the preset count, from which the strip
    // words its status.
    std::uint64_t findStripReplaceAll(const TQFindAction& action, TQOperationProgressNotifier*) override {
        replacements.push_back(action.findExpression()->plainTextRepresentation(true) + " -> " +
                               action.replaceExpression()->plainTextRepresentation(true));
        return replaced;
    }
    QString findStripSelectionAsString() override { return QStringLiteral("Needle"); }
    void findStripDidClose() override { ++closed; }
    void findStripWantsToPassFocus() override { ++passed; }
};

// Wraps one literal in a group, the form the find and replace fields take, so that a test can set
// an expression without typing it.
Ref<const TQRegexGroup> literal(const QString& text) {
    return TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(text)});
}

using S = std::pair<QString, bool>;

// Member order matters here: the stores and defaults take paths inside the temporary folder, so it
// is declared first, and the strip follows the owner, defaults and stores it is given. Destruction
// runs in reverse, so the strip goes before them.
class FindStrip : public testing::Test {
protected:
    void SetUp() override {
        strip = std::make_unique<TQFindStripController>(owner);
        strip->setDefaults(&defaults);
        strip->setStores(&actions, &sets);
        // Reads the stored mode, so the defaults have to be set before it. The defaults file is in
        // a new folder, which means tests start from the mode used when nothing is stored.
        strip->setModeFromDefault();
        strip->resize(900, strip->height());
        // The key and focus checks need a shown window with the focus in the find field. A failure
        // here is fatal, and gtest then skips the test body.
        ASSERT_TRUE(windowtest::showAndFocus(&strip->findEditor()));
    }
    // Runs the modal dialog the next call opens with the function, then closes it.
    static void withNextModal(std::function<void(QWidget&)> act) {
        QTimer::singleShot(0, [act] {
            if (QWidget* modal = QApplication::activeModalWidget()) act(*modal);
        });
    }
    QTemporaryDir root;
    TQApplicationSupportResourceManager support{root.path()};
    TQFindActionManager actions{support};
    TQFindSetManager sets{support, actions, root.path() + QStringLiteral("/factory")};
    UserDefaults defaults{root.path() + QStringLiteral("/defaults.conf")};
    RecordingOwner owner;
    std::unique_ptr<TQFindStripController> strip;
    windowtest::TestBeeps beeps;
};

TEST_F(FindStrip, OpensExpandedByDefaultAndTheExpandButtonStoresTheMode) {
    EXPECT_EQ(strip->mode(), TQFindStripController::Expanded);
    strip->expandButton().click();
    EXPECT_EQ(strip->mode(), TQFindStripController::Normal);
    EXPECT_FALSE(defaults.boolForKey(kTQDefaultFindStripExpandedKey));
    // A second strip on the same defaults shows that the mode was stored and not just held by the
    // first one.
    TQFindStripController other(owner);
    other.setDefaults(&defaults);
    other.setModeFromDefault();
    EXPECT_EQ(other.mode(), TQFindStripController::Normal);
}

// Return and Next search forwards and Previous backwards, which gives the flags false, true,
// false. The mode changes before the last search, so that one also proves the text moved to the
// other mode's field.
TEST_F(FindStrip, ReturnAndTheButtonsSearchWithTheFieldsExpressionInBothModes) {
    QTest::keyClicks(&strip->findEditor(), QStringLiteral("colour"));
    QTest::keyClick(&strip->findEditor(), Qt::Key_Return);
    strip->previousButton().click();
    strip->toggleMode();
    EXPECT_EQ(strip->findEditor().regex()->plainTextRepresentation(true), QStringLiteral("colour"));
    strip->nextButton().click();
    EXPECT_EQ(owner.searches, (std::vector<S>{S{"colour", false}, S{"colour", true}, S{"colour", false}}));
    // Finding something is silent, as the owner reports success by default.
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(TQFindBuffer::shared().string(), QStringLiteral("colour"));
}

TEST_F(FindStrip, TheNextAndPreviousButtonsShowAndTriggerTheActionsGivenThem) {
    // Without actions given, the strip's own: enabled while there is something to find.
    strip->setFindRegex(TQRegexGroup::groupWithElements({}), false);
    EXPECT_FALSE(strip->nextButton().isEnabled());
    strip->setFindRegex(literal(QStringLiteral("x")), false);
    EXPECT_TRUE(strip->nextButton().isEnabled());
    strip->setFindRegex(TQRegexGroup::groupWithElements({}), false);
    QAction next(QStringLiteral("Find Next"));
    QAction previous(QStringLiteral("Find Previous"));
    int nexts = 0, previouses = 0, changes = 0;
    QObject::connect(&next, &QAction::triggered, [&] { ++nexts; });
    QObject::connect(&previous, &QAction::triggered, [&] { ++previouses; });
    QObject::connect(strip.get(), &TQFindStripController::searchChanged, [&] { ++changes; });
    // From here the buttons follow these actions instead of the strip's own find state.
    strip->setFindCommandActions(&next, &previous);
    QTest::keyClicks(&strip->findEditor(), QStringLiteral("colour"));
    // Typing has to announce the change at least once, so that whoever owns the actions can update
    // them; the exact number of signals is left open.
    EXPECT_GT(changes, 0);
    // Both modes are tried because the actions must hold for the buttons of each. One click per
    // button and mode makes the two triggers expected below.
    for (const TQFindStripController::Mode mode : {TQFindStripController::Normal, TQFindStripController::Expanded}) {
        strip->setMode(mode);
        SCOPED_TRACE(mode);
        EXPECT_EQ(strip->nextButton().actions(), QList<QAction*>{&next}) << "one action: no menu button";
        // The actions are titled "Find Next" and "Find Previous", yet the buttons keep their own
        // short titles.
        EXPECT_EQ(strip->nextButton().text(), QStringLiteral("Next"));
        EXPECT_EQ(strip->previousButton().text(), QStringLiteral("Previous"));
        next.setEnabled(false);
        EXPECT_FALSE(strip->nextButton().isEnabled()) << "the action's state, whatever the strip holds";
        next.setEnabled(true);
        strip->nextButton().click();
        strip->previousButton().click();
    }
    EXPECT_EQ(nexts, 2);
    EXPECT_EQ(previouses, 2);
    EXPECT_TRUE(owner.searches.empty()) << "the actions' owner finds";
}

// Each row presets the owner's answers, runs one command and compares status and beeps. All rows
// share one strip, so a row also shows that the previous row's status was replaced: the plain
// "find" row expects an empty line right after "Nothing Found".
TEST_F(FindStrip, StatusOfEachCommand) {
    QTest::keyClicks(&strip->findEditor(), QStringLiteral("colour"));
    struct Case {
        const char* name;
        bool found;
        bool replacedOne;
        std::uint64_t replaced;
        std::function<void()> command;
        const char* status;
        int beeps;
        // Placed last with a default so that rows without a count can leave it out. Zero means the
        // owner did not count, and a successful find then shows no text.
        std::uint64_t matches = 0;
    };
    // A find or replacement without result beeps once, except for replace and find, which reports
    // "Nothing Found" silently. With a count of 3, a successful find shows "3 Found"; replace all
    // words its own result instead, so 2 gives "2 Replaced" and 0 gives "Nothing Replaced".
    const Case cases[] = {
        {"find, none", false, true, 0, [&] { strip->nextButton().click(); }, "Nothing Found", 1},
        {"find", true, true, 0, [&] { strip->nextButton().click(); }, "", 0},
        {"find, counted", true, true, 0, [&] { strip->nextButton().click(); }, "3 Found", 0, 3},
        {"find previous, counted", true, true, 0, [&] { strip->previousButton().click(); }, "1 Found", 0, 1},
        {"replace and find, counted", true, true, 0, [&] { strip->replaceAndFindButton().click(); }, "2 Found", 0, 2},
        {"replace, none", true, false, 0, [&] { strip->replaceButton().click(); }, "Nothing Replaced", 1},
        {"replace and find, none", false, true, 0, [&] { strip->replaceAndFindButton().click(); }, "Nothing Found", 0},
        {"replace all", true, true, 2, [&] { strip->replaceAllButton().click(); }, "2 Replaced", 0},
        {"replace all, one", true, true, 1, [&] { strip->replaceAllButton().click(); }, "1 Replaced", 0},
        {"replace all, none", true, true, 0, [&] { strip->replaceAllButton().click(); }, "Nothing Replaced", 1},
    };
    for (const Case& c : cases) {
        // The counter runs on across commands, so it is cleared to leave only this row's beeps.
        beeps = 0;
        owner.found = c.found;
        owner.replacedOne = c.replacedOne;
        owner.replaced = c.replaced;
        owner.matches = c.matches;
        c.command();
        EXPECT_EQ(strip->statusText(), QString::fromUtf8(c.status)) << c.name;
        EXPECT_EQ(beeps, c.beeps) << c.name;
    }
}

// The fields start empty, and the commands are called directly as well as by key, so the guard has
// to be in the commands themselves and not only in the disabled buttons.
TEST_F(FindStrip, NothingHappensWithAnEmptyFindExpression) {
    QTest::keyClick(&strip->findEditor(), Qt::Key_Return);
    strip->replaceAndFind();
    strip->replaceAll();
    EXPECT_TRUE(owner.searches.empty());
    EXPECT_TRUE(owner.replacements.empty());
    EXPECT_EQ(owner.replaceOnes, 0);
    EXPECT_FALSE(strip->replaceAllButton().isEnabled());
}

// In expanded mode Tab goes from find to replace and back without leaving the strip, so the
// owner's pass counter stays at 0. The third Tab returns to the replace field, where Return must
// search and not replace.
TEST_F(FindStrip, TabAlternatesTheExpandedFieldsAndReturnInTheReplaceFieldFinds) {
    QTest::keyClicks(&strip->findEditor(), QStringLiteral("colour"));
    QTest::keyClick(&strip->findEditor(), Qt::Key_Tab);
    ASSERT_TRUE(strip->replaceEditor().hasFocus());
    QTest::keyClicks(&strip->replaceEditor(), QStringLiteral("color"));
    QTest::keyClick(&strip->replaceEditor(), Qt::Key_Tab);
    ASSERT_TRUE(strip->findEditor().hasFocus());
    QTest::keyClick(&strip->findEditor(), Qt::Key_Tab);
    QTest::keyClick(&strip->replaceEditor(), Qt::Key_Return);
    EXPECT_EQ(owner.searches, (std::vector<S>{S{"colour", false}}));
    EXPECT_EQ(owner.replaceOnes, 0);
    EXPECT_EQ(strip->replaceRegex()->plainTextRepresentation(true), QStringLiteral("color"));
    EXPECT_EQ(owner.passed, 0);
    strip->toggleMode();
    ASSERT_TRUE(strip->findEditor().hasFocus()) << "the focus follows into the new mode's field";
    QTest::keyClick(&strip->findEditor(), Qt::Key_Tab);
    EXPECT_EQ(owner.passed, 1) << "Tab in the normal field hands the focus to the document";
}

// Escape and the Done button each notify the owner once, hence 2. The strip does not hide itself
// from the owner's view of things: the owner is told both times.
TEST_F(FindStrip, EscapeAndDoneClose) {
    QTest::keyClick(&strip->findEditor(), Qt::Key_Escape);
    strip->doneButton().click();
    EXPECT_EQ(owner.closed, 2);
}

// The plus image tells a user of the small mode that a setting only the expanded mode shows is in
// force. Location 255 with options 0, 1, 8 or 9 counts as plain. Options 3, 5 and 17 are 1 with
// the bit 2, 4 or 16 added, and each of these bits alone brings the plus, as does a location other
// than 255.
TEST_F(FindStrip, TheExpandImageShowsSettingsOfTheExpandedMode) {
    struct Case {
        std::uint32_t location;
        std::uint16_t options;
        bool plain;
    };
    const Case cases[] = {{255, 1, true},  {255, 8, true},   {255, 9, true}, {255, 0, true}, {255, 3, false},
                          {255, 5, false}, {255, 17, false}, {1, 1, false},  {64, 1, false}, {16384, 1, false}};
    for (const Case& c : cases) {
        // The narrowing cast loses nothing, since the largest location in the table is 16384.
        strip->loadFindAction(TQFindAction(TQFindActionFields{.matchLocation = static_cast<std::uint16_t>(c.location),
                                                              .matchOptions = c.options}),
                              false);
        EXPECT_EQ(strip->expandImageName(),
                  c.plain ? QStringLiteral("find_strip_expand_n") : QStringLiteral("find_strip_expand_plus_n"))
            << c.location << " " << c.options;
    }
}

// Ignoring case is on in a new strip, so clicking both boxes turns whole words on and ignoring
// case off, leaving the whole words flag alone.
TEST_F(FindStrip, TheCheckBoxesAndTheScopeSetTheSearch) {
    strip->wholeWordsCheckbox().click();
    strip->ignoreCaseCheckbox().click();
    EXPECT_EQ(strip->matchOptions(), kTQMatchWholeWords);
    strip->scopePopup().setCurrentIndex(strip->scopePopup().findText(QStringLiteral("Comments")));
    // Setting the index in code does not emit activated, which Qt keeps for a choice by the user,
    // so the test emits it to make the strip take the new scope.
    emit strip->scopePopup().activated(strip->scopePopup().currentIndex());
    EXPECT_EQ(strip->matchLocation(), 64u);
    EXPECT_EQ(TQFindBuffer::shared().findAction()->matchLocation(), 64);
}

// Location 10 matches no menu entry. The popup shows "Custom", but the number itself must survive,
// both in the strip and in the action that the next search puts in the shared buffer; otherwise
// searching would silently change the loaded scope.
TEST_F(FindStrip, ALoadedScopeTheMenuLacksIsKeptAsCustom) {
    strip->loadFindAction(TQFindAction(TQFindActionFields{
                              .findExpression = literal(QStringLiteral("x")), .matchLocation = 10, .matchOptions = 1}),
                          false);
    EXPECT_EQ(strip->matchLocation(), 10u);
    EXPECT_EQ(strip->scopePopup().currentText(), QStringLiteral("Custom"));
    strip->nextButton().click();
    EXPECT_EQ(TQFindBuffer::shared().findAction()->matchLocation(), 10);
}

TEST_F(FindStrip, SearchesBecomeRecentOnesAndTheOptionsMenuLoadsThem) {
    QTest::keyClicks(&strip->findEditor(), QStringLiteral("grey"));
    QTest::keyClick(&strip->findEditor(), Qt::Key_Return);
    QTest::keyClick(&strip->findEditor(), Qt::Key_Return);
    // Replacing all with the same settings also counts as the same search, so three commands leave
    // one recent entry.
    strip->replaceAllButton().click();
    const std::vector<QString> recent = actions.recentFindActions();
    ASSERT_EQ(recent.size(), 1u) << "the same search again is not a new recent one";
    strip->setFindRegex(literal(QStringLiteral("other")), false);
    QAction* item = nullptr;
    // Menu texts may be padded, so they are trimmed before the comparison.
    for (QAction* action : strip->optionsPopup().optionsMenu().actions())
        if (action->text().trimmed() == QStringLiteral("grey")) item = action;
    ASSERT_TRUE(item);
    strip->optionsPopup().chooseAction(item);
    EXPECT_EQ(strip->findRegex()->plainTextRepresentation(true), QStringLiteral("grey"));
    // A recent search is loaded by its content alone; it does not become a saved action that a
    // plain save could overwrite.
    EXPECT_TRUE(strip->findActionID().isEmpty());
}

TEST_F(FindStrip, AStoresFailureIsShownInTheStatusLine) {
    // The recent index cannot replace a folder of its name.
    const QString index = actions.folderPath() + QStringLiteral("/recent actions.data");
    // An index file already there would make creating the folder fail. The result is ignored
    // because there may be no such file yet.
    QFile::remove(index);
    ASSERT_TRUE(QDir().mkpath(index));
    QTest::keyClicks(&strip->findEditor(), QStringLiteral("grey"));
    QTest::keyClick(&strip->findEditor(), Qt::Key_Return);
    EXPECT_TRUE(strip->statusText().contains(QStringLiteral("recnet"))) << strip->statusText().toStdString();
    QTest::keyClick(&strip->findEditor(), Qt::Key_Return);
    EXPECT_TRUE(strip->statusText().isEmpty()) << "the same search again writes nothing";
}

// Covers the whole path of a new action: the panel asks for name and set, the stores receive both,
// and the strip takes on the new identity. The options menu then offers a save under that name.
TEST_F(FindStrip, SaveAsAsksANameAndASetAndTheSaveEntryThenNamesIt) {
    // The set already lists an identifier, which shows below that saving appends to the set's
    // order. No action is stored under "FA-OLD", so the action store itself starts empty.
    ASSERT_TRUE(
        sets.addFindSet(TQFindSet({QStringLiteral("FA-OLD")}), QStringLiteral("FS-quotes"), QStringLiteral("Quotes")));
    QTest::keyClicks(&strip->findEditor(), QStringLiteral("''"));
    withNextModal([](QWidget& modal) {
        // The cast is unchecked, so the next modal widget must be the save panel.
        auto& panel = static_cast<TQSaveFindActionPanel&>(modal);
        EXPECT_EQ(panel.nameField().text(), QStringLiteral("untitled Find Action"));
        panel.nameField().clear();
        EXPECT_FALSE(panel.saveButton().isEnabled()) << "no save without a name";
        QTest::keyClicks(&panel.nameField(), QStringLiteral("Straight quotes"));
        panel.findSetPopup().setCurrentIndex(panel.findSetPopup().findText(QStringLiteral("Quotes")));
        // As with the scope popup, the choice counts only once activated is emitted.
        emit panel.findSetPopup().activated(panel.findSetPopup().currentIndex());
        panel.saveButton().click();
    });
    // With true the panel is shown even though the strip could save otherwise; the call returns
    // after the prepared function has clicked Save.
    ASSERT_TRUE(strip->saveFindAction(true));
    const QString saved = strip->findActionID();
    EXPECT_EQ(actions.findActionNameWithID(saved), QStringLiteral("Straight quotes"));
    EXPECT_EQ(strip->findSetID(), QStringLiteral("FS-quotes"));
    EXPECT_EQ(sets.findSetWithID(QStringLiteral("FS-quotes"))->findActions(),
              (std::vector<QString>{QStringLiteral("FA-OLD"), saved}));
    QAction* save = nullptr;
    // The opening quote in the prefix keeps "Save Find Action As..." from matching.
    for (QAction* action : strip->optionsPopup().optionsMenu().actions())
        if (action->text().startsWith(QStringLiteral("Save \""))) save = action;
    ASSERT_TRUE(save);
    EXPECT_EQ(save->text(), QStringLiteral("Save \"Straight quotes\""));
    EXPECT_TRUE(save->isEnabled());
    // The plain save stores over the saved action without asking.
    strip->wholeWordsCheckbox().click();
    strip->optionsPopup().chooseAction(save);
    // Ignoring case was already on and whole words has just been added. Finding both under the old
    // identifier, with one action in the store, proves that the save replaced the action and made
    // no copy.
    EXPECT_EQ(actions.findActionWithID(saved)->matchOptions(), kTQMatchIgnoreCase | kTQMatchWholeWords);
    EXPECT_EQ(actions.allActions().size(), 1u);
}

// Unlike a recent search, an action picked in the panel brings its identifier along, so later
// saves can go to it.
TEST_F(FindStrip, TheLoadPanelsChoiceIsLoadedWithItsIdentity) {
    ASSERT_TRUE(
        actions.addFindAction(TQFindAction(TQFindActionFields{.findExpression = literal(QStringLiteral("teh")),
                                                              .replaceExpression = literal(QStringLiteral("the")),
                                                              .matchLocation = 255,
                                                              .matchOptions = 9}),
                              QStringLiteral("FA-1"), QStringLiteral("Typos")));
    withNextModal([](QWidget& modal) {
        // The panel's widgets are looked up by object name, so renaming them there breaks this
        // test.
        auto* list = modal.findChild<QListWidget*>(QStringLiteral("findActionsList"));
        ASSERT_TRUE(list && list->count() == 1);
        list->item(0)->setSelected(true);
        modal.findChild<QPushButton*>(QStringLiteral("loadFindAction"))->click();
    });
    ASSERT_TRUE(strip->loadFindActionFromPanel());
    EXPECT_EQ(strip->findRegex()->plainTextRepresentation(true), QStringLiteral("teh"));
    EXPECT_EQ(strip->replaceRegex()->plainTextRepresentation(true), QStringLiteral("the"));
    EXPECT_EQ(strip->matchOptions(), 9);
    EXPECT_EQ(strip->findActionID(), QStringLiteral("FA-1"));
}

// The strip starts with the identity "FA-X", which must be dropped: the buffered content comes
// from elsewhere, and keeping the identifier would let a plain save write it over an unrelated
// action.
TEST_F(FindStrip, ABufferedActionFromAnotherStripIsLoadedWithoutIdentity) {
    strip->loadFindAction(TQFindAction(TQFindActionFields{.findExpression = literal(QStringLiteral("x"))}),
                          QStringLiteral("FA-X"), QString());
    RecordingOwner otherOwner;
    TQFindStripController other(otherOwner);
    other.setStores(&actions, &sets);
    other.setDefaults(&defaults);
    other.setModeFromDefault();
    other.setFindRegex(literal(QStringLiteral("Needle")), true);
    // The flag is added to the other strip's starting options, where ignoring case is on, so both
    // flags are expected after the buffer is loaded.
    other.setMatchOptionFlag(kTQMatchWholeWords, true, true);
    strip->loadFromFindBuffer();
    EXPECT_EQ(strip->findRegex()->plainTextRepresentation(true), QStringLiteral("Needle"));
    EXPECT_EQ(strip->matchOptions(), kTQMatchIgnoreCase | kTQMatchWholeWords);
    EXPECT_TRUE(strip->findActionID().isEmpty());
}

TEST_F(FindStrip, TheFieldsFormattingGoesIntoTheActionAndComesBackWithIt) {
    QTest::keyClicks(&strip->findEditor(), QStringLiteral("Big"));
    strip->findEditor().setCharacterAttribute(Number::withDouble(14), kCharacterMainSizeKey);
    // The action is a snapshot. It keeps the size 14 when the field's formatting is removed below,
    // which is why it can be loaded to bring the formatting back.
    const Ref<const TQFindAction> action = strip->findAction();
    ASSERT_TRUE(action->findCharacterOverrides()->valueForKey<Number>(kCharacterMainSizeKey));
    EXPECT_EQ(action->findCharacterOverrides()->valueForKey<Number>(kCharacterMainSizeKey)->doubleValue(), 14);
    // Formatting the find field must not spill into the replace side.
    EXPECT_TRUE(action->replaceOverrides()->isEmpty());
    EXPECT_TRUE(strip->findEditor().auxiliaryButton()->isEnabled());
    strip->findEditor().auxiliaryButton()->click();
    EXPECT_TRUE(strip->findAction()->findCharacterOverrides()->isEmpty()) << "the field's button removes it";
    EXPECT_FALSE(strip->findEditor().auxiliaryButton()->isEnabled());
    strip->loadFindAction(*action, false);
    EXPECT_TRUE(strip->findEditor().characterAttributes()->valueForKey<Number>(kCharacterMainSizeKey));
    // Compares the whole action, so a load followed by a read has to lose nothing.
    EXPECT_TRUE(strip->findAction()->isEqualToFindAction(*action));
}

TEST_F(FindStrip, ACharacterStyleIsStoredByNameAndFoundAgainInTheDocumentsStyleSet) {
    owner.styleSet = makeRef<TQStyleSet>(QStringLiteral("Book"));
    const Ref<TQCharacterStyle> emphasis = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
        QStringLiteral("Times"), QStringLiteral("Italic"), 12, TQColorValue::blackColor());
    emphasis->setStyleName(QStringLiteral("Emphasis"));
    owner.styleSet->addCharacterStyle(emphasis);
    // The owner's set was exchanged after the strip was built, so the strip is told before a style
    // is applied.
    strip->ownerStyleSetChanged();
    QTest::keyClicks(&strip->replaceEditor(), QStringLiteral("x"));
    strip->replaceEditor().setCharacterAttribute(emphasis, kCharacterStyleKey);
    const Ref<const TQFindAction> action = strip->findAction();
    EXPECT_EQ(action->replaceCharacterStyleName(), QStringLiteral("Emphasis"));
    EXPECT_EQ(action->replaceCharacterStyleID(), emphasis->styleID());
    EXPECT_EQ(action->replaceStyleSetName(), QStringLiteral("Book"));
    // Clears the field first, so that the style found afterwards can only have come from loading
    // the action.
    strip->clearReplaceFormatting();
    strip->loadFindAction(*action, false);
    // Compares addresses: the field must hold the very style of the document's set and not a copy
    // with the same name.
    EXPECT_EQ(strip->replaceCharacterAttributes()->rawObjectForKey(kCharacterStyleKey), emphasis.get());
    owner.styleSet = makeRef<TQStyleSet>(QStringLiteral("Other"));
    // The strip is not notified this time, so the load itself has to look in the owner's current
    // set. "Other" lacks "Emphasis", and the replace field ends up without a style.
    strip->loadFindAction(*action, false);
    EXPECT_FALSE(strip->replaceCharacterAttributes()->valueForKey<TQStyle>(kCharacterStyleKey))
        << "a set without the style: none";
}

// The two sides resolve a missing style differently. The replace style is taken from the set the
// action names, here "Novel" and not the document's "Doc". The find style "Quoted" is in neither
// set and is still shown, as a style made from its name.
TEST_F(FindStrip, ALoadedActionsReplaceStyleComesFromItsOwnSetAndItsFindStyleIsMadeByName) {
    owner.styleSet = makeRef<TQStyleSet>(QStringLiteral("Doc"));
    const Ref<TQStyleSet> novel = makeRef<TQStyleSet>(QStringLiteral("Novel"));
    const Ref<TQCharacterStyle> strong = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Strong"));
    novel->addCharacterStyle(strong);
    // Answers "Novel" with that set and any other name with the document's set.
    owner.globalStyleSets = [&](const QString& name) { return name == novel->name() ? novel : owner.styleSet; };
    const Ref<const TQFindAction> action =
        makeRef<TQFindAction>(TQFindActionFields{.findExpression = literal("a"),
                                                 .findCharacterStyleName = QStringLiteral("Quoted"),
                                                 .findStyleSetName = QStringLiteral("Novel"),
                                                 .replaceExpression = literal("b"),
                                                 .replaceCharacterStyleName = QStringLiteral("Strong"),
                                                 .replaceCharacterStyleID = strong->styleID(),
                                                 .replaceStyleSetName = QStringLiteral("Novel"),
                                                 .matchLocation = kTQMatchLocationEverywhere});
    strip->loadFindAction(*action, false);
    EXPECT_EQ(strip->replaceCharacterAttributes()->rawObjectForKey(kCharacterStyleKey), strong.get());
    const auto* quoted = strip->findCharacterAttributes()->valueForKey<TQStyle>(kCharacterStyleKey);
    ASSERT_TRUE(quoted) << "the field shows the style the action names";
    EXPECT_EQ(quoted->styleName(), QStringLiteral("Quoted"));
    EXPECT_EQ(strip->findAction()->replaceStyleSetName(), QStringLiteral("Novel")) << "kept with its style";
    // The find side is written with the document's set name, although the loaded action said
    // "Novel".
    EXPECT_EQ(strip->findAction()->findStyleSetName(), QStringLiteral("Doc"));
    strip->clearReplaceFormatting();
    // Once the foreign style is cleared, nothing ties the replace side to "Novel" and it falls
    // back to the document's set.
    EXPECT_EQ(strip->findAction()->replaceStyleSetName(), QStringLiteral("Doc"));
}

// ---- Popups

TEST(FindStripPopups, TheScopePopupNamesEachLocation) {
    TQMatchLocationPopup popup;
    // The value 3 has no entry of its own, so it is titled "Custom" and must still be returned as
    // 3.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {255, "Everywhere"}, {64, "Comments"}, {2, "Footnotes"}, {16384, "Selection"}, {3, "Custom"}};
    for (const auto& [location, title] : cases) {
        popup.setMatchLocationOption(location);
        EXPECT_EQ(popup.currentText(), QString::fromUtf8(title)) << location;
        EXPECT_EQ(popup.matchLocationOption(), static_cast<std::int32_t>(location));
    }
}

TEST(FindStripPopups, TheOptionsMenuListsTenRecentSearchesNewestFirst) {
    QTemporaryDir root;
    TQApplicationSupportResourceManager support(root.path());
    TQFindActionManager actions(support);
    TQFindStripOptionsPopup popup(&actions);
    // Reads the menu anew on each call and marks disabled entries with " (off)", so one list
    // comparison checks order, text and state together.
    const auto titles = [&popup] {
        QStringList list;
        for (QAction* action : popup.optionsMenu().actions())
            if (!action->isSeparator()) list << action->text().trimmed() + (action->isEnabled() ? "" : " (off)");
        return list;
    };
    EXPECT_EQ(titles(), (QStringList{"No Recent Searches (off)"}));
    // One more than the menu shows: of s1 to s11 the newest ten are listed, from s11 down to s2,
    // and s1 drops out. The popup was built before, so its menu has to follow the store.
    for (int i = 1; i <= 11; ++i)
        ASSERT_TRUE(actions.addRecentFindAction(TQFindAction(
            TQFindActionFields{.findExpression = literal(QStringLiteral("s%1").arg(i)), .matchLocation = 255})));
    QStringList expected;
    for (int i = 11; i >= 2; --i) expected << QStringLiteral("s%1").arg(i);
    EXPECT_EQ(titles(), expected);
    // The save entries go in front of the recent searches. Saving is off until a name is set,
    // since there is no stored action to save over.
    popup.setHasSaveOptions(true);
    EXPECT_EQ(titles().mid(0, 3),
              (QStringList{"Load Find Action", "Save Find Action (off)", "Save Find Action As..."}));
    popup.setSaveFindActionName(QStringLiteral("Quotes"));
    EXPECT_EQ(titles().at(1), QStringLiteral("Save \"Quotes\""));
}

TEST(FindStripPopups, WithActionsDisabledOnlyTheImportCanBeChosen) {
    TQFindSetOptionsPopup popup;
    int chosen = 0;
    QObject::connect(&popup, &TQFindSetOptionsPopup::optionSelected, [&chosen] { ++chosen; });
    popup.setActionsEnabled(false);
    QStringList enabled;
    for (QAction* action : popup.optionsMenu().actions())
        if (!action->isSeparator() && action->isEnabled()) enabled << action->text();
    EXPECT_EQ(enabled, (QStringList{"Import Find Set from file..."}));
    // Relies on the import being the last entry. Triggering a disabled action does nothing, so the
    // signal also confirms that it is enabled.
    popup.optionsMenu().actions().back()->trigger();
    EXPECT_EQ(popup.lastActionType(), TQFindSetOptionsPopup::ImportFindSet);
    EXPECT_EQ(chosen, 1);
}

}  // namespace
}  // namespace kavrit
