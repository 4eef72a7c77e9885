// The index previews, the insert-index dialog, the display attributes tabs and the index
// attributes panel offscreen, driven through their controls.

#include "app/index/TQIndexAttributesEditor.h"
#include "app/index/TQIndexDisplayAttributesController.h"
#include "app/index/TQIndexDisplayAttributesPreview.h"
#include "app/index/TQInsertIndexDialog.h"

#include "app/controls/TQEnumPopups.h"
#include "app/controls/TQModalPanels.h"
#include "app/controls/TQStaticTextView.h"
#include "app/controls/TQStyleNameCombo.h"
#include "app/palettes/TQAttributesButton.h"
#include "app/testing/TestWindows.h"

#include "model/content/TQIndex.h"
#include "model/content/TQIndexEnums.h"
#include "model/content/TQSoup.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/styles/TQIndexStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQMeasureUnitFormatter.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kavrit::indexstylestest {
namespace {

// Exercises the index user interface by building small style sets, operating real widgets and
// comparing what ends up in dictionaries, styles and pictures. A shared fixture supplies a style
// set whose index style "Main" is the source of the display attributes. The display attributes
// tests also play the controller's owner: a control's edit is written to the fixture's dictionary,
// which counts the write and refreshes the controls. The panel tests go through the editor
// instead, where the index holds a style plus its overrides. Model texts end in U+0003, so
// expected model strings carry that character while texts shown in widgets do not.
Ref<const AttributedString> modelText(const QString& s) { return AttributedString::make(s + QChar(0x0003)); }

// The members are initialised in declaration order before the constructor body runs, so the
// environment must stay declared after the set it is built on. The body then puts the character,
// paragraph and section styles into the set before it creates the index style from that set.
class StyleSetFixture {
protected:
    StyleSetFixture() {
        set->addStyle(TQCharacterStyle::withCharacterStyleName(QStringLiteral("Body text")));
        set->addStyle(TQParagraphStyle::withParagraphStyleName(QStringLiteral("Body")));
        set->addStyle(TQSectionStyle::defaultSectionStyle());
        main = makeRef<TQIndexStyle>(QStringLiteral("Main"), *set);
        set->addStyle(main);
    }
    Ref<TQStyleSet> set = makeRef<TQStyleSet>(QStringLiteral("Set"));
    Ref<TQIndexStyle> main;
    Ref<TQDocumentStyleEnvironment> environment = makeRef<TQDocumentStyleEnvironment>(set);
};

// Gives the text a measure field shows for a value. It serves both as the expected text and as the
// input typed into a field, so the tests do not depend on how the unit is written.
QString points(double value) {
    return TQMeasureUnitFormatter(TQMeasureUnit::kPoints, false, true, 2, true).stringForPointValue(value);
}

// The column span of the non-white pixels of a picture.
std::pair<int, int> inkColumns(const QImage& image) {
    // Both ends are inclusive. A blank picture leaves the starting values, giving {width, -1}, so
    // a negative second value means nothing was drawn. Gray levels of 128 and above do not count,
    // which keeps pale edge pixels from widening the span.
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// ---- Previews

class Previews : public StyleSetFixture, public ::testing::Test {
protected:
    // Returns a new copy at every call. Two results are equal in content but are different
    // objects, which lets a test tell comparison by value from comparison by pointer.
    Ref<const Dictionary> styleAttributes() const { return makeRef<Dictionary>(*main->attributes()); }
};

// A preview needs both attributes and a sample ID before it generates anything, and afterwards it
// regenerates only for a value that differs.
TEST_F(Previews, TheSameAttributesAgainRegenerateNothing) {
    TQIndexDisplayAttributesPreview preview;
    preview.setIndexDisplayAttributes(styleAttributes());
    EXPECT_EQ(preview.generations(), 0) << "no sample yet";
    preview.setPreviewID(QStringLiteral("layout"));
    EXPECT_EQ(preview.generations(), 1);
    // This is another copy with the same entries, so a check by pointer alone would regenerate
    // here and the count would become 2.
    preview.setIndexDisplayAttributes(styleAttributes());
    preview.setPreviewID(QStringLiteral("layout"));
    preview.setDirection(nullptr);
    EXPECT_EQ(preview.generations(), 1) << "equal values";
    auto changed = makeRef<Dictionary>(*main->attributes());
    // One differing entry is enough to count as a change, taking the count from 1 to 2.
    changed->setObjectForKey(TQIndexLayoutType::indexLayoutTypeWithValue(1), QStringLiteral("index-layout-type"));
    preview.setIndexDisplayAttributes(changed);
    EXPECT_EQ(preview.generations(), 2);
    ASSERT_TRUE(preview.generatedText());
    EXPECT_TRUE(preview.generatedText()->string().contains(QStringLiteral("roses")));
}

// Draws the same sample in both directions and compares the blank margins on the two sides, so no
// exact glyph position is needed.
TEST_F(Previews, ARightToLeftDirectionLaysTheSampleOutFromTheRight) {
    std::pair<int, int> ink[2];
    int width = 0;
    for (const bool rtl : {false, true}) {
        TQIndexDisplayAttributesPreview preview;
        preview.resize(360, 300);
        preview.setPreviewID(QStringLiteral("see_and_see_also"));
        preview.setDirection(TQParagraphDirection::paragraphDirectionWithIsRTL(rtl));
        preview.setIndexDisplayAttributes(styleAttributes());
        ASSERT_TRUE(windowtest::showAndFocus(&preview));
        // Only the text view is grabbed, so the margins are measured against the text area and not
        // against the whole preview.
        const QImage picture = preview.textView().grab().toImage();
        width = picture.width();
        ink[rtl] = inkColumns(picture);
        // Without ink the span would be {width, -1}, and the margin comparisons below would say
        // nothing about direction.
        ASSERT_GE(ink[rtl].second, 0) << "drawn";
    }
    // The right margin is width - 1 - last. For instance, with a width of 360 and ink in columns
    // 10 to 200, the left margin is 10 and the right one 159, which reads as left to right.
    EXPECT_LT(ink[0].first, width - 1 - ink[0].second) << "left to right: lines start at the left";
    EXPECT_LT(width - 1 - ink[1].second, ink[1].first) << "right to left: lines start at the right";
}

TEST_F(Previews, TheInsertIndexDialogOffersTheDocumentsIndexesAndCancelChoosesNone) {
    auto soup = makeRef<TQSoup>();
    const Dictionary attributes{{kTQIndexStyleDisplayAttributeKey, ObjectRef(main)}};
    const auto first = TQIndex::indexWithSoupNameIndexDisplayAttributes(*soup, modelText("Names").get(), &attributes);
    const auto second = TQIndex::indexWithSoupNameIndexDisplayAttributes(*soup, modelText("Places").get(), &attributes);

    TQInsertIndexDialog dialog;
    dialog.setDocumentIndexes({first});
    // The click has to be queued before run(), because run() comes back only once the dialog is
    // closed. The zero timer fires when the dialog's event loop starts turning.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(dialog.indexesPopup()->count(), 1);
        EXPECT_EQ(dialog.indexesPopup()->itemText(0), QStringLiteral("Names"));
        dialog.cancelButton()->click();
    });
    EXPECT_FALSE(dialog.run());

