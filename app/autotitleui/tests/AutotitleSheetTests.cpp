/*
 * Drives the autotitle sheet and its parts as live Qt widgets: the flow list, the format fields
 * with their popups and badges, the previews, and the sheet that joins them. Edits made in a
 * widget land in a flow of a shared setup object, and the tests read them back from that object.
 * When a test changes the setup or a flow directly, it has to load it into the widgets again,
 * through setScheme, startSession or a change of selection, before it checks them. User defaults
 * and the measure unit are process-wide, so the tests that change them put them back.
 */
#include "app/autotitleui/TQAutotitleFormatEditor.h"
#include "app/autotitleui/TQAutotitleFormatPreview.h"
#include "app/autotitleui/TQAutotitleSetupEditor.h"
#include "app/autotitleui/TQAutotitleSetupList.h"
#include "app/autotitleui/TQAutotitleSheet.h"
#include "app/services/tests/TestDrags.h"
#include "app/testing/TestBeeps.h"

#include "app/views/TQMarginRulerView.h"

#include "editing/TQCharacterEditorImp.h"
#include "editing/TQParagraphEditorImp.h"

#include "model/vocabulary/TQMeasureUnit.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "model/content/TQAutotitleFlow.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQStyleEnvironment.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using E = TQAutotitleFormatElement;

// Builds a format without paragraph attributes; the ruler test calls the factory itself because it
// needs some.
Ref<const TQAutotitleFormat> formatOf(TQAutotitleFormatElements elements) {
    return TQAutotitleFormat::autotitleFormatWithElements(std::move(elements), nullptr);
}

// Lists the element types in order, so a comparison checks both what is there and its sequence.
// The numbers seen in these tests are 1 for free text, 3 for the current level's number, 4 for a
// previous level's number, 5 for the title and 8 for a variable.
std::vector<std::int32_t> typesOf(const TQAutotitleFormat& format) {
    std::vector<std::int32_t> types;
    for (const auto& e : format.formatElements()) types.push_back(e->type());
    return types;
}

// The flow belongs to no level until it is inserted. A place is given as {level, index}, where
// index 0 is the level's structure flow and tag flows start at 1.
Ref<TQAutotitleFlow> tagFlow(const QString& name) { return makeRef<TQAutotitleFlow>(name, nullptr, -1); }

// ---- The flow list

struct AutotitleFlowList : ::testing::Test {
    // A fresh setup has ten levels, 0 to 9, with one structure flow each. Row and level are
    // therefore the same number until a tag flow goes in and pushes the later rows down by one.
    AutotitleFlowList() {
        list.setScheme(setup);
        list.setDeleteButton(&deleteButton);
    }
    Ref<TQAutotitleSetup> setup = makeRef<TQAutotitleSetup>(nullptr);
    TQAutotitleSetupEditor list;
    QPushButton deleteButton;
    windowtest::TestBeeps beeps;
};

TEST_F(AutotitleFlowList, OneFlowALevelGivesTenRowsAndNoRowCanBeDeleted) {
    EXPECT_EQ(list.numberOfItems(), 10);
    for (std::int64_t row = 0; row < 10; ++row) {
        list.setSelectedItem(row);
        EXPECT_FALSE(deleteButton.isEnabled()) << row;
    }
    // The loop left row 9 selected, a structure flow, so the request is answered with a beep. The
    // count of 1 also shows that selecting the rows made no sound.
    list.deleteItem();
    EXPECT_EQ(beeps, 1);
}

TEST_F(AutotitleFlowList, AddingGoesAfterTheSelectionOrToTheEndAndAFullLevelBeeps) {
    // Nothing has been selected yet, so the flow goes to the end: row 10, as the second flow of
    // level 9.
    list.addItem();
    EXPECT_EQ(list.selectedItem(), 10);
    // Both start with values that the call has to overwrite, so a result that was not filled in
    // can't pass for a right one.
    std::int64_t level = -1;
    bool structure = true;
    EXPECT_EQ(list.selectedStream(&level, &structure)->name(), "untitled flow");
    EXPECT_EQ(level, 9);
    EXPECT_FALSE(structure);
    EXPECT_TRUE(deleteButton.isEnabled());
    // The flow added at the end lies below this row, so row 2 is still level 2's structure flow.
    list.setSelectedItem(2);
    list.addItem();
    list.selectedStream(&level);
    EXPECT_EQ(level, 2) << "the first tag flow of level 2";
    // Level 2 holds its structure flow and one tag flow by now; eight more bring it to the limit
    // of ten. Each new flow becomes the selection, so the next one goes into the same level.
    for (int i = 0; i < 8; ++i) list.addItem();
    EXPECT_EQ(setup->levels()[2].size(), 10u);
    EXPECT_EQ(beeps, 0);
    list.addItem();
    EXPECT_EQ(beeps, 1) << "an eleventh flow";
    EXPECT_EQ(setup->levels()[2].size(), 10u);
}

