/*
 * Checks that Return sends a field's action once per edit, and that the insert fields put the
 * character held in a menu item's data in place of the selection.
 */
#include "app/controls/TQTextFields.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::textfieldtest {
namespace {

TEST(TextField, ReturnSendsOnlyAfterAnEditAndThenOnce) {
    TQTextField field;
    int sent = 0;
    QObject::connect(&field, &TQTextField::actionSent, &field, [&] { ++sent; });
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(sent, 0);
    QTest::keyClicks(&field, QStringLiteral("12"));
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(sent, 1);
    QTest::keyClick(&field, Qt::Key_Return);
    // The first Return after typing used up the edit, so a direct sendAction also has nothing to
    // send and answers false.
    EXPECT_FALSE(field.sendAction());
    EXPECT_EQ(sent, 1);
}

TEST(TextFieldWithInsert, InsertsTheItemsCharacterOverTheSelection) {
    TQTextFieldWithInsert plain;
    TQTextFieldWithCustomInsert custom;
    plain.setText(QStringLiteral("a-b"));
    // Selects one character from index 1, the hyphen, which the dash must replace rather than
    // follow.
    plain.setSelection(1, 1);
    QAction dash(QStringLiteral("En dash"));
    dash.setData(QString(QChar(0x2013)));
    plain.kavritInsertSpacialCharacter(dash);
    EXPECT_EQ(plain.text(), QStringLiteral("a\u2013b"));
    custom.kavritInsertCustomCharacter(dash);
    EXPECT_EQ(custom.text(), QStringLiteral("\u2013"));
    EXPECT_FALSE(plain.respondsToInsertAction(TQCommandId::InsertCustomCharacter));
    EXPECT_TRUE(custom.respondsToInsertAction(TQCommandId::InsertCustomCharacter));
}

}  // namespace
}  // namespace kavrit::textfieldtest
