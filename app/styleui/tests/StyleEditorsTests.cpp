/*
 * Runs the style editors through whole sessions. runSession() queues a test's steps, starts the
 * editor, and the steps end the session by Save, Cancel or closing the window. The fixtures for
 * the kinds of style build on CharacterEditor, which supplies the style set, an owner that records
 * how sessions end, defaults in a temporary directory and counted alerts. Most tests look at three
 * places: the edited copy during the session, the set's own style after it, and the defaults,
 * where some settings are kept.
 */
#include "app/styleui/TQCharacterStyleEditor.h"
#include "app/styleui/TQIndexStyleEditor.h"
#include "app/styleui/TQListStyleEditor.h"
#include "app/styleui/TQNoteStyleEditor.h"
#include "app/styleui/TQPageStyleEditor.h"
#include "app/styleui/TQParagraphStyleEditor.h"
#include "app/styleui/TQSectionStyleEditor.h"
#include "app/styleui/TQStyleManagers.h"
#include "app/styleui/tests/StyleUITestSupport.h"
#include "app/testing/TestBeeps.h"

#include "app/controls/TQEnumPopups.h"
#include "app/controls/TQLineThicknessCombo.h"
#include "app/controls/TQSmallPopups.h"
#include "app/palettes/TQCharacterAttributesUIController.h"
#include "app/services/TQAttributesUIRegistry.h"
#include "app/services/TQLanguagePopups.h"
#include "app/views/TQKavritPreviewView.h"
#include "app/views/TQMarginRulerView.h"