TEST_F(AutotitleFlowList, DeletingATagFlowSelectsTheRowAbove) {
    ASSERT_TRUE(setup->insertStreamAtSpec(tagFlow("T1"), {3, 1}));
    ASSERT_TRUE(setup->insertStreamAtSpec(tagFlow("T2"), {3, 2}));
    // The flows went into the setup past the list. Giving the list another setup and then this one
    // again makes the second call a real change of setup, so that the rows take in the new flows.
    list.setScheme(makeRef<TQAutotitleSetup>(nullptr));
    list.setScheme(setup);
    list.setSelectedItem(5);  // level 3: structure at 3, T1 at 4, T2 at 5
    ASSERT_EQ(list.selectedStream()->name(), "T2");
    list.deleteItem();
    EXPECT_EQ(list.selectedItem(), 4);
    // Ten structure flows and two tag flows, less the deleted one.
    EXPECT_EQ(list.numberOfItems(), 11);
}

TEST_F(AutotitleFlowList, DropsMoveTheSelectedTagFlowAndFixItForItsNewLevel) {
    auto moved = tagFlow("Moved");
    // The specifier is a level counted from 0. Level 3 lies before level 5, so the element is
    // valid where the flow starts out, but not in level 2, where it ends up.
    moved->setRegularFormat(formatOf({E::previousLevelNumberWithLevel(3), E::titleElement()}));
    ASSERT_TRUE(setup->insertStreamAtSpec(moved, {5, 1}));
    list.setScheme(makeRef<TQAutotitleSetup>(nullptr));
    list.setScheme(setup);
    // Rows 0 to 5 are the structure flows of levels 0 to 5, so the tag flow at {5, 1} is row 6.
    list.setSelectedItem(6);
    ASSERT_EQ(list.selectedStream()->name(), "Moved");
    // Its own place and the one below show no marker.
    EXPECT_EQ(list.insertionPointForY(6 * 18 + 3), -1);
    // Rows are 18 high, and 3 below a row's upper edge the nearest boundary is that edge. So y =
    // 111 stands for boundary 6 and y = 129 for boundary 7, the two edges of the selected row,
    // where a drop would change nothing.
    EXPECT_EQ(list.insertionPointForY(7 * 18 + 3), -1);
    // The boundary between level 1's row (1) and level 2's (2), then 2's and 3's.
    EXPECT_EQ(list.insertionPointForY(2 * 18 + 3), 2);
    // Boundary 3 lies between level 2's only row and level 3's structure flow. Going to the front
    // of level 3 would put a tag flow before the structure flow, which is first in its level, so
    // the flow becomes {2, 1}.
    ASSERT_TRUE(list.moveSelectedItemTo(3));
    std::int64_t level = -1;
    EXPECT_EQ(list.selectedStream(&level)->name(), "Moved");
    EXPECT_EQ(level, 2) << "a drop on a level boundary goes to the end of the earlier level";
    // Read through the pointer made at the start: the move puts the same flow object elsewhere and
    // replaces its format to suit.
    const auto& element = *moved->regularFormat()->formatElements().front();
    // The element stays a previous-level number. Only its specifier changes: 3 is not below level
    // 2, so it becomes 2 - 1 = 1.
    EXPECT_EQ(element.type(), 4);
    EXPECT_EQ(element.specifier(), 1) << "the previous level of level 2";
}

TEST_F(AutotitleFlowList, OnlyATagFlowMovedThreePointsStartsADrag) {
    ASSERT_TRUE(setup->insertStreamAtSpec(tagFlow("Tag"), {5, 1}));
    list.setScheme(makeRef<TQAutotitleSetup>(nullptr));
    list.setScheme(setup);
    list.resize(200, 300);
    // The row pressed, the vertical distance moved, and the number of drags expected.
    struct Case {
        int row;
        double by;
        std::size_t drags;
    };
    // Row 6 is the tag flow, tried just below the threshold and exactly on it. Row 5 is a
    // structure flow, which does not start a drag even when moved 10.
    for (const Case& c : {Case{6, 2, 0}, Case{6, 3, 1}, Case{5, 10, 0}}) {
        // Made anew for each case, so the count starts from zero.
        const TestDrags drags;
        // Half a row height down, the middle of the row, so small moves stay inside it.
        const QPointF at(20, c.row * 18 + 9);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&list, &press);
        // A move names no button as its cause but lists the left one as held, as Qt sends it
        // during a drag.
        QMouseEvent move(QEvent::MouseMove, at + QPointF(0, c.by), at + QPointF(0, c.by), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&list, &move);
        // Ends the press, so that the next case does not begin with a button still held.
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&list, &release);
        EXPECT_EQ(drags.size(), c.drags) << "row " << c.row << " moved " << c.by;
        // A failed expectation doesn't stop the test, and front() on an empty collection would be
        // undefined.
        if (drags.empty()) continue;
        EXPECT_EQ(drags.front().data->data(kTQLevelDragMimeType), "6") << "the flat index";
        EXPECT_EQ(drags.front().actions, Qt::MoveAction);
        const QImage picture = drags.front().pixmap.toImage();
        EXPECT_EQ(picture.height(), 18);
        // The corner pixel is taken as the fill colour, so pixels that differ from it belong to
        // something drawn on top. The limit of 20 only has to tell a drawn row from a blank one.
        int drawn = 0;  // pixels other than the fill's
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) drawn += picture.pixel(x, y) != picture.pixel(0, 0);
        EXPECT_GT(drawn, 20) << "the row's picture and name over the fill";
    }
}

