/*
 * Fills style popups from a style set and follows them through selection, changes of the set and
 * use as a cell editor. A style with overrides carries a "+" after its name, and one outside the
 * set appears behind a diamond. The set does not announce additions to the popups in these tests:
 * containmentChanged is emitted by hand, and the popups rebuild on it. The variation popups at the
 * end are tested for renaming and for choosing by function keys.
 */
#include "app/controls/TQStylePopups.h"
#include "app/controls/tests/PopupTestSupport.h"

#include "app/testing/TestWindows.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "platform/foundation/UserDefaults.h"

#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kavrit::stylepopuptest {
namespace {

using popuptest::entries;

Ref<TQStyle> paragraphStyle(const char* name) {
    return TQParagraphStyle::make(QString::fromLatin1(name), TQParagraphStyle::generateUniqueStyleID(), QString(),
                                  nullptr);
}

// A set of two styles with a separator style between them, added in that order, which is also the
// order of the menu.
struct ParagraphSet {
    Ref<TQStyle> a = paragraphStyle("A"), separator = paragraphStyle("-"), b = paragraphStyle("B");
    Ref<TQStyleSet> set = makeRef<TQStyleSet>(QStringLiteral("Set"));
    ParagraphSet() {
        for (const auto& style : {a, separator, b}) set->addParagraphStyle(style);
    }
};

TEST(StylePopups, SeparatorsNoneItemAndAStyleOutsideTheSet) {
    ParagraphSet styles;
    TQParagraphStylePopup popup;
    popup.setStyleSet(styles.set);
    popup.setShowsNoneItem(true);
    EXPECT_EQ(entries(popup), (QStringList{"None", "-", "A", "-", "B"}));

    // It has the same name as a style in the set but its own identity, so a popup that matched by
    // name would wrongly select the set's B.
    const Ref<TQStyle> outside = paragraphStyle("B");
    popup.setStyle(outside, true);
    // The None item, the set's styles and their separators fill indexes 0 to 4; the outside style
    // follows as a separator at 5 and its item at 6.
    EXPECT_EQ(entries(popup).mid(5), (QStringList{"-", QString::fromUtf8("\u25C6 B+")}));
    EXPECT_EQ(popup.currentIndex(), popup.count() - 1);
    EXPECT_EQ(popup.style().get(), outside.get());

    // No style selects None, takes the outside style's two rows away again, and ignores the
    // override flag.
    popup.setStyle(nullptr, true);
    EXPECT_EQ(entries(popup), (QStringList{"None", "-", "A", "-", "B"})) << "nothing marked";
    EXPECT_EQ(popup.currentIndex(), 0);

    popup.setStyle(styles.b, true);
    EXPECT_EQ(popup.currentText(), QStringLiteral("B+"));
    // The rebuild keeps B selected but not its mark, so overrides have to be set again after the
    // set changes.
    emit TQStyleContainmentChanges::shared().containmentChanged(TQStyleKind::Paragraph);
    EXPECT_EQ(popup.currentText(), QStringLiteral("B")) << "the change of the set drops the mark";
}

TEST(StylePopups, CharacterPopupIgnoresStylesOfAnotherKind) {
    auto set = makeRef<TQStyleSet>(QStringLiteral("Set"));
    const Ref<TQStyle> bold = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Bold"));
    set->addCharacterStyle(bold);
    TQCharacterStylePopup popup;
    popup.setStyleSet(set);
    popup.setStyle(bold);
    // A paragraph style means nothing to the character popup, which keeps Bold instead of clearing
    // its choice or adding an item.
    popup.setStyle(paragraphStyle("Body"));
    EXPECT_EQ(popup.style().get(), bold.get());
}

// The editor a cell made keeps its set after the delegate is gone and follows the set's changes.
TEST(StylePopups, CellEditorOutlivesItsDelegate) {
    ParagraphSet styles;
    QStandardItemModel model(1, 1);
    // The cell holds the style's identifier, not its name; setEditorData finds the style through
    // the set given to the delegate.
    model.setData(model.index(0, 0), styles.b->styleID(), Qt::EditRole);
    QWidget table;
    auto* delegate = new TQStylePopupDelegate(TQStyleKind::Paragraph);
    delegate->setStyleSet(styles.set);
    // The table is the editor's parent and owns it, so deleting the delegate does not delete the
    // editor.
    QWidget* editor = delegate->createEditor(&table, {}, model.index(0, 0));
    delegate->setEditorData(editor, model.index(0, 0));
    delete delegate;
    // The cast is unchecked and relies on createEditor returning a style popup.
    auto* popup = static_cast<TQStylePopup*>(editor);
    EXPECT_EQ(popup->currentText(), QStringLiteral("B"));
    styles.set->addParagraphStyle(paragraphStyle("C"));
    // The editor listens by itself: it picks up C and keeps B chosen with its delegate already
    // deleted.
    emit TQStyleContainmentChanges::shared().containmentChanged(TQStyleKind::Paragraph);
    EXPECT_EQ(entries(*popup), (QStringList{"A", "-", "B", "C"}));
    EXPECT_EQ(popup->currentText(), QStringLiteral("B"));
}

TEST(StylePopups, NoteStylePopupListsExtrasAfterASeparator) {
    TQNoteStylePopup popup;
    const Ref<TQStyle> extra = paragraphStyle("Extra");
    // With no styles before the extras the menu starts with the separator.
    popup.buildMenu({extra});
    EXPECT_EQ(entries(popup), (QStringList{"-", QString::fromUtf8("\u25C6 Extra")}));
    popup.setNoteStyle(extra, true);
    EXPECT_EQ(popup.currentText(), QString::fromUtf8("\u25C6 Extra+"));
    // This popup adds no item for an unknown style, unlike the paragraph popup, and selects
    // nothing.
    popup.setNoteStyle(paragraphStyle("Other"), false);
    EXPECT_EQ(popup.currentIndex(), -1);
}

// Gives each test a defaults file in a fresh temporary folder. The folder is declared first
// because the file's path comes from it, and it is destroyed last for the same reason.
class VariationPopup : public testing::Test {
protected:
    QTemporaryDir folder_;
    const ScopedStandardDefaultsFile standardDefaults_{folder_.filePath(QStringLiteral("defaults.ini"))};
};

TEST_F(VariationPopup, RenamingRetitlesOnlyThatItemAndKeepsTheChoice) {
    TQCharacterStyleVariationPopup popup;
    popup.setAllowNilValue(true);
    // Two rows come before the eight variations, so value 2 sits at index 4 and value 3 at index
    // 5.
    ASSERT_EQ(popup.count(), 10);
    const auto* third = TQCharacterStyleVariation::characterStyleVariationWithValue(2);
    const auto* fourth = TQCharacterStyleVariation::characterStyleVariationWithValue(3);
    const QString fourthName = fourth->variationName();
    popup.setCharacterStyleVariation(ObjectRef(fourth));
    // The name is changed on the variation, not through the popup, so the popup has to notice the
    // change and retitle the item while the fourth stays chosen.
    third->setVariationName(QStringLiteral("Emphasis"));
    EXPECT_EQ(popup.itemText(4), QStringLiteral("Emphasis"));
    EXPECT_EQ(popup.itemText(5), fourthName);
    EXPECT_EQ(popup.characterStyleVariation(), fourth);
}

// Two popups in one window, as the rows of a table: the keys choose in the focused one alone.
TEST_F(VariationPopup, FunctionKeysChooseTheVariationsOfTheFocusedPopup) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new TQCharacterStyleVariationPopup;
    auto* second = new TQCharacterStyleVariationPopup;
    layout->addWidget(first);
    layout->addWidget(second);
    ASSERT_TRUE(windowtest::showAndFocus(&window));
    int firstActions = 0, secondActions = 0;
    QObject::connect(first, &QComboBox::activated, [&] { ++firstActions; });
    QObject::connect(second, &QComboBox::activated, [&] { ++secondActions; });
    second->setFocus();
    // Focus may arrive later than the call, and a key sent before it would not test the focused
    // popup.
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->hasFocus(); }));
    for (int value : {4, 0, 7}) {
        // Key codes from F1 on are consecutive: 4 gives F5, 0 gives F1 and 7 gives F8. Zero is
        // included because it is a valid choice and must not be taken for none.
        QTest::keyClick(second, Qt::Key(Qt::Key_F1 + value));
        ASSERT_TRUE(second->characterStyleVariation());
        EXPECT_EQ(second->characterStyleVariation()->value(), value);
    }
    EXPECT_EQ(secondActions, 3);
    EXPECT_EQ(firstActions, 0);
    first->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }));
    // F3 is value 2; the second popup still holds 7 from its last key, so the key did not reach
    // it.
    QTest::keyClick(first, Qt::Key_F3);
    EXPECT_EQ(first->characterStyleVariation()->value(), 2);
    EXPECT_EQ(second->characterStyleVariation()->value(), 7);
}

}  // namespace
}  // namespace kavrit::stylepopuptest