    // The second list replaces the first. Were it appended, the popup would hold Names, Names,
    // Places, and row 1 would give the first index instead of the second.
    dialog.setDocumentIndexes({first, second});
    QTimer::singleShot(0, &dialog, [&] {
        dialog.indexesPopup()->setCurrentIndex(1);
        dialog.insertButton()->click();
    });
    // Compares pointers: the dialog must hand back the very index it was given, not an equal one.
    EXPECT_EQ(dialog.run().get(), second.get());
}

// ---- The display attributes tabs over an owner that keeps one dictionary

class DisplayAttributes : public StyleSetFixture,
                          public TQIndexDisplayAttributesControllerOwner,
                          public ::testing::Test {
protected:
    // The controller is created in the body, when the dictionary and window it works on already
    // exist. The first adjust() comes after sizing and fills the controls from the dictionary.
    DisplayAttributes() {
        controller = std::make_unique<TQIndexDisplayAttributesController>(&window, *this);
        window.resize(900, 640);
        controller->view()->resize(900, 640);
        controller->adjust();
    }
    const TQIndexDisplayAttributesController::Controls& c() const { return controller->controls(); }

    TQStyleEnvironment& indexDisplayStyleEnvironment() override { return *environment; }
    ObjectRef indexDisplayAttributeForKey(const QString& key) override { return attributes->objectForKey(key); }
    // The value is stored before the refresh, so the controls read the new one. The counter rises
    // at every call, even for an equal value, so an unchanged count proves that the controller
    // wrote nothing.
    void setIndexDisplayAttributeForKey(const ObjectRef& value, const QString& key) override {
        attributes->setObjectForKey(value, key);
        ++changes;
        controller->adjust();
    }
    Ref<const Dictionary> allIndexDisplayAttributes() override { return attributes; }
    const TQParagraphDirection* indexDisplayBaseDirection() override { return TQParagraphDirection::leftToRight(); }

    // Gives the dictionary as stored for one level, which above the base holds just that level's
    // overrides. Values inherited from the base appear only through the controller's
    // resolvedLevelAttributes().
    Ref<const Dictionary> level(int i) const {
        return refCast<const Dictionary>(attributes->valueForKey<Array>(QStringLiteral("index-layout-level-attributes"))
                                             ->objectAtIndex(std::size_t(i)));
    }
    // The index is the locator type, not the table row. After a drag the two differ, since the row
    // follows the type's sort priority.
    Ref<const Dictionary> type(int i) const {
        return refCast<const Dictionary>(attributes->valueForKey<Array>(QStringLiteral("index-locator-type-attributes"))
                                             ->objectAtIndex(std::size_t(i)));
    }
    std::int64_t priority(int i) const { return type(i)->intForKey(QStringLiteral("sort-priority")); }
    // Bold type in the first column is how a row shows that it has values of its own.
    bool bold(QTableWidget* table, int row) const { return table->item(row, 0)->font().bold(); }
    // Picks an item by its enum value, so the order of the items does not matter. When the value
    // is missing, FAIL() leaves this helper only, and the calling test carries on with a recorded
    // failure.
    static void choose(TQEnumPopup* popup, std::int32_t value) {
        for (int i = 0; i < popup->count(); ++i) {
            const auto* e = objectCast<const TQEnum>(popup->representedObjectAt(i).get());
            if (e && e->value() == value) {
                popup->setCurrentIndex(i);
                // A combo box emits activated() for user choices but not for setCurrentIndex(), so
                // the signal is sent by hand.
                emit popup->activated(i);
                return;
            }
        }
        FAIL() << "no item " << value;
    }

    QWidget window;
    // A copy, so edits made through the controller leave the index style's own dictionary alone.
    Ref<Dictionary> attributes = makeRef<Dictionary>(*main->attributes());
    int changes = 0;
    // Declared last so that it is destroyed first, while the window and the dictionary it uses are
    // still alive.
    std::unique_ptr<TQIndexDisplayAttributesController> controller;
};