TEST_F(AutotitleFlowList, ALevelDragFromAnotherSourceIsRefused) {
    ASSERT_TRUE(setup->insertStreamAtSpec(tagFlow("Moved"), {5, 1}));
    list.setScheme(makeRef<TQAutotitleSetup>(nullptr));
    list.setScheme(setup);
    list.setSelectedItem(6);
    QMimeData data;
    // The payload is exactly what the list's own drag of row 6 would carry, so the data alone
    // gives no ground for refusing it.
    data.setData(kTQLevelDragMimeType, QByteArray::number(6));
    // The point is one where a drag of this row within the list would find a boundary to drop on.
    // What differs is the source: an event made by hand, with no drag running, has no source
    // widget.
    QDragEnterEvent enter(QPoint(5, 2 * 18 + 3), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&list, &enter);
    EXPECT_FALSE(enter.isAccepted());
    // Qt would not deliver a drop after a refused enter. Sending it anyway checks that the drop
    // handler makes the same test on its own.
    QDropEvent drop(QPointF(5, 2 * 18 + 3), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&list, &drop);
    EXPECT_FALSE(drop.isAccepted());
    std::int64_t level = -1;
    EXPECT_EQ(list.selectedStream(&level)->name(), "Moved");
    EXPECT_EQ(level, 5) << "nothing moved";
}

TEST_F(AutotitleFlowList, AStructureFlowNeverMoves) {
    list.setSelectedItem(4);
    // A move within the list would leave the number of rows unchanged, so the returned false is
    // the telling result here.
    EXPECT_FALSE(list.moveSelectedItemTo(1));
    EXPECT_EQ(list.numberOfItems(), 10);
}

// ---- The format field and its popups

TEST(AutotitleFormatField, PreviousLevelElementsFollowTheLevel) {
    TQAutotitleFormatEditor field;
    const auto format =
        formatOf({E::previousLevelNumberWithLevel(5), E::freeTextElementWithText(". "), E::titleElement()});
    // The level is set first because the format is fitted to it. In level 3 the nearest earlier
    // level is 2, so the specifier 5 is shown as 2.
    field.setLevel(3);
    field.setFormat(format.get());
    const Ref<const TQAutotitleFormat> shown = field.getFormat();
    ASSERT_EQ(typesOf(*shown), (std::vector<std::int32_t>{4, 1, 5}));
    EXPECT_EQ(shown->formatElements()[0]->specifier(), 2);
    // Badges and popups count levels from 1, so specifier 2 reads as 3.
    EXPECT_EQ(TQAutotitleFormatElementBadgeText(4, 2), "Prev#3");
    std::vector<QString> titles;
    // Level 3 has the earlier levels 2, 1 and 0, offered nearest first.
    for (const auto& [title, specifier] : field.popupItemsForElement(*shown->formatElements()[0]))
        titles.push_back(title);
    EXPECT_EQ(titles, (std::vector<QString>{"3", "2", "1"}));

    // The same format object is set again, still with its specifier 5: fitting it for level 3
    // changed only what the field showed. Level 0 has no earlier level to point to, so here the
    // element goes and the text around it stays.
    field.setLevel(0);
    field.setFormat(format.get());
    EXPECT_EQ(typesOf(*field.getFormat()), (std::vector<std::int32_t>{1, 5})) << "dropped at level 0";
    EXPECT_TRUE(field.popupItemsForElement(*E::previousLevelNumberWithLevel(0)).empty());
}

