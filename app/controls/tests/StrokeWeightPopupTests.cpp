/*
 * Covers the stroke weight popup and the panel behind its last item, where a weight is either
 * absolute, in points, or relative, in percent. The popup has one spare slot that takes over
 * weights without an item of their own. The panel runs modally, so a test first hands whenModal
 * the steps to perform in the dialog and then makes the call that opens it.
 */
#include "app/controls/TQStrokeWeightPopup.h"
#include "app/controls/tests/PanelTestSupport.h"
#include "app/controls/tests/PopupTestSupport.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace kavrit::strokeweighttest {
namespace {

Ref<const TQAbsorelativeFloat> weight(double value, bool absolute) {
    return TQAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(value, absolute);
}

// The last item is "Other...", and the slot for unlisted weights sits just before it.
int otherSlot(const QComboBox& popup) { return popup.count() - 2; }

TEST(StrokeWeightPopup, WeightsWithoutAnItemTakeTheOtherSlot) {
    TQStrokeWeightAbsorelativePopup popup;
    EXPECT_EQ(popup.itemText(otherSlot(popup)), QStringLiteral("112.0%")) << "fresh";
    struct Case {
        Ref<const TQAbsorelativeFloat> weight;
        QString selected;
        QString slot;
    };
    // The cases share one popup and depend on their order, because the slot keeps its last title:
    // 2 pt has its own item and leaves 112.0% there, 0.75 pt and then 30.0% overwrite it, and 50%
    // leaves 30.0% in place.
    const Case cases[] = {
        {weight(2, true), "2 pt", "112.0%"},
        {weight(0.75, true), "0.75 pt", "0.75 pt"},
        {weight(30, false), "30.0%", "30.0%"},
        {weight(50, false), "50%", "30.0%"},
    };
    for (const Case& c : cases) {
        popup.setStrokeWeight(c.weight);
        EXPECT_EQ(popup.currentText(), c.selected);
        EXPECT_EQ(popup.itemText(otherSlot(popup)), c.slot) << c.selected.toStdString();
    }
    // Without the item for any weight the null marker has nothing to select, so the index is -1;
    // once nil values are allowed the same call finds that item.
    popup.setStrokeWeight(TQPopupButton::nullMarker());
    EXPECT_EQ(popup.currentIndex(), -1) << "no any item";
    popup.setAllowNilValue(true);
    popup.setStrokeWeight(TQPopupButton::nullMarker());
    EXPECT_EQ(popup.currentText(), QStringLiteral("<any stroke weight>"));
}

// The panel's number after each unit switch, at 12 points with 1/72: 1 percent is 1/600 point.
TEST(StrokeWeightPopup, PanelConvertsBetweenPointsAndPercent) {
    paneltest::PaletteManagerDouble palettes;
    TQAbsorelativeGetterPanel panel;
    QStringList shown;
    // The steps are registered before getAbsorelativeFloat, which returns only after one of them
    // has closed the dialog.
    paneltest::whenModal({[&](QDialog& p) {
        auto* unit = p.findChild<QComboBox*>(QStringLiteral("unit"));
        auto* field = p.findChild<QLineEdit*>(QStringLiteral("field"));
        shown << field->text();
        // Index 1 is percent and index 0 is points. At 12 points with a factor of 1/72, 100
        // percent is 12/72 = 1/6 point, so 1.5 points become 900 percent and turn back into 1.5.
        unit->setCurrentIndex(1);
        shown << field->text();
        unit->setCurrentIndex(0);
        shown << field->text();
        unit->setCurrentIndex(1);
        paneltest::press(p, "ok");
    }});
    const Ref<const TQAbsorelativeFloat> answer = panel.getAbsorelativeFloat(
        {.initialValue = weight(1.5, true), .referenceFontSize = 12, .conversionFactor = 1.0 / 72});
    EXPECT_EQ(shown, (QStringList{"1.5", "900", "1.5"}));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->value(), 900);
    EXPECT_FALSE(answer->isAbsolute());
    // One call with false and then one with true are expected for a run of the panel, whether it
    // ends in OK or, as in the last test, in Cancel.
    EXPECT_EQ(palettes.manager.calls, (std::vector<bool>{false, true}));
}

TEST(StrokeWeightPopup, PanelKeepsTheNumberWithoutAReferenceSizeAndStartsOnTheValuesUnit) {
    TQAbsorelativeGetterPanel panel;
    int startUnit = -1;
    QString afterSwitch;
    paneltest::whenModal({[&](QDialog& p) {
        auto* unit = p.findChild<QComboBox*>(QStringLiteral("unit"));
        startUnit = unit->currentIndex();
        unit->setCurrentIndex(0);
        afterSwitch = p.findChild<QLineEdit*>(QStringLiteral("field"))->text();
        paneltest::press(p, "ok");
    }});
    // A reference size of 0 gives no scale to convert by, so switching to points keeps the number
    // 100 and changes just the unit; the answer is then an absolute 100.
    const auto answer = panel.getAbsorelativeFloat({.initialValue = weight(100, false), .referenceFontSize = 0});
    EXPECT_EQ(startUnit, 1);
    EXPECT_EQ(afterSwitch, QStringLiteral("100"));
    EXPECT_TRUE(answer->isAbsolute());
}

TEST(StrokeWeightPopup, OtherCancelledShowsThePreviousWeight) {
    paneltest::PaletteManagerDouble palettes;
    TQStrokeWeightAbsorelativePopup popup;
    popup.setStrokeWeight(weight(3, true));
    // Puts the popup on "Other..." as a user's choice would, so that the return to 3 pt can be
    // seen.
    popup.setCurrentIndex(popup.count() - 1);  // "Other..."
    paneltest::whenModal({[](QDialog& p) { paneltest::press(p, "cancel"); }});
    // On Cancel there is no answer and the popup goes back to the weight passed in as the current
    // one.
    EXPECT_FALSE(popup.getStrokeWeightWithCurrentValue(weight(3, true), 12, 1.0 / 72));
    EXPECT_EQ(popup.currentText(), QStringLiteral("3 pt"));
    EXPECT_EQ(palettes.manager.calls, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace kavrit::strokeweighttest