// With no row selected the level fields are disabled and show 18 and 36 points with the default
// character style. The next refresh does not leave that state standing but selects row 0 again.
TEST_F(DisplayAttributes, WithoutALevelTheLevelFieldsShowTheDefaultsAndTheNextRefreshSelectsTheBase) {
    EXPECT_EQ(c().levels->currentRow(), 0) << "selected at the first refresh";
    c().levels->clearSelection();
    for (QWidget* w : std::initializer_list<QWidget*>{c().levelCharacterAttributes, c().levelPrefix, c().levelIndent,
                                                      c().levelRunOver})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(c().levelPrefix->text(), QString());
    EXPECT_EQ(c().levelIndent->text(), points(18));
    EXPECT_EQ(c().levelRunOver->text(), points(36));
    EXPECT_EQ(c().levelCharacterAttributes->attributes().objectForKey(kCharacterStyleKey).get(),
              set->getDefaultCharacterStyle(true).get());
    controller->adjust();
    ASSERT_EQ(c().levels->selectedItems().size(), 1);
    EXPECT_EQ(c().levels->selectedItems().front()->row(), 0);
    EXPECT_TRUE(c().levelPrefix->isEnabled());
}

// Level 0 is the base the other levels inherit from, while a higher level stores only what
// differs. Setting the base indent to 30 therefore makes level 4 resolve to 30 without any entry
// of its own.
TEST_F(DisplayAttributes, TheBaseLevelChangesEveryLevelAndAnOverrideMarksItsRowUntilCleared) {
    c().levels->selectRow(0);
    c().levelIndent->setText(points(30));
    // setText() does not emit editingFinished(), so the signal is sent by hand to make the
    // controller take the value.
    emit c().levelIndent->editingFinished();
    EXPECT_EQ(level(0)->doubleForKey(QStringLiteral("indent")), 30);
    EXPECT_TRUE(bold(c().levels, 0));
    EXPECT_FALSE(c().clearCurrentLevel->isEnabled()) << "the base has no overrides";
    // click() on a disabled button does nothing, so the indent of 30 must survive.
    c().clearCurrentLevel->click();
    EXPECT_EQ(level(0)->doubleForKey(QStringLiteral("indent")), 30) << "the base is never cleared";
    // Starts as true so that the check below passes only if the call really writes false.
    bool overrides = true;
    EXPECT_EQ(controller->resolvedLevelAttributes(4, &overrides)->doubleForKey(QStringLiteral("indent")), 30);
    EXPECT_FALSE(overrides);

    c().levels->selectRow(2);
    EXPECT_FALSE(bold(c().levels, 2));
    c().levelRunOver->setText(points(12));
    emit c().levelRunOver->editingFinished();
    EXPECT_TRUE(bold(c().levels, 2));
    // Level 2 keeps one entry, the run-over of 12. The indent of 30 is inherited and is not copied
    // into it.
    EXPECT_EQ(level(2)->count(), 1u) << "only what the level overrides";
    EXPECT_TRUE(c().clearCurrentLevel->isEnabled());
    c().clearCurrentLevel->click();
    EXPECT_TRUE(level(2)->isEmpty());
    EXPECT_FALSE(bold(c().levels, 2));
    EXPECT_FALSE(controller->resolvedLevelAttributes(10, nullptr)) << "beyond the levels";
}