TEST(AutotitleFormatField, AttributesAreEditedThroughTheFieldsOwnEditorsWhereTheFormatMayHoldThem) {
    struct Case {
        const char* slot;
        TQAutotitleFormatRules rules;
        bool characters, paragraphs;
    };
    // A regular format may hold both kinds of attributes, an outline format neither, and a cross
    // reference only character attributes.
    for (const Case& c : {Case{"regular", TQAutotitleFlow::regularFormatRules(), true, true},
                          Case{"outline", TQAutotitleFlow::outlineFormatRules(), false, false},
                          Case{"cross reference", TQAutotitleFlow::xRefFormatRules(), true, false}}) {
        TQAutotitleFormatEditor field;
        field.setRules(c.rules);
        // The text editor answers for a key with the field's own editor only where the rules allow
        // that kind of attribute. The comparison is by address, so an editor from elsewhere would
        // count as not allowed.
        const TQTextEditor& main = field.editor().mainFlowEditor();
        EXPECT_EQ(main.attributesEditorForKey(kTQCharacterAttributesEditorKey) == &field.characterAttributesEditor(),
                  c.characters)
            << c.slot;
        EXPECT_EQ(main.attributesEditorForKey(kTQParagraphAttributesEditorKey) == &field.paragraphAttributesEditor(),
                  c.paragraphs)
            << c.slot;
    }
    TQAutotitleFormatEditor field;
    field.setRules(TQAutotitleFlow::regularFormatRules());
    field.setFormat(formatOf({E::freeTextElementWithText("Part "), E::titleElement()}).get());
    TQCharacterEditorImp& characters = field.characterAttributesEditor();
    EXPECT_EQ(characters.nullCharacterStyleName(), "<use surrounding>");
    EXPECT_FALSE(characters.canEditCharacterStyles());
    EXPECT_FALSE(field.paragraphAttributesEditor().canEditParagraphStyles());
    field.setEnabled(true);
    // The field is shown, made active and focused, and the events are run, so that focus has
    // really arrived before the selection is made and the attributes are changed.
    field.show();
    QApplication::setActiveWindow(&field);
    field.setFocus();
    QCoreApplication::processEvents();
    field.editor().mainFlowEditor().selectAll();
    EXPECT_FALSE(characters.getCurrentCharacterAttributes()) << "the surrounding style reads as none";
    // The selection covers both elements, so both must come out with attributes. The types stay
    // {1, 5}, so the change neither split the text nor turned the title placeholder into plain
    // text.
    characters.convertCurrentFontFaceToBold(true);
    const Ref<const TQAutotitleFormat> bold = field.getFormat();
    ASSERT_EQ(typesOf(*bold), (std::vector<std::int32_t>{1, 5}));
    for (const auto& element : bold->formatElements()) EXPECT_TRUE(element->hasCharacterAttributes());
}

TEST(AutotitleFormatField, ADisabledFieldIsVeiled) {
    TQAutotitleFormatEditor field;
    field.resize(200, 26);
    field.setFormat(formatOf({E::freeTextElementWithText("Part "), E::titleElement()}).get());
    // The darkest grey of the field's picture.
    const auto darkest = [&] {
        const QImage image = field.grab().toImage();
        // Starts at white, the value a picture without any drawing would also give.
        int least = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) least = std::min(least, qGray(image.pixel(x, y)));
        return least;
    };
    field.setEnabled(true);
    const int enabled = darkest();
    field.setEnabled(false);
    const int disabled = darkest();
    // Guards the next check: had the enabled field drawn no text, both pictures would be near
    // white and the comparison would prove nothing.
    EXPECT_LT(enabled, 100) << "dark text";
    // With a darkest grey of 40 when enabled, half way to white is (40 + 255) / 2 = 147, and the
    // tolerance of 8 lets 139 pass.
    EXPECT_GE(disabled, (enabled + 255) / 2 - 8) << "at least half way to white";
}

TEST(AutotitleFormatField, TheInsertPopupOffersWhatTheFieldMayHold) {
    TQAutotitleFormatElementPopup popup;
    // The first flag governs the page number item, the second the line break item. With no level
    // set yet, there is no item for a previous level either.
    popup.setShowsPageNumberItem(false, true);
    EXPECT_EQ(popup.itemTitles(), (QStringList{"Title", "Current Level #", "Tab", "Line break", "Variable"}));
    popup.setLevel(2);
    EXPECT_TRUE(popup.itemTitles().contains("Previous Level #"));
    popup.setShowsPageNumberItem(true, false);
    EXPECT_TRUE(popup.itemTitles().contains("Page #"));
    EXPECT_FALSE(popup.itemTitles().contains("Line break"));
}

TEST(AutotitleFormatField, PastedTextIsValidatedForTheField) {
    TQAutotitleFormatEditor outline;
    // These rules allow neither line breaks nor page numbers, so two of the four pasted elements
    // have to go.
    outline.setRules(TQAutotitleFlow::outlineFormatRules());
    outline.setLevel(1);
    const auto pasted = formatOf({E::freeTextElementWithText("A"), E::lineBreakElement(), E::pageNumberElement(),
                                  E::currentLevelNumberElement()});
    Ref<AttributedString> text = TQAutotitleFormatEditor::editorStringOfFormat(*pasted, nullptr);
    // Drops the closing character that the string of a whole format has after its elements, so the
    // text is like a piece pasted from the middle. The level number is still the last element
    // left.
    text = text->attributedSubstringFromRange({0, text->length() - 1});
    // Works on the string in place, so the result is read from text itself.
    outline.filterMutableAttributedStringForInsertionInTextEditor(*text, outline.editor().mainFlowEditor());
    EXPECT_EQ(typesOf(*TQAutotitleFormatEditor::formatOfEditorString(*text)), (std::vector<std::int32_t>{1, 3}));
}

