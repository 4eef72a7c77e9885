/*
 * Checks a text field wrapped in a frame: how the room beside the text is shared out, how the
 * field is embedded, and how its side buttons react to the text. The tests with a fake field build
 * a panel, the field and then the wrapper, in that order, so that the wrapper is destroyed first.
 * Embedding or waking the wrapper comes before its buttons are used. The last test takes a real
 * rich text view instead and follows typed keys to the field's text and its owner.
 */
#include "app/views/TQKavritTextField.h"

#include "app/views/TQHooterRichTextField.h"

#include "app/views/tests/FakeRichTextField.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/unicode/TQUDB.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScrollArea>

#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::fieldtest {
namespace {

// An empty key gives plain text. Otherwise the value is the number 1 whatever the key, so a test
// chooses the kind of attribute and the characters it covers.
Ref<AttributedString> textWith(const QString& string, const QString& key, Range range) {
    auto text = makeRef<AttributedString>(string);
    if (!key.isEmpty()) text->addAttributeValueRange(key, Number::withInt(1), range);
    return text;
}

TEST(FieldAuxiliaries, BothButtonsLeaveTheTextBetweenThem) {
    const QRectF bounds(0, 0, 200, 22);
    const TQFieldAuxiliaryLayout both =
        TQLayOutFieldAuxiliaries(bounds, {.popupButton = true, .auxiliaryButton = true});
    EXPECT_EQ(both.scrollView.left(), 18);
    EXPECT_EQ(bounds.right() - both.scrollView.right(), 26);
    EXPECT_EQ(both.leftDivider, 17);
    // The right divider counts from the right edge: 25, with the text ending 26 before that edge
    // at x 174, leaves one point for the line, as 17 and 18 do on the left.
    EXPECT_EQ(both.rightDivider, 25);
    const TQFieldAuxiliaryLayout none = TQLayOutFieldAuxiliaries(bounds, {});
    EXPECT_EQ(none.scrollView, QRectF(1, 1, 198, 20));
    EXPECT_EQ(none.leftDivider, 0);
    EXPECT_EQ(none.rightDivider, 0);
}

TEST(KavritTextField, EmbedsOnceInAFrameThatTakesTheFieldsPlace) {
    QWidget panel;
    FakeRichTextField field;
    field.widget()->setParent(&panel);
    field.widget()->setGeometry(10, 20, 200, 22);
    TQKavritTextField text(field);
    text.embed();
    TQKavritFieldFrameView* frame = text.frameView();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), &panel);
    EXPECT_EQ(frame->geometry(), QRect(10, 20, 200, 22));
    EXPECT_EQ(text.scrollView()->widget(), field.widget());
    // A second embed must keep the existing frame, or the field would be wrapped twice.
    text.embed();
    EXPECT_EQ(text.frameView(), frame);
    text.setHasAuxiliaryButton(true);
    // Qt holds back resize events from hidden widgets, so the panel is shown before the frame is
    // resized; otherwise the children could still have their old geometry below.
    panel.show();
    frame->resize(300, 22);
    // In a width of 300 the button spans 275 to 299, with one point of border after it. The text
    // ends at 1 + 273 = 274, which leaves one point for the divider.
    EXPECT_EQ(text.auxiliaryButton()->geometry(), QRect(275, 1, 24, 20));
    EXPECT_EQ(text.scrollView()->geometry(), QRect(1, 1, 273, 20));
}

TEST(KavritTextField, TurningTheInsertButtonOffAndOnGivesAFreshMenu) {
    QWidget panel;
    FakeRichTextField field;
    field.widget()->setParent(&panel);
    TQKavritTextField text(field);
    text.embed();
    text.setHasPopupButton(true);
    text.insertMenu()->addAction(QStringLiteral("Page number"));
    ASSERT_EQ(text.insertMenu()->actions().size(), 2);
    text.setHasPopupButton(false);
    text.setHasPopupButton(true);
    ASSERT_EQ(text.insertMenu()->actions().size(), 1);
    EXPECT_TRUE(text.insertMenu()->actions().front()->text().isEmpty());
}