#include "editing/TQAttributesEditor.h"

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/styles/TQNoteSymbolAttributes.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kavrit::styleuitest {

namespace {

// The application's alerts, beep and blocking, counted for the test's length.
class RecordedServices {
public:
    // The copy is taken before the body replaces anything. The new functions capture this object,
    // so the destructor must put the old table back; that also undoes replacements a test makes
    // itself, such as a paper size.
    RecordedServices() : saved_(TQStyleUIServices::shared()) {
        TQStyleUIServices& services = TQStyleUIServices::shared();
        services.showLockedStyleAlert = [this] { ++lockedStyleAlerts; };
        services.showLockedStyleSetAlert = [this] { ++lockedSetAlerts; };
        services.blockManagersAndPalettes = [this] { ++blocks; };
        services.unblockManagersAndPalettes = [this] { ++unblocks; };
    }
    ~RecordedServices() { TQStyleUIServices::shared() = saved_; }
    RecordedServices(const RecordedServices&) = delete;
    RecordedServices& operator=(const RecordedServices&) = delete;

    int lockedStyleAlerts = 0, lockedSetAlerts = 0, blocks = 0, unblocks = 0;
    windowtest::TestBeeps beeps;

private:
    TQStyleUIServices saved_;
};

// Gets one entry for each ended session, true after a save. Comparing the whole vector also shows
// that an end was reported only once.
struct RecordingOwner final : TQStyleEditorOwner {
    void styleEditorDidModifyStyle(TQStyleEditor&, bool modified) override { ended.push_back(modified); }
    std::vector<bool> ended;
};

// The session of the editor with the steps run once it shows; the steps end it (a session still
// running after them is cancelled, failing the test).
bool runSession(TQStyleEditorFrame& editor, bool create, const std::function<void()>& steps) {
    // The timer fires once the session runs its event loop. Capturing by reference works because
    // this function does not return before the session has ended.
    QTimer::singleShot(0, [&] {
        steps();
        // A failed ASSERT inside the steps leaves only the lambda, before it reaches its own Save
        // or Cancel. Ending the session here keeps such a failure from leaving the test waiting.
        if (editor.inSession()) {
            ADD_FAILURE() << "the steps left the session running";
            editor.cancel();
        }
    });
    return editor.runEditingSession(create);
}

// Removes the keyboard mnemonic marks of a button title, so "&Save" is compared as "Save".
QString plain(const QString& title) { return QString(title).remove(u'&'); }

// Called before the editor is made, so that the session runs on a locked set from its start. A
// failed assertion here ends only this helper, not the calling test.
void lock(TQStyleSet& set) {
    set.setLockingState(TQStyleSetLockingState::lockingStateWithValue(1));
    ASSERT_TRUE(set.isLocked());
}

// Null when the variation holds no size of its own. It does not fall back to the base variation,
// which lets the tests tell a stored size from an inherited one.
ObjectRef sizeIn(const TQCharacterStyle& style, int variation) {
    return style.variationDictionary(variation).objectForKey(kCharacterMainSizeKey);
}

// The base variation's size; it always has one.
double baseSize(const TQCharacterStyle& style) {
    const auto* size = dynamic_cast<const Number*>(sizeIn(style, 0).get());
    return size ? size->doubleValue() : -1;
}

// The members depend on their order. The directory comes before the defaults, whose file path is
// taken from it, and the services come first, so they are restored last, after the set and the
// owner are gone.
class CharacterEditor : public testing::Test {
protected:
    CharacterEditor() : defaults(dir.filePath(QStringLiteral("defaults.plist"))) {}

    // Gives the object in the set, not a copy, and looks it up at each call. After a session it
    // therefore shows what the save did to the set.
    Ref<TQCharacterStyle> emphasis() const {
        return TQStyleCast<TQCharacterStyle>(ObjectRef(set->characterStyles()[1]));
    }
    std::unique_ptr<TQCharacterStyleEditor> editorOf(const Ref<TQCharacterStyle>& style) {
        return std::make_unique<TQCharacterStyleEditor>(style, set, &owner, &defaults);
    }

    RecordedServices services;
    QTemporaryDir dir;
    UserDefaults defaults;
    Ref<TQStyleSet> set = validSet(QStringLiteral("Book"), {QStringLiteral("Plain"), QStringLiteral("Emphasis")});
    RecordingOwner owner;
};

TEST_F(CharacterEditor, AnExistingStyleSavesOnlyAfterAChange) {
    // The save is announced once, naming the style and its copy from before the change.
    std::vector<TQStyleModification> announced;
    ObserverToken observer;
    observer.observe(kTQStylesHasBeenModifiedNotification, nullptr, [&](const Notification& n) {
        announced.push_back(TQStyleModificationOfNotification(n.userInfo.get()));
    });
    auto editor = editorOf(emphasis());
    const bool saved = runSession(*editor, false, [&] {
        EXPECT_EQ(editor->window().windowTitle(), QStringLiteral("Character style: Emphasis"));
        EXPECT_EQ(plain(editor->saveButton()->text()), QStringLiteral("Save"));
        EXPECT_FALSE(editor->saveButton()->isEnabled()) << "nothing changed yet";
        EXPECT_FALSE(editor->previousButton()->isVisible()) << "a manager's editor does not step";
        editor->setCurrentCharacterAttribute(kCharacterMainSizeKey, Number::withDouble(14));
        EXPECT_TRUE(editor->saveButton()->isEnabled());
        editor->saveButton()->click();
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(owner.ended, std::vector<bool>{true});
    ASSERT_TRUE(sizeIn(*emphasis(), 0));
    EXPECT_EQ(static_cast<const Number&>(*sizeIn(*emphasis(), 0)).doubleValue(), 14) << "the set's own style object";
    ASSERT_EQ(announced.size(), 1u);
    // The announcement names the set's own style, while the former state is a separate copy.
    // Reading the size from that copy must not give 14, or it would have been taken too late.
    EXPECT_EQ(announced[0].style.get(), emphasis().get());
    ASSERT_TRUE(announced[0].before);
    EXPECT_NE(baseSize(static_cast<const TQCharacterStyle&>(*announced[0].before)), 14) << "the former size";
    EXPECT_EQ(services.blocks, 1);
    EXPECT_EQ(services.unblocks, 1);
}

TEST_F(CharacterEditor, CancelLeavesTheStyle) {
    const double before = baseSize(*emphasis());
    // The edit below sets 14. If the style started there, an unchanged size would prove nothing.
    ASSERT_NE(before, 14);
    auto editor = editorOf(emphasis());
    const bool saved = runSession(*editor, false, [&] {
        editor->setCurrentCharacterAttribute(kCharacterMainSizeKey, Number::withDouble(14));
        editor->cancelButton()->click();
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(owner.ended, std::vector<bool>{false});
    EXPECT_EQ(baseSize(*emphasis()), before) << "the set's style is untouched";
}

TEST_F(CharacterEditor, ClosingTheWindowIsCancelAndEndsTheBlock) {
    const double before = baseSize(*emphasis());
    auto editor = editorOf(emphasis());
    const bool saved = runSession(*editor, false, [&] {
        editor->setCurrentCharacterAttribute(kCharacterMainSizeKey, Number::withDouble(14));
        // Closing must take the same way out as the Cancel button: the owner hears false, the
        // style keeps its size, and the block on managers and palettes is lifted. A close that
        // only hid the window would leave the block in place.
        editor->window().close();
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(owner.ended, std::vector<bool>{false});
    EXPECT_EQ(baseSize(*emphasis()), before);
    EXPECT_EQ(services.unblocks, services.blocks) << "the block ends with the session";
}

TEST_F(CharacterEditor, ANewStyleOffersCreateWithTheNameFocused) {
    auto editor = editorOf(emphasis());
    // With create set, the button is enabled before any change, since a new style can be accepted
    // as it is. An existing style needs a change first.
    runSession(*editor, true, [&] {
        EXPECT_EQ(plain(editor->saveButton()->text()), QStringLiteral("Create"));
        EXPECT_TRUE(editor->saveButton()->isEnabled());
        EXPECT_EQ(editor->window().focusWidget(), editor->nameField());
        editor->cancel();
    });
}

TEST_F(CharacterEditor, TheNameChangesAtEachKeystrokeAndNeverEmpties) {
    auto editor = editorOf(emphasis());
    runSession(*editor, false, [&] {
        QLineEdit* name = editor->nameField();
        name->selectAll();
        // The typed "A" replaces the selected "Emphasis" and "B" extends it, with the edited style
        // following each key. Selecting all and pressing Backspace empties the field, which is
        // refused by showing "AB" again. The whole change lives in the edited copy, so after
        // Cancel the set's style still has its old name.
        QTest::keyClicks(name, QStringLiteral("A"));
        EXPECT_EQ(editor->editedStyle().name(), QStringLiteral("A"));
        QTest::keyClicks(name, QStringLiteral("B"));
        EXPECT_EQ(editor->editedStyle().name(), QStringLiteral("AB"));
        EXPECT_EQ(editor->window().windowTitle(), QStringLiteral("Character style: AB"));
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Backspace);
        EXPECT_EQ(name->text(), QStringLiteral("AB")) << "the emptied name comes back";
        EXPECT_EQ(editor->editedStyle().name(), QStringLiteral("AB"));
        editor->cancel();
    });
    EXPECT_EQ(emphasis()->name(), QStringLiteral("Emphasis"));
}

TEST_F(CharacterEditor, ALockedSetKeepsTheNameAfterEachKeystroke) {
    lock(*set);
    auto editor = editorOf(emphasis());
    runSession(*editor, false, [&] {
        QLineEdit* name = editor->nameField();
        // Each key is refused on its own and the name put back before the next, so two keys give
        // two alerts. The size change is the third, which shows that the lock covers attributes as
        // well as the name.
        QTest::keyClicks(name, QStringLiteral("xy"));
        EXPECT_EQ(services.lockedStyleAlerts, 2);
        EXPECT_EQ(name->text(), QStringLiteral("Emphasis"));
        editor->setCurrentCharacterAttribute(kCharacterMainSizeKey, Number::withDouble(14));
        EXPECT_EQ(services.lockedStyleAlerts, 3);
        EXPECT_FALSE(editor->saveButton()->isEnabled());
        editor->cancel();
    });
    EXPECT_EQ(editor->editedStyle().name(), QStringLiteral("Emphasis"));
}

TEST_F(CharacterEditor, ASizeInVariationCChangesOnlyC) {
    const double before = baseSize(*emphasis());
    auto editor = editorOf(emphasis());
    runSession(*editor, false, [&] {
        // Rows of the table and variation numbers agree: row 0 is the base and row 2 is c. The
        // size written here goes to variation 2 alone, so after the save the base keeps its size
        // and the others checked, 1, 3 and 7, still hold none.
        editor->variationTable()->setCurrentRow(2);
        EXPECT_EQ(editor->currentVariation(), 2);
        EXPECT_FALSE(editor->resetOneVariationButton()->isEnabled()) << "c holds nothing yet";
        editor->setCurrentCharacterAttribute(kCharacterMainSizeKey, Number::withDouble(14));
        EXPECT_TRUE(editor->resetOneVariationButton()->isEnabled());
        editor->saveButton()->click();
    });
    const TQCharacterStyle& saved = *emphasis();
    ASSERT_TRUE(sizeIn(saved, 2));
    EXPECT_EQ(static_cast<const Number&>(*sizeIn(saved, 2)).doubleValue(), 14);
    EXPECT_EQ(baseSize(saved), before);
    for (const int other : {1, 3, 7}) EXPECT_FALSE(sizeIn(saved, other)) << "variation " << other;
}

TEST_F(CharacterEditor, AMissingFontShowsTheWarningInItsVariation) {
    auto editor = editorOf(emphasis());
    runSession(*editor, false, [&] {
        EXPECT_TRUE(editor->missingFontWarning()->isHidden());
        // The warning follows the variation being shown, not the style as a whole. The missing
        // font is put in variation 2, so the warning appears there and goes away when row 0 is
        // chosen, although variation 2 still has that font.
        editor->setVariation(2);
        editor->setCurrentCharacterAttribute(
            kCharacterMainFontKey,
            TQCharacterFont::make(QStringLiteral("Kavrit No Such Family"), QStringLiteral("Regular"), true));
        EXPECT_FALSE(editor->missingFontWarning()->isHidden());
        editor->variationTable()->setCurrentRow(0);
        EXPECT_TRUE(editor->missingFontWarning()->isHidden()) << "the base variation's font is installed";
        editor->cancel();
    });
}

TEST_F(CharacterEditor, ThePreviewSettingsAreStoredOnSaveOnly) {
    auto editor = editorOf(emphasis());
    // Run in both sessions, so they differ only in how they end. The size change is needed for the
    // second: changes to the preview settings are stored with a save, and the size gives the style
    // something to save.
    const auto change = [&] {
        editor->preview()->setText(QStringLiteral("Sample"));
        editor->preview()->setDirection(1);
        editor->setCurrentCharacterAttribute(kCharacterMainSizeKey, Number::withDouble(14));
    };
    runSession(*editor, false, [&] {
        change();
        editor->cancel();
    });
    EXPECT_NE(defaults.stringForKey(kTQCharacterStylePreviewSampleTextKey), QStringLiteral("Sample"));
    // The defaults file starts out without this key, which reads as 0; the test sets direction 1
    // so that a stored value can be told from a missing one.
    EXPECT_EQ(defaults.integerForKey(kTQCharacterStylePreviewDirectionKey), 0);
    runSession(*editor, false, [&] {
        change();
        editor->save();
    });
    EXPECT_EQ(defaults.stringForKey(kTQCharacterStylePreviewSampleTextKey), QStringLiteral("Sample"));
    EXPECT_EQ(defaults.integerForKey(kTQCharacterStylePreviewDirectionKey), 1);
}

TEST_F(CharacterEditor, ThePalettesActOnTheEditorWhileItRuns) {
    auto editor = editorOf(emphasis());
    TQAttributesUIRegistry& registry = TQAttributesUIRegistry::shared();
    runSession(*editor, false, [&] {
        // The registry is shared by the whole application, so the editor has to give its place
        // back when the session ends. The casts turn each pointer into the common base type, which
        // may change the address, so the comparison is between like pointers.
        EXPECT_EQ(registry.frontClient(TQFrontClientFamily::Character),
                  static_cast<TQFrontClient*>(&editor->characterClient()));
        EXPECT_EQ(registry.frontClient(TQFrontClientFamily::Paragraph), static_cast<TQFrontClient*>(editor->preview()));
        editor->cancel();
    });
    EXPECT_NE(registry.frontClient(TQFrontClientFamily::Character),
              static_cast<TQFrontClient*>(&editor->characterClient()));
    EXPECT_NE(registry.frontClient(TQFrontClientFamily::Paragraph), static_cast<TQFrontClient*>(editor->preview()));
}

// ---- Paragraph

class ParagraphEditor : public CharacterEditor {
protected:
    Ref<TQParagraphStyle> text() const { return TQStyleCast<TQParagraphStyle>(ObjectRef(set->paragraphStyles()[0])); }
    std::unique_ptr<TQParagraphStyleEditor> paragraphEditorOf(const Ref<TQParagraphStyle>& style) {
        return std::make_unique<TQParagraphStyleEditor>(style, set, &owner, &defaults);
    }
};

TEST_F(ParagraphEditor, WithoutACharacterStyleTheSampleIsInDummy) {
    auto editor = paragraphEditorOf(text());
    EXPECT_EQ(editor->associatedCharacterStyle()->name(), QStringLiteral("Dummy"));
    // Two calls must give the same object: a new "Dummy" at each call would compare unequal here.
    EXPECT_EQ(editor->associatedCharacterStyle().get(), editor->associatedCharacterStyle().get()) << "made once";
}

TEST_F(ParagraphEditor, TheDirectionFlipsOnlyTheSample) {
    auto editor = paragraphEditorOf(text());
    const ObjectRef before = text()->attributeForKey(xml_direction);
    runSession(*editor, false, [&] {
        // The direction goes to the preview, where right to left reads as 1, and not into the
        // edited style. So Save stays disabled, and the style's own value is still the same object
        // after the session.
        editor->setCurrentParagraphAttribute(xml_direction, ObjectRef(TQParagraphDirection::rightToLeft()));
        EXPECT_EQ(editor->preview()->direction(), 1);
        EXPECT_FALSE(editor->saveButton()->isEnabled());
        EXPECT_FALSE(editor->didMakeChanges());
        editor->cancel();
    });
    EXPECT_EQ(editor->editedParagraphStyle().attributeForKey(xml_direction).get(), before.get());
}

TEST_F(ParagraphEditor, TabTypesIntoThePreview) {
    auto editor = paragraphEditorOf(text());
    runSession(*editor, false, [&] {
        editor->preview()->setText(QStringLiteral("ab"));
        // Qt normally takes Tab to move the focus to the next widget. The preview has to keep the
        // key, so the test gives it the focus and then looks for the tab character in its text.
        editor->preview()->setFocus();
        QTest::keyClick(editor->preview(), Qt::Key_Tab);
        EXPECT_TRUE(editor->preview()->getText().contains(u'\t')) << editor->preview()->getText().toStdString();
        editor->cancel();
    });
}

TEST_F(ParagraphEditor, ALockedSetPutsARulerDragBack) {
    lock(*set);
    auto editor = paragraphEditorOf(text());
    const ObjectRef before = editor->editedParagraphStyle().attributeForKey(xml_alignment);
    runSession(*editor, false, [&] {
        // As the ruler and the controls send a change.
        editor->setCurrentParagraphAttribute(xml_alignment, ObjectRef(TQParagraphAlignment::alignmentWithValue(2)));
        EXPECT_EQ(services.lockedStyleAlerts, 1);
        EXPECT_FALSE(editor->saveButton()->isEnabled());
        // A drag sends a change for each move of the pointer: one alert for the whole drag, and one
        // for the next change after it.
        QWidget* surface = &editor->window();
        // The alerts add up as follows: the change before the press gives the first, the three
        // changes while the button is down share the second, and the change after the release
        // gives the third. A refusal on every change of a drag would show a blocking alert for
        // each move of the pointer.
        QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(5, 5));
        for (int value : {1, 2, 1})
            editor->setCurrentParagraphAttribute(xml_alignment,
                                                 ObjectRef(TQParagraphAlignment::alignmentWithValue(value)));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(services.lockedStyleAlerts, 2);
        editor->setCurrentParagraphAttribute(xml_alignment, ObjectRef(TQParagraphAlignment::alignmentWithValue(1)));
        EXPECT_EQ(services.lockedStyleAlerts, 3);
        editor->cancel();
    });
    // Compared with the value from before the session: the edited copy has none of the refused
    // alignments left.
    EXPECT_EQ(editor->editedParagraphStyle().attributeForKey(xml_alignment).get(), before.get());
}

TEST_F(ParagraphEditor, AnEditorOpenedWhileBlockedLeavesTheOuterBlock) {
    // The application controller's nesting count, as the shell binds it.
    int nesting = 1;
    // These replace the counting functions of the fixture. The count starts at 1 for a block
    // already in force, goes to 2 during the session and must return to 1. An editor that ended
    // all blocking would bring it to 0 and free the palettes under the outer owner.
    TQStyleUIServices::shared().blockManagersAndPalettes = [&] { ++nesting; };
    TQStyleUIServices::shared().unblockManagersAndPalettes = [&] { --nesting; };
    auto editor = paragraphEditorOf(text());
    runSession(*editor, false, [&] {
        EXPECT_EQ(nesting, 2);
        editor->window().close();
    });
    EXPECT_EQ(nesting, 1) << "the outer block stays";
}

// ---- Section

class SectionEditor : public CharacterEditor {
protected:
    Ref<TQSectionStyle> section() const { return TQStyleCast<TQSectionStyle>(ObjectRef(set->sectionStyles()[0])); }
    std::unique_ptr<TQSectionStyleEditor> sectionEditorOf(const Ref<TQSectionStyle>& style) {
        return std::make_unique<TQSectionStyleEditor>(style, set, &owner, &defaults);
    }
};

TEST_F(SectionEditor, TheTextsAttributesStayAtTheirDefaults) {
    auto editor = sectionEditorOf(section());
    runSession(*editor, false, [&] {
        // Column order and the place where a section starts belong to the text and not to a
        // section style. The editor ignores both keys: nothing counts as changed, and the controls
        // still show left to right and value 0.
        editor->setCurrentSectionAttribute(kColumnOrderKey, ObjectRef(TQColumnOrder::rightToLeft()));
        editor->setCurrentSectionAttribute(kSectionStartOnKey, ObjectRef(TQSectionStartOn::sectionStartOnWithValue(1)));
        EXPECT_FALSE(editor->didMakeChanges());
        EXPECT_FALSE(editor->saveButton()->isEnabled());
        const TQSectionAttributesOutlets& o = editor->attributeWidgets()->outlets();
        EXPECT_EQ(o.columnOrder->selectedValue().get(), TQColumnOrder::leftToRight());
        EXPECT_EQ(o.sectionStartOnPopup->selectedValue().get(), TQSectionStartOn::sectionStartOnWithValue(0));
        editor->cancel();
    });
}

TEST_F(SectionEditor, TwoColumnsEnableTheGutter) {
    auto editor = sectionEditorOf(section());
    runSession(*editor, false, [&] {
        const TQSectionAttributesOutlets& o = editor->attributeWidgets()->outlets();
        ASSERT_EQ(o.columnCountField->text(), QStringLiteral("1"));
        EXPECT_FALSE(o.gutterWidthField->isEnabled());
        // Raising the count from 1 to 2 enables the gutter at once, while the session still runs.
        // The order control still reads left to right. The save then writes the count to the set's
        // style, where it is read as an unsigned 2.
        editor->attributeWidgets()->setCurrentColumnCount(2);
        EXPECT_TRUE(o.gutterWidthField->isEnabled());
        EXPECT_EQ(o.columnOrder->selectedValue().get(), TQColumnOrder::leftToRight());
        editor->saveButton()->click();
    });
    ASSERT_TRUE(section()->columnCount());
    EXPECT_EQ(section()->columnCount()->unsignedValue(), 2u);
}

TEST_F(SectionEditor, ALockedSetRefusesEveryChange) {
    lock(*set);
    auto editor = sectionEditorOf(section());
    runSession(*editor, false, [&] {
        editor->attributeWidgets()->setCurrentColumnCount(2);
        // The section controls can send a column order along with the count when one column
        // becomes several. Still only one alert is expected for this single action, and the field
        // goes back to "1".
        EXPECT_EQ(services.lockedStyleAlerts, 1);
        EXPECT_EQ(editor->attributeWidgets()->outlets().columnCountField->text(), QStringLiteral("1"));
        editor->cancel();
    });
}

// ---- Page

class PageStyleEditor : public CharacterEditor {
protected:
    Ref<TQPageStyle> page() const { return TQStyleCast<TQPageStyle>(ObjectRef(set->pageStyles()[0])); }
    std::unique_ptr<TQPageStyleEditor> pageEditorOf(const Ref<TQPageStyle>& style) {
        return std::make_unique<TQPageStyleEditor>(style, set, &owner, &defaults);
    }
    static QStringList visibleTabs(const TQPageStyleEditor& editor) {
        QStringList names;
        for (const TQTabViewItem* item : editor.tabView()->visibleItems()) names << item->name();
        return names;
    }
    static QString selectedTab(const TQPageStyleEditor& editor) {
        // An empty string means that no tab is selected, so a test comparing with an identifier
        // fails instead of reading through a null item.
        return editor.tabView()->selectedItem() ? editor.tabView()->selectedItem()->identifier() : QString();
    }
    // The page type each picture of the spread shows, left then right.
    static std::pair<int, int> spread(const TQPageStyleEditor& editor) {
        return {editor.picture(TQPageStyleEditor::Picture::left)->pageType(),
                editor.picture(TQPageStyleEditor::Picture::right)->pageType()};
    }
};

TEST_F(PageStyleEditor, OddAndEvenPagesShowTheSpreadWhoseDirectionIsKeptAfterCancel) {
    auto editor = pageEditorOf(page());
    runSession(*editor, false, [&] {
        EXPECT_EQ(visibleTabs(*editor), QStringList{QStringLiteral("All Pages")});
        editor->differentOddAndEvenBox()->click();
        EXPECT_EQ(visibleTabs(*editor), QStringList{QStringLiteral("Odd/Even")});
        EXPECT_EQ(selectedTab(*editor), QStringLiteral("oddAndEven"));
        // Page type 1 is odd and 2 is even. Left to right, the even page stands on the left, which
        // gives (2, 1); the direction button swaps this to (1, 2). The left picture must then also
        // take the attributes of the odd page, so both its type and its contents are checked.
        EXPECT_EQ(spread(*editor), std::make_pair(2, 1)) << "even on the left";
        const TQPageWidget* left = editor->picture(TQPageStyleEditor::Picture::left);
        EXPECT_EQ(left->spreadPartAttributes().get(), editor->editedPageStyle().evenAttributes().get());
        editor->directionButton()->click();
        EXPECT_EQ(spread(*editor), std::make_pair(1, 2)) << "right to left: odd on the left";
        EXPECT_EQ(left->spreadPartAttributes().get(), editor->editedPageStyle().oddAttributes().get());
        editor->cancel();
    });
    // The style may have no value at all here, which counts as off like a stored false. Cancel has
    // dropped the odd and even choice, but the direction is a setting of the editor and is stored
    // even so.
    EXPECT_FALSE(page()->differentOddAndEven() && page()->differentOddAndEven()->boolValue());
    EXPECT_TRUE(defaults.boolForKey(kTQPageStyleEditorDirectionKey)) << "the direction is kept after Cancel";
    auto next = pageEditorOf(page());
    runSession(*next, false, [&] {
        EXPECT_TRUE(next->isRTL());
        next->cancel();
    });
}

TEST_F(PageStyleEditor, TheDirectionAloneIsNoChange) {
    auto editor = pageEditorOf(page());
    runSession(*editor, false, [&] {
        editor->directionButton()->click();
        EXPECT_TRUE(editor->isRTL());
        // The direction belongs to the editor's display and not to the page style, so it enables
        // no save.
        EXPECT_FALSE(editor->didMakeChanges());
        EXPECT_FALSE(editor->saveButton()->isEnabled());
        editor->cancel();
    });
}

TEST_F(PageStyleEditor, FacingPagesRightToLeftPutTheInnerMarginRight) {
    auto editor = pageEditorOf(page());
    runSession(*editor, false, [&] {
        const TQPageWidget* all = editor->picture(TQPageStyleEditor::Picture::all);
        // The inner side moves to the right only when both conditions hold. It is on the left at
        // first, stays there when the direction alone is reversed, and changes once facing pages
        // are switched on as well. The picture of the first page must follow the same rule as the
        // one for all pages.
        EXPECT_TRUE(all->innerSideOnLeft());
        editor->directionButton()->click();
        EXPECT_TRUE(all->innerSideOnLeft()) << "without facing pages the inner side is the left";
        editor->facingPagesBox()->click();
        EXPECT_TRUE(editor->editedPageStyle().marginsAndOrientation()->facingPages());
        EXPECT_FALSE(all->innerSideOnLeft());
        EXPECT_FALSE(editor->picture(TQPageStyleEditor::Picture::first)->innerSideOnLeft());
        EXPECT_TRUE(all->pageMargins().facingPages);
        editor->saveButton()->click();
    });
    EXPECT_TRUE(page()->marginsAndOrientation()->facingPages());
}

TEST_F(PageStyleEditor, HidingTheChosenFirstPageTabClearsTheSelections) {
    auto editor = pageEditorOf(page());
    runSession(*editor, false, [&] {
        editor->differentFirstPageBox()->click();
        EXPECT_EQ(visibleTabs(*editor), (QStringList{QStringLiteral("First Page"), QStringLiteral("All Pages")}));
        // Page type 0 is the first page. Once its box is cleared, its tab is hidden while still
        // chosen, and the selection has to move to "all", the one tab left visible.
        editor->setSelectedPageType(0);
        EXPECT_EQ(selectedTab(*editor), QStringLiteral("first"));
        editor->differentFirstPageBox()->click();
        EXPECT_EQ(visibleTabs(*editor), QStringList{QStringLiteral("All Pages")});
        EXPECT_EQ(selectedTab(*editor), QStringLiteral("all"));
        editor->cancel();
    });
}

TEST_F(PageStyleEditor, ThePalettesPageTypesChooseTheVisibleTab) {
    auto editor = pageEditorOf(page());
    runSession(*editor, false, [&] {
        // The page type is remembered even when it has no tab of its own: type 2 gives "all" as
        // the tab but is still reported as 2. Once the odd and even tab is visible, type 1 chooses
        // it, and the unknown type 7 leaves that choice alone.
        editor->setSelectedPageType(2);
        EXPECT_EQ(selectedTab(*editor), QStringLiteral("all")) << "no odd and even tab to show";
        EXPECT_EQ(editor->selectedPageType(), 2);
        editor->differentOddAndEvenBox()->click();
        editor->setSelectedPageType(1);
        EXPECT_EQ(selectedTab(*editor), QStringLiteral("oddAndEven"));
        editor->setSelectedPageType(7);
        EXPECT_EQ(selectedTab(*editor), QStringLiteral("oddAndEven")) << "an unknown type chooses nothing";
        editor->cancel();
    });
}

TEST_F(PageStyleEditor, OrientationAndPaperFollowTheStyleAndThePrintSettings) {
    auto editor = pageEditorOf(page());
    runSession(*editor, false, [&] {
        editor->landscapeButton()->click();
        EXPECT_TRUE(editor->editedPageStyle().marginsAndOrientation()->landscapeOrientation());
        EXPECT_TRUE(editor->picture(TQPageStyleEditor::Picture::all)->landscape());
        // The buttons name their picture in a property. After the click the chosen orientation has
        // the name ending in "_h" and the other the name ending in "_n", so a click has to update
        // both buttons.
        EXPECT_EQ(editor->landscapeButton()->property("tqImageName").toString(),
                  QStringLiteral("page_style_editor_orientation_landscape_h"));
        EXPECT_EQ(editor->portraitButton()->property("tqImageName").toString(),
                  QStringLiteral("page_style_editor_orientation_portrait_n"));
        editor->cancel();
    });
    // Set between two sessions of one editor: the second session must ask for the paper size again
    // instead of keeping what it had in the first. The fixture puts the former function back.
    TQStyleUIServices::shared().paperSize = [] { return MakeSize(612, 792); };
    runSession(*editor, false, [&] {
        EXPECT_EQ(editor->picture(TQPageStyleEditor::Picture::all)->paperSize(), MakeSize(612, 792));
        editor->cancel();
    });
}

TEST_F(PageStyleEditor, ALockedSetRefusesChangesFromControlsAndPictures) {
    lock(*set);
    auto editor = pageEditorOf(page());
    runSession(*editor, false, [&] {
        // Two ways into the style are tried, a check box and the margins set directly, and each
        // gives an alert of its own. Qt has already toggled the box by the time the change is
        // refused, so the editor must set it back.
        editor->differentOddAndEvenBox()->click();
        EXPECT_EQ(services.lockedStyleAlerts, 1);
        EXPECT_FALSE(editor->differentOddAndEvenBox()->isChecked()) << "shown as the style has it again";
        editor->setMargins(TQPageMarginsMake(false, 10, 10, 10, 10));
        EXPECT_EQ(services.lockedStyleAlerts, 2);
        EXPECT_FALSE(editor->didMakeChanges());
        editor->cancel();
    });
}

// ---- List

// A left click in the middle of the sample's height, at x across the view.
void clickSample(TQListAttributesEditorView& view, std::size_t index, double x) {
    const Rect r = view.sampleRect(index);
    // Sample rectangles count y upwards from the bottom of the view, while Qt counts downwards
    // from the top. In a view 200 high, a sample at y 2 with height 20 has its middle at 12, which
    // is y 188 for Qt.
    const double yDown = view.height() - (r.origin.y + r.size.height / 2);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(int(x), int(yDown)));
}

class ListStyleEditing : public CharacterEditor {
protected:
    Ref<TQListStyle> list() const { return TQStyleCast<TQListStyle>(ObjectRef(set->listStyles()[0])); }
    std::unique_ptr<TQListStyleEditor> listEditorOf(const Ref<TQListStyle>& style) {
        return std::make_unique<TQListStyleEditor>(style, set, &owner, &defaults);
    }
    // Levels count from 1 here, while samples and selections count from 0, so sample 4 is level 5.
    static double margin(const TQListStyle& style, int level) {
        return style.listLevelAttributesForLevel(level)->marginPosition();
    }
};

struct CountingLevelsOwner final : TQListAttributesEditorViewOwner {
    Ref<TQListStyle> style = TQListStyle::defaultListStyle();
    Ref<TQStyleSet> set = validSet(QStringLiteral("Levels"));
    int changes = 0;
    const TQListStyle* listStyle() const override { return style.get(); }
    const TQParagraphDirection* paragraphDirection() const override {
        return TQParagraphDirection::paragraphDirectionWithIsRTL(false);
    }
    const TQStyleSet* listStyleSet() const override { return set.get(); }
    void selectedLeveleChanged() override { ++changes; }
};

// The view in a scroll area of the given viewport height.
struct LevelsViewInScroll {
    // Without frame and scroll bars the viewport is exactly 400 wide and as high as asked, which
    // the tests use in their arithmetic. setWidget() gives the view to the scroll area, so it must
    // not be deleted here. The owner is declared first and therefore outlives the view that points
    // to it.
    explicit LevelsViewInScroll(int height) {
        scroll.setFrameShape(QFrame::NoFrame);
        scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll.resize(400, height);
        scroll.setWidget(view);
        scroll.show();
        view->setOwner(&owner);
    }
    CountingLevelsOwner owner;
    QScrollArea scroll;
    TQListAttributesEditorView* view = new TQListAttributesEditorView;
};

TEST(ListLevelsView, AClickAcrossASampleSelectsItOnceAndTheMarginsSelectNothing) {
    LevelsViewInScroll shown(900);
    TQListAttributesEditorView& view = *shown.view;
    ASSERT_EQ(view.sampleCount(), 9u);
    EXPECT_GT(view.strikeOffsets(), 0) << "a taller viewport leaves spare height";
    // The three places are near the left edge, in the middle and near the right edge: the whole
    // width of the view selects, including the strip left of the sample. Only the first click
    // changes the level from 0 to 4, so the owner is told once.
    for (const double x : {1.0, 200.0, 399.0}) {
        clickSample(view, 4, x);
        EXPECT_EQ(view.selectedLevel(), 4u) << "x " << x;
    }
    EXPECT_EQ(shown.owner.changes, 1) << "clicking the selected sample again does nothing";
    // Below level nine: the 2-point edge, then the spare height.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(200, view.height() - 1));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(200, int(view.height() - view.strikeOffsets() / 2)));
    EXPECT_EQ(view.selectedLevel(), 4u);
    EXPECT_EQ(shown.owner.changes, 1);
}

TEST(ListLevelsView, TheSamplesStackFromTwoPointsAtTenAndAShortViewportScrolls) {
    LevelsViewInScroll shown(60);
    TQListAttributesEditorView& view = *shown.view;
    EXPECT_EQ(view.strikeOffsets(), 0);
    // Walks the samples from the bottom up. The loop gives i the values 8 down to 0, and the
    // unsigned index never goes below zero because the test comes before the decrement. The last
    // level starts at y 2 and each one before it begins where the former ends.
    double y = 2;
    for (std::size_t i = 9; i-- > 0;) {
        const Rect r = view.sampleRect(i);
        EXPECT_EQ(r.origin.x, 10) << i;
        EXPECT_DOUBLE_EQ(r.origin.y, y) << i;
        // Of the 400 points, 10 are left free on the left and 2 on the right, so a sample is 388
        // wide.
        EXPECT_EQ(r.size.width, 400 - 12) << i;
        EXPECT_GT(r.size.height, 0) << i;
        y += r.size.height;
    }
    EXPECT_EQ(view.height(), int(std::ceil(y + 2))) << "the samples and the two edges";
}

TEST(ListLevelsView, TheArrowsStopAtTheEnds) {
    LevelsViewInScroll shown(300);
    TQListAttributesEditorView& view = *shown.view;
    // Up at level 0 and Down at level 8 do nothing, and 9 is refused because the nine samples are
    // numbered 0 to 8. Only the moves to 8 and then to 7 remain, hence the two changes at the end.
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(view.selectedLevel(), 0u);
    view.setSelectedLevel(8);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.selectedLevel(), 8u);
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(view.selectedLevel(), 7u);
    view.setSelectedLevel(9);
    EXPECT_EQ(view.selectedLevel(), 7u);
    EXPECT_EQ(shown.owner.changes, 2);
}

TEST(ListLevelsView, TheUnfocusedSelectionIsGreyOverTheSample) {
    LevelsViewInScroll shown(400);
    TQListAttributesEditorView& view = *shown.view;
    view.setSelectedLevel(2);
    view.setIsFocused(false);
    const QImage image = view.grab().toImage();
    const Rect r = view.sampleRect(2);
    // Right of the short text, inside the sample.
    const int x = int(r.maxX()) - 3;
    const int y = int(view.height() - (r.origin.y + r.size.height / 2));
    // 0.831 of 255 is 211.9, rounded to 212. The strip left of the samples and the unselected
    // sample 4 must stay white, so the grey neither covers the whole width of the view nor marks
    // other samples.
    EXPECT_EQ(image.pixel(x, y), qRgb(212, 212, 212)) << "grey 0.831";
    EXPECT_EQ(image.pixel(5, y), qRgb(255, 255, 255)) << "left of the samples";
    const Rect other = view.sampleRect(4);
    EXPECT_EQ(image.pixel(x, int(view.height() - (other.origin.y + other.size.height / 2))), qRgb(255, 255, 255));
}

TEST_F(ListStyleEditing, TheFifthSamplesMarginChangesOnlyLevelFive) {
    auto editor = listEditorOf(list());
    // Taken from level 4 and used below for all levels except the fifth, which works because the
    // levels of this style start with the same margin.
    const double before = margin(*list(), 4);
    runSession(*editor, false, [&] {
        clickSample(*editor->levelsView(), 4, 100);
        EXPECT_EQ(editor->levelLabel()->text(), QStringLiteral("Selected: Level five"));
        EXPECT_EQ(editor->editedLevel(), 5);
        editor->marginField()->setText(QStringLiteral("72.123456789pt"));
        // setText() clears the modified mark and emits no editingFinished. Both are supplied by
        // hand to stand for a person's typing, followed by leaving the field.
        editor->marginField()->setModified(true);
        emit editor->marginField()->editingFinished();
        EXPECT_TRUE(editor->saveButton()->isEnabled());
        editor->saveButton()->click();
    });
    // The margin is stored as a float, so the expected value goes through the same rounding;
    // comparing with the double 72.123456789 would fail.
    EXPECT_EQ(margin(*list(), 5), double(float(72.123456789))) << "kept in single precision";
    for (const int level : {1, 2, 3, 4, 6, 7, 8, 9}) EXPECT_EQ(margin(*list(), level), before) << level;
}

TEST_F(ListStyleEditing, ReplicateToAllCopiesPositionsAndSymbolLookNotNumbering) {
    auto style = list();
    // Gives each level values of its own before the editor is made. Index 2 is level 3 with the
    // positions 3, 6 and 9, and these must end up in all nine levels. The type and format are not
    // copied: level 5, for example, keeps 5 % 4 = 1 and 5 % 3 = 2.
    for (int level = 1; level <= 9; ++level)
        style->setListLevelAttributesForLevel(
            TQListLevelAttributes::make(level, level * 2, level * 3, level % 4, level % 3, nullptr), level);
    auto editor = listEditorOf(style);
    const Dictionary red{{kCharacterMainSizeKey, ObjectRef(Number::withDouble(7))}};
    runSession(*editor, false, [&] {
        editor->levelsView()->setSelectedLevel(2);
        // Sent as a change by a person, so it is stored in level 3 first. Replicating afterwards
        // carries this look to the other levels together with the positions.
        editor->symbolAttributesButton()->setAttributes(red, true);
        editor->replicateButton()->click();
        editor->saveButton()->click();
    });
    for (int level = 1; level <= 9; ++level) {
        const Ref<const TQListLevelAttributes> l = style->listLevelAttributesForLevel(level);
        EXPECT_EQ(l->marginPosition(), 3) << level;
        EXPECT_EQ(l->indentPosition(), 6) << level;
        EXPECT_EQ(l->symbolPosition(), 9) << level;
        EXPECT_EQ(l->symbolType(), level % 4) << level;
        EXPECT_EQ(l->symbolFormat(), level % 3) << level;
        ASSERT_TRUE(l->symbolCharacterAttributes()) << level;
        EXPECT_TRUE(l->symbolCharacterAttributes()->isEqual(red)) << level;
    }
}

TEST_F(ListStyleEditing, TheRulersOverrideChangesTheSelectedLevel) {
    auto editor = listEditorOf(list());
    runSession(*editor, false, [&] {
        editor->levelsView()->setSelectedLevel(6);
        EXPECT_EQ(editor->ruler()->mode(), 1) << "the ruler shows list positions";
        // The override holds an indent and nothing else, as the ruler sends it. It must land in
        // the selected level: index 6 is level 7.
        const auto override =
            TQListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingIndentPosition(40);
        editor->setCurrentListLevelOverride(override);
        EXPECT_EQ(editor->editedListStyle().listLevelAttributesForLevel(7)->indentPosition(), 40);
        editor->cancel();
    });
    EXPECT_NE(list()->listLevelAttributesForLevel(7)->indentPosition(), 40) << "Cancel keeps the style";
}

TEST_F(ListStyleEditing, TheDirectionIsKeptOnSaveOnly) {
    auto editor = listEditorOf(list());
    runSession(*editor, false, [&] {
        editor->directionButton()->click();
        EXPECT_FALSE(editor->didMakeChanges());
        editor->cancel();
    });
    EXPECT_FALSE(defaults.boolForKey(kTQListStylePreviewDirectionKey));
    // A new editor, so its direction comes from the defaults and not from the state the first one
    // was left in.
    editor = listEditorOf(list());
    runSession(*editor, false, [&] {
        EXPECT_FALSE(editor->isRTL());
        editor->directionButton()->click();
        // The direction alone enables no save, so the symbol type is changed as well. Setting a
        // value in code does not emit activated, which the test therefore sends itself.
        editor->symbolTypePopup()->setSelectedValue(ObjectRef(TQNumericNotationType::numericNotationTypeWithValue(2)));
        emit editor->symbolTypePopup()->activated(editor->symbolTypePopup()->currentIndex());
        editor->saveButton()->click();
    });
    EXPECT_TRUE(defaults.boolForKey(kTQListStylePreviewDirectionKey));
    EXPECT_EQ(list()->listLevelAttributesForLevel(1)->symbolType(), 2);
}

TEST_F(ListStyleEditing, AUnitChangeShowsThePositionsAgainInTheNewUnit) {
    auto editor = listEditorOf(list());
    runSession(*editor, false, [&] {
        const QString before = editor->marginField()->text();
        const auto unit = TQMeasureUnit::defaultMeasureUnit();
        // Picks a unit that differs from the present one whatever that is: 1 if it is 0, otherwise
        // 0. The unit is shared by the whole program, so it is set back before the session ends,
        // and the text must then be exactly as before. Showing a position in another unit must not
        // count as an edit.
        TQMeasureUnit::measureUnitWithValue(unit->value() == 0 ? 1 : 0)->makeDefault();
        EXPECT_NE(editor->marginField()->text(), before);
        // Guards against a converted position being shown with a long unrounded fraction.
        EXPECT_FALSE(editor->marginField()->text().contains(QStringLiteral("55555")));
        unit->makeDefault();
        EXPECT_EQ(editor->marginField()->text(), before);
        EXPECT_FALSE(editor->didMakeChanges());
        editor->cancel();
    });
}

TEST_F(ListStyleEditing, ALockedSetRefusesATypedPosition) {
    lock(*set);
    auto editor = listEditorOf(list());
    runSession(*editor, false, [&] {
        const QString before = editor->marginField()->text();
        editor->marginField()->setText(QStringLiteral("99"));
        editor->marginField()->setModified(true);
        emit editor->marginField()->editingFinished();
        EXPECT_EQ(services.lockedStyleAlerts, 1);
        EXPECT_EQ(editor->marginField()->text(), before);
        // This button is not refused like the typed position. It acts on the edited copy only, and
        // the lock keeps Save disabled, so nothing reaches the set.
        editor->replicateButton()->click();
        EXPECT_FALSE(editor->saveButton()->isEnabled()) << "replicated in the copy, never saved";
        editor->cancel();
    });
}

TEST_F(ListStyleEditing, TheStyleMenusCommandsReachTheFocusedEditorBeforeTheDocument) {
    // The application's chain: the focused editor window, then the document.
    RecordingResponder document;
    // The document would answer these commands. An empty record at the end therefore shows that
    // the editor took them first, and not merely that the document had no use for them.
    document.answered = {TQCommandId::SetCharacterStyle, TQCommandId::SetParagraphStyle,
                         TQCommandId::CreateNewCharacterStyle};
    // Looks up the focused editor at each command. Nothing has to be unbound when the session
    // ends: the lookup then finds no editor, and the command goes on to the document.
    TQForwardingResponder editorWindow([] { return TQEditorWindowResponders::shared().focusedResponder(); });
    TQResponderChain chain;
    chain.setResponder(TQResponderChain::Link::FrontEditor, &editorWindow);
    chain.setResponder(TQResponderChain::Link::Document, &document);
    const Ref<TQParagraphStyle> heading = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Heading"));
    // The association is stored inside a TQOptional, so the character style is wrapped before it
    // is set.
    heading->setAttributeForKey(makeRef<TQOptional>(ObjectRef(emphasis())), xml_x_associated_character_style);
    TQStyleMenuManager& characters = TQStyleMenuManager::shared(TQStyleMenuKind::character);
    TQStyleMenuManager& paragraphs = TQStyleMenuManager::shared(TQStyleMenuKind::paragraph);
    // Reads the selection as the menu sees it, through the manager's front client, and gives null
    // unless exactly one style is selected.
    const auto shown = [](TQStyleMenuManager& manager) -> const Object* {
        const TQSelectedStyles selected = manager.frontClient()->styleUIClient()->styleUISelectedStyles();
        return selected.styles.size() == 1 ? selected.styles.front().get() : nullptr;
    };
    auto editor = listEditorOf(list());
    runSession(*editor, false, [&] {
        EXPECT_EQ(characters.frontClient(), &editor->sampleCharacterStyleClient());
        EXPECT_EQ(paragraphs.frontClient(), &editor->sampleParagraphStyleClient());
        const Ref<TQStyle> plain = set->characterStyles()[0];
        // The choice goes to the sample text in the levels view, and the menu must show the same
        // style back. Neither "Plain" here nor "Heading" below is part of the list style being
        // edited.
        EXPECT_TRUE(chain.performCommandWithSender(TQCommandId::SetCharacterStyle, {.representedObject = plain}));
        EXPECT_EQ(editor->levelsView()->characterStyle().get(), plain.get());
        EXPECT_EQ(shown(characters), plain.get());
        // A paragraph style brings its associated character style.
        EXPECT_TRUE(chain.performCommandWithSender(TQCommandId::SetParagraphStyle, {.representedObject = heading}));
        EXPECT_EQ(editor->levelsView()->paragraphStyle().get(), heading.get());
        EXPECT_EQ(shown(paragraphs), heading.get());
        EXPECT_EQ(editor->levelsView()->characterStyle().get(), emphasis().get());
        // All four commands are answered, so they do not fall through to the document, but each
        // answer is just a beep. Without this the document would create or save a style while the
        // editor is open.
        for (const TQCommandId command : {TQCommandId::SaveCharacterStyleChanges, TQCommandId::CreateNewCharacterStyle,
                                          TQCommandId::SaveParagraphStyleChanges, TQCommandId::CreateNewParagraphStyle})
            EXPECT_TRUE(chain.performCommand(command));
        EXPECT_EQ(services.beeps, 4) << "no style is saved or made from the samples";
        EXPECT_FALSE(editor->didMakeChanges()) << "the samples' styles are no change of the list style";
        editor->cancel();
    });
    EXPECT_TRUE(document.performed.empty());
    EXPECT_NE(characters.frontClient(), &editor->sampleCharacterStyleClient());
    EXPECT_TRUE(chain.performCommandWithSender(TQCommandId::SetCharacterStyle, {.representedObject = emphasis()}));
    EXPECT_EQ(document.performed.size(), 1u) << "after the session the document answers";
}

// ---- Index

class IndexStyleEditing : public CharacterEditor {
protected:
    // The base fixture is built first, so the set exists when the index style is made for it. The
    // style is then added, because the editor works on a style of this set.
    IndexStyleEditing() : main(makeRef<TQIndexStyle>(QStringLiteral("Main"), *set)) { set->addStyle(main); }
    std::unique_ptr<TQIndexStyleEditor> indexEditor() {
        return std::make_unique<TQIndexStyleEditor>(
            main, set, TQDocumentStyleEnvironment::styleEnvironmentWithStyleSet(set), &owner, &defaults);
    }
    // The key of the run-in separator, "; " by default.
    QString separatorKey() const {
        // Finds the key by its value and returns an empty key if no entry holds "; ". It reads the
        // set's style, so after a saved change of the separator it no longer finds anything; the
        // key has to be fetched before that.
        for (const auto& [key, value] : *main->attributes())
            if (const auto* text = dynamic_cast<const String*>(value.get()); text && text->string() == u"; ")
                return key;
        return {};
    }
    const Ref<TQIndexStyle> main;
};

// Controls of the index interface that record what the editor gives them.
struct RecordingIndexControls final : TQIndexDisplayAttributesControls {
    // The parent widget owns the new one, so the pointer is kept for comparison and never deleted
    // here.
    explicit RecordingIndexControls(QWidget* parent) : widget(new QWidget(parent)) {}
    QWidget* view() override { return widget; }
    void adjust() override { ++adjusts; }
    QWidget* widget;
    int adjusts = 0;
};

TEST_F(IndexStyleEditing, OnlyARealChangeEnablesSaveAndTheDirectionIsKeptOnSave) {
    const QString key = separatorKey();
    ASSERT_FALSE(key.isEmpty());
    auto editor = indexEditor();
    runSession(*editor, false, [&] {
        EXPECT_EQ(editor->window().windowTitle(), QStringLiteral("Index style: Main"));
        auto* placeholder = qobject_cast<QGroupBox*>(editor->displayAttributesView());
        ASSERT_TRUE(placeholder) << "no maker bound: the placeholder";
        EXPECT_FALSE(placeholder->isEnabled());
        // Entering the same name and entering an empty one are both no change, and the field shows
        // "Main" again after each.
        for (const QString& name : {QStringLiteral("Main"), QString()}) {
            editor->nameField()->setText(name);
            editor->styleNameEdited();
        }
        EXPECT_EQ(editor->nameField()->text(), QStringLiteral("Main"));
        // Writing the value the key already has must not count as a change. Together with the
        // direction it leaves Save disabled, so it is the " / " below that enables it.
        editor->setIndexDisplayAttributeForKey(String::with(QStringLiteral("; ")), key);
        editor->directionClicked();
        EXPECT_TRUE(editor->isRTL());
        EXPECT_FALSE(editor->saveButton()->isEnabled()) << "the same value, the direction: no change";
        editor->setIndexDisplayAttributeForKey(String::with(QStringLiteral(" / ")), key);
        EXPECT_TRUE(editor->saveButton()->isEnabled());
        EXPECT_EQ(main->attributes()->valueForKey<String>(key)->string(), QStringLiteral("; ")) << "the copy only";
        editor->saveButton()->click();
    });
    EXPECT_EQ(main->attributes()->valueForKey<String>(key)->string(), QStringLiteral(" / "));
    EXPECT_TRUE(defaults.boolForKey(kTQIndexStyleEditorParagraphDirectionKey));
    auto again = indexEditor();
    EXPECT_TRUE(again->isRTL());
    runSession(*again, false, [&] {
        // Switches the direction back to left to right. The stored value has to stay true after
        // Cancel, so the check at the end would catch an editor that stores at each click.
        again->directionClicked();
        again->cancel();
    });
    EXPECT_TRUE(defaults.boolForKey(kTQIndexStyleEditorParagraphDirectionKey)) << "Cancel keeps the stored one";
}

TEST_F(IndexStyleEditing, ALockedSetRefusesAChangeAndTheBoundControlsShowTheStyleAgain) {
    RecordingIndexControls* controls = nullptr;
    // Bound before the editor is made, since the editor asks the hook for its controls while it is
    // being built or shown. The hook is bound for the length of the test only.
    const ScopedHook<TQIndexDisplayAttributesControlsMaker> maker(
        TQIndexDisplayAttributesControlsMakerHook(),
        [&](QWidget* parent, TQIndexDisplayAttributesControllerOwner& hostOwner) {
            EXPECT_EQ(hostOwner.indexDisplayBaseDirection(), TQParagraphDirection::paragraphDirectionWithIsRTL(false));
            auto made = std::make_unique<RecordingIndexControls>(parent);
            // A second pointer for the test; ownership goes to the caller with the return, so it
            // may be used only while the editor lives.
            controls = made.get();
            return made;
        });
    lock(*set);
    auto editor = indexEditor();
    runSession(*editor, false, [&] {
        ASSERT_TRUE(controls);
        EXPECT_EQ(editor->displayAttributesView(), controls->widget);
        // The controls may have been adjusted several times during opening, so only an increase
        // after the refused change counts.
        const int before = controls->adjusts;
        editor->setIndexDisplayAttributeForKey(String::with(QStringLiteral(" / ")), separatorKey());
        EXPECT_EQ(services.lockedStyleAlerts, 1);
        EXPECT_GT(controls->adjusts, before) << "shown again from the style";
        EXPECT_FALSE(editor->saveButton()->isEnabled());
        editor->cancel();
    });
    // If the change had reached the set's style, separatorKey() would find no "; " and the lookup
    // would fail.
    EXPECT_EQ(main->attributes()->valueForKey<String>(separatorKey())->string(), QStringLiteral("; "));
}

// ---- Note

class NoteStyleEditing : public CharacterEditor {
protected:
    Ref<TQNoteStyle> note() const { return TQStyleCast<TQNoteStyle>(ObjectRef(set->noteStyles()[0])); }
    std::unique_ptr<TQNoteStyleEditor> noteEditor() {
        return std::make_unique<TQNoteStyleEditor>(note(), set, &owner, &defaults);
    }
    // A choice of the popup as a person makes it.
    static void choose(TQEnumChoicePopupBase* popup, const Object* value) {
        // Setting the value in code does not emit activated, the signal Qt sends for a person's
        // choice, so it is emitted here with the new index.
        popup->setSelectedValue(ObjectRef(value));
        emit popup->activated(popup->currentIndex());
    }
};

TEST_F(NoteStyleEditing, ThePositionAndTheLineShowFixedValuesWhereTheyDoNotApply) {
    auto style = note();
    // The stored values differ from the fixed ones expected below: no separation against a checked
    // box, splitting 0 against 2, line type 3 against 1, coverage 30 against 50. A control that
    // merely went on showing the stored value would therefore be noticed.
    style->setNotePosition(TQNotePosition::afterText());
    style->setIndexingType(TQNoteIndexingType::serial());
    style->setMaySeparate(TQBool::no());
    style->setNoteSplittingPermission(TQNoteSplittingPermission::noteSplittingPermissionWithValue(0));
    style->setSeperatorPlacment(TQNoteSeperatorPlacement::left());
    style->setSeperatorLineType(TQStrokeType::strokeTypeWithValue(3));
    style->setSeperatorLineWidth(TQFloat::floatWithNumber(2));
    style->setSeperatorCoverage(TQFloat::floatWithNumber(30));
    auto editor = noteEditor();
    runSession(*editor, false, [&] {
        const TQNoteStyleEditor::Controls& c = editor->controls();
        EXPECT_EQ(editor->window().windowTitle(), QStringLiteral("Note style: Note"));
        EXPECT_TRUE(c.maySeparate->isEnabled());
        EXPECT_FALSE(c.maySeparate->isChecked());
        // At the end of the text the two controls are disabled and show fixed values, a checked
        // box and splitting 2. Only the display changes: going back to the position after the text
        // brings the stored 0 and the cleared box into view again.
        choose(c.position, TQNotePosition::endOfText());
        EXPECT_FALSE(c.maySeparate->isEnabled());
        EXPECT_TRUE(c.maySeparate->isChecked());
        EXPECT_FALSE(c.maySplit->isEnabled());
        EXPECT_EQ(c.maySplit->selectedValue().get(), TQNoteSplittingPermission::noteSplittingPermissionWithValue(2));
        choose(c.position, TQNotePosition::afterText());
        EXPECT_EQ(c.maySplit->selectedValue().get(), TQNoteSplittingPermission::noteSplittingPermissionWithValue(0))
            << "the stored value again";
        EXPECT_FALSE(c.maySeparate->isChecked());
        choose(c.numbering, TQNoteIndexingType::restartAtEveryPage());
        EXPECT_FALSE(c.maySeparate->isEnabled()) << "restarting every page: never separated";
        EXPECT_FALSE(c.maySeparate->isChecked());

        EXPECT_EQ(c.separatorLineType->strokeType(), TQStrokeType::strokeTypeWithValue(3));
        // Without a separator the controls show a plain look: line type 1, weight 1, coverage 50
        // and black. The style keeps its coverage of 30, so choosing a placement again restores
        // the former look without entering it anew.
        choose(c.separatorPlacement, TQNoteSeperatorPlacement::none());
        EXPECT_FALSE(c.separatorWeight->isEnabled());
        EXPECT_EQ(c.separatorLineType->strokeType(), TQStrokeType::strokeTypeWithValue(1));
        EXPECT_EQ(c.separatorWeight->lineThickness(), 1.0);
        EXPECT_EQ(c.separatorCoverage->text(), QStringLiteral("50"));
        EXPECT_EQ(c.separatorColor->color(), QColor(Qt::black));
        EXPECT_EQ(editor->editedNoteStyle().seperatorCoverage()->floatValue(), 30) << "the stored look stays";
        // Centre by value (3), whatever its place in the menu.
        choose(c.separatorPlacement, TQNoteSeperatorPlacement::center());
        EXPECT_EQ(editor->editedNoteStyle().seperatorPlacment(), TQNoteSeperatorPlacement::center());
        EXPECT_EQ(c.separatorCoverage->text(), QStringLiteral("30"));
        EXPECT_TRUE(editor->saveButton()->isEnabled());
        editor->saveButton()->click();
    });
    EXPECT_EQ(note()->notePosition(), TQNotePosition::afterText());
    EXPECT_EQ(note()->indexingType(), TQNoteIndexingType::restartAtEveryPage());
    EXPECT_EQ(note()->seperatorPlacment(), TQNoteSeperatorPlacement::center());
}

TEST_F(NoteStyleEditing, SuperscriptIsStoredOnlyWhereTheStyleDoesNotGiveIt) {
    // A character style whose base variation is superscript. The reference symbol names it and has
    // no superscript entry of its own, so the checked box can only come from the style.
    auto superscripted = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Raised"));
    superscripted->setAttributeForKeyInVariation(ObjectRef(TQSupersubType::superscript()), kCharacterSupersubKey, 0);
    set->addStyle(superscripted);
    const Dictionary raised{{kCharacterStyleKey, ObjectRef(superscripted)}};
    note()->setReferenceSymbolAttributes(
        TQNoteSymbolAttributes::make(&raised, TQNoteSymbolType::arabic(), TQNoteSymbolFormat::none()));
    auto editor = noteEditor();
    const auto reference = [&] { return editor->editedNoteStyle().referenceSymbolAttributes()->characterAttributes(); };
    runSession(*editor, false, [&] {
        QCheckBox* box = editor->controls().referenceSuperscript;
        EXPECT_TRUE(box->isChecked()) << "the style gives it";
        box->setChecked(false);
        editor->referenceSuperscriptToggled();
        // Clearing the box needs an explicit "none" entry, because removing the entry would let
        // the style's superscript show through. Checking it again removes the entry, and the style
        // alone gives the superscript.
        EXPECT_EQ(reference()->objectForKey(kCharacterSupersubKey).get(), TQSupersubType::none());
        box->setChecked(true);
        editor->referenceSuperscriptToggled();
        EXPECT_FALSE(reference()->objectForKey(kCharacterSupersubKey)) << "no entry where the style gives it";
        EXPECT_TRUE(box->isChecked());
        editor->cancel();
    });
}

TEST_F(NoteStyleEditing, ALockedSetRefusesEveryChange) {
    lock(*set);
    auto editor = noteEditor();
    const TQNotePosition* before = note()->notePosition();
    runSession(*editor, false, [&] {
        // Chooses a position that differs from the stored one, whichever that is, so that the lock
        // refuses a real change.
        const TQNotePosition* other =
            before == TQNotePosition::endOfText() ? TQNotePosition::bottomOfPage() : TQNotePosition::endOfText();
        choose(editor->controls().position, other);
        EXPECT_EQ(services.lockedStyleAlerts, 1);
        EXPECT_EQ(editor->controls().position->selectedValue().get(), before) << "shown as the style has it";
        EXPECT_FALSE(editor->saveButton()->isEnabled());
        editor->cancel();
    });
    EXPECT_EQ(note()->notePosition(), before);
}

}  // namespace

}  // namespace kavrit::styleuitest