TEST(AutotitleFormatField, VariableBadgesShowTheCurrentNameOfTheVariable) {
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    auto names = makeRef<Array>();
    // The names run from V1 to V20 while the index counts from 0, so index 2 is V3.
    for (int i = 0; i < 20; ++i) names->addObject(makeRef<String>(QStringLiteral("V%1").arg(i + 1)));
    defaults.setObjectForKey(names, QStringLiteral("CustomVariableNames"));
    const TQAutotitleFormatElementRendering badge(8, 2);
    EXPECT_EQ(badge.displayString(), "Var: V3");
    // The badge is not made again. Its text has to follow the stored names, or a renamed variable
    // would keep its old name in formats already shown.
    names->replaceObjectAtIndex(2, makeRef<String>(QStringLiteral("Editor")));
    defaults.setObjectForKey(names, QStringLiteral("CustomVariableNames"));
    EXPECT_EQ(badge.displayString(), "Var: Editor") << "read at each drawing";
    // The defaults outlive the test. Left in place, "Editor" would turn up in the preview test,
    // which expects the built-in name "<author>" for the same index 2.
    defaults.removeObjectForKey(QStringLiteral("CustomVariableNames"));
}

// ---- Previews

TEST(AutotitleFormatPreview, SampleNumbersPagePlaceholderAndDefaultVariables) {
    auto setup = makeRef<TQAutotitleSetup>(nullptr);
    // With first index 5 and increment 2, level 0 runs 5, 7 and so on.
    setup->autotitleFlowForSpec({0, 0})->setFirstIndex(5);
    setup->autotitleFlowForSpec({0, 0})->setIndexIncrementation(2);
    TQAutotitleFormatPreview preview;
    preview.resize(300, 40);
    const auto current = formatOf({E::currentLevelNumberElement()});
    preview.setFormat(current.get(), {0, 0}, setup.get());
    EXPECT_EQ(preview.shownText(), "5");
    const auto parent = formatOf({E::previousLevelNumberWithLevel(0)});
    // Seen from level 1, the number of level 0 is its second value, 5 + 2 = 7, while level 0's own
    // preview shows the first value, 5.
    preview.setFormat(parent.get(), {1, 0}, setup.get());
    EXPECT_EQ(preview.shownText(), "7") << "the parent's second value";
    const auto fields =
        formatOf({E::pageNumberElement(), E::freeTextElementWithText(" "), E::variableElementWithIndex(2)});
    // A preview has no page and no document, so "#" takes the place of the page number and the
    // variable appears under its default name.
    preview.setFormat(fields.get(), {0, 0}, setup.get());
    EXPECT_EQ(preview.shownText(), "# <author>");
    EXPECT_TRUE(preview.strikeBox());
    // Without a format the preview holds no text at all, rather than an empty one.
    preview.setFormat(nullptr, {0, 0}, setup.get());
    EXPECT_FALSE(preview.text());
}

TEST(AutotitleFormatPreview, TheOutlinePreviewIsPlainText) {
    auto setup = makeRef<TQAutotitleSetup>(nullptr);
    TQAutotitleFormatPreview preview;
    // Set before the format, so that the format is taken in as plain text from the start.
    preview.setIsPlainText(true);
    const auto format = formatOf({E::currentLevelNumberElement(), E::freeTextElementWithText(" "), E::titleElement()});
    preview.setFormat(format.get(), {0, 0}, setup.get());
    EXPECT_EQ(preview.shownText(), "1 <title>");
    EXPECT_FALSE(preview.strikeBox()) << "drawn as an interface string, not laid out";
}

// ---- The sheet

struct AutotitleSheet : ::testing::Test {
    AutotitleSheet() {
        // Alerts are collected instead of being shown. The hook goes in before the session starts,
        // so that no alert can open a dialog and hold up the test.
        sheet.setAlert([this](const QString& title, const QString&) { alerts.push_back(title); });
        sheet.startSession(setup, nullptr, false);
    }
    QTemporaryDir root;
    // The order of the members matters from here on: support needs root's path, store needs
    // support, and sheet needs store.
    TQApplicationSupportResourceManager support{root.path()};
    TQAutotitleSetupList store{support};
    Ref<TQAutotitleSetup> setup = makeRef<TQAutotitleSetup>(nullptr);
    TQAutotitleSheet sheet{store};
    std::vector<QString> alerts;

    // Replaces the field's whole text and ends the edit. The sheet is not shown in most of these
    // tests, so Tab alone can't be relied on to take focus away, and the signal is emitted by
    // hand. A handler may thus run twice for one entry and has to give the same result when it
    // reads back the text it wrote.
    void type(QLineEdit& field, const QString& text) {
        field.selectAll();
        QTest::keyClicks(&field, text);
        QTest::keyClick(&field, Qt::Key_Tab);
        emit field.editingFinished();
    }
};