// Two calls that must not reach the owner: clearing the base type, and setting an attribute at row
// 12, one past the last row, 11.
TEST_F(DisplayAttributes, ClearCurrentOnTheBaseTypeChangesNothing) {
    c().locatorTypes->selectRow(0);
    const int before = changes;
    c().clearCurrentType->click();
    controller->setLocatorTypeAttribute(String::with(QStringLiteral("x")), QStringLiteral("prefix"), 12);
    EXPECT_EQ(changes, before) << "no type at row 12 either";
}

// Drop positions count the gaps between rows, so for row 3 both gap 3 and gap 4 leave it where it
// is and are refused. Dropping it at 1 turns the order 0, 1, 2, 3, 4 into 0, 3, 1, 2, 4: type 3
// gets priority 1, types 1 and 2 move to 2 and 3, and types 0 and 4 keep theirs.
TEST_F(DisplayAttributes, ALocatorTypeDraggedUpTakesItsRowAndTheRowsBetweenMoveDown) {
    const std::unique_ptr<QMimeData> drag = controller->locatorTypeDragData(3);
    ASSERT_TRUE(drag);
    EXPECT_TRUE(drag->hasFormat(kTQLocatorTypeDragType));
    EXPECT_FALSE(controller->acceptLocatorTypeDrop(*drag, 3)) << "onto itself";
    EXPECT_FALSE(controller->acceptLocatorTypeDrop(*drag, 4)) << "just below itself";
    EXPECT_FALSE(controller->acceptLocatorTypeDrop(*drag, 13)) << "beyond the table";
    ASSERT_TRUE(controller->acceptLocatorTypeDrop(*drag, 1));
    EXPECT_EQ(priority(3), 1);
    EXPECT_EQ(priority(1), 2);
    EXPECT_EQ(priority(2), 3);
    EXPECT_EQ(priority(0), 0);
    EXPECT_EQ(priority(4), 4);
    // The table has been refilled in the new order, so row 1 now names type 3.
    EXPECT_EQ(c().locatorTypes->item(1, 0)->text(), TQIndexMarkType::indexMarkTypeWithValue(3)->stringDescription());

    // Drags of another table, or of no table, are refused.
    TQIndexDisplayAttributesController other(&window, *this);
    // Moving row 5 to 0 would be a real move within one table, so the refusal comes from the
    // drag's origin and not from its position.
    const std::unique_ptr<QMimeData> foreign = other.locatorTypeDragData(5);
    EXPECT_FALSE(controller->acceptLocatorTypeDrop(*foreign, 0));
    // The text looks like a row number, but the data lacks the locator type format.
    QMimeData plain;
    plain.setText(QStringLiteral("5"));
    EXPECT_FALSE(controller->acceptLocatorTypeDrop(plain, 0));
    EXPECT_FALSE(controller->locatorTypeDragData(12));
}

