/*
 * Checks which window counts as the main one as focus moves between real windows, and how a popup
 * button finds items by their objects and fits its caption. The tracker test needs a platform that
 * really activates windows; the button tests never show theirs.
 */
#include "app/services/TQMainWindowTracker.h"
#include "app/services/TQPopupButton.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::windowgroundtest {
namespace {

// Waits for activation, which arrives through the event loop, and returns false if it times out.
bool showActive(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

TEST(MainWindowTracker, AToolWindowTakingTheFocusLeavesTheMainWindowMain) {
    TQMainWindowTracker& tracker = TQMainWindowTracker::shared();
    QWidget document;
    document.resize(200, 100);
    ASSERT_TRUE(showActive(&document));
    EXPECT_EQ(tracker.mainWindow(), &document);

    int resigned = 0;
    // The tracker is shared and outlives the test, so document is given as the context to end the
    // connection with it.
    QObject::connect(&tracker, &TQMainWindowTracker::windowDidResignMain, &document, [&] { ++resigned; });
    // Qt::Tool is what sets this window apart: it becomes the active window without becoming main.
    QWidget palette(nullptr, Qt::Tool);
    palette.resize(80, 80);
    ASSERT_TRUE(showActive(&palette));
    EXPECT_EQ(QApplication::activeWindow(), &palette);
    EXPECT_EQ(tracker.mainWindow(), &document);
    EXPECT_TRUE(tracker.isMainWindow(&document));
    EXPECT_FALSE(tracker.isMainWindow(&palette));
    EXPECT_EQ(resigned, 0);

    QWidget other;
    other.resize(200, 100);
    ASSERT_TRUE(showActive(&other));
    EXPECT_EQ(tracker.mainWindow(), &other);
    EXPECT_EQ(resigned, 1);
    // Hiding the main window leaves none; document is still visible but is not promoted in its
    // place.
    other.hide();
    EXPECT_EQ(tracker.mainWindow(), nullptr);
}

TEST(PopupButton, SelectsByRepresentedObjectTheNullMarkerIncluded) {
    TQPopupButton popup;
    popup.addItemWithTitle(QStringLiteral("<any size>"), TQPopupButton::nullMarker());
    popup.addSeparatorItem();
    popup.addItemWithTitle(QStringLiteral("10"), Number::withInt(10));
    popup.addItemWithTitle(QStringLiteral("12"), Number::withInt(12));
    popup.addItemWithTitle(QStringLiteral("plain"));

    EXPECT_TRUE(popup.selectItemWithRepresentedObject(Number::withInt(12)));
    // The separator takes up an index too: any size 0, separator 1, "10" 2, "12" 3.
    EXPECT_EQ(popup.currentIndex(), 3) << "equal content, another object";
    EXPECT_TRUE(popup.selectItemWithRepresentedObject(Null::null()));
    EXPECT_EQ(popup.currentIndex(), 0);
    EXPECT_TRUE(isNull(popup.selectedRepresentedObject()));

    EXPECT_FALSE(popup.selectItemWithRepresentedObject(Number::withInt(11)));
    // A null pointer is no match for the null marker, nor for the items that have no object.
    EXPECT_FALSE(popup.selectItemWithRepresentedObject(nullptr));
    EXPECT_EQ(popup.currentIndex(), 0) << "left as it was";
    EXPECT_EQ(popup.representedObjectAt(1), nullptr) << "the separator";
    // An item added without an object and an index past the end both give null.
    EXPECT_EQ(popup.representedObjectAt(4), nullptr);
    EXPECT_EQ(popup.representedObjectAt(9), nullptr);
}

// The captions the style is asked to draw.
class CaptionRecorder final : public QProxyStyle {
public:
    // Notes the caption and then lets the base style draw as usual. The list is mutable because
    // this override is const.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
            box && element == CE_ComboBoxLabel)
            captions << box->currentText;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    mutable QStringList captions;
};

// A caption fits the button: whole when it can, else elided, never cut off.
TEST(PopupButton, ACaptionWiderThanTheButtonIsElided) {
    // Declared before the popup so that it outlives it: setStyle() does not take ownership.
    CaptionRecorder recorder;
    TQPopupButton popup;
    popup.setStyle(&recorder);
    popup.addItemWithTitle(QStringLiteral("Noto Sans"));
    for (const int width : {300, 60}) {
        SCOPED_TRACE(width);
        popup.resize(width, popup.sizeHint().height());
        recorder.captions.clear();
        (void)popup.grab();
        ASSERT_FALSE(recorder.captions.isEmpty());
        // One grab may draw the label more than once; the last caption is the one left showing.
        const QString drawn = recorder.captions.last();
        QStyleOptionComboBox option;
        option.initFrom(&popup);
        // The room for text is the edit field, narrower than the button by what the style keeps
        // for frame and arrow.
        const QRect field =
            popup.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &popup);
        EXPECT_TRUE(drawn == u"Noto Sans" || drawn.endsWith(QChar(0x2026))) << drawn.toStdString();
        EXPECT_LE(popup.fontMetrics().horizontalAdvance(drawn), field.width()) << drawn.toStdString();
        // 0x2026 is the ellipsis character. The full name is expected at 300 and the shortened one
        // at 60.
        EXPECT_EQ(drawn == u"Noto Sans", width == 300);
    }
    popup.setStyle(nullptr);
}

}  // namespace
}  // namespace kavrit::windowgroundtest