TEST_F(AutotitleSheet, StartIndexAndIncrementAreClampedToTheirRanges) {
    // Above the limit of 10000, so both the flow and the field's text are set to the limit.
    type(sheet.startIndexField(), "20000");
    EXPECT_EQ(setup->autotitleFlowForSpec({0, 0})->firstIndex(), 10000);
    EXPECT_EQ(sheet.startIndexField().text(), "10000");
    // The increment has a lower limit of 1; with 0 the numbers would not advance.
    type(sheet.incrementField(), "0");
    EXPECT_EQ(setup->autotitleFlowForSpec({0, 0})->indexIncrementation(), 1);
    type(sheet.startIndexField(), "5");
    EXPECT_EQ(setup->autotitleFlowForSpec({0, 0})->firstIndex(), 5);
    // Only the start is compared, as the format goes on after the number.
    EXPECT_TRUE(sheet.preview(TQAutotitleSheet::Main).shownText().startsWith("Number: 5"))
        << sheet.preview(TQAutotitleSheet::Main).shownText().toStdString();
}

TEST_F(AutotitleSheet, LevelZeroHasNoResetAndStructureFlowsShowTheirContinuation) {
    // A session begins with row 0 selected, the structure flow of level 0.
    EXPECT_FALSE(sheet.resetNumberingBox().isEnabled());
    EXPECT_FALSE(sheet.resetNumberingBox().isChecked());
    // isHidden() tells whether the field itself was hidden. isVisible() would be false for any
    // field here, since the sheet has not been shown.
    EXPECT_FALSE(sheet.continuationIndentField().isHidden());
    ASSERT_TRUE(setup->insertStreamAtSpec(tagFlow("Figure"), {1, 1}));
    // The flow was inserted past the sheet, so the session is started again to take it in. Rows 0
    // and 1 are the structure flows of levels 0 and 1, which makes the new flow row 2.
    sheet.startSession(setup, nullptr, false);
    sheet.flowList().setSelectedItem(2);
    EXPECT_TRUE(sheet.resetNumberingBox().isEnabled());
    EXPECT_TRUE(sheet.continuationIndentField().isHidden()) << "a tag flow";
    // Listing separately depends on being in the table of contents at all, so one box enables the
    // other.
    EXPECT_EQ(sheet.listSeparatelyBox().isEnabled(), sheet.includeInTOCBox().isChecked());
}

TEST_F(AutotitleSheet, ContinuationLengthsShowAndReadInTheUsersUnitNegativeOnesAsZero) {
    // The default unit is process-wide. The destructor sets points again even when an ASSERT
    // leaves the test early, so later tests don't read lengths in centimetres.
    struct UnitScope {
        explicit UnitScope(std::int32_t unit) { TQMeasureUnit::measureUnitWithValue(unit)->makeDefault(); }
        ~UnitScope() { TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kPoints)->makeDefault(); }
    } centimetres(TQMeasureUnit::kCentimeters);
    const Ref<TQAutotitleFlow> flow = setup->autotitleFlowForSpec({0, 0});
    // A bare number is taken in the user's unit, so the flow, which stores points, gets about
    // 56.7.
    type(sheet.continuationIndentField(), "2");
    EXPECT_NEAR(flow->continuationParagraphIndent(), 2 * TQMeasureUnit::kPointsPerCentimeter, 0.01);
    EXPECT_EQ(sheet.continuationIndentField().text(), "2 cm");
    // A unit typed in the field overrides the user's for reading, but the field is rewritten in
    // the user's: 36 points are half an inch, or 1.27 cm.
    type(sheet.continuationIndentField(), "36 pt");
    EXPECT_NEAR(flow->continuationParagraphIndent(), 36, 0.01);
    EXPECT_EQ(sheet.continuationIndentField().text(), "1.27 cm");
    type(sheet.continuationIndentField(), "-1");
    EXPECT_EQ(flow->continuationParagraphIndent(), 0);
    // Text without a number leaves 0 in the flow, and the field is rewritten to show it.
    type(sheet.continuationIndentField(), "wide");
    EXPECT_EQ(flow->continuationParagraphIndent(), 0);
    EXPECT_EQ(sheet.continuationIndentField().text(), "0 cm");
}

TEST_F(AutotitleSheet, AnOwnMentionFormatStartsAsTheRegularOneAndThenGoesItsOwnWay) {
    const Ref<TQAutotitleFlow> flow = setup->autotitleFlowForSpec({0, 0});
    const Ref<const TQAutotitleFormat> regular = flow->regularFormat();
    EXPECT_FALSE(sheet.formatField(TQAutotitleSheet::Mention).isEnabled());
    // Gives the flow a mention format of its own, with the regular one as its starting point.
    sheet.toggleOwnFormat(TQAutotitleSheet::Mention);
    ASSERT_TRUE(flow->hasSeparateMentionFormat());
    EXPECT_TRUE(flow->mentionFormat()->isDeeplyEqual(*regular, true));
    // Having its own format is not enough: a field is enabled only while its tab is the selected
    // one.
    sheet.formatTabs().setCurrentIndex(TQAutotitleSheet::Mention);
    TQAutotitleFormatEditor& field = sheet.formatField(TQAutotitleSheet::Mention);
    EXPECT_TRUE(field.isEnabled());
    field.setText(
        *TQAutotitleFormatEditor::editorStringOfFormat(*formatOf({E::freeTextElementWithText("See ")}), nullptr));
    // The text was set by the program rather than typed, so the sheet is told of the change by
    // hand, which makes it store the field's format in the flow.
    sheet.hooterViewTextDidChange(field);
    EXPECT_EQ(typesOf(*flow->mentionFormat()), std::vector<std::int32_t>{1});
    EXPECT_TRUE(flow->regularFormat()->isDeeplyEqual(*regular, true)) << "the regular format is untouched";
    // The second toggle takes the flow's own mention format away again, and the preview that went
    // with it is switched off.
    sheet.toggleOwnFormat(TQAutotitleSheet::Mention);
    EXPECT_FALSE(flow->hasSeparateMentionFormat());
    EXPECT_FALSE(sheet.preview(TQAutotitleSheet::Mention).previewEnabled());
}