// The rule belongs to the row, not to the type. Moving type 2 to the top gives the order 2, 0, 1,
// so type 2 loses the option while the base type, now in row 1, gains it.
TEST_F(DisplayAttributes, DisplaySeparatelyIsOffOnTheFirstRowWhateverTypeStandsThere) {
    ASSERT_TRUE(controller->acceptLocatorTypeDrop(*controller->locatorTypeDragData(2), 0));
    EXPECT_EQ(controller->typeIndexForSortedTypeIndex(0), 2);
    c().locatorTypes->selectRow(0);
    EXPECT_FALSE(c().typeDisplaySeparately->isEnabled());
    EXPECT_TRUE(c().typePrefix->isEnabled());
    c().locatorTypes->selectRow(1);
    EXPECT_EQ(controller->typeIndexForSortedTypeIndex(1), 0);
    EXPECT_TRUE(c().typeDisplaySeparately->isEnabled()) << "the base below the first row";
}

TEST_F(DisplayAttributes, TheSpecialHeadingFieldsFollowTheHandling) {
    // The window must be on screen, because isVisible() is false for a child of a hidden window
    // and the typed keys need a focused field.
    ASSERT_TRUE(windowtest::showAndFocus(&window));
    choose(c().groupHandling, 3);
    EXPECT_TRUE(c().specialField2->isVisible());
    EXPECT_EQ(c().specialTitle2->text(), QStringLiteral("Symbols Group Heading"));
    c().specialField2->setFocus();
    // Home puts the caret before the existing text, so "Odd " goes in front of "Symbols" and the
    // closing U+0003 stays at the end.
    QTest::keyClick(c().specialField2, Qt::Key_Home);
    QTest::keyClicks(c().specialField2, QStringLiteral("Odd "));
    const auto* symbols = attributes->valueForKey<AttributedString>(QStringLiteral("index-group-symbols-heading"));
    ASSERT_TRUE(symbols);
    EXPECT_EQ(symbols->string(), QStringLiteral("Odd Symbols\u0003"));
    EXPECT_EQ(c().specialTitle1->text(), QStringLiteral("Numbers Group Heading"));

    choose(c().groupHandling, 1);
    EXPECT_FALSE(c().specialField2->isVisible());
    EXPECT_FALSE(c().specialField2->isEnabled());
    const int before = changes;
    // Reports an edit directly, as the field itself would. The field is hidden under this
    // handling, so the owner must receive no write.
    controller->hooterViewTextDidChange(*c().specialField2);
    EXPECT_EQ(changes, before) << "a hidden field's edits are ignored";
}

// Stored values of 10 and 20 stay in the dictionary while the option is off, but the fields show
// 54 and 36. Switching it on brings the stored values into view.
TEST_F(DisplayAttributes, TheLastLevelFieldsShowTheirDefaultsWhileOff) {
    attributes->setObjectForKey(Number::withInt(10), QStringLiteral("index-layout-last-level-indent"));
    attributes->setObjectForKey(Number::withInt(20), QStringLiteral("index-layout-last-level-run-over"));
    // The values went straight into the dictionary and not through the owner's setter, so the
    // refresh has to be asked for.
    controller->adjust();
    EXPECT_FALSE(c().lastLevelIndent->isEnabled());
    EXPECT_EQ(c().lastLevelIndent->text(), points(54));
    EXPECT_EQ(c().lastLevelRunOver->text(), points(36));
    c().lastLevelIndentOn->click();
    EXPECT_TRUE(c().lastLevelIndent->isEnabled());
    EXPECT_EQ(c().lastLevelIndent->text(), points(10));
    EXPECT_EQ(c().lastLevelRunOver->text(), points(20));
}

