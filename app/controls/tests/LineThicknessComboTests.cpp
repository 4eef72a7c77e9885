/*
 * Checks the text form of line weights and the editable combo box that offers them. The formatter
 * is tested alone in both directions, value to text and text to value. The combo test then runs
 * one box through typed and chosen weights in turn, so each step starts from the weight and the
 * change count that the step before it left.
 */
#include "app/controls/TQLineThicknessCombo.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::linethicknesstest {
namespace {

TEST(LineWeightFormatter, HairlineAndTwoSignificantDigits) {
    struct Case {
        double points;
        const char* text;
    };
    for (const Case& c : {Case{0.05, "Hairline"}, Case{0.0500001, "Hairline"}, Case{0.06, "0.06 pt"},
                          Case{12.5, "12 pt"}, Case{1, "1 pt"}})
        EXPECT_EQ(TQLineWeightFormatter::stringForValue(c.points), QString::fromLatin1(c.text)) << c.points;
}

// Leading spaces and a missing unit are accepted, but text before the number is not: "pt 2" and an
// empty string give no value. The parsed numbers are compared as floats, so single precision is
// enough.
TEST(LineWeightFormatter, ReadsHairlineOrTheNumberAtTheStart) {
    EXPECT_DOUBLE_EQ(*TQLineWeightFormatter::valueForString(QStringLiteral("Hairline")), 0.05);
    EXPECT_FLOAT_EQ(float(*TQLineWeightFormatter::valueForString(QStringLiteral("2.5 pt"))), 2.5f);
    EXPECT_FLOAT_EQ(float(*TQLineWeightFormatter::valueForString(QStringLiteral(" 3"))), 3.0f);
    EXPECT_FALSE(TQLineWeightFormatter::valueForString(QStringLiteral("pt 2")));
    EXPECT_FALSE(TQLineWeightFormatter::valueForString(QString()));
}

TEST(LineThicknessCombo, ChosenAndTypedWeightsReportOnceEach) {
    TQLineThicknessCombo combo;
    int changes = 0;
    QObject::connect(&combo, &TQLineThicknessCombo::lineThicknessChosen, [&] { ++changes; });
    combo.show();
    ASSERT_EQ(combo.count(), 11);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Hairline"));
    EXPECT_EQ(combo.itemText(10), QStringLiteral("5 pt"));

    combo.lineEdit()->selectAll();
    // The combo box can also select the matching item by itself on Return, so one entry could be
    // reported twice; the count must rise by just one.
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("2 pt"));  // the text of an item
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(combo.lineThickness(), 2.0);

    combo.lineEdit()->selectAll();
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("2.5"));  // no item's
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(changes, 2);
    EXPECT_FLOAT_EQ(float(combo.lineThickness()), 2.5f);
    EXPECT_EQ(combo.currentText(), QStringLiteral("2.5 pt"));

    // Setting the weight from code reports nothing. The text typed next holds no number, so the
    // box returns to this weight and the count stays at 2.
    combo.setLineThickness(2);
    combo.lineEdit()->selectAll();
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("wide"));
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(changes, 2);
    EXPECT_DOUBLE_EQ(combo.lineThickness(), 2.0);
    EXPECT_EQ(combo.currentText(), QStringLiteral("2 pt"));

    combo.setCurrentIndex(0);  // as a choice from the list does
    // Changing the index from code does not send activated, which Qt keeps for choices by the
    // user, so the test sends it itself.
    emit combo.activated(0);
    EXPECT_EQ(changes, 3);
    EXPECT_DOUBLE_EQ(combo.lineThickness(), 0.05);
}

}  // namespace
}  // namespace kavrit::linethicknesstest