TEST_F(AutotitleSheet, AnOwnOutlineFormatDropsLineBreaksPageNumbersAndAttributes) {
    const Ref<TQAutotitleFlow> flow = setup->autotitleFlowForSpec({0, 0});
    auto bold = makeRef<Dictionary>();
    bold->setObjectForKey(Number::withBool(true), QStringLiteral("bold"));
    flow->setRegularFormat(
        formatOf({E::currentLevelNumberElement()->autotitleFormatElementByChangingCharacterAttributes(bold.get()),
                  E::lineBreakElement(), E::pageNumberElement(), E::titleElement()}));
    // The format was set on the flow directly. Going to another row and back makes the sheet load
    // the flow again.
    sheet.flowList().setSelectedItem(1);
    sheet.flowList().setSelectedItem(0);
    // The regular format is passed through the outline rules on its way: of level number, line
    // break, page number and title, only the first and last remain, and the level number loses its
    // bold.
    sheet.toggleOwnFormat(TQAutotitleSheet::Outline);
    const Ref<const TQAutotitleFormat> outline = flow->outlineFormat();
    EXPECT_EQ(typesOf(*outline), (std::vector<std::int32_t>{3, 5}));
    for (const auto& element : outline->formatElements()) EXPECT_FALSE(element->hasCharacterAttributes());
}

TEST_F(AutotitleSheet, TheSetupsPopupNamesTheEditedSetupAgainstItsStoredNamesake) {
    setup->setName(QStringLiteral("Book"));
    // The stored copy equals the edited setup and has the same name, which is what lets the popup
    // show the name without an addition.
    ASSERT_FALSE(store.saveSetup(*setup, QStringLiteral("Book")));
    sheet.startSession(setup, nullptr, false);
    bool modified = true;
    EXPECT_EQ(sheet.selectedSchemeName(&modified), "Book");
    EXPECT_FALSE(modified);
    EXPECT_TRUE(sheet.deleteSetupButton().isEnabled());
    EXPECT_EQ(sheet.setupsPopup().currentText(), "Book");
    // The edited setup now differs in content from its stored namesake. The popup therefore no
    // longer stands for the stored setup, and deleting is switched off.
    type(sheet.startIndexField(), "3");
    EXPECT_EQ(sheet.selectedSchemeName(&modified), "Book (Modified)");
    EXPECT_TRUE(modified);
    EXPECT_EQ(sheet.setupsPopup().currentText(), "Book (Modified)");
    EXPECT_FALSE(sheet.deleteSetupButton().isEnabled());

    // No setup of this name is stored, so there is nothing to compare with and the setup counts as
    // the document's own.
    setup->setName(QStringLiteral("Elsewhere"));
    sheet.startSession(setup, nullptr, false);
    EXPECT_EQ(sheet.selectedSchemeName(nullptr), "Elsewhere (From document)");
}