// Each format field has an insert button beside it, enabled with the field, whose menu holds the
// elements the field takes; an item inserts its element at the field's selection.
TEST_F(DisplayAttributes, EachFormatFieldsInsertButtonListsItsElementsAndInsertsAtTheSelection) {
    const struct {
        const char* what;
        TQIndexFormatEditor* field;
        std::vector<QString> titles;
    } cases[] = {
        {"group heading", c().groupHeadingFormat, {QStringLiteral("Group Letter")}},
        {"from a main record", c().fromMainFormat, {QStringLiteral("Reference Body")}},
        {"from a sub-record", c().fromSubFormat, {QStringLiteral("Reference Body")}},
        {"to a main record", c().toMainFormat, {QStringLiteral("Record Name")}},
        {"to a sub-record", c().toSubFormat, {QStringLiteral("Record Name"), QStringLiteral("Super Record Name")}},
        {"same name", c().toSubSameNameFormat, {QStringLiteral("Record Name"), QStringLiteral("Super Record Name")}},
    };
    // The loop variable hides the fixture's c(), so inside the loop c is one case and not the
    // controller's controls.
    for (const auto& c : cases) {
        QToolButton* button = c.field->insertButton(nullptr);
        ASSERT_TRUE(button && button->menu()) << c.what;
        // The button is a sibling of the field and not its child, so disabling it along with the
        // field is something the editor has to do, as the checks below confirm.
        EXPECT_EQ(button->parentWidget(), c.field->parentWidget()) << c.what;
        std::vector<QString> titles;
        for (const QAction* action : button->menu()->actions()) titles.push_back(action->text());
        EXPECT_EQ(titles, c.titles) << c.what;
        c.field->setEnabled(false);
        EXPECT_FALSE(button->isEnabled()) << c.what;
        c.field->setEnabled(true);
        EXPECT_TRUE(button->isEnabled()) << c.what;
    }
    ASSERT_TRUE(windowtest::showAndFocus(&window));
    c().tabs->setCurrentIndex(0);
    c().groupOn->setChecked(true);
    TQIndexGroupFormatEditor* heading = c().groupHeadingFormat;
    heading->setEnabled(true);
    // Counts the group letter elements; each comparison adds 0 or 1. The test compares with an
    // earlier count because the heading may already contain a letter.
    const auto letters = [&] {
        int n = 0;
        const Ref<const TQIndexGroupFormat> format = heading->getFormat();
        for (const auto& element : format->elements()) n += element->type() == TQIndexGroupFormatElement::GroupLetter;
        return n;
    };
    const int before = letters();
    heading->setFocus();
    // Lets pending focus events arrive before the menu item inserts at the field's selection.
    QApplication::processEvents();
    heading->insertButton(nullptr)->menu()->actions().front()->trigger();
    EXPECT_EQ(letters(), before + 1);
}

// Every keystroke goes through the owner and refreshes the controls, the field being typed in
// among them. If a refresh moved the caret or restored an old text, the second pair of keys would
// land in the wrong place.
TEST_F(DisplayAttributes, TypingASeparatorUpdatesThePreviewWhileTheCaretStays) {
    ASSERT_TRUE(windowtest::showAndFocus(&window));
    c().tabs->setCurrentIndex(1);
    c().runIn->click();
    TQIndexDisplayAttributesPreview* preview = c().previews[1];
    ASSERT_EQ(preview->previewID(), QStringLiteral("layout"));
    const int generated = preview->generations();
    c().runInSeparator->setFocus();
    // Selects the old separator so that the first key replaces it.
    c().runInSeparator->selectAll();
    QTest::keyClicks(c().runInSeparator, QStringLiteral("; "));
    QTest::keyClicks(c().runInSeparator, QStringLiteral("/ "));
    EXPECT_EQ(c().runInSeparator->text(), QStringLiteral("; / "));
    EXPECT_EQ(c().runInSeparator->cursorPosition(), 4);
    EXPECT_EQ(attributes->stringForKey(QStringLiteral("index-layout-run-in-separator")), QStringLiteral("; / "));
    // Four keys give the texts ";", "; ", "; /" and "; / ". The bound asks for at least three
    // regenerations, which still rules out a preview refreshed just once at the end.
    EXPECT_GE(preview->generations(), generated + 3);
    EXPECT_TRUE(preview->generatedText()->string().contains(QStringLiteral("; / "))) << "the separator shown";
}