TEST(PartialAttributesField, ClearFormattingFollowsTheAttributesBesideTheSpellingMark) {
    struct Case {
        const char* name;
        QString key;
        Range range;
        bool enabled;
    };
    // The string has nine characters, so {0, 4} is "some", {5, 4} is "text" and {0, 9} the whole.
    // Formatting on a part is enough to enable the button, while a spelling mark does not count as
    // formatting.
    const Case cases[] = {
        {"plain", {}, {}, false},
        {"only a spelling mark", kCharacterSpellingKey, {0, 4}, false},
        {"bold over all", kCharacterMainSizeKey, {0, 9}, true},
        {"bold over the end only", kCharacterMainSizeKey, {5, 4}, true},
    };
    for (const Case& c : cases) {
        QWidget panel;
        FakeRichTextField field;
        field.widget()->setParent(&panel);
        TQKavritPartialAttributesTextField text(field);
        text.awake();
        text.setText(textWith(QStringLiteral("some text"), c.key, c.range));
        EXPECT_EQ(text.auxiliaryButton()->isEnabled(), c.enabled) << c.name;
    }
}

TEST(PartialAttributesField, ClearingIsOneUndoableStepToPlainText) {
    QWidget panel;
    FakeRichTextField field;
    field.widget()->setParent(&panel);
    TQKavritPartialAttributesTextField text(field);
    EXPECT_EQ(field.flags(), TQKavritPartialAttributesTextField::defaultFlags());
    text.awake();
    text.setText(textWith(QStringLiteral("bold"), kCharacterMainSizeKey, {0, 4}));
    // Typed through the field and not set on the wrapper, so the clearing below has to cover all
    // six characters, not the four set first.
    field.type(textWith(QStringLiteral("bolder"), kCharacterMainSizeKey, {0, 6}));
    ASSERT_TRUE(text.auxiliaryButton()->isEnabled());
    text.auxiliaryButton()->click();
    ASSERT_EQ(field.undoSteps.size(), 1u);
    EXPECT_EQ(field.getText()->string(), QStringLiteral("bolder"));
    EXPECT_FALSE(TQKavritPartialAttributesTextField::carriesFormatting(*field.getText()));
    EXPECT_FALSE(text.auxiliaryButton()->isEnabled());
}

TEST(KavritTextField, TypingIntoARealRichTextFieldReachesThePanel) {
    TQUDB_Initialize();
    struct Panel final : TQRichTextFieldOwner {
        void fieldTextDidChange(TQRichTextField&) override { ++changes; }
        int changes = 0;
    } owner;
    QDialog dialog;
    auto* view = new TQHooterView(&dialog);
    view->setGeometry(10, 10, 200, 22);
    view->setEnabled(true);
    TQHooterRichTextField field(*view);
    TQKavritTextField text(field);
    text.setOwner(&owner);
    text.embed();
    EXPECT_EQ(text.scrollView()->widget(), view);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    view->setFocus();
    QTest::keyClicks(view, QStringLiteral("Hello"));
    EXPECT_EQ(field.getText()->string(), QStringLiteral("Hello"));
    EXPECT_GT(owner.changes, 0);

    // Location 1 and length 3 take "ell" of "Hello". The check reads the selection from the view's
    // editor, not from the field that was asked to set it.
    field.selectTextRange({1, 3}, false);
    EXPECT_EQ(view->editor().mainFlowEditor().selectedRange(), (Range{1, 3}));
    field.setText(makeRef<AttributedString>(QStringLiteral("new")));
    EXPECT_EQ(field.getText()->string(), QStringLiteral("new"));
    text.setEnabled(false);
    EXPECT_FALSE(field.isFieldEnabled());
}

}  // namespace
}  // namespace kavrit::fieldtest
