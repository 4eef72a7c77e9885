/*
 * Types into a ruler's value popup and checks what is committed, refused with a beep or ignored,
 * then where the popup and the tracking guide appear. Typed text is held apart from the value
 * until Return converts it from the interface unit to points and the popup emits committed. The
 * fixture records those values and counts beeps through a hook. It runs under a German locale, so
 * the decimal separator is a comma.
 */
#include "app/controls/TQRulerValuePopup.h"

#include "app/controls/TQPopover.h"
#include "app/testing/TestGrab.h"

#include "base/TQValueTypes.h"
#include "model/vocabulary/TQMeasureUnit.h"
#include "platform/foundation/Hook.h"

#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::rulerpopuptest {
namespace {

// The hook's lambda captures nothing, so the count lives outside the fixture and SetUp resets it
// for each test.
int beeps = 0;

class RulerValuePopup : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        beeps = 0;
        ruler.resize(400, 20);
        QObject::connect(&popup, &TQRulerValuePopup::committed, &popup, [this] { committed.push_back(popup.value()); });
        popup.setInputEnabled(true);
        popup.setValue(72);
    }
    // The default locale belongs to the whole process, so later tests would inherit the German
    // one.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    static double pointsOf(double units) {
        // The result goes through float to match the precision of the committed value. For a unit
        // whose factor isn't exact in binary, the plain double would differ.
        return static_cast<float>(units *
                                  TQMeasureUnit::pointsPerUnitForValue(TQMeasureUnit::defaultMeasureUnit()->value()));
    }
    TQRulerValuePopupView& view() { return popup.popoverView(); }

    const ScopedHook<TQSystemBeepFunction> beep{TQSystemBeepHook(), [] { ++beeps; }};
    QWidget ruler;
    TQRulerValuePopup popup{&ruler};
    std::vector<double> committed;
};

TEST_F(RulerValuePopup, TypedValueCommitsInTheInterfaceUnit) {
    QTest::keyClicks(&view(), QStringLiteral("1,5"));
    EXPECT_EQ(view().presentationString(), QStringLiteral("1,5"));
    QTest::keyClick(&view(), Qt::Key_Return);
    ASSERT_EQ(committed.size(), 1u);
    EXPECT_DOUBLE_EQ(committed.front(), pointsOf(1.5));
    EXPECT_FALSE(view().typedText());
    EXPECT_EQ(beeps, 0);
}

TEST_F(RulerValuePopup, ASecondSeparatorOrALetterBeepsAndChangesNothing) {
    // The full stop is refused as well, since it isn't the decimal separator in this locale.
    for (const QString& refused : {QStringLiteral(","), QStringLiteral("x"), QStringLiteral(".")}) {
        SCOPED_TRACE(refused.toStdString());
        // Setting a value discards the text typed in the previous pass. Otherwise the new keys
        // would be added to the old "2,".
        view().setValue(10, false);
        QTest::keyClicks(&view(), QStringLiteral("2,"));
        const int before = beeps;
        QTest::keyClicks(&view(), refused);
        EXPECT_EQ(beeps, before + 1);
        EXPECT_EQ(view().presentationString(), QStringLiteral("2,"));
    }
}

TEST_F(RulerValuePopup, ReturnUntypedCommitsTheShownValue) {
    QTest::keyClick(&view(), Qt::Key_Return);
    ASSERT_EQ(committed.size(), 1u);
    // Exactly 72 comes back: with nothing typed, the value isn't read again from its displayed
    // text, which may be rounded.
    EXPECT_EQ(committed.front(), 72);
}

TEST_F(RulerValuePopup, BackspaceStartsFromTheShownValueWithoutItsUnit) {
    const QString shown = view().valueString(false);
    QTest::keyClick(&view(), Qt::Key_Backspace);
    EXPECT_EQ(view().presentationString(), shown.chopped(1));
    while (!view().typedText()->isEmpty()) view().deleteBackward();
    // Text deleted down to nothing still counts as typed, so this call beeps. If it counted as
    // untyped, deleting would start from the shown value again.
    view().deleteBackward();
    EXPECT_EQ(beeps, 1);
}

TEST_F(RulerValuePopup, EscapeWithoutAnEscapeActionDoesNothingAndInputCanBeOff) {
    QTest::keyClick(&view(), Qt::Key_Escape);
    bool escaped = false;
    QObject::connect(&popup, &TQRulerValuePopup::escaped, &popup, [&] { escaped = true; });
    QTest::keyClick(&view(), Qt::Key_Escape);
    EXPECT_TRUE(escaped);
    // With input off the key is dropped before it can become typed text.
    popup.setInputEnabled(false);
    QTest::keyClicks(&view(), QStringLiteral("3"));
    EXPECT_FALSE(view().typedText());
    EXPECT_TRUE(committed.empty());
}

TEST_F(RulerValuePopup, ThePopupIsCentredOnThePosition) {
    // Away from the origin, mixing up ruler and screen coordinates would show.
    ruler.move(100, 200);
    ruler.show();
    popup.setPopupPosition(QPointF(50, 10));
    popup.show();
    TQPopoverWindow& window = popup.popoverWindow();
    EXPECT_TRUE(window.isDisplayed());
    EXPECT_EQ(window.size(), view().size());
    const QPoint centre = window.geometry().center();
    const QPoint expected = ruler.mapToGlobal(QPoint(50, 10));
    // QRect::center rounds to whole pixels, so an even size can put the centre one off.
    EXPECT_LE(std::abs(centre.x() - expected.x()), 1);
    EXPECT_LE(std::abs(centre.y() - expected.y()), 1);
    popup.close();
    EXPECT_FALSE(window.isDisplayed());
}

TEST(RulerTrackingGuide, DrawsAHalfBlueLineAtTheRoundedPositionUnlessHidden) {
    QWidget document;
    document.resize(100, 40);
    auto* guide = new TQTrackingGuideView(&document);
    guide->resize(100, 40);
    guide->setGuidePosition(20.4);
    EXPECT_EQ(guide->lineX(), 20);
    document.show();
    QImage pixels = windowtest::grabRegion(*guide);
    // Half-strength blue takes red out of the light ground, so blue must lead clearly. Column 60
    // serves as plain ground, and column 22 must already match it, which keeps the line narrow.
    EXPECT_GT(pixels.pixelColor(20, 20).blue(), pixels.pixelColor(20, 20).red() + 60);
    EXPECT_EQ(pixels.pixelColor(22, 20), pixels.pixelColor(60, 20));
    guide->setGuideHidden(true);
    pixels = windowtest::grabRegion(*guide);
    EXPECT_EQ(pixels.pixelColor(20, 20), pixels.pixelColor(60, 20));
}

}  // namespace
}  // namespace kavrit::rulerpopuptest