// ---- The index attributes panel

class IndexAttributesPanel : public StyleSetFixture, public ::testing::Test {
protected:
    // The index's dictionary holds the style under one key, and further entries are overrides. A
    // count of 1 therefore means the plain style, and 2 means the style with one override.
    std::unique_ptr<TQIndexAttributesEditor> editor(const Dictionary* extra = nullptr) {
        Dictionary attributes{{kTQIndexStyleDisplayAttributeKey, ObjectRef(main)}};
        if (extra) attributes.addEntriesFromDictionary(*extra);
        return std::make_unique<TQIndexAttributesEditor>(attributes, environment, *modelText("Names"),
                                                         TQParagraphDirection::leftToRight());
    }
    // Stands for the user picking a style in the combo. Picking the current style again counts as
    // a choice too and drops the overrides.
    static void choose(TQIndexAttributesEditor& e, const Ref<TQIndexStyle>& style) {
        e.styleCombo()->dudeGogo(TQShownStyle(Ref<TQStyle>(style)));
    }
    static QString separatorKey() { return QStringLiteral("index-locator-separator"); }
};

TEST_F(IndexAttributesPanel, AChangeIsOneOverrideUntilTheSameStyleIsChosenAgain) {
    auto e = editor();
    EXPECT_FALSE(e->saveStyleButton()->isEnabled());
    EXPECT_FALSE(e->styleCombo()->hasOverrides());
    EXPECT_EQ(e->styleCombo()->nameLayout()->text, QStringLiteral("Main"));
    // The style already has ", " as its separator, so setting the same value adds no entry and the
    // count stays 1.
    e->setIndexDisplayAttributeForKey(String::with(QStringLiteral(", ")), separatorKey());
    EXPECT_EQ(e->attributes()->count(), 1u) << "the style's own value is no override";
    QLineEdit* separator = e->displayAttributesController().controls().locatorSeparator;
    separator->setText(QStringLiteral(" / "));
    // setText() does not emit textEdited(), which stands for typing, so the signal is sent by
    // hand.
    emit separator->textEdited(separator->text());
    EXPECT_EQ(e->attributes()->count(), 2u);
    EXPECT_TRUE(e->saveStyleButton()->isEnabled());
    EXPECT_TRUE(e->styleCombo()->hasOverrides());
    choose(*e, main);
    EXPECT_EQ(e->attributes()->count(), 1u);
    EXPECT_FALSE(e->saveStyleButton()->isEnabled());
}

// The override moves into the style and leaves the index: the style's separator becomes " / " and
// the index's dictionary shrinks back to the style entry alone.
TEST_F(IndexAttributesPanel, SaveStyleWritesTheOverridesIntoTheStyle) {
    const Dictionary change{{separatorKey(), ObjectRef(String::with(QStringLiteral(" / ")))}};
    auto e = editor(&change);
    ASSERT_TRUE(e->saveStyleButton()->isEnabled());
    e->saveStyleButton()->click();
    EXPECT_EQ(main->attributes()->stringForKey(separatorKey()), QStringLiteral(" / "));
    EXPECT_EQ(e->attributes()->count(), 1u);
    EXPECT_FALSE(e->styleCombo()->hasOverrides());
}