TEST_F(AutotitleSheet, SavingOverAStoredNameAsksAndRefusesNamesThatAreNoFileNames) {
    ASSERT_FALSE(store.saveSetup(*makeRef<TQAutotitleSetup>(nullptr), QStringLiteral("Book")));
    std::vector<QString> asked;
    // Captured by reference below, so the prompt can change the answer between two tries of the
    // same name.
    bool replace = false;
    sheet.setReplaceQuestion([&](const QString& name) {
        asked.push_back(name);
        return replace;
    });
    std::vector<bool> approvals;
    // Plays a user who tries several names in one dialog. The two path-like names are refused with
    // an alert and no question. "Book" is a good name but already stored, so it raises the
    // question: the first answer, no, refuses it without an alert, and the second, yes, approves
    // it.
    sheet.setNamePrompt(
        [&](const QString&, const std::function<bool(const QString&)>& approve) -> std::optional<QString> {
            for (const QString& name : {QStringLiteral("../x"), QStringLiteral(".."), QStringLiteral("Book")})
                approvals.push_back(approve(name));
            replace = true;
            approvals.push_back(approve(QStringLiteral("Book")));
            return QStringLiteral("Book");
        });
    // The stored "Book" is a fresh setup. With 5 in the edited one, the value read back shows that
    // the file was really replaced.
    type(sheet.startIndexField(), "5");
    sheet.saveSetup();
    EXPECT_EQ(approvals, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(asked, (std::vector<QString>{"Book", "Book"}));
    EXPECT_EQ(alerts.size(), 2u) << "one alert for each refused name";
    EXPECT_EQ(store.setupWithName(QStringLiteral("Book"), nullptr)->autotitleFlowForSpec({0, 0})->firstIndex(), 5);
    EXPECT_EQ(sheet.setupsPopup().currentText(), "Book");
}

TEST_F(AutotitleSheet, AFailedSaveIsShownAndTheSetupKeepsItsName) {
    QDir().mkpath(root.filePath(QStringLiteral("Autotitle Setups/Busy.asup")));  // a folder in the file's place
    // Approves one name but returns another, whose place is taken by a folder. The failure thus
    // comes from the save itself and not from the approval.
    sheet.setNamePrompt(
        [](const QString&, const std::function<bool(const QString&)>& approve) -> std::optional<QString> {
            EXPECT_TRUE(approve(QStringLiteral("Fresh")));
            return QStringLiteral("Busy");
        });
    sheet.setReplaceQuestion([](const QString&) { return true; });
    // The setup takes the new name only after a successful save; otherwise it would carry a name
    // under which nothing was stored.
    const QString before = setup->name();
    sheet.saveSetup();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "The setup \"Busy\" could not be saved.");
    EXPECT_EQ(setup->name(), before);
}

TEST_F(AutotitleSheet, TheRulersShowTheEnabledFieldsOwnParagraphStyleAndWriteItsMargins) {
    // The rulers follow the focused, enabled field and take their width from the layout, so this
    // test needs the sheet shown, active and at a real size.
    sheet.resize(900, 700);
    sheet.show();
    QApplication::setActiveWindow(&sheet);
    sheet.formatField(TQAutotitleSheet::Main).setFocus();
    QCoreApplication::processEvents();
    // Outline and cross reference formats may not hold paragraph attributes, so these tabs have no
    // margins to show.
    EXPECT_FALSE(sheet.ruler(TQAutotitleSheet::Outline));
    EXPECT_FALSE(sheet.ruler(TQAutotitleSheet::XRef));
    TQMarginRulerView& main = *sheet.ruler(TQAutotitleSheet::Main);
    TQMarginRulerView& mention = *sheet.ruler(TQAutotitleSheet::Mention);
    main.adjust();
    EXPECT_FALSE(main.isActive()) << "the surrounding paragraph style takes no margins";

    const Ref<TQAutotitleFlow> flow = setup->autotitleFlowForSpec({0, 0});
    // A paragraph style of the format's own gives the ruler margins to work on.
    const Dictionary heading{
        {xml_paragraph_style, TQParagraphStyle::withParagraphStyleName(QStringLiteral("Heading"))}};
    flow->setRegularFormat(TQAutotitleFormat::autotitleFormatWithElements({E::titleElement()}, &heading));
    // Selecting another row and then this one loads the changed format into the field.
    sheet.flowList().setSelectedItem(1);
    sheet.flowList().setSelectedItem(0);
    QCoreApplication::processEvents();
    main.adjust();
    mention.adjust();
    EXPECT_TRUE(main.isActive());
    EXPECT_GT(main.containerWidth(), 0);
    EXPECT_FALSE(mention.isActive()) << "without its own format the mention field is disabled";

    // A change on the ruler goes through the field into the flow, so the format is fetched from
    // the flow again to look at its margins.
    main.setUnscaledValue(20, kTQRulerStartMargin, 0);
    const auto* margins = flow->regularFormat()->paragraphAttributes()->valueForKey<TQParagraphMargins>(xml_margins);
    ASSERT_TRUE(margins);
    EXPECT_EQ(margins->start(), 20);

    // The copy is made now, after the margin was changed, so the mention ruler starts with 20 as
    // well.
    sheet.toggleOwnFormat(TQAutotitleSheet::Mention);
    sheet.formatTabs().setCurrentIndex(TQAutotitleSheet::Mention);
    EXPECT_TRUE(mention.isActive());
    EXPECT_EQ(mention.startMargin(), 20) << "the copy of the regular format";
    EXPECT_FALSE(main.isActive()) << "only the selected tab's field is enabled";
}

TEST_F(AutotitleSheet, DetachingHandsTheEditedSetupOver) {
    type(sheet.startIndexField(), "7");
    const Ref<TQAutotitleSetup> edited = sheet.detacheScheme();
    // The very object that was edited comes back, not a copy, so the change typed above is in it.
    EXPECT_EQ(edited.get(), setup.get());
    EXPECT_EQ(edited->autotitleFlowForSpec({0, 0})->firstIndex(), 7);
    // The sheet lets go of the setup and switches the field off, so no later typing can reach a
    // setup that now belongs to the caller.
    EXPECT_FALSE(sheet.scheme());
    EXPECT_FALSE(sheet.formatField(TQAutotitleSheet::Main).isEnabled());
}

}  // namespace
}  // namespace kavrit