TEST_F(IndexAttributesPanel, NewStyleProposesACopysNameAndLeavesTheIndexOnTheCopy) {
    const Dictionary change{{separatorKey(), ObjectRef(String::with(QStringLiteral(" / ")))}};
    auto e = editor(&change);
    QString proposed;
    // Replaces the name prompt, so no second panel has to be operated. The request carries the
    // proposed name, and the returned one is what the new style gets.
    e->setNameGetter([&](const TQStringPanelRequest& request) {
        proposed = request.initialString;
        return std::optional<QString>(QStringLiteral("Short"));
    });
    e->newStyleButton()->click();
    EXPECT_EQ(proposed, QStringLiteral("Main copy"));
    ASSERT_EQ(set->indexStyles().size(), 2u);
    const Ref<TQIndexStyle> copy = e->currentStyle();
    EXPECT_NE(copy.get(), main.get());
    EXPECT_EQ(copy->styleName(), QStringLiteral("Short"));
    EXPECT_NE(copy->styleID(), main->styleID());
    // The override goes into the copy, so the index needs none of its own afterwards and its count
    // is 1.
    EXPECT_EQ(copy->attributes()->stringForKey(separatorKey()), QStringLiteral(" / "));
    EXPECT_EQ(main->attributes()->stringForKey(separatorKey()), QStringLiteral(", ")) << "the old style unchanged";
    EXPECT_EQ(e->attributes()->count(), 1u);

    // An empty optional stands for a prompt closed without a name, and the set must keep its two
    // styles.
    e->setNameGetter([](const TQStringPanelRequest&) { return std::optional<QString>(); });
    e->newStyleButton()->click();
    EXPECT_EQ(set->indexStyles().size(), 2u) << "no name, no style";
}

TEST_F(IndexAttributesPanel, DeleteStyleNeedsTwoStylesAndLeavesTheIndexOnTheRemovedOne) {
    auto e = editor();
    EXPECT_FALSE(e->deleteStyleButton()->isEnabled());
    set->addStyle(makeRef<TQIndexStyle>(QStringLiteral("Other"), *set));
    // The style was added to the set directly, so the panel has to be refreshed before its delete
    // button takes the second style into account.
    e->adjust();
    ASSERT_TRUE(e->deleteStyleButton()->isEnabled());
    e->deleteStyleButton()->click();
    ASSERT_EQ(set->indexStyles().size(), 1u);
    EXPECT_EQ(set->indexStyles().front()->styleName(), QStringLiteral("Other"));
    // The index keeps using the style just removed from the set, and the combo marks that state
    // with a diamond before the name.
    EXPECT_EQ(e->currentStyle().get(), main.get());
    EXPECT_EQ(e->styleCombo()->nameLayout()->text, QStringLiteral("\u25C6 Main"));
    EXPECT_FALSE(e->deleteStyleButton()->isEnabled());
}

TEST_F(IndexAttributesPanel, ReturnInTheNameSavesAndCancelReturnsNothing) {
    auto e = editor();
    QTimer::singleShot(0, e.get(), [&] {
        // End moves the caret behind the name, so the typed text is appended instead of replacing
        // or splitting it.
        QTest::keyClick(e->nameField(), Qt::Key_End);
        QTest::keyClicks(e->nameField(), QStringLiteral(" and places"));
        QTest::keyClick(e->nameField(), Qt::Key_Return);
        // If Return did not close the panel, Cancel does, so runPanel() comes back and the
        // assertion fails instead of the test hanging.
        if (e->isVisible()) e->cancelButton()->click();
    });
    ASSERT_TRUE(e->runPanel());
    EXPECT_EQ(e->result().name->string(), QStringLiteral("Names and places\u0003"));

    // editIndexAttributes() creates its own panel and gives no access to it, so the callback
    // searches the top-level widgets. The visibility check passes over the earlier editor, which
    // is closed by now.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* panel = qobject_cast<TQIndexAttributesEditor*>(w); panel && panel->isVisible()) {
                // Makes an override before cancelling, so the checks below show that an edit is
                // discarded and does not reach the style.
                panel->setIndexDisplayAttributeForKey(String::with(QStringLiteral(" / ")), separatorKey());
                panel->cancelButton()->click();
            }
    });
    const Dictionary attributes{{kTQIndexStyleDisplayAttributeKey, ObjectRef(main)}};
    EXPECT_FALSE(TQIndexAttributesEditor::editIndexAttributes(attributes, environment, *modelText("Names"),
                                                              TQParagraphDirection::leftToRight(), nullptr));
    EXPECT_EQ(main->attributes()->stringForKey(separatorKey()), QStringLiteral(", "));
}

}  // namespace
}  // namespace kavrit::indexstylestest
